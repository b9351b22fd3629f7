// The colour and layer lists: rows drawn into an off-screen list image, a drag line drawn over a
// copy of it, and the groups toggled and moved in their container.
#include "ui/cutting/preview/cut_group_lists.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/draw/image.h"
#include "cutting/jobs/cut_job.h"
#include "document/fills/image_object.h"
#include "document/page/preview_snap.h"
#include "document/page/tiling.h"
#include "framework/controls/control_class.h"
#include "platform/sys/code_page.h"
#include "ui/controls/custom_control.h"
#include "ui/cutting/settings/cut_settings_dialog.h"

using namespace ::win;

namespace {

constexpr COLORREF kRowBottom = RGB(128, 128, 128);
constexpr COLORREF kCellShadow = RGB(80, 80, 80);
// Ten points at 96 pixels an inch.
constexpr int kFontPixels = 13;
constexpr int kThumbnailSize = 26;
constexpr int kThumbnailInset = 2;
constexpr int kSwatchMargin = 4;
constexpr int kThumbnailMargin = 3;

void line(CQB_DrawContext& dc, int x0, int y0, int x1, int y1, COLORREF colour) {
    // Pixel centres, so a one-pixel line covers whole pixels.
    cairo_set_source_rgb(dc.cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0,
                         GetBValue(colour) / 255.0);
    cairo_set_line_width(dc.cr, 1.0);
    cairo_move_to(dc.cr, x0 + 0.5, y0 + 0.5);
    cairo_line_to(dc.cr, x1 + 0.5, y1 + 0.5);
    cairo_stroke(dc.cr);
}

// A one-pixel black frame on the rectangle's outermost pixels.
void frame(CQB_DrawContext& dc, const RECT& r) {
    cairo_set_source_rgb(dc.cr, 0, 0, 0);
    cairo_set_line_width(dc.cr, 1.0);
    cairo_rectangle(dc.cr, r.left + 0.5, r.top + 0.5, r.right - r.left - 1, r.bottom - r.top - 1);
    cairo_stroke(dc.cr);
}

// The swatch the cut job draws for its objects (patterns and gradients).
void draw_job_swatch(CQB_DrawContext& dc, const CQB_VemoCutByColor::ColorGroup& group,
                     std::int32_t source, const RECT& swatch) {
    CQB_Image picture;
    picture.width = static_cast<std::uint32_t>(swatch.right - swatch.left);
    picture.height = static_cast<std::uint32_t>(swatch.bottom - swatch.top);
    picture.bits_per_pixel = 24;
    picture.byte_size = picture.width * picture.height * 3;
    picture.pixels = std::make_unique<std::uint8_t[]>(picture.byte_size);
    std::memset(picture.pixels.get(), 0xFF, picture.byte_size);
    CQB_VemoCutJob job(CQB_VemoCutJob::kToolCut);
    job.color_source = source;
    job.objects = group.objects;
    job.RenderThumbnail(picture);
    job.objects.clear();
    dc.DrawImage(picture, swatch.left, swatch.top, false);
}

// The first object's picture stretched over the swatch.
void draw_image_swatch(CQB_DrawContext& dc, const CQB_VemoCutByColor::ColorGroup& group,
                       const RECT& swatch) {
    const auto* image =
        group.objects.empty() ? nullptr : dynamic_cast<const CQB_VemoObjectImage*>(group.objects[0]);
    if (image == nullptr || image->surface.surface == nullptr) {
        return;
    }
    const int w = image->surface.Width();
    const int h = image->surface.Height();
    if (w <= 0 || h <= 0) {
        return;
    }
    cairo_save(dc.cr);
    cairo_rectangle(dc.cr, swatch.left, swatch.top, swatch.right - swatch.left,
                    swatch.bottom - swatch.top);
    cairo_clip(dc.cr);
    cairo_translate(dc.cr, swatch.left, swatch.top);
    cairo_scale(dc.cr, double(swatch.right - swatch.left) / w, double(swatch.bottom - swatch.top) / h);
    cairo_set_source_surface(dc.cr, image->surface.surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(dc.cr), CAIRO_FILTER_GOOD);
    // The picture's edges stay sharp instead of fading into the swatch.
    cairo_pattern_set_extend(cairo_get_source(dc.cr), CAIRO_EXTEND_PAD);
    cairo_paint(dc.cr);
    cairo_restore(dc.cr);
}

}  // namespace

