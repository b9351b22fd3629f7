// The scroll view, slider, split bar, link, stepper, tab control, text view, tooltip and cursors.
#include "framework/controls/view_controls.h"

#include <algorithm>
#include <mutex>

#include "core/system/debug_log.h"
#include "core/text/wstring.h"
#include "framework/controls/address_opener.h"
#include "framework/controls/control_class.h"
#include "framework/dialogs/dialog.h"
#include "platform/gdi/gdi.h"
#include "platform/res/dialog_template.h"
#include "platform/win/common_controls.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

using namespace ::win;

// ---- Scroll view --------------------------------------------------------------------------------

bool CQB_ControlScrollView::Show(bool show) {
    int command = show ? SW_SHOW : SW_HIDE;
    for (CQB_Control* part : {static_cast<CQB_Control*>(content_),
                              static_cast<CQB_Control*>(horizontal_),
                              static_cast<CQB_Control*>(vertical_)}) {
        if (part && part->GetHwnd()) {
            ShowWindow(part->GetHwnd(), command);
        }
    }
    return true;
}

void CQB_ControlScrollView::GetContentSize(int* width, int* height) const {
    if (content_) {
        content_->GetContentSize(width, height);
        return;
    }
    *width = 0;
    *height = 0;
}

void CQB_ControlScrollView::OnScroll() {
    if (content_) {
        content_->OnScroll();
    }
}

bool CQB_ControlScrollView::GetContentClientRect(RECT* out) const {
    return content_ && content_->GetClientRect(out);
}

void CQB_ControlScrollView::GetScrollRange(int* max_x, int* max_y) const {
    *max_x = 0;
    *max_y = 0;
    if (!content_) {
        return;
    }
    int cw = 0;
    int ch = 0;
    content_->GetContentSize(&cw, &ch);
    RECT view;
    if (!content_->GetViewRect(&view)) {
        view = RECT{};
    }
    int vw = view.right - view.left;
    int vh = view.bottom - view.top;
    if (!no_unit_counting_ && unit_ != 1) {
        bool partial = vh % unit_ != 0;
        vh = vh / unit_ - (partial ? 1 : 0);
    }
    *max_x = std::max(0, cw - vw);
    *max_y = std::max(0, ch - vh);
}

void CQB_ControlScrollView::move_bars(int x, int y, bool set_ranges) {
    int max_x = 0;
    int max_y = 0;
    GetScrollRange(&max_x, &max_y);
    stored_current_ = true;
    stored_x_ = std::clamp(x, 0, max_x);
    stored_y_ = std::clamp(y, 0, max_y);
    if (horizontal_) {
        if (set_ranges) {
            horizontal_->SetRange(max_x);
        }
        horizontal_->SetPos(stored_x_);
    }
    if (vertical_) {
        if (set_ranges) {
            vertical_->SetRange(max_y);
        }
        vertical_->SetPos(stored_y_);
    }
}

void CQB_ControlScrollView::SetScrollPos(int x, int y) {
    move_bars(x, y, false);
}

void CQB_ControlScrollView::UpdateScrollBars(int x, int y) {
    move_bars(x, y, true);
    if (content_) {
        content_->UpdateView(true);
    }
    stored_current_ = false;
}

void CQB_ControlScrollView::OnScrollBarsMoved() {
    if (content_) {
        content_->OnScroll();
    }
}

void CQB_ControlScrollView::GetScrollPos(int* x, int* y) const {
    if (stored_current_) {
        *x = stored_x_;
        *y = stored_y_;
        return;
    }
    *x = horizontal_ ? horizontal_->GetPos() : 0;
    *y = vertical_ ? vertical_->GetPos() : 0;
}

void CQB_ControlScrollView::ForwardToContent(int x, int y) {
    if (content_) {
        content_->SetScrollPosition(x, y);
    }
}

void CQB_ControlScrollViewContent::AttachToScrollView(CQB_ControlScrollView* view) {
    view_ = view;
    if (view) {
        view->SetContent(this);
    }
}

