// The Nest dialog: its settings, the worker run behind the progress window, the preview and the
// "Nest" step.
#include "ui/dialogs/effects/nest_dialog.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/undo/undo_action_vemo.h"
#include "framework/controls/control_class.h"
#include "framework/dialogs/message_box.h"
#include "framework/dialogs/progress_window.h"
#include "platform/win/window.h"
#include "ui/host/dialog_host.h"
#include "ui/host/edit_step.h"

using namespace ::win;

namespace {

constexpr int kNestDecimals = 3;
constexpr int kNestResultOk = 1;
constexpr double kNestMaxLength = 100;
constexpr int kNestMaxCount = 100;
// Zoom to material leaves room for the ruler band on the far side and a little more.
constexpr int kNestMaterialRoom = 10;
constexpr double kNestMaterialLess = 0.02;
constexpr double kNestSmallestScale = 0.1;
// Keeps the drawing's pixel sizes well inside int for the tiniest area or shape.
constexpr double kNestLargestScale = 100;

constexpr tarnix::ui::FxBoxSetup kNestLengthBox{CQB_ControlEditBox::kFilterUnsignedDecimal, 0.01,
                                                kNestMaxLength, 0.1};
constexpr tarnix::ui::FxBoxSetup kNestCountBox{CQB_ControlEditBox::kFilterUnsignedInt, 0,
                                               kNestMaxCount, 1};

// A length box read back as it was shown (3 decimals) leaves the stored value alone: a unit
// conversion's last bit must not count as a change and make OK nest again.
bool nest_same_shown(double shown, double stored_inches, double factor) {
    return std::fabs(shown - stored_inches * factor) < 0.0005;
}

}  // namespace

CQB_VemoFxDialog_Nest::CQB_VemoFxDialog_Nest(CQB_VemoDialogHost* workspace,
                                             CQB_VemoSelectionList* selection)
    : CQB_VemoFxDialog(workspace, selection) {
    SetKind(kKind);
    run_.passLimit = kPassLimit;
    run_.budget = kBudget;
    run_.endWhenAllPlaced = true;
    run_.progress = this;
    preview_.AttachToScrollView(&scroll_view_);
}

// The preview lets go of the operation's shapes before the operation frees them.
CQB_VemoFxDialog_Nest::~CQB_VemoFxDialog_Nest() {
    worker_.thread.WaitAndJoin();
    preview_.SetObjects({});
}

bool CQB_VemoFxDialog_Nest::BindControls() {
    CQB_VemoFxDialog::BindControls();
    BindItems({{&preview_, kPreview},
               {&vertical_bar_, kVerticalBar},
               {&horizontal_bar_, kHorizontalBar},
               {&area_width_, kAreaWidth},
               {&area_height_, kAreaHeight},
               {&spacing_, kSpacing},
               {&max_rotations_, kMaxRotations},
               {&fit_threshold_, kFitThreshold},
               {&ungroup_, kUngroup},
               {&use_holes_, kUseHoles},
               {&use_concave_, kUseConcave},
               {&new_page_, kNewPage},
               {&selection_only_, kSelectionOnly},
               {&zoom_buttons_[0], kZoomIn},
               {&zoom_buttons_[1], kZoomOut},
               {&zoom_buttons_[2], kZoomToShapes},
               {&zoom_buttons_[3], kZoomToMaterial}});
    scroll_view_.SetScrollBars(&horizontal_bar_, &vertical_bar_);
    vertical_bar_.PositionEvent().Subscribe([this](long) { OnVerticalScroll(); });
    horizontal_bar_.PositionEvent().Subscribe([this](long) { OnHorizontalScroll(); });
    return true;
}

