// The please-wait window and the progress object that workers talk to through messages.
#include "framework/dialogs/progress_window.h"

#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

using namespace ::win;

CQB_PleaseWaitDialog::CQB_PleaseWaitDialog(std::shared_ptr<CQB_ProgressLink> link,
                                           const CQB_ProgressParams& params)
    : link_(std::move(link)),
      marquee_(params.marquee),
      range_low_(params.range_low),
      range_high_(params.range_high),
      message_(params.message) {}

bool CQB_PleaseWaitDialog::BindControls() {
    if (text_.AttachToDialogItem(kPleaseWaitText, GetHwnd(), DialogNumber())) {
        AddControl(&text_);
    }
    if (bar_.AttachToDialogItem(kPleaseWaitBar, GetHwnd(), DialogNumber())) {
        AddControl(&bar_);
    }
    if (cancel_.AttachToDialogItem(IDCANCEL, GetHwnd(), DialogNumber())) {
        AddControl(&cancel_);
    }
    return true;
}

bool CQB_PleaseWaitDialog::InitControls() {
    text_.SetText(L"");
    if (marquee_) {
        bar_.SetMarquee(true, 50);
    } else {
        bar_.SetMarquee(false);
        bar_.SetRange(range_low_, range_high_);
        bar_.SetPos(0);
    }
    if (!message_.IsEmpty()) {
        text_.SetText(message_.c_str());
    }
    cancel_.Enable(cancel_enabled_);
    return true;
}

bool CQB_PleaseWaitDialog::OnInitDialog() {
    BindControls();
    InitControls();
    bool close_now = false;
    {
        std::lock_guard<std::mutex> lock(link_->mutex);
        link_->window = GetHwnd();
        link_->phase = CQB_ProgressLink::Phase::Shown;
        close_now = link_->close_pending;
    }
    link_->changed.notify_all();
    // The job ended (or never started) before the window existed: it closes at once.
    if (close_now) {
        PostMessageW(GetHwnd(), kEnd, IDOK, 0);
    }
    return true;
}

void CQB_PleaseWaitDialog::forget_window() {
    {
        std::lock_guard<std::mutex> lock(link_->mutex);
        link_->window = HWND();
        link_->phase = CQB_ProgressLink::Phase::Gone;
    }
    link_->changed.notify_all();
}

void CQB_PleaseWaitDialog::EndWithResult(int result) {
    forget_window();
    EndDialog(result);
}

void CQB_PleaseWaitDialog::EnableCancel(bool enable) {
    cancel_enabled_ = enable;
    link_->cancelled = false;
    cancel_.Enable(enable);
}

void CQB_PleaseWaitDialog::SetRange(int low, int high) {
    range_low_ = low;
    range_high_ = high;
    bar_.SetRange(low, high);
}

void CQB_PleaseWaitDialog::SetPosition(int position) {
    int previous = bar_.SetPos(position);
    if (previous != 0) {
        bar_.Invalidate();
    }
}

void CQB_PleaseWaitDialog::SetMarquee(bool marquee) {
    marquee_ = marquee ? 1 : 0;
    bar_.SetMarquee(marquee, 50);
}

bool CQB_PleaseWaitDialog::OnCommand(int command_id, MSG*) {
    if (command_id != IDCANCEL) {
        return false;
    }
    // Esc arrives as the same command; a disabled Cancel button refuses it too.
    if (!cancel_.IsEnabled()) {
        return true;
    }
    link_->cancelled = true;
    cancel_.Enable(false);
    if (link_->on_cancel) {
        link_->on_cancel();
    }
    if (close_on_cancel_) {
        EndWithResult(IDCANCEL);
    }
    return true;
}

bool CQB_PleaseWaitDialog::OnClose() {
    return OnCommand(IDCANCEL, nullptr);
}

bool CQB_PleaseWaitDialog::OnDestroy() {
    forget_window();
    return false;
}

bool CQB_PleaseWaitDialog::OnMessage(MSG* msg) {
    LRESULT result = 0;
    switch (msg->message) {
        case kEnd:
            EndWithResult(static_cast<int>(msg->wParam));
            return true;
        case kSetCloseOnCancel:
            SetCloseOnCancel(msg->wParam != 0);
            break;
        case kEnableCancel:
            EnableCancel(msg->wParam != 0);
            break;
        case kSetRange:
            SetRange(static_cast<int>(msg->wParam), static_cast<int>(msg->lParam));
            break;
        case kGetPosition:
            result = GetPosition();
            break;
        case kSetPosition:
            SetPosition(static_cast<int>(msg->wParam));
            break;
        case kSetMarquee:
            SetMarquee(msg->wParam != 0);
            break;
        default:
            return false;
    }
    SetWindowLongPtrW(msg->hwnd, DWLP_MSGRESULT, result);
    return true;
}

