// The Trace Image dialog: the picture's preparation for the tracer, and the dialog run on real
// pictures from File > Trace Image, placing what it traced.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/fills/image_object.h"
#include "document/objects/canvas_object.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "imaging/import/media_importer_registry.h"
#include "imaging/import/picture_services.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/support/picture_assets.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui/fake_workspace.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/file_texts.h"
#include "ui/cutting/cutters/cutter_manager_script.h"
#include "ui/dialogs/trace_dialog.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using tarnix::ui::TraceMode;
using tarnix::ui::TracePrepareSettings;
using D = CQB_VemoAutotrace4Dialog;

std::uint8_t prepared_at(const CQB_Image& image, int x) {
    return image.pixels[x];
}

// One row of pixels, one per case.
void row_picture(CQB_Image& picture, const std::vector<Rgba>& pixels) {
    make_picture(picture, static_cast<int>(pixels.size()), 1, 96,
                 [&](int x, int) { return pixels[x]; });
}

TEST(TracePreparation, EachModeMarksWhatIsTraced) {
    CQB_Image picture;
    row_picture(picture, {{0, 0, 0, 255},
                          {250, 250, 250, 255},
                          {0, 0, 0, 0},
                          {200, 30, 40, 255},
                          {0, 0, 0, 126},
                          {0, 0, 0, 127},
                          {0, 0, 0, 200}});
    CQB_Image prepared;
    TracePrepareSettings mono;
    ASSERT_TRUE(tarnix::ui::PrepareTraceImage(picture, mono, prepared));
    ASSERT_EQ(prepared.bits_per_pixel, 8);
    EXPECT_EQ(prepared_at(prepared, 0), 0) << "black is traced";
    EXPECT_EQ(prepared_at(prepared, 1), 255) << "near white is not";
    EXPECT_EQ(prepared_at(prepared, 2), 255) << "a transparent pixel is paper, not ink";

    TracePrepareSettings alpha;
    alpha.use_alpha = true;
    alpha.level = 128;
    ASSERT_TRUE(tarnix::ui::PrepareTraceImage(picture, alpha, prepared));
    EXPECT_EQ(prepared_at(prepared, 4), 255);
    EXPECT_EQ(prepared_at(prepared, 5), 128);
    EXPECT_EQ(prepared_at(prepared, 6), 55);

    TracePrepareSettings single;
    single.mode = TraceMode::kSingleColor;
    single.level = 0;
    single.picked_colour = 200 | (30 << 8) | (40 << 16);
    ASSERT_TRUE(tarnix::ui::PrepareTraceImage(picture, single, prepared));
    EXPECT_EQ(prepared_at(prepared, 3), 0) << "the picked colour is traced at tolerance 0";
    EXPECT_EQ(prepared_at(prepared, 0), 255);

    TracePrepareSettings colours;
    colours.mode = TraceMode::kColorLayers;
    colours.level = 2;
    ASSERT_TRUE(tarnix::ui::PrepareTraceImage(picture, colours, prepared));
    EXPECT_EQ(prepared.bits_per_pixel, 24);
    ASSERT_TRUE(prepared.palette);
    EXPECT_LE(prepared.palette->size(), 2u);

    CQB_Image empty;
    EXPECT_FALSE(tarnix::ui::PrepareTraceImage(empty, mono, prepared));
}

TEST(TracePreparation, BoxesAndListsMapToTheRecord) {
    EXPECT_EQ(tarnix::ui::ResamplePercentAt(0), 100);
    EXPECT_EQ(tarnix::ui::ResamplePercentAt(1), 150) << "x 2.0 resamples by 1.5";
    EXPECT_EQ(tarnix::ui::ResamplePercentAt(3), 300);
    EXPECT_EQ(tarnix::ui::ResamplePercentAt(7), 100);
    EXPECT_EQ(tarnix::ui::SmoothFromSmoothness(1.0), 75);
    EXPECT_EQ(tarnix::ui::SmoothFromSmoothness(5.0), 100);
    EXPECT_DOUBLE_EQ(tarnix::ui::SmoothnessFromSmooth(100), 1.333);
    EXPECT_EQ(tarnix::ui::DetailFromSpeckleSize(2), 98);
}

