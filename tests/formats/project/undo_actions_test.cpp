// Undo actions on disk: snapshots, action files, the order of items, selection records,
// the dialog copy, unusable files, file names and failures to write.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "tests/formats/project/undo_support.h"

namespace tarnix::test {
namespace {

using UndoActions = UndoTest;

bool contains(const std::vector<std::string>& names, const std::string& prefix) {
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& n) { return n.rfind(prefix, 0) == 0; });
}

TEST_F(UndoActions, AnEditThatChangedNothingAddsNothingAndLeavesNoFile) {
    auto document = make_document(1);
    for (const std::uint32_t flags : {0u, 1u}) {
        auto action = begin(*document, flags);
        end(*document, std::move(action), flags);
        EXPECT_EQ(document->GetUndoManager().GetCount(), 0u);
        EXPECT_TRUE(folder_files(*document).empty()) << flags;
    }
}

TEST_F(UndoActions, SnapshotModeRestoresObjectsAndSelection) {
    auto document = make_document(2);
    CQB_VemoPage& page = *document->pages[0];
    add_shape(page, 0, 0);
    CQB_VemoObject* moved = add_shape(page, 2, 0);
    add_shape(page, 4, 0);
    page.selection.Add(moved, false, false);
    const std::uint32_t moved_id = moved->GetId();

    auto action = begin(*document, 1);
    const std::string before = read_file(action->GetBeforeFile());
    EXPECT_NE(before.find("\n<vemo_undo_page pg=\"1\" >\n<page "), std::string::npos);
    EXPECT_NE(before.find("</page>\n</vemo_undo_page>\n"), std::string::npos);
    moved->TranslateBy(3, 5, kTransformKeep);
    moved->MarkModified();
    const double moved_left = moved->GetBounds().x1;
    const CQB_FilePath after_file = action->GetAfterFile();
    end(*document, std::move(action), 1);
    ASSERT_EQ(document->GetUndoManager().GetCount(), 1u);
    EXPECT_NE(
        read_file(after_file)
            .find("<transform a=\"1\" b=\"0\" c=\"0\" d=\"0\" e=\"1\" f=\"0\" g=\"288\" h=\"480\""),
        std::string::npos);

    ASSERT_TRUE(document->GetUndoManager().Undo());
    ASSERT_EQ(page.GetRoot()->children.size(), 3u);
    CQB_VemoObject* restored = CQB_VemoObject::FindObjectById(page.GetRoot(), moved_id);
    ASSERT_NE(restored, nullptr);
    EXPECT_NEAR(restored->GetBounds().x1, 2.0, 1e-9);
    ASSERT_EQ(page.selection.objects.size(), 1u);
    EXPECT_EQ(page.selection.objects[0]->GetId(), moved_id);
    EXPECT_EQ(document->pages.size(), 2u);
    EXPECT_EQ(document->current_page, &page);

    ASSERT_TRUE(document->GetUndoManager().Redo());
    restored = CQB_VemoObject::FindObjectById(page.GetRoot(), moved_id);
    ASSERT_NE(restored, nullptr);
    EXPECT_NEAR(restored->GetBounds().x1, moved_left, 1e-9);
    EXPECT_EQ(document->current_page, &page);
}

