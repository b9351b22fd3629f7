// The material controls from a script: settings through the controls and a text report.
#include "ui/cutting/settings/material_controls_script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <locale>
#include <memory>
#include <sstream>

#include "core/text/wstring.h"
#include "cutting/catalogue/blade_preset.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/catalogue/material_preset.h"
#include "cutting/catalogue/tool_data.h"
#include "framework/dialogs/dialog.h"
#include "platform/sys/code_page.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/cutting/dialogs/add_preset_dialogs.h"
#include "ui/cutting/settings/choice_list_adapter.h"
#include "ui/cutting/settings/material_controls_window.h"

namespace tarnix::ui {
namespace {

using Controls = CQB_VemoCutSettingsMaterialControls4;

// Whole numbers only; the C locale, whatever the user's.
bool read_int(const std::string& text, int* value) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    return static_cast<bool>(in >> *value) && (in >> std::ws).eof();
}

bool read_number(const std::string& text, double* value) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    return static_cast<bool>(in >> *value) && (in >> std::ws).eof() && std::isfinite(*value);
}

// The block's items whose windows a report lists when shown.
constexpr int kReportedItems[] = {
    Controls::kToolList,         Controls::kLineTypeList,     Controls::kPresetList,
    Controls::kDeletePreset,     Controls::kSpeedSlider,      Controls::kUpSpeedSlider,
    Controls::kForceSlider,      Controls::kScoreForceSlider, Controls::kHolderList,
    Controls::kHolderOptionList, Controls::kBladeOffsetBox,   Controls::kBladeOffsetList,
    Controls::kOvercutBox,       Controls::kOvercutList,      Controls::kQualityList,
    Controls::kBladeDepthList,   Controls::kPassesList,       Controls::kStartDepthList,
    Controls::kEndDepthList,     Controls::kPlungeSpeedList,  Controls::kLiftSpeedList,
    Controls::kCutSpeedList,     Controls::kUpSpeedList};

std::unique_ptr<CQB_VemoMaterialControlsWindow>& material_script_window() {
    static std::unique_ptr<CQB_VemoMaterialControlsWindow> window;
    return window;
}

// The real dialog, answered as soon as it shows: the name typed and OK pressed, or Cancel pressed
// for an empty name. A refused name leaves it open with its message.
template <class Dialog>
class AnsweredDialog : public Dialog {
public:
    template <class... Args>
    explicit AnsweredDialog(std::wstring name, Args&&... args)
        : Dialog(std::forward<Args>(args)...), name_(std::move(name)) {}
    bool OnInitDialog() override {
        const bool shown = Dialog::OnInitDialog();
        const ::win::HWND hwnd = this->GetHwnd();
        if (!name_.empty()) {
            ::win::SetWindowTextW(::win::GetDlgItem(hwnd, Dialog::kName), name_.c_str());
        }
        ::win::PostMessageW(hwnd, ::win::WM_COMMAND, name_.empty() ? ::win::IDCANCEL : ::win::IDOK,
                            0);
        return shown;
    }

private:
    std::wstring name_;
};

}  // namespace

CQB_VemoAddPresetDialogFactory answered_add_preset_dialog(const std::wstring& name) {
    return [name](CQB_VemoDocument* document, CQB_VemoCutter* cutter,
                  CQB_VemoCutMaterialPresetManager* presets,
                  std::unique_ptr<CQB_VemoCutMaterialPreset> preset,
                  std::uint32_t offered) -> std::unique_ptr<CQB_Dialog> {
        return std::make_unique<AnsweredDialog<CQB_VemoCutAddPreset4Dialog>>(
            name, document, cutter, presets, std::move(preset), offered);
    };
}

CQB_VemoAddBladePresetDialogFactory answered_add_blade_preset_dialog(const std::wstring& name) {
    return [name](CQB_VemoDocument* document, CQB_VemoCutter* cutter,
                  CQB_VemoBladePresetManager* blades,
                  std::unique_ptr<CQB_VemoBladePreset> preset) -> std::unique_ptr<CQB_Dialog> {
        return std::make_unique<AnsweredDialog<CQB_VemoCutAddBladePreset4Dialog>>(
            name, document, cutter, blades, std::move(preset));
    };
}

