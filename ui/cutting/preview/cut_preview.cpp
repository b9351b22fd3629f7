// The cut preview control: one off-screen surface kept across paints, redrawn on each change and
// copied to the window when it paints.
#include "ui/cutting/preview/cut_preview.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/drivers/cutter_device.h"
#include "cutting/jobs/cut_job_list.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_render.h"
#include "geometry/kit/display_units.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"
#include "ui/controls/custom_control.h"

using namespace ::win;
namespace cp = tarnix::ui::cut_preview;

namespace {

// Inches as whole drawing units, bounded so that no mat rectangle overflows an int.
int whole_units(double inches) {
    const double units = inches * cp::kUnitsPerInch;
    if (!(units > 0)) {
        return 0;
    }
    return static_cast<int>(std::min(units, 1e9));
}

int clamp_to_int(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    return static_cast<int>(std::clamp(value, -2e9, 2e9));
}

// Makers whose picture is of the first group, and those that keep corner 3 without a picture.
bool first_picture_group(std::int32_t id) {
    return id == 3 || id == 43 || id == 132 || id == 137;
}

bool keeps_corner_three(std::int32_t id) {
    static constexpr std::int32_t kIds[] = {9,   13,  30,  33,  35,  36,  37,  41,  46,  47,
                                            51,  53,  54,  60,  61,  62,  63,  64,  65,  68,
                                            77,  79,  80,  84,  86,  88,  89,  91,  95,  102,
                                            103, 104, 105, 106, 108, 109, 110, 112, 114, 115,
                                            116, 118, 120, 122, 125, 129};
    return std::find(std::begin(kIds), std::end(kIds), id) != std::end(kIds);
}

// Makers whose cut never moves to the origin.
bool never_aligned(std::int32_t id) {
    return id == 113 || id == 114;
}

std::unique_ptr<CQB_VemoControlCutPreview_Hpgl> make_cutter_picture() {
    return std::make_unique<CQB_VemoControlCutPreview_USCutter>();
}

CQB_VemoControlCutPreview::PictureFactory g_picture_factory = &make_cutter_picture;

}  // namespace

CQB_VemoControlCutPreview::PictureFactory CQB_VemoControlCutPreview::SetPictureFactory(
    PictureFactory factory) {
    PictureFactory old = g_picture_factory;
    g_picture_factory = factory ? factory : &make_cutter_picture;
    return old;
}

CQB_VemoControlCutPreview::CQB_VemoControlCutPreview(CQB_VemoDocument* document)
    : document_(document) {
    static bool registered = false;
    tarnix::ui::register_custom_class<CQB_VemoControlCutPreview>(
        static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), &registered);
    ChooseRenderer();
}

CQB_VemoControlCutPreview::~CQB_VemoControlCutPreview() {
    context_.Release();
    point_event_.ClearHandlers();
    CQB_Control::DetachWindow();
}

bool CQB_VemoControlCutPreview::OnAttached() {
    bind_user_data();
    tarnix::ui::add_double_clicks(hwnd_);
    Layout();
    return true;
}

bool CQB_VemoControlCutPreview::CreateOwnWindow(HWND parent, int item_id, const CQB_Rect& rect) {
    return create_own_window(parent, item_id, rect, kClassName) && OnAttached();
}

// ---- Sizes ----------------------------------------------------------------------------------------

int CQB_VemoControlCutPreview::orientation() const {
    return document_ ? document_->orientation : CQB_VemoDocument::kVertical;
}

void CQB_VemoControlCutPreview::document_media(double* w, double* h) const {
    *w = document_ ? document_->mat_width / 1000.0 : 0;
    *h = document_ ? document_->mat_height / 1000.0 : 0;
}

void CQB_VemoControlCutPreview::media_size(double* w, double* h) const {
    const CQB_VemoCutJobList* jobs = data_ ? data_->GetJobList() : nullptr;
    if (jobs && jobs->lay_out_copies) {
        *w = jobs->material_width;
        *h = jobs->material_height;
        return;
    }
    document_media(w, h);
}

int CQB_VemoControlCutPreview::client_width() const {
    RECT r{};
    if (hwnd_ && GetClientRect(&r)) {
        return r.right - r.left;
    }
    return context_.cr ? context_.Width() : 0;
}

int CQB_VemoControlCutPreview::client_height() const {
    RECT r{};
    if (hwnd_ && GetClientRect(&r)) {
        return r.bottom - r.top;
    }
    return context_.cr ? context_.Height() : 0;
}

