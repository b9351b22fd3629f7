// Undo items of text and pen drawing: the point-list text, the glyph, edit-text, arch and
// pen-drawing records, and a sequence of edits undone and redone step by step.
#include <cmath>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "document/page/selection_properties.h"
#include "document/text/arched_text.h"
#include "document/text/font_cache.h"
#include "document/text/font_face_cache.h"
#include "document/text/glyph.h"
#include "document/text/path_text.h"
#include "document/text/text_object.h"
#include "document/undo/draw_undo_items.h"
#include "document/undo/text_undo_items.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "tests/document/text_support.h"
#include "tests/formats/project/object_support.h"
#include "tests/formats/project/undo_support.h"

namespace tarnix::test {
namespace {

using document::ParsePointList;
using document::WritePointList;

std::unique_ptr<CQB_VemoPathNode> node_at(double x, double y, std::int32_t kind, int tag) {
    auto node = geometry::make_node(x, y, kind);
    node->joinType = tag;
    return node;
}

std::string points_of(const CQB_VemoSubPath* sub_path) {
    std::string out;
    WritePointList(sub_path, out);
    return out;
}

TEST(PointList, WritesLinesAndCubicsWithTheirTags) {
    CQB_VemoSubPath s;
    s.AppendNode(node_at(10, 20, kNodePoint, 0));
    s.AppendNode(node_at(30, 20, kNodePoint, 1));
    s.AppendCubicNodes(node_at(35, 20, kNodeControl, 0), node_at(45, 30, kNodeControl, 0),
                       node_at(50, 40, kNodePoint, 2));
    EXPECT_EQ(points_of(&s), "Mp:10,20 Lc:30,20 Cs:35,20,45,30,50,40 ;");
    s.closed = 1;
    EXPECT_EQ(points_of(&s), "Mp:10,20 Lc:30,20 Cs:35,20,45,30,50,40 Z;");

    CQB_VemoSubPath empty;
    EXPECT_EQ(points_of(&empty), "");
    EXPECT_EQ(points_of(nullptr), "");

    // A control node without its two followers ends the text; a tag outside 0 to 3 has no letter.
    CQB_VemoSubPath cut;
    cut.AppendNode(node_at(1, 2, kNodePoint, 3));
    cut.AppendNode(node_at(3, 4, kNodePoint, 7));
    cut.AppendNode(node_at(5, 6, kNodeControl, 0));
    cut.AppendNode(node_at(7, 8, kNodePoint, 0));
    EXPECT_EQ(points_of(&cut), "My:1,2 L:3,4 ;");
}

TEST(PointList, ReadsTheTable) {
    struct Case {
        const char* text;
        bool usable;
        std::size_t nodes;
    };
    const Case cases[] = {
        {"Mp:10,20 Lc:30,20 ;", true, 2},
        {"Mq:10,20 ;", false, 0},
        {"Mp:10,20", false, 0},  // the pair has no terminator
        {"", true, 0},
        {"Mp:10,20 Lc:30,20 ", true, 2},  // no ";": what was built
        {"Mp:10,20 Lc:30,20", false, 0},   // the last pair has no terminator
        {"Mp:10,20 Cs:35,20,45,30,50,40 ;", true, 4},
        {"Mp:10,20 Cs:35,20,45,30 ;", false, 0},
        {"Mp 10,20 ;", false, 0},  // no ":" before the end
        {"Mp:10;20 ;", false, 0},  // a pair not ended by "," or white space
        {"x Mp:1,2 ? Lp:3,4 ;", true, 2},
        {"Mp:1e-05,2 ;", true, 1},
        {"Mp:1.5E+3,-2e2 ;", true, 1},
    };
    for (const Case& c : cases) {
        auto s = ParsePointList(c.text);
        EXPECT_EQ(s != nullptr, c.usable) << c.text;
        if (s != nullptr) {
            EXPECT_EQ(s->nodes.size(), c.nodes) << c.text;
        }
    }
    auto s = ParsePointList("Mp:10,20 Lc:30,20 Cs:35,20,45,30,50,40 ;");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->nodes.size(), 5u);
    EXPECT_EQ(s->nodes[1]->joinType, 1);
    EXPECT_EQ(s->nodes[2]->kind, kNodeControl);
    EXPECT_EQ(s->nodes[4]->joinType, 2);
    EXPECT_EQ(s->nodes[4]->x0, 50);
    EXPECT_EQ(s->nodes[4]->y, 40);
}

TEST(PointList, ClosesOnlyWhenTheEndsMeet) {
    auto near = ParsePointList("Mp:0,0 Lp:10,0 Lp:0.4,0.4 Z;");
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(near->closed, 1);
    auto far = ParsePointList("Mp:0,0 Lp:10,0 Lp:0.6,0.6 Z;");
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->closed, 0);
}

