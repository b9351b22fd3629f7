// Undo items of pages, layers and objects: record forms, reading rules and what undo and redo
// do to the document.
#include <algorithm>
#include <cmath>

#include "document/fills/gradient.h"
#include "document/fills/pattern_fill.h"
#include "tests/support/picture_assets.h"
#include "tests/formats/project/object_support.h"
#include "tests/formats/project/undo_support.h"

namespace tarnix::test {
namespace {

using UndoItems = UndoTest;

// One item read from its record through a reading pass of `document`.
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

std::string written(CQB_VemoDocument& document, CQB_UndoActionItem_Vemo& item) {
    formats::ProjectTextWriter writer;
    auto pass = document::undo_codec()->StartWriting(document);
    item.WriteXml(writer, *pass);
    return writer.Text();
}

TEST_F(UndoItems, KindsOutsideOneToNineteenMakeNoItem) {
    struct Case {
        std::int32_t kind;
        bool made;
    };
    const Case cases[] = {{0, false}, {20, false}, {-3, false}, {1, true}, {5, true},
                          {7, true},  {14, true},  {16, true},  {19, true}};
    for (const Case& c : cases) {
        auto item = CQB_UndoActionItem_Vemo::CreateFromKind(c.kind);
        EXPECT_EQ(item != nullptr, c.made) << c.kind;
        if (item != nullptr) {
            EXPECT_EQ(static_cast<std::int32_t>(item->Kind()), c.kind);
        }
    }
}

TEST_F(UndoItems, PageIdsReadWithBaseDetection) {
    auto document = make_document(1);
    struct Case {
        const char* attribute;
        std::int32_t expected;
    };
    const Case cases[] = {{" pg=\"0x1A\"", 26}, {" pg=\"\"", -1}, {"", -1},
                          {" pg=\"012\"", 10},  {" pg=\"x\"", 0}, {" pg=\"-1\"", -1}};
    for (const Case& c : cases) {
        auto item =
            read_item(*document, std::string("<item t=\"8\"") + c.attribute + " i=\"3\" />");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->page_id, c.expected) << c.attribute;
        EXPECT_EQ(item->object_id, 3);
    }
}

TEST_F(UndoItems, AddLayerRecordHead) {
    auto document = make_document(3);
    CQB_VemoPage& page = *document->pages[2];
    page.id = 3;
    CQB_VemoObject* parent = add_shape(page, 0, 0);
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    group->SetIdFromFile(57);
    CQB_VemoObject* group_raw = group.get();
    page.AddObject(group.release(), 0, nullptr);
    add_shape(page, 0, 0, group_raw);
    add_shape(page, 2, 0, group_raw);
    CQB_VemoObject* third = add_shape(page, 4, 0, group_raw);
    document->SetTextInsertionPoint(1.5, 2);
    CQB_UndoActionItem_Vemo_AddLayer item(third);
    EXPECT_EQ(first_line(written(*document, item)),
              "<item t=\"4\" pg=\"3\" p=\"57\" cx=\"1.5\" cy=\"2\" i=\"2\">");
    (void)parent;

    // A page id of -1 is written signed.
    CQB_VemoObjectShape loose;
    CQB_UndoActionItem_Vemo_AddLayer loose_item(&loose);
    EXPECT_EQ(loose_item.page_id, -1);
    auto holder = std::make_unique<CQB_UndoActionItem_Vemo_DeleteLayer>(&loose, nullptr, -1);
    holder->kept = std::make_unique<CQB_VemoObjectShape>();
    EXPECT_EQ(first_line(written(*document, *holder)).substr(0, 22), "<item t=\"6\" pg=\"-1\" p=");
}

TEST_F(UndoItems, RealsAreRecordedExactly) {
    auto document = make_document(1);
    CQB_VemoObject* shape = add_shape(*document->pages[0], 0, 0);
    document->SetTextInsertionPoint(1234.5678, 0.1);
    CQB_UndoActionItem_Vemo_AddLayer item(shape);
    const std::string text = written(*document, item);
    EXPECT_NE(text.find("cx=\"1234.5678\" cy=\"0.1\""), std::string::npos) << text;
    auto read = read_item(*document, text + "");
    ASSERT_NE(read, nullptr);
    document->SetTextInsertionPoint(0, 0);
    auto pass = document::undo_codec()->StartReading(*document, 0, nullptr);
    read->Undo(*document, *pass);
    EXPECT_EQ(document->insertion_x, 1234.5678);
    EXPECT_EQ(document->insertion_y, 0.1);
}

TEST_F(UndoItems, TransformAddOrderOfAnAction) {
    auto document = make_document(1);
    CQB_VemoPage& page = *document->pages[0];
    CQB_VemoObject* a = add_shape(page, 0, 0);
    CQB_VemoObject* b = add_shape(page, 2, 0);
    auto action = begin(*document, 0);
    for (CQB_VemoObject* moved : {a, b}) {
        moved->SaveTransformState();
        CQB_Matrix3x3 m;
        m.Translate(1, 0);
        moved->transform = m;
        action->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_EditObjectTransform>(moved));
    }
    CQB_VemoObject* c = add_shape(page, 4, 0);
    action->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_AddLayer>(c));
    const std::uint32_t c_id = c->GetId();
    ++g_change_counter;
    const CQB_FilePath file = action->GetActionFile();
    end(*document, std::move(action), 0);
    const std::string text = read_file(file);
    std::vector<std::size_t> at;
    for (std::size_t p = text.find("<item t=\""); p != std::string::npos;
         p = text.find("<item t=\"", p + 1)) {
        at.push_back(text[p + 9] - '0');
    }
    EXPECT_EQ(at, (std::vector<std::size_t>{4, 8, 8}));
    ASSERT_TRUE(document->GetUndoManager().Undo());
    EXPECT_EQ(CQB_VemoObject::FindObjectById(page.GetRoot(), c_id), nullptr);
    EXPECT_EQ(a->transform.m[6], 0.0);
    EXPECT_EQ(b->transform.m[6], 0.0);
    ASSERT_TRUE(document->GetUndoManager().Redo());
    EXPECT_NE(CQB_VemoObject::FindObjectById(page.GetRoot(), c_id), nullptr);
    EXPECT_EQ(a->transform.m[6], 1.0);
}

