// Font lists with 3,000 fonts: building the painter, drawing the 40 rows in view, and opening
// the font menu (build plus first paint), with fc-list over the same fonts as the floor.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/draw/memory_canvas.h"
#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "document/text/installed_fonts.h"
#include "platform/gdi/gdi.h"
#include "platform/win/menu.h"
#include "ui/dialogs/fonts/font_list_painter.h"
#include "ui/dialogs/fonts/font_menu.h"

namespace {

using namespace ::win;

constexpr int kFonts = 3000;
constexpr int kVisibleRows = 40;
constexpr int kRowWidth = 300;
constexpr int kRowHeight = 20;

// The tests' pinned fonts, before fontconfig is first asked.
const bool kPinned = [] {
    setenv("FONTCONFIG_FILE", TARNIX_SOURCE_DIR "/tests/data/fonts/fonts.conf", 1);
    return true;
}();

// The installed fonts repeated under generated names up to kFonts records.
const std::vector<std::unique_ptr<CQB_VemoFont>>& records() {
    static const std::vector<std::unique_ptr<CQB_VemoFont>> fonts = [] {
        CQB_VemoFontCache lists;
        lists.EnumerateSystemFonts(lists.availableFonts);
        lists.SortFontListAndRemoveDuplicates(lists.availableFonts);
        std::vector<std::unique_ptr<CQB_VemoFont>> out;
        for (int i = 0; i < kFonts && !lists.availableFonts.empty(); ++i) {
            const CQB_VemoFont& source = *lists.availableFonts[i % lists.availableFonts.size()];
            auto font = std::make_unique<CQB_VemoFont>();
            font->SetFromLogFont(source.logFont);
            font->faceName = CQB_WString((std::wstring(source.faceName.c_str()) + L" " +
                                          std::to_wstring(i)).c_str());
            out.push_back(std::move(font));
        }
        return out;
    }();
    return fonts;
}

// A row-sized surface for the rows in view, the stock GUI font selected as a menu does.
class Surface {
public:
    Surface() {
        canvas_.Create(kRowWidth, kRowHeight * kVisibleRows, 32);
        dc_ = canvas_.record->dc;
        old_font_ = SelectObject(dc_, GetStockObject(DEFAULT_GUI_FONT));
    }
    ~Surface() { SelectObject(dc_, old_font_); }
    // Rows first .. first + kVisibleRows of the painter, as the menu's owner would draw them.
    void draw(const CQB_VemoFontListPainter& painter, int first) {
        for (int row = 0; row < kVisibleRows; ++row) {
            CQB_VemoFontListItem* entry = painter.GetAt(first + row);
            if (!entry) {
                break;
            }
            DRAWITEMSTRUCT item;
            item.CtlType = ODT_MENU;
            item.itemID = CQB_VemoFontMenu::kFirstCommandId + static_cast<UINT>(first + row);
            item.itemState = row == 1 ? ODS_SELECTED : 0;
            item.hDC = dc_;
            item.rcItem = RECT{0, row * kRowHeight, kRowWidth, (row + 1) * kRowHeight};
            entry->Draw(&item, CQB_VemoFontListItem::kMenuOrComboRow, nullptr);
        }
        GdiFlush();
    }

private:
    CQB_MemoryCanvas canvas_;
    HDC dc_;
    HGDIOBJ old_font_;
};

void BM_PainterBuild(benchmark::State& state) {
    const std::vector<const CQB_VemoFont*> fonts = font_pointers(records());
    CQB_VemoFontListPainter painter;
    for (auto _ : state) {
        painter.Build(fonts, HWND());
        benchmark::DoNotOptimize(painter.GetWidestName());
    }
    state.counters["fonts"] = static_cast<double>(fonts.size());
}
BENCHMARK(BM_PainterBuild)->Unit(benchmark::kMillisecond);

// Scrolled through the list so the samples' faces are not all the first rows' ones.
void BM_DrawVisibleRows(benchmark::State& state) {
    CQB_VemoFontListPainter painter;
    painter.Build(font_pointers(records()), HWND());
    Surface surface;
    int first = 0;
    for (auto _ : state) {
        surface.draw(painter, first);
        first = (first + kVisibleRows) % (kFonts - kVisibleRows);
    }
    state.counters["rows"] = kVisibleRows;
}
BENCHMARK(BM_DrawVisibleRows)->Unit(benchmark::kMillisecond);

// As RefreshFontMenu and the menu's first paint: clear, build, owner-draw, 40 rows drawn.
void BM_OpenFontMenu(benchmark::State& state) {
    const std::vector<const CQB_VemoFont*> fonts = font_pointers(records());
    CQB_VemoFontMenu menu(CreatePopupMenu());
    Surface surface;
    for (auto _ : state) {
        menu.Clear();
        menu.Build(fonts, HWND());
        menu.SetOwnerDraw();
        surface.draw(menu.GetPainter(), 0);
    }
    DestroyMenu(menu.GetHandle());
    menu.SetHandle(HMENU());
}
BENCHMARK(BM_OpenFontMenu)->Unit(benchmark::kMillisecond);

// The enumeration floor: fontconfig's own listing of the same configuration.
void BM_FcListReference(benchmark::State& state) {
    for (auto _ : state) {
        if (std::system("fc-list --format '%{family[0]}\\n' >/dev/null 2>&1") != 0) {
            state.SkipWithError("fc-list (fontconfig) is not installed");
            break;
        }
    }
}
BENCHMARK(BM_FcListReference)->Unit(benchmark::kMillisecond);

}  // namespace
