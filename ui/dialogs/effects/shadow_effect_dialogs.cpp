// The shadow effect dialogs: the shadow previewed in its colour (always whole, also with
// "Remove foreground"), and OK's one new object put behind the selection in one step.
#include "ui/dialogs/effects/shadow_effect_dialogs.h"

#include <cmath>
#include <utility>

#include "document/objects/object.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/undo/object_undo_items.h"
#include "document/undo/undo_action_vemo.h"
#include "framework/controls/scroll_controls.h"
#include "framework/dialogs/message_box.h"
#include "operations/effects/shadow_effects.h"
#include "platform/win/window.h"
#include "ui/host/dialog_host.h"

using namespace ::win;

namespace {

using ShadowSetup = tarnix::ui::FxBoxSetup;
using ShadowBox = CQB_ControlEditBox;

constexpr wchar_t kShadowObjectName[] = L"Shadow";
constexpr int kShadowDecimals = 3;
constexpr ShadowSetup kShadowSignedBox{ShadowBox::kFilterSignedDecimal, -100, 100, 0.1};
constexpr ShadowSetup kShadowDepthBox{ShadowBox::kFilterSignedDecimal, 0, 1000, 0.1};
constexpr ShadowSetup kShadowInsetBox{ShadowBox::kFilterUnsignedDecimal, 0, 100, 0.1};
constexpr double kCastPreviewAlpha = 0.5;
constexpr int kCastPreviewList = 0;
constexpr int kDropPreviewList = 1;
constexpr std::uint32_t kShadowRedrawPreview = 2;
// The view's x and y take no part in the shadow; their boxes stay hidden.
constexpr std::size_t kHiddenViewRows[] = {3, 4};

bool shadow_read(const CQB_ControlEditBox& box, double* value) {
    double number = 0;
    if (!box.GetDouble(&number) || !std::isfinite(number)) {
        return false;
    }
    *value = number;
    return true;
}

}  // namespace

// ---- what both share ----

CQB_VemoFxShadowDialog::CQB_VemoFxShadowDialog(CQB_VemoDialogHost* workspace,
                                               CQB_VemoSelectionList* selection, int color_item)
    : CQB_VemoFxDialog(workspace, selection), color_(this), color_item_(color_item) {
    SetStepAfterSnapshot(0);
}

void CQB_VemoFxShadowDialog::StartShadow(std::unique_ptr<CQB_VemoFx> effect) {
    SetEffect(std::move(effect));
    if (GetEffect() && GetSelection()) {
        GetEffect()->SetSource(GetSelection(), 0);
    }
}

bool CQB_VemoFxShadowDialog::OnCommand(int command_id, MSG* msg) {
    if (command_id == color_item_) {
        OnColorChanged();
        return true;
    }
    return CQB_VemoFxDialog::OnCommand(command_id, msg);
}

bool CQB_VemoFxShadowDialog::OnCancel() {
    ClearShadowPreview();
    return CQB_VemoFxDialog::OnCancel();
}

void CQB_VemoFxShadowDialog::ShowRow(std::size_t row) {
    writing_ = true;
    RowBox(row).SetDouble(RowValue(row) * GetUnitFactor(), 0, kShadowDecimals);
    writing_ = false;
}

void CQB_VemoFxShadowDialog::BindShadowItems(const int* row_items, int remove_item) {
    CQB_VemoFxDialog::BindControls();
    for (std::size_t row = 0; row < RowCount(); ++row) {
        BindItems({{&RowBox(row), row_items[row]}});
    }
    BindItems({{&color_, color_item_}, {&remove_foreground_, remove_item}});
}

void CQB_VemoFxShadowDialog::SetUpRows(const tarnix::ui::FxBoxSetup& usual, std::size_t other_row,
                                       const tarnix::ui::FxBoxSetup& other) {
    for (std::size_t row = 0; row < RowCount(); ++row) {
        SetUpBox(RowBox(row), row == other_row ? other : usual);
        RowBox(row).SetSpinDecimals(kShadowDecimals);
    }
}

void CQB_VemoFxShadowDialog::ShowShadowValues(bool remove_ticked) {
    for (std::size_t row = 0; row < RowCount(); ++row) {
        ShowRow(row);
    }
    color_.SetColor(ShadowColor(), true);
    remove_foreground_.SetCheck(remove_ticked);
    RefreshIfAuto();
}

bool CQB_VemoFxShadowDialog::StoreValues() {
    if (!GetEffect()) {
        return false;
    }
    for (std::size_t row = 0; row < RowCount(); ++row) {
        double number = 0;
        if (shadow_read(RowBox(row), &number)) {
            RowValue(row) = number / GetUnitFactor();
        }
    }
    ShadowColor() = color_.GetColor();
    RemoveForeground() = remove_foreground_.GetCheck() ? 1 : 0;
    return true;
}