void CQB_VemoControlCutPreview::SetMediaSize(double a, double b) {
    if (orientation() == 0) {
        mat_width = b;
        mat_height = a;
    } else {
        mat_width = a;
        mat_height = b;
    }
    mat_origin_x = left_margin;
    mat_origin_y = top_margin;
    mat_rect.left = whole_units(lead_in_x);
    mat_rect.top = whole_units(lead_in_y);
    mat_rect.right = mat_rect.left + whole_units(mat_width);
    mat_rect.bottom = mat_rect.top + whole_units(mat_height);
    content_rect = RECT{0, 0, clamp_to_int(2 * left_margin + cp::kUnitsPerInch * mat_width),
                        clamp_to_int(2 * top_margin + cp::kUnitsPerInch * mat_height)};
}

void CQB_VemoControlCutPreview::GetContentSize(int* width, int* height) const {
    const double unit = cp::kUnitsPerInch * zoom;
    double w = (mat_rect.right - mat_rect.left) * zoom + 2 * left_margin + unit * lead_in_x;
    double h = (mat_rect.bottom - mat_rect.top) * zoom + 2 * top_margin + unit * lead_in_y;
    const double picture = picture_ ? picture_->GetTotalWidth() * unit : 0;
    if (picture > 2) {
        // The rail runs across the mat: the picture sets that side, its body adds to the other.
        if (orientation() == 1) {
            w = left_margin + picture;
            h += unit * picture_->GetBodyHeight();
        } else {
            w += unit * picture_->GetBodyHeight();
            h = left_margin + picture;
        }
    }
    *width = clamp_to_int(w);
    *height = clamp_to_int(h);
}

void CQB_VemoControlCutPreview::ResizeSurface(int width, int height) {
    const int w = cp::surface_side(width);
    const int h = cp::surface_side(height);
    if (context_.cr && context_.surface && context_.Width() == w && context_.Height() == h) {
        return;
    }
    context_.Release();
    if (context_.CreateSurface(w, h, tarnix::ui::BackBuffer::kDibKind) && context_.cr) {
        cairo_set_fill_rule(context_.cr, CAIRO_FILL_RULE_EVEN_ODD);
    }
}

// ---- Cutter --------------------------------------------------------------------------------------

CQB_VemoCutter* CQB_VemoControlCutPreview::current_cutter() const {
    CQB_VemoCutterRegistry* registry = FindCutterRegistry(0);
    return registry ? registry->GetCurrentCutter() : nullptr;
}

void CQB_VemoControlCutPreview::ChooseRenderer() {
    origin_corner_ = 3;
    lead_in_x = 3.5;
    lead_in_y = 3.0;
    const CQB_VemoCutter* cutter = current_cutter();
    if (!cutter) {
        return;
    }
    const std::int32_t id = cutter->GetMakerId();
    if (first_picture_group(id)) {
        picture_kind_ |= kPictureFirstGroup;
        if (!picture_) {
            picture_ = g_picture_factory();
        }
    } else if (id == 25 || id == 113 || id == 135) {
        origin_corner_ = 0;
    } else if (!keeps_corner_three(id)) {
        const std::int32_t own = cutter->GetOriginCorner();
        if (own >= 0 && own <= 3) {
            origin_corner_ = own;
        }
        picture_kind_ |= kPictureSecondGroup;
        if (!picture_) {
            picture_ = g_picture_factory();
        }
    }
}

int CQB_VemoControlCutPreview::cut_position() const {
    const CQB_VemoDevice* device = data_ ? data_->GetDevice() : nullptr;
    const CQB_VemoCutter* cutter = device ? device->cutter : nullptr;
    const CQB_VemoCutterSettings* model = cutter ? cutter->GetModelSettings() : nullptr;
    if (!model || never_aligned(cutter->GetMakerId())) {
        return CQB_VemoCutterSettings::kCutModeWysiwyg;
    }
    return model->cut_mode;
}

// ---- Host operations -----------------------------------------------------------------------------

void CQB_VemoControlCutPreview::SetData(CQB_VemoControlCutPreviewData* data, bool redraw) {
    data_ = data;
    if (redraw) {
        Redraw(0);
    }
}

