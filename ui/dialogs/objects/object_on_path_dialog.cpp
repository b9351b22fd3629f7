// Object On Path: the placement settings, the canvas preview and the one "FX" step of OK.
#include "ui/dialogs/objects/object_on_path_dialog.h"

#include <algorithm>
#include <cmath>

#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/undo/object_undo_items.h"
#include "document/undo/undo_action_vemo.h"
#include "platform/win/window.h"
#include "ui/dialogs/dialog_items.h"
#include "ui/dialogs/effects/fx_dialog.h"
#include "ui/dialogs/page_step.h"
#include "ui/host/dialog_host.h"
#include "ui/host/edit_step.h"

using namespace ::win;

namespace {

constexpr unsigned kPathRepeatTexts[] = {1035, 1036};
constexpr unsigned kPathAlignmentTexts[] = {1037, 1038, 1039};
constexpr unsigned kPathCropTexts[] = {743, 1040, 1041};
constexpr int kPathLengthDecimals = 3;
constexpr int kPathMaxChars = 255;

// A list's choice as a setting: the first entry when none is chosen.
std::int32_t path_choice(const CQB_ControlDropList& list, std::int32_t count) {
    const int chosen = list.GetSelection();
    return chosen >= 0 && chosen < count ? chosen : 0;
}

}  // namespace

namespace tarnix::ui {

ObjectOnPathArrows object_on_path_arrows(int document_unit) {
    switch (document_unit) {
        case CQB_VemoDocument::kMillimetres:
            return {-20, 200, 1};
        case CQB_VemoDocument::kCentimetres:
            return {-20, 20, 0.1};
        default:
            return {-99, 99, 0.05};
    }
}

}  // namespace tarnix::ui

CQB_VemoObjectOnPathDialog::CQB_VemoObjectOnPathDialog(CQB_VemoDialogHost* workspace,
                                                       CQB_VemoSelectionList* selection)
    : workspace_(workspace), selection_(selection) {
    g_change_counter = 0;
    if (!workspace_) {
        return;
    }
    page_ = tarnix::ui::current_page(*workspace_);
    workspace_->EndToolEdit();
    // Only OK changes the page, and it records each change as an item: no page snapshot.
    action_ = tarnix::ui::start_edit_step(*workspace_, CQB_WString(L"FX"), 0);
}

// Whatever way the dialog went, the preview leaves the page's list before the result goes.
CQB_VemoObjectOnPathDialog::~CQB_VemoObjectOnPathDialog() {
    clear_preview();
}

bool CQB_VemoObjectOnPathDialog::OnInitDialog() {
    return tarnix::ui::init_dialog_controls(*this);
}

bool CQB_VemoObjectOnPathDialog::BindControls() {
    return tarnix::ui::attach_items(
        *this, kDialogNumber,
        {{start_, kStartOffset},        {repeat_, kRepeat},     {count_, kCount},
         {spacing_, kSpacing},          {length_list_, kLengthList},
         {alignment_, kAlignment},      {offset_, kOffset},     {crop_, kCrop},
         {follow_, kFollow},            {reverse_, kReverse},   {warp_, kWarp},
         {stretch_, kStretch},          {weld_, kWeld},         {remove_path_, kRemovePath},
         {remove_original_, kRemoveOriginal}, {auto_preview_box_, kAutoPreview}});
}

bool CQB_VemoObjectOnPathDialog::InitControls() {
    for (unsigned text : kPathRepeatTexts) {
        repeat_.AddStringFromResource(text);
    }
    for (unsigned text : kPathAlignmentTexts) {
        alignment_.AddStringFromResource(text);
    }
    for (unsigned text : kPathCropTexts) {
        crop_.AddStringFromResource(text);
    }
    length_list_.AddString(L"Length");
    if (length_list_.GetHwnd()) {
        ShowWindow(length_list_.GetHwnd(), SW_HIDE);
    }
    count_.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedInt);
    count_.AttachSpin(0, 100, 1);
    count_.SetLimit(kPathMaxChars);
    count_.EditEvent().Subscribe([this](CQB_ControlEditBox*) {
        if (!writing_) {
            preview_if_auto();
        }
    });
    for (CQB_ControlEditBoxMeasure* box : {&start_, &spacing_, &offset_}) {
        box->SetInputFilter(CQB_ControlEditBox::kFilterSignedDecimal);
        box->SetSpinDecimals(kPathLengthDecimals);
        box->SetLimit(kPathMaxChars);
        box->EditEvent().Subscribe([this](CQB_ControlEditBox*) {
            if (!writing_) {
                preview_if_auto();
            }
        });
    }
    return true;
}