TEST(TracePreparation, SmallPicturesArePreparedAtOnceLargeOnesAndColourLayersOnTheWorker) {
    struct Case {
        int width, height, percent;
        TraceMode mode;
        bool worker;
    };
    const Case cases[] = {
        {2000, 2000, 100, TraceMode::kMonochrome, false},
        {4000, 2500, 100, TraceMode::kSingleColor, false},  // exactly ten million
        {4001, 2500, 100, TraceMode::kMonochrome, true},
        {4000, 3000, 150, TraceMode::kMonochrome, true},  // "x 2.0": 6000 x 4500
        {3000, 3000, 100, TraceMode::kMonochrome, false},
        {3000, 3000, 150, TraceMode::kSingleColor, true},
        {10, 10, 100, TraceMode::kColorLayers, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tarnix::ui::PreparesOnWorker(c.width, c.height, c.percent, c.mode), c.worker)
            << c.width << " x " << c.height << " at " << c.percent << "%";
    }
}

class TraceDialog : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        resources_ = std::make_unique<ScopedProgramResources>("canvas");
        ASSERT_TRUE(*resources_) << resources_->error;
        saved_ = GetAppSettings();
        registry_ = CreateMediaImporterRegistry();
        tarnix::imaging::install_picture_services(registry_.get());
        workspace_ = std::make_unique<FakeWorkspace>();
        ui_.answer_file_dialogs(&answer_);
    }
    void TearDown() override {
        ui_.pump();
        workspace_.reset();
        tarnix::imaging::install_picture_services(nullptr);
        CQB_AppSettings& settings = GetAppSettings();
        settings.trace_m = saved_.trace_m;
        settings.trace_prompt_continue = saved_.trace_prompt_continue;
        resources_.reset();
        DocumentTest::TearDown();
    }
    // A w x h picture at `dpi` whose top half is dark red and bottom half clear.
    void picture_file(const std::string& name, int w, int h, double dpi) {
        CQB_Image picture;
        make_picture(picture, w, h, dpi, [h](int, int y) {
            return Rgba{120, 0, 0, std::uint8_t(y < h / 2 ? 255 : 0)};
        });
        answer_ = write_png(CQB_FilePath(temp_.wat(name)), picture).GetPath();
    }
    // Answers the next message box with `button`, keeping its text.
    void answer_box(int button, std::function<void()> after = {}) {
        ui_.when_active([this, button, after](HWND box) {
            if (message_box_text(box).empty()) {
                answer_box(button, after);
                return;
            }
            boxes_.push_back(utf8(message_box_text(box)));
            HWND pressed = GetDlgItem(box, button);
            ui_.click(pressed ? pressed : GetDlgItem(box, IDOK));
            if (after) {
                ui_.when_idle(after);
            }
        });
    }
    static std::string text_of(HWND dialog, int item) {
        return utf8(window_text(GetDlgItem(dialog, item)));
    }
    void type_into(HWND dialog, int item, const wchar_t* text) {
        HWND box = GetDlgItem(dialog, item);
        SetWindowTextW(box, text);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(item, EN_CHANGE),
                     static_cast<LPARAM>(box.value));
    }
    // The preview trace a chosen picture starts runs on the worker; a step waits for it and ends,
    // so the next one runs once the progress window's own loop has returned.
    void wait_for_preview(HWND dialog) {
        // The progress window disables the dialog while the worker runs.
        EXPECT_TRUE(ui_.pump_until([&] { return IsWindowEnabled(dialog) != 0; }));
    }
    void check(HWND dialog, int item) { ui_.click(GetDlgItem(dialog, item)); }
    // Traces a w x h picture at `dpi` with "Add Image Layer (Print+Cut)" and places it; true when
    // something was placed.
    bool trace_print_and_cut(const std::string& name, int w, int h, double dpi) {
        picture_file(name, w, h, dpi);
        ui_.run_steps({
            [&](HWND dialog) { ui_.click(GetDlgItem(dialog, D::kChooseImage)); },
            [&](HWND dialog) { wait_for_preview(dialog); },
            [&](HWND dialog) {
                check(dialog, D::kImageLayer);
                ui_.click(GetDlgItem(dialog, IDOK));
            },
        });
        D dialog(workspace_.get());
        dialog.Run(nullptr);
        ui_.pump();
        return !top().empty();
    }
    const std::vector<std::unique_ptr<CQB_VemoObject>>& top() {
        return workspace_->page().GetRoot()->children;
    }
    static double width_in(const CQB_VemoObject& object) {
        const auto& box = object.GetBounds();
        return (box.x2 - box.x1) / kInternalUnitsPerInch;
    }

    UiHarness ui_;
    TempFolder temp_;
    // Loaded pictures are stored here.
    AssetsFolder assets_;
    std::unique_ptr<ScopedProgramResources> resources_;
    CQB_AppSettingsValues saved_;
    std::unique_ptr<CQB_MediaImporterRegistry> registry_;
    std::unique_ptr<FakeWorkspace> workspace_;
    std::wstring answer_;
    std::vector<std::string> boxes_;
};

