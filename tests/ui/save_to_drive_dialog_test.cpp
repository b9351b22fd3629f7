// The save-to-drive dialog on a made removable drive (its start folder, the barcode name, the
// checks of a typed name and the replace question) and the cutter-not-found dialog's templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cutting/marks/reg_marks.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/sys/removable_drives.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_cutter.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui_harness.h"
#include "ui/cutting/dialogs/cutter_not_found_dialog.h"
#include "ui/cutting/dialogs/save_cut_dialog.h"

using namespace ::win;
using namespace tarnix::test;
using SaveCutDialog = CQB_VemoCutterSaveCutDialog;

namespace {

class FixedDrives : public tarnix::platform::RemovableDriveSource {
public:
    std::vector<std::string> MountRoots() override { return roots; }
    std::vector<std::string> roots;
};

// One model, with or without registration marks.
class MarksCutter : public TestCutter {
public:
    MarksCutter(std::int32_t maker, bool with_marks)
        : TestCutter(maker, L"marks", L"Marks", {L"A"}), marks(this), with_marks_(with_marks) {}
    CQB_VemoRegMarksBase* GetRegMarks() const override { return with_marks_ ? &marks : nullptr; }
    mutable CQB_VemoRegMarks marks;

private:
    bool with_marks_;
};

class SaveToDrive : public ::testing::Test {
protected:
    void SetUp() override {
        resources_ = std::make_unique<ScopedProgramResources>();
        ASSERT_TRUE(*resources_) << resources_->error;
        ui_ = std::make_unique<UiHarness>();
        SaveCutDialog::LastFolder().SetPath(L"");
        SaveCutDialog::UseDriveSource(&drives_);
        drives_.roots = {drive_.path()};
        make_cutter(7, false);
    }
    void TearDown() override {
        SaveCutDialog::UseDriveSource(nullptr);
        SaveCutDialog::LastFolder().SetPath(L"");
        device_.reset();
        cutter_.reset();
        ui_.reset();
        resources_.reset();
    }

    void make_cutter(std::int32_t maker, bool with_marks, std::int32_t barcode = 0) {
        device_.reset();
        cutter_ = std::make_unique<MarksCutter>(maker, with_marks);
        cutter_->marks.SetBarcodeNumber(barcode);
        device_ = std::make_unique<RecordingDevice>(cutter_.get());
    }
    // Runs the dialog; `step` acts on it once it shows.
    INT_PTR run(std::function<void(HWND)> step) {
        ui_->when_active(std::move(step));
        SaveCutDialog dialog(nullptr, device_.get());
        return dialog.Run(HWND());
    }
    // The next message box: its text is kept, `button` answers it, then `then` runs once the
    // dialog under it waits again.
    void answer_box(int button, std::function<void()> then = {}) {
        ui_->when_active([this, button, then](HWND box) {
            boxes_.push_back(window_text(box) + L": " + message_box_text(box));
            SendMessageW(box, WM_COMMAND, static_cast<WPARAM>(button), 0);
            if (then) {
                ui_->when_idle(then);
            }
        });
    }
    static std::wstring text_of(HWND dialog, int item) {
        return window_text(GetDlgItem(dialog, item));
    }
    static bool visible(HWND dialog, int item) {
        return (GetWindowLongW(GetDlgItem(dialog, item), GWL_STYLE) & WS_VISIBLE) != 0;
    }
    static bool checked(HWND dialog, int item) {
        return IsDlgButtonChecked(dialog, item) == BST_CHECKED;
    }
    static bool enabled(HWND dialog, int item) {
        return IsWindowEnabled(GetDlgItem(dialog, item)) != FALSE;
    }
    void click(HWND dialog, int item) { ui_->click(GetDlgItem(dialog, item)); }
    std::wstring output() const {
        const CQB_FilePath* path = device_->GetOutputPath();
        return path != nullptr ? path->GetPath() : L"";
    }