// A text-on-path group whose members are two plain shapes is no text and its path; a page
// snapshot taken before it was deleted still brings it back with both members.
TEST_F(UndoActions, ASnapshotBringsBackAGroupPathOfTwoShapesWhole) {
    auto document = make_document(1);
    CQB_VemoPage& page = *document->pages[0];
    auto made = std::make_unique<CQB_VemoObjectGroupPath>();
    CQB_VemoObject* pair = made.get();
    ASSERT_TRUE(page.AddObject(made.release(), 0, nullptr));
    const std::uint32_t ids[2] = {add_shape(page, 1, 1, pair)->GetId(),
                                  add_shape(page, 3, 1, pair)->GetId()};
    const std::uint32_t pair_id = pair->GetId();

    auto action = begin(*document, CQB_UndoAction_Vemo::kSnapshotMode);
    ASSERT_TRUE(page.DeleteObject(pair, nullptr, nullptr));
    ++g_change_counter;
    end(*document, std::move(action), CQB_UndoAction_Vemo::kSnapshotMode);
    ASSERT_EQ(CQB_VemoObject::FindObjectById(page.GetRoot(), pair_id), nullptr);

    ASSERT_TRUE(document->GetUndoManager().Undo());
    CQB_VemoObject* restored = CQB_VemoObject::FindObjectById(page.GetRoot(), pair_id);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetKind(), kKindTextOnPath);
    ASSERT_EQ(restored->children.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        const CQB_VemoObject& member = *restored->children[k];
        EXPECT_EQ(member.GetId(), ids[k]);
        ASSERT_EQ(member.path_list.subPaths.size(), 1u);
        EXPECT_NEAR(member.GetBounds().x1, 1.0 + 2 * k, 1e-9);
    }
}

TEST_F(UndoActions, AScoreShapeStaysScoreThroughUndoAndRedo) {
    auto document = make_document(1);
    CQB_VemoPage& page = *document->pages[0];
    CQB_VemoObject* score = add_shape(page, 0, 0);
    score->cutdraw_type = kScore;
    const std::uint32_t id = score->GetId();
    auto action = begin(*document, 1);
    score->TranslateBy(1, 0, kTransformKeep);
    score->MarkModified();
    end(*document, std::move(action), 1);
    ASSERT_TRUE(document->GetUndoManager().Undo());
    CQB_VemoObject* back = CQB_VemoObject::FindObjectById(page.GetRoot(), id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->cutdraw_type, static_cast<std::uint32_t>(kScore));
    ASSERT_TRUE(document->GetUndoManager().Redo());
    back = CQB_VemoObject::FindObjectById(page.GetRoot(), id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->cutdraw_type, static_cast<std::uint32_t>(kScore));
}

// Two page-edit items on one page: whichever applies last decides the name.
std::string edit_page_item(const std::string& before, const std::string& after) {
    return "<item t=\"3\" pg=\"1\" i=\"0\">\n<attr0 name=\"" + before +
           "\" color=\"rgb;0;0;0;1\" />\n<attr1 name=\"" + after +
           "\" color=\"rgb;0;0;0;1\" />\n</item>\n";
}

TEST_F(UndoActions, ItemsAreWrittenNewestFirstUndoneInFileOrderRedoneInRecordingOrder) {
    auto document = make_document(1);
    CQB_VemoPage& page = *document->pages[0];
    CQB_VemoObject* a = add_shape(page, 0, 0);
    CQB_VemoObject* b = add_shape(page, 2, 0);
    auto action = begin(*document, 0);
    a->SaveTransformState();
    a->TranslateBy(1, 0, 0);
    action->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_EditObjectTransform>(a));
    action->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_AddLayer>(b));
    ++g_change_counter;
    const CQB_FilePath file = action->GetActionFile();
    end(*document, std::move(action), 0);
    const std::string text = read_file(file);
    const auto add = text.find("<item t=\"4\"");
    const auto transform = text.find("<item t=\"8\"");
    ASSERT_NE(add, std::string::npos);
    ASSERT_NE(transform, std::string::npos);
    EXPECT_LT(add, transform);

    // File order: B's record, then A's. Undo runs them in file order (A's before-name wins),
    // redo from the last to the first (B's after-name wins).
    auto run = action_with(*document, edit_page_item("B0", "B1") + edit_page_item("A0", "A1"));
    ASSERT_TRUE(run->Undo());
    EXPECT_EQ(page.name.ToUtf8StdString(), "A0");
    ASSERT_TRUE(run->Redo());
    EXPECT_EQ(page.name.ToUtf8StdString(), "B1");
}