TEST_F(UndoItems, RecordsOfMissingPagesAreSkippedAndTheRestApplies) {
    auto document = make_document(1);
    CQB_VemoPage& page = *document->pages[0];
    auto action = action_with(
        *document,
        "<item t=\"3\" pg=\"99\">\n<attr0 name=\"Lost\" color=\"rgb;0;0;0;1\" />\n</item>\n"
        "<item t=\"3\" pg=\"1\">\n<attr0 name=\"Kept\" color=\"rgb;0;0;0;1\" />\n</item>\n");
    ASSERT_TRUE(action->Undo());
    EXPECT_EQ(page.name.ToUtf8StdString(), "Kept");
}

TEST_F(UndoItems, DeletingTheOnlyPage) {
    auto document = make_document(1);
    CQB_VemoPage* old_page = document->pages[0].get();
    const std::uint32_t old_id = old_page->id;
    add_shape(*old_page, 0, 0);
    const std::int32_t next_number = document->next_page_number;
    auto action = begin(*document, 0);
    ASSERT_TRUE(document->DeletePageWithUndo(old_page, action.get()));
    ASSERT_EQ(action->GetItems().size(), 2u);
    EXPECT_EQ(action->GetItems()[0]->Kind(), document::UndoItemKind::kDeletePage);
    EXPECT_EQ(action->GetItems()[1]->Kind(), document::UndoItemKind::kAddPage);
    ASSERT_EQ(document->pages.size(), 1u);
    CQB_VemoPage* fresh = document->pages[0].get();
    EXPECT_EQ(document->current_page, fresh);
    EXPECT_EQ(fresh->name.ToUtf8StdString(), "Page " + std::to_string(next_number));
    const std::uint32_t fresh_id = fresh->id;
    end(*document, std::move(action), 0);

    ASSERT_TRUE(document->GetUndoManager().Undo());
    ASSERT_EQ(document->pages.size(), 1u);
    EXPECT_EQ(document->pages[0]->id, old_id);
    EXPECT_EQ(document->pages[0]->GetRoot()->children.size(), 1u);
    EXPECT_EQ(document->current_page, document->pages[0].get());
    ASSERT_TRUE(document->GetUndoManager().Redo());
    ASSERT_EQ(document->pages.size(), 1u);
    EXPECT_EQ(document->pages[0]->id, fresh_id);
}

