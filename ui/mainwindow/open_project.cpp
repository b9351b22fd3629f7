// Reading a project into a new or the current document, the questions about what it lacks, and
// the change-over of every menu, bar and panel when another document becomes current.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/files/file_path.h"
#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/catalogue/workspace_cutters.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/fills/image_cache.h"
#include "document/instance/app_folders.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/copy_list.h"
#include "document/page/page.h"
#include "document/text/font_cache.h"
#include "document/text/glyph.h"
#include "formats/project/plyx.h"
#include "framework/controls/menu.h"
#include "framework/dialogs/message_box.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "ui/canvas/control_mat.h"
#include "ui/canvas/held_repaints.h"
#include "ui/mainwindow/app_callbacks.h"
#include "ui/mainwindow/command_map.h"
#include "ui/mainwindow/mat_menus.h"
#include "ui/mainwindow/startup_steps.h"
#include "ui/mainwindow/workspace_dialog.h"
#include "ui/panels/tooloptions/option_rules.h"

namespace {

// The text reader keeps a text without glyphs when this read bit is set.
constexpr std::uint32_t kReadKeepEmptyTexts = 0x10;
constexpr std::uint32_t kNoCutterReadFlags = kReadKeepEmptyTexts;
constexpr std::int32_t kOneUnit = 1000;

std::uint32_t reader_flags(std::uint32_t open_flags) {
    std::uint32_t flags = 0;
    if (open_flags & CQB_VemoWorkspaceUI::kOpenIntoCurrent) {
        flags = CQB_VemoPlyxData::kReadKeepMat;
        if (open_flags & CQB_VemoWorkspaceUI::kOpenIntoCurrentAlone) {
            flags |= CQB_VemoPlyxData::kReadAppendPages;
        }
    }
    if (GetUserCurrentCutter() == nullptr) {
        flags |= kNoCutterReadFlags;
    }
    return flags;
}

// The glyphs that lost their font take the replacement chosen for the font's name.
void replace_missing_font(CQB_VemoObject& object, const CQB_WString& name, const CQB_VemoFont& font) {
    if (auto* glyph = dynamic_cast<CQB_VemoObjectGlyph*>(&object);
        glyph != nullptr && glyph->font.faceName.IsEmpty() && object.library.Equals(name.c_str(), true)) {
        glyph->font.Assign(font);
    }
    for (const std::unique_ptr<CQB_VemoObject>& child : object.children) {
        if (child) {
            replace_missing_font(*child, name, font);
        }
    }
}

CQB_VemoFont* find_face(CQB_VemoFontCache::FontList& list, const CQB_WString& face) {
    for (const std::unique_ptr<CQB_VemoFont>& font : list) {
        if (font && font->faceName.Equals(face.c_str(), true)) {
            return font.get();
        }
    }
    return nullptr;
}

// A flag-1 file may be deleted only where the program keeps its own copies.
bool is_program_copy(const CQB_FilePath& path) {
    CQB_FilePath temp;
    if (temp.SetToTempFolder() && tarnix::document::inside_folder(path, temp)) {
        return true;
    }
    const CQB_VemoAppFolders* folders = GetAppFolders();
    if (folders == nullptr) {
        return false;
    }
    for (const int member : {CQB_VemoAppFolders::kRecovery, CQB_VemoAppFolders::kProjectDownloads,
                             CQB_VemoAppFolders::kSourceProjectDownloads}) {
        if (tarnix::document::inside_folder(path, folders->paths[static_cast<std::size_t>(member)])) {
            return true;
        }
    }
    return false;
}

void rebuild_document_fonts(CQB_VemoDocument& document, CQB_VemoFontCache* lists) {
    if (lists == nullptr) {
        return;
    }
    lists->ClearDocumentFonts();
    for (const std::unique_ptr<CQB_VemoPage>& page : document.pages) {
        if (page && page->GetRoot() != nullptr) {
            lists->AddTreeFonts(page->GetRoot());
        }
    }
}

// One new empty page in place of all the document's pages.
void empty_document(CQB_VemoDocument& document) {
    document.project_info.Clear();
    document.next_page_id = 1;
    document.next_page_number = 1;
    document.tool_data = CQB_VemoToolData();
    document.current_page = nullptr;
    document.DeleteAllPages();
    document.AppendCurrentPage(std::make_unique<CQB_VemoPage>(&document));
    ++g_change_counter;
}

}  // namespace

std::unique_ptr<CQB_VemoPlyx> CQB_VemoWorkspaceUI::MakeProjectReader(const CQB_FilePath& path) {
    return CreatePlyxVersionForLoad(path);
}

