// The dialogs' custom-drawn controls driven headless with real input: the gradient bar, stop
// slider and presets, the lattice and line-style previews, the stone list, the image-effect
// preview and the font preview.
#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/draw/draw_context.h"
#include "document/derived/stone_set.h"
#include "document/fills/gradient.h"
#include "document/fills/line_style.h"
#include "document/objects/shape_object.h"
#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "framework/controls/controls.h"
#include "framework/controls/scroll_controls.h"
#include "framework/controls/view_controls.h"
#include "operations/effects/image_effects.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "document/text/glyph.h"
#include "document/text/text_object.h"
#include "tests/document/text_support.h"
#include "tests/support/golden_image.h"
#include "tests/ui/controls/control_host.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/pixel_colors.h"
#include "ui/controls/font_preview.h"
#include "ui/controls/gradient_bar.h"
#include "ui/controls/image_fx_preview.h"
#include "ui/controls/lattice_preview.h"
#include "ui/controls/stone_list.h"

namespace tarnix::test {
namespace {

using namespace ::win;

// A one-pixel outline on whole coordinates covers two half pixels: the hue is what counts.
bool outline_is_red(std::uint32_t p) {
    return (p >> 16) > 0x80 && ((p >> 8) & 0xFF) < 0x40 && (p & 0xFF) < 0x90;
}
bool is_blue(std::uint32_t p) {
    return (p & 0xFF) > 0xE0 && (p >> 16) < 0xC0 && ((p >> 8) & 0xFF) < 0xC0;
}

std::uint32_t buffer_pixel(tarnix::ui::BackBuffer& buffer, int x, int y) {
    cairo_surface_flush(buffer.Context().surface);
    return pixel_of(buffer.Context().surface, x, y);
}

// A shape of the rectangle (x, y, w, h) in inches.
std::unique_ptr<CQB_VemoObjectShape> outline_rectangle(double x, double y, double w, double h) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    shape->path_list.AddRectangle(x * 96, y * 96, (x + w) * 96, (y + h) * 96);
    shape->path_list.UpdateBounds();
    shape->UpdateBoundsFromPaths();
    return shape;
}

// Black at 0, white at 1, and more stops between where given.
std::unique_ptr<CQB_VemoGradient> gradient(std::vector<float> between = {}) {
    auto g = std::make_unique<CQB_VemoGradient>();
    g->ClearStops();
    g->SetStop(0, CQB_Color::FromColorRef(RGB(0, 0, 0)), 1);
    g->SetStop(1, CQB_Color::FromColorRef(RGB(255, 255, 255)), 1);
    for (float at : between) {
        g->SetStop(at, CQB_Color::FromColorRef(RGB(255, 0, 0)), 1);
    }
    return g;
}

class DialogControls : public ControlHostTest {
protected:
    void SetUp() override { open_host(L"DialogControlsHost", 640, 480); }
    // A control on a child window of its class at r.
    template <class T>
    void place(T& control, RECT r, int id) {
        ASSERT_TRUE(child(T::kClassName, r, id));
        ASSERT_TRUE(control.AttachToDialogItem(id, host_, 0));
        ui_.pump();
    }
    // A content control in a scroll view with a vertical bar on its right.
    template <class T>
    void place_scrolled(T& content, RECT r, int id) {
        content.AttachToScrollView(&view_);
        ASSERT_TRUE(bar_.CreateVertical(host_, id + 1, RECT{r.right, r.top, r.right + 16, r.bottom}));
        view_.SetScrollBars(nullptr, &bar_);
        view_.SetContent(&content);
        bar_.PositionEvent().Subscribe([this](long pos) { view_.ForwardToContent(0, int(pos)); });
        place(content, r, id);
    }

    CQB_ControlScrollView view_;
    CQB_ControlScrollBar bar_;
};

// ---------------------------------------------------------------------------------------------
// Gradient bar and stop slider

// The settings pane's bar and its slider, each knowing the other from the start.
struct BarAndSlider {
    BarAndSlider(CQB_VemoGradient* g, CQB_ControlEditBox* box)
        : bar(g, &slider, nullptr, box, nullptr), slider(&bar) {}
    CQB_VemoControlFillGradient bar;
    CQB_VemoControlFillGradientSlider slider;
};

class GradientControls : public DialogControls {
protected:
    void SetUp() override {
        DialogControls::SetUp();
        ASSERT_TRUE(child(L"EDIT", RECT{0, 200, 60, 220}, 1599));
        ASSERT_TRUE(box_.AttachToDialogItem(1599, host_, 0));
    }
    // The bar at 168 x 24 with the slider (168 x 16) below it.
    void place_pair(CQB_VemoGradient* g) {
        pair_.reset();
        pair_ = std::make_unique<BarAndSlider>(g, &box_);
        bar_owner_ = &pair_->bar;
        slider_ = &pair_->slider;
        place(*bar_owner_, RECT{10, 10, 178, 34}, 1965);
        place(*slider_, RECT{10, 34, 178, 50}, 1760);
    }