TEST_F(UndoItems, UndoingAPageDeletionPutsThePageBackInItsPlace) {
    auto document = make_document(3);
    CQB_VemoPage* second = document->pages[1].get();
    const std::uint32_t id = second->id;
    auto action = begin(*document, 0);
    ASSERT_TRUE(document->DeletePageWithUndo(second, action.get()));
    end(*document, std::move(action), 0);
    ASSERT_EQ(document->pages.size(), 2u);
    ASSERT_TRUE(document->GetUndoManager().Undo());
    ASSERT_EQ(document->pages.size(), 3u);
    EXPECT_EQ(document->pages[1]->id, id);
    EXPECT_EQ(document->current_page, document->pages[1].get());
}

TEST_F(UndoItems, UndoingAPageAdditionRemovesThatPageAfterAReorder) {
    auto document = make_document(2);
    auto action = begin(*document, 0);
    document->pages.push_back(std::make_unique<CQB_VemoPage>(document.get()));
    CQB_VemoPage* added = document->pages.back().get();
    action->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_AddPage>(added, 2));
    ++g_change_counter;
    end(*document, std::move(action), 0);
    const std::uint32_t added_id = added->id;
    // The added page moves to the front; another page now stands at index 2.
    MovePointerInVector(document->pages, 2, 0);
    const std::uint32_t at_two = document->pages[2]->id;
    ASSERT_TRUE(document->GetUndoManager().Undo());
    ASSERT_EQ(document->pages.size(), 2u);
    EXPECT_EQ(document->FindPage(added_id), nullptr);
    EXPECT_NE(document->FindPage(at_two), nullptr);
}

TEST_F(UndoItems, RedoingAnAdditionWhoseParentWentInsertsNothing) {
    auto document = make_document(1);
    CQB_VemoPage& page = *document->pages[0];
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    CQB_VemoObject* group_raw = group.get();
    page.AddObject(group.release(), 0, nullptr);
    const std::uint32_t group_id = group_raw->GetId();
    add_shape(page, 0, 0, group_raw);
    CQB_VemoObject* child = add_shape(page, 2, 0, group_raw);
    const std::uint32_t child_id = child->GetId();
    document->SetTextInsertionPoint(7, 8);
    auto action = begin(*document, 0);
    action->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_AddLayer>(child));
    ++g_change_counter;
    end(*document, std::move(action), 0);
    ASSERT_TRUE(document->GetUndoManager().Undo());
    EXPECT_EQ(CQB_VemoObject::FindObjectById(page.GetRoot(), child_id), nullptr);
    // The group goes.
    ASSERT_TRUE(page.DeleteObject(group_raw, nullptr, nullptr));
    ASSERT_EQ(CQB_VemoObject::FindObjectById(page.GetRoot(), group_id), nullptr);
    document->SetTextInsertionPoint(0, 0);
    ASSERT_TRUE(document->GetUndoManager().Redo());
    EXPECT_EQ(CQB_VemoObject::FindObjectById(page.GetRoot(), child_id), nullptr);
    EXPECT_EQ(document->insertion_x, 7.0);
    EXPECT_EQ(document->insertion_y, 8.0);
}

TEST_F(UndoItems, UndoingThePenToolsObjectTellsTheToolData) {
    auto document = make_document(1);
    CQB_VemoPage& page = *document->pages[0];
    auto action = begin(*document, 0);
    CQB_VemoObject* drawn = add_shape(page, 0, 0);
    action->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_AddLayer>(drawn));
    ++g_change_counter;
    end(*document, std::move(action), 0);
    document->tool_data.drawing_object = drawn;
    document->tool_data.drawing_object_removed = 0;
    ASSERT_TRUE(document->GetUndoManager().Undo());
    EXPECT_EQ(document->tool_data.drawing_object, nullptr);
    EXPECT_EQ(document->tool_data.drawing_object_removed, 1);
    EXPECT_TRUE(page.GetRoot()->children.empty());
}

