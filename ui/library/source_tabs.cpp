// The source tab bar: its drawing, its clicks and the registration of each owner's class.
#include "ui/library/source_tabs.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "framework/controls/control_class.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/code_page.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

using namespace ::win;

namespace {

constexpr COLORREF kSourceTabUpperBand = 0x969696;
constexpr COLORREF kSourceTabLowerBand = 0x878787;
constexpr COLORREF kSourceTabFrame = 0xAFAFAF;
constexpr COLORREF kSourceTabDarkLine = 0x646464;

void select_source_tab_font(cairo_t* cr) {
    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, CQB_VemoControlMyCanvasTabs::kFontSize);
}

// Every owner's class runs the one window procedure; each is registered once per process.
void register_source_tab_class(const wchar_t* class_name, bool* registered) {
    tarnix::framework::ControlClass cls;
    cls.name = class_name;
    cls.proc = &tarnix::ui::custom_control_proc<CQB_VemoControlMyCanvasTabs>;
    cls.background = HBRUSH();
    cls.module = tarnix::platform::program_module();
    tarnix::framework::register_control_class(cls, registered);
}

bool g_canvas_tabs_registered = false;
bool g_patterns_tabs_registered = false;

}  // namespace

CQB_VemoControlMyCanvasTabs::CQB_VemoControlMyCanvasTabs(CQB_VemoSourceTabsOwner& owner)
    : CQB_VemoControlMyCanvasTabs(owner, kClassName, &g_canvas_tabs_registered) {}

CQB_VemoControlMyCanvasTabs::CQB_VemoControlMyCanvasTabs(CQB_VemoSourceTabsOwner& owner,
                                                         const wchar_t* class_name,
                                                         bool* registered)
    : owner_(owner) {
    register_source_tab_class(class_name, registered);
}

CQB_VemoControlMyCanvasTabs::~CQB_VemoControlMyCanvasTabs() = default;

bool CQB_VemoControlMyCanvasTabs::OnAttached() {
    attach_window();
    Redraw();
    return true;
}

int CQB_VemoControlMyCanvasTabs::LabelWidth(const std::wstring& label) {
    cairo_t* cr = buffer_.Cairo();
    if (cr == nullptr || label.empty()) {
        return 0;
    }
    cairo_save(cr);
    select_source_tab_font(cr);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, tarnix::platform::wide_to_utf8(label).c_str(), &extents);
    cairo_restore(cr);
    return static_cast<int>(std::ceil(extents.x_advance));
}

void CQB_VemoControlMyCanvasTabs::Redraw() {
    CQB_DrawContext* context = fitted_context();
    if (!context) {
        return;
    }
    CQB_DrawContext& dc = *context;
    right_edges_.clear();
    const int width = std::min(buffer_.LaidOutWidth(), kCanvasWidth);
    const int height = std::min(buffer_.LaidOutHeight(), kCanvasHeight);
    dc.FillRect(RECT{0, 0, width, height / 2}, kSourceTabUpperBand);
    dc.FillRect(RECT{0, height / 2, width, height}, kSourceTabLowerBand);
    const COLORREF current = static_cast<COLORREF>(GetSysColor(COLOR_MENU));
    const std::vector<std::wstring> labels = owner_.SourceViewNames();
    const int current_index = owner_.CurrentSourceViewIndex();
    int x = 0;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::wstring& label = labels[i];
        const int text = LabelWidth(label);
        const int right = x + text + kTabPadding;
        if (static_cast<int>(i) == current_index) {
            dc.FillRect(RECT{x, 0, right, height}, current);
        } else {
            dc.StrokeRect(RECT{x + 1, 1, right - 1, height - 1}, kSourceTabFrame);
            dc.FillRect(RECT{right - 1, 0, right, height}, kSourceTabDarkLine);
        }
        if (cairo_t* cr = buffer_.Cairo()) {
            cairo_save(cr);
            select_source_tab_font(cr);
            cairo_font_extents_t font;
            cairo_font_extents(cr, &font);
            cairo_rectangle(cr, x + kLabelInset, kLabelInset, text, height - kLabelInset);
            cairo_clip(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_move_to(cr, x + kLabelInset, kLabelInset + std::round(font.ascent));
            cairo_show_text(cr, tarnix::platform::wide_to_utf8(label).c_str());
            cairo_restore(cr);
        }
        right_edges_.push_back(right);
        x = right;
    }
    if (hwnd_) {
        buffer_.Present(hwnd_);
    }
}

bool CQB_VemoControlMyCanvasTabs::OnClick(int x, int y) {
    int width = 0;
    int height = 0;
    window_size(&width, &height);
    if (x > width - kDeadStrip && x < width && y > 0 && y < height) {
        return true;
    }
    for (std::size_t i = 0; i < right_edges_.size(); ++i) {
        if (right_edges_[i] > x) {
            // The current tab's view stays as it is; the bar is still drawn again.
            if (static_cast<int>(i) != owner_.CurrentSourceViewIndex()) {
                owner_.SelectSourceView(static_cast<int>(i));
            }
            ResetPressed();
            return true;
        }
    }
    return false;
}

void CQB_VemoControlMyCanvasTabs::ResetPressed() {
    pressed_ = 0;
    if (hwnd_) {
        InvalidateRect(hwnd_, nullptr, TRUE);
    }
}

std::optional<LRESULT> CQB_VemoControlMyCanvasTabs::OnWindowMessage(UINT message, WPARAM,
                                                                  LPARAM lparam) {
    switch (message) {
        case WM_PAINT:
            tarnix::ui::paint_window(hwnd_, [this] { Redraw(); });
            return 0;
        case WM_SIZE:
            Redraw();
            return 0;
        case WM_GETDLGCODE:
            return 4;
        case WM_ERASEBKGND:
            return 1;
        case WM_LBUTTONDOWN:
            SetFocus(hwnd_);
            if (OnClick(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam))) {
                return 1;
            }
            break;
        default:
            break;
    }
    return std::nullopt;
}

CQB_VemoControlMyPatternsTabs::CQB_VemoControlMyPatternsTabs(CQB_VemoSourceTabsOwner& owner)
    : CQB_VemoControlMyCanvasTabs(owner, kClassName, &g_patterns_tabs_registered) {}
