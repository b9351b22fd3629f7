// Image lists: equal-sized images kept as icons, drawn with their alpha or mask; drag images
// shown in a topmost popup that follows the pointer.
#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/cairo_bridge.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/handle_table.h"
#include "platform/win/detail/state.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

namespace tarnix::platform::win_detail {

namespace {

constexpr int kMaxImages = 65536;
constexpr int kMaxSide = 256;

struct ImageList {
    int cx = 16;
    int cy = 16;
    UINT flags = 0;
    int grow = 4;
    std::vector<HICON> images;

    ~ImageList() {
        for (HICON i : images) {
            DestroyIcon(i);
        }
    }
};

HandleTable<ImageList>& lists() {
    static HandleTable<ImageList> table;
    return table;
}

ImageList* list_of(HIMAGELIST h) {
    return lists().get(h.value);
}

// A 32-bit top-down bitmap of w x h from ARGB pixels (not premultiplied).
HBITMAP make_bitmap(int w, int h, const std::vector<std::uint32_t>& pixels) {
    return CreateBitmap(w, h, 1, 32, pixels.data());
}

// The pixels of a cx x cy tile of a bitmap, read through a memory DC (alpha 0: opaque), or
// copied with their alpha from a 32-bit bitmap whose bits we can see.
std::vector<std::uint32_t> read_tile(HBITMAP source, int x0, int cx, int cy, bool keep_alpha) {
    std::vector<std::uint32_t> out(std::size_t(cx) * cy, 0);
    DIBSECTION ds;
    int got = GetObjectW(source, sizeof(ds), &ds);
    const BITMAP& bm = ds.dsBm;
    if (keep_alpha && got >= int(sizeof(BITMAP)) && bm.bmBitsPixel == 32 && bm.bmBits) {
        bool bottom_up = got >= int(sizeof(DIBSECTION)) && ds.dsBmih.biHeight > 0;
        const auto* bits = static_cast<const unsigned char*>(bm.bmBits);
        for (int y = 0; y < cy && y < bm.bmHeight; ++y) {
            int sy = bottom_up ? bm.bmHeight - 1 - y : y;
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                bits + std::size_t(sy) * static_cast<std::size_t>(bm.bmWidthBytes));
            for (int x = 0; x < cx && x0 + x < bm.bmWidth; ++x) {
                out[std::size_t(y) * cx + x] = row[x0 + x];
            }
        }
        return out;
    }
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, source);
    for (int y = 0; y < cy; ++y) {
        for (int x = 0; x < cx; ++x) {
            COLORREF c = GetPixel(dc, x0 + x, y);
            if (c == CLR_INVALID) {
                continue;
            }
            out[std::size_t(y) * cx + x] =
                (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) |
                GetBValue(c);
        }
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return out;
}

HICON icon_from_tile(const std::vector<std::uint32_t>& colour, const std::vector<std::uint32_t>* mask,
                     int cx, int cy) {
    HBITMAP c = make_bitmap(cx, cy, colour);
    HBITMAP m = mask ? make_bitmap(cx, cy, *mask) : HBITMAP();
    ICONINFO info;
    info.hbmColor = c;
    info.hbmMask = m;
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(c);
    if (m) {
        DeleteObject(m);
    }
    return icon;
}

// A copy of an icon at the list's size: drawn onto a transparent surface and read back.
HICON copy_icon(HICON icon, int cx, int cy) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cx, cy);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    HDC dc = create_dc_for_surface(s, 0, 0, nullptr);
    BOOL drawn = dc ? DrawIconEx(dc, 0, 0, icon, cx, cy, 0, nullptr, DI_NORMAL) : FALSE;
    if (dc) {
        DeleteDC(dc);
    }
    cairo_surface_flush(s);
    std::vector<std::uint32_t> px(std::size_t(cx) * cy);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < cy; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < cx; ++x) {
            std::uint32_t p = row[x];
            std::uint32_t a = p >> 24;
            auto un = [a](std::uint32_t v) { return a ? std::min<std::uint32_t>(255, (v * 255 + a / 2) / a) : 0; };
            // Fully transparent pixels keep a tiny alpha away from 0 only when others have alpha.
            px[std::size_t(y) * cx + x] =
                (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
        }
    }
    cairo_surface_destroy(s);
    if (!drawn) {
        return nullptr;
    }
    bool any_alpha = std::any_of(px.begin(), px.end(), [](std::uint32_t p) { return p >> 24; });
    if (!any_alpha) {
        // An icon with nothing visible stays wholly transparent: a mask says so.
        std::vector<std::uint32_t> mask(px.size(), 0xFFFFFF);
        return icon_from_tile(px, &mask, cx, cy);
    }
    return icon_from_tile(px, nullptr, cx, cy);
}

