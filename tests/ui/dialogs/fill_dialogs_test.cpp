// The Gradient, Rename and Lattice dialogs over a real document in the main window: the working
// gradient and its presets in a temporary "Gradients" folder, one undo step for OK, nothing for
// Cancel, and the lattice's boxes, sliders, sample bars, Preview and cap.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/fills/fill_stores.h"
#include "document/fills/gradient.h"
#include "document/instance/app_folders.h"
#include "document/objects/appearance_style.h"
#include "document/objects/derived_settings.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/undo/undo_manager.h"
#include "platform/win/common_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/support/reference_tools.h"
#include "tests/support/temp_folder.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/main_window_test.h"
#include "ui/dialogs/fills/gradient_dialog.h"
#include "ui/dialogs/fills/lattice_dialog.h"
#include "ui/dialogs/rename_dialog.h"
#include "ui/panels/properties/appearance_section.h"

namespace tarnix::test {
namespace {

using namespace ::win;
namespace fs = std::filesystem;
using Section = CQB_VemoPropertiesSectionUI4Appearance;

constexpr int kLatticeCommand = 33152;
constexpr double kPixelsPerInch = 96.0;

void fill_dialogs_press(HWND window, int item) {
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED),
                 static_cast<LPARAM>(GetDlgItem(window, item).value));
}

// A click the window takes from its queue, so that a box it opens can be answered.
void fill_dialogs_post(HWND window, int item) {
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED),
                 static_cast<LPARAM>(GetDlgItem(window, item).value));
}

void fill_dialogs_set(HWND window, int item, const wchar_t* text) {
    SetWindowTextW(GetDlgItem(window, item), text);
}

// Leaving the box commits it.
void fill_dialogs_commit(HWND window, int item, const wchar_t* text) {
    fill_dialogs_set(window, item, text);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(item, EN_KILLFOCUS),
                 static_cast<LPARAM>(GetDlgItem(window, item).value));
}

void fill_dialogs_choose(HWND window, int item, int index) {
    const HWND list = GetDlgItem(window, item);
    SendMessageW(list, CB_SETCURSEL, index, 0);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(item, CBN_SELCHANGE),
                 static_cast<LPARAM>(list.value));
}

std::vector<std::pair<float, COLORREF>> fill_dialogs_stops(const CQB_VemoGradient& g) {
    std::vector<std::pair<float, COLORREF>> out;
    for (const auto& stop : g.stops) {
        out.emplace_back(stop->offset, stop->color.ToColorRef());
    }
    return out;
}

class FillDialogs : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        fs::create_directories(folder_.at("Gradients"));
        gradients_ = CQB_FilePath(folder_.wat("Gradients"));
        saved_folder_ = GetAppFolders()->paths[CQB_VemoAppFolders::kGradients];
        GetAppFolders()->paths[CQB_VemoAppFolders::kGradients] = gradients_;
        restart_presets();
        GetGlobalAppearanceStyle().Reset();
        document_->units = CQB_VemoDocument::kInches;
    }
    void TearDown() override {
        if (CQB_VemoAppFolders* folders = CurrentAppFolders()) {
            folders->paths[CQB_VemoAppFolders::kGradients] = saved_folder_;
        }
        g_gradient_preset_sets.clear();
        GetGlobalAppearanceStyle().Reset();
        MainWindowTest::TearDown();
    }
    // The presets as the next start reads them.
    void restart_presets() {
        g_gradient_preset_sets.clear();
        tarnix::document::start_gradient_presets(gradients_);
    }
    std::vector<std::wstring> preset_names() {
        std::vector<std::wstring> names;
        for (const auto& g : CQB_VemoGradientPresetSet::GetDefault()->gradients) {
            names.push_back(g->name.ToStdWString());
        }
        return names;
    }
    CQB_VemoPage& page() { return *document_->current_page; }
    CQB_VemoObject* add_rect(double x, double y, double w, double h) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(x * kPixelsPerInch, y * kPixelsPerInch,
                                      (x + w) * kPixelsPerInch, (y + h) * kPixelsPerInch);
        shape->RefreshGeometry(0);
        CQB_VemoObject* raw = shape.get();
        EXPECT_TRUE(page().AddObject(shape.release(), 0, nullptr));
        page().selection.Add(raw, false, true);
        return raw;
    }
    std::vector<std::string> history() {
        std::vector<std::string> names;
        const CQB_UndoManager& manager = document_->GetUndoManager();
        for (std::size_t i = 0; i < manager.GetCount(); ++i) {
            names.push_back(manager.GetAction(i)->name.ToUtf8StdString());
        }
        return names;
    }
    // Runs a dialog of ours modally with `body` inside it; the body closes it.
    template <class Dialog>
    INT_PTR run_dialog(Dialog& dialog, std::function<void(HWND)> body) {
        ui_.run_steps({[body](HWND d) { body(d); }});
        return dialog.Run(window_->GetHwnd());
    }
    // The next message box's text, answered with OK; then `after` runs.
    void answer_box_then(std::wstring* text, std::function<void()> after) {
        ui_.when_active([this, text, after](HWND box) {
            *text = message_box_text(box);
            ui_.click(GetDlgItem(box, IDOK));
            ui_.when_idle(after);
        });
    }
    static CQB_VemoLatticeDialog* lattice_of(HWND d) {
        return dynamic_cast<CQB_VemoLatticeDialog*>(CQB_Dialog::FromHandle(d));
    }
    void run_lattice(std::function<void(HWND, CQB_VemoLatticeDialog&)> body) {
        bool ran = false;
        ui_.run_steps({[&, body](HWND d) {
            ran = true;
            CQB_VemoLatticeDialog* dialog = lattice_of(d);
            ASSERT_TRUE(dialog);
            body(d, *dialog);
        }});
        window_->OnCommand(kLatticeCommand, nullptr);
        EXPECT_TRUE(ran);
    }

    TempFolder folder_;
    CQB_FilePath gradients_;
    CQB_FilePath saved_folder_;
};