TEST_F(TraceDialog, TraceImageTracesAChosenPictureAndPlacesItBlack) {
    picture_file("leaf.png", 96, 40, 96);
    bool ok_before = true;
    std::string name;
    std::string size;
    std::string nodes;
    ui_.run_steps({
        [&](HWND dialog) {
            ok_before = IsWindowEnabled(GetDlgItem(dialog, IDOK));
            ui_.click(GetDlgItem(dialog, D::kChooseImage));
        },
        [&](HWND dialog) { wait_for_preview(dialog); },
        [&](HWND dialog) {
            name = text_of(dialog, D::kSourceName);
            size = text_of(dialog, D::kSourceSize);
            nodes = text_of(dialog, D::kNodeCount);
            ui_.click(GetDlgItem(dialog, IDOK));
        },
    });
    const std::size_t before = top().size();
    workspace_->OnCommand(32884, nullptr);
    ui_.pump();
    EXPECT_FALSE(ok_before) << "nothing to trace before a picture is chosen";
    EXPECT_EQ(name, "leaf.png");
    EXPECT_EQ(size, "(96 x 40)");
    EXPECT_FALSE(nodes.empty()) << "the preview traced the picture";
    ASSERT_EQ(top().size(), before + 1);
    CQB_VemoObject& traced = *top().back();
    EXPECT_EQ(traced.fill_type, static_cast<std::uint32_t>(kFillColor));
    EXPECT_EQ(traced.fill_color.ToColorRef(), 0u);
    EXPECT_EQ(traced.name.ToUtf8StdString(), "leaf.png");
    EXPECT_NEAR(width_in(traced), 1.0, 0.02) << "96 pixels at 96 dpi";
    EXPECT_TRUE(workspace_->called("AddObjectToPage 0x12 0 0"));
}

TEST_F(TraceDialog, ResamplingKeepsTheSizeOnThePage) {
    picture_file("big.png", 300, 100, 300);
    ui_.run_steps({
        [&](HWND dialog) { ui_.click(GetDlgItem(dialog, D::kChooseImage)); },
        [&](HWND dialog) { wait_for_preview(dialog); },
        [&](HWND dialog) {
            tarnix::ui::choose_dialog_entry(dialog, D::kResample, 1);
            ui_.click(GetDlgItem(dialog, IDOK));
        },
    });
    D dialog(workspace_.get());
    dialog.Run(nullptr);
    ui_.pump();
    ASSERT_FALSE(top().empty());
    EXPECT_NEAR(width_in(*top().back()), 1.0, 0.02) << "300 pixels at 300 dpi, resampled x1.5";
}

TEST_F(TraceDialog, PrintAndCutPairsThePictureWithItsOutline) {
    ASSERT_TRUE(trace_print_and_cut("pair.png", 96, 40, 96));
    const CQB_VemoObject& group = *top().back();
    ASSERT_EQ(group.children.size(), 2u);
    EXPECT_EQ(group.children[0]->kind, static_cast<std::uint32_t>(kKindImage));
    EXPECT_EQ(group.children[0]->name.ToUtf8StdString(), "Print");
    EXPECT_EQ(group.children[1]->name.ToUtf8StdString(), "Cut");
    EXPECT_EQ(group.children[1]->fill_type, static_cast<std::uint32_t>(kFillNone));
    EXPECT_TRUE(workspace_->called("AddObjectToPage 0x52 0 0"));
}

TEST_F(TraceDialog, APairedOutlineKeepsThePicturesResolutionOncePlaced) {
    // 192 pixels at 192 dpi: an inch, also after the pair group is moved into place.
    ASSERT_TRUE(trace_print_and_cut("dense.png", 192, 80, 192));
    CQB_VemoObject& group = *top().back();
    ASSERT_EQ(group.children.size(), 2u);
    group.TranslateBy(2, 1, 0);
    const auto& picture = group.children[0]->GetBounds();
    const auto& cut = group.children[1]->GetBounds();
    EXPECT_NEAR(width_in(*group.children[0]), 1.0, 0.02);
    EXPECT_NEAR(width_in(*group.children[1]), 1.0, 0.03);
    EXPECT_NEAR(cut.x1, picture.x1, 2);
    EXPECT_NEAR(cut.y1, picture.y1, 2);
}

