#include "ui/dialogs/export_dialogs.h"

#include <cwchar>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "formats/foreign/design_exporter.h"
#include "formats/foreign/object_exporter.h"
#include "platform/win/message.h"
#include "platform/win/win_defs.h"
#include "ui/host/dialog_host.h"
#include "ui/panels/tooloptions/option_rules.h"

using namespace ::win;

namespace {

const wchar_t* const kResolutionNames500[] = {L"72 DPI (Adobe Illustrator)",
                                              L"90 DPI (Inkscape)",
                                              L"96 DPI (CorelDraw/ScanNCut)",
                                              L"150 DPI",
                                              L"172 DPI",
                                              L"300 DPI",
                                              L"600 DPI"};
const wchar_t* const kResolutionNames898[] = {L"72 DPI",  L"90 DPI",  L"96 DPI", L"150 DPI",
                                              L"172 DPI", L"300 DPI", L"600 DPI"};
const wchar_t* const kOrigins[] = {L"Top Left", L"Top Right", L"Bottom Left", L"Bottom Right"};
const wchar_t* const kCurveResolutions[] = {L"Low", L"Normal", L"High"};

template <std::size_t N>
void fill(CQB_ControlDropList& list, const wchar_t* const (&names)[N]) {
    for (const wchar_t* name : names) {
        list.AddString(name);
    }
}

std::unique_ptr<CQB_FileDialogResult> copy_choice(const CQB_FileDialogResult* choice) {
    return choice != nullptr ? std::make_unique<CQB_FileDialogResult>(*choice) : nullptr;
}

// The document and page an export draws; false without a current page.
bool current_page(CQB_VemoDialogHost* workspace, CQB_VemoDocument** document,
                  CQB_VemoPage** page) {
    *document = workspace != nullptr ? workspace->GetCurrentDocument() : nullptr;
    *page = *document != nullptr ? (*document)->current_page : nullptr;
    return *page != nullptr;
}

// The number a box shows; false when its text does not start with one.
bool box_number(const CQB_ControlEditBox& box, double* value) {
    const std::wstring text = box.GetText();
    wchar_t* end = nullptr;
    const double v = std::wcstod(text.c_str(), &end);
    if (end == text.c_str()) {
        return false;
    }
    *value = v;
    return true;
}

}  // namespace

long tarnix::ui::LeadingInteger(const std::wstring& text) {
    return std::wcstol(text.c_str(), nullptr, 10);
}

double tarnix::ui::LeadingDecimal(const std::wstring& text) {
    return std::wcstod(text.c_str(), nullptr);
}

// ---- Both image dialogs ----------------------------------------------------------------------

namespace tarnix::ui {

ImageExportDialog::ImageExportDialog(int resource, CQB_VemoDialogHost* workspace,
                                     const CQB_VemoExportDialogOptions& options,
                                     const CQB_FileDialogResult* choice)
    : ResourceDialog(resource, resource), workspace_(workspace), choice_(copy_choice(choice)) {
    options_.Assign(options);
}

void ImageExportDialog::store_shared_options() {
    CQB_AppSettings& settings = GetAppSettings();
    options_.resolution = ExportResolutionAt(resolution_.GetSelection());
    settings.export_dpi = options_.resolution;
    options_.registration_marks = reg_marks_.GetCheck();
    settings.export_reg_marks = options_.registration_marks;
    if (shows(CQB_VemoExportDialogOptions::kShowSelection)) {
        options_.selection_only = selection_only_.GetCheck();
        settings.export_selection = options_.selection_only;
    }
}

bool ImageExportDialog::OnCommand(int command_id, MSG*) {
    switch (command_id) {
        case IDOK:
            StoreValues();
            FinishDialog(IDOK);
            return true;
        case IDCANCEL:
            FinishDialog(IDCANCEL);
            return true;
        default:
            return false;
    }
}

void ImageExportDialog::FinishDialog(int result) {
    if (result == IDOK && choice_) {
        (void)write_file();
    }
    EndDialog(result);
}

}  // namespace tarnix::ui

