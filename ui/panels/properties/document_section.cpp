// The Document section: the mat list runs the main window's mat size commands; grid, alpha and
// what the mat shows are settings of the program; orientation, unit, page colour and the
// template flag belong to the document and mark it changed.
#include "ui/panels/properties/document_section.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <iterator>

#include "core/settings/app_settings.h"
#include "core/settings/edition.h"
#include "core/settings/grid_settings.h"
#include "core/text/wstring.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_registry.h"
#include "document/doc/document.h"
#include "document/mat/custom_mats.h"
#include "document/objects/canvas_object.h"
#include "document/objects/object.h"
#include "document/objects/object_render.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/page/preview_snap.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "resources/command_ids.h"
#include "ui/panels/tooloptions/option_rules.h"

using namespace ::win;
using Section = CQB_VemoPropertiesSectionUI4Document;

namespace {

constexpr unsigned kLandscapeString = 405;
constexpr unsigned kPortraitString = 406;
constexpr const wchar_t* kUnitTexts[] = {L"Inches", L"Mm", L"Cm"};

// Grid spacing arrows by display unit: limit and step in that unit.
struct SpacingArrows {
    double maximum;
    double step;
};
constexpr SpacingArrows kSpacingArrows[] = {{20, 1}, {800, 254}, {40, 2.54}};
constexpr int kMaxSubdivisions = 20;

// Small mats of the edition that follows the cutter.
constexpr std::int32_t kEightByTen = 7;
constexpr std::int32_t kSevenByTen = 6;
constexpr std::int32_t kStandardKinds = 6;

const CQB_VemoCustomMatList* customs() {
    return FindFreeCustomMatList();
}

}  // namespace

const Section::MatKind Section::kMatKinds[8] = {
    {L"12\" x 12\"", tarnix::cmd::kCutterMatSize12x12, 12000, 12000},
    {L"12\" x 24\"", tarnix::cmd::kCutterMatSize12x24, 24000, 12000},
    {L"24\" x 24\"", tarnix::cmd::kCutterMatSize24x24, 24000, 24000},
    {L"8.5\" x 11\"", tarnix::cmd::kCutterMatSize8_5x11, 11000, 8500},
    {L"A3 (29.7 x 42 cm)", tarnix::cmd::kCutterMatSizeA3_29_7x42Cm, 16540, 11690},
    {L"A4 (21 x 29.7 cm)", tarnix::cmd::kCutterMatSizeA4_21x29_7Cm, 11690, 8270},
    {L"7.5\"x10.5\"", tarnix::cmd::kCutterMatSize10_5x7_5, 10500, 7500},
    {L"8\"x10\"", tarnix::cmd::kCutterMatSize10x8, 10000, 8000},
};

const CQB_VemoPropertiesSectionUI4::Traits Section::kTraits = {
    CQB_VemoPropSideBarUI_Entry::kDocument, 768, 5002, 220};

Section::CQB_VemoPropertiesSectionUI4Document(CQB_VemoPropertiesUI4* panel)
    : CQB_VemoPropertiesSectionUI4(panel, kTraits) {}

Section::~CQB_VemoPropertiesSectionUI4Document() {
    grid_spacing_.EditEvent().UnsubscribeObject(this);
    subdivisions_.EditEvent().UnsubscribeObject(this);
    DestroyOwnWindow();
}

// ---- reaching the document

CQB_VemoDocumentWorkspace* Section::workspace() const {
    return workspace_as<CQB_VemoDocumentWorkspace>();
}

CQB_VemoDocument* Section::document() const {
    return document_in<CQB_VemoDocumentWorkspace>();
}

CQB_VemoPage* Section::page() const {
    CQB_VemoDocument* d = document();
    return d ? d->current_page : nullptr;
}

// ---- the contract