int CQB_VemoWorkspaceUI::AskMissingImage(const CQB_WString&, CQB_FilePath&) {
    return ::win::IDCANCEL;
}

int CQB_VemoWorkspaceUI::AskMissingFont(const CQB_WString&, CQB_WString&) {
    return ::win::IDCANCEL;
}

void CQB_VemoWorkspaceUI::ShowWebPage(const CQB_WString&) {}

void CQB_VemoWorkspaceUI::ShowDocumentOnCanvas(bool) {}

const CQB_FilePath* CQB_VemoWorkspaceUI::GetReadCopy(std::int32_t document_id) const {
    const auto found = read_copies_.find(document_id);
    return found != read_copies_.end() ? &found->second : nullptr;
}

void CQB_VemoWorkspaceUI::ForgetReadCopy(std::int32_t document_id) {
    const auto found = read_copies_.find(document_id);
    if (found == read_copies_.end()) {
        return;
    }
    // Only now is the user's work safe elsewhere (saved under a new name, or closed); a save
    // onto the copy itself keeps it.
    bool in_use = false;
    if (documents_ != nullptr) {
        for (const std::unique_ptr<CQB_VemoDocument>& document : documents_->documents) {
            std::error_code error;
            in_use = in_use || (document && !document->file_path.IsEmpty() &&
                                std::filesystem::equivalent(document->file_path.GetPathUtf8(),
                                                            found->second.GetPathUtf8(), error));
        }
    }
    if (!in_use && found->second.Exists() && is_program_copy(found->second)) {
        found->second.DeleteFile();
    }
    read_copies_.erase(found);
}

bool CQB_VemoWorkspaceUI::OpenProject(const CQB_FilePath& path, std::uint32_t flags) {
    // The tool, the view and the mat are set several times over: the design is drawn once.
    const tarnix::ui::HeldRepaints drawn_once(GetCanvas());
    SelectTool(0);
    if ((flags & (kOpenIntoCurrent | kOpenForRevert)) == 0 && documents_ != nullptr) {
        if (CQB_VemoDocument* open = documents_->FindDocumentByPath(path)) {
            if (open->GetUndoManager().GetPosition() < 1) {
                ActivateCurrentDocument(2);
                return true;
            }
            const int answer = AskRes(GetWindowHandle(), kAlreadyOpenType, ::win::IDNO,
                                      kAlreadyOpenCaption, kAlreadyOpenText);
            OnRevertAnswer(answer);
            return true;
        }
    }
    std::unique_ptr<CQB_VemoDocument> fresh;
    CQB_VemoDocument* target = GetCurrentDocument();
    if ((flags & kOpenIntoCurrent) != 0 && target == nullptr && documents_ != nullptr) {
        auto made = std::make_unique<CQB_VemoDocument>();
        documents_->AddDocument(std::move(made), 0);
        ActivateCurrentDocument(1);
        target = GetCurrentDocument();
    } else if ((flags & (kOpenIntoCurrent | kOpenIntoCurrentAlone)) == 0 || target == nullptr) {
        fresh = std::make_unique<CQB_VemoDocument>();
        target = fresh.get();
    }
    if (target == nullptr || path.IsEmpty() || !path.Exists()) {
        ShowErrorBoxRes(GetWindowHandle(), kErrorCaptionString, kInvalidProjectString);
        return false;
    }
    const tarnix::ui::WaitCursor wait;
    if ((flags & kOpenIntoCurrent) == 0) {
        if ((flags & kOpenCopy) == 0) {
            target->SetPathAndTitle(path);
        }
        if (CQB_VemoFontCache* lists = font_lists()) {
            lists->ClearDocumentFonts();
        }
    }
    std::unique_ptr<CQB_VemoPlyx> reader = MakeProjectReader(path);
    if (reader->Load(path, target, reader_flags(flags))) {
        reader->data.document = target;
        reader->data.file_path.Assign(path);
        fresh.release();  // FinishOpenProject hands it to the list
        return FinishOpenProject(reader.release(), flags);
    }
    if (reader->last_error == kPlyxDesignsMissing) {
        reader->data.document = target;
        reader->data.file_path.Assign(path);
        fresh.release();
        const int answer = AskRes(nullptr, kRequiredFilesType, ::win::IDNO, kErrorCaptionString,
                                  kRequiredFilesString);
        OnRequiredFilesAnswer(answer, reader.release(), flags);
        return true;
    }
    ShowErrorBoxRes(GetWindowHandle(), kErrorCaptionString, kUnreadableProjectString);
    return false;
}

