// The registration-mark group of "Cutter Settings" and the maker-36 window, run from their
// resources through the UI harness: the offered layouts, the display units and arrow ranges, the
// checks on leaving a box and on Save, the barcode number, and Cancel through the edit snapshot.
#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "cutting/marks/reg_marks_base.h"
#include "document/instance/app_folders.h"
#include "platform/win/common_controls.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_cutter.h"
#include "ui/cutting/cutters/cutter_manager_script.h"
#include "ui/cutting/cutters/cutter_marks_values.h"
#include "ui/cutting/cutters/cutter_settings_dialog.h"
#include "ui/cutting/cutters/cutter_settings_dialog_dav.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using Dialog = CQB_VemoCutterSettingsDialog;
using MarksPane = CQB_VemoCutterMarksPane;
namespace cui = tarnix::ui;

constexpr std::uint32_t kMarks = cui::kShowMarksB;

TEST(CutterMarkLayouts, MarkTypesAndLayoutIdsFollowEachOther) {
    for (int i = 0; i <= 15; ++i) {
        const std::uint32_t id = cui::MarkLayoutIdOf(i);
        EXPECT_EQ(id, i <= 8 ? 1u << i : 1u << (i + 1)) << i;
        const std::vector<std::uint32_t> offered = cui::OfferedMarkLayouts(id | 0x200);
        const int at = cui::MarkTypeToListIndex(offered, i);
        EXPECT_EQ(offered[static_cast<std::size_t>(at)], id) << i;
        EXPECT_EQ(cui::ListIndexToMarkType(offered, at).value_or(-1), i) << i;
    }
    const std::vector<std::uint32_t> pair = cui::OfferedMarkLayouts(0x4002);
    EXPECT_EQ(pair, (std::vector<std::uint32_t>{0x2, 0x4000}));
    EXPECT_EQ(cui::MarkTypeToListIndex(pair, 13), 1);
    EXPECT_EQ(cui::MarkTypeToListIndex(pair, 0), 0) << "a type not offered shows the first";
    const std::vector<std::uint32_t> untyped = cui::OfferedMarkLayouts(0x200);
    EXPECT_FALSE(cui::ListIndexToMarkType(untyped, 0));
    EXPECT_FALSE(cui::ListIndexToMarkType(pair, 2));
    EXPECT_FALSE(cui::ListIndexToMarkType(pair, -1));
}

// A layout that takes barcode numbers of its kind's digit range only, and counts the numbers
// passed to it.
class DigitMarks : public CQB_VemoRegMarksBase {
public:
    using CQB_VemoRegMarksBase::CQB_VemoRegMarksBase;
    std::int32_t GetBarcodeKind() const override { return kind; }
    bool SetBarcodeText(const CQB_WString& text) override {
        ++numbers;
        const std::size_t digits = std::wcslen(text.c_str());
        if ((kind == 1 && (digits < 1 || digits > 8)) ||
            (kind == 2 && (digits < 3 || digits > 12))) {
            return false;
        }
        return CQB_VemoRegMarksBase::SetBarcodeText(text);
    }
    std::int32_t kind = 0;
    int numbers = 0;
};

class MarksPaneModel : public TestModelSettings {
public:
    using TestModelSettings::TestModelSettings;
    CQB_VemoRegMarksBase* GetRegMarks() override { return marks; }
    CQB_VemoRegMarksBase* marks = nullptr;
};

class MarksPaneCutter : public TestCutter {
public:
    MarksPaneCutter() : TestCutter(36, L"dav", L"DAV", {L"D1"}) {}
    CQB_VemoCutterSettings* GetModelSettings() const override { return model.get(); }
    std::unique_ptr<MarksPaneModel> model = std::make_unique<MarksPaneModel>(this, L"D1");
};

struct Message {
    unsigned caption;
    std::wstring text;
};

class CutterMarksPaneTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        saved_prefs_ = GetAppFolders()->paths[CQB_VemoAppFolders::kPrefs];
        temp_.mkdir("Prefs");
        GetAppFolders()->paths[CQB_VemoAppFolders::kPrefs].SetPath(temp_.wat("Prefs"));
        saved_units_ = GetAppSettings().display_units;
        GetAppSettings().display_units = 0;
        model_ = cutter_.model.get();
        model_->marks = &marks_;
        model_->model_mode = 0x4002;
        model_->regmark_layout = 13;
    }
    void TearDown() override {
        GetAppSettings().display_units = saved_units_;
        GetAppFolders()->paths[CQB_VemoAppFolders::kPrefs] = saved_prefs_;
        FrameworkTest::TearDown();
    }

    // Opens the window (the maker-36 one from 846, else the plain one from 589), runs `steps`,
    // then presses `button` unless the steps closed it; answers the end code.
    INT_PTR run(std::uint32_t features, const std::function<void(HWND)>& steps, int button,
                bool maker36 = false, std::uint32_t features2 = 0) {
        std::unique_ptr<Dialog> dialog =
            maker36 ? std::make_unique<CQB_VemoCutterSettingsDialog_Dav>(nullptr, &cutter_,
                                                                         features, features2)
                    : std::make_unique<Dialog>(nullptr, &cutter_, features, features2);
        dialog->Marks().SetErrorSink([this](unsigned caption, const std::wstring& text) {
            messages.push_back({caption, text});
        });
        dialog_ = dialog.get();
        ui_.when_active([&](HWND hwnd) {
            steps(hwnd);
            if (IsWindow(hwnd)) {
                SendMessageW(hwnd, WM_COMMAND, static_cast<WPARAM>(button), 0);
            }
        });
        return dialog->DoModal(nullptr, MAKEINTRESOURCEW(maker36 ? 846 : 589), HWND(),
                               Dialog::kLogNumber);
    }
    static HWND item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
    static std::wstring text(HWND dialog, int id) { return window_text(item(dialog, id)); }
    static void type(HWND dialog, int id, const wchar_t* value) {
        SetWindowTextW(item(dialog, id), value);
    }
    // The box left, as a click elsewhere leaves it.
    static void leave(HWND dialog, int id) {
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), handle_param(item(dialog, id)));
    }
    static bool visible(HWND dialog, int id) { return IsWindowVisible(item(dialog, id)) != FALSE; }
    static int selection(HWND dialog, int id) {
        return static_cast<int>(SendMessageW(item(dialog, id), CB_GETCURSEL, 0, 0));
    }
    static int count(HWND dialog, int id) {
        return static_cast<int>(SendMessageW(item(dialog, id), CB_GETCOUNT, 0, 0));
    }
    static CQB_ControlEditBox* box(HWND dialog, int id) {
        return dynamic_cast<CQB_ControlEditBox*>(CQB_Control::FromHandle(item(dialog, id)));
    }
    static void choose(HWND dialog, int index) {
        EXPECT_TRUE(cui::choose_dialog_entry(dialog, MarksPane::kMarkType, index));
    }
    static void check(HWND dialog, int id, bool on) {
        SendMessageW(item(dialog, id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
        SendMessageW(dialog, WM_COMMAND, static_cast<WPARAM>(id), 0);
    }

    MarksPaneCutter cutter_;
    MarksPaneModel* model_ = nullptr;
    DigitMarks marks_{nullptr};
    Dialog* dialog_ = nullptr;
    TempFolder temp_;
    CQB_FilePath saved_prefs_;
    std::int32_t saved_units_ = 0;
    std::vector<Message> messages;
};

TEST_F(CutterMarksPaneTest, TheOfferedLayoutsFollowTheModelAndAChoiceReachesItAtOnce) {
    run(
        kMarks,
        [&](HWND d) {
            ASSERT_EQ(count(d, MarksPane::kMarkType), 2);
            EXPECT_EQ(selection(d, MarksPane::kMarkType), 1) << "stored type 13";
            EXPECT_EQ(count(d, MarksPane::kPlacement), 3);
            EXPECT_TRUE(visible(d, MarksPane::kOffset));
            EXPECT_FALSE(visible(d, MarksPane::kSegmentsX));
            choose(d, 0);
            EXPECT_EQ(model_->regmark_layout, 1);
        },
        Dialog::kCancel);
    EXPECT_EQ(model_->regmark_layout, 13) << "Cancel restores the stored type";

    model_->regmark_layout = 0;
    run(
        kMarks, [&](HWND d) { EXPECT_EQ(selection(d, MarksPane::kMarkType), 0); }, Dialog::kCancel);

    // The layout without a type stores none; the next load shows the stored one.
    model_->model_mode = 0x4202;
    model_->regmark_layout = 13;
    const INT_PTR code = run(
        kMarks,
        [&](HWND d) {
            ASSERT_EQ(count(d, MarksPane::kMarkType), 3);
            choose(d, 1);
            EXPECT_EQ(model_->regmark_layout, 13);
        },
        Dialog::kSave);
    EXPECT_EQ(code, Dialog::kSaved);
    EXPECT_EQ(model_->regmark_layout, 13);
    run(
        kMarks, [&](HWND d) { EXPECT_EQ(selection(d, MarksPane::kMarkType), 2); }, Dialog::kCancel);
}

// The arrows stop at the limits in the display unit: a step past either end shows the limit.
TEST_F(CutterMarksPaneTest, ArrowsAndValuesFollowTheDisplayUnit) {
    struct Case {
        int unit;
        const wchar_t* offset;
        const wchar_t* size;
        const wchar_t* offset_low;
        const wchar_t* offset_high;
        const wchar_t* size_low;
        const wchar_t* size_high;
    };
    const Case cases[] = {
        {1, L"6.350 mm", L"20.000 mm", L"0.254 mm", L"254.000 mm", L"2.000 mm", L"100.000 mm"},
        {0, L"0.250 in", L"0.787 in", L"0.010 in", L"10.000 in", L"0.079 in", L"3.937 in"},
        {2, L"0.635 cm", L"2.000 cm", L"0.025 cm", L"25.400 cm", L"0.200 cm", L"10.000 cm"},
    };
    for (const Case& c : cases) {
        GetAppSettings().display_units = c.unit;
        run(
            kMarks,
            [&](HWND d) {
                EXPECT_EQ(text(d, MarksPane::kOffset), c.offset) << c.unit;
                EXPECT_EQ(text(d, MarksPane::kSize), c.size) << c.unit;
                EXPECT_EQ(text(d, MarksPane::kThickness), L"0.250 mm") << c.unit;
                const auto step_to = [&](int id, const wchar_t* start, int direction) {
                    type(d, id, start);
                    box(d, id)->SpinStep(direction);
                    return text(d, id);
                };
                EXPECT_EQ(step_to(MarksPane::kOffset, L"0.02", -1), c.offset_low) << c.unit;
                EXPECT_EQ(step_to(MarksPane::kOffset, L"253.9", 1), c.offset_high) << c.unit;
                EXPECT_EQ(step_to(MarksPane::kSize, L"0.0001", -1), c.size_low) << c.unit;
                EXPECT_EQ(step_to(MarksPane::kSize, L"999", 1), c.size_high) << c.unit;
                EXPECT_TRUE(messages.empty()) << c.unit;
            },
            Dialog::kCancel);
    }
}

TEST_F(CutterMarksPaneTest, ALeftBoxIsCheckedAtOnceWhileSaveSkipsEmptyValues) {
    GetAppSettings().display_units = 1;
    std::wstring offset_after;
    run(
        kMarks | cui::kShowSensitivity,
        [&](HWND d) {
            type(d, MarksPane::kOffset, L"0");
            leave(d, MarksPane::kOffset);
            offset_after = text(d, MarksPane::kOffset);
            type(d, MarksPane::kSize, L"30");
            leave(d, MarksPane::kSize);
            EXPECT_EQ(marks_.GetSize(), 30.0) << "reaches the layout at once";
            EXPECT_EQ(text(d, MarksPane::kSize), L"30.000 mm");
            type(d, MarksPane::kThickness, L"9");
            leave(d, MarksPane::kThickness);
            type(d, MarksPane::kSensitivity, L"30");
            leave(d, MarksPane::kSensitivity);
            EXPECT_EQ(marks_.GetSensitivity(), 19);
            EXPECT_EQ(text(d, MarksPane::kSensitivity), L"30");
        },
        Dialog::kCancel);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].caption, MarksPane::kInvalidInputCaption);
    EXPECT_EQ(messages[0].text, L"The mark offset must be between 0.25 and 254.00");
    EXPECT_EQ(messages[1].text, L"The mark thickness must be between 0.10 and 5.00");
    EXPECT_EQ(offset_after, L"6.350 mm") << "the stored offset shown again";
    EXPECT_EQ(marks_.GetSize(), 20.0) << "Cancel restores the layout";

    messages.clear();
    const INT_PTR code = run(kMarks, [&](HWND d) {
        // A new type shows the layout's values again, over what was typed before it.
        type(d, MarksPane::kSize, L"50");
        choose(d, 0);
        EXPECT_EQ(text(d, MarksPane::kSize), L"20.000 mm");
        type(d, MarksPane::kOffset, L"0");
        type(d, MarksPane::kSize, L"25.4");
    }, Dialog::kSave);
    EXPECT_EQ(code, Dialog::kSaved);
    EXPECT_TRUE(messages.empty()) << "an offset of 0 is skipped at Save";
    EXPECT_EQ(marks_.GetOffset(), 0.25);
    EXPECT_EQ(marks_.GetSize(), 25.4);
    EXPECT_EQ(model_->regmark_layout, 1);
    EXPECT_EQ(marks_.GetLayoutKind(), 1);
}

