// The File menu's import table, its file dialogs (Import, Open Project, Place Image, Load Font
// File, Trace Image, Export), PNGs traced for print and cut, design-site archives and plot files.
#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "document/doc/data_list.h"
#include "document/fills/image_object.h"
#include "document/instance/app_folders.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "imaging/import/media_importer_registry.h"
#include "imaging/import/picture_services.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/support/picture_assets.h"
#include "tests/support/ui/fake_workspace.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/file_texts.h"
#include "ui/mainwindow/save_file_ui.h"
#include "ui/mainwindow/traced_png.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::test {
namespace {

namespace fs = std::filesystem;
using namespace ::win;

// The workspace with the file commands' targets recorded instead of run; `route_only` off
// runs the traced PNG and plot openers for real.
class OpenerWorkspace : public FakeWorkspace {
public:
    bool OpenProjectRequest(const CQB_FilePath& path, std::uint32_t flags) override {
        calls.push_back("OpenProjectRequest " + name_of(path) + " " + std::to_string(flags));
        return true;
    }
    int ImportSvgFile(const CQB_FilePath& path, std::uint32_t) override {
        calls.push_back("ImportSvgFile " + name_of(path));
        return 0;
    }
    int ImportPdfFile(const CQB_FilePath& path) override {
        calls.push_back("ImportPdfFile " + name_of(path));
        return 0;
    }
    int ImportDxfFile(const CQB_FilePath& path) override {
        calls.push_back("ImportDxfFile " + name_of(path));
        return 0;
    }
    int ImportMtcFile(const CQB_FilePath& path) override {
        calls.push_back("ImportMtcFile " + name_of(path));
        return 0;
    }
    bool ImportFileOnWorker(const CQB_FilePath& path, const CQB_WString& filter,
                            std::uint32_t flags) override {
        calls.push_back("ImportFileOnWorker " + name_of(path) + " " + filter.ToUtf8StdString() + " " +
               std::to_string(flags));
        return true;
    }
    void ImportImageFile(const CQB_FilePath& path) override {
        calls.push_back("ImportImageFile " + name_of(path));
    }
    void PlaceDesignFile(const CQB_FilePath& path) override {
        calls.push_back("PlaceDesignFile " + name_of(path));
    }
    void OpenOrderFile(int manager, const CQB_FilePath& path) override {
        calls.push_back("OpenOrderFile " + std::to_string(manager) + " " + name_of(path));
    }
    void RefuseFileType(const CQB_FilePath& path) override {
        calls.push_back("RefuseFileType " + name_of(path));
    }
    bool OpenTracedPng(const CQB_FilePath& path, bool print_and_cut) override {
        if (!route_only) {
            return CQB_VemoWorkspaceUI::OpenTracedPng(path, print_and_cut);
        }
        calls.push_back("OpenTracedPng " + name_of(path) + (print_and_cut ? " 1" : " 0"));
        return true;
    }
    bool ImportPlotFile(const CQB_FilePath& path) override {
        if (!route_only) {
            return CQB_VemoWorkspaceUI::ImportPlotFile(path);
        }
        calls.push_back("ImportPlotFile " + name_of(path));
        return true;
    }
    void ShowHint(int hint) override { calls.push_back("ShowHint " + std::to_string(hint)); }
    // Trace Image's fallback when no trace dialog can be built.
    std::unique_ptr<CQB_Dialog> CreateTraceDialog() override { return nullptr; }
    bool LoadFontFile(const CQB_FilePath& path) override {
        calls.push_back("LoadFontFile " + name_of(path));
        return true;
    }
    bool OnExportFileChosen(const CQB_FileDialogResult& result) override {
        calls.push_back("OnExportFileChosen " + name_of(result.first_path));
        return true;
    }
    void ShowDesignFolderInLibrary(const CQB_FilePath& folder, int site) override {
        library.emplace_back(folder.GetPathUtf8(), site);
    }
    bool route_only = true;
    std::vector<std::pair<std::string, int>> library;
};

class FileOpeners : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        workspace_ = std::make_unique<OpenerWorkspace>();
        ui_.answer_file_dialogs(&answer_, &requests_);
    }
    void TearDown() override {
        ui_.pump();
        workspace_.reset();
        DocumentTest::TearDown();
    }
    // Every error box that comes up is kept and closed.
    void close_boxes() {
        ui_.when_active([this](HWND box) {
            if (message_box_text(box).empty() || !GetDlgItem(box, IDOK)) {
                close_boxes();
                return;
            }
            boxes_.push_back(utf8(window_text(box)) + ": " + utf8(message_box_text(box)));
            close_boxes();
            ui_.click(GetDlgItem(box, IDOK));
        });
    }
    // The descriptions and patterns the last dialog offered.
    std::vector<std::string> offered() const {
        std::vector<std::string> out;
        for (const auto& [description, patterns] : requests_.back().filters) {
            std::string entry = utf8(description);
            for (const std::wstring& pattern : patterns) {
                entry += " " + utf8(pattern);
            }
            out.push_back(entry);
        }
        return out;
    }
    const std::vector<std::unique_ptr<CQB_VemoObject>>& top() {
        return workspace_->page().GetRoot()->children;
    }
    std::vector<std::string> routed() {
        std::vector<std::string> out;
        for (const std::string& call : workspace_->calls) {
            if (call.rfind("AddObjectToPage", 0) != 0 && call.rfind("Refresh", 0) != 0 &&
                call.rfind("Redraw", 0) != 0 && call.rfind("Invalidate", 0) != 0 &&
                call.rfind("OnSelectionChanged", 0) != 0 && call.rfind("OnCommand", 0) != 0) {
                out.push_back(call);
            }
        }
        return out;
    }

    UiHarness ui_;
    std::unique_ptr<OpenerWorkspace> workspace_;
    std::vector<platform::FileDialogRequest> requests_;
    std::wstring answer_;
    std::vector<std::string> boxes_;
};