// ---- Gradient ------------------------------------------------------------------------------------

TEST(FillDialogsUnits, PresetScrollRangeCountsWholeRows) {
    struct Case {
        int height;
        std::size_t presets;
        int range;
    };
    // 100 px holds three whole rows and part of a fourth (not counted): 10 - 2 = 8; 96 px is
    // exactly three rows: 10 - 3 = 7.
    const Case cases[] = {{100, 10, 8}, {96, 10, 7}, {96, 2, 0}, {0, 3, 3}, {-5, 1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(ui::gradient_presets_scroll_range(c.height, c.presets), c.range) << c.height;
    }
    struct Angle {
        int in, out;
    };
    for (const Angle& a : {Angle{-30, 330}, Angle{725, 5}, Angle{-360, 0}, Angle{-1, 359},
                           Angle{359, 359}, Angle{360, 0}}) {
        EXPECT_EQ(ui::lattice_angle_in_circle(a.in), a.out) << a.in;
    }
}

TEST_F(FillDialogs, GradientStartsEmptyAndLinearWithoutACommonOne) {
    CQB_VemoGradientDialog dialog(nullptr, nullptr, gradients_);
    EXPECT_TRUE(dialog.Working().stops.empty());
    EXPECT_EQ(dialog.Working().type, CQB_VemoGradient::kLinear);
    // Shown and reversed without stops, a stop added on the slider.
    const INT_PTR result = run_dialog(dialog, [&](HWND d) {
        fill_dialogs_press(dialog.Settings().GetHwnd(), CQB_VemoGradientSettingsPane::kReverse);
        const HWND slider =
            GetDlgItem(dialog.Settings().GetHwnd(), CQB_VemoGradientSettingsPane::kSlider);
        SendMessageW(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 4));
        SendMessageW(slider, WM_LBUTTONUP, 0, MAKELPARAM(40, 4));
        fill_dialogs_press(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_LE(dialog.Working().stops.size(), 1u);
}

TEST_F(FillDialogs, GradientReverseTwiceGivesTheStopsBack) {
    CQB_VemoGradient given;
    given.ClearStops();
    given.SetStop(0, CQB_Color::FromColorRef(RGB(0, 0, 0)), 1);
    given.SetStop(0.25f, CQB_Color::FromColorRef(RGB(255, 0, 0)), 1);
    given.SetStop(1, CQB_Color::FromColorRef(RGB(255, 255, 255)), 1);
    CQB_VemoGradientDialog dialog(&given, nullptr, gradients_);
    run_dialog(dialog, [&](HWND d) {
        const HWND settings = dialog.Settings().GetHwnd();
        ASSERT_TRUE(settings);
        fill_dialogs_press(settings, CQB_VemoGradientSettingsPane::kReverse);
        const auto once = fill_dialogs_stops(dialog.Working());
        ASSERT_EQ(once.size(), 3u);
        EXPECT_FLOAT_EQ(once[1].first, 0.75f);
        EXPECT_EQ(once[0].second, RGB(255, 255, 255));
        fill_dialogs_press(settings, CQB_VemoGradientSettingsPane::kReverse);
        EXPECT_EQ(fill_dialogs_stops(dialog.Working()), fill_dialogs_stops(given));
        fill_dialogs_press(d, IDCANCEL);
    });
}

TEST_F(FillDialogs, PresetNamesAreCheckedAsTheRenameDialogAsks) {
    CQB_VemoGradientDialog dialog(nullptr, nullptr, gradients_);
    dialog.OnPresetNamed(CQB_WString(L"Ocean"));
    struct Case {
        const wchar_t* name;
        unsigned refusal;
    };
    const Case cases[] = {{L"BW Linear", 0},
                          {L"OCEAN", CQB_VemoGradientDialog::kNameTakenString},
                          {L"", CQB_VemoGradientDialog::kNameEmptyString},
                          {L"Sea", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(dialog.ValidatePresetName(CQB_WString(c.name), 1), c.refusal) << c.name;
    }
    EXPECT_EQ(CQB_WString(CQB_VemoGradientDialog::kNameTakenString).ToStdWString(),
              tarnix::document::kGradientNameTakenMessage);
    EXPECT_EQ(CQB_WString(CQB_VemoGradientDialog::kNameEmptyString).ToStdWString(),
              tarnix::document::kGradientNameEmptyMessage);
}

TEST_F(FillDialogs, PresetsWithPointsAndSeparatorsGetTheirOwnFilesInsideTheFolder) {
    {
        CQB_VemoGradientDialog dialog(nullptr, nullptr, gradients_);
        dialog.Working().SetStop(0, CQB_Color::FromColorRef(RGB(0, 0, 0)), 1);
        dialog.Working().SetStop(0.5f, CQB_Color::FromColorRef(RGB(0, 128, 255)), 0.5f);
        dialog.Working().SetStop(1, CQB_Color::FromColorRef(RGB(255, 255, 255)), 1);
        for (const wchar_t* name : {L"Ocean.dark", L"Ocean.light", L"../x", L"a/b"}) {
            dialog.OnPresetNamed(CQB_WString(name));
        }
    }
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder_.at("Gradients"))) {
        files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"%2E.%2Fx.grad", "Ocean.dark.grad",
                                               "Ocean.light.grad", "a%2Fb.grad"}));
    ASSERT_TOOL("xmllint", "libxml2-utils");
    for (const std::string& file : files) {
        int status = -1;
        const std::string lint = command_output(
            "xmllint --noout '" + folder_.at("Gradients/" + file) + "' 2>&1", &status);
        EXPECT_EQ(status, 0) << file << " " << lint;
    }
    // Nothing beside the folder.
    std::vector<std::string> outside;
    for (const auto& entry : fs::directory_iterator(folder_.path())) {
        outside.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(outside, std::vector<std::string>{"Gradients"});
    restart_presets();
    const std::vector<std::wstring> names = preset_names();
    for (const wchar_t* name : {L"Ocean.dark", L"Ocean.light", L"../x", L"a/b"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
    // The stops read back within the file's six significant digits.
    for (const auto& g : CQB_VemoGradientPresetSet::GetDefault()->gradients) {
        if (g->built_in) {
            continue;
        }
        ASSERT_EQ(g->stops.size(), 3u);
        EXPECT_NEAR(g->stops[1]->offset, 0.5f, 1e-6);
        EXPECT_NEAR(g->stops[1]->opacity, 0.5f, 1e-6);
        EXPECT_EQ(g->stops[1]->color.ToColorRef(), RGB(0, 128, 255));
    }
}

TEST_F(FillDialogs, PresetThatCannotBeWrittenShowsAnErrorAndIsNotKept) {
    fs::remove_all(folder_.at("Gradients"));
    folder_.write("Gradients", "a file where the folder should be");
    CQB_VemoGradientDialog dialog(nullptr, nullptr, gradients_);
    std::wstring box;
    run_dialog(dialog, [&](HWND d) {
        // "Add Preset", the name typed and OK: the write fails after the rename dialog closed.
        ui_.when_active([&, d](HWND rename) {
            fill_dialogs_set(rename, CQB_VemoRenameDialog::kName, L"Ocean");
            answer_box_then(&box, [d] { fill_dialogs_post(d, IDCANCEL); });
            fill_dialogs_post(rename, IDOK);
        });
        fill_dialogs_post(d, CQB_VemoGradientDialog::kAddPreset);
    });
    EXPECT_EQ(box, CQB_WString(CQB_VemoGradientDialog::kNotSavedString).ToStdWString());
    EXPECT_EQ(preset_names(), (std::vector<std::wstring>{L"BW Linear", L"BW Radial"}));
}

TEST_F(FillDialogs, PresetsListScrollsByWholeRowsAndRemovesOnlyUserPresets) {
    CQB_VemoGradientDialog dialog(nullptr, nullptr, gradients_);
    for (int i = 0; i < 8; ++i) {
        dialog.OnPresetNamed(CQB_WString(("user " + std::to_string(i)).c_str()));
    }
    ASSERT_EQ(preset_names().size(), 10u);
    run_dialog(dialog, [&](HWND d) {
        CQB_VemoGradientPresetsPane& presets = dialog.Presets();
        const HWND list = presets.List().GetHwnd();
        ASSERT_TRUE(list);
        RECT window{}, client{};
        GetWindowRect(list, &window);
        GetClientRect(list, &client);
        const int frame = (window.bottom - window.top) - (client.bottom - client.top);
        for (auto [height, range] : {std::pair{100, 8}, std::pair{96, 7}}) {
            SetWindowPos(list, HWND(), 0, 0, client.right, height + frame,
                         SWP_NOMOVE | SWP_NOZORDER);
            presets.UpdateScrollRange();
            EXPECT_EQ(presets.ScrollRange(), range) << height;
        }
        const HWND remove = presets.RemoveButton().GetHwnd();
        EXPECT_FALSE(IsWindowEnabled(remove));
        // Row 0 is "BW Linear", built in.
        SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
        SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(10, 5));
        EXPECT_FALSE(IsWindowEnabled(remove));
        fill_dialogs_press(presets.GetHwnd(), CQB_VemoGradientPresetsPane::kRemove);
        EXPECT_EQ(preset_names().size(), 10u);
        // Row 1 is "BW Radial": the working gradient and the type list follow it.
        SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 32 + 5));
        SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(10, 32 + 5));
        EXPECT_EQ(dialog.Working().type, CQB_VemoGradient::kRadial);
        EXPECT_EQ(SendMessageW(GetDlgItem(dialog.Settings().GetHwnd(),
                                          CQB_VemoGradientSettingsPane::kType),
                               CB_GETCURSEL, 0, 0),
                  1);
        // Row 2 is "user 0".
        SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 2 * 32 + 5));
        SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(10, 2 * 32 + 5));
        EXPECT_TRUE(IsWindowEnabled(remove));
        fill_dialogs_press(presets.GetHwnd(), CQB_VemoGradientPresetsPane::kRemove);
        fill_dialogs_press(d, IDCANCEL);
    });
    // Cancel keeps the removal.
    EXPECT_EQ(preset_names().size(), 9u);
    EXPECT_FALSE(fs::exists(folder_.at("Gradients/user 0.grad")));
}