void CQB_ControlScrollViewContent::SetScrollPosition(int x, int y) {
    if (view_) {
        view_->UpdateScrollBars(x, y);
    }
}

bool CQB_ControlScrollViewContent::GetViewRect(RECT* out) const {
    RECT r;
    bool ok = view_ ? view_->GetContentClientRect(&r) : GetClientRect(&r);
    if (!ok) {
        return false;
    }
    *out = RECT{0, 0, r.right - r.left, r.bottom - r.top};
    return true;
}

int CQB_ControlScrollViewContent::GetScrollRow() const {
    int x = 0;
    int y = 0;
    GetScrollPos(&x, &y);
    return std::max(0, y);
}

void CQB_ControlScrollViewContent::GetScrollPos(int* x, int* y) const {
    if (view_) {
        view_->GetScrollPos(x, y);
        return;
    }
    *x = 0;
    *y = 0;
}

// ---- Slider -------------------------------------------------------------------------------------

bool CQB_ControlSlider::CreateWithText(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                                       const wchar_t*) {
    if (!create_child(dialog, item_id, rect, L"msctls_trackbar32", L"", 0)) {
        return false;
    }
    bind_user_data();
    return true;
}

bool CQB_ControlSlider::OnAttached() {
    bind_user_data();
    return true;
}

bool CQB_ControlSlider::HandleScrollMessage(UINT, WPARAM) {
    position_event_.Fire(GetPos());
    return false;
}

void CQB_ControlSlider::SlideBy(int delta) {
    SetPos(GetPos() + delta);
}

int CQB_ControlSlider::GetPos() const {
    return static_cast<int>(SendMessageW(hwnd_, TBM_GETPOS, 0, 0));
}

void CQB_ControlSlider::SetPos(int position) {
    SendMessageW(hwnd_, TBM_SETPOS, TRUE, position);
}

void CQB_ControlSlider::SetRange(int low, int high) {
    SendMessageW(hwnd_, TBM_SETRANGEMIN, FALSE, low);
    SendMessageW(hwnd_, TBM_SETRANGEMAX, TRUE, high);
}

// ---- Split bar ----------------------------------------------------------------------------------

namespace {

std::mutex g_split_mutex;
bool g_split_registered = false;
int g_split_counter = 10000;

}  // namespace

CQB_ControlSplitBar::CQB_ControlSplitBar(int orientation) : orientation_(orientation) {
    std::lock_guard<std::mutex> lock(g_split_mutex);
    tarnix::framework::register_control_class(
        {kClassName, &Proc, tarnix::framework::solid_control_brush(), 0,
         tarnix::platform::program_module()},
        &g_split_registered);
}

bool CQB_ControlSplitBar::OnAttached() {
    bind_user_data();
    return true;
}

bool CQB_ControlSplitBar::Create(const CQB_Rect& rect, HWND parent) {
    if (hwnd_) {
        return false;
    }
    int id = 0;
    {
        std::lock_guard<std::mutex> lock(g_split_mutex);
        id = ++g_split_counter;
    }
    if (!create_own_window(parent, id, rect, kClassName)) {
        return false;
    }
    OnAttached();
    return true;
}

LRESULT CQB_ControlSplitBar::Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = tarnix::framework::control_of<CQB_ControlSplitBar>(hwnd);
    if (!self) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    if (auto answer = tarnix::framework::self_drawn_message(
            hwnd, message, [self](HDC dc) { self->OnPaint(dc); })) {
        return *answer;
    }
    const int x = GET_X_LPARAM(lparam);
    const int y = GET_Y_LPARAM(lparam);
    bool handled = false;
    switch (message) {
        case WM_DESTROY:
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            break;
        case WM_GETDLGCODE:
            return DLGC_WANTALLKEYS;
        case WM_SETCURSOR:
            // The resize cursor over the bar, so the class arrow does not flicker back in.
            if (LOWORD(static_cast<std::uintptr_t>(lparam)) == HTCLIENT) {
                SetCursor(LoadCursorW(HINSTANCE(),
                                      self->orientation_ == 1 ? IDC_SIZEWE : IDC_SIZENS));
                return TRUE;
            }
            break;
        case WM_MOUSEMOVE:
            handled = self->OnMouseMove(x, y, wparam);
            break;
        case WM_LBUTTONDOWN:
            SetFocus(hwnd);
            handled = self->OnLButtonDown(x, y);
            break;
        case WM_LBUTTONUP:
            handled = self->OnLButtonUp(x, y);
            break;
        case WM_MOUSELEAVE:
            handled = self->OnMouseLeave();
            break;
        default:
            break;
    }
    return handled ? 1 : DefWindowProcW(hwnd, message, wparam, lparam);
}