    CQB_ControlEditBox box_;
    std::unique_ptr<BarAndSlider> pair_;
    CQB_VemoControlFillGradient* bar_owner_ = nullptr;
    CQB_VemoControlFillGradientSlider* slider_ = nullptr;
};

TEST_F(GradientControls, StopOffsetsLieOnTheTrackAndThePositionBoxShowsWholePercent) {
    CQB_VemoControlFillGradientSlider slider(nullptr);
    place(slider, RECT{0, 0, 168, 16}, 1760);
    EXPECT_EQ(slider.Track().left, 4);
    EXPECT_EQ(slider.Track().right, 164);
    struct Case {
        float offset;
        int x;
        int percent;
    };
    const Case cases[] = {{0.0f, 4, 0}, {0.5f, 84, 50}, {1.0f, 164, 100},
                          {0.339f, 58, 33}, {0.29f, 50, 29}};
    for (const Case& c : cases) {
        EXPECT_EQ(slider.StopX(c.offset), c.x) << c.offset;
        EXPECT_EQ(gradient_stop_percent(c.offset), c.percent) << c.offset;
    }
    EXPECT_FLOAT_EQ(slider.OffsetAt(84), 0.5f);
    EXPECT_FLOAT_EQ(slider.OffsetAt(-20), 0.0f);
    EXPECT_FLOAT_EQ(slider.OffsetAt(400), 1.0f);
}

TEST_F(GradientControls, APressAwayFromTheMarkersInsertsAStopThere) {
    auto g = gradient();
    place_pair(g.get());
    EXPECT_FALSE(IsWindowEnabled(box_.GetHwnd())) << "no stop selected yet";
    ui_.click(slider_->GetHwnd(), POINT{84, 6});
    ASSERT_EQ(g->stops.size(), 3u);
    CQB_VemoGradientStop* added = bar_owner_->SelectedStop();
    ASSERT_TRUE(added);
    EXPECT_FLOAT_EQ(added->offset, 0.5f);
    EXPECT_EQ(box_.GetText(), L"50");
    EXPECT_TRUE(IsWindowEnabled(box_.GetHwnd()));
    // The new stop's marker: grey outline at its apex, the black selection mark under it.
    EXPECT_NE(buffer_pixel(slider_->Buffer(), 84, 6), kWhite);
    EXPECT_EQ(buffer_pixel(slider_->Buffer(), 84, 14), 0x000000u);
    EXPECT_EQ(buffer_pixel(slider_->Buffer(), 100, 6), kWhite);
}

TEST_F(GradientControls, APressOnAMarkerSelectsItAndOnlyALongerDragMovesIt) {
    auto g = gradient({0.5f});
    place_pair(g.get());
    CQB_VemoGradientStop* middle = g->stops[1].get();
    struct Step {
        int x;
        float offset;
    };
    // Pressed 3 pixels right of the apex (84): within the marker.
    ui_.press(slider_->GetHwnd(), POINT{87, 6});
    EXPECT_EQ(bar_owner_->SelectedStop(), middle);
    EXPECT_EQ(g->stops.size(), 3u) << "nothing inserted";
    const Step steps[] = {{89, 0.5f}, {85, 0.5f}, {90, (90 - 4) / 160.0f}, {124, 0.75f}};
    for (const Step& s : steps) {
        ui_.move(slider_->GetHwnd(), POINT{s.x, 6});
        EXPECT_FLOAT_EQ(middle->offset, s.offset) << s.x;
    }
    EXPECT_EQ(box_.GetText(), L"75");
    ui_.release(slider_->GetHwnd(), POINT{124, 6});
    EXPECT_EQ(g->stops.size(), 3u);
    EXPECT_FALSE(slider_->IsDragging());
}

TEST_F(GradientControls, AStopDraggedBelowTheSliderIsRemovedOnlyWhenTwoRemain) {
    struct Case {
        std::vector<float> between;
        std::size_t left;
        int selected;  // index of the stop selected afterwards
    };
    const Case cases[] = {{{0.25f, 0.5f}, 3, 1}, {{}, 2, 0}};
    for (const Case& c : cases) {
        auto g = gradient(c.between);
        place_pair(g.get());
        const int x = slider_->StopX(g->stops[g->stops.size() - 2]->offset);
        ui_.press(slider_->GetHwnd(), POINT{x, 6});
        ui_.move(slider_->GetHwnd(), POINT{x + 3, 40});
        EXPECT_TRUE(slider_->IsOutside());
        // The dragged marker is hidden meanwhile.
        EXPECT_EQ(buffer_pixel(slider_->Buffer(), x + 3, 6), kWhite) << c.left;
        ui_.release(slider_->GetHwnd(), POINT{x + 3, 40});
        EXPECT_EQ(g->stops.size(), c.left);
        EXPECT_EQ(bar_owner_->SelectedStop(), g->stops[std::size_t(c.selected)].get()) << c.left;
        HWND bar = bar_owner_->GetHwnd();
        HWND slider = slider_->GetHwnd();
        pair_.reset();
        DestroyWindow(slider);
        DestroyWindow(bar);
    }
}

TEST_F(GradientControls, TheBarPaintsTheGradientInsideItsSunkenFrameAndMatchesItsImage) {
    auto g = gradient({0.5f});
    place_pair(g.get());
    CQB_VemoControlFillGradient shown(g.get(), nullptr, nullptr, nullptr, nullptr);
    place(shown, RECT{10, 60, 178, 84}, 1959);
    tarnix::ui::BackBuffer& b = bar_owner_->Buffer();
    EXPECT_EQ(buffer_pixel(b, 0, 0), 0x828282u) << "grey top-left edge";
    EXPECT_EQ(buffer_pixel(b, 1, 1), 0x000000u) << "black inner edge";
    EXPECT_LT(buffer_pixel(b, 4, 12) & 0xFF, 0x20u) << "black end";
    EXPECT_EQ(buffer_pixel(b, 84, 12) & 0xF8F8F8u, 0xF80000u) << "red middle";
    ui_.click(slider_->GetHwnd(), POINT{44, 6});
    EXPECT_EQ(g->stops.size(), 4u);
    cairo_surface_t* bar = ui_.render(bar_owner_->GetHwnd());
    EXPECT_TRUE(MatchesGolden(bar, golden_path("gradient_bar_168x24.png")));
    cairo_surface_destroy(bar);
    cairo_surface_t* slider = ui_.render(slider_->GetHwnd());
    EXPECT_TRUE(MatchesGolden(slider, golden_path("gradient_slider_168x16.png")));
    cairo_surface_destroy(slider);
}

TEST_F(GradientControls, APresetClickedCopiesItIntoTheEditedGradient) {
    std::vector<std::unique_ptr<CQB_VemoGradientPresetSet>> kept;
    std::swap(kept, g_gradient_preset_sets);
    CQB_VemoGradientPresetSet* set = CQB_VemoGradientPresetSet::CreateDefault();
    ASSERT_TRUE(set);
    set->AddBuiltIns();
    auto user = gradient({0.5f});
    user->name = CQB_WString(L"Mine");
    set->gradients.push_back(std::move(user));

    auto edited = gradient();
    CQB_VemoControlFillGradient bar(edited.get(), nullptr, nullptr, nullptr, nullptr);
    place(bar, RECT{300, 10, 400, 30}, 1965);
    CQB_Control remove;
    ASSERT_TRUE(child(L"BUTTON", RECT{300, 40, 360, 60}, 1963));
    ASSERT_TRUE(remove.AttachToDialogItem(1963, host_, 0));
    CQB_VemoControlGradientPresets presets({edited.get(), nullptr, &bar, &remove, {}});
    place_scrolled(presets, RECT{10, 10, 170, 90}, 1961);
    int w = 0;
    int h = 0;
    presets.GetContentSize(&w, &h);
    EXPECT_EQ(h, 3) << "one row a preset";

    struct Case {
        int y;
        std::size_t stops;
        bool removable;
    };
    const Case cases[] = {{40, 2, false}, {70, 3, true}};
    for (const Case& c : cases) {
        ui_.click(presets.GetHwnd(), POINT{100, c.y});
        const CQB_VemoGradient& preset = *set->gradients[std::size_t(c.y / 32)];
        EXPECT_EQ(presets.ChosenPresetId(), preset.id);
        EXPECT_TRUE(edited->Equals(preset)) << c.y;
        EXPECT_EQ(edited->stops.size(), c.stops);
        EXPECT_EQ(IsWindowEnabled(remove.GetHwnd()) != FALSE, c.removable) << c.y;
        EXPECT_EQ(buffer_pixel(presets.Buffer(), 150, c.y), 0xB5D5FFu) << "chosen row";
    }
    ui_.click(presets.GetHwnd(), POINT{100, 78});
    EXPECT_EQ(edited->stops.size(), 3u) << "below the last row nothing is chosen";
    std::swap(kept, g_gradient_preset_sets);
}

// ---------------------------------------------------------------------------------------------
// Lattice and line-style previews

TEST_F(DialogControls, TheLatticeIsCentredAtRealSizeInEitherColouring) {
    CQB_VemoControlLatticePreview preview(nullptr);
    place(preview, RECT{10, 10, 194, 179}, 1357);
    std::vector<std::unique_ptr<CQB_VemoObjectShape>> owned;
    owned.push_back(outline_rectangle(3, 4, 2, 1));
    CQB_VemoControlLatticePreview::Shapes shapes{owned[0].get()};
    struct Case {
        bool inverse;
        std::uint32_t ground;
        std::uint32_t inside;
    };
    const Case cases[] = {{false, 0xFFFFFF, 0x880000}, {true, 0x000088, 0xFFFFFF},
                          {false, 0xFFFFFF, 0x880000}};
    for (const Case& c : cases) {
        EXPECT_TRUE(preview.SetObjects(&shapes, c.inverse));
        EXPECT_DOUBLE_EQ(preview.TranslationX(), 92 - 384.0);
        EXPECT_DOUBLE_EQ(preview.TranslationY(), 84.5 - 432.0);
        tarnix::ui::BackBuffer& b = preview.Buffer();
        EXPECT_EQ(buffer_pixel(b, 92, 84), c.inside) << c.inverse;
        // 96 pixels tall from 36.5: the ground above and below, a red outline on the edge.
        EXPECT_EQ(buffer_pixel(b, 92, 30), c.ground) << c.inverse;
        EXPECT_EQ(buffer_pixel(b, 92, 140), c.ground) << c.inverse;
        EXPECT_TRUE(outline_is_red(buffer_pixel(b, 92, 36))) << std::hex << buffer_pixel(b, 92, 36);
        // 192 pixels wide, wider than the preview: clipped on both sides.
        EXPECT_EQ(buffer_pixel(b, 1, 84), c.inside) << c.inverse;
        EXPECT_EQ(buffer_pixel(b, 182, 84), c.inside) << c.inverse;
    }
    cairo_surface_t* shown = ui_.render(preview.GetHwnd());
    EXPECT_TRUE(MatchesGolden(shown, golden_path("lattice_preview_184x169.png")));
    cairo_surface_destroy(shown);
}

TEST_F(DialogControls, TheLatticePreviewSizesSeveralShapesByTheirUnion) {
    CQB_VemoControlLatticePreview preview(nullptr);
    place(preview, RECT{10, 10, 110, 110}, 1357);
    double w = 0, h = 0, x = 0, y = 0;
    preview.GetObjectsSize(&w, &h);
    preview.GetObjectsOrigin(&x, &y);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(1.0, 1.0)) << "no shapes";
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(0.0, 0.0));
    auto a = outline_rectangle(1, 2, 1, 1);
    auto b = outline_rectangle(2.5, 1, 0.5, 0.5);
    CQB_VemoControlLatticePreview::Shapes shapes{a.get(), b.get()};
    EXPECT_TRUE(preview.SetObjects(&shapes, false));
    preview.GetObjectsSize(&w, &h);
    preview.GetObjectsOrigin(&x, &y);
    EXPECT_DOUBLE_EQ(w, 2.0);
    EXPECT_DOUBLE_EQ(h, 2.0);
    EXPECT_DOUBLE_EQ(x, 1.0);
    EXPECT_DOUBLE_EQ(y, 1.0);
    EXPECT_DOUBLE_EQ(preview.DrawnBounds()[0], 96.0);
    EXPECT_DOUBLE_EQ(preview.DrawnBounds()[1], 288.0);

    // The dialog frees its shapes after detaching them: later renders read nothing.
    preview.DetachObjects();
    a.reset();
    b.reset();
    preview.Render(false);
    EXPECT_TRUE(preview.SetObjects(nullptr, true));
    EXPECT_EQ(buffer_pixel(preview.Buffer(), 50, 50), 0x000088u) << "cleared all the same";
}

