// The canvas control: its window class and procedure, its members and surfaces, and the base
// forms of the input, view and tool operations.
#include "ui/canvas/control_mat.h"

#include <algorithm>

#include "document/undo/undo_action_vemo.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "ui/canvas/tool_ui.h"
#include "ui/mainwindow/workspace_ui.h"

using namespace ::win;

namespace {

int g_class_registrations = 0;
bool g_class_registered = false;

// The canvas class survives as long as the windowing state that holds it; a state that was
// cleared (a test's fresh start) is given the class again.
void register_canvas_class(WNDPROC proc) {
    WNDCLASSEXW existing{};
    if (g_class_registered && GetClassInfoExW(tarnix::platform::program_module(),
                                              CQB_VemoControlMatUI::kClassName, &existing)) {
        return;
    }
    WNDCLASSEXW wc{};
    wc.style = 0;
    wc.lpfnWndProc = proc;
    wc.hInstance = tarnix::platform::program_module();
    wc.hCursor = LoadCursorW(HINSTANCE(), IDC_ARROW);
    wc.lpszClassName = CQB_VemoControlMatUI::kClassName;
    g_class_registered = RegisterClassExW(&wc) != 0;
    if (g_class_registered) {
        ++g_class_registrations;
    }
}

std::int16_t low_signed(LPARAM value) {
    return static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(value)));
}

std::int16_t high_signed(LPARAM value) {
    return static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(value)));
}

}  // namespace

namespace tarnix::ui {

int canvas_class_registrations() {
    return g_class_registrations;
}

}  // namespace tarnix::ui

CQB_VemoControlMatUI::CQB_VemoControlMatUI(CQB_VemoWorkspaceUI* workspace) : workspace(workspace) {
    drag.workspace = workspace;
    register_canvas_class(&CQB_VemoControlMatUI::WindowProc);
}

CQB_VemoControlMatUI::~CQB_VemoControlMatUI() {
    // No message may reach a canvas that is going away.
    if (hwnd_ && IsWindow(hwnd_) &&
        GetWindowLongPtrW(hwnd_, GWLP_USERDATA) ==
            reinterpret_cast<LONG_PTR>(static_cast<CQB_Control*>(this))) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    }
    drag.DropActionAndDc();
    activeTool = nullptr;
    toolStack.clear();
    for (auto& tool : tools_) {
        tool.reset();
    }
}

bool CQB_VemoControlMatUI::OnAttached() {
    drag.window = hwnd_;
    RECT client{};
    ::win::GetClientRect(hwnd_, &client);
    clientWidth = client.right - client.left;
    clientHeight = client.bottom - client.top;
    topRulerRect = {0, 0, clientWidth, rulerSize};
    leftRulerRect = {0, 0, rulerSize, clientHeight};
    create_surfaces();
    bind_user_data();
    // Double clicks come only to classes that ask for them when the mouse message is made.
    const LONG_PTR style = GetClassLongPtrW(hwnd_, GCL_STYLE);
    SetClassLongPtrW(hwnd_, GCL_STYLE, style | static_cast<LONG_PTR>(CS_DBLCLKS));
    return true;
}

void CQB_VemoControlMatUI::create_surfaces() {
    const int width = std::clamp(clientWidth, 1, kMaxSurfaceSide);
    const int height = std::clamp(clientHeight, 1, kMaxSurfaceSide);
    constexpr std::uint32_t kImage = 1;
    constexpr std::uint32_t kWindowBitmap = 2;
    matLayer.CreateSurface(width, height, kImage);
    for (CQB_DrawContext* layer : {&documentLayer, &screenBuffer, &previewLayer, &nodeLayer}) {
        layer->CreateSurface(width, height, kWindowBitmap);
    }
    topRulerLayer.CreateSurface(width, std::clamp(rulerSize, 1, kMaxSurfaceSide), kWindowBitmap);
    leftRulerLayer.CreateSurface(std::clamp(rulerSize, 1, kMaxSurfaceSide), height, kWindowBitmap);
}

LRESULT CQB_VemoControlMatUI::WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* canvas = dynamic_cast<CQB_VemoControlMatUI*>(
        reinterpret_cast<CQB_Control*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
    if (!canvas || canvas->hwnd_ != hwnd) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    return canvas->handle_message(message, wparam, lparam);
}

