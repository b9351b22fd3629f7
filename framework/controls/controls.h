// The first framework controls: push button, check box, static text, drop-down list, edit box
// and progress bar.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/system/event.h"
#include "framework/controls/control.h"

class CQB_ControlButton : public CQB_Control {
public:
    bool CreateWithText(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                        const wchar_t* text) override;
    ~CQB_ControlButton() override;
    int GetDefaultHeight() const override { return 23; }
    // Shows an icon in place of the caption (BM_SETIMAGE); answers the previous one.
    ::win::HICON SetIcon(::win::HICON icon);
    // Loads and shows an icon of the program; the same id again changes nothing.
    virtual bool SetIcon(unsigned resource_id);
    virtual bool SetIconByName(const wchar_t* name);
    // Posts a click to the dialog as the system would (BN_CLICKED).
    void Click();
    unsigned IconId() const { return icon_id_; }

    // The icon cache shared by the buttons with icons: size 0 loads at the default size.
    static bool set_icon(::win::HWND hwnd, ::win::HICON* held, unsigned* held_id, unsigned id,
                         const wchar_t* name);

protected:
    ::win::HICON icon_;
    unsigned icon_id_ = 0;
};

// A push button with a small icon.
class CQB_ControlButtonSticky : public CQB_ControlButton {
public:
    bool SetIcon(unsigned resource_id) override;
};

// A push button that opens a popup menu on a press and reports the chosen command.
class CQB_ControlButtonMenu : public CQB_Control {
public:
    ~CQB_ControlButtonMenu() override;
    bool CreateWithText(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                        const wchar_t* text) override;
    bool DetachWindow() override { return true; }
    bool OnAttached() override;
    bool SetIcon(unsigned resource_id);
    void SetMenu(::win::HMENU menu, bool use_first_sub_menu) {
        menu_ = menu;
        use_first_sub_menu_ = use_first_sub_menu;
    }
    void ShowMenu();

    TQB_Event<CQB_ControlButtonMenu*>& BeforeShowEvent() { return before_show_; }
    TQB_Event<unsigned long>& ChosenEvent() { return chosen_; }

private:
    static ::win::LRESULT Proc(::win::HWND hwnd, ::win::UINT message, ::win::WPARAM wparam,
                               ::win::LPARAM lparam);
    ::win::WNDPROC previous_proc_ = nullptr;
    TQB_Event<CQB_ControlButtonMenu*> before_show_;
    TQB_Event<unsigned long> chosen_;
    ::win::HMENU menu_;
    unsigned icon_id_ = 0;
    bool use_first_sub_menu_ = false;
    ::win::HICON icon_;
};

class CQB_ControlCheckBox : public CQB_Control {
public:
    int GetKindCode() const override { return 2; }
    bool CreateWithText(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                        const wchar_t* text) override;
    bool GetCheck() const;
    void SetCheck(bool checked);
    // Three-state boxes (BS_AUTO3STATE) also show "mixed".
    static constexpr unsigned kUnchecked = 0;
    static constexpr unsigned kChecked = 1;
    static constexpr unsigned kIndeterminate = 2;
    unsigned GetCheckState() const;
    // An unknown state clears the box.
    void SetCheckState(unsigned state);
};

class CQB_ControlStaticText : public CQB_Control {
public:
    bool CreateWithText(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                        const wchar_t* text) override;
    int GetDefaultHeight() const override { return 20; }
    std::wstring GetText() const;
    bool SetTextFormatted(const wchar_t* format, ...);
    bool SetInt(int value);
    // Three decimals, with a point whatever the locale.
    bool SetDouble(double value);
};

class CQB_ControlDropList : public CQB_Control {
public:
    bool Create(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect, ::win::DWORD style) override;
    int AddString(const wchar_t* text, std::intptr_t data = 0);
    int InsertString(int position, const wchar_t* text);
    bool DeleteString(int index);
    void ResetContent();
    int GetCount() const;
    // The chosen item, -1 for none.
    int GetSelection() const;
    bool SetSelection(int index);
    std::intptr_t GetItemData(int index) const;
    int FindExact(const wchar_t* text) const;
    std::wstring GetItemText(int index) const;