TEST_F(FileOpeners, ImportTableRoutesByExtensionIgnoringCase) {
    struct Case {
        const char* name;
        std::string expected;  // empty: nothing happens (another route takes the file)
    };
    const Case cases[] = {
        {"a.PLYX5", "OpenProjectRequest a.PLYX5 10"},
        {"b.Svg", "ImportSvgFile b.Svg"},
        {"c.JPEG", "ImportImageFile c.JPEG"},
        {"d.pec", "ImportFileOnWorker d.pec *.pes 0"},
        {"e.dst", "ImportFileOnWorker e.dst *.dst 0"},
        {"f.plt", "ImportPlotFile f.plt"},
        {"g.mds", ""},
        {"h.tx5", ""},
        {"i.xyz", "RefuseFileType i.xyz"},
        {"j.ai", "ImportFileOnWorker j.ai *.ai 0"},
        {"k.png", "OpenTracedPng k.png 1"},
        {"l.pdf", "ImportPdfFile l.pdf"},
        {"m.dxf", "ImportDxfFile m.dxf"},
        {"n.mtc", "ImportMtcFile n.mtc"},
        {"o.vemo", "PlaceDesignFile o.vemo"},
        {"p.svgz", "ImportSvgFile p.svgz"},
        {"q.tx4", ""},
        {"noextension", "RefuseFileType noextension"},
        {"r.DWG", "ImportFileOnWorker r.DWG *.dwg 0"},
        {"s.ps", "RefuseFileType s.ps"},
        {"t.vemoorder", "OpenOrderFile 0 t.vemoorder"},
        {"u.VemoOrder2", "OpenOrderFile 1 u.VemoOrder2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        workspace_->calls.clear();
        workspace_->OnImportFileChosen(CQB_FilePath(temp_.wat(c.name)));
        const std::vector<std::string> expected =
            c.expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.expected};
        EXPECT_EQ(routed(), expected);
    }
}

TEST_F(FileOpeners, ImportCommandShowsTheHintAndRoutesTheChoice) {
    // Cancelled: only the hint.
    workspace_->OnImport();
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].kind, platform::FileDialogRequest::Kind::Open);
    EXPECT_EQ(routed(), std::vector<std::string>{"ShowHint 10"});
    workspace_->calls.clear();
    answer_ = temp_.wat("b.Svg");
    workspace_->OnImport();
    EXPECT_EQ(routed(), (std::vector<std::string>{"ShowHint 10", "ImportSvgFile b.Svg"}));
    // Through the menu command.
    workspace_->calls.clear();
    answer_ = temp_.wat("e.dst");
    workspace_->OnCommand(32831, nullptr);
    EXPECT_EQ(routed().back(), "ImportFileOnWorker e.dst *.dst 0");
    // A kind the import takes but does nothing with.
    workspace_->calls.clear();
    answer_ = temp_.wat("b.mds");
    workspace_->OnImport();
    EXPECT_EQ(routed(), std::vector<std::string>{"ShowHint 10"});
}