bool CQB_VemoWorkspaceUI::FinishOpenProject(CQB_VemoPlyx* reader, std::uint32_t flags) {
    const std::unique_ptr<CQB_VemoPlyx> owned(reader);
    CQB_VemoDocument* document = reader != nullptr ? reader->data.document : nullptr;
    if (document == nullptr) {
        return false;
    }
    if (document->pages.empty()) {
        document->pages.push_back(std::make_unique<CQB_VemoPage>(document));
    }
    if (document->current_page == nullptr) {
        document->current_page = document->pages.front().get();
    }
    if ((flags & kOpenIntoCurrent) == 0) {
        SaveViewCenter();
        if (document != GetCurrentDocument() && documents_ != nullptr) {
            if (documents_->IndexOfDocument(document) >= 0) {
                documents_->SetCurrentDocument(document);
            } else {
                documents_->AddDocument(std::unique_ptr<CQB_VemoDocument>(document), 0);
            }
        }
        if (tarnix::cutting::apply_current_cutter(*this) == nullptr) {
            document->cutter_value = 0;
        }
    }

    // The questions below run modally: the window may close, and the design with it, meanwhile.
    const auto still_open = [&] {
        return documents_ == nullptr || documents_->IndexOfDocument(document) >= 0;
    };
    int relocated = 0;
    for (const auto& [name, image] : reader->data.missing_images) {
        if (!image) {
            continue;
        }
        CQB_WString shown(name.c_str());
        const CQB_VemoObject* first = image->objects.empty() ? nullptr : image->objects.front();
        // An unnamed object adds nothing; "a.png ()" would only puzzle.
        if (first != nullptr && !first->name.IsEmpty() && !first->name.Equals(name.c_str(), true)) {
            shown.Append(L" (");
            shown.Append(first->name.c_str());
            shown.Append(L")");
        }
        CQB_FilePath located;
        const int answer = AskMissingImage(shown, located);
        if (!still_open()) {
            return false;
        }
        if (answer == kAnswerRelocate && !located.IsEmpty()) {
            image->located.Assign(located);
            ++relocated;
        } else if (answer == kAnswerIgnoreAll) {
            break;
        }
    }
    if (relocated > 0) {
        NotifyAllPageObjects(reader->data.missing_images);
    }

    CQB_VemoFontCache* lists = font_lists();
    for (const std::wstring& missing : reader->data.missing_fonts) {
        if (missing.empty()) {
            continue;
        }
        const CQB_WString name(missing.c_str());
        // The reader notes every face its glyphs were saved with; only those neither loaded nor
        // installed are missing.
        if (lists != nullptr && (find_face(lists->documentFonts, name) != nullptr ||
                                 find_face(lists->availableFonts, name) != nullptr)) {
            continue;
        }
        CQB_WString replacement;
        const int answer = AskMissingFont(name, replacement);
        if (!still_open()) {
            return false;
        }
        if (answer == kAnswerIgnoreAll) {
            break;
        }
        if (answer != kAnswerRelocate || lists == nullptr) {
            continue;
        }
        CQB_VemoFont* font = find_face(lists->documentFonts, replacement);
        if (font == nullptr) {
            font = find_face(lists->availableFonts, replacement);
        }
        if (font == nullptr) {
            continue;
        }
        for (const std::unique_ptr<CQB_VemoPage>& page : document->pages) {
            if (page && page->GetRoot() != nullptr) {
                replace_missing_font(*page->GetRoot(), name, *font);
            }
        }
    }

    rebuild_document_fonts(*document, lists);
    RefreshDocumentFontList(true);
    RefreshProperties();
    RefreshLibraryWindow();

    if ((flags & kOpenIntoCurrent) == 0) {
        if (flags & kOpenCopy) {
            document->ResetTitle();
        } else {
            AddRecentProject(reader->data.file_path);
            StoreRecentProjects();
        }
        document->GetUndoManager().Clear();
        RefreshUndoRedoItems();
        SelectTool(0);
    }

    RefreshProjectBar();
    InvalidatePageBar();
    RebuildPagesMenu();

    // A material larger than the mat is cut down to it, unless a side would fall below one unit.
    const std::int32_t width = std::min(document->mat_width, document->material_width);
    const std::int32_t height = std::min(document->mat_height, document->material_height);
    if ((document->material_width > document->mat_width ||
         document->material_height > document->mat_height) &&
        width >= kOneUnit && height >= kOneUnit) {
        document->material_width = width;
        document->material_height = height;
    }
    ShowDocumentOnCanvas(true);

    RefreshLayersPanel(false);
    document->GetUndoManager().PurgeFiles(false);
    document->GetUndoManager().GetAutosave().WriteIndex(*document, 0);

    if (flags & kOpenCopy) {
        // The file stays until the copy is safe elsewhere: a stop before then keeps it.
        MarkDocumentChanged(document);
        read_copies_[document->id].Assign(reader->data.file_path);
    }
    RefreshWindowTitle(nullptr);
    RebuildWindowMenu();
    ShowWelcomePage(false);
    return true;
}

