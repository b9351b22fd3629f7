// The cut path sorter: sort codes, entries and nesting, the six orders and the builder calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/system/debug_log.h"
#include "core/text/wstring.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/catalogue/tool_data.h"
#include "cutting/commands/command_base.h"
#include "cutting/jobs/cut_path_sorter.h"
#include "document/doc/document.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "geometry/path/sub_path.h"
#include "tests/support/cut_rig.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_cutter.h"

namespace {

using tarnix::test::kInch;

class CornerCutter : public tarnix::test::TestCutter {
public:
    CornerCutter() : TestCutter(1, L"Maker", L"Maker", {L"Model"}) {}
    std::int32_t GetOriginCorner() const override { return corner; }
    std::int32_t corner = 0;
};

// Records the builder calls by name; a move notes whether the knife was off.
class RecordingBuilder : public CQB_VemoCommandBuilderBase {
public:
    RecordingBuilder() : CQB_VemoCommandBuilderBase(nullptr) {}
    void ActionCut() override { calls.push_back("ActionCut"); }
    void ActionDraw() override { calls.push_back("ActionDraw"); }
    void ActionScore() override { calls.push_back("ActionScore"); }
    void ActionFlexCutSumma() override { calls.push_back("ActionFlexCutSumma"); }
    void ActionFlexCutDav() override { calls.push_back("ActionFlexCutDav"); }
    void ActionCreasing() override { calls.push_back("ActionCreasing"); }
    void SetToolData(CQB_VemoCutterSettingsToolData* tool) override {
        CQB_VemoCommandBuilderBase::SetToolData(tool);
        calls.push_back("SetToolData");
        tools.push_back(tool);
    }
    void SetMaterialPreset(CQB_VemoCutMaterialPreset*) override {
        calls.push_back("SetMaterialPreset");
    }
    void MoveTo(double x, double y) override {
        calls.push_back(knife ? "MoveTo" : "MoveTo knife off");
        moves.push_back({x, y});
    }
    void EndPath(bool) override { calls.push_back("EndPath"); }

    std::vector<std::string> calls;
    std::vector<CQB_VemoCutterSettingsToolData*> tools;
    std::vector<std::pair<double, double>> moves;
};

struct SorterSheet {
    SorterSheet() {
        document.mat_width = 12000;
        document.mat_height = 12000;
        document.orientation = 0;
    }
    CQB_VemoDocument document;
    CornerCutter cutter;
};

void add_square_path(CQB_VemoObject& object, double x1, double y1, double x2, double y2) {
    auto sub = std::make_unique<CQB_VemoSubPath>();
    sub->MoveTo(x1 * kInch, y1 * kInch);
    sub->LineTo(x2 * kInch, y1 * kInch);
    sub->LineTo(x2 * kInch, y2 * kInch);
    sub->LineTo(x1 * kInch, y2 * kInch);
    sub->LineTo(x1 * kInch, y1 * kInch);
    sub->closed = 1;
    sub->UpdateBounds();
    object.path_list.AddSubPath(std::move(sub));
    object.UpdateBoundsFromPaths();
}

// A square object named `name` with its own tool data, starting at its top-left corner.
std::unique_ptr<CQB_VemoObjectShape> named_square(const wchar_t* name, double x1, double y1,
                                                  double x2, double y2,
                                                  std::uint32_t cut_type = kCut) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    shape->name.Set(name);
    shape->cutdraw_type = cut_type;
    add_square_path(*shape, x1, y1, x2, y2);
    shape->SetToolData(std::make_unique<CQB_VemoCutterSettingsToolData>(0, 0, nullptr));
    return shape;
}

// A small square at (x, y), inches.
std::unique_ptr<CQB_VemoObjectShape> dot(const wchar_t* name, double x, double y) {
    return named_square(name, x, y, x + 0.2, y + 0.2);
}

std::string entry_name_of(const CQB_VemoCutObjectSorterEntry& entry) {
    CQB_WString name;
    entry.GetName(name);
    std::string out;
    for (const wchar_t* p = name.c_str(); *p != 0; ++p) {
        out.push_back(static_cast<char>(*p));
    }
    return out;
}

