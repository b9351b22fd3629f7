// File > Export through its dialogs: the save dialog's types and codes, the SVG/PDF options, the
// picture options with the page rendered to BMP, JPEG, PNG and TIFF, and the plot-file options.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/draw/draw_context.h"
#include "core/files/file_path.h"
#include "core/settings/app_settings.h"
#include "document/doc/document.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "formats/foreign/object_exporter.h"
#include "framework/dialogs/file_dialog.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui/fake_workspace.h"
#include "tests/support/ui_harness.h"
#include "tests/support/visible_export_services.h"
#include "ui/cutting/cutters/cutter_manager_script.h"
#include "ui/dialogs/export_dialogs.h"
#include "ui/dialogs/export_options.h"
#include "ui/mainwindow/export_commands.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using Dialog4 = CQB_VemoExportImageOptionsDialog4;
using Dialog500 = CQB_VemoExportImageOptionsDialog;
using PlotDialog = CQB_VemoExportPltOptionsDialog;

struct PngSize {
    int width = 0;
    int height = 0;
    std::uint32_t corner = 0;  // premultiplied ARGB of the top-left pixel
    std::uint32_t centre = 0;
};

PngSize read_png(const std::string& path) {
    PngSize size;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        size.width = cairo_image_surface_get_width(s);
        size.height = cairo_image_surface_get_height(s);
        const int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        size.corner = *reinterpret_cast<const std::uint32_t*>(data);
        size.centre = *reinterpret_cast<const std::uint32_t*>(data + (size.height / 2) * stride +
                                                              (size.width / 2) * 4);
    }
    cairo_surface_destroy(s);
    return size;
}

class ExportDialogs : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        resources_ = std::make_unique<ScopedProgramResources>("canvas");
        ASSERT_TRUE(*resources_) << resources_->error;
        saved_ = GetAppSettings();
        workspace_ = std::make_unique<FakeWorkspace>();
        // A black one-inch square one inch from the page's corner.
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(96, 96, 192, 192);
        shape->RefreshGeometry(0);
        shape->SetFillColor(CQB_Color::FromColorRef(0));
        workspace_->layer().AdoptChild(std::move(shape));
        ui_.backend().set_file_responder(
            [this](const platform::FileDialogRequest& request, platform::FileDialogAnswer& a) {
                requests_.push_back(request);
                if (answer_.empty()) {
                    return false;
                }
                a.paths.push_back(answer_);
                a.filter_index = filter_;
                return true;
            });
    }
    void TearDown() override {
        ui_.pump();
        workspace_.reset();
        static_cast<CQB_AppSettingsValues&>(GetAppSettings()) = saved_;
        resources_.reset();
        DocumentTest::TearDown();
    }
    // Exports through the save dialog to `name` with the type at `filter`, `steps` driving the
    // options dialog that follows.
    void export_to(const std::string& name, int filter, UiHarness::Steps steps) {
        answer_ = out_.wat(name);
        filter_ = filter;
        if (!steps.empty()) {
            ui_.run_steps(std::move(steps));
        }
        EXPECT_TRUE(workspace_->OnFileExport(0));
        ui_.pump();
    }
    static std::string text_of(HWND dialog, int item) {
        return CQB_WString(window_text(GetDlgItem(dialog, item)).c_str()).ToUtf8StdString();
    }
    void type_into(HWND dialog, int item, const wchar_t* text) {
        HWND box = GetDlgItem(dialog, item);
        SetWindowTextW(box, text);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(item, EN_KILLFOCUS),
                     static_cast<LPARAM>(box.value));
    }
    void choose(HWND dialog, int list, int index) {
        tarnix::ui::choose_dialog_entry(dialog, list, index);
    }
    static bool shown(HWND dialog, int item) { return IsWindowVisible(GetDlgItem(dialog, item)); }
    static bool enabled(HWND dialog, int item) { return IsWindowEnabled(GetDlgItem(dialog, item)); }
    static int selection(HWND dialog, int list) {
        return static_cast<int>(SendMessageW(GetDlgItem(dialog, list), CB_GETCURSEL, 0, 0));
    }

    UiHarness ui_;
    TempFolder out_;
    std::unique_ptr<ScopedProgramResources> resources_;
    CQB_AppSettingsValues saved_;
    std::unique_ptr<FakeWorkspace> workspace_;
    std::vector<platform::FileDialogRequest> requests_;
    std::wstring answer_;
    int filter_ = 0;
};

