// The page bar and the project bar: tabs laid out from their texts' widths, drawn into a back
// buffer, hit-tested against the right edges of the last render.
#include "ui/panels/bars/tab_bars.h"

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/text/string_table.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "framework/controls/control_class.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/code_page.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

using namespace ::win;

namespace tarnix::ui {

TabInsertion tab_insertion(const std::vector<int>& right_edges, int x) {
    int previous = 0;
    for (std::size_t i = 0; i < right_edges.size(); ++i) {
        const int edge = right_edges[i];
        if (x < edge) {
            // The left half of a tab inserts before it, the right half after it.
            if (edge - x >= (edge - previous) / 2) {
                return {static_cast<int>(i), previous, true};
            }
            return {static_cast<int>(i) + 1, edge, true};
        }
        previous = edge;
    }
    return {static_cast<int>(right_edges.size()), previous, false};
}

std::optional<int> tab_at(const std::vector<int>& right_edges, int x) {
    for (std::size_t i = 0; i < right_edges.size(); ++i) {
        if (x < right_edges[i]) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

}  // namespace tarnix::ui

namespace {

template <class Bar>
void register_bar_class() {
    static bool registered = false;
    tarnix::ui::register_custom_class<Bar>(HBRUSH(), &registered);
}

int x_of(LPARAM lparam) {
    return static_cast<std::int16_t>(lparam & 0xFFFF);
}

int y_of(LPARAM lparam) {
    return static_cast<std::int16_t>((lparam >> 16) & 0xFFFF);
}

void load_icon(CQB_IconRecord& icon, int id) {
    if (icon.icon == nullptr) {
        icon.icon = tarnix::framework::program_icon(id);
    }
}

std::wstring load_text(unsigned id) {
    std::wstring text;
    tarnix::core::load_string(id, text);
    return text;
}

void select_font(cairo_t* cr, bool italic) {
    cairo_select_font_face(cr, "Sans", italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, CQB_VemoControlPageBarUI::kFontSize);
}

}  // namespace

CQB_VemoControlPageBarUI::~CQB_VemoControlPageBarUI() {
    DestroyIconHandle(close_icon_);
    DestroyIconHandle(add_icon_);
    main_.Release();
    overlay_.Release();
    CQB_Control::DetachWindow();
}

bool CQB_VemoControlPageBarUI::OnAttached() {
    bind_user_data();
    tarnix::ui::add_double_clicks(hwnd_);
    load_icon(close_icon_, kCloseIcon);
    load_icon(add_icon_, kAddIcon);
    load_menu();
    fit_buffers();
    int width = 0;
    client_size(width, client_height_);
    return true;
}

void CQB_VemoControlPageBarUI::load_menu() {
    if (menu_.GetHandle() == nullptr) {
        menu_.LoadFromResource(HINSTANCE(), MAKEINTRESOURCEW(kPagesMenu));
    }
}

void CQB_VemoControlPageBarUI::client_size(int& width, int& height) const {
    if (size_) {
        width = size_->first;
        height = size_->second;
        return;
    }
    RECT client{};
    ::win::GetClientRect(hwnd_, &client);
    width = client.right - client.left;
    height = client.bottom - client.top;
}

bool CQB_VemoControlPageBarUI::fit_buffers() {
    int width = 0;
    int height = 0;
    client_size(width, height);
    overlay_.Fit(width, height);
    return main_.Fit(width, height);
}

void CQB_VemoControlPageBarUI::SetDrawMode(int mode) {
    draw_mode_ = mode;
    present();
}

void CQB_VemoControlPageBarUI::present() {
    if (hwnd_ && ::win::IsWindowVisible(hwnd_)) {
        (draw_mode_ == 1 ? overlay_ : main_).Present(hwnd_);
    }
}

bool CQB_VemoControlPageBarUI::begin_render(int& width, int& height) {
    right_edges_.clear();
    fit_buffers();
    if (main_.Cairo() == nullptr) {
        return false;
    }
    ++renders_;
    width = main_.LaidOutWidth();
    height = main_.LaidOutHeight();
    CQB_DrawContext& context = main_.Context();
    context.FillRect(RECT{0, 0, width, height / 2}, kUpperHalf);
    context.FillRect(RECT{0, height / 2, width, height}, kLowerHalf);
    return true;
}

int CQB_VemoControlPageBarUI::text_width(const std::wstring& text, bool italic) {
    cairo_t* cr = main_.Cairo();
    if (cr == nullptr || text.empty()) {
        return 0;
    }
    cairo_save(cr);
    select_font(cr, italic);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, tarnix::platform::wide_to_utf8(text).c_str(), &extents);
    cairo_restore(cr);
    return static_cast<int>(std::ceil(extents.x_advance));
}

void CQB_VemoControlPageBarUI::draw_label(const std::wstring& text, int x, int top, int bottom,
                                          bool italic) {
    cairo_t* cr = main_.Cairo();
    if (cr == nullptr || text.empty()) {
        return;
    }
    cairo_save(cr);
    select_font(cr, italic);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    // The text's top at `top`, cut at `bottom`.
    cairo_rectangle(cr, x, top, 10000, bottom - top);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, x, top + std::round(font.ascent));
    cairo_show_text(cr, tarnix::platform::wide_to_utf8(text).c_str());
    cairo_restore(cr);
}