std::vector<std::string> entry_names_of(const CQB_VemoCutObjectSorterList& list) {
    std::vector<std::string> out;
    for (const auto& entry : list.entries) {
        out.push_back(entry_name_of(*entry));
    }
    return out;
}

// The order in which the objects' tool data reached the builder, as object names.
std::vector<std::string> sent_names(const RecordingBuilder& builder,
                                    const std::vector<CQB_VemoObject*>& objects) {
    std::map<const CQB_VemoCutterSettingsToolData*, std::string> names;
    for (CQB_VemoObject* object : objects) {
        CQB_WString name;
        name.Assign(object->name);
        std::string text;
        for (const wchar_t* p = name.c_str(); *p != 0; ++p) {
            text.push_back(static_cast<char>(*p));
        }
        names[dynamic_cast<CQB_VemoCutterSettingsToolData*>(object->GetToolData())] = text;
    }
    std::vector<std::string> out;
    for (const auto* tool : builder.tools) {
        out.push_back(names[tool]);
    }
    return out;
}

std::pair<double, double> device_point(const CQB_VemoCutter& cutter, double x, double y) {
    double dx = 0, dy = 0;
    cutter.MapToDevice(x * kInch, y * kInch, &dx, &dy);
    cutter.MirrorForDevice(&dx, &dy);
    return {dx, dy};
}

std::vector<CQB_VemoObject*> raw(const std::vector<std::unique_ptr<CQB_VemoObjectShape>>& owned) {
    std::vector<CQB_VemoObject*> out;
    for (const auto& o : owned) {
        out.push_back(o.get());
    }
    return out;
}

}  // namespace

TEST(CutPathSorter, ChooseSortOrderByMethodOrientationAndCorner) {
    struct Case {
        std::int32_t method;
        bool landscape;
        std::int32_t corner;
        std::int32_t code;
        std::uint32_t flags;
    };
    const Case cases[] = {
        {0, true, 0, 0, 0},     {1, true, 0, 1, 0x80},  {0, true, 1, 0, 0},
        {0, true, 2, 1, 0},     {1, true, 3, 0, 0x80},  {0, false, 0, 2, 0},
        {1, false, 1, 3, 0x80}, {0, false, 3, 3, 0},    {1, false, 3, 2, 0x80},
        {2, true, 0, 4, 0},     {2, false, 3, 4, 0},    {3, true, 1, 5, 0},
        {3, false, 2, 5, 0},    {0, true, 4, -1, 0},    {1, false, -1, -1, 0x80},
    };
    for (const Case& c : cases) {
        SorterSheet sheet;
        sheet.document.orientation = c.landscape ? 1 : 0;
        sheet.cutter.corner = c.corner;
        CQB_VemoCutObjectSorter sorter(&sheet.document, &sheet.cutter);
        CQB_VemoCutOutputPrefs settings;
        settings.order = c.method;
        std::int32_t code = -1;
        std::uint32_t flags = 0;
        sorter.ChooseSortOrder(settings, &code, &flags);
        EXPECT_EQ(code, c.code) << "method " << c.method << " corner " << c.corner;
        EXPECT_EQ(flags, c.flags) << "method " << c.method << " corner " << c.corner;
    }
}

TEST(CutPathSorter, ChooseSortOrderFlagsAndRollerBand) {
    struct Case {
        std::int32_t tools;
        double threshold;
        std::uint8_t keep, inner, roller;
        std::uint32_t flags;
        double band;
    };
    const Case cases[] = {
        {2, 2.5, 0, 0, 0, 0x20, 2.5},
        {1, -1, 0, 0, 0, 0, 3.0},
        {1, 0, 1, 0, 0, 0x2, 0.0},
        {1, 3, 0, 1, 0, 0x1, 3.0},
        {2, 1, 1, 1, 1, 0x63, 1.0},
    };
    for (const Case& c : cases) {
        SorterSheet sheet;
        sheet.cutter.GetModelSettings()->tool_count = c.tools;
        CQB_VemoCutObjectSorter sorter(&sheet.document, &sheet.cutter);
        EXPECT_EQ(sorter.roller_band, 3.0);
        CQB_VemoCutOutputPrefs settings;
        settings.order = 2;
        settings.min_roll_inch = c.threshold;
        settings.switches[0] = c.keep;
        settings.switches[1] = c.inner;
        settings.switches[2] = c.roller;
        std::int32_t code = 0;
        std::uint32_t flags = 0;
        sorter.ChooseSortOrder(settings, &code, &flags);
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(sorter.roller_band, c.band);
    }
}

