// The Import and Open Project choosers: their type lists, the preview pane's selections, boxes
// and worker reads, and the chooser objects' four fixed type sets.
#include <gtest/gtest.h>

#include <cairo-pdf.h>
#include <cairo.h>

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "core/draw/draw_context.h"
#include "core/files/file_path.h"
#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/objects/shape_object.h"
#include "framework/dialogs/file_dialog.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui/fake_workspace.h"
#include "tests/support/ui_harness.h"
#include "ui/dialogs/import_file_dialog.h"
#include "ui/dialogs/open_project_dialog.h"
#include "ui/mainwindow/object_dialogs.h"

namespace tarnix::test {
namespace {

using namespace ::win;

std::string pane_utf8(const std::wstring& text) {
    return CQB_WString(text.c_str()).ToUtf8StdString();
}

// "Description pattern pattern ..." per offered type.
std::vector<std::string> pane_offered(const platform::FileDialogRequest& request) {
    std::vector<std::string> out;
    for (const auto& [description, patterns] : request.filters) {
        std::string line = pane_utf8(description);
        for (const std::wstring& pattern : patterns) {
            line += " " + pane_utf8(pattern);
        }
        out.push_back(line);
    }
    return out;
}

// A PDF of `pages` pages, each one inch square.
bool write_pages_pdf(const std::string& path, int pages) {
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 144, 144);
    cairo_t* cr = cairo_create(surface);
    for (int page = 0; page < pages; ++page) {
        cairo_rectangle(cr, 36, 36, 72, 72);
        cairo_fill(cr);
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

// The red, green and blue of a window's pixel as its top-level's backing surface holds it.
struct PaneRgb {
    int r = -1;
    int g = -1;
    int b = -1;
};

PaneRgb pane_pixel(HWND window, int x, int y) {
    platform::paint_pending();
    HWND top = GetAncestor(window, GA_ROOT);
    cairo_surface_t* surface = platform::backing_surface(top);
    PaneRgb rgb;
    if (!surface) {
        return rgb;
    }
    POINT at{x, y};
    MapWindowPoints(window, top, &at, 1);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    if (at.x < 0 || at.y < 0 || at.x >= cairo_image_surface_get_width(surface) ||
        at.y >= cairo_image_surface_get_height(surface)) {
        return rgb;
    }
    const std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(data + at.y * stride + at.x * 4);
    return PaneRgb{int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
}

class ImportPane : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        resources_ = std::make_unique<ScopedProgramResources>("canvas");
        ASSERT_TRUE(*resources_) << resources_->error;
        saved_ = GetAppSettings();
        GetAppSettings().disable_open_preview = false;
        GetAppSettings().show_svg_preview = true;
        GetAppSettings().show_svg_preview_outlines = true;
        GetAppSettings().show_plyx_preview = true;
        workspace_ = std::make_unique<FakeWorkspace>();
        files_.write("rect.svg",
                     "<svg xmlns='http://www.w3.org/2000/svg' width='4in' height='3in' "
                     "viewBox='0 0 4 3'><rect width='4' height='3'/></svg>");
        files_.write("B.SVG",
                     "<svg xmlns='http://www.w3.org/2000/svg' width='2in' height='1in' "
                     "viewBox='0 0 2 1'><rect width='2' height='1'/></svg>");
        files_.write("line.svg",
                     "<svg xmlns='http://www.w3.org/2000/svg' width='2in' height='2in' "
                     "viewBox='0 0 2 2'><line x1='0' y1='1' x2='2' y2='1' stroke='black'/></svg>");
        files_.write("a.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n2\n21\n1\n0\n"
                              "ENDSEC\n0\nEOF\n");
        files_.write("a.png", "not really a picture");
        files_.write("notes.tx5", "plain text, not a project\n");
        ui_.backend().set_file_responder(
            [this](const platform::FileDialogRequest& q, platform::FileDialogAnswer& a) {
                requests_.push_back(q);
                if (inside_) {
                    // The pane is drawn only while shown.
                    if (q.pane) {
                        ShowWindow(q.pane, SW_SHOWNA);
                    }
                    inside_(q);
                }
                if (answer_.empty()) {
                    return false;
                }
                a.paths.push_back(answer_);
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
    std::wstring project(const char* name) const {
        return CQB_WString::FromUtf8((std::string(TARNIX_SOURCE_DIR) + "/tests/data/project/" + name).c_str())
            .c_str();
    }
    void settle(HWND pane) {
        ui_.pump_until([pane] { return SendMessageW(pane, ui::kPaneBusyMessage, 0, 0) == 0; });
    }
    void show(const platform::FileDialogRequest& q, const std::wstring& path) {
        ASSERT_TRUE(q.selection_changed);
        q.selection_changed(path);
        settle(q.pane);
    }
    static std::string size_text(HWND pane) {
        return pane_utf8(window_text(GetDlgItem(pane, ui::kPaneSizeText)));
    }
    // Runs the import chooser with `inside` done while it is open; answers the run's result.
    bool run_import(std::function<void(const platform::FileDialogRequest&)> inside) {
        inside_ = std::move(inside);
        std::unique_ptr<CQB_FileDialog, framework::ReleaseFileDialog> dialog(
            dialog_ = new CQB_VemoImportDialog(workspace_.get()));
        const bool chosen = dialog->Run(nullptr, HWND(), {});
        inside_ = {};
        dialog_ = nullptr;
        return chosen;
    }

    UiHarness ui_;
    std::unique_ptr<ScopedProgramResources> resources_;
    CQB_AppSettingsValues saved_;
    std::unique_ptr<FakeWorkspace> workspace_;
    TempFolder files_;
    std::vector<platform::FileDialogRequest> requests_;
    std::function<void(const platform::FileDialogRequest&)> inside_;
    std::wstring answer_;
    CQB_VemoImportDialog* dialog_ = nullptr;
};

TEST_F(ImportPane, OffersTheTableAfterAllReadableFilesWithOrWithoutThePane) {
    for (const bool disabled : {false, true}) {
        SCOPED_TRACE(disabled);
        GetAppSettings().disable_open_preview = disabled;
        requests_.clear();
        EXPECT_FALSE(run_import({}));
        ASSERT_EQ(requests_.size(), 1u);
        const platform::FileDialogRequest& q = requests_[0];
        EXPECT_EQ(static_cast<bool>(q.selection_changed), !disabled);
        EXPECT_EQ(static_cast<bool>(q.pane), !disabled);
        EXPECT_EQ(q.filter_index, 0);
        const std::vector<std::string> offered = pane_offered(q);
        ASSERT_EQ(offered.size(), 30u) << "the combined type, twenty, eight more, All Files";
        EXPECT_EQ(offered[0],
                  "All Readable Files *.svg *.svgz *.plyx *.plyx2 *.plyx3 *.plyx4 *.plyx5 *.plyx6 "
                  "*.ai *.dst *.dxf *.eps *.exp *.fcm *.gsd *.hus *.jef *.pdf *.pec *.pes *.plt "
                  "*.png *.sew *.vip *.wpc *.xxx *.bmp *.gif *.jpg *.jpeg *.jpeg *.tif *.tif "
                  "*.tiff *.mtc *.vemo");
        EXPECT_EQ(offered[1], "Scalable Vector Graphic (*.svg, *.svgz) *.svg *.svgz");
        EXPECT_EQ(offered[2],
                  "Korrand Project (*.plyx, *.plyx2, *.plyx3, *.plyx4, *.plyx5) *.plyx *.plyx2 "
                  "*.plyx3 *.plyx4 *.plyx5 *.plyx6");
        EXPECT_EQ(offered[8], "ScanNCut FCM (*.fcm) *.fcm");
        EXPECT_EQ(offered[20], "Singer (*.xxx) *.xxx");
        EXPECT_EQ(offered[21], "Bitmap (*.bmp) *.bmp");
        EXPECT_EQ(offered[23], "JPEG (*.jpg) *.jpg *.jpeg");
        EXPECT_EQ(offered[24], "JPEG (*.jpeg) *.jpeg");
        EXPECT_EQ(offered[25], "TIFF (*.tif) *.tif");
        EXPECT_EQ(offered[26], "TIFF (*.tiff) *.tif *.tiff");
        EXPECT_EQ(offered[27], "MTC (*.mtc) *.mtc");
        EXPECT_EQ(offered[28], "VEMO (*.vemo) *.vemo");
        EXPECT_EQ(offered[29], "All Files *.*");
    }
}

TEST_F(ImportPane, SelectionsPreviewByExtensionAndKeepThePreviousForOtherKinds) {
    struct Step {
        const char* file;
        const char* size;
        bool dark_centre;  // the filled content drawn in normal mode
    };
    GetAppSettings().show_svg_preview_outlines = false;
    const Step steps[] = {
        {"rect.svg", "4.0 x 3.0 in.", true},
        {"a.dxf", "4.0 x 3.0 in.", true},
        {"a.png", "4.0 x 3.0 in.", true},
        {"B.SVG", "2.0 x 1.0 in.", true},
        {"line.svg", "", false},
    };
    run_import([&](const platform::FileDialogRequest& q) {
        HWND pane = q.pane;
        RECT r{};
        GetClientRect(pane, &r);
        EXPECT_EQ(r.right, ui::kPaneWidth);
        EXPECT_EQ(r.bottom, ui::kPaneHeight);
        EXPECT_EQ(pane_utf8(window_text(GetDlgItem(pane, ui::kPanePreviewBox))), "Preview");
        EXPECT_EQ(pane_utf8(window_text(GetDlgItem(pane, ui::kPaneOutlinesBox))), "Show Outlines");
        for (const Step& step : steps) {
            SCOPED_TRACE(step.file);
            show(q, files_.wat(step.file));
            EXPECT_EQ(size_text(pane), step.size);
            EXPECT_EQ(dialog_->HeldGroupCount(), 1u);
            const PaneRgb centre = pane_pixel(dialog_->ObjectPreview().GetHwnd(), 98, 98);
            EXPECT_EQ(centre.r < 100, step.dark_centre) << centre.r;
        }
    });
    EXPECT_EQ(dialog_, nullptr);
}

TEST_F(ImportPane, TheBoxesStoreTheirStateAndRedrawOrClear) {
    run_import([&](const platform::FileDialogRequest& q) {
        HWND pane = q.pane;
        HWND preview = GetDlgItem(pane, ui::kPanePreviewBox);
        HWND outlines = GetDlgItem(pane, ui::kPaneOutlinesBox);
        HWND drawing = dialog_->ObjectPreview().GetHwnd();
        show(q, files_.wat("rect.svg"));
        // Outlines: the filled rectangle's middle stays light.
        EXPECT_GT(pane_pixel(drawing, 98, 98).r, 200);
        ui_.click(outlines, POINT{5, 5});
        EXPECT_FALSE(GetAppSettings().show_svg_preview_outlines);
        EXPECT_LT(pane_pixel(drawing, 98, 98).r, 100) << "redrawn in the normal mode";

        ui_.click(preview, POINT{5, 5});
        EXPECT_FALSE(GetAppSettings().show_svg_preview);
        EXPECT_FALSE(IsWindowEnabled(outlines));
        EXPECT_EQ(size_text(pane), "");
        EXPECT_GT(pane_pixel(drawing, 98, 98).r, 200) << "cleared to white";
        show(q, files_.wat("B.SVG"));
        EXPECT_EQ(size_text(pane), "") << "nothing is read while Preview is off";

        ui_.click(preview, POINT{5, 5});
        EXPECT_TRUE(GetAppSettings().show_svg_preview);
        EXPECT_TRUE(IsWindowEnabled(outlines));
        EXPECT_EQ(size_text(pane), "") << "nothing until the selection changes";
        EXPECT_GT(pane_pixel(drawing, 98, 98).r, 200);
        show(q, files_.wat("B.SVG"));
        EXPECT_EQ(size_text(pane), "2.0 x 1.0 in.");
    });
}

TEST_F(ImportPane, AProjectShowsItsStoredPictureAndNoSize) {
    run_import([&](const platform::FileDialogRequest& q) {
        show(q, files_.wat("rect.svg"));
        show(q, project("preview.plyx5"));
        EXPECT_EQ(size_text(q.pane), "");
        HWND image = dialog_->ImagePane().GetHwnd();
        EXPECT_TRUE(IsWindowVisible(image));
        EXPECT_FALSE(IsWindowVisible(dialog_->ObjectPreview().GetHwnd()));
        const PaneRgb centre = pane_pixel(image, 96, 96);
        EXPECT_EQ(centre.r, 208);
        EXPECT_EQ(centre.g, 32);
        // The 40 x 20 picture is centred, never enlarged: grey above it.
        const PaneRgb above = pane_pixel(image, 96, 20);
        EXPECT_EQ(above.r, 204);
        EXPECT_EQ(above.g, 204);
    });
}

TEST_F(ImportPane, TheNewestSelectionWinsOverALongerReadStillRunning) {
    ASSERT_TRUE(write_pages_pdf(files_.at("long.pdf"), 100));
    run_import([&](const platform::FileDialogRequest& q) {
        q.selection_changed(files_.wat("long.pdf"));
        show(q, files_.wat("rect.svg"));
        EXPECT_EQ(size_text(q.pane), "4.0 x 3.0 in.");
        EXPECT_EQ(dialog_->HeldGroupCount(), 1u);
    });
}

TEST_F(ImportPane, APdfPreviewsItsFirstPage) {
    ASSERT_TRUE(write_pages_pdf(files_.at("three.pdf"), 3));
    run_import([&](const platform::FileDialogRequest& q) {
        show(q, files_.wat("three.pdf"));
        EXPECT_EQ(size_text(q.pane), "1.0 x 1.0 in.");
    });
}

TEST(ImportPreviewKinds, ExtensionsAnyCase) {
    struct Case {
        const wchar_t* path;
        ui::ImportPreviewKind kind;
    };
    using K = ui::ImportPreviewKind;
    const Case cases[] = {
        {L"/a/b.SVG", K::kSvg},     {L"/a/b.svgz", K::kSvg},     {L"/a/b.Pdf", K::kPdf},
        {L"/a/b.plyx6", K::kProject}, {L"/a/b.PLYX", K::kProject}, {L"/a/b.eps", K::kPostScript},
        {L"/a/b.ai", K::kAi},       {L"/a/b.mtc", K::kMtc},      {L"/a/b.gsd", K::kGsd},
        {L"/a/b.dxf", K::kNone},    {L"/a.svg/b", K::kNone},     {L"/a/b", K::kNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::import_preview_kind(c.path), c.kind) << pane_utf8(c.path);
    }
    EXPECT_EQ(pane_utf8(ui::preview_size_text(4, 3)), "4.0 x 3.0 in.");
    EXPECT_EQ(pane_utf8(ui::preview_size_text(2, 0)), "");
}

TEST(PreviewReadsOrder, AnOlderReadEndingLaterIsFreed) {
    ui::PreviewReads reads;
    std::promise<void> release_first;
    std::shared_future<void> first_may_end = release_first.get_future().share();
    std::promise<void> second_ended;
    auto first_object = std::make_shared<std::atomic<CQB_VemoObject*>>(nullptr);
    reads.Start(
        [first_may_end, first_object] {
            first_may_end.wait();
            auto group = std::make_unique<CQB_VemoObjectShape>();
            group->name.Set(L"first");
            return std::unique_ptr<CQB_VemoObject>(std::move(group));
        },
        {});
    reads.Start(
        [] {
            auto group = std::make_unique<CQB_VemoObjectShape>();
            group->name.Set(L"second");
            return std::unique_ptr<CQB_VemoObject>(std::move(group));
        },
        [&second_ended] { second_ended.set_value(); });
    second_ended.get_future().wait();
    EXPECT_TRUE(reads.Busy());
    std::unique_ptr<CQB_VemoObject> taken;
    ASSERT_TRUE(reads.TakeNewest(taken));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->name.ToUtf8StdString(), "second");
    EXPECT_FALSE(reads.Busy());
    release_first.set_value();
    reads.WaitAll();
    std::unique_ptr<CQB_VemoObject> none;
    EXPECT_FALSE(reads.TakeNewest(none)) << "the older read is freed, never shown";
}

TEST_F(ImportPane, OpenProjectOffersThreeTypesAndFiresOnCancelToo) {
    for (const bool disabled : {false, true}) {
        SCOPED_TRACE(disabled);
        GetAppSettings().disable_open_preview = disabled;
        requests_.clear();
        int fired = 0;
        bool confirmed = true;
        workspace_->calls.clear();
        inside_ = [&](const platform::FileDialogRequest& q) {
            EXPECT_EQ(static_cast<bool>(q.pane), !disabled);
        };
        workspace_->ShowOpenProjectDialog();
        {
            auto options = std::make_unique<CQB_FileDialogOptions>();
            options->flags = kFileDialogFilters;
            ui::AddOpenProjectFileTypes(options->filters);
            std::unique_ptr<CQB_FileDialog, framework::ReleaseFileDialog> dialog(
                new CQB_VemoOpenPlyxDialog(workspace_.get()));
            EXPECT_TRUE(dialog->Run(std::move(options), HWND(), [&](CQB_FileDialog* done) {
                ++fired;
                confirmed = done->Result()->success;
            }));
        }
        inside_ = {};
        EXPECT_EQ(fired, 1);
        EXPECT_FALSE(confirmed);
        ASSERT_EQ(requests_.size(), 2u);
        EXPECT_EQ(pane_offered(requests_[0]),
                  (std::vector<std::string>{"Tarnix Projects (*.tx5,*.tx4) *.tx5 *.tx4",
                                            "Tarnix 5 (*.tx5) *.tx5", "Tarnix 4 (*.tx4) *.tx4"}));
    }
}

TEST_F(ImportPane, OpenProjectPaneShowsProjectsOnlyOnGrey) {
    auto options = std::make_unique<CQB_FileDialogOptions>();
    std::unique_ptr<CQB_FileDialog, framework::ReleaseFileDialog> dialog(
        new CQB_VemoOpenPlyxDialog(workspace_.get()));
    auto* open = static_cast<CQB_VemoOpenPlyxDialog*>(dialog.get());
    inside_ = [&](const platform::FileDialogRequest& q) {
        HWND image = open->ImagePane().GetHwnd();
        q.selection_changed(project("preview.plyx5"));
        EXPECT_EQ(pane_pixel(image, 96, 96).r, 208);
        q.selection_changed(files_.wat("notes.tx5"));
        const PaneRgb grey = pane_pixel(image, 96, 96);
        EXPECT_EQ(grey.r, 204);
        EXPECT_EQ(grey.b, 204);
        EXPECT_EQ(size_text(q.pane), "");
    };
    dialog->Run(std::move(options), HWND(), {});
    inside_ = {};
    // Drawn into a context of another size: resampled to it.
    CQB_DrawContext context;
    ASSERT_TRUE(context.CreateSurface(8, 4, 1));
    CQB_FilePath path;
    path.SetPath(project("preview.plyx5").c_str());
    EXPECT_TRUE(open->DrawFilePreview(&path, &context));
    EXPECT_TRUE(open->DrawFilePreview(nullptr, &context));
    cairo_surface_flush(context.surface);
    const auto* px =
        reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(context.surface));
    EXPECT_EQ((px[7] >> 16) & 255, 208u) << "the picture's last column fills the surface's";
    EXPECT_EQ((px[3 * 8] >> 16) & 255, 208u);
}

TEST(ChooseFileSets, EachSetEndsInItsOwnAllFiles) {
    CQB_FileDialogOptions options;
    CQB_VemoChooseFileUI chooser(&options, nullptr);
    EXPECT_TRUE(chooser.SetProjectFilters());
    EXPECT_TRUE(chooser.SetImageFilters());
    EXPECT_TRUE(options.flags & kFileDialogFilters);
    std::vector<std::string> names;
    for (const auto& entry : options.filters.Entries()) {
        names.push_back(pane_utf8(entry->description));
    }
    EXPECT_EQ(names, (std::vector<std::string>{
                         "All Korrand Projects (*.plyx5, *.plyx4, *.plyx3, *.plyx2, *.plyx)",
                         "Korrand 5 (*.plyx5)", "Korrand 4 (*.plyx4)", "Korrand 3 (*.plyx3)",
                         "Korrand 2 (*.plyx2)", "Korrand (*.plyx)", "All Files (*.*)",
                         "Readable Files (*.bmp, *.gif, *.jpg, *.png, *.tiff)", "Bitmap (*.bmp)",
                         "GIF (*.gif)", "JPEG (*.jpg)", "PNG (*.png)", "TIFF (*.tiff)",
                         "All Files (*.*)"}));
    std::wstring text;
    CQB_FileDialogOptions images;
    CQB_VemoChooseFileUI(&images, nullptr).SetImageFilters();
    BuildFileFilterString(images.filters, text, 0);
    EXPECT_NE(text.find(L"*.jpg;*.jpeg"), std::wstring::npos);
    EXPECT_NE(text.find(L"*.tif;*.tiff"), std::wstring::npos);
}

TEST(ChooseFileSets, ReadableFilesOfferPlyx5OnlyAsItsOwnType) {
    CQB_FileDialogOptions options;
    CQB_VemoChooseFileUI chooser(&options, nullptr);
    EXPECT_TRUE(chooser.SetReadableFileFilters());
    const auto& entries = options.filters.Entries();
    ASSERT_EQ(entries.size(), 12u);
    EXPECT_EQ(entries[0]->AllPatterns(),
              (std::vector<std::wstring>{L"*.svg", L"*.pdf", L"*.eps", L"*.wpc", L"*.ai",
                                         L"*.plyx", L"*.plyx2", L"*.plyx3", L"*.plyx4"}));
    EXPECT_EQ(pane_utf8(entries[2]->description), "Korrand 5 (*.plyx5)");
    EXPECT_EQ(pane_utf8(entries[11]->description), "All Files (*.*)");
    CQB_FileDialogOptions fonts;
    CQB_VemoChooseFileUI(&fonts, nullptr).SetFontFilters();
    ASSERT_EQ(fonts.filters.Entries().size(), 5u);
    EXPECT_EQ(pane_utf8(fonts.filters.Entries()[3]->description), "Single Line Font (*.opf)");
}

TEST(ChooseFolderUi, ItsEventReportsTheResult) {
    CQB_FileDialogOptions options;
    CQB_VemoChooseFolderUI folder(&options, nullptr);
    CQB_FileDialogResult* heard = nullptr;
    folder.ResultEvent().Subscribe([&](CQB_FileDialogResult* result) { heard = result; });
    folder.ResultEvent().Fire(&folder.GetResult());
    EXPECT_EQ(heard, &folder.GetResult());
}

}  // namespace
}  // namespace tarnix::test
