#include "ui/dialogs/trace_dialog.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include "core/draw/draw_context.h"
#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/fills/image_object.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_render.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "formats/svg/svg_exporter.h"
#include "framework/controls/control_class.h"
#include "framework/dialogs/file_dialog.h"
#include "framework/dialogs/message_box.h"
#include "framework/dialogs/progress_window.h"
#include "geometry/kit/matrix.h"
#include "imaging/filters/black_white.h"
#include "imaging/filters/closest_color.h"
#include "imaging/filters/high_pass.h"
#include "imaging/filters/median.h"
#include "imaging/filters/quantize.h"
#include "imaging/trace/trace_bitmap.h"
#include "imaging/trace/trace_color.h"
#include "operations/break_apart.h"
#include "operations/object_services.h"
#include "operations/render_trace.h"
#include "platform/win/message.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"
#include "resources/common_strings.h"
#include "ui/dialogs/choose_file.h"
#include "ui/dialogs/paths/simplify_dialog.h"
#include "ui/host/dialog_host.h"

using namespace ::win;

namespace tarnix::ui {

namespace {

bool allocate(CQB_Image& image, std::uint32_t width, std::uint32_t height, int bits) {
    image.FreePixels();
    image.palette.reset();
    const std::uint64_t size = std::uint64_t{width} * height * (bits / 8);
    if (size == 0 || size > UINT32_MAX) {
        return false;
    }
    image.pixels = std::make_unique<std::uint8_t[]>(size);
    image.byte_size = static_cast<std::uint32_t>(size);
    image.width = width;
    image.height = height;
    image.bits_per_pixel = static_cast<std::uint16_t>(bits);
    return true;
}

bool has_pixels(const CQB_Image& image) {
    const int bytes = image.bits_per_pixel / 8;
    return image.pixels && (bytes == 3 || bytes == 4) &&
           std::uint64_t{image.width} * image.height * bytes <= image.byte_size &&
           image.width > 0 && image.height > 0;
}

// A 24-bit copy laid over white: a transparent pixel is paper, not ink (decoders store fully
// transparent pixels as black).
bool flatten_on_white(const CQB_Image& source, CQB_Image& flat) {
    if (!allocate(flat, source.width, source.height, 24)) {
        return false;
    }
    const std::size_t count = std::size_t{source.width} * source.height;
    const int bytes = source.bits_per_pixel / 8;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* in = source.pixels.get() + i * bytes;
        std::uint8_t* out = flat.pixels.get() + i * 3;
        const int alpha = bytes == 4 ? in[3] : 255;
        for (int c = 0; c < 3; ++c) {
            out[c] = static_cast<std::uint8_t>((in[c] * alpha + 255 * (255 - alpha) + 127) / 255);
        }
    }
    flat.resolution_x = source.resolution_x;
    flat.resolution_y = source.resolution_y;
    return true;
}

}  // namespace

bool PrepareTraceImage(const CQB_Image& source, const TracePrepareSettings& settings,
                       CQB_Image& prepared) {
    if (!has_pixels(source)) {
        return false;
    }
    if (settings.mode == TraceMode::kMonochrome && settings.use_alpha &&
        source.bits_per_pixel == 32) {
        return allocate(prepared, source.width, source.height, 8) &&
               source.MakeAlphaMask(8, prepared, settings.level);
    }
    CQB_Image flat;
    if (!flatten_on_white(source, flat)) {
        return false;
    }
    CQB_Image filtered;
    const CQB_Image* working = &flat;
    if (settings.high_pass) {
        CQB_ImageFilterHighPass high_pass;
        high_pass.radius = settings.high_pass_radius;
        if (!high_pass.ApplyTo(flat, filtered)) {
            return false;
        }
        working = &filtered;
    }
    bool made = false;
    switch (settings.mode) {
        case TraceMode::kMonochrome: {
            CQB_ImageFilterBlackWhite black_white;
            black_white.SetThreshold(settings.level);
            made = allocate(prepared, source.width, source.height, 8) &&
                   black_white.ApplyTo(*working, prepared);
            break;
        }
        case TraceMode::kSingleColor: {
            CQB_ImageFilterClosestColor closest;
            closest.SetThreshold(settings.level);
            closest.target_color = settings.picked_colour;
            made = allocate(prepared, source.width, source.height, 8) &&
                   closest.ApplyTo(*working, prepared);
            break;
        }
        case TraceMode::kColorLayers: {
            CQB_ImageFilterQuantize2 quantize;
            quantize.SetColorCount(settings.level);
            made = quantize.ApplyTo(*working, prepared);
            break;
        }
    }
    if (!made) {
        return false;
    }
    if (settings.despeckle) {
        CQB_ImageFilterMedian2 median;
        median.Apply(prepared);
    }
    prepared.resolution_x = source.resolution_x;
    prepared.resolution_y = source.resolution_y;
    return true;
}

bool PreparesOnWorker(int width, int height, int percent, TraceMode mode) {
    if (mode == TraceMode::kColorLayers) {
        return true;
    }
    const double factor = percent / 100.0;
    const auto resampled = static_cast<std::int64_t>(static_cast<int>(width * factor)) *
                           static_cast<int>(height * factor);
    return resampled > kUiThreadPreparationPixels;
}

int ResamplePercentAt(int index) {
    constexpr int kPercents[] = {100, 150, 200, 300};
    return index >= 0 && index < static_cast<int>(std::size(kPercents)) ? kPercents[index] : 100;
}

int SmoothFromSmoothness(double smoothness) {
    return std::min(100, static_cast<int>(std::lround(smoothness / 1.333 * 100)));
}

double SmoothnessFromSmooth(int smooth) {
    return smooth / 100.0 * 1.333;
}

int DetailFromSpeckleSize(int speckle_size) {
    return 100 - speckle_size;
}

bool HasCanvasBackground(const CQB_VemoPage* page) {
    return page != nullptr && page->canvas_object != nullptr &&
           page->canvas_object->kind == kKindCanvas;
}

CQB_VemoObject* CanvasBackgroundPicture(const CQB_VemoPage* page) {
    if (!HasCanvasBackground(page) || page->canvas_object->children.empty()) {
        return nullptr;
    }
    return page->canvas_object->children.front().get();
}

}  // namespace tarnix::ui

