// Scroll bars, the spin arrows of edit boxes, radio buttons, group boxes and the anchor list
// that keeps a resizable dialog's controls on its edges.
#pragma once

#include <memory>
#include <vector>

#include "core/system/event.h"
#include "framework/controls/control.h"

class CQB_ControlEditBox;

class CQB_ControlGroupBox : public CQB_Control {
public:
    bool CreateWithText(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                        const wchar_t* text) override;
};

class CQB_ControlRadioButton : public CQB_Control {
public:
    ~CQB_ControlRadioButton() override;
    bool CreateWithText(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                        const wchar_t* text) override;
    bool SetIcon(unsigned resource_id);

private:
    ::win::HICON icon_;
};

// The up-down arrows inside an edit box; the box handles their changes.
class CQB_ControlLittleArrows : public CQB_Control {
public:
    explicit CQB_ControlLittleArrows(CQB_ControlEditBox* box) : box_(box) {}
    bool Create();
    CQB_ControlEditBox* Box() const { return box_; }

private:
    CQB_ControlEditBox* box_;
};

class CQB_ControlScrollBar : public CQB_Control {
public:
    ~CQB_ControlScrollBar() override;
    // Flags: 2 without 1 makes a vertical bar, anything else a horizontal one.
    bool CreateWithTextId(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                          unsigned flags) override;
    bool OnAttached() override;
    bool CreateVertical(::win::HWND parent, int id, const CQB_Rect& rect);
    bool HandleScrollMessage(::win::UINT message, ::win::WPARAM wparam) override;

    int GetPos() const;
    bool SetPos(int position);
    void SetRange(int maximum);
    // Moves by delta, clamped into the range; answers the distance moved.
    int ScrollBy(int delta);
    // See the dialog's scroll handling: the code (SB_*) and the window that sent it.
    bool HandleScrollMessage(int code, ::win::HWND window);

    TQB_Event<long>& PositionEvent() { return position_event_; }
    void SetLineStep(int step) { line_step_ = step; }
    void SetPageDivisor(int divisor) { page_divisor_ = divisor > 0 ? divisor : 1; }
    int GetLineStep() const { return line_step_; }
    // The owner's coarse step (the page step of its layout), not the thumb's page size.
    void SetSecondStep(int step) { second_step_ = step; }
    int GetSecondStep() const { return second_step_; }

protected:
    bool set_pos(int position, bool redraw);

private:
    TQB_Event<long> position_event_;
    int line_step_ = 1;
    int second_step_ = 10;
    int page_divisor_ = 1;
};

class CQB_ControlScrollBar2 : public CQB_ControlScrollBar {
public:
    bool SetPos(int position, bool redraw) { return set_pos(position, redraw); }
};

// Keeps controls on the edges of a resizable dialog.
class CQB_DialogAnchorList {
public:
    struct Anchor {
        CQB_Control* control = nullptr;
        int x = 0, y = 0, width = 0, height = 0;
        bool move_h = false, move_v = false, grow_h = false, grow_v = false;
        bool proportional = false;
        double factor_x = 1.0, factor_y = 1.0;
        std::unique_ptr<CQB_Control> owned;
    };

    CQB_DialogAnchorList() = default;
    ~CQB_DialogAnchorList() { Clear(); }
    CQB_DialogAnchorList(const CQB_DialogAnchorList&) = delete;
    CQB_DialogAnchorList& operator=(const CQB_DialogAnchorList&) = delete;

    void Add(CQB_Control* control, bool move_h, bool move_v, bool grow_h, bool grow_v);
    void AddWithRect(CQB_Control* control, bool move_h, bool grow_h, bool grow_v, double factor_x,
                     double factor_y);
    void AddSpacer(::win::HWND window, bool move_v, bool grow_h, bool grow_v);
    void Layout(int dx, int dy);
    // Layout for what a client of width x height grew by over the client the dialog opened at;
    // a smaller client lays out as the opened one.
    void LayoutGrown(const ::win::RECT& opened, unsigned width, unsigned height);
    void LayoutGrown(int opened_width, int opened_height, unsigned width, unsigned height);
    void LayoutIncremental(int width, int height);
    void Clear();
    // Where a record goes for a change of dx and dy (what Layout sets).
    static CQB_Rect Place(const Anchor& anchor, int dx, int dy);
    const std::vector<std::unique_ptr<Anchor>>& Anchors() const { return anchors_; }

private:
    std::vector<std::unique_ptr<Anchor>> anchors_;
    int last_width_ = 0;
    int last_height_ = 0;
};