bool CQB_VemoFxShadowDialog::OnControlNotify(std::uintptr_t, HWND control) {
    if (writing_ || !GetEffect() || !control) {
        return false;
    }
    for (std::size_t row = 0; row < RowCount(); ++row) {
        double number = 0;
        if (RowBox(row).GetHwnd() != control) {
            continue;
        }
        if (!shadow_read(RowBox(row), &number)) {
            return false;
        }
        RowValue(row) = number / GetUnitFactor();
        ShowRow(row);
        RefreshIfAuto();
        return true;
    }
    return false;
}

void CQB_VemoFxShadowDialog::OnColorChanged() {
    if (GetEffect()) {
        ShadowColor() = color_.GetColor();
        RefreshIfAuto();
    }
}

// The reference and its parent are found before the selection is touched, so a shadow that has
// nowhere to go is dropped with the selection kept and the refusal said.
bool CQB_VemoFxShadowDialog::OnOK() {
    CQB_VemoSelectionList* selection = GetSelection();
    CQB_VemoPage* page = GetPage();
    if (!StoreValues() || !selection || !page || selection->objects.empty()) {
        return false;
    }
    ClearShadowPreview();
    std::unique_ptr<CQB_VemoObject> shadow = BuildShadow();
    if (shadow) {
        shadow->name.Set(kShadowObjectName);
        CQB_VemoObject* reference = selection->GetShadowSourceObject();
        if (!reference || !reference->parent) {
            shadow.reset();
            ShowErrorBoxRes(GetHwnd(), kErrorCaption, kNotInsertedString);
            RefreshIfAuto();
            return false;
        }
        selection->Clear();
        CQB_VemoObject* placed = shadow.release();
        if (!page->InsertObjectBehind(placed, reference)) {
            // Past the checks above only a refused adoption fails; the page has deleted it.
            ShowErrorBoxRes(GetHwnd(), kErrorCaption, kNotInsertedString);
            return false;
        }
        ++g_change_counter;
        inserted_ = placed;
        if (CQB_UndoAction_Vemo* step = GetStep()) {
            step->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_AddLayer>(placed));
        }
    }
    if (CQB_VemoDialogHost* host = GetWorkspace()) {
        host->RedrawCanvas(0);
        host->RefreshLayersPanel(false);
        host->OnSelectionChanged(selection, 0);
    }
    return true;
}

// ---- Cast Shadow ----

CQB_VemoFxDialog_CastShadow::CQB_VemoFxDialog_CastShadow(CQB_VemoDialogHost* workspace,
                                                         CQB_VemoSelectionList* selection)
    : CQB_VemoFxShadowDialog(workspace, selection, kColor) {
    SetKind(6);
}

CQB_VemoFxDialog_CastShadow::~CQB_VemoFxDialog_CastShadow() {
    ClearShadowPreview();
}

CQB_VemoFxCastShadow* CQB_VemoFxDialog_CastShadow::Effect() const {
    return static_cast<CQB_VemoFxCastShadow*>(GetEffect());
}

bool CQB_VemoFxDialog_CastShadow::BindControls() {
    BindShadowItems(kBoxes.data(), kRemoveForeground);
    return true;
}

bool CQB_VemoFxDialog_CastShadow::InitControls() {
    ShowAutoPreview();
    StartShadow(std::make_unique<CQB_VemoFxCastShadow>());
    SetUpRows(kShadowSignedBox, 5, kShadowDepthBox);
    for (std::size_t row : kHiddenViewRows) {
        boxes_[row].Show(false);
        if (CQB_ControlLittleArrows* arrows = boxes_[row].Spin()) {
            arrows->Show(false);
        }
    }
    return true;
}

CQB_Color& CQB_VemoFxDialog_CastShadow::ShadowColor() const {
    return Effect()->settings.color;
}

std::uint8_t& CQB_VemoFxDialog_CastShadow::RemoveForeground() const {
    return Effect()->settings.removeForeground;
}

double& CQB_VemoFxDialog_CastShadow::RowValue(std::size_t row) const {
    CQB_VemoFxCastShadowSettings& s = Effect()->settings;
    double* rows[] = {&s.lightX, &s.lightY, &s.lightZ, &s.viewX, &s.viewY, &s.viewZ};
    return *rows[row];
}

// No unit is set, so the factor stays 1: light and view are inches in every document unit.
void CQB_VemoFxDialog_CastShadow::LoadValues() {
    if (!Effect()) {
        return;
    }
    ShowShadowValues(false);
}

void CQB_VemoFxDialog_CastShadow::ClearShadowPreview() {
    if (GetPage() && preview_) {
        GetPage()->ClearPendingObjects(false);
    }
    preview_.reset();
}