namespace {

using tarnix::ui::TraceMode;

using tarnix::resources::kErrorCaption;
using tarnix::resources::kInvalidInputCaption;
constexpr unsigned kInvalidImage = 284;
constexpr unsigned kUnsupportedImage = 285;
constexpr unsigned kTraceFailed = 288;
constexpr unsigned kSmoothRange = 291;
constexpr unsigned kDetailRange = 292;
constexpr unsigned kColourRange = 314;
constexpr unsigned kMaxColoursLabel = 354;
constexpr unsigned kCutName = 419;
constexpr unsigned kChooseImageTitle = 600;
constexpr unsigned kPrintName = 726;
constexpr unsigned kModeNames[] = {728, 815, 814};
constexpr unsigned kContinueCaption = 1139;
constexpr unsigned kContinueText = 1140;
constexpr unsigned kResetMaskName = 1152;
constexpr unsigned kEditModeNames[] = {743, 1150, 1151};
constexpr unsigned kNoBackground = 1174;
constexpr const wchar_t* kMaskKindNames[] = {L"Mask/Foreground", L"Background"};
constexpr double kZoomStep = 0.1;
constexpr int kTraceMaxFilterRadius = 30;
constexpr int kOutputSettingsGroup = 1259;
constexpr int kOutputGroup = 1257;
constexpr int kTraceDialogSwatchSide = 12;
constexpr const wchar_t* kResampleNames[] = {L"x 1.0 (None)", L"x 2.0", L"x 3.0", L"x 4.0"};
constexpr const wchar_t* kContrastLabel = L"Contrast (0-255):";
// Placement: in the visible area as one undo step; a file's print-and-cut pair goes where new
// objects go.
constexpr std::uint32_t kPlaceFlags = 0x10;
constexpr std::uint32_t kPlaceAtNewObjects = 0x40;
constexpr std::uint32_t kPlaceNotColour = 0x2;

CQB_Color colour_of(std::uint32_t packed) {
    return CQB_Color::FromColorRef(packed & 0xFFFFFF);
}

std::wstring file_name_of(const CQB_FilePath& path) {
    const std::wstring& full = path.Text();
    const std::size_t slash = full.find_last_of(L"/\\");
    return slash == std::wstring::npos ? full : full.substr(slash + 1);
}

}  // namespace

CQB_VemoAutotrace4Dialog::CQB_VemoAutotrace4Dialog(CQB_VemoDialogHost* workspace)
    : workspace_(workspace) {}

CQB_VemoAutotrace4Dialog::~CQB_VemoAutotrace4Dialog() {
    worker_.Reset();
}

INT_PTR CQB_VemoAutotrace4Dialog::Run(HWND owner) {
    return DoModal(nullptr, MAKEINTRESOURCEW(kResource), owner, kDialogNumber);
}

CQB_TraceParams& CQB_VemoAutotrace4Dialog::Params() {
    return workspace_->TraceParams(0);
}

TraceMode CQB_VemoAutotrace4Dialog::mode() const {
    const int stored = workspace_->GetTraceParams(0).mode;
    return stored == 1 ? TraceMode::kColorLayers
                       : (stored == 2 ? TraceMode::kSingleColor : TraceMode::kMonochrome);
}

bool CQB_VemoAutotrace4Dialog::OnInitDialog() {
    BindControls();
    FillLists();
    add_anchors();
    LoadValues();
    add_tooltips();
    start_pending_job();
    return true;
}

bool CQB_VemoAutotrace4Dialog::BindControls() {
    AttachControl(choose_, kChooseImage);
    AttachControl(source_name_, kSourceName);
    AttachControl(thumbnail_, kThumbnail);
    AttachControl(source_size_, kSourceSize);
    AttachControl(mode_list_, kMode);
    AttachControl(level_label_, kLevelLabel);
    AttachControl(level_slider_, kLevelSlider);
    AttachControl(level_box_, kLevel);
    AttachControl(use_alpha_, kUseAlpha);
    AttachControl(resample_, kResample);
    AttachControl(despeckle_, kDespeckle);
    AttachControl(high_pass_, kHighPass);
    AttachControl(high_pass_radius_, kHighPassRadius);
    AttachControl(smooth_, kSmooth);
    AttachControl(detail_, kDetail);
    AttachControl(single_line_, kSingleLine);
    AttachControl(break_apart_, kBreakApart);
    AttachControl(blackout_, kBlackout);
    AttachControl(image_layer_, kImageLayer);
    AttachControl(show_nodes_, kShowNodes);
    AttachControl(node_count_, kNodeCount);
    AttachControl(preview_vertical_, kPreviewVertical);
    AttachControl(preview_horizontal_, kPreviewHorizontal);
    preview_view_.SetScrollBars(&preview_horizontal_, &preview_vertical_);
    preview_.AttachToScrollView(&preview_view_);
    AttachControl(preview_, kPreview);
    preview_vertical_.PositionEvent().Subscribe([this](long position) {
        int x = 0;
        int y = 0;
        preview_view_.GetScrollPos(&x, &y);
        preview_view_.ForwardToContent(x, static_cast<int>(position));
    });
    preview_horizontal_.PositionEvent().Subscribe([this](long position) {
        int x = 0;
        int y = 0;
        preview_view_.GetScrollPos(&x, &y);
        preview_view_.ForwardToContent(static_cast<int>(position), y);
    });
    AttachControl(palette_bar_, kPaletteBar);
    palette_view_.SetScrollBars(nullptr, &palette_bar_);
    palette_view_.SetVerticalUnit(tarnix::ui::TracePaletteLayout::kCell);
    palette_.AttachToScrollView(&palette_view_);
    AttachControl(palette_, kPalette);
    palette_bar_.PositionEvent().Subscribe(
        [this](long position) { palette_view_.ForwardToContent(0, static_cast<int>(position)); });
    AttachControl(pick_, kPickColour);
    AttachControl(pick_hint_, kPickHint);
    AttachControl(swatch_, kSwatch);
    AttachControl(colour_text_, kColourText);
    AttachControl(zoom_in_, kZoomIn);
    AttachControl(zoom_out_, kZoomOut);
    AttachControl(zoom_fit_, kZoomFit);
    AttachControl(edit_mode_list_, kEditMode);
    AttachControl(brush_label_, kBrushLabel);
    AttachControl(brush_box_, kBrushSize);
    AttachControl(mask_kind_, kMaskKind);
    AttachControl(reset_mask_, kResetMask);
    AttachControl(visibility_, kSourceVisibility);
    AttachControl(trace_background_, kTraceBackground);
    AttachControl(save_svg_, kSaveSvg);
    AttachControl(cancel_, IDCANCEL);
    AttachControl(output_settings_, kOutputSettingsGroup);
    AttachControl(output_, kOutputGroup);
    AttachControl(preview_note_, kPreviewNote);
    AttachControl(update_preview_, kUpdatePreview);
    AttachControl(restore_, kRestoreSettings);
    AttachControl(prompt_continue_, kPromptContinue);
    AttachControl(ok_, IDOK);
    return true;
}

void CQB_VemoAutotrace4Dialog::add_tooltips() {
    if (!tooltips_.Create(GetHwnd())) {
        return;
    }
    const std::pair<int, unsigned> tips[] = {
        {kChooseImage, 459}, {kMode, 460},    {kLevel, 461},        {kSmooth, 462},
        {kDetail, 463},      {kBreakApart, 465}, {kImageLayer, 466}, {kShowNodes, 467},
        {kZoomIn, 963},      {kZoomOut, 964}, {kZoomFit, 965},      {kSingleLine, 966},
        {kUpdatePreview, 967}, {kSourceVisibility, 968}};
    for (const auto& [item, text] : tips) {
        if (HWND control = GetDlgItem(GetHwnd(), item)) {
            tooltips_.AddToolFromResource(control, text);
        }
    }
}

