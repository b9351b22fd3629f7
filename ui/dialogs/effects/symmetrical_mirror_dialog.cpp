// The Symmetrical Mirror dialog.
#include "ui/dialogs/effects/symmetrical_mirror_dialog.h"

#include <cmath>

#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/undo/undo_action_vemo.h"
#include "framework/controls/control_class.h"
#include "framework/dialogs/dialog_event.h"
#include "geometry/kit/matrix.h"
#include "operations/symmetrical_mirror.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"
#include "ui/dialogs/dialog_items.h"
#include "ui/dialogs/page_step.h"
#include "ui/host/dialog_host.h"
#include "ui/host/edit_step.h"

using namespace ::win;

namespace {

constexpr const wchar_t* kMirrorDirectionNames[] = {L"Left to Right", L"Right to Left",
                                                    L"Top to Bottom", L"Bottom to Top"};
constexpr std::int32_t kMirrorZoomIn = 3;
constexpr std::int32_t kMirrorZoomOut = 4;

struct MirrorCenterRange {
    double maximum;
    double step;
};

MirrorCenterRange mirror_center_range(int document_unit) {
    switch (document_unit) {
        case CQB_VemoDocument::kMillimetres:
            return {1000, 1};
        case CQB_VemoDocument::kCentimetres:
            return {1000, 0.1};
        default:
            return {100, 0.01};
    }
}

// The object's ancestor right below its layer, or the object itself.
CQB_VemoObject* mirror_top_level(CQB_VemoObject* object) {
    while (object->parent != nullptr && object->parent->kind != kKindLayer &&
           object->parent->parent != nullptr) {
        object = object->parent;
    }
    return object;
}

}  // namespace

CQB_VemoSymmetricalMirrorDialog::CQB_VemoSymmetricalMirrorDialog(CQB_VemoDialogHost* workspace,
                                                                 CQB_VemoSelectionList* selection)
    : workspace_(workspace), selection_(selection) {
    page_ = workspace_ ? tarnix::ui::current_page(*workspace_) : nullptr;
    if (workspace_ && page_) {
        workspace_->EndToolEdit();
        action_ = tarnix::ui::start_edit_step(*workspace_, CQB_WString(L"FX"), kSnapshotMode);
    }
    input_.AttachToScrollView(&input_view_);
    output_.AttachToScrollView(&output_view_);
}

CQB_VemoSymmetricalMirrorDialog::~CQB_VemoSymmetricalMirrorDialog() {
    input_.DetachObjects();
    delete_output_copies();
}

bool CQB_VemoSymmetricalMirrorDialog::OnInitDialog() {
    return tarnix::ui::init_dialog_controls(*this);
}

bool CQB_VemoSymmetricalMirrorDialog::BindControls() {
    return tarnix::ui::attach_items(*this, kDialogNumber,
                                    {
                                        {direction_, kDirection},
                                        {center_x_, kCenterX},
                                        {center_y_, kCenterY},
                                        {center_line_, kCenterLine},
                                        {zoom_buttons_[0], kInputZoomIn},
                                        {zoom_buttons_[1], kInputZoomOut},
                                        {zoom_buttons_[2], kInputFit},
                                        {zoom_buttons_[3], kOutputZoomIn},
                                        {zoom_buttons_[4], kOutputZoomOut},
                                        {zoom_buttons_[5], kOutputFit},
                                        {input_, kInputPreview},
                                        {output_, kOutputPreview},
                                        {settings_box_, kSettingsBox},
                                        {input_box_, kInputBox},
                                        {output_box_, kOutputBox},
                                        {update_button_, kUpdatePreview},
                                        {ok_, IDOK},
                                        {cancel_, IDCANCEL},
                                    });
}

