// The hosted web page: placement over the placeholder, link clicks, downloads into cache files.
#include "framework/controls/web_browser.h"

#include <atomic>
#include <cstdio>

#include "core/files/program_folders.h"
#include "core/net/http_headers.h"
#include "core/system/debug_log.h"
#include "core/text/wstring.h"
#include "framework/controls/address_opener.h"
#include "framework/controls/control_class.h"
#include "framework/controls/view_controls.h"
#include "framework/dialogs/dialog.h"
#include "platform/res/dialog_template.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

using namespace ::win;
using tarnix::platform::WebDownloadId;

namespace {

// "Open this page in your web browser"
constexpr unsigned kOpenInBrowserText = 2901;

std::atomic<int> g_cache_counter{1};

std::string narrow_for_log(const std::wstring& text) {
    return tarnix::res::to_utf8(text.substr(0, 200));
}

}  // namespace

// ---- Clicks -------------------------------------------------------------------------------------

bool CQB_WtlWebBrowserClickEvents::Invoke(const std::wstring& href, bool readable) {
    // A link whose address is empty or unreadable goes nowhere, in the page or outside.
    if (!readable || href.empty()) {
        return false;
    }
    std::wstring address = href.substr(0, kMaxAddress);
    if (!IsOpenableAddress(address)) {
        LogMessage(GetStartupLog(), "page link not opened: %s", narrow_for_log(address).c_str());
        return false;
    }
    OpenAddressOutside(address);
    return false;
}

// ---- Host ---------------------------------------------------------------------------------------

CQB_WtlWebBrowserControl::CQB_WtlWebBrowserControl() {
    tarnix::platform::register_web_host_class();
}

CQB_WtlWebBrowserControl::~CQB_WtlWebBrowserControl() {
    destroy_host();
    downloads_.clear();
}

void CQB_WtlWebBrowserControl::destroy_host() {
    if (!host_) {
        return;
    }
    if (tarnix::platform::WebView* view = GetWebView()) {
        view->set_client(nullptr);
    }
    if (IsWindow(host_)) {
        DestroyWindow(host_);  // the view goes with it, cancelling its downloads
    }
    host_ = HWND();
}

tarnix::platform::WebView* CQB_WtlWebBrowserControl::GetWebView() const {
    return host_ ? tarnix::platform::web_view_of(host_) : nullptr;
}

bool CQB_WtlWebBrowserControl::Create(HWND parent, int item_id, DWORD flags, DWORD style) {
    HWND item = GetDlgItem(parent, item_id);
    RECT r{};
    tarnix::framework::rect_in_parent(item, &r);
    if (item && (flags & kReplacePlaceholder)) {
        DestroyWindow(item);
    }
    flags_ = flags;
    // In the placeholder's place the host takes its id, so the item is still found by it.
    const std::uint64_t id =
        item && (flags & kReplacePlaceholder) ? static_cast<std::uint64_t>(item_id) : 0;
    host_ = CreateWindowExW(0, tarnix::platform::kWebHostClassName, L"", style, r.left, r.top,
                            r.right - r.left, r.bottom - r.top, parent, HMENU(id),
                            tarnix::platform::program_module(), nullptr);
    tarnix::platform::WebView* view = GetWebView();
    if (!view) {
        if (host_) {
            DestroyWindow(host_);
        }
        host_ = HWND();
        return false;
    }
    view->set_client(this);
    return true;
}

bool CQB_WtlWebBrowserControl::Navigate(const std::wstring& address) {
    requested_ = address;
    if (tarnix::platform::WebView* view = GetWebView()) {
        view->navigate(address);
    }
    return true;
}

bool CQB_WtlWebBrowserControl::NavigateWithCookie(const std::wstring& address,
                                                  const std::string& name,
                                                  const std::string& value) {
    requested_ = address;
    if (tarnix::platform::WebView* view = GetWebView()) {
        view->navigate_with_cookie(address, name, value);
    }
    return true;
}

bool CQB_WtlWebBrowserControl::ShowPage(const std::wstring& html) {
    tarnix::platform::WebView* view = GetWebView();
    if (!view) {
        return false;
    }
    view->load_html(html, std::wstring());
    return true;
}

bool CQB_WtlWebBrowserControl::GoBack() {
    tarnix::platform::WebView* view = GetWebView();
    return view && view->go_back();
}

bool CQB_WtlWebBrowserControl::GoForward() {
    tarnix::platform::WebView* view = GetWebView();
    return view && view->go_forward();
}

bool CQB_WtlWebBrowserControl::Refresh() {
    tarnix::platform::WebView* view = GetWebView();
    if (view) {
        view->reload();
    }
    return view != nullptr;
}

