// CQB_Dialog: the base of every dialog, pane and main window, bound to its window through the
// framework's one dialog procedure.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/system/event.h"
#include "platform/win/win_defs.h"

class CQB_Control;
class CQB_FilePath;
class CQB_DialogWorkerThreadParams;

namespace win {
struct MINMAXINFO;
struct DRAWITEMSTRUCT;
struct NMHDR;
}  // namespace win

// The framework's rectangle record: the same four integers as RECT.
using CQB_Rect = ::win::RECT;

class CQB_Dialog {
public:
    using ClosedHandler = std::function<void(CQB_Dialog*)>;

    CQB_Dialog();
    virtual ~CQB_Dialog();
    CQB_Dialog(const CQB_Dialog&) = delete;
    CQB_Dialog& operator=(const CQB_Dialog&) = delete;

    virtual void ReleaseWindow() { keep_window_ = true; }
    virtual bool IsMarked() const { return marked_; }

    // Modal run from a template built in memory: an empty dialog of the given pixel rectangle.
    virtual ::win::INT_PTR DoModalIndirect(void* module_record, const ::win::RECT& rect,
                                           ::win::HWND owner, ::win::DWORD style,
                                           ::win::DWORD ex_style, ClosedHandler handler = {});
    // Modal run from a dialog resource: the value given to EndDialog, or -1 when neither the
    // language pack nor the program's own module holds the template.
    virtual ::win::INT_PTR DoModal(void* module_record, ::win::LPCWSTR template_name,
                                   ::win::HWND owner, int dialog_number,
                                   ClosedHandler handler = {});
    virtual bool CreateModelessTopLevel(void* module_record, ::win::LPCWSTR template_name,
                                        ::win::HWND ignored, int dialog_number);
    virtual bool CreateModelessChild(void* module_record, ::win::LPCWSTR template_name,
                                     ::win::HWND ignored, const CQB_Rect* rect, CQB_Dialog* parent,
                                     int dialog_number, bool keep_parent);
    virtual bool CreateModelessInParent(void* module_record, ::win::LPCWSTR template_name,
                                        ::win::HWND ignored, const CQB_Rect* rect,
                                        CQB_Dialog* parent, void* ignored2, int dialog_number);
    virtual bool EmbedChildDialog(CQB_Dialog* child, const CQB_Rect* rect);
    virtual bool UnembedAndHide();

