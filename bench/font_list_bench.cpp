// Font lists with 3,000 fonts: building the painter, drawing the 40 rows in view, and opening
// the font menu (build plus first paint), with fc-list over the same fonts as the floor. Then the
// Text section's "All" view over the installed fonts with the Noto core fonts added: filling it
// and drawing the drop-down's rows in view, against fc-list over the same fonts and pango-view
// drawing one sample.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/draw/memory_canvas.h"
#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "document/text/installed_fonts.h"
#include "document/text/text_object.h"
#include "document/undo/undo_action_vemo.h"
#include "framework/dialogs/dialog.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/gdi/font_resources.h"
#include "platform/gdi/gdi.h"
#include "platform/res/resource_pack.h"
#include "platform/res/resource_source.h"
#include "platform/win/backend.h"
#include "platform/win/dialog.h"
#include "platform/win/list_controls.h"
#include "platform/win/menu.h"
#include "ui/dialogs/fonts/font_list_painter.h"
#include "ui/dialogs/fonts/font_menu.h"
#include "ui/panels/properties/properties_panel.h"
#include "ui/panels/properties/text_section.h"
#include "ui/panels/properties/text_workspace.h"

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
    HDC dc() const { return dc_; }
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

// The Text section over the installed fonts with the Noto core fonts added, as on a machine
// with fonts-noto-core installed.
constexpr char kNotoFolder[] = "/usr/share/fonts/truetype/noto";
constexpr int kDropDownRows = 12;

// The pinned configuration with the Noto folder, for the reference programs.
const std::string& noto_config() {
    static const std::string path = [] {
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() / "tarnix-font-list-bench-fonts.conf";
        std::ofstream(file) << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <include>" TARNIX_SOURCE_DIR
                               "/tests/data/fonts/fonts.conf</include>\n  <dir>"
                            << kNotoFolder << "</dir>\n</fontconfig>\n";
        return file.string();
    }();
    return path;
}

// What the section asks of the main window: the font lists, nothing else.
class SectionHost : public CQB_Dialog, public CQB_VemoTextWorkspace {
public:
    CQB_VemoDocument* GetCurrentDocument() override { return nullptr; }
    std::unique_ptr<CQB_UndoAction_Vemo> BeginUndoAction(const CQB_WString&,
                                                         std::uint32_t) override {
        return nullptr;
    }
    void AddUndoAction(std::unique_ptr<CQB_UndoAction_Vemo>) override {}
    void RedrawCanvas(std::uint32_t) override {}
    void RefreshLayersPanel(bool) override {}
    CQB_VemoFontCache* GetFontLists() override { return &lists; }
    void* GetFontPreviewContext() override { return nullptr; }
    void SetFont(CQB_VemoFont*, int, std::uint32_t) override {}
    void SetCurrentFontSize(double) override {}
    int AddUserFont(CQB_VemoFont*) override { return -1; }
    int RemoveUserFont(CQB_VemoFont*) override { return -1; }
    bool ReloadFonts() override { return false; }
    void ChooseFontFile() override {}
    void ShowJustificationOptions() override {}

    CQB_VemoFontCache lists;
};

// The headless UI with the program's resources, the Noto fonts joined to the font set the way
// a user folder's fonts join it, and one Text section in a panel of its own.
class TextSectionRig {
public:
    TextSectionRig() {
        tarnix::platform::set_backend(std::make_unique<tarnix::platform::HeadlessBackend>());
        tarnix::res::ResourcePackWriter writer;
        std::vector<std::string> errors;
        tarnix::res::compile_resource_folder(TARNIX_SOURCE_DIR "/resources", writer, &errors);
        std::string error;
        module_ = tarnix::platform::load_resource_module(
            tarnix::res::ResourcePack::read(writer.finish(), &error));
        tarnix::platform::set_program_module(module_);
        std::error_code missing;
        for (const auto& entry : std::filesystem::directory_iterator(kNotoFolder, missing)) {
            AddFontResourceExW(entry.path().wstring().c_str(), FR_PRIVATE, nullptr);
        }
        // The listing taken before the Noto fonts joined is read again.
        tarnix::document::forget_installed_faces();
        host_.lists.EnumerateSystemFonts(host_.lists.availableFonts);
        host_.lists.SortFontListAndRemoveDuplicates(host_.lists.availableFonts);
        if (!host_.lists.availableFonts.empty()) {
            CurrentGlyphAttributes().font.Assign(*host_.lists.availableFonts.front());
        }
        host_.CreateModelessTopLevel(nullptr, MAKEINTRESOURCEW(214), HWND(), 1);
        panel_ = std::make_unique<CQB_VemoPropertiesUI4>(
            &host_, nullptr,
            [](CQB_VemoPropertiesUI4::Slot slot, CQB_VemoPropertiesUI4* panel)
                -> std::unique_ptr<CQB_VemoPropertiesSectionUI4> {
                if (slot != CQB_VemoPropertiesUI4::kText) {
                    return nullptr;
                }
                return std::make_unique<CQB_VemoPropertiesSectionUI4Text>(panel);
            });
        panel_->CreateSections();
        section_ = static_cast<CQB_VemoPropertiesSectionUI4Text*>(
            panel_->Section(CQB_VemoPropertiesUI4::kText));
    }
    ~TextSectionRig() {
        panel_.reset();
        host_.DestroyOwnWindow();
        tarnix::platform::set_program_module(::win::HINSTANCE());
        tarnix::platform::free_resource_module(module_);
        tarnix::platform::set_backend(nullptr);
    }
    CQB_VemoPropertiesSectionUI4Text* section() const {
        return section_ && section_->GetHwnd() ? section_ : nullptr;
    }
    std::size_t fonts() const { return host_.lists.availableFonts.size(); }

private:
    ::win::HINSTANCE module_{};
    SectionHost host_;
    std::unique_ptr<CQB_VemoPropertiesUI4> panel_;
    CQB_VemoPropertiesSectionUI4Text* section_ = nullptr;
};

