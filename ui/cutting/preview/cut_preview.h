// CQB_VemoControlCutPreview: the mat with the cut objects placed, mirrored and repeated as the
// cutter will place them, feed arrows and rulers; in origin-pick mode the head's position, and a
// click reported as a document point.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/draw/draw_context.h"
#include "core/system/event.h"
#include "framework/controls/view_controls.h"
#include "geometry/kit/point.h"
#include "ui/cutting/preview/cut_preview_data.h"
#include "ui/cutting/preview/cut_preview_layout.h"
#include "ui/cutting/preview/cutter_picture.h"

class CQB_VemoCutter;
class CQB_VemoDocument;

class CQB_VemoControlCutPreview : public CQB_ControlScrollViewContent {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROLVEMOCUTPREVIEW";
    static constexpr unsigned kFocusOn = 1 | 2 | 4;
    // Picture kind bits: the cutter of the first or of the second picture group.
    static constexpr std::uint32_t kPictureFirstGroup = 1;
    static constexpr std::uint32_t kPictureSecondGroup = 2;
    // Update flags.
    static constexpr int kUpdateResize = 2;
    static constexpr int kUpdateLayout = 4;
    static constexpr int kUpdateNoPaint = 8;
    // Redraw flag: a new client size keeps the zoom.
    static constexpr int kRedrawKeepZoom = 2;
    static constexpr std::uint32_t kObjectDrawFlags = 0x5807;
    static constexpr std::uint32_t kOfferedDrawFlags = 0x10807;
    // Highest object opacity the preview draws.
    static constexpr double kOpacityCap = 0.8;
    static constexpr ::win::COLORREF kBackground = 0x777777;
    static constexpr int kRulerBand = 16;
    // The zoom buttons' step and the smallest zoom they reach.
    static constexpr double kZoomStep = 0.1;
    static constexpr double kMinimumZoom = 0.1;
    // Makers whose fit takes in the cutter picture.
    static constexpr std::int32_t kWholePictureMakers[] = {36, 37};

    // Makes the cutter picture; tests of the placement arithmetic make none.
    using PictureFactory = std::unique_ptr<CQB_VemoControlCutPreview_Hpgl> (*)();
    static PictureFactory SetPictureFactory(PictureFactory factory);

    explicit CQB_VemoControlCutPreview(CQB_VemoDocument* document);
    ~CQB_VemoControlCutPreview() override;
    CQB_VemoControlCutPreview(const CQB_VemoControlCutPreview&) = delete;
    CQB_VemoControlCutPreview& operator=(const CQB_VemoControlCutPreview&) = delete;

    bool OnAttached() override;
    void GetContentSize(int* width, int* height) const override;
    void UpdateView(bool present) override;
    void OnScroll() override;

    virtual void Refresh(bool paint_now);
    virtual void ZoomToFit();
    virtual void Layout();
    virtual bool Paint(::win::HDC dc);
    virtual bool OnLeftButtonDown(int x, int y);
    virtual bool OnLeftButtonUp(int x, int y);
    virtual bool OnMouseMove(int x, int y);
    virtual bool OnRightButtonUp(int x, int y) { return false; }
    virtual void SetMode(int mode) { mode_ = mode; }
    virtual int GetMode() const { return mode_; }
    virtual void SetData(CQB_VemoControlCutPreviewData* data, bool redraw);
    virtual void ChooseRenderer();
    virtual double GetMinimumGap(double value) const { return value < 1 ? 1 - value : 0; }
    virtual void DrawRulers(const ::win::RECT& rect);
    virtual void DrawFeedArrowsFar();
    virtual void DrawFeedArrowsNear();
    virtual void SetMediaSize(double a, double b);
    virtual void DrawMat();
    virtual void DrawObjects(CQB_DrawContext& context,
                             const std::vector<CQB_VemoObject*>& objects);
    virtual void DrawMachine();
    virtual void ResizeSurface(int width, int height);
    virtual void Redraw(int flags);
    virtual void PaintNow();
    virtual std::uint32_t GetObjectDrawFlags() const { return kObjectDrawFlags; }