TEST_F(TraceDialog, ColourLayersRefuseCountsOutsideTwoTo255) {
    picture_file("colours.png", 40, 40, 96);
    std::string label;
    ui_.run_steps({
        [&](HWND dialog) { ui_.click(GetDlgItem(dialog, D::kChooseImage)); },
        [&](HWND dialog) { wait_for_preview(dialog); },
        [&](HWND dialog) {
            tarnix::ui::choose_dialog_entry(dialog, D::kMode, 1);
            label = text_of(dialog, D::kLevelLabel);
            type_into(dialog, D::kLevel, L"256");
            answer_box(IDOK, [this, dialog] {
                type_into(dialog, D::kLevel, L"2");
                ui_.click(GetDlgItem(dialog, IDOK));
            });
            ui_.click(GetDlgItem(dialog, IDOK));
        },
    });
    D dialog(workspace_.get());
    dialog.Run(nullptr);
    ui_.pump();
    EXPECT_EQ(label, "Max Colors (2-256):");
    EXPECT_EQ(boxes_, std::vector<std::string>{"Please enter a value between 1 and 255"});
    ASSERT_FALSE(top().empty()) << "2 colours are accepted";
    EXPECT_EQ(GetAppSettings().trace_m, 1) << "the mode is kept for the next run";
}

TEST_F(TraceDialog, ContinuedTracesArePlacedTogetherAndCancelPlacesNothing) {
    picture_file("series.png", 96, 40, 96);
    ui_.run_steps({
        [&](HWND dialog) { ui_.click(GetDlgItem(dialog, D::kChooseImage)); },
        [&](HWND dialog) { wait_for_preview(dialog); },
        [&](HWND dialog) {
            check(dialog, D::kPromptContinue);
            answer_box(IDYES, [this, dialog] {
                answer_box(IDNO);
                ui_.click(GetDlgItem(dialog, IDOK));
            });
            ui_.click(GetDlgItem(dialog, IDOK));
        },
    });
    const std::size_t before = top().size();
    D series(workspace_.get());
    series.Run(nullptr);
    ui_.pump();
    ASSERT_EQ(top().size(), before + 1);
    EXPECT_EQ(top().back()->children.size(), 2u) << "one container holding both traces";
    EXPECT_EQ(boxes_.size(), 2u);

    ui_.run_steps({
        [&](HWND dialog) { ui_.click(GetDlgItem(dialog, D::kChooseImage)); },
        [&](HWND dialog) { wait_for_preview(dialog); },
        [&](HWND dialog) { ui_.click(GetDlgItem(dialog, IDCANCEL)); },
    });
    D cancelled(workspace_.get());
    EXPECT_EQ(cancelled.Run(nullptr), 2);
    ui_.pump();
    EXPECT_EQ(top().size(), before + 1);
}

// The window point over the middle of an image pixel of the dialog's preview.
POINT preview_point(D& dialog, int x, int y) {
    const tarnix::ui::TracePreviewView& view = dialog.Preview().Editor().view;
    return POINT{static_cast<int>(view.OriginX() + (x + 0.5) * view.zoom),
                 static_cast<int>(view.OriginY() + (y + 0.5) * view.zoom)};
}

TEST_F(TraceDialog, ACropDraggedInThePreviewTracesOnlyWhatItHolds) {
    // Dark top half across the whole width; the crop keeps the right half.
    picture_file("crop.png", 96, 40, 96);
    D dialog(workspace_.get());
    tarnix::ui::TraceCrop crop;
    ui_.run_steps({
        [&](HWND hwnd) { ui_.click(GetDlgItem(hwnd, D::kChooseImage)); },
        [&](HWND hwnd) { wait_for_preview(hwnd); },
        [&](HWND hwnd) {
            tarnix::ui::choose_dialog_entry(hwnd, D::kEditMode, D::kEditCrop);
            HWND preview = GetDlgItem(hwnd, D::kPreview);
            ui_.drag(preview, preview_point(dialog, 0, 20), preview_point(dialog, 48, 20));
        },
        [&](HWND hwnd) {
            crop = dialog.Preview().Editor().crop;
            ui_.click(GetDlgItem(hwnd, IDOK));
        },
    });
    dialog.Run(nullptr);
    ui_.pump();
    EXPECT_NEAR(crop.left, 48, 1) << "the left handle followed the pointer";
    EXPECT_EQ(crop.right, 96);
    ASSERT_FALSE(top().empty());
    const auto& box = top().back()->GetBounds();
    EXPECT_NEAR(width_in(*top().back()), 0.5, 0.03) << "only the right half is traced";
    EXPECT_NEAR(box.x1 / kInternalUnitsPerInch, 0.5, 0.03) << "and it stays where it was";
}