    // Called first for every message of a bound window; true consumes it.
    virtual bool OnMessage(::win::MSG* msg) { return false; }
    virtual bool BindControls() { return true; }
    virtual bool InitControls() { return true; }
    virtual void LoadValues() {}
    virtual bool StoreValues() { return true; }
    virtual bool OnInitDialog() { return true; }
    virtual bool OnDestroy() { return false; }
    virtual bool OnClose();
    virtual bool OnPaint(::win::MSG* msg) { return false; }
    virtual bool Redraw() { return false; }
    virtual bool OnEraseBackground(::win::HDC dc) { return false; }
    virtual ::win::HBRUSH OnCtlColorStatic(::win::HDC dc, ::win::HWND control) { return {}; }
    virtual ::win::HBRUSH OnCtlColorButton(::win::HDC dc, ::win::HWND control) { return {}; }
    virtual void OnGetMinMaxInfo(::win::MINMAXINFO* info);
    virtual bool OnCommand(int command_id, ::win::MSG* msg) { return false; }
    virtual bool OnActivate(bool active) { return false; }
    virtual bool OnFocus(bool gained) { return false; }
    virtual bool OnSize(unsigned width, unsigned height) { return false; }
    virtual bool OnMoving(::win::RECT* rect, int edge) { return false; }
    virtual bool OnMove(unsigned x, unsigned y) { return false; }
    virtual bool OnHScroll(::win::WPARAM wparam, ::win::HWND scroll_bar) { return false; }
    virtual bool OnVScroll(::win::WPARAM wparam, ::win::HWND scroll_bar) { return false; }
    virtual bool OnShowWindow(bool shown) { return false; }
    virtual bool OnNotify(int control_id, void* header) { return false; }
    virtual bool OnDrawItem(int control_id, ::win::DRAWITEMSTRUCT* item) { return false; }
    virtual bool OnLButtonDblClk(int x, int y, ::win::WPARAM keys) { return false; }
    virtual bool OnLButtonDown(int x, int y, ::win::WPARAM keys) { return false; }
    virtual bool OnLButtonUp(int x, int y, ::win::WPARAM keys) { return false; }
    virtual bool OnRButtonDown(int x, int y, ::win::WPARAM keys) { return false; }
    virtual bool OnRButtonUp(int x, int y, ::win::WPARAM keys) { return false; }
    virtual bool OnMouseMove(int x, int y, ::win::WPARAM keys) { return false; }
    virtual bool OnMouseWheel(int delta, ::win::MSG* msg) { return false; }
    virtual void OnDropFile(const CQB_FilePath& path, int x, int y) {}
    // Hands the dropped files to OnDropFile one by one, sorted by name without regard to case.
    virtual bool OnDropFiles(void* drop);
    virtual bool OnStepperStep(int control_id, int direction) { return false; }
    virtual bool OnKeyDown(::win::MSG* msg) { return false; }
    virtual bool OnKeyUp(::win::MSG* msg) { return false; }
    virtual bool OnHotKey(::win::MSG* msg) { return false; }
    // A control's notification: a code (WM_USER + 1) or, when an edit or combo box lost the
    // focus, the window that has it now; the control's window tells which control it was.
    virtual bool OnControlNotify(std::uintptr_t code, ::win::HWND control) { return false; }
    virtual bool GetCursorPosClient(::win::POINT* point);
    virtual ::win::HWND GetHwnd() const { return hwnd_; }
    virtual void AttachWindow(::win::HWND hwnd, bool keep_window);
    virtual ::win::HWND* GetHwndPtr() { return &hwnd_; }
    virtual ::win::HWND GetOwner() const { return owner_; }
    virtual bool Validate() { return true; }
    // Runs the record's work on a worker thread; see dialog_worker.h.
    virtual std::intptr_t RunWorkerThread(CQB_DialogWorkerThreadParams* params);
    virtual void WaitUntilVisible() {}
    virtual void WorkerThreadRun(CQB_DialogWorkerThreadParams* params) {}
    virtual std::intptr_t WorkerThreadDone(CQB_DialogWorkerThreadParams* params) { return 0; }

    // The parent window of the modeless creation, also stored as owner.
    bool CreateModeless(void* module_record, ::win::LPCWSTR template_name, ::win::HWND owner,
                        int dialog_number);
    bool CreateModelessById(void* module_record, int template_id, ::win::HWND parent,
                            int dialog_number);
    void EndDialog(::win::INT_PTR result);
    void AddControl(CQB_Control* control);
    // Attaches the control to this dialog's item and adds it to the dialog's controls; false,
    // adding nothing, when the item has no window.
    bool AttachControl(CQB_Control& control, int item);
    bool SetTextFromResource(unsigned string_id);
    bool DestroyOwnWindow();
    bool HideIfTopLevel();

    // Takes files dropped from the desktop (WM_DROPFILES); true.
    bool EnableFileDrop();
    // Moves the dialog to the middle of the window's client area, or of the screen.
    void CenterOnWindow(::win::HWND window);
    // With bit 0 of flags, a rectangle on no monitor is first pulled into the primary monitor's
    // work area (the caller's rectangle changes); then the window takes the rectangle.
    void SetPlacement(::win::RECT* rect, unsigned flags);
    void GetPlacement(::win::RECT* rect);
    void GetSize(int* width, int* height);
    void GetRectInParent(::win::RECT* rect);
    void SetX(int x);
    void SetWidth(int width);
    void SetHeight(int height);

