// The save-to-drive dialog: the start folder, the barcode name, and the checks before the device
// is given its output file.
#include "ui/cutting/dialogs/save_cut_dialog.h"

#include <unistd.h>

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <memory>
#include <system_error>

#include "core/text/c_format.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/drivers/cutter_device.h"
#include "cutting/drivers/device_hpgl.h"
#include "cutting/jobs/cut_job_list.h"
#include "cutting/marks/reg_marks_base.h"
#include "framework/dialogs/file_dialog.h"
#include "framework/dialogs/message_box.h"
#include "platform/sys/code_page.h"
#include "platform/sys/removable_drives.h"
#include "platform/win/window.h"
#include "resources/common_strings.h"

using namespace ::win;
using tarnix::platform::utf8_to_wide;
using tarnix::platform::wide_to_utf8;
using Dialog = CQB_VemoCutterSaveCutDialog;
using tarnix::resources::kErrorCaption;
namespace fs = std::filesystem;

namespace {

tarnix::platform::RemovableDriveSource* g_drives = nullptr;

bool is_folder(const std::wstring& path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(fs::path(wide_to_utf8(path)), error);
}

}  // namespace

namespace tarnix::ui {

bool IsValidPlotFileName(const std::wstring& name) {
    if (name.empty() || name.find_first_not_of(L'.') == std::wstring::npos) {
        return false;
    }
    return std::none_of(name.begin(), name.end(), [](wchar_t c) {
        return c == L'/' || c == L'\0' || c < 0x20 || c == 0x7f;
    });
}

std::wstring WithPlotExtension(const std::wstring& name) {
    const std::size_t dot = name.rfind(L'.');
    // A leading dot starts a hidden name, not an extension.
    if (dot == std::wstring::npos || dot == 0) {
        return name + L".plt";
    }
    return dot + 1 == name.size() ? name + L"plt" : name;
}

std::wstring BarcodeFileName(std::int32_t barcode) {
    if (barcode == 0) {
        return {};
    }
    return utf8_to_wide(core::format_c("%06d.plt", barcode));
}

std::wstring StartFolder(const std::wstring& remembered, const std::vector<std::string>& roots) {
    if (is_folder(remembered)) {
        return remembered;
    }
    for (const std::string& root : roots) {
        std::error_code error;
        if (fs::is_directory(fs::path(root), error)) {
            return utf8_to_wide(root);
        }
    }
    return {};
}

}  // namespace tarnix::ui

Dialog::CQB_VemoCutterSaveCutDialog(CQB_VemoCutHost* workspace, CQB_VemoDevice* device)
    : device_(device), workspace_(workspace) {}

void Dialog::UseDriveSource(tarnix::platform::RemovableDriveSource* drives) {
    g_drives = drives;
}

CQB_FilePath& Dialog::LastFolder() {
    static CQB_FilePath last;
    return last;
}

INT_PTR Dialog::Run(HWND owner) {
    return DoModal(nullptr, MAKEINTRESOURCEW(kResource), owner, 0);
}

bool Dialog::OnInitDialog() {
    BindControls();
    InitControls();
    LoadValues();
    return true;
}

bool Dialog::BindControls() {
    const HWND hwnd = GetHwnd();
    choose_.AttachToDialogItem(kChoose, hwnd, 0);
    location_.AttachToDialogItem(kLocation, hwnd, 0);
    name_box_.AttachToDialogItem(kNameBox, hwnd, 0);
    reg_marks_box_.AttachToDialogItem(kAddRegMarks, hwnd, 0);
    return true;
}

bool Dialog::InitControls() {
    const CQB_VemoCutter* cutter = device_ != nullptr ? device_->cutter : nullptr;
    reg_marks_box_.Show(cutter != nullptr && cutter->GetRegMarks() != nullptr);
    return true;
}

void Dialog::LoadValues() {
    name_box_.SetText(L"");
    const CQB_VemoCutter* cutter = device_ != nullptr ? device_->cutter : nullptr;
    const std::int32_t maker = MakerIdOf(cutter);
    if (maker == kMakerMarksTicked) {
        reg_marks_box_.SetCheck(true);
    }
    if (maker == kMakerBarcodeA || maker == kMakerBarcodeB) {
        const CQB_VemoRegMarksBase* marks = cutter->GetRegMarks();
        const std::wstring name =
            tarnix::ui::BarcodeFileName(marks != nullptr ? marks->GetBarcodeNumber() : 0);
        if (!name.empty()) {
            name_box_.SetText(name.c_str());
            default_name_.Set(name.c_str());
        }
    }
    std::vector<std::string> roots;
    if (!is_folder(LastFolder().GetPath())) {
        roots = (g_drives != nullptr ? *g_drives : tarnix::platform::system_removable_drives())
                    .MountRoots();
    }
    set_folder(tarnix::ui::StartFolder(LastFolder().GetPath(), roots));
}

