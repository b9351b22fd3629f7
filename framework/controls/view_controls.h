// The scroll view and its content, slider, split bar, link, stepper, tab control, text view,
// tooltip and cursor holder.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <utility>

#include "core/system/event.h"
#include "framework/controls/controls.h"
#include "framework/controls/scroll_controls.h"

class CQB_ControlScrollViewContent;

// Shows a content control through two scroll bars.
class CQB_ControlScrollView : public CQB_Control {
public:
    bool Show(bool show) override;
    void GetContentSize(int* width, int* height) const override;
    void OnScroll() override;

    virtual void SetContent(CQB_ControlScrollViewContent* content) { content_ = content; }
    virtual bool GetContentClientRect(::win::RECT* out) const;
    virtual void GetScrollRange(int* max_x, int* max_y) const;
    virtual void SetScrollPos(int x, int y);
    virtual void OnScrollBarsMoved();
    virtual void Reserved() {}
    virtual void GetScrollPos(int* x, int* y) const;
    // Hands a scroll position to the content (CQB_ControlScrollViewContent::SetScrollPosition).
    virtual void ForwardToContent(int x, int y);
    virtual void UpdateScrollBars(int x, int y);

    void SetScrollBars(CQB_ControlScrollBar* horizontal, CQB_ControlScrollBar* vertical) {
        horizontal_ = horizontal;
        vertical_ = vertical;
    }
    void SetVerticalUnit(int unit) { unit_ = unit > 0 ? unit : 1; }
    void SetNoUnitCounting(bool off) { no_unit_counting_ = off; }
    int StoredX() const { return stored_x_; }
    int StoredY() const { return stored_y_; }

private:
    // Stores the position clamped into the scroll range and moves the bars there (setting
    // their ranges first where asked).
    void move_bars(int x, int y, bool set_ranges);

    CQB_ControlScrollViewContent* content_ = nullptr;
    CQB_ControlScrollBar* vertical_ = nullptr;
    CQB_ControlScrollBar* horizontal_ = nullptr;
    int unit_ = 1;
    int stored_x_ = 0;
    int stored_y_ = 0;
    bool stored_current_ = false;
    bool no_unit_counting_ = false;
};

class CQB_ControlScrollViewContent : public CQB_Control {
public:
    virtual void AttachToScrollView(CQB_ControlScrollView* view);
    virtual bool GetViewRect(::win::RECT* out) const;
    virtual void GetScrollPos(int* x, int* y) const;
    // Subclasses redraw for the new scroll position (presenting it when asked).
    virtual void UpdateView(bool present) {}
    // A new scroll position for the content: the view's bars follow it.
    virtual void SetScrollPosition(int x, int y);
    void GetScrollPosition(int* x, int* y) const { GetScrollPos(x, y); }
    // The vertical position, never negative: the first row shown where the view counts rows.
    int GetScrollRow() const;
    CQB_ControlScrollView* View() const { return view_; }

private:
    CQB_ControlScrollView* view_ = nullptr;
};

class CQB_ControlSlider : public CQB_Control {
public:
    bool CreateWithText(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                        const wchar_t* text) override;
    bool OnAttached() override;
    void Invalidate() override {}
    bool HandleScrollMessage(::win::UINT message, ::win::WPARAM wparam) override;
    void SlideBy(int delta);
    int GetPos() const;
    void SetPos(int position);
    void SetRange(int low, int high);
    TQB_Event<int>& PositionEvent() { return position_event_; }

private:
    int setting1_ = 0;
    int setting2_ = 1;
    int setting3_ = 0;
    TQB_Event<int> position_event_;
};

class CQB_ControlSplitBar : public CQB_Control {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROLSPLITBAR";

    explicit CQB_ControlSplitBar(int orientation);
    bool OnAttached() override;
    virtual bool Create(const CQB_Rect& rect, ::win::HWND parent);
    virtual bool Reserved() { return false; }
    virtual bool OnLButtonDown(int x, int y);
    bool OnButtonDown(int x, int y) { return OnLButtonDown(x, y); }
    virtual bool OnMouseMove(int x, int y, ::win::WPARAM keys);
    virtual bool OnMouseLeave();
    virtual bool OnLButtonUp(int x, int y);
    virtual void Hook1() {}
    virtual void OnDrag(int x, int y, ::win::WPARAM keys) {}
    virtual void Hook2() {}
    virtual void OnPaint(::win::HDC dc);

