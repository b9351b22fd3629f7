// CQB_Control: the base of every control; it binds to a dialog item or creates its own window
// and notifies its dialog with a posted WM_USER + 1 message.
#pragma once

#include <cstdint>

#include "platform/win/win_defs.h"

class CQB_Dialog;

// The framework's rectangle record: the same four integers as RECT.
using CQB_Rect = ::win::RECT;

class CQB_Control {
public:
    // The notification message a control posts to its dialog: code, control window.
    static constexpr ::win::UINT kNotifyMessage = ::win::WM_USER + 1;

    CQB_Control() = default;
    virtual ~CQB_Control();
    CQB_Control(const CQB_Control&) = delete;
    CQB_Control& operator=(const CQB_Control&) = delete;

    virtual int GetKindCode() const { return 0; }
    virtual bool CreateWithTextId(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                                  unsigned string_id);
    virtual bool CreateWithText(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                                const wchar_t* text);
    virtual bool Create(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect, ::win::DWORD style);
    virtual void OnDialogEnded() {}
    virtual bool AttachToDialogItem(int item_id, ::win::HWND dialog, int dialog_number);
    virtual bool DetachWindow();
    virtual bool OnAttached() { return true; }
    virtual void SetCapture();
    virtual void ReleaseCapture();
    virtual bool GetWindowRectangle(CQB_Rect* out) const;
    virtual bool GetWindowRect(::win::RECT* out) const;
    virtual void GetPosition(int* x, int* y) const;
    virtual bool SetPosition(int x, int y);
    virtual int GetX() const;
    virtual bool SetX(int x);
    virtual int GetY() const;
    virtual bool SetY(int y);
    virtual bool GetSize(int* width, int* height) const;
    virtual bool SetSize(int width, int height);
    virtual int GetWidth() const;
    virtual bool SetWidth(int width);
    virtual int GetHeight() const;
    virtual bool SetHeight(int height);
    virtual bool Update();
    virtual bool Enable(bool enable);
    virtual bool IsEnabled() const;
    virtual bool Show(bool show);
    virtual bool IsVisible() const;
    virtual bool HasVisibleStyle() const;
    virtual bool GetClientRect(::win::RECT* out) const;
    virtual bool GetClientRectangle(CQB_Rect* out) const;
    virtual bool GetScreenRectangle(CQB_Rect* out) const { return GetWindowRectangle(out); }
    virtual bool GetScreenRect(::win::RECT* out) const { return GetWindowRect(out); }
    virtual bool GetRectInParent(CQB_Rect* out) const;
    virtual bool SetRect(const CQB_Rect& rect);
    virtual bool GetCursorPosD(double* x, double* y) const;
    virtual bool GetCursorPosXY(int* x, int* y) const;
    virtual bool GetCursorPosClient(::win::POINT* out) const;
    virtual void GetContentSize(int* width, int* height) const;
    virtual void OnScroll() {}
    virtual bool OnSetFocus() { return false; }
    // Posts the notification to the parent, so the dialog sees it after the current message.
    virtual bool Notify(std::uintptr_t code);
    virtual int GetDefaultHeight() const { return 16; }
    virtual int GetHorizontalSpacing() const { return 8; }
    virtual int GetVerticalSpacing() const { return 8; }
    virtual bool IsUnderCursor() const;
    virtual void Invalidate();
    // Scroll messages the dialog hands to the control whose window sent them.
    virtual bool HandleScrollMessage(::win::UINT message, ::win::WPARAM wparam) { return false; }

    // Invalidates the whole client area with erase; drawn controls override it to draw at once.
    virtual void Repaint();

    bool FinishCreate(CQB_Dialog* dialog, int item_id);
    // The names the program's windows use for detaching and for the top edge.
    bool Detach() { return DetachWindow(); }
    int GetTop() const { return GetY(); }
    bool SetTextFromResource(unsigned string_id);
    bool SetText(const wchar_t* text);

    ::win::HWND GetHwnd() const { return hwnd_; }
    ::win::HWND GetParentHwnd() const { return parent_; }
    int GetItemId() const { return item_id_; }
    int GetDialogNumber() const { return dialog_number_; }
    bool OwnsWindow() const { return owns_window_; }
    ::win::DWORD LastError() const { return last_error_; }

    // The control object a window carries in its user data, or null.
    static CQB_Control* FromHandle(::win::HWND hwnd);

protected:
    // Creates a child window of a system class inside the dialog: the pattern every
    // subclass's creating operation follows.
    bool create_child(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                      const wchar_t* class_name, const wchar_t* text, ::win::DWORD style);
    // Stores the object in the window's user data.
    void bind_user_data();
    // Routes the window's messages through `proc`, once; `previous` keeps the window's own
    // procedure for the messages `proc` passes on.
    void subclass(::win::WNDPROC proc, ::win::WNDPROC& previous);
    // Gives the window back the procedure `previous` kept, while the window still exists.
    void unsubclass(::win::WNDPROC& previous);
    // Creates the control's own window of a class the control registered (the object is the
    // creation parameter) as a child of `parent`, and takes it as its window; false with the
    // error kept when it cannot.
    bool create_own_window(::win::HWND parent, int item_id, const CQB_Rect& rect,
                           const wchar_t* class_name, ::win::DWORD ex_style = 0);

    ::win::DWORD last_error_ = 0;
    int item_id_ = 0;
    int dialog_number_ = 0;
    ::win::HWND hwnd_;
    ::win::HWND parent_;
    bool owns_window_ = false;
};