void CQB_VemoFxDialog_CastShadow::RefreshPreview() {
    CQB_VemoFxCastShadow* fx = Effect();
    if (!fx || !GetPage()) {
        return;
    }
    fx->settings.preview = 1;
    fx->Compute();
    std::unique_ptr<CQB_VemoObject> group = fx->BuildPreviewGroup(0);
    if (group) {
        group->SetFillAlpha(kCastPreviewAlpha);
    }
    ClearShadowPreview();
    preview_ = std::move(group);
    if (preview_) {
        GetPage()->AddPendingObject(preview_.get(), kCastPreviewList);
    }
    if (GetWorkspace()) {
        GetWorkspace()->RedrawCanvas(kShadowRedrawPreview);
    }
}

std::unique_ptr<CQB_VemoObject> CQB_VemoFxDialog_CastShadow::BuildShadow() {
    CQB_VemoFxCastShadow* fx = Effect();
    if (!fx) {
        return nullptr;
    }
    fx->settings.preview = 0;
    fx->Compute();
    return fx->BuildPreviewGroup(0);
}

// ---- Drop Shadow ----

CQB_VemoFxDialog_DropShadow::CQB_VemoFxDialog_DropShadow(CQB_VemoDialogHost* workspace,
                                                         CQB_VemoSelectionList* selection)
    : CQB_VemoFxShadowDialog(workspace, selection, kColor) {
    SetKind(7);
}

// The preview list points at the effect's own shadow, which goes with the effect.
CQB_VemoFxDialog_DropShadow::~CQB_VemoFxDialog_DropShadow() {
    ClearShadowPreview();
}

CQB_VemoFxDropShadow* CQB_VemoFxDialog_DropShadow::Effect() const {
    return static_cast<CQB_VemoFxDropShadow*>(GetEffect());
}

bool CQB_VemoFxDialog_DropShadow::BindControls() {
    BindShadowItems(kBoxes.data(), kRemoveForeground);
    return true;
}

bool CQB_VemoFxDialog_DropShadow::InitControls() {
    ShowAutoPreview();
    StartShadow(std::make_unique<CQB_VemoFxDropShadow>());
    SetUpRows(kShadowSignedBox, 2, kShadowInsetBox);
    return true;
}

void CQB_VemoFxDialog_DropShadow::OnUnitsChanged(int unit_code) {
    writing_ = true;
    for (CQB_ControlEditBoxMeasure& box : boxes_) {
        box.SetUnit(unit_code, true);
    }
    writing_ = false;
}

CQB_Color& CQB_VemoFxDialog_DropShadow::ShadowColor() const {
    return Effect()->settings.color;
}

std::uint8_t& CQB_VemoFxDialog_DropShadow::RemoveForeground() const {
    return Effect()->settings.removeForeground;
}

double& CQB_VemoFxDialog_DropShadow::RowValue(std::size_t row) const {
    CQB_VemoFxDropShadowSettings& s = Effect()->settings;
    double* rows[] = {&s.xOffset, &s.yOffset, &s.inset};
    return *rows[row];
}

void CQB_VemoFxDialog_DropShadow::LoadValues() {
    if (!Effect()) {
        return;
    }
    SetUnits(DocumentUnit());
    ShowShadowValues(Effect()->settings.removeForeground != 0);
}

void CQB_VemoFxDialog_DropShadow::ClearShadowPreview() {
    if (GetPage()) {
        GetPage()->ClearPendingObjects(false);
    }
}

// The preview shows the whole shadow: the cut of the foreground waits for OK.
void CQB_VemoFxDialog_DropShadow::RefreshPreview() {
    CQB_VemoFxDropShadow* fx = Effect();
    if (!fx || !GetPage()) {
        return;
    }
    // Computing replaces the shadow the list points at.
    ClearShadowPreview();
    const std::uint8_t remove = fx->settings.removeForeground;
    fx->settings.removeForeground = 0;
    fx->settings.preview = 1;
    fx->Compute();
    fx->settings.removeForeground = remove;
    if (fx->shadow) {
        GetPage()->AddPendingObject(fx->shadow.get(), kDropPreviewList);
    }
    if (GetWorkspace()) {
        GetWorkspace()->RedrawCanvas(kShadowRedrawPreview);
    }
}

std::unique_ptr<CQB_VemoObject> CQB_VemoFxDialog_DropShadow::BuildShadow() {
    CQB_VemoFxDropShadow* fx = Effect();
    if (!fx) {
        return nullptr;
    }
    fx->settings.preview = 0;
    fx->Compute();
    // Taken from the effect, which then no longer deletes it.
    return fx->BuildPreviewGroup(0);
}