TEST(CutPathSorter, WithoutBandsTheOrderIsANearestNeighbourChainOverTheMat) {
    SorterSheet sheet;
    std::vector<std::unique_ptr<CQB_VemoObjectShape>> owned;
    owned.push_back(dot(L"D", 9, 9));
    owned.push_back(dot(L"B", 10, 1.2));
    owned.push_back(dot(L"C", 1.5, 5));
    owned.push_back(dot(L"A", 1, 1));
    CQB_VemoCutObjectSorter sorter(&sheet.document, &sheet.cutter);
    sorter.objects = raw(owned);

    // Top row from the top-left corner: A first, then always the nearest.
    sorter.BuildEntries(0, 0);
    EXPECT_EQ(entry_names_of(sorter.main_list), (std::vector<std::string>{"A", "C", "D", "B"}));

    // With roller bands of 3 inches the first band is finished before the window grows.
    sorter.BuildEntries(0, 0x40);
    EXPECT_EQ(entry_names_of(sorter.main_list), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST(CutPathSorter, FirstPicksOfTheOtherCodes) {
    struct Case {
        std::int32_t code;
        std::uint32_t flags;
        std::int32_t corner;
        std::string first;
    };
    // Left column from corner 0 without 0x80 is direction 3: the leftmost column, smaller y.
    // The corner pick takes the start nearest to (x max, y max) or, in direction 1, (x min,
    // y max).
    const Case cases[] = {
        {2, 0, 0, "L"},
        {0, 0x80, 0, "R"},
        {1, 0, 0, "Q"},
        {1, 0x80, 0, "Z"},
    };
    for (const Case& c : cases) {
        SorterSheet sheet;
        sheet.cutter.corner = c.corner;
        std::vector<std::unique_ptr<CQB_VemoObjectShape>> owned;
        owned.push_back(dot(L"M", 5, 5));
        owned.push_back(dot(L"L", 0.5, 4));
        owned.push_back(dot(L"K", 0.6, 8));
        owned.push_back(dot(L"R", 11, 0.5));
        owned.push_back(dot(L"Q", 0.5, 11.5));
        owned.push_back(dot(L"Z", 11.5, 11.5));
        CQB_VemoCutObjectSorter sorter(&sheet.document, &sheet.cutter);
        sorter.objects = raw(owned);
        sorter.BuildEntries(c.code, c.flags);
        ASSERT_EQ(sorter.main_list.entries.size(), 6u);
        EXPECT_EQ(entry_name_of(*sorter.main_list.entries[0]), c.first) << "code " << c.code;
    }
}

TEST(CutPathSorter, ASquareInsideASquareIsCutFirst) {
    SorterSheet sheet;
    std::vector<std::unique_ptr<CQB_VemoObjectShape>> owned;
    owned.push_back(named_square(L"outer", 1, 1, 5, 5));
    owned.push_back(named_square(L"inner", 2, 2, 3, 3));
    owned.push_back(named_square(L"apart", 7, 1, 8, 2));
    CQB_VemoCutObjectSorter sorter(&sheet.document, &sheet.cutter);
    sorter.objects = raw(owned);
    sorter.BuildEntries(4, 0x1);
    ASSERT_EQ(entry_names_of(sorter.main_list), (std::vector<std::string>{"outer", "apart"}));
    EXPECT_EQ(entry_names_of(sorter.main_list.entries[0]->children),
              (std::vector<std::string>{"inner"}));
    EXPECT_EQ(sorter.main_list.entries[0]->children.entries[0]->parent_list,
              &sorter.main_list.entries[0]->children);

    RecordingBuilder builder;
    EXPECT_TRUE(sorter.GenerateCommands(&sheet.cutter, &builder));
    EXPECT_EQ(sent_names(builder, sorter.objects),
              (std::vector<std::string>{"inner", "outer", "apart"}));

    // Added the other way round, the outer square takes the inner one under it.
    std::swap(sorter.objects[0], sorter.objects[1]);
    sorter.BuildEntries(4, 0x1);
    ASSERT_EQ(sorter.main_list.entries.size(), 2u);
    EXPECT_EQ(entry_names_of(sorter.main_list.entries[0]->children),
              (std::vector<std::string>{"inner"}));

    // Without nesting they are siblings.
    sorter.BuildEntries(4, 0);
    EXPECT_EQ(sorter.main_list.entries.size(), 3u);
}

TEST(CutPathSorter, ALetterWithACounterKeepsItsContoursTogether) {
    SorterSheet sheet;
    auto letter = named_square(L"O", 1, 1, 3, 3);
    add_square_path(*letter, 1.5, 1.5, 2.5, 2.5);
    auto other = named_square(L"I", 5, 1, 5.5, 3);
    CQB_VemoCutObjectSorter sorter(&sheet.document, &sheet.cutter);
    sorter.objects = {letter.get(), other.get()};

    sorter.BuildEntries(4, 0x3);
    ASSERT_EQ(sorter.main_list.entries.size(), 2u);
    CQB_VemoCutObjectSorterEntry& compound = *sorter.main_list.entries[0];
    EXPECT_EQ(compound.IsCompound(), 1);
    EXPECT_EQ(compound.path, nullptr);
    ASSERT_EQ(compound.children.entries.size(), 1u) << "the outer contour";
    CQB_VemoCutObjectSorterEntry& outer = *compound.children.entries[0];
    EXPECT_EQ(outer.IsCompound(), 0);
    EXPECT_EQ(outer.path, letter->path_list.subPaths[0].get());
    ASSERT_EQ(outer.children.entries.size(), 1u) << "the counter under it";
    EXPECT_EQ(outer.children.entries[0]->path, letter->path_list.subPaths[1].get());
    EXPECT_DOUBLE_EQ(compound.bounds.x1, 1 * kInch);
    EXPECT_DOUBLE_EQ(compound.bounds.x2, 3 * kInch);

    RecordingBuilder builder;
    sorter.GenerateCommands(&sheet.cutter, &builder);
    ASSERT_GE(builder.moves.size(), 3u);
    EXPECT_EQ(builder.moves[0], device_point(sheet.cutter, 1.5, 1.5)) << "the counter first";
    EXPECT_EQ(builder.moves[1], device_point(sheet.cutter, 1, 1));
    EXPECT_EQ(builder.moves[2], device_point(sheet.cutter, 5, 1));

    // Without inner paths first the two contours are siblings under the compound entry.
    sorter.BuildEntries(4, 0x2);
    ASSERT_EQ(sorter.main_list.entries.size(), 2u);
    EXPECT_EQ(sorter.main_list.entries[0]->children.entries.size(), 2u);
    EXPECT_TRUE(sorter.main_list.entries[0]->children.entries[0]->children.entries.empty());
}

TEST(CutPathSorter, CompoundsAreSentBeforePlainEntriesWithinAList) {
    SorterSheet sheet;
    auto letter = named_square(L"O", 1, 1, 3, 3);
    CQB_VemoCutObjectSorter sorter(&sheet.document, &sheet.cutter);
    sorter.objects = {letter.get()};
    sorter.BuildEntries(0, 0x2);
    ASSERT_EQ(sorter.main_list.entries.size(), 1u);
    EXPECT_EQ(sorter.main_list.entries[0]->IsCompound(), 1);
}

TEST(CutPathSorter, LayerOrderUpAndDown) {
    SorterSheet sheet;
    std::vector<std::unique_ptr<CQB_VemoObjectShape>> owned;
    owned.push_back(dot(L"middle", 5, 5));
    owned.push_back(dot(L"front", 1, 1));
    owned.push_back(dot(L"back", 9, 9));
    owned[0]->order = 2;
    owned[1]->order = 3;
    owned[2]->order = 1;
    CQB_VemoCutObjectSorter sorter(&sheet.document, &sheet.cutter);
    sorter.objects = raw(owned);
    sorter.BuildEntries(4, 0);
    EXPECT_EQ(entry_names_of(sorter.main_list),
              (std::vector<std::string>{"back", "middle", "front"}));
    sorter.BuildEntries(5, 0);
    EXPECT_EQ(entry_names_of(sorter.main_list),
              (std::vector<std::string>{"front", "middle", "back"}));
}

TEST(CutPathSorter, EqualOrderNumbersKeepTheirOrderOnEveryRun) {
    SorterSheet sheet;
    std::vector<std::unique_ptr<CQB_VemoObjectShape>> owned;
    std::vector<std::string> expected;
    for (int i = 0; i < 40; ++i) {
        const std::wstring name = L"n" + std::to_wstring(i);
        owned.push_back(dot(name.c_str(), (i % 10) + 0.5, (i / 10) + 0.5));
        owned.back()->order = 7;
        expected.push_back("n" + std::to_string(i));
    }
    owned[5]->order = 1;
    expected.erase(expected.begin() + 5);
    expected.insert(expected.begin(), "n5");
    for (int run = 0; run < 20; ++run) {
        CQB_VemoCutObjectSorter sorter(&sheet.document, &sheet.cutter);
        sorter.objects = raw(owned);
        sorter.BuildEntries(4, 0);
        ASSERT_EQ(entry_names_of(sorter.main_list), expected) << "run " << run;
    }
}

TEST(CutPathSorter, DrawPathsGoFirstOnTwoHeadsAndFlexcutLast) {
    SorterSheet sheet;
    sheet.cutter.GetModelSettings()->tool_count = 2;
    std::vector<std::unique_ptr<CQB_VemoObjectShape>> owned;
    owned.push_back(named_square(L"flex", 1, 1, 2, 2, kFlexCut));
    owned.push_back(named_square(L"cut1", 3, 1, 4, 2));
    owned.push_back(named_square(L"draw1", 5, 1, 6, 2, kDraw));
    owned.push_back(named_square(L"cut2", 7, 1, 8, 2));
    owned.push_back(named_square(L"draw2", 9, 1, 10, 2, kDraw));
    owned.push_back(named_square(L"dav", 1, 4, 2, 5, kFlexCutGcc));
    CQB_VemoCutObjectSorter sorter(&sheet.document, &sheet.cutter);
    sorter.objects = raw(owned);
    CQB_VemoCutOutputPrefs settings;
    settings.order = 2;
    std::int32_t code = 0;
    std::uint32_t flags = 0;
    sorter.ChooseSortOrder(settings, &code, &flags);
    ASSERT_EQ(flags & 0x20u, 0x20u);
    sorter.BuildEntries(code, flags);
    EXPECT_EQ(entry_names_of(sorter.draw_list), (std::vector<std::string>{"draw1", "draw2"}));
    EXPECT_EQ(entry_names_of(sorter.flexcut_list), (std::vector<std::string>{"flex", "dav"}));

    RecordingBuilder builder;
    sorter.GenerateCommands(&sheet.cutter, &builder);
    EXPECT_EQ(sent_names(builder, sorter.objects),
              (std::vector<std::string>{"draw1", "draw2", "cut1", "cut2", "flex", "dav"}));

    // On one head the draw paths stay in the main list, in its order.
    sorter.BuildEntries(code, flags & ~0x20u);
    EXPECT_TRUE(sorter.draw_list.entries.empty());
    EXPECT_EQ(entry_names_of(sorter.main_list),
              (std::vector<std::string>{"cut1", "draw1", "cut2", "draw2"}));
}

TEST(CutPathSorter, BuilderCallsOfEachKind) {
    struct Case {
        std::uint32_t cut_type;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {kCut, {"ActionCut", "SetToolData", "SetMaterialPreset", "MoveTo"}},
        {kPrintCutCut, {"ActionCut", "SetToolData", "SetMaterialPreset", "MoveTo"}},
        {kScore, {"SetToolData", "SetMaterialPreset", "ActionScore", "MoveTo"}},
        {kDraw, {"ActionDraw", "SetToolData", "SetMaterialPreset", "MoveTo knife off"}},
        {kFlexCut, {"ActionFlexCutSumma", "SetToolData", "SetMaterialPreset", "MoveTo"}},
        {kFlexCutGcc, {"ActionFlexCutDav", "SetToolData", "SetMaterialPreset", "MoveTo"}},
        {kCreasing, {"SetToolData", "SetMaterialPreset", "ActionCreasing", "MoveTo"}},
    };
    for (const Case& c : cases) {
        SorterSheet sheet;
        auto object = named_square(L"x", 1, 1, 2, 2, c.cut_type);
        CQB_VemoCutObjectSorter sorter(&sheet.document, &sheet.cutter);
        sorter.objects = {object.get()};
        sorter.BuildEntries(4, 0);
        RecordingBuilder builder;
        builder.SetKnife(true);
        sorter.GenerateCommands(&sheet.cutter, &builder);
        ASSERT_GE(builder.calls.size(), c.calls.size()) << "cut type " << c.cut_type;
        EXPECT_EQ(std::vector<std::string>(builder.calls.begin(),
                                           builder.calls.begin() + c.calls.size()),
                  c.calls)
            << "cut type " << c.cut_type;
        EXPECT_EQ(builder.calls.back(), "EndPath");
        EXPECT_TRUE(builder.GetKnife()) << "the knife flag comes back after a draw entry";
        ASSERT_EQ(builder.tools.size(), 1u);
        EXPECT_EQ(builder.tools[0], object->GetToolData());
    }
}

TEST(CutPathSorter, EntriesWriteToTheJobLog) {
    tarnix::test::TempFolder folder;
    CQB_LogFile log;
    ASSERT_TRUE(log.Open(CQB_FilePath(folder.wat("job.log").c_str())));
    SorterSheet sheet;
    auto object = named_square(L"x", 1, 1, 2, 2, kScore);
    CQB_VemoCutObjectSorter sorter(&sheet.document, &sheet.cutter);
    sorter.log = &log;
    sorter.objects = {object.get()};
    sorter.BuildEntries(4, 0);
    RecordingBuilder builder;
    sorter.GenerateCommands(&sheet.cutter, &builder);
    EXPECT_EQ(builder.GetLogFile(), &log);
    EXPECT_EQ(folder.read("job.log"), "GetUSBCommands 2\r\nPathUSBCommands: 5\r\n");
}

TEST(CutPathSorter, GroupsGiveTheirChildrenAndEmptyObjectsGiveNothing) {
    SorterSheet sheet;
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    group->AppendChild(named_square(L"g1", 1, 1, 2, 2).release());
    group->AppendChild(named_square(L"g2", 3, 1, 4, 2).release());
    auto empty = std::make_unique<CQB_VemoObjectShape>();
    auto hidden = named_square(L"hidden", 5, 5, 6, 6);
    hidden->visible = 0;
    CQB_VemoCutObjectSorter sorter(&sheet.document, &sheet.cutter);
    sorter.objects = {group.get(), empty.get(), hidden.get(), nullptr};
    sorter.BuildEntries(4, 0);
    EXPECT_EQ(entry_names_of(sorter.main_list), (std::vector<std::string>{"g1", "g2"}));
    sorter.Delete();
    EXPECT_TRUE(sorter.main_list.entries.empty());
    // A sorter without lists sends nothing.
    RecordingBuilder builder;
    EXPECT_TRUE(sorter.GenerateCommands(&sheet.cutter, &builder));
    EXPECT_TRUE(builder.calls.empty());
}

TEST(CutPathSorter, EntriesFarOffTheMatEndTheSortAndArePlacedOnce) {
    // 200 units beyond the widened mat on each side.
    const double beyond = (12 * kInch + 250) / kInch;
    const double before = -250 / kInch;
    for (std::int32_t code = 0; code <= 3; ++code) {
        for (std::uint32_t flags : {0u, 0x40u, 0x80u, 0xC0u}) {
            for (std::int32_t corner : {0, 3}) {
                for (std::int32_t orientation : {0, 1}) {
                    SorterSheet sheet;
                    sheet.cutter.corner = corner;
                    sheet.document.orientation = orientation;
                    std::vector<std::unique_ptr<CQB_VemoObjectShape>> owned;
                    owned.push_back(dot(L"a", 1, 1));
                    owned.push_back(dot(L"right", beyond, 5));
                    owned.push_back(dot(L"b", 6, 6));
                    owned.push_back(dot(L"below", 5, beyond));
                    owned.push_back(dot(L"left", before, 3));
                    owned.push_back(dot(L"above", 4, before));
                    owned.push_back(dot(L"c", 11, 11));
                    CQB_VemoCutObjectSorter sorter(&sheet.document, &sheet.cutter);
                    sorter.objects = raw(owned);
                    sorter.BuildEntries(code, flags);
                    std::vector<std::string> names = entry_names_of(sorter.main_list);
                    std::sort(names.begin(), names.end());
                    EXPECT_EQ(names, (std::vector<std::string>{"a", "above", "b", "below", "c",
                                                               "left", "right"}))
                        << "code " << code << " flags " << flags << " corner " << corner;
                }
            }
        }
    }
}

TEST(CutPathSorter, EntriesWithoutAStartPointAreNeverPlaced) {
    SorterSheet sheet;
    for (std::int32_t code = 0; code <= 3; ++code) {
        for (std::uint32_t flags : {0u, 0x40u}) {
            CQB_VemoCutObjectSorter sorter(&sheet.document, &sheet.cutter);
            sorter.sort_code = code;
            sorter.sort_flags = flags;
            CQB_VemoSubPath empty_a, empty_b;
            auto a = std::make_unique<CQB_VemoCutObjectSorterEntry>();
            a->path = &empty_a;
            auto b = std::make_unique<CQB_VemoCutObjectSorterEntry>();
            b->path = &empty_b;
            sorter.main_list.Append(std::move(a));
            sorter.main_list.Append(std::move(b));
            // No entry has a start point: even the corner pick ends.
            sorter.SortList(sorter.main_list, 0);
            EXPECT_TRUE(sorter.main_list.entries.empty()) << "code " << code;

            // Among entries with start points, the one without is left out.
            auto object = dot(L"kept", 2, 2);
            CQB_VemoSubPath empty_c;
            auto c = std::make_unique<CQB_VemoCutObjectSorterEntry>();
            c->path = &empty_c;
            auto d = std::make_unique<CQB_VemoCutObjectSorterEntry>();
            d->path = object->path_list.subPaths[0].get();
            d->object = object.get();
            sorter.main_list.Append(std::move(c));
            sorter.main_list.Append(std::move(d));
            sorter.SortList(sorter.main_list, 0);
            EXPECT_EQ(entry_names_of(sorter.main_list), (std::vector<std::string>{"kept"}));
        }
    }
}

TEST(CutPathSorter, ACompoundStartsAtItsFirstDescendantsPath) {
    auto object = dot(L"x", 3, 4);
    CQB_VemoCutObjectSorterEntryCompound compound;
    double x = 0, y = 0;
    EXPECT_FALSE(compound.GetStartPoint(&x, &y));
    auto child = std::make_unique<CQB_VemoCutObjectSorterEntry>();
    child->path = object->path_list.subPaths[0].get();
    compound.children.Append(std::move(child));
    ASSERT_TRUE(compound.GetStartPoint(&x, &y));
    EXPECT_DOUBLE_EQ(x, 3 * kInch);
    EXPECT_DOUBLE_EQ(y, 4 * kInch);
    CQB_WString name;
    compound.GetName(name);
    EXPECT_EQ(name.c_str()[0], 0) << "no object, no name";
}

TEST(CutPathSorter, TheChainMatchesAPlainNearestNeighbourScan) {
    // Points on a lattice give many equal distances: the earlier entry must win each tie.
    SorterSheet sheet;
    std::vector<std::unique_ptr<CQB_VemoObjectShape>> owned;
    std::uint32_t seed = 7;
    for (int i = 0; i < 600; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double x = ((seed >> 8) % 23) * 0.5;
        seed = seed * 1103515245u + 12345u;
        const double y = ((seed >> 8) % 23) * 0.5;
        owned.push_back(dot(std::to_wstring(i).c_str(), x, y));
    }
    CQB_VemoCutObjectSorter sorter(&sheet.document, &sheet.cutter);
    sorter.objects = raw(owned);
    sorter.BuildEntries(0, 0);
    ASSERT_EQ(sorter.main_list.entries.size(), owned.size());

    std::vector<bool> used(owned.size(), false);
    std::size_t current = std::stoul(entry_name_of(*sorter.main_list.entries[0]));
    used[current] = true;
    std::vector<std::string> expected{std::to_string(current)};
    auto start_of = [&](std::size_t i) { return owned[i]->path_list.subPaths[0]->FirstNode(); };
    for (std::size_t k = 1; k < owned.size(); ++k) {
        std::size_t best = owned.size();
        double best_d = 0;
        for (std::size_t i = 0; i < owned.size(); ++i) {
            if (used[i]) {
                continue;
            }
            const double dx = start_of(i)->x - start_of(current)->x;
            const double dy = start_of(i)->y - start_of(current)->y;
            const double d = dx * dx + dy * dy;
            if (best == owned.size() || d < best_d) {
                best = i;
                best_d = d;
            }
        }
        used[best] = true;
        current = best;
        expected.push_back(std::to_string(best));
    }
    EXPECT_EQ(entry_names_of(sorter.main_list), expected);
}

TEST(CutPathSorter, DeepNestingIsFlattenedBelowAFixedDepth) {
    for (bool outside_in : {true, false}) {
        SorterSheet sheet;
        std::vector<std::unique_ptr<CQB_VemoObjectShape>> owned;
        const int count = 100;
        for (int i = 0; i < count; ++i) {
            const int k = outside_in ? i : count - 1 - i;
            const double inset = k * 0.009;
            owned.push_back(named_square(std::to_wstring(k).c_str(), 1 + inset, 1 + inset,
                                         3 - inset, 3 - inset));
        }
        CQB_VemoCutObjectSorter sorter(&sheet.document, &sheet.cutter);
        sorter.objects = raw(owned);
        sorter.BuildEntries(4, 0x1);
        ASSERT_EQ(sorter.main_list.entries.size(), 1u);

        int deepest = 0, entries = 0;
        std::vector<std::pair<const CQB_VemoCutObjectSorterList*, int>> lists{
            {&sorter.main_list, 0}};
        while (!lists.empty()) {
            auto [list, depth] = lists.back();
            lists.pop_back();
            for (const auto& entry : list->entries) {
                ++entries;
                deepest = std::max(deepest, depth);
                EXPECT_EQ(entry->parent_list, list);
                lists.push_back({&entry->children, depth + 1});
            }
        }
        EXPECT_EQ(entries, count);
        EXPECT_EQ(deepest, 64);

        RecordingBuilder builder;
        sorter.GenerateCommands(&sheet.cutter, &builder);
        std::vector<std::string> sent = sent_names(builder, sorter.objects);
        ASSERT_EQ(sent.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(sent.back(), "0") << "the outermost square last";
        std::sort(sent.begin(), sent.end());
        EXPECT_EQ(std::unique(sent.begin(), sent.end()), sent.end()) << "each square once";
    }
}

TEST(CutPathSorter, CompoundsNestByTheirBoxesOnlyWithInnerPathsFirst) {
    SorterSheet sheet;
    auto frame = named_square(L"frame", 1, 1, 6, 6);
    add_square_path(*frame, 1.5, 1.5, 5.5, 5.5);
    auto letter = named_square(L"letter", 2, 2, 3, 3);
    CQB_VemoCutObjectSorter sorter(&sheet.document, &sheet.cutter);
    sorter.objects = {letter.get(), frame.get()};

    sorter.BuildEntries(4, 0x2);
    EXPECT_EQ(entry_names_of(sorter.main_list), (std::vector<std::string>{"letter", "frame"}));

    sorter.BuildEntries(4, 0x3);
    ASSERT_EQ(entry_names_of(sorter.main_list), (std::vector<std::string>{"frame"}));
    const CQB_VemoCutObjectSorterList& inside = sorter.main_list.entries[0]->children;
    const auto letter_entry =
        std::find_if(inside.entries.begin(), inside.entries.end(),
                     [](const auto& e) { return e->IsCompound() != 0; });
    ASSERT_NE(letter_entry, inside.entries.end());
    EXPECT_EQ(entry_name_of(**letter_entry), "letter");

    RecordingBuilder builder;
    sorter.GenerateCommands(&sheet.cutter, &builder);
    ASSERT_FALSE(builder.moves.empty());
    EXPECT_EQ(builder.moves[0], device_point(sheet.cutter, 2, 2)) << "the inner letter first";
}
