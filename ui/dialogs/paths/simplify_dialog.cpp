// Simplify: the selected objects beside their simplified copies; OK simplifies them.
#include "ui/dialogs/paths/simplify_dialog.h"

#include <initializer_list>

#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/undo/undo_action_vemo.h"
#include "framework/controls/control_class.h"
#include "framework/dialogs/message_box.h"
#include "geometry/kit/matrix.h"
#include "platform/win/window.h"
#include "resources/common_strings.h"
#include "ui/dialogs/dialog_items.h"
#include "ui/host/dialog_host.h"
#include "ui/host/edit_step.h"

using namespace ::win;

namespace {

using tarnix::resources::kInvalidInputCaption;
constexpr unsigned kInvalidThresholdText = 348;
constexpr int kSimplifyDialogMaxThreshold = 100;
constexpr std::uint32_t kSimplifyDialogAllAttributes = 0xFFFF;

void show_count(CQB_ControlStaticText& label, int count) {
    CQB_WString text;
    text.Format(L"%d", count);
    label.SetText(text.c_str());
}

}  // namespace

CQB_VemoSimplifyDialog::CQB_VemoSimplifyDialog(CQB_VemoDialogHost* workspace,
                                               CQB_VemoSelectionList* selection)
    : workspace_(workspace),
      selection_(selection),
      threshold_(GetAppSettings().simplify_thresh) {}

CQB_VemoSimplifyDialog::~CQB_VemoSimplifyDialog() {
    // The previews only point at the objects: they forget them before the copies go.
    input_preview_.DetachObjects();
    output_preview_.DetachObjects();
    DeleteOutputCopies();
}

const std::vector<CQB_VemoObject*>* CQB_VemoSimplifyDialog::selected() const {
    return selection_ ? &selection_->objects : nullptr;
}

bool CQB_VemoSimplifyDialog::OnInitDialog() {
    return tarnix::ui::init_dialog_controls(*this);
}

bool CQB_VemoSimplifyDialog::BindControls() {
    return tarnix::ui::attach_items(*this, kDialogNumber,
                                    {
                                        {threshold_box_, kThreshold},
                                        {show_nodes_, kShowNodes},
                                        {settings_box_, kSettingsBox},
                                        {input_box_, kInputBox},
                                        {input_count_, kInputCount},
                                        {input_preview_, kInputPreview},
                                        {output_box_, kOutputBox},
                                        {output_label_, kOutputLabel},
                                        {output_count_, kOutputCount},
                                        {output_preview_, kOutputPreview},
                                        {preview_button_, kPreview},
                                        {ok_, IDOK},
                                        {cancel_, IDCANCEL},
                                    });
}

bool CQB_VemoSimplifyDialog::InitControls() {
    threshold_box_.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedInt);
    threshold_box_.AttachSpin(0, kSimplifyDialogMaxThreshold, 1);
    tarnix::framework::client_size(GetHwnd(), &initial_width_, &initial_height_);
    // Input takes the left half of the added width, Output the right half.
    anchors_.Add(&settings_box_, false, false, true, false);
    using Controls = std::initializer_list<CQB_Control*>;
    for (CQB_Control* control : Controls{&input_box_, &input_preview_}) {
        anchors_.AddWithRect(control, false, true, true, 0.5, 1.0);
    }
    for (CQB_Control* control : Controls{&output_box_, &output_preview_}) {
        anchors_.AddWithRect(control, true, true, true, 0.5, 1.0);
    }
    for (CQB_Control* control : {&output_label_, &output_count_}) {
        anchors_.AddWithRect(control, true, false, false, 0.5, 1.0);
    }
    for (CQB_Control* control : {&ok_, &cancel_, &preview_button_}) {
        anchors_.Add(control, true, true, false, false);
    }
    return true;
}

void CQB_VemoSimplifyDialog::LoadValues() {
    threshold_box_.SetInt(threshold_);
    show_nodes_.SetCheck(GetAppSettings().simplify_show_nodes);
    show_count(input_count_, selected() ? CountNodes(*selected()) : 0);
    input_preview_.SetObjects(selected(), preview_options());
    UpdateOutputPreview();
}