void CQB_VemoControlCutPreview::Layout() {
    double w = 0;
    double h = 0;
    media_size(&w, &h);
    if (!context_.cr) {
        ResizeSurface(client_width(), client_height());
        context_.Clear(RGB(255, 255, 255));
    }
    if (picture_) {
        picture_->LayoutForMat(document_, h, w);
        lead_in_x = picture_->mat_offset_x;
        lead_in_y = picture_->mat_offset_y;
    } else {
        lead_in_x = 0;
        lead_in_y = 0;
    }
    SetMediaSize(h, w);
    cp::Fit fit = cp::fit_mat(context_.Width(), context_.Height(), left_margin, top_margin,
                              mat_rect.right - mat_rect.left, mat_rect.bottom - mat_rect.top,
                              lead_in_x, lead_in_y);
    if (const double whole = whole_picture_zoom(); whole > 0) {
        fit = cp::Fit{whole, 0, 0};
    }
    zoom = fit.zoom;
    if (View()) {
        View()->SetScrollPos(fit.scroll_x, fit.scroll_y);
    }
}

double CQB_VemoControlCutPreview::whole_picture_zoom() const {
    const CQB_VemoCutter* cutter = current_cutter();
    if (!picture_ || !cutter ||
        std::find(std::begin(kWholePictureMakers), std::end(kWholePictureMakers),
                  cutter->GetMakerId()) == std::end(kWholePictureMakers)) {
        return 0;
    }
    const double room_x = context_.Width() - left_margin - 10;
    const double room_y = context_.Height() - top_margin - 10;
    const double along = cp::kUnitsPerInch * picture_->GetTotalWidth();
    const double body = cp::kUnitsPerInch * picture_->GetBodyHeight();
    double zoom = 0;
    if (orientation() == 1) {
        zoom = std::min(room_x / along, room_y / (body + (mat_rect.bottom - mat_rect.top)));
    } else {
        zoom = std::min(room_x / (body + (mat_rect.right - mat_rect.left)), room_y / along);
    }
    return std::isfinite(zoom) && zoom > 0 ? zoom : 0;
}

void CQB_VemoControlCutPreview::ZoomToFit() {
    const cp::Fit fit = cp::fit_mat(context_.Width(), context_.Height(), left_margin, top_margin,
                                    mat_rect.right - mat_rect.left,
                                    mat_rect.bottom - mat_rect.top, lead_in_x, lead_in_y);
    zoom = fit.zoom;
    if (View()) {
        View()->SetScrollPos(fit.scroll_x, fit.scroll_y);
    }
}

void CQB_VemoControlCutPreview::OriginShift(const double box[4], double* tx, double* ty) const {
    *tx = 0;
    *ty = 0;
    if (mode_ == 0 && cut_position() == CQB_VemoCutterSettings::kCutModeOrigin) {
        cp::origin_alignment(orientation(), origin_corner_, cp::Bounds{box[0], box[1], box[2], box[3]},
                             mat_rect.right - mat_rect.left, mat_rect.bottom - mat_rect.top, tx, ty);
    }
}

void CQB_VemoControlCutPreview::ZoomBy(double step, double minimum) {
    int x = 0;
    int y = 0;
    if (View()) {
        View()->GetScrollPos(&x, &y);
    }
    const double old_zoom = zoom;
    zoom = std::max(minimum, old_zoom + step);
    ScrollTo(static_cast<int>(x * zoom / old_zoom), static_cast<int>(y * zoom / old_zoom));
}

void CQB_VemoControlCutPreview::ZoomToMat() {
    if (!hwnd_) {
        return;
    }
    ZoomToFit();
    const double s = tarnix::geometry::display_unit_scale();
    ScrollTo(static_cast<int>(s * lead_in_x * zoom), static_cast<int>(s * lead_in_y * zoom));
}

void CQB_VemoControlCutPreview::ZoomToObjects(bool as_placed) {
    double box[4] = {0, 0, 0, 0};
    if (data_ == nullptr || !data_->GetBounds(box)) {
        zoom = 1.0;
        Refresh(true);
        return;
    }
    const double s = tarnix::geometry::display_unit_scale();
    const double width = box[2] - box[0];
    const double height = box[3] - box[1];
    // An axis without extent has no ratio: the other one decides, and a point shows the mat.
    double fitted = INFINITY;
    if (width > 0) {
        fitted = (context_.Width() - 2 * left_margin) / (width * s);
    }
    if (height > 0) {
        fitted = std::min(fitted, (context_.Height() - 2 * top_margin) / (height * s));
    }
    if (!std::isfinite(fitted) || fitted <= 0) {
        ZoomToMat();
        return;
    }
    double tx = 0;
    double ty = 0;
    if (as_placed) {
        OriginShift(box, &tx, &ty);
    }
    zoom = fitted;
    ScrollTo(static_cast<int>(s * lead_in_x * zoom + static_cast<int>((s * box[0] + tx) * zoom)),
             static_cast<int>(s * lead_in_y * zoom + static_cast<int>((s * box[1] + ty) * zoom)));
}

