// Update regions and painting onto the one backing surface of each top-level window.
#include "platform/win/paint.h"

#include <cairo.h>

#include <algorithm>

#include "platform/gdi/cairo_bridge.h"
#include "platform/win/backend.h"
#include "platform/win/detail/state.h"
#include "platform/win/message.h"

namespace tarnix::platform::win_detail {

namespace {

RECT intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.right <= r.left || r.bottom <= r.top) {
        return RECT{};
    }
    return r;
}

bool empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

RECT unite(const RECT& a, const RECT& b) {
    if (empty(a)) {
        return b;
    }
    if (empty(b)) {
        return a;
    }
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

bool find_in_tree(HWND hwnd, HWND filter, HWND* out) {
    Window* w = find(hwnd);
    if (!w || !(w->style & WS_VISIBLE)) {
        return false;
    }
    if (w->has_update && (!filter || filter == hwnd || IsChild(filter, hwnd))) {
        *out = hwnd;
        return true;
    }
    for (HWND c : w->children) {
        if (find_in_tree(c, filter, out)) {
            return true;
        }
    }
    return false;
}

// Where a window's client area lies on its top-level's surface, and the part of it that is
// visible through its ancestors, both in the window's client coordinates.
struct Placement {
    HWND top;
    POINT origin;
    RECT visible;
};

bool placement_of(HWND hwnd, Placement* out, bool with_bars = false) {
    Window* w = find(hwnd);
    if (!w) {
        return false;
    }
    HWND top = top_level_of(hwnd);
    Window* t = find(top);
    if (!t || t->parent) {
        return false;
    }
    POINT top_origin = client_origin_on_screen(*t);
    POINT origin = client_origin_on_screen(*w);
    origin.x -= top_origin.x;
    origin.y -= top_origin.y;
    RECT visible = with_bars ? client_and_bars_in_window(*w) : client_rect_in_window(*w);
    for (Window* a = w->parent ? find(w->parent) : nullptr; a;
         a = a->parent ? find(a->parent) : nullptr) {
        POINT ao = client_origin_on_screen(*a);
        ao.x -= top_origin.x + origin.x;
        ao.y -= top_origin.y + origin.y;
        RECT ac = client_rect_in_window(*a);
        ac.left += ao.x;
        ac.right += ao.x;
        ac.top += ao.y;
        ac.bottom += ao.y;
        visible = intersect(visible, ac);
    }
    *out = {top, origin, visible};
    return true;
}

// Removes r from a union of rectangles, splitting what it cuts into at most four pieces.
void subtract(std::vector<RECT>& rects, const RECT& r) {
    std::vector<RECT> out;
    for (const RECT& a : rects) {
        if (empty(intersect(a, r))) {
            out.push_back(a);
            continue;
        }
        if (a.top < r.top) {
            out.push_back({a.left, a.top, a.right, r.top});
        }
        if (r.bottom < a.bottom) {
            out.push_back({a.left, r.bottom, a.right, a.bottom});
        }
        LONG top = std::max(a.top, r.top);
        LONG bottom = std::min(a.bottom, r.bottom);
        if (a.left < r.left) {
            out.push_back({a.left, top, r.left, bottom});
        }
        if (r.right < a.right) {
            out.push_back({r.right, top, a.right, bottom});
        }
    }
    rects.swap(out);
}

// The visible part of bound (client coordinates of w): WS_CLIPCHILDREN keeps the window off
// its children, WS_CLIPSIBLINGS keeps it (and each ancestor that has it) off the siblings above.
std::vector<RECT> visible_rects(const Window& w, const RECT& bound, bool over_children) {
    std::vector<RECT> rects;
    if (empty(bound)) {
        return rects;
    }
    rects.push_back(bound);
    if ((w.style & WS_CLIPCHILDREN) && !over_children) {
        for (HWND c : w.children) {
            Window* cw = find(c);
            if (cw && (cw->style & WS_VISIBLE)) {
                subtract(rects, cw->rect);
            }
        }
    }
    POINT origin = client_origin_on_screen(w);
    for (const Window* x = &w; x && x->parent; x = find(x->parent)) {
        Window* parent = find(x->parent);
        if (!parent || !(x->style & WS_CLIPSIBLINGS)) {
            continue;
        }
        POINT po = client_origin_on_screen(*parent);
        for (HWND sibling : parent->children) {
            if (sibling == x->self) {
                break;  // only the siblings above it
            }
            Window* sw = find(sibling);
            if (sw && (sw->style & WS_VISIBLE)) {
                RECT r = sw->rect;
                r.left += po.x - origin.x;
                r.right += po.x - origin.x;
                r.top += po.y - origin.y;
                r.bottom += po.y - origin.y;
                subtract(rects, r);
            }
        }
    }
    return rects;
}

HDC dc_for(Window& w, const Placement& p, const RECT& bound, bool over_children = false) {
    Window* t = find(p.top);
    ensure_surface(*t);
    RECT b = bound;
    HDC dc = tarnix::platform::create_dc_for_surface(t->surface, p.origin.x, p.origin.y, &b);
    std::vector<RECT> rects = visible_rects(w, bound, over_children);
    if (dc && !(rects.size() == 1 && rects[0] == bound)) {
        tarnix::platform::set_dc_visible_rects(dc, rects.data(), static_cast<int>(rects.size()));
    }
    return dc;
}

void present(HWND top, const RECT& dirty) {
    if (!empty(dirty)) {
        tarnix::platform::backend().present(top, dirty);
    }
}

}  // namespace