TEST_F(UndoItems, DeletedNestedObjectsComeBackIntoTheirContainers) {
    auto document = make_document(1);
    CQB_VemoPage& page = *document->pages[0];
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    CQB_VemoObject* group_raw = group.get();
    layer->AdoptChild(std::move(group));
    CQB_VemoObject* layer_raw = layer.get();
    page.AddObject(layer.release(), 0, nullptr);
    CQB_VemoObject* leaf = add_shape(page, 0, 0, group_raw);
    const std::uint32_t ids[3] = {layer_raw->GetId(), group_raw->GetId(), leaf->GetId()};
    auto action = begin(*document, 0);
    ASSERT_TRUE(page.DeleteObject(leaf, nullptr, action.get()));
    ++g_change_counter;
    end(*document, std::move(action), 0);
    EXPECT_TRUE(page.GetRoot()->children.empty());
    ASSERT_TRUE(document->GetUndoManager().Undo());
    ASSERT_EQ(page.GetRoot()->children.size(), 1u);
    CQB_VemoObject* l = page.GetRoot()->children[0].get();
    EXPECT_EQ(l->GetId(), ids[0]);
    ASSERT_EQ(l->children.size(), 1u);
    EXPECT_EQ(l->children[0]->GetId(), ids[1]);
    ASSERT_EQ(l->children[0]->children.size(), 1u);
    EXPECT_EQ(l->children[0]->children[0]->GetId(), ids[2]);
    ASSERT_TRUE(document->GetUndoManager().Redo());
    EXPECT_TRUE(page.GetRoot()->children.empty());
}

TEST_F(UndoItems, TransformRecordsOfMinusOneAreTheIdentity) {
    auto document = make_document(1);
    CQB_VemoObject* shape = add_shape(*document->pages[0], 0, 0);
    shape->gradient = std::make_unique<CQB_VemoGradient>();
    CQB_Matrix3x3 m;
    m.Translate(5, 5);
    shape->transform = m;
    const std::string id = std::to_string(shape->GetId());
    std::string minus_before, minus_after;
    for (const char* n : {"a", "b", "c", "d", "e", "f", "g", "h", "i"}) {
        minus_before += std::string(" ") + n + "=\"-1\"";
        minus_after += std::string(" ") + n + "2=\"2\"";
    }
    std::string gradient_after;
    for (const char* n : {"ga2", "gb2", "gc2", "gd2", "ge2", "gf2", "gg2", "gh2", "gi2"}) {
        gradient_after += std::string(" ") + n + "=\"-1\"";
    }
    auto item =
        read_item(*document, "<item t=\"8\" pg=\"1\" i=\"" + id + "\">\n<transform" + minus_before +
                                 minus_after + gradient_after + " >\n</transform>\n</item>");
    ASSERT_NE(item, nullptr);
    auto* transform = static_cast<CQB_UndoActionItem_Vemo_EditObjectTransform*>(item.get());
    EXPECT_EQ(transform->root.matrix[0].m, CQB_Matrix3x3{}.m);
    EXPECT_EQ(transform->root.matrix[1].m[0], 2.0);
    EXPECT_EQ(transform->root.gradient_matrix[1].m, CQB_Matrix3x3{}.m);
    EXPECT_FALSE(transform->root.gradient_points_read[0]);
    EXPECT_TRUE(transform->root.gradient_points_read[1]);
    auto pass = document::undo_codec()->StartReading(*document, 0, nullptr);
    item->Undo(*document, *pass);
    EXPECT_EQ(shape->transform.m, CQB_Matrix3x3{}.m);
}

void expect_same_transform_record(const CQB_UndoActionItem_Vemo_EditObjectTransform::Record& kept,
                                  const CQB_UndoActionItem_Vemo_EditObjectTransform::Record& read) {
    for (int side = 0; side < 2; ++side) {
        EXPECT_EQ(kept.matrix[side].m, read.matrix[side].m) << side;
        EXPECT_EQ(kept.gradient_matrix[side].m, read.gradient_matrix[side].m) << side;
        EXPECT_EQ(kept.gradient_points_read[side], read.gradient_points_read[side]) << side;
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(kept.gradient_points[side][p].x, read.gradient_points[side][p].x);
            EXPECT_EQ(kept.gradient_points[side][p].y, read.gradient_points[side][p].y);
        }
    }
    ASSERT_EQ(kept.children.size(), read.children.size());
    for (std::size_t n = 0; n < kept.children.size(); ++n) {
        expect_same_transform_record(kept.children[n], read.children[n]);
    }
}

