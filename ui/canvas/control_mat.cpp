// The canvas control: its window class and procedure, its members and surfaces, and the base
// forms of the input, view and tool operations.
#include "ui/canvas/control_mat.h"

#include <algorithm>
#include <cmath>

#include <cairo.h>

#include "core/settings/app_settings.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_render.h"
#include "document/page/page.h"
#include "document/undo/undo_action_vemo.h"
#include "framework/controls/control_class.h"
#include "platform/win/dialog.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "resources/command_ids.h"
#include "ui/canvas/tool_classes.h"
#include "ui/canvas/tool_ids.h"
#include "ui/canvas/tool_table.h"
#include "ui/canvas/tool_ui.h"
#include "ui/host/canvas_host.h"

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

// One entry of the cursor table: a standard cursor (its system id) or a resource cursor of the
// program, and the offset from the pointer's hot spot to the point the picture shows.
struct CursorEntry {
    bool standard;
    int id;
    int offset_x;
    int offset_y;
};

// The arch text tool's own cursor.
constexpr int kArchTextCursor = 340;

// The tool whose frame is its envelope.
using tarnix::ui::kToolDistort;

constexpr CursorEntry kCursorTable[] = {
    {true, 32512, 0, 0},  {false, 106, 0, 0},   {false, 330, 0, 0},   {false, 331, 0, 0},
    {false, 332, 0, 0},   {true, 32515, 0, 0},  {false, 333, 6, 1},   {false, 334, 6, 1},
    {false, 337, 6, 1},   {false, 335, 6, 1},   {false, 336, 6, 1},   {false, 338, 6, 1},
    {false, 290, 0, 0},   {false, 378, 0, 0},   {true, 32646, 0, 0},  {true, 32645, 0, 0},
    {true, 32644, 0, 0},  {true, 32642, 0, 0},  {true, 32643, 0, 0},  {true, 32513, 0, 0},
    {true, 32513, 0, 0},  {true, 32513, 8, 8},  {true, 32513, 8, 8},  {false, 339, 8, 8},
    {false, kArchTextCursor, 8, 8}, {false, 291, 0, 0}, {false, 292, 0, 0}, {false, 496, -16, 4},
    {false, 830, 0, 0},   {false, 826, 0, 0},   {false, 831, 0, 0},   {false, 833, 0, 0},
    {false, 829, 0, 0},   {false, 832, 0, 0},   {false, 828, 0, 0},   {false, 827, 0, 0},
};
static_assert(std::size(kCursorTable) == tarnix::ui::kCursorKindCount);