bool CQB_WtlWebBrowserControl::TranslateAccelerator(MSG* msg) {
    if (!msg || !GetWebView()) {
        return false;
    }
    const bool for_page = msg->hwnd && (msg->hwnd == host_ || IsChild(host_, msg->hwnd));
    if (for_page && msg->message == WM_KEYDOWN) {
        switch (static_cast<int>(msg->wParam)) {
        case VK_BACK:
        case VK_TAB:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_DELETE:
            *msg = MSG{};
            break;
        default:
            break;
        }
    }
    return true;
}

bool CQB_WtlWebBrowserControl::ClearBackHistory() {
    tarnix::platform::WebView* view = GetWebView();
    if (!view) {
        return false;
    }
    if (view->back_count() == 0) {
        return true;
    }
    view->clear_back_history();
    return false;
}

bool CQB_WtlWebBrowserControl::GetRectInParent(RECT* out) const {
    if (!out || !host_) {
        return false;
    }
    *out = RECT{};
    tarnix::framework::rect_in_parent(host_, out);
    return true;
}

std::int32_t CQB_WtlWebBrowserControl::OnBrowserEvent(int dispatch_id) {
    if (dispatch_id == kNewWindow2) {
        return kMemberNotFound;
    }
    if (dispatch_id == kDocumentComplete) {
        click_events_ = std::make_unique<CQB_WtlWebBrowserClickEvents>(this);
    }
    return kOk;
}

bool CQB_WtlWebBrowserControl::on_link_click(const std::wstring& address, bool readable) {
    return !listen_ || !click_events_ || click_events_->Invoke(address, readable);
}

void CQB_WtlWebBrowserControl::on_page_loaded() {
    if (listen_) {
        OnBrowserEvent(kDocumentComplete);
    }
    OnPageLoaded();
}

void CQB_WtlWebBrowserControl::on_navigation_refused(const std::wstring& address, bool link) {
    OnNavigationRefused(address, link);
}

void CQB_WtlWebBrowserControl::on_load_failed(const std::wstring&) {
    if (!failure_page_.empty()) {
        ShowPage(failure_page_);
    }
}

// ---- Downloads ----------------------------------------------------------------------------------

void CQB_WtlWebBrowserControl::ResetCacheFileCounter() {
    g_cache_counter = 1;
}

std::int32_t CQB_WtlWebBrowserControl::Download(WebDownloadId id, const std::wstring& address) {
    if (!EnsureProgramTempFolder()) {
        return kDownloadFailure;
    }
    auto record = std::make_unique<DownloadRecord>();
    record->id = id;
    record->sink = std::make_unique<CQB_WtlWebBrowserDownloadProgress>();
    record->sink->control_ = this;
    record->sink->address_ = address;
    CQB_WString name;
    name.Format(kCacheFileFormat, g_cache_counter++);
    record->sink->target_.SetInTempFolder(name.ToStdWString().c_str(), true);
    downloads_.push_back(std::move(record));
    return kOk;
}

CQB_WtlWebBrowserControl::DownloadRecord* CQB_WtlWebBrowserControl::find_download(
    WebDownloadId id) {
    for (auto& record : downloads_) {
        if (record->id == id) {
            return record.get();
        }
    }
    return nullptr;
}

std::string CQB_WtlWebBrowserControl::on_download_destination(
    WebDownloadId id, const std::wstring& address, const std::string& content_disposition,
    std::uint64_t) {
    if (!(flags_ & kTakeDownloads)) {
        LogMessage(GetStartupLog(), "page download refused: %s", narrow_for_log(address).c_str());
        return {};
    }
    if (Download(id, address) != kOk) {
        return {};
    }
    DownloadRecord* record = find_download(id);
    if (!content_disposition.empty()) {
        CQB_HttpHeaderList headers;
        std::string line = "Content-Disposition: " + content_disposition + "\r\n\r\n";
        headers.Feed(line.data(), line.size());
        CQB_WString name;
        if (headers.GetContentDispositionFilename(name)) {
            record->sink->suggested_ = name.ToStdWString();
        }
    }
    // A cache file left by an earlier run holds nothing of ours now; the download then creates
    // the file anew and never writes into one that exists.
    std::string target = record->sink->target_.GetPathUtf8();
    std::remove(target.c_str());
    return target;
}

void CQB_WtlWebBrowserControl::on_download_data(WebDownloadId id, std::uint64_t received,
                                                std::uint64_t total) {
    DownloadRecord* record = find_download(id);
    if (!record) {
        return;
    }
    if (!record->sink->begun_) {
        record->sink->begun_ = true;
        OnDownloadBegin(record->sink.get(), received, total);
    }
    OnDownloadProgress(record->sink.get(), received, total);
}

