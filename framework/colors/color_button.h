// CQB_ControlColorButton: a button showing a colour swatch that opens the colour picker.
#pragma once

#include <functional>
#include <memory>

#include "core/text/color.h"
#include "framework/controls/control.h"

class CQB_ColorPickerDialog;
struct CQB_ColorPickerRecord;

class CQB_ControlColorButton : public CQB_Control {
public:
    explicit CQB_ControlColorButton(CQB_Dialog* dialog);
    ~CQB_ControlColorButton() override;
    bool CreateWithText(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                        const wchar_t* text) override;
    bool OnAttached() override;

    // Answers whether the swatch could be shown; the colour is stored all the same.
    bool SetColor(const CQB_Color& color, bool repaint);
    const CQB_Color& GetColor() const { return color_; }
    // "Unchanged": the button stands for several differing colours until one is set or picked;
    // its swatch shows the button face crossed.
    void SetUnchanged(bool repaint);
    bool IsUnchanged() const { return unchanged_; }
    void SetPickerDisabled(bool disabled) { picker_disabled_ = disabled; }
    bool IsPickerDisabled() const { return picker_disabled_; }
    void OpenPicker();
    void OnPickerClosed(CQB_Dialog* picker);
    ::win::HBITMAP Swatch() const { return swatch_; }

    // Tests drive the modal picker through this hook (it runs once the picker is shown).
    static void SetPickerHook(std::function<void(CQB_ColorPickerDialog&)> hook);

private:
    static ::win::LRESULT Proc(::win::HWND hwnd, ::win::UINT message, ::win::WPARAM wparam,
                               ::win::LPARAM lparam);
    void drop_swatch();
    bool show_swatch(bool repaint);

    CQB_Dialog* dialog_;
    CQB_Color color_;
    bool picker_disabled_ = false;
    bool unchanged_ = false;
    CQB_ColorPickerDialog* picker_ = nullptr;
    std::unique_ptr<CQB_ColorPickerRecord> working_;
    ::win::HBITMAP swatch_;
    ::win::HGDIOBJ previous_image_;
    ::win::WNDPROC previous_proc_ = nullptr;
};