// Closing drops a trailing cubic that doubles back onto its start; the repeats it uncovers go
// too, else the written text reads back with fewer nodes.
TEST(PointList, WhatIsReadWritesBackToTheSameNodes) {
    std::string fuzzed;
    if (std::FILE* f = std::fopen(TARNIX_SOURCE_DIR
                                  "/fuzz/corpus/undo_point_list/repeats_behind_closing_cubic.txt",
                                  "rb")) {
        char buffer[256];
        fuzzed.assign(buffer, std::fread(buffer, 1, sizeof buffer, f));
        std::fclose(f);
    }
    ASSERT_FALSE(fuzzed.empty());
    struct Case {
        std::string text;
        std::size_t nodes;
        int closed;
    };
    const Case cases[] = {
        {"Mp:0,0 Lp:5,21 Lp:0,0 Lp:0,0 Cp:99,302,0,0,0,0 Lp:0,0 Z;", 3, 1},
        {"Mp:0,0 Lp:10,0 Lp:0.3,0 Lp:0.3,0.05 Z;", 3, 1},
        {"Mp:0,0 Lp:10,0 Lp:10,10 Lp:0.2,0.2 Z;", 4, 1},
        {fuzzed, 3, 1},
    };
    for (const Case& c : cases) {
        auto first = ParsePointList(c.text);
        ASSERT_NE(first, nullptr) << c.text;
        EXPECT_EQ(first->nodes.size(), c.nodes) << c.text;
        EXPECT_EQ(first->closed, c.closed) << c.text;
        const std::string written = points_of(first.get());
        auto again = ParsePointList(written);
        ASSERT_NE(again, nullptr) << written;
        ASSERT_EQ(again->nodes.size(), first->nodes.size()) << written;
        EXPECT_EQ(again->closed, first->closed) << written;
        for (std::size_t i = 0; i < again->nodes.size(); ++i) {
            EXPECT_EQ(again->nodes[i]->x0, first->nodes[i]->x0) << written;
            EXPECT_EQ(again->nodes[i]->y0, first->nodes[i]->y0) << written;
            EXPECT_EQ(again->nodes[i]->kind, first->nodes[i]->kind) << written;
        }
    }
}

TEST(PointList, SmallAndLargeNumbersReadBackExactly) {
    const double values[] = {0.00001, 2, -12.7, 1e-300, 1e300, -4.9e-324, 0.1 + 0.2, 123456.789};
    for (const double v : values) {
        CQB_VemoSubPath s;
        s.AppendNode(node_at(v, 2, kNodePoint, 0));
        const std::string text = points_of(&s);
        auto back = ParsePointList(text);
        ASSERT_NE(back, nullptr) << text;
        ASSERT_EQ(back->nodes.size(), 1u);
        EXPECT_EQ(back->nodes[0]->x0, v) << text;
    }
    CQB_VemoSubPath s;
    s.AppendNode(node_at(0.00001, 2, kNodePoint, 0));
    EXPECT_EQ(points_of(&s), "Mp:0.00001,2 ;");
    auto read = ParsePointList("Mp:1e-05,2 ;");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->nodes[0]->x0, 0.00001);
    EXPECT_EQ(read->nodes[0]->y0, 2);
}

TEST(PointList, ANumberLongerThanTheBufferMakesTheListUnusable) {
    const std::string digits200(200, '7');
    EXPECT_EQ(ParsePointList("Mp:" + digits200 + ",2 ;"), nullptr);
    EXPECT_EQ(ParsePointList("Mp:1," + digits200 + " ;"), nullptr);
    const std::string digits127(127, '1');
    EXPECT_NE(ParsePointList("Mp:" + digits127 + ",2 ;"), nullptr);
    EXPECT_EQ(ParsePointList("Mp:" + digits127 + "1,2 ;"), nullptr);
}

class UndoTextItems : public UndoTest {
protected:
    void SetUp() override {
        UndoTest::SetUp();
        ClearFontFaces();
        ASSERT_TRUE(font_.CreateFromFile(CQB_FilePath(text_test::kDejaVuSans)));
    }
    void TearDown() override {
        ClearFontFaces();
        UndoTest::TearDown();
    }

    std::unique_ptr<CQB_UndoActionItem_Vemo> read_item(CQB_VemoDocument& document,
                                                       const std::string& xml) {
        ParsedElement parsed(xml);
        auto pass = document::undo_codec()->StartReading(document, 0, nullptr);
        auto item = CQB_UndoActionItem_Vemo::CreateFromKind(
            document::read_record_int(parsed.root(), "t", 0, 0));
        if (item == nullptr || !item->ReadXml(parsed.root(), *pass)) {
            return nullptr;
        }
        return item;
    }
    static std::string written(CQB_VemoDocument& document, CQB_UndoActionItem_Vemo& item) {
        formats::ProjectTextWriter writer;
        auto pass = document::undo_codec()->StartWriting(document);
        item.WriteXml(writer, *pass);
        return writer.Text();
    }
    static void undo_item(CQB_VemoDocument& document, CQB_UndoActionItem_Vemo& item) {
        auto pass = document::undo_codec()->StartReading(document, 0, nullptr);
        item.Undo(document, *pass);
    }
    static void redo_item(CQB_VemoDocument& document, CQB_UndoActionItem_Vemo& item) {
        auto pass = document::undo_codec()->StartReading(document, 0, nullptr);
        item.Redo(document, *pass);
    }
    // A plain text with `chars` on the page root.
    CQB_VemoObjectGroupText* add_text(CQB_VemoPage& page, const std::u32string& chars,
                                      std::uint32_t id) {
        auto text = std::make_unique<CQB_VemoObjectGroupText>();
        text->SetIdFromFile(id);
        CQB_VemoObjectGroupText* raw = text.get();
        page.AddObject(text.release(), 0, nullptr);
        text_test::type(*raw, font_, chars);
        return raw;
    }
    CQB_VemoObjectGroupTextArch* add_arch(CQB_VemoPage& page, const std::u32string& chars,
                                          std::uint32_t id) {
        auto text = std::make_unique<CQB_VemoObjectGroupTextArch>(2.0);
        text->layoutKind = CQB_VemoObjectGroupText::kArch;
        text->SetIdFromFile(id);
        CQB_VemoObjectGroupTextArch* raw = text.get();
        page.AddObject(text.release(), 0, nullptr);
        text_test::type(*raw, font_, chars);
        return raw;
    }

    CQB_VemoFont font_;
};

