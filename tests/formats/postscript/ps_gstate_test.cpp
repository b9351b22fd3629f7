// The graphics state: its matrix and path building, copies, the state stack, colour spaces and
// the conversions to red, green and blue.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formats/postscript/dictionaries.h"
#include "formats/postscript/gstate.h"
#include "formats/postscript/interpreter.h"
#include "formats/postscript/records.h"
#include "tests/formats/postscript/ps_recording_client.h"

namespace {

using tarnix::postscript::make;
using Context = CQB_PostscriptVM_Interpreter;
using GState = CQB_PostscriptVM_Object_GState;

constexpr double kPsGStateTolerance = 1e-12;

void ps_gstate_set_matrix(GState& state, const double (&m)[6]) {
    state.Matrix[0][0] = m[0];
    state.Matrix[0][1] = m[1];
    state.Matrix[1][0] = m[2];
    state.Matrix[1][1] = m[3];
    state.Matrix[2][0] = m[4];
    state.Matrix[2][1] = m[5];
}

std::string ps_gstate_path(const GState& state) {
    return PsRecordingClient::describe(&state.Path);
}

void ps_gstate_expect_color(const double (&actual)[3], double r, double g, double b) {
    EXPECT_NEAR(actual[0], r, kPsGStateTolerance);
    EXPECT_NEAR(actual[1], g, kPsGStateTolerance);
    EXPECT_NEAR(actual[2], b, kPsGStateTolerance);
}

CQB_PostscriptVM_Object_Array* ps_gstate_numbers(Context& context, std::vector<double> values) {
    auto* array = make<CQB_PostscriptVM_Object_Array>(&context);
    for (double value : values) {
        array->Append(make<CQB_PostscriptVM_Object_Real>(&context, value));
    }
    return array;
}

}  // namespace

