// The fill and stroke swatch buttons on real push buttons: their pictures, the choosers a press
// opens, and the colour picker's mode they share.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/draw/image.h"
#include "core/settings/app_settings.h"
#include "document/fills/gradient.h"
#include "document/fills/pen.h"
#include "framework/colors/color_picker.h"
#include "tests/panels/panel_colors.h"
#include "tests/ui/controls/control_host.h"
#include "ui/controls/swatch_button.h"

namespace tarnix::test {
namespace {

using namespace ::win;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kGrey = 0x888888;

struct Owner : CQB_VemoSwatchOwner {
    void ShowPatternChooser() override { ++patterns; }
    void ShowGradientEditor() override { ++gradients; }
    void ShowPenColorChooser() override { ++pens; }
    int patterns = 0;
    int gradients = 0;
    int pens = 0;
};

std::vector<int>& commands() {
    static std::vector<int> list;
    return list;
}

WNDPROC g_host_proc = nullptr;

LRESULT recording_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_COMMAND) {
        commands().push_back(static_cast<int>(wparam & 0xFFFF));
    }
    return CallWindowProcW(g_host_proc, hwnd, message, wparam, lparam);
}

// A 24-bit image of one colour.
std::unique_ptr<CQB_Image> plain_image(int w, int h, std::uint8_t r, std::uint8_t g,
                                       std::uint8_t b) {
    auto image = std::make_unique<CQB_Image>();
    image->width = w;
    image->height = h;
    image->bits_per_pixel = 24;
    image->byte_size = std::uint32_t(w) * h * 3;
    image->pixels.reset(new std::uint8_t[image->byte_size]);
    for (std::uint32_t i = 0; i < image->byte_size; i += 3) {
        image->pixels[i] = b;
        image->pixels[i + 1] = g;
        image->pixels[i + 2] = r;
    }
    return image;
}

class SwatchButtons : public ControlHostTest {
protected:
    void SetUp() override {
        open_host(L"SwatchButtonsHost", 200, 100);
        commands().clear();
        g_host_proc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(host_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&recording_proc)));
    }
    void TearDown() override {
        CQB_VemoSwatchButton::SetPickerHook({});
        ControlHostTest::TearDown();
    }
    HWND button(int id, int w, int h) {
        // Side by side, so that a click finds its own.
        const int x = 4 + (id - 1204) * 40;
        return CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_BITMAP, x, 4, w, h,
                               host_, HMENU(static_cast<std::uint64_t>(id)), module_, nullptr);
    }
    template <class B>
    void attach(B& b, int id, int w = 40, int h = 20) {
        ASSERT_TRUE(button(id, w, h));
        ASSERT_TRUE(b.AttachToDialogItem(id, host_, 0));
    }
    static std::uint32_t at(const CQB_VemoSwatchButton& b, int x, int y) {
        std::uint32_t p = 0xDEADBE;
        EXPECT_TRUE(b.ShownPixel(x, y, &p)) << x << "," << y;
        return p;
    }
    // White everywhere but the grey middle row of the bottom-up picture.
    static void expect_mixed(const CQB_VemoSwatchButton& b, int w, int h, const char* what) {
        const int grey_row = h - 1 - h / 2;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; x += 7) {
                ASSERT_EQ(at(b, x, y), y == grey_row ? kGrey : kWhite) << what << " " << x << "," << y;
            }
        }
    }

    Owner owner_;
};

TEST_F(SwatchButtons, MixedShowsWhiteWithOneGreyMiddleRowForEveryKind) {
    CQB_VemoControlFillButton4 fill(&owner_);
    CQB_VemoControlStrokeButton4 stroke(&owner_);
    attach(fill, 1204, 40, 20);
    attach(stroke, 1206, 36, 15);
    CQB_VemoGradient gradient;
    auto pattern = plain_image(10, 10, 255, 0, 0);
    CQB_VemoPen pen;
    pen.color = rgb(0, 0, 255);

    fill.SetColor(rgb(255, 0, 0), true);
    expect_mixed(fill, 40, 20, "colour");
    fill.SetGradient(&gradient, true);
    expect_mixed(fill, 40, 20, "gradient");
    fill.SetKind(2);
    fill.SetPattern(*pattern);
    expect_mixed(fill, 40, 20, "pattern");
    fill.SetKind(0);
    fill.ShowNone();
    expect_mixed(fill, 40, 20, "none");

    stroke.SetPenColor(&pen, true);
    EXPECT_EQ(stroke.Kind(), 2);
    expect_mixed(stroke, 36, 15, "pen");
    stroke.SetKind(1);
    stroke.ShowColor();
    expect_mixed(stroke, 36, 15, "stroke colour");
    stroke.ShowNone();
    expect_mixed(stroke, 36, 15, "stroke none");

    // Cleared, each kind shows itself again.
    fill.SetColor(rgb(255, 0, 0), false);
    EXPECT_EQ(at(fill, 20, 9), 0xFF0000u);
    stroke.SetMixed(false);
    stroke.SetPenColor(nullptr, true);
    EXPECT_FALSE(stroke.IsMixed()) << "a missing pen changes nothing";
    stroke.ShowNone();
    EXPECT_EQ(at(stroke, 35, 0), kWhite) << "the diagonal's far corner";
    const std::uint32_t corner = at(stroke, 1, 1);
    EXPECT_GT(corner >> 16, (corner & 0xFF) + 0x30) << std::hex << corner << " is reddish";
}

