// The tool options bar: its sections' life, which one shows, and the rules every section follows.
#include "ui/panels/tooloptions/footer.h"

#include "core/settings/app_settings.h"
#include "document/doc/document.h"
#include "framework/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "ui/panels/tooloptions/footer_sections.h"
#include "ui/panels/tooloptions/tool_sections.h"

using namespace ::win;

// ---- the section base -------------------------------------------------------------------------

CQB_VemoFooterSectionUI::CQB_VemoFooterSectionUI(CQB_VemoFooterUI* bar) : bar_(bar) {
    brush_ = CreateSolidBrush(kBackground);
    SetBackgroundBrush(brush_);
}

CQB_VemoFooterSectionUI::~CQB_VemoFooterSectionUI() {
    DestroyOwnWindow();
    if (brush_) {
        DeleteObject(brush_);
    }
}

bool CQB_VemoFooterSectionUI::OnInitDialog() {
    AttachControls();
    InitControls();
    return true;
}

bool CQB_VemoFooterSectionUI::OnMessage(MSG* msg) {
    if (msg->message != WM_NEXTDLGCTL || LOWORD(static_cast<std::uintptr_t>(msg->lParam)) != 0) {
        return false;
    }
    // The focus cannot leave the only field, so no focus loss would commit it.
    const HWND focus = GetFocus();
    if (focus && IsChild(GetHwnd(), focus) &&
        GetNextDlgTabItem(GetHwnd(), focus, msg->wParam ? TRUE : FALSE) == focus) {
        OnControlNotify(0, focus);
    }
    return false;
}

bool CQB_VemoFooterSectionUI::OnPaint(MSG* msg) {
    if (msg->message != WM_PAINT) {
        return true;
    }
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(GetHwnd(), &ps);
    RECT r{};
    GetClientRect(GetHwnd(), &r);
    FillRect(dc, &r, brush_);
    HPEN light = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    HPEN dark = CreatePen(PS_SOLID, 1, RGB(50, 50, 50));
    HGDIOBJ old = SelectObject(dc, light);
    MoveToEx(dc, r.right, 0, nullptr);
    LineTo(dc, 0, 0);
    LineTo(dc, 0, r.bottom);
    SelectObject(dc, dark);
    MoveToEx(dc, 0, r.bottom - 1, nullptr);
    LineTo(dc, r.right - 1, r.bottom - 1);
    LineTo(dc, r.right - 1, 0);
    SelectObject(dc, old);
    DeleteObject(light);
    DeleteObject(dark);
    EndPaint(GetHwnd(), &ps);
    return true;
}

HBRUSH CQB_VemoFooterSectionUI::OnCtlColorStatic(HDC dc, HWND) {
    SetBkMode(dc, TRANSPARENT);
    return brush_;
}

HBRUSH CQB_VemoFooterSectionUI::OnCtlColorButton(HDC, HWND) {
    return brush_;
}

void CQB_VemoFooterSectionUI::OnEditBoxStep(CQB_ControlEditBox* box) {
    if (box && box->GetHwnd()) {
        OnControlNotify(0, box->GetHwnd());
    }
}

CQB_VemoFooterHost* CQB_VemoFooterSectionUI::host() const {
    return bar_ ? bar_->GetHost() : nullptr;
}

CQB_VemoDocument* CQB_VemoFooterSectionUI::document() const {
    CQB_VemoFooterHost* h = host();
    return h ? h->GetCurrentDocument() : nullptr;
}

void CQB_VemoFooterSectionUI::notify_tool() const {
    if (CQB_VemoFooterHost* h = host()) {
        h->NotifyToolOptionsChanged();
    }
}

void CQB_VemoFooterSectionUI::set_up_edit(CQB_ControlEditBox& box, int filter,
                                          const tarnix::ui::SpinRange& range,
                                          bool commit_on_enter) {
    if (!box.GetHwnd()) {
        return;
    }
    box.SetInputFilter(filter);
    box.AttachSpin(range.minimum, range.maximum, range.step);
    // 0x1000: Enter posts the commit and keeps the focus; otherwise it moves on.
    box.SetNavigation(commit_on_enter ? 0x1000u : 0u, this, [] {});
    box.EditEvent().UnsubscribeObject(this);
    box.EditEvent().Subscribe(this, &CQB_VemoFooterSectionUI::OnEditBoxStep);
}