void CQB_VemoAutotrace4Dialog::add_anchors() {
    tarnix::framework::client_size(GetHwnd(), &initial_width_, &initial_height_);
    anchors_.Add(&output_settings_, false, false, false, true);
    anchors_.Add(&output_, false, false, true, true);
    for (CQB_Control* control : std::initializer_list<CQB_Control*>{
             &restore_, &save_svg_, &update_preview_, &preview_note_, &prompt_continue_}) {
        anchors_.Add(control, false, true, false, false);
    }
    anchors_.Add(&ok_, true, true, false, false);
    anchors_.Add(&cancel_, true, true, false, false);
    anchors_.Add(&preview_vertical_, true, false, false, true);
    anchors_.Add(&preview_horizontal_, false, true, true, false);
    anchors_.Add(&preview_, false, false, true, true);
    // The palette sits under the preview and widens with it.
    anchors_.Add(&palette_, false, true, true, false);
    anchors_.Add(&palette_bar_, true, true, false, false);
}

bool CQB_VemoAutotrace4Dialog::OnSize(unsigned width, unsigned height) {
    if (initial_width_ <= 0 || initial_height_ <= 0) {
        return false;
    }
    anchors_.LayoutGrown(initial_width_, initial_height_, width, height);
    if (preview_.GetHwnd()) {
        preview_.Refresh(CQB_VemoControlAutotrace4Preview::kFit);
    }
    if (palette_.GetHwnd()) {
        palette_.UpdateView(true);
    }
    return false;
}

void CQB_VemoAutotrace4Dialog::FillLists() {
    mode_list_.ResetContent();
    for (unsigned name : kModeNames) {
        mode_list_.AddStringFromResource(name);
    }
    resample_.ResetContent();
    for (const wchar_t* name : kResampleNames) {
        resample_.AddString(name);
    }
    for (CQB_ControlEditBox* box :
         {&level_box_, &high_pass_radius_, &smooth_, &detail_, &single_line_, &brush_box_}) {
        box->SetInputFilter(CQB_ControlEditBox::kFilterUnsignedInt);
    }
    level_slider_.SetRange(0, 255);
    visibility_.SetRange(0, 100);
    mask_kind_.ResetContent();
    for (const wchar_t* name : kMaskKindNames) {
        mask_kind_.AddString(name);
    }
    reset_mask_.SetText(CQB_WString(kResetMaskName).c_str());
    zoom_in_.SetIcon(kZoomInIcon);
    zoom_out_.SetIcon(kZoomOutIcon);
    zoom_fit_.SetIcon(kZoomFitIcon);
    pick_hint_.Show(false);
    colour_text_.Show(false);
    trace_background_.Show(tarnix::ui::HasCanvasBackground(tarnix::ui::current_page(*workspace_)));
}

void CQB_VemoAutotrace4Dialog::LoadValues() {
    CQB_TraceParams& params = Params();
    params.mode = std::clamp(GetAppSettings().trace_m, 0, 2);
    node_count_.SetText(L"");
    source_size_.SetText(L"");
    source_name_.SetText(CQB_WString(kChooseImageTitle).c_str());
    show_nodes_.SetCheck(params.dialogReserved1 != 0);
    prompt_continue_.SetCheck(GetAppSettings().trace_prompt_continue);
    params.resamplePercent = 100;
    resample_.SetSelection(0);
    high_pass_radius_.SetInt(params.highPassRadius);
    // The low-pass pair has no control; its value goes back to the record as a box's would.
    low_pass_value_ = params.lowPassValue;
    brush_size_ = std::max(1, GetAppSettings().trace_mps);
    brush_box_.SetInt(brush_size_);
    preview_.Editor().brush_size = brush_size_;
    params.highPassPrep = 0;
    high_pass_.SetCheck(false);
    despeckle_.SetCheck(params.medianFilter != 0);
    smooth_.SetInt(tarnix::ui::SmoothFromSmoothness(params.alphaMax));
    detail_.SetInt(tarnix::ui::DetailFromSpeckleSize(params.turdSize));
    single_line_.SetInt(params.doubleLineTolerance);
    image_layer_.SetCheck(params.dialogByte2 != 0);
    blackout_.SetCheck(params.dialogFlag1 != 0);
    break_apart_.SetCheck(false);
    use_alpha_.SetCheck(params.useAlphaChannel != 0);
    visibility_.SetPos(params.showSourcePercent);
    preview_.SetVisibility(params.showSourcePercent / 100.0);
    mode_list_.SetSelection(static_cast<int>(mode()));
    mask_kind_.SetSelection(preview_.Editor().paint_background ? 1 : 0);
    apply_mode_layout();
    workspace_->TraceParams(1) = params;
    enable_controls(false);
    if (CQB_VemoPage* page = tarnix::ui::current_page(*workspace_)) {
        for (CQB_VemoObject* object : page->selection.objects) {
            if (object != nullptr && object->kind == kKindImage) {
                UseSelectedImage(object);
                break;
            }
        }
    }
}

void CQB_VemoAutotrace4Dialog::apply_mode_layout() {
    const CQB_TraceParams& params = Params();
    switch (mode()) {
        case TraceMode::kMonochrome:
            level_label_.SetText(kContrastLabel);
            level_slider_.SetRange(0, 255);
            show_level(static_cast<int>(params.threshold * 255));
            use_alpha_.Show(true);
            pick_.Show(false);
            swatch_.Show(false);
            palette_view_.Show(false);
            break;
        case TraceMode::kColorLayers:
            level_label_.SetText(CQB_WString(kMaxColoursLabel).c_str());
            level_slider_.SetRange(2, 255);
            show_level(params.colourCount);
            use_alpha_.Show(false);
            pick_.Show(false);
            swatch_.Show(false);
            palette_view_.Show(true);
            break;
        case TraceMode::kSingleColor:
            level_label_.SetText(kContrastLabel);
            level_slider_.SetRange(0, 100);
            show_level(static_cast<int>(params.colourThreshold));
            use_alpha_.Show(false);
            pick_.Show(true);
            // The swatch shows the colour traced; while picking, the one under the pointer.
            show_swatch(params.colour);
            palette_view_.Show(false);
            break;
    }
    pick_hint_.Show(false);
    colour_text_.Show(false);
    const bool brush = mode() != TraceMode::kColorLayers;
    reset_mask_.Show(brush);
    fill_edit_modes();
    edit_mode_ = -1;
    ApplyEditMode(kEditNone);
}

void CQB_VemoAutotrace4Dialog::fill_edit_modes() {
    edit_mode_list_.ResetContent();
    const int count = mode() == TraceMode::kColorLayers ? 2 : 3;
    for (int i = 0; i < count; ++i) {
        edit_mode_list_.AddStringFromResource(kEditModeNames[i]);
    }
    edit_mode_list_.SetSelection(0);
}

void CQB_VemoAutotrace4Dialog::ApplyEditMode(int edit_mode) {
    if (mode() == TraceMode::kColorLayers && edit_mode == kEditMask) {
        edit_mode = kEditNone;
    }
    edit_mode_list_.SetSelection(edit_mode);
    const bool mask = edit_mode == kEditMask;
    brush_label_.Show(mask);
    brush_box_.Show(mask);
    mask_kind_.Show(mask);
    auto& editor = preview_.Editor();
    editor.crop_mode = edit_mode == kEditCrop;
    editor.tool = mask ? tarnix::ui::TracePreviewEditor::kPaint
                       : tarnix::ui::TracePreviewEditor::kNoTool;
    const bool changed = edit_mode != edit_mode_;
    edit_mode_ = edit_mode;
    if (mask && changed) {
        // Painting edits what will be traced: the traced shapes no longer match it.
        clear_preview_result();
        if (HasSource() && (prepare_needed_ || !prepared_.pixels)) {
            StartPreparation();
            return;
        }
    }
    preview_.Refresh(0);
}

