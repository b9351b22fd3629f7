// Carries an account request's reply from the worker thread that ran it to a window's thread.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "core/system/event.h"
#include "library/account/account_session.h"
#include "platform/win/win_defs.h"
#include "platform/win/win_types.h"

namespace tarnix::ui {

// One listener on one session event for one request. The event's handler keeps the request and
// posts `message` to the window; the window's thread takes it with Take. Stop ends the listening
// under the session's event lock: a reply that comes later reaches no window and is only freed.
class AccountReplyRelay {
public:
    AccountReplyRelay(CQB_VemoOnlineAccountSession& session, TQB_Event<REQUEST_DATA*>& event,
                      ::win::HWND window, ::win::UINT message);
    ~AccountReplyRelay();
    AccountReplyRelay(const AccountReplyRelay&) = delete;
    AccountReplyRelay& operator=(const AccountReplyRelay&) = delete;

    // The request whose reply is awaited, before it is sent; replies to others are not ours.
    void Expect(REQUEST_DATA* request);
    void Stop();
    // The next request delivered, or null.
    std::unique_ptr<REQUEST_DATA> Take();

private:
    struct Shared {
        std::mutex lock;
        ::win::HWND window;
        ::win::UINT message;
        // Sent and not answered yet.
        REQUEST_DATA* expected = nullptr;
        std::deque<std::unique_ptr<REQUEST_DATA>> replies;
    };

    CQB_VemoOnlineAccountSession& session_;
    TQB_Event<REQUEST_DATA*>& event_;
    std::shared_ptr<Shared> shared_;
    TQB_Event<REQUEST_DATA*>::Id id_ = 0;
};

// A hidden window of the UI thread for relays whose owner has no window: each message posted to
// it runs `on_message` there.
class AccountReplyWindow {
public:
    static constexpr ::win::UINT kMessage = ::win::WM_APP + 0x1D2;

    explicit AccountReplyWindow(std::function<void()> on_message);
    ~AccountReplyWindow();
    AccountReplyWindow(const AccountReplyWindow&) = delete;
    AccountReplyWindow& operator=(const AccountReplyWindow&) = delete;

    ::win::HWND GetHwnd() const { return hwnd_; }

private:
    static ::win::LRESULT Proc(::win::HWND hwnd, ::win::UINT message, ::win::WPARAM wparam,
                               ::win::LPARAM lparam);

    std::function<void()> on_message_;
    ::win::HWND hwnd_;
};

}  // namespace tarnix::ui