void CQB_VemoFooterSectionUI::set_length_unit(CQB_ControlEditBoxMeasure& box) {
    const CQB_VemoDocument* doc = document();
    const tarnix::ui::LengthUnit unit = tarnix::ui::LengthUnitOf(doc ? doc->units : 0);
    box.SetUnit(unit.box_unit, false);
    factor_ = unit.factor;
}

void CQB_VemoFooterSectionUI::show_length(CQB_ControlEditBoxMeasure& box, double inches) {
    if (box.GetHwnd()) {
        box.SetDouble(inches * factor_, 0, 3, true);
    }
}

// ---- the bar ----------------------------------------------------------------------------------

CQB_VemoFooterUI::CQB_VemoFooterUI(CQB_VemoFooterHost* host) : host_(host) {}

// The sections go first: their windows are children of the bar's while one is shown.
CQB_VemoFooterUI::~CQB_VemoFooterUI() {
    current_ = nullptr;
    for (auto& section : sections_) {
        section.reset();
    }
    DestroyOwnWindow();
}

bool CQB_VemoFooterUI::AttachAllControls() {
    for (auto& section : sections_) {
        if (section) {
            section->AttachControls();
        }
    }
    return true;
}

bool CQB_VemoFooterUI::InitAllControls() {
    for (auto& section : sections_) {
        if (section) {
            section->InitControls();
        }
    }
    return true;
}

void CQB_VemoFooterUI::CreateSections() {
    sections_[kEmpty] = std::make_unique<CQB_VemoFooterSectionUI>(this);
    sections_[kArrowNode] = std::make_unique<CQB_VemoFooterSectionUI_ToolArrowNode>(this);
    sections_[kZoom] = std::make_unique<CQB_VemoFooterSectionUI_ToolZoom>(this);
    sections_[kRuler] = std::make_unique<CQB_VemoFooterSectionUI_ToolRuler>(this);
    sections_[kCrop] = std::make_unique<CQB_VemoFooterSectionUI_ToolCrop>(this);
    sections_[kEyeDropper] = std::make_unique<CQB_VemoFooterSectionUI_ToolEyeDropper>(this);
    sections_[kFreehand] = std::make_unique<CQB_VemoFooterSectionUI_ToolFreehand>(this);
    sections_[kBrush] = std::make_unique<CQB_VemoFooterSectionUI_ToolBrush>(this);
    sections_[kErase] = std::make_unique<CQB_VemoFooterSectionUI_ToolErase>(this);
    sections_[kStencilBridge] = std::make_unique<CQB_VemoFooterSectionUI_ToolStencilBridge>(this);
    sections_[kTextArch] = std::make_unique<CQB_VemoFooterSectionUI_ToolTextArch>(this);
    sections_[kTextPath] = std::make_unique<CQB_VemoFooterSectionUI_ToolTextPath>(this);
    sections_[kRoundRect] = std::make_unique<CQB_VemoFooterSectionUI_ToolShapeRoundRect>(this);
    sections_[kStar] = std::make_unique<CQB_VemoFooterSectionUI_ToolShapeStar>(this);
    sections_[kPolygon] = std::make_unique<CQB_VemoFooterSectionUI_ToolShapePolygon>(this);
    sections_[kSpiral] = std::make_unique<CQB_VemoFooterSectionUI_ToolShapeSpiral>(this);
}

void CQB_VemoFooterUI4::CreateSections() {
    CQB_VemoFooterUI::CreateSections();
    sections_[kArrow] = std::make_unique<CQB_VemoFooterSectionUI4_ToolArrow>(this);
    sections_[kDraw] = std::make_unique<CQB_VemoFooterSectionUI_ToolDraw>(this);
}

