// The "Add Preset" and "Add Blade Preset" dialogs run from their resources through the UI
// harness: the rows a preset's offered values show, the name checks with their messages, the
// replace question, and what the preset managers and the open document hold afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/text/wstring.h"
#include "cutting/catalogue/blade_preset.h"
#include "cutting/catalogue/material_preset.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/test_cutter.h"
#include "ui/cutting/dialogs/add_preset_dialogs.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using MaterialPreset = CQB_VemoCutMaterialPreset;
using BladePreset = CQB_VemoBladePreset;
using PresetDialog = CQB_VemoCutAddPreset4Dialog;
using BladeDialog = CQB_VemoCutAddBladePreset4Dialog;
using PresetManager = CQB_VemoCutMaterialPresetManager;

constexpr std::uint32_t kOffered = MaterialPreset::kSpeed | MaterialPreset::kPressure |
                                   MaterialPreset::kHolder | MaterialPreset::kBladeOffsetSecond |
                                   MaterialPreset::kOvercut | MaterialPreset::kPasses |
                                   MaterialPreset::kQi | MaterialPreset::kStartZDepth |
                                   MaterialPreset::kEndZDepth;

class AddPresetDialogs : public FrameworkTest {
protected:
    AddPresetDialogs() : cutter_(61, L"blockco", L"Block Cutter", {L"B1"}) {
        model_ = cutter_.test_model();
        presets_ = model_->GetMaterialPresetManager();
        blades_ = model_->GetBladePresetManager();
    }

    // A new preset as the controls make it: every offered value set, `kept` of them kept.
    static std::unique_ptr<MaterialPreset> offered_preset(const wchar_t* name, std::uint32_t kept) {
        auto preset = std::make_unique<MaterialPreset>(name, 7, 9, MaterialPreset::kKindCut);
        preset->holder.Set(L"Standard");
        preset->blade_offset_second = 1;
        preset->overcut = 40;
        preset->passes = 3;
        preset->qi = 1;
        preset->start_z_depth = 2;
        preset->end_z_depth = 4;
        preset->mask = kept;
        return preset;
    }

