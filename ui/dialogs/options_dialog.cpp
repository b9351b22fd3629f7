// The Preferences dialog: three pages on a tab control; values live in the controls until OK.
#include "ui/dialogs/options_dialog.h"

#include <cmath>

#include "core/settings/grid_settings.h"
#include "core/text/wstring.h"
#include "platform/win/common_controls.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

using namespace ::win;

namespace {

constexpr int kSvgDpi = 1186;
constexpr int kAngle = 1215;
constexpr int kNudge = 1216;
constexpr int kArrowKey = 1217;
constexpr int kShadowSize = 1188;
constexpr int kThreshold = 1189;
constexpr int kShadowing = 1045;
constexpr int kGeneralChildId = 4000;
constexpr int kEditChildId = 4002;
constexpr int kGridChildId = 4004;
constexpr unsigned kGeneralCaption = 684;
constexpr unsigned kEditCaption = 683;
constexpr unsigned kGridCaption = 9461;
constexpr int kGridSpacing = 1190;
constexpr int kGridSubdivisions = 1191;
constexpr int kMaxSubdivisions = 20;
constexpr unsigned kRestoreCaption = 218;
constexpr unsigned kRestoreQuestion = 219;

// How a length kept in inches shows in a document unit (0 inch, 1 millimetre, 2 centimetre).
struct UnitRow {
    double factor;
    int box_unit;
};
constexpr UnitRow kUnitRows[] = {{1.0, CQB_ControlEditBoxMeasure::kInch},
                                 {25.4, CQB_ControlEditBoxMeasure::kMillimetre},
                                 {2.54, CQB_ControlEditBoxMeasure::kCentimetre}};

// Null for a unit code that is none of the three.
const UnitRow* unit_row(int unit) {
    return unit >= 0 && unit <= 2 ? &kUnitRows[unit] : nullptr;
}

int owner_unit(const CQB_VemoOptionsDialog* dialog) {
    return dialog && dialog->MainWindow() ? dialog->MainWindow()->DocumentUnit() : 0;
}

const wchar_t* const kSvgDpiEntries[] = {L"72 (Adobe Illustrator)", L"90 (Inkscape)",
                                         L"96 (Corel Draw/ScanNCut)", L"100", L"300 (Corel Draw)"};

}  // namespace

// ---- General page -------------------------------------------------------------------------------

bool CQB_VemoOptionsGeneralPane::BindControls() {
    bool ok = svg_dpi_.AttachToDialogItem(kSvgDpi, GetHwnd(), DialogNumber());
    for (Check& c : checks_) {
        ok = c.box.AttachToDialogItem(c.id, GetHwnd(), DialogNumber()) && ok;
    }
    return ok;
}

bool CQB_VemoOptionsGeneralPane::InitControls() {
    svg_dpi_.Clear();
    for (const wchar_t* entry : kSvgDpiEntries) {
        svg_dpi_.AddString(entry);
    }
    // Pictures are read without that media framework here: the switch would do nothing.
    for (Check& c : checks_) {
        if (c.id == kMediaFrameworkCheck) {
            c.box.Show(false);
        }
    }
    return true;
}

bool tarnix::ui::OptionsPane::OnInitDialog() {
    BindControls();
    InitControls();
    return true;
}

bool tarnix::ui::LengthOptionsPane::OnControlNotify(std::uintptr_t, HWND control) {
    for (CQB_ControlEditBoxMeasure* box : length_boxes_) {
        double value = 0;
        if (box->GetHwnd() == control && box->GetDouble(&value)) {
            box->SetDouble(value, 0, 3);
            return true;
        }
    }
    return false;
}

void CQB_VemoOptionsGeneralPane::Load(const CQB_AppSettings& settings) {
    for (Check& c : checks_) {
        c.box.SetCheck(settings.*(c.field));
    }
    svg_dpi_.SetSelection(settings.svg_dpi);
}

void CQB_VemoOptionsGeneralPane::Store(CQB_AppSettings& settings) {
    for (Check& c : checks_) {
        settings.*(c.field) = c.box.GetCheck();
    }
    settings.svg_dpi = svg_dpi_.GetSelection();
}

// ---- Edit page ----------------------------------------------------------------------------------

bool CQB_VemoOptionsEditPane::BindControls() {
    HWND h = GetHwnd();
    int n = DialogNumber();
    bool ok = angle_.AttachToDialogItem(kAngle, h, n);
    ok = nudge_.AttachToDialogItem(kNudge, h, n) && ok;
    ok = arrow_key_.AttachToDialogItem(kArrowKey, h, n) && ok;
    ok = shadow_size_.AttachToDialogItem(kShadowSize, h, n) && ok;
    ok = threshold_.AttachToDialogItem(kThreshold, h, n) && ok;
    ok = shadowing_.AttachToDialogItem(kShadowing, h, n) && ok;
    for (Check& c : checks_) {
        ok = c.box.AttachToDialogItem(c.id, h, n) && ok;
    }
    return ok;
}