TEST_F(ExportDialogs, SaveDialogOffersEachTypeWithItsCode) {
    // G-code, the last type, is written at once.
    VisibleObjectsServices services;
    SetExportCutServices(&services);
    export_to("page.nc", 8, {});
    SetExportCutServices(nullptr);
    ASSERT_FALSE(requests_.empty());
    const platform::FileDialogRequest& request = requests_.back();
    EXPECT_EQ(request.file_name, L"Untitled.svg");
    // Each filter in order matches its type's pattern (JPEG and TIFF also their short forms).
    const std::vector<std::wstring> expected{L"*.svg", L"*.bmp", L"*.jpg", L"*.png", L"*.tiff",
                                             L"*.fcm", L"*.pdf", L"*.plt", L"*.nc"};
    ASSERT_EQ(request.filters.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::vector<std::wstring>& patterns = request.filters[i].second;
        EXPECT_NE(std::find(patterns.begin(), patterns.end(), expected[i]), patterns.end()) << i;
    }
    EXPECT_NE(out_.read("page.nc").find("G0"), std::string::npos);
    EXPECT_EQ(tarnix::ui::kExportFileTypes[8].code, 9) << "G-code is code 9, not 8";

    // Cancel in the save dialog exports nothing.
    answer_.clear();
    EXPECT_TRUE(workspace_->OnFileExport(0));
    ui_.pump();
    EXPECT_FALSE(out_.exists("Untitled.svg"));
}

TEST_F(ExportDialogs, SvgAndPdfOptions) {
    GetAppSettings().export_dpi = 300;
    GetAppSettings().export_svg_ds = false;
    std::vector<std::string> seen;
    export_to("page.svg", 0,
              {[&](HWND dialog) {
                   seen.push_back(CQB_WString(window_text(dialog).c_str()).ToUtf8StdString());
                   EXPECT_EQ(selection(dialog, Dialog500::kResolution), 5) << "300 DPI";
                   EXPECT_TRUE(shown(dialog, Dialog500::kDesignSpace));
                   EXPECT_TRUE(shown(dialog, Dialog500::kSelectionOnly));
                   EXPECT_FALSE(shown(dialog, Dialog500::kTransparent));
                   ui_.click(GetDlgItem(dialog, Dialog500::kDesignSpace));
               },
               [&](HWND dialog) {
                   EXPECT_EQ(selection(dialog, Dialog500::kResolution), 0);
                   EXPECT_FALSE(enabled(dialog, Dialog500::kResolution));
                   ui_.click(GetDlgItem(dialog, Dialog500::kDesignSpace));
               },
               [&](HWND dialog) {
                   EXPECT_TRUE(enabled(dialog, Dialog500::kResolution));
                   ui_.click(GetDlgItem(dialog, IDOK));
               }});
    EXPECT_EQ(seen, std::vector<std::string>{"Export Options"});
    EXPECT_EQ(GetAppSettings().export_dpi, 72) << "the compatible form left 72 chosen";
    EXPECT_NE(out_.read("page.svg").find("<path"), std::string::npos);

    // PDF hides the compatible form and keeps the list enabled whatever was saved.
    GetAppSettings().export_svg_ds = true;
    export_to("page.pdf", 6, {[&](HWND dialog) {
                  EXPECT_FALSE(shown(dialog, Dialog500::kDesignSpace));
                  EXPECT_TRUE(enabled(dialog, Dialog500::kResolution));
                  ui_.click(GetDlgItem(dialog, IDOK));
              }});
    EXPECT_EQ(out_.read("page.pdf").rfind("%PDF", 0), 0u);

    // Cancel writes nothing.
    export_to("cancelled.svg", 0, {[&](HWND dialog) { ui_.click(GetDlgItem(dialog, IDCANCEL)); }});
    EXPECT_FALSE(out_.exists("cancelled.svg"));
}

