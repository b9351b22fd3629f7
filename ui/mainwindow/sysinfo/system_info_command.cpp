// The System Information command: report built off the UI thread, written whole, then told.
#include "ui/mainwindow/sysinfo/system_info_command.h"

#include <memory>

#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "framework/dialogs/progress_window.h"
#include "framework/dialogs/worker_thread.h"
#include "platform/sys/file_manager.h"
#include "platform/win/dialog.h"
#include "ui/mainwindow/sysinfo/system_probes.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::ui {

bool WriteSystemReportWithProgress(::win::HWND owner, const CQB_AppSettings& settings,
                                   const CQB_VemoDocument* document, const std::string& path) {
    if (path.empty())
        return false;
    // The settings, the document and the windowing layer belong to the UI thread.
    const SysInfoUiFacts facts = GatherUiFacts(owner, settings, document);
    std::string text;
    CQB_WorkerThreadParams job;
    job.progress = CQB_ProgressHUD::Over(owner);
    // The Bluetooth inquiry and the device lists take seconds; the window keeps answering.
    job.work_event.Subscribe([&](CQB_WorkerThreadParams*) { text = BuildSystemReport(facts); });
    RunWorkerThread(&job);
    return WriteSystemReportFile(path, text);
}

}  // namespace tarnix::ui

bool CQB_VemoWorkspaceDialog::WriteSystemInformation() {
    using namespace tarnix::ui;
    const SystemReportPlace place = SystemReportLocation();
    const std::string& path = place.path;
    const bool written =
        WriteSystemReportWithProgress(GetHwnd(), GetAppSettings(), GetCurrentDocument(), path);
    CQB_WString caption;
    CQB_WString message;
    caption.LoadResource(written ? kSysInfoCaption : kErrorCaption);
    if (!written) {
        message.LoadResource(kSysInfoFailed);
    } else if (place.on_desktop) {
        message.LoadResource(kSysInfoCreated);
    } else {
        // Elsewhere the user is told the whole folder, or the file would not be found.
        message.Format(CQB_WString(static_cast<unsigned>(kSysInfoCreatedIn)).c_str(),
                       CQB_WString::FromUtf8(place.folder.c_str()).c_str());
    }
    // The success box keeps the error style and has no owner, as support's instructions show it.
    ::win::MessageBoxW(written ? ::win::HWND{} : GetHwnd(), message.c_str(), caption.c_str(),
                       ::win::MB_OK | ::win::MB_ICONERROR);
    if (written) {
        // Support asks for the file: the user finds it selected in the file manager.
        tarnix::platform::show_file_in_folder(path);
    }
    return written;
}