void CQB_VemoControlPageBarUI::frame(const RECT& r, COLORREF color) {
    CQB_DrawContext& context = main_.Context();
    context.FillRect(RECT{r.left, r.top, r.right, r.top + 1}, color);
    context.FillRect(RECT{r.left, r.bottom - 1, r.right, r.bottom}, color);
    context.FillRect(RECT{r.left, r.top, r.left + 1, r.bottom}, color);
    context.FillRect(RECT{r.right - 1, r.top, r.right, r.bottom}, color);
}

COLORREF CQB_VemoControlPageBarUI::draw_tab_face(int x, int right, int height, bool current) {
    if (!current) {
        return kFrame;
    }
    CQB_DrawContext& context = main_.Context();
    context.FillRect(RECT{x, 0, right, height / 2}, kCurrentUpper);
    context.FillRect(RECT{x, height / 2, right, height}, kCurrentLower);
    return kCurrentFrame;
}

void CQB_VemoControlPageBarUI::draw_extra_tab(int x, int height, unsigned string_id, int fill,
                                              int frame_width, int icon_y) {
    const std::wstring text = load_text(string_id);
    const int a = text_width(text, true);
    extra_tab_width_ = a + 28;
    main_.Context().FillRect(RECT{x, 0, x + a + fill, height}, kExtraTab);
    frame(RECT{x + 1, 1, x + 1 + a + frame_width, height - 1}, kCurrentFrame);
    draw_icon(add_icon_, x + 5, icon_y);
    draw_label(text, x + 25, 4, height, true);
}

void CQB_VemoControlPageBarUI::draw_icon(CQB_IconRecord& icon, int x, int y) {
    // An icon that failed to load is drawn as nothing; its zone still works.
    if (icon.icon != nullptr) {
        main_.Context().DrawIcon(icon, x, y, kIconSize, kIconSize);
    }
}

// The page bar.

CQB_VemoControlPageBar::CQB_VemoControlPageBar(CQB_VemoTabBarHost& host)
    : CQB_VemoControlPageBarUI(host) {
    RegisterWindowClass();
}

CQB_VemoControlPageBar::~CQB_VemoControlPageBar() = default;

void CQB_VemoControlPageBar::RegisterWindowClass() {
    register_bar_class<CQB_VemoControlPageBar>();
}

void CQB_VemoControlPageBar::Render() {
    int w = 0;
    int h = 0;
    if (!begin_render(w, h)) {
        return;
    }
    CQB_VemoDataList* documents = host_.GetTabDocuments();
    const CQB_VemoDocument* document = documents ? documents->GetCurrentDocument() : nullptr;
    int x = 0;
    if (document != nullptr) {
        CQB_DrawContext& context = main_.Context();
        for (const auto& page : document->pages) {
            const std::wstring name(page->name.c_str());
            const int t = text_width(name, false);
            const int right = x + t + 44;
            right_edges_.push_back(right);
            // Tabs past the right end only need their edges.
            if (x >= w) {
                x = right;
                continue;
            }
            const COLORREF color = draw_tab_face(x, right, h, page.get() == document->current_page);
            frame(RECT{x + 1, 1, right - 1, h - 1}, color);
            context.FillRect(RECT{right - 1, 0, right, h}, kSeparator);
            draw_label(name, x + 4, 4, h, false);
            const RECT swatch{x + t + 8, 6, x + t + 16, h - 6};
            CQB_Color swatch_color = page->color;
            context.FillRect(swatch, swatch_color.ToColorRef());
            frame(swatch, RGB(0, 0, 0));
            draw_icon(close_icon_, x + t + 26, h / 2 - 8);
            x = right;
        }
    }
    draw_extra_tab(x, h, kNewPageString, 28, 26, 3);
    frame(RECT{0, 0, w, h}, kSeparator);
}

