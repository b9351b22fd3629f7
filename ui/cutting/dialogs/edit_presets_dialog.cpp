// The edit presets dialog: the private record it edits, found from the selection's or the
// group's preset, and what OK applies.
#include "ui/cutting/dialogs/edit_presets_dialog.h"

#include <memory>

#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/catalogue/material_preset.h"
#include "cutting/catalogue/tool_data.h"
#include "document/page/selection_properties.h"
#include "platform/win/win_defs.h"

using Tool = CQB_VemoCutterSettingsToolData;
using MaterialPreset = CQB_VemoCutMaterialPreset;

namespace {

constexpr std::uint32_t kDrawType = 1;

// The model's record of the kind for the tool, the first of the list for one out of range.
std::unique_ptr<Tool> copy_of_record(CQB_VemoCutterSettings& model, bool draw, std::uint32_t tool) {
    CQB_VemoCutterSettingsToolDataManager& tools = model.GetToolDataManager();
    const auto index = static_cast<std::int32_t>(tool);
    const Tool* record = draw ? tools.GetDrawToolAt(index) : tools.GetCutToolAt(index);
    return record != nullptr ? record->CloneToolData() : nullptr;
}

}  // namespace

CQB_VemoEditMaterialPresetDialog::CQB_VemoEditMaterialPresetDialog(
    CQB_VemoCutHost* owner, CQB_VemoDocument* document, CQB_VemoCutter* cutter,
    const CQB_VemoEditPresetTarget* target)
    : CQB_VemoMaterialControlsWindow(document, cutter), owner_(owner) {
    if (target != nullptr) {
        selection = target->selection;
        preset_entry = target->entry;
    }
    CQB_VemoCutterSettings* model = cutter != nullptr ? cutter->GetModelSettings() : nullptr;
    if (CQB_VemoCutMaterialPresetManager* presets =
            model != nullptr ? model->GetMaterialPresetManager() : nullptr) {
        presets->SetListType(CQB_VemoCutMaterialPresetManager::kListAll);
    }
}

int CQB_VemoEditMaterialPresetDialog::ResourceFor(const CQB_VemoCutter* cutter) {
    return cutter != nullptr && cutter->GetMakerId() == kMaker61 ? kResourceMaker61 : kResource;
}

::win::INT_PTR CQB_VemoEditMaterialPresetDialog::Run(::win::HWND owner) {
    const int resource = ResourceFor(GetCutter());
    return DoModal(nullptr, ::win::MAKEINTRESOURCEW(resource), owner, kHelp);
}

bool CQB_VemoEditMaterialPresetDialog::OnInitDialog() {
    tool_list_locked = true;
    show_tool_list = false;
    show_line_type = false;
    CQB_VemoMaterialControlsWindow::OnInitDialog();
    if ((feature_word1 & kHolderRows) != 0) {
        HolderOptionList().Enable(false);
        PenPrompt().Show(false);
    }
    return true;
}

void CQB_VemoEditMaterialPresetDialog::LoadValues() {
    CQB_VemoCutter* cutter = GetCutter();
    CQB_VemoCutterSettings* model = cutter != nullptr ? cutter->GetModelSettings() : nullptr;
    CQB_VemoCutMaterialPresetManager* presets =
        model != nullptr ? model->GetOwnMaterialPresetManager(0) : nullptr;
    if (model == nullptr || presets == nullptr) {
        CQB_VemoCutSettingsMaterialControls4::LoadValues();
        return;
    }
    std::unique_ptr<Tool> copy;
    MaterialPreset* preset = nullptr;
    if (selection != nullptr) {
        std::uint32_t type = 0;
        std::uint32_t tool = 0;
        tarnix::document::GetCommonCutDrawType(*selection, &type);
        tarnix::document::GetCommonTool(*selection, &tool);
        MaterialPreset common;
        tarnix::document::GetCommonMaterialPreset(*selection, common);
        const std::int32_t index = cutter->FindMaterialPresetIndex(&common);
        preset = index >= 0 ? cutter->GetMaterialPresetAt(index) : nullptr;
        const bool draw = type == kDrawType;
        copy = copy_of_record(*model, draw, tool);
        if (draw && (preset == nullptr || preset->kind != MaterialPreset::kKindDraw)) {
            preset = presets->GetFirstDrawPreset(nullptr);
            if (preset == nullptr) {
                preset = presets->GetDrawCustomEntry(nullptr);
            }
        } else if (!draw && (preset == nullptr || preset->kind != MaterialPreset::kKindCut)) {
            preset = presets->GetCutCustomEntry(nullptr);
        }
        if (copy != nullptr && preset != nullptr) {
            copy->SetMaterialPreset(preset);
            copy->ApplyMaterialPreset(preset);
        }
    } else if (preset_entry != nullptr) {
        const std::int32_t index = cutter->FindMaterialPresetIndex(preset_entry);
        preset = index >= 0 ? cutter->GetMaterialPresetAt(index) : nullptr;
        const bool draw = preset_entry->kind == MaterialPreset::kKindDraw;
        if (preset == nullptr) {
            preset = draw ? presets->GetDrawCustomEntry(nullptr) : presets->GetCutCustomEntry(nullptr);
        }
        const auto* group = dynamic_cast<const CQB_VemoCutMaterialPresetEntry*>(preset_entry);
        const auto tool = static_cast<std::uint32_t>(group != nullptr ? group->tool_key : 0);
        copy = copy_of_record(*model, preset->kind == MaterialPreset::kKindDraw, tool);
        if (copy != nullptr) {
            copy->SetMaterialPreset(preset);
        }
    }
    if (copy != nullptr) {
        SetPrivateToolData(std::move(copy), nullptr);
    }
    CQB_VemoCutSettingsMaterialControls4::LoadValues();
}

bool CQB_VemoEditMaterialPresetDialog::StoreValues() {
    if (!CQB_VemoCutSettingsMaterialControls4::StoreValues()) {
        return false;
    }
    const Tool* copy = GetPrivateToolData(1);
    const MaterialPreset* preset = copy != nullptr ? copy->GetMaterialPreset() : nullptr;
    if (preset == nullptr) {
        return true;
    }
    if (selection != nullptr) {
        tarnix::document::ApplyMaterialPreset(*selection, preset);
    } else if (auto* group = dynamic_cast<CQB_VemoCutMaterialPresetEntry*>(preset_entry)) {
        group->ApplyToTree(preset);
    } else if (preset_entry != nullptr) {
        preset_entry->CopyFrom(*preset);
    }
    return true;
}

bool CQB_VemoEditMaterialPresetDialog::OnCommand(int command_id, ::win::MSG* msg) {
    if (block_command(command_id, msg)) {
        return true;
    }
    if (command_id == ::win::IDOK) {
        if (StoreValues()) {
            stored = true;
            EndDialog(::win::IDOK);
        }
        return true;
    }
    if (command_id == ::win::IDCANCEL) {
        EndDialog(::win::IDCANCEL);
        return true;
    }
    return false;
}

bool CQB_VemoEditMaterialPresetDialog::OnHScroll(::win::WPARAM wparam, ::win::HWND scroll_bar) {
    // Sliders follow the controls only on a cutter whose presets carry them.
    if ((feature_word1 & kMaterialPresets) == 0) {
        return false;
    }
    return CQB_VemoMaterialControlsWindow::OnHScroll(wparam, scroll_bar);
}
