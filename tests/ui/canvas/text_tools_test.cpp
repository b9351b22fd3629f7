// The text tools through the canvas harness with real pointer, key and input-method input and a
// pinned font: the caret point, typing, entering texts of other layouts, the glyph selection,
// the caret keys and deletion, copying characters, the lent selection tool, text on a path and
// the purge of empty texts.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/system/clipboard.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/appearance_style.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/copy_list.h"
#include "document/page/page.h"
#include "document/text/font.h"
#include "document/text/glyph.h"
#include "document/text/text_defaults.h"
#include "document/text/text_object.h"
#include "formats/project/plyx.h"
#include "geometry/path/path_list.h"
#include "platform/win/input.h"
#include "platform/win/win_defs.h"
#include "tests/document/text_support.h"
#include "tests/support/ui/canvas_harness.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/canvas/canvas_tool_fixture.h"
#include "tests/ui/inch_units.h"
#include "ui/canvas/tools/text_tools.h"

namespace tarnix::test {
namespace {

using ::win::POINT;
using Names = std::vector<std::string>;

constexpr double kSize = 0.5;
constexpr int kStraight = 2;
constexpr int kVertical = 3;
constexpr int kOnPath = 4;
constexpr int kArch = 29;

class TextTools : public CanvasToolTest {
protected:
    void SetUp() override {
        CanvasToolTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        CQB_VemoGlyphAttributes& current = CurrentGlyphAttributes();
        saved_size_ = current.size;
        ASSERT_TRUE(current.font.CreateFromFile(CQB_FilePath(text_test::kDejaVuSans)));
        current.size = kSize;
        g_pending_font_choice = false;
        workspace().canvas = &canvas();
        workspace().switch_tools = true;
        harness_->focus();
    }
    void TearDown() override {
        CQB_VemoGlyphAttributes& current = CurrentGlyphAttributes();
        CQB_VemoFont none;
        current.font.Assign(none);
        current.size = saved_size_;
        CanvasToolTest::TearDown();
    }
    // The pointer at which the tool sees (x, y) inches: the canvas adds the text cursor's hot
    // spot to what the pointer gives.
    POINT client(double x, double y) {
        double px = 0;
        double py = 0;
        canvas().DocumentToClient(x, y, &px, &py);
        return POINT{static_cast<int>(std::lround(px)) - canvas().cursorOffset.x,
                     static_cast<int>(std::lround(py)) - canvas().cursorOffset.y};
    }
    void choose(int tool_id) {
        canvas().SetTool(tool_id, true);
        workspace().document().tool_data.tool_kind = tool_id;
    }
    void click(double x, double y) {
        harness_->advance(2000);
        harness_->press(client(x, y));
        harness_->release(client(x, y));
    }
    // The straight tool's text typed at (x, y) inches.
    CQB_VemoObjectGroupText* typed(const std::wstring& text, double x = 2, double y = 3,
                                   int tool = kStraight) {
        choose(tool);
        click(x, y);
        harness_->type(text);
        return selected_text();
    }
    CQB_VemoObjectGroupText* selected_text() { return AsText(page().selection.GetSingleText()); }
    // The centre of glyph `i`'s box, with `side` -1 or 1 a quarter of its width left or right.
    std::pair<double, double> glyph_point(const CQB_VemoObjectGroupText& text, int i,
                                          int side = 0) {
        const auto& box = text.GlyphAt(i)->GetHighlightBox()->bounds;
        const double x = (box.x1 + box.x2) / 2 + side * (box.x2 - box.x1) / 4;
        return {x / kInchUnits, (box.y1 + box.y2) / 2 / kInchUnits};
    }
    static std::wstring string_of(const CQB_VemoObjectGroupText& text) {
        CQB_WString out;
        text.GetString(out, 1000, false);
        return out.c_str();
    }
    std::vector<CQB_VemoObjectGroupText*> texts() {
        std::vector<CQB_VemoObjectGroupText*> found;
        collect_texts(page().GetRoot(), found);
        return found;
    }
    static void add_outline(CQB_VemoObject& shape, double x1, double y1, double x2, double y2) {
        shape.path_list.MoveTo(x1 * kInchUnits, y1 * kInchUnits, 0);
        shape.path_list.LineTo(x2 * kInchUnits, y2 * kInchUnits);
        shape.path_list.FinishOpenSubPath(0);
        shape.path_list.UpdateBounds();
        shape.UpdateBounds();
    }
    static void collect_texts(CQB_VemoObject* object, std::vector<CQB_VemoObjectGroupText*>& out) {
        for (const auto& child : object->children) {
            if (auto* text = AsText(child.get())) {
                out.push_back(text);
            } else {
                collect_texts(child.get(), out);
            }
        }
    }
    // An open line (two points) or a two-outline shape on the layer, in inches.
    CQB_VemoObject* add_line(double x1, double y1, double x2, double y2) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        add_outline(*shape, x1, y1, x2, y2);
        CQB_VemoObject* raw = shape.get();
        workspace().layer().AdoptChild(std::move(shape));
        return raw;
    }

