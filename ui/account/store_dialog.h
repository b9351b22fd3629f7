// The store window: the online store's pages in a hosted browser with home, back, forward and
// refresh buttons; modeless, made once and only hidden when closed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "framework/controls/controls.h"
#include "framework/controls/scroll_controls.h"
#include "framework/controls/web_browser.h"
#include "framework/dialogs/dialog.h"
#include "framework/dialogs/worker_thread.h"
#include "ui/account/account_error_handler.h"

class CQB_VemoDownloadManagerItem;
class CQB_VemoStoreDialog;
class CQB_VemoWorkspaceUI;

namespace tarnix::ui {

class StoreAccountLink;

// The store's start page: the store service's address and its page.
std::wstring StoreHomeAddress();
// Tests and scripted runs put a local page in its place; empty restores the store's own.
void SetStoreHomeAddress(std::wstring address);

// Where the store's page may go: the store's own origin and the start page's, and for a start
// page on disk (the program's own page) the folder it lies in.
tarnix::platform::WebNavigationAllowList StoreNavigationAllowList(const std::wstring& home);
// The window's caption: the store's title and the page's host, or the title alone for a page
// without one.
std::wstring StoreWindowTitle(const std::wstring& title, const std::wstring& address);

}  // namespace tarnix::ui

// The page's host: keeps a download item for the download running on the page.
class CQB_VemoStoreWtlWebBrowserControl : public CQB_WtlWebBrowserControl {
public:
    explicit CQB_VemoStoreWtlWebBrowserControl(CQB_VemoStoreDialog* store);
    ~CQB_VemoStoreWtlWebBrowserControl() override;

    void OnDownloadBegin(CQB_WtlWebBrowserDownloadProgress* sink, std::uint64_t so_far,
                         std::uint64_t total) override;
    void OnDownloadStopped(CQB_WtlWebBrowserDownloadProgress* sink, std::int32_t result) override;
    void OnPageLoaded() override;
    // A link the user clicked away from the store opens in the desktop's browser when the user
    // agrees; anything else is only refused.
    void OnNavigationRefused(const std::wstring& address, bool link) override;

    const CQB_VemoDownloadManagerItem* GetCurrentItem() const { return item_.get(); }

private:
    std::unique_ptr<CQB_VemoDownloadManagerItem> item_;
    std::map<int, int> unused_;
    CQB_VemoStoreDialog* store_;
};

// The page control of the store window: its host takes over the page's downloads.
class CQB_VemoStoreWebBrowserControl : public CQB_WebBrowserControl {
public:
    explicit CQB_VemoStoreWebBrowserControl(CQB_VemoStoreDialog* store) : store_(store) {}

    void CreateHost() override;
    void SetFolders(const CQB_FilePath& designs, const CQB_FilePath& project_downloads,
                    const CQB_FilePath& downloads);
    const CQB_FilePath& GetDownloadFolder() const { return download_folder_; }

private:
    CQB_FilePath designs_folder_;
    CQB_FilePath project_downloads_folder_;
    CQB_FilePath download_folder_;
    std::map<int, int> unused_;
    CQB_VemoStoreDialog* store_;
};

class CQB_VemoStoreDialog : public CQB_Dialog, public CQB_VemoOnlineAccountErrorHandler {
public:
    static constexpr int kResource = 503;
    static constexpr int kDialogNumber = 2172;
    static constexpr int kHome = 1523;
    static constexpr int kBack = 1409;
    static constexpr int kForward = 1410;
    static constexpr int kRefresh = 1411;
    static constexpr int kBrowser = 1524;
    static constexpr int kStatus = 1525;
    static constexpr int kProgress = 1522;
    // The folder of the page's downloads in the program's temporary folder.
    static constexpr const wchar_t* kDownloadFolderName = L"_Downloads";
    // What the account's automatic sign-in answers when the user must sign in.
    static constexpr std::int32_t kSignInNeeded = 7;

    explicit CQB_VemoStoreDialog(CQB_VemoWorkspaceUI* main_window);
    ~CQB_VemoStoreDialog() override;

    bool BindControls() override;
    bool InitControls() override;
    bool OnInitDialog() override;
    bool OnClose() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnSize(unsigned width, unsigned height) override;
    bool OnMessage(::win::MSG* msg) override;
    // The sign-in again for the waiting files: run on the window's worker, its end comes back
    // on the UI thread.
    void WorkerThreadRun(CQB_DialogWorkerThreadParams* params) override;
    std::intptr_t WorkerThreadDone(CQB_DialogWorkerThreadParams* params) override;
    virtual void Show(bool show);
    virtual void BringToTop();
    virtual CQB_VemoWorkspaceUI* GetMainWindow() { return main_window_; }

    void OnSignInRequested() override;

    // Set by the main window before the first navigation; the page may then go only where
    // StoreNavigationAllowList of it lets it.
    void SetHomePageAddress(const std::wstring& address);
    // The caption shows the host of the page now shown.
    void ShowPageHost();
    const CQB_WString& GetHomePageAddress() const { return home_; }
    // Null until the main window wires the store account in.
    void SetAccountLink(tarnix::ui::StoreAccountLink* link) { account_ = link; }
    // A downloaded file joins the files waiting for the sign-in; the worker runs it.
    void SetPendingFile(const CQB_FilePath& file);
    // The first file waiting, null when none waits.
    const CQB_FilePath* GetPendingFile() const;
    std::size_t PendingFileCount() const;
    // A file the page downloaded: the store account signs in again on the window's worker when
    // needed (asking the user when that is refused), then every waiting file is filed into the
    // library once. Files that finish meanwhile wait for the same sign-in.
    void OnPageDownloadFinished(const CQB_FilePath& file);
    // The sign-in again runs on the worker.
    bool IsSigningInAgain() const { return signing_in_; }

    CQB_VemoStoreWebBrowserControl& Browser() { return browser_; }
    CQB_ControlStaticText& StatusText() { return status_; }
    CQB_ControlProgressBar& ProgressBar() { return progress_; }

    // The store window of the run and its window; null before one is made and after it goes.
    static CQB_VemoStoreDialog* Current();
    static ::win::HWND CurrentWindow();
    // The get-message hook that hands the active store window's messages to its page first.
    static ::win::LRESULT MessageHookProc(int code, ::win::WPARAM wparam, ::win::LPARAM lparam);

private:
    void file_pending();

    CQB_DialogWorkerThreadParams worker_params_;
    CQB_ControlButton home_button_;
    CQB_ControlButton back_button_;
    CQB_ControlButton forward_button_;
    CQB_ControlButton refresh_button_;
    CQB_VemoStoreWebBrowserControl browser_;
    CQB_DialogAnchorList anchors_;
    ::win::RECT first_client_{};
    CQB_VemoWorkspaceUI* main_window_;
    CQB_ControlProgressBar progress_;
    CQB_ControlStaticText status_;
    CQB_WString home_;
    // The worker reads the first waiting file while the UI thread adds more.
    mutable std::mutex pending_lock_;
    std::vector<CQB_FilePath> pending_;
    bool signing_in_ = false;
    tarnix::ui::StoreAccountLink* account_ = nullptr;
};
