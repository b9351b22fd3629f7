// The mat-template window's preview: the current document's mat as a white sheet with a
// one-inch grid and inch rulers, and on it the template being placed, at its place, size and
// turn. It only reads the document and the template; its owner zooms it, its view scrolls it.
#pragma once

#include <optional>
#include <vector>

#include "core/draw/font.h"
#include "framework/controls/view_controls.h"
#include "ui/controls/custom_control.h"

class CQB_VemoDocument;
class CQB_VemoObject;

// What the preview reads of the window that owns it.
class CQB_VemoMyCanvasPreviewOwner {
public:
    virtual ~CQB_VemoMyCanvasPreviewOwner() = default;
    // The workspace's current document; null without one.
    virtual const CQB_VemoDocument* GetCurrentDocument() const = 0;
};

class CQB_VemoControlMyCanvasPreview : public CQB_ControlScrollViewContent {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROLVEMOMYCANVASPREVIEW";
    // The press takes the focus in the control's own answer.
    static constexpr unsigned kFocusOn = 0;
    static constexpr int kMargin = 20;
    static constexpr int kRulerSize = 16;
    // Where the mat lies inside the content, in inches.
    static constexpr double kMatOffset = 1.0;
    static constexpr double kZoomStep = 0.1;
    static constexpr double kMinZoomOut = 0.1;
    // Render flag: keep the zoom when the client size changed.
    static constexpr int kKeepZoom = 2;
    // The template's fill opacity while it is shown.
    static constexpr double kTemplateAlpha = 0.9;

    explicit CQB_VemoControlMyCanvasPreview(CQB_VemoMyCanvasPreviewOwner* owner);
    ~CQB_VemoControlMyCanvasPreview() override;

    bool OnAttached() override;
    void GetContentSize(int* width, int* height) const override;
    void SetScrollPosition(int x, int y) override;
    void UpdateView(bool present) override;
    // Renders without refitting the zoom, then repaints.
    virtual void RedrawKeepZoom();
    // The mat `across` x `down` inches; answers the content rectangle at zoom 1.
    virtual ::win::RECT Layout(double across, double down);
    virtual void Render(int flags);

    // The object to draw (not owned; null for none). Its fill opacity becomes the preview's here,
    // once, so that drawing never changes it.
    void SetObject(CQB_VemoObject* object);
    CQB_VemoObject* Object() const { return object_; }
    void ZoomIn();
    void ZoomOut();
    void ZoomToTemplate();
    void ZoomToMat();

    double Zoom() const { return zoom_; }
    void SetZoom(double zoom) { zoom_ = zoom; }
    double MatAcross() const { return across_; }
    double MatDown() const { return down_; }
    // Where the last zoom asked the view to scroll (the view clamps it into its range).
    ::win::POINT ScrollTarget() const { return scroll_target_; }
    // The numbers the last render put on the top and the left ruler.
    const std::vector<int>& TopRulerValues() const { return top_values_; }
    const std::vector<int>& LeftRulerValues() const { return left_values_; }
    tarnix::ui::BackBuffer& Buffer() { return buffer_; }

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

private:
    // The mat from the owner's document, its sides as the canvas lays them; 1 x 1 without one.
    void layout_from_document();
    // Sets the zoom and moves the view so the content point at the top-left stays there.
    void zoom_keeping_corner(double zoom);
    void scroll_view_to(int x, int y);
    void present();

    CQB_VemoMyCanvasPreviewOwner* owner_;
    CQB_VemoObject* object_ = nullptr;
    tarnix::ui::BackBuffer buffer_;
    int surface_w_ = 0;
    int surface_h_ = 0;
    double zoom_ = 1.0;
    double across_ = 1.0;
    double down_ = 1.0;
    ::win::RECT mat_{};
    ::win::POINT scroll_target_{};
    std::vector<int> top_values_;
    std::vector<int> left_values_;
    CQB_Font font_;
};
