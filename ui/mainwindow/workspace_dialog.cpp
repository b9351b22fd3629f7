// The main window: its members, the binding of its layout and the bars shown and hidden.
#include "ui/library/library_window.h"
#include "ui/mainwindow/library_window_host.h"
#include "ui/mainwindow/workspace_dialog.h"

#include "core/net/local_network_server.h"
#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "cutting/jobs/cut_object_processor.h"
#include "cutting/marks/reg_marks_base.h"
#include "document/doc/cutter_queries.h"
#include "document/doc/document.h"
#include "document/fills/line_style.h"
#include "document/mat/custom_mats.h"
#include "document/page/page.h"
#include "framework/controls/control_class.h"
#include "framework/dialogs/message_box.h"
#include "geometry/kit/display_units.h"
#include "imaging/import/media_importer_registry.h"
#include "platform/gdi/gdi.h"
#include "platform/net/event_loop.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "ui/canvas/tool_table.h"
#include "ui/mainwindow/bars/tool_options_bar.h"
#include "ui/mainwindow/bars/tool_palette_model.h"
#include "ui/mainwindow/commands/command_modules.h"
#include "ui/mainwindow/language_library.h"
#include "ui/mainwindow/preview_mode.h"
#include "ui/panels/properties/web_sections.h"

using namespace ::win;

using tarnix::framework::rect_in_parent;

CQB_VemoWorkspaceDialog::CQB_VemoWorkspaceDialog(CQB_VemoDataList* documents,
                                                 CQB_VemoWorkspaceParts& parts)
    : CQB_VemoWorkspaceUI(documents, parts), canvas_(this) {
    tarnix::ui::RegisterWindowCommands(commands_, *this);
}

// The registries go first: what they hold may point into the members.
CQB_VemoWorkspaceDialog::~CQB_VemoWorkspaceDialog() {
    prop_side_bar_.ClearGroups();
    forget_preview_objects();
    ClearLineStyleSets();
    ClearCustomMatLists();
    anchors_.Clear();
    tarnix::ui::DestroyLibraryWindow(*this);
    // The server watches its sockets on this window's loop, which goes before the server does.
    // Marked stopped too, so that the base does not stop it again on the loop that is gone.
    if (server_loop_) {
        StopLocalServer();
    }
}

void CQB_VemoWorkspaceDialog::OnPageMenuButton(CQB_VemoMenuButton*) {
    page_bar_.ShowPageMenu();
}

void CQB_VemoWorkspaceDialog::RegisterBarClasses() {
    // The dialog template places both bars by class name.
    CQB_VemoControlProjectBar::RegisterWindowClass();
    CQB_VemoControlPageBar::RegisterWindowClass();
}

bool CQB_VemoWorkspaceDialog::CreateFromResource() {
    RegisterBarClasses();
    if (!CreateModeless(nullptr, MAKEINTRESOURCEW(kDialogId), HWND(), kDialogId)) {
        return false;
    }
    // The start-up gives the window its menu while it is made; a window without one gets it here.
    if (GetMenu(GetHwnd())) {
        return true;
    }
    if (HMENU menu = LoadMenuW(HINSTANCE(), MAKEINTRESOURCEW(kMenuId))) {
        SetMainMenu(menu);
    }
    return true;
}

