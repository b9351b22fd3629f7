// The main window's close: the state the next start restores, the saves, and the releases.
#include <atomic>

#include "core/settings/app_settings.h"
#include "core/settings/settings_store.h"
#include "core/text/wstring.h"
#include "document/derived/stone_set.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/fills/fill_stores.h"
#include "document/instance/app_folders.h"
#include "document/objects/appearance_style.h"
#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "document/undo/undo_manager.h"
#include "framework/colors/color_palettes.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/account/store_dialog.h"
#include "ui/mainwindow/library_loaders.h"
#include "ui/mainwindow/library_window_host.h"
#include "ui/mainwindow/startup_steps.h"
#include "ui/mainwindow/workspace_dialog.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::ui {
namespace {

std::atomic<bool> g_quitting{false};

}  // namespace

bool IsAppQuitting() {
    return g_quitting.load();
}

void ResetAppQuitting() {
    g_quitting.store(false);
}

}  // namespace tarnix::ui

namespace {

// The design library's bit among the windows a preview hides.
constexpr std::uint32_t kLibraryWindow = 1;

// Whether the library window shows (or comes back when the page over the main window goes) and
// where it goes when restored, as edges.
void store_library_window(CQB_AppSettings& settings, ::win::HWND library, bool hidden_for_a_while) {
    ::win::WINDOWPLACEMENT placement;
    if (!::win::GetWindowPlacement(library, &placement)) {
        return;
    }
    settings.lstwnd_shape_sh = ::win::IsWindowVisible(library) != 0 || hidden_for_a_while;
    const ::win::RECT& normal = placement.rcNormalPosition;
    settings.shapes_window_rect = {normal.left, normal.top, normal.right, normal.bottom};
}

// The glyph outlines every listed font built for drawing.
void free_glyph_sets(CQB_VemoFontCache& fonts) {
    for (const int list : {CQB_VemoFontCache::kAvailable, CQB_VemoFontCache::kFavourites,
                           CQB_VemoFontCache::kDocument, CQB_VemoFontCache::kRecent}) {
        if (CQB_VemoFontCache::FontList* entries = fonts.ListOf(list)) {
            for (const auto& font : *entries) {
                font->FreeGlyphSet();
            }
        }
    }
}

// Documents keep their own copies of the fonts they use; only the windows' font lists point into
// these lists, so they are emptied once those windows are gone.
void clear_font_lists(CQB_VemoFontCache& fonts) {
    fonts.ClearSystemFonts();
    fonts.ClearDocumentFonts();
    fonts.favouriteFonts.clear();
    fonts.recentFonts.clear();
}

void empty_document(CQB_VemoDocument& document) {
    document.next_page_number = 1;
    document.current_page = nullptr;
    document.DeleteAllPages();
    document.project_info.Clear();
}

bool save_custom_colors() {
    const CQB_VemoAppFolders* folders = GetAppFolders();
    if (folders == nullptr || folders->paths[CQB_VemoAppFolders::kPrefs].IsEmpty()) {
        return false;
    }
    CQB_FilePath file;
    file.SetInFolder(folders->paths[CQB_VemoAppFolders::kPrefs], L"ColorPicker.dat");
    return SaveCustomColors(file);
}

}  // namespace

std::int32_t CQB_VemoWorkspaceUI::GetTraceMode() const {
    return GetAppSettings().trace_m;
}

bool CQB_VemoWorkspaceUI::CloseMainWindow(bool quit, int, int) {
    CQB_AppSettings& settings = GetAppSettings();
    const ::win::HWND window = GetHwnd();
    if (clipboard_ && window) {
        clipboard_->StopListening(window);
    }
    const CQB_VemoAppearanceStyle& style = GetGlobalAppearanceStyle();
    settings.last_fillcolor = style.fill_color;
    settings.last_strokecolor = style.stroke_color;
    CQB_VemoDocument* document = GetCurrentDocument();
    if (document != nullptr) {
        tarnix::ui::RememberMatOf(*document, settings);
        settings.last_mat_zoom = document->zoom;
    }
    if (const ::win::HWND library = GetPreviewHideableWindow(kLibraryWindow).window) {
        // Closing the last design put the welcome page up, which hid the floating windows.
        store_library_window(settings, library, hidden_floating_[0]);
    }
    if (window) {
        ::win::RECT placement{};
        GetPlacement(&placement);
        settings.work_window_rect = {placement.left, placement.top, placement.right,
                                     placement.bottom};
        settings.lastwnd_work_max = ::win::IsZoomed(window) != 0;
    }
    settings.recover_crash = false;
    StoreRecentProjects();
    // The list kept under "favorite_fonts" is what the next start marks as favourites by
    // name: it keeps the favourite fonts' names. Open documents' paths written there were
    // looked up as font names and the favourites were lost at every restart.
    settings.ClearOpenDocumentPaths();
    if (const CQB_VemoFontCache* fonts = GetFontLists()) {
        for (const auto& favourite : fonts->favouriteFonts) {
            settings.AddOpenDocumentPath(favourite->faceName);
        }
    }
    settings.trace_m = GetTraceMode();
    SaveUserCutterPresets();
    // Their owner-drawn items' drawing records go with the items.
    for (const int object : {kFontMenuObject, kPathMenuObject}) {
        if (CQB_Menu* menu = GetMenuObject(object); menu != nullptr && menu->GetHandle()) {
            menu->Clear();
        }
    }
    // Only its window goes here; the object lives as long as the main window.
    if (store_window_ && store_window_->GetHwnd()) {
        store_window_->DestroyOwnWindow();
    }
    if (document != nullptr) {
        empty_document(*document);
    }
    if (CQB_VemoFontCache* fonts = GetFontLists()) {
        free_glyph_sets(*fonts);
    }
    tarnix::document::free_fill_stores();
    ClearStoneSets();
    PurgeStaleUndoFolders();
    if (CQB_VemoAppFolders* folders = GetAppFolders()) {
        folders->RemoveAssetsFolderAtExit();
    }
    const bool colors_saved = save_custom_colors();
    const bool settings_saved = SaveAppSettings(settings);
    if (!colors_saved || !settings_saved) {
        const CQB_WString caption(133u);
        const CQB_WString text(kSettingsNotSavedString);
        ::win::MessageBoxW(window, text.c_str(), caption.c_str(),
                           ::win::MB_OK | ::win::MB_ICONERROR);
    }
    // The library window reads the databases closed below.
    tarnix::ui::DestroyLibraryWindow(*this);
    DestroyOwnWindow();
    // Released only now: the error box above runs messages, and until the windows are gone a
    // font list may still be drawn or the library window may still read its databases.
    tarnix::ui::CloseLibraries(*this);
    if (CQB_VemoFontCache* fonts = GetFontLists()) {
        clear_font_lists(*fonts);
    }
    if (quit) {
        tarnix::ui::g_quitting.store(true);
        ::win::PostQuitMessage(0);
    }
    return true;
}
