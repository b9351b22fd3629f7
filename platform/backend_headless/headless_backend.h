// A windowing backend without a toolkit: surfaces stay in memory and tests inject the input.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/backend.h"

namespace tarnix::platform {

class HeadlessBackend : public Backend {
public:
    HeadlessBackend();

    // Called on the UI thread when it would block; answers whether it made work (injected
    // input, moved the clock). Tests drive modal loops from here.
    void set_idle_handler(std::function<bool()> handler) { idle_ = std::move(handler); }
    // Called when a wait could never end: nothing queued, no timer and the clock is manual.
    void set_stuck_handler(std::function<void()> handler) { stuck_ = std::move(handler); }
    // How long, in real time, a wait gives other threads to post before it counts as stuck.
    void set_grace_ms(long ms) { grace_ms_ = ms; }
    void set_monitors(std::vector<Monitor> monitors) { monitors_ = std::move(monitors); }

    std::vector<Monitor> monitors() const override { return monitors_; }
    WaitResult wait(std::optional<std::uint64_t> deadline_ms) override;
    void present(::win::HWND hwnd, const ::win::RECT& dirty) override { ++presents_; }
    void beep(unsigned type) override { beeps_.push_back(type); }

    // The clipboard as another program: contents it takes (targets in its order, with their
    // bytes), and what the process offered when it last claimed the clipboard.
    void inject_clipboard(std::vector<std::pair<std::string, std::vector<std::uint8_t>>> items);
    void clipboard_claimed() override { ++claims_; }
    bool clipboard_fetch(const std::string& target, std::vector<std::uint8_t>& bytes) override;
    int clipboard_claims() const { return claims_; }

    // Files dropped from the desktop: posts WM_DROPFILES as the GTK drop target does.
    bool inject_drop(::win::HWND top, const std::string& uri_list, ::win::POINT client);
    void accept_drops(::win::HWND top, bool accept) override { drop_targets_[top.value] = accept; }
    bool accepts_drops(::win::HWND top) const;

    // The scripted user of the print dialog (the file dialogs' is the base's): a responder answers
    // each request (false cancels); without one every dialog is cancelled.
    using PrintResponder = std::function<bool(const PrintDialogRequest&, PrintDialogAnswer&)>;
    void set_print_responder(PrintResponder responder) { print_responder_ = std::move(responder); }
    bool run_file_dialog(const FileDialogRequest& request, FileDialogAnswer& answer) override;
    bool run_print_dialog(const PrintDialogRequest& request, PrintDialogAnswer& answer) override;
    int file_dialogs() const { return file_dialogs_; }
    int print_dialogs() const { return print_dialogs_; }

    // Whether the screen composites: layered windows then keep their alpha.
    void set_composited(bool composited) { composited_ = composited; }
    bool present_layered(::win::HWND top) override {
        ++presents_;
        return composited_;
    }

    // Web views are recording stand-ins (recording_web_view.h); tests reach them through
    // web_view_of(host).
    std::unique_ptr<WebView> create_web_view(::win::HWND top) override;
    int web_views_made() const { return web_views_made_; }
    // A backend built without web views answers none.
    void set_web_views(bool offered) { web_views_ = offered; }
    WebDownloadId next_download_id() { return ++last_download_; }
    void note_cancelled_download(WebDownloadId id) { cancelled_downloads_.push_back(id); }
    // Downloads cancelled, by the client or because their view went, in order.
    const std::vector<WebDownloadId>& cancelled_downloads() const { return cancelled_downloads_; }

    int presents() const { return presents_; }
    // The alerts sounded, by type, in order.
    const std::vector<unsigned>& beeps() const { return beeps_; }

private:
    std::function<bool()> idle_;
    std::function<void()> stuck_;
    long grace_ms_ = 10000;
    std::vector<Monitor> monitors_;
    int presents_ = 0;
    bool composited_ = false;
    std::vector<unsigned> beeps_;
    int claims_ = 0;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> foreign_;
    std::map<std::uint64_t, bool> drop_targets_;
    PrintResponder print_responder_;
    int file_dialogs_ = 0;
    int print_dialogs_ = 0;
    int web_views_made_ = 0;
    bool web_views_ = true;
    WebDownloadId last_download_ = 0;
    std::vector<WebDownloadId> cancelled_downloads_;
    // Only the thread that made the backend is driven by the idle handler; others just wait.
    std::thread::id ui_thread_;
};

}  // namespace tarnix::platform