TEST_F(ExportDialogs, PictureOptionsShapeTheRenderedPage) {
    GetAppSettings().export_dpi = 0;
    GetAppSettings().export_bg_transparent = true;
    GetAppSettings().export_crop = false;
    GetAppSettings().export_drop_shadow = false;
    int previews = 0;
    // A never-saved resolution shows 72 DPI; PNG starts transparent from the setting.
    export_to("page.png", 3, {[&](HWND dialog) {
                  EXPECT_EQ(selection(dialog, Dialog4::kResolution), 0);
                  EXPECT_EQ(selection(dialog, Dialog4::kBackground), 1);
                  EXPECT_FALSE(shown(dialog, Dialog4::kBackgroundColor));
                  EXPECT_FALSE(enabled(dialog, Dialog4::kBorderX)) << "crop is off";
                  EXPECT_FALSE(enabled(dialog, Dialog4::kOpacity)) << "no shadow";
                  ui_.click(GetDlgItem(dialog, IDOK));
              }});
    PngSize png = read_png(out_.at("page.png"));
    EXPECT_EQ(png.width, 864) << "the 12-inch page at 72 DPI";
    EXPECT_EQ(png.height, 864);
    EXPECT_EQ(png.corner >> 24, 0u) << "transparent background";

    // 96 DPI, white, cropped to the square with half an inch round it.
    export_to("crop.png", 3,
              {[&](HWND dialog) {
                   choose(dialog, Dialog4::kResolution, 2);
                   choose(dialog, Dialog4::kBackground, 0);
               },
               [&](HWND dialog) {
                   EXPECT_TRUE(shown(dialog, Dialog4::kBackgroundColor));
                   ui_.click(GetDlgItem(dialog, Dialog4::kCrop));
               },
               [&](HWND dialog) {
                   EXPECT_TRUE(enabled(dialog, Dialog4::kBorderX));
                   type_into(dialog, Dialog4::kBorderX, L"0.5");
                   type_into(dialog, Dialog4::kBorderY, L"-2");
               },
               [&](HWND dialog) {
                   EXPECT_EQ(text_of(dialog, Dialog4::kBorderY).rfind("0.000", 0), 0u)
                       << "a negative border is refused: " << text_of(dialog, Dialog4::kBorderY);
                   type_into(dialog, Dialog4::kBorderY, L"0.5");
               },
               [&](HWND dialog) {
                   auto* dialog4 = dynamic_cast<Dialog4*>(CQB_Dialog::FromHandle(dialog));
                   if (dialog4 != nullptr) {
                       previews = dialog4->PreviewsRendered();
                   }
                   ui_.click(GetDlgItem(dialog, IDOK));
               }});
    png = read_png(out_.at("crop.png"));
    EXPECT_EQ(png.width, 192) << "one inch and two half-inch borders at 96 DPI";
    EXPECT_EQ(png.height, 192);
    EXPECT_EQ(png.corner, 0xFFFFFFFFu) << "white border";
    EXPECT_EQ(png.centre, 0xFF000000u) << "the black square";
    EXPECT_GT(previews, 2) << "auto preview follows the controls";
    EXPECT_DOUBLE_EQ(GetAppSettings().export_crop_bx, 0.5);
    EXPECT_EQ(GetAppSettings().export_dpi, 96);

    // Opacity out of range shows the stored one again; the shadow widens the cropped picture.
    GetAppSettings().export_drop_shadow_opacity = 0.5;
    export_to("shadow.png", 3,
              {[&](HWND dialog) { ui_.click(GetDlgItem(dialog, Dialog4::kDropShadow)); },
               [&](HWND dialog) {
                   EXPECT_TRUE(enabled(dialog, Dialog4::kOpacity));
                   type_into(dialog, Dialog4::kOpacity, L"150");
               },
               [&](HWND dialog) {
                   EXPECT_EQ(text_of(dialog, Dialog4::kOpacity).rfind("50.0", 0), 0u)
                       << text_of(dialog, Dialog4::kOpacity);
                   type_into(dialog, Dialog4::kBlur, L"0");
                   type_into(dialog, Dialog4::kOffsetX, L"0.25");
                   type_into(dialog, Dialog4::kOffsetY, L"0");
               },
               [&](HWND dialog) { ui_.click(GetDlgItem(dialog, IDOK)); }});
    png = read_png(out_.at("shadow.png"));
    // The offset's pixels, the blur's and two more on each axis.
    EXPECT_EQ(png.width, 192 + 24 + 2) << "room for a quarter-inch offset";
    EXPECT_EQ(png.height, 192 + 2);
}

