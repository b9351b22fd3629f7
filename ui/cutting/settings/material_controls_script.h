// The material controls driven from a script: settings given as "name=value" chosen through the
// controls as a person would, and a report of what the window shows and what OK stored.
#pragma once

#include <string>
#include <vector>

#include "platform/win/win_defs.h"
#include "ui/cutting/settings/material_controls.h"

class CQB_VemoCutter;
class CQB_VemoMaterialControlsWindow;

namespace tarnix::ui {

// The "Add Preset" and "Add Blade Preset" dialogs answered as soon as they show: the name typed
// and OK pressed (the dialog then checks, adds or asks as for a person), or, for an empty name,
// Cancel pressed.
CQB_VemoAddPresetDialogFactory answered_add_preset_dialog(const std::wstring& name);
CQB_VemoAddBladePresetDialogFactory answered_add_blade_preset_dialog(const std::wstring& name);

// One setting through the controls: tool=N and line=cut|draw (the tool shown), passes=N,
// quality=N, holder=N, offset=MM, overcut=MM, start-depth=N, end-depth=N, plunge=N, lift=N,
// cut-speed=N, up-speed=N (N as the lists count, from 1; quality, holder and preset from 0);
// add-preset=NAME and add-holder=NAME (the add buttons, their dialogs answered with NAME and OK;
// with no NAME the dialog stays open for the steps that follow),
// delete-preset and delete-holder (the delete buttons). False, with the reason, for an unknown
// name, a value that is no number or an entry the list does not have.
bool apply_material_setting(CQB_VemoCutSettingsMaterialControls4& controls,
                            const std::string& setting, std::string* error);

// "name value" lines: the model, the block's items shown, the tool shown and its values.
std::string material_controls_report(CQB_VemoCutSettingsMaterialControls4& controls,
                                     ::win::HWND window);

// Opens the window over `owner` for model `model` of the maker, applies the settings, stores
// them into the tool shown and writes the report to `report_path`. The window stays open until
// it is closed or the next one opens. False, with the reason, when nothing could be shown.
bool open_material_controls(::win::HWND owner, CQB_VemoCutter* cutter, int model,
                            const std::vector<std::string>& settings,
                            const std::string& report_path, std::string* error);
// Deletes the window the script opened last.
void close_material_controls();

}  // namespace tarnix::ui