bool CQB_VemoFooterUI::OnInitDialog() {
    SetClassLongPtrW(GetHwnd(), GCLP_HCURSOR,
                     static_cast<LONG_PTR>(LoadCursorW(HINSTANCE(), IDC_ARROW).value));
    // The options as loaded at start may lie outside what the fields accept.
    tarnix::ui::ClampStoredOptions(GetAppSettings());
    CreateSections();
    // Window creation order; each window is made parked under the message-only window.
    static constexpr Slot kOrder[] = {kEmpty, kArrow, kArrowNode, kZoom, kDraw, kFreehand,
                                      kBrush, kErase, kRuler, kRoundRect, kPolygon, kSpiral,
                                      kStar, kCrop, kEyeDropper, kStencilBridge, kTextArch,
                                      kTextPath};
    for (Slot slot : kOrder) {
        if (CQB_VemoFooterSectionUI* section = sections_[slot].get()) {
            const int id = DialogOfSlot(slot);
            section->CreateModelessChild(nullptr, MAKEINTRESOURCEW(id), HWND(), nullptr, this,
                                         id, false);
        }
    }
    return true;
}

bool CQB_VemoFooterUI::OnCommand(int command_id, MSG* msg) {
    return host_ && host_->ForwardCommand(command_id, msg);
}

bool CQB_VemoFooterUI::OnSize(unsigned width, unsigned height) {
    if (current_ && current_->GetHwnd()) {
        SetWindowPos(current_->GetHwnd(), HWND(), 0, 0, static_cast<int>(width),
                     static_cast<int>(height), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return false;
}

bool CQB_VemoFooterUI::PlaceInWorkspace() {
    CQB_Dialog* workspace = host_ ? host_->GetFooterParent() : nullptr;
    const HWND parent = workspace ? workspace->GetHwnd() : HWND();
    if (!parent) {
        return false;
    }
    RECT place{};
    if (HWND frame = GetDlgItem(parent, kPlaceItem)) {
        GetWindowRect(frame, &place);
        MapWindowPoints(HWND(), parent, reinterpret_cast<POINT*>(&place), 2);
        DestroyWindow(frame);
    }
    if (!CreateModelessChild(nullptr, MAKEINTRESOURCEW(kDialogId), HWND(), &place, workspace,
                             kDialogNumber, true)) {
        return false;
    }
    ShowWindow(GetHwnd(), SW_SHOW);
    return true;
}

CQB_VemoFooterUI::Slot CQB_VemoFooterUI::SlotOfKind(int kind) {
    switch (kind) {
        case kFooterArrow: return kArrow;
        case kFooterArrowNode: return kArrowNode;
        case kFooterZoom: return kZoom;
        case kFooterDraw: return kDraw;
        case kFooterFreehand: return kFreehand;
        case kFooterBrush: return kBrush;
        case kFooterErase: return kErase;
        case kFooterEyeDropper: return kEyeDropper;
        case kFooterRuler: return kRuler;
        case kFooterRoundRect: return kRoundRect;
        case kFooterStar: return kStar;
        case kFooterPolygon: return kPolygon;
        case kFooterSpiral: return kSpiral;
        case kFooterStencilBridge: return kStencilBridge;
        case kFooterCrop: return kCrop;
        case kFooterTextArch: return kTextArch;
        case kFooterTextPath: return kTextPath;
        default: return kEmpty;
    }
}

int CQB_VemoFooterUI::DialogOfSlot(Slot slot) {
    static constexpr int kDialogs[kSlotCount] = {751, 775, 776, 777, 782, 781, 783, 784, 804,
                                                 854, 855, 856, 785, 787, 786, 885, 815, 816};
    return slot >= 0 && slot < kSlotCount ? kDialogs[slot] : kDialogId;
}

CQB_VemoFooterSectionUI* CQB_VemoFooterUI::SectionOfKind(int kind) const {
    return sections_[SlotOfKind(kind)].get();
}

void CQB_VemoFooterUI::ShowSection(int kind) {
    if (kind == current_kind_) {
        return;
    }
    HideSection();
    current_kind_ = kind;
    if (kind == kFooterNone) {
        return;
    }
    CQB_VemoFooterSectionUI* section = SectionOfKind(kind);
    if (!section || section == current_ || !GetHwnd()) {
        return;
    }
    if (EmbedChildDialog(section, nullptr)) {
        section->Refresh();
        section->OnActivate(true);
        current_ = section;
    }
}

void CQB_VemoFooterUI::HideSection() {
    if (!current_) {
        return;
    }
    current_->OnActivate(false);
    if (current_->GetHwnd()) {
        current_->UnembedAndHide();
    }
    current_ = nullptr;
}

void CQB_VemoFooterUI::SelectionChanged(CQB_VemoSelectionList* selection) {
    if (current_) {
        current_->SelectionChanged(selection);
    }
}