void CQB_VemoAutotrace4Dialog::show_swatch(std::uint32_t colour) {
    CQB_Image swatch;
    if (!tarnix::ui::allocate(swatch, kTraceDialogSwatchSide, kTraceDialogSwatchSide, 24)) {
        return;
    }
    for (std::uint32_t i = 0; i < swatch.byte_size; i += 3) {
        swatch.pixels[i] = colour & 0xFF;
        swatch.pixels[i + 1] = (colour >> 8) & 0xFF;
        swatch.pixels[i + 2] = (colour >> 16) & 0xFF;
    }
    swatch_.SetImage(swatch, 0);
    swatch_.Show(true);
}

void CQB_VemoAutotrace4Dialog::StartColourPick() {
    if (!HasSource() || mode() != TraceMode::kSingleColor) {
        return;
    }
    // The picture itself, without what will be traced over it.
    preview_.ClearOverlay();
    preview_.SetResult(nullptr);
    preview_.Editor().tool = tarnix::ui::TracePreviewEditor::kPick;
    preview_.Refresh(0);
    PreviewColourUnder(Params().colour);
    pick_hint_.Show(true);
    colour_text_.Show(true);
    level_label_.Show(false);
    level_slider_.Show(false);
    level_box_.Show(false);
    choose_.Enable(false);
}

void CQB_VemoAutotrace4Dialog::PreviewColourUnder(std::uint32_t colour) {
    show_swatch(colour);
    colour_text_.SetTextFormatted(L"R: %d; G: %d; B: %d", static_cast<int>(colour & 0xFF),
                                  static_cast<int>((colour >> 8) & 0xFF),
                                  static_cast<int>((colour >> 16) & 0xFF));
}

void CQB_VemoAutotrace4Dialog::PreviewColourPicked(std::optional<std::uint32_t> colour) {
    end_picking();
    if (!colour) {
        show_swatch(Params().colour);
        show_prepared();
        return;
    }
    Params().colour = *colour;
    show_swatch(*colour);
    prepare_needed_ = true;
    clear_preview_result();
    StartPreparation();
}

void CQB_VemoAutotrace4Dialog::end_picking() {
    preview_.Editor().tool = edit_mode_ == kEditMask ? tarnix::ui::TracePreviewEditor::kPaint
                                                     : tarnix::ui::TracePreviewEditor::kNoTool;
    pick_hint_.Show(false);
    colour_text_.Show(false);
    level_label_.Show(true);
    level_slider_.Show(true);
    level_box_.Show(true);
    choose_.Enable(further_traces_ == 0);
}

void CQB_VemoAutotrace4Dialog::show_level(int value) {
    level_box_.SetInt(value);
    level_slider_.SetPos(value);
}

void CQB_VemoAutotrace4Dialog::enable_controls(bool enable) {
    for (CQB_Control* control : std::initializer_list<CQB_Control*>{
             &update_preview_, &mode_list_, &use_alpha_, &level_box_, &level_slider_, &smooth_,
             &detail_, &single_line_, &resample_, &high_pass_, &break_apart_, &image_layer_,
             &blackout_, &despeckle_, &show_nodes_, &ok_, &save_svg_, &zoom_in_, &zoom_out_,
             &zoom_fit_, &edit_mode_list_, &brush_box_, &mask_kind_, &reset_mask_, &pick_,
             &visibility_}) {
        control->Enable(enable);
    }
    high_pass_radius_.Enable(enable && high_pass_.GetCheck());
}

tarnix::ui::TracePrepareSettings CQB_VemoAutotrace4Dialog::prepare_settings() const {
    const CQB_TraceParams& params = workspace_->GetTraceParams(0);
    tarnix::ui::TracePrepareSettings settings;
    settings.mode = mode();
    switch (settings.mode) {
        case TraceMode::kMonochrome:
            settings.level = static_cast<int>(params.threshold * 255);
            break;
        case TraceMode::kColorLayers:
            settings.level = params.colourCount;
            break;
        case TraceMode::kSingleColor:
            settings.level = static_cast<int>(params.colourThreshold);
            break;
    }
    settings.use_alpha = params.useAlphaChannel != 0;
    settings.despeckle = params.medianFilter != 0;
    // The hidden low-pass option prepares as the high-pass filter does.
    settings.high_pass = params.highPassPrep != 0 || params.lowPassPrep != 0;
    settings.high_pass_radius = params.highPassRadius;
    settings.picked_colour = params.colour;
    return settings;
}

bool CQB_VemoAutotrace4Dialog::read_box(CQB_ControlEditBox& box, int high, unsigned message,
                                        int* value) {
    if (box.GetInt(value) && *value >= 0 && *value <= high) {
        return true;
    }
    ShowErrorBoxRes(GetHwnd(), kInvalidInputCaption, message);
    return false;
}

bool CQB_VemoAutotrace4Dialog::StoreValues() {
    CQB_TraceParams& params = Params();
    params.mode = std::max(0, mode_list_.GetSelection());
    if (mode() == TraceMode::kColorLayers) {
        int colours = 0;
        if (!level_box_.GetInt(&colours) || colours < 2 || colours > 255) {
            ShowErrorBoxRes(GetHwnd(), kInvalidInputCaption, kColourRange);
            return false;
        }
        take_level(colours);
    }
    int radius = 0;
    if (high_pass_radius_.GetInt(&radius) && radius >= 0 && radius <= kTraceMaxFilterRadius &&
        radius != params.highPassRadius) {
        params.highPassRadius = radius;
        prepare_needed_ = true;
    }
    if (low_pass_value_ >= 0 && low_pass_value_ <= kTraceMaxFilterRadius) {
        params.lowPassValue = low_pass_value_;
    }
    int smooth = 0;
    int detail = 0;
    if (!read_box(smooth_, 100, kSmoothRange, &smooth) ||
        !read_box(detail_, 100, kDetailRange, &detail)) {
        return false;
    }
    params.alphaMax = tarnix::ui::SmoothnessFromSmooth(smooth);
    params.turdSize = 100 - detail;
    int single_line = 0;
    if (single_line_.GetInt(&single_line)) {
        params.doubleLineTolerance = std::clamp(single_line, 0, 100);
    }
    params.dialogByte2 = image_layer_.GetCheck() ? 1 : 0;
    params.dialogFlag1 = blackout_.GetCheck() ? 1 : 0;
    params.breakApart = break_apart_.GetCheck() ? 1 : 0;
    return true;
}

