// The main window's View switches, the canvas area's sizing and split bar, and the status texts.
#include <algorithm>
#include <vector>

#include "core/settings/app_settings.h"
#include "document/doc/document.h"
#include "framework/controls/menu.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "ui/canvas/drag_math.h"
#include "ui/library/library_window.h"
#include "ui/mainwindow/bars/status_bar.h"
#include "ui/mainwindow/library_window_host.h"
#include "ui/mainwindow/workspace_dialog.h"
#include "ui/panels/tooloptions/tool_sections.h"

using namespace ::win;

CQB_VemoStatusBarUI* CQB_VemoWorkspaceDialog::GetStatusBarUI() const {
    return dynamic_cast<CQB_VemoStatusBarUI*>(status_bar_.get());
}

void CQB_VemoWorkspaceDialog::check_view_item(unsigned item, bool checked) {
    // By command: the item is found in whichever popup of the menu bar holds it.
    tarnix::framework::check_menu_command(GetHwnd() ? GetMenu(GetHwnd()) : HMENU(), item, checked);
}

// ---- View switches ----------------------------------------------------------------------------

void CQB_VemoWorkspaceDialog::ToggleRulers() {
    CQB_AppSettings& settings = GetAppSettings();
    settings.show_rulers = !settings.show_rulers;
    canvas_.SetRulersVisible(settings.show_rulers, true);
    check_view_item(kShowRulersItem, settings.show_rulers);
}

void CQB_VemoWorkspaceDialog::ToggleGrid() {
    CQB_AppSettings& settings = GetAppSettings();
    settings.show_grid = !settings.show_grid;
    check_view_item(kShowGridItem, settings.show_grid);
    RefreshDocumentSection();
    RedrawCanvas(1);
}

void CQB_VemoWorkspaceDialog::ToggleOutlinesOnly() {
    CQB_AppSettings& settings = GetAppSettings();
    settings.outlines_only = !settings.outlines_only;
    outlines_only_ = settings.outlines_only;
    RedrawCanvas(0);
    check_view_item(kShowOutlinesItem, settings.outlines_only);
    RefreshDocumentSection();
}

void CQB_VemoWorkspaceDialog::ToggleMatCircles() {
    CQB_AppSettings& settings = GetAppSettings();
    settings.show_mat_cake_circles = !settings.show_mat_cake_circles;
    RedrawCanvas(1);
    check_view_item(kShowMatCirclesItem, settings.show_mat_cake_circles);
}

void CQB_VemoWorkspaceDialog::TogglePrintOutlinesOnly() {
    CQB_AppSettings& settings = GetAppSettings();
    settings.print_outlines_only = !settings.print_outlines_only;
    check_view_item(kPrintOutlinesItem, settings.print_outlines_only);
}

void CQB_VemoWorkspaceDialog::ToggleLibraryWindow() {
    // The close box hides the window without telling: its own state is the one to flip.
    const CQB_VemoMyLibraryDialog* library = tarnix::ui::GetLibraryWindow(*this);
    library_shown_ = library != nullptr ? !library->IsLibraryVisible() : !library_shown_;
    ShowLibraryWindow(library_shown_);
}

void CQB_VemoWorkspaceDialog::ShowPreferences(int page) {
    CQB_VemoWorkspaceUI::ShowPreferences(page);
    RefreshDocumentSection();
}

void CQB_VemoWorkspaceDialog::OnSnapToGrid() {
    CQB_VemoWorkspaceUI::OnSnapToGrid();
    UpdateSnapChecks();
}

void CQB_VemoWorkspaceDialog::OnSnapToObjectBounds() {
    CQB_VemoWorkspaceUI::OnSnapToObjectBounds();
    UpdateSnapChecks();
}

void CQB_VemoWorkspaceDialog::OnSnapToObjectCenter() {
    CQB_VemoWorkspaceUI::OnSnapToObjectCenter();
    UpdateSnapChecks();
}

void CQB_VemoWorkspaceDialog::OnSnapToSubLayers() {
    CQB_VemoWorkspaceUI::OnSnapToSubLayers();
    UpdateSnapChecks();
}

void CQB_VemoWorkspaceDialog::OnSnapToGuidelines() {
    CQB_VemoWorkspaceUI::OnSnapToGuidelines();
    UpdateSnapChecks();
}

