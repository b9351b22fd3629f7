// The Line Style and Choose Pen Color dialogs over a real document in the main window: a temporary
// user-styles file and pen folder, the section's one undo step for each, and pen-set files that
// never share a name or leave their folder.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/fills/line_style.h"
#include "document/fills/pen.h"
#include "document/fills/pen_set.h"
#include "document/objects/appearance_style.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/undo/undo_manager.h"
#include "platform/win/dialog.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "resources/command_ids.h"
#include "tests/support/reference_tools.h"
#include "tests/support/temp_folder.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/controls/control_host.h"
#include "tests/ui/main_window_test.h"
#include "ui/dialogs/fills/line_style_dialog.h"
#include "ui/dialogs/fills/pen_color_dialog.h"
#include "ui/dialogs/rename_dialog.h"
#include "ui/panels/properties/appearance_section.h"

namespace tarnix::test {
namespace {

using namespace ::win;
namespace fs = std::filesystem;
using LineDialog = CQB_VemoEditLineStyleDialog;
using PenDialog = CQB_VemoPenColorDialog;

void pld_post(HWND window, int item) {
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED),
                 static_cast<LPARAM>(GetDlgItem(window, item).value));
}

// A choice of the dialog's popup menu, as the dialog takes it from its queue.
void pld_post_command(HWND window, int command) {
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void pld_press(HWND window, int item) {
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED),
                 static_cast<LPARAM>(GetDlgItem(window, item).value));
}

// Typing into a dash or gap box: the text, then the change the box reports.
void pld_type(HWND dialog, int index, const wchar_t* text) {
    const HWND box = GetDlgItem(dialog, LineDialog::kFirstBox + index);
    SetWindowTextW(box, text);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(LineDialog::kFirstBox + index, EN_CHANGE),
                 static_cast<LPARAM>(box.value));
}

std::vector<double> pld_pattern(const CQB_VemoLineStyle& style) {
    return std::vector<double>(style.lengths, style.lengths + std::max(0, style.count));
}

std::unique_ptr<CQB_VemoPen> pld_pen(const wchar_t* name, COLORREF rgb) {
    auto pen = std::make_unique<CQB_VemoPen>();
    pen->name = CQB_WString(name);
    pen->color = CQB_Color::FromColorRef(rgb);
    return pen;
}

class PenLineDialogs : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        GetGlobalAppearanceStyle().Reset();
        styles_ = GetFreeLineStyleSet();
        ASSERT_TRUE(styles_);
        saved_styles_folder_ = styles_->folder;
        styles_->folder = CQB_FilePath(folder_.wpath());
        LoadBuiltIns(*styles_);
        fs::create_directories(folder_.at("pens"));
        saved_pen_lists_.swap(g_pen_set_lists);
        pens_ = CreatePenSetList();
        ASSERT_TRUE(pens_);
        pens_->folder = CQB_FilePath(folder_.wat("pens"));
    }
    void TearDown() override {
        if (styles_) {
            LoadBuiltIns(*styles_);
            styles_->folder = saved_styles_folder_;
        }
        g_pen_set_lists.clear();
        g_pen_set_lists.swap(saved_pen_lists_);
        GetGlobalAppearanceStyle().Reset();
        MainWindowTest::TearDown();
    }

    CQB_VemoPage& page() { return *document_->current_page; }
    CQB_VemoObject* add_rect(int at) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(at * 192, 0, at * 192 + 96, 96);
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
    template <class Dialog>
    INT_PTR run_dialog(Dialog& dialog, std::function<void(HWND)> body) {
        ui_.run_steps({[body](HWND d) { body(d); }});
        return dialog.Run(window_->GetHwnd());
    }
    // A set of `count` pens named "Pen 0", "Pen 1", ... in the list.
    CQB_VemoPenSet* add_set(const wchar_t* name, int count, bool locked = false) {
        auto set = std::make_unique<CQB_VemoPenSet>();
        set->name = CQB_WString(name);
        set->locked = locked ? 1 : 0;
        for (int i = 0; i < count; ++i) {
            set->AddPen(pld_pen((L"Pen " + std::to_wstring(i)).c_str(), RGB(10 * i, 0, 200)));
        }
        pens_->sets.push_back(std::move(set));
        return pens_->sets.back().get();
    }
    std::vector<std::string> pen_files() {
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(folder_.at("pens"))) {
            files.push_back(entry.path().filename().string());
        }
        std::sort(files.begin(), files.end());
        return files;
    }
    void lint(const std::string& file) {
        ASSERT_TOOL("xmllint", "libxml2-utils");
        int status = -1;
        const std::string out = command_output("xmllint --noout '" + file + "' 2>&1", &status);
        EXPECT_EQ(status, 0) << file << " " << out;
    }
    // The user styles as the next start reads them.
    std::vector<std::vector<double>> restarted_user_styles() {
        CQB_VemoLineStyleSet restarted;
        restarted.folder = styles_->folder;
        EXPECT_TRUE(LoadCustomStrokes(restarted));
        std::vector<std::vector<double>> out;
        for (const auto& style : restarted.styles) {
            out.push_back(pld_pattern(*style));
        }
        return out;
    }

    TempFolder folder_;
    CQB_VemoLineStyleSet* styles_ = nullptr;
    CQB_FilePath saved_styles_folder_;
    std::vector<std::unique_ptr<CQB_VemoPenSetList>> saved_pen_lists_;
    CQB_VemoPenSetList* pens_ = nullptr;
};