TEST_F(TraceDialog, PickingAColourInThePreviewSetsTheSingleColour) {
    picture_file("pick.png", 96, 40, 96);
    D dialog(workspace_.get());
    std::string under;
    bool level_hidden = false;
    ui_.run_steps({
        [&](HWND hwnd) { ui_.click(GetDlgItem(hwnd, D::kChooseImage)); },
        [&](HWND hwnd) { wait_for_preview(hwnd); },
        [&](HWND hwnd) {
            tarnix::ui::choose_dialog_entry(hwnd, D::kMode, 2);
        },
        [&](HWND hwnd) { wait_for_preview(hwnd); },
        [&](HWND hwnd) {
            dialog.Params().colour = 0xFFFFFF;
            ui_.click(GetDlgItem(hwnd, D::kPickColour));
        },
        [&](HWND hwnd) {
            level_hidden = !IsWindowVisible(GetDlgItem(hwnd, D::kLevel));
            ui_.move(GetDlgItem(hwnd, D::kPreview), preview_point(dialog, 10, 5));
        },
        [&](HWND hwnd) {
            under = text_of(hwnd, D::kColourText);
            ui_.click(GetDlgItem(hwnd, D::kPreview), preview_point(dialog, 10, 5));
        },
        [&](HWND hwnd) { wait_for_preview(hwnd); },
        [&](HWND hwnd) { ui_.click(GetDlgItem(hwnd, IDOK)); },
    });
    dialog.Run(nullptr);
    ui_.pump();
    EXPECT_TRUE(level_hidden) << "the level gives way to the picking hint";
    EXPECT_EQ(under, "R: 120; G: 0; B: 0");
    EXPECT_EQ(dialog.Params().colour, 120u) << "the pixel clicked is the colour traced";
    ASSERT_FALSE(top().empty());
    EXPECT_EQ(top().back()->fill_color.ToColorRef(), 120u) << "and the colour it is filled with";
}

TEST_F(TraceDialog, PaintedCorrectionsAreTracedAndResetMaskDropsThem) {
    picture_file("mask.png", 96, 40, 96);
    D dialog(workspace_.get());
    int painted = 0;
    int after_reset = 0;
    auto count_painted = [&dialog] {
        const CQB_Image& prepared = dialog.Prepared();
        int n = 0;
        for (std::uint32_t y = 30; y < 34; ++y) {
            for (std::uint32_t x = 10; x < 80; ++x) {
                n += prepared.pixels[y * prepared.width + x] == tarnix::ui::kTraceMaskInk;
            }
        }
        return n;
    };
    ui_.run_steps({
        [&](HWND hwnd) { ui_.click(GetDlgItem(hwnd, D::kChooseImage)); },
        [&](HWND hwnd) { wait_for_preview(hwnd); },
        [&](HWND hwnd) {
            SetWindowTextW(GetDlgItem(hwnd, D::kBrushSize), L"6");
            SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(D::kBrushSize, EN_CHANGE),
                         static_cast<LPARAM>(GetDlgItem(hwnd, D::kBrushSize).value));
            tarnix::ui::choose_dialog_entry(hwnd, D::kEditMode, D::kEditMask);
        },
        [&](HWND hwnd) { wait_for_preview(hwnd); },
        [&](HWND hwnd) {
            // A stroke across the clear bottom half.
            ui_.drag(GetDlgItem(hwnd, D::kPreview), preview_point(dialog, 10, 32),
                     preview_point(dialog, 80, 32));
        },
        [&](HWND hwnd) {
            painted = count_painted();
            ui_.click(GetDlgItem(hwnd, D::kResetMask));
        },
        [&](HWND hwnd) { wait_for_preview(hwnd); },
        [&](HWND hwnd) {
            after_reset = count_painted();
            ui_.click(GetDlgItem(hwnd, IDCANCEL));
        },
    });
    dialog.Run(nullptr);
    ui_.pump();
    EXPECT_GE(painted, 60 * 4) << "the whole stroke, four rows high at least";
    EXPECT_EQ(after_reset, 0);
    EXPECT_EQ(GetAppSettings().trace_mps, 6) << "the brush size is kept for the next run";
}

TEST_F(TraceDialog, AClickInThePaletteSwitchesItsColourOff) {
    picture_file("palette.png", 64, 40, 96);
    D dialog(workspace_.get());
    std::uint8_t first_flag = 1;
    ui_.run_steps({
        [&](HWND hwnd) { ui_.click(GetDlgItem(hwnd, D::kChooseImage)); },
        [&](HWND hwnd) { wait_for_preview(hwnd); },
        [&](HWND hwnd) {
            tarnix::ui::choose_dialog_entry(hwnd, D::kMode, 1);
        },
        [&](HWND hwnd) { wait_for_preview(hwnd); },
        [&](HWND hwnd) {
            ui_.click(GetDlgItem(hwnd, D::kPalette), POINT{5, 5});
        },
        [&](HWND hwnd) {
            first_flag = dialog.Params().colourEnabled[0];
            ui_.click(GetDlgItem(hwnd, IDCANCEL));
        },
    });
    dialog.Run(nullptr);
    ui_.pump();
    EXPECT_GE(dialog.Palette().Layout().colour_count, 2) << "the dark red and the paper";
    EXPECT_EQ(first_flag, 0) << "a click crosses the first colour out";
}

