// The Fill and stroke section's changes on a real design with its undo history: each one undoable
// step, a slider drag as one step, refused widths leaving the style alone, and the pattern, pen
// and line style choosers answered by fakes.
#include "ui/panels/properties/fill_stroke_apply.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/fills/gradient.h"
#include "document/fills/line_style.h"
#include "document/fills/pattern_fill.h"
#include "document/fills/pen.h"
#include "document/fills/pen_set.h"
#include "document/objects/appearance_style.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/selection_properties.h"
#include "document/undo/undo_manager.h"
#include "platform/win/window.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "document/undo/undo_action_vemo.h"
#include "formats/project/undo_codec.h"
#include "tests/document/document_support.h"
#include "tests/panels/panel_colors.h"
#include "tests/support/test_resources.h"
#include "ui/panels/properties/fill_stroke_section.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using tarnix::ui::FillStrokeEditor;

// Answers each chooser as the test sets and notes what was opened.
class FakeDialogs : public tarnix::ui::FillStrokeDialogs {
public:
    void RunLineStyleDialog(
        const CQB_VemoLineStyle* style,
        std::function<void(int result, const CQB_VemoLineStyle* edited)> done) override {
        opened.push_back("line style");
        given_style = style;
        done(answer, edited_style);
    }
    void RunGradientDialog(const CQB_VemoGradient*, FillStrokeEditor&) override {
        opened.push_back("gradient");
    }
    void RunPenColorDialog(CQB_VemoPenSetList&, const CQB_VemoPen*,
                           FillStrokeEditor& section) override {
        opened.push_back("pen");
        if (answer == 1 && pen) {
            section.ApplyChosenPen(*pen);
        }
    }
    void RunPatternDialog(CQB_VemoSelectionList&, FillStrokeEditor& section,
                          std::unique_ptr<CQB_UndoAction_Vemo> action) override {
        opened.push_back("pattern");
        section.EndPatternChooser(answer, pattern, std::move(action));
    }

    std::vector<std::string> opened;
    int answer = 0;
    const CQB_VemoLineStyle* given_style = nullptr;
    const CQB_VemoLineStyle* edited_style = nullptr;
    const CQB_VemoPen* pen = nullptr;
    CQB_VemoPatternFill* pattern = nullptr;
};

// The main window's part: a real document with its undo history, calls to redraw counted.
class Workspace : public CQB_VemoAppearanceWorkspace {
public:
    explicit Workspace(CQB_VemoDocument* document) : document_(document) {}
    CQB_VemoDocument* GetCurrentDocument() override { return document_; }
    std::unique_ptr<CQB_UndoAction_Vemo> BeginUndoAction(const CQB_WString& name,
                                                         std::uint32_t flags) override {
        return std::make_unique<CQB_UndoAction_Vemo>(document_, name.c_str(),
                                                     document_->GetUndoManager().GetFolder(),
                                                     static_cast<std::int32_t>(flags));
    }
    void AddUndoAction(std::unique_ptr<CQB_UndoAction_Vemo> action) override {
        document_->GetUndoManager().AddAction(std::move(action));
    }
    void RedrawCanvas(std::uint32_t) override { ++redraws; }
    void RefreshLayersPanel(bool) override {}
    int redraws = 0;

private:
    CQB_VemoDocument* document_;
};

