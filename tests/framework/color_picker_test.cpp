// The colour picker dialog, its controls and the colour button, driven headless.
#include <cairo.h>

#include <string>
#include <vector>

#include "framework/colors/color_button.h"
#include "framework/colors/color_palettes.h"
#include "framework/colors/color_picker.h"
#include "platform/gdi/gdi.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "tests/framework/framework_fixture.h"

namespace tarnix::test {
namespace {

using namespace ::win;

CQB_Color picker_rgb(int r, int g, int b) {
    CQB_Color c;
    c.SetRgb(r / 255.0, g / 255.0, b / 255.0);
    c.model = CQB_Color::kModelRgb;
    return c;
}

class Picker : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        saved_ = CustomColors;
        for (CQB_Color& c : CustomColors) {
            c = picker_rgb(255, 255, 255);
        }
    }
    void TearDown() override {
        CustomColors = saved_;
        ClearColorPaletteRegistry();
        FrameworkTest::TearDown();
    }
    // Opens a picker modeless so the test can look at it between steps.
    void open(CQB_ColorPickerDialog& picker) {
        ASSERT_TRUE(picker.CreateModeless(nullptr, MAKEINTRESOURCEW(932), HWND(), 932));
        ShowWindow(picker.GetHwnd(), SW_SHOW);
        SetActiveWindow(picker.GetHwnd());
        ui_.pump();
    }
    static std::vector<int> rows(CQB_ColorPickerDialog& p, int count) {
        std::vector<int> out;
        for (int r = 1; r <= count; ++r) {
            out.push_back(p.ValueBox(r).GetIntOrZero());
        }
        return out;
    }
    static std::uint32_t packed(const CQB_Color& c) {
        CQB_Color copy = c;
        return copy.ToColorRef();
    }
    std::array<CQB_Color, 16> saved_;
};