TEST_F(FileOpeners, DialogsOfferTheirFiltersInOrder) {
    answer_ = temp_.wat("chosen.ttf");
    workspace_->ChooseFontFile();
    EXPECT_EQ(offered(), (std::vector<std::string>{
                             "Readable Files (*.ttf, *.otf, *.opf) *.ttf *.otf *.opf",
                             "True Type Font (*.ttf) *.ttf", "Open Type Font (*.otf) *.otf",
                             "Single Line Font (*.opf) *.opf", "All Files (*.*) *.*"}));
    EXPECT_EQ(routed().back(), "LoadFontFile chosen.ttf");

    answer_ = temp_.wat("picture.gif");
    workspace_->OnPlaceImage();
    EXPECT_EQ(utf8(requests_.back().title), "Choose an image");
    const std::vector<std::string> images = offered();
    ASSERT_EQ(images.size(), 7u);
    // The file-type table widens "*.jpg" and "*.tiff" with their other spellings.
    EXPECT_EQ(images[0], "Readable Files (*.bmp, *.gif, *.jpg, *.png, *.tiff) *.bmp *.gif *.jpg "
                         "*.jpeg *.png *.tif *.tiff");
    EXPECT_EQ(images[6], "All Files (*.*) *.*");
    EXPECT_EQ(routed().back(), "ImportImageFile picture.gif");

    answer_.clear();
    workspace_->ShowOpenProjectDialog();
    const std::vector<std::string> projects = offered();
    ASSERT_EQ(projects.size(), 3u);
    EXPECT_EQ(projects[0], "Tarnix Projects (*.tx5,*.tx4) *.tx5 *.tx4");
    EXPECT_EQ(projects[1], "Tarnix 5 (*.tx5) *.tx5");
    EXPECT_EQ(projects[2], "Tarnix 4 (*.tx4) *.tx4");

    answer_ = temp_.wat("drawing.svg");
    EXPECT_TRUE(workspace_->OnFileExport(0));
    EXPECT_EQ(requests_.back().kind, platform::FileDialogRequest::Kind::Save);
    const std::vector<std::string> exports = offered();
    ASSERT_EQ(exports.size(), 9u) << "the types this program writes";
    EXPECT_NE(exports[0].find("*.svg"), std::string::npos);
    EXPECT_NE(exports[3].find("*.png"), std::string::npos);
    EXPECT_NE(exports[5].find("*.fcm"), std::string::npos);
    EXPECT_NE(exports[6].find("*.pdf"), std::string::npos);
    EXPECT_NE(exports[7].find("*.plt"), std::string::npos);
    EXPECT_NE(exports[8].find("*.nc"), std::string::npos);
    EXPECT_EQ(routed().back(), "OnExportFileChosen drawing.svg");
}

// Each chooser is titled after the command that opens it, never as the system's untitled ones
// (Quick Export's with the export dialogs).
TEST_F(FileOpeners, EachCommandsChooserIsTitledAfterIt) {
    struct Case {
        const char* title;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"Open Project", [this] { workspace_->ShowOpenProjectDialog(); }},
        {"Import", [this] { workspace_->OnImport(); }},
        {"Export", [this] { workspace_->OnFileExport(0); }},
    };
    for (const Case& c : cases) {
        requests_.clear();
        answer_.clear();
        c.open();
        ASSERT_EQ(requests_.size(), 1u) << c.title;
        EXPECT_EQ(utf8(requests_[0].title), c.title);
    }
}