bool CQB_ControlSplitBar::OnLButtonDown(int x, int y) {
    drag_x_ = x;
    drag_y_ = y;
    ::win::SetCapture(hwnd_);
    dragging_ = true;
    return true;
}

bool CQB_ControlSplitBar::OnMouseMove(int x, int y, WPARAM keys) {
    if (dragging_) {
        OnDrag(x, y, keys);
    } else {
        SetCursor(LoadCursorW(HINSTANCE(), orientation_ == 1 ? IDC_SIZEWE : IDC_SIZENS));
    }
    return false;
}

bool CQB_ControlSplitBar::OnMouseLeave() {
    SetCursor(LoadCursorW(HINSTANCE(), IDC_ARROW));
    return false;
}

bool CQB_ControlSplitBar::OnLButtonUp(int, int) {
    ::win::ReleaseCapture();
    dragging_ = false;
    return false;
}

void CQB_ControlSplitBar::OnPaint(HDC dc) {
    RECT r;
    ::win::GetClientRect(hwnd_, &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_MENU));
    const COLORREF colours[] = {RGB(227, 227, 227), RGB(255, 255, 255), RGB(105, 105, 105),
                                RGB(160, 160, 160)};
    for (int i = 0; i < 4; ++i) {
        RECT line;
        if (orientation_ == 1) {
            int x = i == 0 ? r.left : i == 1 ? r.left + 1 : i == 2 ? r.right - 1 : r.right - 2;
            line = RECT{x, r.top, x + 1, r.bottom};
        } else {
            int y = i == 0 ? r.top : i == 1 ? r.top + 1 : i == 2 ? r.bottom - 1 : r.bottom - 2;
            line = RECT{r.left, y, r.right, y + 1};
        }
        HBRUSH brush = CreateSolidBrush(colours[i]);
        FillRect(dc, &line, brush);
        DeleteObject(brush);
    }
}

// ---- Static link --------------------------------------------------------------------------------

namespace {

constexpr int kLinkCursor = 367;

}  // namespace

void CQB_ControlStaticLink::SetOpener(Opener o) {
    SetAddressOpener(std::move(o));
}

bool CQB_ControlStaticLink::IsOpenableAddress(const std::wstring& url) {
    return ::IsOpenableAddress(url);
}

CQB_ControlStaticLink::~CQB_ControlStaticLink() {
    unsubclass(previous_proc_);
    link_event_.ClearHandlers();
}

bool CQB_ControlStaticLink::OnAttached() {
    cursor_ = LoadCursorW(tarnix::platform::program_module(), MAKEINTRESOURCEW(kLinkCursor));
    if (!cursor_) {
        cursor_ = LoadCursorW(HINSTANCE(), IDC_HAND);
    }
    bind_user_data();
    subclass(&Proc, previous_proc_);
    return true;
}

bool CQB_ControlStaticLink::SetUrl(const wchar_t* url) {
    if (!url) {
        return false;
    }
    url_ = url;
    return true;
}

void CQB_ControlStaticLink::Click() {
    if (url_.empty()) {
        link_event_.Fire(this);
        return;
    }
    if (!IsOpenableAddress(url_)) {
        std::string narrow = tarnix::res::to_utf8(url_.substr(0, 200));
        LogMessage(GetStartupLog(), "link address not opened: %s", narrow.c_str());
        return;
    }
    OpenAddressOutside(url_);
}

