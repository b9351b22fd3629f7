// The add preset and add blade preset dialogs: the rows a preset's values fill, the name checks,
// and the hand-over to the preset managers.
#include "ui/cutting/dialogs/add_preset_dialogs.h"

#include <functional>
#include <vector>

#include "core/text/wstring.h"
#include "cutting/catalogue/blade_preset.h"
#include "cutting/catalogue/choice_list_sink.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/catalogue/material_preset.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "framework/dialogs/dialog_buttons.h"
#include "framework/dialogs/message_box.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "resources/common_strings.h"

using namespace ::win;
using MaterialPreset = CQB_VemoCutMaterialPreset;
using BladePreset = CQB_VemoBladePreset;
using PresetDialog = CQB_VemoCutAddPreset4Dialog;
using BladeDialog = CQB_VemoCutAddBladePreset4Dialog;
using tarnix::resources::kErrorCaption;

namespace {

constexpr int kUnitMillimetres = 1;

// The texts a model's fill puts into a list, kept in order.
class TextSink : public tarnix::cutting::ChoiceListSink {
public:
    int AddString(const wchar_t* text) override {
        texts.emplace_back(text != nullptr ? text : L"");
        return static_cast<int>(texts.size()) - 1;
    }
    bool ResetContent() override {
        texts.clear();
        return true;
    }
    std::vector<std::wstring> texts;
};

std::wstring millimetres_text(double value) {
    CQB_WString text;
    text.Format(L"%.2f mm", value);
    return text.c_str();
}

std::wstring integer_text(std::int32_t value) {
    CQB_WString text;
    text.Format(L"%d", value);
    return text.c_str();
}

void show_item(HWND dialog, int item, bool shown) {
    ShowWindow(GetDlgItem(dialog, item), shown ? SW_SHOW : SW_HIDE);
}

bool is_checked(HWND dialog, int item) {
    return SendMessageW(GetDlgItem(dialog, item), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// A Yes/No warning question with the name; true on Yes.
bool asked_to_replace(HWND owner, const wchar_t* name) {
    return AskRes(owner, MB_YESNO | MB_ICONWARNING, IDNO, PresetDialog::kReplaceCaption,
                  PresetDialog::kReplaceQuestion, name) == IDYES;
}

// Every object below `object` whose own preset is `old_preset` takes `values`; true when one did.
bool replace_object_presets(CQB_VemoObject& object, const MaterialPreset& old_preset,
                            const MaterialPreset& values) {
    bool changed = false;
    for (const auto& child : object.children) {
        changed = replace_object_presets(*child, old_preset, values) || changed;
    }
    if (object.material_preset && object.material_preset->IsSameAs(old_preset)) {
        object.material_preset->CopyFrom(values);
        changed = true;
    }
    return changed;
}

}  // namespace

// ---- Add Preset ---------------------------------------------------------------------------------

const PresetDialog::Row PresetDialog::kRows[13] = {
    {1169, 1372, MaterialPreset::kSpeed, 0, true},
    {1170, 1373, MaterialPreset::kPressure, 0, true},
    {2476, 2477, MaterialPreset::kSecondPressure, 0, true},
    {1171, 1375, MaterialPreset::kHolder, 0, true},
    {1172, 1376, MaterialPreset::kBladeOffset, MaterialPreset::kBladeOffsetSecond, true},
    {1173, 1377, MaterialPreset::kOvercut, MaterialPreset::kOvercutSecond, true},
    {1174, 1378, MaterialPreset::kPasses, 0, true},
    {1175, 1379, MaterialPreset::kQi, 0, true},
    {2209, 2210, MaterialPreset::kStartZDepth, MaterialPreset::kEndZDepth, false},
    {2205, 2208, MaterialPreset::kMoveSpeed, 0, false},
    {2206, 2211, MaterialPreset::kPlungeSpeed, 0, false},
    {2207, 2212, MaterialPreset::kLiftSpeed, 0, false},
    {2313, 2447, MaterialPreset::kBd, 0, false},
};

PresetDialog::CQB_VemoCutAddPreset4Dialog(CQB_VemoDocument* document, CQB_VemoCutter* cutter,
                                          CQB_VemoCutMaterialPresetManager* presets,
                                          std::unique_ptr<MaterialPreset> preset,
                                          std::uint32_t offered)
    : document_(document),
      cutter_(cutter),
      presets_(presets),
      preset_(std::move(preset)),
      offered_(offered) {}

PresetDialog::~CQB_VemoCutAddPreset4Dialog() = default;

bool PresetDialog::available(std::uint32_t bit) const {
    return bit != 0 && (offered_ & bit) == bit;
}

bool PresetDialog::BindControls() {
    name_box_.AttachToDialogItem(kName, GetHwnd(), 0);
    type_text_.AttachToDialogItem(kType, GetHwnd(), 0);
    return true;
}

bool PresetDialog::OnInitDialog() {
    BindControls();
    LoadValues();
    return true;
}

std::wstring PresetDialog::ValueText(const Row& row) const {
    if (preset_ == nullptr) {
        return {};
    }
    const MaterialPreset& p = *preset_;
    CQB_VemoCutterSettings* model = cutter_ != nullptr ? cutter_->GetModelSettings() : nullptr;
    CQB_WString text;
    switch (row.bit) {
        case MaterialPreset::kSpeed:
        case MaterialPreset::kMoveSpeed:
            if (cutter_ != nullptr) {
                cutter_->FormatSpeed(row.bit == MaterialPreset::kSpeed ? p.speed : p.move_speed,
                                     text);
            }
            return text.c_str();
        case MaterialPreset::kPressure:
        case MaterialPreset::kSecondPressure:
            if (cutter_ != nullptr) {
                cutter_->FormatPressure(
                    row.bit == MaterialPreset::kPressure ? p.pressure : p.second_pressure, text);
            }
            return text.c_str();
        case MaterialPreset::kHolder:
            return p.holder.c_str();
        case MaterialPreset::kBladeOffset:
            if (model == nullptr) {
                return {};
            }
            return millimetres_text(available(MaterialPreset::kBladeOffset)
                                        ? model->FromDeviceX(p.blade_offset, kUnitMillimetres)
                                        : model->BladeOffsetIndexToMm(p.blade_offset_second));
        case MaterialPreset::kOvercut:
            if (model == nullptr) {
                return {};
            }
            return millimetres_text(available(MaterialPreset::kOvercut)
                                        ? model->FromDeviceX(p.overcut, kUnitMillimetres)
                                        : model->OvercutIndexToMm(p.overcut_second));
        case MaterialPreset::kPasses:
            return integer_text(p.passes);
        case MaterialPreset::kQi: {
            TextSink qualities;
            if (model != nullptr) {
                model->FillQualityList(qualities);
            }
            return p.qi >= 0 && static_cast<std::size_t>(p.qi) < qualities.texts.size()
                       ? qualities.texts[static_cast<std::size_t>(p.qi)]
                       : integer_text(p.qi);
        }
        case MaterialPreset::kStartZDepth:
            if (available(MaterialPreset::kEndZDepth)) {
                text.Format(L"%d, %d", p.start_z_depth, p.end_z_depth);
                return text.c_str();
            }
            return integer_text(p.start_z_depth);
        case MaterialPreset::kPlungeSpeed:
            return integer_text(p.plunge_speed);
        case MaterialPreset::kLiftSpeed:
            return integer_text(p.lift_speed);
        case MaterialPreset::kBd:
            return integer_text(p.bd + 1);
        default:
            return {};
    }
}

void PresetDialog::LoadValues() {
    if (preset_ == nullptr) {
        return;
    }
    type_text_.SetText(CQB_WString(preset_->kind == MaterialPreset::kKindDraw ? kDrawText
                                                                              : kCutText)
                           .c_str());
    const HWND dialog = GetHwnd();
    for (const Row& row : kRows) {
        const bool shown = available(row.bit) || available(row.other_bit);
        show_item(dialog, row.box, shown);
        show_item(dialog, row.text, shown);
        if (!shown) {
            continue;
        }
        const bool kept = (preset_->mask & (row.bit | row.other_bit)) != 0;
        SendMessageW(GetDlgItem(dialog, row.box), BM_SETCHECK,
                     !row.follows_included || kept ? BST_CHECKED : BST_UNCHECKED, 0);
        SetWindowTextW(GetDlgItem(dialog, row.text), ValueText(row).c_str());
    }
    name_box_.SetText(preset_->name.c_str());
    name_box_.SetSelection(0, -1);
}

void PresetDialog::update_document(const MaterialPreset& old_preset, const MaterialPreset& values) {
    if (document_ == nullptr) {
        return;
    }
    bool changed = false;
    for (const auto& page : document_->pages) {
        if (page == nullptr || page->GetRoot() == nullptr) {
            continue;
        }
        if (replace_object_presets(*page->GetRoot(), old_preset, values)) {
            // Outside the history: autosave learns of the page itself.
            document_->GetUndoManager().GetAutosave().NotePageChanged(page->id);
            changed = true;
        }
    }
    if (changed) {
        MarkDocumentChanged(document_);
    }
}

bool PresetDialog::StoreValues() {
    if (preset_ == nullptr || presets_ == nullptr) {
        return false;
    }
    const HWND dialog = GetHwnd();
    const std::wstring name = name_box_.GetText();
    if (name.empty()) {
        ShowErrorBoxRes(dialog, kErrorCaption, kNameMissing);
        return false;
    }
    preset_->name.Set(name.c_str());
    preset_->mask = 0;
    for (const Row& row : kRows) {
        if (!(available(row.bit) || available(row.other_bit)) || !is_checked(dialog, row.box)) {
            continue;
        }
        if (row.bit == MaterialPreset::kStartZDepth) {
            // Both depths, each as far as it was offered.
            preset_->mask |= offered_ & (row.bit | row.other_bit);
        } else if (available(row.bit)) {
            preset_->mask |= row.bit;
        } else if (available(row.other_bit)) {
            preset_->mask |= row.other_bit;
        }
    }
    using Manager = CQB_VemoCutMaterialPresetManager;
    if (presets_->FindByName(name.c_str(), Manager::kWhereBuiltIn | Manager::kWhereCustom) !=
        nullptr) {
        ShowErrorBoxRes(dialog, kErrorCaption, kStandardNameTaken, name.c_str());
        return false;
    }
    preset_->built_in = false;
    if (MaterialPreset* existing = presets_->FindUserByName(name.c_str(), nullptr)) {
        if (!asked_to_replace(dialog, name.c_str())) {
            return false;
        }
        const MaterialPreset old_preset = *existing;
        update_document(old_preset, *preset_);
        existing->CopyFrom(*preset_);
        // Second heads hold copies of the user presets.
        for (CQB_VemoCutMaterialPresetManagerRef* child : presets_->GetChildManagers()) {
            if (MaterialPreset* copy = child->FindUserByName(old_preset.name.c_str(), nullptr)) {
                copy->CopyFrom(*preset_);
            }
        }
        presets_->Select(existing);
        presets_->SetModified(1);
        preset_.reset();
        return true;
    }
    MaterialPreset* added = preset_.get();
    if (!presets_->AddUserPreset(std::move(preset_), Manager::kSetModified |
                                                         Manager::kPassToChildren)) {
        return false;
    }
    presets_->RefreshLists();
    presets_->Select(added);
    return true;
}

bool PresetDialog::OnCommand(int command_id, MSG*) {
    return EndOnOkOrCancel(*this, command_id);
}

// ---- Add Blade Preset ---------------------------------------------------------------------------

BladeDialog::CQB_VemoCutAddBladePreset4Dialog(CQB_VemoDocument* document, CQB_VemoCutter* cutter,
                                              CQB_VemoBladePresetManager* blades,
                                              std::unique_ptr<BladePreset> preset)
    : document_(document), cutter_(cutter), blades_(blades), preset_(std::move(preset)) {}

BladeDialog::~CQB_VemoCutAddBladePreset4Dialog() = default;

CQB_VemoCutterSettings* BladeDialog::model() const {
    return cutter_ != nullptr ? cutter_->GetModelSettings() : nullptr;
}

bool BladeDialog::BindControls() {
    const HWND hwnd = GetHwnd();
    name_box_.AttachToDialogItem(kName, hwnd, 0);
    type_list_.AttachToDialogItem(kTypeList, hwnd, 0);
    type_text_.AttachToDialogItem(kTypeText, hwnd, 0);
    offset_text_.AttachToDialogItem(kOffsetText, hwnd, 0);
    overcut_text_.AttachToDialogItem(kOvercutText, hwnd, 0);
    return true;
}

bool BladeDialog::InitControls() {
    type_list_.AddStringFromResource(PresetDialog::kCutText);
    type_list_.AddStringFromResource(PresetDialog::kDrawText);
    return true;
}

bool BladeDialog::OnInitDialog() {
    BindControls();
    InitControls();
    LoadValues();
    return true;
}

void BladeDialog::LoadValues() {
    if (preset_ == nullptr) {
        return;
    }
    const HWND dialog = GetHwnd();
    const bool draw = preset_->kind == BladePreset::kKindDraw;
    type_list_.SetSelection(draw ? 1 : 0);
    type_text_.SetText(CQB_WString(draw ? PresetDialog::kDrawText : PresetDialog::kCutText).c_str());
    show_item(dialog, kTypeLabel, true);
    show_item(dialog, kTypeText, true);
    CQB_VemoCutterSettings* settings = model();
    const auto shows = [&](std::uint32_t value_bit, std::uint32_t index_bit, int label,
                           CQB_ControlStaticText& text, const std::function<double()>& value,
                           const std::function<double()>& indexed) {
        const bool has_value = (preset_->mask & value_bit) != 0;
        const bool has_index = (preset_->mask & index_bit) != 0;
        if (settings == nullptr || (!has_value && !has_index)) {
            return;
        }
        text.SetText(millimetres_text(has_value ? value() : indexed()).c_str());
        show_item(dialog, label, true);
        text.Show(true);
    };
    shows(
        BladePreset::kBladeOffset, BladePreset::kBladeOffsetIndex, kOffsetLabel, offset_text_,
        [&] { return settings->FromDeviceX(preset_->blade_offset, kUnitMillimetres); },
        [&] { return settings->BladeOffsetIndexToMm(preset_->blade_offset_index); });
    shows(
        BladePreset::kOvercut, BladePreset::kOvercutIndex, kOvercutLabel, overcut_text_,
        [&] { return settings->FromDeviceX(preset_->overcut, kUnitMillimetres); },
        [&] { return settings->OvercutIndexToMm(preset_->overcut_index); });
    name_box_.SetText(preset_->name.c_str());
}

bool BladeDialog::StoreValues() {
    if (preset_ == nullptr || blades_ == nullptr) {
        return false;
    }
    const int type = type_list_.GetSelection();
    preset_->kind = type == 1 ? BladePreset::kKindDraw : BladePreset::kKindCut;
    const std::wstring name = name_box_.GetText();
    if (name.empty()) {
        ShowErrorBoxRes(GetHwnd(), kErrorCaption, PresetDialog::kNameMissing);
        return false;
    }
    preset_->name.Set(name.c_str());
    if (BladePreset* existing = blades_->FindPresetByName(name.c_str(), nullptr)) {
        if (!asked_to_replace(GetHwnd(), name.c_str())) {
            return false;
        }
        constexpr std::uint32_t kValueBits = BladePreset::kBladeOffset | BladePreset::kOvercut |
                                             BladePreset::kBladeOffsetIndex |
                                             BladePreset::kOvercutIndex;
        existing->kind = preset_->kind;
        existing->blade_offset = preset_->blade_offset;
        existing->blade_offset_index = preset_->blade_offset_index;
        existing->overcut = preset_->overcut;
        existing->overcut_index = preset_->overcut_index;
        // The values shown are the ones kept: an offset given as a length stays a length.
        existing->mask = (existing->mask & ~kValueBits) | (preset_->mask & kValueBits);
        blades_->SetCurrentPreset(existing);
        preset_.reset();
        return true;
    }
    BladePreset* added = preset_.get();
    if (!blades_->AddUserPreset(std::move(preset_))) {
        return false;
    }
    blades_->SetCurrentPreset(added);
    return true;
}

bool BladeDialog::OnCommand(int command_id, MSG*) {
    return EndOnOkOrCancel(*this, command_id);
}

// ---- Factories ----------------------------------------------------------------------------------

namespace tarnix::ui {

CQB_VemoAddPresetDialogFactory add_preset_dialog_factory() {
    return [](CQB_VemoDocument* document, CQB_VemoCutter* cutter,
              CQB_VemoCutMaterialPresetManager* presets, std::unique_ptr<MaterialPreset> preset,
              std::uint32_t offered) -> std::unique_ptr<CQB_Dialog> {
        return std::make_unique<PresetDialog>(document, cutter, presets, std::move(preset),
                                              offered);
    };
}

CQB_VemoAddBladePresetDialogFactory add_blade_preset_dialog_factory() {
    return [](CQB_VemoDocument* document, CQB_VemoCutter* cutter,
              CQB_VemoBladePresetManager* blades,
              std::unique_ptr<BladePreset> preset) -> std::unique_ptr<CQB_Dialog> {
        return std::make_unique<BladeDialog>(document, cutter, blades, std::move(preset));
    };
}

}  // namespace tarnix::ui