TEST_F(UndoTextItems, GlyphRecordHead) {
    auto document = make_document(3);
    CQB_VemoPage& page = *document->pages[2];
    page.id = 3;
    CQB_VemoObjectGroupText* text = add_text(page, U"abcd", 57);
    CQB_UndoActionItem_Vemo_AddGlyph item(text->GlyphAt(2));
    const std::string record = written(*document, item);
    EXPECT_EQ(first_line(record), "<item t=\"11\" pg=\"3\" p=\"57\" i=\"2\">");
    EXPECT_NE(record.find("<glyph "), std::string::npos);
    EXPECT_EQ(record.substr(record.size() - 8), "</item>\n");

    // Read back: the glyph of the record, its index and its text.
    auto read = read_item(*document, record);
    ASSERT_NE(read, nullptr);
    auto* glyph_item = dynamic_cast<CQB_UndoActionItem_Vemo_AddGlyph*>(read.get());
    ASSERT_NE(glyph_item, nullptr);
    EXPECT_EQ(glyph_item->index, 2);
    EXPECT_EQ(glyph_item->object_id, 57);
    ASSERT_NE(glyph_item->read, nullptr);
    EXPECT_EQ(glyph_item->read->glyph_id, U'c');

    // A glyph no longer in its text is not written.
    text->SetCaret(3);
    text->DeleteAtCaret(1, nullptr);
    EXPECT_EQ(written(*document, item), "");
}

TEST_F(UndoTextItems, UndoingTheOnlyGlyphLeavesNone) {
    auto document = make_document(1);
    CQB_VemoPage& page = *document->pages[0];
    CQB_VemoObjectGroupText* text = add_text(page, U"a", 9);
    CQB_UndoActionItem_Vemo_AddGlyph item(text->GlyphAt(0));
    auto read = read_item(*document, written(*document, item));
    ASSERT_NE(read, nullptr);
    undo_item(*document, *read);
    EXPECT_EQ(text->GetGlyphCount(), 0);
    redo_item(*document, *read);
    ASSERT_EQ(text->GetGlyphCount(), 1);
    EXPECT_EQ(text->GlyphAt(0)->glyph_id, U'a');
}

TEST_F(UndoTextItems, GlyphItemsDoNothingWithoutTheirText) {
    auto document = make_document(1);
    CQB_VemoPage& page = *document->pages[0];
    CQB_VemoObjectGroupText* text = add_text(page, U"ab", 9);
    CQB_VemoObject* shape = add_shape(page, 0, 0);
    const std::string glyph = "<glyph glyph_id=\"120\" em=\"96\" ></glyph>";
    struct Case {
        std::string record;
        int expected_count;
    };
    const std::string shape_id = std::to_string(shape->GetId());
    const Case cases[] = {
        // Undo of a deletion re-inserts at its index.
        {"<item t=\"12\" pg=\"1\" p=\"9\" i=\"1\">" + glyph + "</item>", 3},
        {"<item t=\"12\" pg=\"1\" p=\"99\" i=\"1\">" + glyph + "</item>", 2},
        {"<item t=\"12\" pg=\"2\" p=\"9\" i=\"1\">" + glyph + "</item>", 2},
        {"<item t=\"12\" pg=\"1\" p=\"" + shape_id + "\" i=\"1\">" + glyph + "</item>", 2},
        {"<item t=\"12\" pg=\"1\" p=\"9\" i=\"1\"></item>", 2},
        // Undo of an addition removes the glyph at its index; none for an index out of range.
        {"<item t=\"11\" pg=\"1\" p=\"9\" i=\"1\" />", 1},
        {"<item t=\"11\" pg=\"1\" p=\"9\" i=\"-1\" />", 2},
        {"<item t=\"11\" pg=\"1\" p=\"9\" i=\"5\" />", 2},
    };
    for (const Case& c : cases) {
        text->SetSelection(0, 0);
        while (text->GetGlyphCount() > 0) {
            text->SelectAll();
            text->DeleteAtCaret(1, nullptr);
        }
        text->SetCaret(0);
        text_test::type(*text, font_, U"ab");
        auto item = read_item(*document, c.record);
        ASSERT_NE(item, nullptr) << c.record;
        undo_item(*document, *item);
        EXPECT_EQ(text->GetGlyphCount(), c.expected_count) << c.record;
    }

}

// A text laid on its path: a page snapshot taken before the pair was deleted brings back the
// path and the text with its glyphs.
TEST_F(UndoTextItems, ASnapshotBringsBackATextOnItsPath) {
    auto document = make_document(1);
    CQB_VemoPage& page = *document->pages[0];
    auto made = std::make_unique<CQB_VemoObjectGroupPath>();
    auto* pair = made.get();
    ASSERT_TRUE(page.AddObject(made.release(), 0, nullptr));
    auto guide = std::make_unique<CQB_VemoObjectShape>();
    guide->path_list.MoveTo(0, 0, 0);
    guide->path_list.LineTo(300, 40);
    guide->path_list.LineTo(600, 0);
    guide->path_list.FinishOpenSubPath(0);
    guide->UpdateBoundsFromPaths();
    pair->AdoptChild(std::move(guide));
    auto on_path = std::make_unique<CQB_VemoObjectGroupTextPath>();
    CQB_VemoObjectGroupTextPath* text = on_path.get();
    pair->AdoptChild(std::move(on_path));
    ASSERT_TRUE(pair->SetTextOnPath(0, 0));
    text_test::type(*text, font_, U"path");
    const std::uint32_t pair_id = pair->GetId();

    auto action = begin(*document, CQB_UndoAction_Vemo::kSnapshotMode);
    ASSERT_TRUE(page.DeleteObject(pair, nullptr, nullptr));
    ++g_change_counter;
    end(*document, std::move(action), CQB_UndoAction_Vemo::kSnapshotMode);

    ASSERT_TRUE(document->GetUndoManager().Undo());
    auto* restored = dynamic_cast<CQB_VemoObjectGroupPath*>(
        CQB_VemoObject::FindObjectById(page.GetRoot(), pair_id));
    ASSERT_NE(restored, nullptr);
    ASSERT_EQ(restored->children.size(), 2u);
    auto* back = dynamic_cast<CQB_VemoObjectGroupTextPath*>(restored->GetText());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(text_test::chars_of(*back), U"path");
    EXPECT_EQ(restored->children[0]->path_list.subPaths.size(), 1u);
}

