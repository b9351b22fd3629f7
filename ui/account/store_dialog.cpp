// The store window, its page control and the page's host.
#include "ui/account/store_dialog.h"

#include "core/net/internet_http.h"
#include "document/instance/app_folders.h"
#include "framework/controls/address_opener.h"
#include "framework/dialogs/message_box.h"
#include "framework/dialogs/progress_window.h"
#include "library/account/online_account.h"
#include "library/download/download_manager.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/account/store_account_link.h"
#include "ui/account/store_session.h"
#include "ui/mainwindow/command_map.h"

using namespace ::win;

namespace {

constexpr unsigned kStoreTitle = 9870;
constexpr unsigned kLeaveStoreCaption = 9876;
constexpr unsigned kLeaveStoreQuestion = 9877;
constexpr unsigned kHomeIcon = 406;
constexpr unsigned kBackIcon = 407;
constexpr unsigned kForwardIcon = 408;
constexpr unsigned kRefreshIcon = 605;
constexpr const wchar_t* kStorePage = L"/store2.php?v2=2";
// Posted by the window's worker when its sign-in again has its answer.
constexpr UINT kSignInAgainDoneMessage = WM_USER + 0x2935;

// The store window of the run: the object, its window and the hook it installed. All three are
// touched on the UI thread only.
CQB_VemoStoreDialog* g_store = nullptr;
HWND g_store_window;
HHOOK g_store_hook;

std::wstring& home_override() {
    static std::wstring address;
    return address;
}

CQB_FilePath app_folder(CQB_VemoAppFolders::Member member) {
    const CQB_VemoAppFolders* folders = GetAppFolders();
    return folders != nullptr ? folders->paths[member] : CQB_FilePath();
}

}  // namespace

namespace tarnix::ui {

std::wstring StoreHomeAddress() {
    if (!home_override().empty()) {
        return home_override();
    }
    const std::string origin = tarnix::library::AccountServerOrigin();
    return CQB_WString::FromUtf8(origin.c_str()).ToStdWString() + kStorePage;
}

void SetStoreHomeAddress(std::wstring address) {
    home_override() = std::move(address);
}

tarnix::platform::WebNavigationAllowList StoreNavigationAllowList(const std::wstring& home) {
    tarnix::platform::WebNavigationAllowList list;
    const CQB_WString store(kStoreBaseAddress);
    const CQB_WString start(home.c_str());
    for (const std::string& address : {store.ToUtf8StdString(), start.ToUtf8StdString()}) {
        const std::string origin = tarnix::core::HttpOrigin(address);
        if (!origin.empty() &&
            std::find(list.origins.begin(), list.origins.end(), origin) == list.origins.end()) {
            list.origins.push_back(origin);
        }
    }
    const std::string path = tarnix::core::FileUrlPath(start.ToUtf8StdString());
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        list.file_folders.push_back(path.substr(0, slash));
    }
    return list;
}

std::wstring StoreWindowTitle(const std::wstring& title, const std::wstring& address) {
    const std::string host = tarnix::core::HttpHost(CQB_WString(address.c_str()).ToUtf8StdString());
    if (host.empty()) {
        return title;
    }
    return title + L" - " + CQB_WString::FromUtf8(host.c_str()).ToStdWString();
}

}  // namespace tarnix::ui

// ---- the page's host ---------------------------------------------------------------------------

CQB_VemoStoreWtlWebBrowserControl::CQB_VemoStoreWtlWebBrowserControl(CQB_VemoStoreDialog* store)
    : store_(store) {}

CQB_VemoStoreWtlWebBrowserControl::~CQB_VemoStoreWtlWebBrowserControl() = default;

void CQB_VemoStoreWtlWebBrowserControl::OnDownloadBegin(CQB_WtlWebBrowserDownloadProgress* sink,
                                                        std::uint64_t, std::uint64_t) {
    // Made for the store's download manager but not queued there: the page runs the transfer.
    auto item = std::make_unique<CQB_VemoDownloadManagerItem>();
    const std::wstring& name = sink != nullptr ? sink->GetSuggestedFileName() : std::wstring();
    item->SetName(name.c_str());
    item->SetServerFileName(name.c_str());
    if (sink != nullptr) {
        item->SetFilePath(sink->GetTargetPath());
    }
    item_ = std::move(item);
}