void CQB_VemoWorkspaceDialog::UpdateSnapChecks() {
    const CQB_AppSettings& settings = GetAppSettings();
    check_view_item(kSnapGridItem, settings.snap_grid);
    check_view_item(kSnapBoundsItem, settings.snap_obj);
    check_view_item(kSnapCentersItem, settings.snap_objc);
    check_view_item(kSnapSubLayersItem, settings.snap_objl);
    check_view_item(kSnapGuidesItem, settings.snap_guide);
    HMENU bar = GetHwnd() ? GetMenu(GetHwnd()) : HMENU();
    tarnix::framework::enable_menu_command(bar, kSnapCentersItem, settings.snap_obj);
    tarnix::framework::enable_menu_command(bar, kSnapSubLayersItem, settings.snap_obj);
}

// ---- zoom, text size, panel -------------------------------------------------------------------

void CQB_VemoWorkspaceDialog::SetZoom(double zoom, double x, double y) {
    CQB_VemoWorkspaceUI::SetZoom(zoom, x, y);
    RefreshDocumentSection();
    if (CQB_VemoStatusBarUI* bar = GetStatusBarUI()) {
        const CQB_VemoDocument* document = GetCurrentDocument();
        bar->ShowZoom(document ? document->zoom : 1.0);
    }
    CQB_VemoFooterUI* footer = GetFooter();
    if (auto* zoom = footer ? dynamic_cast<CQB_VemoFooterSectionUI_ToolZoom*>(
                                  footer->GetSection(CQB_VemoFooterUI::kZoom))
                            : nullptr) {
        zoom->RefreshZoom();
    }
}

void CQB_VemoWorkspaceDialog::SetTextSize(double size) {
    SetCurrentFontSize(size);
    RefreshPropertiesPanel();
}

void CQB_VemoWorkspaceDialog::RefreshProperties() {
    properties_panel_.RefreshAll();
}

void CQB_VemoWorkspaceDialog::RefreshDocumentSection() {
    CQB_VemoPropertiesSectionUI4* section =
        properties_panel_.Section(CQB_VemoPropertiesUI4::kDocument);
    if (section != nullptr && section->GetHwnd()) {
        section->Refresh(nullptr);
    }
}

void CQB_VemoWorkspaceDialog::RefreshPropertiesPanel() {
    ++panel_refreshes_;
    prop_view_.Repaint();
}

// ---- scroll bars and the canvas area ----------------------------------------------------------

void CQB_VemoWorkspaceDialog::UpdateScrollBars() {
    int h = 0;
    int v = 0;
    if (canvas_.GetHwnd()) {
        canvas_.GetScrollLimits(&h, &v);
    }
    SetScrollRange(h, v);
}

bool CQB_VemoWorkspaceDialog::OnSize(unsigned width, unsigned height) {
    if (width == 0 || height == 0) {
        return false;
    }
    anchors_.LayoutIncremental(static_cast<int>(width), static_cast<int>(height));
    LayoutWelcomePage();
    UpdateScrollBars();
    RECT side{};
    if (prop_side_bar_.GetHwnd() && prop_side_bar_.GetRectInParent(&side)) {
        split_bar_.SetLimits(PanelSplitLimits(side.left, kSplitBarMargin));
    }
    prop_side_bar_.Repaint();
    RedrawCanvas(0);
    for (int i = 0; i < 2; ++i) {
        if (HWND bar = GetCanvasScrollBar(i).GetHwnd()) {
            InvalidateRect(bar, nullptr, TRUE);
        }
    }
    return false;
}