TEST_F(TraceDialog, ZoomButtonsAndSaveAsSvg) {
    picture_file("saved.png", 96, 40, 96);
    D dialog(workspace_.get());
    double fitted = 0;
    double zoomed = 0;
    double refitted = 0;
    const std::wstring svg = temp_.wat("saved.svg");
    ui_.run_steps({
        [&](HWND hwnd) { ui_.click(GetDlgItem(hwnd, D::kChooseImage)); },
        [&](HWND hwnd) { wait_for_preview(hwnd); },
        [&](HWND hwnd) {
            fitted = dialog.Preview().Editor().view.zoom;
            ui_.click(GetDlgItem(hwnd, D::kZoomIn));
        },
        [&](HWND hwnd) {
            zoomed = dialog.Preview().Editor().view.zoom;
            ui_.click(GetDlgItem(hwnd, D::kZoomFit));
        },
        [&](HWND hwnd) {
            refitted = dialog.Preview().Editor().view.zoom;
            answer_ = svg;
            ui_.click(GetDlgItem(hwnd, D::kSaveSvg));
        },
        [&](HWND hwnd) { wait_for_preview(hwnd); },
        [&](HWND hwnd) { ui_.click(GetDlgItem(hwnd, IDOK)); },
    });
    const std::size_t before = top().size();
    dialog.Run(nullptr);
    ui_.pump();
    EXPECT_NEAR(zoomed - fitted, 0.1, 1e-9);
    EXPECT_DOUBLE_EQ(refitted, fitted);
    std::ifstream in(CQB_WString(svg.c_str()).ToUtf8StdString());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("<path"), std::string::npos) << "the traced shape was written";
    EXPECT_EQ(top().size(), before + 1) << "OK still places the result";
}

TEST_F(TraceDialog, TheZoomButtonsShowTheirIcons) {
    LRESULT icons[3] = {};
    ui_.run_steps({[&](HWND hwnd) {
        const int items[] = {D::kZoomIn, D::kZoomOut, D::kZoomFit};
        for (int i = 0; i < 3; ++i) {
            icons[i] = SendMessageW(GetDlgItem(hwnd, items[i]), BM_GETIMAGE, IMAGE_ICON, 0);
        }
        ui_.click(GetDlgItem(hwnd, IDCANCEL));
    }});
    D dialog(workspace_.get());
    dialog.Run(nullptr);
    ui_.pump();
    for (LRESULT icon : icons) {
        EXPECT_NE(icon, 0) << "an icon in place of the text caption";
    }
    EXPECT_NE(icons[0], icons[1]);
    EXPECT_NE(icons[1], icons[2]);
}

TEST_F(TraceDialog, SmallPicturesArePreparedWithoutTheWorkerColourLayersWithIt) {
    picture_file("small.png", 96, 40, 96);
    D dialog(workspace_.get());
    int jobs_before_reset = -1;
    int jobs_after_reset = -1;
    bool prepared_at_once = false;
    int jobs_after_colours = -1;
    ui_.run_steps({
        [&](HWND hwnd) { ui_.click(GetDlgItem(hwnd, D::kChooseImage)); },
        [&](HWND hwnd) { wait_for_preview(hwnd); },
        [&](HWND hwnd) {
            jobs_before_reset = dialog.WorkerJobs();
            ui_.click(GetDlgItem(hwnd, D::kResetMask));
            // Prepared by the time the click returns, with no progress window in between.
            jobs_after_reset = dialog.WorkerJobs();
            prepared_at_once = dialog.Prepared().pixels != nullptr &&
                               dialog.Prepared().width == 96 && IsWindowEnabled(hwnd);
            tarnix::ui::choose_dialog_entry(hwnd, D::kMode, 1);
        },
        [&](HWND hwnd) { wait_for_preview(hwnd); },
        [&](HWND hwnd) {
            jobs_after_colours = dialog.WorkerJobs();
            ui_.click(GetDlgItem(hwnd, IDCANCEL));
        },
    });
    dialog.Run(nullptr);
    ui_.pump();
    EXPECT_EQ(jobs_before_reset, 1) << "the chosen picture's preview trace";
    EXPECT_EQ(jobs_after_reset, jobs_before_reset);
    EXPECT_TRUE(prepared_at_once);
    // The colour reduction runs on the worker; on a loaded machine the preview the chosen
    // picture asked for may still be pending and run after it, so only a lower bound holds.
    EXPECT_GE(jobs_after_colours, jobs_before_reset + 1) << "a colour reduction runs on the worker";
}

