// The cut settings window and its General tab in windows of the headless backend: the buttons and
// rows each feature word shows, the confirming commands and their refusals, zoom, the jog keys on
// a pseudo-terminal, and the general controls loading and storing the model's cut values.
#include <gtest/gtest.h>

#include <cairo.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/net/local_network_server.h"
#include "cutting/drivers/local_network_jobs.h"
#include "core/settings/app_settings.h"
#include "core/settings/startup_readers.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/jobs/cut_job_list.h"
#include "cutting/links/bluetooth_scanner.h"
#include "cutting/links/com_ports.h"
#include "cutting/links/local_network_services.h"
#include "document/doc/document.h"
#include "platform/net/dns_sd.h"
#include "platform/print/raw_print_queue.h"
#include "platform/serial/parallel_ports.h"
#include "platform/serial/serial_ports.h"
#include "geometry/kit/display_units.h"
#include "platform/sys/removable_drives.h"
#include "platform/win/common_controls.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/support/cut_document.h"
#include "tests/ui/cutting/cut_host_workspace.h"
#include "tests/support/cut_rig.h"
#include "tests/support/dns_sd_publisher.h"
#include "tests/support/jog_helpers.h"
#include "tests/support/listed_serial_ports.h"
#include "tests/support/ui/message_box_answers.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_cutter.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui_harness.h"
#include "ui/cutting/controller/cut_settings_key_hook.h"
#include "ui/cutting/dialogs/save_cut_dialog.h"
#include "ui/cutting/driver/cut_ui.h"
#include "ui/cutting/settings/cut_settings_dialog.h"
#include "framework/dialogs/progress_window.h"
#include "tests/ui/error_box.h"
#include "ui/cutting/settings/general_pane.h"

using namespace ::win;
using namespace tarnix::test;
using Window = CQB_VemoCutSettings2Dialog;
using GeneralPane = CQB_VemoCutSettings2Pane_General4;
using Controls = CQB_VemoCutSettingsGeneralControls4;

namespace {

// A pane whose material controls refuse their values.
class RefusingPane : public GeneralPane {
public:
    using GeneralPane::GeneralPane;
    bool StoreValues() override {
        ++stores;
        return false;
    }
    int stores = 0;
};

// The window with its boxes, the save dialog's answer and the cut order runs recorded.
class RecordingCutWindow : public Window {
public:
    using Window::Window;
    void ShowErrorBox(unsigned caption, unsigned text) override { boxes.push_back({caption, text}); }
    int RunSaveToDriveDialog() override {
        ++save_dialogs;
        if (real_save_dialog) {
            return Window::RunSaveToDriveDialog();
        }
        if (!save_answer) {
            return IDCANCEL;
        }
        const CQB_FilePath path(L"/tmp/cut.plt");
        GetDevice()->SetOutputPath(&path);
        return IDOK;
    }
    int RunCutOrderDialog() override {
        ++cut_orders;
        jobs_at_cut_order = GetJobList() != nullptr ? GetJobList()->jobs.size() : 0;
        return 1;
    }
    std::unique_ptr<GeneralPane> CreateGeneralPane() override {
        if (refusing) {
            return std::make_unique<RefusingPane>(this, GetDocument(), GetDevice());
        }
        return Window::CreateGeneralPane();
    }
    std::vector<ErrorBox> boxes;
    bool save_answer = false;
    bool real_save_dialog = false;
    int save_dialogs = 0;
    int cut_orders = 0;
    std::size_t jobs_at_cut_order = 0;
    bool refusing = false;
};

// Two models: the second with a smaller speed range and no mark reading; any maker id.
class TwoModelCutter : public TestCutter {
public:
    explicit TwoModelCutter(std::int32_t id) : TestCutter(id, L"two", L"Two Models", {L"A", L"B"}) {
        test_model(0)->reg_marks_read_kind = 1;
        test_model(1)->reg_marks_read_kind = 0;
    }
    void GetSpeedRange(std::int32_t& minimum, std::int32_t& maximum) const override {
        minimum = 1;
        maximum = GetCurrentModel() == 1 ? 5 : 10;
    }
    void FormatSpeed(std::int32_t value, CQB_WString& out) const override {
        out.Format(L"%d cm/s", value);
    }
    bool CanCutOff() const override { return cut_off; }
    double GetMaxCutWidth() const override { return max_width; }
    using TestCutter::SetMakerId;
    bool cut_off = false;
    double max_width = 1000.0;
};



// The device's area tests, with the settings each was given.
class AreaTestDevice : public RecordingDevice {
public:
    using RecordingDevice::RecordingDevice;
    bool AreaTest(CQB_VemoCutterSettings* settings) override {
        area_tests.push_back(settings);
        return true;
    }
    std::vector<CQB_VemoCutterSettings*> area_tests;
};

std::uint64_t surface_sum(CQB_VemoControlCutPreview& preview) {
    cairo_t* cr = preview.Surface().cr;
    if (cr == nullptr) {
        return 0;
    }
    cairo_surface_t* s = cairo_get_target(cr);
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int bytes = cairo_image_surface_get_stride(s) * cairo_image_surface_get_height(s);
    std::uint64_t sum = 0;
    for (int i = 0; i < bytes; ++i) {
        sum = sum * 31 + data[i];
    }
    return sum;
}

class CutSettingsWindow : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        resources_ = std::make_unique<ScopedProgramResources>();
        ASSERT_TRUE(*resources_) << resources_->error;
        ui_ = std::make_unique<UiHarness>();
        rig_ = std::make_unique<CutRig>();
        host_ = std::make_unique<CutHostWorkspace>();
        fill_cut_document(document_, CutDocumentKind::Plain);
        saved_scale_ = tarnix::geometry::display_unit_scale();
        tarnix::geometry::set_display_unit_scale(96.0);
    }
    void TearDown() override {
        window_.reset();
        device_.reset();
        host_.reset();
        rig_.reset();
        cutter_.reset();
        tarnix::geometry::set_display_unit_scale(saved_scale_);
        ui_.reset();
        resources_.reset();
        empty_test_document_list();
        DocumentTest::TearDown();
    }

    // The two-model cutter made current, with both models' feature words.
    TwoModelCutter& two_models(std::uint32_t word1, std::uint32_t word2, std::int32_t maker = 7) {
        DeleteCutterRegistries();
        cutter_ = std::make_unique<TwoModelCutter>(maker);
        for (std::size_t i = 0; i < 2; ++i) {
            cutter_->test_model(i)->feature_mask = word1;
            cutter_->test_model(i)->feature_mask2 = word2;
        }
        CQB_VemoCutterRegistry* user = CreateCutterRegistry(0);
        user->AddCutter(cutter_.get());
        user->SetCurrentCutter(cutter_.get());
        cutter_->SetCurrentModel(0);
        jobs_.cutter = cutter_.get();
        device_ = std::make_unique<RecordingDevice>(cutter_.get());
        return *cutter_;
    }

    // The window opened over the design's prepared job list, shown and pumped.
    RecordingCutWindow& open(bool refusing = false) {
        if (!device_) {
            two_models(0, 0);
        }
        CQB_VemoCutJobList& list = jobs();
        list.PrepareCutObjectsForDocument(&document_, document_.current_page,
                                          CQB_VemoCutObjectProcessorOptions());
        window_ =
            std::make_unique<RecordingCutWindow>(host_.get(), &document_, &list, device_.get());
        window_->refusing = refusing;
        EXPECT_TRUE(window_->CreateModeless(nullptr, MAKEINTRESOURCEW(Window::kDialogId), HWND(),
                                            Window::kLogNumber));
        ShowWindow(window_->GetHwnd(), SW_SHOW);
        SetActiveWindow(window_->GetHwnd());
        ui_->pump();
        return *window_;
    }
    CQB_VemoCutJobList& jobs() { return device_uses_rig_ ? rig_->list : jobs_; }
    GeneralPane& pane() { return *window_->GetGeneralPane(); }
    bool shown(int item) {
        const HWND hwnd = GetDlgItem(window_->GetHwnd(), item);
        return hwnd && IsWindowVisible(hwnd);
    }
    bool pane_shown(int item) {
        const HWND hwnd = GetDlgItem(pane().GetHwnd(), item);
        return hwnd && (GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
    }
    void press(int item) { SendMessageW(window_->GetHwnd(), WM_COMMAND, item, 0); }
    void press_in_pane(int item, WORD code = BN_CLICKED) {
        SendMessageW(pane().GetHwnd(), WM_COMMAND, MAKEWPARAM(item, code),
                     handle_param(GetDlgItem(pane().GetHwnd(), item)));
    }
    void choose(CQB_ControlDropList& list, int index, int item) {
        list.SetSelection(index);
        press_in_pane(item, CBN_SELCHANGE);
    }
    TestModelSettings* model() {
        return cutter_->test_model(static_cast<std::size_t>(cutter_->GetCurrentModel()));
    }

    std::unique_ptr<ScopedProgramResources> resources_;
    std::unique_ptr<UiHarness> ui_;
    std::unique_ptr<CutRig> rig_;
    std::unique_ptr<CutHostWorkspace> host_;
    std::unique_ptr<TwoModelCutter> cutter_;
    std::unique_ptr<CQB_VemoDevice> device_;
    CQB_VemoDocument document_;
    CQB_VemoCutJobList jobs_;
    bool device_uses_rig_ = false;
    std::unique_ptr<RecordingCutWindow> window_;
    double saved_scale_ = 96.0;
};

