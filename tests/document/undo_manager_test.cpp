// The undo history: limit, redo tail, undo and redo with their results, clearing, the folders.
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include <memory>
#include <string>
#include <vector>

#include "document/doc/document.h"
#include "document/instance/family_process.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "document/undo/undo_manager.h"
#include "platform/sys/code_page.h"
#include "tests/document/document_support.h"

namespace tarnix::test {
namespace {

// What the recorded actions saw, in order: "undo 2", "redo 2", "release 2", "delete 2".
struct Journal {
    std::vector<std::string> events;
    std::vector<std::int32_t> states;
};

class RecordingAction : public CQB_UndoAction {
public:
    RecordingAction(Journal& journal, int number, const CQB_UndoManager* manager)
        : journal_(journal), number_(number), manager_(manager) {}
    ~RecordingAction() override { note("delete"); }
    bool Undo() override {
        note("undo");
        return undo_result;
    }
    bool Redo() override {
        note("redo");
        return redo_result;
    }
    void ReleaseItems() override {
        note("release");
        items.clear();
    }
    void AppendItem(std::unique_ptr<document::UndoItem> item) override {
        items.push_back(std::move(item));
    }
    void SnapshotPageBefore(std::uint32_t) override {}
    void SnapshotPageAfter(std::uint32_t) override {}

