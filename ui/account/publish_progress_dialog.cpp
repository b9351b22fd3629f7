// The progress window of publishing and import runs.
#include "ui/account/publish_progress_dialog.h"

#include <algorithm>
#include <limits>

#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

using namespace ::win;

namespace {

int bar_value(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

CQB_VemoPublishProgressDialogBase::~CQB_VemoPublishProgressDialogBase() {
    std::lock_guard<std::mutex> hold(state_mutex_);
    window_ = HWND();
}

INT_PTR CQB_VemoPublishProgressDialogBase::Run(HWND owner) {
    return DoModal(nullptr, MAKEINTRESOURCEW(kResource), owner, kResource);
}

bool CQB_VemoPublishProgressDialogBase::OnInitDialog() {
    const HWND self = GetHwnd();
    for (CQB_Control* control : {static_cast<CQB_Control*>(&status_),
                                 static_cast<CQB_Control*>(&bar_),
                                 static_cast<CQB_Control*>(&cancel_button_)}) {
        const int id = control == &status_ ? kStatusText
                       : control == &bar_  ? kProgressBar
                                           : kCancelButton;
        if (control->AttachToDialogItem(id, self, kResource)) {
            AddControl(control);
        }
    }
    status_.SetText(L"");
    bar_.SetPos(0);
    cancel_button_.Enable(IsCancelAllowed());
    {
        std::lock_guard<std::mutex> hold(state_mutex_);
        window_ = self;
        text_.clear();
        position_ = 0;
        ended_ = false;
    }
    // A run that finished before its window opened still ends the loop.
    if (IsFinished()) {
        post(kEndFinished);
    }
    return true;
}

bool CQB_VemoPublishProgressDialogBase::OnDestroy() {
    std::lock_guard<std::mutex> hold(state_mutex_);
    window_ = HWND();
    return false;
}

bool CQB_VemoPublishProgressDialogBase::post(UINT message) {
    std::lock_guard<std::mutex> hold(state_mutex_);
    if (!window_) {
        return false;
    }
    PostMessageW(window_, message, 0, 0);
    return true;
}

void CQB_VemoPublishProgressDialogBase::cancel() {
    CQB_VemoPublishProgress::SetCancelState(false);
    cancel_button_.Enable(false);
    SetCancelRequested(true);
    EndWithResult(kCancelled);
}

bool CQB_VemoPublishProgressDialogBase::OnCommand(int command_id, MSG*) {
    // Escape (IDCANCEL) is the button's command too, and as dead as the button while the run
    // may not be cancelled: the window never goes with its worker unaware.
    if (command_id == kCancelButton || command_id == IDCANCEL) {
        if (command_id == kCancelButton || IsCancelAllowed()) {
            cancel();
        }
        return true;
    }
    return false;
}

bool CQB_VemoPublishProgressDialogBase::OnClose() {
    if (IsCancelAllowed()) {
        cancel();
    }
    return true;
}

void CQB_VemoPublishProgressDialogBase::EndWithResult(INT_PTR result) {
    {
        std::lock_guard<std::mutex> hold(state_mutex_);
        if (ended_) {
            return;
        }
        ended_ = true;
        window_ = HWND();
    }
    EndDialog(result);
}

bool CQB_VemoPublishProgressDialogBase::OnMessage(MSG* msg) {
    switch (msg->message) {
        case kShowText: {
            std::wstring text;
            {
                std::lock_guard<std::mutex> hold(state_mutex_);
                text = text_;
            }
            status_.SetText(text.c_str());
            status_.Invalidate();
            UpdateWindow(status_.GetHwnd());
            return true;
        }
        case kShowRange: {
            std::int64_t low = 0;
            std::int64_t high = 0;
            {
                std::lock_guard<std::mutex> hold(state_mutex_);
                low = low_;
                high = high_;
            }
            bar_.SetRange(bar_value(low), bar_value(high));
            bar_.Invalidate();
            return true;
        }
        case kShowPosition: {
            std::int64_t position = 0;
            {
                std::lock_guard<std::mutex> hold(state_mutex_);
                position = position_;
            }
            bar_.SetPos(bar_value(position));
            bar_.Invalidate();
            return true;
        }
        case kEnableCancel:
            cancel_button_.Enable(IsCancelAllowed());
            return true;
        case kEndFinished:
            EndWithResult(kFinished);
            return true;
        default:
            return false;
    }
}

void CQB_VemoPublishProgressDialogBase::SetTextById(std::int32_t string_id) {
    CQB_WString text;
    text.LoadResource(static_cast<unsigned>(string_id));
    SetText(text.c_str());
}

void CQB_VemoPublishProgressDialogBase::SetText(std::wstring_view text) {
    {
        std::lock_guard<std::mutex> hold(state_mutex_);
        text_.assign(text);
    }
    post(kShowText);
}

void CQB_VemoPublishProgressDialogBase::SetRange(std::int64_t low, std::int64_t high) {
    if (high < low) {
        return;
    }
    {
        std::lock_guard<std::mutex> hold(state_mutex_);
        low_ = low;
        high_ = high;
        position_ = std::clamp(position_, low_, high_);
    }
    post(kShowRange);
    post(kShowPosition);
}

std::int64_t CQB_VemoPublishProgressDialogBase::GetPosition() const {
    std::lock_guard<std::mutex> hold(state_mutex_);
    return position_;
}

void CQB_VemoPublishProgressDialogBase::SetPosition(std::int64_t position) {
    {
        std::lock_guard<std::mutex> hold(state_mutex_);
        // As the bar holds it: within its range.
        position_ = std::clamp(position, low_, high_);
    }
    post(kShowPosition);
}

void CQB_VemoPublishProgressDialogBase::StepBy(std::int64_t count) {
    {
        std::lock_guard<std::mutex> hold(state_mutex_);
        std::int64_t moved = 0;
        if (__builtin_add_overflow(position_, count, &moved)) {
            moved = count > 0 ? high_ : low_;
        }
        position_ = std::clamp(moved, low_, high_);
    }
    post(kShowPosition);
}

void CQB_VemoPublishProgressDialogBase::SetCancelState(bool allowed) {
    CQB_VemoPublishProgress::SetCancelState(allowed);
    post(kEnableCancel);
}

void CQB_VemoPublishProgressDialogBase::Finish(bool) {
    post(kEndFinished);
}