// A group counts its members, nested groups their own; anything else counts one.
int selected_count(const CQB_VemoObject& object) {
    if (object.kind != kKindGroup) {
        return 1;
    }
    int count = 0;
    for (const auto& child : object.children) {
        count += selected_count(*child);
    }
    return count;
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

CQB_VemoControlMatUI::CQB_VemoControlMatUI(CQB_VemoCanvasHost* workspace) : workspace(workspace) {
    drag.workspace = workspace;
    for (int id = 0; id <= kLastToolId; ++id) {
        tools_[id] = tarnix::ui::make_canvas_tool(id, this);
    }
    activeTool = tools_[0].get();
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
    destroy_menus();
    destroy_handle_icons();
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
    set_client_size(client.right - client.left, client.bottom - client.top);
    create_surfaces();
    LoadHandleIcons();
    load_cursors();
    bind_user_data();
    // Double clicks come only to classes that ask for them when the mouse message is made.
    const LONG_PTR style = GetClassLongPtrW(hwnd_, GCL_STYLE);
    SetClassLongPtrW(hwnd_, GCL_STYLE, style | static_cast<LONG_PTR>(CS_DBLCLKS));
    load_menus();
    SetRulersVisible(true, false);
    // The default mat until the main window applies the document's own.
    const std::uint32_t flags = orientation_flags();
    SetMatSize(12, 6, flags);
    SetMaterialSize(12, 6, flags | tarnix::ui::kMatDrawNow);
    return true;
}

CQB_VemoDocument* CQB_VemoControlMatUI::current_document() const {
    return workspace ? workspace->GetCurrentDocument() : nullptr;
}

CQB_VemoPage* CQB_VemoControlMatUI::current_page() const {
    return CurrentPageOf(current_document());
}

std::uint32_t CQB_VemoControlMatUI::orientation_flags() const {
    const CQB_VemoDocument* document = current_document();
    return document && document->orientation == CQB_VemoDocument::kVertical
               ? tarnix::ui::kMatExchangeMaterial
               : tarnix::ui::kMatLandscape;
}

void CQB_VemoControlMatUI::create_surfaces() {
    const int width = surface_side(clientWidth);
    const int height = surface_side(clientHeight);
    constexpr std::uint32_t kImage = 1;
    constexpr std::uint32_t kWindowBitmap = 2;
    matLayer.CreateSurface(width, height, kImage);
    for (CQB_DrawContext* layer : {&documentLayer, &screenBuffer, &previewLayer, &nodeLayer}) {
        layer->CreateSurface(width, height, kWindowBitmap);
        // An empty page until the document is rendered into it.
        layer->Clear(RGB(255, 255, 255));
    }
    topRulerLayer.CreateSurface(width, surface_side(rulerSize), kWindowBitmap);
    leftRulerLayer.CreateSurface(surface_side(rulerSize), height, kWindowBitmap);
    topRulerLayer.Clear(RGB(255, 255, 255));
    leftRulerLayer.Clear(RGB(255, 255, 255));
    DrawRulers();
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
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
            // Alt alone arrives as a system key; the tools hear it as they hear Shift and Ctrl.
            if (wparam == VK_MENU) {
                if (message == WM_SYSKEYDOWN) {
                    OnKeyDown(record);
                } else {
                    OnKeyUp(record);
                }
            }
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

bool CQB_VemoControlMatUI::OnKeyDown(const MSG& message) {
    KeyDown(static_cast<int>(message.wParam));
    return false;
}

bool CQB_VemoControlMatUI::OnKeyUp(const MSG&) {
    // Any key released ends a lent tool.
    EndTemporaryTool();
    return false;
}

void CQB_VemoControlMatUI::GetContentSize(int* width, int* height) const {
    content_size(width, height);
}

HWND CQB_VemoControlMatUI::GetWindowHandle() const {
    return hwnd_;
}

void CQB_VemoControlMatUI::LoadHandleIcons() {
    static constexpr int kHandleIconIds[8] = {215, 217, 222, 216, 220, 218, 221, 219};
    destroy_handle_icons();
    for (int i = 0; i < 8; ++i) {
        handleIcons[i] = tarnix::framework::program_icon(kHandleIconIds[i]);
    }
}

void CQB_VemoControlMatUI::destroy_handle_icons() {
    for (HICON& icon : handleIcons) {
        tarnix::framework::destroy_icon(&icon);
    }
}

void CQB_VemoControlMatUI::load_cursors() {
    for (int kind = 0; kind < tarnix::ui::kCursorKindCount; ++kind) {
        const CursorEntry& entry = kCursorTable[kind];
        cursors[kind] =
            LoadCursorW(entry.standard ? HINSTANCE() : tarnix::platform::program_module(),
                        MAKEINTRESOURCEW(entry.id));
    }
}

void CQB_VemoControlMatUI::load_menus() {
    constexpr int kCanvasMenuId = 289;
    constexpr int kSelectionMenuId = 297;
    // Taken from the canvas menu: the 12 x 6 and 8.5 x 11 inch mats.
    constexpr UINT kMat12x6 = tarnix::cmd::kCutterMatSize12x6;
    constexpr UINT kMat8x11 = tarnix::cmd::kCutterMatSize8_5x11;
    destroy_menus();
    const HINSTANCE module = tarnix::platform::program_module();
    if (canvasMenu.LoadFromResource(module, MAKEINTRESOURCEW(kCanvasMenuId))) {
        const HMENU popup = GetSubMenu(canvasMenu.GetHandle(), 0);
        matSizeMenu.SetHandle(GetSubMenu(popup, 0));
        matOrientationMenu.SetHandle(GetSubMenu(popup, 1));
        materialSizeMenu.SetHandle(GetSubMenu(popup, 2));
        // The material is chosen elsewhere; its submenu lives on outside the menu.
        if (materialSizeMenu.GetHandle()) {
            RemoveMenu(popup, 2, MF_BYPOSITION);
        }
        for (int i = GetMenuItemCount(popup) - 1; i >= 0; --i) {
            if (HMENU sub = GetSubMenu(popup, i); sub && sub != matSizeMenu.GetHandle() &&
                                                   sub != matOrientationMenu.GetHandle()) {
                rulerUnitsMenu.SetHandle(sub);
                break;
            }
        }
        DeleteMenu(matSizeMenu.GetHandle(), kMat12x6, MF_BYCOMMAND);
        DeleteMenu(matSizeMenu.GetHandle(), kMat8x11, MF_BYCOMMAND);
    }
    if (selectionMenu.LoadFromResource(module, MAKEINTRESOURCEW(kSelectionMenuId))) {
        pathMenu.SetHandle(GetSubMenu(GetSubMenu(selectionMenu.GetHandle(), 0), 3));
    }
}

void CQB_VemoControlMatUI::destroy_menus() {
    for (CQB_Menu* menu : {&canvasMenu, &selectionMenu, &materialSizeMenu}) {
        if (menu->GetHandle()) {
            DestroyMenu(menu->GetHandle());
        }
    }
    for (CQB_Menu* menu : {&canvasMenu, &selectionMenu, &matSizeMenu, &matOrientationMenu,
                           &materialSizeMenu, &rulerUnitsMenu, &pathMenu}) {
        menu->SetHandle(HMENU());
    }
}

bool CQB_VemoControlMatUI::OnLeftButtonDown(int x, int y, std::uint32_t keys) {
    if (!current_page()) {
        return false;
    }
    workspace->SetStatusText(L"");
    // Keys pressed during the drag reach no handler of the canvas; the release gives the focus
    // back.
    ::win::SetFocus(HWND());
    leftButtonDown = 1;
    if (!activeTool || previewMode) {
        return false;
    }
    if (press_ruler_band(x + cursorOffset.x, y + cursorOffset.y)) {
        return true;
    }
    return activeTool->OnButtonDown(x + cursorOffset.x, y + cursorOffset.y, keys);
}

bool CQB_VemoControlMatUI::OnLeftButtonUp(int x, int y, std::uint32_t keys) {
    leftButtonDown = 0;
    if (!current_page() || !activeTool || previewMode) {
        return false;
    }
    if (drag.dragMode >= kDragTopRulerPress && drag.dragMode <= kDragVerticalGuide) {
        release_guideline(x, y);
        return true;
    }
    CQB_VemoToolUI* tool = activeTool;
    const bool handled = tool->OnButtonUp(x, y, keys);
    if (tool == activeTool && tool->EndsTemporaryOnRelease()) {
        EndTemporaryTool();
    }
    return handled;
}

bool CQB_VemoControlMatUI::OnMouseMove(int, int, std::uint32_t keys) {
    if (!current_page()) {
        return false;
    }
    // The message's point may be stale; the cursor's own position is read instead.
    int x = 0;
    int y = 0;
    GetCursorPoint(&x, &y);
    double dx = 0;
    double dy = 0;
    ClientToDocument(x, y, &dx, &dy);
    const double factor = GetUnitFactor();
    workspace->ShowCursorPosition(dx * factor, dy * factor);
    if (activeTool && !previewMode) {
        if (drag.dragMode >= kDragTopRulerPress && drag.dragMode <= kDragVerticalGuide) {
            move_guideline(x, y);
        } else {
            activeTool->OnMouseMove(x, y, keys);
        }
    }
    DrawRulerMarkers(true);
    return false;
}

bool CQB_VemoControlMatUI::OnRightButtonDown(int x, int y, std::uint32_t keys) {
    if (!current_page() || !activeTool || previewMode) {
        return false;
    }
    return activeTool->OnRightButton(x, y, keys);
}

bool CQB_VemoControlMatUI::OnRightButtonUp(int x, int y, std::uint32_t keys) {
    CQB_VemoPage* page = current_page();
    if (!page || !activeTool || previewMode) {
        return false;
    }
    POINT screen{0, 0};
    GetCursorPos(&screen);
    if (activeTool->OnRightButton(x, y, keys)) {
        return false;
    }
    if (selected_object_count() > 0) {
        ShowSelectionMenu(screen.x, screen.y);
    } else {
        ShowCanvasMenu(screen.x, screen.y);
    }
    return false;
}

bool CQB_VemoControlMatUI::OnLeftDoubleClick(int x, int y, std::uint32_t keys) {
    if (!current_page()) {
        return false;
    }
    // The content's size, not its scrolled place: a click beyond it reaches no tool.
    if (x < 0 || y < 0 || x > contentRect.right || y > contentRect.bottom) {
        return false;
    }
    if (!activeTool || previewMode) {
        return false;
    }
    return activeTool->OnDoubleClick(x + cursorOffset.x, y + cursorOffset.y, keys);
}

void CQB_VemoControlMatUI::OnSize(int width, int height) {
    set_client_size(width, height);
    create_surfaces();
    DrawMat(matLayer);
}

bool CQB_VemoControlMatUI::OnModifierKeys(std::uint32_t flags) {
    modifierFlags = flags;
    return activeTool ? activeTool->OnModifierKeys(flags) : false;
}

bool CQB_VemoControlMatUI::OnChar(const MSG& message) {
    if (activeTool && activeTool->OnChar(message)) {
        return false;
    }
    const int tool_id = document_tool_id();
    const tarnix::ui::ToolRow* row = tarnix::ui::find_tool_row(tool_id);
    if (tool_id < 0 || (row && row->text_tool)) {
        return false;
    }
    const int chosen = tarnix::ui::tool_for_letter(message.wParam);
    if (chosen >= 0) {
        workspace->SelectTool(chosen);
    }
    return false;
}

bool CQB_VemoControlMatUI::KeyDown(int virtual_key) {
    switch (virtual_key) {
        case VK_BACK:
            ForwardBackspaceKey();
            return true;
        case VK_TAB:
            return ForwardTabKey();
        case VK_RETURN:
            ForwardEnterKey();
            return true;
        case VK_SHIFT:
        case VK_CONTROL:
        case VK_MENU:
            OnModifierKeys(GetModifierFlags());
            return true;
        case VK_ESCAPE:
            ForwardEscapeKey();
            return true;
        case VK_SPACE:
            return OnSpaceKey();
        case VK_LEFT:
            ForwardLeftKey();
            return true;
        case VK_UP:
            ForwardUpKey();
            return true;
        case VK_RIGHT:
            ForwardRightKey();
            return true;
        case VK_DOWN:
            ForwardDownKey();
            return true;
        case VK_EXECUTE:
            ForwardExecuteKey();
            return true;
        case VK_DELETE:
            ForwardDeleteKey();
            return true;
        default:
            return false;
    }
}

bool CQB_VemoControlMatUI::ForwardLeftKey() {
    return activeTool && activeTool->OnLeftKey();
}

bool CQB_VemoControlMatUI::ForwardRightKey() {
    return activeTool && activeTool->OnRightKey();
}

bool CQB_VemoControlMatUI::ForwardUpKey() {
    return activeTool && activeTool->OnUpKey();
}

bool CQB_VemoControlMatUI::ForwardDownKey() {
    return activeTool && activeTool->OnDownKey();
}

bool CQB_VemoControlMatUI::ForwardDeleteKey() {
    return activeTool && activeTool->OnDeleteKey();
}

bool CQB_VemoControlMatUI::ForwardBackspaceKey() {
    return activeTool && activeTool->OnBackspaceKey();
}

bool CQB_VemoControlMatUI::ForwardExecuteKey() {
    return activeTool && activeTool->OnExecuteKey();
}

bool CQB_VemoControlMatUI::ForwardEnterKey() {
    return activeTool && activeTool->OnEnterKey();
}

bool CQB_VemoControlMatUI::ForwardTabKey() {
    return activeTool && activeTool->OnTabKey();
}

bool CQB_VemoControlMatUI::ForwardEscapeKey() {
    return activeTool && activeTool->OnEscapeKey();
}

bool CQB_VemoControlMatUI::OnSpaceKey() {
    // The hand is lent only over the selection, node and zoom tools; a lent hand has id 8, so
    // the key's repeats lend nothing more.
    const int tool_id = document_tool_id();
    if (tool_id != 0 && tool_id != 1 && tool_id != 6 && tool_id != 7) {
        return false;
    }
    BeginTemporaryHand();
    return true;
}

int CQB_VemoControlMatUI::document_tool_id() const {
    const CQB_VemoDocument* document = current_document();
    return document ? document->tool_data.tool_kind : -1;
}

void CQB_VemoControlMatUI::set_document_tool_id(int tool_id) {
    if (CQB_VemoDocument* document = current_document()) {
        document->tool_data.tool_kind = tool_id;
    }
}

void CQB_VemoControlMatUI::SetRulersVisible(bool visible, bool invalidate) {
    rulersVisible = visible ? 1 : 0;
    if (invalidate && hwnd_) {
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

void CQB_VemoControlMatUI::ZoomAt(double new_zoom, double x, double y) {
    SetZoom(new_zoom, false);
    int range_x = 0;
    int range_y = 0;
    GetScrollLimits(&range_x, &range_y);
    workspace->SetScrollRange(range_x, range_y);
    scroll_to_center(x, y, &scrollX, &scrollY);
    workspace->SetScrollPosition(scrollX, scrollY);
}

void CQB_VemoControlMatUI::SetZoom(double new_zoom, bool redraw) {
    zoom = new_zoom;
    SetMatSize(matWidth, matHeight, orientation_flags() | (redraw ? tarnix::ui::kMatDrawNow : 0));
}

double CQB_VemoControlMatUI::ZoomToRect(const tarnix::geometry::Box& rect) {
    double fitted = 0;
    if (!fit_rect_zoom(rect, &fitted)) {
        return zoom;
    }
    ZoomAt(fitted, (rect.x1 + rect.x2) / 2 / kPixelsPerInch,
           (rect.y1 + rect.y2) / 2 / kPixelsPerInch);
    return fitted;
}

void CQB_VemoControlMatUI::SetMatSize(double width, double height, std::uint32_t flags) {
    set_mat_size(width, height, flags);
    create_surfaces();
    if ((flags & tarnix::ui::kMatDrawNow) && !repaint_held()) {
        DrawMat(matLayer);
        RefreshIfWindow();
        PresentToolFeedback();
    }
}

void CQB_VemoControlMatUI::SetMaterialSize(double width, double height, std::uint32_t flags) {
    set_material_size(width, height, flags);
    if ((flags & tarnix::ui::kMatDrawNow) && !repaint_held()) {
        DrawMat(matLayer);
        RefreshIfWindow();
    }
}

void CQB_VemoControlMatUI::ReapplyMatAndMaterialSize(std::uint32_t flags) {
    SetMaterialSize(materialWidth, materialHeight, flags & ~tarnix::ui::kMatDrawNow);
    SetMatSize(matWidth, matHeight, flags);
}

void CQB_VemoControlMatUI::RelayoutMat(int, std::uint32_t flags) {
    if (flags & tarnix::ui::kMatDrawNow) {
        SetMatSize(matWidth, matHeight, flags);
        return;
    }
    DrawRulers();
    DrawRulerMarkers(true);
}

int CQB_VemoControlMatUI::GetMarginX() const {
    return marginX;
}

int CQB_VemoControlMatUI::GetMarginY() const {
    return marginY;
}

int CQB_VemoControlMatUI::GetRulerSize() const {
    return rulerSize;
}

bool CQB_VemoControlMatUI::IsPointVisible(double x, double y) const {
    return is_point_visible(x, y);
}

void CQB_VemoControlMatUI::GetVisibleCenter(double* x, double* y) const {
    visible_center(x, y);
}

void CQB_VemoControlMatUI::GetVisibleQuarterPoint(double* x, double* y) const {
    visible_quarter_point(x, y);
}

void CQB_VemoControlMatUI::GetCursorDocumentPoint(double* x, double* y) const {
    int px = 0;
    int py = 0;
    GetCursorPoint(&px, &py);
    ClientToDocument(px, py, x, y);
}

void CQB_VemoControlMatUI::LayoutContent(int width, int height) {
    layout_content(width, height);
}

void CQB_VemoControlMatUI::content_laid_out() {
    g_page_origin_x = pageOriginX;
    g_page_origin_y = pageOriginY;
    CQB_Rect in_parent{};
    GetRectInParent(&in_parent);
    pageOriginInParent = {pageOriginX + in_parent.left, pageOriginY + in_parent.top};
}

void CQB_VemoControlMatUI::GetContentRect(CQB_Rect* rect) const {
    *rect = contentRect;
}

void CQB_VemoControlMatUI::GetScrollLimits(int* width, int* height) const {
    scroll_limits(width, height);
}

int CQB_VemoControlMatUI::GetPageLeft() const {
    return pageOriginX;
}

int CQB_VemoControlMatUI::GetPageTop() const {
    return pageOriginY;
}

void CQB_VemoControlMatUI::SetCursorKind(int kind, bool force) {
    if (kind == cursorKind && !force) {
        return;
    }
    cursorKind = kind;
    // Kinds outside the table show the selection cursor without an offset.
    const bool known = kind >= 0 && kind < tarnix::ui::kCursorKindCount;
    const int entry = known ? kind : 1;
    cursorOffset = known ? POINT{kCursorTable[kind].offset_x, kCursorTable[kind].offset_y}
                         : POINT{0, 0};
    if (hwnd_) {
        SetClassLongPtrW(hwnd_, GCLP_HCURSOR, static_cast<LONG_PTR>(cursors[entry].value));
    }
}

void CQB_VemoControlMatUI::SetTool(int tool_id, bool reset_stack) {
    if (reset_stack) {
        ClearToolStack();
        PushTool(tool_id);
    }
    const bool left_preview = previewMode != 0;
    if (left_preview) {
        workspace->LeavePreviewMode(false);
        previewMode = 0;
    }
    const bool changed = tool_id != activeToolId;
    if (changed) {
        FinishTool();
    }
    activeToolId = tool_id;
    const tarnix::ui::ToolRow* row = tarnix::ui::find_tool_row(tool_id);
    if (CQB_VemoToolUI* tool = GetToolById(tool_id)) {
        activeTool = tool;
    }
    textToolState = row ? row->text_state : 0;
    if (row && row->cursor_kind >= 0) {
        SetCursorKind(row->cursor_kind, false);
    }
    if (tool_id == 9) {
        penHoverNode = nullptr;
        CQB_VemoPage* page = current_page();
        if (changed && page && GetAppSettings().snap_obj) {
            page->snap_index.Clear();
            page->snap_index.Build(page, false);
        }
    }
    if (tool_id == kToolDistort) {
        // The envelope starts around whatever is selected.
        auto* distort = dynamic_cast<CQB_VemoToolUI_Distort*>(activeTool);
        CQB_VemoPage* page = current_page();
        if (distort && page) {
            distort->ResetEnvelope(page->selection);
        }
    }
    // The same tool again shows what is already drawn (the envelope above starts anew).
    if (!changed && !left_preview && tool_id != kToolDistort) {
        return;
    }
    if (repaint_held()) {
        return;
    }
    RenderDocument(documentLayer, 255);
    if (tool_id == 1) {
        draw_node_layer();
        nodeLayer.DrawOnto(nullptr, screenBuffer, nullptr);
        DrawSelectionFrame(screenBuffer);
    } else {
        documentLayer.DrawOnto(nullptr, screenBuffer, nullptr);
        // The distort tool's own frame comes with that tool; id 12 draws nothing more.
        if (tool_id == kToolDistort) {
            DrawDistortFrame(screenBuffer);
        } else if (tool_id != 12) {
            DrawSelectionFrame(screenBuffer);
        }
    }
    DrawRulerMarkers(false);
    documentLayer.DrawOnto(nullptr, nodeLayer, nullptr);
    PresentScreen();
}

// The active tool decides what "all" means (objects, nodes, the characters of a text).
void CQB_VemoControlMatUI::SelectAll() {
    if (activeTool) {
        activeTool->SelectAll();
    }
}

void CQB_VemoControlMatUI::DeselectAll() {
    CQB_VemoPage* page = current_page();
    if (!page) {
        return;
    }
    page->ResetSelection(false);
    Redraw(0);
    workspace->OnSelectionChanged(&page->selection, 0);
}

double CQB_VemoControlMatUI::GetFitZoom(int mode) {
    // Border and inset at their zoom-1 values; the caller sets the zoom it chooses.
    SetZoom(1.0, false);
    double width = 1;
    double height = 1;
    if (const CQB_VemoDocument* document = current_document()) {
        width = CQB_VemoDocument::ThousandthsToUnits(document->mat_width);
        height = CQB_VemoDocument::ThousandthsToUnits(document->mat_height);
        if (document->orientation == CQB_VemoDocument::kVertical) {
            std::swap(width, height);
        }
    }
    return fit_zoom(mode, width, height);
}

bool CQB_VemoControlMatUI::GetRectInParent(CQB_Rect* rect) const {
    return CQB_Control::GetRectInParent(rect);
}

void CQB_VemoControlMatUI::FinishTool() {
    if (activeTool) {
        activeTool->Finish();
    }
}

void CQB_VemoControlMatUI::AddPendingToPage(CQB_VemoObject* object, int list) {
    if (CQB_VemoPage* page = current_page()) {
        page->AddPendingObject(object, list);
    }
}

void CQB_VemoControlMatUI::ClearPendingOnPage(bool delete_them) {
    if (CQB_VemoPage* page = current_page()) {
        page->ClearPendingObjects(delete_them);
    }
}

double CQB_VemoControlMatUI::GetUnitFactor() const {
    const CQB_VemoDocument* document = current_document();
    if (!document) {
        return 1.0;
    }
    switch (document->units) {
        case CQB_VemoDocument::kMillimetres:
            return 25.4;
        case CQB_VemoDocument::kCentimetres:
            return 2.54;
        default:
            return 1.0;
    }
}

void CQB_VemoControlMatUI::ClientToDocument(double px, double py, double* x, double* y) const {
    client_to_document(px, py, x, y);
}

void CQB_VemoControlMatUI::DocumentRectToClient(const tarnix::geometry::Box& rect,
                                                CQB_Rect* out) const {
    *out = document_rect_to_client(rect);
}

void CQB_VemoControlMatUI::DocumentToClient(double x, double y, double* px, double* py) const {
    document_to_client(x, y, px, py);
}

void CQB_VemoControlMatUI::UnitRectToClient(const CQB_Rect& rect, CQB_Rect* out) const {
    *out = unit_rect_to_client(rect);
}

void CQB_VemoControlMatUI::GetCursorPoint(int* x, int* y) const {
    POINT p{0, 0};
    GetCursorPosClient(&p);
    *x = p.x;
    *y = p.y;
}

void CQB_VemoControlMatUI::EndTemporaryTool() {
    if (toolStack.size() < 2) {
        return;
    }
    if (activeTool) {
        activeTool->OnEndTemporary();
    }
    const int base = toolStack.front();
    ClearToolStack();
    set_document_tool_id(base);
    SetTool(base, false);
    PushTool(base);
    if (activeTool) {
        activeTool->OnResume();
    }
}

bool CQB_VemoControlMatUI::lend_tool(int tool_id) {
    if (!PushTool(tool_id)) {
        return false;
    }
    set_document_tool_id(tool_id);
    SetTool(tool_id, false);
    return true;
}

void CQB_VemoControlMatUI::BeginTemporaryHand() {
    // Never a second loan on top of the first.
    if (toolStack.size() < 2) {
        lend_tool(8);
    }
}

void CQB_VemoControlMatUI::BeginTemporaryArrow() {
    lend_tool(0);
}

void CQB_VemoControlMatUI::BeginTemporaryNode() {
    lend_tool(1);
}

void CQB_VemoControlMatUI::BeginTemporaryZoomOut() {
    lend_tool(7);
}

void CQB_VemoControlMatUI::BeginTemporaryZoom() {
    lend_tool(6);
}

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

void CQB_VemoControlMatUI::BeginDrag(double x, double y, std::int32_t mode,
                                     std::unique_ptr<CQB_UndoAction_Vemo> action,
                                     std::uint32_t snapshotFlags) {
    drag.Begin(x, y, mode, std::move(action), snapshotFlags);
    feedbackRect = ::win::RECT{0, 0, 0, 0};
    dragStartNoted = false;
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

int CQB_VemoControlMatUI::selected_object_count() const {
    const CQB_VemoPage* page = current_page();
    if (!page) {
        return 0;
    }
    int count = 0;
    for (const CQB_VemoObject* object : page->selection.objects) {
        count += object ? selected_count(*object) : 0;
    }
    return count;
}

bool CQB_VemoControlMatUI::GetSelectionRectInClient(CQB_Rect* rect) const {
    const CQB_VemoPage* page = current_page();
    if (!page) {
        return false;
    }
    tarnix::geometry::Box bounds;
    page->selection.GetBounds(&bounds, false);
    bounds.x1 /= kPixelsPerInch;
    bounds.y1 /= kPixelsPerInch;
    bounds.x2 /= kPixelsPerInch;
    bounds.y2 /= kPixelsPerInch;
    DocumentRectToClient(bounds, rect);
    return true;
}

CQB_VemoToolUI* CQB_VemoControlMatUI::GetToolById(int tool_id) const {
    if (tool_id < 0 || tool_id > kLastToolId) {
        return nullptr;
    }
    return tools_[tool_id].get();
}

bool CQB_VemoControlMatUI::PushTool(int tool_id) {
    if (!toolStack.empty() && toolStack.back() == tool_id) {
        return false;
    }
    if (!toolStack.empty()) {
        // The base tool, or the one below the top of a taller stack, is suspended.
        const int below = toolStack.size() == 1 ? toolStack[0] : toolStack[toolStack.size() - 2];
        if (CQB_VemoToolUI* tool = GetToolById(below)) {
            tool->OnSuspend();
        }
    }
    if (CQB_VemoToolUI* tool = GetToolById(tool_id)) {
        tool->Retain();
    }
    toolStack.push_back(tool_id);
    return true;
}

void CQB_VemoControlMatUI::ClearToolStack() {
    while (!toolStack.empty()) {
        if (CQB_VemoToolUI* tool = GetToolById(toolStack.back())) {
            tool->Release();
        }
        toolStack.pop_back();
    }
}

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
    const tarnix::ui::ToolRow* row = tarnix::ui::find_tool_row(tool_id);
    if (!row || !row->make) {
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

bool CQB_VemoControlMatUI::press_ruler_band(int x, int y) {
    const auto inside = [x, y](const RECT& r) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    };
    // The left band is tested first: the corner they share belongs to it.
    const bool left_band = inside(leftRulerRect);
    if (!left_band && !inside(topRulerRect)) {
        return false;
    }
    CQB_VemoPage* page = current_page();
    if (!page || !page->guides_flag || !page->guides) {
        return true;
    }
    page->RefreshGuideSnap();
    // A line is picked where the pointer itself is, without the cursor's offset.
    double dx = 0;
    double dy = 0;
    ClientToDocument(x - cursorOffset.x, y - cursorOffset.y, &dx, &dy);
    // A horizontal line crosses the left band at its y, a vertical one the top band at its x.
    CQB_VemoGuideline* found = nullptr;
    for (const auto& line : left_band ? page->guides->horizontal : page->guides->vertical) {
        if (left_band ? near_line(line->y, dy) : near_line(line->x, dx)) {
            found = line.get();
            break;
        }
    }
    page->dragged_guide = found;
    std::int32_t mode = left_band ? kDragLeftRulerPress : kDragTopRulerPress;
    if (found) {
        mode = left_band ? kDragHorizontalGuide : kDragVerticalGuide;
    }
    BeginDrag(x, y, mode, nullptr);
    if (found) {
        drag.currentX = found->x;
        drag.currentY = found->y;
    }
    return true;
}

void CQB_VemoControlMatUI::move_guideline(int x, int y) {
    CQB_VemoPage* page = current_page();
    if (!page || !page->guides) {
        return;
    }
    double dx = 0;
    double dy = 0;
    ClientToDocument(x, y, &dx, &dy);
    if (drag.dragMode == kDragTopRulerPress || drag.dragMode == kDragLeftRulerPress) {
        const bool horizontal = drag.dragMode == kDragTopRulerPress;
        // A line is made only once the pointer has left the band's press by more than 2 px.
        if (horizontal ? y - drag.startY <= 2 : x - drag.startX <= 2) {
            return;
        }
        auto line = std::make_unique<CQB_VemoGuideline>();
        line->orientation = horizontal ? 0 : 1;
        line->x = dx;
        line->y = dy;
        CQB_VemoGuideline* made = line.get();
        if (!page->guides->Add(line)) {
            return;
        }
        page->RefreshGuideSnap();
        page->dragged_guide = made;
        drag.dragMode = captureMode = horizontal ? kDragHorizontalGuide : kDragVerticalGuide;
        drag.currentX = dx;
        drag.currentY = dy;
    }
    if (drag.dragMode != kDragHorizontalGuide && drag.dragMode != kDragVerticalGuide) {
        return;
    }
    const bool horizontal = drag.dragMode == kDragHorizontalGuide;
    draw_guideline_feedback(horizontal, horizontal ? y : x);
    drag.currentX = dx;
    drag.currentY = dy;
}

void CQB_VemoControlMatUI::draw_guideline_feedback(bool horizontal, int at) {
    double px = 0;
    double py = 0;
    DocumentToClient(drag.currentX, drag.currentY, &px, &py);
    const int previous = static_cast<int>(std::lround(horizontal ? py : px));
    const int width = screenBuffer.Width();
    const int height = screenBuffer.Height();
    // The band around the line's previous place comes back from the document layer.
    constexpr int kBand = 10;
    if (horizontal) {
        documentLayer.DrawSurfaceRect(0, previous - kBand, 0, previous - kBand, width, 2 * kBand,
                                      screenBuffer);
    } else {
        documentLayer.DrawSurfaceRect(previous - kBand, 0, previous - kBand, 0, 2 * kBand, height,
                                      screenBuffer);
    }
    DrawSelectionFrame(screenBuffer);
    if (cairo_t* cr = screenBuffer.cr) {
        static const double kDash[] = {2, 2};
        cairo_save(cr);
        cairo_set_source_rgb(cr, 0, 0, 1);
        cairo_set_line_width(cr, 1);
        cairo_set_dash(cr, kDash, 2, 0);
        if (horizontal) {
            cairo_move_to(cr, 0, at + 0.5);
            cairo_line_to(cr, width, at + 0.5);
        } else {
            cairo_move_to(cr, at + 0.5, 0);
            cairo_line_to(cr, at + 0.5, height);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
        cairo_surface_flush(screenBuffer.surface);
    }
    RECT changed{};
    if (horizontal) {
        changed = {-2, std::min(previous - kBand, at - 2), width + 2,
                   std::max(previous + kBand, at + 2)};
    } else {
        changed = {std::min(previous - kBand, at - 2), -2, std::max(previous + kBand, at + 2),
                   height + 2};
    }
    if (hwnd_) {
        InvalidateRect(hwnd_, &changed, FALSE);
        UpdateWindow(hwnd_);
    }
}

void CQB_VemoControlMatUI::release_guideline(int x, int y) {
    if (CQB_VemoPage* page = current_page(); page && page->guides && page->dragged_guide) {
        CQB_VemoGuideline* line = page->dragged_guide;
        ClientToDocument(x, y, &line->x, &line->y);
        // Dropped back onto its ruler band, a line goes away.
        const bool back_on_ruler = line->orientation == 0 ? y < topRulerRect.bottom
                                                          : x < leftRulerRect.right;
        page->dragged_guide = nullptr;
        if (back_on_ruler) {
            page->guides->Remove(line);
        }
        page->RefreshGuideSnap();
    } else if (page) {
        page->dragged_guide = nullptr;
    }
    EndDrag(true);
    Redraw(0);
    EndTemporaryTool();
}