TEST_F(ExportDialogs, EveryPictureTypeIsWritten) {
    GetAppSettings().export_dpi = 72;
    GetAppSettings().export_bg_transparent = true;
    struct Case {
        const char* name;
        int filter;
        std::string magic;
    };
    const Case cases[] = {
        {"page.bmp", 1, "BM"}, {"page.jpg", 2, "\xFF\xD8"}, {"page.tiff", 4, "II*"}};
    for (const Case& c : cases) {
        int background = -1;
        bool transparent_offered = false;
        export_to(c.name, c.filter, {[&](HWND dialog) {
                      background = selection(dialog, Dialog4::kBackground);
                      transparent_offered = SendMessageW(GetDlgItem(dialog, Dialog4::kBackground),
                                                         CB_GETCOUNT, 0, 0) == 2;
                      ui_.click(GetDlgItem(dialog, IDOK));
                  }});
        EXPECT_EQ(out_.read(c.name).substr(0, c.magic.size()), c.magic) << c.name;
        EXPECT_EQ(background, 0) << c.name << ": starts with Color";
        EXPECT_EQ(transparent_offered, c.filter == 4) << c.name;
    }
}

TEST_F(ExportDialogs, PlotFileOptions) {
    VisibleObjectsServices services;
    SetExportCutServices(&services);
    std::vector<std::string> seen;
    export_to(
        "page.plt", 7, {[&](HWND dialog) {
            for (int item : {PlotDialog::kUnits, PlotDialog::kPenWidth, PlotDialog::kPenVelocity}) {
                seen.push_back(text_of(dialog, item));
            }
            seen.push_back(std::to_string(selection(dialog, PlotDialog::kOrigin)));
            seen.push_back(std::to_string(selection(dialog, PlotDialog::kCurveResolution)));
            choose(dialog, PlotDialog::kOrigin, 2);
            SetWindowTextW(GetDlgItem(dialog, PlotDialog::kPenWidth), L"0.5mm");
            SetWindowTextW(GetDlgItem(dialog, PlotDialog::kPenVelocity), L"fast");
            ui_.click(GetDlgItem(dialog, IDOK));
        }});
    EXPECT_EQ(seen, (std::vector<std::string>{"1016", "0.350", "32", "0", "1"}));
    const std::string plt = out_.read("page.plt");
    EXPECT_EQ(plt.rfind("IN;VS0,1;PW0.500,1;P0;", 0), 0u) << plt.substr(0, 80);
    // The plotter's Y grows upwards, so Bottom Left keeps the page's y: the square's top edge
    // stays 1 in from the reference edge instead of 11 in as with Top Left.
    EXPECT_NE(plt.find("PU1016,1016;"), std::string::npos) << plt;

    // The next export starts from the defaults again; Cancel writes nothing.
    seen.clear();
    export_to("again.plt", 7, {[&](HWND dialog) {
                  seen.push_back(text_of(dialog, PlotDialog::kPenWidth));
                  seen.push_back(std::to_string(selection(dialog, PlotDialog::kOrigin)));
                  ui_.click(GetDlgItem(dialog, IDCANCEL));
              }});
    SetExportCutServices(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"0.350", "0"}));
    EXPECT_FALSE(out_.exists("again.plt"));
}