void CQB_WtlWebBrowserControl::on_download_finished(WebDownloadId id, bool ok) {
    for (auto it = downloads_.begin(); it != downloads_.end(); ++it) {
        if ((*it)->id == id) {
            std::unique_ptr<DownloadRecord> record = std::move(*it);
            downloads_.erase(it);
            OnDownloadStopped(record->sink.get(), ok ? kOk : kDownloadFailure);
            return;
        }
    }
}

// ---- Dialog control -----------------------------------------------------------------------------

CQB_WebBrowserControl::CQB_WebBrowserControl() = default;

CQB_WebBrowserControl::~CQB_WebBrowserControl() {
    fallback_.reset();
    host_.reset();
}

void CQB_WebBrowserControl::CreateHost() {
    creation_flags_ = CQB_WtlWebBrowserControl::kReplacePlaceholder;
    host_ = std::make_unique<CQB_WtlWebBrowserControl>();
    host_->SetListenToEvents(listen_);
}

bool CQB_WebBrowserControl::OnAttached() {
    CreateHost();
    if (!host_) {
        return false;
    }
    RECT placeholder{};
    tarnix::framework::rect_in_parent(hwnd_, &placeholder);
    bool ok = host_->Create(parent_, item_id_, creation_flags_, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN);
    if (creation_flags_ & CQB_WtlWebBrowserControl::kReplacePlaceholder) {
        // The item is gone: the control's window is now the host (or the link in its place).
        hwnd_ = host_->GetHostHwnd();
    }
    if (!ok) {
        show_fallback(placeholder);
    }
    return ok || fallback_ != nullptr;
}

void CQB_WebBrowserControl::show_fallback(const CQB_Rect& rect) {
    CQB_Dialog* dialog = CQB_Dialog::FromHandle(parent_);
    auto link = std::make_unique<CQB_ControlStaticLink>();
    CQB_WString text(kOpenInBrowserText);
    if (!dialog || !link->CreateWithText(dialog, item_id_, rect, text.ToStdWString().c_str())) {
        return;
    }
    link->OnAttached();
    link->LinkEvent().Subscribe([this](CQB_ControlStaticLink*) { open_requested(); });
    if (!IsWindow(hwnd_)) {
        hwnd_ = link->GetHwnd();
    }
    fallback_ = std::move(link);
}

// Addresses come from the program, not from pages: its own local pages may open too.
void CQB_WebBrowserControl::open_requested() {
    const std::wstring& address = host_ ? host_->GetRequestedAddress() : std::wstring();
    if (IsOpenableAddress(address) || address.rfind(L"file:///", 0) == 0) {
        OpenAddressOutside(address);
    } else if (!address.empty()) {
        LogMessage(GetStartupLog(), "page address not opened: %s",
                   narrow_for_log(address).c_str());
    }
}

std::wstring CQB_WebBrowserControl::FileAddress(const std::wstring& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::wstring address = L"file://";
    for (unsigned char c : tarnix::res::to_utf8(path)) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     std::string_view("-._~/!$&'()*+,;=:@").find(static_cast<char>(c)) !=
                         std::string_view::npos;
        if (plain) {
            address.push_back(static_cast<wchar_t>(c));
        } else {
            address.push_back(L'%');
            address.push_back(static_cast<wchar_t>(kHex[c >> 4]));
            address.push_back(static_cast<wchar_t>(kHex[c & 15]));
        }
    }
    return address;
}

void CQB_WebBrowserControl::NavigateToFile(const std::wstring& path) {
    if (host_) {
        host_->Navigate(FileAddress(path));
    }
}

bool CQB_WebBrowserControl::SetSize(int width, int height) {
    if (host_ && host_->GetHostHwnd()) {
        SetWindowPos(host_->GetHostHwnd(), HWND(), 0, 0, width, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return true;
    }
    return CQB_Control::SetSize(width, height);
}

bool CQB_WebBrowserControl::SetRect(const CQB_Rect& rect) {
    if (host_ && host_->GetHostHwnd()) {
        return SetWindowPos(host_->GetHostHwnd(), HWND(), 0, 0, rect.right - rect.left,
                            rect.bottom - rect.top,
                            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) != FALSE;
    }
    return CQB_Control::SetRect(rect);
}

bool CQB_WebBrowserControl::Show(bool show) {
    if (hwnd_ && IsWindow(hwnd_)) {
        ShowWindow(hwnd_, show ? SW_SHOW : SW_HIDE);
    }
    return true;
}

bool CQB_WebBrowserControl::GetClientRect(RECT* out) const {
    if (host_ && host_->GetHostHwnd()) {
        return ::win::GetClientRect(host_->GetHostHwnd(), out) != FALSE;
    }
    return CQB_Control::GetClientRect(out);
}

bool CQB_WebBrowserControl::GetRectInParent(CQB_Rect* out) const {
    if (host_ && host_->GetHostHwnd()) {
        return host_->GetRectInParent(out);
    }
    return CQB_Control::GetRectInParent(out);
}
