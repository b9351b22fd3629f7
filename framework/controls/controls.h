// The first framework controls: push button, check box, static text, drop-down list, edit box
// and progress bar.
#pragma once

#include <functional>
#include <string>

#include "core/system/event.h"
#include "framework/controls/control.h"

class CQB_ControlButton : public CQB_Control {
public:
    bool CreateWithText(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                        const wchar_t* text) override;
    int GetDefaultHeight() const override { return 23; }
    // Shows an icon in place of the caption (BM_SETIMAGE); answers the previous one.
    ::win::HICON SetIcon(::win::HICON icon);
    // Posts a click to the dialog as the system would (BN_CLICKED).
    void Click();
};

class CQB_ControlCheckBox : public CQB_Control {
public:
    int GetKindCode() const override { return 2; }
    bool CreateWithText(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                        const wchar_t* text) override;
    bool GetCheck() const;
    void SetCheck(bool checked);
};

class CQB_ControlStaticText : public CQB_Control {
public:
    bool CreateWithText(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                        const wchar_t* text) override;
    int GetDefaultHeight() const override { return 20; }
    std::wstring GetText() const;
    bool SetTextFormatted(const wchar_t* format, ...);
    bool SetInt(int value);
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
};

class CQB_ControlEditBox : public CQB_Control {
public:
    // Answers whether a typed character may go in; null lets every character in.
    using InputFilter = std::function<bool(wchar_t)>;

    ~CQB_ControlEditBox() override;
    bool CreateWithText(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                        const wchar_t* text) override;
    bool OnAttached() override;
    bool DetachWindow() override;
    int GetDefaultHeight() const override { return 20; }

    std::wstring GetText() const;
    bool SetText(const wchar_t* text);
    bool GetInt(int* value) const;
    bool SetInt(int value);
    void SetInputFilter(InputFilter filter) { filter_ = std::move(filter); }
    bool IsCharAllowed(wchar_t c) const { return !filter_ || filter_(c); }
    void SetLimit(int characters);
    void SetSelection(int start, int end);
    void GetSelection(int* start, int* end) const;

private:
    static ::win::LRESULT SubclassProc(::win::HWND hwnd, ::win::UINT message, ::win::WPARAM wparam,
                                       ::win::LPARAM lparam);
    void hook_window();

    InputFilter filter_;
    ::win::WNDPROC previous_proc_ = nullptr;
};

class CQB_ControlProgressBar : public CQB_Control {
public:
    bool Create(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect, ::win::DWORD style) override;
    void SetRange(int low, int high);
    // Answers the previous position.
    int SetPos(int position);
    int GetPos() const;
    // Marquee: adds or removes the style and starts or stops the animation.
    void SetMarquee(bool on, unsigned step_ms = 50);
};
