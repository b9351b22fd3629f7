// The please-wait window of long jobs: CQB_ProgressParams, CQB_ProgressHUD, CQB_PleaseWaitDialog.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "core/text/wstring.h"
#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"

// The please-wait dialog resource and its items.
inline constexpr int kPleaseWaitDialog = 926;
inline constexpr int kPleaseWaitText = 2215;
inline constexpr int kPleaseWaitBar = 2214;

struct CQB_ProgressParams {
    CQB_WString message;
    unsigned char marquee = 1;
    int range_low = 0;
    int range_high = 100;
    ::win::HWND parent;
};

// What the UI thread and a worker share about one showing of the window. The worker never
// touches the dialog object: its calls travel as messages to the window while it exists.
struct CQB_ProgressLink {
    enum class Phase { NotShown, Shown, Gone };
    std::mutex mutex;
    std::condition_variable changed;
    Phase phase = Phase::NotShown;
    ::win::HWND window;
    bool close_pending = false;
    std::atomic<bool> cancelled{false};
    // Runs on the UI thread as Cancel is pressed, so a job can stop at once rather than at its
    // next look at `cancelled`.
    std::function<void()> on_cancel;
};

class CQB_PleaseWaitDialog : public CQB_Dialog {
public:
    CQB_PleaseWaitDialog(std::shared_ptr<CQB_ProgressLink> link, const CQB_ProgressParams& params);

    bool BindControls() override;
    bool InitControls() override;
    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnMessage(::win::MSG* msg) override;
    bool OnClose() override;
    bool OnDestroy() override;

    // Messages a worker sends to the window (WM_APP + n).
    enum Message : ::win::UINT {
        kEnd = ::win::WM_APP + 1,
        kSetCloseOnCancel,
        kEnableCancel,
        kSetRange,
        kGetPosition,
        kSetPosition,
        kSetMarquee,
    };

    void EndWithResult(int result);
    void SetCloseOnCancel(bool close) { close_on_cancel_ = close; }
    void EnableCancel(bool enable);
    bool IsCancelled() const { return link_->cancelled.load(); }
    void SetRange(int low, int high);
    int GetPosition() const { return bar_.GetPos(); }
    void SetPosition(int position);
    void SetMarquee(bool marquee);

private:
    void forget_window();

    std::shared_ptr<CQB_ProgressLink> link_;
    unsigned char marquee_;
    int range_low_;
    int range_high_;
    CQB_WString message_;
    CQB_ControlStaticText text_;
    CQB_ControlProgressBar bar_;
    CQB_ControlButton cancel_;
    bool cancel_enabled_ = false;
    bool close_on_cancel_ = true;
};

class CQB_ProgressHUD {
public:
    explicit CQB_ProgressHUD(std::unique_ptr<CQB_ProgressParams> params);
    virtual ~CQB_ProgressHUD();
    // A window over `parent` with the default bar, showing `message` when one is given.
    static std::unique_ptr<CQB_ProgressHUD> Over(::win::HWND parent,
                                                 const wchar_t* message = nullptr);

    // UI thread: runs the window modally; returns when it has closed.
    virtual bool Show();
    // Any thread: ends the window with IDOK; before it shows, it will close as soon as it does.
    virtual void Close();
    virtual void SetRange(int low, int high);
    virtual void SetPosition(int position);
    virtual int GetPosition();
    virtual void EnableCancel(bool enable);
    virtual bool IsCancelled() const { return link_->cancelled.load(); }
    virtual void SetCloseOnCancel(bool close);
    // UI thread, before Show: what Cancel runs besides setting the flag.
    void SetCancelHandler(std::function<void()> handler) { link_->on_cancel = std::move(handler); }
    virtual bool IsVisible() const;
    bool IsShown() const { return IsVisible(); }
    // The window object while it is shown (UI thread only).
    virtual CQB_PleaseWaitDialog* GetDialog() const { return dialog_.get(); }

    // Worker: waits until the window exists or will never show, at most the given time.
    // Answers whether it is shown.
    bool WaitUntilShown(std::chrono::milliseconds limit);

private:
    ::win::LRESULT send(::win::UINT message, ::win::WPARAM wparam, ::win::LPARAM lparam);

    std::unique_ptr<CQB_ProgressParams> params_;
    std::shared_ptr<CQB_ProgressLink> link_;
    std::unique_ptr<CQB_PleaseWaitDialog> dialog_;
    // Asked before the window shows: applied when it does.
    bool cancel_enabled_ = false;
    bool close_on_cancel_ = true;
};