    bool IsDragging() const { return dragging_; }
    int Orientation() const { return orientation_; }

private:
    static ::win::LRESULT Proc(::win::HWND hwnd, ::win::UINT message, ::win::WPARAM wparam,
                               ::win::LPARAM lparam);
    int thickness_ = 8;
    bool dragging_ = false;
    int orientation_;
    int drag_x_ = 0;
    int drag_y_ = 0;
};

class CQB_ControlStaticLink : public CQB_ControlStaticText {
public:
    // Opens an address; the desktop's URI handler unless a test put another in.
    using Opener = std::function<bool(const std::wstring&)>;

    ~CQB_ControlStaticLink() override;
    bool OnAttached() override;
    bool SetUrl(const wchar_t* url);
    const std::wstring& Url() const { return url_; }
    void Click();
    TQB_Event<CQB_ControlStaticLink*>& LinkEvent() { return link_event_; }

    static void SetOpener(Opener opener);
    // Only web and mail addresses may be opened.
    static bool IsOpenableAddress(const std::wstring& url);

private:
    static ::win::LRESULT Proc(::win::HWND hwnd, ::win::UINT message, ::win::WPARAM wparam,
                               ::win::LPARAM lparam);
    void paint(::win::HDC dc);

    TQB_Event<CQB_ControlStaticLink*> link_event_;
    ::win::WNDPROC previous_proc_ = nullptr;
    std::wstring url_;
    ::win::HCURSOR cursor_;
};

class CQB_ControlStepper : public CQB_Control {
public:
    ~CQB_ControlStepper() override;
    bool OnAttached() override;
    virtual bool OnNotify(int id, void* header);
    int LastDirection() const { return direction_; }
    TQB_Event<CQB_ControlStepper*>& StepEvent() { return step_event_; }

private:
    void step(int direction);
    TQB_Event<CQB_ControlStepper*> step_event_;
    int direction_ = 0;
};

class CQB_ControlTab : public CQB_Control {
public:
    CQB_ControlTab();
    ~CQB_ControlTab() override;
    int AddPage(CQB_Dialog* dialog, unsigned caption_id);
    int AddPageWindow(::win::HWND window, unsigned caption_id);
    bool SelectTab(int index);
    int GetSelection() const;
    TQB_Event<CQB_ControlTab&>& PageEvent() { return page_event_; }

private:
    int add(::win::HWND page, const std::wstring& caption);
    TQB_Event<CQB_ControlTab&> page_event_;
};

// A dialog item that shows one icon; the control owns the icon and destroys it with itself.
class CQB_ControlSegmentedView : public CQB_Control {
public:
    CQB_ControlSegmentedView() = default;
    ~CQB_ControlSegmentedView() override;
    // Takes the icon (null clears it); the previous one is destroyed.
    void SetIcon(::win::HICON icon);
    ::win::HICON GetIcon() const { return icon_; }

private:
    ::win::HICON icon_ = nullptr;
};

class CQB_ControlTextViewBox : public CQB_Control {
public:
    bool OnAttached() override;
    bool Enable(bool enable) override;
    bool Show(bool show) override;
    bool GetText(std::wstring* out) const;
};

class CQB_ToolTip {
public:
    CQB_ToolTip() = default;
    ~CQB_ToolTip();
    CQB_ToolTip(const CQB_ToolTip&) = delete;
    CQB_ToolTip& operator=(const CQB_ToolTip&) = delete;
    bool Create(::win::HWND owner);
    // Creates the window unless it exists; true when it does.
    bool CreateOnce(::win::HWND owner) { return hwnd_ || Create(owner); }
    bool AddTool(::win::HWND tool, const wchar_t* text);
    bool AddToolFromResource(::win::HWND tool, unsigned text_id);
    // Each control's tip from the string table; a control without a window gets none.
    void AddToolsFromResource(std::span<const std::pair<CQB_Control*, unsigned>> tips);
    ::win::HWND GetHwnd() const { return hwnd_; }

private:
    ::win::HWND hwnd_;
};

// A cursor kept by a canvas tool: a program cursor resource or a loaded handle.
class CQB_ControlCursor {
public:
    void Apply() const;
    void SetResourceId(unsigned id) { resource_id_ = id; }
    void ClearResourceId() { resource_id_ = 0; }
    void SetHandle(::win::HCURSOR cursor) { cursor_ = cursor; }
    ::win::HCURSOR Handle() const { return cursor_; }

private:
    ::win::HCURSOR cursor_;
    unsigned resource_id_ = 0;
};

// Sets the cursor from a holder's handle when it has one.
void SetCursorIfLoaded(const CQB_ControlCursor& holder);