TEST_F(UndoTextItems, ArchAngleComesBackWithItsFraction) {
    auto document = make_document(1);
    CQB_VemoPage& page = *document->pages[0];
    CQB_VemoObjectGroupTextArch* arch = add_arch(page, U"abc", 12);
    arch->SetArchAngle(30.75, true);
    CQB_UndoActionItem_Vemo_EditTextArchProperties item(arch);
    arch->SetArchAngle(-12.7, true);
    arch->SetArchRadius(3.5, true);
    arch->SetArchKind(1, true);
    const std::string record = written(*document, item);
    EXPECT_NE(record.find("<attr0 r=\"2\" a=\"30.75\" p=\"0\" />\n"), std::string::npos) << record;
    EXPECT_NE(record.find("<attr1 r=\"3.5\" a=\"-12.7\" p=\"1\" />\n"), std::string::npos)
        << record;
    auto read = read_item(*document, record);
    ASSERT_NE(read, nullptr);
    undo_item(*document, *read);
    EXPECT_EQ(arch->archAngle, 30.75);
    EXPECT_EQ(arch->archRadius, 2);
    EXPECT_EQ(arch->archKind, 0);
    redo_item(*document, *read);
    EXPECT_EQ(arch->archAngle, -12.7);
    EXPECT_EQ(arch->archRadius, 3.5);
    EXPECT_EQ(arch->archKind, 1);
}

TEST_F(UndoTextItems, ArchRecordsWithoutARadiusOrOnOtherTexts) {
    auto document = make_document(1);
    CQB_VemoPage& page = *document->pages[0];
    CQB_VemoObjectGroupTextArch* arch = add_arch(page, U"ab", 12);
    CQB_VemoObjectGroupText* plain = add_text(page, U"ab", 13);
    struct Case {
        const char* record;
        double radius, angle;
        int kind;
    };
    const Case cases[] = {
        // A radius of 0 is not applied; angle and kind are.
        {"<item t=\"15\" pg=\"1\" i=\"12\"><attr0 r=\"0\" a=\"45\" p=\"1\" /></item>", 2, 45, 1},
        {"<item t=\"15\" pg=\"1\" i=\"12\"><attr0 r=\"-3\" a=\"10\" p=\"0\" /></item>", 2, 10, 0},
        // The defaults of the before values.
        {"<item t=\"15\" pg=\"1\" i=\"12\"></item>", 1, 0, 0},
        {"<item t=\"15\" pg=\"1\" i=\"12\"><attr0 r=\"4\" a=\"x\" p=\"\" /></item>", 4, 0, 0},
    };
    for (const Case& c : cases) {
        arch->SetArchRadius(2, false);
        auto item = read_item(*document, c.record);
        ASSERT_NE(item, nullptr);
        undo_item(*document, *item);
        EXPECT_EQ(arch->archRadius, c.radius) << c.record;
        EXPECT_EQ(arch->archAngle, c.angle) << c.record;
        EXPECT_EQ(arch->archKind, c.kind) << c.record;
    }
    // A plain text is left alone.
    auto item =
        read_item(*document, "<item t=\"15\" pg=\"1\" i=\"13\"><attr0 r=\"5\" a=\"9\" p=\"1\" /></item>");
    ASSERT_NE(item, nullptr);
    const double x = plain->GlyphAt(1)->PlacedX();
    undo_item(*document, *item);
    EXPECT_EQ(plain->GlyphAt(1)->PlacedX(), x);
}

TEST_F(UndoTextItems, EditTextOfADeletedTextDoesNothing) {
    auto document = make_document(1);
    CQB_VemoPage& page = *document->pages[0];
    CQB_VemoObjectGroupText* text = add_text(page, U"abc", 21);
    CQB_UndoActionItem_Vemo_EditText item(text);
    text->SelectAll();
    text->SetFontSize(2.0, 0, true);
    const std::string record = written(*document, item);
    EXPECT_EQ(first_line(record), "<item t=\"13\" pg=\"1\" i=\"21\">");
    EXPECT_NE(record.find("<attr0>\n"), std::string::npos);
    EXPECT_NE(record.find("</attr1>\n</item>\n"), std::string::npos);
    auto read = read_item(*document, record);
    ASSERT_NE(read, nullptr);
    page.DeleteObject(text, nullptr, nullptr);
    const std::size_t count = page.GetRoot()->children.size();
    undo_item(*document, *read);
    redo_item(*document, *read);
    EXPECT_EQ(page.GetRoot()->children.size(), count);
    EXPECT_EQ(CQB_VemoObject::FindObjectById(page.GetRoot(), 21), nullptr);
}