    double saved_size_ = 1.0;
};

TEST_F(TextTools, StraightToolClickThenTypingMakesOneTextAtTheClickPoint) {
    choose(kStraight);
    click(2, 3);
    EXPECT_DOUBLE_EQ(workspace().document().textOrigin.x, 2);
    EXPECT_DOUBLE_EQ(workspace().document().textOrigin.y, 3);
    EXPECT_DOUBLE_EQ(workspace().document().textCaret.x, 2);
    // The caret is vertical, the text size high, standing on the click point.
    EXPECT_DOUBLE_EQ(canvas().caretLine[0], 2 * kInchUnits);
    EXPECT_DOUBLE_EQ(canvas().caretLine[2], 2 * kInchUnits);
    EXPECT_DOUBLE_EQ(canvas().caretLine[1] - canvas().caretLine[3], kSize * kInchUnits);
    EXPECT_EQ(canvas().caretBlinking, 1);

    harness_->type(L"abc");
    const std::vector<CQB_VemoObjectGroupText*> all = texts();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->layoutKind, CQB_VemoObjectGroupText::kPlain);
    EXPECT_EQ(string_of(*all[0]), L"abc");
    EXPECT_NEAR(all[0]->transform.m[6], 2 * kInchUnits, 1e-6);
    EXPECT_NEAR(all[0]->transform.m[7], 3 * kInchUnits, 1e-6);
    EXPECT_EQ(workspace().history(), (Names{"Add text", "Add text", "Add text"}));
    EXPECT_EQ(workspace().count("AddGlyph 97 2"), 1);
    EXPECT_EQ(workspace().count("AddGlyph 99 2"), 1);
}

TEST_F(TextTools, VerticalToolCaretIsAHorizontalBarOfTheTextSize) {
    choose(kVertical);
    click(4, 4);
    EXPECT_DOUBLE_EQ(canvas().caretLine[0], 4 * kInchUnits - kInchUnits / 2 * kSize);
    EXPECT_DOUBLE_EQ(canvas().caretLine[2], 4 * kInchUnits + kInchUnits / 2 * kSize);
    EXPECT_DOUBLE_EQ(canvas().caretLine[1], 4 * kInchUnits);
    EXPECT_DOUBLE_EQ(canvas().caretLine[3], 4 * kInchUnits);
}

TEST_F(TextTools, StraightToolOnAnArchedTextSwitchesToTheArchToolAndPlacesTheCaret) {
    CQB_VemoObjectGroupText* arch = typed(L"Arc", 4, 3, kArch);
    ASSERT_NE(arch, nullptr);
    ASSERT_EQ(arch->layoutKind, CQB_VemoObjectGroupText::kArch);
    // Elsewhere first, so that the arched text is not the edited one.
    choose(kStraight);
    click(1, 5);
    ASSERT_EQ(selected_text(), nullptr);
    workspace().calls.clear();
    const auto [x, y] = glyph_point(*arch, 1);
    harness_->advance(2000);
    harness_->press(client(x, y));
    EXPECT_TRUE(workspace().called("SelectTool 29"));
    EXPECT_EQ(canvas().activeToolId, kArch);
    EXPECT_EQ(selected_text(), arch);
    // Beside the clicked glyph: the turned boxes of neighbours overlap on an arc.
    EXPECT_TRUE(arch->selectionCaret == 1 || arch->selectionCaret == 2) << arch->selectionCaret;
    EXPECT_EQ(arch->selectionActive, 1);
    EXPECT_EQ(canvas().captureMode, 12);
    harness_->release(client(x, y));
    EXPECT_EQ(canvas().captureMode, 0);
}