    // Host operations.
    void Update(int flags);
    void ScrollTo(int x, int y);
    // The zoom grown by `step` (shrunk for a negative one), never below `minimum`; the scroll
    // position follows the zoom.
    void ZoomBy(double step, double minimum);
    // One step of the cut windows' zoom buttons.
    void ZoomIn() { ZoomBy(kZoomStep, kMinimumZoom); }
    void ZoomOut() { ZoomBy(-kZoomStep, kMinimumZoom); }
    // The mat fitted and scrolled to its corner; nothing before the window exists.
    void ZoomToMat();
    // The objects fitted with the margins on each side, scrolled to their corner; `as_placed`
    // takes them where the cut position "origin" moves them. Without objects the zoom is 1.0.
    void ZoomToObjects(bool as_placed);
    // How far (drawing units) the design with the box (inches: left, top, right, bottom) is
    // drawn moved toward the origin corner: 0 unless in preview mode with cut position "origin".
    void OriginShift(const double box[4], double* tx, double* ty) const;
    // A child window of the parent, owned by the control.
    bool CreateOwnWindow(::win::HWND parent, int item_id, const CQB_Rect& rect);

    TQB_Event<CQB_Point<double>>& PointEvent() { return point_event_; }
    CQB_DrawContext& Surface() { return context_; }
    // Only the objects: no mat, arrows or rulers, over white (for comparing with a cut).
    void RenderObjectsOnly(bool on) { objects_only_ = on; }
    // Each copy replayed from one recording of the objects (the default), or drawn anew.
    void RecordCopies(bool on) { record_copies_ = on; }
    int DragState() const { return drag_state_; }
    std::uint32_t PictureKind() const { return picture_kind_; }
    int OriginCorner() const { return origin_corner_; }
    CQB_VemoControlCutPreview_Hpgl* Picture() const { return picture_.get(); }
    // How many object copies the last Redraw drew.
    std::int64_t DrawnCopies() const { return drawn_copies_; }
    // Where the last Redraw placed the design with all its copies, in drawing units of the mat
    // (left, top, right, bottom); all 0 without objects.
    const tarnix::ui::cut_preview::Bounds& PlacedBox() const { return placed_box_; }

    // Read and written by the host's zoom commands.
    double zoom = 1.0;
    double lead_in_x = 0;
    double lead_in_y = 0;
    int left_margin = 20;
    int top_margin = 20;
    int mat_origin_x = 20;
    int mat_origin_y = 20;
    double mat_width = 0;
    double mat_height = 0;
    ::win::RECT mat_rect{};
    ::win::RECT content_rect{};

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

private:
    // W and H: the job list's material with copies laid out, else the document's media.
    void media_size(double* w, double* h) const;
    void document_media(double* w, double* h) const;
    int orientation() const;
    int client_width() const;
    int client_height() const;
    CQB_VemoCutter* current_cutter() const;
    // The model's cut position; makers 113 and 114 count as "wysiwyg".
    int cut_position() const;
    void draw_objects_layer(double ox, double oy);
    void draw_marker(int cut_pos);
    // Draws the objects once, or replays `recording` per copy, over the copies grid.
    void draw_copies(const tarnix::ui::cut_preview::CopyGrid& grid, std::uint32_t flags);
    void draw_object_capped(CQB_VemoObject& object, std::uint32_t flags);
    // Keeps the box of the design and its copies as placed (the context's current transform).
    void note_placed_box(const tarnix::ui::cut_preview::Bounds& b, double spread_x,
                         double spread_y, double ox, double oy);
    void draw_arrow_row(bool far);
    // The zoom that fits the picture with the mat, for the makers that show it whole; 0 when
    // it cannot (no picture, another maker, nothing to fit).
    double whole_picture_zoom() const;

    CQB_VemoDocument* document_;
    TQB_Event<CQB_Point<double>> point_event_;
    std::uint32_t picture_kind_ = 0;
    std::unique_ptr<CQB_VemoControlCutPreview_Hpgl> picture_;
    CQB_VemoControlCutPreviewData* data_ = nullptr;
    CQB_DrawContext context_;
    int mode_ = 0;
    int origin_corner_ = 3;
    int drag_state_ = 0;
    int last_x_ = 0;
    int last_y_ = 0;
    // The scroll position the current drawing uses (a refit draws as if scrolled to the mat).
    int scroll_x_ = 0;
    int scroll_y_ = 0;
    bool objects_only_ = false;
    bool record_copies_ = true;
    std::int64_t drawn_copies_ = 0;
    tarnix::ui::cut_preview::Bounds placed_box_{};
};
