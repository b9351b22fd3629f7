// The add-folder, rename-folder and rename-file dialogs of the library browsers.
#include "ui/library/folder_dialogs.h"

#include "core/files/file_names.h"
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