void CQB_VemoWorkspaceDialog::ShowWorkspaceBars(bool show) {
    if (show) {
        const HWND panels[] = {project_bar_ ? project_bar_->GetHwnd() : HWND(),
                               canvas_.GetHwnd(),
                               GetCanvasScrollBar(0).GetHwnd(),
                               GetCanvasScrollBar(1).GetHwnd(),
                               page_bar_.GetHwnd(),
                               split_bar_.GetHwnd(),
                               prop_side_bar_.GetHwnd(),
                               prop_view_.GetHwnd()};
        for (HWND panel : panels) {
            if (panel) {
                EnableWindow(panel, TRUE);
            }
        }
        for (HWND bar : welcome_hidden_bars_) {
            if (IsWindow(bar)) {
                ShowWindow(bar, SW_SHOW);
            }
        }
        welcome_hidden_bars_.clear();
        return;
    }
    // Each step is named in the start-up log first, so a start that stops here says where.
    auto step = [this](const char* name) { LogStartupStep(name, false); };
    // A bar the user had hidden is left alone, so it stays hidden afterwards.
    auto hide = [this](HWND window) {
        if (window && (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE)) {
            welcome_hidden_bars_.push_back(window);
            ShowWindow(window, SW_HIDE);
        }
    };
    auto disable = [](HWND window) {
        if (window) {
            EnableWindow(window, FALSE);
        }
    };
    auto bar_window = [](const CQB_VemoWorkspaceBar* bar) {
        return bar ? bar->GetBarWindow() : HWND();
    };
    step("toolbar");
    hide(bar_window(quick_bar_.get()));
    step("project bar");
    disable(project_bar_ ? project_bar_->GetHwnd() : HWND());
    step("mat");
    disable(canvas_.GetHwnd());
    disable(GetCanvasScrollBar(0).GetHwnd());
    disable(GetCanvasScrollBar(1).GetHwnd());
    step("page bar");
    disable(page_bar_.GetHwnd());
    step("tools");
    hide(bar_window(tool_palette_.get()));
    step("footer");
    hide(bar_window(tool_options_bar_.get()));
    step("statusbar");
    hide(bar_window(status_bar_.get()));
    step("prop");
    disable(split_bar_.GetHwnd());
    step("prop bar");
    disable(prop_side_bar_.GetHwnd());
    step("props");
    step("parent");
    disable(prop_view_.GetHwnd());
    // Every other child that shows goes too: the canvas and panels do not clip their siblings
    // and would paint over the overlay.
    std::vector<HWND> rest;
    for (HWND child = GetWindow(GetHwnd(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        rest.push_back(child);
    }
    for (HWND child : rest) {
        hide(child);
    }
}

bool CQB_VemoWorkspaceDialog::OnSplitBarMoved(int d) {
    auto resize = [](CQB_Control* control, int dleft, int dright) {
        RECT r{};
        if (control && control->GetHwnd() && control->GetRectInParent(&r)) {
            control->SetRect(RECT{r.left + dleft, r.top, r.right + dright, r.bottom});
        }
    };
    resize(&page_bar_, 0, -d);
    resize(&page_menu_button_, -d, -d);
    resize(&GetCanvasScrollBar(1), -d, -d);
    resize(&prop_view_, -d, 0);
    // The sections follow the view's new width.
    prop_side_bar_.DockedList().FitWidth();
    resize(&canvas_, 0, -d);
    resize(&GetCanvasScrollBar(0), 0, -d);
    UpdateScrollBars();
    for (int i = 0; i < 2; ++i) {
        if (HWND bar = GetCanvasScrollBar(i).GetHwnd()) {
            InvalidateRect(bar, nullptr, TRUE);
        }
    }
    RECT client{};
    if (canvas_.GetHwnd() && canvas_.GetClientRect(&client)) {
        canvas_.OnSize(client.right, client.bottom);
    }
    RedrawCanvas(0);
    return true;
}

// ---- status texts -----------------------------------------------------------------------------

void CQB_VemoWorkspaceDialog::SetStatusText(const wchar_t* text) {
    status_text_ = text ? text : L"";
    if (CQB_VemoStatusBarUI* bar = GetStatusBarUI()) {
        bar->SetFieldText(1, status_text_.c_str());
    }
}

void CQB_VemoWorkspaceDialog::SetStatusMessage(const wchar_t* text) {
    if (CQB_VemoStatusBarUI* bar = GetStatusBarUI()) {
        bar->SetFieldText(0, text);
    }
}

void CQB_VemoWorkspaceDialog::ShowCursorPosition(double x, double y) {
    if (CQB_VemoStatusBarUI* bar = GetStatusBarUI()) {
        bar->SetFieldTextf(0, tarnix::ui::kCursorPositionFormat, x, y);
    }
}

void CQB_VemoWorkspaceDialog::SaveStatusText() {
    if (CQB_VemoStatusBarUI* bar = GetStatusBarUI()) {
        bar->SavedText() = bar->GetFieldText(1);
    }
}

void CQB_VemoWorkspaceDialog::RestoreStatusText() {
    if (CQB_VemoStatusBarUI* bar = GetStatusBarUI()) {
        bar->SetFieldText(1, bar->SavedText().c_str());
    }
}