TEST_F(CutSettingsWindow, FeatureWordsChooseTheButtons) {
    struct Case {
        std::uint32_t word1;
        std::uint32_t word2;
        bool cut, print_and_cut, save, origin;
    };
    const Case cases[] = {
        {0x20000000 | 0x2000, 0, true, true, false, true},
        {0x200000 | 0x2000, 0, true, true, true, false},
        {0x200000 | 0x20000000, 0, true, false, true, true},
        {0x200000 | 0x2000, 0x80, false, true, true, false},
    };
    for (const Case& c : cases) {
        two_models(c.word1, c.word2);
        open();
        EXPECT_EQ(shown(Window::kCut), c.cut) << c.word1 << " " << c.word2;
        EXPECT_EQ(shown(Window::kPrintAndCut), c.print_and_cut) << c.word1;
        EXPECT_EQ(shown(Window::kSaveToFile), c.save) << c.word1;
        EXPECT_EQ(shown(Window::kSetOrigin), c.origin) << c.word1;
        EXPECT_TRUE(shown(Window::kCutOrder));
        EXPECT_FALSE(shown(Window::kCalibrate));
        window_.reset();
    }
}

TEST_F(CutSettingsWindow, WithoutCutPrintAndCutAndSaveStillEndTheWindow) {
    two_models(0x200000 | 0x2000, 0x80);
    open();
    press(Window::kPrintAndCut);
    EXPECT_EQ(window_->EndCode(), Window::kPrintAndCut);

    open();
    window_->save_answer = true;
    press(Window::kSaveToFile);
    EXPECT_EQ(window_->EndCode(), Window::kSaveToFile);
    ASSERT_NE(device_->GetOutputPath(), nullptr);
    EXPECT_EQ(device_->GetOutputPath()->GetPath(), L"/tmp/cut.plt");
}

TEST_F(CutSettingsWindow, SaveToFileCancelledKeepsTheWindow) {
    two_models(0x200000, 0);
    RecordingCutWindow& w = open();
    press(Window::kSaveToFile);
    EXPECT_EQ(w.save_dialogs, 1);
    EXPECT_EQ(w.EndCode(), 0);
    EXPECT_TRUE(IsWindowVisible(w.GetHwnd()));
}

TEST_F(CutSettingsWindow, SaveToFileGivesTheDeviceTheFileNamedInTheSaveToDriveDialog) {
    TempFolder drive;
    struct Drives : tarnix::platform::RemovableDriveSource {
        std::vector<std::string> MountRoots() override { return roots; }
        std::vector<std::string> roots;
    } drives;
    drives.roots = {drive.path()};
    CQB_VemoCutterSaveCutDialog::UseDriveSource(&drives);
    CQB_VemoCutterSaveCutDialog::LastFolder().SetPath(L"");
    two_models(0x200000, 0);
    RecordingCutWindow& w = open();
    w.real_save_dialog = true;
    std::wstring caption;
    ui_->when_active([&](HWND dialog) {
        caption = window_text(dialog);
        SetWindowTextW(GetDlgItem(dialog, CQB_VemoCutterSaveCutDialog::kNameBox), L"cut");
        ui_->click(GetDlgItem(dialog, IDOK));
    });
    press(Window::kSaveToFile);
    CQB_VemoCutterSaveCutDialog::UseDriveSource(nullptr);
    CQB_VemoCutterSaveCutDialog::LastFolder().SetPath(L"");
    EXPECT_EQ(caption, L"Save to USB Drive");
    EXPECT_EQ(w.EndCode(), Window::kSaveToFile);
    ASSERT_NE(device_->GetOutputPath(), nullptr);
    EXPECT_EQ(device_->GetOutputPath()->GetPath(), drive.wat("cut.plt"));
}

TEST_F(CutSettingsWindow, WithoutTheJogBitThePreviewTakesThePadsHeight) {
    // The resource's places, before the window moves anything.
    two_models(0, 0x400);
    open();
    const int pad = window_->GetJogPad()->GetHeight();
    const int preview = window_->GetPreview().GetHeight();
    const int bar = window_->GetVerticalBar().GetHeight();
    const int across = window_->GetHorizontalBar().GetY();
    EXPECT_TRUE(window_->GetJogPad()->IsVisible());
    EXPECT_TRUE(window_->HasHotKeys());
    window_.reset();

    two_models(0, 0);
    open();
    EXPECT_FALSE(window_->GetJogPad()->IsVisible());
    EXPECT_FALSE(window_->HasHotKeys());
    EXPECT_EQ(window_->GetPreview().GetHeight(), preview + pad);
    EXPECT_EQ(window_->GetVerticalBar().GetHeight(), bar + pad);
    EXPECT_EQ(window_->GetHorizontalBar().GetY(), across + pad);
    EXPECT_EQ(window_->GetJogPad()->GetHeight(), 1);
}