CQB_Control* Section::Control(int item) {
    switch (item) {
        case kMatList: return &mat_list_;
        case kOrientationList: return &orientation_list_;
        case kUnitsList: return &units_list_;
        case kGridBox: return &grid_;
        case kGridSpacingBox: return &grid_spacing_;
        case kSubdivisionsBox: return &subdivisions_;
        case kAlphaSlider: return &alpha_slider_;
        case kAlphaText: return &alpha_text_;
        case kOutlinesBox: return &outlines_;
        case kRegMarksBox: return &reg_marks_;
        case kPrintMarginsBox: return &print_margins_;
        case kPageColorButton: return &page_color_;
        case kPageColorBox: return &page_color_box_;
        case kTemplateButton: return &template_button_;
        case kTemplateNameText: return &template_name_;
        case kTemplateBox: return &template_box_;
        case kGuidelinesBox: return &guidelines_;
        case kGuidelinesButton: return &guidelines_button_;
        default: return nullptr;
    }
}

bool Section::AttachControls() {
    for (int item : {kMatList, kOrientationList, kUnitsList, kGridBox, kGridSpacingBox,
                     kSubdivisionsBox, kAlphaSlider, kAlphaText, kOutlinesBox, kRegMarksBox,
                     kPrintMarginsBox, kPageColorButton, kPageColorBox, kTemplateButton,
                     kTemplateNameText, kTemplateBox, kGuidelinesBox, kGuidelinesButton}) {
        AttachControl(*Control(item), item);
    }
    if (tooltips_.CreateOnce(GetHwnd())) {
        const std::pair<CQB_Control*, unsigned> tips[] = {
            {&mat_list_, 9290},      {&orientation_list_, 9291}, {&units_list_, 9292},
            {&grid_, 9293},          {&grid_spacing_, 9294},     {&subdivisions_, 9295},
            {&alpha_slider_, 9296},  {&outlines_, 9297}};
        tooltips_.AddToolsFromResource(tips);
    }
    return true;
}

bool Section::InitControls() {
    FillMatList();
    mat_list_.SetSelection(0);
    orientation_list_.ResetContent();
    orientation_list_.AddStringFromResource(kLandscapeString);
    orientation_list_.AddStringFromResource(kPortraitString);
    orientation_list_.SetSelection(0);
    units_list_.ResetContent();
    for (const wchar_t* text : kUnitTexts) {
        units_list_.AddString(text);
    }
    grid_spacing_.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
    subdivisions_.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedInt);
    for (CQB_ControlEditBox* box : {static_cast<CQB_ControlEditBox*>(&grid_spacing_),
                                    &subdivisions_}) {
        if (!box->GetHwnd()) {
            continue;
        }
        box->AttachSpin(0, box == &subdivisions_ ? kMaxSubdivisions : kSpacingArrows[0].maximum,
                        1);
        wire_box_edits(*box);
    }
    subdivisions_.SetSpinDecimals(0);
    alpha_slider_.SetRange(0, 100);
    template_name_.SetTextFormatted(L"");
    // The way into the "Mat Template" window.
    template_box_.Show(true);
    template_button_.Show(true);
    template_name_.Show(true);
    return true;
}

void Section::OnUnitsChanged() {
    if (CQB_VemoDocument* d = document()) {
        SetUnits(d->units);
        units_list_.SetSelection(d->units);
        show_grid_spacing();
    }
}

void Section::OnCutterChanged() {
    if (edition_kind == kCutterMatsEdition) {
        FillMatList();
        SelectCurrentMatSize();
    }
}

void Section::SetUnits(int unit) {
    if (unit < 0 || unit >= static_cast<int>(std::size(kSpacingArrows))) {
        grid_spacing_.SetUnit(CQB_ControlEditBoxMeasure::kInch, false);
        return;
    }
    const SpacingArrows arrows = kSpacingArrows[unit];
    if (grid_spacing_.GetHwnd()) {
        grid_spacing_.AttachSpin(0, arrows.maximum, arrows.step);
    }
    const tarnix::ui::LengthUnit length = tarnix::ui::LengthUnitOf(unit);
    unit_scale_ = length.factor;
    grid_spacing_.SetUnit(length.box_unit, false);
}