void Dialog::set_folder(const std::wstring& folder) {
    folder_.SetPath(folder);
    if (!folder.empty()) {
        LastFolder().SetPath(folder);
    }
    location_.SetText(folder.c_str());
}

bool Dialog::OnCommand(int command_id, MSG*) {
    switch (command_id) {
        case IDOK:
            if (Save()) {
                EndDialog(IDOK);
            }
            return true;
        case IDCANCEL:
            EndDialog(IDCANCEL);
            return true;
        case kChoose:
            OnChoose();
            return true;
        case kAddRegMarks:
            OnRegMarksToggled();
            return true;
        default:
            return false;
    }
}

bool Dialog::ChooseFolder(CQB_FilePath* folder) {
    auto options = std::make_unique<CQB_FileDialogOptions>();
    options->flags = kFileDialogTitle;
    options->title = CQB_WString(kChooseTitle);
    if (!folder_.IsEmpty()) {
        options->flags |= kFileDialogInitialFolderPath;
        options->initial_folder_path = folder_;
    }
    auto dialog = std::make_unique<CQB_FolderChooseDialog>();
    bool chosen = false;
    dialog->Run(std::move(options), GetHwnd(), [&](CQB_FileDialog* run) {
        const CQB_FileDialogResult* result = run->Result();
        chosen = result != nullptr && result->success;
        if (chosen) {
            *folder = result->first_path;
        }
    });
    return chosen;
}

void Dialog::OnChoose() {
    CQB_FilePath chosen;
    if (ChooseFolder(&chosen) && !chosen.IsEmpty()) {
        set_folder(chosen.GetPath());
    }
}

void Dialog::OnRegMarksToggled() {
    if (default_name_.IsEmpty()) {
        return;
    }
    const bool ticked = reg_marks_box_.GetCheck();
    if (ticked) {
        name_box_.SetText(default_name_.c_str());
    }
    name_box_.Enable(!ticked);
}

void Dialog::show_error(unsigned text_id) {
    CQB_MessageBox::ShowRes(new CQB_MessageBox(GetHwnd(), MB_OK | MB_ICONERROR), kErrorCaption,
                            text_id);
}

bool Dialog::may_replace(const std::wstring& path) {
    const CQB_FilePath chosen(path);
    std::vector<std::wstring> names;
    if (jobs_ != nullptr && !jobs_->jobs.empty()) {
        for (const auto& job : jobs_->jobs) {
            names.push_back(tarnix::cutting::plot_file_name(chosen, jobs_, job.get()));
        }
    } else {
        names.push_back(tarnix::cutting::plot_file_name(chosen, nullptr, nullptr));
    }
    const fs::path folder(folder_.GetPathUtf8());
    for (const std::wstring& name : names) {
        std::error_code error;
        if (!fs::exists(folder / wide_to_utf8(name), error)) {
            continue;
        }
        return AskRes(GetHwnd(), MB_YESNO | MB_ICONWARNING, IDNO, kErrorCaption, kReplaceQuestion,
                      name.c_str()) == IDYES;
    }
    return true;
}

bool Dialog::Save() {
    const std::wstring folder = folder_.GetPath();
    if (!is_folder(folder) || ::access(folder_.GetPathUtf8().c_str(), W_OK | X_OK) != 0) {
        show_error(kSelectFolder);
        return false;
    }
    const std::wstring typed = name_box_.GetText();
    if (!tarnix::ui::IsValidPlotFileName(typed)) {
        show_error(kValidName);
        return false;
    }
    name_.Set(typed.c_str());
    const std::wstring path = utf8_to_wide(
        (fs::path(folder_.GetPathUtf8()) / wide_to_utf8(tarnix::ui::WithPlotExtension(typed)))
            .string());
    if (!may_replace(path)) {
        return false;
    }
    if (device_ != nullptr) {
        const CQB_FilePath output(path);
        device_->SetOutputPath(&output);
        device_->SetPrintAndCut(reg_marks_box_.HasVisibleStyle() && reg_marks_box_.GetCheck());
    }
    return true;
}