TEST_F(DialogControls, TheLineStyleSampleShowsTheGreyFieldOnlyWithAStyle) {
    CQB_VemoControlLineStylePreview preview(nullptr);
    place(preview, RECT{10, 10, 130, 30}, 1201);
    CQB_VemoLineStyle style;
    style.lengths[0] = 10;
    style.lengths[1] = 10;
    style.count = 2;
    preview.SetLineStyle(&style);
    preview.Repaint();
    cairo_surface_t* with = ui_.render(preview.GetHwnd());
    EXPECT_EQ(pixel_of(with, 1, 1), 0x808080u) << "grey field";
    cairo_surface_destroy(with);
    preview.SetLineStyle(nullptr);
    InvalidateRect(preview.GetHwnd(), nullptr, TRUE);
    ui_.pump();
    cairo_surface_t* without = ui_.render(preview.GetHwnd());
    EXPECT_NE(pixel_of(without, 1, 1), 0x808080u) << "the class brush instead";
    cairo_surface_destroy(without);
}

// ---------------------------------------------------------------------------------------------
// Stone list

class StoneList : public DialogControls {
protected:
    void SetUp() override {
        DialogControls::SetUp();
        made_ = CurrentStoneSet() == nullptr;
        set_ = made_ ? AddStoneSet() : CurrentStoneSet();
        ASSERT_TRUE(set_);
        std::swap(kept_, set_->stones);
        std::swap(kept_default_, set_->default_stone);
    }
    void TearDown() override {
        std::swap(kept_, set_->stones);
        std::swap(kept_default_, set_->default_stone);
        if (made_) {
            ClearStoneSets();
        }
        ControlHostTest::TearDown();
    }
    // Stones alternating square and round, each named by its number.
    void fill(int count) {
        for (int i = 0; i < count; ++i) {
            auto shape =
                i % 2 ? std::make_unique<CQB_VemoObjectShape>() : outline_rectangle(0, 0, 1, 1);
            if (i % 2) {
                shape->path_list.AddCircle({0, 0, 96, 96});
                shape->path_list.UpdateBounds();
                shape->UpdateBoundsFromPaths();
            }
            shape->name = CQB_WString(std::to_wstring(i).c_str());
            auto holder = std::make_unique<CQB_VemoStoneHolder>();
            holder->shape = std::move(shape);
            set_->Add(std::move(holder));
        }
    }