void Section::Refresh(CQB_VemoPropContainerView*) {
    CQB_VemoDocument* d = document();
    if (d == nullptr) {
        return;
    }
    SetUnits(d->units);
    SelectCurrentMatSize();
    orientation_list_.SetSelection(d->orientation == CQB_VemoDocument::kVertical ? 1 : 0);
    units_list_.SetSelection(d->units);

    const CQB_AppSettings& settings = GetAppSettings();
    grid_.SetCheck(settings.show_grid);
    show_grid_spacing();
    subdivisions_.SetInt(settings.user_grid_hsubdivisions);
    enable_grid_boxes(settings.show_grid);
    alpha_slider_.SetPos(settings.workspace_alpha_fill);
    alpha_text_.SetTextFormatted(L"%d", settings.workspace_alpha_fill);
    outlines_.SetCheck(settings.outlines_only);
    print_margins_.SetCheck(settings.doc_show_print_margins);
    reg_marks_.SetCheck(settings.doc_show_reg_marks);
    page_color_box_.SetCheck(settings.use_mat_bg_color);
    page_color_.Enable(settings.use_mat_bg_color);

    if (page() != nullptr) {
        UpdatePageColor();
        template_box_.SetCheck(page()->canvas_flag != 0);
        template_button_.Enable(page()->canvas_flag != 0);
        UpdateGuidelines();
    } else {
        template_box_.SetCheck(false);
        template_button_.Enable(false);
    }
    UpdateTemplateName();
}

// ---- section operations

void Section::UpdateShowGrid() {
    grid_.SetCheck(GetAppSettings().show_grid);
}

void Section::UpdateGuidelines() {
    const CQB_VemoPage* p = page();
    const bool show = p != nullptr && p->guides_flag != 0;
    guidelines_.SetCheck(show);
    guidelines_button_.Enable(show);
}

void Section::UpdatePageColor() {
    if (const CQB_VemoPage* p = page()) {
        page_color_.SetColor(p->color, true);
    }
}

void Section::UpdateTemplateName() {
    const CQB_VemoPage* p = page();
    const auto* canvas =
        p != nullptr ? dynamic_cast<const CQB_VemoObjectCanvas*>(p->canvas_object.get()) : nullptr;
    template_name_.SetTextFormatted(L"%ls", canvas ? canvas->name.c_str() : L"");
}

std::int32_t Section::MatKindAt(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < row_kinds_.size()
               ? row_kinds_[static_cast<std::size_t>(row)]
               : 0;
}

int Section::IndexOfMatKind(std::int32_t kind) const {
    const auto found = std::find(row_kinds_.begin(), row_kinds_.end(), kind);
    return found == row_kinds_.end() ? -1 : static_cast<int>(found - row_kinds_.begin());
}

std::int32_t Section::SmallMatVariant() {
    if (edition_kind != kCutterMatsEdition) {
        return -1;
    }
    const CQB_VemoCutter* cutter = GetUserCurrentCutter();
    return cutter != nullptr && cutter->GetMakerId() == kSmallMatMaker
               ? cutter->GetCurrentModelIndex()
               : -1;
}

std::vector<std::int32_t> Section::OfferedMatKinds() {
    if (edition_kind != kCutterMatsEdition) {
        std::vector<std::int32_t> kinds(kStandardKinds);
        for (std::int32_t k = 0; k < kStandardKinds; ++k) {
            kinds[static_cast<std::size_t>(k)] = k;
        }
        return kinds;
    }
    const std::int32_t model = SmallMatVariant();
    if (model == 0) {
        return {kEightByTen};
    }
    if (model == 1) {
        return {kSevenByTen};
    }
    return {kSevenByTen, kEightByTen};
}

void Section::FillMatList() {
    row_kinds_ = OfferedMatKinds();
    mat_list_.ResetContent();
    for (std::int32_t kind : row_kinds_) {
        mat_list_.AddString(kMatKinds[kind].text);
    }
    mat_list_.AddSeparator();
    standard_rows_ = static_cast<std::int32_t>(row_kinds_.size()) + 1;
    custom_rows_ = 0;
    mat_list_.AddStringFromResource(kCustomSizeString);
    RebuildCustomRows();
}

void Section::RebuildCustomRows() {
    mat_list_.DeleteLast();
    for (; custom_rows_ > 0; --custom_rows_) {
        mat_list_.DeleteLast();
    }
    if (const CQB_VemoCustomMatList* list = customs()) {
        for (const auto& entry : list->entries) {
            if (entry != nullptr) {
                mat_list_.AddString(entry->Label().c_str());
                ++custom_rows_;
            }
        }
    }
    mat_list_.AddStringFromResource(kCustomSizeString);
}

