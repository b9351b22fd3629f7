// The properties panel, the section base and the floating section window.
#include "ui/panels/properties/properties_panel.h"

#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/page/selection_list.h"
#include "framework/controls/control_class.h"
#include "framework/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/win/common_controls.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "ui/panels/bars/panel_bars.h"
#include "ui/panels/properties/appearance_section.h"
#include "ui/panels/properties/document_section.h"
#include "ui/panels/properties/layers_control.h"
#include "ui/panels/properties/layers_header.h"
#include "ui/panels/properties/pos_size_section.h"
#include "ui/panels/properties/prop_side_bar.h"
#include "ui/panels/properties/style_section.h"
#include "ui/panels/properties/text_section.h"
#include "ui/panels/properties/web_sections.h"

using namespace ::win;

const CQB_VemoPropertiesSectionUI4::Traits CQB_VemoPropertiesSectionUI4PosSize::kTraits = {
    CQB_VemoPropSideBarUI_Entry::kPosSize, 772, 5000, 270};
const CQB_VemoPropertiesSectionUI4::Traits CQB_VemoPropertiesSectionUI4Layers::kTraits = {
    CQB_VemoPropSideBarUI_Entry::kLayers, 771, 5008, 100};

namespace {

constexpr const wchar_t* kContainerClassName = L"WNDCLASS_CONTROLVEMOPROPVIEWCONTAINERVIEW";

// Neither window paints a background of its own: the view draws the headers, the sections
// cover the content windows.
LRESULT view_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* view = tarnix::framework::control_of<CQB_VemoPropertiesParentView>(hwnd);
    if (!view) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    const int x = static_cast<short>(lparam & 0xFFFF);
    const int y = static_cast<short>((lparam >> 16) & 0xFFFF);
    switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            view->Paint(dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_VSCROLL:
            view->OnVScroll(handle_cast<HWND>(lparam), wparam);
            return 0;
        case WM_LBUTTONDOWN:
            view->OnHeaderClick(x, y);
            return 0;
        case WM_LBUTTONDBLCLK:
            view->OnHeaderDoubleClick(y);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wparam, lparam);
    }
}

// Destroys and forgets the control a view keeps for a group.
template <class Map>
void destroy_kept(Map& controls, const CQB_VemoPropContainerView& group) {
    auto found = controls.find(&group);
    if (found == controls.end()) {
        return;
    }
    HWND window = found->second->GetHwnd();
    found->second->DetachWindow();
    DestroyWindow(window);
    controls.erase(found);
}

// The edition information section's header.
constexpr const wchar_t* kEditionCaption = L"TARNIX";
// The headers' 16 x 16 float/dock marks.
constexpr int kFloatingMarkIcon = 957;
constexpr int kDockedMarkIcon = 956;

void register_container_class() {
    static bool registered = false;
    tarnix::framework::ControlClass cls;
    cls.name = kContainerClassName;
    cls.proc = &DefWindowProcW;
    static HBRUSH menu_brush = CreateSolidBrush(GetSysColor(COLOR_MENU));
    cls.background = menu_brush;
    cls.module = tarnix::platform::program_module();
    tarnix::framework::register_control_class(cls, &registered);
}

std::unique_ptr<CQB_VemoPropertiesSectionUI4> build_section(CQB_VemoPropertiesUI4::Slot slot,
                                                            CQB_VemoPropertiesUI4* panel) {
    using Panel = CQB_VemoPropertiesUI4;
    switch (slot) {
        case Panel::kInfo:
            return std::make_unique<CQB_VemoPropertiesSectionUI4TarnixInfo>(panel);
        case Panel::kDocument:
            return std::make_unique<CQB_VemoPropertiesSectionUI4Document>(panel);
        case Panel::kText:
            return std::make_unique<CQB_VemoPropertiesSectionUI4Text>(panel);
        case Panel::kAppearance:
            return std::make_unique<CQB_VemoPropertiesSectionUI4Appearance>(panel);
        case Panel::kStyle:
            return std::make_unique<CQB_VemoPropertiesSectionUI4Style>(panel);
        case Panel::kPosSize:
            return std::make_unique<CQB_VemoPropertiesSectionUI4PosSize>(panel);
        case Panel::kHints:
            return std::make_unique<CQB_VemoPropertiesSectionUI4Hints>(panel);
        case Panel::kLayers:
            return std::make_unique<CQB_VemoPropertiesSectionUI4Layers>(panel);
        case Panel::kCount:
            break;
    }
    return nullptr;
}