bool apply_material_setting(Controls& controls, const std::string& setting, std::string* error) {
    const std::size_t equals = setting.find('=');
    const std::string name = setting.substr(0, equals);
    const std::string value = equals == std::string::npos ? std::string() : setting.substr(equals + 1);
    auto fail = [&](const std::string& why) {
        *error = setting + ": " + why;
        return false;
    };
    if (name == "offset" || name == "overcut") {
        double millimetres = 0.0;
        if (!read_number(value, &millimetres)) {
            return fail("not a number");
        }
        CQB_ControlEditBoxMeasure& box =
            name == "offset" ? controls.BladeOffsetBox() : controls.OvercutBox();
        if (!box.GetHwnd()) {
            return fail("the model has no such box");
        }
        std::ostringstream text;
        text.imbue(std::locale::classic());
        text << millimetres;
        return box.SetText(CQB_WString(text.str().c_str()).c_str()) || fail("not taken");
    }
    // The preset buttons, with the add dialogs answered by the name given.
    if (name == "add-preset" || name == "add-holder") {
        // Without a name the dialog waits for the script's next steps, as for a person.
        const std::wstring wide = CQB_WString::FromUtf8(value.c_str()).ToStdWString();
        const bool holder = name == "add-holder";
        if (holder) {
            controls.add_blade_preset_dialog = wide.empty() ? add_blade_preset_dialog_factory()
                                                            : answered_add_blade_preset_dialog(wide);
        } else {
            controls.add_preset_dialog =
                wide.empty() ? add_preset_dialog_factory() : answered_add_preset_dialog(wide);
        }
        const bool added = holder ? controls.OnAddBladePresetButton() : controls.OnAddPresetButton();
        return added || fail("nothing selected to start from");
    }
    if (name == "delete-preset" || name == "delete-holder") {
        const bool deleted = name == "delete-holder" ? controls.OnDeleteBladePresetButton()
                                                     : controls.OnDeletePresetButton();
        return deleted || fail("the selected preset is not the user's");
    }
    struct ListSetting {
        const char* name;
        CQB_ControlDropList& list;
        int first;
        int item;
    };
    const ListSetting lists[] = {
        {"tool", controls.ToolList(), 1, Controls::kToolList},
        {"passes", controls.PassesList(), 1, Controls::kPassesList},
        {"quality", controls.QualityList(), 0, Controls::kQualityList},
        {"holder", controls.HolderList(), 0, Controls::kHolderList},
        {"preset", controls.PresetList(), 0, Controls::kPresetList},
        {"start-depth", controls.StartDepthList(), 1, Controls::kStartDepthList},
        {"end-depth", controls.EndDepthList(), 1, Controls::kEndDepthList},
        {"plunge", controls.PlungeSpeedList(), 1, Controls::kPlungeSpeedList},
        {"lift", controls.LiftSpeedList(), 1, Controls::kLiftSpeedList},
        {"cut-speed", controls.CutSpeedList(), 1, Controls::kCutSpeedList},
        {"up-speed", controls.UpSpeedList(), 1, Controls::kUpSpeedList},
    };
    int entry = 0;
    if (name == "line") {
        if (value != "cut" && value != "draw") {
            return fail("cut or draw");
        }
        entry = value == "draw" ? 1 : 0;
        if (!select_within(controls.LineTypeList(), entry)) {
            return fail("no line type list");
        }
        controls.OnCommand(Controls::kLineTypeList, ::win::CBN_SELCHANGE);
        return true;
    }
    for (const ListSetting& s : lists) {
        if (name != s.name) {
            continue;
        }
        if (!read_int(value, &entry)) {
            return fail("not a whole number");
        }
        if (!select_within(s.list, entry - s.first)) {
            return fail("the list has no such entry");
        }
        // As the list's own selection change reports it.
        controls.OnCommand(s.item, ::win::CBN_SELCHANGE);
        return true;
    }
    return fail("unknown setting");
}

