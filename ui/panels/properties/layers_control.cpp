// The Layers list's window: rows drawn into a buffer, the drop marker on a copy of it.
#include "ui/panels/properties/layers_control.h"

#include <algorithm>

#include <cairo.h>

#include "core/text/wstring.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "framework/controls/control_class.h"
#include "platform/win/window.h"

using namespace ::win;

namespace {

void line(cairo_t* cr, double x1, double y1, double x2, double y2) {
    cairo_move_to(cr, x1 + 0.5, y1 + 0.5);
    cairo_line_to(cr, x2 + 0.5, y2 + 0.5);
    cairo_stroke(cr);
}

void grey(cairo_t* cr, double level) { cairo_set_source_rgb(cr, level, level, level); }

}  // namespace

CQB_VemoControlLayers::CQB_VemoControlLayers(CQB_VemoLayersListHost& host)
    : CQB_VemoControlLayersUI(host) {
    RegisterWindowClass();
}

void CQB_VemoControlLayers::RegisterWindowClass() {
    static bool registered = false;
    // No background brush: the rows cover the client area.
    tarnix::ui::register_custom_class<CQB_VemoControlLayers>(nullptr, &registered);
}

CQB_VemoControlLayers::~CQB_VemoControlLayers() {
    rows_buffer_.Release();
    overlay_buffer_.Release();
    CQB_Control::DetachWindow();
}

bool CQB_VemoControlLayers::CreateOwnWindow(HWND parent, int item_id, const CQB_Rect& rect) {
    return create_own_window(parent, item_id, rect, kClassName, 0) && OnAttached();
}

bool CQB_VemoControlLayers::OnAttached() {
    bind_user_data();
    tarnix::ui::add_double_clicks(hwnd_);
    RECT client{};
    ::win::GetClientRect(hwnd_, &client);
    SetClientSize(client.right - client.left, client.bottom - client.top);
    MarkRowsDirty();
    PaintRows();
    return true;
}

void CQB_VemoControlLayers::PaintRows() {
    if (hwnd_) {
        RECT client{};
        ::win::GetClientRect(hwnd_, &client);
        SetClientSize(client.right - client.left, client.bottom - client.top);
    }
    CQB_VemoPage* page = host_.GetListPage();
    RebuildRows(page);
    const int visible = (client_height_ + kRowHeight - 1) / kRowHeight;
    const int first = UpdateFirstRow(client_height_);
    rows_buffer_.Fit(std::max(client_width_, 1), std::max(client_height_, 1));
    CQB_DrawContext& context = rows_buffer_.Context();
    context.Clear(kEmpty);
    if (page == nullptr || context.cr == nullptr) {
        return;
    }
    MarkThumbnailsUndrawn();
    RECT rect{0, 0, client_width_, kRowHeight};
    const int start = first < GetRowCount() ? first : 0;
    for (int row = start; row < GetRowCount() && row < start + visible; ++row) {
        draw_row(Rows()[static_cast<std::size_t>(row)], rect);
        rect.top += kRowHeight;
        rect.bottom += kRowHeight;
    }
    PurgeThumbnails(page->GetRoot());
}

void CQB_VemoControlLayers::draw_row_background(const RECT& r, bool selected) {
    CQB_DrawContext& context = rows_buffer_.Context();
    cairo_t* cr = context.cr;
    context.FillRect(r, selected ? kRowSelected : kRow);
    cairo_set_line_width(cr, 1);
    grey(cr, 128 / 255.0);
    line(cr, r.left, r.bottom - 1, r.right - r.left, r.bottom - 1);
    grey(cr, 1);
    line(cr, r.left, r.bottom, r.left, r.top);
    line(cr, r.left, r.top, 55, r.top);
    grey(cr, 80 / 255.0);
    line(cr, 55, r.top, 55, r.bottom - 1);
    line(cr, 55, r.bottom - 1, r.left + 1, r.bottom - 1);
    grey(cr, 0);
    line(cr, kLeftColumnWidth, r.top, kLeftColumnWidth, r.bottom);
    // The centres of the show and lock cells.
    const int middle = (r.top + r.bottom) / 2;
    for (int x : {r.left + 12, r.left + 28}) {
        line(cr, x, middle - 1, x, middle + 1);
        line(cr, x - 1, middle, x + 1, middle);
    }
}