    TQB_Event<CQB_Dialog*>& ClosedEvent() { return *closed_event_; }
    const std::vector<CQB_Control*>& Controls() const { return controls_; }
    void SetAccelerators(::win::HACCEL table) { accelerators_ = table; }
    void SetBackgroundBrush(::win::HBRUSH brush) { background_ = brush; }
    void SetMinTrackSize(int width, int height) {
        min_track_width_ = width;
        min_track_height_ = height;
    }
    bool IsRunningModally() const { return running_modally_; }
    bool IsEnded() const { return ended_; }
    bool IsCreatedModeless() const { return created_modeless_; }
    ::win::INT_PTR EndResult() const { return end_result_; }
    int DialogNumber() const { return dialog_number_; }

    static ::win::INT_PTR DialogProc(::win::HWND hwnd, ::win::UINT message, ::win::WPARAM wparam,
                                     ::win::LPARAM lparam);
    static ::win::LRESULT AcceleratorHookProc(int code, ::win::WPARAM wparam, ::win::LPARAM lparam);
    // The dialog bound to a window, or null.
    static CQB_Dialog* FromHandle(::win::HWND hwnd);
    // Ends every dialog running modally as Cancel, the innermost first: its Cancel command, else
    // its close box, else its run ends with IDCANCEL. `then` runs as the outermost of those runs
    // returns from DoModal, before its caller goes on, so it posts what must wait for the
    // callers to let go of their dialogs. False, `then` dropped, when no dialog runs modally.
    static bool CancelModalRuns(std::function<void()> then);

    // The language pack's resource module, tried before the program's own; null for none.
    static void SetLanguageModule(::win::HINSTANCE module);
    static ::win::HINSTANCE LanguageModule();

protected:
    bool marked_ = false;

private:
    ::win::INT_PTR handle_message(::win::HWND hwnd, ::win::UINT message, ::win::WPARAM wparam,
                                  ::win::LPARAM lparam);
    ::win::HWND create(::win::LPCWSTR template_name, ::win::HWND parent, bool second_attempt);
    void remove_hook();
    void cancel_run();

    std::vector<CQB_Control*> controls_;
    std::unique_ptr<TQB_Event<CQB_Dialog*>> closed_event_;
    ::win::HACCEL accelerators_;
    ::win::HHOOK hook_;
    ::win::HWND hwnd_;
    int min_track_width_ = 0;
    int min_track_height_ = 0;
    bool keep_window_ = false;
    bool running_modally_ = false;
    bool created_modeless_ = false;
    bool ended_ = false;
    ::win::HWND owner_;
    ::win::HBRUSH background_;
    int dialog_number_ = 0;
    ::win::INT_PTR end_result_ = 0;
};

// Enables (flag non-zero) or disables a window; always answers true so an enumeration goes on.
::win::BOOL EnableThreadWindowProc(::win::HWND hwnd, ::win::LPARAM flag);

// Disables the enabled top-level windows of the owner's thread for a modal run and answers
// them; windows that were disabled already are left out, so that the run enables only its own.
std::vector<::win::HWND> DisableThreadWindowsForRun(::win::HWND owner);
// Enables them again; with all of them disabled the run's window had nowhere to give activation
// back, so the owner's top-level window, when it shows, becomes active again.
void EnableWindowsAfterRun(const std::vector<::win::HWND>& disabled,
                           ::win::HWND owner = ::win::HWND());

namespace tarnix::framework {

// The notification code of the WM_COMMAND message OnCommand gets; 0 without one (a call made
// by code rather than by a control).
int command_notification(const ::win::MSG* msg);
// True for a WM_COMMAND carrying `code`, and for a call made by code, which stands for the
// control's own change.
bool is_notification(const ::win::MSG* msg, int code);

}  // namespace tarnix::framework