TEST_F(CutSettingsWindow, ShiftLeftJogsThePseudoTerminalAndTheKeysGoBackAtTheEnd) {
    // The rig's own cutter on a pseudo-terminal.
    rig_->model->feature_mask2 = 0x400;
    rig_->model->allow_negative = true;
    device_ = rig_->driver(CutPort::PseudoTerminal);
    ASSERT_TRUE(rig_->pty->ok);
    device_->document = &document_;
    device_uses_rig_ = true;
    LaterHook later;
    open();
    ASSERT_TRUE(window_->HasHotKeys());
    EXPECT_EQ(ActiveCutSettingsWindow(), window_.get());
    ASSERT_EQ(rig_->model->jog_values[3], 300);
    ui_->key(VK_LEFT, {VK_SHIFT});
    EXPECT_EQ(pen_up_moves(rig_->pty->drain(100)), (std::vector<std::pair<int, int>>{{-300, 0}}));
    ui_->key(VK_UP);
    ui_->key('A');
    EXPECT_FALSE(later.saw(WM_KEYDOWN, VK_LEFT));
    EXPECT_FALSE(later.saw(WM_KEYDOWN, VK_UP));
    EXPECT_TRUE(later.saw(WM_KEYDOWN, 'A')) << "other keys reach every hook";

    press(IDCANCEL);
    EXPECT_EQ(window_->EndCode(), IDCANCEL);
    EXPECT_FALSE(window_->HasHotKeys());
    EXPECT_EQ(CutSettingsKeyHook(), HHOOK());
    EXPECT_EQ(ActiveCutSettingsWindow(), nullptr);
}

TEST_F(CutSettingsWindow, AModelWithoutMarkReadingHidesPrintAndCutAtOnce) {
    two_models(0x2000 | 0x1, 0);
    open();
    ASSERT_TRUE(shown(Window::kPrintAndCut));
    ASSERT_EQ(pane().ModelList().GetCount(), 2);
    choose(pane().ModelList(), 1, Controls::kModelList);
    EXPECT_EQ(cutter_->GetCurrentModel(), 1);
    EXPECT_FALSE(shown(Window::kPrintAndCut));
}

TEST_F(CutSettingsWindow, CutWithEveryColourOffIsRefusedAndTheWindowStays) {
    two_models(0, 0);
    RecordingCutWindow& w = open();
    for (auto& group : jobs().color_groups.groups) {
        group->enabled = 0;
    }
    press(Window::kCut);
    EXPECT_EQ(w.boxes, (std::vector<ErrorBox>{{133, 415}}));
    EXPECT_EQ(w.EndCode(), 0);
    EXPECT_TRUE(IsWindowVisible(w.GetHwnd()));
}

// Cut pressed over a design of the given width (inches) on a 24 in mat: the boxes shown and
// the window's end code.
std::pair<std::vector<ErrorBox>, int> cut_settings_cut_design_of_width(
    CutHostWorkspace* host, CQB_VemoCutJobList& jobs, CQB_VemoDevice* device, double inches) {
    CQB_VemoDocument wide;
    wide.mat_width = 24000;
    wide.mat_height = 24000;
    wide.pages.push_back(std::make_unique<CQB_VemoPage>(&wide));
    wide.current_page = wide.pages.back().get();
    auto line = polyline({{0.5, 1}, {0.5 + inches, 1}, {0.5 + inches, 2}});
    line->SetStrokeColor(cut_colour(1, 0, 0));
    wide.current_page->GetRoot()->AdoptChild(std::move(line));
    // The cut area is the whole mat, so nothing of the design is cropped away.
    CQB_VemoCutObjectProcessorOptions whole_mat;
    whole_mat.right = 24;
    whole_mat.bottom = 24;
    jobs.PrepareCutObjectsForDocument(&wide, wide.current_page, whole_mat);
    RecordingCutWindow window(host, &wide, &jobs, device);
    EXPECT_TRUE(window.CreateModeless(nullptr, MAKEINTRESOURCEW(Window::kDialogId), HWND(),
                                      Window::kLogNumber));
    SendMessageW(window.GetHwnd(), WM_COMMAND, Window::kCut, 0);
    std::pair<std::vector<ErrorBox>, int> result{window.boxes, window.EndCode()};
    jobs.Reset();
    return result;
}

TEST_F(CutSettingsWindow, ADesignWiderThanTheCutterIsRefused) {
    // The maximum is in inches, like the layout it is compared with.
    struct Case {
        double design_width;
        std::vector<ErrorBox> boxes;
        int end_code;
    };
    const Case cases[] = {{13, {{180, 1278}}, 0}, {11, {}, 1}, {8.9, {}, 1}};
    for (const Case& c : cases) {
        two_models(0, 0).max_width = 12;
        const auto [boxes, end_code] =
            cut_settings_cut_design_of_width(host_.get(), jobs_, device_.get(), c.design_width);
        EXPECT_EQ(boxes, c.boxes) << c.design_width;
        EXPECT_EQ(end_code, c.end_code) << c.design_width;
    }
}

TEST_F(CutSettingsWindow, TheCataloguesWideModelsCutDesignsWiderThanTenInches) {
    // The built-in makers set no limit: a 24 in model takes what its mat holds.
    CQB_VemoCutter* family = rig_->use_family(L"zorvel", 2);
    ASSERT_NE(family, nullptr);
    ASSERT_EQ(family->GetModelSettings()->GetModelName().ToStdWString(), L"QLine 24");
    device_ = rig_->family_driver(CutPort::File);
    for (const double inches : {11.0, 20.0}) {
        const auto [boxes, end_code] =
            cut_settings_cut_design_of_width(host_.get(), rig_->list, device_.get(), inches);
        EXPECT_EQ(boxes, std::vector<ErrorBox>{}) << inches;
        EXPECT_EQ(end_code, 1) << inches;
        EXPECT_EQ(rig_->list.jobs.size(), 0u) << "the list is reset after each design";
    }
}

TEST_F(CutSettingsWindow, CutOrderBuildsTheJobsOnceAndStays) {
    two_models(0, 0);
    RecordingCutWindow& w = open();
    press(Window::kCutOrder);
    EXPECT_EQ(w.cut_orders, 1);
    EXPECT_EQ(w.jobs_at_cut_order, jobs().jobs.size());
    EXPECT_GT(w.jobs_at_cut_order, 0u);
    EXPECT_EQ(w.EndCode(), 0);
    EXPECT_TRUE(IsWindowVisible(w.GetHwnd()));
}

TEST_F(CutSettingsWindow, ZoomOutStopsAtATenth) {
    open();
    window_->GetPreview().zoom = 1.0;
    std::vector<double> zooms;
    for (int i = 0; i < 11; ++i) {
        press(Window::kZoomOut);
        zooms.push_back(window_->GetPreview().zoom);
    }
    EXPECT_NEAR(zooms[7], 0.2, 1e-9);
    EXPECT_NEAR(zooms[8], 0.1, 1e-9);
    EXPECT_DOUBLE_EQ(zooms[9], 0.1);
    EXPECT_DOUBLE_EQ(zooms[10], 0.1);
    press(Window::kZoomIn);
    EXPECT_NEAR(window_->GetPreview().zoom, 0.2, 1e-9);
}

TEST_F(CutSettingsWindow, TheZoomButtonsShowTheirIconsAndTips) {
    open();
    for (int item : {Window::kZoomIn, Window::kZoomOut, Window::kZoomToDesign, Window::kZoomToFit}) {
        EXPECT_NE(SendMessageW(GetDlgItem(window_->GetHwnd(), item), BM_GETIMAGE, IMAGE_ICON, 0), 0)
            << item;
    }
    const HWND tip = window_->GetToolTip().GetHwnd();
    ASSERT_TRUE(tip);
    ui_->move(GetDlgItem(window_->GetHwnd(), Window::kZoomToDesign), {4, 4});
    ui_->advance(600);
    EXPECT_TRUE(IsWindowVisible(tip));
    wchar_t shown[64] = {};
    GetWindowTextW(tip, shown, 64);
    EXPECT_EQ(std::wstring(shown), L"Zoom to Design");
    window_.reset();
    EXPECT_FALSE(IsWindow(tip));
}