bool CQB_VemoFxDialog_Nest::InitControls() {
    CQB_VemoFxDialog::InitControls();
    const unsigned icons[] = {kZoomInIcon, kZoomOutIcon, kZoomToShapesIcon, kZoomToMaterialIcon};
    for (int i = 0; i < 4; ++i) {
        zoom_buttons_[i].SetIcon(icons[i]);
    }
    if (CQB_VemoPage* page = GetPage()) {
        std::vector<CQB_VemoObject*> shapes;
        for (const auto& child : page->GetRoot()->children) {
            shapes.push_back(child.get());
        }
        preview_.SetObjects(std::move(shapes));
        preview_.Render(0);
        preview_.Repaint();
    }
    for (CQB_ControlEditBoxMeasure* box : {&area_width_, &area_height_, &spacing_}) {
        SetUpBox(*box, kNestLengthBox);
        box->SetSpinDecimals(kNestDecimals);
    }
    SetUpBox(max_rotations_, kNestCountBox);
    SetUpBox(fit_threshold_, kNestCountBox);
    // Nothing previews by itself here: every run is asked for.
    if (const HWND auto_box = GetDlgItem(GetHwnd(), kAutoPreview)) {
        SendMessageW(auto_box, BM_SETCHECK, BST_UNCHECKED, 0);
        ShowWindow(auto_box, SW_HIDE);
    }
    use_holes_.Show(false);
    use_concave_.Show(false);
    return true;
}

void CQB_VemoFxDialog_Nest::OnUnitsChanged(int unit_code) {
    writing_ = true;
    for (CQB_ControlEditBoxMeasure* box : {&area_width_, &area_height_, &spacing_}) {
        box->SetUnit(unit_code, true);
    }
    writing_ = false;
}

template <class T>
void CQB_VemoFxDialog_Nest::store(T& field, T value) {
    if (field != value) {
        field = value;
        settings_.changed = 1;
    }
}

void CQB_VemoFxDialog_Nest::show_length(CQB_ControlEditBoxMeasure& box, double inches) {
    writing_ = true;
    box.SetDouble(inches * GetUnitFactor(), 0, kNestDecimals);
    writing_ = false;
}

void CQB_VemoFxDialog_Nest::show_values() {
    show_length(area_width_, settings_.materialWidth);
    show_length(area_height_, settings_.materialHeight);
    show_length(spacing_, settings_.spacing);
    writing_ = true;
    max_rotations_.SetInt(settings_.rotationCount);
    fit_threshold_.SetInt(settings_.fitThreshold);
    writing_ = false;
    ungroup_.SetCheck(settings_.ungroup != 0);
    use_holes_.SetCheck(settings_.useHoles != 0);
    use_concave_.SetCheck(settings_.useConcave != 0);
    selection_only_.SetCheck(settings_.selectionOnly != 0);
    new_page_.SetCheck(settings_.newPage != 0);
}

void CQB_VemoFxDialog_Nest::LoadValues() {
    SetUnits(DocumentUnit());
    const CQB_VemoDocument* document =
        GetWorkspace() ? GetWorkspace()->GetCurrentDocument() : nullptr;
    if (document) {
        std::int32_t w = 0;
        std::int32_t h = 0;
        std::int32_t orientation = 0;
        document->GetMediaSize(&w, &h, &orientation);
        if (orientation == kLandscape) {
            std::swap(w, h);
        }
        const double width = CQB_VemoDocument::ThousandthsToUnits(w);
        const double height = CQB_VemoDocument::ThousandthsToUnits(h);
        if (std::isfinite(width) && width > 0) {
            store(settings_.materialWidth, width);
        }
        if (std::isfinite(height) && height > 0) {
            store(settings_.materialHeight, height);
        }
    }
    show_values();
    // The sheet is the area: shown whole.
    ZoomToMaterial();
    // Hidden and locked objects too: the operation chooses among them as it prepares.
    if (CQB_VemoPage* page = GetPage()) {
        nest_.AddPage(page, 0);
    }
}