TEST_F(UndoActions, SelectionRecordsRestoreTheSelectionAndTheLastTouchedPage) {
    auto document = make_document(2);
    CQB_VemoPage& first = *document->pages[0];
    CQB_VemoPage& second = *document->pages[1];
    CQB_VemoObject* a = add_shape(first, 0, 0);
    CQB_VemoObject* b = add_shape(first, 2, 0);
    CQB_VemoObject* c = add_shape(second, 0, 0);
    first.selection.Add(a, false, false);
    second.selection.Add(c, false, false);

    auto action = begin(*document, 0);
    // The edit selects b instead of a on the first page.
    first.selection.Clear();
    first.selection.Add(b, false, false);
    action->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_EditObjectTransform>(c));
    action->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_EditObjectTransform>(b));
    ++g_change_counter;
    const CQB_FilePath file = action->GetActionFile();
    end(*document, std::move(action), 0);
    const std::string text = read_file(file);
    EXPECT_NE(text.find("<select0 pg=\"1\" txt_cursor=\"0\">\n<select id=\"" +
                        std::to_string(a->GetId()) + "\" />\n</select0>\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<select1 pg=\"1\" txt_cursor=\"0\">\n<select id=\"" +
                        std::to_string(b->GetId()) + "\" />\n</select1>\n"),
              std::string::npos);
    EXPECT_NE(text.find("<select0 pg=\"2\""), std::string::npos);

    document->current_page = &first;
    ASSERT_TRUE(document->GetUndoManager().Undo());
    ASSERT_EQ(first.selection.objects.size(), 1u);
    EXPECT_EQ(first.selection.objects[0], a);
    ASSERT_EQ(second.selection.objects.size(), 1u);
    EXPECT_EQ(second.selection.objects[0], c);
    // Records run from the last item to the first: page 1, then page 2.
    EXPECT_EQ(document->current_page, &second);
    ASSERT_TRUE(document->GetUndoManager().Redo());
    ASSERT_EQ(first.selection.objects.size(), 1u);
    EXPECT_EQ(first.selection.objects[0], b);
}

// Every object's matrix, in tree order, and the selection of the page.
std::vector<double> kept_record_state(CQB_VemoPage& page) {
    std::vector<double> state;
    std::vector<CQB_VemoObject*> pending{page.GetRoot()};
    while (!pending.empty()) {
        CQB_VemoObject* object = pending.back();
        pending.pop_back();
        state.insert(state.end(), std::begin(object->transform.m), std::end(object->transform.m));
        for (const auto& child : object->children) {
            pending.push_back(child.get());
        }
    }
    for (const CQB_VemoObject* selected : page.selection.objects) {
        state.push_back(selected->GetId());
    }
    return state;
}

// A move keeps its record decoded: undo and redo read no file while it does, give what its
// file gives once it drops the copy, and only the latest such action of a document keeps one.
TEST_F(UndoActions, AMoveRunsFromItsKeptRecordAsFromItsFile) {
    auto document = make_document(1);
    CQB_VemoPage& page = *document->pages[0];
    CQB_VemoObject* a = add_shape(page, 0, 0);
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    CQB_VemoObject* g = group.get();
    page.AddObject(group.release(), 0, nullptr);
    add_shape(page, 2, 0, g);
    page.selection.Add(a, false, false);
    const auto move = [&](double dx) {
        auto action = begin(*document, 0);
        page.selection.Clear();
        page.selection.Add(g, false, false);
        for (CQB_VemoObject* object : {a, g}) {
            object->SaveTransformState();
            object->TranslateBy(dx, 0.5, 0);
            action->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_EditObjectTransform>(object));
        }
        ++g_change_counter;
        CQB_UndoAction_Vemo* raw = action.get();
        end(*document, std::move(action), 0);
        return raw;
    };
    const std::vector<double> before = kept_record_state(page);
    CQB_UndoAction_Vemo* first = move(1.25);
    const std::vector<double> after = kept_record_state(page);
    ASSERT_TRUE(first->HoldsDecodedRecord());

    // While kept, a spoiled file is never read.
    const std::string file = read_file(first->GetActionFile());
    write_file(first->GetActionFile(), "<xml><vemo_undo><item t=\"0\"/>");
    ASSERT_TRUE(first->Undo());
    EXPECT_EQ(kept_record_state(page), before);
    ASSERT_TRUE(first->Redo());
    EXPECT_EQ(kept_record_state(page), after);
    first->DropDecodedRecord();
    EXPECT_FALSE(first->Undo());
    EXPECT_EQ(kept_record_state(page), after);

    // From the file, the same states; the run keeps the record again.
    write_file(first->GetActionFile(), file);
    ASSERT_TRUE(first->Undo());
    EXPECT_EQ(kept_record_state(page), before);
    EXPECT_TRUE(first->HoldsDecodedRecord());
    ASSERT_TRUE(first->Redo());
    EXPECT_EQ(kept_record_state(page), after);

    CQB_UndoAction_Vemo* second = move(-3);
    EXPECT_TRUE(second->HoldsDecodedRecord());
    EXPECT_FALSE(first->HoldsDecodedRecord());
    ASSERT_TRUE(document->GetUndoManager().Undo());
    ASSERT_TRUE(document->GetUndoManager().Undo());
    EXPECT_EQ(kept_record_state(page), before);

    // An action holding an item that cannot run twice keeps nothing.
    auto adding = begin(*document, 0);
    adding->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_AddLayer>(add_shape(page, 5, 5)));
    adding->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_EditObjectTransform>(a));
    ++g_change_counter;
    adding->Finish();
    EXPECT_FALSE(adding->HoldsDecodedRecord());
}