TEST_F(CutterMarksPaneTest, RefusedMarksAtSaveKeepTheWindowAndTheMachineValues) {
    struct Case {
        int box;
        const wchar_t* value;
        const wchar_t* message;
    };
    const Case cases[] = {
        {MarksPane::kOffset, L"11", L"The mark offset must be between 0.01 and 10.00"},
        {MarksPane::kSize, L"4", L"The mark size must be between 0.08 and 3.94"},
        {MarksPane::kThickness, L"0.05", L"The mark thickness must be between 0.10 and 5.00"},
    };
    for (const Case& c : cases) {
        messages.clear();
        model_->x_resolution = model_->base_resolution = 1016;
        bool open = false;
        run(kMarks | cui::kShowResolution, [&](HWND d) {
            type(d, Dialog::kXResolution, L"2.9");
            type(d, c.box, c.value);
            SendMessageW(d, WM_COMMAND, Dialog::kSave, 0);
            open = IsWindow(d) != FALSE;
        }, Dialog::kCancel);
        EXPECT_TRUE(open);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, c.message);
        EXPECT_EQ(model_->x_resolution, 1016);
    }
}

TEST_F(CutterMarksPaneTest, BothAxesSegmentsStoreOneInchForEmptyStepBoxes) {
    const INT_PTR code = run(
        kMarks | cui::kShowSegmentsBoth,
        [&](HWND d) {
            EXPECT_TRUE(visible(d, MarksPane::kSegmentsX));
            EXPECT_FALSE(visible(d, MarksPane::kSegmentsY)) << "one check box for both axes";
            EXPECT_FALSE(IsWindowEnabled(item(d, MarksPane::kStepX)));
            check(d, MarksPane::kSegmentsX, true);
            EXPECT_TRUE(IsWindowEnabled(item(d, MarksPane::kStepX)));
            EXPECT_TRUE(IsWindowEnabled(item(d, MarksPane::kStepY)));
            type(d, MarksPane::kStepX, L"");
            type(d, MarksPane::kStepY, L"");
        },
        Dialog::kSave);
    EXPECT_EQ(code, Dialog::kSaved);
    EXPECT_TRUE(marks_.GetUseSegmentsX());
    EXPECT_DOUBLE_EQ(marks_.GetSegmentStepX(), 25.4);
    EXPECT_DOUBLE_EQ(marks_.GetSegmentStepY(), 25.4);
}

