// What the windowing layer asks of the host: native peers of top-level windows, waiting, monitors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/web_view.h"
#include "platform/win/win_types.h"

typedef struct _cairo_surface cairo_surface_t;

namespace tarnix::platform {

// A file chooser's request, made from an open, save or folder request record.
struct FileDialogRequest {
    enum class Kind { Open, Save, Folder };
    Kind kind = Kind::Open;
    ::win::HWND owner;
    std::wstring title;
    // (description, patterns such as "*.jpg") in the order offered.
    std::vector<std::pair<std::wstring, std::vector<std::wstring>>> filters;
    int filter_index = 0;  // zero-based; -1 when none is chosen
    std::wstring folder;
    std::wstring file_name;
    bool multiple = false;
    bool must_exist = false;
    bool overwrite_prompt = false;
    // Called with a file the user selects, for a preview pane; may be empty.
    std::function<void(const std::wstring& path)> selection_changed;
    // The caller's preview pane beside the file list (a hidden popup of ours); null without one.
    ::win::HWND pane;
};

struct FileDialogAnswer {
    std::vector<std::wstring> paths;  // full paths, one unless multiple
    int filter_index = 0;             // zero-based
};

// A print dialog's request: the printer and copies chosen come back in the answer.
struct PrintDialogRequest {
    ::win::HWND owner;
    std::wstring printer;
    int copies = 1;
    int from_page = 1;
    int to_page = 1;
    bool setup_only = false;
    // The caller's window for the dialog's custom tab (null: none).
    ::win::HWND custom_tab;
};

struct PrintDialogAnswer {
    std::wstring printer;
    int copies = 1;
    bool to_file = false;
    std::wstring file;
};

struct Monitor {
    ::win::RECT rect;
    ::win::RECT work;
    bool primary = false;
};

enum class WaitResult { Ready, Timeout, Stuck };

// How a top-level stands to the program's other windows, told to the host before it shows: the
// window it stays above (null: none) and whether it is a dialog, run modally or not.
struct PeerOwner {
    ::win::HWND owner;
    bool dialog = false;
    bool modal = false;
};

// A cursor of the program's resources: a 32-bit premultiplied ARGB image and its hot spot.
struct CursorPicture {
    cairo_surface_t* surface = nullptr;
    int hot_x = 0;
    int hot_y = 0;
};

// The picture of a cursor loaded from a program's resources; false for a standard cursor.
bool cursor_picture(::win::HCURSOR cursor, CursorPicture* picture);
// Drops the cursor pictures a resource module gave; its cursors show nothing afterwards.
void forget_module_cursors(::win::HINSTANCE module);

class Backend {
public:
    virtual ~Backend() = default;

    // Native peers exist for top-level and popup windows; child windows are ours alone, but for
    // web views below.
    virtual void create_peer(::win::HWND hwnd) {}
    virtual void destroy_peer(::win::HWND hwnd) {}
    virtual void show_peer(::win::HWND hwnd, bool visible) {}
    virtual void maximize_peer(::win::HWND hwnd, bool maximized) {}
    virtual void move_peer(::win::HWND hwnd, const ::win::RECT& window_rect) {}
    virtual void set_peer_title(::win::HWND hwnd, const std::wstring& title) {}
    virtual void set_peer_owner(::win::HWND hwnd, const PeerOwner& owner) {}
    // The one native child: a web view inside the top-level window, placed and shown by its
    // host window (web_view.h). Null when the backend has none.
    virtual std::unique_ptr<WebView> create_web_view(::win::HWND top) { return nullptr; }
    // The top-level's backing surface changed inside dirty (client coordinates).
    virtual void present(::win::HWND hwnd, const ::win::RECT& dirty) {}

    virtual std::vector<Monitor> monitors() const;
    // Which of monitors() the host shows the top-level on; none when the host cannot tell (a
    // window it has no native peer for), and the layer then goes by the window's rectangle.
    virtual std::optional<std::size_t> monitor_of(::win::HWND top) const { return std::nullopt; }
    // Shows a cursor over the top-level window: a standard one (its IDC_ number), or the
    // program's own picture when `picture` is given.
    virtual void set_cursor(::win::HWND top, int standard_cursor, const CursorPicture* picture) {}
    // Sounds the alert of a message-box icon type (MB_ICON... or MB_OK).
    virtual void beep(unsigned type) {}

    // Called on a thread whose queue is empty: waits until has_work() turns true, until the
    // clock reaches deadline_ms (when given), or answers Stuck when neither can ever happen.
    // Input for the thread is fed into the queue from inside this call.
    virtual WaitResult wait(std::optional<std::uint64_t> deadline_ms) = 0;
    // Called from any thread after work arrived for a thread that may be waiting.
    virtual void wake() {}
    // Called by PeekMessage: handles what the host has ready without blocking.
    virtual void poll() {}

    // The process placed new clipboard contents (clipboard_offers() tells them).
    virtual void clipboard_claimed() {}
    // The bytes another program offers under a target; false when it gives none.
    virtual bool clipboard_fetch(const std::string& target, std::vector<std::uint8_t>& bytes) {
        return false;
    }
    // Whether files dropped on the top-level window reach it (WM_DROPFILES).
    virtual void accept_drops(::win::HWND top, bool accept) {}
    // Runs a file chooser modally; false when cancelled or when there is none.
    virtual bool run_file_dialog(const FileDialogRequest& request, FileDialogAnswer& answer) {
        return false;
    }
    // A scripted user of the file dialogs, on a screen too: while one is set it answers every
    // request (false cancels) in place of the host's chooser.
    using FileResponder = std::function<bool(const FileDialogRequest&, FileDialogAnswer&)>;
    void set_file_responder(FileResponder responder) { file_responder_ = std::move(responder); }
    // Runs the print dialog modally; false when cancelled or when there is none.
    virtual bool run_print_dialog(const PrintDialogRequest& request, PrintDialogAnswer& answer) {
        return false;
    }
    // The top-level's layered picture changed (layered_picture() in layered.h). True when the
    // host shows it with per-pixel alpha; false lets the layer lay it opaque over the face
    // colour in the backing surface.
    virtual bool present_layered(::win::HWND top) { return false; }
    // What the screen shows of the top-level's client area and bars once its pending drawing
    // reached the screen, as an RGB24 surface the caller destroys; null when the backend has
    // no screen (the backing surface is then the picture).
    virtual cairo_surface_t* shown_picture(::win::HWND top) { return nullptr; }

protected:
    FileResponder file_responder_;
};

// The backend in use; a plain waiting one when none was installed.
Backend& backend();
// Installs the backend for the process (destroys the previous one); nullptr restores the plain one.
void set_backend(std::unique_ptr<Backend> backend);

}  // namespace tarnix::platform

namespace tarnix::platform {

// For backends: whether the calling thread has a message, a paint or a due timer waiting.
bool thread_has_work();
// For backends: blocks the calling thread until it has work or real_timeout_ms passed
// (negative: no limit). Answers whether it has work.
bool wait_for_work(long real_timeout_ms);
// For backends: wait_for_work until the clock's deadline_ms (none: no limit). Under a manual
// clock the deadline never arrives by itself, so the wait has no limit either.
WaitResult wait_for_work_until(std::optional<std::uint64_t> deadline_ms);

}  // namespace tarnix::platform