void CQB_VemoStoreWtlWebBrowserControl::OnDownloadStopped(CQB_WtlWebBrowserDownloadProgress*,
                                                          std::int32_t result) {
    std::unique_ptr<CQB_VemoDownloadManagerItem> item = std::move(item_);
    if (store_ == nullptr) {
        return;
    }
    store_->StatusText().Show(false);
    store_->ProgressBar().Show(false);
    // A whole file the page sent goes into the library through the store account.
    if (result != kOk || item == nullptr || item->GetFilePath().IsEmpty()) {
        return;
    }
    // Named as the page named it, in the window's download folder; a name that is no plain file
    // name keeps the page's own.
    CQB_FilePath file = item->GetFilePath();
    const std::wstring name = item->GetName().ToStdWString();
    const CQB_FilePath& folder = store_->Browser().GetDownloadFolder();
    if (tarnix::library::IsSafeDownloadName(name) && !folder.IsEmpty()) {
        CQB_FilePath named;
        named.SetInFolder(folder, name.c_str());
        CQB_FilePath moved = file;
        if (moved.Move(named, true)) {
            file = named;
        }
    }
    store_->OnPageDownloadFinished(file);
}

void CQB_VemoStoreWtlWebBrowserControl::OnPageLoaded() {
    if (store_ != nullptr) {
        store_->ShowPageHost();
    }
}

void CQB_VemoStoreWtlWebBrowserControl::OnNavigationRefused(const std::wstring& address,
                                                            bool link) {
    if (!link || store_ == nullptr || !IsOpenableAddress(address)) {
        return;
    }
    const CQB_WString shown(address.c_str());
    if (AskRes(store_->GetHwnd(), MB_YESNO | MB_ICONQUESTION, IDNO, kLeaveStoreCaption,
               kLeaveStoreQuestion, shown.c_str()) == IDYES) {
        OpenAddressOutside(address);
    }
}

// ---- the page control --------------------------------------------------------------------------

void CQB_VemoStoreWebBrowserControl::CreateHost() {
    creation_flags_ = CQB_WtlWebBrowserControl::kReplacePlaceholder |
                      CQB_WtlWebBrowserControl::kTakeDownloads;
    host_ = std::make_unique<CQB_VemoStoreWtlWebBrowserControl>(store_);
    host_->SetListenToEvents(listen_);
}

void CQB_VemoStoreWebBrowserControl::SetFolders(const CQB_FilePath& designs,
                                                const CQB_FilePath& project_downloads,
                                                const CQB_FilePath& downloads) {
    designs_folder_ = designs;
    project_downloads_folder_ = project_downloads;
    download_folder_ = downloads;
}

// ---- the window --------------------------------------------------------------------------------

CQB_VemoStoreDialog::CQB_VemoStoreDialog(CQB_VemoWorkspaceUI* main_window)
    : CQB_VemoOnlineAccountErrorHandler(main_window), browser_(this), main_window_(main_window) {
    g_store = this;
}

CQB_VemoStoreDialog::~CQB_VemoStoreDialog() {
    // The worker uses the window and its account link until it ends.
    worker_params_.Reset();
    if (g_store == this) {
        g_store = nullptr;
        g_store_window = HWND();
        if (g_store_hook) {
            UnhookWindowsHookEx(g_store_hook);
            g_store_hook = HHOOK();
        }
    }
}

CQB_VemoStoreDialog* CQB_VemoStoreDialog::Current() {
    return g_store;
}

HWND CQB_VemoStoreDialog::CurrentWindow() {
    return g_store_window;
}