TEST_F(UndoActions, ACancelledDialogUndoesFromTheCopyAndAddsNothing) {
    auto document = make_document(1);
    CQB_VemoPage& page = *document->pages[0];
    g_change_counter = 0;
    auto action = std::make_unique<CQB_UndoAction_Vemo>(document.get(), L"Dialog",
                                                        document->GetUndoManager().GetFolder(), 0);
    action->SnapshotPageBefore(0);
    for (int i = 0; i < 3; ++i) {
        CQB_VemoObject* added = add_shape(page, i * 2.0, 0);
        action->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_AddLayer>(added));
    }
    action->WriteTempCopy();
    EXPECT_TRUE(contains(folder_files(*document), "tmp_cp"));
    ASSERT_TRUE(action->Undo());
    EXPECT_TRUE(page.GetRoot()->children.empty());
    action.reset();
    EXPECT_EQ(document->GetUndoManager().GetCount(), 0u);
}

TEST_F(UndoActions, AnUnusableItemInTheMiddleChangesNothing) {
    for (const char* kind : {"0", "20", "-3", "x"}) {
        auto document = make_document(1);
        CQB_VemoPage& page = *document->pages[0];
        page.name.Set(L"Start");
        const std::string bad = std::string("<item t=\"") + kind + "\" pg=\"1\">\n</item>\n";
        auto action =
            action_with(*document, edit_page_item("U1", "R1") + bad + edit_page_item("U2", "R2"));
        auto* raw = action.get();
        document->GetUndoManager().AddAction(std::move(action));
        EXPECT_FALSE(raw->Undo()) << kind;
        EXPECT_FALSE(document->GetUndoManager().Undo()) << kind;
        EXPECT_EQ(page.name.ToUtf8StdString(), "Start") << kind;
        EXPECT_EQ(document->GetUndoManager().GetPosition(), 1) << kind;
    }
}

TEST_F(UndoActions, AKindFiveRecordIsReadAndApplied) {
    auto document = make_document(1);
    CQB_VemoPage& page = *document->pages[0];
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    layer->name.Set(L"Now");
    CQB_VemoObject* raw = layer.get();
    page.AddObject(layer.release(), 0, nullptr);
    const std::string id = std::to_string(raw->GetId());
    auto action = action_with(
        *document,
        "<item t=\"5\" pg=\"1\" p=\"-1\" i=\"" + id +
            "\">\n<attr0 name=\"Before\" library=\"\" layer_color=\"0\" visible=\"true\" "
            "locked=\"false\" expanded=\"false\" />\n</item>\n");
    ASSERT_TRUE(action->Undo());
    EXPECT_EQ(raw->name.ToUtf8StdString(), "Before");
}