// The justification record is no part of the text element; the item keeps it beside each side.
TEST_F(UndoTextItems, EditTextGivesTheJustificationRecordBackAndRefusesBadValues) {
    auto document = make_document(1);
    CQB_VemoPage& page = *document->pages[0];
    CQB_VemoObjectGroupText* text = add_text(page, U"ab cd", 31);
    CQB_VemoTextJustifyOptions before;
    before.adjustMode = CQB_VemoTextJustifyOptions::kCharWidth;
    before.widthMode = 0;
    before.lastLineMode = 2;
    before.customWidth = 2.5;
    text->justifyOptions = before;
    CQB_UndoActionItem_Vemo_EditText item(text);
    CQB_VemoTextJustifyOptions after;
    after.customWidth = 4;
    text->SetJustifyOptions(after);
    const std::string record = written(*document, item);
    EXPECT_NE(record.find("<jopt0 jadj=\"2\" jwm=\"0\" jll=\"2\" jw=\"2.5\" />\n<attr0>\n"),
              std::string::npos)
        << record;
    auto read = read_item(*document, record);
    ASSERT_NE(read, nullptr);
    undo_item(*document, *read);
    const CQB_VemoTextJustifyOptions& undone = text->justifyOptions;
    EXPECT_EQ(undone.adjustMode, before.adjustMode);
    EXPECT_EQ(undone.widthMode, before.widthMode);
    EXPECT_EQ(undone.lastLineMode, before.lastLineMode);
    EXPECT_DOUBLE_EQ(undone.customWidth, before.customWidth);

    // Values out of range leave the text's own record.
    std::string bad = record;
    const std::size_t at = bad.find("<jopt0");
    ASSERT_NE(at, std::string::npos);
    bad.replace(at, bad.find("/>", at) + 2 - at,
                "<jopt0 jadj=\"7\" jwm=\"-1\" jll=\"x\" jw=\"nan\" />");
    text->justifyOptions = after;
    auto refused = read_item(*document, bad);
    ASSERT_NE(refused, nullptr);
    undo_item(*document, *refused);
    EXPECT_EQ(text->justifyOptions.adjustMode, after.adjustMode);
    EXPECT_EQ(text->justifyOptions.widthMode, after.widthMode);
    EXPECT_EQ(text->justifyOptions.lastLineMode, 0);
    EXPECT_TRUE(std::isfinite(text->justifyOptions.customWidth));
}

TEST_F(UndoTextItems, PenRecordsReadTheirObjectIdAndDropTheFloatingSegment) {
    auto document = make_document(1);
    struct IdCase {
        const char* record;
        std::int32_t id;
    };
    const IdCase ids[] = {{"<item t=\"16\" pg=\"1\" />", 0},
                          {"<item t=\"16\" pg=\"1\" oid=\"\" />", -1},
                          {"<item t=\"17\" pg=\"1\" oid=\"0x10\" />", 16}};
    for (const IdCase& c : ids) {
        auto item = read_item(*document, c.record);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->object_id, c.id) << c.record;
    }
    struct PathCase {
        const char* pts;
        std::size_t nodes;  // -1 for none
        bool present;
    };
    const PathCase paths[] = {
        {"Mp:0,0 Lp:1,0 Lp:1,1 Lp:0,1 ;", 3, true},
        {"Mp:0,0 ;", 1, true},
        {"Mp:0,0 Lp:1,0 Cs:2,0,3,1,4,4 ;", 2, true},
        {"", 0, false},
        {"Mq:0,0 ;", 0, false},
    };
    for (const PathCase& c : paths) {
        auto item = read_item(*document, std::string("<item t=\"16\" pg=\"1\" oid=\"4\"><path0 pts=\"") +
                                             c.pts + "\" /><path1 pts=\"" + c.pts +
                                             "\" /></item>");
        ASSERT_NE(item, nullptr);
        auto* pen = dynamic_cast<CQB_UndoActionItem_Vemo_DrawBezierPath*>(item.get());
        ASSERT_NE(pen, nullptr);
        EXPECT_EQ(pen->before != nullptr, c.present) << c.pts;
        EXPECT_EQ(pen->after != nullptr, c.present) << c.pts;
        if (pen->before != nullptr) {
            EXPECT_EQ(pen->before->nodes.size(), c.nodes) << c.pts;
        }
    }
}

// What the sequence compares: structure exactly, numbers within 1e-9.
struct PageState {
    std::vector<long long> shape;
    std::vector<double> numbers;
    std::vector<std::string> labels;
    std::vector<double> tolerances;
};

void capture(const CQB_VemoObject& object, PageState& state) {
    struct Label {
        PageState& state;
        std::string name;
        double tolerance = 1e-9;
        ~Label() {
            while (state.labels.size() < state.numbers.size()) {
                state.labels.push_back(name);
                state.tolerances.push_back(tolerance);
            }
        }
    };
    // Glyph outlines pass through the project file as single-precision numbers: an arched
    // text laid out again from them moves its glyphs by a few hundred-thousandths.
    const bool arched_glyph = object.kind == kKindGlyph && object.parent != nullptr &&
                              AsText(object.parent) != nullptr &&
                              AsText(object.parent)->layoutKind == CQB_VemoObjectGroupText::kArch;
    const double tolerance = arched_glyph ? 1e-3 : 1e-9;
    state.shape.push_back(object.kind);
    state.shape.push_back(object.GetId());
    state.shape.push_back(static_cast<long long>(object.children.size()));
    if (const auto* glyph = dynamic_cast<const CQB_VemoObjectGlyph*>(&object)) {
        Label values{state, "glyph", tolerance};
        state.shape.push_back(glyph->glyph_id);
        state.numbers.push_back(glyph->font_size);
        state.numbers.push_back(glyph->PlacedX());
        state.numbers.push_back(glyph->PlacedY());
    }
    if (const auto* arch = dynamic_cast<const CQB_VemoObjectGroupTextArch*>(&object)) {
        state.shape.push_back(arch->archKind);
        state.numbers.push_back(arch->archRadius);
        state.numbers.push_back(arch->archAngle);
    }
    {
        Label own{state, "values of kind " + std::to_string(object.kind), tolerance};
    }
    Label box{state, "box of kind " + std::to_string(object.kind), tolerance};
    const auto& bounds = object.bounds;
    for (const double v : {bounds.x1, bounds.y1, bounds.x2, bounds.y2}) {
        state.numbers.push_back(v);
    }
    if (object.children.empty()) {
        for (const auto& sub_path : object.path_list.subPaths) {
            state.shape.push_back(sub_path->closed);
            for (const auto& node : sub_path->nodes) {
                state.shape.push_back(node->kind);
                state.shape.push_back(node->joinType);
                for (const double v : {node->x, node->y, node->x0, node->y0}) {
                    state.numbers.push_back(v);
                }
            }
        }
    }
    for (const auto& child : object.children) {
        capture(*child, state);
    }
}