class FillStrokeApply : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        resources_ = std::make_unique<ScopedProgramResources>("canvas");
        ASSERT_TRUE(*resources_) << resources_->error;
        formats::install_undo_codec();
        document_ = std::make_unique<CQB_VemoDocument>();
        document_->pages.push_back(std::make_unique<CQB_VemoPage>(document_.get()));
        document_->current_page = document_->pages.back().get();
        workspace_ = std::make_unique<Workspace>(document_.get());
        GetGlobalAppearanceStyle().Reset();
        tarnix::ui::SetFillStrokeDialogs(&dialogs_);
        host_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 100, HWND(), HMENU(),
                                HINSTANCE(), nullptr);
        ASSERT_TRUE(host_);
        add_button(kFillId, 4);
        add_button(kStrokeId, 44);
        ASSERT_TRUE(fill_.AttachToDialogItem(kFillId, host_, 0));
        ASSERT_TRUE(stroke_.AttachToDialogItem(kStrokeId, host_, 0));
        display_.InitLists();
        editor_ = std::make_unique<FillStrokeEditor>(*workspace_, display_, fill_, stroke_);
        owner_.editor = editor_.get();
    }
    void TearDown() override {
        editor_.reset();
        tarnix::ui::SetFillStrokeDialogs(nullptr);
        GetGlobalAppearanceStyle().Reset();
        FreePenSetLists();
        g_line_style_sets.clear();
        DestroyWindow(host_);
        document_.reset();
        resources_.reset();
        DocumentTest::TearDown();
    }
    static constexpr int kFillId = 1204;
    static constexpr int kStrokeId = 1206;

    void add_button(int id, int x) {
        ASSERT_TRUE(CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_BITMAP, x, 4,
                                    36, 18, host_, HMENU(static_cast<std::uint64_t>(id)),
                                    HINSTANCE(), nullptr));
    }
    CQB_VemoPage& page() { return *document_->current_page; }
    CQB_VemoObject* add_shape(int at) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(at * 192, 0, at * 192 + 96, 96);
        shape->RefreshGeometry(0);
        CQB_VemoObject* raw = shape.get();
        EXPECT_TRUE(page().AddObject(shape.release(), 0, nullptr));
        page().selection.Add(raw, false, true);
        return raw;
    }
    std::size_t steps() const { return document_->GetUndoManager().GetCount(); }
    std::string last_step() const {
        const CQB_UndoManager& manager = document_->GetUndoManager();
        return manager.GetCount()
                   ? manager.GetAction(manager.GetCount() - 1)->name.ToUtf8StdString()
                   : std::string();
    }
    static double fill_alpha(CQB_VemoObject* object) {
        double alpha = -1;
        object->GetFillAlpha(&alpha);
        return alpha;
    }
    static std::uint32_t fill_type(CQB_VemoObject* object) {
        std::uint32_t type = 99;
        object->GetFillType(&type);
        return type;
    }
    tarnix::ui::FillStrokeShown& shown() { return display_.Shown(); }

    // The buttons are made before the section that owns them.
    struct Forward : CQB_VemoSwatchOwner {
        void ShowPatternChooser() override { editor->ShowPatternChooser(); }
        void ShowGradientEditor() override { editor->ShowGradientEditor(); }
        void ShowPenColorChooser() override { editor->ShowPenColorChooser(); }
        FillStrokeEditor* editor = nullptr;
    };

    FakeDialogs dialogs_;
    Forward owner_;
    CQB_VemoControlFillButton4 fill_{&owner_};
    CQB_VemoControlStrokeButton4 stroke_{&owner_};
    tarnix::ui::FillStrokeDisplay display_{fill_, stroke_};
    std::unique_ptr<ScopedProgramResources> resources_;
    std::unique_ptr<CQB_VemoDocument> document_;
    std::unique_ptr<Workspace> workspace_;
    HWND host_ = HWND();
    std::unique_ptr<FillStrokeEditor> editor_;
};

TEST_F(FillStrokeApply, SliderDragIsOneStepAndUndoesToItsStart) {
    CQB_VemoObject* a = add_shape(0);
    CQB_VemoObject* b = add_shape(1);
    // Ten positions while held, then the release at the last one.
    for (int i = 0; i < 10; ++i) {
        shown().fill_opacity = 90 - i * 5;
        editor_->OnFillOpacityChanged(false);
    }
    editor_->OnFillOpacityChanged(true);
    EXPECT_EQ(steps(), 1u);
    EXPECT_EQ(last_step(), "Fill");
    EXPECT_DOUBLE_EQ(fill_alpha(a), 0.45);
    EXPECT_DOUBLE_EQ(fill_alpha(b), 0.45);
    EXPECT_DOUBLE_EQ(GetGlobalAppearanceStyle().fill_alpha, 0.45);

    ASSERT_TRUE(document_->GetUndoManager().Undo());
    EXPECT_DOUBLE_EQ(fill_alpha(a), 1.0);
    ASSERT_TRUE(document_->GetUndoManager().Redo());
    EXPECT_DOUBLE_EQ(fill_alpha(b), 0.45);

    // A typed value is a step of its own; the same value again is none.
    shown().stroke_opacity = 30;
    editor_->OnStrokeOpacityChanged();
    editor_->OnStrokeOpacityChanged();
    EXPECT_EQ(steps(), 2u);
    EXPECT_EQ(last_step(), "Stroke");
    double alpha = 0;
    a->GetStrokeAlpha(&alpha);
    EXPECT_DOUBLE_EQ(alpha, 0.3);
}

TEST_F(FillStrokeApply, RefusedWidthChangesNothingAndKeepsTheStyle) {
    CQB_VemoObject* a = add_shape(0);
    for (const wchar_t* text : {L"0", L"-1", L"x", L""}) {
        shown().width_text = text;
        editor_->OnWidthChanged();
    }
    EXPECT_EQ(steps(), 0u);
    EXPECT_DOUBLE_EQ(GetGlobalAppearanceStyle().stroke_width, 1.0);
    double width = 0;
    a->GetStrokeWidth(&width);
    EXPECT_DOUBLE_EQ(width, 1.0);

    shown().width_text = L"2.5";
    editor_->OnWidthChanged();
    EXPECT_EQ(steps(), 1u);
    EXPECT_EQ(last_step(), "Stroke");
    a->GetStrokeWidth(&width);
    EXPECT_DOUBLE_EQ(width, 2.5);
    EXPECT_DOUBLE_EQ(GetGlobalAppearanceStyle().stroke_width, 2.5);
}

