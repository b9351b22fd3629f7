// The Text menu's font files and sizes, and the font lists the panels show.
#include <memory>
#include <string>

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/instance/app_folders.h"
#include "document/page/page.h"
#include "document/page/selection_properties.h"
#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "document/text/text_defaults.h"
#include "document/text/text_object.h"
#include "document/undo/undo_action_vemo.h"
#include "formats/program_data.h"
#include "framework/dialogs/file_dialog.h"
#include "framework/dialogs/message_box.h"
#include "platform/gdi/font_resources.h"
#include "platform/sys/text_case.h"
#include "resources/common_strings.h"
#include "ui/canvas/tool_ids.h"
#include "ui/dialogs/text_justification_dialog.h"
#include "ui/library/font_view.h"
#include "ui/mainwindow/library_loaders.h"
#include "ui/mainwindow/library_window_host.h"
#include "ui/mainwindow/object_dialogs.h"
#include "ui/mainwindow/workspace_parts.h"
#include "ui/mainwindow/workspace_ui.h"
#include "ui/panels/properties/text_section.h"

namespace {

using tarnix::resources::kErrorCaption;
constexpr unsigned kFontNotLoadedString = 297;
constexpr unsigned kLoadFontFileCaption = 301;
constexpr unsigned kFontLoadedString = 542;
constexpr unsigned kFontSizeString = 765;
// The selection tools, under which a size or font change takes the whole text.
constexpr int kLastSelectionTool = tarnix::ui::kToolNode;

// The program's own outline fonts stay out of the process's fonts.
bool is_outline_font_file(const CQB_FilePath& path) {
    CQB_WString extension;
    path.GetExtensionTo(extension);
    const std::wstring text = extension.c_str();
    return tarnix::platform::equal_ignoring_ascii_case(text, L"opf");
}

bool edits_whole_text(const CQB_VemoDocument& document) {
    return document.tool_data.tool_kind <= kLastSelectionTool;
}

}  // namespace

CQB_VemoFontCache* CQB_VemoWorkspaceUI::font_lists() {
    if (g_font_lists == nullptr && documents_ != nullptr) {
        g_font_lists = &documents_->font_cache;
    }
    return g_font_lists;
}

void CQB_VemoWorkspaceUI::ShowFontFileMessage(unsigned caption_id, unsigned text_id,
                                              unsigned type, const wchar_t* face) {
    auto* request = new CQB_MessageBox(GetWindowHandle(), type);
    CQB_MessageBox::ShowRes(request, caption_id, text_id, face != nullptr ? face : L"");
}

void CQB_VemoWorkspaceUI::ChooseFontFile() {
    auto options = std::make_unique<CQB_FileDialogOptions>();
    std::unique_ptr<CQB_VemoChooseFileUI>(CreateChooseFileUI(options.get()))->SetFontFilters();
    CQB_FileDialog dialog(1);
    if (dialog.Run(std::move(options), GetWindowHandle(), {}) && dialog.Result() != nullptr &&
        dialog.Result()->success) {
        LoadFontFile(CQB_FilePath(dialog.Result()->first_path));
    }
}

void CQB_VemoWorkspaceUI::ShowJustificationOptions() {
    CQB_VemoPage* page = tarnix::ui::current_page(*this);
    if (page == nullptr) {
        return;
    }
    CQB_VemoTextJustificationDialog dialog(static_cast<CQB_VemoDialogHost*>(this),
                                           &page->selection);
    dialog.DoModal(nullptr, ::win::MAKEINTRESOURCEW(CQB_VemoTextJustificationDialog::kResource),
                   GetWindowHandle(), CQB_VemoTextJustificationDialog::kDialogNumber);
    RefreshProperties();
}

// A file fontconfig refuses answers false: the font would be listed but could never be drawn.
bool CQB_VemoWorkspaceUI::LoadFontFile(const CQB_FilePath& path) {
    CQB_VemoFont font;
    if (path.Text().empty() || !font.CreateFromFile(path)) {
        ShowFontFileMessage(kErrorCaption, kFontNotLoadedString, ::win::MB_OK | ::win::MB_ICONERROR,
                            nullptr);
        return false;
    }
    const std::wstring face = font.faceName.c_str();
    const unsigned information = ::win::MB_OK | ::win::MB_ICONINFORMATION | ::win::MB_SETFOREGROUND;
    if (is_outline_font_file(path)) {
        loaded_font_files_.AddUnique(path);
        ReloadFonts();
        ShowFontFileMessage(kLoadFontFileCaption, kFontLoadedString, information, face.c_str());
        return true;
    }
    if (::win::AddFontResourceExW(path.Text().c_str(), ::win::FR_PRIVATE, nullptr) <= 0) {
        ShowFontFileMessage(kErrorCaption, kFontNotLoadedString, ::win::MB_OK | ::win::MB_ICONERROR,
                            nullptr);
        return false;
    }
    ReloadFonts();
    ShowFontFileMessage(kLoadFontFileCaption, kFontLoadedString, information, face.c_str());
    return true;
}