// A written transform item keeps the record it wrote, so its action can run it again without
// the file: what it keeps must be what reading the file gives, bit for bit.
TEST_F(UndoItems, AWrittenTransformItemKeepsWhatReadingItsRecordGives) {
    auto document = make_document(1);
    CQB_VemoPage& page = *document->pages[0];
    CQB_Matrix3x3 turned;
    turned.Rotate(0.1);
    turned.Translate(1.0 / 3, -2e-9);
    CQB_Matrix3x3 all_minus_one;
    std::fill(std::begin(all_minus_one.m), std::end(all_minus_one.m), -1.0);

    CQB_VemoObject* plain = add_shape(page, 0, 0);
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    CQB_VemoObject* grouped = group.get();
    page.AddObject(group.release(), 0, nullptr);
    add_shape(page, 0, 0, grouped);
    add_shape(page, 2, 0, grouped)->gradient = std::make_unique<CQB_VemoGradient>();
    CQB_VemoObject* shaded = add_shape(page, 4, 0);
    shaded->gradient = std::make_unique<CQB_VemoGradient>();
    CQB_VemoObject* degenerate = add_shape(page, 6, 0);
    degenerate->gradient = std::make_unique<CQB_VemoGradient>();

    for (CQB_VemoObject* object : {plain, grouped, shaded, degenerate}) {
        object->SaveTransformState();
        object->transform = turned;
        for (const auto& child : object->children) {
            child->transform = turned;
        }
    }
    shaded->gradient->saved_matrix = turned;
    shaded->gradient->saved_points[4] = {0.7, 1e300};
    shaded->gradient->start = {-1.0 / 7, 2.5};
    shaded->gradient->end_radius = {3, 4};
    degenerate->saved_transform = all_minus_one;
    degenerate->gradient->matrix = all_minus_one;

    for (CQB_VemoObject* object : {plain, grouped, shaded, degenerate}) {
        SCOPED_TRACE(object->GetId());
        CQB_UndoActionItem_Vemo_EditObjectTransform recorded(object);
        const std::string text = written(*document, recorded);
        ASSERT_TRUE(recorded.root_read);
        auto item = read_item(*document, text);
        ASSERT_NE(item, nullptr);
        expect_same_transform_record(
            recorded.root,
            static_cast<CQB_UndoActionItem_Vemo_EditObjectTransform&>(*item).root);
    }
}

TEST_F(UndoItems, AGroupThatGainedAChildGetsOnlyItsOwnMatrixBack) {
    auto document = make_document(1);
    CQB_VemoPage& page = *document->pages[0];
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    CQB_VemoObject* group_raw = group.get();
    page.AddObject(group.release(), 0, nullptr);
    CQB_VemoObject* child = add_shape(page, 0, 0, group_raw);
    group_raw->SaveTransformState();
    CQB_Matrix3x3 moved;
    moved.Translate(3, 0);
    group_raw->transform = moved;
    child->transform = moved;
    CQB_UndoActionItem_Vemo_EditObjectTransform recorded(group_raw);
    const std::string text = written(*document, recorded);
    add_shape(page, 4, 0, group_raw);
    auto item = read_item(*document, text);
    ASSERT_NE(item, nullptr);
    auto pass = document::undo_codec()->StartReading(*document, 0, nullptr);
    item->Undo(*document, *pass);
    EXPECT_EQ(group_raw->transform.m, CQB_Matrix3x3{}.m);
    EXPECT_EQ(child->transform.m, moved.m);
}