// ---- The shared list ---------------------------------------------------------------------------

template <class Group>
CQB_VemoCutGroupList<Group>::CQB_VemoCutGroupList(CQB_VemoCutSettings2Dialog* owner, int left_cell,
                                                  int row_height, int content_width)
    : owner_(owner), left_cell_(left_cell), row_height_(row_height), content_width_(content_width) {
    font_.SetSize(kFontPixels);
}

template <class Group>
CQB_VemoCutGroupList<Group>::~CQB_VemoCutGroupList() {
    DestroyIconHandle(check_icon_);
    image_.Release();
    overlay_.Release();
    CQB_Control::DetachWindow();
}

template <class Group>
bool CQB_VemoCutGroupList<Group>::OnAttached() {
    bind_user_data();
    tarnix::ui::add_double_clicks(hwnd_);
    if (View() != nullptr) {
        View()->SetVerticalUnit(row_height_);
    }
    if (check_icon_.icon == nullptr) {
        check_icon_.icon = tarnix::framework::program_icon(kCheckIcon);
    }
    image_.CreateSurface(content_width_, kInitialImageHeight, tarnix::ui::BackBuffer::kDibKind);
    overlay_.CreateSurface(content_width_, kInitialImageHeight, tarnix::ui::BackBuffer::kDibKind);
    return true;
}

template <class Group>
void CQB_VemoCutGroupList<Group>::GetContentSize(int* width, int* height) const {
    *width = content_width_;
    *height = RowCount();
}

template <class Group>
void CQB_VemoCutGroupList<Group>::SetScrollPosition(int x, int y) {
    if (View() != nullptr) {
        View()->SetScrollPos(x, std::clamp(y, 0, ScrollRange()));
    }
    Redraw();
}

template <class Group>
void CQB_VemoCutGroupList<Group>::UpdateView(bool present) {
    if (present) {
        Redraw();
    }
}

template <class Group>
int CQB_VemoCutGroupList<Group>::RowCount() const {
    collect_rows(rows_);
    return static_cast<int>(rows_.size());
}

template <class Group>
Group* CQB_VemoCutGroupList<Group>::RowAt(int index) const {
    collect_rows(rows_);
    return index >= 0 && index < static_cast<int>(rows_.size()) ? rows_[std::size_t(index)]
                                                                 : nullptr;
}

template <class Group>
int CQB_VemoCutGroupList<Group>::VisibleHeight() const {
    RECT view{};
    if (!GetViewRect(&view)) {
        return 0;
    }
    return std::max(0, static_cast<int>(view.bottom - view.top));
}

template <class Group>
int CQB_VemoCutGroupList<Group>::ScrollRange() const {
    const int overflow = RowCount() * row_height_ - VisibleHeight();
    return overflow > 0 ? (overflow + row_height_ - 1) / row_height_ : 0;
}

template <class Group>
void CQB_VemoCutGroupList<Group>::reset_scrolling() {
    reported_rows_ = RowCount();
    if (bar_ != nullptr && bar_->GetHwnd()) {
        bar_->SetRange(ScrollRange());
    }
    SetScrollPosition(0, 0);
}

template <class Group>
void CQB_VemoCutGroupList<Group>::refresh_owner() {
    if (owner_ != nullptr) {
        owner_->RefreshPreview(kRefreshFlag);
    }
}

template <class Group>
void CQB_VemoCutGroupList<Group>::present(CQB_DrawContext& source) {
    if (!hwnd_ || source.surface == nullptr) {
        return;
    }
    RECT client{};
    ::win::GetClientRect(hwnd_, &client);
    HDC dc = GetDC(hwnd_);
    if (!dc) {
        return;
    }
    source.BlitToDC(0, 0, dc, 0, 0, client.right - client.left, client.bottom - client.top);
    ReleaseDC(hwnd_, dc);
}