LRESULT CQB_VemoControlMatUI::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
    const HWND hwnd = hwnd_;
    const int x = low_signed(lparam);
    const int y = high_signed(lparam);
    const auto keys = static_cast<std::uint32_t>(wparam);
    MSG record{};
    record.hwnd = hwnd;
    record.message = message;
    record.wParam = wparam;
    record.lParam = lparam;
    bool handled = false;
    switch (message) {
        case WM_DESTROY:
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            break;
        case WM_SIZE:
            OnSize(LOWORD(static_cast<std::uintptr_t>(lparam)),
                   HIWORD(static_cast<std::uintptr_t>(lparam)));
            break;
        case WM_PAINT:
            paint();
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_GETDLGCODE:
            return DLGC_WANTALLKEYS;
        case WM_KEYDOWN:
            OnKeyDown(record);
            break;
        case WM_KEYUP:
            OnKeyUp(record);
            break;
        case WM_CHAR:
            OnChar(record);
            break;
        case WM_TIMER:
            OnCaretTimer();
            break;
        case WM_MOUSEMOVE:
            handled = OnMouseMove(x, y, keys);
            break;
        case WM_LBUTTONDOWN:
            SetFocus(hwnd);
            handled = OnLeftButtonDown(x, y, keys);
            break;
        case WM_LBUTTONUP:
            SetFocus(hwnd);
            handled = OnLeftButtonUp(x, y, keys);
            break;
        case WM_LBUTTONDBLCLK:
            SetFocus(hwnd);
            handled = OnLeftDoubleClick(x, y, keys);
            break;
        case WM_RBUTTONDOWN:
            SetFocus(hwnd);
            handled = OnRightButtonDown(x, y, keys);
            break;
        case WM_RBUTTONUP:
            SetFocus(hwnd);
            handled = OnRightButtonUp(x, y, keys);
            break;
        case WM_MOUSEWHEEL:
            if (LOWORD(wparam) & MK_SHIFT) {
                return 0;
            }
            if (GetKeyState(VK_MENU) < 0) {
                if (GET_WHEEL_DELTA_WPARAM(wparam) > 0) {
                    workspace->OnZoomIn();
                } else {
                    workspace->OnZoomOut();
                }
                return 0;
            }
            break;
        default:
            break;
    }
    if (handled) {
        return 0;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

void CQB_VemoControlMatUI::paint() {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd_, &ps);
    const RECT& r = ps.rcPaint;
    if (dc && r.right > r.left && r.bottom > r.top) {
        screenBuffer.BlitToDC(r.left, r.top, dc, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    EndPaint(hwnd_, &ps);
}

// The base forms below are filled by the input, view, tool-switching and rendering work.

bool CQB_VemoControlMatUI::OnKeyDown(const MSG&) {
    return false;
}

bool CQB_VemoControlMatUI::OnKeyUp(const MSG&) {
    return false;
}

void CQB_VemoControlMatUI::GetContentSize(int* width, int* height) const {
    *width = contentRect.right + 2 * marginX - contentRect.left;
    *height = contentRect.bottom + 2 * marginY - contentRect.top;
}

HWND CQB_VemoControlMatUI::GetWindowHandle() const {
    return hwnd_;
}

void CQB_VemoControlMatUI::LoadHandleIcons() {}

bool CQB_VemoControlMatUI::SendCommand(int) {
    return false;
}

bool CQB_VemoControlMatUI::OnLeftButtonDown(int, int, std::uint32_t) {
    return false;
}

bool CQB_VemoControlMatUI::OnLeftButtonUp(int, int, std::uint32_t) {
    return false;
}

bool CQB_VemoControlMatUI::OnMouseMove(int, int, std::uint32_t) {
    return false;
}

bool CQB_VemoControlMatUI::OnRightButtonDown(int, int, std::uint32_t) {
    return false;
}

bool CQB_VemoControlMatUI::OnRightButtonUp(int, int, std::uint32_t) {
    return false;
}

bool CQB_VemoControlMatUI::OnLeftDoubleClick(int, int, std::uint32_t) {
    return false;
}

void CQB_VemoControlMatUI::OnSize(int width, int height) {
    clientWidth = width;
    clientHeight = height;
    topRulerRect = {0, 0, clientWidth, rulerSize};
    leftRulerRect = {0, 0, rulerSize, clientHeight};
    create_surfaces();
}

bool CQB_VemoControlMatUI::OnModifierKeys(std::uint32_t) {
    return false;
}

bool CQB_VemoControlMatUI::OnChar(const MSG&) {
    return false;
}

bool CQB_VemoControlMatUI::KeyDown(int) {
    return false;
}

bool CQB_VemoControlMatUI::ForwardLeftKey() {
    return false;
}

bool CQB_VemoControlMatUI::ForwardRightKey() {
    return false;
}

bool CQB_VemoControlMatUI::ForwardUpKey() {
    return false;
}

bool CQB_VemoControlMatUI::ForwardDownKey() {
    return false;
}

bool CQB_VemoControlMatUI::ForwardDeleteKey() {
    return false;
}

bool CQB_VemoControlMatUI::ForwardBackspaceKey() {
    return false;
}

bool CQB_VemoControlMatUI::ForwardExecuteKey() {
    return false;
}

bool CQB_VemoControlMatUI::ForwardEnterKey() {
    return false;
}

bool CQB_VemoControlMatUI::ForwardTabKey() {
    return false;
}

bool CQB_VemoControlMatUI::ForwardEscapeKey() {
    return false;
}

bool CQB_VemoControlMatUI::OnSpaceKey() {
    return false;
}

void CQB_VemoControlMatUI::SetRulersVisible(bool visible, bool) {
    rulersVisible = visible ? 1 : 0;
}

void CQB_VemoControlMatUI::ZoomAt(double, double, double) {}

void CQB_VemoControlMatUI::SetZoom(double new_zoom, bool) {
    zoom = new_zoom;
}

double CQB_VemoControlMatUI::ZoomToRect(const tarnix::geometry::Box&) {
    return zoom;
}

void CQB_VemoControlMatUI::SetMatSize(double, double, std::uint32_t) {}

void CQB_VemoControlMatUI::SetMaterialSize(double, double, std::uint32_t) {}

void CQB_VemoControlMatUI::ReapplyMatAndMaterialSize(std::uint32_t) {}

void CQB_VemoControlMatUI::RelayoutMat(int, std::uint32_t) {}

int CQB_VemoControlMatUI::GetMarginX() const {
    return marginX;
}

int CQB_VemoControlMatUI::GetMarginY() const {
    return marginY;
}

int CQB_VemoControlMatUI::GetRulerSize() const {
    return rulerSize;
}

bool CQB_VemoControlMatUI::IsPointVisible(double, double) const {
    return false;
}

void CQB_VemoControlMatUI::GetVisibleCenter(double* x, double* y) const {
    *x = *y = 0;
}

void CQB_VemoControlMatUI::GetVisibleQuarterPoint(double* x, double* y) const {
    *x = *y = 0;
}

void CQB_VemoControlMatUI::GetCursorDocumentPoint(double* x, double* y) const {
    *x = *y = 0;
}

void CQB_VemoControlMatUI::LayoutContent(int, int) {}

void CQB_VemoControlMatUI::GetContentRect(CQB_Rect* rect) const {
    *rect = contentRect;
}

void CQB_VemoControlMatUI::GetScrollLimits(int* width, int* height) const {
    GetContentSize(width, height);
    *width = std::max(0, *width - clientWidth);
    *height = std::max(0, *height - clientHeight);
}

int CQB_VemoControlMatUI::GetPageLeft() const {
    return pageOriginX;
}

int CQB_VemoControlMatUI::GetPageTop() const {
    return pageOriginY;
}

void CQB_VemoControlMatUI::SetCursorKind(int, bool) {}

void CQB_VemoControlMatUI::SetTool(int, bool) {}

void CQB_VemoControlMatUI::OnCaretTimer() {}

void CQB_VemoControlMatUI::SetCaretBlinking(bool) {}

void CQB_VemoControlMatUI::SetTextBox(double, double, double, double) {}

void CQB_VemoControlMatUI::SelectAll() {}

void CQB_VemoControlMatUI::SelectSameFill() {}

void CQB_VemoControlMatUI::SelectSameStroke() {}

void CQB_VemoControlMatUI::DeselectAll() {}

double CQB_VemoControlMatUI::GetFitZoom(int) {
    return zoom;
}

bool CQB_VemoControlMatUI::GetRectInParent(CQB_Rect* rect) const {
    return CQB_Control::GetRectInParent(rect);
}

void CQB_VemoControlMatUI::FinishTool() {}

void CQB_VemoControlMatUI::AddPendingToPage(CQB_VemoObject*, int) {}

void CQB_VemoControlMatUI::ClearPendingOnPage(bool) {}

double CQB_VemoControlMatUI::GetUnitFactor() const {
    return 1.0;
}

void CQB_VemoControlMatUI::ClientToDocument(double, double, double* x, double* y) const {
    *x = *y = 0;
}

void CQB_VemoControlMatUI::DocumentRectToClient(const tarnix::geometry::Box&, CQB_Rect* out) const {
    *out = {0, 0, 0, 0};
}

void CQB_VemoControlMatUI::DocumentToClient(double, double, double* px, double* py) const {
    *px = *py = 0;
}

void CQB_VemoControlMatUI::UnitRectToClient(const CQB_Rect&, CQB_Rect* out) const {
    *out = {0, 0, 0, 0};
}

void CQB_VemoControlMatUI::GetCursorPoint(int* x, int* y) const {
    POINT p{0, 0};
    GetCursorPosClient(&p);
    *x = p.x;
    *y = p.y;
}

void CQB_VemoControlMatUI::EndTemporaryTool() {}

void CQB_VemoControlMatUI::BeginTemporaryHand() {}

void CQB_VemoControlMatUI::BeginTemporaryArrow() {}

void CQB_VemoControlMatUI::BeginTemporaryNode() {}

void CQB_VemoControlMatUI::BeginTemporaryZoomOut() {}

void CQB_VemoControlMatUI::BeginTemporaryZoom() {}

bool CQB_VemoControlMatUI::IsShiftKeyDown() const {
    return GetKeyState(VK_SHIFT) < 0;
}

bool CQB_VemoControlMatUI::IsControlKeyDown() const {
    return GetKeyState(VK_CONTROL) < 0;
}

bool CQB_VemoControlMatUI::IsAltDown() const {
    return GetKeyState(VK_MENU) < 0;
}

bool CQB_VemoControlMatUI::IsSpaceDown() const {
    return GetKeyState(VK_SPACE) < 0;
}

void CQB_VemoControlMatUI::BeginMouseCapture() {
    CQB_Control::SetCapture();
}

void CQB_VemoControlMatUI::EndMouseCapture() {
    CQB_Control::ReleaseCapture();
}

void CQB_VemoControlMatUI::Redraw(std::uint32_t) {}

void CQB_VemoControlMatUI::BeginDrag(double x, double y, std::int32_t mode,
                                     std::unique_ptr<CQB_UndoAction_Vemo> action) {
    drag.Begin(x, y, mode, std::move(action));
    BeginMouseCapture();
    captureMode = mode;
}

void CQB_VemoControlMatUI::EndDrag(bool end_temporary) {
    drag.dragMode = kDragNone;
    drag.active = 0;
    drag.DropActionAndDc();
    drag.targetObject = nullptr;
    drag.secondObject = nullptr;
    if (captureMode != 0) {
        captureMode = 0;
        EndMouseCapture();
    }
    if (end_temporary) {
        EndTemporaryTool();
    }
}

bool CQB_VemoControlMatUI::GetSelectionRectInClient(CQB_Rect*) const {
    return false;
}

CQB_VemoToolUI* CQB_VemoControlMatUI::GetToolById(int tool_id) const {
    if (tool_id < 0 || tool_id > kLastToolId) {
        return nullptr;
    }
    return tools_[tool_id].get();
}

bool CQB_VemoControlMatUI::PushTool(int) {
    return false;
}

void CQB_VemoControlMatUI::ClearToolStack() {}

std::uint32_t CQB_VemoControlMatUI::GetModifierFlags() const {
    std::uint32_t flags = 0;
    if (GetKeyState(VK_SHIFT) < 0) {
        flags |= kShiftFlag;
    }
    if (GetKeyState(VK_CONTROL) < 0) {
        flags |= kControlFlag;
    }
    if (GetKeyState(VK_MENU) < 0) {
        flags |= kAltFlag;
    }
    return flags;
}

HCURSOR CQB_VemoControlMatUI::GetHandCursor() const {
    return cursors[13];
}

void CQB_VemoControlMatUI::InstallTool(int tool_id, std::unique_ptr<CQB_VemoToolUI> tool) {
    if (tool_id < 0 || tool_id > kLastToolId || tool_id == 5 || tool_id == 12) {
        return;
    }
    if (activeTool == tools_[tool_id].get()) {
        activeTool = tool.get();
    }
    tools_[tool_id] = std::move(tool);
    if (!activeTool && tool_id == activeToolId) {
        activeTool = tools_[tool_id].get();
    }
}