    std::unique_ptr<ScopedProgramResources> resources_;
    std::unique_ptr<UiHarness> ui_;
    TempFolder drive_;
    FixedDrives drives_;
    std::unique_ptr<MarksCutter> cutter_;
    std::unique_ptr<CQB_VemoDevice> device_;
    std::vector<std::wstring> boxes_;
};

TEST_F(SaveToDrive, TheLocationIsTheRememberedFolderOrTheFirstRemovableDrive) {
    TempFolder other;
    struct Case {
        std::wstring remembered;
        std::vector<std::string> roots;
        std::wstring location;
    };
    const Case cases[] = {
        // A root that is not there is passed over.
        {L"", {drive_.at("unplugged"), drive_.path()}, drive_.wpath()},
        {other.wpath(), {drive_.path()}, other.wpath()},
        {other.wat("gone"), {drive_.path()}, drive_.wpath()},
        {L"", {}, L""},
    };
    for (const Case& c : cases) {
        SaveCutDialog::LastFolder().SetPath(c.remembered);
        drives_.roots = c.roots;
        std::wstring location;
        EXPECT_EQ(run([&](HWND dialog) {
                      location = text_of(dialog, SaveCutDialog::kLocation);
                      click(dialog, IDCANCEL);
                  }),
                  IDCANCEL);
        EXPECT_EQ(location, c.location) << CQB_WString(c.remembered.c_str()).ToUtf8StdString();
        if (!c.location.empty()) {
            EXPECT_EQ(SaveCutDialog::LastFolder().GetPath(), c.location);
        }
    }
    EXPECT_EQ(device_->GetOutputPath(), nullptr) << "Cancel changes nothing";

    // Nothing to save into: Save asks for a folder and the dialog stays.
    run([&](HWND dialog) {
        SetWindowTextW(GetDlgItem(dialog, SaveCutDialog::kNameBox), L"cut");
        answer_box(IDOK, [&, dialog] { click(dialog, IDCANCEL); });
        click(dialog, IDOK);
    });
    EXPECT_EQ(boxes_, std::vector<std::wstring>{L"Error: Please select a folder"});
}

TEST_F(SaveToDrive, ChooseTakesTheFolderThePickerAnswers) {
    TempFolder picked;
    std::wstring title;
    ui_->backend().set_file_responder(
        [&](const tarnix::platform::FileDialogRequest& request,
            tarnix::platform::FileDialogAnswer& answer) {
            title = request.title;
            answer.paths = {picked.wpath()};
            return true;
        });
    std::wstring location;
    run([&](HWND dialog) {
        click(dialog, SaveCutDialog::kChoose);
        ui_->when_idle([&, dialog] {
            location = text_of(dialog, SaveCutDialog::kLocation);
            click(dialog, IDCANCEL);
        });
    });
    EXPECT_EQ(title, L"Choose");
    EXPECT_EQ(location, picked.wpath());
    EXPECT_EQ(SaveCutDialog::LastFolder().GetPath(), picked.wpath());
}

TEST_F(SaveToDrive, TheBarcodeNamesTheFileAndTheMarksBoxLocksIt) {
    struct Seen {
        std::wstring name;
        bool box_shown = false;
        bool ticked = false;
        std::wstring name_after_tick;
        bool name_enabled_after_tick = true;
        bool name_enabled_after_untick = false;
    };
    const auto look = [this](Seen& seen) {
        return [this, &seen](HWND dialog) {
            seen.name = text_of(dialog, SaveCutDialog::kNameBox);
            seen.box_shown = visible(dialog, SaveCutDialog::kAddRegMarks);
            seen.ticked = checked(dialog, SaveCutDialog::kAddRegMarks);
            SetWindowTextW(GetDlgItem(dialog, SaveCutDialog::kNameBox), L"mine");
            click(dialog, SaveCutDialog::kAddRegMarks);
            ui_->when_idle([this, &seen, dialog] {
                seen.name_after_tick = text_of(dialog, SaveCutDialog::kNameBox);
                seen.name_enabled_after_tick = enabled(dialog, SaveCutDialog::kNameBox);
                click(dialog, SaveCutDialog::kAddRegMarks);
                ui_->when_idle([this, &seen, dialog] {
                    seen.name_enabled_after_untick = enabled(dialog, SaveCutDialog::kNameBox);
                    click(dialog, IDCANCEL);
                });
            });
        };
    };

    make_cutter(118, true, 42);
    Seen barcode;
    run(look(barcode));
    EXPECT_EQ(barcode.name, L"000042.plt");
    EXPECT_TRUE(barcode.box_shown);
    EXPECT_FALSE(barcode.ticked);
    EXPECT_EQ(barcode.name_after_tick, L"000042.plt");
    EXPECT_FALSE(barcode.name_enabled_after_tick);
    EXPECT_TRUE(barcode.name_enabled_after_untick);

    // Maker 47 starts ticked; without a default name toggling leaves the name box alone.
    make_cutter(47, true, 42);
    Seen ticked;
    run(look(ticked));
    EXPECT_EQ(ticked.name, L"");
    EXPECT_TRUE(ticked.ticked);
    EXPECT_EQ(ticked.name_after_tick, L"mine");
    EXPECT_TRUE(ticked.name_enabled_after_tick);

    make_cutter(126, false, 42);
    Seen no_marks;
    run(look(no_marks));
    EXPECT_FALSE(no_marks.box_shown);
    EXPECT_EQ(no_marks.name, L"") << "no marks, no barcode name";
}

TEST_F(SaveToDrive, TypedNamesAreCheckedAndJoinedToTheFolder) {
    struct Case {
        std::wstring typed;
        bool valid;
        std::wstring file;
    };
    const Case cases[] = {
        {L"", false, L""},           {L"a/b", false, L""},       {L"..", false, L""},
        {L"x\001y", false, L""},     {L"cut", true, L"cut.plt"}, {L"cut.hpgl", true, L"cut.hpgl"},
        {L".hidden", true, L".hidden.plt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tarnix::ui::IsValidPlotFileName(c.typed), c.valid);
        if (c.valid) {
            EXPECT_EQ(tarnix::ui::WithPlotExtension(c.typed), c.file);
        }
    }
    for (const wchar_t* refused : {L"", L"a/b", L"..", L"x\001y"}) {
        boxes_.clear();
        EXPECT_EQ(run([&](HWND dialog) {
                      SetWindowTextW(GetDlgItem(dialog, SaveCutDialog::kNameBox), refused);
                      answer_box(IDOK, [&, dialog] { click(dialog, IDCANCEL); });
                      click(dialog, IDOK);
                  }),
                  IDCANCEL);
        EXPECT_EQ(boxes_, std::vector<std::wstring>{L"Error: Please enter a valid name"});
        EXPECT_EQ(device_->GetOutputPath(), nullptr);
    }
    EXPECT_EQ(run([&](HWND dialog) {
                  SetWindowTextW(GetDlgItem(dialog, SaveCutDialog::kNameBox), L"cut");
                  click(dialog, IDOK);
              }),
              IDOK);
    EXPECT_EQ(output(), drive_.wat("cut.plt"));
    EXPECT_FALSE(device_->IsPrintAndCut());
}

TEST_F(SaveToDrive, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
    drive_.write("cut.plt", "kept");
    make_cutter(118, true, 0);
    const INT_PTR code = run([&](HWND dialog) {
        SetWindowTextW(GetDlgItem(dialog, SaveCutDialog::kNameBox), L"cut");
        click(dialog, SaveCutDialog::kAddRegMarks);
        answer_box(IDNO, [&, dialog] {
            answer_box(IDYES);
            click(dialog, IDOK);
        });
        click(dialog, IDOK);
    });
    const std::wstring question =
        L"Error: A file named \"cut.plt\" already exists in this folder. Do you want to replace it?";
    EXPECT_EQ(boxes_, (std::vector<std::wstring>{question, question}));
    EXPECT_EQ(code, IDOK);
    EXPECT_EQ(drive_.read("cut.plt"), "kept") << "the dialog itself writes nothing";
    EXPECT_EQ(output(), drive_.wat("cut.plt"));
    EXPECT_TRUE(device_->IsPrintAndCut()) << "the marks box's state";
}

TEST_F(SaveToDrive, TheCutterNotFoundTemplatesTellTheirTips) {
    struct Case {
        int resource;
        std::int32_t maker;
        std::wstring first_line;
        std::wstring tip;
    };
    const Case cases[] = {
        {423, 7,
         L"Cutting machine could not be found. Please make sure it is connected and turned on.",
         L"- Make sure the USB cable is not loose at either end"},
        {912, 7,
         L"Cutting machine could not be found. Please make sure it is connected and turned on.",
         L"- Make sure you are using the correct IP address for the cutter."},
        {423, 113,
         L"The cutting machine did not answer. Please make sure it is connected, turned on and "
         L"not busy with another job.",
         L"4. Turn the cutting machine on"},
    };
    for (const Case& c : cases) {
        std::wstring first_line;
        std::vector<std::wstring> texts;
        ui_->when_active([&](HWND dialog) {
            first_line = text_of(dialog, CQB_VemoCutterNotFoundDialog::kFirstLine);
            for (HWND child = GetWindow(dialog, GW_CHILD); child;
                 child = GetWindow(child, GW_HWNDNEXT)) {
                texts.push_back(window_text(child));
            }
            click(dialog, IDOK);
        });
        CQB_VemoCutterNotFoundDialog dialog(c.maker);
        EXPECT_EQ(dialog.DoModal(nullptr, MAKEINTRESOURCEW(c.resource), HWND(), 2163), IDOK);
        EXPECT_EQ(first_line, c.first_line);
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.tip), texts.end()) << c.resource;
    }
}

}  // namespace
