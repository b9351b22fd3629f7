// The command builder base and the command list base.
#include "cutting/commands/command_base.h"

#include <gtest/gtest.h>

#include "cutting/commands/hpgl_commands.h"
#include "tests/support/test_cutter.h"

namespace {

TEST(CommandBuilderBase, OverridingNothingAnswersEmpties) {
    tarnix::test::TestCutter cutter(1, L"c", L"Cutter", {L"Model"});
    CQB_VemoCommandBuilderBase builder(cutter.GetModelSettings());
    EXPECT_TRUE(builder.Begin());
    EXPECT_FALSE(builder.MarkPassStart(1));
    EXPECT_EQ(builder.GetCommandCount(), 0);
    EXPECT_EQ(builder.GetBounds(), CQB_VemoCommandBounds{});
    EXPECT_TRUE(builder.GetKnife());
    EXPECT_EQ(builder.GetCurrentToolData(), nullptr);
}

TEST(CommandBuilderBase, FirstToolDataStaysWhileCurrentFollows) {
    tarnix::test::TestCutter cutter(1, L"c", L"Cutter", {L"Model"});
    CQB_VemoCutterSettings* model = cutter.GetModelSettings();
    CQB_VemoCutterSettingsToolData a(CQB_VemoCutterSettingsToolData::kKindCut, 0, model);
    CQB_VemoCutterSettingsToolData b(CQB_VemoCutterSettingsToolData::kKindCut, 1, model);
    CQB_VemoCommandBuilderBase builder(model);
    builder.SetToolData(&a);
    builder.SetToolData(&b);
    EXPECT_EQ(builder.GetFirstToolData(), &a);
    EXPECT_EQ(builder.GetCurrentToolData(), &b);
    // Clear and Begin keep the tool data.
    builder.Clear();
    builder.Begin();
    EXPECT_EQ(builder.GetCurrentToolData(), &b);
}

TEST(CommandBuilderBase, SenderReadsPassesFromCurrentToolDataAndOneWithout) {
    tarnix::test::TestCutter cutter(1, L"c", L"Cutter", {L"Model"});
    CQB_VemoCutterSettingsToolData a(CQB_VemoCutterSettingsToolData::kKindCut, 0,
                                     cutter.GetModelSettings());
    a.passes = 3;
    CQB_VemoCommandBuilderBase builder(cutter.GetModelSettings());
    tarnix::geometry::CutCommandSink& sink = builder;
    EXPECT_EQ(sink.GetCurrentToolData(), nullptr);
    builder.SetToolData(&a);
    ASSERT_NE(sink.GetCurrentToolData(), nullptr);
    EXPECT_EQ(sink.GetCurrentToolData()->GetPassCount(), 3);
}

class TestList : public CQB_VemoCommandBaseList {
public:
    void Push(std::unique_ptr<CQB_VemoCommandBase> c) {
        last = c.get();
        commands.push_back(std::move(c));
    }
};

TEST(CommandBaseList, ClearEmptiesAndForgetsTheLastCommand) {
    TestList list;
    list.Clear();
    EXPECT_TRUE(list.GetCommands().empty());
    EXPECT_EQ(list.GetLastCommand(), nullptr);
    list.Push(std::make_unique<CQB_VemoHpglCommandMove>(1, 2));
    EXPECT_NE(list.GetLastCommand(), nullptr);
    list.Clear();
    EXPECT_TRUE(list.GetCommands().empty());
    EXPECT_EQ(list.GetLastCommand(), nullptr);
}

}  // namespace

namespace {

TEST(LegacyCommandBuilder, RecordsNothingButToolData) {
    tarnix::test::TestCutter cutter(1, L"c", L"Cutter", {L"Model"});
    CQB_VemoCutterSettingsToolData a(CQB_VemoCutterSettingsToolData::kKindCut, 0,
                                     cutter.GetModelSettings());
    CQB_VemoCommandBuilder2 builder(cutter.GetModelSettings());
    EXPECT_TRUE(builder.Begin());
    builder.SetToolData(&a);
    builder.MoveTo(10, 20);
    builder.LineTo(10, 20, 300, 400);
    builder.EndPath(false);
    EXPECT_EQ(builder.GetCurrentToolData(), &a);
    EXPECT_EQ(builder.GetCommandCount(), 0);
    EXPECT_EQ(builder.GetBounds(), CQB_VemoCommandBounds{});
}

}  // namespace