bool CQB_VemoControlPageBar::Update() {
    if (hwnd_ && ::win::IsWindowVisible(hwnd_)) {
        draw_mode_ = 0;
        ::win::InvalidateRect(hwnd_, nullptr, TRUE);
    }
    return true;
}

void CQB_VemoControlPageBar::disarm() {
    armed_ = false;
    dragging_ = false;
}

bool CQB_VemoControlPageBar::OnButtonDown(int x, int y) {
    press_x_ = x;
    press_y_ = y;
    drop_index_ = -1;
    disarm();
    if (std::optional<int> tab = tarnix::ui::tab_at(right_edges_, x)) {
        const int right = right_edges_[static_cast<std::size_t>(*tab)];
        host_.GoToPage(*tab);
        pressed_tab_ = *tab;
        if (x > right - kCloseZone) {
            host_.OnDeletePage();
        } else {
            armed_ = true;
            if (hwnd_) {
                ::win::SetCapture(hwnd_);
            }
        }
        return true;
    }
    const int last = right_edges_.empty() ? 0 : right_edges_.back();
    if (x < last + extra_tab_width_) {
        host_.OnAddPage();
    }
    return false;
}

bool CQB_VemoControlPageBar::OnMouseMove(int x, int y) {
    if (!armed_) {
        return false;
    }
    if (!dragging_ && std::abs(x - press_x_) <= 1 && std::abs(y - press_y_) <= 1) {
        return false;
    }
    dragging_ = true;
    const tarnix::ui::TabInsertion insertion = InsertionIndex(x);
    drop_index_ = insertion.index;
    draw_marker(insertion.edge);
    SetDrawMode(1);
    return false;
}

void CQB_VemoControlPageBar::draw_marker(int edge) {
    cairo_t* cr = overlay_.Cairo();
    cairo_t* source = main_.Cairo();
    if (cr == nullptr || source == nullptr) {
        return;
    }
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, cairo_get_target(source), 0, 0);
    cairo_paint(cr);
    // Inverted, as a NOT pen would draw it: white minus the pixels.
    cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    const int height = client_height_ > 0 ? client_height_ : overlay_.LaidOutHeight();
    cairo_rectangle(cr, edge - kMarkerWidth / 2, 0, kMarkerWidth, height);
    cairo_fill(cr);
    cairo_restore(cr);
}

bool CQB_VemoControlPageBar::OnButtonUp(int, int) {
    if (hwnd_ && ::win::GetCapture() == hwnd_) {
        ::win::ReleaseCapture();
    }
    if (dragging_) {
        host_.MovePage(pressed_tab_, drop_index_);
        draw_mode_ = 0;
        Update();
    }
    disarm();
    return false;
}

bool CQB_VemoControlPageBar::OnDoubleClick(int x, int y) {
    int width = 0;
    int height = 0;
    client_size(width, height);
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return false;
    }
    std::optional<int> tab = tarnix::ui::tab_at(right_edges_, x);
    if (!tab) {
        return false;
    }
    host_.GoToPage(*tab);
    host_.OnPageProperties();
    return true;
}

void CQB_VemoControlPageBar::RebuildPageMenu() {
    load_menu();
    const HMENU submenu = GetSubMenu(menu_.GetHandle(), 0);
    if (submenu == nullptr) {
        return;
    }
    while (GetMenuItemCount(submenu) > 0) {
        DeleteMenu(submenu, 0, MF_BYPOSITION);
    }
    AppendMenuW(submenu, MF_STRING, kAddPageCommand, load_text(kAddPageString).c_str());
    AppendMenuW(submenu, MF_STRING, kDeletePageCommand, load_text(kDeletePageString).c_str());
    AppendMenuW(submenu, MF_SEPARATOR, 0, nullptr);
    CQB_VemoDataList* documents = host_.GetTabDocuments();
    const CQB_VemoDocument* document = documents ? documents->GetCurrentDocument() : nullptr;
    if (document == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < document->pages.size(); ++i) {
        AppendMenuW(submenu, MF_STRING, kFirstPageCommand + i, document->pages[i]->name.c_str());
    }
}

void CQB_VemoControlPageBar::ShowPageMenu() {
    RebuildPageMenu();
    const HMENU submenu = GetSubMenu(menu_.GetHandle(), 0);
    if (submenu == nullptr) {
        return;
    }
    RECT window{};
    if (hwnd_) {
        ::win::GetWindowRect(hwnd_, &window);
    }
    const auto chosen = static_cast<unsigned>(TrackPopupMenu(
        submenu, TPM_RETURNCMD, window.right - kMenuInset, window.bottom, 0, hwnd_, nullptr));
    if (chosen == kAddPageCommand) {
        host_.OnAddPage();
    } else if (chosen == kDeletePageCommand) {
        host_.OnDeletePage();
    } else {
        // A dismissed menu (0) lands outside the page list, which keeps the current page.
        host_.GoToPage(static_cast<int>(chosen) - static_cast<int>(kFirstPageCommand));
    }
}