class FillDialogsSection : public FillDialogs {
protected:
    void SetUp() override {
        FillDialogs::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        section_ = window_->GetFillStrokeSection();
        ASSERT_TRUE(section_ && section_->GetHwnd());
        ShowWindow(section_->GetHwnd(), SW_SHOW);
        ui_.pump();
        a_ = add_rect(1, 1, 2, 1);
        b_ = add_rect(4, 1, 1, 1);
        section_->Refresh(nullptr);
        // A gradient fill: the selection takes a default gradient in one "Fill" step.
        section_->FillTypeList().SetSelection(3);
        SendMessageW(section_->GetHwnd(), WM_COMMAND,
                     MAKEWPARAM(Section::kFillTypeList, CBN_SELCHANGE),
                     static_cast<LPARAM>(section_->FillTypeList().GetHwnd().value));
        ASSERT_EQ(history(), std::vector<std::string>{"Fill"});
    }
    // The fill swatch pressed as the mouse does; the gradient dialog opens on it.
    void press_swatch(std::function<void(HWND, CQB_VemoGradientDialog&)> body) {
        bool ran = false;
        ui_.run_steps({[&, body](HWND d) {
            auto* dialog = dynamic_cast<CQB_VemoGradientDialog*>(CQB_Dialog::FromHandle(d));
            ASSERT_TRUE(dialog);
            ran = true;
            body(d, *dialog);
        }});
        const HWND swatch = section_->FillSwatch().GetHwnd();
        SendMessageW(swatch, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
        SendMessageW(swatch, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
        EXPECT_TRUE(ran);
    }
    std::vector<std::pair<float, COLORREF>> fill_of(CQB_VemoObject* o) {
        CQB_VemoGradient* g = nullptr;
        o->GetGradient(&g);
        return g ? fill_dialogs_stops(*g) : std::vector<std::pair<float, COLORREF>>{};
    }

    Section* section_ = nullptr;
    CQB_VemoObject* a_ = nullptr;
    CQB_VemoObject* b_ = nullptr;
};

TEST_F(FillDialogsSection, OkIsOneGradientStepAndKeepsTheLastUsedGradient) {
    const auto before = fill_of(a_);
    ASSERT_EQ(before, (std::vector<std::pair<float, COLORREF>>{{0.f, RGB(0, 0, 0)},
                                                                {1.f, RGB(255, 255, 255)}}));
    std::vector<std::pair<float, COLORREF>> working;
    press_swatch([&](HWND d, CQB_VemoGradientDialog& dialog) {
        EXPECT_EQ(fill_dialogs_stops(dialog.Working()), before);
        fill_dialogs_press(dialog.Settings().GetHwnd(), CQB_VemoGradientSettingsPane::kReverse);
        working = fill_dialogs_stops(dialog.Working());
        fill_dialogs_press(d, IDOK);
    });
    EXPECT_EQ(history(), (std::vector<std::string>{"Fill", "Gradient"}));
    EXPECT_EQ(working, (std::vector<std::pair<float, COLORREF>>{{0.f, RGB(255, 255, 255)},
                                                                 {1.f, RGB(0, 0, 0)}}));
    EXPECT_EQ(fill_of(a_), working);
    EXPECT_EQ(fill_of(b_), working);
    ASSERT_TRUE(GetGlobalAppearanceStyle().gradient);
    EXPECT_EQ(fill_dialogs_stops(*GetGlobalAppearanceStyle().gradient), working);
    window_->OnEditUndo();
    EXPECT_EQ(fill_of(a_), before);
    EXPECT_EQ(fill_of(b_), before);
}

TEST_F(FillDialogsSection, CancelAfterEditsChangesNothing) {
    const auto before = fill_of(a_);
    press_swatch([&](HWND d, CQB_VemoGradientDialog& dialog) {
        fill_dialogs_press(dialog.Settings().GetHwnd(), CQB_VemoGradientSettingsPane::kReverse);
        fill_dialogs_choose(dialog.Settings().GetHwnd(), CQB_VemoGradientSettingsPane::kType, 1);
        EXPECT_EQ(dialog.Working().type, CQB_VemoGradient::kRadial);
        fill_dialogs_press(d, IDCANCEL);
    });
    EXPECT_EQ(history(), std::vector<std::string>{"Fill"});
    EXPECT_EQ(fill_of(a_), before);
    EXPECT_EQ(fill_of(b_), before);
}

// ---- Rename ----------------------------------------------------------------------------------------

TEST_F(FillDialogs, RenameKeepsARefusedNameOpenAndTakesAnAcceptedOne) {
    CQB_VemoRenameRequest request;
    request.caption_id = CQB_VemoGradientDialog::kPresetCaption;
    request.prompt_id = CQB_VemoGradientDialog::kPresetPrompt;
    request.name = CQB_WString(L"first");
    request.kind = 7;
    std::vector<int> kinds;
    request.validator = [&](const CQB_WString& name, int kind) -> unsigned {
        kinds.push_back(kind);
        return name.Equals(L"x", true) ? CQB_VemoGradientDialog::kNameTakenString : 0;
    };
    CQB_VemoRenameDialog dialog(request);
    std::wstring box;
    bool open_after_refusal = false;
    const INT_PTR result = run_dialog(dialog, [&](HWND d) {
        EXPECT_EQ(window_text(d), L"Gradient Title");
        EXPECT_EQ(window_text(GetDlgItem(d, CQB_VemoRenameDialog::kPrompt)), L"Gradient Name");
        EXPECT_EQ(window_text(GetDlgItem(d, CQB_VemoRenameDialog::kName)), L"first");
        fill_dialogs_set(d, CQB_VemoRenameDialog::kName, L"x");
        answer_box_then(&box, [&, d] {
            open_after_refusal = IsWindow(d) && IsWindowVisible(d);
            fill_dialogs_set(d, CQB_VemoRenameDialog::kName, L"y");
            fill_dialogs_post(d, IDOK);
        });
        fill_dialogs_post(d, IDOK);
    });
    EXPECT_TRUE(open_after_refusal);
    EXPECT_EQ(box, tarnix::document::kGradientNameTakenMessage);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(request.name.ToStdWString(), L"y");
    EXPECT_EQ(kinds, (std::vector<int>{7, 7}));
}

// ---- Lattice -------------------------------------------------------------------------------------

TEST_F(FillDialogs, LatticeAnglesCommitIntoTheCircle) {
    add_rect(1, 1, 2, 1);
    run_lattice([&](HWND d, CQB_VemoLatticeDialog& dialog) {
        struct Case {
            const wchar_t* typed;
            const wchar_t* shown;
            double stored;
        };
        for (const Case& c : {Case{L"-30", L"330", 330}, Case{L"725", L"5", 5}}) {
            fill_dialogs_commit(d, CQB_VemoLatticeDialog::kAngle, c.typed);
            EXPECT_EQ(window_text(GetDlgItem(d, CQB_VemoLatticeDialog::kAngle)), c.shown);
            EXPECT_DOUBLE_EQ(dialog.Settings().angle, c.stored);
            EXPECT_EQ(SendMessageW(GetDlgItem(d, CQB_VemoLatticeDialog::kAngleSlider),
                                   TBM_GETPOS, 0, 0),
                      static_cast<LRESULT>(c.stored));
        }
        fill_dialogs_press(d, IDCANCEL);
    });
}

TEST_F(FillDialogs, LatticeLengthsShowInMillimetres) {
    document_->units = CQB_VemoDocument::kMillimetres;
    add_rect(1, 1, 2, 1);
    run_lattice([&](HWND d, CQB_VemoLatticeDialog& dialog) {
        EXPECT_DOUBLE_EQ(dialog.UnitFactor(), 25.4);
        EXPECT_EQ(window_text(GetDlgItem(d, CQB_VemoLatticeDialog::kWidth)).rfind(L"2.540", 0),
                  0u);
        const HWND slider = GetDlgItem(d, CQB_VemoLatticeDialog::kWidthSlider);
        EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 1);
        SendMessageW(slider, TBM_SETPOS, TRUE, 5);
        SendMessageW(d, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 5),
                     static_cast<LPARAM>(slider.value));
        EXPECT_DOUBLE_EQ(dialog.Settings().width, 0.5);
        EXPECT_EQ(window_text(GetDlgItem(d, CQB_VemoLatticeDialog::kWidth)).rfind(L"12.70", 0),
                  0u);
        fill_dialogs_press(d, IDCANCEL);
    });
}

