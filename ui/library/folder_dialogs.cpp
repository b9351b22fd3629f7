// The add-folder, rename-folder, rename-file and shortcut-warning dialogs of the library browsers.
#include "ui/library/folder_dialogs.h"

#include "core/files/file_names.h"
#include "core/settings/app_settings.h"
#include "framework/dialogs/file_dialog.h"
#include "framework/dialogs/dialog_buttons.h"
#include "framework/dialogs/message_box.h"
#include "library/entries/file_entry.h"
#include "platform/sys/text_case.h"
#include "platform/win/window.h"
#include "resources/common_strings.h"

using namespace ::win;

namespace {

using tarnix::resources::kErrorCaption;
constexpr unsigned kCannotCreateFolder = 321;
constexpr unsigned kCannotRenameFolder = 322;
constexpr unsigned kFolderExists = 325;
constexpr unsigned kNoFolderName = 326;
constexpr unsigned kFileExists = 327;
constexpr unsigned kCannotRenameFile = 328;
constexpr unsigned kAddFolderTitle = 9874;
constexpr unsigned kRenameFolderTitle = 9875;
constexpr unsigned kBadShortcutFolder = 602;
constexpr std::size_t kMaxName = 255;

std::wstring typed_name(const CQB_ControlEditBox& box) {
    std::wstring text = box.GetText();
    if (text.size() > kMaxName) {
        text.resize(kMaxName);
    }
    return text;
}

bool show_error(HWND owner, unsigned text) {
    ShowErrorBoxRes(owner, kErrorCaption, text);
    return false;
}

}  // namespace

// ---- add or rename a folder ---------------------------------------------------------------------

bool CQB_VemoSvgAddFolderDialog::OnInitDialog() {
    name_box_.AttachToDialogItem(kNameBox, GetHwnd(), kResource);
    SetTextFromResource(mode_ == kRenameMode ? kRenameFolderTitle : kAddFolderTitle);
    LoadValues();
    return true;
}

void CQB_VemoSvgAddFolderDialog::LoadValues() {
    name_box_.SetText(mode_ == kRenameMode && folder_ != nullptr ? folder_->name.c_str() : L"");
}

bool CQB_VemoSvgAddFolderDialog::OnCommand(int command_id, MSG*) {
    return EndOnOkOrCancel(*this, command_id);
}

bool CQB_VemoSvgAddFolderDialog::StoreValues() {
    const std::wstring name = typed_name(name_box_);
    if (name.empty()) {
        return show_error(GetHwnd(), kNoFolderName);
    }
    if (folder_ == nullptr) {
        return false;
    }
    return mode_ == kRenameMode ? rename(name) : add(name);
}

bool CQB_VemoSvgAddFolderDialog::add(const std::wstring& name) {
    if (!tarnix::core::is_single_file_name(name)) {
        return show_error(GetHwnd(), kCannotCreateFolder);
    }
    CQB_FilePath path;
    path.SetInFolder(folder_->path, name.c_str());
    if (path.Exists()) {
        return show_error(GetHwnd(), kFolderExists);
    }
    if (!path.CreateFolder()) {
        return show_error(GetHwnd(), kCannotCreateFolder);
    }
    created_ = path;
    return true;
}

bool CQB_VemoSvgAddFolderDialog::rename(const std::wstring& name) {
    if (tarnix::platform::equal_ignoring_case(name, folder_->name.c_str())) {
        return true;
    }
    if (!tarnix::core::is_single_file_name(name)) {
        return show_error(GetHwnd(), kCannotRenameFolder);
    }
    CQB_FilePath parent;
    CQB_FilePath target;
    if (folder_->path.GetParentFolder(parent)) {
        target.SetInFolder(parent, name.c_str());
        if (target.Exists()) {
            return show_error(GetHwnd(), kFolderExists);
        }
    }
    if (!folder_->path.Rename(name.c_str())) {
        return show_error(GetHwnd(), kCannotRenameFolder);
    }
    folder_->SetFromPath(folder_->path, 0);
    return true;
}