TEST_F(ExportDialogs, QuickExportsAskForOptionsThenTheFile) {
    GetAppSettings().export_dpi = 72;
    GetAppSettings().export_bg_transparent = true;
    workspace_->GetCurrentDocument()->title = CQB_WString(L"Badge");
    std::vector<std::string> order;
    const auto confirm = [&](HWND dialog) {
        order.push_back(CQB_WString(window_text(dialog).c_str()).ToUtf8StdString());
        EXPECT_TRUE(requests_.empty()) << "the options come before the file";
        ui_.click(GetDlgItem(dialog, IDOK));
    };

    // SVG through its menu command: the file dialog starts at the document's name.
    answer_ = out_.wat("badge.svg");
    ui_.run_steps({confirm});
    EXPECT_TRUE(workspace_->OnCommand(33700, nullptr));
    ui_.pump();
    EXPECT_EQ(order, std::vector<std::string>{"Export Options"});
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].file_name, L"Badge.svg");
    ASSERT_EQ(requests_[0].filters.size(), 1u);
    EXPECT_NE(out_.read("badge.svg").find("<path"), std::string::npos);

    // A picture: the file's type decides the writer (a typed one wins over the list), TIFF is
    // never transparent.
    struct Case {
        const char* answer;
        int filter;
        const char* written;
        std::string magic;
    };
    const Case cases[] = {{"pic", 0, "pic.png", "\x89PNG"},
                          {"pic.tiff", 3, "pic.tiff", "II*"},
                          {"typed.jpg", 0, "typed.jpg", "\xFF\xD8"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        requests_.clear();
        answer_ = out_.wat(c.answer);
        filter_ = c.filter;
        ui_.run_steps({confirm});
        EXPECT_TRUE(tarnix::ui::QuickExport(*workspace_, tarnix::ui::kQuickExportPicture));
        ui_.pump();
        ASSERT_EQ(requests_.size(), 1u);
        EXPECT_EQ(requests_[0].file_name, L"Badge.png");
        EXPECT_EQ(requests_[0].filters.size(), 4u);
        EXPECT_EQ(out_.read(c.written).substr(0, c.magic.size()), c.magic);
    }

    // PDF; then a cancelled options dialog asks for no file and writes nothing.
    requests_.clear();
    answer_ = out_.wat("badge.pdf");
    filter_ = 0;
    ui_.run_steps({confirm});
    EXPECT_TRUE(workspace_->OnCommand(33701, nullptr));
    ui_.pump();
    EXPECT_EQ(out_.read("badge.pdf").rfind("%PDF", 0), 0u);

    // FCM asks for the file at once, in the export dialog and as a quick export.
    VisibleObjectsServices services;
    SetExportCutServices(&services);
    export_to("page.fcm", 5, {});
    EXPECT_EQ(out_.read("page.fcm").rfind("#FCM0100", 0), 0u);
    requests_.clear();
    answer_ = out_.wat("quick");
    EXPECT_TRUE(workspace_->OnCommand(33703, nullptr));
    ui_.pump();
    SetExportCutServices(nullptr);
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].file_name, L"Badge.fcm");
    EXPECT_EQ(requests_[0].title, L"Quick Export FCM");
    EXPECT_EQ(out_.read("quick.fcm").rfind("#FCM0100", 0), 0u);
    EXPECT_EQ(order.size(), 5u) << "no options dialog for FCM";

    requests_.clear();
    answer_ = out_.wat("never.svg");
    ui_.run_steps({[&](HWND dialog) { ui_.click(GetDlgItem(dialog, IDCANCEL)); }});
    EXPECT_FALSE(tarnix::ui::QuickExport(*workspace_, tarnix::ui::kQuickExportSvg));
    ui_.pump();
    EXPECT_TRUE(requests_.empty());
    EXPECT_FALSE(out_.exists("never.svg"));
}