bool CQB_VemoAutotrace4Dialog::take_level(int value) {
    CQB_TraceParams& params = Params();
    bool changed = false;
    switch (mode()) {
        case TraceMode::kMonochrome:
            if (value >= 0 && value <= 255 && params.threshold != value / 255.0) {
                params.threshold = value / 255.0;
                changed = true;
            }
            break;
        case TraceMode::kColorLayers:
            if (value >= 2 && value <= 255 && params.colourCount != value) {
                params.colourCount = value;
                changed = true;
            }
            break;
        case TraceMode::kSingleColor:
            if (value >= 0 && value <= 100 && params.colourThreshold != value) {
                params.colourThreshold = value;
                changed = true;
            }
            break;
    }
    if (changed) {
        prepare_needed_ = true;
        clear_preview_result();
    }
    return changed;
}

bool CQB_VemoAutotrace4Dialog::OnCommand(int command_id, MSG* msg) {
    const WORD notification = tarnix::framework::command_notification(msg);
    CQB_TraceParams& params = Params();
    switch (command_id) {
        case IDOK:
            if (StoreValues()) {
                StartFinalTrace();
            }
            return true;
        case IDCANCEL:
            end_with(IDCANCEL);
            return true;
        case kChooseImage:
            ChooseImage();
            return true;
        case kUpdatePreview:
            if (StoreValues()) {
                StartPreviewTrace();
            }
            return true;
        case kRestoreSettings:
            restore_settings();
            return true;
        case kMode:
            if (notification == CBN_SELCHANGE && mode_list_.GetSelection() != params.mode) {
                params.mode = std::max(0, mode_list_.GetSelection());
                prepare_needed_ = true;
                apply_mode_layout();
                clear_preview_result();
                if (HasSource() && mode() == TraceMode::kColorLayers) {
                    StartPreparation();
                } else if (HasSource()) {
                    StartPreviewTrace();
                }
            }
            return true;
        case kResample:
            if (notification == CBN_SELCHANGE) {
                const int percent = tarnix::ui::ResamplePercentAt(resample_.GetSelection());
                if (percent != params.resamplePercent) {
                    params.resamplePercent = percent;
                    prepare_needed_ = true;
                    clear_preview_result();
                }
            }
            return true;
        case kLevel:
            if (notification == EN_KILLFOCUS || notification == EN_CHANGE) {
                int value = 0;
                if (level_box_.GetInt(&value)) {
                    level_slider_.SetPos(value);
                    take_level(value);
                }
            }
            return true;
        case kUseAlpha:
            params.useAlphaChannel = use_alpha_.GetCheck() ? 1 : 0;
            prepare_needed_ = true;
            clear_preview_result();
            return true;
        case kDespeckle:
            params.medianFilter = despeckle_.GetCheck() ? 1 : 0;
            prepare_needed_ = true;
            clear_preview_result();
            return true;
        case kHighPass:
            params.highPassPrep = high_pass_.GetCheck() ? 1 : 0;
            high_pass_radius_.Enable(high_pass_.GetCheck());
            prepare_needed_ = true;
            clear_preview_result();
            return true;
        case kShowNodes:
            params.dialogReserved1 = show_nodes_.GetCheck() ? 1 : 0;
            preview_.SetShowNodes(params.dialogReserved1 != 0);
            preview_.Refresh(0);
            return true;
        case kPickColour:
            StartColourPick();
            return true;
        case kZoomIn:
            preview_.Zoom(3, kZoomStep);
            return true;
        case kZoomOut:
            preview_.Zoom(4, kZoomStep);
            return true;
        case kZoomFit:
            preview_.Zoom(2, 0);
            return true;
        case kEditMode:
            if (notification == CBN_SELCHANGE) {
                ApplyEditMode(std::max(0, edit_mode_list_.GetSelection()));
            }
            return true;
        case kMaskKind:
            if (notification == CBN_SELCHANGE) {
                preview_.Editor().paint_background = mask_kind_.GetSelection() == 1;
            }
            return true;
        case kBrushSize:
            if (notification == EN_KILLFOCUS || notification == EN_CHANGE) {
                int size = 0;
                if (brush_box_.GetInt(&size) && size > 0) {
                    brush_size_ = std::min(size, 100);
                    preview_.Editor().brush_size = brush_size_;
                }
            }
            return true;
        case kResetMask:
            prepare_needed_ = true;
            clear_preview_result();
            StartPreparation();
            return true;
        case kSaveSvg:
            if (StoreValues()) {
                auto options = std::make_unique<CQB_FileDialogOptions>();
                options->flags =
                    kFileDialogFilters | kFileDialogDefaultExtension | kFileDialogInitialName;
                options->filters.AddTypeForPattern(L"*.svg");
                options->filters.AddAllFiles();
                options->default_extension = CQB_WString(L"svg");
                std::wstring name = source_file_name_.empty() ? L"trace" : source_file_name_;
                const std::size_t dot = name.find_last_of(L'.');
                options->initial_name = CQB_WString(
                    ((dot == std::wstring::npos ? name : name.substr(0, dot)) + L".svg").c_str());
                if (auto chosen = ChooseFile(0, std::move(options), GetHwnd())) {
                    SaveAsSvg(chosen->first_path);
                }
            }
            return true;
        case kTraceBackground:
            UseBackground();
            return true;
        case kSmooth:
        case kDetail:
        case kSingleLine:
            if (notification == EN_CHANGE) {
                clear_preview_result();
            }
            return true;
        default:
            return false;
    }
}

bool CQB_VemoAutotrace4Dialog::OnHScroll(WPARAM, HWND scroll_bar) {
    if (scroll_bar == visibility_.GetHwnd()) {
        Params().showSourcePercent = visibility_.GetPos();
        preview_.SetVisibility(visibility_.GetPos() / 100.0);
        preview_.Refresh(0);
        return true;
    }
    if (scroll_bar != level_slider_.GetHwnd()) {
        return false;
    }
    const int value = level_slider_.GetPos();
    level_box_.SetInt(value);
    take_level(value);
    return true;
}

void CQB_VemoAutotrace4Dialog::restore_settings() {
    const CQB_TraceParams& saved = workspace_->GetTraceParams(1);
    if (mode() == TraceMode::kColorLayers) {
        level_box_.SetInt(saved.colourCount);
        level_slider_.SetPos(saved.colourCount);
        take_level(saved.colourCount);
    } else {
        const int level = std::clamp(static_cast<int>(std::lround(saved.threshold * 255)), 0, 255);
        show_level(level);
        take_level(level);
    }
    smooth_.SetInt(tarnix::ui::SmoothFromSmoothness(saved.alphaMax));
    detail_.SetInt(tarnix::ui::DetailFromSpeckleSize(saved.turdSize));
    clear_preview_result();
}

void CQB_VemoAutotrace4Dialog::ChooseImage() {
    auto options = std::make_unique<CQB_FileDialogOptions>();
    options->flags = kFileDialogFilters | kFileDialogTitle;
    options->filters.AddImageTypes({L"*.bmp", L"*.gif", L"*.jpg", L"*.png"});
    options->title = CQB_WString(kChooseImageTitle);
    if (auto chosen = ChooseFile(1, std::move(options), GetHwnd())) {
        if (LoadImageFile(chosen->first_path)) {
            start_pending_job();
        }
    }
}