    CQB_VemoStoneSet* set_ = nullptr;
    bool made_ = false;
    std::vector<std::unique_ptr<CQB_VemoStoneHolder>> kept_;
    CQB_VemoStoneHolder* kept_default_ = nullptr;
};

TEST_F(StoneList, SevenColumnsInAListOf301PixelsAndClicksPickTheirCell) {
    fill(12);
    CQB_VemoControlRhinestoneStones list(nullptr);
    place_scrolled(list, RECT{10, 10, 311, 130}, 1333);
    EXPECT_EQ(list.Columns(), 7);
    list.SetCurrentStone(nullptr);
    EXPECT_EQ(list.GetChosen(), set_->stones[0].get()) << "null chooses the first stone";
    struct Case {
        POINT at;
        int picked;  // stone chosen afterwards
    };
    const Case cases[] = {{{95, 50}, 9}, {{290, 10}, 9}, {{250, 50}, 9}, {{5, 5}, 0}};
    for (const Case& c : cases) {
        ui_.click(list.GetHwnd(), c.at);
        EXPECT_EQ(list.GetChosen(), set_->stones[std::size_t(c.picked)].get())
            << c.at.x << "," << c.at.y;
    }
    ui_.click(list.GetHwnd(), POINT{95, 50});
    // Round stone 9's cell corner lies outside its circle: the frame shows there.
    EXPECT_TRUE(is_blue(buffer_pixel(list.Buffer(), 80, 41))) << "the chosen cell framed blue";
    EXPECT_FALSE(is_blue(buffer_pixel(list.Buffer(), 120, 41)));
    SetWindowPos(list.GetHwnd(), HWND(), 0, 0, 160, 80, SWP_NOMOVE | SWP_NOZORDER);
    ui_.pump();
    EXPECT_EQ(list.Columns(), 4);
    ui_.click(list.GetHwnd(), POINT{45, 5});
    EXPECT_EQ(list.GetChosen(), set_->stones[1].get());
    cairo_surface_t* shown = ui_.render(list.GetHwnd());
    EXPECT_TRUE(MatchesGolden(shown, golden_path("stone_list_160x80.png")));
    cairo_surface_destroy(shown);
}