    bool undo_result = true;
    bool redo_result = true;
    std::vector<std::unique_ptr<document::UndoItem>> items;

private:
    void note(const char* what) {
        journal_.events.push_back(std::string(what) + " " + std::to_string(number_));
        if (manager_ != nullptr) {
            journal_.states.push_back(manager_->state);
        }
    }
    Journal& journal_;
    int number_;
    const CQB_UndoManager* manager_;
};

class UndoManager : public DocumentTest {
protected:
    // Adds actions numbered first..last.
    void add(CQB_UndoManager& manager, int first, int last) {
        for (int n = first; n <= last; ++n) {
            manager.AddAction(std::make_unique<RecordingAction>(journal_, n, &manager));
        }
    }
    bool has(const std::string& event) const {
        for (const std::string& e : journal_.events) {
            if (e == event) {
                return true;
            }
        }
        return false;
    }
    Journal journal_;
};

TEST_F(UndoManager, TheLimitDropsTheOldestActions) {
    CQB_UndoManager manager;
    EXPECT_EQ(manager.GetLimit(), 5);
    manager.SetLimit(3);
    std::vector<CQB_UndoAction*> made;
    for (int n = 1; n <= 4; ++n) {
        auto action = std::make_unique<RecordingAction>(journal_, n, &manager);
        made.push_back(action.get());
        manager.AddAction(std::move(action));
    }
    ASSERT_EQ(manager.GetCount(), 3u);
    EXPECT_EQ(manager.GetAction(0), made[1]);
    EXPECT_EQ(manager.GetAction(2), made[3]);
    EXPECT_EQ(manager.GetPosition(), 3);
    EXPECT_TRUE(has("delete 1"));
    EXPECT_TRUE(has("release 4")) << "the history releases the items it takes";
    manager.AddAction(nullptr);
    EXPECT_EQ(manager.GetCount(), 3u);
}

TEST_F(UndoManager, AnActionAddedAfterUndosDropsTheUndoneOnes) {
    CQB_UndoManager manager;
    add(manager, 1, 4);
    EXPECT_TRUE(manager.Undo());
    EXPECT_TRUE(manager.Undo());
    EXPECT_EQ(manager.GetPosition(), 2);
    EXPECT_TRUE(manager.CanRedo());
    journal_.events.clear();
    add(manager, 5, 5);
    EXPECT_EQ(journal_.events, (std::vector<std::string>{"delete 4", "delete 3", "release 5"}));
    EXPECT_EQ(manager.GetCount(), 3u);
    EXPECT_EQ(manager.GetPosition(), 3);
    EXPECT_FALSE(manager.CanRedo());
    EXPECT_FALSE(manager.Redo());
}

TEST_F(UndoManager, UndoAndRedoWalkThePositionBackAndForth) {
    struct Step {
        bool undo;  // else redo
        bool result;
        std::int32_t position;
        const char* event;  // "" when the action is not called
    };
    const Step steps[] = {
        {true, true, 2, "undo 3"},  {true, true, 1, "undo 2"}, {false, true, 2, "redo 2"},
        {false, true, 3, "redo 3"}, {false, false, 3, ""},     {true, true, 2, "undo 3"},
        {true, true, 1, "undo 2"},  {true, true, 0, "undo 1"}, {true, false, 0, ""},
    };
    CQB_UndoManager manager;
    add(manager, 1, 3);
    EXPECT_FALSE(manager.Redo()) << "nothing was undone";
    for (const Step& s : steps) {
        journal_.events.clear();
        journal_.states.clear();
        EXPECT_EQ(s.undo ? manager.Undo() : manager.Redo(), s.result);
        EXPECT_EQ(manager.GetPosition(), s.position);
        if (s.event[0] == '\0') {
            EXPECT_TRUE(journal_.events.empty());
        } else {
            EXPECT_EQ(journal_.events, std::vector<std::string>{s.event});
            EXPECT_EQ(journal_.states, std::vector<std::int32_t>{s.undo ? 3 : 4});
        }
        EXPECT_EQ(manager.state, CQB_UndoManager::kIdle);
    }
}

TEST_F(UndoManager, AFailedStepLeavesThePositionAndAnswersFalse) {
    CQB_UndoManager manager;
    add(manager, 1, 1);
    auto failing = std::make_unique<RecordingAction>(journal_, 2, &manager);
    RecordingAction* action = failing.get();
    manager.AddAction(std::move(failing));

    action->undo_result = false;
    EXPECT_FALSE(manager.Undo());
    EXPECT_EQ(manager.GetPosition(), 2);
    EXPECT_FALSE(manager.CanRedo());
    EXPECT_EQ(manager.GetUndoAction(), action);

    action->undo_result = true;
    EXPECT_TRUE(manager.Undo());
    EXPECT_EQ(manager.GetPosition(), 1);
    action->redo_result = false;
    EXPECT_FALSE(manager.Redo());
    EXPECT_EQ(manager.GetPosition(), 1) << "a failed redo is not counted as done";
    EXPECT_EQ(manager.GetRedoAction(), action);
    action->redo_result = true;
    EXPECT_TRUE(manager.Redo());
    EXPECT_EQ(manager.GetPosition(), 2);
}

TEST_F(UndoManager, ClearEmptiesTheHistoryAndItsFilesButKeepsTheDialogCopy) {
    CQB_VemoDocument document;
    CQB_UndoManager_Vemo& manager = document.GetUndoManager();
    const std::string folder = manager.GetFolder().GetPathUtf8();
    const char* names[] = {"_undo123", "_redo123", "cp_1",      "_vemoauto_9",
                           "_sa_1_2",  "tmp_cp",   "notes.txt", "Cp_2"};
    for (const char* name : names) {
        CQB_FilePath file;
        file.SetInFolder(manager.GetFolder(), std::wstring(name, name + std::strlen(name)).c_str());
        ASSERT_TRUE(file.WriteFile("x", 1, true)) << name;
    }
    add(manager, 1, 3);
    manager.Undo();
    manager.first_mark = 1;
    g_undo_action_file_counter = 9;

    manager.Clear();
    EXPECT_EQ(manager.GetCount(), 0u);
    EXPECT_EQ(manager.GetPosition(), 0);
    EXPECT_EQ(manager.first_mark, 0);
    EXPECT_FALSE(manager.Redo());
    EXPECT_EQ(g_undo_action_file_counter, 1);
    for (const char* gone : {"_undo123", "_redo123", "cp_1", "_vemoauto_9", "_sa_1_2"}) {
        EXPECT_FALSE(platform::path_exists(folder + "/" + gone)) << gone;
    }
    for (const char* kept : {"tmp_cp", "notes.txt", "Cp_2"}) {
        EXPECT_TRUE(platform::path_exists(folder + "/" + kept)) << kept;
    }
    EXPECT_TRUE(platform::is_directory(folder));
}

TEST_F(UndoManager, PurgeFilesCanRemoveTheEmptiedFolder) {
    CQB_VemoDocument document;
    CQB_UndoManager_Vemo& manager = document.GetUndoManager();
    const std::string folder = manager.GetFolder().GetPathUtf8();
    temp_.write(folder.substr(temp_.path().size() + 1) + "/_undo1", "x");
    manager.PurgeFiles(true);
    EXPECT_FALSE(platform::path_exists(folder));

    CQB_VemoDocument other;
    const std::string kept = other.GetUndoManager().GetFolder().GetPathUtf8();
    temp_.write(kept.substr(temp_.path().size() + 1) + "/tmp_cp", "x");
    other.GetUndoManager().PurgeFiles(true);
    EXPECT_TRUE(platform::path_exists(kept + "/tmp_cp")) << "a folder that is not empty stays";
}

TEST_F(UndoManager, FoldersAreMadeByProcessIdAndDocumentId) {
    const std::string own = in_root(std::to_string(::getpid()));
    {
        CQB_VemoDocument document;
        const std::string folder = own + "/" + std::to_string(document.id);
        ASSERT_TRUE(platform::remove_directory(folder));
        ASSERT_TRUE(platform::remove_directory(own));
        ASSERT_TRUE(platform::remove_directory(undo_root()));

        CQB_UndoManager_Vemo uncreated(&document, -1);
        EXPECT_TRUE(platform::is_directory(undo_root()));
        EXPECT_TRUE(platform::is_directory(own));
        EXPECT_FALSE(platform::path_exists(folder));
        EXPECT_EQ(uncreated.GetFolder().GetPathUtf8(), folder);

        CQB_UndoManager_Vemo other_process(&document, 4242);
        EXPECT_TRUE(platform::is_directory(in_root("4242/" + std::to_string(document.id))));
    }
    CQB_UndoManager_Vemo purger(nullptr, 777);
    EXPECT_TRUE(purger.GetFolder().IsEmpty());
    EXPECT_EQ(purger.GetProcessFolder().GetPathUtf8(), in_root("777"));
    EXPECT_TRUE(platform::is_directory(in_root("777")));
    EXPECT_EQ(purger.GetUndoRoot().GetPathUtf8(), undo_root());
}

TEST_F(UndoManager, LeftoverFolderOfAnEndedRunWithOurIdIsNotAdopted) {
    const std::string own = std::to_string(::getpid());
    platform::make_directory(undo_root());
    ASSERT_TRUE(platform::make_directory(in_root(own)));
    temp_.write(in_root(own + "/_undo1").substr(temp_.path().size() + 1), "old");
    ForgetProcessFolderName();

    CQB_VemoDocument document;
    EXPECT_EQ(document.GetUndoManager().GetProcessFolder().GetPathUtf8(), in_root(own + "-1"));
    EXPECT_EQ(document.GetUndoManager().GetFolder().GetPathUtf8(),
              in_root(own + "-1/" + std::to_string(document.id)));
    EXPECT_TRUE(platform::is_directory(in_root(own + "-1/" + std::to_string(document.id))));
    EXPECT_EQ(temp_.read(in_root(own + "/_undo1").substr(temp_.path().size() + 1)), "old");
}

TEST_F(UndoManager, StaleFoldersLoseTheirFilesAndGoWhenEmpty) {
    const std::string root = "cache/Holvane/_tarnix2/ru";
    temp_.mkdir(root);
    for (const char* folder : {"100", "100/7", "200", "300", "300/8"}) {
        temp_.mkdir(root + "/" + folder);
    }
    temp_.write(root + "/100/_undo5", "x");
    temp_.write(root + "/100/7/_redo5", "x");
    temp_.write(root + "/200/_vemoauto_200", "x");
    temp_.write(root + "/200/other", "x");
    temp_.write(root + "/loose", "x");

    PurgeStaleUndoFolders();
    EXPECT_FALSE(temp_.exists(root + "/100/_undo5"));
    EXPECT_TRUE(temp_.exists(root + "/100/7/_redo5")) << "document folders are left";
    EXPECT_FALSE(temp_.exists(root + "/200"));
    EXPECT_TRUE(temp_.exists(root + "/300/8"));
    EXPECT_TRUE(temp_.exists(root + "/loose"));
}

TEST_F(UndoManager, ANormalEndTakesOnlyItsOwnFoldersAndNoLinksTarget) {
    const std::string root = "cache/Holvane/_tarnix2/ru";
    std::string name;
    platform::wide_to_utf8(ProcessFolderName(), name);
    const std::string own = root + "/" + name;
    for (const std::string& folder : {own + "/1", own + "/2", root + "/100/3"}) {
        temp_.mkdir(folder);
    }
    temp_.write(own + "/1/_vemoauto_0", "x");
    temp_.write(own + "/1/_undo1", "x");
    temp_.write(root + "/100/3/_vemoauto_0", "x");
    temp_.mkdir("outside");
    temp_.write("outside/keep", "x");
    std::filesystem::create_directory_symlink(temp_.at("outside"), temp_.at(own + "/linked"));
    std::filesystem::create_directory_symlink(temp_.at("outside"), temp_.at(own + "/2/linked"));

    RemoveOwnUndoFolder();
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temp_.at(own))));
    EXPECT_TRUE(temp_.exists("outside/keep"));
    EXPECT_TRUE(temp_.exists(root + "/100/3/_vemoauto_0")) << "another run's folder";
}