bool CQB_VemoAutotrace4Dialog::LoadImageFile(const CQB_FilePath& path) {
    CQB_VemoObjectImage image;
    CQB_Image picture;
    if (!image.LoadFromFile(path, nullptr) || !image.LoadSourceBitmap(picture) ||
        !source_.CopyPixelsFrom(picture)) {
        ShowErrorBoxRes(GetHwnd(), kInvalidImage, kUnsupportedImage);
        return false;
    }
    source_path_ = path;
    source_file_name_ = file_name_of(path);
    rendered_file_.reset();
    selected_image_ = nullptr;
    from_background_ = false;
    dpi_x_ = image.dpi_x > 0 ? image.dpi_x : 72;
    dpi_y_ = image.dpi_y > 0 ? image.dpi_y : 72;
    source_name_.SetText(source_file_name_.c_str());
    show_loaded_image();
    return true;
}

bool CQB_VemoAutotrace4Dialog::UseSelectedImage(CQB_VemoObject* object) {
    auto* image = dynamic_cast<CQB_VemoObjectImage*>(object);
    CQB_Image picture;
    if (image == nullptr || !image->LoadSourceBitmap(picture) || !source_.CopyPixelsFrom(picture)) {
        return false;
    }
    // The picture is traced at the size it has on the page.
    image->UpdateBounds();
    const auto& box = image->GetBounds();
    const double width_in = (box.x2 - box.x1) / kInternalUnitsPerInch;
    const double height_in = (box.y2 - box.y1) / kInternalUnitsPerInch;
    dpi_x_ = width_in > 0 ? source_.width / width_in : 72;
    dpi_y_ = height_in > 0 ? source_.height / height_in : 72;
    source_path_ = image->source_path;
    source_file_name_ = file_name_of(source_path_);
    rendered_file_.reset();
    selected_image_ = image;
    from_background_ = false;
    source_name_.SetText(L"(selection)");
    show_loaded_image();
    return true;
}

bool CQB_VemoAutotrace4Dialog::use_rendered_picture(CQB_VemoObject* object) {
    auto* picture = dynamic_cast<CQB_VemoObjectImage*>(object);
    if (picture == nullptr) {
        return false;
    }
    // A file of this dialog's own: a fixed name would let two traces overwrite each other.
    auto file = std::make_unique<tarnix::operations::PrivateTempFile>("trace_selection", ".png");
    {
        // The picture's own colours: the canvas's translucent fill is a screen setting.
        const double screen_opacity = g_fill_opacity;
        g_fill_opacity = 1.0;
        CQB_DrawContext ctx;
        const bool written = file->ok() &&
                             tarnix::operations::RenderAtOwnResolution(*picture, ctx) &&
                             ctx.SavePng(file->path());
        ctx.Release();
        g_fill_opacity = screen_opacity;
        if (!written) {
            return false;
        }
    }
    CQB_VemoObjectImage reader;
    CQB_Image rendered;
    if (!reader.LoadFromFile(file->path(), nullptr) || !reader.LoadSourceBitmap(rendered) ||
        !source_.CopyPixelsFrom(rendered)) {
        return false;
    }
    dpi_x_ = reader.dpi_x > 0 ? reader.dpi_x : 72;
    dpi_y_ = reader.dpi_y > 0 ? reader.dpi_y : 72;
    source_path_ = file->path();
    source_file_name_ = picture->source_path.IsEmpty() ? L"trace_selection.png"
                                                       : file_name_of(picture->source_path);
    rendered_file_ = std::move(file);
    picture->UpdateBounds();
    selected_image_ = picture;
    source_name_.SetText(L"(selection)");
    show_loaded_image();
    return true;
}

void CQB_VemoAutotrace4Dialog::show_loaded_image() {
    CQB_TraceParams& params = Params();
    if (source_.bits_per_pixel != 32) {
        params.useAlphaChannel = 0;
        use_alpha_.SetCheck(false);
    }
    params.colourEnabled.fill(1);
    clear_preview_result();
    prepare_needed_ = true;
    std::uint32_t centre = 0;
    source_.GetPixel(static_cast<int>(source_.width / 2), static_cast<int>(source_.height / 2),
                     centre);
    params.colour = centre;
    thumbnail_.SetImage(source_, 0);
    source_size_.SetTextFormatted(L"(%d x %d)", static_cast<int>(source_.width),
                                  static_cast<int>(source_.height));
    further_traces_ = 0;
    collected_.reset();
    enable_controls(true);
    apply_mode_layout();
    crop_share_[0] = crop_share_[1] = 0;
    crop_share_[2] = crop_share_[3] = 1;
    preview_.ClearOverlay();
    preview_.SetSourceImage(source_);
    preview_.Editor().crop = {0, 0, static_cast<int>(source_.width),
                              static_cast<int>(source_.height)};
    preview_.Refresh(CQB_VemoControlAutotrace4Preview::kFit);
    // Started once the dialog shows (or the chooser has closed), not from inside LoadValues.
    preview_pending_ = true;
}

void CQB_VemoAutotrace4Dialog::start_pending_job() {
    if (!preview_pending_) {
        return;
    }
    // Color layers only prepares: the user switches colours off before tracing.
    if (mode() == TraceMode::kColorLayers) {
        preview_pending_ = false;
        StartPreparation();
    } else {
        StartPreviewTrace();
    }
}

void CQB_VemoAutotrace4Dialog::prepare_if_needed() {
    if (!prepare_needed_ && prepared_.pixels) {
        return;
    }
    const int percent = Params().resamplePercent;
    CQB_Image resized;
    const CQB_Image* input = &source_;
    if (percent != 100 && resized.CopyPixelsFrom(source_) &&
        resized.Resize(static_cast<int>(source_.width * percent / 100.0),
                       static_cast<int>(source_.height * percent / 100.0), false)) {
        input = &resized;
    }
    if (!tarnix::ui::PrepareTraceImage(*input, prepare_settings(), prepared_)) {
        prepared_.FreePixels();
    }
    // A new reduction shows every colour as traced.
    Params().colourEnabled.fill(1);
    prepare_needed_ = false;
}

void CQB_VemoAutotrace4Dialog::run_job(Job job) {
    // While a job's progress window runs its loop, a new job would free that window under it.
    if (!HasSource() || worker_.progress) {
        return;
    }
    preview_pending_ = false;
    ++worker_jobs_;
    CQB_TraceParams& params = Params();
    params.writeSvg = 0;
    params.dialogUnset = job == kPreviewTrace ? 1 : 0;
    set_crop_share_from_preview();
    worker_.Reset();
    auto progress = std::make_unique<CQB_ProgressParams>();
    progress->parent = GetHwnd();
    progress->range_low = 1;
    progress->range_high = 100;
    worker_.progress = std::make_unique<CQB_ProgressHUD>(std::move(progress));
    worker_.dialog = this;
    worker_.user_value1 = static_cast<std::uint64_t>(job);
    RunWorkerThread(&worker_);
}

void CQB_VemoAutotrace4Dialog::StartPreviewTrace() {
    run_job(kPreviewTrace);
}

void CQB_VemoAutotrace4Dialog::StartFinalTrace() {
    run_job(kFinalTrace);
}

