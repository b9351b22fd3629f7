// The File menu's project commands: the one save question with the action it holds back, the
// save on the worker behind the progress window, and leaving the program document by document.
#include <memory>
#include <utility>

#include "core/files/file_path.h"
#include "core/files/program_folders.h"
#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "formats/project/plyx.h"
#include "framework/dialogs/file_dialog.h"
#include "framework/dialogs/message_box.h"
#include "framework/dialogs/progress_window.h"
#include "framework/dialogs/worker_thread.h"
#include "platform/sys/text_case.h"
#include "platform/win/window.h"
#include "resources/common_strings.h"
#include "ui/canvas/control_mat.h"
#include "ui/dialogs/open_project_dialog.h"
#include "ui/mainwindow/open_by_extension.h"
#include "ui/mainwindow/workspace_ui.h"

namespace {

constexpr std::uint32_t kSaveInPlaceFlags = 3;
constexpr std::uint32_t kSaveDialogFlags =
    kFileDialogInitialName | kFileDialogDefaultExtension | kFileDialogFilters;
// Save modes: a full project, an extra kind of copy, without embedded pictures.
constexpr std::uint32_t kSaveModePlain = 1;
constexpr std::uint32_t kSaveModeCopy = 5;
constexpr std::uint32_t kSaveModeState = 7;
constexpr std::uint32_t kSaveModeNoImages = 8;
constexpr std::uint32_t kSaveFlagState = 0x200;
constexpr std::uint32_t kSaveFlagCopy = 0x1000;
// Modes whose completion leaves the document's path and saved mark alone.
constexpr std::uint32_t kSaveModesNotTheProject = 0x100 | 0x200 | 0x1000 | 0x2000;

// Only the version this program writes is saved over without asking where.
bool saves_in_place(const CQB_FilePath& path) {
    if (path.IsEmpty() || !path.Exists()) {
        return false;
    }
    const std::wstring extension = tarnix::platform::lower_ascii(path.GetExtension());
    return extension == L"plyx5" || extension == L"tx5";
}

// The design's title as a project file name; "Untitled" without one.
CQB_WString titled_project_name(const CQB_VemoDocument* document) {
    CQB_WString name(document != nullptr ? document->title.c_str() : L"Untitled");
    if (name.IsEmpty()) {
        name.Set(L"Untitled");
    }
    name.Append(L".tx5");
    return name;
}

std::unique_ptr<CQB_FileDialogOptions> project_save_options(const CQB_WString& initial_name,
                                                            const wchar_t* pattern) {
    auto options = std::make_unique<CQB_FileDialogOptions>();
    options->flags = kSaveDialogFlags;
    options->initial_name = initial_name;
    options->default_extension.Set(L"tx5");
    options->filters.AddTypeForPattern(pattern);
    return options;
}

}  // namespace

bool CQB_VemoWorkspaceUI::OnFileNew() {
    std::unique_ptr<CQB_Dialog> dialog = CreateNewProjectDialog();
    if (dialog) {
        dialog->DoModal(nullptr, ::win::MAKEINTRESOURCEW(kNewProjectDialog), GetWindowHandle(),
                        kNewProjectContext);
    }
    return true;
}

std::unique_ptr<CQB_Dialog> CQB_VemoWorkspaceUI::CreateNewProjectDialog() {
    return nullptr;
}

bool CQB_VemoWorkspaceUI::OnFileOpen() {
    ShowOpenProjectDialog();
    pending_.action = kPendingNone;
    return true;
}

bool CQB_VemoWorkspaceUI::OnFileClose() {
    AskSaveChanges(kPendingClose, nullptr, 0);
    return true;
}

bool CQB_VemoWorkspaceUI::OnFileCloseAll() {
    AskSaveChanges(kPendingCloseAll, nullptr, 0);
    return true;
}

bool CQB_VemoWorkspaceUI::OnFileSave() {
    if (!Validate()) {
        pending_.outcome = kSaveUnsettled;
        return false;
    }
    CQB_VemoDocument* document = GetCurrentDocument();
    // A path that stands for a byte block has no file of its own to write over: it goes
    // through the save dialog like a new project.
    if (document != nullptr && !document->file_path.HasByteBlock() &&
        saves_in_place(document->file_path)) {
        const CQB_FilePath target(document->file_path);
        if (!SaveProjectTo(target, kSaveInPlaceFlags)) {
            pending_.outcome = kSaveUnsettled;
            pending_.action = kPendingNone;
            return false;
        }
        pending_.outcome = kSaveGoOn;
        ContinuePendingAction();
        StoreRecentProjects();
        return true;
    }
    ShowSaveProjectDialog(project_save_options(titled_project_name(document), L"*.tx5"));
    return true;
}

