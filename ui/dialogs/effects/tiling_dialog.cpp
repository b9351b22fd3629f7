// Tiling: the working copy of the page's tile layout edited through the kind lists, the count,
// size and overlap fields and the preview's tools; the ways out that store it or make pages.
#include "ui/dialogs/effects/tiling_dialog.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>
#include <memory>
#include <sstream>
#include <string>

#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/undo/object_undo_items.h"
#include "document/undo/undo_action_vemo.h"
#include "framework/controls/control_class.h"
#include "framework/dialogs/dialog_event.h"
#include "geometry/kit/display_units.h"
#include "operations/chop.h"
#include "platform/win/window.h"
#include "ui/controls/custom_control.h"
#include "ui/dialogs/dialog_items.h"
#include "ui/dialogs/effects/effect_dialog_parts.h"
#include "ui/dialogs/export_dialogs.h"
#include "ui/host/dialog_host.h"
#include "ui/host/edit_step.h"

using namespace ::win;

namespace {

constexpr const wchar_t* kPreviewClass = L"WNDCLASS_VEMO_TILE_PREVIEW";
constexpr const wchar_t* kHintSubfolder = L"Tiles";
constexpr const wchar_t* kHintPage = L"tiles";
constexpr int kDecimals = 3;
constexpr int kSelectionChanged = 1;  // CBN_SELCHANGE
constexpr unsigned kEvenlySpacedText = 725;
constexpr unsigned kFixedWidthText = 724;
constexpr unsigned kFixedHeightText = 723;
constexpr unsigned kCustomText = 414;
constexpr unsigned kAddPageUndo = 745;
// The undo kind the Add Page command records its page with.
constexpr std::uint32_t kAddPageKind = 1;

// A shown value counts as the stored one when it reads back within half its last decimal: leaving
// a field unchanged must not rebuild the grid (and lose splits made with the tools).
bool same_shown(double typed, double stored, double factor) {
    return std::fabs(typed - stored) * factor < 0.0005;
}

}  // namespace

namespace tarnix::ui {

int tiling_tool_of_button(int button) {
    return row_of_button(kTilingTools, button);
}

std::optional<TilingUnitRow> tiling_unit_row(int document_unit) {
    switch (document_unit) {
        case CQB_VemoDocument::kInches:
            return TilingUnitRow{1.0, CQB_ControlEditBoxMeasure::kInch, 100, 0.1};
        case CQB_VemoDocument::kMillimetres:
            return TilingUnitRow{25.4, CQB_ControlEditBoxMeasure::kMillimetre, 5000, 1};
        case CQB_VemoDocument::kCentimetres:
            return TilingUnitRow{2.54, CQB_ControlEditBoxMeasure::kCentimetre, 500, 0.5};
        default:
            return std::nullopt;
    }
}

std::optional<TilingFieldSetup> tiling_field_setup(std::int32_t kind, int document_unit) {
    switch (kind) {
        case CQB_VemoTilingSettings::kEven:
            return TilingFieldSetup{CQB_ControlEditBox::kFilterUnsignedInt,
                                    CQB_ControlEditBoxMeasure::kNone, kTilingMinCount,
                                    kTilingMaxCount, 1};
        case CQB_VemoTilingSettings::kFixed:
            switch (document_unit) {
                case CQB_VemoDocument::kMillimetres:
                    return TilingFieldSetup{CQB_ControlEditBox::kFilterUnsignedDecimal,
                                            CQB_ControlEditBoxMeasure::kMillimetre, 0.1, 5000, 1};
                case CQB_VemoDocument::kCentimetres:
                    return TilingFieldSetup{CQB_ControlEditBox::kFilterUnsignedDecimal,
                                            CQB_ControlEditBoxMeasure::kCentimetre, 0.1, 5000, 0.5};
                default:
                    return TilingFieldSetup{CQB_ControlEditBox::kFilterUnsignedDecimal,
                                            CQB_ControlEditBoxMeasure::kInch, 0.1, 500, 0.1};
            }
        default:
            return std::nullopt;
    }
}

std::string tiling_report(const CQB_VemoTilingSettings& settings) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(kDecimals);
    out << "columns " << settings.col_type << " " << settings.col_even << " " << settings.col_fixed
        << " overlap " << settings.col_overlap << " " << settings.col_overlap_inch << "\n";
    out << "rows " << settings.row_type << " " << settings.row_even << " " << settings.row_fixed
        << " overlap " << settings.row_overlap << " " << settings.row_overlap_inch << "\n";
    out << "tiles " << settings.tiles.size() << "\n";
    for (const auto& tile : settings.tiles) {
        out << "tile " << tile->l << " " << tile->t << " " << tile->r << " " << tile->b << "\n";
    }
    return out.str();
}

}  // namespace tarnix::ui