bool CQB_VemoOptionsEditPane::InitControls() {
    angle_.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
    angle_.AttachSpin(0, 360, 5);
    angle_.SetSpinDecimals(3);
    for (CQB_ControlEditBoxMeasure* box : length_boxes_) {
        // Decimal steps for the spin arrows; the measure box itself lets units be typed.
        box->SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
        box->SetSpinDecimals(3);
    }
    threshold_.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedInt);
    // The shadowing default is not offered; its box stays hidden.
    shadowing_.Show(false);
    return true;
}

void CQB_VemoOptionsEditPane::prepare_units(int unit) {
    struct Spin {
        double step, minimum, maximum;
    };
    static const Spin spins[] = {{0.1, 0, 20}, {1, 0, 200}, {0.1, 0, 200}};
    const UnitRow* row = unit_row(unit);
    for (CQB_ControlEditBoxMeasure* box : length_boxes_) {
        if (row == nullptr) {
            box->SetUnit(CQB_ControlEditBoxMeasure::kInch, false);
            continue;
        }
        const Spin& spin = spins[unit];
        box->SetUnit(row->box_unit, false);
        box->AttachSpin(spin.minimum, spin.maximum, spin.step);
    }
    if (row != nullptr) {
        factor_ = row->factor;
    }
}

void CQB_VemoOptionsEditPane::Load(const CQB_AppSettings& settings) {
    prepare_units(owner_unit(dialog_));
    for (Check& c : checks_) {
        bool value = settings.*(c.field);
        c.box.SetCheck(c.inverted ? !value : value);
    }
    shadowing_.SetCheck(settings.default_shadowing);
    nudge_.SetDouble(settings.nudge_increment * factor_, 0, 3);
    arrow_key_.SetDouble(settings.arrow_key_increment * factor_, 0, 3);
    shadow_size_.SetDouble(settings.default_shadow_size * factor_, 0, 3);
    angle_.SetDouble(settings.angle_constrain, 0, 3);
    threshold_.SetInt(settings.auto_simplify_thresh);
}

void CQB_VemoOptionsEditPane::Store(CQB_AppSettings& settings) {
    for (Check& c : checks_) {
        bool checked = c.box.GetCheck();
        settings.*(c.field) = c.inverted ? !checked : checked;
    }
    settings.default_shadowing = false;
    struct Target {
        CQB_ControlEditBoxMeasure* box;
        double CQB_AppSettings::*field;
    };
    const Target targets[] = {{&nudge_, &CQB_AppSettings::nudge_increment},
                              {&arrow_key_, &CQB_AppSettings::arrow_key_increment},
                              {&shadow_size_, &CQB_AppSettings::default_shadow_size}};
    for (const Target& t : targets) {
        double value = 0;
        if (t.box->GetDouble(&value)) {
            settings.*(t.field) = value / factor_;
        }
    }
    double angle = 0;
    if (angle_.GetDouble(&angle)) {
        settings.angle_constrain = angle;
    }
    int threshold = 0;
    if (threshold_.GetInt(&threshold)) {
        settings.auto_simplify_thresh = threshold;
    }
}

// ---- Grid page ----------------------------------------------------------------------------------

bool CQB_VemoOptionsGridPane::BindControls() {
    bool ok = spacing_.AttachToDialogItem(kGridSpacing, GetHwnd(), DialogNumber());
    return subdivisions_.AttachToDialogItem(kGridSubdivisions, GetHwnd(), DialogNumber()) && ok;
}

bool CQB_VemoOptionsGridPane::InitControls() {
    spacing_.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
    spacing_.SetSpinDecimals(3);
    subdivisions_.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedInt);
    subdivisions_.AttachSpin(1, kMaxSubdivisions, 1);
    return true;
}

void CQB_VemoOptionsGridPane::Load(const CQB_AppSettings& settings) {
    // Spin arrows by unit: up to 20 inches in quarter inches, or the same in metric steps.
    struct Spin {
        double step, maximum;
    };
    static const Spin spins[] = {{0.25, 20}, {5, 508}, {0.5, 50.8}};
    const int unit = owner_unit(dialog_);
    const UnitRow* row = unit_row(unit);
    spacing_.SetUnit(row ? row->box_unit : CQB_ControlEditBoxMeasure::kInch, false);
    if (row != nullptr) {
        factor_ = row->factor;
        spacing_.AttachSpin(0, spins[unit].maximum, spins[unit].step);
    }
    spacing_.SetDouble(tarnix::core::GridSpacing(settings) * factor_, 0, 3);
    subdivisions_.SetInt(tarnix::core::GridSubdivisions(settings));
}