TEST_F(FillDialogs, LatticeSampleFollowsTheLines) {
    add_rect(1, 1, 2, 1);
    run_lattice([&](HWND d, CQB_VemoLatticeDialog& dialog) {
        // Both, vertical first: the vertical bars lean by the angle, the horizontal ones lie flat.
        ASSERT_EQ(dialog.SampleBars().size(), 2u);
        fill_dialogs_choose(d, CQB_VemoLatticeDialog::kLines, 1);
        EXPECT_EQ(dialog.Settings().lines, CQB_VemoLatticeSettings::kHorizontal);
        ASSERT_EQ(dialog.SampleBars().size(), 1u);
        const auto& bars = dialog.SampleBars()[0]->path_list.subPaths;
        ASSERT_FALSE(bars.empty());
        const auto& first = bars.front()->nodeBox;
        EXPECT_NEAR(first.y2 - first.y1, 0.1 * kPixelsPerInch, 1e-6);
        fill_dialogs_choose(d, CQB_VemoLatticeDialog::kLines, 0);
        EXPECT_EQ(dialog.SampleBars().size(), 2u);
        fill_dialogs_press(d, IDCANCEL);
    });
}

TEST_F(FillDialogs, LatticePreviewThenCancelGivesEveryLatticeBack) {
    CQB_VemoObject* a = add_rect(1, 1, 2, 1);
    CQB_VemoObject* b = add_rect(4, 1, 1, 1);
    CQB_VemoLatticeSettings before;
    before.width = 0.2;
    before.gap = 0.4;
    a->SetLatticeSettings(&before);
    run_lattice([&](HWND d, CQB_VemoLatticeDialog& dialog) {
        // The first selected object's lattice is the one edited.
        EXPECT_DOUBLE_EQ(dialog.Settings().width, 0.2);
        fill_dialogs_commit(d, CQB_VemoLatticeDialog::kGap, L"0.5");
        fill_dialogs_press(d, CQB_VemoLatticeDialog::kPreviewButton);
        ASSERT_TRUE(a->GetLatticeSettings() && b->GetLatticeSettings());
        EXPECT_DOUBLE_EQ(a->GetLatticeSettings()->gap, 0.5);
        EXPECT_DOUBLE_EQ(b->GetLatticeSettings()->gap, 0.5);
        fill_dialogs_press(d, IDCANCEL);
    });
    ASSERT_TRUE(a->GetLatticeSettings());
    EXPECT_DOUBLE_EQ(a->GetLatticeSettings()->gap, 0.4);
    EXPECT_FALSE(b->GetLatticeSettings());
    EXPECT_TRUE(history().empty());
}