void CQB_VemoObjectOnPathDialog::SetUnit(int document_unit) {
    const tarnix::ui::FxUnitRow row = tarnix::ui::fx_unit_row(document_unit);
    if (row.known) {
        factor_ = row.factor;
    }
    const tarnix::ui::ObjectOnPathArrows arrows = tarnix::ui::object_on_path_arrows(document_unit);
    for (CQB_ControlEditBoxMeasure* box : {&start_, &spacing_, &offset_}) {
        box->SetUnit(row.unit_code, true);
        box->AttachSpin(arrows.minimum, arrows.maximum, arrows.step);
    }
}

void CQB_VemoObjectOnPathDialog::show_count() {
    if (count_.GetHwnd()) {
        const bool counted = settings_.placement.repeat == CQB_VemoObjectOnPathSettings::kCount;
        ShowWindow(count_.GetHwnd(), counted ? SW_SHOW : SW_HIDE);
    }
}

void CQB_VemoObjectOnPathDialog::LoadValues() {
    // The one first in the page's order is the path.
    objects_ = selection_ ? selection_->objects : std::vector<CQB_VemoObject*>{};
    std::stable_sort(objects_.begin(), objects_.end(),
                     [](const CQB_VemoObject* a, const CQB_VemoObject* b) {
                         return a->order < b->order;
                     });
    const CQB_VemoDocument* document = workspace_ ? workspace_->GetCurrentDocument() : nullptr;
    SetUnit(document ? document->units : CQB_VemoDocument::kInches);
    const CQB_VemoObjectOnPathSettings& p = settings_.placement;
    writing_ = true;
    start_.SetDouble(p.startOffset * factor_, 0, kPathLengthDecimals);
    spacing_.SetDouble(p.spacing * factor_, 0, kPathLengthDecimals);
    offset_.SetDouble(p.offset * factor_, 0, kPathLengthDecimals);
    count_.SetInt(p.count);
    repeat_.SetSelection(p.repeat);
    alignment_.SetSelection(p.alignment);
    crop_.SetSelection(p.crop);
    follow_.SetCheck(p.followOrientation != 0);
    reverse_.SetCheck(p.reverse != 0);
    warp_.SetCheck(p.warp != 0);
    stretch_.SetCheck(p.stretch != 0);
    weld_.SetCheck(p.weld != 0);
    remove_path_.SetCheck(settings_.remove_path);
    remove_original_.SetCheck(settings_.remove_original);
    auto_preview_box_.SetCheck(auto_preview_);
    writing_ = false;
    show_count();
}