void CQB_VemoOptionsGridPane::Store(CQB_AppSettings& settings) {
    // A spacing of zero would be a grid without a step: a value that is not above 0 keeps the
    // stored one, as does a subdivision count outside 1 to 20.
    double spacing = 0;
    if (spacing_.GetDouble(&spacing) && std::isfinite(spacing) && spacing > 0) {
        settings.user_grid_hdistance = spacing / factor_;
    }
    int subdivisions = 0;
    if (subdivisions_.GetInt(&subdivisions) && subdivisions >= 1 &&
        subdivisions <= kMaxSubdivisions) {
        settings.user_grid_hsubdivisions = subdivisions;
    }
}

// ---- The dialog ---------------------------------------------------------------------------------

CQB_VemoOptionsDialog::CQB_VemoOptionsDialog(CQB_VemoOptionsOwner* main_window,
                                             CQB_AppSettings* settings, int first_tab)
    : first_tab_(first_tab),
      general_(this),
      edit_(this),
      grid_(this),
      main_window_(main_window),
      settings_(settings) {}

CQB_VemoOptionsDialog::~CQB_VemoOptionsDialog() = default;

INT_PTR CQB_VemoOptionsDialog::Run(HWND owner) {
    return DoModal(nullptr, MAKEINTRESOURCEW(kDialogId), owner, kDialogId);
}

bool CQB_VemoOptionsDialog::OnInitDialog() {
    tab_.AttachToDialogItem(kTabControl, GetHwnd(), kDialogId);
    if (general_.CreateModelessChild(nullptr, MAKEINTRESOURCEW(kGeneralPaneId), HWND(), nullptr,
                                     this, kGeneralChildId, true)) {
        SetWindowLongPtrW(general_.GetHwnd(), GWLP_ID, kGeneralChildId);
        tab_.AddPage(&general_, kGeneralCaption);
    }
    if (edit_.CreateModelessChild(nullptr, MAKEINTRESOURCEW(kEditPaneId), HWND(), nullptr, this,
                                  kEditChildId, true)) {
        SetWindowLongPtrW(edit_.GetHwnd(), GWLP_ID, kEditChildId);
        tab_.AddPage(&edit_, kEditCaption);
    }
    if (grid_.CreateModelessChild(nullptr, MAKEINTRESOURCEW(kGridPaneId), HWND(), nullptr, this,
                                  kGridChildId, true)) {
        SetWindowLongPtrW(grid_.GetHwnd(), GWLP_ID, kGridChildId);
        tab_.AddPage(&grid_, kGridCaption);
    }
    tab_.SelectTab(first_tab_ >= kGeneralTab && first_tab_ <= kGridTab ? first_tab_ : kGeneralTab);
    LoadValues();
    return true;
}

void CQB_VemoOptionsDialog::load_from(const CQB_AppSettings& settings) {
    general_.Load(settings);
    edit_.Load(settings);
    grid_.Load(settings);
}

void CQB_VemoOptionsDialog::LoadValues() {
    if (settings_) {
        load_from(*settings_);
    }
}

bool CQB_VemoOptionsDialog::StoreValues() {
    if (settings_) {
        general_.Store(*settings_);
        edit_.Store(*settings_);
        grid_.Store(*settings_);
    }
    return true;
}

bool CQB_VemoOptionsDialog::OnCommand(int command_id, MSG*) {
    switch (command_id) {
        case IDOK:
            StoreValues();
            if (main_window_ && settings_) {
                main_window_->ApplySettings(*settings_);
            }
            EndDialog(IDOK);
            return true;
        case IDCANCEL:
            EndDialog(IDCANCEL);
            return true;
        case kRestoreDefaults: {
            CQB_WString caption;
            CQB_WString question;
            caption.LoadResource(kRestoreCaption);
            question.LoadResource(kRestoreQuestion);
            if (MessageBoxW(GetHwnd(), question.c_str(), caption.c_str(),
                            MB_YESNO | MB_ICONWARNING) == IDYES) {
                auto defaults = std::make_unique<CQB_AppSettings>();
                load_from(*defaults);
            }
            return true;
        }
        default:
            return false;
    }
}

bool CQB_VemoOptionsDialog::OnNotify(int, void* header) {
    auto* h = static_cast<NMHDR*>(header);
    if (h && h->code == TCN_SELCHANGE && h->hwndFrom == tab_.GetHwnd()) {
        tab_.SelectTab(tab_.GetSelection());
        return true;
    }
    return false;
}
