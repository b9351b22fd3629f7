// The Shadow Layer dialog and the stepped layers it builds.
#include "ui/dialogs/effects/shadow_layer_dialog.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/page/selection_properties.h"
#include "document/page/selection_transforms.h"
#include "document/undo/object_undo_items.h"
#include "document/undo/undo_action_vemo.h"
#include "framework/dialogs/message_box.h"
#include "operations/blur_trace.h"
#include "platform/win/common_controls.h"
#include "platform/win/window.h"
#include "ui/dialogs/dialog_items.h"
#include "ui/dialogs/page_step.h"
#include "ui/host/dialog_host.h"

using namespace ::win;

namespace {

constexpr unsigned kShadowStepString = 795;
constexpr unsigned kShadowErrorCaption = 133;
constexpr unsigned kNoShadowPaths = 1277;
constexpr unsigned kLayerCountRange = 12901;
constexpr unsigned kShadowReachRange = 12902;
constexpr unsigned kShadowTypeTexts[3] = {206, 700, 699};
constexpr double kShadowUnitsPerInch = 96.0;
constexpr int kShadowSliderEnd = 288;
constexpr int kShadowSliderStart = 20;
constexpr int kShadowDecimals = 3;
constexpr double kShadowInsetSize = 0.05;
constexpr double kShadowOutsetSize = 0.1;
constexpr wchar_t kShadowName[] = L"Shadow Layer";
// Every pixel of the first layer's input: all sources, hidden and locked ones too.
constexpr std::uint32_t kShadowFirstInput = 3;

struct ShadowArrows {
    double maximum;
    double step;
};

ShadowArrows shadow_arrows_of(int document_unit) {
    switch (document_unit) {
        case CQB_VemoDocument::kMillimetres:
            return {200, 5};
        case CQB_VemoDocument::kCentimetres:
            return {20, 0.2};
        default:
            return {10, 0.1};
    }
}

bool shadow_known_unit(int document_unit) {
    return document_unit == CQB_VemoDocument::kInches ||
           document_unit == CQB_VemoDocument::kMillimetres ||
           document_unit == CQB_VemoDocument::kCentimetres;
}

CQB_Color shadow_rgb(double red, double green, double blue) {
    CQB_Color color;
    color.SetRgb(red, green, blue);
    color.alpha = 1;
    return color;
}

int shadow_join_of(int type) {
    switch (type) {
        case 1:
            return 1;  // round
        case 2:
            return 0;  // square
        default:
            return 2;  // miter
    }
}

void paint_shadow_layer(CQB_VemoObject& layer, const CQB_Color& color, bool outline_only) {
    layer.SetFillColor(color);
    layer.SetStrokeColor(color);
    if (outline_only) {
        layer.SetFillType(kFillNone);
    }
}

// The offset with Clipper's failures and the allocator's taken as "no outline".
std::unique_ptr<CQB_VemoObject> shadow_offset(CQB_VemoObjectUtilsOffset& offset,
                                              const CQB_VemoOffsetSettings& settings) {
    try {
        return offset.BuildOffsetOutlines(settings);
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

namespace tarnix::ui {

double shadow_reach(double size, int layers, double variance) {
    double reach = 0;
    double step = std::fabs(size);
    for (int k = 0; k < layers; ++k) {
        reach += step;
        step *= variance;
    }
    return reach;
}

void shadow_colors_of(const CQB_Color* common, CQB_Color* shadow, CQB_Color* end) {
    CQB_Color base = common ? *common : shadow_rgb(0, 0, 0);
    base.SetRgb(base.red, base.green, base.blue);
    auto channel = [](double value) {
        return static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
    };
    int r = channel(base.red), g = channel(base.green), b = channel(base.blue);
    if (r == 0 && g == 0 && b == 0) {
        r = g = b = 128;
    }
    auto scaled = [](int value, double by) { return static_cast<int>(value * by) / 255.0; };
    *shadow = shadow_rgb(scaled(r, 0.75), scaled(g, 0.75), scaled(b, 0.75));
    *end = shadow_rgb(scaled(r, 0.1), scaled(g, 0.1), scaled(b, 0.1));
}

CQB_Color shadow_layer_color(const CQB_Color& shadow, const CQB_Color& end, int k, int layers) {
    const double t = layers > 0 ? static_cast<double>(k) / layers : 0;
    auto mix = [t](double from, double to) { return std::min(1.0, from + t * (to - from)); };
    return shadow_rgb(mix(shadow.red, end.red), mix(shadow.green, end.green),
                      mix(shadow.blue, end.blue));
}

std::unique_ptr<CQB_VemoObject> BuildShadowLayers(CQB_VemoObjectUtilsOffset& first,
                                                  const ShadowLayerValues& values,
                                                  bool final_outlines) {
    const int layers = std::clamp(values.layers, 1, CQB_VemoShadowLayerDialog::kMaxLayers);
    const double variance = std::clamp(values.variance, CQB_VemoShadowLayerDialog::kMinVariance,
                                       CQB_VemoShadowLayerDialog::kMaxVariance);
    if (!std::isfinite(values.size) || values.size <= 0 ||
        shadow_reach(values.size, layers, variance) > CQB_VemoShadowLayerDialog::kMaxReach) {
        return nullptr;
    }
    CQB_VemoOffsetSettings settings;
    settings.join = shadow_join_of(values.type);
    settings.distance = values.size * kShadowUnitsPerInch * (values.inset ? -1 : 1);
    settings.miterLimit = std::max(0.0, values.miter);
    settings.tolerance = 0.1;
    settings.smooth = final_outlines ? 1 : 0;
    settings.skipLocked = 1;
    settings.skipHidden = 1;
    std::unique_ptr<CQB_VemoObject> layer = shadow_offset(first, settings);
    if (!layer) {
        return nullptr;
    }
    if (values.blackout) {
        layer->RemoveInnerSubPaths();
    }
    paint_shadow_layer(*layer, values.shadow_color, values.outline_only);
    std::vector<std::unique_ptr<CQB_VemoObject>> made;
    made.push_back(std::move(layer));
    for (int k = 1; k < layers; ++k) {
        CQB_VemoObjectUtilsOffset next;
        next.AddObjects({made.back().get()}, 0);
        settings.distance *= variance;
        std::unique_ptr<CQB_VemoObject> further = shadow_offset(next, settings);
        if (!further || further->CountNodesDeep(true) < 2) {
            break;
        }
        paint_shadow_layer(*further, shadow_layer_color(values.shadow_color, values.end_color, k,
                                                        layers),
                           values.outline_only);
        made.push_back(std::move(further));
    }
    if (made.size() == 1) {
        return std::move(made.front());
    }
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    // The first child is drawn first: an outward shadow's widest layer lies at the bottom.
    if (!values.inset) {
        std::reverse(made.begin(), made.end());
    }
    for (std::unique_ptr<CQB_VemoObject>& each : made) {
        group->AdoptChild(std::move(each));
    }
    return group;
}

}  // namespace tarnix::ui

CQB_VemoShadowLayerDialog::CQB_VemoShadowLayerDialog(CQB_VemoDialogHost* workspace,
                                                     CQB_VemoPage* page)
    : workspace_(workspace),
      page_(page),
      page_link_(page),
      offset_(std::make_unique<CQB_VemoObjectUtilsOffset>()),
      color_button_(this),
      end_color_button_(this) {
    values_.size = GetAppSettings().default_shadow_size;
    values_.shadow_color = shadow_rgb(136.0 / 255, 136.0 / 255, 136.0 / 255);
    values_.end_color = shadow_rgb(0, 0, 0);
    if (!workspace_ || !page_) {
        return;
    }
    action_ = tarnix::ui::begin_page_step(*workspace_, *page_, kShadowStepString, 0);
}

// The preview goes off the canvas before the shadow it points at goes with the dialog.
CQB_VemoShadowLayerDialog::~CQB_VemoShadowLayerDialog() {
    // The program's close may have deleted the page, its preview lists with it.
    if (page_link_.Gone()) {
        page_ = nullptr;
    }
    clear_preview();
}

bool CQB_VemoShadowLayerDialog::OnInitDialog() {
    return tarnix::ui::init_dialog_controls(*this);
}

bool CQB_VemoShadowLayerDialog::BindControls() {
    const bool bound = tarnix::ui::attach_items(*this, kDialogNumber,
                                                {
                                                    {type_list_, kType},
                                                    {slider_, kSlider},
                                                    {size_box_, kSize},
                                                    {miter_label_, kMiterLabel},
                                                    {miter_box_, kMiter},
                                                    {color_button_, kColor},
                                                    {inset_, kInset},
                                                    {outline_only_, kOutlineOnly},
                                                    {blackout_, kBlackout},
                                                    {print_cut_, kPrintCut},
                                                    {fabric_, kFabric},
                                                    {layer_count_box_, kLayerCount},
                                                    {variance_box_, kVariance},
                                                    {end_color_button_, kEndColor},
                                                });
    // The arrows' steps reach the change handler as a lost focus does.
    for (CQB_ControlEditBox* box : {static_cast<CQB_ControlEditBox*>(&size_box_), &miter_box_,
                                    &layer_count_box_, &variance_box_}) {
        box->EditEvent().Subscribe([this](CQB_ControlEditBox* edited) {
            if (!writing_) {
                OnControlNotify(0, edited->GetHwnd());
            }
        });
    }
    return bound;
}

bool CQB_VemoShadowLayerDialog::InitControls() {
    size_box_.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
    slider_.SetRange(0, kShadowSliderStart);
    type_list_.ResetContent();
    for (unsigned text : kShadowTypeTexts) {
        type_list_.AddStringFromResource(text);
    }
    const CQB_VemoDocument* document = workspace_ ? workspace_->GetCurrentDocument() : nullptr;
    const int unit = document ? document->units : -1;
    const ShadowArrows arrows = shadow_arrows_of(unit);
    size_box_.AttachSpin(0.001, arrows.maximum, arrows.step);
    size_box_.SetSpinDecimals(kShadowDecimals);
    if (shadow_known_unit(unit)) {
        slider_.SetRange(0, kShadowSliderEnd);
    }
    miter_box_.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
    miter_box_.AttachSpin(0, 10, 1);
    miter_box_.SetSpinDecimals(2);
    layer_count_box_.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedInt);
    layer_count_box_.AttachSpin(1, kMaxLayers, 1);
    variance_box_.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
    variance_box_.AttachSpin(kMinVariance, kMaxVariance, 0.1);
    variance_box_.SetSpinDecimals(1);
    return true;
}

void CQB_VemoShadowLayerDialog::SetUnits(int document_unit) {
    const int unit = tarnix::ui::measure_unit_of(document_unit, factor_);
    writing_ = true;
    size_box_.SetUnit(unit, false);
    writing_ = false;
}

void CQB_VemoShadowLayerDialog::LoadValues() {
    const CQB_VemoDocument* document = workspace_ ? workspace_->GetCurrentDocument() : nullptr;
    SetUnits(document ? document->units : -1);
    if (page_) {
        offset_->AddObjects(page_->selection.objects, kShadowFirstInput);
    }
    const double stored = GetAppSettings().default_shadow_size;
    values_.size = std::isfinite(stored) && stored > 0 ? stored : kShadowOutsetSize;
    show_size();
    type_list_.SetSelection(values_.type);
    show_miter_row();
    writing_ = true;
    miter_box_.SetDouble(values_.miter, 0, 2);
    layer_count_box_.SetInt(values_.layers);
    variance_box_.SetDouble(values_.variance, 0, 1);
    writing_ = false;
    if (page_) {
        CQB_Color common;
        const int answer = tarnix::document::GetCommonFillColor(page_->selection, &common);
        if (answer != 2) {
            tarnix::ui::shadow_colors_of(answer == 0 ? &common : nullptr, &values_.shadow_color,
                                         &values_.end_color);
        }
    }
    color_button_.SetColor(values_.shadow_color, true);
    end_color_button_.SetColor(values_.end_color, true);
    enable_layer_rows();
    for (CQB_ControlCheckBox* box : {&inset_, &outline_only_, &blackout_, &print_cut_, &fabric_}) {
        box->SetCheck(false);
    }
    values_.inset = values_.outline_only = values_.blackout = false;
    UpdatePreview();
}

void CQB_VemoShadowLayerDialog::show_size() {
    writing_ = true;
    slider_.SetPos(static_cast<int>(values_.size * kShadowUnitsPerInch));
    size_box_.SetDouble(values_.size * factor_, 0, kShadowDecimals);
    writing_ = false;
}

void CQB_VemoShadowLayerDialog::show_miter_row() {
    miter_label_.Show(values_.type == 0);
    miter_box_.Show(values_.type == 0);
}

void CQB_VemoShadowLayerDialog::enable_layer_rows() {
    variance_box_.Enable(values_.layers > 1);
    end_color_button_.Enable(values_.layers > 1);
}

// The sources again: the traced silhouette for a fabric outline, the selection otherwise.
void CQB_VemoShadowLayerDialog::set_input() {
    offset_ = std::make_unique<CQB_VemoObjectUtilsOffset>();
    fabric_outline_.reset();
    if (!page_) {
        return;
    }
    if (fabric_.GetCheck()) {
        CQB_VemoObjectUtilsBlurTrace trace;
        trace.AddObjects(page_->selection.objects, 0);
        fabric_outline_ = trace.TraceBlurred();
        if (fabric_outline_) {
            offset_->AddObjects({fabric_outline_.get()}, 0);
        }
    } else {
        offset_->AddObjects(page_->selection.objects, 0);
    }
    fabric_in_use_ = fabric_.GetCheck();
}

CQB_VemoObject* CQB_VemoShadowLayerDialog::BuildShadow(bool final_outlines) {
    values_.inset = inset_.GetCheck();
    values_.outline_only = outline_only_.GetCheck();
    values_.blackout = blackout_.GetCheck();
    std::unique_ptr<CQB_VemoObject> built =
        tarnix::ui::BuildShadowLayers(*offset_, values_, final_outlines);
    if (!built) {
        return nullptr;
    }
    clear_preview();
    shadow_ = std::move(built);
    ++shadow_count_;
    return shadow_.get();
}

void CQB_VemoShadowLayerDialog::clear_preview() {
    if (page_) {
        page_->ClearPendingObjects(false);
    }
}

// Without a shadow the canvas keeps the last good one.
void CQB_VemoShadowLayerDialog::UpdatePreview() {
    if (!BuildShadow(false) || !page_) {
        return;
    }
    page_->AddPendingObject(shadow_.get(), values_.inset ? kInsetList : kOutwardList);
    if (workspace_) {
        workspace_->RedrawCanvas(0);
    }
}

void CQB_VemoShadowLayerDialog::rebuild() {
    UpdatePreview();
}

bool CQB_VemoShadowLayerDialog::reach_allowed(double size, int layers, double variance) {
    if (tarnix::ui::shadow_reach(size, layers, variance) <= kMaxReach) {
        return true;
    }
    ShowErrorBoxRes(GetHwnd(), kShadowErrorCaption, kShadowReachRange);
    return false;
}

bool CQB_VemoShadowLayerDialog::on_size_edited() {
    double value = 0;
    if (!size_box_.GetDouble(&value) || !std::isfinite(value) || value <= 0) {
        return false;
    }
    const double size = value / factor_;
    if (!reach_allowed(size, values_.layers, values_.variance)) {
        show_size();
        return false;
    }
    const bool changed = size != values_.size;
    values_.size = size;
    show_size();
    if (changed) {
        rebuild();
    }
    return true;
}

bool CQB_VemoShadowLayerDialog::on_layer_count_edited() {
    double value = 0;
    if (!layer_count_box_.GetDouble(&value) || !std::isfinite(value)) {
        return false;
    }
    const bool refused = value < 1 || value > kMaxLayers;
    if (refused) {
        ShowErrorBoxRes(GetHwnd(), kShadowErrorCaption, kLayerCountRange);
    }
    const int layers = static_cast<int>(value);
    if (refused || !reach_allowed(values_.size, layers, values_.variance)) {
        writing_ = true;
        layer_count_box_.SetInt(values_.layers);
        writing_ = false;
        return false;
    }
    if (layers != values_.layers) {
        values_.layers = layers;
        rebuild();
    }
    enable_layer_rows();
    return true;
}

bool CQB_VemoShadowLayerDialog::on_variance_edited() {
    double value = 0;
    if (!variance_box_.GetDouble(&value) || !std::isfinite(value) || value == values_.variance) {
        return false;
    }
    const double variance = std::clamp(value, kMinVariance, kMaxVariance);
    if (!reach_allowed(values_.size, values_.layers, variance)) {
        writing_ = true;
        variance_box_.SetDouble(values_.variance, 0, 1);
        writing_ = false;
        return false;
    }
    values_.variance = variance;
    rebuild();
    return true;
}

bool CQB_VemoShadowLayerDialog::CreateShadowLayer() {
    double size = 0, miter = 0, count = 0, variance = 0;
    if (!size_box_.GetDouble(&size) || !miter_box_.GetDouble(&miter) ||
        !layer_count_box_.GetDouble(&count) || !std::isfinite(size) || !std::isfinite(miter) ||
        !std::isfinite(count)) {
        return false;
    }
    if (count < 1 || count > kMaxLayers) {
        ShowErrorBoxRes(GetHwnd(), kShadowErrorCaption, kLayerCountRange);
        return false;
    }
    tarnix::ui::ShadowLayerValues next = values_;
    next.size = size / factor_;
    next.miter = miter;
    next.layers = static_cast<int>(count);
    if (variance_box_.GetDouble(&variance) && std::isfinite(variance)) {
        next.variance = std::clamp(variance, kMinVariance, kMaxVariance);
    }
    next.shadow_color = color_button_.GetColor();
    if (next.layers > 1) {
        next.end_color = end_color_button_.GetColor();
    }
    if (!reach_allowed(next.size, next.layers, next.variance)) {
        return false;
    }
    values_ = next;
    // The final build smooths the outlines the preview left as polygons.
    if (!BuildShadow(true) || !page_) {
        ShowErrorBoxRes(GetHwnd(), kShadowErrorCaption, kNoShadowPaths);
        return false;
    }
    shadow_->name.Set(kShadowName);
    clear_preview();
    if (print_cut_.GetCheck()) {
        if (action_) {
            tarnix::document::RecordAppearances(page_->selection, action_.get());
        }
        tarnix::document::ApplyCutDrawType(page_->selection, kPrintCutPrint);
        shadow_->SetCutDrawType(kPrintCutCut);
        shadow_->SetFillType(kFillNone);
        shadow_->SetStrokeType(kStrokeColor);
        shadow_->SetStrokeColor(shadow_rgb(136.0 / 255, 136.0 / 255, 136.0 / 255));
    }
    CQB_VemoObject* added = shadow_.get();
    if (inset_.GetCheck()) {
        if (!page_->AddObject(added, 0, nullptr)) {
            return false;
        }
        shadow_.release();
    } else {
        // Directly behind the lowest selected object: the index it holds now, so it moves up.
        const CQB_VemoObject* reference = page_->selection.GetShadowSourceObject();
        CQB_VemoObject* holder = reference ? reference->parent : nullptr;
        const int at = holder ? holder->IndexOfChild(reference) : -1;
        if (at < 0 || !holder->AdoptChild(std::move(shadow_), at)) {
            return false;
        }
    }
    ++g_change_counter;
    if (action_) {
        action_->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_AddLayer>(added));
    }
    tarnix::ui::end_page_step(workspace_, page_, action_, true, 0);
    EndDialog(IDOK);
    return true;
}

void CQB_VemoShadowLayerDialog::OnCancel() {
    clear_preview();
    shadow_.reset();
    tarnix::ui::end_page_step(workspace_, page_, action_, false, 0);
    EndDialog(IDCANCEL);
}

bool CQB_VemoShadowLayerDialog::OnCommand(int command_id, MSG* msg) {
    const WORD code = tarnix::framework::command_notification(msg);
    switch (command_id) {
        case IDOK:
            CreateShadowLayer();
            return true;
        case IDCANCEL:
            OnCancel();
            return true;
        case kType:
            if (code == CBN_SELCHANGE) {
                const int index = type_list_.GetSelection();
                if (index >= 0 && index < 3) {
                    const bool changed = index != values_.type;
                    values_.type = index;
                    show_miter_row();
                    if (changed) {
                        rebuild();
                    }
                }
            }
            return true;
        case kColor:
        case kEndColor: {
            CQB_Color& stored = command_id == kColor ? values_.shadow_color : values_.end_color;
            const CQB_Color& shown =
                (command_id == kColor ? color_button_ : end_color_button_).GetColor();
            if (!shown.IsEqual(stored)) {
                stored = shown;
                rebuild();
            }
            return true;
        }
        case kInset:
            values_.size = inset_.GetCheck() ? kShadowInsetSize : kShadowOutsetSize;
            show_size();
            rebuild();
            return true;
        case kOutlineOnly:
            rebuild();
            return true;
        case kBlackout:
            set_input();
            rebuild();
            return true;
        case kFabric:
            if (fabric_.GetCheck() != fabric_in_use_) {
                set_input();
                rebuild();
            }
            return true;
        case kPrintCut:
            return true;
        default:
            return false;
    }
}

bool CQB_VemoShadowLayerDialog::OnHScroll(WPARAM, HWND scroll_bar) {
    if (scroll_bar != slider_.GetHwnd()) {
        return false;
    }
    const double size = slider_.GetPos() / kShadowUnitsPerInch;
    writing_ = true;
    size_box_.SetDouble(size * factor_, 0, kShadowDecimals);
    writing_ = false;
    if (size != values_.size && size > 0 &&
        reach_allowed(size, values_.layers, values_.variance)) {
        values_.size = size;
        rebuild();
    }
    return false;
}

bool CQB_VemoShadowLayerDialog::OnControlNotify(std::uintptr_t, HWND control) {
    if (control == size_box_.GetHwnd()) {
        on_size_edited();
    } else if (control == miter_box_.GetHwnd()) {
        double value = 0;
        if (miter_box_.GetDouble(&value) && std::isfinite(value) && value != values_.miter) {
            values_.miter = std::clamp(value, 0.0, 1000.0);
            rebuild();
        }
    } else if (control == layer_count_box_.GetHwnd()) {
        on_layer_count_edited();
    } else if (control == variance_box_.GetHwnd()) {
        on_variance_edited();
    } else {
        return false;
    }
    return true;
}

bool CQB_VemoShadowLayerDialog::OnClose() {
    OnCancel();
    return true;
}