TEST_F(FillDialogs, LatticeOkIsOneStep) {
    CQB_VemoObject* a = add_rect(1, 1, 2, 1);
    run_lattice([&](HWND d, CQB_VemoLatticeDialog&) {
        fill_dialogs_commit(d, CQB_VemoLatticeDialog::kWidth, L"0.25");
        fill_dialogs_press(d, IDOK);
    });
    EXPECT_EQ(history(), std::vector<std::string>{"Lattice"});
    ASSERT_TRUE(a->GetLatticeSettings());
    EXPECT_DOUBLE_EQ(a->GetLatticeSettings()->width, 0.25);
    window_->OnEditUndo();
    EXPECT_FALSE(a->GetLatticeSettings());
}

TEST_F(FillDialogs, LatticeRefusesNoWidthAndTooManyBars) {
    CQB_VemoObject* big = add_rect(0, 0, 24, 24);
    std::wstring box;
    bool open_after_refusal = false;
    run_lattice([&](HWND d, CQB_VemoLatticeDialog& dialog) {
        fill_dialogs_commit(d, CQB_VemoLatticeDialog::kWidth, L"0");
        EXPECT_DOUBLE_EQ(dialog.Settings().width, 0.1);
        fill_dialogs_commit(d, CQB_VemoLatticeDialog::kWidth, L"0.01");
        fill_dialogs_commit(d, CQB_VemoLatticeDialog::kGap, L"0");
        fill_dialogs_commit(d, CQB_VemoLatticeDialog::kAngle, L"45");
        answer_box_then(&box, [&, d] {
            open_after_refusal = IsWindowVisible(d);
            fill_dialogs_post(d, IDCANCEL);
        });
        fill_dialogs_post(d, IDOK);
    });
    EXPECT_TRUE(open_after_refusal);
    EXPECT_EQ(box, CQB_WString(CQB_VemoLatticeDialog::kTooManyBarsString).ToStdWString());
    EXPECT_FALSE(big->GetLatticeSettings());
    EXPECT_TRUE(history().empty());
}

TEST_F(FillDialogs, LatticeNeedsASelection) {
    EXPECT_EQ(std::unique_ptr<CQB_Dialog>(window_->CreateLatticeDialog()), nullptr);
    add_rect(1, 1, 1, 1);
    EXPECT_NE(std::unique_ptr<CQB_Dialog>(window_->CreateLatticeDialog()), nullptr);
}

}  // namespace
}  // namespace tarnix::test
