// Weeding: the box around the selection and the weeding lines placed in its preview.
#include "ui/dialogs/effects/weed_dialog.h"

#include <algorithm>

#include "core/settings/app_settings.h"
#include "document/doc/document.h"
#include "document/objects/weed_box.h"
#include "document/page/selection_list.h"
#include "framework/controls/control_class.h"
#include "platform/win/window.h"
#include "ui/dialogs/effects/effect_dialog_parts.h"
#include "ui/host/dialog_host.h"

using namespace ::win;

namespace {

constexpr const wchar_t* kBoxName = L"<Weeding>";
constexpr const wchar_t* kHintSubfolder = L"Weeding";
constexpr const wchar_t* kHintPage = L"weeding";
constexpr int kOffsetDecimals = 3;

}  // namespace

namespace tarnix::ui {

int weed_kind_of_button(int button) {
    return row_of_button(kWeedLineKinds, button);
}

WeedUnitRow weed_unit_row(int document_unit) {
    switch (document_unit) {
        case CQB_VemoDocument::kMillimetres:
            return {25.4, CQB_ControlEditBoxMeasure::kMillimetre, 1000, 1};
        case CQB_VemoDocument::kCentimetres:
            return {2.54, CQB_ControlEditBoxMeasure::kCentimetre, 1000, 0.5};
        default:
            return {1.0, CQB_ControlEditBoxMeasure::kInch, 100, 0.2};
    }
}

}  // namespace tarnix::ui

CQB_VemoWeedDialog::CQB_VemoWeedDialog(CQB_VemoDialogHost* workspace,
                                       const std::vector<CQB_VemoObject*>* objects)
    : workspace_(workspace), objects_(objects), offset_(GetAppSettings().weed_bo) {}

// The preview lets the box go before the box does.
CQB_VemoWeedDialog::~CQB_VemoWeedDialog() {
    preview_.DetachObjects();
}

bool CQB_VemoWeedDialog::OnInitDialog() {
    box_ = std::make_unique<CQB_VemoObjectWeedBox>();
    box_->name.Set(kBoxName);
    box_->BuildAround(objects_, offset_, offset_);
    BindControls();
    SetLineKind(0);
    tarnix::framework::client_size(GetHwnd(), &client_width_, &client_height_);
    add_anchors();
    LoadValues();
    tarnix::ui::show_hint_page(hint_, kHintSubfolder, kHintPage);
    return true;
}

bool CQB_VemoWeedDialog::BindControls() {
    const HWND dialog = GetHwnd();
    bool bound = true;
    const auto bind = [&](CQB_Control& control, int item) {
        bound = control.AttachToDialogItem(item, dialog, kDialogNumber) && bound;
    };
    bind(hint_, kHintArea);
    bind(offset_box_, kOffset);
    offset_box_.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
    offset_box_.AttachSpin(0, 100, 0.2);
    offset_box_.SetSpinDecimals(kOffsetDecimals);
    offset_box_.EditEvent().Subscribe([this](CQB_ControlEditBox*) { take_offset(); });
    bind(preview_, kPreview);
    bind(ok_, IDOK);
    bind(cancel_, IDCANCEL);
    bind(reset_, kReset);
    bind(border_, kBorder);
    for (std::size_t kind = 0; kind < kind_buttons_.size(); ++kind) {
        bind(kind_buttons_[kind], tarnix::ui::kWeedLineKinds[kind].button);
        kind_buttons_[kind].SetIcon(tarnix::ui::kWeedLineKinds[kind].icon);
    }
    bind(spare_kind_, kSpareKind);
    spare_kind_.SetIcon(kSpareKindIcon);
    spare_kind_.Show(false);
    return bound;
}

// The preview grows both ways, Reset follows the bottom, OK and Cancel the bottom-right corner
// and the hint page grows downward.
void CQB_VemoWeedDialog::add_anchors() {
    anchors_.Add(&preview_, false, false, true, true);
    anchors_.Add(&reset_, false, true, false, false);
    anchors_.Add(&ok_, true, true, false, false);
    anchors_.Add(&cancel_, true, true, false, false);
    anchors_.Add(&hint_, false, false, false, true);
}

void CQB_VemoWeedDialog::SetUnit(int document_unit) {
    const tarnix::ui::WeedUnitRow row = tarnix::ui::weed_unit_row(document_unit);
    factor_ = row.factor;
    offset_box_.AttachSpin(0, row.maximum, row.step);
    writing_ = true;
    offset_box_.SetUnit(row.unit_code, true);
    writing_ = false;
}

void CQB_VemoWeedDialog::LoadValues() {
    const CQB_VemoDocument* document = workspace_ ? workspace_->GetCurrentDocument() : nullptr;
    SetUnit(document ? document->units : CQB_VemoDocument::kInches);
    show_offset();
    preview_.SetObjects(objects_, box_.get(), 0);
    border_.SetCheck(true);
}

bool CQB_VemoWeedDialog::StoreValues() {
    if (box_) {
        box_->SetShowBorder(border_.GetCheck());
    }
    return true;
}

void CQB_VemoWeedDialog::show_offset() {
    writing_ = true;
    offset_box_.SetDouble(offset_ * factor_, 0, kOffsetDecimals);
    writing_ = false;
}

void CQB_VemoWeedDialog::take_offset() {
    double value = 0;
    if (writing_ || !offset_box_.GetDouble(&value)) {
        return;
    }
    offset_ = value / factor_;
    GetAppSettings().weed_bo = offset_;
    if (box_) {
        box_->Refit(offset_, offset_);
    }
    show_offset();
    preview_.Repaint();
    preview_.PresentToWindow();
}

void CQB_VemoWeedDialog::SetLineKind(int kind) {
    if (kind < 0 || kind >= static_cast<int>(kind_buttons_.size())) {
        return;
    }
    kind_ = kind;
    tarnix::ui::press_only(kind_buttons_, static_cast<std::size_t>(kind));
}

std::unique_ptr<CQB_VemoObjectWeedBox> CQB_VemoWeedDialog::TakeWeedBox() {
    preview_.DetachObjects();
    return std::move(box_);
}

bool CQB_VemoWeedDialog::OnCommand(int command_id, MSG*) {
    if (const int kind = tarnix::ui::weed_kind_of_button(command_id); kind >= 0) {
        SetLineKind(kind);
        return true;
    }
    switch (command_id) {
        case kReset:
            preview_.ResetLines();
            return true;
        case kBorder:
            return true;
        case IDOK:
            StoreValues();
            preview_.SetObjects(nullptr, nullptr, 0);
            EndDialog(IDOK);
            return true;
        case IDCANCEL:
            preview_.SetObjects(nullptr, nullptr, 0);
            EndDialog(IDCANCEL);
            return true;
        default:
            return false;
    }
}

bool CQB_VemoWeedDialog::OnSize(unsigned width, unsigned height) {
    if (!tarnix::ui::follow_growth(anchors_, width, height, client_width_, client_height_)) {
        return false;
    }
    preview_.Repaint();
    preview_.PresentToWindow();
    return true;
}

bool CQB_VemoWeedDialog::OnControlNotify(std::uintptr_t, HWND control) {
    if (control != offset_box_.GetHwnd()) {
        return false;
    }
    take_offset();
    return true;
}