void CQB_VemoControlCutPreview::Update(int flags) {
    if (flags & kUpdateResize) {
        ResizeSurface(client_width(), client_height());
    }
    if (flags & kUpdateLayout) {
        Layout();
    }
    Redraw(0);
    if (!(flags & kUpdateNoPaint)) {
        PaintNow();
    }
}

void CQB_VemoControlCutPreview::Refresh(bool paint_now) {
    Redraw(0);
    if (paint_now) {
        PaintNow();
    }
}

void CQB_VemoControlCutPreview::ScrollTo(int x, int y) {
    if (View()) {
        View()->SetScrollPos(x, y);
    }
    Redraw(0);
    if (hwnd_) {
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

void CQB_VemoControlCutPreview::UpdateView(bool present) {
    Redraw(0);
    if (present && hwnd_) {
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

void CQB_VemoControlCutPreview::OnScroll() {
    UpdateView(true);
}

// ---- Drawing -------------------------------------------------------------------------------------

void CQB_VemoControlCutPreview::Redraw(int flags) {
    const int cw = client_width();
    const int ch = client_height();
    int sx = 0;
    int sy = 0;
    GetScrollPos(&sx, &sy);
    if (!context_.cr || cp::surface_side(cw) != context_.Width() ||
        cp::surface_side(ch) != context_.Height()) {
        ResizeSurface(cw, ch);
        double w = 0;
        double h = 0;
        document_media(&w, &h);
        SetMediaSize(h, w);
        if (!(flags & kRedrawKeepZoom)) {
            const cp::Fit fit =
                cp::fit_mat(context_.Width(), context_.Height(), left_margin, top_margin,
                            mat_rect.right - mat_rect.left, mat_rect.bottom - mat_rect.top,
                            lead_in_x, lead_in_y);
            zoom = fit.zoom;
            sx = fit.scroll_x;
            sy = fit.scroll_y;
        }
    }
    cairo_t* cr = context_.cr;
    if (!data_ || !cr) {
        return;
    }
    scroll_x_ = sx;
    scroll_y_ = sy;
    double w = 0;
    double h = 0;
    media_size(&w, &h);
    SetMediaSize(h, w);
    context_.Clear(objects_only_ ? RGB(255, 255, 255) : kBackground);
    const double ox = mat_origin_x - sx;
    const double oy = mat_origin_y - sy;
    context_.zoom = zoom;
    if (!objects_only_) {
        cairo_save(cr);
        cairo_translate(cr, ox, oy);
        cairo_scale(cr, zoom, zoom);
        if (picture_) {
            picture_->DrawUnderMat(context_);
        }
        DrawMat();
        cairo_restore(cr);
    }
    draw_objects_layer(ox, oy);
    if (objects_only_) {
        cairo_surface_flush(context_.surface);
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    cairo_scale(cr, zoom, zoom);
    DrawMachine();
    if (picture_kind_ & kPictureFirstGroup) {
        DrawFeedArrowsFar();
    } else if (picture_kind_ & kPictureSecondGroup) {
        DrawFeedArrowsNear();
    }
    cairo_restore(cr);
    DrawRulers(RECT{0, 0, cw, ch});
    cairo_surface_flush(context_.surface);
}

void CQB_VemoControlCutPreview::DrawMachine() {
    if (picture_) {
        picture_->Draw(context_);
    }
}

void CQB_VemoControlCutPreview::DrawMat() {
    cairo_t* cr = context_.cr;
    cairo_rectangle(cr, mat_rect.left, mat_rect.top, mat_rect.right - mat_rect.left,
                    mat_rect.bottom - mat_rect.top);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

void CQB_VemoControlCutPreview::draw_objects_layer(double ox, double oy) {
    cairo_t* cr = context_.cr;
    const bool selected_only = data_->GetCutSelectedOnly();
    const std::uint32_t flags = GetObjectDrawFlags() | (selected_only ? std::uint32_t(DRAW_ONLY_SELECTED) : 0u);
    drawn_copies_ = 0;
    placed_box_ = {};
    double box[4] = {0, 0, 0, 0};
    const bool any = data_->GetBounds(box);
    const cp::Bounds b{box[0], box[1], box[2], box[3]};
    double tx = 0;
    double ty = 0;
    if (any) {
        OriginShift(box, &tx, &ty);
    }
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    cairo_scale(cr, zoom, zoom);
    cairo_translate(cr, cp::kUnitsPerInch * lead_in_x + tx, cp::kUnitsPerInch * lead_in_y + ty);
    const CQB_VemoCutJobList* jobs = data_->GetJobList();
    const bool copies = jobs && jobs->lay_out_copies;
    cp::CopyGrid grid;
    if (copies) {
        grid = cp::copy_grid(orientation(), origin_corner_, b, jobs->copies_across,
                             jobs->copies_down, jobs->spacing_across, jobs->spacing_down);
    }
    if (mode_ == 0) {
        // A mirror turns the whole block of copies about its own centre, so that the mirrored
        // copies cover the same cells.
        const bool upright = orientation() != 0;
        const bool left_right = upright ? data_->GetMirrorHorizontal() : data_->GetMirrorVertical();
        const bool top_bottom = upright ? data_->GetMirrorVertical() : data_->GetMirrorHorizontal();
        const double spread_x = double(grid.columns - 1) * double(grid.dx);
        const double spread_y = double(grid.rows - 1) * double(grid.dy);
        if (left_right && any) {
            const double lo = cp::kUnitsPerInch * b.left + std::min(0.0, spread_x);
            const double hi = cp::kUnitsPerInch * b.right + std::max(0.0, spread_x);
            cairo_translate(cr, lo + hi, 0);
            cairo_scale(cr, -1, 1);
        }
        if (top_bottom && any) {
            const double lo = cp::kUnitsPerInch * b.top + std::min(0.0, spread_y);
            const double hi = cp::kUnitsPerInch * b.bottom + std::max(0.0, spread_y);
            cairo_translate(cr, 0, lo + hi);
            cairo_scale(cr, 1, -1);
        }
        if (any) {
            note_placed_box(b, spread_x, spread_y, ox, oy);
        }
        if (copies) {
            if (any) {
                draw_copies(grid, flags);
            }
        } else {
            for (CQB_VemoObject* object : data_->GetObjects()) {
                if (object) {
                    draw_object_capped(*object, flags | DRAW_DIM_FILL);
                }
            }
            drawn_copies_ = 1;
        }
    } else {
        draw_marker(cut_position());
    }
    cairo_restore(cr);
}

void CQB_VemoControlCutPreview::note_placed_box(const cp::Bounds& b, double spread_x,
                                                double spread_y, double ox, double oy) {
    cairo_t* cr = context_.cr;
    const double x1 = cp::kUnitsPerInch * b.left + std::min(0.0, spread_x);
    const double x2 = cp::kUnitsPerInch * b.right + std::max(0.0, spread_x);
    const double y1 = cp::kUnitsPerInch * b.top + std::min(0.0, spread_y);
    const double y2 = cp::kUnitsPerInch * b.bottom + std::max(0.0, spread_y);
    bool first = true;
    for (const auto& [ux, uy] : {std::pair{x1, y1}, std::pair{x2, y1}, std::pair{x1, y2},
                                 std::pair{x2, y2}}) {
        double x = ux;
        double y = uy;
        cairo_user_to_device(cr, &x, &y);
        // Surface pixels back to the mat's drawing units.
        x = (x - ox) / zoom - cp::kUnitsPerInch * lead_in_x;
        y = (y - oy) / zoom - cp::kUnitsPerInch * lead_in_y;
        if (first) {
            placed_box_ = cp::Bounds{x, y, x, y};
            first = false;
        }
        placed_box_.left = std::min(placed_box_.left, x);
        placed_box_.top = std::min(placed_box_.top, y);
        placed_box_.right = std::max(placed_box_.right, x);
        placed_box_.bottom = std::max(placed_box_.bottom, y);
    }
}

void CQB_VemoControlCutPreview::draw_object_capped(CQB_VemoObject& object, std::uint32_t flags) {
    double alpha = 1;
    object.GetFillAlpha(&alpha);
    if (!(alpha > kOpacityCap)) {
        object.Draw(context_, flags, nullptr, nullptr);
        return;
    }
    // Drawn as if its opacity were the cap, through the preview opacity that the fill takes for
    // this one call; the object itself is never changed, since a change would mark the document
    // modified.
    const double saved = g_fill_opacity;
    g_fill_opacity = saved * kOpacityCap / alpha;
    object.Draw(context_, flags, nullptr, nullptr);
    g_fill_opacity = saved;
}

void CQB_VemoControlCutPreview::draw_copies(const cp::CopyGrid& grid, std::uint32_t flags) {
    cairo_t* cr = context_.cr;
    drawn_copies_ = std::int64_t(grid.columns) * grid.rows;
    double box[4] = {0, 0, 0, 0};
    data_->GetBounds(box);
    // The design's box on the surface, widened for strokes, to skip copies off the surface.
    double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
    for (const auto& [ux, uy] : {std::pair{box[0], box[1]}, std::pair{box[2], box[1]},
                                 std::pair{box[0], box[3]}, std::pair{box[2], box[3]}}) {
        double dx = ux * cp::kUnitsPerInch;
        double dy = uy * cp::kUnitsPerInch;
        cairo_user_to_device(cr, &dx, &dy);
        x1 = std::min(x1, dx);
        y1 = std::min(y1, dy);
        x2 = std::max(x2, dx);
        y2 = std::max(y2, dy);
    }
    constexpr double kStrokeRoom = 16;
    const double width = context_.Width();
    const double height = context_.Height();
    double col_dx = double(grid.dx);
    double col_dy = 0;
    double row_dx = 0;
    double row_dy = double(grid.dy);
    cairo_user_to_device_distance(cr, &col_dx, &col_dy);
    cairo_user_to_device_distance(cr, &row_dx, &row_dy);

    cairo_surface_t* recording = nullptr;
    if (record_copies_) {
        cairo_matrix_t matrix;
        cairo_get_matrix(cr, &matrix);
        recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
        CQB_DrawContext record;
        record.surface = recording;
        record.cr = cairo_create(recording);
        record.zoom = zoom;
        cairo_set_fill_rule(record.cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_matrix(record.cr, &matrix);
        for (CQB_VemoObject* object : data_->GetObjects()) {
            if (object) {
                object->Draw(record, flags, nullptr, nullptr);
            }
        }
        cairo_destroy(record.cr);
        // The context does not own what it was lent.
        record.cr = nullptr;
        record.surface = nullptr;
    }
    for (std::int32_t row = 0; row < grid.rows; ++row) {
        for (std::int32_t column = 0; column < grid.columns; ++column) {
            const double offset_x = column * col_dx + row * row_dx;
            const double offset_y = column * col_dy + row * row_dy;
            if (x2 + offset_x < -kStrokeRoom || x1 + offset_x > width + kStrokeRoom ||
                y2 + offset_y < -kStrokeRoom || y1 + offset_y > height + kStrokeRoom) {
                continue;
            }
            cairo_save(cr);
            if (recording) {
                cairo_identity_matrix(cr);
                cairo_set_source_surface(cr, recording, offset_x, offset_y);
                cairo_paint(cr);
            } else {
                cairo_translate(cr, double(column) * double(grid.dx),
                                double(row) * double(grid.dy));
                for (CQB_VemoObject* object : data_->GetObjects()) {
                    if (object) {
                        object->Draw(context_, flags, nullptr, nullptr);
                    }
                }
            }
            cairo_restore(cr);
        }
    }
    if (recording) {
        cairo_surface_destroy(recording);
    }
}

void CQB_VemoControlCutPreview::draw_marker(int cut_pos) {
    CQB_VemoDevice* device = data_->GetDevice();
    if (!device) {
        return;
    }
    double first = 0;
    double second = 0;
    device->GetHeadPositionInches(&first, &second);
    const double x = cp::kUnitsPerInch * second;
    const double y = cp::kUnitsPerInch * first;
    cairo_t* cr = context_.cr;
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, x - 6, y - 6, 12, 12);
    cairo_fill(cr);
    cairo_set_line_width(cr, 8);
    if (cut_pos == CQB_VemoCutterSettings::kCutModeOrigin) {
        cairo_move_to(cr, x + 20, y);
        cairo_line_to(cr, x + 60, y);
        cairo_move_to(cr, x, y + 20);
        cairo_line_to(cr, x, y + 60);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 4);
        cairo_move_to(cr, x + 20, y + 20);
        cairo_line_to(cr, x + 40, y + 40);
        cairo_stroke(cr);
        return;
    }
    for (const auto& [ax, ay] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1},
                                 std::pair{0, -1}}) {
        cairo_move_to(cr, x + 15 * ax, y + 15 * ay);
        cairo_line_to(cr, x + 45 * ax, y + 45 * ay);
    }
    cairo_stroke(cr);
    cairo_set_line_width(cr, 4);
    for (const auto& [ax, ay] : {std::pair{1, 1}, std::pair{-1, 1}, std::pair{1, -1},
                                 std::pair{-1, -1}}) {
        cairo_move_to(cr, x + 15 * ax, y + 15 * ay);
        cairo_line_to(cr, x + 30 * ax, y + 30 * ay);
    }
    cairo_stroke(cr);
}

void CQB_VemoControlCutPreview::DrawObjects(CQB_DrawContext& context,
                                            const std::vector<CQB_VemoObject*>& objects) {
    for (CQB_VemoObject* object : objects) {
        if (object) {
            object->Draw(context, kOfferedDrawFlags, nullptr, nullptr);
        }
    }
}

void CQB_VemoControlCutPreview::draw_arrow_row(bool far) {
    cairo_t* cr = context_.cr;
    if (!(zoom > 0)) {
        return;
    }
    const double e = std::floor(std::min(10 / zoom, 1e9));
    const double gap = std::floor(std::min(4 / zoom, 1e9));
    const double step = e + std::floor(std::min(8 / zoom, 1e9));
    const bool upright = orientation() != 0;
    const double edge = upright ? mat_rect.right - mat_rect.left : mat_rect.bottom - mat_rect.top;
    const int count = cp::feed_arrow_count(edge, zoom);
    // Only the arrows on the surface: a long roll would otherwise give millions.
    const double start = upright ? mat_rect.left : mat_rect.top;
    const double origin_px = (upright ? mat_origin_x - scroll_x_ : mat_origin_y - scroll_y_) +
                             start * zoom;
    std::int64_t first = 0;
    std::int64_t last = -1;
    cp::visible_ticks(origin_px, step * zoom, count,
                      upright ? context_.Width() : context_.Height(), &first, &last);
    for (std::int64_t i = first; i <= last; ++i) {
        const double along = start + double(i) * step;
        if (upright) {
            const double y0 = far ? mat_rect.bottom + gap : mat_rect.top - gap;
            const double tip = far ? y0 + e : y0 - e;
            cairo_move_to(cr, along, y0);
            cairo_line_to(cr, along + e, y0);
            cairo_line_to(cr, along + e / 2, tip);
        } else {
            const double x0 = far ? mat_rect.right + gap : mat_rect.left - gap;
            const double tip = far ? x0 + e : x0 - e;
            cairo_move_to(cr, x0, along);
            cairo_line_to(cr, x0, along + e);
            cairo_line_to(cr, tip, along + e / 2);
        }
        cairo_close_path(cr);
    }
    cairo_set_source_rgb(cr, 30 / 255.0, 85 / 255.0, 152 / 255.0);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void CQB_VemoControlCutPreview::DrawFeedArrowsFar() {
    draw_arrow_row(true);
}

void CQB_VemoControlCutPreview::DrawFeedArrowsNear() {
    draw_arrow_row(false);
}

void CQB_VemoControlCutPreview::DrawRulers(const RECT& rect) {
    cairo_t* cr = context_.cr;
    const cp::RulerScale scale =
        cp::ruler_scale(document_ ? document_->units : CQB_VemoDocument::kInches, zoom);
    const double s = scale.spacing;
    const int band = kRulerBand;
    context_.FillRect(RECT{rect.left, rect.top, rect.right, rect.top + band}, RGB(221, 221, 221));
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    auto tick_count = [&](double extent) {
        const double n = std::floor(scale.ticks_per_inch * extent);
        return std::int64_t(std::clamp(n, -1.0, 1e12)) + 1;
    };
    std::int64_t first = 0;
    std::int64_t last = -1;
    const double x0 = cp::kUnitsPerInch * zoom * lead_in_x + left_margin - scroll_x_;
    cp::visible_ticks(x0, s, tick_count(mat_width), rect.right - rect.left, &first, &last);
    for (std::int64_t i = first; i <= last; ++i) {
        const double x = x0 + double(i) * s;
        const std::wstring label = std::to_wstring(i * scale.label_step);
        context_.DrawTextLayout(label.c_str(), int(x - s / 2), 0, int(x + s / 2), 10, 8,
                                CQB_DrawContext::kTextCentred);
    }
    for (std::int64_t i = first; i <= last; ++i) {
        const double x = x0 + double(i) * s;
        cairo_move_to(cr, x + 0.5, band);
        cairo_line_to(cr, x + 0.5, band - 4);
    }
    cairo_stroke(cr);

    context_.FillRect(RECT{rect.left, rect.top, rect.left + band, rect.bottom}, RGB(221, 221, 221));
    cairo_set_source_rgb(cr, 0, 0, 0);
    const double y0 = cp::kUnitsPerInch * zoom * lead_in_y + top_margin - scroll_y_;
    cp::visible_ticks(y0, s, tick_count(mat_height), rect.bottom - rect.top, &first, &last);
    for (std::int64_t i = first; i <= last; ++i) {
        const double y = y0 + double(i) * s;
        const std::wstring label = std::to_wstring(i * scale.label_step);
        context_.DrawTextLayout(label.c_str(), 0, y + 3, 10, y + 3, 8,
                                CQB_DrawContext::kTextEndAtBaseline);
    }
    for (std::int64_t i = first; i <= last; ++i) {
        const double y = y0 + double(i) * s;
        cairo_move_to(cr, band, y + 0.5);
        cairo_line_to(cr, band - 4, y + 0.5);
    }
    cairo_stroke(cr);

    context_.FillRect(RECT{0, 0, band, band}, RGB(221, 221, 221));
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, rect.left + 0.5, rect.top + 0.5, rect.right - rect.left - 1, band - 1);
    cairo_rectangle(cr, rect.left + 0.5, rect.top + 0.5, band - 1, rect.bottom - rect.top - 1);
    cairo_stroke(cr);
}

// ---- Window --------------------------------------------------------------------------------------

bool CQB_VemoControlCutPreview::Paint(HDC dc) {
    RECT view{};
    if (!context_.surface || !GetViewRect(&view)) {
        return false;
    }
    cairo_surface_flush(context_.surface);
    context_.StretchToDC(view, dc, view);
    cairo_surface_mark_dirty_rectangle(context_.surface, view.left, view.top,
                                       view.right - view.left, view.bottom - view.top);
    return false;
}

void CQB_VemoControlCutPreview::PaintNow() {
    if (!hwnd_) {
        return;
    }
    if (HDC dc = GetDC(hwnd_)) {
        Paint(dc);
        ReleaseDC(hwnd_, dc);
    }
}

bool CQB_VemoControlCutPreview::OnLeftButtonDown(int x, int y) {
    int sx = 0;
    int sy = 0;
    GetScrollPos(&sx, &sy);
    double w = 0;
    double h = 0;
    document_media(&w, &h);
    const cp::DocPoint point =
        cp::click_to_document(x, y, sx, sy, mat_origin_x, mat_origin_y, zoom, lead_in_x,
                              lead_in_y, orientation(), h);
    if (mode_ == 1) {
        point_event_.Fire(CQB_Point<double>{point.x, point.y});
        return true;
    }
    drag_state_ = 1;
    last_x_ = x;
    last_y_ = y;
    SetCapture();
    return true;
}

bool CQB_VemoControlCutPreview::OnMouseMove(int x, int y) {
    if (drag_state_ == 1 && cp::starts_pan(last_x_, last_y_, x, y)) {
        drag_state_ = 2;
    }
    if (drag_state_ == 2) {
        int sx = 0;
        int sy = 0;
        GetScrollPos(&sx, &sy);
        SetScrollPosition(sx + last_x_ - x, sy + last_y_ - y);
        last_x_ = x;
        last_y_ = y;
    }
    return false;
}

bool CQB_VemoControlCutPreview::OnLeftButtonUp(int, int) {
    ReleaseCapture();
    drag_state_ = 0;
    return false;
}

std::optional<LRESULT> CQB_VemoControlCutPreview::OnWindowMessage(UINT message, WPARAM,
                                                                  LPARAM lparam) {
    const int x = GET_X_LPARAM(lparam);
    const int y = GET_Y_LPARAM(lparam);
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd_, &ps);
            Paint(dc);
            EndPaint(hwnd_, &ps);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (OnMouseMove(x, y)) {
                return 0;
            }
            return std::nullopt;
        case WM_LBUTTONDOWN:
            OnLeftButtonDown(x, y);
            return 0;
        case WM_LBUTTONUP:
            OnLeftButtonUp(x, y);
            return 0;
        case WM_RBUTTONUP:
            OnRightButtonUp(x, y);
            return 0;
        default:
            return std::nullopt;
    }
}