bool CQB_VemoWorkspaceUI::OnFileSaveAs() {
    if (!Validate()) {
        return false;
    }
    CQB_WString name;
    const CQB_VemoDocument* document = GetCurrentDocument();
    if (document != nullptr && !document->file_path.IsEmpty() && document->file_path.Exists()) {
        document->file_path.GetFileNameTo(name, CQB_FilePath::kCloudName);
    }
    if (name.IsEmpty() || name.Length() > kLongestProposedName) {
        // The name the design's tab shows.
        name = titled_project_name(document);
    }
    if (name.Length() > kLongestProposedName) {
        name.Set(L"Untitled.tx5");
    }
    std::unique_ptr<CQB_FileDialogOptions> options = project_save_options(name, L"*.plyx5");
    if (document != nullptr && !document->file_path.IsEmpty() && document->file_path.Exists() &&
        document->file_path.GetParentFolder(options->initial_folder_path)) {
        options->flags |= kFileDialogInitialFolderPath;
    }
    ShowSaveProjectDialog(std::move(options));
    return true;
}

bool CQB_VemoWorkspaceUI::OnFileRevert() {
    BringMainWindowToFront();
    CQB_VemoDocument* document = GetCurrentDocument();
    if (document == nullptr || document->file_path.IsEmpty() || !document->file_path.Exists()) {
        return true;
    }
    // Nothing recorded since it was read: the file holds it already.
    if (document->GetUndoManager().GetPosition() < 1 && !document->IsModified()) {
        ActivateCurrentDocument(2);
        return true;
    }
    const int answer = AskRes(GetWindowHandle(), kAlreadyOpenType, ::win::IDNO, kAlreadyOpenCaption,
                              kAlreadyOpenText);
    OnRevertAnswer(answer);
    return true;
}

void CQB_VemoWorkspaceUI::OnRevertAnswer(int answer) {
    CQB_VemoDocument* document = GetCurrentDocument();
    if (answer != ::win::IDYES || document == nullptr || documents_ == nullptr) {
        ActivateCurrentDocument(2);
        return;
    }
    // The file is read into a design of its own first: a file damaged since the save must not
    // cost the open design and its changes.
    const CQB_FilePath path(document->file_path);
    const std::int32_t stale_id = document->id;
    const std::int32_t index = documents_->IndexOfDocument(document);
    if (!OpenProject(path, kOpenForRevert)) {
        documents_->SetCurrentDocument(document);
        ActivateCurrentDocument(2);
        return;
    }
    CQB_VemoDocument* reread = GetCurrentDocument();
    if (reread == nullptr || reread == document) {
        return;
    }
    documents_->RemoveDocument(stale_id);
    documents_->MoveDocument(documents_->IndexOfDocument(reread), index);
    documents_->SetCurrentDocument(reread);
    ActivateCurrentDocument(2);
}

void CQB_VemoWorkspaceUI::ShowOpenProjectDialog() {
    auto options = std::make_unique<CQB_FileDialogOptions>();
    options->flags = kFileDialogFilters | kFileDialogTitle;
    options->title = CQB_WString(tarnix::resources::kOpenProjectChooserTitle);
    // Other editions' projects come in through Import.
    tarnix::ui::AddOpenProjectFileTypes(options->filters);
    // Released once the run is over: the result event must not delete what fires it.
    std::unique_ptr<CQB_FileDialog, tarnix::framework::ReleaseFileDialog> dialog(
        new CQB_VemoOpenPlyxDialog(this));
    dialog->Run(std::move(options), GetWindowHandle(), [this](CQB_FileDialog* done) {
        if (done->Result() != nullptr && done->Result()->success) {
            const CQB_FilePath chosen(done->Result()->first_path);
            chosen.GetParentFolder(last_project_folder_);
            // An order file chosen under "All Files" opens as one dropped does.
            if (!tarnix::ui::open_order_file(*this, chosen)) {
                OpenProjectRequest(chosen, 0);
            }
        }
    });
}