// ---- Drag image ----

struct DragState {
    HIMAGELIST list;
    int index = -1;
    int hotspot_x = 0;
    int hotspot_y = 0;
    HWND lock;
    HWND popup;
};

DragState& drag() {
    static DragState d;
    return d;
}

LRESULT drag_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT r;
            GetClientRect(hwnd, &r);
            FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
            ImageList_Draw(drag().list, drag().index, dc, 0, 0, ILD_NORMAL);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        default:
            return DefWindowProcW(hwnd, message, wparam, lparam);
    }
}

// Looked up each time: a backend started again has forgotten the classes of the one before.
const wchar_t* drag_class() {
    WNDCLASSEXW wc;
    if (!GetClassInfoExW(HINSTANCE(), L"ImageListDragImage", &wc)) {
        wc.lpfnWndProc = drag_proc;
        wc.lpszClassName = L"ImageListDragImage";
        RegisterClassExW(&wc);
    }
    return L"ImageListDragImage";
}

void place_drag(int x, int y) {
    DragState& d = drag();
    if (!d.popup) {
        return;
    }
    RECT lock{};
    if (d.lock) {
        GetWindowRect(d.lock, &lock);
    }
    SetWindowPos(d.popup, HWND_TOPMOST, lock.left + x - d.hotspot_x, lock.top + y - d.hotspot_y, 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace

}  // namespace tarnix::platform::win_detail

namespace win {

using namespace tarnix::platform::win_detail;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
    if (cx < 1 || cy < 1 || cx > kMaxSide || cy > kMaxSide) {
        return nullptr;
    }
    auto list = std::make_unique<ImageList>();
    list->cx = cx;
    list->cy = cy;
    list->flags = flags;
    list->grow = std::clamp(grow, 1, 1024);
    list->images.reserve(static_cast<std::size_t>(std::clamp(initial, 0, 4096)));
    return HIMAGELIST(lists().add(std::move(list)));
}

BOOL ImageList_Destroy(HIMAGELIST list) {
    if (drag().list == list) {
        ImageList_EndDrag();
    }
    return lists().remove(list.value) != nullptr;
}

int ImageList_Add(HIMAGELIST handle, HBITMAP image, HBITMAP mask) {
    ImageList* list = list_of(handle);
    BITMAP bm;
    if (!list || !image || GetObjectW(image, sizeof(bm), &bm) < int(sizeof(bm)) ||
        bm.bmWidth < list->cx) {
        return -1;
    }
    int tiles = bm.bmWidth / list->cx;
    if (static_cast<int>(list->images.size()) + tiles > kMaxImages) {
        return -1;
    }
    bool use_mask = (list->flags & ILC_MASK) && mask;
    bool keep_alpha = (list->flags & 0xFE) == ILC_COLOR32 && !use_mask;
    int first = static_cast<int>(list->images.size());
    for (int t = 0; t < tiles; ++t) {
        std::vector<std::uint32_t> colour = read_tile(image, t * list->cx, list->cx, list->cy,
                                                      keep_alpha);
        std::vector<std::uint32_t> m;
        if (use_mask) {
            m = read_tile(mask, t * list->cx, list->cx, list->cy, false);
        }
        HICON icon = icon_from_tile(colour, use_mask ? &m : nullptr, list->cx, list->cy);
        if (!icon) {
            return t == 0 ? -1 : first;
        }
        list->images.push_back(icon);
    }
    return first;
}

int ImageList_ReplaceIcon(HIMAGELIST handle, int index, HICON icon) {
    ImageList* list = list_of(handle);
    if (!list || !icon || index < -1 || index >= static_cast<int>(list->images.size())) {
        return -1;
    }
    if (index == -1 && static_cast<int>(list->images.size()) >= kMaxImages) {
        return -1;
    }
    HICON copy = copy_icon(icon, list->cx, list->cy);
    if (!copy) {
        return -1;
    }
    if (index == -1) {
        list->images.push_back(copy);
        return static_cast<int>(list->images.size()) - 1;
    }
    DestroyIcon(list->images[index]);
    list->images[index] = copy;
    return index;
}

BOOL ImageList_Remove(HIMAGELIST handle, int index) {
    ImageList* list = list_of(handle);
    if (!list || index < -1 || index >= static_cast<int>(list->images.size())) {
        return FALSE;
    }
    if (index == -1) {
        for (HICON i : list->images) {
            DestroyIcon(i);
        }
        list->images.clear();
        return TRUE;
    }
    DestroyIcon(list->images[index]);
    list->images.erase(list->images.begin() + index);
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST handle) {
    ImageList* list = list_of(handle);
    return list ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* cx, int* cy) {
    ImageList* list = list_of(handle);
    if (!list || !cx || !cy) {
        return FALSE;
    }
    *cx = list->cx;
    *cy = list->cy;
    return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST handle, int index, HDC dc, int x, int y, UINT style) {
    ImageList* list = list_of(handle);
    if (!list || index < 0 || index >= static_cast<int>(list->images.size())) {
        return FALSE;
    }
    if (!DrawIconEx(dc, x, y, list->images[index], list->cx, list->cy, 0, nullptr, DI_NORMAL)) {
        return FALSE;
    }
    if (style & (ILD_SELECTED | ILD_FOCUS)) {
        // Selected images are tinted with the highlight colour, half and half.
        HDC tint = CreateCompatibleDC(dc);
        HBITMAP b = CreateCompatibleBitmap(dc, list->cx, list->cy);
        HGDIOBJ old = SelectObject(tint, b);
        RECT r{0, 0, list->cx, list->cy};
        FillRect(tint, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        BLENDFUNCTION blend;
        blend.SourceConstantAlpha = 128;
        AlphaBlend(dc, x, y, list->cx, list->cy, tint, 0, 0, list->cx, list->cy, blend);
        SelectObject(tint, old);
        DeleteObject(b);
        DeleteDC(tint);
    }
    return TRUE;
}

BOOL ImageList_BeginDrag(HIMAGELIST handle, int index, int hotspot_x, int hotspot_y) {
    ImageList* list = list_of(handle);
    if (!list || index < 0 || index >= static_cast<int>(list->images.size())) {
        return FALSE;
    }
    ImageList_EndDrag();
    DragState& d = drag();
    d.list = handle;
    d.index = index;
    d.hotspot_x = hotspot_x;
    d.hotspot_y = hotspot_y;
    return TRUE;
}

BOOL ImageList_DragEnter(HWND lock, int x, int y) {
    DragState& d = drag();
    ImageList* list = list_of(d.list);
    if (!list) {
        return FALSE;
    }
    d.lock = lock;
    if (!d.popup || !IsWindow(d.popup)) {
        d.popup = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, drag_class(), L"", WS_POPUP, 0,
                                  0, list->cx, list->cy, HWND(), HMENU(), HINSTANCE(), nullptr);
        if (!d.popup) {
            return FALSE;
        }
    }
    place_drag(x, y);
    ShowWindow(d.popup, SW_SHOWNA);
    UpdateWindow(d.popup);
    return TRUE;
}

BOOL ImageList_DragMove(int x, int y) {
    if (!drag().popup) {
        return FALSE;
    }
    place_drag(x, y);
    return TRUE;
}

BOOL ImageList_DragLeave(HWND) {
    DragState& d = drag();
    if (d.popup && IsWindow(d.popup)) {
        ShowWindow(d.popup, SW_HIDE);
    }
    return TRUE;
}

void ImageList_EndDrag() {
    DragState& d = drag();
    if (d.popup && IsWindow(d.popup)) {
        DestroyWindow(d.popup);
    }
    d = DragState{};
}

HWND ImageList_DragWindow() {
    DragState& d = drag();
    return d.popup && IsWindow(d.popup) && IsWindowVisible(d.popup) ? d.popup : HWND();
}

}  // namespace win