// A refused width or miter shows the selection's value again, as Position and size does.
TEST_F(FillStrokeApply, ARefusedWidthOrMiterShowsTheSelectionsValueAgain) {
    CQB_VemoObject* a = add_shape(0);
    a->SetStrokeWidth(1.5);
    a->SetStrokeMiter(4);
    struct Case {
        bool miter;
        const wchar_t* typed;
        const wchar_t* shown;
    };
    const Case cases[] = {{false, L"0", L"1.50"},  {false, L"abc", L"1.50"},
                          {false, L"-2", L"1.50"}, {false, L"", L"1.50"},
                          {true, L"abc", L"4.0"},  {true, L"-1", L"4.0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(CQB_WString(c.typed).ToUtf8StdString());
        if (c.miter) {
            shown().miter_text = c.typed;
            editor_->OnMiterChanged();
            EXPECT_EQ(shown().miter_text, c.shown);
        } else {
            shown().width_text = c.typed;
            editor_->OnWidthChanged();
            EXPECT_EQ(shown().width_text, c.shown);
        }
    }
    EXPECT_EQ(steps(), 0u);
}

TEST_F(FillStrokeApply, CapsAndJoinsCheckOneButtonAndStepOnlyOnChange) {
    CQB_VemoObject* a = add_shape(0);
    editor_->OnCapChosen(1412);
    editor_->OnCapChosen(1412);
    EXPECT_EQ(steps(), 1u);
    EXPECT_EQ(shown().caps, (std::array<bool, 3>{false, true, false}));
    std::uint32_t value = 0;
    a->GetStrokeCap(&value);
    EXPECT_EQ(value, 1u);

    editor_->OnJoinChosen(1918);
    EXPECT_EQ(steps(), 2u);
    EXPECT_EQ(shown().joins, (std::array<bool, 3>{false, false, true}));
    EXPECT_FALSE(shown().miter_enabled);
    EXPECT_EQ(GetGlobalAppearanceStyle().stroke_join, 2);

    // The colour the swatch's picker left, as a fill colour step.
    fill_.SetColor(rgb(0, 200, 0), false);
    editor_->OnFillColorPicked();
    EXPECT_EQ(last_step(), "Fill color");
    CQB_Color colour;
    a->GetFillColor(&colour);
    EXPECT_EQ(colour.ToColorRef(), RGB(0, 200, 0));
}

TEST_F(FillStrokeApply, CancelledPatternChooserRestoresThePreviousType) {
    CQB_VemoObject* a = add_shape(0);
    add_shape(1);
    display_.Refresh(&page(), nullptr);
    ASSERT_EQ(shown().fill_type, 1);

    shown().fill_type = 2;
    editor_->OnFillTypeChosen();
    EXPECT_EQ(dialogs_.opened, std::vector<std::string>{"pattern"});
    EXPECT_EQ(steps(), 0u);
    EXPECT_EQ(fill_type(a), 1u);
    EXPECT_EQ(shown().fill_type, 1);
    EXPECT_EQ(fill_.Kind(), 1);
    EXPECT_EQ(GetGlobalAppearanceStyle().fill_type, 1);
}

TEST_F(FillStrokeApply, ChosenPatternIsOneFillStep) {
    CQB_VemoObject* a = add_shape(0);
    CQB_VemoPatternFill pattern;
    dialogs_.answer = 1;
    dialogs_.pattern = &pattern;
    shown().fill_type = 2;
    editor_->OnFillTypeChosen();
    EXPECT_EQ(steps(), 1u);
    EXPECT_EQ(last_step(), "Fill");
    EXPECT_EQ(fill_type(a), 2u);
    EXPECT_EQ(shown().fill_type, 2);
    EXPECT_EQ(GetGlobalAppearanceStyle().fill_type, 2);
}

TEST_F(FillStrokeApply, GradientForObjectsWithoutOneSpansTheSelection) {
    CQB_VemoObject* a = add_shape(0);
    CQB_VemoObject* b = add_shape(1);
    shown().fill_type = 3;
    editor_->OnFillTypeChosen();
    EXPECT_EQ(steps(), 1u);
    EXPECT_EQ(last_step(), "Fill");
    CQB_VemoGradient* ga = nullptr;
    CQB_VemoGradient* gb = nullptr;
    ASSERT_EQ(a->GetGradient(&ga), 0);
    ASSERT_EQ(b->GetGradient(&gb), 0);
    ASSERT_TRUE(ga && gb);
    // One placement over both, not one per object.
    EXPECT_DOUBLE_EQ(ga->start.x, gb->start.x);
    EXPECT_DOUBLE_EQ(ga->end.x, gb->end.x);
    CQB_VemoSelectionList::Box box;
    page().selection.GetBounds(&box, false);
    EXPECT_NEAR(ga->end.x - ga->start.x, box.x2 - box.x1, 1e-6);
    EXPECT_EQ(fill_.Kind(), 3);
    ASSERT_TRUE(GetGlobalAppearanceStyle().gradient);
}

TEST_F(FillStrokeApply, MarkerAppliesNothingAndDisablesTheSwatch) {
    CQB_VemoObject* a = add_shape(0);
    CQB_VemoObject* b = add_shape(1);
    b->SetFillType(kFillNone);
    display_.Refresh(&page(), nullptr);
    ASSERT_EQ(shown().fill_type, 4);
    GetGlobalAppearanceStyle().fill_type = 1;
    editor_->OnFillTypeChosen();
    EXPECT_EQ(steps(), 0u);
    EXPECT_EQ(fill_type(a), 1u);
    EXPECT_EQ(fill_type(b), 0u);
    EXPECT_FALSE(shown().fill_swatch_enabled);
    EXPECT_EQ(shown().fill_types.size(), 5u);
    EXPECT_EQ(GetGlobalAppearanceStyle().fill_type, 1);
}

TEST_F(FillStrokeApply, PenColorShowsTheFreeSetsClosestPen) {
    CQB_VemoPenSetList* list = CreatePenSetList();
    ASSERT_TRUE(list);
    auto set = std::make_unique<CQB_VemoPenSet>();
    for (auto [colour, name] : {std::pair{rgb(255, 0, 0), L"Red"}, {rgb(0, 0, 255), L"Blue"}}) {
        auto pen = std::make_unique<CQB_VemoPen>();
        pen->color = colour;
        pen->name = CQB_WString(name);
        set->AddPen(std::move(pen));
    }
    list->default_set = set.get();
    list->sets.push_back(std::move(set));

    CQB_VemoObject* a = add_shape(0);
    a->SetStrokeColor(rgb(20, 20, 230));
    shown().stroke_type = 2;
    editor_->OnStrokeTypeChosen();
    EXPECT_EQ(steps(), 1u);
    EXPECT_EQ(last_step(), "Stroke");
    EXPECT_EQ(stroke_.Kind(), 2);
    ASSERT_TRUE(GetGlobalAppearanceStyle().pen);
    EXPECT_EQ(GetGlobalAppearanceStyle().pen->name.ToUtf8StdString(), "Blue");

    // The swatch's chooser hands back a pen: one more step.
    dialogs_.answer = 1;
    dialogs_.pen = list->default_set->pens[0].get();
    editor_->ShowPenColorChooser();
    EXPECT_EQ(dialogs_.opened, std::vector<std::string>{"pen"});
    EXPECT_EQ(steps(), 2u);
    EXPECT_EQ(GetGlobalAppearanceStyle().pen->name.ToUtf8StdString(), "Red");
}

TEST_F(FillStrokeApply, EditedLineStyleIsAppliedAndSelected) {
    auto styles = std::make_unique<CQB_VemoLineStyleSet>();
    for (int i = 0; i < 3; ++i) {
        auto style = std::make_unique<CQB_VemoLineStyle>();
        style->lengths[0] = style->lengths[1] = 1.0 + i;
        style->count = 2;
        styles->styles.push_back(std::move(style));
    }
    const CQB_VemoLineStyle* edited = styles->styles[2].get();
    g_line_style_sets.push_back(std::move(styles));
    CQB_VemoObject* a = add_shape(0);

    shown().line_style = 1;
    dialogs_.answer = 1;
    dialogs_.edited_style = edited;
    editor_->OnEditLineStyle();
    EXPECT_EQ(dialogs_.given_style, g_line_style_sets[0]->styles[1].get());
    EXPECT_EQ(shown().line_style, 2);
    EXPECT_EQ(steps(), 1u);
    EXPECT_EQ(last_step(), "Line style");
    page().selection.Clear();
    page().selection.Add(a, false, true);
    EXPECT_EQ(tarnix::document::GetCommonLineStyle(page().selection), edited);

    // Cancelled: nothing.
    dialogs_.answer = 0;
    shown().line_style = 0;
    editor_->OnEditLineStyle();
    EXPECT_EQ(steps(), 1u);
}

}  // namespace
}  // namespace tarnix::test