template <class Group>
void CQB_VemoCutGroupList<Group>::Redraw() {
    const int count = RowCount();
    int first = GetScrollRow();
    const int visible = VisibleHeight();
    const int page = std::max(1, (visible + row_height_ - 1) / row_height_);
    if (first >= count && first > 0) {
        first = std::max(0, first - page);
        if (View() != nullptr) {
            View()->SetScrollPos(0, first);
        }
    }
    // The image grows to the visible rows and the client's width, never shrinks.
    RECT client{};
    if (hwnd_) {
        ::win::GetClientRect(hwnd_, &client);
    }
    const int width = std::max({content_width_, image_.Width(), int(client.right - client.left)});
    if (visible > image_.Height() || width > image_.Width()) {
        const int height = std::max(visible, image_.Height());
        image_.CreateSurface(width, height, tarnix::ui::BackBuffer::kDibKind);
        overlay_.CreateSurface(width, height, tarnix::ui::BackBuffer::kDibKind);
    }
    if (image_.cr == nullptr) {
        return;
    }
    image_.SelectFont(font_);
    image_.Clear(kBackground);
    for (int i = first; i < count && i - first < page; ++i) {
        const Group& group = *rows_[std::size_t(i)];
        const int top = (i - first) * row_height_;
        draw_row_frame(group, top);
        draw_content(group, top);
    }
    present(image_);
    if (count != reported_rows_) {
        reset_scrolling();
    }
}

template <class Group>
void CQB_VemoCutGroupList<Group>::draw_row_frame(const Group& group, int top) {
    CQB_DrawContext& dc = image_;
    const int bottom = top + row_height_ - 1;
    const int width = std::max(content_width_, dc.Width());
    dc.FillRect(RECT{0, top, width, top + row_height_}, &group == current_ ? kCurrentRow : kRow);
    line(dc, 0, bottom, width, bottom, kRowBottom);
    line(dc, 0, top, 0, bottom, kWhite);
    line(dc, 0, top, left_cell_ - 1, top, kWhite);
    line(dc, left_cell_ - 1, top, left_cell_ - 1, bottom, kCellShadow);
    line(dc, 0, bottom - 1, left_cell_ - 1, bottom - 1, kCellShadow);
    line(dc, left_cell_, top, left_cell_, bottom, kBlack);
    const int centre = top + row_height_ / 2;
    const int mark = (kCheckLeft + kCheckRight) / 2;
    line(dc, mark - 1, centre, mark + 1, centre, kBlack);
    line(dc, mark, centre - 1, mark, centre + 1, kBlack);
    if (is_enabled(group) && check_icon_.icon != nullptr) {
        dc.DrawIcon(check_icon_, kCheckLeft, centre - kCheckSize / 2, kCheckSize, kCheckSize);
    }
}

