// The reader's graphics-state stack, graphics-state dictionaries and soft masks, run over a small
// document made in the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/pdf/pdf_import_context.h"
#include "formats/pdf/pdf_trace.h"
#include "tests/formats/pdf/pdf_test_objects.h"

namespace {

using tarnix::pdf::PdfTraceRecorder;
using tarnix::test::PdfObjectBuilder;

// A resources dictionary whose ExtGState entries are the states the cases name.
struct States {
    PdfObjectBuilder objects;
    PoDoFo::PdfObject* resources = nullptr;

    States() {
        const std::string inner = objects.AddStream("<< /Subtype /Form /BBox [0 0 9 9] >>", "7 7 m");
        const std::string group = objects.Add("<< /S /Transparency /CS /DeviceGray /I true >>");
        const std::string mask_form = objects.AddStream(
            "<< /Subtype /Form /BBox [0 0 9 9] /Group " + group +
                " /Resources << /XObject << /In " + inner + " >> >> >>",
            "0 0 m /In Do");
        // A mask whose group names the mask again.
        const std::string loop_form = objects.AddStream("<< /Subtype /Form /BBox [0 0 9 9] >>",
                                                        "/Loop gs 1 1 m");
        const std::string loop_mask = objects.Add("<< /S /Luminosity /G " + loop_form + " >>");
        const std::string grouped = objects.AddStream(
            "<< /Subtype /Form /BBox [0 0 9 9] /Group " +
                objects.Add("<< /S /Transparency /CS /DeviceRGB /K true >>") + " >>",
            "");
        const std::string resources = objects.Add(
            "<< /XObject << /Grouped " + grouped + " >> /ExtGState << "
            "/Half " + objects.Add("<< /Type /ExtGState /CA 0.5 /ca 0.25 /BM /Multiply >>") +
            " /Foo " + objects.Add("<< /BM /Foo >>") +
            " /Wide " + objects.Add("<< /CA 7 /ca -1 /OP true /OPM 1 >>") +
            " /Mask " + objects.Add("<< /SMask << /S /Luminosity /BC [0.5] /G " + mask_form +
                                    " >> >>") +
            " /Alpha " + objects.Add("<< /SMask /Alpha >>") +
            " /Other " + objects.Add("<< /SMask << /S /Other /G " + mask_form + " >> >>") +
            " /None " + objects.Add("<< /SMask /None >>") +
            " /Loop " + objects.Add("<< /SMask " + loop_mask + " >>") +
            " /Inline << /ca 0.5 >> >> >>");
        this->resources = objects.Get(resources);
    }
};

struct Final {
    std::int32_t blendMode;
    double strokeOpacity;
    double fillOpacity;
    bool fillSpace;
    bool softMask;
};

struct PdfGraphicsStateCase {
    const char* content;
    std::vector<std::string> expected;
    Final state;
};

TEST(PdfGraphicsState, StackExtGStateAndSoftMasks) {
    const std::vector<std::string> mask_content = {"onMoveTo 0 0", "onMoveTo 7 7"};
    auto with_mask = [&](std::vector<std::string> before, std::vector<std::string> after) {
        before.insert(before.end(), mask_content.begin(), mask_content.end());
        before.insert(before.end(), after.begin(), after.end());
        return before;
    };
    const PdfGraphicsStateCase cases[] = {
        {"/Half gs /DeviceRGB cs q Q",
         {"onBlendMode 1", "onStrokeOpacity 0.5", "onFillOpacity 0.25", "onSaveState",
          "onRestoreState"},
         {1, 0.5, 0.25, true, false}},
        // An extra Q: the page's state starts afresh; the refused pop is not reported.
        {"/Half gs /DeviceRGB cs q Q Q",
         {"onBlendMode 1", "onStrokeOpacity 0.5", "onFillOpacity 0.25", "onSaveState",
          "onRestoreState"},
         {0, 1, 1, false, false}},
        {"/Half gs /Foo gs",
         {"onBlendMode 1", "onStrokeOpacity 0.5", "onFillOpacity 0.25", "onBlendMode 1"},
         {1, 0.5, 0.25, false, false}},
        {"/Foo gs", {"onBlendMode 0"}, {0, 1, 1, false, false}},
        {"/Wide gs /Inline gs /Missing gs",
         {"onStrokeOpacity 1", "onFillOpacity 0", "onFillOpacity 0.5"},
         {0, 1, 0.5, false, false}},
        {"/Mask gs", with_mask({"onSoftMaskBegin"}, {}), {0, 1, 1, false, true}},
        {"q /Mask gs Q",
         with_mask({"onSaveState", "onSoftMaskBegin"}, {"onSoftMaskEnd 1", "onRestoreState"}),
         {0, 1, 1, false, false}},
        // None clears the mask for the level; the client learns at the Q that restores a
        // state without it.
        {"/Mask gs /None gs", with_mask({"onSoftMaskBegin"}, {}), {0, 1, 1, false, false}},
        {"q /Mask gs q /None gs Q Q",
         with_mask({"onSaveState", "onSoftMaskBegin"},
                   {"onSaveState", "onRestoreState", "onSoftMaskEnd 1", "onRestoreState"}),
         {0, 1, 1, false, false}},
        {"q /Alpha gs Q",
         {"onSaveState", "onSoftMaskBegin", "onSoftMaskEnd 1", "onRestoreState"},
         {0, 1, 1, false, false}},
        {"/Other gs", {}, {0, 1, 1, false, false}},
        // The group's own gs finds its mask already being drawn.
        {"/Loop gs",
         {"onSoftMaskBegin", "onSoftMaskBegin", "onMoveTo 1 1", "onSoftMaskEnd 1"},
         {0, 1, 1, false, true}},
    };
    States states;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        CQB_PdfImportContext context;
        PdfTraceRecorder recorder;
        recorder.Attach(context);
        context.document = &states.objects.doc;
        context.resourceStack.PushUnique(states.resources);
        const std::string content = c.content;
        ASSERT_TRUE(context.RunContentBuffer(content.data(), content.size()))
            << context.GetFailureText();
        EXPECT_EQ(recorder.lines, c.expected);
        const CQB_PdfGfxState* state = context.stateStack.Current();
        EXPECT_EQ(state->blendMode, c.state.blendMode);
        EXPECT_EQ(state->strokeOpacity, c.state.strokeOpacity);
        EXPECT_EQ(state->fillOpacity, c.state.fillOpacity);
        EXPECT_EQ(state->fillColorSpace != nullptr, c.state.fillSpace);
        EXPECT_EQ(state->softMask != nullptr, c.state.softMask);
        EXPECT_EQ(context.stateStack.Depth(), 1u);
        context.document = nullptr;
    }
}