    int InsertStringFromResource(unsigned string_id, int index);
    int AddStringFromResource(unsigned string_id);
    int Reserved1() { return -1; }
    int AddSeparator();
    bool DeleteLast();
    bool Clear();
    // The chosen index (-1 for none); its text is copied out when asked and shorter than 256.
    int GetSelection(std::wstring* text) const;
    bool SetDropHeight(int height);
    int AddItem(const wchar_t* text) { return AddString(text); }
    int AddResourceItem(unsigned string_id) { return AddStringFromResource(string_id); }
    bool Reserved2() { return false; }
};

class CQB_ControlLittleArrows;

class CQB_ControlEditBox : public CQB_Control {
public:
    // Answers whether a typed character may go in; null lets every character in.
    using InputFilter = std::function<bool(wchar_t)>;
    // Filter kinds of SetInputFilter (int).
    enum FilterKind {
        kFilterNone = 0,
        kFilterNavigation = 1,
        kFilterLetters = 2,
        kFilterSignedInt = 3,
        kFilterUnsignedInt = 4,
        kFilterSignedDecimal = 5,
        kFilterUnsignedDecimal = 6,
        kFilterIdentifier = 7,
    };

    CQB_ControlEditBox();
    ~CQB_ControlEditBox() override;
    bool CreateWithText(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                        const wchar_t* text) override;
    bool OnAttached() override;
    bool DetachWindow() override;
    int GetDefaultHeight() const override { return 20; }

    virtual bool Reformat(bool repaint) { return true; }
    virtual void SetUnit(int unit, bool convert) {}
    // Turns on the typed filter, navigation and spin handling of the given kind.
    virtual void SetInputFilter(int kind);
    virtual bool SetText(const wchar_t* text, bool repaint = true);
    virtual bool SetInt(int value, bool repaint = true);
    virtual bool SetDouble(double value, int width = 0, int precision = 0, bool repaint = true);
    virtual bool GetInt(int* value) const;
    virtual int GetIntOrZero() const;
    virtual bool GetDouble(double* value) const;
    virtual double GetDoubleOrZero() const;
    virtual bool GetNumber(double* value) const { return GetDouble(value); }
    virtual double GetNumberOrZero() const { return GetDoubleOrZero(); }
    virtual bool IsCharAllowed(wchar_t c) const;

    bool CreateOwnWindow(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect);
    bool AttachSpin(double minimum, double maximum, double step);
    bool SetTextF(bool repaint, const wchar_t* format, ...);
    int GetText(std::wstring* out) const;
    std::wstring GetText() const;
    std::wstring GetTextAll() const { return GetText(); }
    bool ShowsUnknownValue() const;
    // The dialog's navigation: flags (bit 2 Enter moves on in an unfiltered box; bit 0x1000 Enter
    // notifies instead of moving on) and the handler that turns navigation on.
    void SetNavigation(unsigned flags, CQB_Dialog* target, std::function<void()> handler);
    void SetAcceptReturn(bool accept) { accept_return_ = accept; }
    void SetSpinDecimals(int decimals) { spin_decimals_ = decimals; }
    // A spin step, as a click on the arrows makes it (+1 up, -1 down).
    void SpinStep(int direction);

    // The names the program's windows use for the typed getters and setters.
    bool GetDecimal(double* value) const { return GetDouble(value); }
    bool SetDecimal(double value, int width, int decimals, bool repaint = true) {
        return SetDouble(value, width, decimals, repaint);
    }
    bool SetInteger(int value, bool repaint = true) { return SetInt(value, repaint); }
    bool GetInteger(int* value) const { return GetInt(value); }
    bool ReadInteger(int* value) const { return GetInt(value); }
    void StepBySpin(int direction) { SpinStep(direction); }