void CQB_VemoWorkspaceUI::ShowSaveProjectDialog(std::unique_ptr<CQB_FileDialogOptions> options) {
    if (!options) {
        return;
    }
    // Only the version this program writes is offered.
    options->filters.Clear();
    options->filters.AddTypeForPattern(L"*.tx5");
    // The folder the user last chose a project in, else the documents folder; never the
    // folder the program happens to run in.
    if ((options->flags & kFileDialogInitialFolderPath) == 0) {
        options->flags |= kFileDialogInitialFolderPath;
        if (!last_project_folder_.IsEmpty() && last_project_folder_.Exists()) {
            options->initial_folder_path.Assign(last_project_folder_);
        } else {
            options->initial_folder_path.SetInSpecialFolder(L"", kCsidlPersonal, 0);
        }
    }
    CQB_FileDialog dialog(0);
    if (dialog.Run(std::move(options), GetWindowHandle(), {}) && dialog.Result() != nullptr &&
        dialog.Result()->success) {
        const CQB_FilePath chosen(dialog.Result()->first_path);
        chosen.GetParentFolder(last_project_folder_);
        OnSaveProjectDialogDone(&chosen);
    } else {
        OnSaveProjectDialogDone(nullptr);
    }
}

void CQB_VemoWorkspaceUI::OnSaveProjectDialogDone(const CQB_FilePath* chosen) {
    if (chosen == nullptr) {
        pending_.outcome = kSaveCancelled;
        pending_.action = kPendingNone;
        return;
    }
    if (!SaveProjectTo(*chosen, 0)) {
        pending_.outcome = kSaveUnsettled;
        pending_.action = kPendingNone;
        return;
    }
    pending_.outcome = kSaveGoOn;
    ContinuePendingAction();
}

void CQB_VemoWorkspaceUI::BringMainWindowToFront() {
    if (const ::win::HWND window = GetWindowHandle()) {
        ::win::SetForegroundWindow(window);
    }
}

bool CQB_VemoWorkspaceUI::AskSaveChanges(int action, const CQB_FilePath* path,
                                         std::uint32_t flags) {
    // A second close while the question is up would stack another one on it.
    if (pending_.asking) {
        return true;
    }
    pending_.outcome = kSaveUnsettled;
    pending_.action = action;
    if (path != nullptr) {
        pending_.path.Assign(*path);
    }
    pending_.flags = flags;
    const CQB_VemoDocument* document = GetCurrentDocument();
    if (document == nullptr || !document->IsModified()) {
        OnSaveChangesAnswer(::win::IDNO);
        return false;
    }
    BringMainWindowToFront();
    pending_.asking = true;
    // Enter saves: the one question where the second button would drop the user's work.
    const int answer = AskResFirstDefault(GetWindowHandle(), kSaveChangesType, ::win::IDCANCEL,
                                          kSaveChangesCaption, kSaveChangesText);
    pending_.asking = false;
    OnSaveChangesAnswer(answer);
    return true;
}

void CQB_VemoWorkspaceUI::OnSaveChangesAnswer(int answer) {
    if (answer == ::win::IDCANCEL) {
        // Kept no longer: a later save must not run the action the user called off.
        pending_.outcome = kSaveCancelled;
        pending_.action = kPendingNone;
        return;
    }
    if (answer == ::win::IDYES) {
        OnFileSave();
        return;
    }
    pending_.outcome = kSaveGoOn;
    ContinuePendingAction();
}

void CQB_VemoWorkspaceUI::ContinuePendingAction() {
    const int action = pending_.action;
    pending_.action = kPendingNone;
    switch (action) {
        case kPendingOpenDialog:
            ShowOpenProjectDialog();
            break;
        case kPendingOpenPath: {
            const CQB_FilePath path(pending_.path);
            OpenProject(path, pending_.flags);
            break;
        }
        case kPendingExit: {
            // The design after the closed one is drawn only when the program stays to ask
            // about it; the last one's close draws nothing.
            CQB_VemoControlMatUI* canvas = GetCanvas();
            if (canvas != nullptr) {
                canvas->HoldRepaints();
            }
            CloseCurrentDocument();
            const bool ending = pending_.outcome != kSaveCancelled && GetCurrentDocument() == nullptr;
            if (!ending && canvas != nullptr) {
                canvas->ReleaseRepaints();
            }
            if (pending_.outcome == kSaveCancelled) {
                break;
            }
            if (ending) {
                // A window that stays shows its canvas again.
                if (!CloseMainWindow(true) && canvas != nullptr) {
                    canvas->ReleaseRepaints();
                }
            } else {
                AskSaveChanges(kPendingExit, nullptr, 0);
            }
            break;
        }
        case kPendingReset:
            ResetCurrentDocument();
            break;
        case kPendingClose:
            CloseCurrentDocument();
            break;
        case kPendingCloseAll:
            CloseCurrentDocument();
            if (pending_.outcome != kSaveCancelled && GetCurrentDocument() != nullptr) {
                OnFileCloseAll();
            }
            break;
        default:
            break;
    }
}

