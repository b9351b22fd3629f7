// The Layers list's header strip: two shaded halves, the show and lock column marks and the
// name column's title.
#include "ui/panels/properties/layers_header.h"

#include <cairo.h>

#include <string>

#include "core/text/string_table.h"
#include "framework/controls/control_class.h"
#include "platform/gdi/gdi.h"
#include "platform/win/window.h"

using namespace ::win;

CQB_VemoControlLayerHeader::CQB_VemoControlLayerHeader() {
    RegisterWindowClass();
}

void CQB_VemoControlLayerHeader::RegisterWindowClass() {
    static bool registered = false;
    static HBRUSH background = CreateSolidBrush(kClassBackground);
    tarnix::ui::register_custom_class<CQB_VemoControlLayerHeader>(background, &registered);
}

CQB_VemoControlLayerHeader::~CQB_VemoControlLayerHeader() {
    buffer_.Release();
    CQB_Control::DetachWindow();
}

bool CQB_VemoControlLayerHeader::CreateOwnWindow(HWND parent, int item_id, const CQB_Rect& rect) {
    return create_own_window(parent, item_id, rect, kClassName, 0) && OnAttached();
}

bool CQB_VemoControlLayerHeader::OnAttached() {
    bind_user_data();
    Render();
    return true;
}

void CQB_VemoControlLayerHeader::Render() {
    buffer_.FitWindow(hwnd_);
    CQB_DrawContext& context = buffer_.Context();
    cairo_t* cr = context.cr;
    if (cr == nullptr) {
        return;
    }
    const int width = buffer_.LaidOutWidth();
    const int height = buffer_.LaidOutHeight();
    context.FillRect(RECT{0, 0, width, height / 2}, kUpperHalf);
    context.FillRect(RECT{0, height / 2, width, height}, kLowerHalf);
    // The show and lock columns' icons, over the list's cells.
    icons_.Draw(context, kShowIcon, 4, height / 2 - 8);
    icons_.Draw(context, kLockIcon, 20, height / 2 - 8);
    std::wstring title;
    tarnix::core::load_string(kLayerNameString, title);
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    context.DrawTextLayout(title.c_str(), 72, 4 + 12, 272, height, 12,
                           CQB_DrawContext::kTextAtBaseline);
    cairo_restore(cr);
    // Widened by 8 to the right, so the frame's right side falls outside the window.
    context.StrokeRect(RECT{0, 0, width + 8, height}, kFrame);
}

std::optional<LRESULT> CQB_VemoControlLayerHeader::OnWindowMessage(UINT message, WPARAM,
                                                                   LPARAM) {
    switch (message) {
        case WM_PAINT:
            tarnix::ui::paint_window(hwnd_, [this] {
                Render();
                buffer_.Present(hwnd_);
            });
            return 0;
        default:
            break;
    }
    return std::nullopt;
}