TEST_F(FileOpeners, SaveFileUiAddsProjectAndExportTypes) {
    std::unique_ptr<CQB_VemoSaveFileUI> save = workspace_->CreateSaveFileUI();
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->AddProjectFilters());
    EXPECT_TRUE(save->Options().flags & kFileDialogFilters);
    ASSERT_EQ(save->Options().filters.Entries().size(), 1u);
    EXPECT_EQ(save->Options().filters.Entries()[0]->AllPatterns(),
              std::vector<std::wstring>{L"*.tx5"});
    std::unique_ptr<CQB_FileDialogOptions> taken = save->TakeOptions();
    EXPECT_TRUE(save->Options().filters.Entries().empty());
    EXPECT_TRUE(save->AddExportFilters());
    std::vector<std::wstring> patterns;
    for (const auto& entry : save->Options().filters.Entries()) {
        for (const std::wstring& pattern : entry->AllPatterns()) {
            patterns.push_back(pattern);
        }
    }
    EXPECT_EQ(patterns, (std::vector<std::wstring>{L"*.svg", L"*.bmp", L"*.gif", L"*.jpg",
                                                   L"*.jpeg", L"*.png", L"*.tif", L"*.tiff"}));
}

TEST_F(FileOpeners, OpenProjectByPathOpensAsNewOrNot) {
    EXPECT_TRUE(workspace_->OpenProjectByPath(CQB_FilePath(temp_.wat("p.tx5")), true));
    EXPECT_TRUE(workspace_->OpenProjectByPath(CQB_FilePath(temp_.wat("q.tx5")), false));
    EXPECT_EQ(routed(), (std::vector<std::string>{"OpenProjectRequest p.tx5 10",
                                                  "OpenProjectRequest q.tx5 0"}));
}

TEST(TracedPngMask, OpaquePixelsAreDarkAndClearOnesWhite) {
    struct Case {
        std::uint8_t alpha;
        std::uint8_t mask;
    };
    const Case cases[] = {{255, 0}, {200, 55}, {135, 120}, {134, 255}, {0, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.alpha));
        CQB_Image picture;
        make_picture(picture, 2, 1, 96, [&](int, int) { return Rgba{10, 20, 30, c.alpha}; });
        CQB_Image mask;
        ASSERT_TRUE(ui::MakeTracedPngMask(picture, mask));
        ASSERT_EQ(mask.bits_per_pixel, 8);
        EXPECT_EQ(mask.pixels[0], c.mask);
        EXPECT_EQ(mask.pixels[1], c.mask);
    }
    // Without alpha every pixel is opaque.
    CQB_Image rgb;
    rgb.width = 3;
    rgb.height = 2;
    rgb.bits_per_pixel = 24;
    rgb.byte_size = 18;
    rgb.pixels.reset(new std::uint8_t[18]());
    std::fill_n(rgb.pixels.get(), 18, std::uint8_t{255});
    CQB_Image mask;
    ASSERT_TRUE(ui::MakeTracedPngMask(rgb, mask));
    EXPECT_EQ(std::count(mask.pixels.get(), mask.pixels.get() + 6, 0), 6);
}

// The size of a traced picture's outline in drawing units.
struct OutlineCase {
    int width;
    int height;
    double dpi;
    double units_wide;
    double units_high;
};

TEST(TracedPngMask, OutlineIsScaledByTheResolution) {
    const OutlineCase cases[] = {{100, 50, 96, 100, 50}, {300, 300, 300, 96, 96}};
    for (const OutlineCase& c : cases) {
        SCOPED_TRACE(c.dpi);
        CQB_Image picture;
        make_picture(picture, c.width, c.height, c.dpi, [](int, int) { return Rgba{0, 0, 0, 255}; });
        CQB_Image mask;
        ASSERT_TRUE(ui::MakeTracedPngMask(picture, mask));
        std::unique_ptr<CQB_VemoObjectShape> outline = ui::TraceMaskOutline(mask, c.dpi, c.dpi);
        ASSERT_NE(outline, nullptr);
        const auto& box = outline->GetBounds();
        EXPECT_NEAR(box.x1, 0, 0.5);
        EXPECT_NEAR(box.y1, 0, 0.5);
        EXPECT_NEAR(box.x2 - box.x1, c.units_wide, 0.5);
        EXPECT_NEAR(box.y2 - box.y1, c.units_high, 0.5);
    }
}

