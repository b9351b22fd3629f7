// The lattice dialog's preview of its shapes at real size, and the line style editor's sample
// line.
#pragma once

#include <optional>
#include <vector>

#include "framework/controls/control.h"
#include "ui/controls/custom_control.h"

class CQB_Dialog;
class CQB_VemoObject;
struct CQB_VemoLineStyle;

// Shows the lattice shapes centred at 96 pixels an inch: dark red on white, or white on blue
// when "Inverse" is set; the outlines are red either way.
class CQB_VemoControlLatticePreview : public CQB_Control {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_VEMO_LATTICEPREVIEW";
    static constexpr unsigned kFocusOn = 0;
    static constexpr ::win::COLORREF kInverseGround = ::win::RGB(0, 0, 136);
    static constexpr ::win::COLORREF kShapeFill = ::win::RGB(136, 0, 0);
    static constexpr ::win::COLORREF kShapeStroke = ::win::RGB(221, 0, 0);
    // Fill, children and the two given colours, and the stroke: the outlines are part of the
    // picture.
    static constexpr std::uint32_t kDrawFlags = 31;

    using Shapes = std::vector<CQB_VemoObject*>;

    // dialog: the owning lattice dialog, not owned.
    explicit CQB_VemoControlLatticePreview(CQB_Dialog* dialog);
    ~CQB_VemoControlLatticePreview() override;

    bool OnAttached() override;
    virtual void ResetBuffers();
    virtual void PresentToWindow();
    // The dialog's shapes (not owned; null shows nothing) drawn afresh. Answers true.
    virtual bool SetObjects(const Shapes* shapes, bool inverse);
    virtual void Clear();
    virtual bool HasContext() const;
    virtual void ResizeBuffers(int width, int height);
    virtual void Present();
    virtual void Render(bool inverse);
    // Display units; (1, 1) and (0, 0) without shapes.
    virtual void GetObjectsSize(double* width, double* height) const;
    virtual void GetObjectsOrigin(double* x, double* y) const;

    // Forgets the shapes: the dialog calls it before it frees them.
    void DetachObjects() { objects_ = nullptr; }
    const Shapes* Objects() const { return objects_; }
    double TranslationX() const { return translate_x_; }
    double TranslationY() const { return translate_y_; }
    // Left, top, right, bottom of the shapes drawn last (internal units).
    const double* DrawnBounds() const { return drawn_; }
    tarnix::ui::BackBuffer& Buffer() { return buffer_; }

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

private:
    tarnix::ui::BackBuffer buffer_;
    int width_ = 0;
    int height_ = 0;
    ::win::RECT layout_{};
    const Shapes* objects_ = nullptr;
    double drawn_[4] = {};
    double scale_x_ = 1;
    double scale_y_ = 1;
    double translate_x_ = 0;
    double translate_y_ = 0;
    CQB_Dialog* dialog_;
};

// The dash pattern being edited, drawn straight into the window on a grey field; a plain line
// without a style.
class CQB_VemoControlLineStylePreview : public CQB_Control {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_VEMO_LINESTYLEPREVIEW";
    static constexpr unsigned kFocusOn = 0;

    explicit CQB_VemoControlLineStylePreview(CQB_Dialog* dialog);
    ~CQB_VemoControlLineStylePreview() override;

    bool OnAttached() override;
    // Draws at once instead of invalidating.
    void Repaint() override;
    virtual void DrawSample();
    // The sample on any device context over `rect`.
    void DrawSampleOn(::win::HDC dc, const ::win::RECT& rect) const;

    // The style shown (not owned); the dialog sets null before it frees the style.
    void SetLineStyle(const CQB_VemoLineStyle* style) { style_ = style; }
    const CQB_VemoLineStyle* GetLineStyle() const { return style_; }

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

private:
    const CQB_VemoLineStyle* style_ = nullptr;
    CQB_Dialog* dialog_;
};