TEST(PdfGraphicsState, SoftMaskGroupsAndOverprintAreRecorded) {
    States states;
    CQB_PdfImportContext context;
    context.document = &states.objects.doc;
    context.resourceStack.PushUnique(states.resources);
    const std::string content = "/Wide gs /Mask gs /Grouped Do";
    ASSERT_TRUE(context.RunContentBuffer(content.data(), content.size()));
    const CQB_PdfGfxState* state = context.stateStack.Current();
    EXPECT_TRUE(state->overprintStroke);
    EXPECT_TRUE(state->overprintFill);
    EXPECT_EQ(state->overprintMode, 1);
    EXPECT_TRUE(state->maskActive);
    EXPECT_EQ(state->softMaskName, "Luminosity");
    ASSERT_NE(state->softMask, nullptr);
    EXPECT_EQ(state->softMask->subtype, CQB_PdfSoftMask::kLuminosity);
    EXPECT_EQ(state->softMask->backdrop, std::vector<double>{0.5});
    const CQB_PdfTransparencyGroup* group = state->softMask->group;
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(state->firstGroup, group);
    EXPECT_EQ(state->currentGroup, group);
    EXPECT_EQ(group->softMask, state->softMask);
    EXPECT_EQ(group->transparency, 1);
    EXPECT_TRUE(group->isolated);
    EXPECT_FALSE(group->knockout);
    EXPECT_EQ(group->colorSpace.deviceModel, CQB_PdfColorSpace::kModelGray);
    // A form's group joins the group in force; the page's state keeps its own.
    ASSERT_EQ(group->children.size(), 1u);
    EXPECT_TRUE(group->children[0]->knockout);
    EXPECT_EQ(group->children[0]->colorSpace.deviceModel, CQB_PdfColorSpace::kModelRgb);
    EXPECT_EQ(context.groups.size(), 2u);
    EXPECT_EQ(state->fillColorSpace, nullptr);
    // The group's category dictionaries are gone from the stacks once its content has run.
    EXPECT_TRUE(context.resourceStack.xobjects.empty());
    EXPECT_TRUE(context.resourceStack.extGStates.empty());
    EXPECT_TRUE(context.drawChain.empty());
    context.document = nullptr;
}

}  // namespace
