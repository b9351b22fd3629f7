// The fill and stroke swatch buttons: push buttons (bitmap style) whose window procedure they take
// over to show the selection's fill or stroke as a picture and open its chooser on a press.
#pragma once

#include <functional>
#include <memory>

#include "core/draw/draw_context.h"
#include "core/draw/image.h"
#include "core/text/color.h"
#include "document/fills/gradient.h"
#include "framework/controls/control.h"
#include "platform/gdi/gdi.h"

class CQB_ColorPickerDialog;
struct CQB_ColorPickerRecord;
struct CQB_VemoPen;

// What the buttons ask of the section that holds them.
class CQB_VemoSwatchOwner {
public:
    virtual ~CQB_VemoSwatchOwner() = default;
    virtual void ShowPatternChooser() = 0;
    virtual void ShowGradientEditor() = 0;
    virtual void ShowPenColorChooser() = 0;
};

// What both buttons share: the colour, the picker they run for it and the one picture shown.
class CQB_VemoSwatchButton : public CQB_Control {
public:
    explicit CQB_VemoSwatchButton(CQB_VemoSwatchOwner* owner);
    ~CQB_VemoSwatchButton() override;
    bool OnAttached() override;

    void ShowColor();
    void ShowMixed();
    void ShowNone();
    void ReleaseBitmap();
    virtual void OnClick() = 0;

    int Kind() const { return kind_; }
    void SetKind(int kind) { kind_ = kind; }
    const CQB_Color& GetColor() const { return color_; }
    void SetColorValue(const CQB_Color& color) { color_ = color; }
    bool IsMixed() const { return mixed_; }
    void SetMixed(bool mixed) { mixed_ = mixed; }
    ::win::HBITMAP ShownBitmap() const { return shown_; }
    // 0xRRGGBB of a pixel of the shown picture (top-left origin); false without one.
    bool ShownPixel(int x, int y, std::uint32_t* rgb) const;

    // Picture bitmaps of all swatch buttons alive now.
    static int LivePictures();
    // Tests drive the modal picker through this hook (it runs once the picker is shown).
    static void SetPickerHook(std::function<void(CQB_ColorPickerDialog&)> hook);

protected:
    struct Picture {
        ::win::HBITMAP bitmap;
        void* bits;
        int width;
        int height;
        std::size_t stride;
    };
    // Releases the shown picture, makes a 24-bit bottom-up DIB section of the client size, has
    // `draw` fill it and shows it; nothing is shown when it cannot be made.
    void show_fresh_picture(const std::function<void(const Picture&)>& draw);
    // Shows the picture; rows is the height, negative for a top-down picture.
    void put_picture(::win::HBITMAP picture, int width, int rows);
    // The picture `make` builds against the button's DC.
    ::win::HBITMAP picture_for_screen(const std::function<::win::HBITMAP(::win::HDC)>& make) const;
    // A mixed value shows the mixed picture whatever the kind (true: it was shown).
    bool shows_mixed();
    void invalidate();
    bool client_size(int* width, int* height) const;
    void run_color_picker();
    void on_picker_closed(CQB_Dialog* picker);

    CQB_VemoSwatchOwner* owner_;
    int kind_ = 1;
    CQB_Color color_;
    CQB_ColorPickerDialog* picker_ = nullptr;
    std::unique_ptr<CQB_ColorPickerRecord> picked_;
    bool mixed_ = false;
    ::win::HBITMAP shown_;
    ::win::HGDIOBJ previous_image_;
    ::win::BITMAPINFOHEADER header_;

private:
    static ::win::LRESULT Proc(::win::HWND hwnd, ::win::UINT message, ::win::WPARAM wparam,
                               ::win::LPARAM lparam);
    ::win::WNDPROC button_proc_ = nullptr;
};

// Kinds: 0 none, 1 colour, 2 pattern, 3 gradient.
class CQB_VemoControlFillButton4 : public CQB_VemoSwatchButton {
public:
    explicit CQB_VemoControlFillButton4(CQB_VemoSwatchOwner* owner);
    ~CQB_VemoControlFillButton4() override;
    bool OnAttached() override;

    void SetColor(const CQB_Color& color, bool mixed);
    void SetGradient(const CQB_VemoGradient* gradient, bool mixed);
    // The caller sets kind 2 and clears mixed first.
    void SetPattern(const CQB_Image& image);
    void ShowGradient();
    void ShowPattern();
    void OnClick() override;

    void SetClickable(bool clickable) { clickable_ = clickable; }
    const CQB_VemoGradient& Gradient() const { return gradient_; }
    const CQB_Image& Pattern() const { return pattern_; }

private:
    CQB_VemoGradient gradient_;
    CQB_Image pattern_;
    bool clickable_ = true;
    CQB_DrawContext context_;
};

// Kinds: 0 none, 1 colour, 2 pen colour.
class CQB_VemoControlStrokeButton4 : public CQB_VemoSwatchButton {
public:
    explicit CQB_VemoControlStrokeButton4(CQB_VemoSwatchOwner* owner);
    ~CQB_VemoControlStrokeButton4() override;

    // Ignored without a pen.
    void SetPenColor(const CQB_VemoPen* pen, bool mixed);
    void OnClick() override;
};