// The five sections that follow the document: refreshed, and told of units and cutters.
constexpr CQB_VemoPropertiesUI4::Slot kDocumentSections[] = {
    CQB_VemoPropertiesUI4::kDocument, CQB_VemoPropertiesUI4::kText,
    CQB_VemoPropertiesUI4::kAppearance, CQB_VemoPropertiesUI4::kStyle,
    CQB_VemoPropertiesUI4::kPosSize};

}  // namespace

// ---- parent view

CQB_VemoPropertiesParentView::CQB_VemoPropertiesParentView(CQB_Dialog* workspace,
                                                           CQB_VemoPropGroupList* list)
    : list_(list), workspace_(workspace) {
    RegisterWindowClass();
}

CQB_VemoPropertiesParentView::~CQB_VemoPropertiesParentView() {
    if (list_ && list_->host == this) {
        list_->host = nullptr;
    }
    for (HBRUSH brush : {upper_brush_, lower_brush_}) {
        if (brush) {
            DeleteObject(brush);
        }
    }
    for (HICON icon : {floating_mark_, docked_mark_}) {
        if (icon) {
            DestroyIcon(icon);
        }
    }
}

void CQB_VemoPropertiesParentView::RegisterWindowClass() {
    static bool registered = false;
    tarnix::framework::ControlClass cls;
    cls.name = kClassName;
    cls.proc = &view_proc;
    cls.background = tarnix::framework::black_control_brush();
    cls.module = tarnix::platform::program_module();
    tarnix::framework::register_control_class(cls, &registered);
}

bool CQB_VemoPropertiesParentView::OnAttached() {
    HWND hwnd = GetHwnd();
    SetWindowLongPtrW(hwnd, GWL_STYLE, GetWindowLongPtrW(hwnd, GWL_STYLE) | WS_CLIPCHILDREN);
    bind_user_data();
    if (list_) {
        list_->host = this;
    }
    if (!floating_mark_) {
        floating_mark_ = tarnix::framework::program_icon(kFloatingMarkIcon);
        docked_mark_ = tarnix::framework::program_icon(kDockedMarkIcon);
    }
    if (!upper_brush_) {
        upper_brush_ = CreateSolidBrush(0xFBE9D2);
        lower_brush_ = CreateSolidBrush(0xFBCAB2);
        caption_font_.SetFaceName(L"Arial");
        caption_font_.SetSize(11);
    }
    return true;
}

