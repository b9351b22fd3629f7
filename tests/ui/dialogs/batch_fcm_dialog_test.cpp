// FCM Batch Convert driven as a person does: drops on the window, the folder chooser, the check
// boxes and Done; what lands in the output folder, read back as FCM.
#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/files/file_path.h"
#include "document/objects/object.h"
#include "formats/foreign/fcm/fcm_importer.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/win/backend.h"
#include "platform/win/message.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"
#include "tests/ui/main_window_test.h"
#include "ui/dialogs/batch_fcm_dialog.h"

namespace tarnix::test {
namespace {

namespace fs = std::filesystem;
using namespace ::win;
using Dlg = CQB_VemoBatchFcmDialog;

constexpr const char* kBatchSquare =
    "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
    "<path d='M10 10 L90 10 L90 90 L10 90 Z'/></svg>";

std::wstring batch_item_text(HWND dialog, int id) {
    wchar_t text[1024] = {};
    GetWindowTextW(GetDlgItem(dialog, id), text, 1024);
    return text;
}

// Records what each dropped path left in the window.
class RecordingBatchDialog : public CQB_VemoBatchFcmDialog {
public:
    using CQB_VemoBatchFcmDialog::CQB_VemoBatchFcmDialog;
    void OnDropFile(const CQB_FilePath& path, int x, int y) override {
        CQB_VemoBatchFcmDialog::OnDropFile(path, x, y);
        names.push_back(path.GetFileName());
        statuses.push_back(batch_item_text(GetHwnd(), kStatus));
        const HWND bar = GetDlgItem(GetHwnd(), kProgress);
        ranges.push_back(static_cast<int>(SendMessageW(bar, PBM_GETRANGE, FALSE, 0)));
        positions.push_back(static_cast<int>(SendMessageW(bar, PBM_GETPOS, 0, 0)));
    }
    std::vector<std::wstring> names;
    std::vector<std::wstring> statuses;
    std::vector<int> ranges;
    std::vector<int> positions;
};

class BatchFcm : public MainWindowTest {
protected:
    struct ZipEntry {
        std::string name;
        std::string data;
    };

    void SetUp() override {
        MainWindowTest::SetUp();
        Dlg::ResetRunFlags();
        ui_.answer_file_dialogs(&answer_, &requests_);
        temp_.mkdir("in");
        temp_.mkdir("out");
        answer_ = temp_.wat("out");
    }
    void TearDown() override {
        Dlg::ResetRunFlags();
        MainWindowTest::TearDown();
    }