void CQB_VemoWorkspaceUI::OnRequiredFilesAnswer(int answer, CQB_VemoPlyx* reader,
                                                std::uint32_t flags) {
    if (reader == nullptr) {
        return;
    }
    if (answer == ::win::IDYES) {
        const std::vector<std::int32_t>& designs = reader->data.required_designs;
        std::wstring address = kStoreBaseAddress;
        address += L"/projects/project_requirements.php?p=" +
                   std::to_wstring(reader->data.project_id) +
                   L"&d=" + std::to_wstring(designs.size());
        for (std::size_t i = 0; i < designs.size(); ++i) {
            address += L"&d" + std::to_wstring(i + 1) + L"=" + std::to_wstring(designs[i]);
        }
        ShowWebPage(CQB_WString(address.c_str()));
    }
    FinishOpenProject(reader, flags);
}

void CQB_VemoWorkspaceUI::OnMissingDocumentAnswer(int answer) {
    const CQB_VemoDocument* document = GetCurrentDocument();
    if (answer == ::win::IDYES && document != nullptr &&
        (document->file_path.IsEmpty() || !document->file_path.Exists())) {
        ActivateCurrentDocument(1);
    }
}

bool CQB_VemoWorkspaceUI::CloseCurrentDocument() {
    CQB_VemoDocument* document = GetCurrentDocument();
    if (document == nullptr || documents_ == nullptr) {
        return false;
    }
    SelectTool(0);
    // Closing a document makes its sizes the defaults of new projects.
    tarnix::ui::RememberMatOf(*document, GetAppSettings());
    document->GetUndoManager().PurgeFiles(true);
    ForgetReadCopy(document->id);
    if (!documents_->RemoveDocument(document->id)) {
        return false;
    }
    ActivateCurrentDocument(2);
    RefreshMenuStates();
    return true;
}

bool CQB_VemoWorkspaceUI::ActivateCurrentDocument(std::uint32_t flags) {
    // The tool, the mat and the view are set again below: the design shown is drawn once.
    const tarnix::ui::HeldRepaints drawn_once(GetCanvas());
    CQB_VemoDocument* document = GetCurrentDocument();
    if ((flags & 1) != 0 && document != nullptr) {
        empty_document(*document);
        document->GetUndoManager().Clear();
    }
    RefreshProperties();
    RefreshLibraryWindow();
    if (CQB_VemoFontCache* lists = font_lists()) {
        lists->ClearDocumentFonts();
    }
    RefreshWindowTitle(nullptr);
    RebuildWindowMenu();
    RefreshUndoRedoItems();

    CQB_VemoPage* page = CurrentPageOf(document);
    if (document != nullptr && tarnix::cutting::apply_current_cutter(*this) == nullptr) {
        document->cutter_value = 0;
    }
    if (page == nullptr) {
        RedrawCanvas(1);
    }
    refresh_command_states();
    EnablePasteItems(!GetClipboardList().copies.empty());
    SelectTool(0);
    InvalidatePageBar();
    RefreshProjectBar();
    RefreshLayersPanel(true);

    if (document != nullptr) {
        rebuild_document_fonts(*document, font_lists());
        RefreshDocumentFontList(true);
        ShowDocumentOnCanvas((flags & 2) == 0);
        ShowWelcomePage(false);
    } else {
        ShowDocumentOnCanvas(false);
        RefreshProperties();
        ShowWelcomePage(true);
    }
    return true;
}

bool CQB_VemoWorkspaceUI::ResetCurrentDocument() {
    CQB_VemoDocument* document = GetCurrentDocument();
    if (document == nullptr) {
        return false;
    }
    document->changed_since_save = false;
    document->cutter_value = 0;
    SelectTool(0);
    empty_document(*document);
    if (CQB_VemoFontCache* lists = font_lists()) {
        lists->ClearDocumentFonts();
    }
    document->ResetTitle();
    RefreshWindowTitle(nullptr);
    document->GetUndoManager().Clear();
    RefreshUndoRedoItems();
    EnableCopyItem(false);
    EnableCutItem(false);
    EnablePasteItems(!GetClipboardList().copies.empty());
    InvalidatePageBar();
    RebuildPagesMenu();
    RefreshLayersPanel(true);
    ShowDocumentOnCanvas(false);
    RebuildWindowMenu();
    return true;
}