TEST_F(CutSettingsWindow, TheAreaTestAsksWithTheDesignsSizeAndMovesOnlyOnOk) {
    two_models(0, 0);
    auto area_device = std::make_unique<AreaTestDevice>(cutter_.get());
    AreaTestDevice& device = *area_device;
    device_ = std::move(area_device);
    open();
    document_.units = CQB_VemoDocument::kCentimetres;
    MessageBoxAnswers boxes(*ui_);
    boxes.answer({IDCANCEL});
    EXPECT_FALSE(window_->RunAreaTest());
    EXPECT_TRUE(device.area_tests.empty());
    ASSERT_EQ(boxes.seen.size(), 1u);
    tarnix::geometry::Box bounds;
    ASSERT_TRUE(jobs().GetBounds(bounds));
    char size[64];
    std::snprintf(size, sizeof size, "%.2f x %.2f cm.", (bounds.x2 - bounds.x1) * 2.54,
                  (bounds.y2 - bounds.y1) * 2.54);
    EXPECT_EQ(boxes.seen[0].caption, "Area Test");
    EXPECT_EQ(boxes.seen[0].text,
              "Blade carriage will move over the area where the design will be cut. This test "
              "will not lower the blade and will not cut anything.\n\n" +
                  std::string(size));
    EXPECT_EQ(model()->cut_job_list, &jobs());
    EXPECT_EQ(model()->cut_document, &document_);

    boxes.answer({IDOK});
    EXPECT_TRUE(window_->RunAreaTest());
    EXPECT_EQ(device.area_tests, (std::vector<CQB_VemoCutterSettings*>{model()}));
    EXPECT_EQ(window_->EndCode(), 0);
}

TEST_F(CutSettingsWindow, AModelChangeRefreshesTheMainWindowAfterTheWindowCloses) {
    two_models(0x1, 0);
    open();
    CQB_VemoCutUI driver(host_.get());
    window_->driver = &driver;
    EXPECT_FALSE(driver.IsCutSettingsChanged());
    choose(pane().ModelList(), 1, Controls::kModelList);
    EXPECT_TRUE(driver.IsCutSettingsChanged());
    host_->calls.clear();
    press(IDCANCEL);
    EXPECT_FALSE(driver.IsCutSettingsChanged());
    EXPECT_EQ(std::count(host_->calls.begin(), host_->calls.end(), "RefreshProperties"), 1);
    // Without a model change the close refreshes nothing.
    host_->calls.clear();
    driver.OnCutSettingsClosed(IDCANCEL);
    EXPECT_EQ(std::count(host_->calls.begin(), host_->calls.end(), "RefreshProperties"), 0);
    window_.reset();
}

TEST_F(CutSettingsWindow, ZoomToDesignLeavesOutAnAxisWithoutExtent) {
    open();
    CQB_VemoControlCutPreview& preview = window_->GetPreview();
    const double client_w = preview.Surface().Width();
    // A horizontal line 2 in long: the width alone decides.
    auto line = polyline({{1, 1}, {3, 1}});
    auto point = polyline({{2, 2}, {2, 2}});
    CQB_VemoControlCutPreviewData& data = window_->GetPreviewData();
    data.Clear();
    data.AddObject(line.get());
    press(Window::kZoomToDesign);
    EXPECT_NEAR(preview.zoom, (client_w - 2 * preview.left_margin) / (2 * 96.0), 1e-9);
    EXPECT_TRUE(std::isfinite(preview.zoom));

    // A point: the mat fit.
    press(Window::kZoomToFit);
    const double fit = preview.zoom;
    data.Clear();
    data.AddObject(point.get());
    preview.zoom = 3.0;
    press(Window::kZoomToDesign);
    EXPECT_DOUBLE_EQ(preview.zoom, fit);
    data.Clear();
}

TEST_F(CutSettingsWindow, CutModesByFeatureBitAndMaker) {
    struct Case {
        std::uint32_t word1;
        std::int32_t maker;
        std::vector<std::wstring> entries;
    };
    const Case cases[] = {
        {0x8000, 7, {L"WYSIWYG", L"Origin Point", L"Center Point"}},
        {0, 7, {L"WYSIWYG", L"Origin Point"}},
        {0, 113, {L"WYSIWYG", L"Scrap"}},
        {0, 114, {L"WYSIWYG", L"Scrap"}},
    };
    for (const Case& c : cases) {
        two_models(c.word1, 0, c.maker);
        open();
        std::vector<std::wstring> entries;
        for (int i = 0; i < pane().CutModeList().GetCount(); ++i) {
            entries.push_back(pane().CutModeList().GetItemText(i));
        }
        EXPECT_EQ(entries, c.entries) << c.maker;
        window_.reset();
    }
}

TEST_F(CutSettingsWindow, WithoutEndActionsACutStoresRewind) {
    two_models(0, 0);
    model()->after_cut_action = 0;
    open();
    press(Window::kCut);
    EXPECT_EQ(window_->EndCode(), 1);
    EXPECT_EQ(model()->after_cut_action, 1);
}