// ---- SVG and PDF -----------------------------------------------------------------------------

CQB_VemoExportImageOptionsDialog::CQB_VemoExportImageOptionsDialog(
    CQB_VemoDialogHost* workspace, const CQB_VemoExportDialogOptions& options,
    const CQB_FileDialogResult* choice)
    : ImageExportDialog(kResource, workspace, options, choice) {}

bool CQB_VemoExportImageOptionsDialog::BindControls() {
    AttachControl(reg_marks_, kRegMarks);
    AttachControl(resolution_, kResolution);
    if (shows(CQB_VemoExportDialogOptions::kShowSelection)) {
        AttachControl(selection_only_, kSelectionOnly);
    }
    if (shows(CQB_VemoExportDialogOptions::kShowTransparent)) {
        AttachControl(transparent_, kTransparent);
    }
    if (shows(CQB_VemoExportDialogOptions::kShowDesignSpace)) {
        AttachControl(design_space_, kDesignSpace);
    }
    return true;
}

void CQB_VemoExportImageOptionsDialog::FillLists() {
    fill(resolution_, kResolutionNames500);
    selection_only_.Show(shows(CQB_VemoExportDialogOptions::kShowSelection));
    transparent_.Show(shows(CQB_VemoExportDialogOptions::kShowTransparent));
    design_space_.Show(shows(CQB_VemoExportDialogOptions::kShowDesignSpace));
}

void CQB_VemoExportImageOptionsDialog::LoadValues() {
    bool compatible = false;
    if (shows(CQB_VemoExportDialogOptions::kShowDesignSpace)) {
        compatible = options_.design_space_compatible;
        design_space_.SetCheck(compatible);
    }
    if (compatible) {
        resolution_.Enable(false);
        resolution_.SetSelection(0);
    } else {
        resolution_.SetSelection(tarnix::ui::ExportResolutionIndex(options_.resolution));
    }
    reg_marks_.SetCheck(options_.registration_marks);
    if (shows(CQB_VemoExportDialogOptions::kShowSelection)) {
        selection_only_.SetCheck(options_.selection_only);
    }
    if (shows(CQB_VemoExportDialogOptions::kShowTransparent)) {
        transparent_.SetCheck(options_.transparent_background);
    }
}

bool CQB_VemoExportImageOptionsDialog::StoreValues() {
    store_shared_options();
    CQB_AppSettings& settings = GetAppSettings();
    if (shows(CQB_VemoExportDialogOptions::kShowTransparent)) {
        options_.transparent_background = transparent_.GetCheck();
    }
    if (shows(CQB_VemoExportDialogOptions::kShowDesignSpace)) {
        options_.design_space_compatible = design_space_.GetCheck();
        settings.export_svg_ds = options_.design_space_compatible;
    }
    return true;
}

bool CQB_VemoExportImageOptionsDialog::OnCommand(int command_id, MSG* msg) {
    switch (command_id) {
        case kDesignSpace:
            if (design_space_.GetCheck()) {
                resolution_.SetSelection(0);
                resolution_.Enable(false);
            } else {
                resolution_.Enable(true);
            }
            return true;
        default:
            return ImageExportDialog::OnCommand(command_id, msg);
    }
}

CQB_VemoObjectExporterOptions CQB_VemoExportImageOptionsDialog::WriterOptions(
    const CQB_VemoExportDialogOptions& o, bool pdf) {
    CQB_VemoObjectExporterOptions out;
    if (o.unit >= 1 && o.unit <= 3) {
        out.output_unit = o.unit;
    }
    out.dpi = o.resolution;
    out.registration_marks = o.registration_marks ? 1 : 0;
    out.selection_only = o.selection_only ? 1 : 0;
    // The PDF writer never takes the compatible SVG form.
    out.design_space_compatible = !pdf && o.design_space_compatible ? 1 : 0;
    return out;
}