bool CQB_VemoSymmetricalMirrorDialog::InitControls() {
    const unsigned icons[] = {kZoomInIcon, kZoomOutIcon, kFitIcon};
    for (int i = 0; i < 6; ++i) {
        zoom_buttons_[i].SetIcon(icons[i % 3]);
    }
    for (const wchar_t* name : kMirrorDirectionNames) {
        direction_.AddString(name);
    }
    const CQB_VemoDocument* document = workspace_ ? workspace_->GetCurrentDocument() : nullptr;
    const MirrorCenterRange range = mirror_center_range(document ? document->units : -1);
    for (CQB_ControlEditBoxMeasure* box : {&center_x_, &center_y_}) {
        box->SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
        box->EditEvent().Subscribe(CreateDialogEventHandler(*this));
        box->SetNavigation(0x1000, this, [] {});
        box->AttachSpin(0, range.maximum, range.step);
        box->SetSpinDecimals(kCenterDecimals);
    }
    tarnix::framework::client_size(GetHwnd(), &initial_width_, &initial_height_);
    anchors_.Add(&settings_box_, false, false, true, false);
    for (CQB_Control* control : {static_cast<CQB_Control*>(&input_box_),
                                 static_cast<CQB_Control*>(&input_)}) {
        anchors_.AddWithRect(control, false, true, true, 0.5, 1.0);
    }
    for (CQB_Control* control : {static_cast<CQB_Control*>(&output_box_),
                                 static_cast<CQB_Control*>(&output_)}) {
        anchors_.AddWithRect(control, true, true, true, 0.5, 1.0);
    }
    for (int i = 3; i < 6; ++i) {
        anchors_.AddWithRect(&zoom_buttons_[i], true, false, false, 0.5, 1.0);
    }
    for (CQB_Control* control : {&update_button_, &ok_, &cancel_}) {
        anchors_.Add(control, true, true, false, false);
    }
    return true;
}

bool CQB_VemoSymmetricalMirrorDialog::OnSize(unsigned width, unsigned height) {
    if (initial_width_ == 0) {
        return false;
    }
    anchors_.LayoutGrown(initial_width_, initial_height_, width, height);
    return true;
}

void CQB_VemoSymmetricalMirrorDialog::SetUnits(int document_unit) {
    const int unit = tarnix::ui::measure_unit_of(document_unit, factor_);
    writing_ = true;
    center_x_.SetUnit(unit, false);
    center_y_.SetUnit(unit, false);
    writing_ = false;
}

void CQB_VemoSymmetricalMirrorDialog::show_center(CQB_ControlEditBoxMeasure& box, double inches) {
    writing_ = true;
    box.SetDouble(inches * factor_, 0, kCenterDecimals);
    writing_ = false;
}

void CQB_VemoSymmetricalMirrorDialog::LoadValues() {
    const CQB_VemoDocument* document = workspace_ ? workspace_->GetCurrentDocument() : nullptr;
    SetUnits(document ? document->units : CQB_VemoDocument::kInches);
    direction_.SetSelection(CQB_VemoObjectUtilsSymmetricalMirror::kLeftToRight);
    input_.PlaceMask(CQB_VemoObjectUtilsSymmetricalMirror::kLeftToRight);
    input_.SetObjects(selection_ ? &selection_->objects : nullptr, 0);
    show_center(center_x_, input_.AxisX());
    show_center(center_y_, input_.AxisY());
}

int CQB_VemoSymmetricalMirrorDialog::Direction() const {
    const int index = direction_.GetSelection();
    return index >= 0 && index < 4 ? index : CQB_VemoObjectUtilsSymmetricalMirror::kLeftToRight;
}

bool CQB_VemoSymmetricalMirrorDialog::ReadCenter() {
    double shown = 0;
    if (center_x_.GetDouble(&shown) && std::isfinite(shown / factor_)) {
        input_.SetMirrorAxisX(shown / factor_);
    }
    if (center_y_.GetDouble(&shown) && std::isfinite(shown / factor_)) {
        input_.SetMirrorAxisY(shown / factor_);
    }
    return true;
}

bool CQB_VemoSymmetricalMirrorDialog::OnControlNotify(std::uintptr_t, HWND control) {
    if (control != center_x_.GetHwnd() && control != center_y_.GetHwnd()) {
        return false;
    }
    if (!writing_) {
        ReadCenter();
    }
    return true;
}

void CQB_VemoSymmetricalMirrorDialog::MirrorAxisDragged(bool vertical_axis, double value) {
    show_center(vertical_axis ? center_x_ : center_y_, value);
}

void CQB_VemoSymmetricalMirrorDialog::OnDirectionChanged() {
    input_.PlaceMask(Direction());
}

void CQB_VemoSymmetricalMirrorDialog::delete_output_copies() {
    output_.DetachObjects();
    output_list_.clear();
    output_copies_.clear();
}

void CQB_VemoSymmetricalMirrorDialog::make_output_copies() {
    delete_output_copies();
    if (!selection_) {
        return;
    }
    for (CQB_VemoObject* object : selection_->objects) {
        auto folder = std::make_unique<CQB_VemoObjectGroupFolder>();
        std::unique_ptr<CQB_VemoObject> copy = object->Duplicate(kCopyGeometry, 0);
        if (!copy) {
            continue;
        }
        copy->TransformPaths(CQB_Matrix3x3{}, 0);
        if (folder->AppendChild(copy.get())) {
            (void)copy.release();
        }
        output_list_.push_back(folder.get());
        output_copies_.push_back(std::move(folder));
    }
}