void CQB_VemoAutotrace4Dialog::StartPreparation() {
    if (!HasSource() || worker_.progress) {
        return;
    }
    if (tarnix::ui::PreparesOnWorker(static_cast<int>(source_.width),
                                     static_cast<int>(source_.height), Params().resamplePercent,
                                     mode())) {
        run_job(kPrepareOnly);
        return;
    }
    // Small pictures are ready at once: a progress window would only flash over the dialog.
    preview_pending_ = false;
    set_crop_share_from_preview();
    prepare_if_needed();
    show_prepared();
}

void CQB_VemoAutotrace4Dialog::SaveAsSvg(const CQB_FilePath& path) {
    svg_path_ = path;
    run_job(kSvgTrace);
}

bool CQB_VemoAutotrace4Dialog::UseBackground() {
    CQB_VemoObject* picture =
        tarnix::ui::CanvasBackgroundPicture(tarnix::ui::current_page(*workspace_));
    if (!use_rendered_picture(picture)) {
        ShowErrorBoxRes(GetHwnd(), kErrorCaption, kNoBackground);
        return false;
    }
    from_background_ = true;
    // Color layers prepares at once; the other modes wait for Update Preview.
    if (mode() == TraceMode::kColorLayers) {
        start_pending_job();
    } else {
        preview_pending_ = false;
    }
    return true;
}

void CQB_VemoAutotrace4Dialog::set_crop_share_from_preview() {
    const auto& editor = preview_.Editor();
    const double w = editor.view.image_width;
    const double h = editor.view.image_height;
    if (w <= 0 || h <= 0 || editor.crop.Empty()) {
        return;
    }
    crop_share_[0] = editor.crop.left / w;
    crop_share_[1] = editor.crop.top / h;
    crop_share_[2] = editor.crop.right / w;
    crop_share_[3] = editor.crop.bottom / h;
}

void CQB_VemoAutotrace4Dialog::WorkerThreadRun(CQB_DialogWorkerThreadParams* params) {
    prepare_if_needed();
    CQB_TraceParams& record = Params();
    const double w = prepared_.width;
    const double h = prepared_.height;
    record.cropLeft = static_cast<int>(std::lround(crop_share_[0] * w));
    record.cropTop = static_cast<int>(std::lround(crop_share_[1] * h));
    record.cropRight = static_cast<int>(std::lround(crop_share_[2] * w));
    record.cropBottom = static_cast<int>(std::lround(crop_share_[3] * h));
    if (params == nullptr || params->user_value1 != kPrepareOnly) {
        RunTracer();
    }
}