std::string material_controls_report(Controls& controls, ::win::HWND window) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    CQB_VemoCutter* cutter = controls.GetCutter();
    CQB_VemoCutterSettings* model = cutter != nullptr ? cutter->GetModelSettings() : nullptr;
    out << "model " << (model != nullptr ? model->GetModelName().ToUtf8StdString() : "") << "\n";
    out << "shown";
    for (const int item : kReportedItems) {
        if (::win::IsWindowVisible(::win::GetDlgItem(window, item))) {
            out << " " << item;
        }
    }
    out << "\n";
    const CQB_VemoCutterSettingsToolData* tool = controls.GetCurrentToolData();
    if (tool == nullptr) {
        out << "tool none\n";
        return out.str();
    }
    const CQB_VemoCutMaterialPreset* preset = tool->GetMaterialPreset();
    const CQB_VemoBladePreset* blade = tool->GetBladePreset();
    out << "tool " << tool->tool_index + 1 << "\n"
        << "line-type "
        << (tool->GetKind() == CQB_VemoCutterSettingsToolData::kKindDraw ? "draw" : "cut") << "\n"
        << "preset " << (preset != nullptr ? preset->name.ToUtf8StdString() : "") << "\n"
        << "preset-list "
        << platform::wide_to_utf8(
               controls.PresetList().GetItemText(controls.PresetList().GetSelection()))
        << "\n"
        << "holder " << (blade != nullptr ? blade->name.ToUtf8StdString() : "") << "\n"
        << "spc " << tool->speed << "\nspu " << tool->move_speed << "\nprs " << tool->pressure
        << "\nprsc " << tool->second_pressure << "\nqi " << tool->qi << "\nbl_off "
        << tool->blade_offset << "\nbl_ov " << tool->overcut << "\nbl_offi "
        << tool->blade_offset_index << "\nbl_ovi " << tool->overcut_index << "\nmultic "
        << tool->passes << "\nbd " << tool->blade_depth << "\nzdepth0 " << tool->start_z_depth
        << "\nzdepth1 " << tool->end_z_depth << "\nsp_plunge " << tool->plunge_speed << "\nsp_lift "
        << tool->lift_speed << "\nforce_cd " << (tool->force_cut_and_draw ? 1 : 0) << "\nbp_prompt "
        << (tool->blade_pen_prompt ? 1 : 0) << "\nholder-kind " << tool->blade_preset_variant
        << "\n";
    return out.str();
}

bool open_material_controls(::win::HWND owner, CQB_VemoCutter* cutter, int model,
                            const std::vector<std::string>& settings,
                            const std::string& report_path, std::string* error) {
    if (cutter == nullptr) {
        *error = "no such cutter maker";
        return false;
    }
    if (model < 0 || static_cast<std::size_t>(model) >= cutter->GetModelCount()) {
        *error = "the maker has no model " + std::to_string(model);
        return false;
    }
    close_material_controls();
    cutter->SetCurrentModel(model);
    CQB_VemoCutterSettings* settings_record = cutter->GetModelSettings();
    if (settings_record == nullptr) {
        *error = "the model has no settings";
        return false;
    }
    // Catalogue models get their tool records when their presets load; a model never loaded
    // gets them here.
    if (settings_record->GetToolDataManager().GetCutToolCount() == 0) {
        settings_record->GetToolDataManager().BuildToolData();
    }
    auto window = std::make_unique<CQB_VemoMaterialControlsWindow>(nullptr, cutter);
    if (!window->CreateModeless(nullptr,
                                ::win::MAKEINTRESOURCEW(CQB_VemoMaterialControlsWindow::kDialogId),
                                owner, CQB_VemoMaterialControlsWindow::kDialogId)) {
        *error = "the window could not be created";
        return false;
    }
    // Chosen before the window shows, so that its first picture holds them.
    bool applied = true;
    for (const std::string& setting : settings) {
        applied = apply_material_setting(*window, setting, error) && applied;
    }
    window->StoreValues();
    ::win::ShowWindow(window->GetHwnd(), ::win::SW_SHOW);
    const std::string report = material_controls_report(*window, window->GetHwnd());
    material_script_window() = std::move(window);
    std::ofstream out(report_path, std::ios::binary);
    out << report;
    if (!out) {
        *error = "cannot write " + report_path;
        return false;
    }
    return applied;
}

void close_material_controls() {
    material_script_window().reset();
}

}  // namespace tarnix::ui