TEST_F(StoneList, ManyStonesMakeTheContentTallerAndTheLastRowReachable) {
    fill(200);
    CQB_VemoControlRhinestoneStones list(nullptr);
    place_scrolled(list, RECT{10, 10, 311, 130}, 1333);
    int w = 0;
    int h = 0;
    list.GetContentSize(&w, &h);
    EXPECT_EQ(h, 29 * 40) << "29 rows of 7";
    EXPECT_GT(h, 500);
    list.SetScrollPosition(0, h - 120);
    // The last row (stones 196 to 199) now ends at the bottom of the list.
    ui_.click(list.GetHwnd(), POINT{95, 100});
    EXPECT_EQ(list.GetChosen(), set_->stones[198].get());
    ui_.click(list.GetHwnd(), POINT{175, 100});
    EXPECT_EQ(list.GetChosen(), set_->stones[198].get()) << "past the last stone";
}

TEST_F(StoneList, WithoutAStoneSetTheListIsWhiteAndIgnoresClicks) {
    CQB_VemoControlRhinestoneStones list(nullptr);
    place(list, RECT{10, 10, 130, 90}, 1333);
    list.SetCurrentStone(nullptr);
    EXPECT_EQ(list.GetChosen(), nullptr) << "an empty set has no first stone";
    ui_.click(list.GetHwnd(), POINT{5, 5});
    EXPECT_EQ(list.GetChosen(), nullptr);
    EXPECT_EQ(buffer_pixel(list.Buffer(), 20, 20), kWhite);
}