bool CQB_VemoSymmetricalMirrorDialog::ApplyMirror() {
    if (!selection_ || !page_) {
        return false;
    }
    const int mode = Direction();
    const std::vector<CQB_VemoObject*> objects = selection_->objects;
    selection_->Clear();
    CQB_VemoObjectUtilsSymmetricalMirror mirror;
    for (CQB_VemoObject* object : objects) {
        mirror.AddObject(object, 0);
    }
    for (CQB_VemoObject* object : objects) {
        mirror_top_level(object)->ApplyMatrix(CQB_Matrix3x3{}, kTransformBake);
    }
    double start[2];
    double end[2];
    input_.GetMirrorAxis(start, end);
    CQB_VemoObjectUtilsSymmetricalMirror::Settings settings;
    settings.mode = mode;
    settings.centerLine = center_line_.GetCheck();
    settings.page = page_;
    mirror.Build({start[0], start[1]}, {end[0], end[1]}, settings);
    ++g_change_counter;
    if (workspace_) {
        workspace_->RedrawCanvas(0);
        workspace_->RefreshProperties();
    }
    return true;
}

void CQB_VemoSymmetricalMirrorDialog::UpdateOutputPreview() {
    make_output_copies();
    CQB_VemoObjectUtilsSymmetricalMirror mirror;
    for (CQB_VemoObject* folder : output_list_) {
        for (const auto& child : folder->children) {
            mirror.AddObject(child.get(), 0);
        }
    }
    double start[2];
    double end[2];
    input_.GetMirrorAxis(start, end);
    CQB_VemoObjectUtilsSymmetricalMirror::Settings settings;
    settings.mode = Direction();
    settings.centerLine = center_line_.GetCheck();
    mirror.Build({start[0], start[1]}, {end[0], end[1]}, settings);
    for (CQB_VemoObject* folder : output_list_) {
        folder->UpdateBounds();
    }
    output_.SetObjects(&output_list_, 0);
    output_.Render(0);
    output_.PresentToWindow();
}

void CQB_VemoSymmetricalMirrorDialog::zoom(CQB_VemoControlObjectPreviewScrollable& preview,
                                           std::int32_t kind) {
    if (kind == 0) {
        preview.ZoomToFit();
    } else {
        preview.Zoom(kind, kZoomStep);
    }
    preview.Render(0);
    preview.PresentToWindow();
}

void CQB_VemoSymmetricalMirrorDialog::Close(int result) {
    if (ended_) {
        return;
    }
    ended_ = true;
    input_.DetachObjects();
    delete_output_copies();
    // Anything but OK drops the step: the page was not changed while the dialog was open.
    tarnix::ui::end_page_step(workspace_, page_, action_, result == IDOK, kSnapshotMode);
    if (workspace_) {
        workspace_->RefreshProperties();
    }
    EndDialog(result);
}

bool CQB_VemoSymmetricalMirrorDialog::OnClose() {
    Close(IDCANCEL);
    return true;
}

bool CQB_VemoSymmetricalMirrorDialog::OnCommand(int command_id, MSG* msg) {
    switch (command_id) {
        case IDOK:
            if (!ended_) {
                ReadCenter();
                ApplyMirror();
                Close(IDOK);
            }
            return true;
        case IDCANCEL:
            Close(IDCANCEL);
            return true;
        case kCenterLine:
            // Read by Update Preview and OK.
            return true;
        case kDirection:
            if (tarnix::framework::command_notification(msg) == CBN_SELCHANGE) {
                OnDirectionChanged();
            }
            return true;
        case kUpdatePreview:
            ReadCenter();
            UpdateOutputPreview();
            return true;
        case kInputZoomIn:
            zoom(input_, kMirrorZoomIn);
            return true;
        case kInputZoomOut:
            zoom(input_, kMirrorZoomOut);
            return true;
        case kInputFit:
            zoom(input_, 0);
            return true;
        case kOutputZoomIn:
            zoom(output_, kMirrorZoomIn);
            return true;
        case kOutputZoomOut:
            zoom(output_, kMirrorZoomOut);
            return true;
        case kOutputFit:
            zoom(output_, 0);
            return true;
        default:
            return false;
    }
}
