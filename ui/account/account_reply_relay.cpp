#include "ui/account/account_reply_relay.h"

#include "platform/win/message.h"
#include "platform/win/window.h"

namespace tarnix::ui {

AccountReplyRelay::AccountReplyRelay(CQB_VemoOnlineAccountSession& session,
                                     TQB_Event<REQUEST_DATA*>& event, ::win::HWND window,
                                     ::win::UINT message)
    : session_(session), event_(event), shared_(std::make_shared<Shared>()) {
    shared_->window = window;
    shared_->message = message;
    std::lock_guard<std::recursive_mutex> hold(session_.EventLock());
    // One reply a listener: the handler takes itself off when it runs.
    TQB_Event<REQUEST_DATA*>* fired = &event_;
    auto id = std::make_shared<TQB_Event<REQUEST_DATA*>::Id>(0);
    *id = event_.Subscribe([shared = shared_, fired, id](REQUEST_DATA* request) {
        std::lock_guard<std::mutex> keep(shared->lock);
        if (request == nullptr || request != shared->expected) {
            return;
        }
        shared->expected = nullptr;
        fired->Unsubscribe(*id);
        std::unique_ptr<REQUEST_DATA> owned(request);
        if (!shared->window) {
            return;
        }
        shared->replies.push_back(std::move(owned));
        ::win::PostMessageW(shared->window, shared->message, 0, 0);
    });
    id_ = *id;
}

AccountReplyRelay::~AccountReplyRelay() {
    Stop();
}

void AccountReplyRelay::Expect(REQUEST_DATA* request) {
    std::lock_guard<std::mutex> keep(shared_->lock);
    shared_->expected = request;
}

void AccountReplyRelay::Stop() {
    std::lock_guard<std::recursive_mutex> hold(session_.EventLock());
    std::lock_guard<std::mutex> keep(shared_->lock);
    // A request still on its way keeps the handler, which then only frees it.
    if (id_ != 0 && shared_->expected == nullptr) {
        event_.Unsubscribe(id_);
    }
    id_ = 0;
    shared_->window = ::win::HWND();
    shared_->replies.clear();
}

std::unique_ptr<REQUEST_DATA> AccountReplyRelay::Take() {
    std::lock_guard<std::mutex> keep(shared_->lock);
    if (shared_->replies.empty()) {
        return nullptr;
    }
    std::unique_ptr<REQUEST_DATA> request = std::move(shared_->replies.front());
    shared_->replies.pop_front();
    return request;
}

}  // namespace tarnix::ui

namespace tarnix::ui {
namespace {

constexpr const wchar_t* kReplyWindowClass = L"TarnixAccountReplies";

}  // namespace

AccountReplyWindow::AccountReplyWindow(std::function<void()> on_message)
    : on_message_(std::move(on_message)) {
    ::win::WNDCLASSEXW known;
    if (!::win::GetClassInfoExW(::win::HINSTANCE(), kReplyWindowClass, &known)) {
        ::win::WNDCLASSEXW wc;
        wc.lpfnWndProc = &Proc;
        wc.lpszClassName = kReplyWindowClass;
        ::win::RegisterClassExW(&wc);
    }
    hwnd_ = ::win::CreateWindowExW(0, kReplyWindowClass, L"", 0, 0, 0, 0, 0, ::win::HWND_MESSAGE,
                                   ::win::HMENU(), ::win::HINSTANCE(), nullptr);
    if (hwnd_) {
        ::win::SetWindowLongPtrW(hwnd_, ::win::GWLP_USERDATA,
                                 reinterpret_cast<::win::LONG_PTR>(this));
    }
}

AccountReplyWindow::~AccountReplyWindow() {
    if (hwnd_) {
        ::win::SetWindowLongPtrW(hwnd_, ::win::GWLP_USERDATA, 0);
        ::win::DestroyWindow(hwnd_);
    }
}

::win::LRESULT AccountReplyWindow::Proc(::win::HWND hwnd, ::win::UINT message, ::win::WPARAM wparam,
                                        ::win::LPARAM lparam) {
    auto* self =
        reinterpret_cast<AccountReplyWindow*>(::win::GetWindowLongPtrW(hwnd, ::win::GWLP_USERDATA));
    if (message == kMessage && self != nullptr) {
        if (self->on_message_) {
            self->on_message_();
        }
        return 0;
    }
    return ::win::DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace tarnix::ui