bool CQB_VemoWorkspaceUI::ReloadFonts() {
    CQB_VemoFontCache* lists = font_lists();
    if (lists == nullptr) {
        return true;
    }
    // The font view lets go of its rows' entries and the shown glyph set before the lists and
    // the fonts library are made again.
    CQB_VemoMyLibraryDialog* library = tarnix::ui::GetLibraryWindow(*this);
    if (library != nullptr) {
        library->ClearFonts();
    }
    if (const CQB_VemoAppFolders* folders = GetAppFolders()) {
        tarnix::formats::reload_font_lists(*lists, *folders, &loaded_font_files_);
    }
    tarnix::ui::RefillFontsLibrary(GetPart(CQB_VemoWorkspacePartKind::kFontsLoader));
    RefreshFontMenu();
    OnFontListChanged(CQB_VemoFontCache::kAvailable, -1, true);
    if (library != nullptr) {
        library->ReloadFonts();
    }
    return true;
}

void CQB_VemoWorkspaceUI::OnDownloadedFont(const CQB_FilePath& path) {
    if (CQB_VemoMyLibraryDialog* library = tarnix::ui::GetLibraryWindow(*this)) {
        library->OnDownloadFinished(path, 0);
    }
    ReloadFonts();
}

// The Text section follows its lists itself; a refresh would select the current font again.
void CQB_VemoWorkspaceUI::OnFontListChanged(int list_number, int index, bool added) {
    const CQB_VemoMyLibraryDialog* library = tarnix::ui::GetLibraryWindow(*this);
    CQB_VemoMyLibraryView_Fonts* fonts = library != nullptr ? library->GetFontView() : nullptr;
    if (fonts != nullptr) {
        if (list_number == CQB_VemoFontCache::kFavourites) {
            fonts->OnUserFontsChanged(index, added);
        } else if (list_number == CQB_VemoFontCache::kDocument) {
            fonts->OnDocumentFontsChanged(index, added);
        } else if (list_number == CQB_VemoFontCache::kRecent) {
            fonts->OnFurtherFontsChanged(index, added);
        }
    }
    CQB_VemoPropertiesSectionUI4Text* section = GetTextSection();
    if (section == nullptr || !section->GetHwnd()) {
        RefreshProperties();
        return;
    }
    switch (list_number) {
        case CQB_VemoFontCache::kFavourites:
            section->OnFavoritesChanged(index, added);
            break;
        case CQB_VemoFontCache::kDocument:
            section->OnProjectFontsChanged(index, added);
            break;
        case CQB_VemoFontCache::kRecent:
            section->OnFurtherFontsChanged(index, added);
            break;
        default:
            // The view list follows, so that a choice reads the list it shows.
            section->ViewList().SetSelection(CQB_VemoPropertiesSectionUI4Text::kViewAll);
            section->ShowFontsOfView(CQB_VemoPropertiesSectionUI4Text::kViewAll);
            break;
    }
}

CQB_VemoPropertiesSectionUI4Text* CQB_VemoWorkspaceUI::GetTextSection() {
    CQB_VemoPropertiesUI4* panel = GetPropertiesPanel();
    return panel ? dynamic_cast<CQB_VemoPropertiesSectionUI4Text*>(
                       panel->Section(CQB_VemoPropertiesUI4::kText))
                 : nullptr;
}

void* CQB_VemoWorkspaceUI::GetFontPreviewContext() {
    return GetPart(CQB_VemoWorkspacePartKind::kOnlineAccount0);
}

int CQB_VemoWorkspaceUI::AddUserFont(CQB_VemoFont* font) {
    CQB_VemoFontCache* lists = font_lists();
    const int index = lists != nullptr ? lists->AddUserFont(font) : -1;
    if (index >= 0) {
        OnFontListChanged(CQB_VemoFontCache::kFavourites, index, true);
    }
    return index;
}