void CQB_VemoWorkspaceDialog::SetMainMenu(HMENU menu) {
    const HWND window = GetHwnd();
    const bool had_bar = static_cast<bool>(GetMenu(window));
    if (!SetMenu(window, menu) || had_bar || !menu) {
        return;
    }
    const int h = GetSystemMetrics(SM_CYMENU);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[16] = {};
        GetClassNameW(child, name, 16);
        RECT r{};
        if (std::wstring(name) == L"#32768bar" || !rect_in_parent(child, &r)) {
            continue;
        }
        MoveWindow(child, r.left, r.top + h, r.right - r.left, r.bottom - r.top, FALSE);
    }
    RECT frame{};
    GetWindowRect(window, &frame);
    SetWindowPos(window, HWND(), 0, 0, frame.right - frame.left, frame.bottom - frame.top + h,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HMENU CQB_VemoWorkspaceDialog::GetViewMenuHandle() const {
    HMENU bar = GetHwnd() ? GetMenu(GetHwnd()) : HMENU();
    return bar ? GetSubMenu(bar, kViewMenuPosition) : HMENU();
}

void CQB_VemoWorkspaceDialog::SetStartupBars(std::unique_ptr<CQB_VemoWorkspaceBar> quick_bar,
                                             std::unique_ptr<CQB_VemoWorkspaceBar> tool_palette,
                                             std::unique_ptr<CQB_VemoWorkspaceBar> tool_options_bar,
                                             std::unique_ptr<CQB_VemoWorkspaceBar> status_bar) {
    quick_bar_ = std::move(quick_bar);
    tool_palette_ = std::move(tool_palette);
    tool_options_bar_ = std::move(tool_options_bar);
    status_bar_ = std::move(status_bar);
}

void CQB_VemoWorkspaceDialog::SetProjectBar(std::unique_ptr<CQB_Control> project_bar) {
    project_bar_ = std::move(project_bar);
}

bool CQB_VemoWorkspaceDialog::SetWindowTitle(const wchar_t* text) {
    return GetHwnd() && SetWindowTextW(GetHwnd(), text);
}

void CQB_VemoWorkspaceDialog::RedrawCanvas(std::uint32_t flags) {
    if (canvas_.GetHwnd()) {
        canvas_.Redraw(flags);
    }
}

void CQB_VemoWorkspaceDialog::SetCanvasViewFlags(std::uint32_t flags) {
    canvas_.previewFlags = flags;
}

void CQB_VemoWorkspaceDialog::RefreshCanvas() {
    int x = 0;
    int y = 0;
    GetScrollPosition(&x, &y);
    canvas_.scrollX = x;
    canvas_.scrollY = y;
    // A new view moves the mat, its grid and the material area as well as the design.
    if (canvas_.GetHwnd()) {
        canvas_.Refresh();
    }
}

void CQB_VemoWorkspaceDialog::ShowLibraryWindow(bool show) {
    if (CQB_VemoMyLibraryDialog* library = tarnix::ui::GetLibraryWindow(*this)) {
        library->ShowLibrary(show);
    }
    if (HMENU bar = GetHwnd() ? GetMenu(GetHwnd()) : HMENU()) {
        CheckMenuItem(bar, kLibraryItem, show ? MF_CHECKED : MF_UNCHECKED);
    }
}

void CQB_VemoWorkspaceDialog::GetScrollPosition(int* horizontal, int* vertical) {
    *horizontal = GetCanvasScrollBar(0).GetHwnd() ? GetCanvasScrollBar(0).GetPos() : 0;
    *vertical = GetCanvasScrollBar(1).GetHwnd() ? GetCanvasScrollBar(1).GetPos() : 0;
}

void CQB_VemoWorkspaceDialog::SetScrollRange(int horizontal, int vertical) {
    GetCanvasScrollBar(0).SetRange(horizontal);
    GetCanvasScrollBar(1).SetRange(vertical);
}

void CQB_VemoWorkspaceDialog::SetScrollPosition(int horizontal, int vertical) {
    GetCanvasScrollBar(0).SetPos(horizontal < 0 ? 0 : horizontal, true);
    GetCanvasScrollBar(1).SetPos(vertical < 0 ? 0 : vertical, true);
    RefreshCanvas();
}

void CQB_VemoWorkspaceDialog::forget_preview_objects() {
    for (CQB_VemoCutObjectProcessor* processor :
         {&canvas_.previewCutObjects, &canvas_.previewPrintObjects}) {
        // The sources' links to the results are undone before the results go.
        processor->ClearTemporaryObjects();
        processor->ClearCropResults();
        processor->ClearDashObjects();
        processor->ClearProcessedCopies();
        processor->sources.clear();
        processor->outputs.clear();
        processor->print_images.clear();
        processor->parked_objects.clear();
    }
}

void CQB_VemoWorkspaceDialog::render_cut_preview(std::uint32_t flags) {
    CQB_VemoDocument* document = GetCurrentDocument();
    forget_preview_objects();
    CQB_VemoCutObjectProcessor& cut = canvas_.previewCutObjects;
    if (document && document->current_page) {
        cut.SetSourceObjects(tarnix::ui::CollectPreviewSources(document->current_page));
        CQB_VemoCutObjectProcessorOptions options;
        options.left = document->cut_left;
        options.right = document->cut_right;
        options.top = document->cut_top;
        options.bottom = document->cut_bottom;
        if (document->orientation == CQB_VemoDocument::kVertical) {
            std::swap(options.left, options.top);
            std::swap(options.right, options.bottom);
        }
        const CQB_AppSettings& settings = GetAppSettings();
        options.simplify = settings.auto_simplify ? 1 : 0;
        options.simplify_threshold = settings.auto_simplify_thresh / 100.0;
        cut.Process(options);
    }
    canvas_.RenderPreview(&cut, &canvas_.previewPrintObjects, flags);
}

void CQB_VemoWorkspaceDialog::ShowCutPreview(bool fill) {
    CQB_VemoDocument* document = GetCurrentDocument();
    if (!document || !document->current_page) {
        return;
    }
    HCURSOR kept = SetCursor(LoadCursorW(HINSTANCE(), IDC_WAIT));
    // Marks only with a cutter whose model has a registration-mark layout.
    render_cut_preview(tarnix::ui::PreviewModeFor(GetActiveCutterSettings() != nullptr, fill));
    SetCursor(kept);
}

bool CQB_VemoWorkspaceDialog::OnPreview(bool show_nodes) {
    HCURSOR kept = SetCursor(LoadCursorW(HINSTANCE(), IDC_WAIT));
    CQB_VemoDocument* document = GetCurrentDocument();
    CQB_VemoPage* page = CurrentPageOf(document);
    CQB_VemoRegMarksBase* cutter_settings = GetActiveCutterSettings();
    if (cutter_settings && page) {
        cutter_settings->BuildMarks(*document, *page);
    }
    const std::uint32_t mode = tarnix::ui::PreviewModeFor(cutter_settings != nullptr, show_nodes);
    EnterPreviewMode(false);
    render_cut_preview(mode);
    SetCursor(kept);
    return true;
}

void CQB_VemoWorkspaceDialog::ClosePreview(int) {
    forget_preview_objects();
    canvas_.previewMode = 0;
    canvas_.Redraw(0);
}

void CQB_VemoWorkspaceDialog::LeavePreviewMode(bool destroy_window) {
    CQB_VemoWorkspaceUI::LeavePreviewMode(destroy_window);
    forget_preview_objects();
}

void CQB_VemoWorkspaceDialog::EnablePreviewBars(bool enable) {
    for (const CQB_VemoWorkspaceBar* bar :
         {tool_options_bar_.get(), tool_palette_.get(), quick_bar_.get()}) {
        if (bar != nullptr && bar->GetBarWindow()) {
            EnableWindow(bar->GetBarWindow(), enable ? TRUE : FALSE);
        }
    }
    if (prop_side_bar_.GetHwnd()) {
        EnableWindow(prop_side_bar_.GetHwnd(), enable ? TRUE : FALSE);
    }
    CQB_VemoWorkspaceUI::EnablePreviewBars(enable);
}

void CQB_VemoWorkspaceDialog::ShowHint(int hint_id) {
    shown_hint_ = hint_id;
    if (auto* hints = dynamic_cast<CQB_VemoPropertiesSectionUI4Hints*>(
            properties_panel_.Section(CQB_VemoPropertiesUI4::kHints))) {
        hints->ShowHint(static_cast<std::uint32_t>(hint_id), false);
    }
}

void CQB_VemoWorkspaceDialog::ShowToolOptionsPage(int page) {
    options_page_ = page;
    if (tool_options_bar_) {
        tool_options_bar_->ShowToolOptions(page);
    }
}

void CQB_VemoWorkspaceDialog::EnableQuickBarCommand(unsigned command, bool enable) {
    if (quick_bar_) {
        quick_bar_->EnableCommand(command, enable);
    }
}

CQB_VemoFooterUI* CQB_VemoWorkspaceDialog::GetFooter() {
    auto* bar = dynamic_cast<CQB_VemoToolOptionsBar*>(tool_options_bar_.get());
    return bar ? &bar->GetFooter() : nullptr;
}

void CQB_VemoWorkspaceDialog::RefreshToolOptionsForSelection() {
    if (tool_options_bar_) {
        tool_options_bar_->ToolSelectionChanged(CurrentSelectionOf(GetCurrentDocument()));
    }
}

void CQB_VemoWorkspaceDialog::show_text_entry() {
    if (GetAppSettings().auto_prop_tabs && side_bar_entry_ != kTextEntry) {
        side_bar_entry_ = kTextEntry;
        prop_side_bar_.ShowTextEntry(true);
        prop_side_bar_.Repaint();
    }
}

void CQB_VemoWorkspaceDialog::SelectTool(int tool_id, bool fit) {
    CQB_VemoDocument* document = GetCurrentDocument();
    if (!document) {
        return;
    }
    document->tool_data.tool_kind = tool_id;
    if (tool_palette_) {
        tool_palette_->HighlightTool(tool_id);
    }
    canvas_.SetTool(tool_id, true);
    const tarnix::ui::ToolRow* row = tarnix::ui::find_tool_row(tool_id);
    // A tool with neither a hint nor an options page shows nothing of its own.
    if (!row || (row->hint == 0 && row->options_page == 0)) {
        return;
    }
    show_tool_name(tool_id, row->status);
    if (tool_id == 0) {
        OnSelectionChanged(CurrentSelectionOf(document), 0);
    }
    if (row->hint != 0) {
        ShowHint(row->hint);
    }
    if (row->options_page != 0) {
        ShowToolOptionsPage(row->options_page);
    }
    if (row->text_tool) {
        show_text_entry();
    }
    if (tool_id == 8 && fit) {
        OnFitToWindow(0);
    }
}

void CQB_VemoWorkspaceDialog::show_tool_name(int tool_id, unsigned status) {
    // A tool without a status text of its own is named as the palette names it: the text of
    // the tool before would otherwise stay until the pointer reaches the canvas.
    const unsigned text = status != 0 ? status
                                      : static_cast<unsigned>(tarnix::ui::ToolNameString(tool_id));
    if (text != 0) {
        SetStatusText(CQB_WString(text).c_str());
    }
}

bool CQB_VemoWorkspaceDialog5::BindControls() {
    const HWND window = GetHwnd();
    bound_items_.clear();
    auto bind = [&](CQB_Control* control, int item) {
        if (control->AttachToDialogItem(item, window, kDialogId)) {
            AddControl(control);
            bound_items_.push_back(item);
        }
    };
    CQB_ControlScrollBar2& horizontal = GetCanvasScrollBar(0);
    CQB_ControlScrollBar2& vertical = GetCanvasScrollBar(1);
    // The entries get their sections before the side bar attaches and shows the first tabs.
    if (!properties_panel_.Section(CQB_VemoPropertiesUI4::kDocument)->GetHwnd()) {
        properties_panel_.CreateSections();
    }
    prop_view_.SetSideBar(&prop_side_bar_);
    bind(&prop_view_, kPropertiesViewItem);
    bind(&prop_side_bar_, kPropertiesSideBarItem);
    bind(&split_bar_, kSplitBarItem);
    bind(&page_menu_button_, kPageMenuButtonItem);
    CQB_VemoWorkspaceDialog* self = this;
    page_menu_button_.ClickEvent().UnsubscribeObject(self);
    page_menu_button_.ClickEvent().Subscribe(self, &CQB_VemoWorkspaceDialog::OnPageMenuButton);
    bind(&page_bar_, kPageBarItem);
    if (project_bar_) {
        bind(project_bar_.get(), kProjectBarItem);
    }
    bind(&horizontal, kHorizontalScrollItem);
    bind(&vertical, kVerticalScrollItem);
    bind(&canvas_, kCanvasItem);

    const int line = static_cast<int>(tarnix::geometry::display_unit_scale());
    for (CQB_ControlScrollBar2* bar : {&horizontal, &vertical}) {
        bar->SetSecondStep(10);
        bar->SetLineStep(line);
        bar->SetRange(100);
        bar->PositionEvent().UnsubscribeObject(this);
        bar->PositionEvent().Subscribe(this, &CQB_VemoWorkspaceDialog5::on_scrolled);
    }

    // The anchors start from the size the window has now.
    anchors_.Clear();
    RECT client{};
    GetClientRect(window, &client);
    anchors_.LayoutIncremental(client.right, client.bottom);
    anchors_.Add(&canvas_, false, false, true, true);
    anchors_.Add(&horizontal, false, true, true, false);
    anchors_.Add(&vertical, true, false, false, true);
    if (project_bar_) {
        anchors_.Add(project_bar_.get(), false, false, true, false);
    }
    anchors_.Add(&page_bar_, false, true, true, false);
    anchors_.Add(&page_menu_button_, true, false, false, false);
    anchors_.Add(&prop_side_bar_, true, false, false, true);
    anchors_.Add(&prop_view_, true, false, false, true);
    anchors_.Add(&split_bar_, true, false, false, true);

    if (!quick_bar_) {
        return false;
    }
    struct Bar {
        CQB_VemoWorkspaceBar* bar;
        bool move_v, grow_h, grow_v;
    };
    for (const Bar& b : {Bar{quick_bar_.get(), false, true, false},
                         Bar{tool_palette_.get(), false, false, true},
                         Bar{tool_options_bar_.get(), false, true, false},
                         Bar{status_bar_.get(), true, true, false}}) {
        if (b.bar && b.bar->CreateBarWindow(window)) {
            anchors_.AddSpacer(b.bar->GetBarWindow(), b.move_v, b.grow_h, b.grow_v);
        }
    }
    canvas_.LoadHandleIcons();
    return true;
}

void CQB_VemoWorkspaceDialog5::on_scrolled(long) {
    RefreshCanvas();
}

void CQB_VemoWorkspaceDialog5::shift(CQB_Control* control, int left, int top, int right,
                                     int bottom) {
    RECT r{};
    if (!control || !control->GetHwnd() || !control->GetRectInParent(&r)) {
        return;
    }
    control->SetRect(RECT{r.left + left, r.top + top, r.right + right, r.bottom + bottom});
}

void CQB_VemoWorkspaceDialog5::shift(CQB_VemoWorkspaceBar* bar, int left, int top, int right,
                                     int bottom) {
    RECT r{};
    if (!bar || !rect_in_parent(bar->GetBarWindow(), &r)) {
        return;
    }
    MoveWindow(bar->GetBarWindow(), r.left + left, r.top + top,
               (r.right + right) - (r.left + left), (r.bottom + bottom) - (r.top + top), TRUE);
}

void CQB_VemoWorkspaceDialog5::relayout() {
    RECT client{};
    if (GetClientRect(GetHwnd(), &client)) {
        OnSize(static_cast<unsigned>(client.right), static_cast<unsigned>(client.bottom));
    }
}

void CQB_VemoWorkspaceDialog5::rezoom(bool step) {
    CQB_VemoDocument* document = GetCurrentDocument();
    if (!document || !canvas_.GetHwnd()) {
        return;
    }
    double x = 0;
    double y = 0;
    canvas_.GetVisibleCenter(&x, &y);
    if (step) {
        canvas_.ZoomAt(document->zoom * 1.01, x, y);
    }
    canvas_.ZoomAt(document->zoom, x, y);
}

namespace {

// The bar's height from its placement, or its window rectangle when that fails.
int bar_height(CQB_VemoWorkspaceBar* bar) {
    const HWND window = bar ? bar->GetBarWindow() : HWND();
    if (!window) {
        return 0;
    }
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (GetWindowPlacement(window, &placement)) {
        return placement.rcNormalPosition.bottom - placement.rcNormalPosition.top;
    }
    RECT r{};
    GetWindowRect(window, &r);
    return r.bottom - r.top;
}

bool bar_visible(CQB_VemoWorkspaceBar* bar) {
    const HWND window = bar ? bar->GetBarWindow() : HWND();
    return window && IsWindowVisible(window);
}

// Shows or hides the bar; answers how far the panels below it move: its height when it was
// hidden, minus its height when shown, so a show undoes a hide.
int show_bar(CQB_VemoWorkspaceBar* bar, bool show) {
    const HWND window = bar ? bar->GetBarWindow() : HWND();
    const int h = bar_height(bar);
    if (window) {
        ShowWindow(window, show ? SW_SHOW : SW_HIDE);
    }
    return show ? -h : h;
}

void set_view_item(HMENU view, unsigned item, unsigned string_id) {
    if (view) {
        CQB_Menu menu(view);
        menu.SetItemTextFromResource(string_id, item);
    }
}

}  // namespace

void CQB_VemoWorkspaceDialog5::ShowToolbar(bool show) {
    const int h = show_bar(quick_bar_.get(), show);
    set_view_item(GetViewMenuHandle(), kToolbarItem, show ? 1157 : 1159);
    shift(tool_options_bar_.get(), 0, -h, 0, -h);
    if (tool_options_bar_ && tool_options_bar_->GetBarWindow()) {
        InvalidateRect(tool_options_bar_->GetBarWindow(), nullptr, TRUE);
    }
    shift(project_bar_.get(), 0, -h, 0, -h);
    shift(tool_palette_.get(), 0, -h, 0, 0);
    for (CQB_Control* control : full_height_panels()) {
        shift(control, 0, -h, 0, 0);
    }
    relayout();
    rezoom(true);
}

void CQB_VemoWorkspaceDialog5::ToggleToolbar() {
    ShowToolbar(!bar_visible(quick_bar_.get()));
}

void CQB_VemoWorkspaceDialog5::ShowStatusBar(bool show) {
    const int h = show_bar(status_bar_.get(), show);
    set_view_item(GetViewMenuHandle(), kStatusBarItem, show ? 1156 : 1158);
    shift(tool_palette_.get(), 0, 0, 0, h);
    for (CQB_Control* control : full_height_panels()) {
        shift(control, 0, 0, 0, h);
    }
    shift(&page_bar_, 0, h, 0, h);
    shift(&GetCanvasScrollBar(0), 0, h, 0, h);
    relayout();
    rezoom(false);
}

std::array<CQB_Control*, 5> CQB_VemoWorkspaceDialog5::full_height_panels() {
    return {&prop_side_bar_, &prop_view_, &split_bar_, &canvas_, &GetCanvasScrollBar(1)};
}

void CQB_VemoWorkspaceDialog5::ToggleStatusBar() {
    ShowStatusBar(!bar_visible(status_bar_.get()));
}

void CQB_VemoWorkspaceDialog5::ApplyToolSizeFactor(double scale) {
    RECT before{};
    if (!tool_palette_ || !rect_in_parent(tool_palette_->GetBarWindow(), &before)) {
        return;
    }
    tool_palette_->SetToolScale(scale);
    RECT after{};
    rect_in_parent(tool_palette_->GetBarWindow(), &after);
    const int d = (after.right - after.left) - (before.right - before.left);
    if (d == 0) {
        return;
    }
    for (CQB_Control* control :
         {static_cast<CQB_Control*>(&canvas_), static_cast<CQB_Control*>(&GetCanvasScrollBar(0)),
          project_bar_.get(), static_cast<CQB_Control*>(&page_bar_)}) {
        shift(control, d, 0, 0, 0);
    }
    rezoom(true);
}

void CQB_VemoWorkspaceDialog5::SetCanvasScrollPosition(int x, int y) {
    canvas_.scrollX = x;
    canvas_.scrollY = y;
    // A new view moves the mat, its grid and the material area as well as the design.
    if (canvas_.GetHwnd()) {
        canvas_.Refresh();
    }
}

bool CQB_VemoWorkspaceDialog::SetLanguage(unsigned command_id) {
    std::wstring code;
    if (!tarnix::ui::LanguageCodeOfCommand(command_id, tarnix::ui::UserLocaleName(), code)) {
        return false;
    }
    CQB_WString wide;
    wide.Set(code.c_str());
    if (LoadLanguageLibrary(wide)) {
        GetAppSettings().lang_code = wide;
        CQB_MessageBox::ShowRes(new CQB_MessageBox(GetHwnd(), MB_OK),
                                tarnix::ui::kRestartCaptionString, tarnix::ui::kRestartTextString);
    }
    return true;
}

CQB_VemoWorkspaceDialog5::CQB_VemoWorkspaceDialog5(CQB_VemoDataList* documents,
                                                   CQB_VemoWorkspaceParts& parts)
    : CQB_VemoWorkspaceDialog(documents, parts) {
    tarnix::ui::RegisterWindow5Commands(commands_, *this);
}