TEST_F(TraceDialog, TheHiddenLowPassOptionPreparesAsTheHighPassFilterDoes) {
    picture_file("low_pass.png", 64, 40, 96);
    CQB_TraceParams& record = workspace_->TraceParams(0);
    record.lowPassPrep = 1;
    record.lowPassValue = 7;
    record.highPassRadius = 3;
    D dialog(workspace_.get());
    CQB_Image prepared;
    CQB_Image source;
    ui_.run_steps({
        [&](HWND hwnd) { ui_.click(GetDlgItem(hwnd, D::kChooseImage)); },
        [&](HWND hwnd) { wait_for_preview(hwnd); },
        [&](HWND hwnd) {
            prepared.CopyPixelsFrom(dialog.Prepared());
            source.CopyPixelsFrom(dialog.Source());
            ui_.click(GetDlgItem(hwnd, IDCANCEL));
        },
    });
    dialog.Run(nullptr);
    ui_.pump();
    EXPECT_EQ(record.highPassPrep, 0) << "the high-pass filter is off whenever the dialog opens";
    EXPECT_EQ(record.lowPassPrep, 1) << "the hidden pair stays as the record has it";
    EXPECT_EQ(record.lowPassValue, 7);
    TracePrepareSettings high_pass;
    high_pass.high_pass = true;
    high_pass.high_pass_radius = 3;
    high_pass.level = static_cast<int>(record.threshold * 255);
    CQB_Image expected;
    ASSERT_TRUE(tarnix::ui::PrepareTraceImage(source, high_pass, expected));
    CQB_Image plain;
    TracePrepareSettings without = high_pass;
    without.high_pass = false;
    ASSERT_TRUE(tarnix::ui::PrepareTraceImage(source, without, plain));
    ASSERT_TRUE(prepared.pixels);
    ASSERT_EQ(prepared.byte_size, expected.byte_size);
    EXPECT_TRUE(std::equal(prepared.pixels.get(), prepared.pixels.get() + prepared.byte_size,
                           expected.pixels.get()));
    EXPECT_FALSE(std::equal(plain.pixels.get(), plain.pixels.get() + plain.byte_size,
                            expected.pixels.get()))
        << "the filter changes this picture, so the comparison means something";
}

TEST_F(TraceDialog, AnUnreadableFileKeepsTheDialogWithoutSource) {
    temp_.write("broken.png", "not a picture");
    answer_ = temp_.wat("broken.png");
    bool ok_after = true;
    ui_.run_steps({
        [&](HWND dialog) {
            answer_box(IDOK);
            ui_.click(GetDlgItem(dialog, D::kChooseImage));
        },
        [&](HWND dialog) {
            ok_after = IsWindowEnabled(GetDlgItem(dialog, IDOK));
            ui_.click(GetDlgItem(dialog, IDCANCEL));
        },
    });
    D dialog(workspace_.get());
    dialog.Run(nullptr);
    ui_.pump();
    EXPECT_EQ(boxes_, std::vector<std::string>{"The image type is not supported."});
    EXPECT_FALSE(ok_after);
}

// A page's canvas background: a picture, 96 x 48 pixels at 96 dpi (left half black, right half
// white), placed at (1 in, 1 in) in the page's canvas group, turned by `angle` degrees.
class TraceBackground : public TraceDialog {
protected:
    CQB_VemoObjectCanvas& add_canvas() {
        workspace_->page().canvas_object = std::make_unique<CQB_VemoObjectCanvas>();
        return static_cast<CQB_VemoObjectCanvas&>(*workspace_->page().canvas_object);
    }
    void add_background_picture(double angle) {
        CQB_Image picture;
        make_picture(picture, 96, 48, 96, [](int x, int) {
            const std::uint8_t level = x < 48 ? 0 : 255;
            return Rgba{level, level, level, 255};
        });
        auto image = std::make_unique<CQB_VemoObjectImage>();
        ASSERT_TRUE(image->LoadFromFile(write_png(CQB_FilePath(temp_.wat("mat.png")), picture),
                                        nullptr));
        if (angle != 0) {
            image->Rotate(angle);
        }
        image->SetPosition(1, 1);
        CQB_VemoObjectCanvas& canvas = add_canvas();
        canvas.AdoptChild(std::move(image));
        canvas.UpdateBounds();
    }
    static std::uint32_t pixel(const CQB_Image& image, int x, int y) {
        std::uint32_t colour = 0x123456;
        image.GetPixel(x, y, colour);
        return colour;
    }
};