// ---- Line Style -----------------------------------------------------------------------------------

TEST_F(PenLineDialogs, ABuiltInStyleShowsItsLengthsGreysReplaceAndAddMakesAUserStyle) {
    // The second built-in style is 6/6.
    CQB_VemoLineStyle* opened = styles_->styles[1].get();
    ASSERT_EQ(pld_pattern(*opened), (std::vector<double>{6, 6}));
    const std::size_t before = styles_->styles.size();
    LineDialog dialog(styles_, opened);
    std::vector<std::wstring> boxes;
    bool replace_enabled = true;
    const INT_PTR result = run_dialog(dialog, [&](HWND d) {
        for (int i = 0; i < LineDialog::kBoxes; ++i) {
            boxes.push_back(dialog.Box(i).GetText());
        }
        replace_enabled = dialog.ReplaceButton().IsEnabled();
        // Replace of a built-in style does nothing.
        pld_press(d, LineDialog::kReplace);
        pld_press(d, LineDialog::kAdd);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(boxes, (std::vector<std::wstring>{L"6", L"6", L"0", L"0", L"0", L"0", L"0", L"0"}));
    EXPECT_FALSE(replace_enabled);
    ASSERT_EQ(styles_->styles.size(), before + 1);
    EXPECT_EQ(dialog.Style(), styles_->styles.back().get());
    EXPECT_EQ(dialog.Style()->custom, 1);
    EXPECT_EQ(pld_pattern(*dialog.Style()), (std::vector<double>{6, 6}));
    EXPECT_EQ(opened->custom, 0);
    lint(folder_.at("custom_strokes.xml"));
    EXPECT_EQ(restarted_user_styles(), (std::vector<std::vector<double>>{{6, 6}}));
}

TEST_F(PenLineDialogs, TypedBoxesGiveTheCountedPatternInThePreview) {
    struct Case {
        std::vector<const wchar_t*> typed;  // boxes 0.. in order; the rest cleared
        std::vector<double> pattern;
    };
    const Case cases[] = {
        {{L"5", L"0", L"0", L"0", L"0", L"0", L"0", L"0"}, {5, 5}},
        {{L"", L"", L"", L"", L"", L"", L"", L""}, {}},
        {{L"4", L"2", L"1", L"0", L"9"}, {4, 2, 1, 1}},
        {{L"0", L"3", L"3"}, {}},
        {{L"99999999999999", L"2"}, {LineDialog::kMaxLength, 2}},
    };
    for (const Case& c : cases) {
        LineDialog dialog(styles_, styles_->styles[1].get());
        std::vector<double> previewed;
        run_dialog(dialog, [&](HWND d) {
            for (int i = 0; i < LineDialog::kBoxes; ++i) {
                pld_type(d, i, i < int(c.typed.size()) ? c.typed[std::size_t(i)] : L"");
            }
            ASSERT_EQ(dialog.Preview().GetLineStyle(), &dialog.Working());
            previewed = pld_pattern(dialog.Working());
            pld_press(d, IDCANCEL);
        });
        EXPECT_EQ(previewed, c.pattern) << c.typed.size();
    }
}

TEST_F(PenLineDialogs, ClearedBoxesDrawTheSampleSolid) {
    LineDialog dialog(styles_, styles_->styles[1].get());
    int gaps = -1;
    int width = 0;
    run_dialog(dialog, [&](HWND d) {
        for (int i = 0; i < LineDialog::kBoxes; ++i) {
            pld_type(d, i, L"");
        }
        EXPECT_EQ(dialog.Working().count, 0);
        const HWND preview = dialog.Preview().GetHwnd();
        dialog.Preview().Repaint();
        cairo_surface_t* drawn = ui_.render(preview);
        width = cairo_image_surface_get_width(drawn);
        const int middle = cairo_image_surface_get_height(drawn) / 2;
        gaps = 0;
        for (int x = 6; x < width - 6; ++x) {
            gaps += pixel_of(drawn, x, middle) == 0x808080u ? 1 : 0;
        }
        cairo_surface_destroy(drawn);
        pld_press(d, IDCANCEL);
    });
    EXPECT_GT(width, 100);
    EXPECT_EQ(gaps, 0) << "one unbroken line";
}

TEST_F(PenLineDialogs, AddOfAnExistingPatternStillAppends) {
    const std::size_t before = styles_->styles.size();
    for (int round = 0; round < 2; ++round) {
        LineDialog dialog(styles_, styles_->styles[2].get());
        run_dialog(dialog, [&](HWND d) { pld_press(d, LineDialog::kAdd); });
    }
    ASSERT_EQ(styles_->styles.size(), before + 2);
    EXPECT_NE(styles_->styles[before].get(), styles_->styles[before + 1].get());
    EXPECT_EQ(pld_pattern(*styles_->styles[before]), pld_pattern(*styles_->styles[2]));
    EXPECT_EQ(pld_pattern(*styles_->styles[before + 1]), pld_pattern(*styles_->styles[2]));
    EXPECT_EQ(restarted_user_styles().size(), 2u);
}

TEST_F(PenLineDialogs, AReplacedPatternIsReadBackAfterARestart) {
    {
        LineDialog dialog(styles_, styles_->styles[1].get());
        run_dialog(dialog, [&](HWND d) { pld_press(d, LineDialog::kAdd); });
    }
    CQB_VemoLineStyle* user = styles_->styles.back().get();
    LineDialog dialog(styles_, user);
    bool replace_enabled = false;
    const INT_PTR result = run_dialog(dialog, [&](HWND d) {
        replace_enabled = dialog.ReplaceButton().IsEnabled();
        pld_type(d, 0, L"12");
        pld_type(d, 1, L"3");
        pld_press(d, LineDialog::kReplace);
    });
    EXPECT_TRUE(replace_enabled);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.Style(), user);
    EXPECT_EQ(pld_pattern(*user), (std::vector<double>{12, 3}));
    EXPECT_EQ(user->custom, 1);
    lint(folder_.at("custom_strokes.xml"));
    EXPECT_EQ(restarted_user_styles(), (std::vector<std::vector<double>>{{12, 3}}));
}

TEST_F(PenLineDialogs, OkFromTheSectionSelectsAndAppliesTheNewStyleInOneStep) {
    CQB_VemoPropertiesSectionUI4Appearance* section = window_->GetFillStrokeSection();
    ASSERT_TRUE(section && section->GetHwnd());
    CQB_VemoObject* a = add_rect(0);
    CQB_VemoObject* b = add_rect(1);
    section->Refresh(nullptr);
    const std::size_t steps = history().size();
    bool ran = false;
    ui_.run_steps({[&](HWND d) {
        ran = dynamic_cast<LineDialog*>(CQB_Dialog::FromHandle(d)) != nullptr;
        pld_type(d, 0, L"5");
        pld_press(d, LineDialog::kAdd);
    }});
    // The 6/6 style chosen in the list, then "Edit" pressed as the side bar's button.
    section->LineStyleList().SetSelection(1);
    SendMessageW(section->Control(CQB_VemoPropertiesSectionUI4Appearance::kEditLineStyleButton)
                     ->GetHwnd(),
                 BM_CLICK, 0, 0);
    ASSERT_TRUE(ran);
    const CQB_VemoLineStyle* added = styles_->styles.back().get();
    EXPECT_EQ(pld_pattern(*added), (std::vector<double>{5, 6}));
    EXPECT_EQ(a->dash_style, added);
    EXPECT_EQ(b->dash_style, added);
    ASSERT_EQ(history().size(), steps + 1);
    EXPECT_EQ(history().back(), "Line style");
    EXPECT_EQ(section->LineStyleList().GetCount(), static_cast<int>(styles_->styles.size()));
    EXPECT_EQ(section->LineStyleList().GetSelection(),
              static_cast<int>(styles_->styles.size()) - 1);
}

// ---- Choose Pen Color -----------------------------------------------------------------------------

TEST(PenLineDialogsUnits, PenListScrollRangeCountsWholeRows) {
    struct Case {
        int height;
        std::size_t pens;
        int range;
    };
    // 100 px: four whole rows (the fifth partly shown, not counted) less one = 3 rows.
    const Case cases[] = {{100, 12, 9}, {96, 12, 8}, {96, 2, 0}, {0, 3, 3}, {-5, 1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(ui::pen_list_scroll_range(c.height, c.pens), c.range) << c.height;
    }
}

TEST_F(PenLineDialogs, DifferentPensOpenOnTheFirstSetWithNoPenChosen) {
    CQB_VemoPenSet* first = add_set(L"First", 2);
    CQB_VemoPenSet* second = add_set(L"Second", 2);
    CQB_VemoObject* a = add_rect(0);
    CQB_VemoObject* b = add_rect(1);
    a->SetPen(second->pens[0].get());
    b->SetPen(second->pens[1].get());
    CQB_VemoPropertiesSectionUI4Appearance* section = window_->GetFillStrokeSection();
    ASSERT_TRUE(section);
    PenDialog* seen = nullptr;
    CQB_VemoPenSet* shown = nullptr;
    const CQB_VemoPen* chosen = second->pens[0].get();
    ui_.run_steps({[&](HWND d) {
        seen = dynamic_cast<PenDialog*>(CQB_Dialog::FromHandle(d));
        ASSERT_TRUE(seen);
        shown = seen->Pens().GetPenSet();
        chosen = seen->ChosenPen();
        // OK without a chosen pen leaves the dialog open.
        pld_press(d, IDOK);
        EXPECT_TRUE(IsWindow(d));
        pld_press(d, IDCANCEL);
    }});
    EXPECT_TRUE(section->Editor().OpenPenColorChooser());
    ASSERT_TRUE(seen);
    EXPECT_EQ(shown, first);
    EXPECT_EQ(chosen, nullptr);

    // A shared pen opens on its own set with the pen chosen.
    b->SetPen(second->pens[0].get());
    ui_.run_steps({[&](HWND d) {
        auto* dialog = dynamic_cast<PenDialog*>(CQB_Dialog::FromHandle(d));
        ASSERT_TRUE(dialog);
        shown = dialog->Pens().GetPenSet();
        chosen = dialog->ChosenPen();
        pld_press(d, IDCANCEL);
    }});
    EXPECT_TRUE(section->Editor().OpenPenColorChooser());
    EXPECT_EQ(shown, second);
    EXPECT_EQ(chosen, second->pens[0].get());
}

TEST_F(PenLineDialogs, WithoutPenSetsThePenSwatchStillOpensTheChooser) {
    add_rect(0);
    CQB_VemoPropertiesSectionUI4Appearance* section = window_->GetFillStrokeSection();
    ASSERT_TRUE(section && section->GetHwnd());
    section->Refresh(nullptr);
    section->StrokeTypeList().SetSelection(2);
    SendMessageW(section->GetHwnd(), WM_COMMAND,
                 MAKEWPARAM(CQB_VemoPropertiesSectionUI4Appearance::kStrokeTypeList,
                            CBN_SELCHANGE),
                 static_cast<LPARAM>(section->StrokeTypeList().GetHwnd().value));
    EXPECT_EQ(section->StrokeSwatch().Kind(), 2);
    bool opened = false;
    ui_.run_steps({[&](HWND d) {
        auto* dialog = dynamic_cast<PenDialog*>(CQB_Dialog::FromHandle(d));
        ASSERT_TRUE(dialog);
        opened = true;
        EXPECT_EQ(dialog->SelectedSet(), nullptr);
        EXPECT_TRUE(dialog->IsMenuCommandEnabled(cmd::kPensAddPenSet));
        EXPECT_FALSE(dialog->IsMenuCommandEnabled(cmd::kPensAddColor));
        EXPECT_TRUE(dialog->AddPenSetNamed(CQB_WString(L"First")));
        EXPECT_EQ(dialog->SelectedSet(), pens_->sets.front().get());
        pld_press(d, IDCANCEL);
    }});
    const HWND swatch = section->StrokeSwatch().GetHwnd();
    SendMessageW(swatch, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    SendMessageW(swatch, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    EXPECT_TRUE(opened);
    EXPECT_EQ(pen_files(), std::vector<std::string>{"First.pens"});
}

TEST_F(PenLineDialogs, ALockedSetGreysFiveMenuItems) {
    add_set(L"Locked", 2, true);
    add_set(L"Open", 2);
    PenDialog dialog(pens_, nullptr, nullptr);
    struct Row {
        int command;
        bool locked, open, open_with_pen;
    };
    const Row rows[] = {{cmd::kPensAddPenSet, true, true, true},
                        {cmd::kPensRenamePenSet, false, true, true},
                        {cmd::kPensRemovePenSet, false, true, true},
                        {cmd::kPensAddColor, false, true, true},
                        {cmd::kPensRenameColor, false, false, true},
                        {cmd::kPensRemoveColor, false, false, true}};
    auto states = [&dialog] {
        dialog.UpdateMenuStates();
        std::vector<bool> out;
        for (int command : {cmd::kPensAddPenSet, cmd::kPensRenamePenSet, cmd::kPensRemovePenSet,
                            cmd::kPensAddColor, cmd::kPensRenameColor, cmd::kPensRemoveColor}) {
            const UINT state = GetMenuState(GetSubMenu(dialog.Menu(), 0), UINT(command),
                                            MF_BYCOMMAND);
            out.push_back((state & MF_GRAYED) == 0);
        }
        return out;
    };
    std::vector<bool> locked, open, open_with_pen;
    run_dialog(dialog, [&](HWND d) {
        ASSERT_TRUE(dialog.Menu());
        dialog.Pens().SelectPen(pens_->sets[0]->pens[0].get());
        locked = states();
        const HWND list = dialog.SetList().GetHwnd();
        SendMessageW(list, CB_SETCURSEL, 1, 0);
        SendMessageW(d, WM_COMMAND, MAKEWPARAM(PenDialog::kSetList, CBN_SELCHANGE),
                     static_cast<LPARAM>(list.value));
        open = states();
        dialog.Pens().SelectPen(pens_->sets[1]->pens[1].get());
        open_with_pen = states();
        pld_press(d, IDCANCEL);
    });
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(locked[i], rows[i].locked) << rows[i].command;
        EXPECT_EQ(open[i], rows[i].open) << rows[i].command;
        EXPECT_EQ(open_with_pen[i], rows[i].open_with_pen) << rows[i].command;
    }
    // A greyed command arriving anyway changes nothing.
    dialog.OnMenuCommand(cmd::kPensRemovePenSet);
    EXPECT_EQ(pens_->sets.size(), 2u);
}

TEST_F(PenLineDialogs, ARenameToTheSameNameInOtherLettersIsRefused) {
    CQB_VemoPenSet* set = add_set(L"Set", 0);
    set->AddPen(pld_pen(L"Red", RGB(255, 0, 0)));
    set->AddPen(pld_pen(L"Blue", RGB(0, 0, 255)));
    PenDialog dialog(pens_, nullptr, nullptr);
    std::wstring refused;
    run_dialog(dialog, [&](HWND d) {
        dialog.Pens().SelectPen(set->pens[0].get());
        ui_.when_active([&, d](HWND naming) {
            SetWindowTextW(GetDlgItem(naming, CQB_VemoRenameDialog::kName), L"RED");
            ui_.when_active([&, naming, d](HWND box) {
                refused = message_box_text(box);
                SendMessageW(box, WM_COMMAND, IDOK, 0);
                ui_.when_idle([naming, d] {
                    pld_post(naming, IDCANCEL);
                    pld_post(d, IDCANCEL);
                });
            });
            pld_post(naming, IDOK);
        });
        pld_post_command(d, cmd::kPensRenameColor);
    });
    EXPECT_EQ(refused, L"There is already a pen with that name");
    EXPECT_EQ(set->pens[0]->name.ToStdWString(), L"Red");
    struct Case {
        const wchar_t* name;
        int kind;
        unsigned refusal;
    };
    const Case cases[] = {{L"red", PenDialog::kRenameColor, PenDialog::kColorNameTaken},
                          {L"bLUE", PenDialog::kNewColor, PenDialog::kColorNameTaken},
                          {L"", PenDialog::kNewColor, PenDialog::kColorNameEmpty},
                          {L"Green", PenDialog::kNewColor, 0},
                          {L"", PenDialog::kNewSet, PenDialog::kSetNameEmpty},
                          {L"Red", PenDialog::kRenameSet, 0}};
    PenDialog closed(pens_, nullptr, nullptr);
    closed.Pens().SetPenSet(set);
    for (const Case& c : cases) {
        EXPECT_EQ(closed.ValidateName(CQB_WString(c.name), c.kind), c.refusal) << c.name;
    }
    EXPECT_EQ(CQB_WString(PenDialog::kColorNameEmpty).ToStdWString(), L"Please enter a valid name");
    closed.Pens().SetPenSet(nullptr);
}

TEST_F(PenLineDialogs, SetsWithPointsSeparatorsAndSharedNamesGetTheirOwnFiles) {
    PenDialog dialog(pens_, nullptr, nullptr);
    for (const wchar_t* name : {L"My.Set", L"My", L"../x", L"a/b", L"My"}) {
        EXPECT_TRUE(dialog.AddPenSetNamed(CQB_WString(name))) << name;
    }
    EXPECT_EQ(pen_files(), (std::vector<std::string>{"%2E.%2Fx.pens", "My (2).pens", "My.Set.pens",
                                                     "My.pens", "a%2Fb.pens"}));
    for (const std::string& file : pen_files()) {
        lint(folder_.at("pens/" + file));
    }
    std::vector<std::string> outside;
    for (const auto& entry : fs::directory_iterator(folder_.path())) {
        outside.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(outside, std::vector<std::string>{"pens"});

    // A colour in "My" is written to its own file only; removing "My.Set" keeps "My".
    run_dialog(dialog, [&](HWND d) {
        const HWND list = dialog.SetList().GetHwnd();
        SendMessageW(list, CB_SETCURSEL, 1, 0);
        SendMessageW(d, WM_COMMAND, MAKEWPARAM(PenDialog::kSetList, CBN_SELCHANGE),
                     static_cast<LPARAM>(list.value));
        EXPECT_TRUE(dialog.AddColorNamed(CQB_Color::FromColorRef(RGB(1, 2, 3)), CQB_WString(L"Ink")));
        SendMessageW(list, CB_SETCURSEL, 0, 0);
        SendMessageW(d, WM_COMMAND, MAKEWPARAM(PenDialog::kSetList, CBN_SELCHANGE),
                     static_cast<LPARAM>(list.value));
        // Removing asks first; No keeps the set, Yes removes it.
        ui_.when_active([&, d](HWND box) {
            SendMessageW(box, WM_COMMAND, IDNO, 0);
            ui_.when_idle([&, d] {
                EXPECT_EQ(pens_->sets.size(), 5u);
                ui_.when_active([this, d](HWND again) {
                    SendMessageW(again, WM_COMMAND, IDYES, 0);
                    ui_.when_idle([d] { pld_post(d, IDCANCEL); });
                });
                pld_post_command(d, cmd::kPensRemovePenSet);
            });
        });
        pld_post_command(d, cmd::kPensRemovePenSet);
    });
    EXPECT_EQ(pen_files(), (std::vector<std::string>{"%2E.%2Fx.pens", "My (2).pens", "My.pens",
                                                     "a%2Fb.pens"}));
    CQB_VemoPenSetList restarted;
    restarted.LoadFolder(CQB_FilePath(folder_.wat("pens")));
    std::vector<std::wstring> names;
    std::size_t inks = 0;
    for (const auto& set : restarted.sets) {
        names.push_back(set->name.ToStdWString());
        inks += set->pens.size();
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"../x", L"My", L"My", L"a/b"}));
    EXPECT_EQ(inks, 1u);
}

TEST_F(PenLineDialogs, ARemovedChosenColourLeavesNoPenAndOkDoesNothing) {
    CQB_VemoPenSet* set = add_set(L"Set", 3);
    pens_->default_set = set;
    CQB_FilePath path;
    ASSERT_TRUE(pens_->new_set_path(set->name, path));
    ASSERT_TRUE(set->WriteXml(&path));
    CQB_VemoObject* a = add_rect(0);
    CQB_VemoPropertiesSectionUI4Appearance* section = window_->GetFillStrokeSection();
    PenDialog dialog(pens_, nullptr, &section->Editor());
    const std::size_t steps = history().size();
    bool still_open = false;
    std::wstring asked;
    run_dialog(dialog, [&](HWND d) {
        dialog.Pens().SelectPen(set->pens[1].get());
        ui_.when_active([&, d](HWND box) {
            asked = message_box_text(box);
            SendMessageW(box, WM_COMMAND, IDYES, 0);
            ui_.when_idle([&, d] {
                EXPECT_EQ(dialog.ChosenPen(), nullptr);
                pld_press(d, IDOK);
                still_open = IsWindow(d);
                pld_post(d, IDCANCEL);
            });
        });
        pld_post_command(d, cmd::kPensRemoveColor);
    });
    EXPECT_EQ(asked, L"Are you sure you want to remove the color \"Pen 1\"?");
    EXPECT_TRUE(still_open);
    EXPECT_EQ(set->pens.size(), 2u);
    EXPECT_EQ(history().size(), steps);
    CQB_VemoPen* held = nullptr;
    a->GetPen(&held);
    EXPECT_EQ(held, nullptr);
    CQB_VemoPenSet reread;
    ASSERT_TRUE(reread.LoadFile(path));
    EXPECT_EQ(reread.pens.size(), 2u);
}

TEST_F(PenLineDialogs, AGivenPenIsOneStepUndoneWholeAndShownOnTheSwatch) {
    CQB_VemoPenSet* set = add_set(L"Set", 12);
    CQB_VemoObject* a = add_rect(0);
    CQB_VemoObject* b = add_rect(1);
    CQB_VemoPropertiesSectionUI4Appearance* section = window_->GetFillStrokeSection();
    ASSERT_TRUE(section);
    const std::size_t steps = history().size();
    CQB_VemoPen* third = nullptr;
    int range = -1;
    ui_.run_steps({[&](HWND d) {
        auto* dialog = dynamic_cast<PenDialog*>(CQB_Dialog::FromHandle(d));
        ASSERT_TRUE(dialog);
        // Twelve pens in a list of six whole rows; scrolled one row, y = 30 is the third pen.
        const HWND pens = dialog->Pens().GetHwnd();
        RECT window{}, client{};
        GetWindowRect(pens, &window);
        GetClientRect(pens, &client);
        const int frame = (window.bottom - window.top) - (client.bottom - client.top);
        SetWindowPos(pens, HWND(), 0, 0, client.right, 6 * 24 + frame,
                     SWP_NOMOVE | SWP_NOZORDER);
        dialog->UpdateScrollRange();
        range = dialog->ScrollRange();
        dialog->ScrollBar().SetPos(1);
        dialog->OnScrollBarMoved(1);
        SendMessageW(pens, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 30));
        SendMessageW(pens, WM_LBUTTONUP, 0, MAKELPARAM(20, 30));
        third = dialog->ChosenPen();
        pld_press(d, IDOK);
    }});
    ASSERT_TRUE(section->Editor().OpenPenColorChooser());
    EXPECT_EQ(range, 6);
    ASSERT_EQ(third, set->pens[2].get());
    ASSERT_EQ(history().size(), steps + 1);
    EXPECT_EQ(history().back(), "Stroke pen");
    for (CQB_VemoObject* o : {a, b}) {
        CQB_VemoPen* held = nullptr;
        o->GetPen(&held);
        ASSERT_TRUE(held);
        EXPECT_EQ(held->name.ToStdWString(), L"Pen 2");
    }
    EXPECT_EQ(section->StrokeSwatch().Kind(), 2);
    EXPECT_FALSE(section->StrokeSwatch().IsMixed());
    CQB_Color swatch = section->StrokeSwatch().GetColor();
    EXPECT_EQ(swatch.ToColorRef(), set->pens[2]->color.ToColorRef());
    ASSERT_TRUE(GetGlobalAppearanceStyle().pen);
    EXPECT_EQ(GetGlobalAppearanceStyle().pen->name.ToStdWString(), L"Pen 2");

    window_->OnEditUndo();
    for (CQB_VemoObject* o : {a, b}) {
        CQB_VemoPen* held = nullptr;
        o->GetPen(&held);
        EXPECT_EQ(held, nullptr);
    }
}

TEST_F(PenLineDialogs, AReplacedSetLeavesNoPenChosen) {
    CQB_VemoPenSet* first = add_set(L"First", 12);
    add_set(L"Second", 1);
    PenDialog dialog(pens_, nullptr, nullptr);
    run_dialog(dialog, [&](HWND d) {
        dialog.Pens().SelectPen(first->pens[3].get());
        ASSERT_EQ(dialog.ChosenPen(), first->pens[3].get());
        const HWND list = dialog.SetList().GetHwnd();
        SendMessageW(list, CB_SETCURSEL, 1, 0);
        SendMessageW(d, WM_COMMAND, MAKEWPARAM(PenDialog::kSetList, CBN_SELCHANGE),
                     static_cast<LPARAM>(list.value));
        EXPECT_EQ(dialog.ChosenPen(), nullptr);
        // One pen fits: nothing to scroll.
        EXPECT_EQ(dialog.ScrollRange(), 0);
        // The shown set removed: the list holds none of its pens afterwards.
        ui_.when_active([&, d](HWND box) {
            SendMessageW(box, WM_COMMAND, IDYES, 0);
            ui_.when_idle([&, d] {
                EXPECT_EQ(dialog.Pens().GetPenSet(), first);
                EXPECT_EQ(dialog.ChosenPen(), nullptr);
                pld_post(d, IDCANCEL);
            });
        });
        pld_post_command(d, cmd::kPensRemovePenSet);
    });
    EXPECT_EQ(pens_->sets.size(), 1u);
}

}  // namespace
}  // namespace tarnix::test