bool CQB_VemoExportImageOptionsDialog::write_file() {
    CQB_VemoDocument* document = nullptr;
    CQB_VemoPage* page = nullptr;
    if (!choice_ || !current_page(workspace_, &document, &page)) {
        return false;
    }
    const bool pdf = choice_->filter_value == tarnix::ui::kExportPdf;
    CQB_VemoExportOptions options;
    CQB_VemoExportImageOptions::ToVectorExportSettings(options_, options);
    // The tiling dialog's export asks for the page's tiles, one file each; PDF ignores it.
    std::vector<CQB_VemoTilingData_Tile*> tiles;
    if ((choice_->caller_value & kPurposeTiles) != 0) {
        for (const auto& tile : page->tiling.tiles) {
            tiles.push_back(tile.get());
        }
        options.export_tiles = true;
        options.tiles = &tiles;
    }
    return tarnix::ui::WriteDesignExport(*document, *page, options,
                                         pdf ? tarnix::ui::kExportPdf : tarnix::ui::kExportSvg,
                                         choice_->first_path);
}

// ---- Pictures --------------------------------------------------------------------------------

CQB_VemoExportImageOptionsDialog4::CQB_VemoExportImageOptionsDialog4(
    CQB_VemoDialogHost* workspace, const CQB_VemoExportDialogOptions& options,
    const CQB_FileDialogResult* choice)
    : ImageExportDialog(kResource, workspace, options, choice) {}

CQB_VemoExportImageOptionsDialog4::~CQB_VemoExportImageOptionsDialog4() = default;

bool CQB_VemoExportImageOptionsDialog4::BindControls() {
    AttachControl(resolution_, kResolution);
    AttachControl(background_, kBackground);
    AttachControl(background_color_, kBackgroundColor);
    AttachControl(reg_marks_, kRegMarks);
    if (shows(CQB_VemoExportDialogOptions::kShowSelection)) {
        AttachControl(selection_only_, kSelectionOnly);
    }
    AttachControl(crop_, kCrop);
    AttachControl(border_x_, kBorderX);
    AttachControl(border_y_, kBorderY);
    AttachControl(drop_shadow_, kDropShadow);
    AttachControl(apply_to_layers_, kApplyToLayers);
    AttachControl(shadow_color_, kShadowColor);
    AttachControl(offset_x_, kOffsetX);
    AttachControl(offset_y_, kOffsetY);
    AttachControl(opacity_, kOpacity);
    AttachControl(blur_, kBlur);
    AttachControl(preview_, kPreview);
    AttachControl(auto_box_, kAutoPreview);
    return true;
}

void CQB_VemoExportImageOptionsDialog4::FillLists() {
    fill(resolution_, kResolutionNames898);
    selection_only_.Show(shows(CQB_VemoExportDialogOptions::kShowSelection));
    background_.AddString(L"Color");
    if (shows(CQB_VemoExportDialogOptions::kShowTransparent)) {
        background_.AddString(L"Transparent");
    }
    for (CQB_ControlEditBox* box :
         std::initializer_list<CQB_ControlEditBox*>{&border_x_, &border_y_, &opacity_, &blur_}) {
        box->SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
    }
    offset_x_.SetInputFilter(CQB_ControlEditBox::kFilterSignedDecimal);
    offset_y_.SetInputFilter(CQB_ControlEditBox::kFilterSignedDecimal);
    border_x_.AttachSpin(0, 100, 0.5);
    border_y_.AttachSpin(0, 100, 0.5);
    offset_x_.AttachSpin(-100, 100, 0.1);
    offset_y_.AttachSpin(-100, 100, 0.1);
    opacity_.AttachSpin(0, 100, 1);
    blur_.AttachSpin(0, 100, 1);
    opacity_.SetUnit(CQB_ControlEditBoxMeasure::kPercent, false);
    // Enter commits a number box (through OnControlNotify) instead of pressing OK.
    for (CQB_ControlEditBox* box : std::initializer_list<CQB_ControlEditBox*>{
             &border_x_, &border_y_, &offset_x_, &offset_y_, &opacity_, &blur_}) {
        box->SetNavigation(0x1000u, this, [] {});
    }
}

void CQB_VemoExportImageOptionsDialog4::show_length(CQB_ControlEditBox& box, double inches) {
    box.SetDouble(inches * factor_, 0, 3);
}