TEST_F(ExportDialogs, TheTilingPurposeWritesOneSvgPerTile) {
    CQB_VemoPage* page = workspace_->GetCurrentDocument()->current_page;
    ASSERT_NE(page, nullptr);
    page->tiling.ClearTiles();
    page->tiling.AddTile(0, 0, 300, 1152);
    page->tiling.AddTile(300, 0, 1152, 1152);
    const auto ok = [&](HWND dialog) { ui_.click(GetDlgItem(dialog, IDOK)); };
    struct Case {
        int purpose;
        int filter;
        const char* name;
        const char* second;  // the second tile's file, or null when the page is one file
    };
    const Case cases[] = {{1, 0, "tiles.svg", "tiles.svg_T02.svg"},
                          {0, 0, "page.svg", nullptr},
                          {1, 6, "tiles.pdf", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answer_ = out_.wat(c.name);
        filter_ = c.filter;
        ui_.run_steps({ok});
        EXPECT_TRUE(tarnix::ui::RunExportDialog(*workspace_, c.purpose));
        ui_.pump();
        EXPECT_TRUE(out_.exists(c.name));
        if (c.second != nullptr) {
            EXPECT_TRUE(out_.exists(c.second));
            // The square lies in the first tile only.
            EXPECT_NE(out_.read(c.name).find("<path"), std::string::npos);
            EXPECT_EQ(out_.read(c.second).find("<path"), std::string::npos);
        }
    }
    EXPECT_FALSE(out_.exists("page.svg_T02.svg"));
    EXPECT_FALSE(out_.exists("tiles.pdf_T02.svg"));
}

TEST(ExportOptions, ResolutionsAndTheRendererRecord) {
    EXPECT_EQ(tarnix::ui::ExportResolutionIndex(72), 0);
    EXPECT_EQ(tarnix::ui::ExportResolutionIndex(172), 4);
    EXPECT_EQ(tarnix::ui::ExportResolutionIndex(0), 0);
    EXPECT_EQ(tarnix::ui::ExportResolutionIndex(1200), 0);
    EXPECT_EQ(tarnix::ui::ExportResolutionAt(6), 600);

    CQB_VemoExportDialogOptions dialog;
    dialog.unit = 7;
    dialog.resolution = 150;
    dialog.design_space_compatible = true;
    dialog.crop = true;
    dialog.border_y = 0.25;
    dialog.shadow_color = CQB_Color::FromColorRef(0x0000FF);
    CQB_VemoExportOptions out;
    out.unit = 2;
    CQB_VemoExportImageOptions::ToExportSettings(dialog, out);
    EXPECT_EQ(out.unit, 2) << "an unknown unit leaves the target's";
    EXPECT_EQ(out.resolution_x, 150);
    EXPECT_EQ(out.resolution_y, 150);
    EXPECT_FALSE(out.design_space_compatible) << "not the renderer's";
    EXPECT_TRUE(out.crop);
    EXPECT_EQ(out.border_y, 0.25);
    EXPECT_EQ(out.shadow_color.red, 1.0);

    const CQB_VemoObjectExporterOptions pdf = Dialog500::WriterOptions(dialog, true);
    const CQB_VemoObjectExporterOptions svg = Dialog500::WriterOptions(dialog, false);
    EXPECT_EQ(pdf.design_space_compatible, 0) << "PDF never takes the compatible form";
    EXPECT_EQ(svg.design_space_compatible, 1);
    EXPECT_EQ(svg.dpi, 150);

    EXPECT_EQ(tarnix::ui::LeadingInteger(L"12abc"), 12);
    EXPECT_EQ(tarnix::ui::LeadingInteger(L""), 0);
    EXPECT_EQ(tarnix::ui::LeadingDecimal(L"x1"), 0.0);
}

}  // namespace
}  // namespace tarnix::test