TEST_F(UndoManager, ARealEditIsRecordedThroughTheHistory) {
    CQB_VemoDocument document;
    document.pages.push_back(std::make_unique<CQB_VemoPage>(&document));
    CQB_VemoPage& page = *document.pages.back();
    auto action = std::make_unique<RecordingAction>(journal_, 1, nullptr);
    RecordingAction* raw = action.get();
    auto shape = std::make_unique<CQB_VemoObject>();
    shape->kind = kKindShape;
    shape->path_list.AddRectangle(0, 0, 96, 96);
    document::ChangeScope scope;
    ASSERT_TRUE(page.AddObject(shape.release(), 0, raw));
    EXPECT_TRUE(scope.Changed());
    ASSERT_EQ(raw->items.size(), 1u);
    EXPECT_EQ(raw->items[0]->Kind(), document::UndoItemKind::kAddLayer);
    document.GetUndoManager().AddAction(std::move(action));
    EXPECT_TRUE(raw->items.empty()) << "released when the history took it";
    EXPECT_EQ(document.GetUndoManager().GetPosition(), 1);
    EXPECT_TRUE(document.GetUndoManager().Undo());
    EXPECT_EQ(journal_.events.back(), "undo 1");
}

// Whether the history stands where it was saved, after each of a list of steps: "a" adds an
// action, "u" undoes, "r" redoes, "s" saves, "c" clears.
TEST_F(UndoManager, TheSavedPositionIsReachedOnlyByTheSameActions) {
    struct Case {
        const char* steps;
        bool at_saved;
    };
    const Case cases[] = {
        {"", true},
        {"a", false},
        {"as", true},
        {"asau", true},        // one action after the save, undone
        {"asu", false},        // an action the save held, undone
        {"asur", true},
        {"aasua", false},      // the saved action replaced by another at the same position
        {"aasuaau", false},
        {"asaaaaauuuuu", true},  // the limit (5) dropped the action before the save
        {"saaaaaauuuuu", false},  // the limit dropped the action after it: no way back
        {"asc", true},         // cleared where it was saved
        {"ac", false},         // cleared away from it
        {"acs", true},
    };
    for (const Case& c : cases) {
        CQB_UndoManager manager;
        int n = 0;
        for (const char* step = c.steps; *step != '\0'; ++step) {
            switch (*step) {
                case 'a':
                    ++n;
                    add(manager, n, n);
                    break;
                case 'u': EXPECT_TRUE(manager.Undo()) << c.steps; break;
                case 'r': EXPECT_TRUE(manager.Redo()) << c.steps; break;
                case 's': manager.MarkSaved(); break;
                case 'c': manager.Clear(); break;
                default: break;
            }
        }
        EXPECT_EQ(manager.IsAtSavedPosition(), c.at_saved) << c.steps;
    }
}

TEST_F(UndoManager, ADocumentChangedOutsideItsHistoryCountsAsModified) {
    CQB_VemoDocument document;
    EXPECT_FALSE(document.IsModified());
    MarkDocumentChanged(&document);
    EXPECT_TRUE(document.IsModified());
    document.MarkSaved();
    EXPECT_FALSE(document.IsModified());
    MarkDocumentChanged(nullptr);
}

}  // namespace
}  // namespace tarnix::test