TEST_F(TextTools, EnterInTheArchedAndVerticalToolsPassesALineBreakAsStraightText) {
    for (int tool : {kArch, kVertical}) {
        choose(tool);
        click(3, 3);
        workspace().calls.clear();
        harness_->key_down(::win::VK_RETURN);
        harness_->key_up(::win::VK_RETURN);
        EXPECT_EQ(workspace().count("AddGlyph 10 2"), 1) << tool;
        EXPECT_EQ(workspace().count("AddGlyph 13 " + std::to_string(tool)), 0) << tool;
    }
}

TEST_F(TextTools, CtrlWithShiftOrAltLendsTheSelectionToolUntilAKeyIsReleased) {
    struct Case {
        std::vector<int> keys;
        bool lent;
    };
    const Case cases[] = {
        {{::win::VK_CONTROL, ::win::VK_SHIFT}, true},
        {{::win::VK_CONTROL, ::win::VK_MENU}, true},
        {{::win::VK_CONTROL}, false},
        {{::win::VK_SHIFT}, false},
    };
    for (const Case& c : cases) {
        choose(kStraight);
        for (int key : c.keys) {
            harness_->key_down(key);
        }
        EXPECT_EQ(canvas().activeToolId, c.lent ? 0 : kStraight) << c.keys.size();
        EXPECT_EQ(canvas().toolStack.size(), c.lent ? 2u : 1u);
        for (auto it = c.keys.rbegin(); it != c.keys.rend(); ++it) {
            harness_->key_up(*it);
        }
        EXPECT_EQ(canvas().activeToolId, kStraight);
        EXPECT_EQ(workspace().document().tool_data.tool_kind, kStraight);
    }
}

TEST_F(TextTools, DoubleClickSelectsAllGlyphsAndCopyPutsTheStringAsText) {
    CQB_VemoObjectGroupText* text = typed(L"Copy");
    ASSERT_NE(text, nullptr);
    const auto [x, y] = glyph_point(*text, 1);
    harness_->double_click(client(x, y));
    int start = -1, end = -1;
    text->GetSelectionRange(&start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 4);
    workspace().OnCommand(57634, nullptr);
    CQB_WString copied;
    ASSERT_TRUE(workspace().GetClipboard()->GetText(copied, workspace().GetWindowHandle()));
    EXPECT_STREQ(copied.c_str(), L"Copy");
    EXPECT_TRUE(workspace().GetClipboardList().copies.empty()) << "no objects were copied";
}

TEST_F(TextTools, TextOnPathRefusesGroupedAndCompoundPaths) {
    struct Case {
        const char* name;
        bool grouped;
    };
    for (const Case& c : {Case{"grouped", true}, Case{"compound", false}}) {
        workspace().layer().RemoveAllChildren(true);
        page().selection.Clear();
        CQB_VemoObject* line = add_line(1, 5, 5, 5);
        if (c.grouped) {
            add_line(1, 6, 5, 6);
            page().selection.Clear();
            for (const auto& child : workspace().layer().children) {
                page().selection.Add(child.get(), false, false);
            }
            ASSERT_TRUE(page().GroupSelection());
            page().selection.Clear();
        } else {
            add_outline(*line, 1, 6, 5, 6);
        }
        const std::size_t history = workspace().history().size();
        choose(kOnPath);
        std::wstring caption;
        std::wstring message;
        harness_->ui().when_active([&](::win::HWND box) {
            caption = window_text(box);
            message = message_box_text(box);
            harness_->ui().key(::win::VK_RETURN);
        });
        click(3, 5);
        EXPECT_EQ(caption, L"Text on path") << c.name;
        EXPECT_EQ(message,
                  L"Cannot create text for chosen path. Please choose an ungrouped single line "
                  L"path to add text to.")
            << c.name;
        EXPECT_EQ(workspace().history().size(), history) << c.name;
        EXPECT_TRUE(texts().empty()) << c.name;
    }
}

TEST_F(TextTools, TextOnPathMakesAnEmptyTextGroupStartingAtTheNearestPoint) {
    CQB_VemoObject* line = add_line(1, 5, 5, 5);
    choose(kOnPath);
    click(3, 5.02);
    EXPECT_EQ(workspace().history(), (Names{"Text on path"}));
    ASSERT_EQ(page().selection.objects.size(), 1u);
    CQB_VemoObject* group = page().selection.objects[0];
    EXPECT_EQ(group->kind, kKindTextOnPath);
    EXPECT_STREQ(group->name.c_str(), L"<Text Path>");
    ASSERT_EQ(group->children.size(), 2u);
    auto* text = AsText(group->children[0].get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetGlyphCount(), 0);
    EXPECT_EQ(group->children[1].get(), line);
    EXPECT_NEAR(workspace().document().textOrigin.x, 3, 0.02);
    EXPECT_NEAR(workspace().document().textOrigin.y, 5, 1e-6);
    EXPECT_NEAR(text->GetStartLength(), 2 * kInchUnits, 2);

    // Typing fills the new text along the path.
    harness_->type(L"ab");
    EXPECT_EQ(string_of(*text), L"ab");
    EXPECT_EQ(workspace().count("AddGlyph 97 4"), 1);
}