TEST_F(SwatchButtons, PatternIsFittedInsideTheButton) {
    struct Case {
        int w, h;
        std::uint32_t fitted_w, fitted_h;
    };
    const Case cases[] = {{100, 100, 20, 20}, {100, 20, 40, 8}, {40, 20, 40, 20}};
    CQB_VemoControlFillButton4 fill(&owner_);
    attach(fill, 1204, 40, 20);
    for (const Case& c : cases) {
        auto image = plain_image(c.w, c.h, 0, 128, 0);
        fill.SetKind(2);
        fill.SetMixed(false);
        fill.SetPattern(*image);
        EXPECT_EQ(fill.Pattern().width, c.fitted_w) << c.w << "x" << c.h;
        EXPECT_EQ(fill.Pattern().height, c.fitted_h) << c.w << "x" << c.h;
        EXPECT_EQ(image->width, std::uint32_t(c.w)) << "the source stays as it was";
        ASSERT_TRUE(fill.ShownBitmap());
        EXPECT_EQ(at(fill, 20, 1), 0x008000u);
    }
    // A 20 x 20 pattern is centred across, white beside it.
    auto square = plain_image(100, 100, 0, 128, 0);
    fill.SetPattern(*square);
    EXPECT_EQ(at(fill, 1, 10), kWhite);
    EXPECT_EQ(at(fill, 20, 10), 0x008000u);
}