CQB_ProgressHUD::CQB_ProgressHUD(std::unique_ptr<CQB_ProgressParams> params)
    : params_(params ? std::move(params) : std::make_unique<CQB_ProgressParams>()),
      link_(std::make_shared<CQB_ProgressLink>()) {}

CQB_ProgressHUD::~CQB_ProgressHUD() = default;

std::unique_ptr<CQB_ProgressHUD> CQB_ProgressHUD::Over(::win::HWND parent, const wchar_t* message) {
    auto params = std::make_unique<CQB_ProgressParams>();
    params->parent = parent;
    if (message != nullptr) {
        params->message.Set(message);
    }
    return std::make_unique<CQB_ProgressHUD>(std::move(params));
}

bool CQB_ProgressHUD::Show() {
    {
        std::lock_guard<std::mutex> lock(link_->mutex);
        link_->phase = CQB_ProgressLink::Phase::NotShown;
    }
    link_->cancelled = false;
    dialog_ = std::make_unique<CQB_PleaseWaitDialog>(link_, *params_);
    dialog_->SetCloseOnCancel(close_on_cancel_);
    if (cancel_enabled_) {
        dialog_->EnableCancel(true);
    }
    dialog_->DoModal(nullptr, MAKEINTRESOURCEW(kPleaseWaitDialog), params_->parent,
                     kPleaseWaitDialog);
    {
        std::lock_guard<std::mutex> lock(link_->mutex);
        link_->window = HWND();
        link_->phase = CQB_ProgressLink::Phase::Gone;
        link_->close_pending = false;
    }
    link_->changed.notify_all();
    dialog_.reset();
    return true;
}

void CQB_ProgressHUD::Close() {
    HWND window;
    {
        std::lock_guard<std::mutex> lock(link_->mutex);
        if (link_->phase == CQB_ProgressLink::Phase::NotShown) {
            link_->close_pending = true;
            return;
        }
        window = link_->window;
    }
    if (window) {
        PostMessageW(window, CQB_PleaseWaitDialog::kEnd, IDOK, 0);
    }
}

LRESULT CQB_ProgressHUD::send(UINT message, WPARAM wparam, LPARAM lparam) {
    HWND window;
    {
        std::lock_guard<std::mutex> lock(link_->mutex);
        window = link_->window;
    }
    // A window that went meanwhile fails the send cleanly: handles are never reused.
    return window ? SendMessageW(window, message, wparam, lparam) : 0;
}

void CQB_ProgressHUD::SetRange(int low, int high) {
    params_->range_low = low;
    params_->range_high = high;
    send(CQB_PleaseWaitDialog::kSetRange, static_cast<WPARAM>(low), high);
}

void CQB_ProgressHUD::SetPosition(int position) {
    send(CQB_PleaseWaitDialog::kSetPosition, static_cast<WPARAM>(position), 0);
}

int CQB_ProgressHUD::GetPosition() {
    return static_cast<int>(send(CQB_PleaseWaitDialog::kGetPosition, 0, 0));
}

void CQB_ProgressHUD::EnableCancel(bool enable) {
    cancel_enabled_ = enable;
    link_->cancelled = false;
    send(CQB_PleaseWaitDialog::kEnableCancel, enable ? 1 : 0, 0);
}

void CQB_ProgressHUD::SetCloseOnCancel(bool close) {
    close_on_cancel_ = close;
    send(CQB_PleaseWaitDialog::kSetCloseOnCancel, close ? 1 : 0, 0);
}

bool CQB_ProgressHUD::IsVisible() const {
    HWND window;
    {
        std::lock_guard<std::mutex> lock(link_->mutex);
        window = link_->window;
    }
    return window && IsWindowVisible(window);
}

bool CQB_ProgressHUD::WaitUntilShown(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(link_->mutex);
    link_->changed.wait_for(lock, limit,
                            [&] { return link_->phase != CQB_ProgressLink::Phase::NotShown; });
    return link_->phase == CQB_ProgressLink::Phase::Shown;
}