bool CQB_VemoWorkspaceUI::OpenProjectRequest(const CQB_FilePath& path, std::uint32_t flags) {
    if ((flags & kOpenAskFirst) == 0) {
        return OpenProject(path, flags);
    }
    AskSaveChanges(kPendingOpenPath, &path, flags);
    return true;
}

bool CQB_VemoWorkspaceUI::SaveProjectTo(const CQB_FilePath& path, std::uint32_t flags) {
    CQB_VemoDocument* document = GetCurrentDocument();
    if (document == nullptr) {
        return false;
    }
    if (flags & kSaveSkipWrite) {
        return true;
    }
    std::uint32_t mode = kSaveModePlain;
    if (flags & kSaveFlagState) {
        mode = kSaveModeState;
    } else if (flags & kSaveFlagCopy) {
        mode = kSaveModeCopy;
    }
    if (!GetAppSettings().embed_image_plyx) {
        mode += kSaveModeNoImages;
    }
    pending_.save_mode = mode;

    CQB_DialogWorkerThreadParams& params = work_params_[0];
    params.Reset();
    params.progress = CQB_ProgressHUD::Over(GetWindowHandle());
    params.user_value1 = kWorkerSaveProject;
    params.dialog = this;
    // The completion takes the copy back and frees it.
    params.user_pointer1 = std::make_unique<CQB_FilePath>(path).release();
    params.user_pointer2 = document;
    // Anything the writer throws ends the save, not the program.
    params.thrown_result = kPlyxNoWriter;
    RunWorkerThread(&params);
    return params.result == 0;
}

void CQB_VemoWorkspaceUI::WorkerThreadRun(CQB_DialogWorkerThreadParams* params) {
    if (params == nullptr) {
        return;
    }
    switch (params->user_value1) {
        case 0:
            OpenProjectWork(params);
            break;
        case 1:
            ImportFileWork(params);
            break;
        case 2:
            PlaceImageWork(params);
            break;
        case kWorkerSaveProject:
            SaveProjectWork(params);
            break;
        default:
            break;
    }
}

std::intptr_t CQB_VemoWorkspaceUI::WorkerThreadDone(CQB_DialogWorkerThreadParams* params) {
    if (params == nullptr) {
        return 0;
    }
    switch (params->user_value1) {
        case 0:
            OpenProjectDone(params);
            break;
        case 1:
            ImportFileDone(params);
            break;
        case 2:
            PlaceImageDone(params);
            break;
        case kWorkerSaveProject:
            SaveProjectDone(params);
            break;
        default:
            break;
    }
    return 0;
}

void CQB_VemoWorkspaceUI::SaveProjectWork(CQB_DialogWorkerThreadParams* params) {
    if (params == nullptr) {
        return;
    }
    const auto* path = static_cast<const CQB_FilePath*>(params->user_pointer1);
    auto* document = static_cast<CQB_VemoDocument*>(params->user_pointer2);
    std::unique_ptr<CQB_VemoPlyx> version =
        path != nullptr ? CreatePlyxVersionForSave(*path) : nullptr;
    if (!version) {
        params->result = kPlyxNoWriter;
    } else if (version->Save(*path, document, pending_.save_mode)) {
        params->result = kPlyxOk;
    } else {
        // A writer that failed without saying why still failed.
        params->result = version->last_error != kPlyxOk ? version->last_error : kPlyxNotCreated;
    }
    if (params->progress) {
        params->progress->SetPosition(100);
    }
}

void CQB_VemoWorkspaceUI::SaveProjectDone(CQB_DialogWorkerThreadParams* params) {
    if (params == nullptr) {
        return;
    }
    std::unique_ptr<CQB_FilePath> path(static_cast<CQB_FilePath*>(params->user_pointer1));
    params->user_pointer1 = nullptr;
    auto* document = static_cast<CQB_VemoDocument*>(params->user_pointer2);
    if (params->result != 0) {
        ShowErrorBoxRes(GetWindowHandle(), kErrorCaptionString, kProjectNotWrittenString,
                        params->result);
        return;
    }
    if ((pending_.save_mode & kSaveModesNotTheProject) != 0 || document == nullptr || !path) {
        return;
    }
    document->MarkSaved();
    document->SetPathAndTitle(*path);
    ForgetReadCopy(document->id);
    AddRecentProject(*path);
    RefreshWindowTitle(nullptr);
    StoreRecentProjects();
    RefreshProjectBar();
    InvalidatePageBar();
    RefreshMenuStates();
}