// Reads one box into the settings, correcting it in place first where it is out of range.
void CQB_VemoFxDialog_Nest::read_box(int item) {
    const double factor = GetUnitFactor();
    double shown = 0;
    int count = 0;
    switch (item) {
        case kAreaWidth:
        case kAreaHeight: {
            CQB_ControlEditBoxMeasure& box = item == kAreaWidth ? area_width_ : area_height_;
            double& field = item == kAreaWidth ? settings_.materialWidth : settings_.materialHeight;
            if (!box.GetDouble(&shown) || !std::isfinite(shown / factor)) {
                return;
            }
            double inches = shown / factor;
            if (inches <= 0) {
                inches = kSmallestSide / factor;
                show_length(box, inches);
            }
            inches = std::min(inches, CQB_VemoObjectUtilsNest::kMaxMaterialInches);
            if (!nest_same_shown(inches * factor, field, factor)) {
                store(field, inches);
                ZoomToMaterial();
            }
            return;
        }
        case kSpacing:
            if (!spacing_.GetDouble(&shown) || !std::isfinite(shown / factor)) {
                return;
            }
            if (shown < 0) {
                shown = 0;
                show_length(spacing_, 0);
            }
            if (!nest_same_shown(shown, settings_.spacing, factor)) {
                store(settings_.spacing, std::min(shown / factor, kNestMaxLength));
            }
            return;
        case kMaxRotations:
            if (!max_rotations_.GetInt(&count)) {
                return;
            }
            if (count < 0) {
                count = 0;
                writing_ = true;
                max_rotations_.SetInt(0);
                writing_ = false;
            }
            store(settings_.rotationCount,
                  std::min(count, CQB_VemoObjectUtilsNest::kMaxRotationCount));
            return;
        case kFitThreshold:
            if (!fit_threshold_.GetInt(&count)) {
                return;
            }
            if (count < 0 || count > 100) {
                count = std::clamp(count, 0, 100);
                writing_ = true;
                fit_threshold_.SetInt(count);
                writing_ = false;
            }
            store(settings_.fitThreshold, count);
            store(settings_.candidateCount, count);
            store(settings_.variationPercent, count);
            return;
        default:
            return;
    }
}

bool CQB_VemoFxDialog_Nest::StoreValues() {
    for (int item : {kAreaWidth, kAreaHeight, kSpacing, kMaxRotations, kFitThreshold}) {
        read_box(item);
    }
    store(settings_.ungroup, static_cast<std::uint8_t>(ungroup_.GetCheck() ? 1 : 0));
    store(settings_.selectionOnly, static_cast<std::uint8_t>(selection_only_.GetCheck() ? 1 : 0));
    store(settings_.newPage, static_cast<std::uint8_t>(new_page_.GetCheck() ? 1 : 0));
    return true;
}

bool CQB_VemoFxDialog_Nest::OnControlNotify(std::uintptr_t, HWND control) {
    if (writing_) {
        return true;
    }
    const std::pair<CQB_Control*, int> boxes[] = {{&area_width_, kAreaWidth},
                                                  {&area_height_, kAreaHeight},
                                                  {&spacing_, kSpacing},
                                                  {&max_rotations_, kMaxRotations},
                                                  {&fit_threshold_, kFitThreshold}};
    for (const auto& [box, item] : boxes) {
        if (box->GetHwnd() == control) {
            read_box(item);
            return true;
        }
    }
    return false;
}

bool CQB_VemoFxDialog_Nest::GetNestMedia(std::int32_t* width, std::int32_t* height,
                                         std::int32_t* orientation) const {
    *width = static_cast<std::int32_t>(std::lround(settings_.materialWidth * 1000));
    *height = static_cast<std::int32_t>(std::lround(settings_.materialHeight * 1000));
    *orientation = 0;
    return true;
}

void CQB_VemoFxDialog_Nest::prepare_if_needed() {
    if (!nest_.prepared || nest_.ungroupCopy != settings_.ungroup ||
        nest_.selectionOnlyCopy != settings_.selectionOnly) {
        nest_.PrepareSources(settings_);
    }
}

void CQB_VemoFxDialog_Nest::RefreshPreview() {
    StartWorker(true);
}

void CQB_VemoFxDialog_Nest::StartWorker(bool preview) {
    if (running_ || ended_) {
        return;
    }
    running_ = true;
    preview_run_ = preview;
    prepare_if_needed();
    // The pass frees the shapes the preview shows; its picture stays until the new ones come.
    preview_.SetObjects({});
    // The object steps of the pass stay on this thread: the worker reads polygons only.
    const bool can_place = nest_.BeginPass(settings_);
    worker_.Reset();
    if (can_place) {
        auto params = std::make_unique<CQB_ProgressParams>();
        params->parent = GetHwnd();
        params->range_low = 1;
        params->range_high = 100;
        worker_.progress = std::make_unique<CQB_ProgressHUD>(std::move(params));
        worker_.progress->EnableCancel(true);
        // The window stays until the worker closes it: the run ends within one placement.
        worker_.progress->SetCloseOnCancel(false);
        worker_.progress->SetCancelHandler([this] { nest_.stop = true; });
        worker_.dispatch_while_waiting = true;
        worker_.work_event.Subscribe([this](CQB_WorkerThreadParams*) { RunNesting(); });
        worker_.finished_event.Subscribe([this](CQB_WorkerThreadParams*) { OnNestingDone(); });
        ::RunWorkerThread(&worker_);
    } else {
        nest_.SetLayout({});
        OnNestingDone();
    }
}