PageState state_of(CQB_VemoPage& page) {
    // The root's own box is left out: removing a child does not shrink it.
    PageState state;
    for (const auto& child : page.GetRoot()->children) {
        capture(*child, state);
    }
    return state;
}

void undo_text_items_expect_same(const PageState& a, const PageState& b, const std::string& where) {
    ASSERT_EQ(a.shape, b.shape) << where;
    ASSERT_EQ(a.numbers.size(), b.numbers.size()) << where;
    for (std::size_t i = 0; i < a.numbers.size(); ++i) {
        EXPECT_NEAR(a.numbers[i], b.numbers[i], b.tolerances[i]) << where << " number " << i << " "
                                                       << b.labels[i];
    }
}

using UndoTextSequence = UndoTextItems;

TEST_F(UndoTextSequence, EveryStepUndoesAndRedoes) {
    auto document = make_document(1);
    CQB_VemoPage& page = *document->pages[0];
    std::vector<PageState> states{state_of(page)};
    std::vector<std::string> names;
    auto step = [&](const std::string& name, auto&& edit) {
        auto action = begin(*document, 0);
        edit(*action);
        end(*document, std::move(action), 0);
        states.push_back(state_of(page));
        names.push_back(name);
        ASSERT_EQ(document->GetUndoManager().GetCount(), names.size()) << name;
    };

    // Typing "abc" into a new text: the first glyph makes the text, the others are glyph items.
    CQB_VemoObjectGroupText* text = nullptr;
    for (const char32_t c : {U'a', U'b', U'c'}) {
        step(std::string("type ") + static_cast<char>(c), [&](CQB_UndoAction_Vemo& action) {
            auto glyph = text_test::make_glyph(font_, c);
            ASSERT_TRUE(page.AddObject(glyph.release(), 0, &action));
        });
        text = AsText(page.selection.GetSingleText());
        ASSERT_NE(text, nullptr);
    }
    const std::uint32_t text_id = text->GetId();
    ASSERT_EQ(text_test::chars_of(*text), U"abc");
    step("delete b", [&](CQB_UndoAction_Vemo& action) {
        text->SetCaret(2);
        ASSERT_TRUE(text->DeleteAtCaret(1, &action));
    });
    EXPECT_EQ(text_test::chars_of(*text), U"ac");
    step("font size", [&](CQB_UndoAction_Vemo& action) {
        document::SetTextFontSize(page.selection, 1.5, true, &action);
    });
    ASSERT_EQ(document->GetUndoManager().GetCount(), 5u);

    // An arched text, then its radius and angle.
    auto arch_owned = std::make_unique<CQB_VemoObjectGroupTextArch>(2.0);
    arch_owned->layoutKind = CQB_VemoObjectGroupText::kArch;
    text_test::type(*arch_owned, font_, U"xyz");
    CQB_VemoObjectGroupTextArch* arch = arch_owned.get();
    step("add arch", [&](CQB_UndoAction_Vemo& action) {
        ASSERT_TRUE(page.AddObject(arch_owned.release(), 0, &action));
    });
    const std::uint32_t arch_id = arch->GetId();
    page.selection.Clear();
    page.selection.Add(arch, false, false);
    step("radius", [&](CQB_UndoAction_Vemo& action) {
        ASSERT_TRUE(document::SetArchRadius(page.selection, 3.25, &action));
    });
    step("angle", [&](CQB_UndoAction_Vemo& action) {
        ASSERT_TRUE(document::SetArchAngle(page.selection, 30.75, &action));
    });

    // Three pen clicks; the first makes the object being drawn.
    page.selection.Clear();
    auto pen_owned = std::make_unique<CQB_VemoObjectShape>();
    CQB_VemoObject* pen = pen_owned.get();
    step("click 1", [&](CQB_UndoAction_Vemo& action) {
        ASSERT_TRUE(page.AddObject(pen_owned.release(), 0, &action));
        action.AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_DrawBezierPath>(pen));
        pen->path_list.begin_pen_drawing(10, 20);
        pen->RefreshGeometry(0);
        pen->MarkModified();
        document->tool_data.drawing_object = pen;
    });
    const std::uint32_t pen_id = pen->GetId();
    auto click = [&](double x, double y) {
        return [&, x, y](CQB_UndoAction_Vemo& action) {
            action.AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_DrawBezierPath>(pen));
            // The floating end follows the pointer to the click, which places it; a new
            // floating segment starts there.
            CQB_VemoSubPath* s = pen->path_list.subPaths.front().get();
            CQB_VemoPathNode* end = s->LastNode();
            for (CQB_VemoPathNode* node : {end, end->prev}) {
                node->x = node->x0 = x;
                node->y = node->y0 = y;
            }
            s->AppendDrawPoint(x, y, false);
            pen->RefreshGeometry(0);
            pen->MarkModified();
        };
    };
    step("click 2", click(30, 20));
    step("click 3", click(50, 40));
    step("node tool", [&](CQB_UndoAction_Vemo& action) {
        action.AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_DrawBezierPathEdit>(pen));
        pen->path_list.subPaths.front()->nodes.front()->MoveBy(0, 5);
        pen->RefreshGeometry(0);
        pen->MarkModified();
    });

    // Undo every step.
    for (std::size_t k = names.size(); k-- > 0;) {
        ASSERT_TRUE(document->GetUndoManager().Undo()) << names[k];
        undo_text_items_expect_same(state_of(page), states[k], "undo " + names[k]);
        if (names[k] == "click 3") {
            CQB_VemoObject* drawn = CQB_VemoObject::FindObjectById(page.GetRoot(), pen_id);
            ASSERT_NE(drawn, nullptr);
            EXPECT_EQ(document->tool_data.drawing_object, drawn);
            EXPECT_EQ(document->tool_data.continue_drawing, 1);
            CQB_VemoSubPath* s = drawn->path_list.subPaths.front().get();
            ASSERT_NE(s->penNode, nullptr);
            EXPECT_EQ(s->penNode->x0, 30);
            EXPECT_EQ(s->penNode->y0, 20);
            EXPECT_EQ(drawn->path_list.openSubPath, s);
        }
    }
    EXPECT_TRUE(page.GetRoot()->children.empty());
    // Redo every step.
    for (std::size_t k = 0; k < names.size(); ++k) {
        ASSERT_TRUE(document->GetUndoManager().Redo()) << names[k];
        undo_text_items_expect_same(state_of(page), states[k + 1], "redo " + names[k]);
    }
    CQB_VemoObject* back = CQB_VemoObject::FindObjectById(page.GetRoot(), text_id);
    ASSERT_NE(AsText(back), nullptr);
    EXPECT_EQ(text_test::chars_of(*AsText(back)), U"ac");
    auto* arch_back = dynamic_cast<CQB_VemoObjectGroupTextArch*>(
        CQB_VemoObject::FindObjectById(page.GetRoot(), arch_id));
    ASSERT_NE(arch_back, nullptr);
    EXPECT_EQ(arch_back->archAngle, 30.75);
    EXPECT_EQ(arch_back->archRadius, 3.25);
}