void CQB_VemoControlLayers::draw_row(CQB_VemoObject* object, const RECT& rect) {
    MarkThumbnailUsed(object);
    CQB_DrawContext& context = rows_buffer_.Context();
    cairo_t* cr = context.cr;
    draw_row_background(rect, object->IsSelected());
    cairo_save(cr);
    cairo_set_line_width(cr, 1);
    if (object->IsVisible()) {
        icons_.Draw(context, kShowIcon, 4, rect.top + 8);
    }
    if (object->locked != 0) {
        icons_.Draw(context, kLockIcon, 20, rect.top + 8);
    }
    if (object->GetKind() != kKindLayer) {
        CQB_Color color = object->layer_color;
        const RECT swatch{rect.left + 40, rect.top + 4, rect.left + 48, rect.bottom - 4};
        context.FillRect(swatch, color.ToColorRef());
        context.StrokeRect(swatch, RGB(0, 0, 0));
    }
    const int thumbnail_x = ContentX(object);
    if (CQB_DrawContext* thumbnail = object->GetThumbnail(); thumbnail && thumbnail->cr) {
        thumbnail->DrawSurfaceRect(thumbnail_x, rect.top + 3, 0, 0, thumbnail->Width(),
                                   thumbnail->Height(), context);
    }
    const int expander_x = thumbnail_x + kRowHeight - 2;
    const int icon_y = rect.top + kRowHeight / 2 - 8;
    if (const int expander = ExpanderIcon(object)) {
        icons_.Draw(context, expander, expander_x, icon_y);
    }
    icons_.Draw(context, KindIcon(object), expander_x + 16, icon_y);
    cairo_restore(cr);
    cairo_save(cr);
    grey(cr, 0);
    const std::wstring name = RowName(*object);
    context.DrawTextLayout(name.c_str(), expander_x + 36, rect.bottom - 12, rect.right,
                           rect.bottom, 12, CQB_DrawContext::kTextAtBaseline);
    cairo_restore(cr);
}

int CQB_VemoControlLayers::ExpanderIcon(const CQB_VemoObject* object) {
    if (!IsListContainer(object) || object->GetKind() == kKindText) {
        return 0;
    }
    return object->expanded ? 294 : 293;
}

int CQB_VemoControlLayers::KindIcon(const CQB_VemoObject* object) {
    const auto kind = object->GetKind();
    if (kind == kKindText) {
        return 371;
    }
    if (kind == kKindGroup) {
        return object->expanded ? 370 : 368;
    }
    if (IsListContainer(object)) {
        return object->expanded ? 280 : 277;
    }
    return 281;
}

void CQB_VemoControlLayers::RedrawRows() {
    CQB_VemoControlLayersUI::RedrawRows();
    overlay_ = false;
    PaintRows();
    if (hwnd_) {
        rows_buffer_.Present(hwnd_);
    }
}

void CQB_VemoControlLayers::ShowDropMarker() {
    overlay_buffer_.Fit(std::max(client_width_, 1), std::max(client_height_, 1));
    CQB_DrawContext& overlay = overlay_buffer_.Context();
    if (overlay.cr == nullptr || rows_buffer_.Context().cr == nullptr) {
        return;
    }
    rows_buffer_.Context().DrawSurfaceRect(0, 0, 0, 0, client_width_, client_height_, overlay);
    const DropPosition& drop = GetDropPosition();
    const int x = (kIndent + 16) * drop.depth + kLeftColumnWidth + kRowHeight;
    const int y = drop.row * kRowHeight;
    cairo_t* cr = overlay.cr;
    cairo_set_line_width(cr, 1);
    grey(cr, 0);
    line(cr, x, y, 400, y);
    cairo_rectangle(cr, x + 0.5, y - 2 + 0.5, 4, 4);
    grey(cr, drop.depth > 0 ? 1 : 0);
    cairo_fill_preserve(cr);
    grey(cr, 0);
    cairo_stroke(cr);
    overlay_ = true;
    if (hwnd_) {
        overlay_buffer_.Present(hwnd_);
    }
}

void CQB_VemoControlLayers::CaptureMouse(bool capture) {
    if (!hwnd_) {
        return;
    }
    if (capture) {
        CQB_Control::SetCapture();
    } else {
        CQB_Control::ReleaseCapture();
    }
}

std::optional<LRESULT> CQB_VemoControlLayers::OnWindowMessage(UINT message, WPARAM wparam,
                                                              LPARAM lparam) {
    const int x = static_cast<std::int16_t>(lparam & 0xFFFF);
    const int y = static_cast<std::int16_t>((lparam >> 16) & 0xFFFF);
    const auto keys = static_cast<std::uint32_t>(wparam);
    switch (message) {
        case WM_PAINT:
            tarnix::ui::paint_window(hwnd_, [this] {
                (overlay_ ? overlay_buffer_ : rows_buffer_).Present(hwnd_);
            });
            return 0;
        case WM_SIZE:
            RedrawRows();
            return 0;
        case WM_MOUSEMOVE:
            if (OnMouseMove(x, y, keys)) {
                return 0;
            }
            break;
        case WM_LBUTTONDOWN:
            if (OnButtonDown(x, y, keys)) {
                return 1;
            }
            break;
        case WM_LBUTTONUP:
            if (OnButtonUp(x, y, keys)) {
                return 0;
            }
            break;
        case WM_LBUTTONDBLCLK:
            if (OnDoubleClick(x, y, keys)) {
                return 1;
            }
            break;
        case WM_KEYDOWN:
        case WM_CHAR:
            if (forward_key) {
                MSG msg{};
                msg.hwnd = hwnd_;
                msg.message = message;
                msg.wParam = wparam;
                msg.lParam = lparam;
                forward_key(msg);
                return 0;
            }
            break;
        default:
            break;
    }
    return std::nullopt;
}
