// Drives windows headless in tests: input, pumping, time, modal dialogs, message spies, images.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/clock.h"
#include "platform/win/input.h"
#include "platform/win/win_defs.h"

typedef struct _cairo_surface cairo_surface_t;

namespace tarnix::platform {
class HeadlessBackend;
struct FileDialogRequest;
}

namespace tarnix::test {

// Installs the headless backend and a manual clock for its lifetime; a wait that could never
// end fails the test and ends the loop that waited instead of hanging.
class UiHarness {
public:
    UiHarness();
    ~UiHarness();
    UiHarness(const UiHarness&) = delete;
    UiHarness& operator=(const UiHarness&) = delete;

    platform::ManualClock& clock() { return clock_; }
    platform::HeadlessBackend& backend() { return *backend_; }

    // Handles every message, paint and due timer until none is left. Inside an action it does
    // nothing: the loop that waited (a modal dialog's) handles what the action injected.
    void pump();
    // Moves the clock on (firing the timers that fall due) and pumps.
    void advance(std::uint64_t ms);
    // Handles messages until the predicate holds, giving other threads (a cut's worker) real time
    // to post, at most `limit`; answers the predicate. Unlike pump it also works inside an
    // action, as a nested loop: a test can wait there for a worker while a modal dialog is open.
    bool pump_until(const std::function<bool()>& done,
                    std::chrono::milliseconds limit = std::chrono::seconds(10));

    // Points are in the client coordinates of hwnd.
    void move(::win::HWND hwnd, ::win::POINT at);
    void click(::win::HWND hwnd, ::win::POINT at,
               platform::MouseButton button = platform::MouseButton::Left);
    void double_click(::win::HWND hwnd, ::win::POINT at);
    // A press and a release on their own, for press-and-hold with the manual clock between.
    void press(::win::HWND hwnd, ::win::POINT at,
               platform::MouseButton button = platform::MouseButton::Left);
    void release(::win::HWND hwnd, ::win::POINT at,
                 platform::MouseButton button = platform::MouseButton::Left);
    void drag(::win::HWND hwnd, ::win::POINT from, ::win::POINT to);
    // Clicks the middle of a window.
    void click(::win::HWND hwnd);
    // A key with modifiers held (VK_SHIFT, VK_CONTROL, VK_MENU), down and up.
    void key(int virtual_key, std::vector<int> modifiers = {});
    // Types text: each character as its key with its committed text.
    void type(const std::wstring& text);

    // Queues an action for the next time a window other than the one active now becomes
    // active; it runs inside whatever loop is waiting (a modal dialog, a message box).
    void when_active(std::function<void(::win::HWND active)> action);
    // Queues an action to run the next time the UI thread would wait.
    void when_idle(std::function<void()> action);
    // Runs each step on the next window to become active (a modal dialog): the first when it
    // opens, each other once the input the step before it injected has been handled. With
    // `accept`, windows it refuses (a please-wait window shown first) are passed by.
    using Steps = std::vector<std::function<void(::win::HWND)>>;
    void run_steps(Steps steps, std::function<bool(::win::HWND)> accept = {});
    bool actions_pending() const { return !actions_.empty(); }

    // File dialogs answer `*path`, or are cancelled while it is empty; with `requests`, each
    // request is kept there. Both must outlive every dialog answered.
    void answer_file_dialogs(const std::wstring* path,
                             std::vector<platform::FileDialogRequest>* requests = nullptr);

    // Renders the top-level window of hwnd and crops it to hwnd's client area.
    cairo_surface_t* render(::win::HWND hwnd);  // the caller destroys it
    bool save_png(::win::HWND hwnd, const std::string& path);

private:
    bool on_idle();
    // Handles every queued message; false when the quit message came.
    bool dispatch_queued();
    void start_steps(std::shared_ptr<Steps> steps, std::function<bool(::win::HWND)> accept);
    void run_step(std::shared_ptr<Steps> steps, std::size_t index, ::win::HWND window);

    struct Action {
        ::win::HWND active_when_queued;
        bool wait_for_activation;
        std::function<void(::win::HWND)> run;
    };

    platform::ManualClock clock_;
    platform::HeadlessBackend* backend_;
    std::deque<Action> actions_;
    bool in_action_ = false;
};

// A window's own text (a message box's caption) and the text a message box shows.
std::wstring window_text(::win::HWND hwnd);
std::wstring message_box_text(::win::HWND box);

// Records the messages a window receives (and passes them on).
class MessageSpy {
public:
    explicit MessageSpy(::win::HWND hwnd);
    ~MessageSpy();
    const std::vector<::win::MSG>& messages() const { return messages_; }
    // The message numbers received, in order, keeping only those listed in filter (all when
    // filter is empty).
    std::vector<::win::UINT> numbers(const std::vector<::win::UINT>& filter = {}) const;
    void clear() { messages_.clear(); }

private:
    static ::win::LRESULT proc(::win::HWND, ::win::UINT, ::win::WPARAM, ::win::LPARAM);
    ::win::HWND hwnd_;
    ::win::WNDPROC previous_;
    std::vector<::win::MSG> messages_;
};

}  // namespace tarnix::test