TEST_F(TextTools, AnotherToolDeletesTheEmptySelectedTextAsOneStep) {
    CQB_VemoObjectGroupText* text = typed(L"a");
    ASSERT_NE(text, nullptr);
    harness_->key_down(::win::VK_BACK);
    harness_->key_up(::win::VK_BACK);
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0]->GetGlyphCount(), 0);
    canvas().SetTool(0, true);
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(workspace().history(), (Names{"Add text", "Delete text", "Delete text"}));
}

// An empty text on a path gives its path back when editing ends, whether another tool takes
// over or the straight tool's press purges empty texts; deleting the text used to take the
// path with it. Undo brings the pair back and redo the lone path.
TEST_F(TextTools, AnEmptyTextOnAPathGivesItsPathBack) {
    for (const bool purge_by_press : {false, true}) {
        const std::string name = purge_by_press ? "straight press" : "another tool";
        page().selection.Clear();
        workspace().layer().RemoveAllChildren(true);
        std::erase_if(page().GetRoot()->children,
                      [](const auto& child) { return child->kind != kKindLayer; });
        add_line(1, 7, 5, 7);
        CQB_VemoObject* line = add_line(1, 5, 5, 5);
        const std::uint32_t line_id = line->GetId();
        choose(kOnPath);
        click(3, 5.02);
        ASSERT_EQ(page().selection.objects.size(), 1u) << name;
        ASSERT_EQ(page().selection.objects[0]->kind, kKindTextOnPath) << name;
        const std::size_t steps = workspace().history().size();
        if (purge_by_press) {
            // Nothing selected: leaving the tool purges nothing, the press does.
            page().selection.Clear();
            choose(kStraight);
            click(3, 2);
        } else {
            canvas().SetTool(0, true);
        }
        // The guide stands where the pair stood (the pair went to the page, not the layer).
        auto kinds = [&] {
            std::vector<std::uint32_t> found;
            std::function<void(const CQB_VemoObject&)> walk = [&](const CQB_VemoObject& o) {
                for (const auto& child : o.children) {
                    if (child->kind != kKindLayer) {
                        found.push_back(child->kind);
                    }
                    if (child->kind == kKindLayer) {
                        walk(*child);
                    }
                }
            };
            walk(*page().GetRoot());
            std::sort(found.begin(), found.end());
            return found;
        };
        const std::vector<std::uint32_t> shapes{kKindShape, kKindShape};
        EXPECT_EQ(kinds(), shapes) << name;
        EXPECT_TRUE(texts().empty()) << name;
        CQB_VemoObject* back = CQB_VemoObject::FindObjectById(page().GetRoot(), line_id);
        ASSERT_NE(back, nullptr) << name;
        EXPECT_EQ(back->kind, kKindShape) << name;
        EXPECT_EQ(back->path_list.subPaths.size(), 1u) << name;
        EXPECT_NEAR(back->bounds.x1, 1 * kInchUnits, 1e-6) << name;
        EXPECT_NEAR(back->bounds.x2, 5 * kInchUnits, 1e-6) << name;
        ASSERT_GT(workspace().history().size(), steps) << name;
        EXPECT_EQ(workspace().history().back(), "Delete text") << name;

        ASSERT_TRUE(workspace().document().GetUndoManager().Undo()) << name;
        EXPECT_EQ(kinds(), (std::vector<std::uint32_t>{kKindShape, kKindTextOnPath})) << name;
        EXPECT_EQ(texts().size(), 1u) << name;
        ASSERT_TRUE(workspace().document().GetUndoManager().Redo()) << name;
        EXPECT_EQ(kinds(), shapes) << name;
        EXPECT_TRUE(texts().empty()) << name;
    }
}