bool find_paint_window(ThreadQueue& q, HWND filter, HWND* out) {
    Lock lock(state().mutex);
    for (HWND h : state().top_levels) {
        Window* w = find(h);
        if (w && w->queue.get() == &q && find_in_tree(h, filter, out)) {
            return true;
        }
    }
    return false;
}

void invalidate(HWND hwnd, const RECT* rect, bool erase, bool children) {
    Window* w = find(hwnd);
    if (!w || w->is_message_root) {
        return;
    }
    RECT client = client_rect_in_window(*w);
    RECT r = rect ? intersect(*rect, client) : client;
    if (empty(r)) {
        return;
    }
    if (w->style & WS_VISIBLE) {
        w->update = w->has_update ? unite(w->update, r) : r;
        w->has_update = true;
        w->update_erase = w->update_erase || erase;
        if (w->queue) {
            wake(w->queue);
        }
    }
    // A parent that does not clip its children erases over them, so they repaint with it.
    if (!children && (w->style & WS_CLIPCHILDREN)) {
        return;
    }
    for (HWND c : w->children) {
        Window* cw = find(c);
        if (!cw) {
            continue;
        }
        RECT in = client_insets(*cw);
        RECT cr{r.left - cw->rect.left - in.left, r.top - cw->rect.top - in.top,
                r.right - cw->rect.left - in.left, r.bottom - cw->rect.top - in.top};
        invalidate(c, &cr, erase, true);
    }
}

void repaint_children_under(Window& w, const RECT& painted) {
    for (HWND c : w.children) {
        Window* cw = find(c);
        if (!cw || !(cw->style & WS_VISIBLE) || empty(intersect(cw->rect, painted))) {
            continue;
        }
        RECT in = client_insets(*cw);
        RECT cr{painted.left - cw->rect.left - in.left, painted.top - cw->rect.top - in.top,
                painted.right - cw->rect.left - in.left, painted.bottom - cw->rect.top - in.top};
        invalidate(c, &cr, true, true);
    }
}

void print_window(HWND hwnd, HDC dc, LPARAM flags) {
    if (!dc || !(flags & PRF_CLIENT)) {
        return;
    }
    {
        Lock lock(state().mutex);
        Window* w = find(hwnd);
        if (!w || ((flags & PRF_CHECKVISIBLE) && !(w->style & WS_VISIBLE))) {
            return;
        }
        // Backgrounds are always erased: most windows paint over what their class brush laid.
        invalidate(hwnd, nullptr, true, (flags & PRF_CHILDREN) != 0);
    }
    ::win::UpdateWindow(hwnd);
    // What was painted now sits on the top-level's surface: copy the client area from there.
    Lock lock(state().mutex);
    Placement p;
    Window* w = find(hwnd);
    if (!w || !placement_of(hwnd, &p)) {
        return;
    }
    Window* t = find(p.top);
    ensure_surface(*t);
    RECT client = client_rect_in_window(*w);
    HDC source = tarnix::platform::create_dc_for_surface(t->surface, p.origin.x, p.origin.y,
                                                         &client);
    if (source) {
        ::win::BitBlt(dc, 0, 0, client.right - client.left, client.bottom - client.top, source,
               client.left, client.top, SRCCOPY);
        ::win::DeleteDC(source);
    }
}

HDC window_bars_dc(HWND hwnd) {
    Lock lock(state().mutex);
    Placement p;
    if (!placement_of(hwnd, &p, true)) {
        return nullptr;
    }
    return dc_for(*find(hwnd), p, p.visible, true);
}

void present_window_bars(HWND hwnd) {
    Placement p;
    {
        Lock lock(state().mutex);
        if (!placement_of(hwnd, &p, true)) {
            return;
        }
    }
    RECT dirty = p.visible;
    OffsetRect(&dirty, p.origin.x, p.origin.y);
    present(p.top, dirty);
}

void ensure_surface(Window& w) {
    if (w.surface || w.parent) {
        return;
    }
    RECT c = client_and_bars_in_window(w);
    int width = std::max<LONG>(1, c.right);
    int height = std::max<LONG>(1, c.bottom);
    w.surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
}

void release_surface(Window& w) {
    if (w.surface) {
        cairo_surface_destroy(w.surface);
        w.surface = nullptr;
    }
}

}  // namespace tarnix::platform::win_detail