TEST_F(CutSettingsWindow, FiveEndActionsAndTheAdvanceBoxForTwoToFour) {
    two_models(0x10000, 0).cut_off = true;
    model()->can_advance_rewind = true;
    open();
    EXPECT_EQ(pane().GetEndActions(), (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(pane().EndActionList().GetCount(), 5);
    EXPECT_EQ(pane().EndActionList().GetItemText(4), L"Advance amount + Cut off");
    for (int action = 0; action < 5; ++action) {
        choose(pane().EndActionList(), action, Controls::kEndActionList);
        EXPECT_EQ(pane_shown(Controls::kAdvanceBox), action >= 2) << action;
    }
    window_.reset();
    two_models(0x10000, 0);
    open();
    EXPECT_EQ(pane().GetEndActions(), (std::vector<std::int32_t>{0, 1, 2}));
}

TEST_F(CutSettingsWindow, TheAdvanceShowsInTheDocumentsUnit) {
    two_models(0x10000, 0);
    model()->after_cut_action = 2;
    model()->after_cut_advance = 0.5;
    document_.units = CQB_VemoDocument::kCentimetres;
    open();
    EXPECT_EQ(pane().AdvanceBox().GetText(), L"1.27");
    model()->after_cut_advance = 9;
    press(Window::kCut);
    EXPECT_NEAR(model()->after_cut_advance, 0.5, 1e-9);
    EXPECT_EQ(model()->after_cut_action, 2);
}

TEST_F(CutSettingsWindow, ASmallerSpeedMaximumLowersTheSlider) {
    two_models(0x1 | 0x40 | 0x2000000, 0);
    open();
    pane().SpeedSlider().SetPos(8);
    choose(pane().ModelList(), 1, Controls::kModelList);
    EXPECT_EQ(pane().SpeedSlider().GetPos(), 5);
    const HWND text = GetDlgItem(pane().GetHwnd(), CQB_VemoCutSettingsMaterialControls4::kSpeedValue);
    wchar_t shown_text[32] = {};
    GetWindowTextW(text, shown_text, 32);
    EXPECT_STREQ(shown_text, L"5 cm/s");
}

TEST_F(CutSettingsWindow, SettingsEndsTheWindowEvenWhenTheValuesAreRefused) {
    two_models(0x1 | 0x40000, 0);
    open(true);
    press_in_pane(Controls::kSettingsButton);
    EXPECT_EQ(static_cast<RefusingPane&>(pane()).stores, 1);
    EXPECT_EQ(window_->EndCode(), 1742);
}

TEST_F(CutSettingsWindow, TestCutEndsForMaker36AndRunsOnTheDeviceOtherwise) {
    two_models(0x100000, 0, 36);
    open();
    ASSERT_TRUE(pane_shown(Controls::kTestCutButton));
    press_in_pane(Controls::kTestCutButton);
    EXPECT_EQ(window_->EndCode(), 1905);
    EXPECT_TRUE(static_cast<RecordingDevice&>(*device_).calls.empty());
    window_.reset();

    two_models(0x100000, 0, 7);
    open();
    press_in_pane(Controls::kTestCutButton);
    EXPECT_EQ(window_->EndCode(), 0);
    EXPECT_EQ(static_cast<RecordingDevice&>(*device_).calls,
              (std::vector<std::string>{"RunTestCut"}));
}

TEST_F(CutSettingsWindow, AMirrorBoxRedrawsThePreviewAtOnce) {
    two_models(0x10000000, 0);
    open();
    const std::uint64_t before = surface_sum(window_->GetPreview());
    CheckDlgButton(pane().GetHwnd(), Controls::kMirrorHBox, BST_CHECKED);
    press_in_pane(Controls::kMirrorHBox);
    EXPECT_TRUE(model()->mirror_horizontal);
    EXPECT_TRUE(window_->GetPreviewData().GetMirrorHorizontal());
    EXPECT_NE(surface_sum(window_->GetPreview()), before);
}

TEST_F(CutSettingsWindow, ThePageCountBoxStoresIntoTheModel) {
    two_models(0, 0x10);
    open();
    pane().PagesBox().SetText(L"7");
    press_in_pane(Controls::kPagesBox, EN_KILLFOCUS);
    EXPECT_EQ(model()->pages, 7);
}

TEST_F(CutSettingsWindow, GeneralLayersCutByColorTilesAndExtrasAreTheTabs) {
    open();
    ASSERT_EQ(window_->GetPanes().size(), 5u);
    EXPECT_EQ(window_->IndexOfPane(window_->GetGeneralPane()), 0);
    EXPECT_EQ(SendMessageW(window_->GetTab().GetHwnd(), TCM_GETITEMCOUNT, 0, 0), 5);
    EXPECT_EQ(window_->GetTab().GetSelection(), 0);
}

}  // namespace

// ---- The port half: connection types, port lists, discovery and the connection test ----------

namespace {

namespace pk = CQB_PortKind;

// A browser that records how it was started and lists what the test gives it.
class RecordingBrowser : public CQB_LocalNetworkServer {
public:
    bool Start(tarnix::platform::EventLoop*, unsigned flags) override {
        starts.push_back(flags);
        return true;
    }
    bool Stop() override { return true; }
    bool SelectService(CQB_LocalNetworkService*, CQB_NetworkPrinterInfo&) override { return false; }
    bool OpenService() override { return false; }
    bool CloseService(CQB_LocalNetworkService*) override { return false; }
    bool Send(const void*, std::size_t) override { return false; }
    std::vector<unsigned> starts;
};

// One connection on 127.0.0.1 read to its end; `accepted` runs on the listener's thread.
class LoopbackListener {
public:
    explicit LoopbackListener(std::function<void()> accepted = {}) : accepted_(std::move(accepted)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ok = ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) == 0 && ::listen(fd_, 1) == 0 &&
             ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0;
        port = ntohs(addr.sin_port);
        reader_ = std::thread([this] {
            const int client = ::accept(fd_, nullptr, nullptr);
            connected_ = client >= 0;
            if (client >= 0 && accepted_) {
                accepted_();
            }
            char buffer[512];
            for (long n; client >= 0 && (n = ::read(client, buffer, sizeof buffer)) > 0;) {
                received.append(buffer, static_cast<std::size_t>(n));
            }
            if (client >= 0) {
                ::close(client);
            }
        });
    }
    ~LoopbackListener() {
        ::shutdown(fd_, SHUT_RDWR);
        reader_.join();
        ::close(fd_);
    }
    // Everything once the sender closed. A sender may have connected and closed before the
    // reader's accept took its connection: shutting the listener then would drop it unread.
    std::string wait() {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!connected_ && std::chrono::steady_clock::now() < give_up) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::shutdown(fd_, SHUT_RDWR);
        if (reader_.joinable()) {
            reader_.join();
        }
        reader_ = std::thread([] {});
        return received;
    }
    bool ok = false;
    std::uint16_t port = 0;
    std::string received;

private:
    std::function<void()> accepted_;
    std::atomic<bool> connected_{false};
    int fd_ = -1;
    std::thread reader_;
};

std::vector<std::wstring> entries(CQB_ControlDropList& list) {
    std::vector<std::wstring> texts;
    for (int i = 0; i < list.GetCount(); ++i) {
        texts.push_back(list.GetItemText(i));
    }
    return texts;
}

class PortControls : public CutSettingsWindow {
protected:
    void SetUp() override {
        CutSettingsWindow::SetUp();
        // Eight present serial ports, numbered by their stable names.
        for (int n = 1; n <= 8; ++n) {
            const std::string id = "usb-Acme_Cutter_" + std::to_string(n) + "-if00-port0";
            serial_ports_.ports.push_back({"/dev/ttyUSB" + std::to_string(n - 1),
                                           "/dev/serial/by-id/" + id, "usb\\vid_0403&pid_6001\\" + id,
                                           "USB Serial Port", false});
        }
    }
    void TearDown() override {
        tarnix::cutting::local_network_services().cutter_browser.reset();
        GetVemoConfigValues().serial_over_network = false;
        CutSettingsWindow::TearDown();
    }
    ListedSerialPorts serial_ports_;
    // The two-model cutter offering the connections.
    void connections(std::uint32_t kinds, std::int32_t kind = pk::kUsb) {
        two_models(0, 0);
        for (std::size_t i = 0; i < 2; ++i) {
            cutter_->test_model(i)->available_connections = kinds;
            cutter_->test_model(i)->connection_kind = kind;
        }
    }
    // The rig's cutter with its HP-GL driver on the system's real links.
    void real_driver(std::uint32_t kinds, std::int32_t kind) {
        rig_->model->available_connections = kinds;
        rig_->model->connection_kind = kind;
        auto driver = std::make_unique<CQB_VemoDeviceHpgl>(&rig_->cutter);
        driver->SetSleeper(&rig_->sleeper);
        device_ = std::move(driver);
        device_->document = &document_;
        device_uses_rig_ = true;
    }
    void choose_type(std::int32_t type) {
        const std::vector<std::int32_t>& types = pane().GetPortTypes();
        const auto at = std::find(types.begin(), types.end(), type);
        ASSERT_NE(at, types.end()) << type;
        choose(pane().ConnectionList(), static_cast<int>(at - types.begin()), Controls::kConnectionList);
    }
};

TEST_F(PortControls, TheConnectionListOffersTheModelsKindsInItsOrder) {
    connections(0x1 | 0x2);
    open();
    EXPECT_EQ(entries(pane().ConnectionList()),
              (std::vector<std::wstring>{L"COM (USB Serial)", L"USB 2.0"}));
    window_.reset();

    connections(0xFFF);
    open();
    EXPECT_EQ(pane().GetPortTypes(),
              (std::vector<std::int32_t>{6, 2, 8, 9, 5, 3, 4, 10, 1, 7, 0, 11}));
    window_.reset();

    GetVemoConfigValues().serial_over_network = true;
    connections(0x1);
    open();
    EXPECT_EQ(entries(pane().ConnectionList()),
              (std::vector<std::wstring>{L"TCP/IP Port", L"USB 2.0"}));
}

