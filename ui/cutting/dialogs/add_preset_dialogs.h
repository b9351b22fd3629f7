// The dialogs the material controls' add buttons open: CQB_VemoCutAddPreset4Dialog ("Add
// Preset": names a new material preset and chooses which offered values it keeps) and
// CQB_VemoCutAddBladePreset4Dialog ("Add Blade Preset": names a new holder preset). Each owns
// its new preset until the manager takes it; a taken name may replace the user preset of that
// name after a question.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"
#include "ui/cutting/settings/material_controls.h"

class CQB_VemoBladePreset;
class CQB_VemoBladePresetManager;
class CQB_VemoCutMaterialPreset;
class CQB_VemoCutMaterialPresetManager;
class CQB_VemoCutter;
class CQB_VemoCutterSettings;
class CQB_VemoDocument;

class CQB_VemoCutAddPreset4Dialog : public CQB_Dialog {
public:
    static constexpr int kResource = 843;
    static constexpr int kName = 1371;
    static constexpr int kType = 2016;
    static constexpr unsigned kNameMissing = 382;
    static constexpr unsigned kCutText = 419;
    static constexpr unsigned kDrawText = 420;
    static constexpr unsigned kReplaceCaption = 881;
    static constexpr unsigned kReplaceQuestion = 882;
    static constexpr unsigned kStandardNameTaken = 1160;

    // One value row: its check box, its value text and the preset bits it stands for (the
    // second is the fallback of a row with two forms, or the end depth of the depth row).
    struct Row {
        int box;
        int text;
        std::uint32_t bit;
        std::uint32_t other_bit;
        // Ticked at the start only when the preset keeps the value; else always.
        bool follows_included;
    };
    static const Row kRows[13];

    // The preset is the dialog's until the manager takes it; `offered` are the values the
    // controls gave it (its mask says which of them it keeps so far).
    CQB_VemoCutAddPreset4Dialog(CQB_VemoDocument* document, CQB_VemoCutter* cutter,
                                CQB_VemoCutMaterialPresetManager* presets,
                                std::unique_ptr<CQB_VemoCutMaterialPreset> preset,
                                std::uint32_t offered);
    ~CQB_VemoCutAddPreset4Dialog() override;

    bool BindControls() override;
    void LoadValues() override;
    // Names the preset, sets what it keeps and adds it (or replaces a user preset after Yes);
    // false keeps the dialog open.
    bool StoreValues() override;
    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;

    // The text a row shows for the preset's value.
    std::wstring ValueText(const Row& row) const;
    // Still the dialog's: not yet taken by the manager.
    const CQB_VemoCutMaterialPreset* GetPreset() const { return preset_.get(); }

private:
    bool available(std::uint32_t bit) const;
    // The objects of the document that name `old_preset` take `values`.
    void update_document(const CQB_VemoCutMaterialPreset& old_preset,
                         const CQB_VemoCutMaterialPreset& values);

    CQB_VemoDocument* document_;
    CQB_VemoCutter* cutter_;
    CQB_VemoCutMaterialPresetManager* presets_;
    std::unique_ptr<CQB_VemoCutMaterialPreset> preset_;
    // The values offered: the preset's mask as handed in.
    std::uint32_t offered_ = 0;
    CQB_ControlEditBox name_box_;
    CQB_ControlStaticText type_text_;
};

class CQB_VemoCutAddBladePreset4Dialog : public CQB_Dialog {
public:
    static constexpr int kResource = 844;
    static constexpr int kName = 2010;
    static constexpr int kTypeLabel = 2012;
    static constexpr int kTypeText = 2011;
    static constexpr int kTypeList = 1807;
    static constexpr int kOffsetLabel = 2013;
    static constexpr int kOffsetText = 2014;
    static constexpr int kOvercutLabel = 2015;
    static constexpr int kOvercutText = 1374;

    CQB_VemoCutAddBladePreset4Dialog(CQB_VemoDocument* document, CQB_VemoCutter* cutter,
                                     CQB_VemoBladePresetManager* blades,
                                     std::unique_ptr<CQB_VemoBladePreset> preset);
    ~CQB_VemoCutAddBladePreset4Dialog() override;

    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    // Adds the preset, or replaces the values of the one of that name after Yes; false keeps
    // the dialog open.
    bool StoreValues() override;
    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;

    const CQB_VemoBladePreset* GetPreset() const { return preset_.get(); }

private:
    CQB_VemoCutterSettings* model() const;

    CQB_VemoDocument* document_;
    CQB_VemoCutter* cutter_;
    CQB_VemoBladePresetManager* blades_;
    std::unique_ptr<CQB_VemoBladePreset> preset_;
    CQB_ControlEditBox name_box_;
    CQB_ControlDropList type_list_;
    CQB_ControlStaticText type_text_;
    CQB_ControlStaticText offset_text_;
    CQB_ControlStaticText overcut_text_;
};

namespace tarnix::ui {

// The factories the material controls use by default.
CQB_VemoAddPresetDialogFactory add_preset_dialog_factory();
CQB_VemoAddBladePresetDialogFactory add_blade_preset_dialog_factory();

}  // namespace tarnix::ui