TEST(TracedPngMask, TracesAtOnceShareNothing) {
    // Two traces running together each get their own outline: one of the top half, one of
    // the left half.
    auto trace = [](bool top_half, std::unique_ptr<CQB_VemoObjectShape>* out) {
        CQB_Image picture;
        make_picture(picture, 80, 80, 96, [top_half](int x, int y) {
            const bool opaque = top_half ? y < 40 : x < 40;
            return Rgba{0, 0, 0, std::uint8_t(opaque ? 255 : 0)};
        });
        CQB_Image mask;
        if (ui::MakeTracedPngMask(picture, mask)) {
            *out = ui::TraceMaskOutline(mask, 96, 96);
        }
    };
    for (int round = 0; round < 5; ++round) {
        std::unique_ptr<CQB_VemoObjectShape> top;
        std::unique_ptr<CQB_VemoObjectShape> left;
        std::thread first(trace, true, &top);
        std::thread second(trace, false, &left);
        first.join();
        second.join();
        ASSERT_NE(top, nullptr);
        ASSERT_NE(left, nullptr);
        // Taken on this thread: the shapes' ids belong here.
        const auto& t = top->GetBounds();
        const auto& l = left->GetBounds();
        EXPECT_NEAR(t.y2 - t.y1, 40, 0.5);
        EXPECT_NEAR(t.x2 - t.x1, 80, 0.5);
        EXPECT_NEAR(t.y1, 0, 0.5);
        EXPECT_NEAR(l.x2 - l.x1, 40, 0.5);
        EXPECT_NEAR(l.y2 - l.y1, 80, 0.5);
    }
}

class TracedPng : public FileOpeners {
protected:
    void SetUp() override {
        FileOpeners::SetUp();
        workspace_->route_only = false;
        registry_ = CreateMediaImporterRegistry();
        tarnix::imaging::install_picture_services(registry_.get());
    }
    void TearDown() override {
        tarnix::imaging::install_picture_services(nullptr);
        FileOpeners::TearDown();
    }
    // A 60 x 40 picture at `dpi` whose top half is opaque and bottom half clear.
    CQB_FilePath half_opaque(const std::string& name, double dpi = 96) {
        CQB_Image picture;
        make_picture(picture, 60, 40, dpi,
                     [](int, int y) { return Rgba{200, 0, 0, std::uint8_t(y < 20 ? 255 : 0)}; });
        return write_png(CQB_FilePath(temp_.wat(name)), picture);
    }

    AssetsFolder assets_;
    std::unique_ptr<CQB_MediaImporterRegistry> registry_;
};

TEST_F(TracedPng, PrintAndCutGroupsThePictureWithItsOutline) {
    const std::size_t before = top().size();
    // Through the Import table.
    workspace_->OnImportFileChosen(half_opaque("flower.png"));
    ASSERT_EQ(top().size(), before + 1);
    EXPECT_TRUE(workspace_->called("AddObjectToPage 0x50 0 0"));
    CQB_VemoObject* group = top().back().get();
    ASSERT_EQ(group->children.size(), 2u);
    CQB_VemoObject* image = group->children[0].get();
    CQB_VemoObject* outline = group->children[1].get();
    EXPECT_EQ(image->kind, static_cast<std::uint32_t>(kKindImage));
    EXPECT_EQ(image->name.ToUtf8StdString(), "Print");
    EXPECT_EQ(image->cutdraw_type, static_cast<std::uint32_t>(kPrintCutPrint));
    EXPECT_EQ(outline->name.ToUtf8StdString(), "Cut");
    EXPECT_EQ(outline->cutdraw_type, static_cast<std::uint32_t>(kPrintCutCut));
    EXPECT_EQ(outline->fill_type, static_cast<std::uint32_t>(kFillNone));
    EXPECT_EQ(outline->stroke_type, static_cast<std::uint32_t>(kStrokeNone));
    EXPECT_FALSE(group->name.IsEmpty());
    // The outline covers the picture's opaque top half, wherever the group went.
    const auto& picture = image->GetBounds();
    const auto& cut = outline->GetBounds();
    EXPECT_NEAR(cut.x1, picture.x1, 0.5);
    EXPECT_NEAR(cut.y1, picture.y1, 0.5);
    EXPECT_NEAR(cut.x2 - cut.x1, 60, 0.5);
    EXPECT_NEAR(cut.y2 - cut.y1, 20, 0.5);
    EXPECT_NEAR(picture.y2 - picture.y1, 40, 0.5);
}