TEST_F(PortControls, TcpShowsTheAddressBoxAndOtherTypesThePortList) {
    connections(0x2 | 0x20, pk::kSerial);
    open();
    choose_type(pk::kTcp);
    EXPECT_EQ(pane().PortLabel().GetText(), L"IP:");
    EXPECT_TRUE(pane_shown(Controls::kAddressBox));
    EXPECT_FALSE(pane_shown(Controls::kPortList));
    EXPECT_EQ(model()->connection_kind, pk::kTcp);

    choose_type(pk::kSerial);
    EXPECT_EQ(pane().PortLabel().GetText(), L"Port:");
    EXPECT_FALSE(pane_shown(Controls::kAddressBox));
    EXPECT_TRUE(pane_shown(Controls::kPortList));
    // The present ports only, by their stable names; no number without a device.
    EXPECT_EQ(pane().PortList().GetCount(), 1 + 8);
    EXPECT_EQ(pane().PortList().GetItemText(0), L"<Auto Detect>");
    EXPECT_EQ(pane().PortList().GetItemText(1), L"COM1 (usb-Acme_Cutter_1-if00-port0)");
    EXPECT_TRUE(pane().modified);
}

TEST_F(PortControls, ATypeIsScannedOnceUntilTheRefreshButton) {
    connections(0x2 | 0x4, pk::kSerial);
    open();
    const int scanned = serial_ports_.reads;
    EXPECT_GT(scanned, 0);
    choose_type(pk::kParallel);
    choose_type(pk::kSerial);
    EXPECT_EQ(serial_ports_.reads, scanned) << "no rescan";
    press_in_pane(Controls::kRescanButton);
    EXPECT_GT(serial_ports_.reads, scanned) << "rescanned";
    EXPECT_EQ(pane().PortListOf(pk::kSerial).ports.size(), 8u);
}

TEST_F(PortControls, ParallelPortsCarryTheirDescriptionsAndRefreshShowsItsIcon) {
    TempFolder root;
    root.mkdir("sys/class/printer/lp1");
    root.mkdir("proc/sys/dev/parport/parport1");
    root.write("proc/sys/dev/parport/parport1/autoprobe", "MFG:Acme;MDL:Cutter 24;");
    tarnix::platform::set_parallel_port_root(root.path());
    connections(0x4, pk::kParallel);
    open();
    tarnix::platform::set_parallel_port_root({});
    const std::vector<std::wstring> shown = entries(pane().PortList());
    ASSERT_EQ(shown.size(), 100u);
    EXPECT_EQ(shown[1], L"LPT1");
    EXPECT_EQ(shown[2], L"LPT2 (Acme Cutter 24)");
    EXPECT_NE(SendMessageW(GetDlgItem(pane().GetHwnd(), Controls::kRescanButton), BM_GETIMAGE,
                           IMAGE_ICON, 0),
              0);
}

TEST_F(PortControls, AutoDetectStoresNoPortAndAnUnlistedPortLoadsAsAutoDetect) {
    connections(0x2, pk::kSerial);
    open();
    choose(pane().PortList(), 3, Controls::kPortList);
    EXPECT_EQ(model()->GetCurrentDevicePort().index, 3);
    choose(pane().PortList(), 0, Controls::kPortList);
    EXPECT_EQ(model()->GetCurrentDevicePort().index, 0);
    window_.reset();

    model()->GetDevicePort(pk::kSerial)->index = 150;
    open();
    EXPECT_EQ(pane().PortList().GetSelection(), 0);
    model()->GetDevicePort(pk::kSerial)->index = 7;
    pane().LoadValues();
    EXPECT_EQ(pane().PortList().GetSelection(), 7);
}

TEST_F(PortControls, AStoredPortMissingFromTheListSurvivesUntilTheUserChoosesAnother) {
    connections(0x2, pk::kSerial);
    model()->GetDevicePort(pk::kSerial)->index = 150;  // a cutter not plugged in
    open();
    EXPECT_EQ(pane().PortList().GetSelection(), 0) << "shown as auto detect";
    pane().StoreValues();
    EXPECT_EQ(model()->GetCurrentDevicePort().index, 150) << "closing keeps it";
    choose(pane().PortList(), 3, Controls::kPortList);
    EXPECT_EQ(model()->GetCurrentDevicePort().index, 3) << "the user's choice wins";
}

// Types into the port box as a person does, one character at a time.
void port_controls_type(HWND box, const std::string& text) {
    for (const char c : text) {
        SendMessageW(box, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 0);
    }
}

std::wstring port_controls_box_text(HWND box) {
    wchar_t text[256] = {};
    GetWindowTextW(box, text, 256);
    return text;
}

TEST_F(PortControls, ATypedDevicePathIsTheSerialPortAndShowsAgain) {
    connections(0x1 | 0x2, pk::kSerial);
    open();
    const HWND box = GetDlgItem(pane().GetHwnd(), Controls::kPortList);
    port_controls_type(box, "/dev/pts/77");
    EXPECT_EQ(pane().PortList().GetSelection(), -1);
    EXPECT_TRUE(pane().StoreValues());
    EXPECT_EQ(model()->GetCurrentDevicePort().kind, pk::kSerial);
    EXPECT_EQ(model()->GetCurrentDevicePort().path.ToStdWString(), L"/dev/pts/77");
    window_.reset();

    open();
    EXPECT_EQ(port_controls_box_text(GetDlgItem(pane().GetHwnd(), Controls::kPortList)),
              L"/dev/pts/77");
    // A listed port chosen replaces it; text that names no device path then changes nothing.
    choose(pane().PortList(), 2, Controls::kPortList);
    EXPECT_EQ(model()->GetCurrentDevicePort().index, 2);
    EXPECT_EQ(model()->GetCurrentDevicePort().path.ToStdWString(),
              L"/dev/serial/by-id/usb-Acme_Cutter_2-if00-port0");
    EXPECT_EQ(port_controls_box_text(GetDlgItem(pane().GetHwnd(), Controls::kPortList)),
              L"COM2 (usb-Acme_Cutter_2-if00-port0)");
    port_controls_type(GetDlgItem(pane().GetHwnd(), Controls::kPortList), "COM");
    pane().StoreValues();
    EXPECT_EQ(model()->GetCurrentDevicePort().index, 2);

    // Only the serial box takes typing.
    choose_type(pk::kUsb);
    port_controls_type(GetDlgItem(pane().GetHwnd(), Controls::kPortList), "/dev/x");
    EXPECT_NE(port_controls_box_text(GetDlgItem(pane().GetHwnd(), Controls::kPortList)),
              L"/dev/x");
}

TEST_F(PortControls, ACutToATypedPseudoTerminalSendsTheBytesSaveToFileWrites) {
    const struct termios raw = raw_termios();
    Pty pty(&raw);
    ASSERT_TRUE(pty.ok);
    real_driver(0x2, pk::kSerial);
    open();
    port_controls_type(GetDlgItem(pane().GetHwnd(), Controls::kPortList), pty.slave);
    press(Window::kCut);
    ASSERT_EQ(window_->EndCode(), 1);
    ASSERT_EQ(rig_->model->GetCurrentDevicePort().path.ToUtf8StdString(), pty.slave);
    window_.reset();
    rig_->list.Reset();
    CQB_VemoCutJob* job = rig_->add_job(five_points());
    ASSERT_TRUE(rig_->run(*device_, job));
    const std::string sent = pty.drain();

    std::unique_ptr<CQB_VemoDeviceHpgl> to_file = rig_->driver(CutPort::File);
    ASSERT_TRUE(rig_->run(*to_file, job));
    EXPECT_EQ(sent, rig_->received());
    EXPECT_FALSE(sent.empty());
}