TEST_F(SwatchButtons, PressOpensTheChooserOfTheKind) {
    CQB_VemoControlFillButton4 fill(&owner_);
    CQB_VemoControlStrokeButton4 stroke(&owner_);
    attach(fill, 1204);
    attach(stroke, 1206);
    int pickers = 0;
    CQB_VemoSwatchButton::SetPickerHook([&](CQB_ColorPickerDialog& p) {
        ++pickers;
        PostMessageW(p.GetHwnd(), WM_COMMAND, static_cast<WPARAM>(IDCANCEL), 0);
    });
    struct Case {
        CQB_VemoSwatchButton* button;
        int kind;
        bool clickable;
        int pickers, patterns, gradients, pens;
    };
    const Case cases[] = {
        {&fill, 0, true, 0, 0, 0, 0},   {&fill, 1, true, 1, 0, 0, 0},
        {&fill, 2, true, 0, 1, 0, 0},   {&fill, 3, true, 0, 0, 1, 0},
        {&fill, 1, false, 0, 0, 0, 0},  {&fill, 3, false, 0, 0, 0, 0},
        {&stroke, 0, true, 0, 0, 0, 0}, {&stroke, 1, true, 1, 0, 0, 0},
        {&stroke, 2, true, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        pickers = 0;
        owner_ = Owner();
        c.button->SetKind(c.kind);
        fill.SetClickable(c.clickable);
        commands().clear();
        ui_.click(c.button->GetHwnd());
        ui_.pump();
        EXPECT_EQ(pickers, c.pickers) << c.kind;
        EXPECT_EQ(owner_.patterns, c.patterns) << c.kind;
        EXPECT_EQ(owner_.gradients, c.gradients) << c.kind;
        EXPECT_EQ(owner_.pens, c.pens) << c.kind;
        // Only the picker tells the dialog; the push button itself never saw the press.
        EXPECT_EQ(commands().size(), std::size_t(c.pickers)) << c.kind;
    }
}

TEST_F(SwatchButtons, CancelledPickerLeavesTheSwatchAndConfirmedModeIsShared) {
    CQB_VemoControlFillButton4 fill(&owner_);
    CQB_VemoControlStrokeButton4 stroke(&owner_);
    attach(fill, 1204);
    attach(stroke, 1206);
    GetAppSettings().last_colorpick_cmode = 2;
    fill.SetColor(rgb(0, 0, 255), false);
    const HBITMAP before = fill.ShownBitmap();

    CQB_VemoSwatchButton::SetPickerHook([](CQB_ColorPickerDialog& p) {
        p.SetModel(1);
        p.SetColor(rgb(0, 255, 0));
        PostMessageW(p.GetHwnd(), WM_COMMAND, static_cast<WPARAM>(IDCANCEL), 0);
    });
    ui_.click(fill.GetHwnd());
    ui_.pump();
    EXPECT_EQ(fill.ShownBitmap(), before);
    EXPECT_EQ(at(fill, 5, 5), 0x0000FFu);
    EXPECT_EQ(GetAppSettings().last_colorpick_cmode, 2);
    EXPECT_EQ(commands(), std::vector<int>{1204}) << "told even when cancelled";

    CQB_VemoSwatchButton::SetPickerHook([](CQB_ColorPickerDialog& p) {
        EXPECT_EQ(p.Mode(), 2);
        p.SetModel(0);
        p.SetColor(rgb(0, 255, 0));
        PostMessageW(p.GetHwnd(), WM_COMMAND, static_cast<WPARAM>(IDOK), 0);
    });
    fill.SetMixed(true);
    ui_.click(fill.GetHwnd());
    ui_.pump();
    EXPECT_FALSE(fill.IsMixed());
    EXPECT_EQ(at(fill, 5, 5), 0x00FF00u);
    EXPECT_EQ(GetAppSettings().last_colorpick_cmode, 0);

    int mode = -1;
    CQB_VemoSwatchButton::SetPickerHook([&](CQB_ColorPickerDialog& p) {
        mode = p.Mode();
        PostMessageW(p.GetHwnd(), WM_COMMAND, static_cast<WPARAM>(IDCANCEL), 0);
    });
    stroke.SetKind(1);
    ui_.click(stroke.GetHwnd());
    ui_.pump();
    EXPECT_EQ(mode, 0) << "the stroke picker starts in the mode confirmed in the fill picker";
    GetAppSettings().last_colorpick_cmode = 2;
}

TEST_F(SwatchButtons, OnePictureAtATimeHoweverOftenTheSelectionChanges) {
    const int before = CQB_VemoSwatchButton::LivePictures();
    {
        CQB_VemoControlFillButton4 fill(&owner_);
        CQB_VemoControlStrokeButton4 stroke(&owner_);
        attach(fill, 1204);
        attach(stroke, 1206);
        CQB_VemoGradient gradient;
        auto pattern = plain_image(64, 32, 10, 20, 30);
        CQB_VemoPen pen;
        for (int i = 0; i < 100; ++i) {
            switch (i % 3) {
            case 0:
                fill.SetColor(rgb(i, 0, 0), i % 2 == 0);
                stroke.SetKind(1);
                stroke.ShowColor();
                break;
            case 1:
                fill.SetGradient(i % 2 ? &gradient : nullptr, false);
                stroke.SetPenColor(&pen, i % 2 == 0);
                break;
            default:
                fill.SetKind(2);
                fill.SetMixed(false);
                fill.SetPattern(*pattern);
                stroke.SetKind(0);
                stroke.ShowNone();
                break;
            }
            ASSERT_TRUE(fill.ShownBitmap()) << i;
            ASSERT_TRUE(stroke.ShownBitmap()) << i;
            ASSERT_EQ(CQB_VemoSwatchButton::LivePictures() - before, 2) << i;
        }
    }
    EXPECT_EQ(CQB_VemoSwatchButton::LivePictures(), before);
}

TEST_F(SwatchButtons, GradientPictureRunsAcrossTheButton) {
    CQB_VemoControlFillButton4 fill(&owner_);
    attach(fill, 1204, 40, 20);
    CQB_VemoGradient gradient;
    gradient.ClearStops();
    gradient.SetStop(0, rgb(0, 0, 0), 1);
    gradient.SetStop(1, rgb(255, 255, 255), 1);
    fill.SetGradient(&gradient, false);
    EXPECT_EQ(fill.Kind(), 3);
    EXPECT_LT(at(fill, 1, 10) & 0xFF, 0x30u);
    EXPECT_GT(at(fill, 38, 10) & 0xFF, 0xD0u);
    // Null keeps the gradient the button holds.
    fill.SetGradient(nullptr, false);
    EXPECT_GT(at(fill, 38, 10) & 0xFF, 0xD0u);
}

}  // namespace
}  // namespace tarnix::test