// ---------------------------------------------------------------------------------------------
// Image-effect preview

class ImageFxPreview : public DialogControls {
protected:
    // An effect over a 200 x 100 pixel box, in a preview of the given size with both bars.
    void place_preview(int width, int height) {
        fx_.sourceBox = {0, 0, 200 / 96.0, 100 / 96.0};
        ASSERT_TRUE(child(L"SCROLLBAR", RECT{0, 400, 200, 416}, 2113));
        ASSERT_TRUE(hbar_.AttachToDialogItem(2113, host_, 0));
        ASSERT_TRUE(vbar_.CreateVertical(host_, 1059, RECT{600, 0, 616, 200}));
        preview_.SetScrollBars(&hbar_, &vbar_);
        preview_.SetEffect(&fx_);
        place(preview_, RECT{10, 10, 10 + width, 10 + height}, 2114);
        preview_.ZoomToFit();
    }

    CQB_VemoImageFxGrayscale fx_;
    CQB_ControlScrollBar hbar_;
    CQB_ControlScrollBar vbar_;
    CQB_VemoControlImageFxPreview preview_{nullptr};
};

TEST_F(ImageFxPreview, TheImageIsFittedAndCentred) {
    place_preview(212, 180);
    EXPECT_NEAR(preview_.Scale(), 1.04, 1e-9);
    EXPECT_DOUBLE_EQ(preview_.OriginX(), 2);
    EXPECT_DOUBLE_EQ(preview_.OriginY(), 38);
    preview_.SetEffect(nullptr);
    preview_.ZoomToFit();
    EXPECT_NEAR(preview_.Scale(), 0.98, 1e-9) << "no bounds";
    EXPECT_EQ(buffer_pixel(preview_.Buffer(), 100, 90), kWhite);
}

TEST_F(ImageFxPreview, ZoomScalesTheOffsetsAndDragsPanBeyondFivePixels) {
    place_preview(204, 180);
    ASSERT_NEAR(preview_.Scale(), 1.0, 1e-9);
    preview_.SetOffset(10, 20);
    for (int i = 0; i < 3; ++i) {
        preview_.Zoom(CQB_VemoControlImageFxPreview::kZoomIn, 0.1);
    }
    EXPECT_NEAR(preview_.Scale(), 1.3, 1e-9);
    EXPECT_EQ(preview_.HorizontalOffset(), 13);
    EXPECT_EQ(preview_.VerticalOffset(), 26);
    EXPECT_EQ(hbar_.GetPos(), 0) << "the bars are the dialog's to move";
    preview_.SetOffset(hbar_.GetPos(), vbar_.GetPos());

    struct Step {
        int x;
        int mode;
        int offset;
    };
    ui_.press(preview_.GetHwnd(), POINT{100, 100});
    const Step steps[] = {{95, 1, 0}, {94, 2, 6}, {90, 2, 10}};
    for (const Step& s : steps) {
        ui_.move(preview_.GetHwnd(), POINT{s.x, 100});
        EXPECT_EQ(preview_.Mode(), s.mode) << s.x;
        EXPECT_EQ(preview_.HorizontalOffset(), s.offset) << s.x;
    }
    EXPECT_EQ(preview_.VerticalOffset(), 0) << "nothing to pan vertically";
    ui_.release(preview_.GetHwnd(), POINT{90, 100});
    EXPECT_EQ(preview_.Mode(), 0);

    for (int i = 0; i < 20; ++i) {
        preview_.Zoom(CQB_VemoControlImageFxPreview::kZoomOut, 0.1);
    }
    EXPECT_DOUBLE_EQ(preview_.Scale(), 0.1) << "never below a tenth";

    SetWindowPos(preview_.GetHwnd(), HWND(), 0, 0, 412, 180, SWP_NOMOVE | SWP_NOZORDER);
    preview_.SetOffset(7, 3);
    EXPECT_EQ(preview_.HorizontalOffset(), 0) << "a resize resets the offsets";
    EXPECT_NEAR(preview_.Scale(), 1.78, 1e-9) << "and fits again";
}