TEST_F(UndoItems, AppearanceSimpleAppliesTheMaskOfItsAspect) {
    struct Case {
        std::int32_t e;
        bool fill, stroke, preset, cut_type;
    };
    // e = 5 copies only what every mask copies (weld, cut type, clip, fill rule, composite
    // mode, tool).
    const Case cases[] = {{1, true, false, false, true},
                          {2, false, true, false, true},
                          {7, false, false, true, true},
                          {5, false, false, false, true}};
    FakePresetAccess access;
    SetMaterialPresetAccess(&access);
    for (const Case& c : cases) {
        auto document = make_document(1);
        CQB_VemoObject* shape = add_shape(*document->pages[0], 0, 0);
        const CQB_Color red = CQB_Color::FromColorRef(0x0000FF);
        const CQB_Color blue = CQB_Color::FromColorRef(0xFF0000);
        FakePreset vinyl, card;
        vinyl.name.Set(L"Vinyl");
        card.name.Set(L"Card");
        shape->SetFillColor(red);
        shape->SetStrokeColor(red);
        shape->SetMaterialPreset(&vinyl);
        shape->SetCutDrawType(kCut);
        CQB_UndoActionItem_Vemo_EditObjectAppearanceSimple recorded(
            shape, static_cast<document::AppearanceProperty>(c.e));
        shape->SetFillColor(blue);
        shape->SetStrokeColor(blue);
        shape->SetMaterialPreset(&card);
        shape->SetCutDrawType(kDraw);
        auto item = read_item(*document, written(*document, recorded));
        ASSERT_NE(item, nullptr);
        auto pass = document::undo_codec()->StartReading(*document, 0, nullptr);
        item->Undo(*document, *pass);
        EXPECT_EQ(shape->fill_color.IsEqual(red), c.fill) << c.e;
        EXPECT_EQ(shape->stroke_color.IsEqual(red), c.stroke) << c.e;
        ASSERT_NE(shape->material_preset, nullptr);
        EXPECT_EQ(shape->material_preset->GetName().Equals(L"Vinyl", true), c.preset) << c.e;
        EXPECT_EQ(shape->cutdraw_type == kCut, c.cut_type) << c.e;
        item->Redo(*document, *pass);
        EXPECT_TRUE(shape->fill_color.IsEqual(blue)) << c.e;
        EXPECT_TRUE(shape->material_preset->GetName().Equals(L"Card", true)) << c.e;
        // A cut preset put back makes the object a cut object again.
        if (c.e != 7) {
            EXPECT_EQ(shape->cutdraw_type, static_cast<std::uint32_t>(kDraw)) << c.e;
        }
    }
    SetMaterialPresetAccess(nullptr);
}

TEST_F(UndoItems, AFillChangeToAPatternAndBackUndoesAndRedoes) {
    AssetsFolder assets;
    CQB_Image picture;
    make_picture(picture, 4, 4, 72, [](int x, int) { return Rgba{std::uint8_t(x * 60), 0, 0, 255}; });
    const CQB_FilePath file = write_png(assets.outside("tile.png"), picture);
    CQB_VemoPatternFill pattern;
    ASSERT_TRUE(pattern.SetSourceFile(file));
    pattern.pan_x = 0.25;
    pattern.pan_y = 0.5;
    pattern.origin_x = 1.5;
    pattern.tile_width = 2;
    pattern.rotate = 30;
    pattern.offset_type = 1;
    pattern.offset = 0.125;
    pattern.mirror_h = 1;
    auto document = make_document(1);
    CQB_VemoObject* shape = add_shape(*document->pages[0], 0, 0);
    const CQB_Color red = CQB_Color::FromColorRef(0x0000FF);
    shape->SetFillColor(red);
    // Colour to pattern, then pattern to colour: each undoes and redoes through its record.
    CQB_UndoActionItem_Vemo_EditObjectAppearanceSimple to_pattern(shape,
                                                                 document::AppearanceProperty::kFill);
    shape->SetFillType(2);
    shape->SetPatternObject(&pattern);
    const std::string text = written(*document, to_pattern);
    EXPECT_NE(text.find("<pattern_fill "), std::string::npos) << text;
    auto item = read_item(*document, text);
    ASSERT_NE(item, nullptr);
    auto pass = document::undo_codec()->StartReading(*document, 0, nullptr);
    item->Undo(*document, *pass);
    EXPECT_EQ(shape->GetPatternObject(), nullptr);
    EXPECT_EQ(shape->fill_type, 1u);
    item->Redo(*document, *pass);
    ASSERT_NE(shape->GetPatternObject(), nullptr);
    EXPECT_EQ(shape->fill_type, 2u);
    EXPECT_TRUE(shape->GetPatternObject()->fill.Equals(pattern));
    EXPECT_TRUE(shape->GetPatternObject()->fill.stored_path.IsSamePath(pattern.stored_path));

    CQB_UndoActionItem_Vemo_EditObjectAppearanceSimple to_colour(shape,
                                                                document::AppearanceProperty::kFill);
    shape->SetFillType(1);
    shape->SetPatternObject(nullptr);
    auto back = read_item(*document, written(*document, to_colour));
    ASSERT_NE(back, nullptr);
    back->Undo(*document, *pass);
    ASSERT_NE(shape->GetPatternObject(), nullptr);
    EXPECT_TRUE(shape->GetPatternObject()->fill.Equals(pattern));
    back->Redo(*document, *pass);
    EXPECT_EQ(shape->GetPatternObject(), nullptr);
}