namespace {

// White box, black frame and the objects fitted inside the inset, clipped to the box.
void paint_thumbnail(CQB_DrawContext& dc, const std::vector<CQB_VemoObject*>& objects,
                     const RECT& box) {
    dc.FillRect(box, kWhite);
    frame(dc, box);
    if (objects.empty()) {
        return;
    }
    const int inset[4] = {int(box.left) + kThumbnailInset, int(box.top) + kThumbnailInset,
                          int(box.right) - kThumbnailInset, int(box.bottom) - kThumbnailInset};
    cairo_save(dc.cr);
    cairo_rectangle(dc.cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
    cairo_clip(dc.cr);
    tarnix::document::DrawObjectsFitted(objects, dc, inset);
    cairo_restore(dc.cr);
}

}  // namespace

template <class Group>
void CQB_VemoCutGroupList<Group>::draw_thumbnail(const void* group,
                                                 const std::vector<CQB_VemoObject*>& objects,
                                                 int left, int top) {
    const RECT box{left, top + kThumbnailMargin, left + kThumbnailSize,
                   top + row_height_ - kThumbnailMargin};
    if (!cache_thumbnails_) {
        paint_thumbnail(image_, objects, box);
        return;
    }
    // Stale keys pile up only when the groups are rebuilt; a cache larger than the list goes.
    if (thumbnails_.size() > rows_.size() + 16) {
        thumbnails_.clear();
    }
    Thumbnail& cached = thumbnails_[group];
    if (!cached.image || cached.objects != objects) {
        // Drawn at the same whole-pixel offset within the box, so the pixels match a direct draw.
        auto made = std::make_unique<CQB_DrawContext>();
        const int width = box.right - box.left;
        const int height = box.bottom - box.top;
        if (!made->CreateSurface(width, height, tarnix::ui::BackBuffer::kDibKind) ||
            made->cr == nullptr) {
            thumbnails_.erase(group);
            paint_thumbnail(image_, objects, box);
            return;
        }
        paint_thumbnail(*made, objects, RECT{0, 0, width, height});
        cairo_surface_flush(made->surface);
        cached.image = std::move(made);
        cached.objects = objects;
    }
    cairo_save(image_.cr);
    cairo_set_source_surface(image_.cr, cached.image->surface, box.left, box.top);
    cairo_rectangle(image_.cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
    cairo_fill(image_.cr);
    cairo_restore(image_.cr);
}

template <class Group>
void CQB_VemoCutGroupList<Group>::OnButtonDown(int x, int y) {
    if (hwnd_) {
        SetFocus(hwnd_);
    }
    const int index = GetScrollRow() + y / row_height_;
    Group* row = y >= 0 ? RowAt(index) : nullptr;
    on_press(row);
    current_ = row;
    if (row == nullptr) {
        return;
    }
    if (x >= kCheckLeft && x <= kCheckRight) {
        toggle(*row);
        refresh_owner();
        Redraw();
        return;
    }
    Redraw();
    drag_state_ = kArmed;
    start_row_ = index;
    target_row_ = index;
    down_ = POINT{x, y};
    if (hwnd_) {
        ::win::SetCapture(hwnd_);
    }
}

template <class Group>
void CQB_VemoCutGroupList<Group>::OnMouseMove(int x, int y) {
    if (drag_state_ == kArmed) {
        if (std::abs(x - down_.x) > kDragSlop || std::abs(y - down_.y) > kDragSlop) {
            drag_state_ = kDragging;
        }
    }
    if (drag_state_ != kDragging) {
        return;
    }
    const int first = GetScrollRow();
    int target = y / row_height_ + (y % row_height_ > row_height_ / 2 ? 1 : 0) + first;
    target_row_ = std::clamp(target, 0, RowCount());
    if (overlay_.cr == nullptr || image_.surface == nullptr) {
        return;
    }
    image_.DrawOnto(nullptr, overlay_, nullptr);
    const int at = (target_row_ - first) * row_height_;
    line(overlay_, 0, at, overlay_.Width(), at, kBlack);
    present(overlay_);
}

template <class Group>
void CQB_VemoCutGroupList<Group>::OnButtonUp() {
    if (hwnd_ && GetCapture() == hwnd_) {
        ReleaseCapture();
    }
    if (drag_state_ == kDragging) {
        move_row(start_row_, target_row_);
        refresh_owner();
        if (hwnd_) {
            InvalidateRect(hwnd_, nullptr, FALSE);
        }
    }
    drag_state_ = kIdle;
}

template <class Group>
std::optional<LRESULT> CQB_VemoCutGroupList<Group>::OnWindowMessage(UINT message, WPARAM,
                                                                    LPARAM lparam) {
    switch (message) {
        case WM_PAINT:
            tarnix::ui::paint_window(hwnd_, [this] { Redraw(); });
            return 0;
        case WM_LBUTTONDOWN:
            OnButtonDown(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
            return 0;
        case WM_LBUTTONUP:
            OnButtonUp();
            return 0;
        case WM_LBUTTONDBLCLK:
            if (hwnd_) {
                SetFocus(hwnd_);
            }
            return 0;
        default:
            return std::nullopt;
    }
}

template class CQB_VemoCutGroupList<CQB_VemoCutByColor::ColorGroup>;
template class CQB_VemoCutGroupList<CQB_VemoCutByMaterialPreset::Entry>;
template class CQB_VemoCutGroupList<CQB_VemoTilingData_Tile>;

// ---- The colour list ---------------------------------------------------------------------------

CQB_VemoControlCutColors::CQB_VemoControlCutColors(CQB_VemoCutSettings2Dialog* owner)
    : CQB_VemoCutGroupList(owner, kLeftCell) {
    static bool registered = false;
    tarnix::ui::register_custom_class<CQB_VemoControlCutColors>(HBRUSH(), &registered);
}

void CQB_VemoControlCutColors::SetGroups(CQB_VemoCutByColor::CUT_COLOR_GROUPS* groups) {
    show_groups(groups_, groups);
}

void CQB_VemoControlCutColors::collect_rows(std::vector<Group*>& rows) const {
    rows.clear();
    if (groups_ != nullptr) {
        groups_->CollectGroupRecords(rows);
    }
}

bool CQB_VemoControlCutColors::move_row(int from, int to) {
    return groups_ != nullptr && groups_->MoveGroup(from, to);
}

void CQB_VemoControlCutColors::draw_swatch(const Group& group, const RECT& swatch) {
    CQB_DrawContext& dc = image_;
    switch (group.kind) {
        case Group::kColor: {
            CQB_Color colour = group.color;
            dc.FillRect(swatch, colour.ToColorRef());
            break;
        }
        case Group::kNoColor:
            dc.FillRect(swatch, kWhite);
            line(dc, swatch.left, swatch.top, swatch.right - 1, swatch.bottom - 1, RGB(255, 0, 0));
            break;
        case Group::kImages:
            dc.FillRect(swatch, kWhite);
            draw_image_swatch(dc, group, swatch);
            break;
        default:
            dc.FillRect(swatch, kWhite);
            draw_job_swatch(dc, group,
                            group.stroke_marker != 0 ? CQB_VemoCutJob::kSwatchStroke
                                                     : CQB_VemoCutJob::kSwatchFill,
                            swatch);
            break;
    }
    frame(dc, swatch);
}

void CQB_VemoControlCutColors::draw_content(const Group& group, int top) {
    draw_swatch(group, RECT{kSwatchLeft, top + kSwatchMargin, kSwatchRight,
                            top + kRowHeight - kSwatchMargin});
    draw_thumbnail(&group, group.objects, kThumbnailLeft, top);
}

// ---- The layer list ----------------------------------------------------------------------------

CQB_VemoControlCutLayers::CQB_VemoControlCutLayers(CQB_VemoCutSettings2Dialog* owner)
    : CQB_VemoCutGroupList(owner, kLeftCell) {
    static bool registered = false;
    tarnix::ui::register_custom_class<CQB_VemoControlCutLayers>(HBRUSH(), &registered);
}

void CQB_VemoControlCutLayers::SetGroups(
    CQB_VemoCutByMaterialPreset::CUT_MATERIAL_PRESET_GROUPS* groups) {
    show_groups(groups_, groups);
}

void CQB_VemoControlCutLayers::collect_rows(std::vector<Group*>& rows) const {
    rows.clear();
    if (groups_ != nullptr) {
        groups_->CollectEntries(rows);
    }
}

bool CQB_VemoControlCutLayers::move_row(int from, int to) {
    return groups_ != nullptr && groups_->MoveGroup(from, to);
}

std::wstring CQB_VemoControlCutLayers::RowLabel(const Group& group) {
    std::wstring label = group.name.IsEmpty() ? L"< Default >" : group.name.c_str();
    if (group.tool_key > 0) {
        label += L" (Tool 2)";
    }
    return label;
}

void CQB_VemoControlCutLayers::draw_content(const Group& group, int top) {
    std::vector<CQB_VemoObject*> objects;
    group.CollectObjects(objects);
    draw_thumbnail(&group, objects, kThumbnailLeft, top);
    std::string text;
    tarnix::platform::wide_to_utf8(RowLabel(group), text);
    cairo_set_source_rgb(image_.cr, 0, 0, 0);
    cairo_move_to(image_.cr, kLabelLeft, top + kRowHeight / 2 + 4);
    cairo_show_text(image_.cr, text.c_str());
}

void CQB_VemoControlCutLayers::on_press(Group* row) {
    if (listener_) {
        listener_(row);
    }
}