std::optional<LRESULT> CQB_VemoControlPageBar::OnWindowMessage(UINT message, WPARAM,
                                                               LPARAM lparam) {
    switch (message) {
        case WM_PAINT:
            tarnix::ui::paint_window(hwnd_, [this] {
                Render();
                present();
            });
            return 0;
        case WM_LBUTTONDOWN:
            OnButtonDown(x_of(lparam), y_of(lparam));
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove(x_of(lparam), y_of(lparam));
            return 0;
        case WM_LBUTTONUP:
            OnButtonUp(x_of(lparam), y_of(lparam));
            return 0;
        case WM_LBUTTONDBLCLK:
            ::win::SetFocus(hwnd_);
            if (OnDoubleClick(x_of(lparam), y_of(lparam))) {
                return 1;
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// The project bar.

CQB_VemoControlProjectBar::CQB_VemoControlProjectBar(CQB_VemoTabBarHost& host)
    : CQB_VemoControlPageBarUI(host) {
    RegisterWindowClass();
}

CQB_VemoControlProjectBar::~CQB_VemoControlProjectBar() = default;

void CQB_VemoControlProjectBar::RegisterWindowClass() {
    register_bar_class<CQB_VemoControlProjectBar>();
}

void CQB_VemoControlProjectBar::Render() {
    CQB_VemoDataList* documents = host_.GetTabDocuments();
    // Without a document list the last picture stays.
    if (documents == nullptr) {
        return;
    }
    int w = 0;
    int h = 0;
    if (!begin_render(w, h)) {
        return;
    }
    CQB_DrawContext& context = main_.Context();
    int x = 0;
    for (const auto& document : documents->documents) {
        const std::wstring title(document->title.c_str());
        const int t = text_width(title, false);
        const int right = x + t + 28;
        right_edges_.push_back(right);
        if (x >= w) {
            x = right;
            continue;
        }
        const COLORREF color =
            draw_tab_face(x, right, h, document.get() == documents->GetCurrentDocument());
        frame(RECT{x + 1, 1, x + t + 27, h - 1}, color);
        context.FillRect(RECT{x + t + 27, 0, right, h}, kSeparator);
        draw_label(title, x + 4, 4, h, false);
        draw_icon(close_icon_, x + t + 8, h / 2 - 8);
        x = right;
    }
    draw_extra_tab(x, h, kNewProjectString, 32, 30, h / 2 - 8);
    frame(RECT{0, 0, w, h}, kSeparator);
}

bool CQB_VemoControlProjectBar::Update() {
    Render();
    draw_mode_ = 0;
    if (hwnd_) {
        ::win::InvalidateRect(hwnd_, nullptr, TRUE);
    }
    return true;
}

void CQB_VemoControlProjectBar::Paint() {
    int width = 0;
    int height = 0;
    client_size(width, height);
    // A height change alone waits for the next Update; the first paint always renders.
    if (renders_ == 0 || width != main_.LaidOutWidth()) {
        Render();
    }
    present();
}

bool CQB_VemoControlProjectBar::OnButtonDown(int x, int y) {
    int width = 0;
    int height = 0;
    client_size(width, height);
    if (x > width - kRightBand && x < width && y > 0 && y < height) {
        return true;
    }
    if (std::optional<int> tab = tarnix::ui::tab_at(right_edges_, x)) {
        const int right = right_edges_[static_cast<std::size_t>(*tab)];
        host_.SwitchDocument(*tab);
        if (x > right - kCloseZone) {
            host_.OnFileClose();
        }
        return true;
    }
    const int last = right_edges_.empty() ? 0 : right_edges_.back();
    if (x < last + extra_tab_width_) {
        host_.OnFileNew();
    }
    return false;
}

std::optional<LRESULT> CQB_VemoControlProjectBar::OnWindowMessage(UINT message, WPARAM,
                                                                  LPARAM lparam) {
    switch (message) {
        case WM_PAINT:
            tarnix::ui::paint_window(hwnd_, [this] { Paint(); });
            return 0;
        case WM_LBUTTONDOWN:
            OnButtonDown(x_of(lparam), y_of(lparam));
            return 0;
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
            return 0;
        default:
            return std::nullopt;
    }
}