TEST_F(UndoItems, LayerAttributesFollowTheirFlags) {
    struct Case {
        std::int32_t e;
        bool name, state;
    };
    const Case cases[] = {{1, true, false}, {2, false, true}, {6, false, true}, {0, false, false}};
    for (const Case& c : cases) {
        auto document = make_document(1);
        auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
        CQB_VemoObject* raw = layer.get();
        document->pages[0]->AddObject(layer.release(), 0, nullptr);
        raw->name.Set(L"Old");
        raw->SetLocked(false);
        raw->weld = 1;
        CQB_UndoActionItem_Vemo_EditObjectLayerAttributes recorded(raw, c.e);
        raw->name.Set(L"New");
        raw->SetLocked(true);
        const std::string text = written(*document, recorded);
        EXPECT_NE(text.find("<attr0 name=\"Old\""), std::string::npos) << text;
        auto item = read_item(*document, text);
        ASSERT_NE(item, nullptr);
        auto pass = document::undo_codec()->StartReading(*document, 0, nullptr);
        item->Undo(*document, *pass);
        EXPECT_EQ(raw->name.ToUtf8StdString() == "Old", c.name) << c.e;
        EXPECT_EQ(raw->locked == 0, c.state) << c.e;
        // Attributes outside the layer attributes never change.
        EXPECT_EQ(raw->weld, 1) << c.e;
    }
}

TEST_F(UndoItems, AnAppearanceRecordRestoresTheTree) {
    auto document = make_document(1);
    CQB_VemoPage& page = *document->pages[0];
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    CQB_VemoObject* group_raw = group.get();
    page.AddObject(group.release(), 0, nullptr);
    CQB_VemoObject* child = add_shape(page, 0, 0, group_raw);
    const CQB_Color red = CQB_Color::FromColorRef(0x0000FF);
    const CQB_Color blue = CQB_Color::FromColorRef(0xFF0000);
    child->SetFillColor(red);
    CQB_UndoActionItem_Vemo_EditObjectAppearance recorded(group_raw);
    child->SetFillColor(blue);
    auto item = read_item(*document, written(*document, recorded));
    ASSERT_NE(item, nullptr);
    auto pass = document::undo_codec()->StartReading(*document, 0, nullptr);
    item->Undo(*document, *pass);
    EXPECT_TRUE(child->fill_color.IsEqual(red));
    item->Redo(*document, *pass);
    EXPECT_TRUE(child->fill_color.IsEqual(blue));
}

TEST_F(UndoItems, APageEditAppliesOnce) {
    auto document = make_document(1);
    CQB_VemoPage& page = *document->pages[0];
    auto item = read_item(*document,
                          "<item t=\"3\" pg=\"1\" i=\"0\">\n<attr0 name=\"Before\" "
                          "color=\"rgb;1;0;0;1\" />\n<attr1 name=\"After\" color=\"rgb;0;0;1;1\" "
                          "/>\n</item>");
    ASSERT_NE(item, nullptr);
    auto pass = document::undo_codec()->StartReading(*document, 0, nullptr);
    item->Undo(*document, *pass);
    EXPECT_EQ(page.name.ToUtf8StdString(), "Before");
    page.name.Set(L"Renamed");
    g_change_counter = 0;
    item->Undo(*document, *pass);
    EXPECT_EQ(page.name.ToUtf8StdString(), "Renamed");
    EXPECT_EQ(g_change_counter, 0u);
}

}  // namespace
}  // namespace tarnix::test