// ---- rename a file ------------------------------------------------------------------------------

bool CQB_VemoSvgRenameFileDialog::OnInitDialog() {
    name_box_.AttachToDialogItem(kNameBox, GetHwnd(), kResource);
    LoadValues();
    return true;
}

void CQB_VemoSvgRenameFileDialog::LoadValues() {
    name_box_.SetText(file_ != nullptr ? file_->name.c_str() : L"");
}

bool CQB_VemoSvgRenameFileDialog::OnCommand(int command_id, MSG*) {
    return EndOnOkOrCancel(*this, command_id);
}

bool CQB_VemoSvgRenameFileDialog::StoreValues() {
    if (file_ == nullptr) {
        return false;
    }
    const std::wstring name = typed_name(name_box_);
    if (tarnix::platform::equal_ignoring_case(name, file_->name.c_str())) {
        return true;
    }
    CQB_FilePath folder;
    CQB_FilePath target;
    if (file_->path.GetParentFolder(folder)) {
        target.SetInFolder(folder, name.c_str());
        if (target.Exists()) {
            return show_error(GetHwnd(), kFileExists);
        }
    }
    if (!tarnix::core::is_single_file_name(name) || !file_->path.Rename(name.c_str())) {
        return show_error(GetHwnd(), kCannotRenameFile);
    }
    return true;
}

// ---- add a folder or a shortcut, or rename (resource 591) -----------------------------------------

bool CQB_VemoMyLibraryAddFolderDialog::OnInitDialog() {
    const HWND self = GetHwnd();
    nameEdit.AttachToDialogItem(kNameEdit, self, kResource);
    shortcutCheck.AttachToDialogItem(kShortcutCheck, self, kResource);
    chooseButton.AttachToDialogItem(kChooseButton, self, kResource);
    chosenText.AttachToDialogItem(kChosenText, self, kResource);
    chosenText.SetText(L"");
    SetTextFromResource(renameMode ? kRenameCaption : kAddCaption);
    LoadValues();
    return true;
}

void CQB_VemoMyLibraryAddFolderDialog::LoadValues() {
    nameEdit.SetText(renameMode && folder != nullptr ? folder->name.c_str() : L"");
    chooseButton.Enable(false);
}

bool CQB_VemoMyLibraryAddFolderDialog::OnCommand(int command_id, MSG*) {
    switch (command_id) {
        case kShortcutCheck:
            on_shortcut_clicked();
            return true;
        case kChooseButton:
            choose_folder();
            return true;
        default:
            return EndOnOkOrCancel(*this, command_id);
    }
}

void CQB_VemoMyLibraryAddFolderDialog::on_shortcut_clicked() {
    const bool ticked = shortcutCheck.GetCheck();
    if (ticked && GetAppSettings().shortcut_warn) {
        CQB_VemoShortcutWarningDialog warning;
        warning.DoModal(nullptr, MAKEINTRESOURCEW(CQB_VemoShortcutWarningDialog::kResource),
                        GetHwnd(), CQB_VemoShortcutWarningDialog::kDialogNumber);
    }
    chooseButton.Enable(ticked);
}

void CQB_VemoMyLibraryAddFolderDialog::choose_folder() {
    std::unique_ptr<CQB_FileDialog, tarnix::framework::ReleaseFileDialog> chooser(
        new CQB_FolderChooseDialog());
    CQB_FilePath chosen;
    auto options = std::make_unique<CQB_FileDialogOptions>();
    options->flags = kFileDialogTitle;
    options->title = CQB_WString(tarnix::resources::kChooseFolderChooserTitle);
    chooser->Run(std::move(options), GetHwnd(), [&chosen](CQB_FileDialog* run) {
        if (run->Result() != nullptr && run->Result()->success) {
            chosen = run->Result()->first_path;
        }
    });
    if (chosen.IsEmpty()) {
        return;
    }
    chosenFolder = chosen;
    chosenText.SetText(chosen.GetPath().c_str());
    nameEdit.SetText(chosen.GetFileName().c_str());
}