void CQB_VemoFxDialog_Nest::Report(const CQB_VemoNestProgressReport&) {
    reports_.fetch_add(1);
}

void CQB_VemoFxDialog_Nest::RunNesting() {
    run_.Run(nest_);
}

void CQB_VemoFxDialog_Nest::OnNestingDone() {
    running_ = false;
    ++runs_done_;
    nest_.EndPass();
    if (nest_.HasUnplacedParts()) {
        ++error_boxes_;
        ShowErrorBoxRes(GetHwnd(), kErrorCaption, kNotAllFitText);
    }
    if (!preview_run_) {
        apply_and_end();
        return;
    }
    ShowNestResult();
    nest_needed_ = false;
    // OK applies this layout only while nothing changes after it.
    settings_.changed = 0;
}

void CQB_VemoFxDialog_Nest::ShowNestResult() {
    std::vector<CQB_VemoObject*> shapes;
    for (const CQB_VemoNestPlacedPart& placed : nest_.GetLayout().placed) {
        if (placed.index < 0 ||
            placed.index >= static_cast<std::int32_t>(nest_.partRecords.size())) {
            continue;
        }
        const CQB_VemoNestPartRecord& record = nest_.partRecords[placed.index];
        shapes.push_back(record.previewCopy ? record.previewCopy.get() : record.outline);
    }
    preview_.SetObjects(std::move(shapes));
    preview_.Render(CQB_VemoControlFxNestPreview::kKeepScale);
    preview_.Repaint();
}

void CQB_VemoFxDialog_Nest::apply_and_end() {
    CQB_VemoDialogHost* workspace = GetWorkspace();
    CQB_VemoDocument* document = workspace ? workspace->GetCurrentDocument() : nullptr;
    preview_.SetObjects({});
    nest_.ApplyPlacements(document);
    if (workspace) {
        tarnix::ui::close_held_edit_step(*workspace, std::move(nest_step_),
                                         CQB_VemoFxDialog::kPageSnapshot);
        workspace->RedrawCanvas(0);
        workspace->RefreshLayersPanel(false);
        workspace->RefreshProperties();
        workspace->InvalidatePageBar();
        if (GetSelection()) {
            workspace->OnSelectionChanged(GetSelection(), 0);
        }
    }
    nest_step_.reset();
    EndWithResult(kNestResultOk);
}

void CQB_VemoFxDialog_Nest::EndWithResult(int result) {
    if (ended_) {
        return;
    }
    ended_ = true;
    preview_.SetObjects({});
    if (result == kNestResultOk) {
        EndDialog(result);
    } else {
        CQB_VemoFxDialog::EndWithResult(result);
    }
}

void CQB_VemoFxDialog_Nest::apply_zoom(double scale, int x, int y) {
    if (!std::isfinite(scale)) {
        return;
    }
    preview_.SetScale(std::clamp(scale, kNestSmallestScale, kNestLargestScale));
    scroll_view_.UpdateScrollBars(x, y);
}

void CQB_VemoFxDialog_Nest::ZoomIn() {
    preview_.Zoom(CQB_VemoControlFxNestPreview::kZoomIn, kZoomStep);
}

void CQB_VemoFxDialog_Nest::ZoomOut() {
    preview_.Zoom(CQB_VemoControlFxNestPreview::kZoomOut, kZoomStep);
}