    void svg(const std::string& relative, const char* text = kBatchSquare) {
        const fs::path file = temp_.at("in/" + relative);
        fs::create_directories(file.parent_path());
        temp_.write("in/" + relative, text);
    }
    std::string zip(const std::string& name, const std::vector<ZipEntry>& entries) {
        const std::string path = temp_.at("in/" + name);
        zipFile archive = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
        EXPECT_NE(archive, nullptr);
        for (const ZipEntry& e : entries) {
            zip_fileinfo info{};
            EXPECT_EQ(zipOpenNewFileInZip64(archive, e.name.c_str(), &info, nullptr, 0, nullptr,
                                            0, nullptr, 0, 0, 0),
                      ZIP_OK);
            zipWriteInFileInZip(archive, e.data.data(), static_cast<unsigned>(e.data.size()));
            zipCloseFileInZip(archive);
        }
        zipClose(archive, nullptr);
        return path;
    }
    // A drop from the file manager at the window's client centre.
    void drop(HWND dialog, const std::vector<std::string>& paths) {
        std::string list;
        for (const std::string& p : paths) {
            list += "file://" + p + "\r\n";
        }
        RECT client{};
        GetClientRect(dialog, &client);
        EXPECT_TRUE(ui_.backend().inject_drop(dialog, list, {client.right / 2, client.bottom / 2}));
    }
    void check(HWND dialog, int id, bool on) {
        SendMessageW(GetDlgItem(dialog, id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    // Runs the window through the steps, each on the window itself (a message box would take
    // the step instead), then Done.
    INT_PTR run(Dlg& dialog, std::vector<std::function<void(HWND)>> steps) {
        auto first = std::make_shared<HWND>();
        UiHarness::Steps all;
        for (auto& step : steps) {
            all.push_back([this, first, step = std::move(step)](HWND active) {
                if (!*first) {
                    *first = active;
                }
                EXPECT_EQ(active, *first) << "only the batch window is ever active";
                step(active);
            });
        }
        all.push_back([this, first](HWND active) {
            EXPECT_TRUE(!*first || active == *first) << "a message box came up";
            ui_.click(GetDlgItem(active, Dlg::kDoneButton));
        });
        ui_.run_steps(std::move(all));
        return dialog.DoModal(nullptr, MAKEINTRESOURCEW(Dlg::kResource), HWND(),
                              Dlg::kDialogNumber);
    }
    std::set<std::string> out_files() const {
        std::set<std::string> out;
        for (const auto& entry : fs::recursive_directory_iterator(temp_.at("out"))) {
            if (entry.is_regular_file()) {
                out.insert(fs::relative(entry.path(), temp_.at("out")).generic_string());
            }
        }
        return out;
    }

    std::wstring answer_;
    std::vector<platform::FileDialogRequest> requests_;
};

TEST_F(BatchFcm, TheFirstDropAsksForTheFolderAndACancelledChooserAsksAgain) {
    svg("logo.svg");
    Dlg dialog(window_.get());
    std::vector<std::wstring> output_shown;
    bool status_shown_before = true;
    const INT_PTR answer = run(
        dialog, {[&](HWND d) {
                     answer_.clear();
                     drop(d, {temp_.at("in/logo.svg")});
                 },
                 [&](HWND d) {
                     status_shown_before = IsWindowVisible(GetDlgItem(d, Dlg::kStatus));
                     drop(d, {temp_.at("in/logo.svg")});
                 },
                 [&](HWND d) {
                     answer_ = temp_.wat("out");
                     drop(d, {temp_.at("in/logo.svg")});
                 },
                 [&](HWND d) {
                     output_shown.push_back(batch_item_text(d, Dlg::kOutputText));
                     drop(d, {temp_.at("in/logo.svg")});
                 }});
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_FALSE(status_shown_before);
    ASSERT_EQ(requests_.size(), 3u) << "twice cancelled, once chosen, then kept";
    EXPECT_EQ(requests_[0].kind, platform::FileDialogRequest::Kind::Folder);
    EXPECT_EQ(requests_[0].title, L"Choose output folder");
    EXPECT_EQ(output_shown, (std::vector<std::wstring>{temp_.wat("out")}));
    EXPECT_EQ(out_files(), (std::set<std::string>{"logo.fcm"}));
}

TEST_F(BatchFcm, FilesAndFoldersLandByTheirCheckBoxes) {
    struct Case {
        std::vector<std::string> files;  // under in/, the first folder of each is dropped
        std::string dropped;
        bool include;
        bool preserve;
        std::set<std::string> expected;
    };
    const Case cases[] = {
        {{"logo.SVG"}, "logo.SVG", false, false, {"logo.fcm"}},
        {{"photo.png"}, "photo.png", false, false, {}},
        {{"set/a.svg", "set/sub/b.svg"}, "set", false, false, {"a.fcm"}},
        {{"set/a.svg", "set/sub/b.svg"}, "set", true, false, {"a.fcm", "b.fcm"}},
        {{"set/a.svg", "set/sub/b.svg"}, "set", true, true, {"a.fcm", "sub/b.fcm"}},
        {{"set/sub/deeper/c.svg"}, "set", true, true, {"sub/deeper/c.fcm"}},
        // An importer's refusal is passed over without a message.
        {{"set/a.svg", "set/bad.svg", "set/b.svg"}, "set", false, false, {"a.fcm", "b.fcm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dropped + (c.include ? " include" : "") + (c.preserve ? " preserve" : ""));
        fs::remove_all(temp_.at("in"));
        fs::remove_all(temp_.at("out"));
        temp_.mkdir("in");
        temp_.mkdir("out");
        for (const std::string& f : c.files) {
            svg(f, f.find("bad") != std::string::npos ? "this is no drawing" : kBatchSquare);
        }
        RecordingBatchDialog dialog(window_.get());
        run(dialog, {[&](HWND d) {
            check(d, Dlg::kIncludeSubfolders, c.include);
            check(d, Dlg::kPreserveFolders, c.preserve);
            drop(d, {temp_.at("in/" + c.dropped)});
        }});
        EXPECT_EQ(out_files(), c.expected);
        ASSERT_EQ(dialog.statuses.size(), 1u);
        if (!c.expected.empty()) {
            EXPECT_EQ(dialog.statuses[0], L"Finished");
            EXPECT_EQ(dialog.positions[0], dialog.ranges[0]) << "the bar is full";
        }
        for (const std::string& name : c.expected) {
            CQB_VemoObjectImporterFcm importer;
            const CQB_FilePath file(temp_.wat("out/" + name));
            EXPECT_NE(importer.ImportFile(file, 0), nullptr) << name;
        }
    }
}

TEST_F(BatchFcm, ThreeFilesDroppedAtOnceAreThreeRunsInNameOrder) {
    svg("c.svg");
    svg("A.svg");
    svg("b.svg");
    RecordingBatchDialog dialog(window_.get());
    run(dialog, {[&](HWND d) {
        drop(d, {temp_.at("in/c.svg"), temp_.at("in/A.svg"), temp_.at("in/b.svg")});
    }});
    EXPECT_EQ(dialog.names, (std::vector<std::wstring>{L"A.svg", L"b.svg", L"c.svg"}));
    EXPECT_EQ(dialog.statuses, (std::vector<std::wstring>(3, L"Finished")));
    EXPECT_EQ(dialog.ranges, (std::vector<int>(3, 1))) << "one file in each run";
    EXPECT_EQ(out_files(), (std::set<std::string>{"A.fcm", "b.fcm", "c.fcm"}));
}

TEST_F(BatchFcm, OnlyDesignSiteArchivesAreConverted) {
    struct Case {
        std::string archive;
        std::vector<ZipEntry> entries;
        bool preserve;
        std::set<std::string> expected;
    };
    const Case cases[] = {
        {"MySVGCuts.zip", {{"x.svg", kBatchSquare}}, false, {"x.fcm"}},
        {"other.zip", {{"y.svg", kBatchSquare}}, false, {}},
        {"pack.zip", {{"SvgCuts_2024/z.svg", kBatchSquare}, {"SvgCuts_2024/w.svg", kBatchSquare}},
         false, {"w.fcm", "z.fcm"}},
        {"pack.zip", {{"SvgCuts_2024/z.svg", kBatchSquare}}, true, {"SvgCuts_2024/z.fcm"}},
        {"svgcuts_mixed.zip", {{"a/z.svg", kBatchSquare}, {"b/w.svg", kBatchSquare}}, true,
         {"a/z.fcm", "b/w.fcm"}},
        // A way out of the extraction folder refuses the archive whole.
        {"svgcuts_evil.zip", {{"../evil.svg", kBatchSquare}, {"good.svg", kBatchSquare}}, true,
         {}},
        {"svgcuts_link.zip", {{"/tmp/abs.svg", kBatchSquare}}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        fs::remove_all(temp_.at("in"));
        fs::remove_all(temp_.at("out"));
        temp_.mkdir("in");
        temp_.mkdir("out");
        const std::string archive = zip(c.archive, c.entries);
        {
            Dlg dialog(window_.get());
            run(dialog, {[&](HWND d) {
                check(d, Dlg::kPreserveFolders, c.preserve);
                drop(d, {archive});
            }});
        }
        EXPECT_EQ(out_files(), c.expected);
        for (const auto& entry : fs::recursive_directory_iterator(temp_.path())) {
            EXPECT_NE(entry.path().filename(), "evil.svg") << entry.path();
            EXPECT_NE(entry.path().filename(), "evil.fcm") << entry.path();
        }
    }
    // Each opening's extraction folders go with it.
    CQB_FilePath zip_folder;
    zip_folder.SetInTempFolder(L"zip", true);
    if (fs::exists(zip_folder.GetPathUtf8())) {
        EXPECT_TRUE(fs::is_empty(zip_folder.GetPathUtf8()));
    }
}

TEST_F(BatchFcm, ASecondArchiveConvertsOnlyItsOwnFiles) {
    const std::string first = zip("one_svgcuts.zip", {{"SvgCuts/x.svg", kBatchSquare}});
    const std::string second = zip("two_svgcuts.zip", {{"SvgCuts/y.svg", kBatchSquare}});
    RecordingBatchDialog dialog(window_.get());
    bool first_written = false;
    run(dialog, {[&](HWND d) { drop(d, {first}); },
                 [&](HWND d) {
                     first_written = fs::exists(temp_.at("out/x.fcm"));
                     fs::remove(temp_.at("out/x.fcm"));
                     drop(d, {second});
                 }});
    EXPECT_TRUE(first_written);
    EXPECT_EQ(out_files(), (std::set<std::string>{"y.fcm"}));
    EXPECT_EQ(dialog.ranges, (std::vector<int>{1, 1}));
}

TEST_F(BatchFcm, AnArchiveInsideADroppedFolderKeepsTheFolderFilesUnderTheirRoot) {
    svg("set/a.svg");
    svg("set/z.svg");
    zip("set/m_svgcuts.zip", {{"q.svg", kBatchSquare}, {"more/r.svg", kBatchSquare}});
    Dlg dialog(window_.get());
    run(dialog, {[&](HWND d) {
        check(d, Dlg::kIncludeSubfolders, true);
        check(d, Dlg::kPreserveFolders, true);
        drop(d, {temp_.at("in/set")});
    }});
    EXPECT_EQ(out_files(), (std::set<std::string>{"a.fcm", "more/r.fcm", "q.fcm", "z.fcm"}));
}

TEST_F(BatchFcm, LinksBackUpTheTreeAreListedOnce) {
    svg("set/a.svg");
    fs::create_directory_symlink(temp_.at("in/set"), temp_.at("in/set/loop"));
    fs::create_directory_symlink(temp_.at("in/set"), temp_.at("in/set/again"));
    RecordingBatchDialog dialog(window_.get());
    run(dialog, {[&](HWND d) {
        check(d, Dlg::kIncludeSubfolders, true);
        drop(d, {temp_.at("in/set")});
    }});
    EXPECT_EQ(out_files(), (std::set<std::string>{"a.fcm"}));
    EXPECT_EQ(dialog.ranges, (std::vector<int>{1}));
}

TEST_F(BatchFcm, AnArchiveOfTooManyEntriesIsPassedOver) {
    std::vector<ZipEntry> entries;
    for (std::uint32_t i = 0; i <= Dlg::kMaxArchiveEntries; ++i) {
        entries.push_back({"svgcuts/" + std::to_string(i) + ".txt", ""});
    }
    entries.push_back({"svgcuts/x.svg", kBatchSquare});
    const std::string archive = zip("big_svgcuts.zip", entries);
    Dlg dialog(window_.get());
    run(dialog, {[&](HWND d) { drop(d, {archive}); }});
    EXPECT_TRUE(out_files().empty());
    EXPECT_TRUE(requests_.empty()) << "nothing to convert, so no folder asked for";
}

TEST_F(BatchFcm, DoneKeepsTheBoxesForTheRunOfTheProgramOnly) {
    struct Opening {
        bool restart_first;
        bool tick;
        bool expect_include;
        bool expect_preserve;
    };
    const Opening openings[] = {
        {false, true, false, false},
        {false, false, true, true},
        {true, false, false, false},
    };
    for (const Opening& o : openings) {
        if (o.restart_first) {
            Dlg::ResetRunFlags();
        }
        bool include = false;
        bool preserve = false;
        Dlg dialog(window_.get());
        run(dialog, {[&](HWND d) {
            include = SendMessageW(GetDlgItem(d, Dlg::kIncludeSubfolders), BM_GETCHECK, 0, 0) ==
                      BST_CHECKED;
            preserve = SendMessageW(GetDlgItem(d, Dlg::kPreserveFolders), BM_GETCHECK, 0, 0) ==
                       BST_CHECKED;
            if (o.tick) {
                ui_.click(GetDlgItem(d, Dlg::kIncludeSubfolders));
                ui_.click(GetDlgItem(d, Dlg::kPreserveFolders));
            }
        }});
        EXPECT_EQ(include, o.expect_include);
        EXPECT_EQ(preserve, o.expect_preserve);
    }
    EXPECT_FALSE(Dlg::IncludeSubfoldersFlag());
    EXPECT_FALSE(Dlg::PreserveFoldersFlag());
}

TEST_F(BatchFcm, TheMenuCommandOpensTheWindowWithoutOwner) {
    std::wstring caption;
    HWND owner{};
    bool bar_visible = true;
    ui_.when_active([&](HWND active) {
        caption = window_text(active);
        owner = GetWindow(active, GW_OWNER);
        bar_visible = IsWindowVisible(GetDlgItem(active, Dlg::kProgress));
        ui_.click(GetDlgItem(active, Dlg::kDoneButton));
    });
    EXPECT_TRUE(window_->OnFileBatchFcmConvert());
    EXPECT_EQ(caption, L"FCM Batch Convert");
    EXPECT_FALSE(owner);
    EXPECT_FALSE(bar_visible);
}

}  // namespace
}  // namespace tarnix::test