struct CQB_VemoTilingDialog::Axis {
    CQB_ControlDropList& kind_list;
    CQB_ControlEditBoxMeasure& field;
    CQB_ControlEditBoxMeasure& overlap;
    CQB_ControlCheckBox& overlap_on;
    std::int32_t& kind;
    std::int32_t& count;
    double& size;
    double& overlap_inch;
    bool& overlap_flag;
    bool (CQB_VemoTilingSettings::*set_kind)(std::int32_t);
    bool (CQB_VemoTilingSettings::*set_count)(std::int32_t);
    bool (CQB_VemoTilingSettings::*set_size)(double);
};

CQB_VemoTilingDialog::Axis CQB_VemoTilingDialog::column_axis() {
    return {column_kind_,
            column_field_,
            column_overlap_,
            column_overlap_on_,
            working_.col_type,
            working_.col_even,
            working_.col_fixed,
            working_.col_overlap_inch,
            working_.col_overlap,
            &CQB_VemoTilingSettings::SetColType,
            &CQB_VemoTilingSettings::SetColEven,
            &CQB_VemoTilingSettings::SetColFixed};
}

CQB_VemoTilingDialog::Axis CQB_VemoTilingDialog::row_axis() {
    return {row_kind_,
            row_field_,
            row_overlap_,
            row_overlap_on_,
            working_.row_type,
            working_.row_even,
            working_.row_fixed,
            working_.row_overlap_inch,
            working_.row_overlap,
            &CQB_VemoTilingSettings::SetRowType,
            &CQB_VemoTilingSettings::SetRowEven,
            &CQB_VemoTilingSettings::SetRowFixed};
}

CQB_VemoTilingDialog::CQB_VemoTilingDialog(CQB_VemoDialogHost* workspace,
                                           CQB_VemoTilingSettings* settings)
    : workspace_(workspace), settings_(settings) {
    // The template names the tile preview's own class; its windows run the previews' procedure.
    static bool registered = false;
    tarnix::framework::ControlClass cls;
    cls.name = kPreviewClass;
    cls.proc = &tarnix::ui::custom_control_proc<CQB_VemoControlObjectPreview>;
    cls.background = tarnix::framework::solid_control_brush();
    cls.module = tarnix::platform::program_module();
    tarnix::framework::register_control_class(cls, &registered);
    working_.Reset();
    if (settings_) {
        working_.Assign(*settings_);
    }
}

// The preview lets the page's objects go before the layers list does.
CQB_VemoTilingDialog::~CQB_VemoTilingDialog() {
    preview_.DetachObjects();
}

bool CQB_VemoTilingDialog::OnInitDialog() {
    BindControls();
    FillLists();
    tarnix::framework::client_size(GetHwnd(), &client_width_, &client_height_);
    add_anchors();
    LoadValues();
    tarnix::ui::show_hint_page(hint_, kHintSubfolder, kHintPage);
    return true;
}

bool CQB_VemoTilingDialog::BindControls() {
    bool bound = tarnix::ui::attach_items(*this, kDialogNumber,
                                          {
                                              {column_kind_, kColumnKind},
                                              {column_field_, kColumnField},
                                              {column_overlap_on_, kColumnOverlapOn},
                                              {column_overlap_, kColumnOverlap},
                                              {row_kind_, kRowKind},
                                              {row_field_, kRowField},
                                              {row_overlap_on_, kRowOverlapOn},
                                              {row_overlap_, kRowOverlap},
                                              {preview_, kPreview},
                                              {hint_, kHintArea},
                                              {reset_, kReset},
                                              {export_, kExport},
                                              {make_pages_, kMakePages},
                                              {ok_, IDOK},
                                              {cancel_, IDCANCEL},
                                          });
    for (std::size_t tool = 0; tool < tool_buttons_.size(); ++tool) {
        bound = tool_buttons_[tool].AttachToDialogItem(tarnix::ui::kTilingTools[tool].button,
                                                       GetHwnd(), kDialogNumber) &&
                bound;
    }
    return bound;
}