TEST_F(PortControls, ATypedPathWithoutADeviceFailsAsNoSuchDevice) {
    real_driver(0x2, pk::kSerial);
    open();
    port_controls_type(GetDlgItem(pane().GetHwnd(), Controls::kPortList), "/dev/tarnix-no-such-tty");
    press(Window::kCut);
    ASSERT_EQ(window_->EndCode(), 1);
    window_.reset();
    rig_->list.Reset();
    CQB_VemoCutJob* job = rig_->add_job(five_points());
    EXPECT_FALSE(rig_->run(*device_, job));
    EXPECT_EQ(device_->errorCode, tarnix::cutting::kCutCutterNotFound);
    EXPECT_EQ(tarnix::cutting::port_open_failure_text(device_->portOpenErrno), L"No such device");
}

TEST_F(PortControls, TheServerTypeListsOneEntry) {
    connections(0x400, pk::kServer);
    open();
    press_in_pane(Controls::kRescanButton);
    const CQB_DevicePortList& list = pane().PortListOf(pk::kServer);
    ASSERT_EQ(list.ports.size(), 1u);
    EXPECT_EQ(list.ports[0]->kind, pk::kServer);
    EXPECT_EQ(list.ports[0]->index, 9101);
    EXPECT_EQ(list.ports[0]->path.ToStdWString(), L"127.0.0.1");
    EXPECT_EQ(list.ports[0]->name.ToStdWString(), L"Server (127.0.0.1 : 9101)");
}

TEST_F(PortControls, ScannerThreadsReachTheListsOnlyThroughTheUiThread) {
    connections(0x8, pk::kBluetooth);
    open();
    const std::size_t listed = pane().PortListOf(pk::kBluetooth).ports.size();
    ASSERT_EQ(listed, 99u);
    ASSERT_EQ(GetBluetoothScanner()->GetOwner(), static_cast<void*>(static_cast<Controls*>(&pane())));
    auto report = [] {
        std::thread scanner([] {
            for (int i = 0; i < 2; ++i) {
                auto device = std::make_shared<CQB_BluetoothDeviceInfo>();
                device->number = 120;
                device->name.Set(L"Cutter");
                GetBluetoothScanner()->AddDevice(device);
            }
        });
        scanner.join();
    };
    report();
    EXPECT_EQ(pane().PortListOf(pk::kBluetooth).ports.size(), listed) << "not on the scanner's thread";
    ui_->pump();
    EXPECT_EQ(pane().PortListOf(pk::kBluetooth).ports.size(), listed + 1) << "one entry for both";
    EXPECT_EQ(pane().PortList().GetCount(), static_cast<int>(listed + 2));

    window_.reset();
    EXPECT_EQ(GetBluetoothScanner()->GetOwner(), static_cast<void*>(nullptr));
    report();  // After the window closed: nothing is touched (AddressSanitizer watches).
    ui_->pump();
}

TEST_F(PortControls, BluetoothLeScansBehindThePleaseWaitWindow) {
    // The scan worker asks for the serial ports; it waits here until the test saw the window.
    struct HeldSerialPorts : ListedSerialPorts {
        std::vector<tarnix::platform::SerialPortEntry> present_ports() const override {
            if (std::this_thread::get_id() != ui) {
                for (int i = 0; i < 1000 && !looked.load(); ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            }
            return ports;
        }
        std::thread::id ui = std::this_thread::get_id();
        std::atomic<bool> looked{false};
    } serial;
    connections(0x8 | 0x100, pk::kBluetooth);
    open();
    std::wstring shown;
    ui_->when_active([&](HWND dlg) {
        wchar_t text[64] = {};
        GetWindowTextW(GetDlgItem(dlg, kPleaseWaitText), text, 64);
        shown = text;
        serial.looked = true;
    });
    choose_type(pk::kBluetoothLE);
    EXPECT_EQ(shown, L"Bluetooth Scanning...");
    EXPECT_EQ(pane().PortListOf(pk::kBluetooth).ports.size(), 99u) << "1 to 20 were listed";
    EXPECT_EQ(pane().PortList().GetCount(), 1);

    // Only devices whose names begin with the model's ("A") are this model's.
    std::thread scanner([] {
        std::int32_t number = 4;
        for (const wchar_t* name : {L"Speaker", L"a-4711 LE"}) {
            auto device = std::make_shared<CQB_BluetoothLeDeviceInfo>();
            device->number = number++;
            device->name.Set(name);
            device->address.Set(L"01:23:45:67:89:AB");
            GetBluetoothLeScanner()->AddDevice(device);
        }
    });
    scanner.join();
    ui_->pump();
    EXPECT_EQ(entries(pane().PortList()), (std::vector<std::wstring>{L"<Auto Detect>", L"a-4711 LE"}));
    EXPECT_EQ(model()->GetDevicePort(pk::kBluetoothLE)->name.ToStdWString(), L"a-4711 LE");
    EXPECT_EQ(GetBluetoothLeScanner()->DeviceCount(), 1u);
}

TEST(BluetoothLeNames, ADeviceBelongsToAModelWhoseNameBeginsIt) {
    struct Case {
        const wchar_t* model;
        const wchar_t* device;
        bool belongs;
    };
    const Case cases[] = {{L"Cutter 4", L"CUTTER 4-0A1B", true}, {L"Cutter 4", L"Cutter", false},
                          {L"Cutter 4", L"My Cutter 4", false},  {L"", L"Anything", true},
                          {L"Cutter 4", L"", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(tarnix::ui::BluetoothLeNameBelongsToModel(c.model, c.device), c.belongs)
            << std::wstring(c.model).size() << " " << std::wstring(c.device).size();
    }
}

TEST_F(PortControls, TheTypedAddressIsCheckedBeforeItIsStored) {
    connections(0x20, pk::kTcp);
    open();
    struct Case {
        const wchar_t* text;
        bool stored;
    };
    const Case cases[] = {{L"192.168.1.20", true},  {L"cutter.local:9100", true},
                          {L"[::1]:9100", true},    {L"a b", false},
                          {L"1.2.3.4:70000", false}, {L"host:", false},
                          {L"", false}};
    std::wstring kept = L"10.0.0.1";
    model()->GetDevicePort(pk::kTcp)->path.Set(kept.c_str());
    for (const Case& c : cases) {
        pane().AddressBox().SetText(c.text);
        EXPECT_EQ(pane().StorePortChoice(), c.stored) << c.text;
        if (c.stored) {
            kept = c.text;
        }
        EXPECT_EQ(model()->GetDevicePort(pk::kTcp)->path.ToStdWString(), kept) << c.text;
    }
    EXPECT_EQ(model()->GetCurrentDevicePort().kind, pk::kTcp);
}

TEST_F(PortControls, TheLocalNetworkListOnlyBrowses) {
    auto browser = std::make_unique<RecordingBrowser>();
    RecordingBrowser* seen = browser.get();
    browser->services.push_back(std::make_unique<CQB_LocalNetworkService>());
    browser->services.back()->name.Set(L"Studio cutter");
    tarnix::cutting::local_network_services().cutter_browser = std::move(browser);
    connections(0x10, pk::kLocalNetwork);
    open();
    EXPECT_EQ(seen->starts, (std::vector<unsigned>{CQB_LocalNetworkServer::kBrowse}));
    EXPECT_EQ(pane().PortListOf(pk::kLocalNetwork).ports.size(), 1u);
    EXPECT_EQ(pane().PortList().GetCount(), 2);
    window_.reset();
    EXPECT_EQ(seen->user_data, static_cast<void*>(nullptr));
}

TEST_F(PortControls, ACutterPublishedOnTheLocalNetworkIsListedOnce) {
    DnsSdPublisher publisher;
    publisher.name = "Studio cutter";
    publisher.type = "_vemomobile._tcp.";
    publisher.port = 9100;
    const tarnix::platform::DnsSd dns(DnsSdPublisher::table());
    auto browser = std::make_unique<CQB_LocalNetworkServerBonjour>(&dns);
    browser->SetServiceType(CQB_WString(tarnix::cutting::kAppServiceType));
    tarnix::cutting::local_network_services().cutter_browser = std::move(browser);
    connections(0x10, pk::kLocalNetwork);
    open();
    EXPECT_EQ(pane().PortList().GetCount(), 1);
    // Reported twice (two interfaces): one service, one entry.
    publisher.publish();
    publisher.publish();
    const CQB_DevicePortList& listed = pane().PortListOf(pk::kLocalNetwork);
    for (int i = 0; i < 50 && (listed.ports.empty() || i < 10); ++i) {
        PostMessageW(pane().GetHwnd(), CQB_LocalNetworkServer::kDnsSdMessage, 0, 0);
        ui_->pump();
    }
    EXPECT_FALSE(publisher.resolved_names.empty());
    ASSERT_EQ(listed.ports.size(), 1u);
    EXPECT_EQ(listed.ports[0]->kind, pk::kLocalNetwork);
    EXPECT_EQ(listed.ports[0]->path.ToStdWString(), L"Studio cutter");
    EXPECT_EQ(pane().PortList().GetCount(), 2);
    window_.reset();
    tarnix::cutting::local_network_services().cutter_browser.reset();
}

// The enable and disable messages a window is sent, in order (the UI thread's record, so it
// does not depend on when another thread looks).
class EnableRecorder {
public:
    explicit EnableRecorder(HWND window) : window_(window) {
        recorder_ = this;
        previous_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&proc)));
    }
    ~EnableRecorder() {
        SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
        recorder_ = nullptr;
    }
    std::vector<bool> states;