void Section::SelectCurrentMatSize() {
    const CQB_VemoDocument* d = document();
    if (d == nullptr) {
        return;
    }
    for (std::int32_t kind : OfferedMatKinds()) {
        const MatKind& mat = kMatKinds[kind];
        if (mat.width == d->mat_width && mat.height == d->mat_height) {
            if (const int row = IndexOfMatKind(kind); row >= 0) {
                mat_list_.SetSelection(row);
                return;
            }
        }
    }
    if (const CQB_VemoCustomMatList* list = customs()) {
        const CQB_WString& last = GetAppSettings().last_mat_custom;
        for (std::size_t i = 0; i < list->entries.size(); ++i) {
            const CQB_VemoCustomMatSize* entry = list->entries[i].get();
            if (entry != nullptr && entry->width == d->mat_height &&
                entry->height == d->mat_width && entry->name.Equals(last.c_str(), false)) {
                mat_list_.SetSelection(standard_rows_ + static_cast<int>(i));
                return;
            }
        }
    }
    wchar_t text[160];
    std::swprintf(text, std::size(text), L"%.1fx%.1f %ls",
                  d->mat_height / 1000.0 * unit_scale_, d->mat_width / 1000.0 * unit_scale_,
                  CQB_WString(kCustomSizeString).c_str());
    mat_list_.DeleteLast();
    mat_list_.AddString(text);
    mat_list_.SetSelection(mat_list_.GetCount() - 1);
}

// ---- choices

void Section::OnMatSizeChosen() {
    CQB_VemoDocumentWorkspace* w = workspace();
    const int row = mat_list_.GetSelection();
    if (w == nullptr || row < 0) {
        return;
    }
    if (row < standard_rows_) {
        w->SetMatSizeByCommand(static_cast<int>(kMatKinds[MatKindAt(row)].command));
    } else if (row == mat_list_.GetCount() - 1) {
        w->SetMatSizeByCommand(static_cast<int>(kCustomSizeCommand));
    } else {
        w->OnCustomMatSizeCommand(kFirstCustomCommand +
                                  static_cast<unsigned>(row - standard_rows_));
    }
}

void Section::OnOrientationChosen() {
    const int row = orientation_list_.GetSelection();
    CQB_VemoDocumentWorkspace* w = workspace();
    if (row < 0 || w == nullptr || document() == nullptr) {
        return;
    }
    w->SetMatOrientation(row == 1 ? CQB_VemoDocument::kVertical : CQB_VemoDocument::kHorizontal);
}

void Section::OnUnitsChosen() {
    const int row = units_list_.GetSelection();
    CQB_VemoDocumentWorkspace* w = workspace();
    if (row < 0 || row > 2 || w == nullptr || document() == nullptr) {
        return;
    }
    w->SetDocumentUnits(row);
}

void Section::OnShowGridClicked() {
    if (CQB_VemoDocumentWorkspace* w = workspace()) {
        w->OnShowGrid();
    }
    enable_grid_boxes(grid_.GetCheck());
}

void Section::enable_grid_boxes(bool enable) {
    grid_spacing_.Enable(enable);
    subdivisions_.Enable(enable);
}

void Section::OnAlphaChanged() {
    const int position = alpha_slider_.GetPos();
    alpha_text_.SetTextFormatted(L"%d", position);
    GetAppSettings().workspace_alpha_fill = position;
    g_fill_opacity = std::clamp(position / 100.0, 0.0, 1.0);
    if (CQB_VemoDocumentWorkspace* w = workspace()) {
        w->RedrawCanvas(0);
    }
}

void Section::ChoosePageColor() {
    CQB_VemoDocument* d = document();
    CQB_VemoPage* p = page();
    if (p == nullptr) {
        return;
    }
    if (!page_color_.GetColor().IsEqual(p->color)) {
        p->SetColor(page_color_.GetColor());
        ++g_change_counter;
        MarkDocumentChanged(d);
    }
    if (CQB_VemoDocumentWorkspace* w = workspace()) {
        w->RedrawCanvas(1);
        w->InvalidatePageBar();
    }
}

void Section::OpenMatTemplates() {
    if (CQB_VemoDocumentWorkspace* w = workspace()) {
        w->RunMatTemplateDialog();
    }
}

