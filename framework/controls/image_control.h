// CQB_ControlImage: a picture shrunk to fit its window (never enlarged), centred on a
// background colour and drawn through two off-screen canvases.
#pragma once

#include <memory>

#include "core/draw/memory_canvas.h"
#include "core/text/color.h"
#include "framework/controls/control.h"

class CQB_Image;

class CQB_ControlImage : public CQB_Control {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROLIMAGE";
    static constexpr const wchar_t* kClassNameEn = L"WNDCLASS_CONTROLIMAGE_EN";
    static constexpr unsigned kFitEnlarge = 2;

    // What the control owns on behalf of its users; deleted when the window is detached.
    class Owned {
    public:
        virtual ~Owned() = default;
    };

    CQB_ControlImage();
    ~CQB_ControlImage() override;

    bool Create(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect);
    virtual bool CreateChild(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect);
    bool DetachWindow() override;
    bool OnAttached() override;
    virtual void ComputeFitRect(int ignored, int width, int height, unsigned flags);

    void ResetLayout();
    bool SetImage(const CQB_Image& image, int mode);
    bool SetDimmedBitmap(::win::HBITMAP bitmap);
    void FillBackground(bool invalidate);
    void Clear(const CQB_Color& color);
    void LayoutToClient();
    void Paint(::win::HDC dc);

    void SetBackground(const CQB_Color& color) { background_ = color; }
    void SetOwned(std::unique_ptr<Owned> owned) { owned_ = std::move(owned); }
    const ::win::RECT& SourceRect() const { return source_; }
    const ::win::RECT& DestRect() const { return dest_; }
    int Mode() const { return mode_; }
    CQB_MemoryCanvas* ImageCanvas() const { return image_.get(); }
    CQB_MemoryCanvas* BackBuffer() const { return back_.get(); }

private:
    static ::win::LRESULT Proc(::win::HWND hwnd, ::win::UINT message, ::win::WPARAM wparam,
                               ::win::LPARAM lparam);
    bool create_window(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect, const wchar_t* cls);
    void client_size(int* width, int* height) const;
    void fit(int width, int height, bool enlarge);

    std::unique_ptr<Owned> owned_;
    std::unique_ptr<CQB_MemoryCanvas> spare_;
    std::unique_ptr<CQB_MemoryCanvas> back_;
    std::unique_ptr<CQB_MemoryCanvas> image_;
    ::win::RECT source_{};
    ::win::RECT dest_{};
    CQB_Color background_;
    int mode_ = 0;
};