    // Runs the dialog modally; `act` works on it while it is open and ends it.
    INT_PTR run(CQB_Dialog& dialog, int resource, const std::function<void(HWND)>& act) {
        ui_.when_active(act);
        return dialog.DoModal(nullptr, MAKEINTRESOURCEW(resource), HWND(), 0);
    }
    // Types the name and clicks OK; the message box that comes is noted and answered `button`,
    // then `then` runs once the dialog waits again.
    void press_ok(HWND dialog, int name_item, const wchar_t* name, int button,
                  std::function<void()> then = {}) {
        SetWindowTextW(GetDlgItem(dialog, name_item), name);
        ui_.when_active([this, button, then](HWND box) {
            boxes_.push_back(window_text(box) + L": " + message_box_text(box));
            SendMessageW(box, WM_COMMAND, static_cast<WPARAM>(button), 0);
            if (then) {
                ui_.when_idle(then);
            }
        });
        click(dialog, IDOK);
    }
    // Types the name and clicks OK, with no message expected.
    void accept(HWND dialog, int name_item, const wchar_t* name) {
        SetWindowTextW(GetDlgItem(dialog, name_item), name);
        click(dialog, IDOK);
    }
    void click(HWND dialog, int item) { ui_.click(GetDlgItem(dialog, item)); }
    static bool shown(HWND dialog, int item) {
        return IsWindowVisible(GetDlgItem(dialog, item)) != FALSE;
    }
    static bool ticked(HWND dialog, int item) {
        return SendMessageW(GetDlgItem(dialog, item), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    static void tick(HWND dialog, int item, bool on) {
        SendMessageW(GetDlgItem(dialog, item), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    static std::wstring text(HWND dialog, int item) { return window_text(GetDlgItem(dialog, item)); }
    std::vector<std::wstring> user_names() {
        std::vector<std::wstring> names;
        for (std::int32_t i = 0; MaterialPreset* p = presets_->GetUserAt(i); ++i) {
            names.push_back(p->name.ToStdWString());
        }
        return names;
    }

    TestCutter cutter_;
    TestModelSettings* model_ = nullptr;
    PresetManager* presets_ = nullptr;
    CQB_VemoBladePresetManager* blades_ = nullptr;
    std::vector<std::wstring> boxes_;
};

TEST_F(AddPresetDialogs, OfferedValuesShowTheirRowsAndOnlyKeptOnesStartTicked) {
    PresetDialog dialog(nullptr, &cutter_, presets_,
                        offered_preset(L"Vinyl", MaterialPreset::kSpeed | MaterialPreset::kPasses),
                        kOffered);
    struct Seen {
        std::vector<int> shown, ticked;
        std::vector<std::wstring> texts;
        std::wstring type, name;
        DWORD selection = 0;
    } seen;
    run(dialog, PresetDialog::kResource, [&](HWND d) {
        for (const PresetDialog::Row& row : PresetDialog::kRows) {
            if (shown(d, row.box) && shown(d, row.text)) {
                seen.shown.push_back(row.box);
                seen.texts.push_back(text(d, row.text));
            }
            if (ticked(d, row.box)) {
                seen.ticked.push_back(row.box);
            }
        }
        seen.type = text(d, PresetDialog::kType);
        seen.name = text(d, PresetDialog::kName);
        seen.selection = static_cast<DWORD>(
            SendMessageW(GetDlgItem(d, PresetDialog::kName), EM_GETSEL, 0, 0));
        click(d, IDCANCEL);
    });
    // Speed, force, holder, blade offset, overcut, multi-cut, quality, depth; the cutter has no
    // score force, up, plunge or lift speed, nor blade depth.
    EXPECT_EQ(seen.shown, (std::vector<int>{1169, 1170, 1171, 1172, 1173, 1174, 1175, 2209}));
    CQB_WString overcut;
    overcut.Format(L"%.2f mm", model_->FromDeviceX(40, 1));
    CQB_WString offset;
    offset.Format(L"%.2f mm", model_->BladeOffsetIndexToMm(1));
    EXPECT_EQ(seen.texts, (std::vector<std::wstring>{L"7", L"9", L"Standard", offset.c_str(),
                                                     overcut.c_str(), L"3", L"2", L"2, 4"}));
    // Kept speed and passes, and the depth row, which always starts ticked.
    EXPECT_EQ(seen.ticked, (std::vector<int>{1169, 1174, 2209}));
    EXPECT_EQ(seen.type, L"Cut");
    EXPECT_EQ(seen.name, L"Vinyl");
    EXPECT_EQ(LOWORD(seen.selection), 0);
    EXPECT_EQ(HIWORD(seen.selection), 5);

    auto draw = offered_preset(L"Pen", 0);
    draw->kind = MaterialPreset::kKindDraw;
    PresetDialog pen(nullptr, &cutter_, presets_, std::move(draw), MaterialPreset::kSpeed);
    std::wstring type;
    run(pen, PresetDialog::kResource, [&](HWND d) {
        type = text(d, PresetDialog::kType);
        click(d, IDCANCEL);
    });
    EXPECT_EQ(type, L"Draw");
}

TEST_F(AddPresetDialogs, NamesAreCheckedAndTheTicksSayWhatThePresetKeeps) {
    ASSERT_TRUE(presets_->AddBuiltInPreset(
        std::make_unique<MaterialPreset>(L"Cardstock", 5, 5, MaterialPreset::kKindCut), false));
    presets_->RefreshLists();
    ASSERT_TRUE(presets_->AddUserPreset(
        std::make_unique<MaterialPreset>(L"Zebra", 1, 1, MaterialPreset::kKindCut), 0));
    presets_->RefreshLists();
    const std::wstring empty_name = L"Error: Please enter a valid name for the preset.";
    const std::wstring standard =
        L"Error: A standard preset called \"Cardstock\" already exists. Please choose a different "
        L"name.";
    PresetDialog dialog(nullptr, &cutter_, presets_, offered_preset(L"Vinyl", kOffered), kOffered);
    bool open_after_refusals = false;
    const INT_PTR result = run(dialog, PresetDialog::kResource, [&](HWND d) {
        press_ok(d, PresetDialog::kName, L"", IDOK, [&, d] {
            press_ok(d, PresetDialog::kName, L"Cardstock", IDOK, [&, d] {
                open_after_refusals = IsWindow(d) != FALSE && dialog.GetPreset() != nullptr;
                for (const PresetDialog::Row& row : PresetDialog::kRows) {
                    tick(d, row.box, false);
                }
                // Another letter case is no standard name.
                accept(d, PresetDialog::kName, L"cardstock");
            });
        });
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(open_after_refusals);
    EXPECT_EQ(boxes_, (std::vector<std::wstring>{empty_name, standard}));
    EXPECT_EQ(dialog.GetPreset(), nullptr) << "handed to the manager";
    EXPECT_EQ(user_names(), (std::vector<std::wstring>{L"cardstock", L"Zebra"}));
    MaterialPreset* added = presets_->FindUserByName(L"cardstock", nullptr);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->mask, 0u);
    EXPECT_FALSE(added->built_in);
    EXPECT_EQ(presets_->GetCurrent(nullptr), added);
    EXPECT_NE(presets_->IsModified(), 0);

    // Blanks are a name; ticks keep their bits, the depth row both depths.
    PresetDialog blanks(nullptr, &cutter_, presets_, offered_preset(L"x", 0), kOffered);
    boxes_.clear();
    EXPECT_EQ(run(blanks, PresetDialog::kResource,
                  [&](HWND d) {
                      tick(d, 1173, true);
                      tick(d, 1172, true);
                      accept(d, PresetDialog::kName, L"   ");
                  }),
              IDOK);
    EXPECT_TRUE(boxes_.empty());
    MaterialPreset* spaced = presets_->FindUserByName(L"   ", nullptr);
    ASSERT_NE(spaced, nullptr);
    EXPECT_EQ(spaced->mask, MaterialPreset::kOvercut | MaterialPreset::kBladeOffsetSecond |
                                MaterialPreset::kStartZDepth | MaterialPreset::kEndZDepth);

    // Cancel: the preset is freed, nothing joins.
    const std::size_t users = user_names().size();
    PresetDialog cancelled(nullptr, &cutter_, presets_, offered_preset(L"Gone", 0), kOffered);
    EXPECT_EQ(run(cancelled, PresetDialog::kResource, [&](HWND d) { click(d, IDCANCEL); }),
              IDCANCEL);
    EXPECT_EQ(user_names().size(), users);
}

TEST_F(AddPresetDialogs, ReplacingAUserPresetUpdatesTheDocumentsObjectsBeforeItCloses) {
    ASSERT_TRUE(presets_->AddUserPreset(
        std::make_unique<MaterialPreset>(L"Felt", 1, 2, MaterialPreset::kKindCut), 0));
    presets_->RefreshLists();
    CQB_VemoDocument document;
    document.pages.push_back(std::make_unique<CQB_VemoPage>(&document));
    std::vector<MaterialPreset*> named;
    for (const wchar_t* name : {L"Felt", L"Other"}) {
        auto group = std::make_unique<CQB_VemoObject>();
        auto shape = std::make_unique<CQB_VemoObject>();
        auto preset = std::make_unique<MaterialPreset>(name, 1, 2, MaterialPreset::kKindCut);
        named.push_back(preset.get());
        shape->material_preset = std::move(preset);
        group->children.push_back(std::move(shape));
        document.pages[0]->GetRoot()->AdoptChild(std::move(group));
    }
    ASSERT_FALSE(document.IsModified());
    const std::wstring question =
        L"Replace Preset: A preset called \"felt\" already exists. Would you like to overwrite "
        L"the old preset?";

    PresetDialog dialog(&document, &cutter_, presets_, offered_preset(L"x", kOffered), kOffered);
    bool open_after_no = false;
    const INT_PTR result = run(dialog, PresetDialog::kResource, [&](HWND d) {
        press_ok(d, PresetDialog::kName, L"felt", IDNO, [&, d] {
            open_after_no = IsWindow(d) != FALSE && named[0]->speed == 1 && !document.IsModified();
            press_ok(d, PresetDialog::kName, L"felt", IDYES);
        });
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(boxes_, (std::vector<std::wstring>{question, question}));
    EXPECT_TRUE(open_after_no);
    EXPECT_EQ(user_names().size(), 1u) << "no new entry";
    MaterialPreset* felt = presets_->GetUserAt(0);
    EXPECT_EQ(felt->speed, 7);
    EXPECT_EQ(felt->passes, 3);
    EXPECT_FALSE(felt->built_in);
    EXPECT_EQ(presets_->GetCurrent(nullptr), felt);
    EXPECT_EQ(named[0]->speed, 7);
    EXPECT_EQ(named[0]->passes, 3);
    EXPECT_EQ(named[1]->speed, 1) << "another preset's object";
    EXPECT_TRUE(document.IsModified());
}

TEST_F(AddPresetDialogs, TheBladeDialogShowsItsValuesAndReplacesANameInAnyCase) {
    auto with_values = std::make_unique<BladePreset>(L"Mine", 20, 40,
                                                     BladePreset::kBladeOffset | BladePreset::kOvercut,
                                                     BladePreset::kKindCut);
    BladeDialog dialog(nullptr, &cutter_, blades_, std::move(with_values));
    struct Seen {
        bool type = false, offset = false, overcut = false;
        std::wstring type_text, offset_text, overcut_text, name;
    } seen;
    EXPECT_EQ(run(dialog, BladeDialog::kResource,
                  [&](HWND d) {
                      seen.type = shown(d, BladeDialog::kTypeLabel) && shown(d, BladeDialog::kTypeText);
                      seen.offset = shown(d, BladeDialog::kOffsetLabel) &&
                                    shown(d, BladeDialog::kOffsetText);
                      seen.overcut = shown(d, BladeDialog::kOvercutLabel) &&
                                     shown(d, BladeDialog::kOvercutText);
                      seen.type_text = text(d, BladeDialog::kTypeText);
                      seen.offset_text = text(d, BladeDialog::kOffsetText);
                      seen.overcut_text = text(d, BladeDialog::kOvercutText);
                      seen.name = text(d, BladeDialog::kName);
                      press_ok(d, BladeDialog::kName, L"", IDOK,
                               [&, d] { accept(d, BladeDialog::kName, L"Mine"); });
                  }),
              IDOK);
    EXPECT_TRUE(seen.type && seen.offset && seen.overcut);
    CQB_WString offset, overcut;
    offset.Format(L"%.2f mm", model_->FromDeviceX(20, 1));
    overcut.Format(L"%.2f mm", model_->FromDeviceX(40, 1));
    EXPECT_EQ(seen.type_text, L"Cut");
    EXPECT_EQ(seen.offset_text, offset.c_str());
    EXPECT_EQ(seen.overcut_text, overcut.c_str());
    EXPECT_EQ(seen.name, L"Mine");
    EXPECT_EQ(boxes_, std::vector<std::wstring>{L"Error: Please enter a valid name for the preset."});
    ASSERT_EQ(blades_->GetUserCount(), 1);
    BladePreset* mine = blades_->GetUserAt(0);
    EXPECT_FALSE(mine->locked);
    EXPECT_EQ(blades_->GetCurrentPreset(nullptr), mine);

    // A draw preset without either value: name and type only. Its name differs only in case:
    // the question, then Yes replaces the values of the existing preset.
    auto plain = std::make_unique<BladePreset>(L"x", 0, 0, 0, BladePreset::kKindDraw);
    BladeDialog replacing(nullptr, &cutter_, blades_, std::move(plain));
    boxes_.clear();
    bool values_hidden = false;
    std::wstring draw_text;
    EXPECT_EQ(run(replacing, BladeDialog::kResource,
                  [&](HWND d) {
                      values_hidden = !shown(d, BladeDialog::kOffsetText) &&
                                      !shown(d, BladeDialog::kOvercutText) &&
                                      !shown(d, BladeDialog::kOffsetLabel);
                      draw_text = text(d, BladeDialog::kTypeText);
                      press_ok(d, BladeDialog::kName, L"MINE", IDYES);
                  }),
              IDOK);
    EXPECT_TRUE(values_hidden);
    EXPECT_EQ(draw_text, L"Draw");
    EXPECT_EQ(boxes_, std::vector<std::wstring>{
                          L"Replace Preset: A preset called \"MINE\" already exists. Would you like "
                          L"to overwrite the old preset?"});
    ASSERT_EQ(blades_->GetUserCount(), 1) << "no new entry";
    EXPECT_EQ(blades_->GetUserAt(0), mine);
    EXPECT_EQ(mine->name.ToStdWString(), L"Mine");
    EXPECT_EQ(mine->kind, BladePreset::kKindDraw);
    EXPECT_EQ(mine->mask, 0u) << "the values shown are the values kept";
    EXPECT_EQ(blades_->GetCurrentPreset(nullptr), mine);
    EXPECT_EQ(replacing.GetPreset(), nullptr);
}

}  // namespace
}  // namespace tarnix::test