TEST_F(CutterMarksPaneTest, HiddenPartsAndTheLayoutlessGroup) {
    marks_.SetPartsShown(CQB_VemoRegMarksBase::kShowsSize | CQB_VemoRegMarksBase::kShowsThickness);
    run(
        kMarks,
        [&](HWND d) {
            EXPECT_FALSE(visible(d, MarksPane::kOffset));
            EXPECT_FALSE(visible(d, MarksPane::kPlacement));
            EXPECT_TRUE(visible(d, MarksPane::kSize));
            SendMessageW(item(d, MarksPane::kPlacement), CB_SETCURSEL, 2, 0);
        },
        Dialog::kSave);
    EXPECT_EQ(marks_.GetOffsetType(), 2) << "the hidden list's choice is stored";

    model_->marks = nullptr;
    const INT_PTR code = run(
        kMarks | cui::kShowBarcode | cui::kShowSegmentsX,
        [&](HWND d) {
            ASSERT_EQ(count(d, MarksPane::kMarkType), 1);
            wchar_t entry[16] = {};
            SendMessageW(item(d, MarksPane::kMarkType), CB_GETLBTEXT, 0,
                         reinterpret_cast<LPARAM>(entry));
            EXPECT_STREQ(entry, L"N/A");
            EXPECT_FALSE(visible(d, MarksPane::kSize));
            EXPECT_FALSE(IsWindowEnabled(item(d, MarksPane::kSegmentsX)));
            check(d, MarksPane::kBarcode, true);
            type(d, MarksPane::kSize, L"0");
            leave(d, MarksPane::kSize);
        },
        Dialog::kSave);
    EXPECT_EQ(code, Dialog::kSaved);
    EXPECT_TRUE(messages.empty());
}