void CQB_VemoFxDialog_Nest::ZoomToShapes() {
    double x1 = std::numeric_limits<double>::max();
    double y1 = x1;
    double x2 = std::numeric_limits<double>::lowest();
    double y2 = x2;
    for (const CQB_VemoNestPlacedPart& placed : nest_.GetLayout().placed) {
        if (placed.index < 0 ||
            placed.index >= static_cast<std::int32_t>(nest_.partRecords.size())) {
            continue;
        }
        const CQB_VemoNestPartRecord& record = nest_.partRecords[placed.index];
        const CQB_VemoObject* shape =
            record.previewCopy ? record.previewCopy.get() : record.outline;
        if (shape == nullptr) {
            continue;
        }
        const auto& b = shape->GetBounds();
        x1 = std::min(x1, b.x1);
        y1 = std::min(y1, b.y1);
        x2 = std::max(x2, b.x2);
        y2 = std::max(y2, b.y2);
    }
    int w = 0;
    int h = 0;
    tarnix::framework::client_size(preview_.GetHwnd(), &w, &h);
    if (x2 <= x1 || y2 <= y1 || w <= 0 || h <= 0) {
        return;
    }
    const int margin = CQB_VemoControlFxNestPreview::kMargin;
    const double scale = std::min((w - 2.0 * margin) / (x2 - x1), (h - 2.0 * margin) / (y2 - y1));
    const double shown = std::clamp(scale, kNestSmallestScale, kNestLargestScale);
    apply_zoom(scale, static_cast<int>((preview_.SheetLeft() + x1) * shown),
               static_cast<int>((preview_.SheetTop() + y1) * shown));
}

void CQB_VemoFxDialog_Nest::ZoomToMaterial() {
    int w = 0;
    int h = 0;
    tarnix::framework::client_size(preview_.GetHwnd(), &w, &h);
    const double u = kInternalUnitsPerInch;
    const double sheet_w = u * settings_.materialWidth;
    const double sheet_h = u * settings_.materialHeight;
    if (w <= 0 || h <= 0 || sheet_w <= 0 || sheet_h <= 0) {
        return;
    }
    const int room = CQB_VemoControlFxNestPreview::kMargin + kNestMaterialRoom;
    const double scale = std::min((w - room) / sheet_w, (h - room) / sheet_h) - kNestMaterialLess;
    const double shown = std::clamp(scale, kNestSmallestScale, kNestLargestScale);
    apply_zoom(scale, static_cast<int>(preview_.SheetLeft() * shown),
               static_cast<int>(preview_.SheetTop() * shown));
}

void CQB_VemoFxDialog_Nest::OnHorizontalScroll() {
    int x = horizontal_bar_.GetHwnd() ? horizontal_bar_.GetPos() : 0;
    int y = vertical_bar_.GetHwnd() ? vertical_bar_.GetPos() : 0;
    scroll_view_.SetScrollPos(x, y);
    scroll_view_.ForwardToContent(x, y);
}

void CQB_VemoFxDialog_Nest::OnVerticalScroll() {
    OnHorizontalScroll();
}

bool CQB_VemoFxDialog_Nest::OnCommand(int command_id, MSG* msg) {
    switch (command_id) {
        case IDOK:
            if (running_ || ended_) {
                return true;
            }
            StoreValues();
            g_change_counter = 0;
            if (CQB_VemoDialogHost* workspace = GetWorkspace()) {
                nest_step_ = tarnix::ui::start_edit_step(*workspace, CQB_WString(kStepName),
                                                         CQB_VemoFxDialog::kPageSnapshot);
            }
            if (GetPage()) {
                GetPage()->selection.Clear();
            }
            // A setting changed since the preview is nested again rather than ignored.
            if (nest_needed_ || settings_.changed) {
                StartWorker(false);
            } else {
                apply_and_end();
            }
            return true;
        case kUngroup:
        case kUseHoles:
        case kUseConcave:
        case kSelectionOnly:
        case kNewPage: {
            CQB_ControlCheckBox& box = command_id == kUngroup         ? ungroup_
                                       : command_id == kUseHoles      ? use_holes_
                                       : command_id == kUseConcave    ? use_concave_
                                       : command_id == kSelectionOnly ? selection_only_
                                                                      : new_page_;
            std::uint8_t& field = command_id == kUngroup         ? settings_.ungroup
                                  : command_id == kUseHoles      ? settings_.useHoles
                                  : command_id == kUseConcave    ? settings_.useConcave
                                  : command_id == kSelectionOnly ? settings_.selectionOnly
                                                                 : settings_.newPage;
            store(field, static_cast<std::uint8_t>(box.GetCheck() ? 1 : 0));
            return true;
        }
        case kZoomIn:
            ZoomIn();
            return true;
        case kZoomOut:
            ZoomOut();
            return true;
        case kZoomToShapes:
            ZoomToShapes();
            return true;
        case kZoomToMaterial:
            ZoomToMaterial();
            return true;
        default:
            return CQB_VemoFxDialog::OnCommand(command_id, msg);
    }
}