void CQB_VemoExportImageOptionsDialog4::LoadValues() {
    CQB_VemoDocument* document = workspace_ != nullptr ? workspace_->GetCurrentDocument() : nullptr;
    SetUnit(document != nullptr ? document->units : CQB_VemoDocument::kInches);
    resolution_.SetSelection(tarnix::ui::ExportResolutionIndex(options_.resolution));
    reg_marks_.SetCheck(options_.registration_marks);
    if (shows(CQB_VemoExportDialogOptions::kShowSelection)) {
        selection_only_.SetCheck(options_.selection_only);
    }
    const bool transparent =
        shows(CQB_VemoExportDialogOptions::kShowTransparent) && options_.transparent_background;
    background_.SetSelection(transparent ? 1 : 0);
    background_color_.SetColor(options_.background_color, false);
    show_background_button();
    crop_.SetCheck(options_.crop);
    border_x_.Enable(options_.crop);
    border_y_.Enable(options_.crop);
    show_length(border_x_, options_.border_x);
    show_length(border_y_, options_.border_y);
    drop_shadow_.SetCheck(options_.drop_shadow);
    apply_to_layers_.SetCheck(options_.apply_to_layers);
    show_length(offset_x_, options_.offset_x);
    show_length(offset_y_, options_.offset_y);
    opacity_.SetDouble(options_.opacity * 100.0, 0, 1);
    blur_.SetDouble(options_.blur, 0, 2);
    shadow_color_.SetColor(options_.shadow_color, false);
    enable_shadow_controls(options_.drop_shadow);
    auto_box_.SetCheck(auto_preview_);
    preview_if_auto();
}

bool CQB_VemoExportImageOptionsDialog4::StoreValues() {
    store_shared_options();
    CQB_AppSettings& settings = GetAppSettings();
    if (background_.GetSelection() == 1) {
        options_.transparent_background = true;
    } else {
        options_.background_color = background_color_.GetColor();
        options_.transparent_background = false;
    }
    settings.export_bg_transparent = options_.transparent_background;
    settings.export_bg_color = options_.background_color;
    options_.crop = crop_.GetCheck();
    settings.export_crop = options_.crop;
    double value = 0;
    if (options_.crop) {
        if (box_number(border_x_, &value) && value / factor_ >= 0) {
            options_.border_x = value / factor_;
        }
        if (box_number(border_y_, &value) && value / factor_ >= 0) {
            options_.border_y = value / factor_;
        }
        settings.export_crop_bx = options_.border_x;
        settings.export_crop_by = options_.border_y;
    }
    options_.drop_shadow = drop_shadow_.GetCheck();
    settings.export_drop_shadow = options_.drop_shadow;
    if (!options_.drop_shadow) {
        return true;
    }
    options_.apply_to_layers = apply_to_layers_.GetCheck();
    settings.export_drop_shadow_layers = options_.apply_to_layers;
    if (box_number(offset_x_, &value)) {
        options_.offset_x = value / factor_;
        settings.export_drop_shadow_x = options_.offset_x;
    }
    if (box_number(offset_y_, &value)) {
        options_.offset_y = value / factor_;
        settings.export_drop_shadow_y = options_.offset_y;
    }
    if (box_number(opacity_, &value) && value >= 0 && value <= 100) {
        options_.opacity = value / 100.0;
    }
    settings.export_drop_shadow_opacity = options_.opacity;
    if (box_number(blur_, &value) && value >= 0) {
        options_.blur = value;
    }
    settings.export_drop_shadow_blur = options_.blur;
    options_.shadow_color = shadow_color_.GetColor();
    settings.export_drop_shadow_color = options_.shadow_color;
    return true;
}