// Whole-page steps: after undoing every step and redoing every step, the project saved at each
// point is the one saved when the edits were made, selection flags included.
TEST_F(UndoTextSequence, WholePageStepsSaveTheSameProjectAfterUndoAndRedo) {
    // Reloaded pages find their texts' font in the program's lists.
    CQB_VemoFontCache lists;
    lists.availableFonts.push_back(std::make_unique<CQB_VemoFont>());
    lists.availableFonts.back()->Assign(font_);
    CQB_VemoFontCache* saved_lists = g_font_lists;
    g_font_lists = &lists;
    struct Restore {
        CQB_VemoFontCache* lists;
        ~Restore() { g_font_lists = lists; }
    } restore{saved_lists};
    auto document = make_document(1);
    CQB_VemoPage& page = *document->pages[0];
    CQB_VemoObjectGroupText* text = add_text(page, U"ab", 900);
    CQB_VemoObject* pen = add_shape(page, 20, 0);
    page.selection.Clear();
    // The project as saved, its random point seeds (and the point texts they scramble) aside.
    const std::regex seeds(" (emx|s|pts)=\"[^\"]*\"");
    auto saved = [&]() {
        EXPECT_TRUE(save(*document, "step.plyx5", 0));
        return std::regex_replace(read_file(path("step.plyx5")), seeds, "");
    };
    std::vector<std::string> states{saved()};
    std::vector<std::string> names;
    auto step = [&](const std::string& name, auto&& edit) {
        auto action = begin(*document, CQB_UndoAction_Vemo::kSnapshotMode);
        edit(*action);
        ++g_change_counter;
        end(*document, std::move(action), CQB_UndoAction_Vemo::kSnapshotMode);
        states.push_back(saved());
        names.push_back(name);
        ASSERT_EQ(document->GetUndoManager().GetCount(), names.size()) << name;
    };

    CQB_VemoObject* a = nullptr;
    CQB_VemoObject* b = nullptr;
    CQB_VemoObject* c = nullptr;
    step("add", [&](CQB_UndoAction_Vemo&) {
        a = add_shape(page, 0, 0);
        b = add_shape(page, 2, 0);
        c = add_shape(page, 4, 0);
        page.selection.Clear();
        page.selection.Add(a, false, false);
        page.selection.Add(b, false, false);
    });
    step("move", [&](CQB_UndoAction_Vemo&) {
        for (CQB_VemoObject* object : page.selection.objects) {
            object->TranslateBy(3, 1, kTransformKeep);
            object->MarkModified();
        }
    });
    step("delete", [&](CQB_UndoAction_Vemo&) {
        c = CQB_VemoObject::FindObjectById(page.GetRoot(), c->GetId());
        ASSERT_TRUE(page.DeleteObject(c, nullptr, nullptr));
    });
    step("group", [&](CQB_UndoAction_Vemo&) {
        page.selection.Clear();
        for (CQB_VemoObject* object : {a, b}) {
            page.selection.Add(CQB_VemoObject::FindObjectById(page.GetRoot(), object->GetId()),
                               false, false);
        }
        ASSERT_TRUE(page.GroupSelection());
    });
    step("text edit", [&](CQB_UndoAction_Vemo&) {
        text = AsText(CQB_VemoObject::FindObjectById(page.GetRoot(), text->GetId()));
        ASSERT_NE(text, nullptr);
        text_test::type(*text, font_, U"c");
        text->MarkModified();
    });
    step("pen edit", [&](CQB_UndoAction_Vemo&) {
        pen = CQB_VemoObject::FindObjectById(page.GetRoot(), pen->GetId());
        ASSERT_NE(pen, nullptr);
        pen->path_list.subPaths.front()->nodes.front()->MoveBy(0, 5);
        pen->RefreshGeometry(0);
        pen->MarkModified();
    });
    step("ungroup", [&](CQB_UndoAction_Vemo&) {
        ASSERT_EQ(page.selection.objects.size(), 1u);
        CQB_VemoObject* group = page.selection.objects[0];
        page.selection.Clear();
        std::vector<CQB_VemoObject*> freed;
        while (!group->children.empty()) {
            CQB_VemoObject* child = group->GetChild(0);
            std::unique_ptr<CQB_VemoObject> owned = group->TakeChild(child);
            page.GetRoot()->AdoptChild(std::move(owned));
            freed.push_back(child);
        }
        ASSERT_TRUE(page.DeleteObject(group, nullptr, nullptr));
        for (CQB_VemoObject* child : freed) {
            page.selection.Add(child, false, false);
        }
    });

    for (std::size_t k = names.size(); k-- > 0;) {
        ASSERT_TRUE(document->GetUndoManager().Undo()) << names[k];
        EXPECT_EQ(saved(), states[k]) << "undo " << names[k];
    }
    for (std::size_t k = 0; k < names.size(); ++k) {
        ASSERT_TRUE(document->GetUndoManager().Redo()) << names[k];
        EXPECT_EQ(saved(), states[k + 1]) << "redo " << names[k];
    }
}