TEST(PostscriptGState, MatrixMapsPoints) {
    const struct {
        double matrix[6];
        double x, y, mapped_x, mapped_y;
    } cases[] = {
        {{1, 0, 0, 1, 0, 0}, 3, 4, 3, 4},
        {{72, 0, 0, 72, 10, 20}, 1, 2, 82, 164},
        {{0, 1, -1, 0, 5, 0}, 1, 2, 3, 1},
    };
    Context context;
    for (const auto& c : cases) {
        GState& state = *context.GStates.Current();
        ps_gstate_set_matrix(state, c.matrix);
        double x = 0;
        double y = 0;
        state.Transform(c.x, c.y, x, y);
        EXPECT_DOUBLE_EQ(x, c.mapped_x);
        EXPECT_DOUBLE_EQ(y, c.mapped_y);
    }
    // A new state maps by the identity.
    GState* fresh = make<GState>(&context);
    double x = 0;
    double y = 0;
    fresh->Transform(3, 4, x, y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    CQB_PostscriptVM_Object::Release(fresh);
}

TEST(PostscriptGState, PathBuilding) {
    Context context;
    GState& state = *context.GStates.Current();
    state.MoveTo(10, 10);
    state.RCurveTo(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(ps_gstate_path(state), " { (10 10) c(11 12) c(13 14) (15 16) }");
    EXPECT_EQ(state.CurrentX, 15);
    EXPECT_EQ(state.CurrentY, 16);

    // "v" takes its first control point from the device point already stored.
    GState& v_state = *make<GState>(&context);
    v_state.MoveTo(5, 5);
    ps_gstate_set_matrix(v_state, {2, 0, 0, 2, 0, 0});
    v_state.CurveToFromCurrent(1, 1, 2, 2);
    EXPECT_EQ(ps_gstate_path(v_state), " { (5 5) c(5 5) c(2 2) (4 4) }");
    EXPECT_EQ(v_state.CurrentX, 4) << "the current point is a device point";
    CQB_PostscriptVM_Object::Release(&v_state);

    // Without a current sub-path only the current point moves.
    GState& empty = *make<GState>(&context);
    empty.LineTo(7, 8);
    empty.CurveTo(1, 1, 2, 2, 3, 3);
    empty.CurveToFromCurrent(4, 4, 9, 9);
    empty.RCurveTo(1, 1, 1, 1, 1, 1);
    empty.ClosePath();
    EXPECT_TRUE(empty.Path.SubPaths.empty());
    EXPECT_EQ(empty.CurrentX, 10);
    EXPECT_EQ(empty.CurrentY, 10);
    CQB_PostscriptVM_Object::Release(&empty);

    // closepath returns to the sub-path's start; the current point stays.
    GState& closing = *make<GState>(&context);
    ps_gstate_set_matrix(closing, {2, 0, 0, 2, 0, 0});
    closing.MoveTo(1, 1);
    closing.LineTo(3, 1);
    closing.ClosePath();
    EXPECT_EQ(ps_gstate_path(closing), " { (2 2) (6 2) (2 2) |}");
    EXPECT_EQ(closing.CurrentX, 6);
    CQB_PostscriptVM_Object::Release(&closing);
}

TEST(PostscriptGState, ResetKeepsThePath) {
    Context context;
    GState& state = *context.GStates.Current();
    state.MoveTo(1, 1);
    state.LineTo(2, 2);
    auto* pattern = make<CQB_PostscriptVM_Object_DictPattern>(&context, "P");
    state.SetPattern(pattern);
    EXPECT_EQ(pattern->RefCount, 2);
    state.FillColor[0] = 0.5;
    state.StrokeColor[2] = 0.5;
    state.LineWidth = 4;
    ps_gstate_set_matrix(state, {2, 0, 0, 2, 1, 1});
    state.SetColorSpaceByName("DeviceRGB");
    state.Reset();
    EXPECT_EQ(state.Pattern, nullptr);
    EXPECT_EQ(pattern->RefCount, 1);
    ps_gstate_expect_color(state.FillColor, 0, 0, 0);
    ps_gstate_expect_color(state.StrokeColor, 0, 0, 0);
    EXPECT_EQ(state.LineWidth, 1.0);
    EXPECT_EQ(state.Matrix[0][0], 1);
    EXPECT_EQ(state.Matrix[2][0], 0);
    EXPECT_EQ(ps_describe_object(state.ColorSpace), "[/DeviceGray 0]");
    EXPECT_EQ(state.ColorSpace->Get(1)->Type, CQB_PostscriptVM_ObjectType::RealType);
    EXPECT_EQ(state.ComponentCount(), 1);
    EXPECT_EQ(ps_gstate_path(state), " { (1 1) (2 2) }");
    CQB_PostscriptVM_Object::Release(pattern);
}

TEST(PostscriptGState, CopiesKeepApart) {
    Context context;
    GState& original = *context.GStates.Current();
    original.MoveTo(1, 1);
    original.LineTo(5, 1);
    original.FillColor[2] = 1;
    int container = 0;
    original.ContainerGroup = &container;
    original.IndexedParams[1] = 7;
    auto* copy = static_cast<GState*>(original.AddRef());
    ASSERT_NE(copy, &original);
    EXPECT_EQ(copy->RefCount, 1);
    EXPECT_EQ(copy->FillColor[2], 1);
    EXPECT_EQ(copy->ContainerGroup, &container);
    // The Indexed parameters are not copied.
    EXPECT_EQ(copy->IndexedParams[1], 255);
    copy->LineTo(5, 5);
    copy->ClosePath();
    EXPECT_EQ(ps_gstate_path(original), " { (1 1) (5 1) }");
    EXPECT_EQ(ps_gstate_path(*copy), " { (1 1) (5 1) (5 5) (1 1) |}");
    EXPECT_EQ(copy->Path.Serial, original.Path.Serial);
    // CopyInto takes only graphics states.
    auto* number = make<CQB_PostscriptVM_Object_Int>(&context, 1);
    EXPECT_EQ(original.CopyInto(number), nullptr);
    CQB_PostscriptVM_Object::Release(number);
    CQB_PostscriptVM_Object::Release(copy);
}

TEST(PostscriptGState, StateStack) {
    Context context;
    CQB_PostscriptVM_GStateStack& stack = context.GStates;
    GState* first = stack.Current();
    EXPECT_EQ(stack.Count(), 1);
    EXPECT_FALSE(stack.Pop());
    EXPECT_EQ(stack.Count(), 1);
    EXPECT_EQ(stack.Current(), first);
    first->SetColorSpaceByName("DeviceRGB");
    first->SetColorFromArray(ps_gstate_numbers(context, {0, 0, 1}));
    first->MoveTo(0, 0);
    ASSERT_TRUE(stack.Push());
    GState* saved = stack.Current();
    EXPECT_NE(saved, first);
    ps_gstate_expect_color(saved->FillColor, 0, 0, 1);
    ps_gstate_expect_color(saved->StrokeColor, 0, 0, 1);
    saved->LineTo(4, 4);
    ASSERT_TRUE(stack.Pop());
    EXPECT_EQ(stack.Current(), first);
    EXPECT_EQ(ps_gstate_path(*first), " { (0 0) }");
    EXPECT_EQ(stack.Transfer[0]->Count(), 0);
    EXPECT_EQ(stack.CurrentTransfer[3], stack.Transfer[3]);
    // The stack's bound.
    context.Limits.gstate_stack = 3;
    EXPECT_TRUE(stack.Push());
    EXPECT_TRUE(stack.Push());
    EXPECT_FALSE(stack.Push());
    EXPECT_EQ(context.Status, CQB_PostscriptVM_Status::Limit);
    EXPECT_EQ(stack.Count(), 3);
    stack.ReleaseAll();
    EXPECT_EQ(stack.Count(), 0);
    EXPECT_NE(stack.Current(), nullptr);
}

TEST(PostscriptGState, DeviceCmykSpaceFromTheStrokeColour) {
    const struct {
        double stroke[3];
        const char* space;
        const char* current;
    } cases[] = {
        {{1, 0, 0}, "[/DeviceCMYK 0 1 1 0]", "[0 1 1 0]"},
        {{0, 0, 0}, "[/DeviceCMYK 0 0 0 1]", "[0 0 0 1]"},
        {{1, 1, 1}, "[/DeviceCMYK 0 0 0 0]", "[0 0 0 0]"},
        {{0.5, 0.5, 0.5}, "[/DeviceCMYK 0 0 0 0.5]", "[0 0 0 0.5]"},
        // Beyond 0 to 1 the conversion sees the nearest colour within.
        {{2, -1, NAN}, "[/DeviceCMYK 0 1 1 0]", "[0 1 1 0]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.space);
        Context context;
        GState& state = *context.GStates.Current();
        for (int i = 0; i < 3; ++i) {
            state.StrokeColor[i] = c.stroke[i];
        }
        state.SetColorSpaceByName("DeviceCMYK");
        EXPECT_EQ(ps_describe_object(state.ColorSpace), c.space);
        EXPECT_EQ(state.ComponentCount(), 4);
        CQB_PostscriptVM_Object_Array* current = state.CurrentColorArray();
        EXPECT_EQ(ps_describe_object(current), c.current);
        CQB_PostscriptVM_Object::Release(current);
    }
}

TEST(PostscriptGState, SpacesByName) {
    const struct {
        const char* family;
        const char* space;
        std::int32_t components;
        const char* current;
    } cases[] = {
        {"DeviceGray", "[/DeviceGray 0.25]", 1, "[0.25]"},
        {"DeviceRGB", "[/DeviceRGB 0.25 0.5 1]", 3, "[0.25 0.5 1]"},
        {"CIEBasedABC", "[/CIEBasedABC 0.25 0.5 1]", 3, "[0.25 0.5 1]"},
        {"CIEBasedA", "[/CIEBasedA 0.25]", 1, "[0.25]"},
        {"CIEBasedDEF", "[/CIEBasedDEF 0.25 0.5 1]", 3, "[#6 #6 #6]"},
        {"CIEBasedDEFG", "[/CIEBasedDEFG 0.25 0.25 0.25 0.25]", 4, "[#6 #6 #6 #6]"},
        {"Pattern", "[/Pattern]", 1, "[#6]"},
        {"Indexed", "[/Indexed 0 255 0]", 3, "[0.25 #6 #6]"},
        {"Separation", "[/Separation / /DeviceGray 0]", 3, "[#6 #6 #6]"},
        {"DeviceN", "[/DeviceN / /DeviceGray 0]", 3, "[#6 #6 #6]"},
        {"Lab", "[/Lab]", 1, "[#6]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        Context context;
        GState& state = *context.GStates.Current();
        state.StrokeColor[0] = 0.25;
        state.StrokeColor[1] = 0.5;
        state.StrokeColor[2] = 1;
        state.FillColor[0] = 0.75;
        state.SetColorSpaceByName(c.family);
        EXPECT_EQ(state.ColorSpaceName(), c.family);
        EXPECT_EQ(ps_describe_object(state.ColorSpace), c.space);
        EXPECT_EQ(state.ComponentCount(), c.components);
        CQB_PostscriptVM_Object_Array* current = state.CurrentColorArray();
        EXPECT_EQ(ps_describe_object(current), c.current);
        CQB_PostscriptVM_Object::Release(current);
        // The colours stay as they were.
        ps_gstate_expect_color(state.StrokeColor, 0.25, 0.5, 1);
        EXPECT_EQ(state.FillColor[0], 0.75);
    }
}

TEST(PostscriptGState, SpaceFromAnArray) {
    Context context;
    GState& state = *context.GStates.Current();
    state.StrokeColor[0] = 0.25;
    state.FillColor[1] = 0.5;
    auto* indexed = make<CQB_PostscriptVM_Object_Array>(&context);
    indexed->Append(make<CQB_PostscriptVM_Object_Name>(&context, "Indexed", false));
    indexed->Append(make<CQB_PostscriptVM_Object_Name>(&context, "DeviceRGB", false));
    indexed->Append(make<CQB_PostscriptVM_Object_Int>(&context, 255));
    indexed->Append(make<CQB_PostscriptVM_Object_String>(&context, "abc", 3));
    state.SetColorSpaceFromArray(indexed);
    EXPECT_EQ(state.ColorSpaceName(), "Indexed");
    EXPECT_EQ(state.ComponentCount(), 3);
    EXPECT_EQ(ps_describe_object(state.ColorSpace), "[/Indexed /DeviceRGB 255 (abc)]");
    CQB_PostscriptVM_Object_Array* current = state.CurrentColorArray();
    EXPECT_EQ(ps_describe_object(current), "[0.25 #6 #6]");
    CQB_PostscriptVM_Object::Release(current);
    EXPECT_EQ(state.StrokeColor[0], 0.25);
    EXPECT_EQ(state.FillColor[1], 0.5);
    // An empty array changes nothing.
    auto* empty = make<CQB_PostscriptVM_Object_Array>(&context);
    state.SetColorSpaceFromArray(empty);
    EXPECT_EQ(state.ColorSpaceName(), "Indexed");
    // The elements are shared, not moved: the array stays whole.
    EXPECT_EQ(indexed->Count(), 4);
    CQB_PostscriptVM_Object::Release(empty);
    CQB_PostscriptVM_Object::Release(indexed);
    EXPECT_EQ(ps_describe_object(state.ColorSpace), "[/Indexed /DeviceRGB 255 (abc)]");
}

TEST(PostscriptGState, ColoursFromComponents) {
    const struct {
        const char* family;
        std::vector<double> components;
        double rgb[3];
    } cases[] = {
        {"DeviceCMYK", {0, 1, 1, 0}, {1, 0, 0}},
        {"DeviceCMYK", {0.5, 0, 0, 0.5}, {0.25, 0.5, 0.5}},
        {"DeviceRGB", {0.1, 0.2, 0.3}, {0.1, 0.2, 0.3}},
        {"DeviceGray", {0.4}, {0.4, 0.4, 0.4}},
        // Other families leave the colours.
        {"Indexed", {1}, {0.7, 0.7, 0.7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        Context context;
        GState& state = *context.GStates.Current();
        for (int i = 0; i < 3; ++i) {
            state.FillColor[i] = state.StrokeColor[i] = 0.7;
        }
        auto* pattern = make<CQB_PostscriptVM_Object_DictPattern>(&context);
        state.SetPattern(pattern);
        state.SetColorSpaceByName(c.family);
        auto* components = ps_gstate_numbers(context, c.components);
        state.SetColorFromArray(components);
        ps_gstate_expect_color(state.FillColor, c.rgb[0], c.rgb[1], c.rgb[2]);
        ps_gstate_expect_color(state.StrokeColor, c.rgb[0], c.rgb[1], c.rgb[2]);
        const bool changed = std::string(c.family) != "Indexed";
        EXPECT_EQ(state.Pattern == nullptr, changed);
        CQB_PostscriptVM_Object::Release(components);
        CQB_PostscriptVM_Object::Release(pattern);
    }
}

TEST(PostscriptGState, CmykIntoOneColour) {
    Context context;
    GState& state = *context.GStates.Current();
    state.SetCmykColor(0, 1, 1, 0, true);
    ps_gstate_expect_color(state.FillColor, 1, 0, 0);
    ps_gstate_expect_color(state.StrokeColor, 0, 0, 0);
    state.SetCmykColor(0, 0, 1, 0.5, false);
    ps_gstate_expect_color(state.StrokeColor, 0.5, 0.5, 0);
    ps_gstate_expect_color(state.FillColor, 1, 0, 0);
}

TEST(PostscriptGState, HsbColours) {
    const struct {
        double hue, saturation, brightness;
        double rgb[3];
    } cases[] = {
        {0, 1, 1, {1, 0, 0}},
        {1.0 / 3, 1, 1, {0, 1, 0}},
        {1, 1, 1, {1, 0, 0}},
        {0.5, 0, 0.25, {0.25, 0.25, 0.25}},
        {0.5, 1, 1, {0, 1, 1}},
        {5.0 / 6, 1, 1, {1, 0, 1}},
        // Outside the ranges the last case, (v, p, q).
        {1.5, 1, 1, {1, 0, 1}},
        {1.25, 1, 1, {1, 0, 0.5}},
        {-0.5, 1, 1, {1, 0, 1}},
        {0.5, 2, 1, {1, -1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hue << " " << c.saturation << " " << c.brightness);
        Context context;
        GState& state = *context.GStates.Current();
        state.SetHsbColor(c.hue, c.saturation, c.brightness);
        ps_gstate_expect_color(state.FillColor, c.rgb[0], c.rgb[1], c.rgb[2]);
        ps_gstate_expect_color(state.StrokeColor, c.rgb[0], c.rgb[1], c.rgb[2]);
    }
    // A hue that is no number still answers with finite values.
    Context context;
    GState& state = *context.GStates.Current();
    state.SetHsbColor(NAN, 1, 1);
    for (double component : state.FillColor) {
        EXPECT_TRUE(std::isfinite(component));
    }
}

TEST(PostscriptGState, RecordsStartEmpty) {
    Context context;
    {
        CQB_PostscriptParser_Gradient gradient(&context);
        EXPECT_EQ(gradient.Kind, 0u);
        EXPECT_TRUE(gradient.Stops.empty());
        ASSERT_NE(gradient.ColorState, nullptr);
        EXPECT_EQ(gradient.ColorState->ColorSpaceName(), "DeviceGray");
        EXPECT_EQ(gradient.Matrix[0], 1);
        EXPECT_EQ(gradient.Matrix[4], 1);
        EXPECT_EQ(gradient.Matrix[8], 1);
        EXPECT_EQ(gradient.T0, 0);
        EXPECT_EQ(gradient.T1, 1);
        CQB_PostscriptParser_GradientStop stop;
        EXPECT_EQ(stop.Color.red, 0);
        EXPECT_EQ(stop.Color.alpha, 1);
    }
    CQB_PostscriptParser_Image image(&context);
    EXPECT_EQ(image.Raster, nullptr);
    EXPECT_EQ(image.DrawWidth, 1);
    EXPECT_EQ(image.DrawSizeFound, 0);
    context.Destroy();
    EXPECT_EQ(context.LiveObjects(), 0u);
}