void CQB_VemoExportImageOptionsDialog4::commit_box(int item) {
    double value = 0;
    switch (item) {
        case kBorderX:
        case kBorderY: {
            CQB_ControlEditBox& box = item == kBorderX ? border_x_ : border_y_;
            double& stored = item == kBorderX ? options_.border_x : options_.border_y;
            if (!box_number(box, &value)) {
                return;
            }
            if (value / factor_ >= 0) {
                stored = value / factor_;
            }
            show_length(box, stored);
            break;
        }
        case kOffsetX:
        case kOffsetY: {
            CQB_ControlEditBox& box = item == kOffsetX ? offset_x_ : offset_y_;
            double& stored = item == kOffsetX ? options_.offset_x : options_.offset_y;
            if (!box_number(box, &value)) {
                return;
            }
            stored = value / factor_;
            show_length(box, stored);
            break;
        }
        case kOpacity:
            if (!box_number(opacity_, &value)) {
                return;
            }
            if (value >= 0 && value <= 100) {
                options_.opacity = value / 100.0;
            }
            opacity_.SetDouble(options_.opacity * 100.0, 0, 1);
            break;
        case kBlur:
            if (!box_number(blur_, &value)) {
                return;
            }
            if (value >= 0) {
                options_.blur = value;
            }
            blur_.SetDouble(options_.blur, 0, 1);
            break;
        default:
            return;
    }
    preview_if_auto();
}

bool CQB_VemoExportImageOptionsDialog4::OnControlNotify(std::uintptr_t, HWND control) {
    for (int item : {kBorderX, kBorderY, kOffsetX, kOffsetY, kOpacity, kBlur}) {
        if (control == GetDlgItem(GetHwnd(), item)) {
            commit_box(item);
            return true;
        }
    }
    return false;
}

bool CQB_VemoExportImageOptionsDialog4::OnCommand(int command_id, MSG* msg) {
    switch (command_id) {
        case kBackground:
            if (tarnix::framework::command_notification(msg) == CBN_SELCHANGE) {
                show_background_button();
                preview_if_auto();
            }
            return true;
        case kBackgroundColor:
        case kShadowColor:
        case kRegMarks:
        case kSelectionOnly:
        case kApplyToLayers:
            preview_if_auto();
            return true;
        case kCrop:
            border_x_.Enable(crop_.GetCheck());
            border_y_.Enable(crop_.GetCheck());
            preview_if_auto();
            return true;
        case kDropShadow:
            EnableShadowControls();
            return true;
        case kAutoPreview:
            auto_preview_ = auto_box_.GetCheck();
            return true;
        case kPreviewButton:
            RenderPreview();
            return true;
        case kBorderX:
        case kBorderY:
        case kOffsetX:
        case kOffsetY:
        case kOpacity:
        case kBlur:
            // Leaving a box commits what it shows.
            if (tarnix::framework::command_notification(msg) == EN_KILLFOCUS) {
                commit_box(command_id);
            }
            return true;
        default:
            return ImageExportDialog::OnCommand(command_id, msg);
    }
}

void CQB_VemoExportImageOptionsDialog4::SetUnit(int document_unit) {
    const tarnix::ui::LengthUnit unit = tarnix::ui::LengthUnitOf(document_unit);
    // An unknown unit shows inches and keeps the factor.
    if (document_unit >= CQB_VemoDocument::kInches &&
        document_unit <= CQB_VemoDocument::kCentimetres) {
        factor_ = unit.factor;
    }
    for (CQB_ControlEditBoxMeasure* box : {&offset_x_, &offset_y_, &border_x_, &border_y_}) {
        box->SetUnit(unit.box_unit, true);
    }
}

void CQB_VemoExportImageOptionsDialog4::EnableShadowControls() {
    enable_shadow_controls(drop_shadow_.GetCheck());
    preview_if_auto();
}

void CQB_VemoExportImageOptionsDialog4::enable_shadow_controls(bool on) {
    for (CQB_Control* control : std::initializer_list<CQB_Control*>{
             &apply_to_layers_, &offset_x_, &offset_y_, &opacity_, &blur_, &shadow_color_}) {
        control->Enable(on);
    }
}

void CQB_VemoExportImageOptionsDialog4::show_background_button() {
    background_color_.Show(background_.GetSelection() != 1);
}