void Section::on_template_box() {
    const bool show = template_box_.GetCheck();
    template_button_.Enable(show);
    if (CQB_VemoPage* p = page()) {
        if ((p->canvas_flag != 0) != show) {
            p->canvas_flag = show ? 1 : 0;
            MarkDocumentChanged(document());
        }
        if (p->canvas_object) {
            p->canvas_object->SetVisible(show);
        }
    }
    if (CQB_VemoDocumentWorkspace* w = workspace()) {
        w->RedrawCanvas(1);
    }
}

// ---- grid boxes

void Section::show_grid_spacing() {
    grid_spacing_.SetDouble(GetAppSettings().user_grid_hdistance * unit_scale_, 0, 2);
}

void Section::commit_grid_spacing() {
    CQB_AppSettings& settings = GetAppSettings();
    double value = 0;
    // Zero would give a grid of no step; the stored spacing shows again.
    if (grid_spacing_.GetDouble(&value) && std::isfinite(value) && value > 0) {
        settings.user_grid_hdistance = value / unit_scale_;
        g_grid_spacing = tarnix::core::GridStep(settings);
        if (CQB_VemoDocumentWorkspace* w = workspace()) {
            w->RedrawCanvas(1);
        }
    }
    show_grid_spacing();
}

void Section::commit_subdivisions() {
    CQB_AppSettings& settings = GetAppSettings();
    int value = 0;
    if (subdivisions_.GetInt(&value) && value > 0) {
        settings.user_grid_hsubdivisions = value;
        g_grid_spacing = tarnix::core::GridStep(settings);
        if (CQB_VemoDocumentWorkspace* w = workspace()) {
            w->RedrawCanvas(1);
        }
        return;
    }
    subdivisions_.SetInt(settings.user_grid_hsubdivisions);
}

bool Section::OnControlNotify(std::uintptr_t, HWND control) {
    return commit_box(*this, control,
                      {{&grid_spacing_, &Section::commit_grid_spacing},
                       {&subdivisions_, &Section::commit_subdivisions}});
}

bool Section::OnHScroll(WPARAM, HWND control) {
    if (control == nullptr || control != alpha_slider_.GetHwnd()) {
        return false;
    }
    OnAlphaChanged();
    return true;
}

bool Section::OnCommand(int command_id, MSG* msg) {
    const bool selection_changed = choice_changed(msg);
    CQB_VemoDocumentWorkspace* w = workspace();
    switch (command_id) {
        case kMatList:
            if (selection_changed) {
                OnMatSizeChosen();
            }
            return true;
        case kOrientationList:
            if (selection_changed) {
                OnOrientationChosen();
            }
            return true;
        case kUnitsList:
            if (selection_changed) {
                OnUnitsChosen();
            }
            return true;
        case kGridBox:
            OnShowGridClicked();
            return true;
        case kAlphaSlider:
            OnAlphaChanged();
            return true;
        case kTemplateButton:
            OpenMatTemplates();
            return true;
        case kOutlinesBox:
            // The main window flips the setting, so it ends equal to the box.
            GetAppSettings().outlines_only = !outlines_.GetCheck();
            if (w) {
                w->OnShowOutlinesOnly();
            }
            outlines_.SetCheck(GetAppSettings().outlines_only);
            return true;
        case kGuidelinesBox:
            if (w) {
                w->OnShowGuidelines(guidelines_.GetCheck());
            }
            guidelines_button_.Enable(guidelines_.GetCheck());
            return true;
        case kPageColorBox:
            GetAppSettings().use_mat_bg_color = page_color_box_.GetCheck();
            page_color_.Enable(page_color_box_.GetCheck());
            if (w) {
                w->RedrawCanvas(1);
            }
            return true;
        case kPrintMarginsBox:
            if (w) {
                w->TogglePrintMargins();
            }
            return true;
        case kPageColorButton:
            ChoosePageColor();
            return true;
        case kTemplateBox:
            on_template_box();
            return true;
        case kGuidelinesButton:
            if (w) {
                w->OnEditGuidelines();
            }
            return true;
        case kRegMarksBox:
            if (w) {
                w->ToggleRegMarks();
            }
            return true;
        default:
            return false;
    }
}
