// The hosted web page control: a dialog item replaced by a web view, its clicks and downloads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "framework/controls/control.h"
#include "platform/win/web_view.h"

class CQB_ControlStaticLink;
class CQB_WtlWebBrowserControl;

// One download: its address, the file it goes to and the name the server suggested.
class CQB_WtlWebBrowserDownloadProgress {
public:
    const std::wstring& GetAddress() const { return address_; }
    const CQB_FilePath& GetTargetPath() const { return target_; }
    // Empty when the answer named no file (or only an unusable one).
    const std::wstring& GetSuggestedFileName() const { return suggested_; }
    CQB_WtlWebBrowserControl* GetControl() const { return control_; }

private:
    friend class CQB_WtlWebBrowserControl;
    std::wstring address_;
    CQB_FilePath target_;
    std::wstring suggested_;
    CQB_WtlWebBrowserControl* control_ = nullptr;
    bool begun_ = false;
};

// Clicks on links of a loaded page: web and mail addresses open in the user's own programs,
// others are logged; the page itself never follows a link.
class CQB_WtlWebBrowserClickEvents {
public:
    static constexpr std::size_t kMaxAddress = 2048;

    explicit CQB_WtlWebBrowserClickEvents(CQB_WtlWebBrowserControl* control) : control_(control) {}
    // Answers whether the page may follow the click.
    bool Invoke(const std::wstring& href, bool readable);

private:
    CQB_WtlWebBrowserControl* control_;
};

// Owns the host window and its web view; follows downloads when asked.
class CQB_WtlWebBrowserControl : private tarnix::platform::WebViewClient {
public:
    // Creation flags.
    static constexpr ::win::DWORD kReplacePlaceholder = 1;
    static constexpr ::win::DWORD kTakeDownloads = 2;
    // Result codes of downloads and browser events.
    static constexpr std::int32_t kOk = 0;
    static constexpr std::int32_t kDownloadFailure = static_cast<std::int32_t>(0x800C0008);
    static constexpr std::int32_t kMemberNotFound = static_cast<std::int32_t>(0x80020003);
    // Browser events.
    static constexpr int kNewWindow2 = 251;
    static constexpr int kDocumentComplete = 259;
    static constexpr int kReadyStateChange = -609;
    // Cache files of downloads, numbered from 1 in each run.
    static constexpr const wchar_t* kCacheFileFormat = L"_dlcache_%d.bin";

    CQB_WtlWebBrowserControl();
    // Downloads still running are cancelled; none reports after this.
    virtual ~CQB_WtlWebBrowserControl();
    CQB_WtlWebBrowserControl(const CQB_WtlWebBrowserControl&) = delete;
    CQB_WtlWebBrowserControl& operator=(const CQB_WtlWebBrowserControl&) = delete;

    virtual bool Create(::win::HWND parent, int item_id, ::win::DWORD flags, ::win::DWORD style);
    // A download the page started: its record and target file; kDownloadFailure when there is
    // no temporary folder to put it in.
    virtual std::int32_t Download(tarnix::platform::WebDownloadId id, const std::wstring& address);
    virtual void OnDownloadProgress(CQB_WtlWebBrowserDownloadProgress* sink,
                                    std::uint64_t so_far, std::uint64_t total) {}
    // kOk when the file holds everything, kDownloadFailure otherwise.
    virtual void OnDownloadStopped(CQB_WtlWebBrowserDownloadProgress* sink, std::int32_t result) {}
    // The first data arrived; the suggested file name is known.
    virtual void OnDownloadBegin(CQB_WtlWebBrowserDownloadProgress* sink, std::uint64_t so_far,
                                 std::uint64_t total) {}
    virtual std::int32_t OnBrowserEvent(int dispatch_id);