int CQB_VemoWorkspaceUI::RemoveUserFont(CQB_VemoFont* font) {
    CQB_VemoFontCache* lists = font_lists();
    const int index = lists != nullptr ? lists->RemoveUserFont(font) : -1;
    if (index >= 0) {
        OnFontListChanged(CQB_VemoFontCache::kFavourites, index, false);
    }
    return index;
}

// The favourites keep their order by name, so an insertion is an addition.
int CQB_VemoWorkspaceUI::InsertUserFont(CQB_VemoFont* font) {
    return AddUserFont(font);
}

int CQB_VemoWorkspaceUI::AddDocumentFont(CQB_VemoFont* font) {
    CQB_VemoFontCache* lists = font_lists();
    const int index = lists != nullptr && font != nullptr ? lists->AddDocumentFont(font) : -1;
    if (index >= 0) {
        lists->fontUsage.changed = 0;
        OnFontListChanged(CQB_VemoFontCache::kDocument, index, true);
    }
    return index;
}

int CQB_VemoWorkspaceUI::RemoveDocumentFont(CQB_VemoFont* font) {
    CQB_VemoFontCache* lists = font_lists();
    const int index = lists != nullptr ? lists->RemoveDocumentFont(font) : -1;
    if (index >= 0) {
        OnFontListChanged(CQB_VemoFontCache::kDocument, index, false);
    }
    return index;
}

void CQB_VemoWorkspaceUI::RefreshDocumentFontList(bool force) {
    CQB_VemoFontCache* lists = font_lists();
    if (lists == nullptr || (!force && !lists->fontUsage.changed)) {
        return;
    }
    lists->fontUsage.changed = 0;
    OnFontListChanged(CQB_VemoFontCache::kDocument, -1, true);
}

// Undo restores the former sizes: the page is snapshotted around the change and each text
// records its edit.
void CQB_VemoWorkspaceUI::SetFontSize(double size) {
    if (!(size > 0)) {
        return;
    }
    SetCurrentFontSize(size);
    CQB_VemoDocument* document = GetCurrentDocument();
    CQB_VemoPage* page = CurrentPageOf(document);
    if (page != nullptr && page->selection.AllTextual()) {
        const bool all = edits_whole_text(*document);
        RecordUndoStep(CQB_WString(kFontSizeString), 0, [&](CQB_UndoAction_Vemo& action) {
            tarnix::document::SetTextFontSize(page->selection, size, all, &action);
        });
        SetCurrentFontSize(size);
    }
    RefreshProperties();
}

void CQB_VemoWorkspaceUI::SetFont(CQB_VemoFont* font, int index, std::uint32_t flags) {
    if (font == nullptr) {
        return;
    }
    CQB_VemoFont copy;
    copy.Assign(*font);
    CQB_VemoDocument* document = GetCurrentDocument();
    CQB_VemoPage* page = CurrentPageOf(document);
    bool applied = false;
    if (page != nullptr && page->selection.AllTextual()) {
        applied = true;
        CQB_VemoFontCache* lists = font_lists();
        const bool all = edits_whole_text(*document);
        auto apply = [&](CQB_UndoAction_Vemo* action) {
            if (tarnix::document::ApplyFont(page->selection, copy, lists, lists, all, action) > 0) {
                tarnix::document::RebuildDerivedObjects(page->selection, 0);
            }
        };
        if (flags & 8) {
            RecordUndoStep(CQB_WString(kSelectFontString), 0,
                           [&](CQB_UndoAction_Vemo& action) { apply(&action); });
        } else {
            apply(nullptr);
            RedrawCanvas(0);
        }
        if (lists != nullptr && lists->fontUsage.changed) {
            lists->fontUsage.changed = 0;
            OnFontListChanged(CQB_VemoFontCache::kDocument, index, true);
        }
    }
    SetCurrentFont(&copy);
    g_pending_font_choice = applied && document->tool_data.tool_kind == 2;
    if (!(flags & 1)) {
        if (flags & 2) {
            SetTextFont(&copy);
            return;
        }
        if (flags & 4) {
            RefreshProperties();
            return;
        }
        if (!(flags & 16)) {
            return;
        }
    }
    g_pending_font_choice = false;
    RefreshProperties();
    SetTextFont(&copy);
}

// The font preview dialog is not built yet; the command stays harmless until it is.
void CQB_VemoWorkspaceUI::OnFontPreview() {}
