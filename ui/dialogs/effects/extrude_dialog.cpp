// 3D Extrude: the side faces shown live on the canvas and kept behind the objects on OK.
#include "ui/dialogs/effects/extrude_dialog.h"

#include "core/text/wstring.h"
#include "document/derived/path_smoother.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/undo/object_undo_items.h"
#include "document/undo/undo_action_vemo.h"
#include "platform/win/window.h"
#include "ui/dialogs/dialog_items.h"
#include "ui/dialogs/page_step.h"
#include "ui/host/dialog_host.h"

using namespace ::win;

namespace {

constexpr unsigned kExtrudeString = 776;
constexpr const wchar_t* kResultName = L"3D Extrude";
constexpr int kExtrudeLengthDecimals = 3;
constexpr int kPerspectiveDecimals = 2;
constexpr double kSmoothTolerance = 0.2;
// The preview draws over the design.
constexpr int kPreviewList = 1;
constexpr std::uint32_t kExtrudeRedrawPreview = 2;

}  // namespace

namespace tarnix::ui {

std::optional<ExtrudeUnitRow> extrude_unit_row(int document_unit) {
    switch (document_unit) {
        case CQB_VemoDocument::kInches:
            return ExtrudeUnitRow{1.0, CQB_ControlEditBoxMeasure::kInch, -100, 100, 0.2, 0, 100,
                                  0.2};
        case CQB_VemoDocument::kMillimetres:
            return ExtrudeUnitRow{
                25.4, CQB_ControlEditBoxMeasure::kMillimetre, -1000, 1000, 1, 0, 1000, 1};
        case CQB_VemoDocument::kCentimetres:
            return ExtrudeUnitRow{
                2.54, CQB_ControlEditBoxMeasure::kCentimetre, -1000, 1000, 0.5, 0, 1000, 0.5};
        default:
            return std::nullopt;
    }
}

}  // namespace tarnix::ui

CQB_VemoFxExtrudeDialog::CQB_VemoFxExtrudeDialog(CQB_VemoDialogHost* workspace, CQB_VemoPage* page)
    : workspace_(workspace), page_(page), page_link_(page) {
    if (!workspace_ || !page_) {
        return;
    }
    action_ = tarnix::ui::begin_page_step(*workspace_, *page_, kExtrudeString, 0);
}

// Every way out takes the preview off the canvas before it goes.
CQB_VemoFxExtrudeDialog::~CQB_VemoFxExtrudeDialog() {
    // The program's close may have deleted the page, its preview lists with it.
    if (page_link_.Gone()) {
        page_ = nullptr;
    }
    clear_preview();
}

bool CQB_VemoFxExtrudeDialog::OnInitDialog() {
    return tarnix::ui::init_dialog_controls(*this);
}

bool CQB_VemoFxExtrudeDialog::BindControls() {
    return tarnix::ui::attach_items(*this, kDialogNumber,
                                    {
                                        {x_offset_, kXOffset},
                                        {y_offset_, kYOffset},
                                        {perspective_value_, kPerspectiveValue},
                                        {depth_, kDepth},
                                        {auto_preview_box_, kAutoPreview},
                                        {use_perspective_, kUsePerspective},
                                        {remove_foreground_, kRemoveForeground},
                                        {color_, kColor},
                                        {outline_only_, kOutlineOnly},
                                    });
}

bool CQB_VemoFxExtrudeDialog::InitControls() {
    x_offset_.SetInputFilter(CQB_ControlEditBox::kFilterSignedDecimal);
    y_offset_.SetInputFilter(CQB_ControlEditBox::kFilterSignedDecimal);
    depth_.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
    x_offset_.AttachSpin(-20, 20, 0.5);
    y_offset_.AttachSpin(-20, 20, 0.5);
    depth_.AttachSpin(0.1, 20, 0.5);
    for (CQB_ControlEditBoxMeasure* box : {&x_offset_, &y_offset_, &depth_}) {
        box->SetSpinDecimals(kExtrudeLengthDecimals);
        box->EditEvent().Subscribe([this](CQB_ControlEditBox*) {
            if (!writing_ && auto_preview_) {
                BuildPreview();
            }
        });
    }
    return true;
}

void CQB_VemoFxExtrudeDialog::SetUnits(int document_unit) {
    int unit = CQB_ControlEditBoxMeasure::kInch;
    if (const std::optional<tarnix::ui::ExtrudeUnitRow> row =
            tarnix::ui::extrude_unit_row(document_unit)) {
        factor_ = row->factor;
        unit = row->unit_code;
        x_offset_.AttachSpin(row->offset_min, row->offset_max, row->offset_step);
        y_offset_.AttachSpin(row->offset_min, row->offset_max, row->offset_step);
        depth_.AttachSpin(row->depth_min, row->depth_max, row->depth_step);
    }
    writing_ = true;
    for (CQB_ControlEditBoxMeasure* box : {&x_offset_, &y_offset_, &depth_}) {
        box->SetUnit(unit, true);
    }
    writing_ = false;
}