TEST_F(UndoActions, DeletingAnActionRemovesItsActionFileOnly) {
    auto document = make_document(1);
    CQB_VemoPage& page = *document->pages[0];
    auto snapshot = begin(*document, 1);
    add_shape(page, 0, 0);
    end(*document, std::move(snapshot), 1);
    auto items = begin(*document, 0);
    items->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_AddLayer>(add_shape(page, 2, 0)));
    end(*document, std::move(items), 0);
    std::vector<std::string> names = folder_files(*document);
    EXPECT_TRUE(contains(names, "cp_"));
    EXPECT_TRUE(contains(names, "_undo"));
    EXPECT_TRUE(contains(names, "_redo"));
    // Dropping the history's actions (not Clear, which purges) deletes the actions only.
    document->GetUndoManager().SetLimit(0);
    auto one_more = begin(*document, 1);
    add_shape(page, 4, 0);
    end(*document, std::move(one_more), 1);
    names = folder_files(*document);
    EXPECT_FALSE(contains(names, "cp_"));
    EXPECT_TRUE(contains(names, "_undo"));
    EXPECT_TRUE(contains(names, "_redo"));
}

TEST_F(UndoActions, NamesOfLiveActionsStayDistinct) {
    auto a = make_document(1);
    auto b = make_document(1);
    // Made within one clock tick.
    CQB_UndoAction_Vemo first(a.get(), L"1", a->GetUndoManager().GetFolder(), 0);
    CQB_UndoAction_Vemo second(a.get(), L"2", a->GetUndoManager().GetFolder(), 0);
    EXPECT_FALSE(first.GetBeforeFile().IsSamePath(second.GetBeforeFile()));
    EXPECT_FALSE(first.GetAfterFile().IsSamePath(second.GetAfterFile()));

    g_undo_action_file_counter = 1;
    auto live = begin(*b, 0);
    live->AppendItem(
        std::make_unique<CQB_UndoActionItem_Vemo_AddLayer>(add_shape(*b->pages[0], 0, 0)));
    const CQB_FilePath live_file = live->GetActionFile();
    end(*b, std::move(live), 0);
    const std::string live_text = read_file(live_file);
    ASSERT_NE(live_text.find("<item t=\"4\""), std::string::npos);
    // Document A's history is cleared: the counter starts again at 1.
    a->GetUndoManager().Clear();
    auto next = begin(*b, 0);
    EXPECT_FALSE(next->GetActionFile().IsSamePath(live_file));
    next->AppendItem(
        std::make_unique<CQB_UndoActionItem_Vemo_AddLayer>(add_shape(*b->pages[0], 2, 0)));
    end(*b, std::move(next), 0);
    EXPECT_EQ(read_file(live_file), live_text);
}

TEST_F(UndoActions, AnUnwritableFolderReportsOnceAndClearsTheHistory) {
    auto document = make_document(1);
    CQB_VemoPage& page = *document->pages[0];
    auto fine = begin(*document, 1);
    add_shape(page, 0, 0);
    end(*document, std::move(fine), 1);
    ASSERT_EQ(document->GetUndoManager().GetCount(), 1u);

    // The folder becomes a plain file.
    const std::string folder = document->GetUndoManager().GetFolder().GetPathUtf8();
    document->GetUndoManager().PurgeFiles(true);
    write_file(document->GetUndoManager().GetFolder(), "not a folder");
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    ASSERT_TRUE(S_ISREG(info.st_mode));

    for (const std::uint32_t flags : {1u, 0u}) {
        reporter_.reports = 0;
        auto failing = begin(*document, flags);
        failing->AppendItem(
            std::make_unique<CQB_UndoActionItem_Vemo_AddLayer>(add_shape(page, 2, 0)));
        EXPECT_TRUE(failing->WriteFailed() || flags == 0);
        end(*document, std::move(failing), flags);
        EXPECT_EQ(document->GetUndoManager().GetCount(), 0u) << flags;
        EXPECT_EQ(reporter_.reports, 1) << flags;
    }
    ::unlink(folder.c_str());
}

