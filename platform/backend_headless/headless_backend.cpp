// The headless backend's waiting: idle work first, then other threads, then give up as stuck.
#include "platform/backend_headless/headless_backend.h"

#include "platform/backend_headless/recording_web_view.h"
#include "platform/win/clipboard.h"
#include "platform/win/clock.h"
#include "platform/win/drop.h"

namespace tarnix::platform {

HeadlessBackend::HeadlessBackend() : ui_thread_(std::this_thread::get_id()) {
    Monitor m;
    m.rect = {0, 0, 1280, 1024};
    m.work = m.rect;
    m.primary = true;
    monitors_.push_back(m);
}

WaitResult HeadlessBackend::wait(std::optional<std::uint64_t> deadline_ms) {
    if (std::this_thread::get_id() != ui_thread_) {
        return wait_for_work_until(deadline_ms);
    }
    if (idle_ && idle_()) {
        return WaitResult::Ready;
    }
    long timeout = grace_ms_;
    if (deadline_ms) {
        std::uint64_t now = clock().now_ms();
        if (*deadline_ms <= now) {
            return WaitResult::Ready;
        }
        if (!clock().is_manual()) {
            timeout = static_cast<long>(*deadline_ms - now);
            return wait_for_work(timeout) ? WaitResult::Ready : WaitResult::Timeout;
        }
    }
    if (wait_for_work(timeout)) {
        return WaitResult::Ready;
    }
    if (stuck_) {
        stuck_();
    }
    return WaitResult::Stuck;
}

void HeadlessBackend::inject_clipboard(
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> items) {
    foreign_ = std::move(items);
    std::vector<std::string> targets;
    for (const auto& item : foreign_) {
        targets.push_back(item.first);
    }
    clipboard_taken_by_other(targets);
}

bool HeadlessBackend::clipboard_fetch(const std::string& target, std::vector<std::uint8_t>& bytes) {
    for (const auto& item : foreign_) {
        if (item.first == target) {
            bytes = item.second;
            return true;
        }
    }
    return false;
}

bool HeadlessBackend::accepts_drops(::win::HWND top) const {
    auto it = drop_targets_.find(top.value);
    return it != drop_targets_.end() && it->second;
}

bool HeadlessBackend::inject_drop(::win::HWND top, const std::string& uri_list, ::win::POINT client) {
    return deliver_drop(top, uri_list, client);
}

bool HeadlessBackend::run_file_dialog(const FileDialogRequest& request, FileDialogAnswer& answer) {
    ++file_dialogs_;
    return file_responder_ && file_responder_(request, answer);
}

bool HeadlessBackend::run_print_dialog(const PrintDialogRequest& request,
                                       PrintDialogAnswer& answer) {
    ++print_dialogs_;
    return print_responder_ && print_responder_(request, answer);
}

std::unique_ptr<WebView> HeadlessBackend::create_web_view(::win::HWND top) {
    if (!web_views_) {
        return nullptr;
    }
    ++web_views_made_;
    return std::make_unique<RecordingWebView>(*this);
}

}  // namespace tarnix::platform