TEST_F(TracedPng, ThePlacedOutlineKeepsThePicturesResolution) {
    // Placing the group moves its children; the outline must not fall back to one unit a pixel.
    for (const double dpi : {100.0, 192.0}) {
        SCOPED_TRACE(dpi);
        workspace_->OnImportFileChosen(half_opaque("dense.png", dpi));
        const CQB_VemoObject* group = top().back().get();
        ASSERT_EQ(group->children.size(), 2u);
        const auto& picture = group->children[0]->GetBounds();
        const auto& cut = group->children[1]->GetBounds();
        const double scale = kInternalUnitsPerInch / dpi;
        EXPECT_NEAR(picture.x2 - picture.x1, 60 * scale, 0.5);
        EXPECT_NEAR(cut.x1, picture.x1, 0.5);
        EXPECT_NEAR(cut.y1, picture.y1, 0.5);
        EXPECT_NEAR(cut.x2 - cut.x1, 60 * scale, 0.5);
        EXPECT_NEAR(cut.y2 - cut.y1, 20 * scale, 0.5);
    }
}

TEST_F(TracedPng, TraceWithoutPrintAndCutPlacesOnlyTheBlackOutline) {
    const std::size_t before = top().size();
    ASSERT_TRUE(workspace_->OpenTracedPng(half_opaque("leaf.png"), false));
    ASSERT_EQ(top().size(), before + 1);
    CQB_VemoObject* outline = top().back().get();
    EXPECT_NE(outline->kind, static_cast<std::uint32_t>(kKindImage));
    EXPECT_TRUE(outline->children.empty());
    EXPECT_EQ(outline->fill_type, static_cast<std::uint32_t>(kFillColor));
    EXPECT_EQ(outline->stroke_type, static_cast<std::uint32_t>(kStrokeColor));
    EXPECT_EQ(outline->fill_color.ToColorRef(), 0u);
    EXPECT_EQ(outline->stroke_color.ToColorRef(), 0u);
    EXPECT_EQ(outline->name.ToUtf8StdString(), "leaf.png");
}

TEST_F(TracedPng, AFileThatIsNoPictureEndsInTheErrorBox) {
    temp_.write("broken.png", "not a picture");
    const std::size_t before = top().size();
    close_boxes();
    EXPECT_FALSE(workspace_->OpenTracedPng(CQB_FilePath(temp_.wat("broken.png")), true));
    ui_.pump();
    EXPECT_EQ(boxes_, std::vector<std::string>{
                          "Error: Failed to load the image. Image is either not supported or "
                          "invalid."});
    EXPECT_EQ(top().size(), before);
}

TEST_F(TracedPng, TraceImageWithoutItsDialogTracesTheChosenPicture) {
    answer_ = half_opaque("chosen.png").GetPath();
    const std::size_t before = top().size();
    workspace_->OnCommand(32884, nullptr);
    ASSERT_EQ(top().size(), before + 1);
    EXPECT_EQ(top().back()->fill_type, static_cast<std::uint32_t>(kFillColor));
}

TEST_F(FileOpeners, PlotFilesStayWhereTheyPutThemselves) {
    workspace_->route_only = false;
    temp_.write("square.plt", "IN;PU0,0;PD1016,0,1016,1016;");
    const std::size_t before = top().size();
    workspace_->OnImportFileChosen(CQB_FilePath(temp_.wat("square.plt")));
    EXPECT_EQ(top().size(), before + 1);
    EXPECT_TRUE(workspace_->called("AddObjectToPage 0x10 0 0"));
}