void CQB_VemoPropertiesParentView::Paint(HDC dc) {
    int width = 0;
    int height = 0;
    tarnix::framework::client_size(GetHwnd(), &width, &height);
    const RECT client{0, 0, width, height};
    FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
    if (!list_) {
        return;
    }
    const HGDIOBJ replaced = caption_font_.font ? SelectObject(dc, caption_font_.font) : HGDIOBJ();
    SetBkMode(dc, TRANSPARENT);
    for (const auto& group : list_->groups) {
        const int top = group->top;
        const RECT upper{0, top, width, top + 11};
        const RECT lower{0, top + 11, width, top + 22};
        FillRect(dc, &upper, upper_brush_);
        FillRect(dc, &lower, lower_brush_);
        const CQB_VemoPropSideBarUI_Entry* entry = group->active;
        if (!entry) {
            continue;
        }
        CQB_WString caption;
        const unsigned id = CQB_VemoPropGroupList::HeaderCaptionId(entry->kind);
        if (id) {
            caption.LoadResource(id);
        }
        RECT text{8, top, width, top + 22};
        DrawTextW(dc, id ? caption.c_str() : kEditionCaption, -1, &text,
                  DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        if (HICON mark = entry->IsFloating() ? floating_mark_ : docked_mark_) {
            DrawIconEx(dc, width - 24, top + 3, mark, 16, 16, 0, HBRUSH(), DI_NORMAL);
        }
    }
    if (replaced) {
        SelectObject(dc, replaced);
    }
}

bool CQB_VemoPropertiesParentView::OnHeaderClick(int x, int y) {
    return list_ ? list_->OnHeaderClick(x, y, HostClientWidth()) : false;
}

bool CQB_VemoPropertiesParentView::OnHeaderDoubleClick(int y) {
    return list_ ? list_->OnHeaderDoubleClick(y) : false;
}

void CQB_VemoPropertiesParentView::MoveToRect(int left, int top, int right, int bottom) {
    if (HWND hwnd = GetHwnd()) {
        SetWindowPos(hwnd, HWND(), left, top, right - left, bottom - top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    if (list_) {
        list_->FitWidth();
    }
}

int CQB_VemoPropertiesParentView::SideBarClientHeight() const {
    int width = 0;
    int height = 0;
    tarnix::framework::client_size(GetHwnd(), &width, &height);
    return height;
}

int CQB_VemoPropertiesParentView::HostClientWidth() const {
    int width = 0;
    int height = 0;
    tarnix::framework::client_size(GetHwnd(), &width, &height);
    return width;
}

bool CQB_VemoPropertiesParentView::CreateGroupWindows(CQB_VemoPropContainerView& group) {
    HWND parent = GetHwnd();
    if (!parent) {
        return false;
    }
    register_container_class();
    const int width = HostClientWidth();
    const int top = group.top + group.header_height;
    group.content_window =
        CreateWindowExW(0, kContainerClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0,
                        top, width > 20 ? width - 20 : 0, group.height, parent, HMENU(),
                        tarnix::platform::program_module(), nullptr);
    if (!group.content_window) {
        return false;
    }
    // Ids of the side bar's own scroll bars, clear of the dialogs' item ids.
    static int next_scroll_bar_id = 0x7000;
    auto bar = std::make_unique<CQB_ControlScrollBar>();
    const CQB_Rect rect{width - 20, top, width, group.top + group.height};
    if (bar->CreateVertical(parent, next_scroll_bar_id++, rect)) {
        CQB_VemoPropContainerView* target = &group;
        bar->PositionEvent().Subscribe(
            [target](long position) { target->ScrollTo(static_cast<int>(position)); });
        ShowWindow(bar->GetHwnd(), SW_SHOW);
        scroll_bars_[&group] = std::move(bar);
    }
    if (side_bar_ && list_ && !list_->floating) {
        auto split = std::make_unique<CQB_VemoControlPropertiesGroupSplitBar>(side_bar_, &group);
        const int bottom = group.top + group.height;
        if (split->Create(CQB_Rect{0, bottom - group.footer_height, width, bottom}, parent)) {
            split_bars_[&group] = std::move(split);
        }
    }
    return true;
}

void CQB_VemoPropertiesParentView::RepaintSideBar() {
    if (side_bar_) {
        side_bar_->Repaint();
    }
}

void CQB_VemoPropertiesParentView::InvalidatePanelView() {
    if (GetHwnd()) {
        InvalidateRect(GetHwnd(), nullptr, FALSE);
    }
}

void CQB_VemoPropertiesParentView::InvalidateGroupWindows(CQB_VemoPropContainerView& group) {
    if (CQB_VemoControlPropertiesGroupSplitBar* split = SplitBarOf(group)) {
        InvalidateRect(split->GetHwnd(), nullptr, TRUE);
    }
    if (group.content_window) {
        InvalidateRect(group.content_window, nullptr, TRUE);
    }
}

CQB_VemoControlPropertiesGroupSplitBar* CQB_VemoPropertiesParentView::SplitBarOf(
    const CQB_VemoPropContainerView& group) const {
    auto found = split_bars_.find(&group);
    return found == split_bars_.end() ? nullptr : found->second.get();
}

void CQB_VemoPropertiesParentView::DestroyGroupWindows(CQB_VemoPropContainerView& group) {
    destroy_kept(scroll_bars_, group);
    destroy_kept(split_bars_, group);
    if (group.content_window) {
        DestroyWindow(group.content_window);
        group.content_window = HWND();
    }
}

void CQB_VemoPropertiesParentView::PlaceGroupWindows(CQB_VemoPropContainerView& group) {
    const CQB_VemoPropRect& r = group.content_rect;
    if (group.content_window) {
        SetWindowPos(group.content_window, HWND(), r.left, r.top, r.Width(), r.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (CQB_ControlScrollBar* bar = ScrollBarOf(group)) {
        const CQB_VemoPropRect& s = group.scroll_rect;
        SetWindowPos(bar->GetHwnd(), HWND(), s.left, s.top, s.Width(), s.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        bar->SetRange(group.scroll_range);
        ShowWindow(bar->GetHwnd(), group.scroll_bar_shown && s.Width() > 0 ? SW_SHOW : SW_HIDE);
    }
    if (CQB_VemoControlPropertiesGroupSplitBar* split = SplitBarOf(group)) {
        const int bottom = group.top + group.height;
        SetWindowPos(split->GetHwnd(), HWND(), 0, bottom - group.footer_height, HostClientWidth(),
                     group.footer_height, SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(split->GetHwnd(), group.split_bar_enabled ? SW_SHOW : SW_HIDE);
    }
}

bool CQB_VemoPropertiesParentView::OnVScroll(HWND bar, WPARAM wparam) {
    for (const auto& [group, own] : scroll_bars_) {
        if (own->GetHwnd() == bar) {
            return own->HandleScrollMessage(WM_VSCROLL, wparam);
        }
    }
    // Another scroll bar that carries a control moves itself.
    CQB_Control* control = bar ? CQB_Control::FromHandle(bar) : nullptr;
    return control && control->HandleScrollMessage(WM_VSCROLL, wparam);
}

CQB_ControlScrollBar* CQB_VemoPropertiesParentView::ScrollBarOf(
    const CQB_VemoPropContainerView& group) const {
    auto found = scroll_bars_.find(&group);
    return found == scroll_bars_.end() ? nullptr : found->second.get();
}

// ---- section window

CQB_VemoPropertiesSectionWindow4::CQB_VemoPropertiesSectionWindow4(CQB_VemoPropertiesUI4* panel,
                                                                   CQB_VemoPropGroupList* list)
    : view_(panel ? panel->GetWorkspace() : nullptr, list), panel_(panel) {
    if (list) {
        list->host = &view_;
    }
}

CQB_VemoPropertiesSectionWindow4::~CQB_VemoPropertiesSectionWindow4() {
    view_.DetachWindow();
    DestroyOwnWindow();
}

bool CQB_VemoPropertiesSectionWindow4::AttachView() {
    view_.AttachToDialogItem(kViewItem, GetHwnd(), DialogNumber());
    AddControl(&view_);
    return true;
}

bool CQB_VemoPropertiesSectionWindow4::OnInitDialog() {
    AttachView();
    height_ = GetHeight();
    return true;
}

bool CQB_VemoPropertiesSectionWindow4::OnSize(unsigned width, unsigned height) {
    CQB_VemoPropGroupList* list = view_.GetGroupList();
    CQB_VemoPropContainerView* group = list ? list->LastGroup() : nullptr;
    view_.MoveToRect(0, 0, static_cast<int>(width), static_cast<int>(height));
    if (group) {
        list->ResizeGroup(group, static_cast<int>(height) - group->top, 0);
    }
    return false;
}

// The window is only hidden: the section stays floating, and its tab shows it again.
bool CQB_VemoPropertiesSectionWindow4::OnClose() {
    CQB_VemoPropGroupList* list = view_.GetGroupList();
    CQB_VemoPropContainerView* group = list ? list->LastGroup() : nullptr;
    if (group && !group->entries.empty()) {
        group->entries.front()->SetHighlight(false);
        if (CQB_VemoPropContainerView* docked = group->entries.front()->docked_group) {
            docked->list->Repaint();
        }
    }
    if (!IsRunningModally()) {
        ShowWindow(GetHwnd(), SW_HIDE);
    }
    return true;
}

// ---- section base

CQB_VemoPropertiesSectionUI4::CQB_VemoPropertiesSectionUI4(CQB_VemoPropertiesUI4* panel,
                                                           const Traits& traits)
    : traits_(traits), height_(traits.height), panel_(panel) {
    CQB_VemoPropSideBarLinks* side_bar = panel ? panel->GetSideBar() : nullptr;
    CQB_VemoPropGroupList* list = side_bar ? side_bar->FloatingList(traits.kind) : nullptr;
    section_window_ = std::make_unique<CQB_VemoPropertiesSectionWindow4>(panel, list);
}

CQB_VemoPropertiesSectionUI4::~CQB_VemoPropertiesSectionUI4() {
    section_window_.reset();
    if (tooltip_window_) {
        SendMessageW(tooltip_window_, TTM_ACTIVATE, FALSE, 0);
        DestroyWindow(tooltip_window_);
    }
}

bool CQB_VemoPropertiesSectionUI4::OnInitDialog() {
    natural_height_ = ClientHeight();
    AttachControls();
    InitControls();
    height_ = GetHeight();
    return true;
}

CQB_VemoSelectionList* CQB_VemoPropertiesSectionUI4::selection_in(CQB_VemoDocument* document) {
    return CurrentSelectionOf(document);
}

void CQB_VemoPropertiesSectionUI4::wire_box_edits(CQB_ControlEditBox& box) {
    box.SetNavigation(0x1000u, this, [] {});
    box.EditEvent().UnsubscribeObject(this);
    box.EditEvent().Subscribe(this, &CQB_VemoPropertiesSectionUI4::on_box_edited);
}

bool CQB_VemoPropertiesSectionUI4::choice_changed(const MSG* msg) {
    return !msg || HIWORD(static_cast<std::uintptr_t>(msg->wParam)) == CBN_SELCHANGE;
}

void CQB_VemoPropertiesSectionUI4::set_up_number_box(CQB_ControlEditBox& box, int filter,
                                                    double minimum, double maximum, double step,
                                                    int decimals) {
    if (!box.GetHwnd()) {
        return;
    }
    box.SetInputFilter(filter);
    box.AttachSpin(minimum, maximum, step);
    box.SetSpinDecimals(decimals);
    wire_box_edits(box);
}

void CQB_VemoPropertiesSectionUI4::on_box_edited(CQB_ControlEditBox* box) {
    if (box && box->GetHwnd()) {
        OnControlNotify(0, box->GetHwnd());
    }
}

void CQB_VemoPropertiesSectionUI4::SetFocusWindow(HWND window) {
    if (window != focus_window_) {
        OnControlNotify(static_cast<std::uintptr_t>(window.value), focus_window_);
        focus_window_ = window;
    }
}

void CQB_VemoPropertiesSectionUI4::PlaceIn(CQB_VemoPropContainerView& group) {
    HWND hwnd = GetHwnd();
    if (!hwnd) {
        return;
    }
    if (group.content_window) {
        SetParent(hwnd, group.content_window);
    }
    EnableWindow(hwnd, TRUE);
    ShowWindow(hwnd, SW_SHOW);
    OnShow();
}

void CQB_VemoPropertiesSectionUI4::Park() {
    HWND hwnd = GetHwnd();
    if (!hwnd) {
        return;
    }
    EnableWindow(hwnd, FALSE);
    ShowWindow(hwnd, SW_HIDE);
    SetParent(hwnd, HWND_MESSAGE);
    OnHide();
}

void CQB_VemoPropertiesSectionUI4::SizeTo(int width, int height) {
    if (HWND hwnd = GetHwnd()) {
        SetWindowPos(hwnd, HWND(), 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    OnSize(static_cast<unsigned>(width), static_cast<unsigned>(height));
}

int CQB_VemoPropertiesSectionUI4::ClientHeight() const {
    int width = 0;
    int height = 0;
    tarnix::framework::client_size(GetHwnd(), &width, &height);
    return height;
}

void CQB_VemoPropertiesSectionUI4::ScrollTo(int position) {
    if (HWND hwnd = GetHwnd()) {
        SetWindowPos(hwnd, HWND(), 0, -position, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

bool CQB_VemoPropertiesSectionUI4::CreateSectionWindow() {
    if (!section_window_) {
        return false;
    }
    CQB_Dialog* workspace = panel_ ? panel_->GetWorkspace() : nullptr;
    return section_window_->CreateModeless(
        nullptr, MAKEINTRESOURCEW(CQB_VemoPropertiesSectionWindow4::kDialogId),
        workspace ? workspace->GetHwnd() : HWND(), CQB_VemoPropertiesSectionWindow4::kDialogNumber);
}

bool CQB_VemoPropertiesSectionUI4::SectionWindowVisible() const {
    return section_window_ && section_window_->GetHwnd() &&
           IsWindowVisible(section_window_->GetHwnd());
}

bool CQB_VemoPropertiesSectionUI4::SectionWindowModal() const {
    return section_window_ && section_window_->IsRunningModally();
}

void CQB_VemoPropertiesSectionUI4::ShowSectionWindow() {
    if (section_window_ && section_window_->GetHwnd()) {
        ShowWindow(section_window_->GetHwnd(), SW_SHOW);
        BringWindowToTop(section_window_->GetHwnd());
    }
}

void CQB_VemoPropertiesSectionUI4::HideSectionWindow() {
    if (section_window_ && section_window_->GetHwnd()) {
        ShowWindow(section_window_->GetHwnd(), SW_HIDE);
    }
}

void CQB_VemoPropertiesSectionUI4::InvalidateSection() {
    if (GetHwnd()) {
        InvalidateRect(GetHwnd(), nullptr, TRUE);
    }
}

void CQB_VemoPropertiesSectionUI4::SizeSectionWindow() {
    if (!section_window_ || !section_window_->GetHwnd()) {
        return;
    }
    RECT client{};
    GetClientRect(section_window_->GetHwnd(), &client);
    section_window_->OnSize(static_cast<unsigned>(client.right - client.left),
                            static_cast<unsigned>(client.bottom - client.top));
}

// ---- panel

CQB_VemoPropertiesUI4::CQB_VemoPropertiesUI4(CQB_Dialog* workspace,
                                             CQB_VemoPropSideBarLinks* side_bar,
                                             const SectionFactory& factory)
    : workspace_(workspace), side_bar_(side_bar) {
    for (int slot = 0; slot < kCount; ++slot) {
        sections_[slot] = factory ? factory(Slot(slot), this) : build_section(Slot(slot), this);
    }
}

std::unique_ptr<CQB_VemoPropertiesSectionUI4> CQB_VemoPropertiesUI4::BuildSection(
    Slot slot, CQB_VemoPropertiesUI4* panel) {
    return build_section(slot, panel);
}

CQB_VemoPropertiesUI4::~CQB_VemoPropertiesUI4() {
    for (auto& section : sections_) {
        section.reset();
    }
}

void CQB_VemoPropertiesUI4::NotifyUnitsChanged() {
    for (Slot slot : kDocumentSections) {
        if (sections_[slot]) {
            sections_[slot]->OnUnitsChanged();
        }
    }
}

void CQB_VemoPropertiesUI4::NotifyCutterChanged() {
    for (Slot slot : kDocumentSections) {
        if (sections_[slot]) {
            sections_[slot]->OnCutterChanged();
        }
    }
}

void CQB_VemoPropertiesUI4::RefreshAll() {
    for (Slot slot : kDocumentSections) {
        if (sections_[slot]) {
            sections_[slot]->Refresh(nullptr);
        }
    }
}

void CQB_VemoPropertiesUI4::ShowTextSection(bool show) {
    if (side_bar_) {
        side_bar_->ShowTextEntry(show);
    }
}

bool CQB_VemoPropertiesUI4::CreateSections() {
    // The Layers section's resource names these classes whichever section class is made from it.
    CQB_VemoControlLayerHeader::RegisterWindowClass();
    CQB_VemoControlLayers::RegisterWindowClass();
    // Parked under the message-only window until a group shows them.
    for (auto& section : sections_) {
        if (!section) {
            continue;
        }
        const CQB_VemoPropertiesSectionUI4::Traits& traits = section->GetTraits();
        section->CreateModelessChild(nullptr, MAKEINTRESOURCEW(traits.dialog_id), HWND(), nullptr,
                                     workspace_, traits.dialog_number, false);
    }
    for (auto& section : sections_) {
        if (!section || !side_bar_) {
            continue;
        }
        if (CQB_VemoPropSideBarUI_Entry* entry =
                side_bar_->EntryOfKind(section->GetTraits().kind)) {
            entry->SetSection(section.get());
        }
    }
    return true;
}

bool CQB_VemoPropertiesUI4::EnableAll(bool enable) {
    for (int slot = 0; slot < kCount; ++slot) {
        if (slot == kHints || !sections_[slot] || !sections_[slot]->GetHwnd()) {
            continue;
        }
        EnableWindow(sections_[slot]->GetHwnd(), enable ? TRUE : FALSE);
    }
    return true;
}