void CQB_ControlStaticLink::paint(HDC dc) {
    RECT r;
    ::win::GetClientRect(hwnd_, &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    int saved = SaveDC(dc);
    if (GetFocus() == hwnd_) {
        DrawFocusRect(dc, &r);
        InflateRect(&r, -1, -1);
    }
    LOGFONTW lf{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    lf.lfUnderline = TRUE;
    HFONT font = CreateFontIndirectW(&lf);
    SelectObject(dc, font);
    SetTextColor(dc, RGB(0, 0, 255));
    SetBkMode(dc, TRANSPARENT);
    wchar_t text[261] = {};
    GetWindowTextW(hwnd_, text, 261);
    DrawTextW(dc, text, -1, &r, DT_SINGLELINE | DT_NOPREFIX | DT_LEFT);
    RestoreDC(dc, saved);
    DeleteObject(font);
}

LRESULT CQB_ControlStaticLink::Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = dynamic_cast<CQB_ControlStaticLink*>(CQB_Control::FromHandle(hwnd));
    if (!self || !self->previous_proc_) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    switch (message) {
        case WM_PAINT: {
            // Painted here alone: the plain static drawing over it would hide the link look.
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            self->paint(dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_SETCURSOR:
            SetCursor(self->cursor_);
            return 1;
        case WM_NCHITTEST:
            return HTCLIENT;
        case WM_LBUTTONDOWN:
            self->Click();
            return 0;
        default:
            return CallWindowProcW(self->previous_proc_, hwnd, message, wparam, lparam);
    }
}

// ---- Stepper ------------------------------------------------------------------------------------

CQB_ControlStepper::~CQB_ControlStepper() {
    step_event_.ClearHandlers();
}

bool CQB_ControlStepper::OnAttached() {
    bind_user_data();
    SendMessageW(hwnd_, UDM_SETRANGE, 0, MAKELPARAM(0, 1));
    SendMessageW(hwnd_, UDM_SETPOS, 0, 0);
    return true;
}

bool CQB_ControlStepper::OnNotify(int, void* header) {
    auto* h = static_cast<NMHDR*>(header);
    if (h && h->code == UDN_DELTAPOS) {
        step(static_cast<NMUPDOWN*>(header)->iDelta <= 0 ? 1 : -1);
    }
    return true;
}

void CQB_ControlStepper::step(int direction) {
    if (CQB_Dialog* dialog = CQB_Dialog::FromHandle(GetParent(hwnd_))) {
        dialog->OnStepperStep(item_id_, direction);
        return;
    }
    direction_ = direction;
    step_event_.Fire(this);
}

// ---- Tab control --------------------------------------------------------------------------------

CQB_ControlTab::CQB_ControlTab() {
    INITCOMMONCONTROLSEX init;
    init.dwICC = ICC_TAB_CLASSES;
    InitCommonControlsEx(&init);
}

CQB_ControlTab::~CQB_ControlTab() {
    page_event_.ClearHandlers();
}

int CQB_ControlTab::AddPage(CQB_Dialog* dialog, unsigned caption_id) {
    CQB_WString caption;
    if (!dialog || !caption.LoadResource(caption_id)) {
        return -1;
    }
    return add(dialog->GetHwnd(), caption.c_str());
}

int CQB_ControlTab::AddPageWindow(HWND window, unsigned caption_id) {
    CQB_WString caption;
    if (!caption.LoadResource(caption_id)) {
        return -1;
    }
    return add(window, caption.c_str());
}

int CQB_ControlTab::add(HWND page, const std::wstring& caption) {
    if (!hwnd_ || !page) {
        return -1;
    }
    std::wstring text = caption;
    TCITEMW item;
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = text.data();
    item.lParam = handle_param(page);
    int count = static_cast<int>(SendMessageW(hwnd_, TCM_GETITEMCOUNT, 0, 0));
    int index = static_cast<int>(
        SendMessageW(hwnd_, TCM_INSERTITEMW, static_cast<WPARAM>(count),
                     reinterpret_cast<LPARAM>(&item)));
    if (index < 0) {
        return -1;
    }
    SetParent(page, hwnd_);
    RECT first;
    SendMessageW(hwnd_, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    SetWindowPos(page, HWND(), first.left, first.bottom + 1, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SelectTab(0);
    return index;
}

bool CQB_ControlTab::SelectTab(int index) {
    if (!hwnd_) {
        return false;
    }
    int count = static_cast<int>(SendMessageW(hwnd_, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TCITEMW item;
        item.mask = TCIF_PARAM;
        if (SendMessageW(hwnd_, TCM_GETITEMW, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(&item))) {
            ShowWindow(handle_cast<HWND>(item.lParam), i == index ? SW_SHOW : SW_HIDE);
        }
    }
    if (GetSelection() != index) {
        SendMessageW(hwnd_, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
    page_event_.Fire(*this);
    return true;
}

int CQB_ControlTab::GetSelection() const {
    return static_cast<int>(SendMessageW(hwnd_, TCM_GETCURSEL, 0, 0));
}

// ---- Text view, tooltip, cursors ----------------------------------------------------------------

CQB_ControlSegmentedView::~CQB_ControlSegmentedView() {
    SetIcon(nullptr);
}

void CQB_ControlSegmentedView::SetIcon(HICON icon) {
    if (icon_ && icon_ != icon) {
        DestroyIcon(icon_);
    }
    icon_ = icon;
}

bool CQB_ControlTextViewBox::OnAttached() {
    bind_user_data();
    return true;
}

bool CQB_ControlTextViewBox::Enable(bool enable) {
    EnableWindow(hwnd_, enable ? TRUE : FALSE);
    return true;
}

bool CQB_ControlTextViewBox::Show(bool show) {
    ShowWindow(hwnd_, show ? SW_SHOW : SW_HIDE);
    return true;
}

bool CQB_ControlTextViewBox::GetText(std::wstring* out) const {
    wchar_t buffer[1024] = {};
    int n = GetWindowTextW(hwnd_, buffer, 1024);
    out->assign(buffer, static_cast<std::size_t>(std::max(0, n)));
    return n > 0;
}

CQB_ToolTip::~CQB_ToolTip() {
    if (hwnd_ && IsWindow(hwnd_)) {
        SendMessageW(hwnd_, TTM_ACTIVATE, FALSE, 0);
        DestroyWindow(hwnd_);
    }
}

bool CQB_ToolTip::Create(HWND owner) {
    hwnd_ = CreateWindowExW(WS_EX_TOPMOST, L"tooltips_class32", nullptr,
                            WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, owner, HMENU(),
                            tarnix::platform::program_module(), nullptr);
    if (!hwnd_) {
        return false;
    }
    SendMessageW(hwnd_, TTM_ACTIVATE, TRUE, 0);
    return true;
}

bool CQB_ToolTip::AddTool(HWND tool, const wchar_t* text) {
    TOOLINFOW info;
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = GetParent(tool);
    info.uId = static_cast<UINT_PTR>(tool.value);
    info.hinst = tarnix::platform::program_module();
    info.lpszText = const_cast<wchar_t*>(text ? text : L"");
    return SendMessageW(hwnd_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)) != 0;
}

bool CQB_ToolTip::AddToolFromResource(HWND tool, unsigned text_id) {
    CQB_WString text;
    text.LoadResource(text_id);
    return AddTool(tool, text.c_str());
}

void CQB_ToolTip::AddToolsFromResource(std::span<const std::pair<CQB_Control*, unsigned>> tips) {
    for (const auto& [control, text_id] : tips) {
        if (control->GetHwnd()) {
            AddToolFromResource(control->GetHwnd(), text_id);
        }
    }
}

void CQB_ControlCursor::Apply() const {
    if (resource_id_ != 0) {
        SetCursor(LoadCursorW(tarnix::platform::program_module(),
                              MAKEINTRESOURCEW(static_cast<int>(resource_id_))));
    } else if (cursor_) {
        SetCursor(cursor_);
    }
}

void SetCursorIfLoaded(const CQB_ControlCursor& holder) {
    if (holder.Handle()) {
        SetCursor(holder.Handle());
    }
}