// The site folders point into a temporary folder for the test's life.
class DesignArchives : public FileOpeners {
protected:
    void SetUp() override {
        FileOpeners::SetUp();
        folders_ = GetAppFolders();
        for (int i = 0; i < 2; ++i) {
            saved_[i] = folders_->paths[kSites[i]];
            sites_.mkdir("site" + std::to_string(i));
            folders_->paths[kSites[i]] = CQB_FilePath(sites_.wat("site" + std::to_string(i)));
        }
        archives_.mkdir("in");
    }
    void TearDown() override {
        for (int i = 0; i < 2; ++i) {
            folders_->paths[kSites[i]] = saved_[i];
        }
        FileOpeners::TearDown();
    }
    struct Entry {
        std::string name;
        std::string data;
    };
    CQB_FilePath make_zip(const std::string& name, const std::vector<Entry>& entries) {
        const std::string path = archives_.at("in/" + name);
        zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
        EXPECT_NE(zip, nullptr);
        for (const Entry& e : entries) {
            zip_fileinfo info{};
            EXPECT_EQ(zipOpenNewFileInZip64(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0,
                                            nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0),
                      ZIP_OK);
            zipWriteInFileInZip(zip, e.data.data(), static_cast<unsigned>(e.data.size()));
            zipCloseFileInZip(zip);
        }
        zipClose(zip, nullptr);
        return CQB_FilePath(archives_.wat("in/" + name));
    }
    // Every file and folder under the sites' parent, as relative paths.
    std::set<std::string> listing() const {
        std::set<std::string> out;
        for (const auto& entry : fs::recursive_directory_iterator(sites_.path())) {
            out.insert(fs::relative(entry.path(), sites_.path()).string());
        }
        return out;
    }
    std::string site(int i) const { return sites_.at("site" + std::to_string(i)); }

    static constexpr CQB_VemoAppFolders::Member kSites[] = {
        CQB_VemoAppFolders::kStoreOneDownloads, CQB_VemoAppFolders::kStoreTwoDownloads};
    CQB_VemoAppFolders* folders_ = nullptr;
    CQB_FilePath saved_[2];
    TempFolder sites_;
    TempFolder archives_;
};

TEST_F(DesignArchives, CommonTopFolderGoesIntoTheFirstSiteFolder) {
    const CQB_FilePath zip = make_zip(
        "Flowers.zip", {{"svgcuts-flowers/rose.svg", "<svg/>"}, {"svgcuts-flowers/a/b.txt", "b"}});
    ASSERT_TRUE(workspace_->ImportDesignArchive(zip));
    EXPECT_TRUE(fs::exists(site(0) + "/svgcuts-flowers/rose.svg"));
    EXPECT_TRUE(fs::exists(site(0) + "/svgcuts-flowers/a/b.txt"));
    ASSERT_EQ(workspace_->library.size(), 1u);
    EXPECT_EQ(workspace_->library[0].first, site(0) + "/svgcuts-flowers");
    EXPECT_EQ(workspace_->library[0].second, 0);
}

TEST_F(DesignArchives, NoCommonTopFolderGoesIntoAFolderNamedAfterTheArchive) {
    const CQB_FilePath zip = make_zip("3DSVG_box.zip", {{"box.svg", "<svg/>"}, {"x/lid.svg", "l"}});
    ASSERT_TRUE(workspace_->ImportDesignArchive(zip));
    EXPECT_TRUE(fs::exists(site(1) + "/3DSVG_box.zip/box.svg"));
    EXPECT_TRUE(fs::exists(site(1) + "/3DSVG_box.zip/x/lid.svg"));
    ASSERT_EQ(workspace_->library.size(), 1u);
    EXPECT_EQ(workspace_->library[0].first, site(1) + "/3DSVG_box.zip");
    EXPECT_EQ(workspace_->library[0].second, 1);
}

TEST_F(DesignArchives, RefusedArchivesWriteNothing) {
    struct Case {
        const char* name;
        std::vector<Entry> entries;
    };
    const Case cases[] = {
        {"plain.zip", {{"a.svg", "a"}}},
        {"svgcuts-empty.zip", {}},
        {"svgcuts-up.zip", {{"../x", "x"}, {"ok.svg", "o"}}},
        {"svgcuts-root.zip", {{"/etc/x", "x"}}},
        {"svgcuts-dotdot.zip", {{"../x", "x"}, {"../y", "y"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::set<std::string> before = listing();
        EXPECT_FALSE(workspace_->ImportDesignArchive(make_zip(c.name, c.entries)));
        EXPECT_FALSE(fs::exists(sites_.at("x")));
        EXPECT_FALSE(fs::exists(archives_.at("x")));
        EXPECT_EQ(listing(), before);
        EXPECT_TRUE(workspace_->library.empty());
    }
}

}  // namespace
}  // namespace tarnix::test