void CQB_VemoTilingDialog::FillLists() {
    for (std::size_t tool = 0; tool < tool_buttons_.size(); ++tool) {
        tool_buttons_[tool].SetIcon(tarnix::ui::kTilingTools[tool].icon);
    }
    column_field_.AttachSpin(0, 100, 1);
    row_field_.AttachSpin(0, 100, 1);
    column_overlap_.AttachSpin(0, 100, 0.1);
    row_overlap_.AttachSpin(0, 100, 0.1);
    for (CQB_ControlEditBoxMeasure* box :
         {&column_field_, &row_field_, &column_overlap_, &row_overlap_}) {
        box->SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
        box->SetSpinDecimals(kDecimals);
        // The arrows' change reaches the dialog as leaving the field does; Enter moves on.
        box->EditEvent().Subscribe(CreateDialogEventHandler(*this));
        box->SetNavigation(0, this, [] {});
    }
    column_kind_.AddResourceItem(kEvenlySpacedText);
    column_kind_.AddResourceItem(kFixedWidthText);
    column_kind_.AddResourceItem(kCustomText);
    row_kind_.AddResourceItem(kEvenlySpacedText);
    row_kind_.AddResourceItem(kFixedHeightText);
    row_kind_.AddResourceItem(kCustomText);
}

void CQB_VemoTilingDialog::add_anchors() {
    anchors_.Add(&preview_, false, false, true, true);
    anchors_.Add(&hint_, false, false, false, true);
    anchors_.Add(&reset_, false, true, false, false);
    anchors_.Add(&export_, false, true, false, false);
    anchors_.Add(&ok_, true, true, false, false);
    anchors_.Add(&cancel_, true, true, false, false);
}

int CQB_VemoTilingDialog::document_unit() const {
    const CQB_VemoDocument* document = workspace_ ? workspace_->GetCurrentDocument() : nullptr;
    return document ? document->units : CQB_VemoDocument::kInches;
}

CQB_VemoPage* CQB_VemoTilingDialog::current_page() const {
    return workspace_ ? tarnix::ui::current_page(*workspace_) : nullptr;
}

void CQB_VemoTilingDialog::SetUnits(int document_unit) {
    int unit = CQB_ControlEditBoxMeasure::kInch;
    if (const std::optional<tarnix::ui::TilingUnitRow> row =
            tarnix::ui::tiling_unit_row(document_unit)) {
        factor_ = row->factor;
        unit = row->unit_code;
        column_overlap_.AttachSpin(0, row->overlap_max, row->overlap_step);
        row_overlap_.AttachSpin(0, row->overlap_max, row->overlap_step);
    }
    column_overlap_.SetUnit(unit, true);
    row_overlap_.SetUnit(unit, true);
}

void CQB_VemoTilingDialog::LoadValues() {
    const int unit = document_unit();
    SetUnits(unit);
    working_.FitTilesToPage(current_page());
    SetEditTool(CQB_VemoTileEditor::kCutAllAcross);
    layers_.clear();
    if (const CQB_VemoPage* page = current_page(); page && page->GetRoot()) {
        for (const auto& layer : page->GetRoot()->children) {
            layers_.push_back(layer.get());
        }
    }
    preview_.SetObjects(&layers_, 0);
    for (const Axis& axis : {column_axis(), row_axis()}) {
        axis.kind_list.SetSelection(axis.kind);
        set_up_field(axis, unit);
        update_field(axis);
    }
    for (const Axis& axis : {column_axis(), row_axis()}) {
        axis.overlap_on.SetCheck(axis.overlap_flag);
        show_overlap(axis);
        axis.overlap.Show(axis.overlap_flag);
    }
}

void CQB_VemoTilingDialog::set_up_field(const Axis& axis, int document_unit) {
    const std::optional<tarnix::ui::TilingFieldSetup> setup =
        tarnix::ui::tiling_field_setup(axis.kind, document_unit);
    if (!setup) {
        return;
    }
    axis.field.SetInputFilter(setup->filter);
    axis.field.SetUnit(setup->unit_code, false);
    axis.field.AttachSpin(setup->minimum, setup->maximum, setup->step);
}