    // The older per-character filter: a predicate instead of a kind.
    void SetInputFilter(InputFilter filter) { filter_ = std::move(filter); }
    void SetLimit(int characters);
    void SetSelection(int start, int end);
    void GetSelection(int* start, int* end) const;

    TQB_Event<CQB_ControlEditBox*>& EditEvent() { return edit_event_; }
    int FilterKind() const { return filter_kind_; }
    CQB_ControlLittleArrows* Spin() const { return spin_.get(); }

protected:
    // The leading number of the text in the C locale; false for an empty text.
    bool read_number(double* value, std::size_t max_chars) const;

private:
    static ::win::LRESULT SubclassProc(::win::HWND hwnd, ::win::UINT message, ::win::WPARAM wparam,
                                       ::win::LPARAM lparam);
    void hook_window();
    void move_on(bool back);
    bool key_down(::win::WPARAM key);
    // Answers whether the character is swallowed.
    bool swallow_char(wchar_t c);
    bool decimal_point_allowed() const;

    InputFilter filter_;
    ::win::WNDPROC previous_proc_ = nullptr;
    unsigned nav_flags_ = 0;
    CQB_Dialog* nav_target_ = nullptr;
    std::function<void()> nav_handler_;
    TQB_Event<CQB_ControlEditBox*> edit_event_;
    int filter_kind_ = 0;
    bool filter_on_ = false;
    bool accept_return_ = false;
    std::unique_ptr<CQB_ControlLittleArrows> spin_;
    double spin_step_ = 1.0;
    double spin_min_ = 0.0;
    double spin_max_ = 100.0;
    int spin_step_int_ = 1;
    int spin_min_int_ = 0;
    int spin_max_int_ = 100;
    int spin_decimals_ = 2;
};

// An edit box for a number and a unit; values typed in another unit are converted.
class CQB_ControlEditBoxMeasure : public CQB_ControlEditBox {
public:
    enum Unit { kNone = 0, kInch = 1, kMillimetre = 2, kCentimetre = 3, kPoint = 4, kPercent = 5,
                kMetre = 6, kFoot = 7 };

    bool Reformat(bool repaint) override;
    void SetUnit(int unit, bool convert) override;
    bool SetText(const wchar_t* text, bool repaint = true) override;
    bool SetInt(int value, bool repaint = true) override;
    bool SetDouble(double value, int width = 0, int precision = 0, bool repaint = true) override;
    bool GetDouble(double* value) const override;
    bool IsCharAllowed(wchar_t) const override { return true; }
    bool OnSetFocus() override;
    void ClearText();

    int GetUnit() const { return unit_; }
    const std::wstring& UnitText() const { return unit_text_; }
    double LastShown() const { return last_shown_; }
    // The unit text of a code ("%" for percent; empty for none).
    static std::wstring UnitTextOf(int unit);
    // Unit code of the text after a number (0 when none is recognised).
    static int ParseUnit(const std::wstring& rest);
    // A value typed in unit `from` in a box of unit `to`; share_of is the value last shown.
    static double Convert(double value, int from, int to, double share_of);

private:
    // Number and unit of a text; false when it starts with no number.
    bool parse(const std::wstring& text, double* value, int* unit) const;

    int unit_ = kInch;
    std::wstring unit_text_ = L"in";
    int width_ = 0;
    int precision_ = 0;
    double last_shown_ = 0.0;
};

class CQB_ControlProgressBar : public CQB_Control {
public:
    bool Create(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect, ::win::DWORD style) override;
    bool CreateWithText(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                        const wchar_t* text) override;
    void SetRange(int low, int high);
    // Answers the previous position.
    int SetPos(int position);
    int GetPos() const;
    // Marquee: adds or removes the style and starts or stops the animation.
    void SetMarquee(bool on, unsigned step_ms = 50);
};