void CQB_VemoWorkspaceUI::RefreshWindowTitle(const CQB_WString*) {
    window_title_ = CQB_WString(kWindowTitleString);
    if (const CQB_VemoDocument* document = GetCurrentDocument()) {
        window_title_.Append(document->title.c_str());
    } else {
        // The separator only leads into a design's title.
        std::wstring text = window_title_.ToStdWString();
        while (!text.empty() && (text.back() == L' ' || text.back() == L':')) {
            text.pop_back();
        }
        window_title_.Set(text.c_str());
    }
    if (const ::win::HWND window = GetWindowHandle()) {
        ::win::SetWindowTextW(window, window_title_.c_str());
    }
}

bool CQB_VemoWorkspaceUI::AddRecentProject(const CQB_FilePath& path) {
    if (!recent_projects_.GetList().Add(path)) {
        return false;
    }
    recent_projects_.Rebuild();
    RefreshWindowTitle(nullptr);
    RebuildWindowMenu();
    return true;
}

void CQB_VemoWorkspaceUI::RebuildWindowMenu() {
    CQB_Menu* menu = GetMenuObject(kWindowMenuObject);
    const ::win::HMENU handle = menu != nullptr ? menu->GetHandle() : ::win::HMENU();
    if (!handle) {
        return;
    }
    // The document items follow the last separator.
    for (int position = ::win::GetMenuItemCount(handle) - 1; position >= 0; --position) {
        std::wstring text;
        const ::win::UINT id = ::win::GetMenuItemID(handle, position);
        if (!menu->GetItemText(&text, position) || text.empty() || id < kFirstDocumentCommand ||
            id >= kFirstPageCommand) {
            break;
        }
        ::win::DeleteMenu(handle, static_cast<::win::UINT>(position), ::win::MF_BYPOSITION);
    }
    if (documents_ == nullptr) {
        return;
    }
    const CQB_VemoDocument* current = GetCurrentDocument();
    for (std::size_t i = 0; i < documents_->documents.size(); ++i) {
        const CQB_VemoDocument* document = documents_->documents[i].get();
        if (document == nullptr) {
            continue;
        }
        const unsigned id = kFirstDocumentCommand + static_cast<unsigned>(i);
        menu->AppendTextItem(id, document->title.c_str());
        if (document == current) {
            ::win::CheckMenuItem(handle, id, ::win::MF_BYCOMMAND | ::win::MF_CHECKED);
        }
    }
}

void CQB_VemoWorkspaceDialog::ShowDocumentOnCanvas(bool zoom_to_fit) {
    const CQB_VemoDocument* document = GetCurrentDocument();
    if (!canvas_.GetHwnd()) {
        return;
    }
    if (document == nullptr) {
        canvas_.SetMatSize(0, 0, 0);
        RedrawCanvas(1);
        return;
    }
    const std::uint32_t orientation =
        document->orientation == CQB_VemoDocument::kVertical ? 2u : tarnix::ui::kMatLandscape;
    canvas_.SetMatSize(CQB_VemoDocument::ThousandthsToUnits(document->mat_width),
                       CQB_VemoDocument::ThousandthsToUnits(document->mat_height), orientation);
    canvas_.SetMaterialSize(CQB_VemoDocument::ThousandthsToUnits(document->material_width),
                            CQB_VemoDocument::ThousandthsToUnits(document->material_height),
                            orientation);
    RefreshMatMenus(*document);
    UpdateScrollBars();
    SetScrollPosition(0, 0);
    const bool auto_fit = GetAppSettings().auto_scale_mat_to_fit_window;
    if (auto_fit && !zoom_to_fit && tarnix::ui::ZoomAccepted(document->zoom)) {
        // A design brought back forward shows the view it was left with.
        SetZoom(document->zoom, document->view_x, document->view_y);
    } else if (zoom_to_fit || auto_fit) {
        OnFitToWindow(0);
    }
    RedrawCanvas(1);
}

void CQB_VemoWorkspaceDialog::RefreshProjectBar() {
    if (auto* bar = dynamic_cast<CQB_VemoControlProjectBar*>(project_bar_.get())) {
        bar->Update();
    } else if (project_bar_ && project_bar_->GetHwnd()) {
        ::win::InvalidateRect(project_bar_->GetHwnd(), nullptr, true);
    }
}

void CQB_VemoWorkspaceDialog::InvalidatePageBar() {
    page_bar_.Update();
}