TEST_F(TraceBackground, TheButtonShowsOnlyOnAPageWithACanvasBackground) {
    const auto shown = [this] {
        bool visible = true;
        ui_.run_steps({[&](HWND dialog) {
            visible = IsWindowVisible(GetDlgItem(dialog, D::kTraceBackground)) != 0;
            ui_.click(GetDlgItem(dialog, IDCANCEL));
        }});
        D dialog(workspace_.get());
        dialog.Run(nullptr);
        ui_.pump();
        return visible;
    };
    EXPECT_FALSE(shown()) << "no canvas";
    add_canvas();
    EXPECT_TRUE(shown()) << "a canvas, even an empty one";
}

TEST_F(TraceBackground, TheRenderedBackgroundIsTracedWhereItLies) {
    struct Case {
        double angle;
        std::uint32_t left;   // the rendered source at (10, 24)
        std::uint32_t right;  // and at (85, 24)
        double traced_x;      // where the traced black half begins on the page, inches
    };
    const Case cases[] = {
        {0, 0x000000, 0xFFFFFF, 1.0},
        {180, 0xFFFFFF, 0x000000, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        add_background_picture(c.angle);
        const std::size_t before = top().size();
        D dialog(workspace_.get());
        std::string name;
        std::string size;
        bool preview_waits = false;
        std::uint32_t left = 0;
        std::uint32_t right = 0;
        ui_.run_steps({
            [&](HWND hwnd) { ui_.click(GetDlgItem(hwnd, D::kTraceBackground)); },
            [&](HWND hwnd) {
                name = text_of(hwnd, D::kSourceName);
                size = text_of(hwnd, D::kSourceSize);
                preview_waits = dialog.PreviewResult() == nullptr;
                left = pixel(dialog.Source(), 10, 24);
                right = pixel(dialog.Source(), 85, 24);
                ui_.click(GetDlgItem(hwnd, D::kUpdatePreview));
            },
            [&](HWND hwnd) { wait_for_preview(hwnd); },
            [&](HWND hwnd) { ui_.click(GetDlgItem(hwnd, IDOK)); },
        });
        dialog.Run(nullptr);
        ui_.pump();
        EXPECT_EQ(name, "(selection)");
        EXPECT_EQ(size, "(96 x 48)") << "the picture's own 96 dpi over its inch";
        EXPECT_TRUE(preview_waits) << "the trace waits for Update Preview";
        EXPECT_EQ(left & 0xFFFFFF, c.left);
        EXPECT_EQ(right & 0xFFFFFF, c.right);
        EXPECT_TRUE(dialog.SourceIsBackground());
        ASSERT_EQ(top().size(), before + 1);
        const CQB_VemoObject& traced = *top().back();
        const auto& box = traced.GetBounds();
        EXPECT_NEAR(box.x1 / kInternalUnitsPerInch, c.traced_x, 0.03);
        EXPECT_NEAR(box.y1 / kInternalUnitsPerInch, 1.0, 0.03);
        EXPECT_NEAR(width_in(traced), 0.5, 0.03) << "the black half";
        EXPECT_NE(workspace_->page().canvas_object, nullptr) << "the background stays";
    }
}

TEST_F(TraceBackground, WithoutAPictureTheErrorBoxSaysSo) {
    struct Case {
        const char* what;
        std::function<void(CQB_VemoObjectCanvas&)> fill;
    };
    const Case cases[] = {
        {"an empty canvas", [](CQB_VemoObjectCanvas&) {}},
        {"a canvas of shapes",
         [](CQB_VemoObjectCanvas& canvas) {
             auto shape = std::make_unique<CQB_VemoObjectShape>();
             shape->path_list.AddRectangle(0, 0, 96, 96);
             shape->RefreshGeometry(0);
             canvas.AdoptChild(std::move(shape));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.fill(add_canvas());
        boxes_.clear();
        bool ok_after = true;
        ui_.run_steps({
            [&](HWND hwnd) {
                answer_box(IDOK);
                ui_.click(GetDlgItem(hwnd, D::kTraceBackground));
            },
            [&](HWND hwnd) {
                ok_after = IsWindowEnabled(GetDlgItem(hwnd, IDOK)) != 0;
                ui_.click(GetDlgItem(hwnd, IDCANCEL));
            },
        });
        D dialog(workspace_.get());
        dialog.Run(nullptr);
        ui_.pump();
        EXPECT_EQ(boxes_, std::vector<std::string>{"Background has not been set"});
        EXPECT_FALSE(ok_after) << "nothing to trace";
        EXPECT_FALSE(dialog.SourceIsBackground());
    }
}

}  // namespace
}  // namespace tarnix::test