// Typing where the user cannot see it would look like nothing happened: a new text's
// insertion point off the canvas moves to the canvas's visible quarter point first. A glyph
// object given to AddGlyphOfObject types its character at the caret.
TEST_F(TextTools, AnOffScreenInsertionPointMovesIntoViewAndAGlyphObjectTypesItsCharacter) {
    choose(kStraight);
    double qx = 0;
    double qy = 0;
    canvas().GetVisibleQuarterPoint(&qx, &qy);
    ASSERT_TRUE(canvas().IsPointVisible(qx, qy));
    workspace().document().SetTextInsertionPoint(300, 300);
    ASSERT_FALSE(canvas().IsPointVisible(300, 300));
    page().selection.Clear();
    ASSERT_TRUE(workspace().AddGlyph(U'A', kStraight));
    double x = 0;
    double y = 0;
    workspace().document().GetTextInsertionPoint(&x, &y);
    EXPECT_DOUBLE_EQ(x, qx);
    EXPECT_DOUBLE_EQ(y, qy);
    CQB_VemoObjectGroupText* text = selected_text();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(
        canvas().IsPointVisible(text->bounds.x1 / kInchUnits, text->bounds.y2 / kInchUnits));

    workspace().AddGlyphOfObject(text->GlyphAt(0));
    EXPECT_EQ(string_of(*text), L"AA");
    EXPECT_EQ(workspace().history(), (Names{"Add text", "Add text"}));
}

// Every typed glyph is painted with the text's fill, also once the project is read back.
TEST_F(TextTools, EveryTypedGlyphTakesTheTextsFill) {
    CQB_VemoObjectGroupText* text = typed(L"Road");
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->GetGlyphCount(), 4);
    CQB_VemoAppearanceStyle& style = GetGlobalAppearanceStyle();
    const std::uint32_t fill = style.fill_color.ToColorRef();
    EXPECT_EQ(text->fill_color.ToColorRef(), fill);
    for (int i = 0; i < 4; ++i) {
        CQB_VemoObjectGlyph& glyph = *text->GlyphAt(i);
        EXPECT_EQ(glyph.fill_color.ToColorRef(), fill) << i;
        EXPECT_EQ(glyph.fill_type, static_cast<std::uint32_t>(style.fill_type)) << i;
        EXPECT_DOUBLE_EQ(glyph.fill_alpha, style.fill_alpha) << i;
        EXPECT_EQ(glyph.stroke_color.ToColorRef(), style.stroke_color.ToColorRef()) << i;
        EXPECT_EQ(glyph.stroke_type, static_cast<std::uint32_t>(style.stroke_type)) << i;
    }

    const CQB_FilePath path(CQB_WString(temp_.at("road.tx5").c_str()).c_str());
    CQB_VemoPlyxWriter writer;
    ASSERT_TRUE(writer.Save(path, &workspace().document(), 0));
    CQB_VemoDocument reread;
    CQB_VemoPlyxReader reader;
    ASSERT_TRUE(reader.Load(path, &reread, 0));
    ASSERT_NE(reread.current_page, nullptr);
    std::vector<CQB_VemoObjectGroupText*> found;
    collect_texts(reread.current_page->GetRoot(), found);
    ASSERT_EQ(found.size(), 1u);
    ASSERT_EQ(found[0]->GetGlyphCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(found[0]->GlyphAt(i)->fill_color.ToColorRef(), fill) << i;
    }
}

// The style for new objects set otherwise: every glyph takes it, its type and opacity too.
TEST_F(TextTools, EveryTypedGlyphTakesAChangedStyleForNewObjects) {
    struct Case {
        std::int32_t fill_type;
        double alpha;
    };
    CQB_VemoAppearanceStyle& style = GetGlobalAppearanceStyle();
    const CQB_Color saved_colour = style.fill_color;
    const std::int32_t saved_type = style.fill_type;
    const double saved_alpha = style.fill_alpha;
    const Case cases[] = {{kFillNone, 1.0}, {kFillColor, 0.5}};
    double x = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill_type);
        style.fill_color = CQB_Color::FromColorRef(0x0000FF);
        style.fill_type = c.fill_type;
        style.fill_alpha = c.alpha;
        page().selection.Clear();
        CQB_VemoObjectGroupText* text = typed(L"Ab c", x, 3);
        x += 4;
        ASSERT_NE(text, nullptr);
        ASSERT_EQ(text->GetGlyphCount(), 4);
        for (int i = 0; i < 4; ++i) {
            CQB_VemoObjectGlyph& glyph = *text->GlyphAt(i);
            EXPECT_EQ(glyph.fill_color.ToColorRef(), 0x0000FFu) << i;
            EXPECT_EQ(glyph.fill_type, static_cast<std::uint32_t>(c.fill_type)) << i;
            EXPECT_DOUBLE_EQ(glyph.fill_alpha, c.alpha) << i;
        }
    }
    style.fill_color = saved_colour;
    style.fill_type = saved_type;
    style.fill_alpha = saved_alpha;
}