// ---------------------------------------------------------------------------------------------
// Font preview

TEST(FontPreviewLayout, NarrowSamplesWidenTheMarginAndGap) {
    struct Case {
        int w, h;
        double zoom;
        int client, shown;
        int m, o, left, gap, columns, rows, content;
    };
    const Case cases[] = {
        {96, 48, 1.0, 500, 10, 96, 48, 64, 70, 2, 5, 5 * 78 + 10},
        {96, 48, 0.25, 500, 10, 24, 12, 136, 142, 2, 5, 5 * 42 + 10},
        {200, 100, 1.0, 700, 7, 200, 100, 10, 16, 3, 3, 3 * 130 + 10},
        {200, 100, 1.0, 100, 3, 200, 100, 10, 16, 1, 3, 3 * 130 + 10},
        {200, 100, 2.0, 700, 0, 400, 200, 10, 16, 1, 0, 10},
    };
    for (const Case& c : cases) {
        const CQB_VemoFontPreviewLayout l =
            lay_out_font_preview(c.w, c.h, c.zoom, c.client, c.shown);
        EXPECT_EQ(l.cell_width, c.m) << c.w << " " << c.zoom;
        EXPECT_EQ(l.cell_height, c.o) << c.w << " " << c.zoom;
        EXPECT_EQ(l.left_margin, c.left) << c.w << " " << c.zoom;
        EXPECT_EQ(l.column_gap, c.gap) << c.w << " " << c.zoom;
        EXPECT_EQ(l.columns, c.columns) << c.w << " " << c.client;
        EXPECT_EQ(l.rows, c.rows) << c.w << " " << c.client;
        EXPECT_EQ(l.content_height, c.content) << c.w << " " << c.client;
    }
}