namespace win {

using namespace tarnix::platform::win_detail;

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    if (!paint) {
        return nullptr;
    }
    bool erase = false;
    {
        Lock lock(state().mutex);
        Window* w = find(hwnd);
        Placement p;
        if (!w || !placement_of(hwnd, &p)) {
            return nullptr;
        }
        RECT update = w->has_update ? w->update : RECT{};
        RECT visible = intersect(update, p.visible);
        w->has_update = false;
        erase = w->update_erase;
        w->update_erase = false;
        paint->rcPaint = visible;
        paint->fErase = FALSE;
        paint->hdc = dc_for(*w, p, visible);
    }
    if (erase && paint->hdc) {
        paint->fErase = SendMessageW(hwnd, WM_ERASEBKGND, static_cast<WPARAM>(paint->hdc.value), 0)
                            ? FALSE
                            : TRUE;
    }
    return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (!paint) {
        return FALSE;
    }
    if (paint->hdc) {
        DeleteDC(paint->hdc);
    }
    Placement p;
    {
        Lock lock(state().mutex);
        if (!placement_of(hwnd, &p)) {
            return TRUE;
        }
        // What a parent that does not clip its children painted lies over the children there,
        // painted earlier or not: they paint again on top.
        Window* w = find(hwnd);
        if (w && !(w->style & WS_CLIPCHILDREN) && !empty(paint->rcPaint)) {
            repaint_children_under(*w, paint->rcPaint);
        }
    }
    RECT dirty = paint->rcPaint;
    OffsetRect(&dirty, p.origin.x, p.origin.y);
    present(p.top, dirty);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    Lock lock(state().mutex);
    Placement p;
    if (!placement_of(hwnd, &p)) {
        return nullptr;
    }
    return dc_for(*find(hwnd), p, p.visible);
}

int ReleaseDC(HWND hwnd, HDC hdc) {
    if (!hdc) {
        return 0;
    }
    DeleteDC(hdc);
    Placement p;
    {
        Lock lock(state().mutex);
        if (!placement_of(hwnd, &p)) {
            return 1;
        }
    }
    RECT dirty = p.visible;
    OffsetRect(&dirty, p.origin.x, p.origin.y);
    present(p.top, dirty);
    return 1;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    Lock lock(state().mutex);
    if (!hwnd) {
        for (HWND h : state().top_levels) {
            invalidate(h, nullptr, erase != FALSE, true);
        }
        return TRUE;
    }
    if (!find(hwnd)) {
        return FALSE;
    }
    // Children without their own clipping are painted over by the parent, so they repaint too.
    invalidate(hwnd, rect, erase != FALSE, true);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT*) {
    Lock lock(state().mutex);
    Window* w = find(hwnd);
    if (!w) {
        return FALSE;
    }
    w->has_update = false;
    w->update_erase = false;
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
    Lock lock(state().mutex);
    Window* w = find(hwnd);
    if (!w || !w->has_update) {
        if (rect) {
            *rect = RECT{};
        }
        return FALSE;
    }
    if (rect) {
        *rect = w->update;
    }
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    // Paints the window and then its children, each only when it needs it.
    std::vector<HWND> order{hwnd};
    {
        Lock lock(state().mutex);
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (Window* w = find(order[i])) {
                for (HWND c : w->children) {
                    order.push_back(c);
                }
            }
        }
    }
    for (HWND h : order) {
        bool needs = false;
        {
            Lock lock(state().mutex);
            Window* w = find(h);
            needs = w && w->has_update && visible_on_screen(h);
        }
        if (needs) {
            MSG m;
            m.hwnd = h;
            m.message = WM_PAINT;
            DispatchMessageW(&m);
        }
    }
    return IsWindow(hwnd);
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, void*, UINT flags) {
    if (flags & RDW_INVALIDATE) {
        Lock lock(state().mutex);
        invalidate(hwnd, rect, (flags & RDW_ERASE) != 0, true);
    }
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        UpdateWindow(hwnd);
    }
    return TRUE;
}

}  // namespace win

namespace tarnix::platform {

cairo_surface_t* backing_surface(::win::HWND top) {
    std::lock_guard<std::recursive_mutex> lock(win_detail::state().mutex);
    win_detail::Window* w = win_detail::find(top);
    if (!w || w->parent) {
        return nullptr;
    }
    win_detail::ensure_surface(*w);
    return w->surface;
}

::win::RECT peer_area(::win::HWND top) {
    std::lock_guard<std::recursive_mutex> lock(win_detail::state().mutex);
    win_detail::Window* w = win_detail::find(top);
    return w && !w->parent ? win_detail::client_and_bars_in_window(*w) : ::win::RECT{};
}

void paint_pending() {
    auto q = win_detail::current_queue();
    ::win::HWND hwnd;
    // Every paint validates its window, so this ends; the bound guards against a procedure that
    // keeps invalidating itself.
    for (int i = 0; i < 10000 && win_detail::find_paint_window(*q, nullptr, &hwnd); ++i) {
        ::win::MSG m;
        m.hwnd = hwnd;
        m.message = ::win::WM_PAINT;
        ::win::DispatchMessageW(&m);
    }
}

}  // namespace tarnix::platform