TEST_F(UndoTextSequence, SmoothPathRecordsContinueFromTheEnd) {
    auto document = make_document(1);
    CQB_VemoPage& page = *document->pages[0];
    CQB_VemoObject* drawn = add_shape(page, 0, 0);
    const std::string id = std::to_string(drawn->GetId());
    for (const int kind : {18, 19}) {
        // The floating segment (the last cubic) is dropped when read; continuing from the end
        // adds a handle after the last node, which undo pulls onto it.
        const std::string record = "<item t=\"" + std::to_string(kind) + "\" pg=\"1\" oid=\"" + id +
                                   "\"><path0 pts=\"Mp:0,0 Ls:10,0 Cs:12,0,14,2,20,20 ;\" />"
                                   "<path1 pts=\"Mp:0,0 Ls:10,0 Ls:10,10 Cs:12,0,14,2,20,20 ;\" />"
                                   "</item>";
        auto item = read_item(*document, record);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(static_cast<int>(item->Kind()), kind);
        document->tool_data = CQB_VemoToolData{};
        undo_item(*document, *item);
        EXPECT_EQ(document->tool_data.drawing_object, drawn);
        EXPECT_EQ(document->tool_data.continue_drawing, 1);
        ASSERT_EQ(drawn->path_list.subPaths.size(), 1u);
        CQB_VemoSubPath* s = drawn->path_list.subPaths.front().get();
        EXPECT_EQ(drawn->path_list.openSubPath, s);
        ASSERT_GE(s->nodes.size(), 3u);
        const CQB_VemoPathNode* last = s->nodes[1].get();
        EXPECT_EQ(last->x0, 10);
        ASSERT_NE(last->next, nullptr);
        EXPECT_EQ(last->next->x0, 10);
        EXPECT_EQ(last->next->y0, 0);
        EXPECT_EQ(last->next->x, 10);

        document->tool_data = CQB_VemoToolData{};
        redo_item(*document, *item);
        EXPECT_EQ(document->tool_data.drawing_object, drawn);
        EXPECT_EQ(document->tool_data.continue_drawing, 0);
        s = drawn->path_list.subPaths.front().get();
        ASSERT_GE(s->nodes.size(), 4u);
        EXPECT_EQ(s->nodes[2]->x0, 10);
        EXPECT_EQ(s->nodes[2]->y0, 10);
        EXPECT_EQ(drawn->path_list.openSubPath, s);
    }
}

TEST_F(UndoTextSequence, PenRecordsOfMissingObjectsDoNothing) {
    auto document = make_document(1);
    CQB_VemoPage& page = *document->pages[0];
    CQB_VemoObject* drawn = add_shape(page, 0, 0);
    const std::size_t nodes = drawn->path_list.subPaths.front()->nodes.size();
    const char* records[] = {
        "<item t=\"16\" pg=\"1\" oid=\"999\"><path0 pts=\"Mp:0,0 Lp:1,1 ;\" /></item>",
        "<item t=\"16\" pg=\"7\" oid=\"1\"><path0 pts=\"Mp:0,0 Lp:1,1 ;\" /></item>",
    };
    for (const char* record : records) {
        auto item = read_item(*document, record);
        ASSERT_NE(item, nullptr);
        undo_item(*document, *item);
        EXPECT_EQ(document->tool_data.drawing_object, nullptr);
    }
    auto malformed = read_item(*document, "<item t=\"16\" pg=\"1\" oid=\"" +
                                              std::to_string(drawn->GetId()) +
                                              "\"><path0 pts=\"Mp:0,0 Lp:1;1 ;\" /></item>");
    ASSERT_NE(malformed, nullptr);
    undo_item(*document, *malformed);
    EXPECT_EQ(drawn->path_list.subPaths.front()->nodes.size(), nodes);
}

}  // namespace
}  // namespace tarnix::test