bool CQB_VemoAutotrace4Dialog::RunTracer() {
    tracer_.reset();
    if (!prepared_.pixels) {
        return false;
    }
    const CQB_TraceParams& params = Params();
    if (mode() == TraceMode::kColorLayers) {
        auto tracer = std::make_unique<CQB_TraceBitmap4Color>();
        if (tracer->TraceColors(prepared_, CQB_FilePath(), params) != 0) {
            return false;
        }
        tracer_ = std::move(tracer);
        return true;
    }
    auto tracer = std::make_unique<CQB_TraceBitmap4>();
    const int row_bytes = static_cast<int>(prepared_.width) * (prepared_.bits_per_pixel / 8);
    if (tracer->Trace(prepared_.pixels.get(), static_cast<int>(prepared_.width),
                      static_cast<int>(prepared_.height), prepared_.bits_per_pixel, row_bytes,
                      CQB_FilePath(), params) != 0 ||
        tracer->ResultPaths() == nullptr || tracer->ResultPaths()->subPaths.empty()) {
        return false;
    }
    tracer_ = std::move(tracer);
    return true;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoAutotrace4Dialog::TakeTraced(bool preview) {
    std::unique_ptr<CQB_TraceBitmap4> tracer = std::move(tracer_);
    if (!tracer) {
        return nullptr;
    }
    const CQB_TraceParams& params = Params();
    std::unique_ptr<CQB_VemoObject> traced;
    if (auto* colour = dynamic_cast<CQB_TraceBitmap4Color*>(tracer.get())) {
        traced = colour->TakeGroup();
    } else {
        std::unique_ptr<CQB_VemoObjectShape> shape = tracer->TakeShape();
        if (!shape) {
            return nullptr;
        }
        if (preview) {
            shape->stroke_type = kStrokeColor;
            shape->stroke_color = colour_of(0x0000FF);
        } else {
            const CQB_Color colour =
                colour_of(mode() == TraceMode::kSingleColor ? params.colour : 0);
            shape->stroke_color = colour;
            shape->fill_color = colour;
            shape->stroke_type = kStrokeColor;
            shape->fill_type = kFillColor;
        }
        if (params.dialogFlag1 != 0) {
            shape->RemoveInnerSubPaths();
        }
        shape->UpdateBounds();
        traced = std::move(shape);
        if (params.breakApart != 0) {
            std::unique_ptr<CQB_VemoObject> holder = tarnix::operations::new_layer();
            CQB_VemoObject* source = traced.get();
            holder->AdoptChild(std::move(traced));
            CQB_VemoObjectUtilsBreakApart breaker;
            breaker.sources.push_back(source);
            traced = breaker.BreakIntoLayer();
        }
    }
    const bool cropped = params.cropRight > params.cropLeft && params.cropBottom > params.cropTop &&
                         (params.cropLeft > 0 || params.cropTop > 0);
    if (traced && !preview) {
        // One source pixel becomes 1/dpi inch, whatever the resampling; kept, so that the print
        // and cut group placing it later does not recompute it back to pixels.
        const double f = params.resamplePercent / 100.0;
        traced->TransformPaths(tarnix::geometry::scaling(kInternalUnitsPerInch / dpi_x_ / f,
                                                         kInternalUnitsPerInch / dpi_y_ / f),
                               kTransformKeep);
        if (selected_image_ != nullptr) {
            const auto& box = selected_image_->GetBounds();
            traced->TranslateBy(box.x1 / kInternalUnitsPerInch, box.y1 / kInternalUnitsPerInch, 0);
        }
        if (cropped) {
            // The tracer counts from the crop's corner: back over the picture.
            traced->TranslateBy(static_cast<int>(params.cropLeft / f) / dpi_x_,
                                static_cast<int>(params.cropTop / f) / dpi_y_, 0);
        }
        traced->UpdateBounds();
    } else if (traced && cropped) {
        traced->TranslateBy(params.cropLeft / kInternalUnitsPerInch,
                            params.cropTop / kInternalUnitsPerInch, 0);
        traced->UpdateBounds();
    }
    return traced;
}

std::intptr_t CQB_VemoAutotrace4Dialog::WorkerThreadDone(CQB_DialogWorkerThreadParams* params) {
    if (params != nullptr && params->user_value1 == kPrepareOnly) {
        show_prepared();
        return 0;
    }
    if (params != nullptr && params->user_value1 == kSvgTrace) {
        std::unique_ptr<CQB_VemoObject> traced = params->threw ? nullptr : TakeTraced(false);
        tracer_.reset();
        if (CollectResult(std::move(traced))) {
            write_svg();
        }
        return 0;
    }
    const bool preview = params == nullptr || params->user_value1 == kPreviewTrace;
    std::unique_ptr<CQB_VemoObject> traced;
    if (params == nullptr || !params->threw) {
        traced = TakeTraced(preview);
    }
    tracer_.reset();
    if (preview) {
        show_preview(std::move(traced));
        return 0;
    }
    CollectResult(std::move(traced));
    if (prompt_continue_.GetCheck()) {
        if (AskRes(GetHwnd(), MB_YESNO | MB_ICONINFORMATION, IDNO, kContinueCaption,
                   kContinueText) == IDYES) {
            ++further_traces_;
            choose_.Enable(false);
            return 0;
        }
    }
    PlaceResult();
    end_with(IDOK);
    return 0;
}

bool CQB_VemoAutotrace4Dialog::CollectResult(std::unique_ptr<CQB_VemoObject> traced) {
    if (!traced) {
        ShowErrorBoxRes(GetHwnd(), kErrorCaption, kTraceFailed);
        return false;
    }
    std::unique_ptr<CQB_VemoObject> piece = std::move(traced);
    if (Params().dialogByte2 != 0) {
        auto image = std::make_unique<CQB_VemoObjectImage>();
        if (source_path_.IsEmpty() || !image->LoadFromFile(source_path_, nullptr)) {
            return false;
        }
        if (selected_image_ != nullptr) {
            // The printed copy lies where the selected picture lies, at its size.
            const auto& box = selected_image_->GetBounds();
            image->SetSize(box.x2 - box.x1, box.y2 - box.y1);
            image->UpdateBounds();
            const auto& own = image->GetBounds();
            image->TranslateBy((box.x1 - own.x1) / kInternalUnitsPerInch,
                               (box.y1 - own.y1) / kInternalUnitsPerInch, 0);
        }
        auto group = std::make_unique<CQB_VemoObjectGroup>();
        group->name.Assign(piece->name);
        image->name.Set(CQB_WString(kPrintName).c_str());
        image->SetCutDrawType(kPrintCutPrint);
        piece->name.Set(CQB_WString(kCutName).c_str());
        piece->fill_type = kFillNone;
        piece->SetCutDrawType(kPrintCutCut);
        group->AdoptChild(std::move(image));
        group->AdoptChild(std::move(piece));
        group->UpdateBounds();
        piece = std::move(group);
    }
    if (further_traces_ == 0 || !collected_) {
        collected_ = std::move(piece);
        return true;
    }
    if (collected_->kind != kKindGroup && collected_->kind != kKindLayer) {
        auto container = std::make_unique<CQB_VemoObjectGroup>();
        container->AdoptChild(std::move(collected_));
        collected_ = std::move(container);
    }
    collected_->AdoptChild(std::move(piece));
    collected_->UpdateBounds();
    return true;
}

bool CQB_VemoAutotrace4Dialog::PlaceResult() {
    if (!collected_) {
        return false;
    }
    if (!source_file_name_.empty()) {
        collected_->name.Set(source_file_name_.c_str());
    }
    std::uint32_t flags = kPlaceFlags;
    if (Params().dialogByte2 != 0 && selected_image_ == nullptr) {
        flags |= kPlaceAtNewObjects;
    }
    if (mode() != TraceMode::kColorLayers) {
        flags |= kPlaceNotColour;
    }
    if (!workspace_->AddObjectToPage(collected_.get(), flags, 0, 0)) {
        collected_.reset();
        return false;
    }
    // The page owns it now.
    (void)collected_.release();
    return true;
}

void CQB_VemoAutotrace4Dialog::clear_preview_result() {
    if (preview_.Result()) {
        preview_.SetResult(nullptr);
        node_count_.SetText(L"");
        preview_.Refresh(0);
    }
    preview_note_.Show(true);
}

void CQB_VemoAutotrace4Dialog::show_prepared() {
    const bool cropped = crop_share_[0] > 0 || crop_share_[1] > 0 || crop_share_[2] < 1 ||
                         crop_share_[3] < 1;
    const int old_width = preview_.Editor().view.image_width;
    const int old_height = preview_.Editor().view.image_height;
    preview_.SetOverlay(prepared_.pixels ? &prepared_ : nullptr, cropped);
    auto& editor = preview_.Editor();
    if (editor.view.image_width != old_width || editor.view.image_height != old_height) {
        // A new resampling: the crop keeps its place on the picture.
        const double w = editor.view.image_width;
        const double h = editor.view.image_height;
        editor.crop = {static_cast<int>(std::lround(crop_share_[0] * w)),
                       static_cast<int>(std::lround(crop_share_[1] * h)),
                       static_cast<int>(std::lround(crop_share_[2] * w)),
                       static_cast<int>(std::lround(crop_share_[3] * h))};
        preview_.Refresh(CQB_VemoControlAutotrace4Preview::kFit);
    } else {
        preview_.Refresh(0);
    }
    palette_colours_.clear();
    if (mode() == TraceMode::kColorLayers && prepared_.palette) {
        for (const auto& entry : *prepared_.palette) {
            palette_colours_.push_back(entry ? std::array<std::uint8_t, 3>{(*entry)[0], (*entry)[1],
                                                                           (*entry)[2]}
                                             : std::array<std::uint8_t, 3>{255, 255, 255});
        }
        palette_.SetColours(&palette_colours_, &Params().colourEnabled);
    } else {
        palette_.SetColours(nullptr, nullptr);
    }
}

void CQB_VemoAutotrace4Dialog::show_preview(std::unique_ptr<CQB_VemoObject> result) {
    if (result) {
        const std::vector<CQB_VemoObject*> shown{result.get()};
        node_count_.SetTextFormatted(L"%d", CQB_VemoSimplifyDialog::CountNodes(shown));
        preview_note_.Show(false);
    } else {
        node_count_.SetText(L"");
    }
    preview_.SetShowNodes(show_nodes_.GetCheck());
    // Painting shows what will be traced, not the shapes.
    preview_.SetResult(edit_mode_ == kEditMask ? nullptr : std::move(result));
    show_prepared();
}

void CQB_VemoAutotrace4Dialog::write_svg() {
    if (!collected_ || svg_path_.IsEmpty()) {
        return;
    }
    // The result is written alone, where it would be placed; it stays the dialog's.
    CQB_VemoObjectExporterOptions options;
    CQB_VemoObjectExporterSvg exporter;
    const std::vector<CQB_VemoObject*> objects{collected_.get()};
    CQB_VemoDocument* document = workspace_->GetCurrentDocument();
    const bool written =
        document != nullptr &&
        exporter.ExportObjects(document, tarnix::ui::current_page(*workspace_), &objects,
                               svg_path_, &options);
    if (!written) {
        ShowErrorBoxRes(GetHwnd(), kErrorCaption, kTraceFailed);
    }
    svg_path_ = CQB_FilePath();
}

void CQB_VemoAutotrace4Dialog::end_with(int result) {
    CQB_AppSettings& settings = GetAppSettings();
    settings.trace_prompt_continue = prompt_continue_.GetCheck();
    settings.trace_m = Params().mode;
    settings.trace_mps = brush_size_;
    EndDialog(result);
}