bool CQB_VemoStoreDialog::BindControls() {
    const HWND self = GetHwnd();
    home_button_.AttachToDialogItem(kHome, self, kDialogNumber);
    back_button_.AttachToDialogItem(kBack, self, kDialogNumber);
    forward_button_.AttachToDialogItem(kForward, self, kDialogNumber);
    refresh_button_.AttachToDialogItem(kRefresh, self, kDialogNumber);
    browser_.AttachToDialogItem(kBrowser, self, kDialogNumber);
    status_.AttachToDialogItem(kStatus, self, kDialogNumber);
    progress_.AttachToDialogItem(kProgress, self, kDialogNumber);
    return true;
}

bool CQB_VemoStoreDialog::InitControls() {
    home_button_.SetIcon(kHomeIcon);
    back_button_.SetIcon(kBackIcon);
    forward_button_.SetIcon(kForwardIcon);
    refresh_button_.SetIcon(kRefreshIcon);
    status_.SetText(L"");
    status_.Show(false);
    progress_.Show(false);
    CQB_FilePath downloads;
    if (downloads.SetInTempFolder(kDownloadFolderName, true) && !downloads.Exists()) {
        downloads.CreateFolder(true);
    }
    browser_.SetFolders(app_folder(CQB_VemoAppFolders::kMyDesigns),
                        app_folder(CQB_VemoAppFolders::kProjectDownloads), downloads);
    SetWindowTextW(GetHwnd(), CQB_WString(kStoreTitle).c_str());
    return true;
}

void CQB_VemoStoreDialog::SetHomePageAddress(const std::wstring& address) {
    home_ = CQB_WString(address.c_str());
    if (CQB_WtlWebBrowserControl* host = browser_.GetHost()) {
        if (tarnix::platform::WebView* view = host->GetWebView()) {
            view->set_allow_list(tarnix::ui::StoreNavigationAllowList(address));
        }
    }
}

void CQB_VemoStoreDialog::ShowPageHost() {
    CQB_WtlWebBrowserControl* host = browser_.GetHost();
    tarnix::platform::WebView* view = host != nullptr ? host->GetWebView() : nullptr;
    const std::wstring title = CQB_WString(kStoreTitle).ToStdWString();
    SetWindowTextW(GetHwnd(),
                   tarnix::ui::StoreWindowTitle(title, view ? view->address() : std::wstring())
                       .c_str());
}

bool CQB_VemoStoreDialog::OnInitDialog() {
    BindControls();
    InitControls();
    GetClientRect(GetHwnd(), &first_client_);
    anchors_.Add(&browser_, false, false, true, true);
    g_store_window = GetHwnd();
    if (!g_store_hook) {
        g_store_hook = SetWindowsHookExW(WH_GETMESSAGE, MessageHookProc, HINSTANCE(),
                                         GetCurrentThreadId());
    }
    return true;
}

LRESULT CQB_VemoStoreDialog::MessageHookProc(int code, WPARAM wparam, LPARAM lparam) {
    if (code >= 0 && g_store != nullptr && g_store_window &&
        GetActiveWindow() == g_store_window) {
        if (CQB_WtlWebBrowserControl* host = g_store->browser_.GetHost()) {
            host->TranslateAccelerator(reinterpret_cast<MSG*>(lparam));
        }
    }
    return CallNextHookEx(g_store_hook, code, wparam, lparam);
}

bool CQB_VemoStoreDialog::OnCommand(int command_id, MSG*) {
    CQB_WtlWebBrowserControl* host = browser_.GetHost();
    if (host == nullptr) {
        return false;
    }
    switch (command_id) {
    case kBack:
        host->GoBack();
        break;
    case kForward:
        host->GoForward();
        break;
    case kRefresh:
        host->Refresh();
        break;
    case kHome:
        if (!tarnix::ui::StoreAddressAccepted(home_.ToStdWString())) {
            host->ShowPage(tarnix::ui::StoreRefusedPage());
            break;
        }
        host->Navigate(home_.ToStdWString());
        break;
    default:
        break;
    }
    return false;
}

bool CQB_VemoStoreDialog::OnSize(unsigned width, unsigned height) {
    const int first_width = first_client_.right - first_client_.left;
    const int first_height = first_client_.bottom - first_client_.top;
    if (first_width == 0 && first_height == 0) {
        return false;
    }
    anchors_.LayoutGrown(first_client_, width, height);
    return true;
}