TEST_F(Picker, OpensWhiteInRgbModeOnTheGeneralTab) {
    CQB_ColorPickerDialog picker;
    open(picker);
    EXPECT_EQ(rows(picker, 3), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(picker.HexBox().GetText(), L"FFFFFF");
    EXPECT_EQ(picker.Tab().GetSelection(), 0);
    EXPECT_EQ(picker.Slider(1).GetPos(), 255);
    EXPECT_EQ(packed(picker.OldBox().GetColor()), 0xFFFFFFu);
    EXPECT_EQ(packed(picker.NewBox().GetColor()), 0xFFFFFFu);
    EXPECT_TRUE(IsWindowVisible(picker.HexBox().GetHwnd()));
    EXPECT_FALSE(IsWindowVisible(picker.ValueBox(4).GetHwnd())) << "three rows in RGB";

    struct Case {
        int mode;
        std::vector<int> values;
        const wchar_t* first_label;
    };
    const Case cases[] = {{0, {0, 0, 0, 0}, L"C:"}, {1, {0, 0, 100}, L"H:"}};
    for (const Case& c : cases) {
        picker.ModelList().SetSelection(c.mode);
        SendMessageW(picker.GetHwnd(), WM_COMMAND, MAKEWPARAM(1807, CBN_SELCHANGE),
                     handle_param(picker.ModelList().GetHwnd()));
        EXPECT_EQ(rows(picker, static_cast<int>(c.values.size())), c.values) << c.mode;
        EXPECT_EQ(text_of(picker.Label(1).GetHwnd()), c.first_label);
        EXPECT_FALSE(IsWindowVisible(picker.HexBox().GetHwnd()));
    }
    DestroyWindow(picker.GetHwnd());
}

TEST_F(Picker, HueRowTruncatesAndTypedValuesClamp) {
    CQB_ColorPickerDialog picker;
    open(picker);
    // Hue 210.9: between blue and cyan, full saturation and value.
    CQB_Color c;
    c.SetHsv(210.9, 1, 1);
    picker.SetColor(c);
    picker.SetModel(1);
    picker.UpdateControls();
    EXPECT_EQ(picker.ValueBox(1).GetIntOrZero(), 210);

    picker.SetModel(2);
    picker.UpdateControls();
    SetFocus(picker.ValueBox(1).GetHwnd());
    picker.ValueBox(1).SetText(L"300");
    ui_.key(VK_RETURN);
    EXPECT_EQ(picker.Slider(1).GetPos(), 255);
    EXPECT_EQ(picker.ValueBox(1).GetIntOrZero(), 255);
    EXPECT_EQ(picker.HexBox().GetText().substr(0, 2), L"FF");
    DestroyWindow(picker.GetHwnd());
}

TEST_F(Picker, HexTextSetsTheComponents) {
    CQB_ColorPickerDialog picker;
    open(picker);
    struct Case {
        const wchar_t* text;
        std::vector<int> values;
    };
    const Case cases[] = {{L"12ab34", {18, 171, 52}}, {L"#12ab34", {0, 0, 0}},
                          {L"0xff0000", {255, 0, 0}}, {L"zz", {0, 0, 0}}};
    for (const Case& c : cases) {
        picker.HexBox().SetText(c.text);
        picker.ApplyHex();
        EXPECT_EQ(rows(picker, 3), c.values) << c.text;
    }
    DestroyWindow(picker.GetHwnd());
}

TEST_F(Picker, TabsDisableTheValueRowsAndCustomColoursStayAfterCancel) {
    CQB_ColorPickerDialog picker;
    ui_.when_active([&](HWND) {
        picker.Tab().SelectTab(1);
        EXPECT_FALSE(IsWindowEnabled(picker.ValueBox(1).GetHwnd()));
        EXPECT_FALSE(IsWindowEnabled(picker.Slider(2).GetHwnd()));
        picker.Tab().SelectTab(0);
        EXPECT_TRUE(IsWindowEnabled(picker.ValueBox(1).GetHwnd()));
        EXPECT_TRUE(IsWindowEnabled(picker.Slider(2).GetHwnd()));
        picker.SetColor(picker_rgb(10, 20, 30));
        SendMessageW(picker.GetHwnd(), WM_COMMAND, MAKEWPARAM(2283, BN_CLICKED), 0);
        SendMessageW(picker.GetHwnd(), WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(picker.Run(HWND()), IDCANCEL);
    EXPECT_EQ(packed(CustomColors[0]), packed(picker_rgb(10, 20, 30)))
        << "slot 1, kept after Cancel";
    EXPECT_EQ(packed(picker.Record()->color), 0xFFFFFFu) << "the record is unchanged";
}

TEST_F(Picker, OldSwatchRestoresAndPaletteCmykComesBackWithMode2) {
    CQB_ColorPaletteSet* set = GetColorPalettes();
    auto palette = std::make_unique<CQB_ColorPalette>();
    std::string doc = "<x><palette name=\"Inks\"><c m=\"cmyk\" c=\"0\" m=\"100\" y=\"0\" k=\"0\"/>"
                      "</palette></x>";
    ASSERT_TRUE(palette->LoadMemory(doc.data(), doc.size()));
    set->InsertSorted(std::move(palette));

    CQB_ColorPickerRecord record;
    record.color = picker_rgb(0, 128, 0);
    record.mode = 2;
    CQB_ColorPickerDialog picker;
    picker.SetRecord(&record);
    ui_.when_active([&](HWND) {
        picker.SetColor(picker_rgb(200, 10, 10));
        ui_.click(picker.OldBox().GetHwnd());
    });
    ui_.when_idle([&] {
        EXPECT_EQ(rows(picker, 3), (std::vector<int>{0, 128, 0}));
        EXPECT_EQ(picker.HexBox().GetText(), L"008000");
        EXPECT_EQ(picker.Slider(2).GetPos(), 128);
        EXPECT_EQ(packed(picker.NewBox().GetColor()), packed(picker_rgb(0, 128, 0)));
        // The grid shows the palette; its first cell is the magenta entry.
        picker.Tab().SelectTab(1);
        ui_.click(picker.SwatchPane().Grid().GetHwnd(), POINT{5, 5});
    });
    ui_.when_idle([&] {
        EXPECT_EQ(picker.Mode(), 2) << "RGB mode kept";
        EXPECT_EQ(picker.CurrentColor().model, CQB_Color::kModelCmyk);
        SendMessageW(picker.GetHwnd(), WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(picker.Run(HWND()), IDOK);
    EXPECT_EQ(record.color.model, CQB_Color::kModelCmyk);
    EXPECT_EQ(record.color.magenta, 1.0);
    EXPECT_EQ(record.mode, 2);
}

TEST_F(Picker, EnterInTheHexBoxAppliesItBeforeOk) {
    CQB_ColorPickerRecord record;
    CQB_ColorPickerDialog picker;
    picker.SetRecord(&record);
    ui_.when_active([&](HWND) {
        SetFocus(picker.HexBox().GetHwnd());
        picker.HexBox().SetText(L"102030");
        ui_.key(VK_RETURN);
    });
    EXPECT_EQ(picker.Run(HWND()), IDOK);
    EXPECT_EQ(packed(record.color), packed(picker_rgb(0x10, 0x20, 0x30)));
}

TEST_F(Picker, BarMapAndBoxesDrawAndTrackThePointer) {
    CQB_ColorPickerDialog picker;
    open(picker);
    auto& bar = picker.ModelsPane().Bar();
    auto& map = picker.ModelsPane().Map();
    RECT b;
    ::win::GetClientRect(bar.GetHwnd(), &b);
    // The top of the bar is hue 360: the same red as the bottom row.
    ui_.click(bar.GetHwnd(), POINT{5, 0});
    EXPECT_EQ(picker.BarFraction(), 0.0);
    EXPECT_EQ(packed(picker.CurrentColor()) & 0xFF, 0xFFu);
    bar.Render();
    auto* px = cairo_image_surface_get_data(bar.Canvas().image_view);
    int stride = cairo_image_surface_get_stride(bar.Canvas().image_view);
    auto at = [&](int x, int y) {
        return reinterpret_cast<std::uint32_t*>(px + y * stride)[x] & 0xFFFFFF;
    };
    EXPECT_EQ(at(b.right / 2, 0), 0xFF0000u) << "the top row is red";
    EXPECT_EQ(at(b.right / 2, b.bottom - 1) >> 16, 0xFFu) << "the bottom row is red too";

    // Dragged beyond the map's corner, the fractions stop at the edges.
    RECT m;
    ::win::GetClientRect(map.GetHwnd(), &m);
    ui_.drag(map.GetHwnd(), POINT{10, 10}, POINT{m.right + 40, m.bottom + 40});
    EXPECT_EQ(picker.MapX(), 0.0);
    EXPECT_EQ(picker.MapY(), 1.0);

    // A CMYK colour box shows what CmykToRgb gives.
    CQB_Color cmyk;
    cmyk.model = CQB_Color::kModelCmyk;
    cmyk.SetCmyk(0.5, 0, 0, 0);
    picker.Custom(3).SetColor(cmyk);
    picker.Custom(3).Render();
    double r = 0;
    double g = 0;
    double bl = 0;
    CmykToRgb(0.5, 0, 0, 0, r, g, bl);
    HDC dc = picker.Custom(3).Canvas().GetSurfaceDC();
    cairo_surface_flush(picker.Custom(3).Canvas().surface);
    COLORREF centre = GetPixel(dc, picker.Custom(3).Canvas().Width() / 2,
                               picker.Custom(3).Canvas().Height() / 2);
    EXPECT_NEAR(GetRValue(centre), r * 255, 1);
    EXPECT_NEAR(GetGValue(centre), g * 255, 1);
    // Pressing a custom box makes it the target.
    ui_.click(picker.Custom(3).GetHwnd());
    EXPECT_EQ(picker.Target(), &picker.Custom(3));
    EXPECT_TRUE(picker.Custom(3).IsSelected());
    EXPECT_FALSE(picker.Custom(1).IsSelected());
    DestroyWindow(picker.GetHwnd());
}

TEST_F(Picker, PaletteGridCellsRowsAndNarrowGrids) {
    CQB_ColorPaletteSet* set = GetColorPalettes();
    auto palette = std::make_unique<CQB_ColorPalette>();
    for (int i = 0; i < 30; ++i) {
        palette->AddEntry(std::make_unique<CQB_ColorPaletteEntry>());
    }
    set->InsertSorted(std::move(palette));
    CQB_ColorPickerDialog picker;
    open(picker);
    auto& grid = picker.SwatchPane().Grid();
    // 12 columns: 288 pixels wide.
    SetWindowPos(grid.GetHwnd(), HWND(), 0, 0, 12 * 24 + 5, 200, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(grid.Columns(), 12);
    int w = 0;
    int h = 0;
    grid.GetContentSize(&w, &h);
    EXPECT_EQ(h, 3) << "two full rows and one of six cells";
    EXPECT_EQ(grid.HitTest(12 * 24 + 2, 5), -1) << "right of the last whole column";
    EXPECT_EQ(grid.HitTest(5 * 24 + 1, 24 + 3), 17);
    picker.SwatchPane().List().SetSelectedEntry(nullptr);
    ui_.click(grid.GetHwnd(), POINT{12 * 24 + 2, 5});
    EXPECT_EQ(grid.GetSelectedEntry(), nullptr);
    SetWindowPos(grid.GetHwnd(), HWND(), 0, 0, 20, 200, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(grid.Columns(), 1) << "narrower than a cell, still one column";
    grid.GetContentSize(&w, &h);
    EXPECT_EQ(h, 30);
    grid.Render();
    DestroyWindow(picker.GetHwnd());
}

class ButtonHost : public CQB_Dialog {
public:
    bool OnCommand(int id, MSG*) override {
        if (id == 70) {
            commands.push_back(button ? packed(button->GetColor()) : 0);
        }
        return id == 70;
    }
    static std::uint32_t packed(const CQB_Color& c) {
        CQB_Color copy = c;
        return copy.ToColorRef();
    }
    CQB_ControlColorButton* button = nullptr;
    std::vector<std::uint32_t> commands;
};

TEST_F(Picker, ColorButtonRunsThePickerAndTellsItsDialog) {
    ButtonHost host;
    ASSERT_TRUE(host.CreateModeless(nullptr, MAKEINTRESOURCEW(403), HWND(), 403));
    ShowWindow(host.GetHwnd(), SW_SHOW);
    SetActiveWindow(host.GetHwnd());
    CQB_ControlColorButton button(&host);
    host.button = &button;
    ASSERT_TRUE(button.AttachToDialogItem(70, host.GetHwnd(), 403));
    button.SetColor(picker_rgb(0, 0, 255), true);
    ASSERT_TRUE(button.Swatch());
    ui_.pump();

    struct Case {
        bool disabled;
        int answer;  // 0: the picker is not expected
        std::uint32_t colour;
        std::size_t commands;
    };
    const Case cases[] = {
        {true, 0, 0xFF0000, 0},
        {false, IDCANCEL, 0xFF0000, 1},
        {false, IDOK, 0x00FF00, 2},
    };
    int opened = 0;
    for (const Case& c : cases) {
        button.SetPickerDisabled(c.disabled);
        int before = opened;
        CQB_ControlColorButton::SetPickerHook([&, answer = c.answer](CQB_ColorPickerDialog& p) {
            ++opened;
            p.SetColor(picker_rgb(0, 255, 0));
            PostMessageW(p.GetHwnd(), WM_COMMAND, static_cast<WPARAM>(answer), 0);
        });
        ui_.click(button.GetHwnd());
        ui_.pump();
        EXPECT_EQ(opened - before, c.answer ? 1 : 0) << c.disabled;
        EXPECT_EQ(ButtonHost::packed(button.GetColor()), c.colour);
        EXPECT_EQ(host.commands.size(), c.commands);
    }
    ASSERT_EQ(host.commands.size(), 2u);
    EXPECT_EQ(host.commands[1], 0x00FF00u) << "the swatch changed before the command arrived";
    EXPECT_EQ(host.commands[0], 0xFF0000u);
    CQB_ControlColorButton::SetPickerHook({});
    DestroyWindow(host.GetHwnd());
}

}  // namespace
}  // namespace tarnix::test