int CQB_VemoSimplifyDialog::preview_options() const {
    return show_nodes_.GetCheck() ? CQB_VemoControlObjectPreview::kShowNodes : 0;
}

void CQB_VemoSimplifyDialog::Close(int result) {
    input_preview_.DetachObjects();
    output_preview_.DetachObjects();
    EndDialog(result);
}

void CQB_VemoSimplifyDialog::DeleteOutputCopies() {
    output_objects_.clear();
    smoother_.Reset();
    copies_.clear();
}

void CQB_VemoSimplifyDialog::MakeOutputCopies() {
    DeleteOutputCopies();
    if (!selected()) {
        return;
    }
    for (CQB_VemoObject* object : *selected()) {
        std::unique_ptr<CQB_VemoObject> copy = object->Duplicate(kCopyGeometry, kSimplifyDialogAllAttributes);
        if (!copy) {
            continue;
        }
        copy->TransformPaths(CQB_Matrix3x3{}, 0);
        output_objects_.push_back(copy.get());
        copies_.push_back(std::move(copy));
    }
}

int CQB_VemoSimplifyDialog::CountNodes(const std::vector<CQB_VemoObject*>& objects) {
    int count = 0;
    for (CQB_VemoObject* object : objects) {
        count += object ? object->CountNodesDeep(true) : 0;
    }
    return count;
}

void CQB_VemoSimplifyDialog::RefreshPreviews() {
    input_preview_.SetObjects(selected(), preview_options());
    output_preview_.SetObjects(&output_objects_, preview_options());
}

void CQB_VemoSimplifyDialog::UpdateOutputPreview() {
    output_preview_.DetachObjects();
    MakeOutputCopies();
    smoother_.Run(output_objects_, Tolerance(), nullptr);
    output_preview_.SetObjects(&output_objects_, preview_options());
    std::vector<CQB_VemoObject*> made;
    for (const auto& object : smoother_.smoothed) {
        made.push_back(object.get());
    }
    show_count(output_count_, CountNodes(made));
}

bool CQB_VemoSimplifyDialog::ApplySimplify() {
    CQB_VemoDialogHost* workspace = workspace_;
    if (!workspace || !selected() || selected()->empty()) {
        return true;
    }
    std::unique_ptr<CQB_UndoAction_Vemo> action =
        tarnix::ui::begin_edit_step(*workspace, CQB_WString(kUndoName));
    if (!action) {
        return true;
    }
    // The smoother keeps the page before and after through the action.
    CQB_VemoPathSmoother smoother;
    smoother.Run(*selected(), Tolerance(), action.get());
    tarnix::ui::add_taken_edit_step(*workspace, std::move(action));
    workspace->RedrawCanvas(0);
    workspace->RefreshLayersPanel(false);
    workspace->RefreshProperties();
    return true;
}

bool CQB_VemoSimplifyDialog::ReadThreshold() {
    threshold_ = threshold_box_.GetIntOrZero();
    if (threshold_ < 0 || threshold_ > kSimplifyDialogMaxThreshold) {
        ShowErrorBoxRes(GetHwnd(), kInvalidInputCaption, kInvalidThresholdText);
        return false;
    }
    CQB_AppSettings& settings = GetAppSettings();
    settings.simplify_show_nodes = show_nodes_.GetCheck();
    settings.simplify_thresh = threshold_;
    return true;
}

bool CQB_VemoSimplifyDialog::OnCommand(int command_id, MSG*) {
    switch (command_id) {
        case IDOK:
            if (ReadThreshold() && ApplySimplify()) {
                Close(IDOK);
            }
            return true;
        case IDCANCEL:
            Close(IDCANCEL);
            return true;
        case kShowNodes:
            RefreshPreviews();
            return true;
        case kPreview:
            if (ReadThreshold()) {
                UpdateOutputPreview();
            }
            return true;
        default:
            return false;
    }
}

bool CQB_VemoSimplifyDialog::OnSize(unsigned width, unsigned height) {
    if (initial_width_ == 0) {
        return false;
    }
    anchors_.LayoutGrown(initial_width_, initial_height_, width, height);
    RefreshPreviews();
    return true;
}