// The window and its page stay for the next opening.
bool CQB_VemoStoreDialog::OnClose() {
    if (!IsRunningModally()) {
        ShowWindow(GetHwnd(), SW_HIDE);
    }
    return true;
}

void CQB_VemoStoreDialog::Show(bool show) {
    if (show) {
        if (!IsRunningModally()) {
            ShowWindow(GetHwnd(), SW_SHOW);
        }
        BringToTop();
    } else if (!IsRunningModally()) {
        ShowWindow(GetHwnd(), SW_HIDE);
    }
}

void CQB_VemoStoreDialog::BringToTop() {
    BringWindowToTop(GetHwnd());
}

// ---- a downloaded file waiting for the store account --------------------------------------------

void CQB_VemoStoreDialog::SetPendingFile(const CQB_FilePath& file) {
    std::lock_guard<std::mutex> guard(pending_lock_);
    pending_.push_back(file);
}

const CQB_FilePath* CQB_VemoStoreDialog::GetPendingFile() const {
    std::lock_guard<std::mutex> guard(pending_lock_);
    return pending_.empty() ? nullptr : &pending_.front();
}

std::size_t CQB_VemoStoreDialog::PendingFileCount() const {
    std::lock_guard<std::mutex> guard(pending_lock_);
    return pending_.size();
}

// The sign-in waits for the server, up to the transfer's time-out: it runs on the worker so the
// windows go on painting and taking input meanwhile.
void CQB_VemoStoreDialog::OnPageDownloadFinished(const CQB_FilePath& file) {
    if (account_ == nullptr) {
        return;
    }
    SetPendingFile(file);
    if (signing_in_) {
        return;
    }
    worker_params_.Reset();
    worker_params_.dialog = this;
    worker_params_.thrown_result = kSignInNeeded;
    signing_in_ = RunWorkerThread(&worker_params_) != 0;
    if (!signing_in_) {
        worker_params_.result = kSignInNeeded;
        WorkerThreadDone(&worker_params_);
    }
}

bool CQB_VemoStoreDialog::OnMessage(MSG* msg) {
    if (msg->message != kSignInAgainDoneMessage || !signing_in_) {
        return false;
    }
    worker_params_.thread.WaitAndJoin();
    signing_in_ = false;
    WorkerThreadDone(&worker_params_);
    return true;
}

void CQB_VemoStoreDialog::WorkerThreadRun(CQB_DialogWorkerThreadParams* params) {
    if (params == nullptr) {
        return;
    }
    // The window's own run tells the UI thread it has ended, a throw included.
    struct TellWindow {
        ~TellWindow() {
            if (window != HWND()) {
                PostMessageW(window, kSignInAgainDoneMessage, 0, 0);
            }
        }
        HWND window;
    } tell{params == &worker_params_ ? GetHwnd() : HWND()};
    std::unique_ptr<CQB_FilePath> file;
    {
        std::lock_guard<std::mutex> guard(pending_lock_);
        if (!pending_.empty()) {
            file = std::make_unique<CQB_FilePath>(pending_.front());
        }
    }
    params->result = account_ != nullptr && file != nullptr
                         ? static_cast<std::int32_t>(account_->SignInAgainNow(*file))
                         : 0;
}

std::intptr_t CQB_VemoStoreDialog::WorkerThreadDone(CQB_DialogWorkerThreadParams* params) {
    if (params != nullptr && params->result == kSignInNeeded) {
        RequestSignIn();
    } else {
        file_pending();
    }
    return 0;
}

void CQB_VemoStoreDialog::OnSignInRequested() {
    if (account_ == nullptr) {
        return;
    }
    account_->ShowSignIn([this](long result) {
        if (result == tarnix::ui::kAccountOk) {
            file_pending();
        }
    });
}

void CQB_VemoStoreDialog::file_pending() {
    std::vector<CQB_FilePath> files;
    {
        std::lock_guard<std::mutex> guard(pending_lock_);
        files.swap(pending_);
    }
    for (const CQB_FilePath& file : files) {
        if (account_ != nullptr) {
            account_->FileDownload(file);
        }
    }
}