TextSectionRig& text_section_rig() {
    static TextSectionRig rig;
    return rig;
}

// Choosing "All": the painter measures every name and the drop list takes every entry.
void BM_TextSectionFillAllView(benchmark::State& state) {
    CQB_VemoPropertiesSectionUI4Text* section = text_section_rig().section();
    if (!section) {
        state.SkipWithError("the Text section could not be made");
        return;
    }
    for (auto _ : state) {
        section->ShowFontsOfView(CQB_VemoPropertiesSectionUI4Text::kViewAll);
        benchmark::DoNotOptimize(section->FontList().GetCount());
    }
    state.counters["fonts"] = static_cast<double>(text_section_rig().fonts());
}
BENCHMARK(BM_TextSectionFillAllView)->Unit(benchmark::kMillisecond);

// The open drop-down's rows in view, each drawn by the section as the drop list asks, scrolled
// through the list.
void BM_TextSectionDrawDropDownRows(benchmark::State& state) {
    CQB_VemoPropertiesSectionUI4Text* section = text_section_rig().section();
    if (!section) {
        state.SkipWithError("the Text section could not be made");
        return;
    }
    section->ShowFontsOfView(CQB_VemoPropertiesSectionUI4Text::kViewAll);
    const int count = section->FontList().GetCount();
    Surface surface;
    int first = 0;
    for (auto _ : state) {
        for (int row = 0; row < kDropDownRows && first + row < count; ++row) {
            DRAWITEMSTRUCT item;
            item.CtlType = ODT_COMBOBOX;
            item.CtlID = CQB_VemoPropertiesSectionUI4Text::kFontList;
            item.itemID = static_cast<UINT>(first + row);
            item.itemState = row == 1 ? ODS_SELECTED : 0;
            item.hDC = surface.dc();
            item.rcItem = RECT{0, row * kRowHeight, kRowWidth, (row + 1) * kRowHeight};
            section->OnDrawItem(CQB_VemoPropertiesSectionUI4Text::kFontList, &item);
        }
        GdiFlush();
        first = count > kDropDownRows ? (first + kDropDownRows) % (count - kDropDownRows) : 0;
    }
    state.counters["rows"] = kDropDownRows;
}
BENCHMARK(BM_TextSectionDrawDropDownRows)->Unit(benchmark::kMillisecond);

// A reference program over the same fonts; a missing one is an error, not a skip.
void run_reference(benchmark::State& state, const std::string& command, const char* missing) {
    const std::string line = "FONTCONFIG_FILE='" + noto_config() + "' " + command;
    for (auto _ : state) {
        if (std::system(line.c_str()) != 0) {
            state.SkipWithError(missing);
            break;
        }
    }
}

void BM_FcListNotoReference(benchmark::State& state) {
    run_reference(state, "fc-list --format '%{family[0]}\\n' >/dev/null 2>&1",
                  "fc-list (fontconfig) is not installed");
}
BENCHMARK(BM_FcListNotoReference)->Unit(benchmark::kMillisecond);

void BM_PangoViewOneSampleReference(benchmark::State& state) {
    const std::string out =
        (std::filesystem::temp_directory_path() / "tarnix-font-list-bench-sample.png").string();
    run_reference(state,
                  "pango-view --font 'Noto Sans 12px' --text abcdeABCDE -q -o '" + out +
                      "' >/dev/null 2>&1",
                  "pango-view (pango1.0-tools) is not installed");
}
BENCHMARK(BM_PangoViewOneSampleReference)->Unit(benchmark::kMillisecond);

}  // namespace