private:
    static LRESULT proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
        if (message == WM_ENABLE && recorder_ != nullptr) {
            recorder_->states.push_back(wparam != FALSE);
        }
        return CallWindowProcW(recorder_ != nullptr ? recorder_->previous_ : nullptr, hwnd,
                               message, wparam, lparam);
    }
    static inline EnableRecorder* recorder_ = nullptr;
    HWND window_;
    WNDPROC previous_ = nullptr;
};

TEST_F(PortControls, TheConnectionTestReachesALoopbackListener) {
    LoopbackListener listener;
    ASSERT_TRUE(listener.ok);
    real_driver(0x20 | 0x2, pk::kTcp);
    GetAppSettings().server_pass = true;
    open();
    pane().AddressBox().SetText((L"127.0.0.1:" + std::to_wstring(listener.port)).c_str());
    std::vector<bool> states;
    {
        EnableRecorder button(pane().TestConnectionButton().GetHwnd());
        EXPECT_TRUE(pane().TestConnection());
        states = button.states;
    }
    EXPECT_EQ(listener.wait(), "IN;PA;PU;U0,500 U0,0 !PG;");
    EXPECT_EQ(states, (std::vector<bool>{false, true})) << "greyed while the test runs";
    EXPECT_TRUE(pane().TestConnectionButton().IsEnabled());
    // The password setting stays out of the maker's preference file, written in clear.
    EXPECT_TRUE(pane().StoreValues());
    const std::string prefs = rig_->cutter.BuildPrefsText();
    GetAppSettings().server_pass = false;
    EXPECT_NE(prefs.find("127.0.0.1"), std::string::npos) << prefs;
    EXPECT_EQ(prefs.find("server_pass"), std::string::npos) << prefs;
}

TEST_F(PortControls, AConnectionTestOnAPseudoTerminalChosenFromTheComList) {
    const struct termios raw = raw_termios();
    Pty pty(&raw);
    ASSERT_TRUE(pty.ok);
    ListedSerialPorts serial;
    serial.ports.push_back({pty.slave, pty.slave, "pty\\0", "Pseudo terminal", false});
    real_driver(0x2, pk::kSerial);
    open();
    ASSERT_EQ(pane().PortList().GetItemText(1), L"COM1 (" + CQB_WString::FromUtf8(pty.slave.c_str()).ToStdWString() + L")");
    choose(pane().PortList(), 1, Controls::kPortList);
    EXPECT_TRUE(pane().TestConnection());
    EXPECT_EQ(pty.drain(), "IN;PA;PU;U0,500 U0,0 !PG;");
}

TEST_F(PortControls, CancelLeavesAConnectionTestThatNeverDrainsToItsTimeOut) {
    device_ = rig_->driver(CutPort::Gated);
    device_->document = &document_;
    device_uses_rig_ = true;
    open();
    bool cancel_offered = false;
    ui_->when_active([&](HWND dlg) {
        ASSERT_TRUE(rig_->gate.wait_held());
        cancel_offered = IsWindowEnabled(GetDlgItem(dlg, IDCANCEL));
        ui_->click(GetDlgItem(dlg, IDCANCEL));
        // The transport gives up in its own time; here the gate stands in for it.
        rig_->gate.open();
    });
    EXPECT_TRUE(pane().TestConnection());
    EXPECT_TRUE(cancel_offered);
    EXPECT_FALSE(pane().IsTestingConnection());
    EXPECT_TRUE(pane().TestConnectionButton().IsEnabled());
}

TEST_F(PortControls, TheButtonAsksBeforeTheTest) {
    connections(0x2, pk::kSerial);
    open();
    bool asked = false;
    ui_->when_active([&](HWND dlg) {
        asked = GetDlgItem(dlg, IDOK) && GetDlgItem(dlg, IDCANCEL);
        ui_->click(GetDlgItem(dlg, IDCANCEL));
    });
    press_in_pane(Controls::kTestConnectionButton);
    EXPECT_TRUE(asked);
}

// Run with the tests' print daemons: the "Printer Driver" list is what CUPS's own lister names,
// in its order, for a daemon with a queue and for one with none.
class PrinterDriverPorts : public PortControls {};

TEST_F(PrinterDriverPorts, TheListIsTheListersQueues) {
    const char* server = std::getenv("TARNIX_TEST_CUPS_SERVER");
    ASSERT_NE(server, nullptr) << "runs under ctest with the print daemon";
    const std::string full = server;
    const std::string empty = full.substr(0, full.rfind('/')) + "/empty/cups.sock";
    for (const std::string& socket : {full, empty}) {
        SCOPED_TRACE(socket);
        tarnix::platform::set_print_server(socket);
        FILE* lister = popen(("lpstat -h '" + socket + "' -e 2>/dev/null").c_str(), "r");
        ASSERT_NE(lister, nullptr);
        std::vector<std::wstring> expected{L"<Auto Detect>"};
        char line[512];
        while (fgets(line, sizeof line, lister)) {
            std::string name(line);
            name.erase(name.find_last_not_of("\r\n") + 1);
            expected.push_back(std::wstring(name.begin(), name.end()));
        }
        ASSERT_EQ(pclose(lister), 0) << "lpstat (cups-client, deps/apt) failed";
        connections(0x40, pk::kPrinter);
        open();
        EXPECT_EQ(entries(pane().PortList()), expected);
        window_.reset();
    }
    tarnix::platform::set_print_server("");
}

}  // namespace