void CQB_VemoTilingDialog::update_field(const Axis& axis) {
    switch (axis.kind) {
        case CQB_VemoTilingSettings::kEven:
            axis.field.SetInt(axis.count);
            break;
        case CQB_VemoTilingSettings::kFixed:
            axis.field.SetDouble(axis.size * factor_, 0, kDecimals);
            break;
        default:
            axis.field.Show(false);
            return;
    }
    axis.field.Show(true);
}

void CQB_VemoTilingDialog::UpdateColumnField() {
    update_field(column_axis());
}

void CQB_VemoTilingDialog::UpdateRowField() {
    update_field(row_axis());
}

void CQB_VemoTilingDialog::UpdateTileFields() {
    for (const Axis& axis : {column_axis(), row_axis()}) {
        axis.kind_list.SetSelection(axis.kind);
        update_field(axis);
    }
}

void CQB_VemoTilingDialog::on_kind_changed(const Axis& axis) {
    const int unit = document_unit();
    const int chosen = axis.kind_list.GetSelection();
    if (chosen >= 0 && chosen != axis.kind) {
        (working_.*axis.set_kind)(chosen);
    }
    set_up_field(axis, unit);
    update_field(axis);
    preview_.Redraw();
}

void CQB_VemoTilingDialog::OnColumnKindChanged() {
    on_kind_changed(column_axis());
}

void CQB_VemoTilingDialog::OnRowKindChanged() {
    on_kind_changed(row_axis());
}

// A count outside the arrows' range or a size below one internal unit would make no grid: the
// stored value stays and is shown again.
void CQB_VemoTilingDialog::take_field(const Axis& axis) {
    switch (axis.kind) {
        case CQB_VemoTilingSettings::kEven: {
            const int count = axis.field.GetIntOrZero();
            const bool usable =
                count >= tarnix::ui::kTilingMinCount && count <= tarnix::ui::kTilingMaxCount;
            if (usable && count != axis.count) {
                (working_.*axis.set_count)(count);
            }
            preview_.Redraw();
            if (!usable) {
                update_field(axis);
            }
            break;
        }
        case CQB_VemoTilingSettings::kFixed: {
            double typed = 0;
            if (!axis.field.GetDouble(&typed)) {
                update_field(axis);
                return;
            }
            const double size = typed / factor_;
            if (!same_shown(size, axis.size, factor_) &&
                CQB_VemoTilingSettings::IsUsableFixedSize(size)) {
                (working_.*axis.set_size)(size);
            }
            preview_.Redraw();
            update_field(axis);
            break;
        }
        default:
            break;
    }
}

void CQB_VemoTilingDialog::take_overlap(const Axis& axis) {
    double typed = 0;
    if (axis.overlap.GetDouble(&typed)) {
        axis.overlap_inch = std::max(0.0, typed / factor_);
        preview_.Redraw();
    }
    show_overlap(axis);
}

void CQB_VemoTilingDialog::show_overlap(const Axis& axis) {
    axis.overlap.SetDouble(axis.overlap_inch * factor_, 0, kDecimals);
}

void CQB_VemoTilingDialog::on_overlap_switch(const Axis& axis) {
    axis.overlap_flag = axis.overlap_on.GetCheck();
    axis.overlap.Show(axis.overlap_flag);
    preview_.Redraw();
}

bool CQB_VemoTilingDialog::OnControlNotify(std::uintptr_t, HWND control) {
    if (!control) {
        return false;
    }
    for (const Axis& axis : {column_axis(), row_axis()}) {
        if (control == axis.field.GetHwnd()) {
            take_field(axis);
        } else if (control == axis.overlap.GetHwnd()) {
            take_overlap(axis);
        }
    }
    return false;
}

void CQB_VemoTilingDialog::SetEditTool(std::int32_t tool) {
    if (tool < 0 || tool >= static_cast<std::int32_t>(tool_buttons_.size())) {
        return;
    }
    tool_ = tool;
    tarnix::ui::press_only(tool_buttons_, static_cast<std::size_t>(tool));
}