TEST_F(CutterMarksPaneTest, SetDefaultsThenCancelKeepsTheLayout) {
    ASSERT_TRUE(marks_.SetSize(40.0));
    marks_.SetOffsetType(1);
    marks_.SetUseSegmentsX(true);
    run(kMarks | cui::kShowSegmentsX, [&](HWND d) {
        SendMessageW(d, WM_COMMAND, Dialog::kSetDefaults, 0);
        EXPECT_EQ(marks_.GetSize(), 20.0);
        EXPECT_EQ(text(d, MarksPane::kSize), L"0.787 in");
    }, Dialog::kCancel);
    EXPECT_EQ(marks_.GetSize(), 40.0);
    EXPECT_EQ(marks_.GetOffsetType(), 1);
    EXPECT_TRUE(marks_.GetUseSegmentsX());
}

TEST_F(CutterMarksPaneTest, TheMaker36WindowCaptionsAndChecksTheBarcodeNumber) {
    constexpr std::uint32_t kBarcodeRows = kMarks | cui::kShowBarcode;
    for (auto [kind, caption] : {std::pair{1, L"Barcode (1-8 digits)"},
                                 std::pair{2, L"Barcode (3-12 digits)"}, std::pair{0, L"Barcode"}}) {
        marks_.kind = kind;
        run(
            kBarcodeRows, [&](HWND d) { EXPECT_EQ(text(d, MarksPane::kBarcode), caption) << kind; },
            Dialog::kCancel, true, cui::kShowBarcodeNumber);
    }

    // A number the layout refuses keeps the window open with the typed text.
    marks_.kind = 2;
    marks_.SetUseBarcode(true);
    bool open = false;
    std::wstring number;
    run(
        kBarcodeRows,
        [&](HWND d) {
            EXPECT_TRUE(visible(d, MarksPane::kBarcodeNumber));
            type(d, MarksPane::kBarcodeNumber, L"12");
            SendMessageW(d, WM_COMMAND, Dialog::kSave, 0);
            open = IsWindow(d) != FALSE;
            number = text(d, MarksPane::kBarcodeNumber);
        },
        Dialog::kCancel, true, cui::kShowBarcodeNumber);
    EXPECT_TRUE(open);
    EXPECT_EQ(number, L"12");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, 180u);
    EXPECT_EQ(messages[0].text, L"Invalid Barcode page dimensions");

    // Off: the flag is stored and the number not passed on.
    marks_.numbers = 0;
    run(
        kBarcodeRows,
        [&](HWND d) {
            check(d, MarksPane::kBarcode, false);
            EXPECT_FALSE(visible(d, MarksPane::kBarcodeNumber));
            type(d, MarksPane::kBarcodeNumber, L"12345");
        },
        Dialog::kSave, true, cui::kShowBarcodeNumber);
    EXPECT_FALSE(marks_.GetUseBarcode());
    EXPECT_EQ(marks_.numbers, 0);

    // On, with and without its check box, Save keeps it on and passes the number.
    for (std::uint32_t features : {kBarcodeRows, kMarks}) {
        marks_.SetUseBarcode(true);
        const INT_PTR code = run(
            features, [&](HWND d) { type(d, MarksPane::kBarcodeNumber, L"12345"); }, Dialog::kSave,
            true, cui::kShowBarcodeNumber);
        EXPECT_EQ(code, Dialog::kSaved);
        EXPECT_TRUE(marks_.GetUseBarcode()) << features;
        EXPECT_STREQ(marks_.GetBarcodeText().c_str(), L"12345");
    }
}

}  // namespace
}  // namespace tarnix::test