void CQB_VemoFxExtrudeDialog::LoadValues() {
    const CQB_VemoDocument* document = workspace_ ? workspace_->GetCurrentDocument() : nullptr;
    if (!document || !page_) {
        return;
    }
    SetUnits(document->units);
    double bounds[4] = {};
    CQB_VemoObject::UnionObjectBounds(page_->selection.objects, bounds);
    settings_.boxX1 = bounds[0];
    settings_.boxY1 = bounds[1];
    settings_.boxX2 = bounds[2];
    settings_.boxY2 = bounds[3];
    show_lengths();
    writing_ = true;
    perspective_value_.SetDouble(settings_.depthScale, 0, kPerspectiveDecimals);
    writing_ = false;
    use_perspective_.SetCheck(settings_.usePerspective != 0);
    remove_foreground_.SetCheck(settings_.removeForeground != 0);
    outline_only_.SetCheck(settings_.outlineOnly != 0);
    color_.SetColor(settings_.color, true);
    auto_preview_box_.SetCheck(auto_preview_);
    if (auto_preview_) {
        BuildPreview();
    }
}

void CQB_VemoFxExtrudeDialog::show_lengths() {
    writing_ = true;
    x_offset_.SetDouble(settings_.xOffset * factor_, 0, kExtrudeLengthDecimals);
    y_offset_.SetDouble(settings_.yOffset * factor_, 0, kExtrudeLengthDecimals);
    depth_.SetDouble(settings_.depth * factor_, 0, kExtrudeLengthDecimals);
    writing_ = false;
}

bool CQB_VemoFxExtrudeDialog::read_controls(bool reshow) {
    double x = 0;
    double y = 0;
    double depth = 0;
    double perspective = 0;
    if (!x_offset_.GetDouble(&x) || !y_offset_.GetDouble(&y) || !depth_.GetDouble(&depth) ||
        !perspective_value_.GetDouble(&perspective)) {
        return false;
    }
    settings_.xOffset = x / factor_;
    settings_.yOffset = y / factor_;
    settings_.depth = depth / factor_;
    settings_.depthScale = perspective;
    settings_.usePerspective = use_perspective_.GetCheck() ? 1 : 0;
    settings_.outlineOnly = outline_only_.GetCheck() ? 1 : 0;
    settings_.color = color_.GetColor();
    if (reshow) {
        show_lengths();
    }
    return true;
}

void CQB_VemoFxExtrudeDialog::clear_preview() {
    if (page_ && preview_) {
        page_->ClearPendingObjects(false);
    }
    preview_.reset();
}

// The preview shows the whole extrusion: the foreground is cut away only on OK.
void CQB_VemoFxExtrudeDialog::BuildPreview() {
    if (!page_ || !read_controls(true)) {
        return;
    }
    CQB_VemoExtrudeSettings shown = settings_;
    shown.removeForeground = 0;
    CQB_VemoFxExtrudeMaker maker;
    std::unique_ptr<CQB_VemoObject> result =
        BuildExtrudedObject(maker, page_->selection.objects, shown);
    if (!result) {
        return;
    }
    clear_preview();
    preview_ = std::move(result);
    page_->AddPendingObject(preview_.get(), kPreviewList);
    workspace_->RedrawCanvas(kExtrudeRedrawPreview);
}

void CQB_VemoFxExtrudeDialog::OnOK() {
    clear_preview();
    if (!page_ || !read_controls(false)) {
        return;
    }
    settings_.removeForeground = remove_foreground_.GetCheck() ? 1 : 0;
    CQB_VemoFxExtrudeMaker maker;
    if (std::unique_ptr<CQB_VemoObject> result =
            BuildExtrudedObject(maker, page_->selection.objects, settings_)) {
        CQB_VemoPathSmoother smoother;
        smoother.Run({result.get()}, kSmoothTolerance, nullptr);
        result->name.Set(kResultName);
        // Directly behind the lowest selected object: the index it holds now, so it moves up.
        const CQB_VemoObject* reference = page_->selection.GetShadowSourceObject();
        CQB_VemoObject* holder = reference ? reference->parent : nullptr;
        const int at = holder ? holder->IndexOfChild(reference) : -1;
        if (at < 0) {
            return;
        }
        CQB_VemoObject* added = result.get();
        if (!holder->AdoptChild(std::move(result), at)) {
            return;
        }
        ++g_change_counter;
        if (action_) {
            action_->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_AddLayer>(added));
        }
    }
    end_dialog(IDOK);
}

void CQB_VemoFxExtrudeDialog::OnCancel() {
    clear_preview();
    end_dialog(IDCANCEL);
}

// OK records its step even without a selection: the user asked for the extrusion.
void CQB_VemoFxExtrudeDialog::end_dialog(int result) {
    tarnix::ui::end_page_step(workspace_, page_, action_, result == IDOK, 0);
    EndDialog(result);
}

bool CQB_VemoFxExtrudeDialog::OnCommand(int command_id, MSG*) {
    switch (command_id) {
        case IDOK:
            OnOK();
            return true;
        case IDCANCEL:
            OnCancel();
            return true;
        case kUsePerspective:
        case kOutlineOnly:
        case kColor:
            if (auto_preview_) {
                BuildPreview();
            }
            return true;
        case kUpdatePreview:
            BuildPreview();
            return true;
        case kAutoPreview:
            auto_preview_ = auto_preview_box_.GetCheck();
            return true;
        default:
            return false;
    }
}

bool CQB_VemoFxExtrudeDialog::OnControlNotify(std::uintptr_t, HWND control) {
    if (control != x_offset_.GetHwnd() && control != y_offset_.GetHwnd() &&
        control != depth_.GetHwnd()) {
        return false;
    }
    if (!writing_ && auto_preview_) {
        BuildPreview();
    }
    return true;
}

bool CQB_VemoFxExtrudeDialog::OnClose() {
    OnCancel();
    return true;
}