class FontPreview : public DialogControls {
protected:
    void SetUp() override {
        DialogControls::SetUp();
        for (const wchar_t* file : {L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                    L"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                                    L"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"}) {
            fonts_.availableFonts.push_back(std::make_unique<CQB_VemoFont>());
            ASSERT_TRUE(fonts_.availableFonts.back()->CreateFromFile(CQB_FilePath(file))) << file;
        }
        ASSERT_TRUE(child(L"BUTTON", RECT{500, 10, 600, 30}, 2047));
        ASSERT_TRUE(change_.AttachToDialogItem(2047, host_, 0));
        change_.Enable(false);
        preview_.SetChangeFontButton(&change_);
    }

    CQB_VemoFontCache fonts_;
    CQB_Control change_;
    CQB_VemoControlFontPreview preview_{&fonts_, nullptr};
};

TEST_F(FontPreview, EveryInstalledFontGetsASampleAndOnePickEnablesChangeFont) {
    place_scrolled(preview_, RECT{10, 10, 410, 310}, 2048);
    auto source = outline_rectangle(1, 1, 1, 0.5);
    preview_.SetSource(source.get());
    EXPECT_EQ(preview_.SampleCount(), 3);
    const CQB_VemoFontPreviewLayout& l = preview_.Layout();
    EXPECT_EQ(l.cell_width, 96);
    EXPECT_EQ(l.cell_height, 48);
    EXPECT_EQ(l.left_margin, 64);
    EXPECT_EQ(l.column_gap, 70);
    ASSERT_EQ(l.columns, 2) << "(400 - 64) / 166";

    struct Step {
        POINT at;
        std::vector<int> picked;
        bool change;
    };
    const Step steps[] = {
        {{100, 30}, {0}, true},        // first cell
        {{64 + 166 + 10, 30}, {0, 1}, false},
        {{64 + 100, 30}, {0, 1}, false},  // the gap after the first cell
        {{30, 30}, {0, 1}, false},        // the left margin
        {{100, 30}, {1}, true},
        {{100, 10 + 78 + 20}, {1, 2}, false},  // second row
    };
    for (const Step& s : steps) {
        ui_.click(preview_.GetHwnd(), s.at);
        EXPECT_EQ(preview_.Picked(), s.picked) << s.at.x << "," << s.at.y;
        EXPECT_EQ(IsWindowEnabled(change_.GetHwnd()) != FALSE, s.change) << s.at.x;
    }
    EXPECT_TRUE(is_blue(buffer_pixel(preview_.Buffer(), 64 + 166, 40))) << "picked frame";
    EXPECT_FALSE(is_blue(buffer_pixel(preview_.Buffer(), 64, 40))) << "unpicked frame";
    EXPECT_NE(buffer_pixel(preview_.Buffer(), 64, 40), 0xFFFFFFu);
}

TEST_F(FontPreview, SelectionOnlyShowsThePickedFontsAndChecksItsIndex) {
    place_scrolled(preview_, RECT{10, 10, 410, 310}, 2048);
    auto source = outline_rectangle(0, 0, 1, 0.5);
    preview_.SetSource(source.get());
    ui_.click(preview_.GetHwnd(), POINT{64 + 166 + 10, 30});
    ASSERT_EQ(preview_.Picked(), std::vector<int>{1});
    preview_.SetSelectionOnly(true);
    preview_.Redraw();
    EXPECT_EQ(preview_.HitTest(100, 30), 1) << "the one shown cell is font 1";
    EXPECT_EQ(preview_.HitTest(64 + 166 + 10, 30), -1) << "no second picked font";
    EXPECT_EQ(preview_.HitTest(100, 10 + 78 + 20), -1);
    EXPECT_TRUE(is_blue(buffer_pixel(preview_.Buffer(), 64, 40)));
    EXPECT_EQ(buffer_pixel(preview_.Buffer(), 64 + 166, 40), 0xDDDDDDu) << "nothing there";
}

TEST_F(FontPreview, TheZoomSliderScalesTheSamples) {
    place_scrolled(preview_, RECT{10, 10, 410, 310}, 2048);
    auto source = outline_rectangle(0, 0, 2, 1);
    preview_.SetSource(source.get());
    struct Case {
        int position;
        int m, o;
    };
    const Case cases[] = {{100, 192, 96}, {25, 48, 24}, {200, 384, 192}};
    for (const Case& c : cases) {
        preview_.SetZoom(c.position / 100.0);
        preview_.Redraw();
        EXPECT_EQ(preview_.Layout().cell_width, c.m) << c.position;
        EXPECT_EQ(preview_.Layout().cell_height, c.o) << c.position;
    }
}

TEST_F(FontPreview, SamplesAreDrawnInBlackFittedIntoTheirCells) {
    place_scrolled(preview_, RECT{10, 10, 410, 310}, 2048);
    preview_.SetSource(nullptr);
    EXPECT_EQ(preview_.SampleCount(), 0) << "no source, no samples";
    EXPECT_EQ(preview_.Layout().cell_width, 100);
    auto source = outline_rectangle(0, 0, 1, 0.5);
    preview_.SetSource(source.get());
    int black = 0;
    for (int x = 64 + 4; x < 64 + 92; ++x) {
        black += buffer_pixel(preview_.Buffer(), x, 10 + 24) == 0 ? 1 : 0;
    }
    EXPECT_GT(black, 60) << "the sample is filled black";
}

TEST_F(FontPreview, EachTextSampleIsSetInItsFont) {
    place_scrolled(preview_, RECT{10, 10, 410, 310}, 2048);
    CQB_VemoFont typed;
    ASSERT_TRUE(typed.CreateFromFile(CQB_FilePath(text_test::kLiberationSans)));
    CQB_VemoObjectGroupText text;
    text_test::type(text, typed, U"Ab", 0.5);
    preview_.SetSource(&text);
    ASSERT_EQ(preview_.SampleCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto* sample = dynamic_cast<const CQB_VemoObjectGroupText*>(preview_.Sample(i));
        ASSERT_TRUE(sample) << i;
        ASSERT_EQ(sample->GetGlyphCount(), 2) << i;
        EXPECT_EQ(std::wstring(sample->GlyphAt(0)->font.faceName.c_str()),
                  std::wstring(fonts_.availableFonts[std::size_t(i)]->faceName.c_str()))
            << i;
    }
    EXPECT_EQ(text.GlyphAt(0)->font.faceName.c_str(), std::wstring(typed.faceName.c_str()))
        << "the source keeps its font";
    preview_.SetSource(nullptr);
    EXPECT_EQ(preview_.SampleCount(), 0) << "dropped with the source";
}

}  // namespace
}  // namespace tarnix::test