    bool Navigate(const std::wstring& address);
    // Navigate with a session cookie of the address's host set first (see WebView).
    bool NavigateWithCookie(const std::wstring& address, const std::string& name,
                            const std::string& value);
    // Shows a page the program made (no address is fetched); false without a page.
    bool ShowPage(const std::wstring& html);
    // What a page that cannot be loaded leaves shown: this page, or (empty) what showed before.
    // The engine's own error text is never shown.
    void SetFailurePage(const std::wstring& html) { failure_page_ = html; }
    // The page's history and a fresh load of the current page; false without a page.
    bool GoBack();
    bool GoForward();
    bool Refresh();
    // Keys reach a page that has the keyboard directly. A key-down of Backspace, Tab, Left,
    // Right or Delete meant for the page is blanked, so that the dialog around it does not act
    // on it as well; true whenever a page takes messages, false without one.
    bool TranslateAccelerator(::win::MSG* msg);
    // True when there was nothing behind the current page; false after removing entries.
    bool ClearBackHistory();
    bool GetRectInParent(::win::RECT* out) const;
    void SetListenToEvents(bool listen) { listen_ = listen; }

    ::win::HWND GetHostHwnd() const { return host_; }
    tarnix::platform::WebView* GetWebView() const;
    // The address last asked for, whether or not a page shows it.
    const std::wstring& GetRequestedAddress() const { return requested_; }
    std::size_t GetDownloadCount() const { return downloads_.size(); }

    // A new run for the cache-file numbers (tests).
    static void ResetCacheFileCounter();

protected:
    // A page finished loading.
    virtual void OnPageLoaded() {}
    // The view refused a navigation outside its allow list; `link` for a link the user clicked.
    virtual void OnNavigationRefused(const std::wstring& address, bool link) {}

private:
    struct DownloadRecord {
        tarnix::platform::WebDownloadId id = 0;
        std::unique_ptr<CQB_WtlWebBrowserDownloadProgress> sink;
    };

    bool on_link_click(const std::wstring& address, bool readable) override;
    void on_page_loaded() override;
    void on_load_failed(const std::wstring& address) override;
    void on_navigation_refused(const std::wstring& address, bool link) override;
    std::string on_download_destination(tarnix::platform::WebDownloadId id,
                                        const std::wstring& address,
                                        const std::string& content_disposition,
                                        std::uint64_t total) override;
    void on_download_data(tarnix::platform::WebDownloadId id, std::uint64_t received,
                          std::uint64_t total) override;
    void on_download_finished(tarnix::platform::WebDownloadId id, bool ok) override;
    DownloadRecord* find_download(tarnix::platform::WebDownloadId id);
    void destroy_host();

    std::vector<std::unique_ptr<DownloadRecord>> downloads_;
    bool listen_ = false;
    ::win::HWND host_;
    ::win::DWORD flags_ = 0;
    std::unique_ptr<CQB_WtlWebBrowserClickEvents> click_events_;
    std::wstring requested_;
    std::wstring failure_page_;
};

// The dialog-facing control: takes the place of a placeholder item. Without web views it shows
// a link that opens the page in the user's browser.
class CQB_WebBrowserControl : public CQB_Control {
public:
    CQB_WebBrowserControl();
    ~CQB_WebBrowserControl() override;

    bool OnAttached() override;
    bool SetSize(int width, int height) override;
    bool Show(bool show) override;
    bool GetClientRect(::win::RECT* out) const override;
    bool GetRectInParent(CQB_Rect* out) const override;
    bool SetRect(const CQB_Rect& rect) override;

    // Must be set before the control is attached.
    virtual void SetListenToEvents(bool listen) { listen_ = listen; }
    virtual void CreateHost();

    void NavigateToFile(const std::wstring& path);
    CQB_WtlWebBrowserControl* GetHost() const { return host_.get(); }
    // The link shown instead of the page, or null.
    CQB_ControlStaticLink* GetFallbackLink() const { return fallback_.get(); }

    // The address of a local file: "file://" and the path, escaped where an address needs it.
    static std::wstring FileAddress(const std::wstring& path);

protected:
    std::unique_ptr<CQB_WtlWebBrowserControl> host_;
    ::win::DWORD creation_flags_ = 0;
    bool listen_ = false;

private:
    void show_fallback(const CQB_Rect& rect);
    void open_requested();

    std::unique_ptr<CQB_ControlStaticLink> fallback_;
};