TEST_F(UndoActions, WithoutACodecNothingIsRecorded) {
    auto document = make_document(1);
    document::set_undo_codec(nullptr);
    auto action = begin(*document, 1);
    add_shape(*document->pages[0], 0, 0);
    end(*document, std::move(action), 1);
    EXPECT_EQ(document->GetUndoManager().GetCount(), 0u);
    EXPECT_EQ(reporter_.reports, 1);
    formats::install_undo_codec();
}

TEST_F(UndoActions, WholeDocumentModeRestoresEveryPageAndTheMatValues) {
    auto document = make_document(2);
    ASSERT_TRUE(document->SetMediaSizeThousandthsSwapped(6000, 12000));
    document->orientation = CQB_VemoDocument::kHorizontal;
    document->UpdateCutArea();
    CQB_VemoObject* first = add_shape(*document->pages[0], 1, 2);
    CQB_VemoObject* second = add_shape(*document->pages[1], 3, 1);
    const std::uint32_t ids[2] = {first->GetId(), second->GetId()};
    const std::int32_t material[2] = {document->material_width, document->material_height};

    const std::uint32_t flags =
        CQB_UndoAction_Vemo::kSnapshotMode | CQB_UndoAction_Vemo::kWholeDocumentMode;
    auto action = begin(*document, flags);
    document->SetOrientation(CQB_VemoDocument::kVertical, true);
    document->material_width = 5000;
    action->SnapshotPageAfter(flags);
    document->GetUndoManager().AddAction(std::move(action));
    ASSERT_EQ(document->GetUndoManager().GetCount(), 1u);
    const auto left_of = [&](int page) {
        CQB_VemoObject* object =
            CQB_VemoObject::FindObjectById(document->pages[page]->GetRoot(), ids[page]);
        return object != nullptr ? object->GetBounds().x1 : -1.0;
    };
    const double turned[2] = {left_of(0), left_of(1)};
    EXPECT_GT(std::fabs(turned[0] - 1.0), 1e-6);
    EXPECT_GT(std::fabs(turned[1] - 3.0), 1e-6);

    ASSERT_TRUE(document->GetUndoManager().Undo());
    EXPECT_EQ(document->orientation, CQB_VemoDocument::kHorizontal);
    EXPECT_EQ(document->material_width, material[0]);
    EXPECT_EQ(document->material_height, material[1]);
    EXPECT_NEAR(left_of(0), 1.0, 1e-9);
    EXPECT_NEAR(left_of(1), 3.0, 1e-9);

    ASSERT_TRUE(document->GetUndoManager().Redo());
    EXPECT_EQ(document->orientation, CQB_VemoDocument::kVertical);
    EXPECT_EQ(document->material_width, 5000);
    EXPECT_NEAR(left_of(0), turned[0], 1e-9);
    EXPECT_NEAR(left_of(1), turned[1], 1e-9);
}

TEST_F(UndoActions, AWholeDocumentSnapshotNamingAMissingPageChangesNothing) {
    auto document = make_document(2);
    add_shape(*document->pages[0], 1, 2);
    const std::uint32_t flags =
        CQB_UndoAction_Vemo::kSnapshotMode | CQB_UndoAction_Vemo::kWholeDocumentMode;
    auto action = begin(*document, flags);
    document->SetOrientation(CQB_VemoDocument::kHorizontal, true);
    action->SnapshotPageAfter(flags);
    const CQB_FilePath before = action->GetBeforeFile();
    document->GetUndoManager().AddAction(std::move(action));
    std::string text = read_file(before);
    const std::size_t at = text.find("<vemo_undo_page pg=\"2\"");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 22, "<vemo_undo_page pg=\"99\"");
    write_file(before, text);

    EXPECT_FALSE(document->GetUndoManager().Undo());
    EXPECT_EQ(document->orientation, CQB_VemoDocument::kHorizontal);
    EXPECT_EQ(document->pages[0]->GetRoot()->children.size(), 1u);
}

}  // namespace
}  // namespace tarnix::test