void CQB_VemoTilingDialog::ResetTiling() {
    working_.SetColType(CQB_VemoTilingSettings::kEven);
    working_.SetColEven(1);
    working_.SetRowType(CQB_VemoTilingSettings::kEven);
    working_.SetRowEven(1);
    working_.FitTilesToPage(current_page());
    preview_.Redraw();
    LoadValues();
}

void CQB_VemoTilingDialog::store() {
    if (settings_) {
        settings_->Assign(working_);
    }
}

void CQB_VemoTilingDialog::end_with(int result) {
    preview_.SetObjects(nullptr, 0);
    EndDialog(result);
}

void CQB_VemoTilingDialog::MakePages() {
    CQB_VemoDocument* document = workspace_ ? workspace_->GetCurrentDocument() : nullptr;
    CQB_VemoPage* source = CurrentPageOf(document);
    if (!StoreValues() || source == nullptr) {
        end_with(IDOK);
        return;
    }
    workspace_->EndToolEdit();
    std::unique_ptr<CQB_UndoAction_Vemo> action =
        tarnix::ui::start_edit_step(*workspace_, CQB_WString(kAddPageUndo), 0, kAddPageKind);
    const double scale = tarnix::geometry::display_unit_scale();
    int made = 0;
    for (const auto& tile : working_.tiles) {
        double rect[4];
        working_.GetTileRectWithOverlaps(*tile, rect);
        auto page = std::make_unique<CQB_VemoPage>(document);
        page->SetName(CQB_WString((L"Tile " + std::to_wstring(made + 1)).c_str()));
        page->CopyObjectsFrom(source);
        CQB_VemoObjectUtilsChop chop;
        chop.AddPage(page.get(), 0);
        const double inches[4] = {rect[0] / scale, rect[1] / scale, rect[2] / scale,
                                  rect[3] / scale};
        if (chop.SplitByRectangle(inches) <= 0) {
            continue;
        }
        CQB_VemoPage* added = document->AppendCurrentPage(std::move(page));
        ++g_change_counter;
        if (action) {
            action->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_AddPage>(
                added, static_cast<std::int32_t>(document->pages.size()) - 1));
        }
        ++made;
    }
    workspace_->InvalidatePageBar();
    workspace_->RedrawCanvas(1);
    workspace_->RefreshProperties();
    workspace_->RebuildPagesMenu();
    if (action && made > 0) {
        tarnix::ui::add_edit_step(*workspace_, std::move(action));
        document->GetUndoManager().GetAutosave().WriteIndex(*document, 1);
    }
    end_with(IDOK);
}

bool CQB_VemoTilingDialog::OnCommand(int command_id, MSG* msg) {
    if (const int tool = tarnix::ui::tiling_tool_of_button(command_id); tool >= 0) {
        SetEditTool(tool);
        return true;
    }
    const int code = tarnix::framework::command_notification(msg);
    switch (command_id) {
        case IDOK:
            if (StoreValues()) {
                store();
                end_with(IDOK);
            }
            return true;
        case IDCANCEL:
            end_with(IDCANCEL);
            return true;
        case kColumnOverlapOn:
            on_overlap_switch(column_axis());
            return true;
        case kRowOverlapOn:
            on_overlap_switch(row_axis());
            return true;
        case kColumnKind:
            if (code == kSelectionChanged) {
                OnColumnKindChanged();
            }
            return true;
        case kRowKind:
            if (code == kSelectionChanged) {
                OnRowKindChanged();
            }
            return true;
        case kReset:
            ResetTiling();
            return true;
        case kExport:
            // The export dialog runs while this one is still open, over the stored tiles.
            if (StoreValues()) {
                store();
                preview_.SetObjects(nullptr, 0);
                if (workspace_) {
                    workspace_->RunExportDialog(CQB_VemoExportImageOptionsDialog::kPurposeTiles);
                }
                EndDialog(IDOK);
            }
            return true;
        case kMakePages:
            MakePages();
            return true;
        default:
            return false;
    }
}

bool CQB_VemoTilingDialog::OnSize(unsigned width, unsigned height) {
    if (!tarnix::ui::follow_growth(anchors_, width, height, client_width_, client_height_)) {
        return false;
    }
    preview_.RefreshLayout();
    preview_.Redraw();
    return false;
}
