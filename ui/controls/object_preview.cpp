// The object preview and the tile preview.
#include "ui/controls/object_preview.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "document/objects/object.h"
#include "document/page/tiling.h"
#include "geometry/path/path_command.h"
#include "framework/controls/view_controls.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"

using namespace ::win;

namespace {

constexpr int kGridStep = 16;
constexpr double kMarginShare = 0.05;

}  // namespace

namespace tarnix::ui {

std::uint32_t preview_draw_flags(std::int32_t render_options, std::uint32_t plain) {
    std::uint32_t flags = (render_options & CQB_VemoControlObjectPreview::kShowNodes) ? 0x1C5 : 0x5;
    flags |= (render_options & CQB_VemoControlObjectPreview::kSecondSet) ? 0x2 : plain;
    return flags | 0x20000;
}

void preview_target_rect(int width, int height, int out[4]) {
    // The width sets the vertical margin too.
    const double margin = kMarginShare * width;
    const int m = static_cast<int>(margin);
    out[0] = m;
    out[1] = m;
    out[2] = static_cast<int>(m + width - 2 * margin);
    out[3] = static_cast<int>(m + height - 2 * margin);
}

void preview_objects_size(const PreviewObjects* objects, double* width, double* height) {
    *width = 1;
    *height = 1;
    if (!objects || objects->empty()) {
        return;
    }
    if (objects->size() == 1) {
        objects->front()->GetSize(width, height);
        return;
    }
    bool first = true;
    double box[4] = {};
    for (const CQB_VemoObject* object : *objects) {
        const auto& b = object->GetBounds();
        box[0] = first ? b.x1 : std::min(box[0], b.x1);
        box[1] = first ? b.y1 : std::min(box[1], b.y1);
        box[2] = first ? b.x2 : std::max(box[2], b.x2);
        box[3] = first ? b.y2 : std::max(box[3], b.y2);
        first = false;
    }
    *width = (box[2] - box[0]) / kInternalUnitsPerInch;
    *height = (box[3] - box[1]) / kInternalUnitsPerInch;
}

void preview_objects_origin(const PreviewObjects* objects, double* x, double* y) {
    *x = 0;
    *y = 0;
    if (!objects || objects->empty()) {
        return;
    }
    bool first = true;
    for (const CQB_VemoObject* object : *objects) {
        double sx = 0;
        double sy = 0;
        object->GetPosition(&sx, &sy);
        *x = first ? sx : std::min(*x, sx);
        *y = first ? sy : std::min(*y, sy);
        first = false;
    }
}

void preview_page_point(const CQB_VemoPreviewList& list, double x, double y, double* page_x,
                        double* page_y) {
    const double scale = list.scale != 0 ? list.scale : 1;
    *page_x = (x / scale - list.offset_x) / kInternalUnitsPerInch;
    *page_y = (y / scale - list.offset_y) / kInternalUnitsPerInch;
}

bool zoom_scrolled_preview(CQB_ControlScrollViewContent& content, double* scale, std::int32_t kind,
                           double step) {
    constexpr double kMinScale = 0.1;
    const double old = *scale;
    if (kind == 3) {
        *scale += step;
    } else if (kind == 4) {
        *scale = std::max(kMinScale, *scale - step);
    } else {
        return false;
    }
    int x = 0;
    int y = 0;
    content.GetScrollPos(&x, &y);
    const double ratio = *scale / old;
    if (CQB_ControlScrollView* view = content.View()) {
        view->UpdateScrollBars(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
    }
    return true;
}

void draw_preview_grid(cairo_t* cr, int width, int height) {
    if (!cr) {
        return;
    }
    cairo_set_source_rgb(cr, 238 / 255.0, 238 / 255.0, 238 / 255.0);
    for (int i = 1; i <= width / kGridStep; ++i) {
        cairo_move_to(cr, i * kGridStep, 0);
        cairo_line_to(cr, i * kGridStep, height);
    }
    for (int i = 1; i <= height / kGridStep; ++i) {
        cairo_move_to(cr, 0, i * kGridStep);
        cairo_line_to(cr, width, i * kGridStep);
    }
    cairo_stroke(cr);
}

}  // namespace tarnix::ui

// ---------------------------------------------------------------------------------------------
// Object preview

CQB_VemoControlObjectPreview::CQB_VemoControlObjectPreview() {
    static bool registered = false;
    tarnix::ui::register_custom_class<CQB_VemoControlObjectPreview>(
        tarnix::framework::solid_control_brush(), &registered);
}

CQB_VemoControlObjectPreview::~CQB_VemoControlObjectPreview() {
    DetachObjects();
    buffer_.Release();
    CQB_Control::DetachWindow();
}

bool CQB_VemoControlObjectPreview::OnAttached() {
    bind_user_data();
    int w = 0;
    int h = 0;
    tarnix::framework::client_size(hwnd_, &w, &h);
    ResizeBuffers(w, h);
    buffer_.Context().Clear(kWhite);
    return true;
}

bool CQB_VemoControlObjectPreview::Enable(bool enable) {
    enabled_ = enable;
    return true;
}

bool CQB_VemoControlObjectPreview::CreateOwnWindow(HWND parent, int item_id, const CQB_Rect& rect) {
    return create_own_window(parent, item_id, rect, kClassName, WS_EX_CLIENTEDGE) && OnAttached();
}

void CQB_VemoControlObjectPreview::ResetBuffers() {
    int w = 0;
    int h = 0;
    tarnix::framework::client_size(hwnd_, &w, &h);
    ResizeBuffers(w, h);
    if (cairo_t* cr = buffer_.Cairo()) {
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    }
    buffer_.Context().Clear(kWhite);
}

void CQB_VemoControlObjectPreview::PresentToWindow() {
    buffer_.Blit(hwnd_, width_, height_);
}

void CQB_VemoControlObjectPreview::follow_client_size() {
    int w = 0;
    int h = 0;
    tarnix::framework::client_size(hwnd_, &w, &h);
    if (w != width_ || h != height_ || !HasContext()) {
        ResizeBuffers(w, h);
        if (cairo_t* cr = buffer_.Cairo()) {
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        }
    }
}

void CQB_VemoControlObjectPreview::draw_all(std::int32_t options) {
    if (!HasContext()) {
        return;
    }
    buffer_.Context().Clear(kWhite);
    cairo_set_line_width(buffer_.Cairo(), 1);
    DrawGrid();
    Render(options);
}

bool CQB_VemoControlObjectPreview::SetObjects(const tarnix::ui::PreviewObjects* objects,
                                              std::int32_t options) {
    options_ = options;
    follow_client_size();
    list_.objects.clear();
    if (objects) {
        list_.Collect(*objects, false);
    }
    objects_ = objects;
    if (HasContext()) {
        draw_all(options);
        DrawOverlay();
        Present();
    }
    return true;
}

void CQB_VemoControlObjectPreview::DetachObjects() {
    objects_ = nullptr;
    list_.objects.clear();
}

void CQB_VemoControlObjectPreview::Clear() {
    buffer_.Context().Clear(kWhite);
    Present();
}

bool CQB_VemoControlObjectPreview::HasContext() const {
    return buffer_.Cairo() != nullptr;
}

void CQB_VemoControlObjectPreview::Relayout() {
    follow_client_size();
    draw_all(options_);
}

void CQB_VemoControlObjectPreview::ResizeBuffers(int width, int height) {
    if (width != width_ || height != height_ || !HasContext()) {
        buffer_.Fit(width, height);
    }
    width_ = width;
    height_ = height;
}

void CQB_VemoControlObjectPreview::Present() {
    PresentToWindow();
}

void CQB_VemoControlObjectPreview::DrawGrid() {
    tarnix::ui::draw_preview_grid(buffer_.Cairo(), width_, height_);
}

void CQB_VemoControlObjectPreview::Render(std::int32_t options) {
    if (!objects_ || !HasContext()) {
        return;
    }
    tarnix::ui::preview_target_rect(width_, height_, last_target_);
    last_flags_ = tarnix::ui::preview_draw_flags(options, 0x2200);
    list_.Draw(buffer_.Context(), last_target_, last_flags_);
}

void CQB_VemoControlObjectPreview::GetObjectsSize(double* width, double* height) const {
    tarnix::ui::preview_objects_size(objects_, width, height);
}

void CQB_VemoControlObjectPreview::GetObjectsOrigin(double* x, double* y) const {
    tarnix::ui::preview_objects_origin(objects_, x, y);
}

std::optional<LRESULT> CQB_VemoControlObjectPreview::OnWindowMessage(UINT message, WPARAM wparam,
                                                                     LPARAM lparam) {
    return tarnix::ui::pointer_control_message(
        hwnd_, message, lparam, [this] { PresentToWindow(); },
        [&](int x, int y) { return OnButtonDown(x, y, wparam); },
        [&](int x, int y) { return OnButtonUp(x, y, wparam); },
        [&](int x, int y) { return OnMouseMove(x, y, wparam); });
}

// ---------------------------------------------------------------------------------------------
// Tile preview

CQB_VemoControlTilePreview::CQB_VemoControlTilePreview(CQB_VemoTileEditor* editor)
    : editor_(editor) {}

CQB_VemoControlTilePreview::~CQB_VemoControlTilePreview() {
    list_.tiling = nullptr;
    objects_layer_.Release();
}

CQB_VemoTilingSettings* CQB_VemoControlTilePreview::tiling() const {
    return editor_ ? editor_->TilingLayout() : nullptr;
}

bool CQB_VemoControlTilePreview::OnAttached() {
    CQB_VemoControlObjectPreview::OnAttached();
    list_.tiling = tiling();
    size_we_ = LoadCursorW(HINSTANCE(), IDC_SIZEWE);
    size_ns_ = LoadCursorW(HINSTANCE(), IDC_SIZENS);
    return true;
}

void CQB_VemoControlTilePreview::ResizeBuffers(int width, int height) {
    const bool remake = width != width_ || height != height_ || !HasContext();
    CQB_VemoControlObjectPreview::ResizeBuffers(width, height);
    if (remake || !objects_layer_.cr) {
        objects_layer_.CreateSurface(std::clamp(width, 1, tarnix::ui::BackBuffer::kMaxSide),
                                     std::clamp(height, 1, tarnix::ui::BackBuffer::kMaxSide), 1);
    }
}

void CQB_VemoControlTilePreview::Render(std::int32_t options) {
    CQB_VemoControlObjectPreview::Render(options);
    if (cairo_t* layer = objects_layer_.cr; layer && HasContext()) {
        cairo_surface_flush(buffer_.Context().surface);
        cairo_save(layer);
        cairo_set_operator(layer, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(layer, buffer_.Context().surface, 0, 0);
        cairo_paint(layer);
        cairo_restore(layer);
    }
}

void CQB_VemoControlTilePreview::DrawOverlay() {
    list_.tiling = tiling();
    list_.DrawTileGrid(buffer_.Context());
}

void CQB_VemoControlTilePreview::Redraw() {
    cairo_t* cr = buffer_.Cairo();
    if (cr && objects_layer_.surface) {
        cairo_save(cr);
        cairo_set_source_surface(cr, objects_layer_.surface, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    DrawOverlay();
    Present();
}

void CQB_VemoControlTilePreview::RefreshLayout() {
    int w = 0;
    int h = 0;
    tarnix::framework::client_size(hwnd_, &w, &h);
    if (w > width_ || h > height_ || !HasContext()) {
        ResizeBuffers(w, h);
    }
    width_ = w;
    height_ = h;
    draw_all(0);
}

std::uint32_t CQB_VemoControlTilePreview::edge_mask(std::int32_t mode) {
    switch (mode) {
        case CQB_VemoTileEditor::kCutOneAcross:
            return CQB_VemoTilingSettings::kSingleHorizontal;
        case CQB_VemoTileEditor::kCutAllDown:
            return CQB_VemoTilingSettings::kWholeVertical;
        case CQB_VemoTileEditor::kCutOneDown:
            return CQB_VemoTilingSettings::kSingleVertical;
        default:
            return CQB_VemoTilingSettings::kWholeHorizontal;
    }
}

bool CQB_VemoControlTilePreview::OnButtonDown(int x, int y, WPARAM) {
    CQB_VemoTilingSettings* layout = tiling();
    cursor_x_ = x;
    cursor_y_ = y;
    const std::int32_t mode = editor_ ? editor_->TileEditMode() : 0;
    double px = 0;
    double py = 0;
    tarnix::ui::preview_page_point(list_, x, y, &px, &py);
    std::unique_ptr<CQB_VemoTileEdge> edge =
        layout ? layout->FindEdgeAt(px, py, edge_mask(mode)) : nullptr;
    CQB_VemoTilingData_Tile* hit = nullptr;
    if (edge) {
        layout->edge = std::move(edge);
        state_ = kMovingEdge;
    } else if (mode == CQB_VemoTileEditor::kRemoveTile && layout &&
               (hit = layout->FindTileAt(px, py)) != nullptr) {
        layout->MergeTile(hit);
        state_ = kIdle;
        Redraw();
        editor_->UpdateTileFields();
        return true;
    } else {
        state_ = kPlacingCut;
    }
    SetCapture();
    return true;
}

bool CQB_VemoControlTilePreview::OnMouseMove(int x, int y, WPARAM) {
    if (state_ == kPlacingCut || state_ == kMovingEdge) {
        cursor_x_ = x;
        cursor_y_ = y;
        Present();
        return false;
    }
    CQB_VemoTilingSettings* layout = tiling();
    double px = 0;
    double py = 0;
    tarnix::ui::preview_page_point(list_, x, y, &px, &py);
    if (std::unique_ptr<CQB_VemoTileEdge> edge =
            layout ? layout->FindEdgeAt(px, py, 0xFFFF) : nullptr) {
        state_ = edge->IsHorizontal() ? kOverHorizontal : kOverVertical;
        SetCursor(state_ == kOverHorizontal ? size_ns_ : size_we_);
    } else if (state_ != kIdle) {
        SetCursor(LoadCursorW(HINSTANCE(), IDC_ARROW));
    }
    return false;
}

bool CQB_VemoControlTilePreview::OnButtonUp(int x, int y, WPARAM) {
    CQB_VemoTilingSettings* layout = tiling();
    double px = 0;
    double py = 0;
    tarnix::ui::preview_page_point(list_, x, y, &px, &py);
    if (state_ == kPlacingCut) {
        ReleaseCapture();
        bool split = false;
        if (layout) {
            switch (editor_->TileEditMode()) {
                case CQB_VemoTileEditor::kCutAllAcross:
                    split = layout->SplitTilesAtY(py);
                    break;
                case CQB_VemoTileEditor::kCutOneAcross:
                    split = layout->SplitTileAtY(px, py);
                    break;
                case CQB_VemoTileEditor::kCutAllDown:
                    split = layout->SplitTilesAtX(px);
                    break;
                case CQB_VemoTileEditor::kCutOneDown:
                    split = layout->SplitTileAtX(px, py);
                    break;
                default:
                    break;
            }
        }
        if (split) {
            const std::int32_t mode = editor_->TileEditMode();
            (mode <= CQB_VemoTileEditor::kCutOneAcross ? layout->row_type : layout->col_type) =
                CQB_VemoTilingSettings::kCustom;
        }
        state_ = kIdle;
        Redraw();
        if (split) {
            editor_->UpdateTileFields();
        }
    } else if (state_ == kMovingEdge) {
        if (layout && layout->edge) {
            layout->MoveEdge(*layout->edge, px, py);
            layout->edge.reset();
        }
        ReleaseCapture();
        state_ = kIdle;
        Redraw();
        if (editor_) {
            editor_->UpdateTileFields();
        }
    } else {
        state_ = kIdle;
    }
    return false;
}

bool CQB_VemoControlTilePreview::RubberLine(int out[4]) const {
    bool horizontal = false;
    if (state_ == kPlacingCut) {
        horizontal = editor_ && editor_->TileEditMode() <= CQB_VemoTileEditor::kCutOneAcross;
    } else if (state_ == kMovingEdge) {
        const CQB_VemoTilingSettings* layout = tiling();
        horizontal = layout && layout->edge && layout->edge->IsHorizontal();
    } else {
        return false;
    }
    if (horizontal) {
        out[0] = 0;
        out[1] = cursor_y_;
        out[2] = width_;
        out[3] = cursor_y_;
    } else {
        out[0] = cursor_x_;
        out[1] = 0;
        out[2] = cursor_x_;
        out[3] = height_;
    }
    return true;
}

void CQB_VemoControlTilePreview::PresentToWindow() {
    CQB_VemoControlObjectPreview::PresentToWindow();
    int line[4];
    if (!hwnd_ || !RubberLine(line)) {
        return;
    }
    if (HDC dc = GetDC(hwnd_)) {
        MoveToEx(dc, line[0], line[1], nullptr);
        LineTo(dc, line[2], line[3]);
        ReleaseDC(hwnd_, dc);
    }
}

// ---------------------------------------------------------------------------------------------
// Path preview

namespace {

// A path command drawn straight onto a fitted cairo context.
class CairoCommandSink final : public tarnix::geometry::CommandDrawSink {
public:
    CairoCommandSink(cairo_t* cr, double scale) : cr_(cr), scale_(scale) {}
    void MoveTo(double x, double y) override { cairo_move_to(cr_, x, y); }
    void LineTo(double x, double y) override { cairo_line_to(cr_, x, y); }
    void CurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) override {
        cairo_curve_to(cr_, c1x, c1y, c2x, c2y, x, y);
    }
    void Stroke() override { cairo_stroke(cr_); }
    double GetScale() const override { return scale_; }
    void Rectangle(double x, double y, double width, double height) override {
        cairo_rectangle(cr_, x, y, width, height);
    }
    void Fill() override { cairo_fill(cr_); }

private:
    cairo_t* cr_;
    double scale_;
};

}  // namespace

CQB_VemoControlObjectPathPreview::CQB_VemoControlObjectPathPreview() {
    static bool registered = false;
    tarnix::ui::register_custom_class<CQB_VemoControlObjectPathPreview>(
        tarnix::framework::solid_control_brush(), &registered);
}

CQB_VemoControlObjectPathPreview::~CQB_VemoControlObjectPathPreview() {
    DetachObjects();
    cached_.Release();
    buffer_.Release();
    CQB_Control::DetachWindow();
}

bool CQB_VemoControlObjectPathPreview::OnAttached() {
    bind_user_data();
    tarnix::framework::client_size(hwnd_, &width_, &height_);
    buffer_.Fit(width_, height_);
    cached_.Fit(width_, height_);
    buffer_.Context().Clear(kWhite);
    return true;
}

void CQB_VemoControlObjectPathPreview::PresentToWindow() {
    buffer_.Blit(hwnd_, width_, height_);
}

bool CQB_VemoControlObjectPathPreview::SetObjects(const tarnix::ui::PreviewObjects* objects) {
    list_.objects.clear();
    if (objects) {
        list_.Collect(*objects, false);
    }
    objects_ = objects;
    marked_ = nullptr;
    Relayout();
    PresentToWindow();
    return true;
}

void CQB_VemoControlObjectPathPreview::DetachObjects() {
    objects_ = nullptr;
    marked_ = nullptr;
    list_.objects.clear();
}

void CQB_VemoControlObjectPathPreview::DrawGrid() {
    tarnix::ui::draw_preview_grid(buffer_.Cairo(), width_, height_);
}

void CQB_VemoControlObjectPathPreview::Render(std::int32_t options) {
    if (!objects_ || !buffer_.Cairo()) {
        return;
    }
    int rect[4];
    tarnix::ui::preview_target_rect(width_, height_, rect);
    last_flags_ = tarnix::ui::preview_draw_flags(options, 0x200);
    list_.Draw(buffer_.Context(), rect, last_flags_);
}

void CQB_VemoControlObjectPathPreview::Relayout() {
    int w = 0;
    int h = 0;
    tarnix::framework::client_size(hwnd_, &w, &h);
    if (w > width_ || h > height_ || !buffer_.Cairo()) {
        buffer_.Fit(w, h);
        cached_.Fit(w, h);
    }
    width_ = w;
    height_ = h;
    cairo_t* cr = buffer_.Cairo();
    if (!cr) {
        return;
    }
    buffer_.Context().Clear(kWhite);
    cairo_set_line_width(cr, 1);
    DrawGrid();
    Render(CQB_VemoControlObjectPreview::kShowNodes);
    if (cairo_t* keep = cached_.Cairo()) {
        cairo_surface_flush(buffer_.Context().surface);
        cairo_save(keep);
        cairo_set_source_surface(keep, buffer_.Context().surface, 0, 0);
        cairo_paint(keep);
        cairo_restore(keep);
    }
}

void CQB_VemoControlObjectPathPreview::RelayoutAndPresent() {
    Relayout();
    PresentToWindow();
}

void CQB_VemoControlObjectPathPreview::restore_kept() {
    cairo_t* cr = buffer_.Cairo();
    if (cr && cached_.Cairo()) {
        cairo_surface_flush(cached_.Context().surface);
        cairo_save(cr);
        cairo_set_source_surface(cr, cached_.Context().surface, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
}

void CQB_VemoControlObjectPathPreview::HighlightItem(const CQB_VemoSubPath* item) {
    cairo_t* cr = buffer_.Cairo();
    if (!item || !cr) {
        return;
    }
    restore_kept();
    int rect[4];
    tarnix::ui::preview_target_rect(width_, height_, rect);
    tarnix::document::DrawFittedSubPath(list_.objects, *item, kHighlight, buffer_.Context(), rect);
    PresentToWindow();
}

void CQB_VemoControlObjectPathPreview::MarkCommand(const CQB_VemoPathCommand* command) {
    marked_ = command;
    cairo_t* cr = buffer_.Cairo();
    if (!cr) {
        return;
    }
    restore_kept();
    if (command) {
        int rect[4];
        tarnix::ui::preview_target_rect(width_, height_, rect);
        double x0 = 0, y0 = 0, w = 1, h = 1;
        tarnix::document::content_box(list_.objects, &x0, &y0, &w, &h);
        const tarnix::document::PreviewFit fit = tarnix::document::fit_content(x0, y0, w, h, rect);
        cairo_save(cr);
        cairo_scale(cr, fit.scale, fit.scale);
        cairo_translate(cr, fit.translate_x, fit.translate_y);
        cairo_set_line_width(cr, 1 / fit.scale);
        cairo_set_source_rgb(cr, 1, 0, 0);
        CairoCommandSink sink(cr, fit.scale);
        command->Draw(&sink);
        cairo_restore(cr);
    }
    PresentToWindow();
}

std::optional<LRESULT> CQB_VemoControlObjectPathPreview::OnWindowMessage(UINT message,
                                                                         WPARAM wparam,
                                                                         LPARAM lparam) {
    if (message == WM_PAINT) {
        tarnix::ui::paint_window(hwnd_, [this] { PresentToWindow(); });
        return 0;
    }
    if (message == WM_LBUTTONDOWN &&
        OnButtonDown(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam), wparam)) {
        return 0;
    }
    return std::nullopt;
}
