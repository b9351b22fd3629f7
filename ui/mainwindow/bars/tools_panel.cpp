// The tool palette's buttons, flyouts and panel.
#include "ui/mainwindow/bars/tools_panel.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/text/wstring.h"
#include "framework/controls/control_class.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "ui/mainwindow/bars/quick_bar.h"

using namespace ::win;
namespace model = tarnix::ui;

namespace {

// A child's rectangle in the palette; empty for a child that is gone.
RECT rect_in_palette(HWND child) {
    RECT r{};
    tarnix::framework::rect_in_parent(child, &r);
    return r;
}

// The palette's separator lines: its own children without an item id.
std::vector<HWND> separators(HWND palette) {
    std::pair<HWND, std::vector<HWND>> found{palette, {}};
    EnumChildWindows(
        palette,
        [](HWND child, LPARAM param) -> BOOL {
            auto* f = reinterpret_cast<std::pair<HWND, std::vector<HWND>>*>(param);
            if (GetParent(child) == f->first && static_cast<WORD>(GetDlgCtrlID(child)) == 0xFFFF) {
                f->second.push_back(child);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.second;
}

const model::ToolPaletteRow* row_of_button(std::int32_t button_id) {
    for (const model::ToolPaletteRow& row : model::tool_palette_rows()) {
        if (row.entries[0].tool_id == button_id) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

CQB_VemoToolsButtonEntry::~CQB_VemoToolsButtonEntry() {
    tarnix::framework::destroy_icon(&icon);
}

// ---- the tool side of a button ----------------------------------------------------------------

CQB_VemoToolsButtonUI::~CQB_VemoToolsButtonUI() {
    entries_.clear();
    tarnix::framework::destroy_icon(&hover_background_);
    tarnix::framework::destroy_icon(&selected_background_);
    tarnix::framework::destroy_icon(&flyout_mark_);
}

CQB_VemoToolsButtonEntry* CQB_VemoToolsButtonUI::entry_for(std::int32_t tool_id) const {
    for (const auto& e : entries_) {
        if (e->tool_id == tool_id) {
            return e.get();
        }
    }
    return nullptr;
}

void CQB_VemoToolsButtonUI::SetSelected(bool selected, std::int32_t tool_id) {
    selected_ = selected;
    if (selected && HasExtras()) {
        if (CQB_VemoToolsButtonEntry* e = entry_for(tool_id)) {
            current_ = e;
        }
    }
}

void CQB_VemoToolsButtonUI::ChooseTool(std::int32_t tool_id) {
    if (CQB_VemoToolsButtonEntry* e = entry_for(tool_id)) {
        current_ = e;
        palette_->OnButtonChosen(this);
    }
}

std::int32_t CQB_VemoToolsButtonUI::GetToolId() const {
    if (current_) {
        return current_->tool_id;
    }
    return entries_.empty() ? button_id_ : entries_.front()->tool_id;
}

CQB_VemoToolsButtonEntry* CQB_VemoToolsButtonUI::AddEntryWithoutIcon(std::int32_t tool_id,
                                                                      int name_id) {
    entries_.push_back(std::make_unique<CQB_VemoToolsButtonEntry>(
        tool_id, HICON(),
        name_id > 0 ? std::wstring(CQB_WString(static_cast<unsigned>(name_id)).c_str())
                    : std::wstring()));
    return entries_.back().get();
}

CQB_VemoToolsButtonEntry* CQB_VemoToolsButtonUI::AddEntry(std::int32_t tool_id, int icon_id,
                                                           int name_id) {
    CQB_VemoToolsButtonEntry* e = AddEntryWithoutIcon(tool_id, name_id);
    e->icon = tarnix::framework::program_icon(icon_id);
    return e;
}

// ---- the button window ------------------------------------------------------------------------

CQB_VemoToolsButton::~CQB_VemoToolsButton() {
    flyout_.reset();
    if (GetHwnd() && previous_proc_ && IsWindow(GetHwnd())) {
        KillTimer(GetHwnd(), timer_id_);
    }
    unsubclass(previous_proc_);
}

void CQB_VemoToolsButton::repaint() {
    if (GetHwnd()) {
        InvalidateRect(GetHwnd(), nullptr, FALSE);
    }
}

void CQB_VemoToolsButton::SetSelected(bool selected, std::int32_t tool_id) {
    CQB_VemoToolsButtonUI::SetSelected(selected, tool_id);
    repaint();
}

void CQB_VemoToolsButton::ChooseTool(std::int32_t tool_id) {
    if (CQB_VemoToolsButtonEntry* e = entry_for(tool_id)) {
        current_ = e;
        repaint();
        tools_->OnButtonPressed(this, false);
    }
}

std::int32_t CQB_VemoToolsButton::GetToolId() const {
    return CQB_VemoToolsButtonUI::GetToolId();
}

bool CQB_VemoToolsButton::OnAttached() {
    bind_user_data();
    subclass(&Proc, previous_proc_);
    selected_ = false;
    hover_ = false;
    if (entries_.empty()) {
        if (const model::ToolPaletteRow* row = row_of_button(button_id_)) {
            for (const model::ToolPaletteEntry& e : row->entries) {
                AddEntry(e.tool_id, e.icon_id, e.name_id);
            }
        }
        current_ = entries_.empty() ? nullptr : entries_.front().get();
    }
    if (HasExtras() && !flyout_) {
        flyout_ = std::make_unique<CQB_VemoToolsExtrasDialog>(this);
        if (!flyout_->CreateModeless(nullptr, MAKEINTRESOURCEW(model::kToolFlyoutDialog),
                                     GetHwnd(), model::kToolFlyoutDialogNumber)) {
            flyout_.reset();
        }
    }
    if (!hover_background_) {
        hover_background_ = tarnix::framework::program_icon(model::kToolHoverBackgroundIcon);
        selected_background_ = tarnix::framework::program_icon(model::kToolSelectedBackgroundIcon);
        flyout_mark_ = tarnix::framework::program_icon(model::kToolFlyoutMarkIcon);
    }
    return true;
}

void CQB_VemoToolsButton::DrawItem(DRAWITEMSTRUCT* item) {
    HDC dc = item->hDC;
    if (HBRUSH brush = tools_->BackgroundBrush()) {
        FillRect(dc, &item->rcItem, brush);
    }
    const model::ToolButtonLayout at = model::ToolButtonLayoutAt(scale_);
    auto draw = [&](HICON icon, int offset, int size) {
        if (icon) {
            DrawIconEx(dc, offset, offset, icon, size, size, 0, HBRUSH(), DI_NORMAL);
        }
    };
    if (selected_) {
        draw(selected_background_, 0, at.background_size);
    }
    if (hover_) {
        draw(hover_background_, 0, at.background_size);
    }
    if (HasExtras()) {
        draw(flyout_mark_, 0, at.background_size);
    }
    if (current_) {
        draw(current_->icon, at.icon_offset, at.icon_size);
    }
}

LRESULT CQB_VemoToolsButton::Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = dynamic_cast<CQB_VemoToolsButton*>(CQB_Control::FromHandle(hwnd));
    if (!self || !self->previous_proc_) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    switch (message) {
        case WM_LBUTTONDOWN:
            // Not passed on: the push button's own pressed look never starts.
            self->tools_->OnButtonPressed(self, false);
            self->selected_ = true;
            self->mouse_down_ = true;
            ::win::SetCapture(hwnd);
            ::win::SetTimer(hwnd, self->timer_id_, model::kToolHoldMs, nullptr);
            return 0;
        case WM_LBUTTONUP:
            self->mouse_down_ = false;
            ::win::ReleaseCapture();
            return 0;
        case WM_TIMER:
            if (wparam != self->timer_id_) {
                break;
            }
            KillTimer(hwnd, self->timer_id_);
            if (self->mouse_down_ && self->flyout_) {
                ::win::ReleaseCapture();
                self->flyout_->Show();
            }
            return 0;
        case WM_RBUTTONUP:
            if (self->flyout_) {
                if (IsWindowVisible(self->flyout_->GetHwnd())) {
                    self->flyout_->OnLButtonUp(-1000, -1000, 0);
                } else {
                    self->flyout_->Show();
                }
            }
            return 0;
        case WM_MOUSEMOVE:
            if (!self->hover_) {
                TRACKMOUSEEVENT track;
                track.dwFlags = TME_LEAVE;
                track.hwndTrack = hwnd;
                if (TrackMouseEvent(&track)) {
                    self->hover_ = true;
                    self->tools_->OnButtonHover(self);
                    self->repaint();
                }
            }
            break;
        case WM_MOUSELEAVE:
            self->hover_ = false;
            self->repaint();
            break;
        case WM_ERASEBKGND:
            return 1;
        default:
            break;
    }
    return CallWindowProcW(self->previous_proc_, hwnd, message, wparam, lparam);
}

// ---- the flyout -------------------------------------------------------------------------------

CQB_VemoToolsExtrasDialog::~CQB_VemoToolsExtrasDialog() {
    for (auto [dc, bitmap] : {std::pair{&rows_dc_, &rows_bitmap_},
                              std::pair{&display_dc_, &display_bitmap_}}) {
        if (*dc) {
            DeleteDC(*dc);
        }
        if (*bitmap) {
            DeleteObject(*bitmap);
        }
    }
    if (owns_brush_) {
        DeleteObject(background_brush_);
    }
}

bool CQB_VemoToolsExtrasDialog::OnInitDialog() {
    HWND self = GetHwnd();
    HDC dc = GetDC(self);
    background_brush_ = handle_cast<HBRUSH>(
        SendMessageW(self, WM_CTLCOLORDLG, static_cast<WPARAM>(dc.value), 0));
    if (!background_brush_) {
        background_brush_ = CreateSolidBrush(CQB_VemoToolsPanel::kBackground);
        owns_brush_ = true;
    }
    const int rows = static_cast<int>(button_->GetToolData().size());
    height_ = model::kFlyoutRowHeight * rows;
    const int width = 2 * model::kFlyoutWidth;
    rows_dc_ = CreateCompatibleDC(dc);
    display_dc_ = CreateCompatibleDC(dc);
    if (rows_dc_ && display_dc_) {
        rows_bitmap_ = CreateCompatibleBitmap(dc, width, std::max(height_, 1));
        display_bitmap_ = CreateCompatibleBitmap(dc, model::kFlyoutWidth, std::max(height_, 1));
    }
    ReleaseDC(self, dc);
    if (!rows_bitmap_ || !display_bitmap_) {
        return false;
    }
    SelectObject(rows_dc_, rows_bitmap_);
    SelectObject(display_dc_, display_bitmap_);
    RenderRows();
    MoveWindow(self, 0, 0, model::kFlyoutWidth, height_, FALSE);
    return true;
}

void CQB_VemoToolsExtrasDialog::RenderRows() {
    HBRUSH hovered = CreateSolidBrush(RGB(120, 120, 120));
    SetBkMode(rows_dc_, TRANSPARENT);
    const auto& entries = button_->GetToolData();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int top = model::kFlyoutRowHeight * static_cast<int>(i);
        for (int column = 0; column < 2; ++column) {
            const int x = column * model::kFlyoutWidth;
            const RECT row{x, top, x + model::kFlyoutWidth, top + model::kFlyoutRowHeight};
            FillRect(rows_dc_, &row, column == 0 ? background_brush_ : hovered);
            if (entries[i]->icon) {
                DrawIconEx(rows_dc_, x + 8, top + 6, entries[i]->icon, 16, 16, 0, HBRUSH(),
                           DI_NORMAL);
            }
            RECT text{x + 28, top + 4, x + model::kFlyoutWidth, top + model::kFlyoutRowHeight};
            DrawTextW(rows_dc_, entries[i]->name.c_str(), static_cast<int>(entries[i]->name.size()),
                      &text, 0);
        }
    }
    DeleteObject(hovered);
}

void CQB_VemoToolsExtrasDialog::Compose() {
    const auto& entries = button_->GetToolData();
    const std::int32_t current = button_->GetToolId();
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int top = model::kFlyoutRowHeight * static_cast<int>(i);
        const int from = entries[i]->tool_id == hovered_tool_ ? model::kFlyoutWidth + 1 : 1;
        BitBlt(display_dc_, 0, top, model::kFlyoutWidth, model::kFlyoutRowHeight, rows_dc_, from,
               top, SRCCOPY);
        if (entries[i]->tool_id == current) {
            const int mid = top + model::kFlyoutRowHeight / 2;
            const RECT mark{2, mid - 2, 6, mid + 2};
            FillRect(display_dc_, &mark, black);
        }
    }
    DeleteObject(black);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    HGDIOBJ old = SelectObject(display_dc_, pen);
    MoveToEx(display_dc_, 0, height_ - 1, nullptr);
    LineTo(display_dc_, model::kFlyoutWidth, height_ - 1);
    SelectObject(display_dc_, old);
    DeleteObject(pen);
}

void CQB_VemoToolsExtrasDialog::Present() {
    HDC dc = GetDC(GetHwnd());
    BitBlt(dc, 0, 0, model::kFlyoutWidth, height_, display_dc_, 0, 0, SRCCOPY);
    ReleaseDC(GetHwnd(), dc);
}

bool CQB_VemoToolsExtrasDialog::OnPaint(MSG* msg) {
    if (msg->message != WM_PAINT) {
        return true;
    }
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(GetHwnd(), &ps);
    BitBlt(dc, 0, 0, model::kFlyoutWidth, height_, display_dc_, 0, 0, SRCCOPY);
    EndPaint(GetHwnd(), &ps);
    return true;
}

void CQB_VemoToolsExtrasDialog::Close() {
    ShowWindow(GetHwnd(), SW_HIDE);
    ::win::ReleaseCapture();
}

void CQB_VemoToolsExtrasDialog::Show() {
    Compose();
    RECT r{};
    GetWindowRect(button_->GetHwnd(), &r);
    MoveWindow(GetHwnd(), r.right, r.top, model::kFlyoutWidth, height_, FALSE);
    ShowWindow(GetHwnd(), SW_SHOWNOACTIVATE);
    // Shown with its picture at once rather than after the first pointer move.
    Present();
    ::win::SetCapture(GetHwnd());
}

const CQB_VemoToolsButtonEntry* CQB_VemoToolsExtrasDialog::EntryAt(int y) const {
    const auto& entries = button_->GetToolData();
    const auto row = model::FlyoutRowAt(y, static_cast<int>(entries.size()));
    return row ? entries[*row].get() : nullptr;
}

void CQB_VemoToolsExtrasDialog::ChooseAt(int y) {
    const CQB_VemoToolsButtonEntry* e = EntryAt(y);
    // Hidden before the choice, so the tool switch repaints a palette without the flyout.
    Close();
    if (e) {
        button_->ChooseTool(e->tool_id);
    }
}

bool CQB_VemoToolsExtrasDialog::OnLButtonDown(int x, int y, WPARAM) {
    ChooseAt(y);
    return false;
}

bool CQB_VemoToolsExtrasDialog::OnLButtonUp(int x, int y, WPARAM) {
    ChooseAt(y);
    return false;
}

// While open the flyout holds the capture, so a second right click of its button lands here.
bool CQB_VemoToolsExtrasDialog::OnRButtonUp(int, int, WPARAM) {
    Close();
    return false;
}

bool CQB_VemoToolsExtrasDialog::OnMouseMove(int x, int y, WPARAM) {
    if (const CQB_VemoToolsButtonEntry* e = EntryAt(y)) {
        hovered_tool_ = e->tool_id;
        Compose();
        Present();
    }
    return false;
}

// ---- the palette ------------------------------------------------------------------------------

CQB_VemoToolsUI::CQB_VemoToolsUI(CQB_VemoWorkspaceUI* workspace) : workspace_(workspace) {
    for (const model::ToolPaletteRow& row : model::tool_palette_rows()) {
        buttons_[static_cast<int>(row.button)] =
            std::make_unique<CQB_VemoToolsButton>(this, row.entries[0].tool_id);
    }
}

CQB_VemoToolsUI::~CQB_VemoToolsUI() {
    highlighted_ = nullptr;
    for (int i = model::kToolPaletteButtonCount - 1; i >= 0; --i) {
        buttons_[i].reset();
    }
}

bool CQB_VemoToolsUI::BindControls() {
    for (const model::ToolPaletteRow& row : model::tool_palette_rows()) {
        CQB_VemoToolsButton* b = buttons_[static_cast<int>(row.button)].get();
        AttachControl(*b, row.control_id);
    }
    return true;
}

bool CQB_VemoToolsUI::OnInitDialog() {
    GetRectInParent(&base_rect_);
    tooltip_.Create(GetHwnd());
    BindControls();
    for (const model::ToolPaletteRow& row : model::tool_palette_rows()) {
        CQB_VemoToolsButton* b = buttons_[static_cast<int>(row.button)].get();
        if (b->IsBound()) {
            tooltip_.AddToolFromResource(b->GetHwnd(), static_cast<unsigned>(row.tooltip_id));
        }
    }
    return true;
}

bool CQB_VemoToolsUI::OnCommand(int command_id, MSG*) {
    return command_id == tarnix::ui::tool_palette_row(model::ToolPaletteButton::kType).control_id;
}

bool CQB_VemoToolsUI::ActivateTool(std::int32_t tool_id) {
    if (workspace_) {
        workspace_->SelectTool(tool_id);
    }
    return true;
}

void CQB_VemoToolsUI::OnButtonPressed(CQB_VemoToolsButtonUI* button, bool) {
    if (highlighted_) {
        highlighted_->SetSelected(false, highlighted_->GetToolId());
    }
    if (button) {
        // The fit flag is always false from the palette; the main window calls back HighlightTool.
        ActivateTool(button->GetToolId());
    }
    highlighted_ = button;
}

CQB_VemoToolsButton* CQB_VemoToolsUI::ButtonForTool(std::int32_t tool_id) const {
    const auto which = model::ButtonForTool(tool_id);
    return which ? GetButton(*which) : nullptr;
}

void CQB_VemoToolsUI::HighlightTool(std::int32_t tool_id) {
    if (highlighted_) {
        highlighted_->SetSelected(false, tool_id);
    }
    CQB_VemoToolsButton* b = ButtonForTool(tool_id);
    if (b) {
        b->SetSelected(true, tool_id);
    }
    highlighted_ = b;
}

void CQB_VemoToolsUI::EnableButtons(bool enable) {
    for (const auto& b : buttons_) {
        if (b->IsBound()) {
            EnableWindow(b->GetHwnd(), enable ? TRUE : FALSE);
        }
    }
}

void CQB_VemoToolsUI::ApplySizeFactor(double factor) {
    HWND self = GetHwnd();
    if (!self) {
        return;
    }
    RECT now{};
    GetRectInParent(&now);
    MoveWindow(self, now.left, now.top, static_cast<int>((base_rect_.right - base_rect_.left) * factor),
               now.bottom - now.top, TRUE);
    for (const model::ToolPaletteRow& row : model::tool_palette_rows()) {
        CQB_VemoToolsButton* b = buttons_[static_cast<int>(row.button)].get();
        b->SetSizeFactor(factor);
        if (!b->IsBound()) {
            continue;
        }
        const RECT r = rect_in_palette(b->GetHwnd());
        const model::PaletteRect to =
            model::ScaleButtonRect({r.left, r.top, r.right, r.bottom}, factor);
        MoveWindow(b->GetHwnd(), to.left, to.top, to.right - to.left, to.bottom - to.top, TRUE);
    }
    // The separator lines follow the buttons, so the groups stay apart at any scale.
    for (HWND line : separators(self)) {
        const RECT r = rect_in_palette(line);
        const model::PaletteRect to =
            model::ScaleButtonRect({r.left, r.top, r.right, r.bottom}, factor);
        MoveWindow(line, to.left, to.top, to.right - to.left, to.bottom - to.top, TRUE);
    }
    InvalidateRect(self, nullptr, TRUE);
}

bool CQB_VemoToolsDialog::OnMessage(MSG* msg) {
    if (msg->message != WM_DRAWITEM) {
        return false;
    }
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(msg->lParam);
    for (const auto& b : buttons_) {
        if (b->IsBound() && static_cast<int>(item->CtlID) == b->GetItemId()) {
            b->DrawItem(item);
        }
    }
    return false;
}

bool CQB_VemoToolsDialog::OnCommand(int command_id, MSG* msg) {
    const bool handled = CQB_VemoToolsUI::OnCommand(command_id, msg);
    if (handled) {
        SetCursor(LoadCursorW(HINSTANCE(), IDC_ARROW));
    }
    return handled;
}

// ---- the panel --------------------------------------------------------------------------------

CQB_VemoToolsPanel::~CQB_VemoToolsPanel() {
    if (brush_) {
        DeleteObject(brush_);
    }
}

bool CQB_VemoToolsPanel::Create() {
    HWND parent = workspace_ ? workspace_->GetHwnd() : HWND();
    if (!parent) {
        return false;
    }
    brush_ = CreateSolidBrush(kBackground);
    SetBackgroundBrush(brush_);
    RECT place = tarnix::ui::TakePlaceholder(parent, CQB_VemoWorkspaceDialog::kToolPalettePlace);
    if (!CreateModelessChild(nullptr, MAKEINTRESOURCEW(model::kToolPaletteDialog), HWND(), &place,
                             workspace_, model::kToolPaletteDialogNumber, true)) {
        return false;
    }
    // Scaling starts from the rectangle the palette took in the main window.
    GetRectInParent(&base_rect_);
    ShowWindow(GetHwnd(), SW_SHOW);
    return true;
}

bool CQB_VemoToolsPanel::OnPaint(MSG* msg) {
    if (msg->message == WM_PAINT) {
        tarnix::ui::PaintBarFrame(GetHwnd(), brush_);
    }
    return true;
}