bool CQB_VemoMyLibraryAddFolderDialog::StoreValues() {
    std::wstring name = nameEdit.GetText();
    if (name.size() > kMaxName) {
        name.resize(kMaxName);
    }
    if (name.empty()) {
        return show_error(GetHwnd(), kNoFolderName);
    }
    isShortcut = shortcutCheck.GetCheck();
    if (folder == nullptr) {
        return false;
    }
    if (isShortcut) {
        return store_shortcut(name);
    }
    return renameMode ? store_rename(name) : store_create(name);
}

bool CQB_VemoMyLibraryAddFolderDialog::store_shortcut(const std::wstring& name) {
    if (chosenFolder.IsEmpty() || !chosenFolder.Exists()) {
        return show_error(GetHwnd(), kBadShortcutFolder);
    }
    // The typed name is one name inside the folder, never a path out of it.
    if (!tarnix::core::is_single_file_name(name)) {
        return show_error(GetHwnd(), kCannotCreateFolder);
    }
    CQB_FilePath target;
    target.SetInFolder(folder->path, name.c_str());
    const CQB_FilePath link_file(target.GetPath() + L".lnk");
    if (target.Exists() || target.IsShortcut() || link_file.Exists() || link_file.IsShortcut()) {
        return show_error(GetHwnd(), kFolderExists);
    }
    // The link is named as the folder, without the ".lnk" the shortcut maker adds.
    CQB_FilePath link = target;
    if (!chosenFolder.CreateShortcut(link)) {
        return show_error(GetHwnd(), kCannotCreateFolder);
    }
    if (!link.Rename(name.c_str())) {
        link.DeleteFile();
        return show_error(GetHwnd(), kCannotCreateFolder);
    }
    resultPath = link;
    return true;
}

bool CQB_VemoMyLibraryAddFolderDialog::store_rename(const std::wstring& name) {
    if (tarnix::platform::equal_ignoring_case(name, folder->name.c_str())) {
        return true;
    }
    if (!tarnix::core::is_single_file_name(name)) {
        return show_error(GetHwnd(), kCannotRenameFolder);
    }
    CQB_FilePath parent;
    CQB_FilePath target;
    if (folder->path.GetParentFolder(parent)) {
        target.SetInFolder(parent, name.c_str());
        if (target.Exists()) {
            return show_error(GetHwnd(), kFolderExists);
        }
    }
    if (!folder->path.Rename(name.c_str())) {
        return show_error(GetHwnd(), kCannotRenameFolder);
    }
    folder->SetFromPath(folder->path, 0);
    return true;
}

bool CQB_VemoMyLibraryAddFolderDialog::store_create(const std::wstring& name) {
    if (!tarnix::core::is_single_file_name(name)) {
        return show_error(GetHwnd(), kCannotCreateFolder);
    }
    CQB_FilePath target;
    target.SetInFolder(folder->path, name.c_str());
    if (target.Exists() || target.IsShortcut()) {
        return show_error(GetHwnd(), kFolderExists);
    }
    if (!target.CreateFolder()) {
        return show_error(GetHwnd(), kCannotCreateFolder);
    }
    resultPath = target;
    return true;
}

// ---- shortcut warning (resource 973) --------------------------------------------------------------

CQB_VemoShortcutWarningDialog::~CQB_VemoShortcutWarningDialog() {
    check_.Detach();
}

bool CQB_VemoShortcutWarningDialog::OnInitDialog() {
    check_.AttachToDialogItem(kDoNotShowAgain, GetHwnd(), kResource);
    return true;
}

bool CQB_VemoShortcutWarningDialog::StoreDoNotShowAgain() {
    GetAppSettings().shortcut_warn = !check_.GetCheck();
    return true;
}

bool CQB_VemoShortcutWarningDialog::OnCommand(int command_id, MSG*) {
    if (command_id != IDOK) {
        return false;
    }
    StoreDoNotShowAgain();
    EndDialog(IDOK);
    return true;
}