TEST_F(TextTools, BackspaceAndDeleteRemoveOneCharacterEachAsOneStep) {
    struct Case {
        std::vector<int> keys;
        const wchar_t* left;
    };
    const Case cases[] = {
        {{::win::VK_BACK}, L"ab"},
        {{::win::VK_LEFT, ::win::VK_LEFT, ::win::VK_LEFT, ::win::VK_DELETE}, L"bc"},
        {{::win::VK_LEFT, ::win::VK_BACK}, L"ac"},
    };
    for (const Case& c : cases) {
        workspace().layer().RemoveAllChildren(true);
        page().selection.Clear();
        CQB_VemoObjectGroupText* text = typed(L"abc");
        ASSERT_NE(text, nullptr);
        const std::size_t before = workspace().history().size();
        for (int key : c.keys) {
            harness_->key_down(key);
            harness_->key_up(key);
        }
        EXPECT_EQ(string_of(*text), c.left);
        const Names history = workspace().history();
        ASSERT_EQ(history.size(), before + 1) << "one step";
        EXPECT_EQ(history.back(), "Delete text");
    }
}

TEST_F(TextTools, DeleteWithoutATextDeletesNoObject) {
    add_line(1, 1, 2, 2);
    page().selection.Add(workspace().layer().children[0].get(), false, false);
    choose(kStraight);
    harness_->key_down(::win::VK_DELETE);
    harness_->key_up(::win::VK_DELETE);
    EXPECT_EQ(workspace().layer().children.size(), 1u);
    EXPECT_TRUE(workspace().history().empty());
}

TEST_F(TextTools, DragAcrossTwoGlyphsSelectsThem) {
    CQB_VemoObjectGroupText* text = typed(L"abcd");
    ASSERT_NE(text, nullptr);
    const auto [x0, y0] = glyph_point(*text, 1, -1);
    const auto [x1, y1] = glyph_point(*text, 2, 1);
    harness_->advance(2000);
    harness_->press(client(x0, y0));
    harness_->move(client((x0 + x1) / 2, y0));
    harness_->move(client(x1, y1));
    harness_->release(client(x1, y1));
    int start = -1, end = -1;
    text->GetSelectionRange(&start, &end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
    // The caret ends where the drag ended, the anchor where it began.
    EXPECT_EQ(text->selectionAnchor, 1);
    EXPECT_EQ(text->selectionCaret, 3);
    CQB_WString selected;
    text->GetSelectedString(selected);
    EXPECT_STREQ(selected.c_str(), L"bc");
}

TEST_F(TextTools, ControlCharactersMakeNoGlyph) {
    choose(kStraight);
    click(2, 3);
    for (const wchar_t* typed : {L"\t", L"\x1b", L"\x7f", L"\x85"}) {
        platform::inject_text(typed);
        harness_->pump();
    }
    EXPECT_TRUE(texts().empty());
    EXPECT_TRUE(workspace().history().empty());
    EXPECT_EQ(workspace().count("AddGlyph 9 2") + workspace().count("AddGlyph 27 2") +
                  workspace().count("AddGlyph 127 2"),
              0);
}

TEST_F(TextTools, ComposedCharacterFromTheInputMethodIsOneGlyph) {
    choose(kStraight);
    click(2, 3);
    platform::inject_text(L"\u00e9");
    harness_->pump();
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(string_of(*texts()[0]), L"\u00e9");
    EXPECT_EQ(workspace().history(), (Names{"Add text"}));
}

TEST_F(TextTools, TypesGlyphKeepsPrintableCharactersAndTheLineBreak) {
    struct Case {
        std::uint32_t character;
        bool glyph;
    };
    const Case cases[] = {{'a', true},  {' ', true}, {10, true},    {0xE9, true},
                          {9, false},   {27, false}, {127, false},  {0x9F, false},
                          {0xA0, true}, {0, false},  {0x4E2D, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(CQB_VemoToolUI_Text::TypesGlyph(c.character), c.glyph) << c.character;
    }
}

}  // namespace
}  // namespace tarnix::test