void CQB_VemoObjectOnPathDialog::ReadSettings() {
    CQB_VemoObjectOnPathSettings& p = settings_.placement;
    p.repeat = path_choice(repeat_, 2);
    p.alignment = path_choice(alignment_, 3);
    p.crop = path_choice(crop_, 3);
    int count = 0;
    if (count_.GetInt(&count) && count >= 0) {
        // The operation stops at its own most copies.
        p.count = std::min(count, CQB_VemoObjectOnPath::kMaxCopies);
    }
    for (auto [box, length] : {std::pair{&start_, &p.startOffset}, std::pair{&spacing_, &p.spacing},
                               std::pair{&offset_, &p.offset}}) {
        double value = 0;
        // A field without a number, or with one beyond any mat, keeps the value it had.
        if (box->GetDouble(&value) && std::isfinite(value)) {
            *length = std::clamp(value / factor_, -tarnix::ui::kObjectOnPathLengthMax,
                                 tarnix::ui::kObjectOnPathLengthMax);
        }
    }
    p.followOrientation = follow_.GetCheck() ? 1 : 0;
    p.reverse = reverse_.GetCheck() ? 1 : 0;
    p.warp = warp_.GetCheck() ? 1 : 0;
    p.stretch = stretch_.GetCheck() ? 1 : 0;
    p.weld = weld_.GetCheck() ? 1 : 0;
    settings_.remove_path = remove_path_.GetCheck();
    settings_.remove_original = remove_original_.GetCheck();
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectOnPathDialog::compute() const {
    CQB_VemoObjectUtilsObjectOnPath operation;
    for (CQB_VemoObject* object : objects_) {
        operation.AddObject(object, 0);
    }
    return operation.PlaceOnPath(settings_.placement);
}

void CQB_VemoObjectOnPathDialog::clear_preview() {
    if (page_ && previewing_) {
        page_->ClearPendingObjects(false);
    }
    previewing_ = false;
}

void CQB_VemoObjectOnPathDialog::Preview() {
    if (closed_) {
        return;
    }
    ReadSettings();
    clear_preview();
    result_.reset();
    result_ = compute();
    if (!result_ || !page_) {
        return;
    }
    page_->AddPendingObject(objects_.front(), kPreviewList);
    page_->AddPendingObject(result_.get(), kPreviewList);
    previewing_ = true;
    if (workspace_) {
        workspace_->RedrawCanvas(0);
    }
}

void CQB_VemoObjectOnPathDialog::preview_if_auto() {
    if (auto_preview_) {
        Preview();
    }
}

bool CQB_VemoObjectOnPathDialog::Create() {
    ReadSettings();
    // What the last preview showed is what is placed.
    if (!result_) {
        result_ = compute();
    }
    if (!result_ || !page_) {
        return false;
    }
    // The preview points at the path, which may be deleted below.
    clear_preview();
    if (selection_) {
        selection_->Clear();
    }
    if (objects_.size() >= 2) {
        if (settings_.remove_path) {
            page_->DeleteObject(objects_.front(), nullptr, action_.get());
        }
        if (settings_.remove_original) {
            for (auto it = objects_.begin() + 1; it != objects_.end(); ++it) {
                page_->DeleteObject(*it, nullptr, action_.get());
            }
        }
    }
    CQB_VemoObject* placed = result_.get();
    if (page_->AddObject(placed, 0, nullptr)) {
        result_.release();
        ++g_change_counter;
        if (action_) {
            action_->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_AddLayer>(placed));
        }
    }
    if (workspace_) {
        workspace_->RedrawCanvas(0);
    }
    EndEdit(IDOK);
    return true;
}

void CQB_VemoObjectOnPathDialog::EndEdit(int result) {
    if (closed_) {
        return;
    }
    closed_ = true;
    clear_preview();
    tarnix::ui::end_page_step(workspace_, page_, action_, result == IDOK, 0);
    EndDialog(result);
}

bool CQB_VemoObjectOnPathDialog::OnCommand(int command_id, MSG* msg) {
    const int code = tarnix::framework::command_notification(msg);
    switch (command_id) {
        case IDOK:
            Create();
            return true;
        case IDCANCEL:
            EndEdit(IDCANCEL);
            return true;
        case kPreview:
            Preview();
            return true;
        case kAutoPreview:
            auto_preview_ = auto_preview_box_.GetCheck();
            if (auto_preview_) {
                Preview();
            }
            return true;
        case kRepeat:
            if (code == CBN_SELCHANGE) {
                settings_.placement.repeat = path_choice(repeat_, 2);
                show_count();
                preview_if_auto();
            }
            return true;
        case kAlignment:
        case kCrop:
            if (code == CBN_SELCHANGE) {
                preview_if_auto();
            }
            return true;
        case kFollow:
        case kReverse:
        case kWarp:
        case kStretch:
        case kWeld:
            preview_if_auto();
            return true;
        case kRemovePath:
        case kRemoveOriginal:
            return true;
        case kCount:
        case kStartOffset:
        case kSpacing:
        case kOffset:
            if (code == EN_KILLFOCUS && !writing_) {
                preview_if_auto();
            }
            return true;
        default:
            return false;
    }
}

bool CQB_VemoObjectOnPathDialog::OnControlNotify(std::uintptr_t, HWND control) {
    if (control == count_.GetHwnd() || control == start_.GetHwnd() ||
        control == spacing_.GetHwnd() || control == offset_.GetHwnd()) {
        if (!writing_) {
            preview_if_auto();
        }
        return true;
    }
    return false;
}

bool CQB_VemoObjectOnPathDialog::OnClose() {
    EndEdit(IDCANCEL);
    return true;
}