void CQB_VemoExportImageOptionsDialog4::preview_if_auto() {
    if (auto_preview_) {
        RenderPreview();
    }
}

void CQB_VemoExportImageOptionsDialog4::RenderPreview() {
    StoreValues();
    CQB_VemoExportOptions options;
    CQB_VemoExportImageOptions::ToExportSettings(options_, options);
    // The preview is always drawn at screen resolution.
    options.resolution_x = 96;
    options.resolution_y = 96;
    options.render_flag = true;
    CQB_VemoDocument* document = nullptr;
    CQB_VemoPage* page = nullptr;
    const bool have_page = current_page(workspace_, &document, &page);
    CQB_VemoDesignExporter exporter(document, page, options);
    if (have_page) {
        tarnix::ui::SetExportScales(options);
    }
    if (have_page && exporter.RenderToImage()) {
        preview_.ShowPicture(&exporter.GetDrawContext(), 0);
    } else {
        preview_.ShowPicture(nullptr, 0);
    }
    ++previews_;
}

bool CQB_VemoExportImageOptionsDialog4::write_file() {
    CQB_VemoDocument* document = nullptr;
    CQB_VemoPage* page = nullptr;
    if (!choice_ || !current_page(workspace_, &document, &page)) {
        return false;
    }
    CQB_VemoExportOptions options;
    CQB_VemoExportImageOptions::ToExportSettings(options_, options);
    return tarnix::ui::WriteDesignExport(*document, *page, options, choice_->filter_value,
                                         choice_->first_path);
}

// ---- Plot files ------------------------------------------------------------------------------

CQB_VemoObjectExporterOptions CQB_VemoExportPltOptionsDialog::DefaultRecord() {
    CQB_VemoObjectExporterOptions record;
    record.dpi = 72.0;
    record.pen_width = 0.35;
    record.pen_velocity = 32;
    record.plotter_units = 1016;
    record.plotter_origin = CQB_VemoObjectExporterOptions::kOriginTopLeft;
    record.curve_resolution = 1;
    record.feed_rate = 1000;
    record.z_up = 2.0;
    record.z_down = 2.0;
    return record;
}

CQB_VemoExportPltOptionsDialog::CQB_VemoExportPltOptionsDialog(
    CQB_VemoObjectExporterOptions* record)
    : tarnix::ui::ResourceDialog(kResource, kResource), record_(record) {}

bool CQB_VemoExportPltOptionsDialog::OnInitDialog() {
    AttachControl(origin_, kOrigin);
    fill(origin_, kOrigins);
    AttachControl(units_, kUnits);
    AttachControl(curve_, kCurveResolution);
    fill(curve_, kCurveResolutions);
    AttachControl(pen_width_, kPenWidth);
    AttachControl(pen_velocity_, kPenVelocity);
    LoadValues();
    return true;
}

void CQB_VemoExportPltOptionsDialog::LoadValues() {
    units_.SetInt(record_->plotter_units);
    pen_width_.SetDouble(record_->pen_width, 0, 3);
    pen_velocity_.SetInt(static_cast<int>(record_->pen_velocity));
    origin_.SetSelection(record_->plotter_origin);
    curve_.SetSelection(record_->curve_resolution);
}

bool CQB_VemoExportPltOptionsDialog::StoreValues() {
    record_->plotter_units =
        static_cast<std::int32_t>(tarnix::ui::LeadingInteger(units_.GetText()));
    record_->pen_width = tarnix::ui::LeadingDecimal(pen_width_.GetText());
    record_->pen_velocity =
        static_cast<std::uint32_t>(tarnix::ui::LeadingInteger(pen_velocity_.GetText()));
    record_->curve_resolution = curve_.GetSelection();
    record_->plotter_origin = origin_.GetSelection();
    return true;
}

bool CQB_VemoExportPltOptionsDialog::OnCommand(int command_id, MSG*) {
    if (command_id == IDOK) {
        StoreValues();
        EndDialog(IDOK);
        return true;
    }
    if (command_id == IDCANCEL) {
        EndDialog(IDCANCEL);
        return true;
    }
    return false;
}
