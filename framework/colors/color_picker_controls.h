// The colour picker's own controls: colour boxes (plain and custom slot), the hue bar, the
// saturation and value map, and the palette list and grid. Each draws into an off-screen
// surface of its client size and reports straight to the picker.
#pragma once

#include "core/draw/draw_context.h"
#include "core/text/color.h"
#include "framework/controls/view_controls.h"

class CQB_ColorPickerDialog;
class CQB_ColorPickerSwatchPane;
class CQB_ColorPalette;
class CQB_ColorPaletteEntry;

namespace tarnix::framework {

// What the picker's colour boxes, hue bar and map share: the picker they report to and an
// off-screen canvas of the client size, copied to the window.
class ColorPickerCanvasControl : public CQB_Control {
public:
    explicit ColorPickerCanvasControl(CQB_ColorPickerDialog* owner) : owner_(owner) {}
    ~ColorPickerCanvasControl() override;
    bool OnAttached() override;

    virtual void Blit(::win::HDC dc);
    CQB_DrawContext& Canvas() { return canvas_; }

protected:
    CQB_DrawContext canvas_;
    CQB_ColorPickerDialog* owner_;
};

// The hue bar and the map: a press captures the mouse and follows the pointer to the release.
class ColorPickerDragControl : public ColorPickerCanvasControl {
public:
    using ColorPickerCanvasControl::ColorPickerCanvasControl;
    virtual bool OnLButtonDown(int x, int y, ::win::WPARAM keys);
    virtual bool OnLButtonUp(int x, int y, ::win::WPARAM keys);
    virtual bool OnMouseMove(int x, int y, ::win::WPARAM keys);

protected:
    // Takes the pointer's client point as the picked value.
    virtual void track(int x, int y) = 0;

private:
    bool dragging_ = false;
};

}  // namespace tarnix::framework

class CQB_ControlColorPickerColorBox : public tarnix::framework::ColorPickerCanvasControl {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROLCOLORPICKERCOLORBOX";

    explicit CQB_ControlColorPickerColorBox(CQB_ColorPickerDialog* owner);

    virtual void SetColor(const CQB_Color& color);
    virtual bool OnClick(int x, int y, ::win::WPARAM keys);
    virtual void Paint(::win::HDC dc);
    virtual void Render();
    virtual bool ResizeCanvas(int width, int height);

    const CQB_Color& GetColor() const { return color_; }

protected:
    static ::win::LRESULT Proc(::win::HWND hwnd, ::win::UINT message, ::win::WPARAM wparam,
                               ::win::LPARAM lparam);
    void frame(double width, bool selected);

    CQB_Color color_;
};

class CQB_ControlColorPickerColorBoxCustom : public CQB_ControlColorPickerColorBox {
public:
    CQB_ControlColorPickerColorBoxCustom(CQB_ColorPickerDialog* owner, int slot);
    bool OnClick(int x, int y, ::win::WPARAM keys) override;
    void Render() override;
    virtual void SetSelected(bool selected);
    bool IsSelected() const { return selected_; }
    int Slot() const { return slot_; }

private:
    bool selected_ = false;
    int slot_;
};

class CQB_ControlColorPickerModelBar : public tarnix::framework::ColorPickerDragControl {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROLCOLORPICKERCOLORBAR";

    explicit CQB_ControlColorPickerModelBar(CQB_ColorPickerDialog* owner);
    virtual void InvalidateNoErase();
    void Render();

private:
    static ::win::LRESULT Proc(::win::HWND hwnd, ::win::UINT message, ::win::WPARAM wparam,
                               ::win::LPARAM lparam);
    void track(int x, int y) override;
};

class CQB_ControlColorPickerModelMap : public tarnix::framework::ColorPickerDragControl {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROLCOLORPICKERCOLORMAP";

    explicit CQB_ControlColorPickerModelMap(CQB_ColorPickerDialog* owner);
    void Render();

private:
    static ::win::LRESULT Proc(::win::HWND hwnd, ::win::UINT message, ::win::WPARAM wparam,
                               ::win::LPARAM lparam);
    void track(int x, int y) override;
};

// Writes the hue bar's rows (one HSV conversion a row) and the saturation and value map (one a
// pixel) into 32-bit pixel rows: blue, green, red, 0.
void FillHueBar(std::uint8_t* pixels, int stride, int width, int height);
void FillSaturationValueMap(std::uint8_t* pixels, int stride, int width, int height, double hue);

// The two palette views of the "Palettes" tab.
class CQB_ControlColorPickerPaletteView : public CQB_ControlScrollViewContent {
public:
    static constexpr int kRow = 24;

    explicit CQB_ControlColorPickerPaletteView(CQB_ColorPickerSwatchPane* pane) : pane_(pane) {}
    ~CQB_ControlColorPickerPaletteView() override;
    void SetPalette(CQB_ColorPalette* palette) { palette_ = palette; }
    CQB_ColorPalette* GetPalette() const { return palette_; }
    void SetSelectedEntry(CQB_ColorPaletteEntry* entry) { selected_ = entry; }
    CQB_ColorPaletteEntry* GetSelectedEntry() const { return selected_; }
    void OnScroll() override;
    void UpdateView(bool present) override;
    virtual void Render() = 0;
    virtual void Paint(::win::HDC dc);
    virtual bool OnLButtonDown(int x, int y) = 0;
    virtual bool OnMouseMove(int x, int y) { return false; }
    CQB_DrawContext& Canvas() { return canvas_; }

protected:
    static ::win::LRESULT Proc(::win::HWND hwnd, ::win::UINT message, ::win::WPARAM wparam,
                               ::win::LPARAM lparam);
    // Binds the window and scrolls it a row at a time.
    void attach_rows();
    // Resizes the surface to a positive client size that differs from it; answers whether.
    bool resize_to_client();
    void pick(CQB_ColorPaletteEntry* entry);

    CQB_DrawContext canvas_;
    CQB_ColorPickerSwatchPane* pane_;
    CQB_ColorPalette* palette_ = nullptr;
    CQB_ColorPaletteEntry* selected_ = nullptr;
};

class CQB_ControlColorPickerPaletteColorList : public CQB_ControlColorPickerPaletteView {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROLVEMOPALETTES_COLORLIST";
    explicit CQB_ControlColorPickerPaletteColorList(CQB_ColorPickerSwatchPane* pane);
    bool OnAttached() override;
    void GetContentSize(int* width, int* height) const override;
    void Render() override;
    bool OnLButtonDown(int x, int y) override;

private:
    int content_width_ = 1;
};

class CQB_ControlColorPickerPaletteColors : public CQB_ControlColorPickerPaletteView {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROLCOLORPICKERPALETTE";
    explicit CQB_ControlColorPickerPaletteColors(CQB_ColorPickerSwatchPane* pane);
    bool OnAttached() override;
    void GetContentSize(int* width, int* height) const override;
    void Render() override;
    bool OnLButtonDown(int x, int y) override;
    bool OnMouseMove(int x, int y) override;
    virtual bool OnSize();
    virtual bool ResizeIfChanged();
    // Index of the entry under a point, or -1 (right of the last whole column, say).
    int HitTest(int x, int y) const;
    int Columns() const { return columns_; }

private:
    void set_size(int width, int height);
    // Takes the client size as the grid's and renders it.
    void relayout();
    int width_ = 400;
    int height_ = 0;
    int columns_ = 400 / kRow;
};
