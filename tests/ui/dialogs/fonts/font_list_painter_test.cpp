// The font list painter's rows (name, sample behind the widest name, combo field, separator,
// program-font previews) read back from a memory surface, and the font menu built from a list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/draw/image.h"
#include "core/draw/memory_canvas.h"
#include "document/text/font.h"
#include "platform/gdi/gdi.h"
#include "platform/win/list_controls.h"
#include "platform/win/menu.h"
#include "ui/dialogs/fonts/font_list_painter.h"
#include "ui/dialogs/fonts/font_menu.h"

namespace tarnix::test {
namespace {

using namespace ::win;

constexpr int kRowWidth = 400;
constexpr int kRowHeight = 20;
constexpr COLORREF kWhiteRef = 0xFFFFFF;

std::unique_ptr<CQB_VemoFont> installed(const wchar_t* face) {
    auto font = std::make_unique<CQB_VemoFont>();
    EXPECT_TRUE(font->CreateByName(face));
    // The list shows the display name; it need not be the face's own.
    font->faceName = CQB_WString(face);
    return font;
}

// A white 32-bit surface of one row, the stock GUI font selected as a menu does.
class RowSurface {
public:
    explicit RowSurface(int height = kRowHeight) : height_(height) {
        EXPECT_TRUE(canvas_.Create(kRowWidth, height, 32));
        dc_ = canvas_.record->dc;
        old_font_ = SelectObject(dc_, GetStockObject(DEFAULT_GUI_FONT));
        const RECT all{0, 0, kRowWidth, height};
        FillRect(dc_, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    }
    ~RowSurface() { SelectObject(dc_, old_font_); }
    HDC dc() const { return dc_; }

    DRAWITEMSTRUCT request(UINT state = 0) const {
        DRAWITEMSTRUCT item;
        item.CtlType = ODT_MENU;
        item.itemState = state;
        item.hDC = dc_;
        item.rcItem = RECT{0, 0, kRowWidth, height_};
        return item;
    }
    COLORREF pixel(int x, int y) const { return GetPixel(dc_, x, y); }
    // The first column at or after `from` holding a pixel other than `back`; -1 when none.
    int first_ink(int from, COLORREF back) const {
        for (int x = from; x < kRowWidth; ++x) {
            for (int y = 0; y < height_; ++y) {
                if (pixel(x, y) != back) {
                    return x;
                }
            }
        }
        return -1;
    }
    int last_ink(COLORREF back) const {
        for (int x = kRowWidth - 1; x >= 0; --x) {
            for (int y = 0; y < height_; ++y) {
                if (pixel(x, y) != back) {
                    return x;
                }
            }
        }
        return -1;
    }

private:
    int height_;
    CQB_MemoryCanvas canvas_;
    HDC dc_;
    HGDIOBJ old_font_;
};

// Width of `text` on the surface's current font.
int width_on(HDC dc, const std::wstring& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return static_cast<int>(size.cx);
}

// Width of `text` on the painter's measuring font (the stock GUI font at 12 pixels).
int measured_width(const std::wstring& text) {
    LOGFONTW lf{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    lf.lfHeight = -12;
    HDC dc = CreateCompatibleDC(HDC());
    const HFONT font = CreateFontIndirectW(&lf);
    const HGDIOBJ old = SelectObject(dc, font);
    const int width = width_on(dc, text);
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return width;
}

std::vector<const CQB_VemoFont*> pointers(const std::vector<std::unique_ptr<CQB_VemoFont>>& fonts) {
    return font_pointers(fonts);
}

class FontListPainter : public ::testing::Test {
protected:
    void SetUp() override {
        fonts_.push_back(installed(L"A"));
        fonts_.push_back(installed(L"Wide Name"));
        painter_.Build(pointers(fonts_), HWND());
    }

    std::vector<std::unique_ptr<CQB_VemoFont>> fonts_;
    CQB_VemoFontListPainter painter_;
};

TEST(FontListPainterEmpty, AnEmptyListGivesNoEntriesAndAnEmptyMenu) {
    CQB_VemoFontListPainter painter;
    EXPECT_TRUE(painter.Build({}, HWND()));
    EXPECT_EQ(painter.GetCount(), 0u);
    EXPECT_EQ(painter.GetWidestName(), 0);
    EXPECT_EQ(painter.GetAt(0), nullptr);

    CQB_VemoFontMenu menu(CreatePopupMenu());
    menu.Build({}, HWND());
    menu.SetOwnerDraw();
    EXPECT_EQ(GetMenuItemCount(menu.GetHandle()), 0);
    EXPECT_EQ(menu.GetPainter().GetCount(), 0u);
}

TEST_F(FontListPainter, BuildMeasuresEveryNameOnceAndKeepsTheWidest) {
    ASSERT_EQ(painter_.GetCount(), 2u);
    EXPECT_EQ(painter_.GetWidestName(), measured_width(L"Wide Name"));
    EXPECT_EQ(painter_.GetAt(0)->GetFont(), fonts_[0].get());
    EXPECT_EQ(painter_.GetAt(1)->GetFont(), fonts_[1].get());
    EXPECT_TRUE(painter_.GetHighlightBrush());
    EXPECT_TRUE(painter_.GetBackgroundBrush());
}

TEST_F(FontListPainter, SamplesStartBehindTheWidestNameOrTheirOwn) {
    struct Case {
        const char* what;
        int entry;
        UINT state;
        int height;  // of the surface's font; 0 keeps the stock GUI font
        // The sample's start from the name's width and the widest name.
        int (*expected)(int name, int widest);
    };
    const Case cases[] = {
        {"menu row of a short name", 0, 0, 0,
         [](int, int widest) { return 4 + widest + 8; }},
        {"name wider on the menu's font", 1, 0, -30,
         [](int name, int) { return 4 + name + 8; }},
        {"combo box selection field", 1, ODS_COMBOBOXEDIT, 0,
         [](int name, int) { return 4 + name + 16; }},
        {"combo field of a short name", 0, ODS_COMBOBOXEDIT, 0,
         [](int name, int) { return 4 + name + 16; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RowSurface row(40);
        HFONT big;
        HGDIOBJ old;
        if (c.height != 0) {
            LOGFONTW lf{};
            GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
            lf.lfHeight = c.height;
            big = CreateFontIndirectW(&lf);
            old = SelectObject(row.dc(), big);
        }
        const std::wstring name = fonts_[c.entry]->faceName.c_str();
        const int name_width = width_on(row.dc(), name);
        if (c.height != 0) {
            ASSERT_GT(name_width, painter_.GetWidestName());
        }
        DRAWITEMSTRUCT item = row.request(c.state);
        EXPECT_TRUE(painter_.GetAt(c.entry)->Draw(&item, 0, nullptr));
        EXPECT_FALSE(painter_.GetAt(c.entry)->GetFontHandle());
        const int sample = c.expected(name_width, painter_.GetWidestName());
        // Nothing between the name and its sample; the sample's first stroke within its side
        // bearing.
        const int ink = row.first_ink(4 + name_width + 1, kWhiteRef);
        EXPECT_GE(ink, sample);
        EXPECT_LE(ink, sample + 2);
        if (c.height != 0) {
            SelectObject(row.dc(), old);
            DeleteObject(big);
        }
    }
}

TEST_F(FontListPainter, ASelectedRowIsHighlightedWithWhiteText) {
    RowSurface row;
    DRAWITEMSTRUCT item = row.request(ODS_SELECTED);
    painter_.GetAt(0)->Draw(&item, 0, nullptr);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_EQ(row.pixel(1, 1), highlight);
    EXPECT_EQ(row.pixel(kRowWidth - 1, kRowHeight - 1), highlight);
    bool white = false;
    for (int x = 0; x < kRowWidth && !white; ++x) {
        for (int y = 0; y < kRowHeight && !white; ++y) {
            white = row.pixel(x, y) == kWhiteRef;
        }
    }
    EXPECT_TRUE(white);
}

TEST_F(FontListPainter, RemoveAtRefusesIndicesOutsideTheEntries) {
    struct Case {
        int index;
        bool removed;
        std::size_t left;
    };
    const Case cases[] = {{-1, false, 2}, {2, false, 2}, {0, true, 1}, {0, true, 0}, {0, false, 0}};
    const CQB_VemoFontListItem* second = painter_.GetAt(1);
    for (const Case& c : cases) {
        EXPECT_EQ(painter_.RemoveAt(c.index), c.removed) << c.index;
        EXPECT_EQ(painter_.GetCount(), c.left) << c.index;
        if (c.left == 1) {
            EXPECT_EQ(painter_.GetAt(0), second);
        }
    }
}

TEST_F(FontListPainter, ASeparatorEntryDrawsSixteenDashes) {
    CQB_VemoFontListPainter painter;
    painter.Build({nullptr}, HWND());
    RowSurface row;
    DRAWITEMSTRUCT item = row.request();
    painter.GetAt(0)->Draw(&item, 0, nullptr);
    const int dashes = width_on(row.dc(), CQB_VemoFontListPainter::kSeparatorText);
    const int first = row.first_ink(0, kWhiteRef);
    const int last = row.last_ink(kWhiteRef);
    EXPECT_GE(first, 4);
    EXPECT_LE(first, 6);
    EXPECT_NEAR(last - first + 1, dashes, 3);
}

HFONT no_font(const LOGFONTW*) {
    return HFONT();
}

TEST_F(FontListPainter, ARowWhoseSampleFontCannotBeMadeShowsItsNameOnly) {
    painter_.SetFontFactory(&no_font);
    RowSurface row;
    DRAWITEMSTRUCT item = row.request();
    EXPECT_TRUE(painter_.GetAt(1)->Draw(&item, 0, nullptr));
    const int name = width_on(row.dc(), L"Wide Name");
    EXPECT_GE(row.first_ink(0, kWhiteRef), 4);
    EXPECT_LE(row.last_ink(kWhiteRef), 4 + name + 1);
}

// A preview of one column of grey 40 and one of grey 200, as tall as the row.
class TwoGreyPreview : public CQB_VemoFontPreviewReader {
public:
    bool ReadPreview(const CQB_VemoFont&, void* context, CQB_Image& picture) override {
        seen_context = context;
        picture.width = 2;
        picture.height = kRowHeight;
        picture.bits_per_pixel = 24;
        picture.byte_size = 2 * kRowHeight * 3;
        picture.pixels = std::make_unique<std::uint8_t[]>(picture.byte_size);
        for (int y = 0; y < kRowHeight; ++y) {
            for (int c = 0; c < 3; ++c) {
                picture.pixels[std::size_t(y) * 6 + c] = 40;
                picture.pixels[std::size_t(y) * 6 + 3 + c] = 200;
            }
        }
        return true;
    }
    void* seen_context = nullptr;
};

TEST_F(FontListPainter, ProgramFontRowsShowTheirPreviewInGrey) {
    fonts_[1]->kind = kProgramFontFileKind;
    TwoGreyPreview reader;
    painter_.SetPreviewReader(&reader);
    const int x = painter_.GetWidestName() + 8;
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    struct Case {
        UINT state;
        COLORREF dark;
        COLORREF light;
    };
    const Case cases[] = {
        {ODS_SELECTED, RGB(215, 215, 215), highlight},
        {0, RGB(40, 40, 40), RGB(200, 200, 200)},
    };
    int context = 0;
    for (const Case& c : cases) {
        RowSurface row;
        DRAWITEMSTRUCT item = row.request(c.state);
        EXPECT_TRUE(painter_.GetAt(1)->DrawPreview(&item, 0, &context));
        EXPECT_EQ(reader.seen_context, &context);
        EXPECT_EQ(row.pixel(x, 10), c.dark) << c.state;
        EXPECT_EQ(row.pixel(x + 1, 10), c.light) << c.state;
    }
    // Other fonts and separators are not previews.
    RowSurface row;
    DRAWITEMSTRUCT item = row.request();
    EXPECT_FALSE(painter_.GetAt(0)->DrawPreview(&item, 0, nullptr));
}

TEST_F(FontListPainter, AProgramFontWithoutAPreviewLeavesItsRowUndrawn) {
    fonts_[1]->kind = kProgramFontFileKind;
    RowSurface row;
    DRAWITEMSTRUCT item = row.request(ODS_SELECTED);
    EXPECT_TRUE(painter_.GetAt(1)->Draw(&item, 0, nullptr));
    EXPECT_EQ(row.first_ink(0, kWhiteRef), -1);
}

TEST_F(FontListPainter, TheFontMenuHasOneOwnerDrawnCommandPerFont) {
    CQB_VemoFontMenu menu(CreatePopupMenu());
    menu.AppendTextItem(1, L"kept");
    menu.Build(pointers(fonts_), HWND());
    menu.SetOwnerDraw();
    ASSERT_EQ(GetMenuItemCount(menu.GetHandle()), 3);
    EXPECT_EQ(GetMenuItemID(menu.GetHandle(), 1), 7000u);
    EXPECT_EQ(GetMenuItemID(menu.GetHandle(), 2), 7001u);
    EXPECT_TRUE(menu.IsFontCommand(7001));
    EXPECT_FALSE(menu.IsFontCommand(7002));
    EXPECT_FALSE(menu.IsFontCommand(6999));
    for (int i = 0; i < 3; ++i) {
        MENUITEMINFOW info;
        info.fMask = MIIM_TYPE | MIIM_DATA;
        ASSERT_TRUE(GetMenuItemInfoW(menu.GetHandle(), static_cast<UINT>(i), TRUE, &info));
        EXPECT_TRUE(info.fType & MFT_OWNERDRAW) << i;
        // Position i holds entry i, whatever item stands there.
        EXPECT_EQ(info.dwItemData,
                  reinterpret_cast<std::uintptr_t>(menu.GetPainter().GetAt(i))) << i;
    }
    EXPECT_EQ(menu.MenuText(), L"");
}

}  // namespace
}  // namespace tarnix::test
