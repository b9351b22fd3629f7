// Importing and placing files on the worker, the filter table's readers, placing objects with
// their placement flags and deleting the selection, on a real document.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "formats/foreign/fcm/fcm_file.h"
#include "formats/foreign/object_importer.h"
#include "formats/foreign/postscript/ps_importer.h"
#include "imaging/import/media_importer_registry.h"
#include "imaging/import/picture_services.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/support/picture_assets.h"
#include "tests/support/ps_stand_in_run.h"
#include "tests/support/temp_folder.h"
#include "tests/support/ui/fake_workspace.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/file_texts.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using Reader = CQB_VemoWorkspaceUI::ImportReader;

// A one-inch square with its top-left corner at (x, y) inches.
std::unique_ptr<CQB_VemoObject> import_square(double x = 0, double y = 0) {
    auto shape = std::make_unique<CQB_VemoObject>();
    shape->kind = kKindShape;
    shape->path_list.AddRectangle(x * 96, y * 96, (x + 1) * 96, (y + 1) * 96);
    shape->UpdateBounds();
    return shape;
}

// What a fake reader does when asked.
struct ReaderScript {
    bool gives = false;
    bool throws = false;
    int code = 0;
    // The reason it gives when it gives nothing.
    std::string failure;
};

class FakeImportReader : public CQB_VemoObjectImporter {
public:
    FakeImportReader(std::string name, ReaderScript script, std::vector<std::string>* log)
        : name_(std::move(name)), script_(script), log_(log) {}
    std::unique_ptr<CQB_VemoObject> ImportFile(const CQB_FilePath&, std::uint32_t flags) override {
        log_->push_back(name_ + " file " + std::to_string(flags));
        return answer();
    }
    std::unique_ptr<CQB_VemoObject> ImportPage(const CQB_FilePath&, int page,
                                               std::uint32_t flags) override {
        log_->push_back(name_ + " page " + std::to_string(page) + " " + std::to_string(flags));
        return answer();
    }
    std::string GetFailureText() const override { return script_.failure; }

private:
    std::unique_ptr<CQB_VemoObject> answer() {
        if (script_.throws) {
            throw std::bad_alloc();
        }
        if (!script_.gives) {
            error_code_ = script_.code;
            return nullptr;
        }
        return import_square(1, 1);
    }
    std::string name_;
    ReaderScript script_;
    std::vector<std::string>* log_;
};

const char* reader_name(Reader reader) {
    switch (reader) {
        case Reader::kPostScript:
            return "postscript";
        case Reader::kPdf:
            return "pdf";
        case Reader::kSvg:
            return "svg";
        case Reader::kEmbroidery:
            return "embroidery";
        default:
            return "other";
    }
}

// The fake main window with the workspace's own imports, deletion and readers chosen by the test
// (the real ones when none is set).
class ImportWorkspace : public FakeWorkspace {
public:
    std::unique_ptr<CQB_VemoObjectImporter> MakeImporter(Reader reader,
                                                         const CQB_WString& filter) override {
        if (readers.empty()) {
            std::unique_ptr<CQB_VemoObjectImporter> real =
                CQB_VemoWorkspaceUI::MakeImporter(reader, filter);
            auto* postscript = dynamic_cast<CQB_VemoObjectImporterPs*>(real.get());
            if (postscript != nullptr && ps_run != nullptr) {
                postscript->SetRunHooks(ps_run->Hooks());
            }
            return real;
        }
        auto it = readers.find(reader);
        if (it == readers.end()) {
            return nullptr;
        }
        return std::make_unique<FakeImportReader>(reader_name(reader), it->second, &log);
    }
    bool DeleteSelectedObjects() override { return CQB_VemoWorkspaceUI::DeleteSelectedObjects(); }
    int ImportSvgFile(const CQB_FilePath& path, std::uint32_t flags) override {
        return CQB_VemoWorkspaceUI::ImportSvgFile(path, flags);
    }
    int CountPdfPages(const CQB_FilePath&) override { return pdf_pages; }
    void ChooseImportPage(const CQB_FilePath&, int pages, const CQB_WString& filter) override {
        log.push_back("page dialog " + std::to_string(pages) + " " + filter.ToUtf8StdString());
    }
    std::map<Reader, ReaderScript> readers;
    std::vector<std::string> log;
    int pdf_pages = 1;
    // The run the real PostScript reader is given, when set.
    std::shared_ptr<PsStandInRun> ps_run;
};

class ImportCommands : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        workspace_ = std::make_unique<ImportWorkspace>();
    }
    void TearDown() override {
        ui_.pump();
        workspace_.reset();
        empty_test_document_list();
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
    CQB_VemoPage& page() { return workspace_->page(); }
    std::size_t on_page() {
        return static_cast<std::size_t>(page().GetRoot()->CountLeafObjects(nullptr));
    }
    static std::string failed() {
        return "Error: Failed to load the image. Image is either not supported or invalid.";
    }
    static CQB_FilePath data(const char* name) {
        const std::string path = std::string(TARNIX_SOURCE_DIR "/tests/data/") + name;
        return CQB_FilePath(std::wstring(path.begin(), path.end()));
    }

    UiHarness ui_;
    std::unique_ptr<ImportWorkspace> workspace_;
    std::vector<std::string> boxes_;
};

TEST_F(ImportCommands, FilterTableChoosesTheReader) {
    struct Case {
        const char* name;
        const wchar_t* filter;
        std::map<Reader, ReaderScript> readers;
        std::vector<std::string> log;
        bool placed;
    };
    const ReaderScript gives{true, false, 0, {}};
    const ReaderScript refuses{false, false, 0, {}};
    const Case cases[] = {
        {"a PDF-based drawing file", L"*.ai",
         {{Reader::kPostScript, refuses}, {Reader::kPdf, gives}},
         {"postscript file 0", "pdf page 0 0"}, true},
        {"an EPS file the reader hands to PDF", L"*.eps",
         {{Reader::kPostScript, {false, false, 12, {}}}, {Reader::kPdf, gives}},
         {"postscript file 0", "pdf page 0 0"}, true},
        {"an EPS file the reader cannot read", L"*.eps",
         {{Reader::kPostScript, {false, false, 5, {}}}, {Reader::kPdf, gives}},
         {"postscript file 0"}, false},
        {"a pattern in capitals", L"*.SVG", {{Reader::kSvg, gives}}, {}, false},
        {"an embroidery file", L"*.pes", {{Reader::kEmbroidery, gives}},
         {"embroidery file 0"}, true},
        {"a reader the table holds no importer for", L"*.wpc", {{Reader::kPdf, gives}}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        workspace_->readers = c.readers;
        workspace_->log.clear();
        boxes_.clear();
        const std::size_t before = on_page();
        close_boxes();
        EXPECT_TRUE(workspace_->ImportFileOnWorker(data("pictures/small.png"),
                                                   CQB_WString(c.filter), 0));
        ui_.pump();
        EXPECT_EQ(workspace_->log, c.log);
        EXPECT_EQ(on_page(), before + (c.placed ? 1 : 0));
        EXPECT_EQ(boxes_, c.placed ? std::vector<std::string>{}
                                   : std::vector<std::string>{failed()});
    }
}

// A reader that says why it gave nothing has its reason shown instead of the general message.
TEST_F(ImportCommands, AReadersReasonIsShown) {
    struct Case {
        const char* name;
        const wchar_t* filter;
        std::map<Reader, ReaderScript> readers;
        std::string box;
    };
    const std::string why = "The SVG file holds no objects that can be imported.";
    const Case cases[] = {
        {"a reason", L"*.svg", {{Reader::kSvg, {false, false, 0, why}}}, "Error: " + why},
        {"no reason", L"*.svg", {{Reader::kSvg, {false, false, 0, ""}}}, failed()},
        {"the PDF reader after the PostScript reader", L"*.ai",
         {{Reader::kPostScript, {false, false, 0, "postscript"}},
          {Reader::kPdf, {false, false, 0, "The PDF file could not be read."}}},
         "Error: The PDF file could not be read."},
        // The real PDF reader on a file that is no PDF.
        {"the PDF reader's own", L"*.pdf", {}, "Error: The PDF file could not be read: the file is damaged."},
        // The real WPC reader on a picture file.
        {"the WPC reader's own", L"*.wpc", {}, "Error: The file's document record is not one this reader knows."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        workspace_->readers = c.readers;
        boxes_.clear();
        const std::size_t before = on_page();
        close_boxes();
        EXPECT_TRUE(workspace_->ImportFileOnWorker(data("pictures/small.png"),
                                                   CQB_WString(c.filter), 0));
        ui_.pump();
        EXPECT_EQ(boxes_, std::vector<std::string>{c.box});
        EXPECT_EQ(on_page(), before);
    }
}

TEST_F(ImportCommands, AReaderThatThrowsEndsInTheErrorBox) {
    workspace_->readers = {{Reader::kSvg, {true, true, 0, {}}}};
    const std::size_t before = on_page();
    const std::size_t steps = workspace_->history().size();
    close_boxes();
    EXPECT_TRUE(workspace_->ImportFileOnWorker(data("pictures/small.png"), CQB_WString(L"*.svg"),
                                               0));
    ui_.pump();
    EXPECT_EQ(boxes_, std::vector<std::string>{failed()});
    EXPECT_EQ(on_page(), before);
    EXPECT_EQ(workspace_->history().size(), steps);
}

TEST_F(ImportCommands, ImportKeepsPositionOnlyWhenAsked) {
    workspace_->readers = {{Reader::kPdf, {true, false, 0, {}}}};
    for (std::uint32_t flags : {0u, 8u}) {
        SCOPED_TRACE(flags);
        workspace_->calls.clear();
        workspace_->ImportFileOnWorker(data("pictures/small.png"), CQB_WString(L"*.pdf"), flags);
        // The page index is the same integer.
        EXPECT_EQ(workspace_->log.back(),
                  "pdf page " + std::to_string(flags) + " " + std::to_string(flags));
        EXPECT_TRUE(workspace_->called(flags ? "AddObjectToPage 0x0 0 0"
                                             : "AddObjectToPage 0x40 0 0"));
    }
}

TEST_F(ImportCommands, SvgWithNoDocumentOpensANewOne) {
    empty_test_document_list();
    workspace_->ImportSvgFile(data("svg_import/polygon.svg"), 0);
    CQB_VemoDataList* list = test_document_list();
    ASSERT_EQ(list->documents.size(), 1u);
    CQB_VemoDocument* document = list->GetCurrentDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->title.ToUtf8StdString(), "Untitled-1");
    ASSERT_NE(document->current_page, nullptr);
    EXPECT_GT(document->current_page->GetRoot()->CountLeafObjects(nullptr), 0);
    EXPECT_EQ(document->GetUndoManager().GetCount(), 1u);
}

// An SVG drawn on a canvas tells the page how far its drawing lies inside that canvas, in
// inches; one without a canvas clears what an earlier import left.
TEST_F(ImportCommands, SvgCanvasGivesThePagesMargins) {
    struct Case {
        const char* name;
        const char* root;
        std::uint32_t flags;
        bool canvas;
    };
    const char* content = R"(<rect x="96" y="48" width="768" height="384"/></svg>)";
    const Case cases[] = {
        {"view box in inches", R"(width="10in" height="5in" viewBox="0 0 960 480")", 0, true},
        {"width and height at 96", R"(width="960" height="480")", 0x40, true},
        {"view box alone at 96", R"(viewBox="0 0 960 480")", 0x40, true},
        {"no canvas", "", 0, false},
        {"percentages", R"(width="100%" height="100%")", 0, false},
    };
    TempFolder temp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = temp.at("drawing.svg");
        std::ofstream(path) << R"(<svg xmlns="http://www.w3.org/2000/svg" )" << c.root << ">"
                            << content;
        page().canvas_flag = c.canvas ? 0 : 1;
        workspace_->ImportFileOnWorker(CQB_FilePath(std::wstring(path.begin(), path.end())),
                                       CQB_WString(L"*.svg"), c.flags);
        EXPECT_EQ(page().canvas_flag, c.canvas ? 1 : 0);
        if (c.canvas) {
            const double expected[4] = {1, 0.5, 1, 0.5};
            for (int i = 0; i < 4; ++i) {
                EXPECT_NEAR(page().canvas_margins[i], expected[i], 1e-9) << i;
            }
        }
    }
    // A failed import leaves the page as it was.
    page().canvas_flag = 1;
    close_boxes();
    workspace_->ImportFileOnWorker(data("pictures/small.png"), CQB_WString(L"*.svg"), 0);
    EXPECT_EQ(page().canvas_flag, 1);
}

TEST_F(ImportCommands, PdfPagesDecideBetweenImportAndThePageDialog) {
    workspace_->readers = {{Reader::kPdf, {true, false, 0, {}}}};
    workspace_->pdf_pages = 1;
    workspace_->ImportPdfFile(data("pictures/small.png"));
    EXPECT_EQ(workspace_->log, std::vector<std::string>{"pdf page 0 0"});
    workspace_->log.clear();
    workspace_->pdf_pages = 2;
    workspace_->ImportPdfFile(data("pictures/small.png"));
    EXPECT_EQ(workspace_->log, std::vector<std::string>{"page dialog 2 *.pdf"});
}

TEST_F(ImportCommands, PlacePictureOnTheWorker) {
    // The pictures reach the page through the run's importers and keep their pixels among the
    // assets, as in the program.
    AssetsFolder assets;
    std::unique_ptr<CQB_MediaImporterRegistry> registry = CreateMediaImporterRegistry();
    tarnix::imaging::install_picture_services(registry.get());
    struct Uninstall {
        ~Uninstall() { tarnix::imaging::install_picture_services(nullptr); }
    } uninstall;
    const std::size_t before = on_page();
    workspace_->PlaceFileOnWorker(data("pictures/small.png"));
    EXPECT_EQ(on_page(), before + 1);
    EXPECT_TRUE(workspace_->called("AddObjectToPage 0x40 0 0"));
    close_boxes();
    workspace_->PlaceFileOnWorker(data("svg_import/polygon.svg"));
    ui_.pump();
    EXPECT_EQ(boxes_, std::vector<std::string>{failed()});
    EXPECT_EQ(on_page(), before + 1);
}

TEST_F(ImportCommands, NoPageNoImport) {
    empty_test_document_list();
    EXPECT_FALSE(workspace_->ImportFileOnWorker(data("pictures/small.png"), CQB_WString(L"*.pdf"),
                                                0));
    EXPECT_EQ(workspace_->PlaceFileOnWorker(data("pictures/small.png")), 0);
    EXPECT_FALSE(workspace_->DeleteSelectedObjects());
    EXPECT_TRUE(workspace_->log.empty());
}

TEST_F(ImportCommands, RowPlacementLaysObjectsSideBySide) {
    std::vector<CQB_VemoObject*> placed;
    const std::uint32_t flags[] = {0x100, 0x200, 0x200};
    for (std::uint32_t flag : flags) {
        auto shape = import_square(7, 7);
        ASSERT_TRUE(workspace_->AddObjectToPage(shape.get(), flag, 2, 3));
        placed.push_back(shape.release());
    }
    const double lefts[] = {2, 3, 4};
    for (std::size_t i = 0; i < placed.size(); ++i) {
        double x = 0;
        double y = 0;
        placed[i]->GetPosition(&x, &y);
        EXPECT_NEAR(x, lefts[i], 1e-6) << i;
        EXPECT_NEAR(y, 3, 1e-6) << i;
    }
}

TEST_F(ImportCommands, FirstPositionFlagApplies) {
    auto shape = import_square(5, 5);
    ASSERT_TRUE(workspace_->AddObjectToPage(shape.get(), 0x20 | 0x40, 0, 0));
    double x = -1;
    double y = -1;
    shape.release()->GetPosition(&x, &y);
    EXPECT_NEAR(x, 0, 1e-6);
    EXPECT_NEAR(y, 0, 1e-6);
}

TEST_F(ImportCommands, PlacementFlags) {
    const std::size_t steps = workspace_->history().size();
    auto quiet = import_square();
    ASSERT_TRUE(workspace_->AddObjectToPage(quiet.get(), 0x80, 0, 0));
    quiet.release();
    EXPECT_EQ(workspace_->history().size(), steps) << "0x80 keeps no step of its own";

    auto plain = import_square();
    ASSERT_TRUE(workspace_->AddObjectToPage(plain.get(), 0, 0, 0));
    plain.release();
    EXPECT_EQ(workspace_->history().back(), "Add shape");

    auto print_cut = import_square();
    ASSERT_TRUE(workspace_->AddObjectToPage(print_cut.get(), 0x800, 0, 0));
    std::uint32_t type = 0;
    print_cut.release()->GetCutDrawType(&type);
    EXPECT_EQ(type, 3u);

    // A second layer with a selected object: 0x1000 adds to that layer.
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    CQB_VemoObject* other = layer.get();
    page().GetRoot()->AppendChild(layer.release());
    auto inside = import_square();
    CQB_VemoObject* selected = inside.get();
    other->AppendChild(inside.release());
    page().selection.SelectExclusive(selected);
    auto added = import_square();
    ASSERT_TRUE(workspace_->AddObjectToPage(added.get(), 0x1000, 0, 0));
    EXPECT_EQ(added.release()->GetParentLayer(), other);
}

TEST_F(ImportCommands, CopyFlagPlacesADuplicate) {
    auto original = import_square(1, 1);
    const std::size_t before = on_page();
    ASSERT_TRUE(workspace_->AddObjectToPage(original.get(), 0x1 | 0x20, 0, 0));
    EXPECT_EQ(on_page(), before + 1);
    double x = -1;
    double y = -1;
    original->GetPosition(&x, &y);
    EXPECT_NEAR(x, 1, 1e-6) << "the caller's object stays as it was";
    ASSERT_EQ(page().selection.objects.size(), 1u);
    EXPECT_NE(page().selection.objects[0], original.get());
}

TEST_F(ImportCommands, RefusedObjectIsTheCallersToDelete) {
    std::unique_ptr<CQB_VemoObjectRoot> root = std::move(page().root);
    auto shape = import_square();
    EXPECT_FALSE(workspace_->AddObjectToPage(shape.get(), 0x40, 0, 0));
    page().root = std::move(root);
    // The shape is still ours: the unique_ptr frees it, which ASan checks.
}

TEST_F(ImportCommands, DeleteSelectedObjectsIsOneStep) {
    const std::size_t steps = workspace_->history().size();
    EXPECT_TRUE(workspace_->DeleteSelectedObjects());
    EXPECT_EQ(workspace_->history().size(), steps) << "nothing selected, no step";

    for (int i = 0; i < 2; ++i) {
        auto shape = import_square(i, 0);
        CQB_VemoObject* raw = shape.get();
        ASSERT_TRUE(page().AddObject(shape.release(), 0, nullptr));
        page().selection.Add(raw, false, true);
    }
    const std::size_t before = on_page();
    EXPECT_TRUE(workspace_->DeleteSelectedObjects());
    EXPECT_EQ(on_page(), before - 2);
    ASSERT_EQ(workspace_->history().size(), steps + 1);
    EXPECT_EQ(workspace_->history().back(), "Delete shape");
    workspace_->OnEditUndo();
    EXPECT_EQ(on_page(), before);
}

TEST_F(ImportCommands, DesignFileIsPlacedInTheVisibleArea) {
    const std::size_t before = on_page();
    CQB_VemoObject* placed = workspace_->ImportDesignFile(data("designs/star.vemo"));
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(workspace_->called("AddObjectToPage 0x40 0 0"));
    EXPECT_EQ(placed->GetKind(), static_cast<std::uint32_t>(kKindGroup));
    EXPECT_EQ(on_page(), before + 1) << "the design's group";
    EXPECT_EQ(placed->children.size(), 2u);
    EXPECT_EQ(workspace_->history().back(), "Add shape");
    ASSERT_EQ(page().selection.objects.size(), 1u);
    EXPECT_EQ(page().selection.objects[0], placed);
}

// A design of two parts comes in as two objects, placed together as one step and selected;
// Undo takes both back.
TEST_F(ImportCommands, DesignOfPartsPlacesEachPartAsItsOwnObject) {
    const std::size_t before = on_page();
    const std::size_t steps = workspace_->history().size();
    CQB_VemoObject* placed = workspace_->ImportDesignFile(data("designs/box_parts.vemo"));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(on_page(), before + 2);
    ASSERT_EQ(workspace_->history().size(), steps + 1);
    EXPECT_EQ(workspace_->history().back(), "Add shape");
    ASSERT_EQ(page().selection.objects.size(), 2u);
    EXPECT_EQ(page().selection.objects[0], placed);
    const tarnix::geometry::Box first = page().selection.objects[0]->GetBounds();
    const tarnix::geometry::Box second = page().selection.objects[1]->GetBounds();
    // Two inches of 96 units.
    EXPECT_NEAR(second.x1 - first.x1, 192.0, 1e-9) << "the parts keep their places";
    workspace_->OnEditUndo();
    EXPECT_EQ(on_page(), before);
}

TEST_F(ImportCommands, DesignThePageRefusesIsDeleted) {
    std::unique_ptr<CQB_VemoObjectRoot> root = std::move(page().root);
    EXPECT_EQ(workspace_->ImportDesignFile(data("designs/star.vemo")), nullptr);
    page().root = std::move(root);
    // The refused group is freed by the import, which ASan checks.
}

TEST_F(ImportCommands, UnreadableDesignPlacesNothingAndPlacingItShowsTheErrorBox) {
    const std::size_t before = on_page();
    const std::size_t steps = workspace_->history().size();
    EXPECT_EQ(workspace_->ImportDesignFile(data("designs/no_group.vemo")), nullptr);
    EXPECT_EQ(workspace_->count("AddObjectToPage 0x40 0 0"), 0);
    close_boxes();
    workspace_->PlaceDesignFile(data("designs/truncated.vemo"));
    ui_.pump();
    EXPECT_EQ(boxes_, std::vector<std::string>{failed()});
    EXPECT_EQ(on_page(), before);
    EXPECT_EQ(workspace_->history().size(), steps);
}

// Cut file bytes of one piece: a 10 mm square at (20, 30) mm and, with `circle`, a circle in it.
std::string import_commands_fcm_bytes(bool circle) {
    CQB_FcmPieceList list;
    auto piece = std::make_unique<CQB_FcmPiece>();
    piece->x0 = 20, piece->y0 = 30, piece->x1 = 30, piece->y1 = 40;
    CQB_FcmPiece* p = list.AddPiece(std::move(piece));
    CQB_FcmPath* square = p->AddPath(std::make_unique<CQB_FcmPath>());
    square->SetStart(20, 30);
    CQB_FcmSegmentGroup* lines = square->AddSegmentGroup(std::make_unique<CQB_FcmSegmentGroup>());
    for (const auto& [x, y] : {std::pair{30, 30}, {30, 40}, {20, 40}, {20, 30}}) {
        lines->AddPoint(x, y);
    }
    if (circle) {
        CQB_FcmPath* round = p->AddPath(std::make_unique<CQB_FcmPath>());
        round->flags = CQB_FcmPath::kCut | CQB_FcmPath::kCircle;
        round->radius = 300;
        round->SetStart(25, 35);
    }
    CQB_FcmFile file;
    file.preview.assign(70, 0);
    file.preview[0] = 'B';
    file.preview[1] = 'M';
    std::vector<std::uint8_t> bytes;
    file.Write(list, bytes);
    return std::string(bytes.begin(), bytes.end());
}

// The real cut-file reader behind File > Import: a file it reads is placed as one group; one it
// refuses shows its reason and leaves the page and the history as they were.
TEST_F(ImportCommands, CutFilesArePlacedOrRefusedWithTheReadersReason) {
    struct Case {
        const char* name;
        std::string bytes;
        bool through_the_menu;  // File > Import's routing by extension, else the worker directly
        std::size_t placed;     // objects placed: 1, or 0 when refused
        std::string box;
    };
    const std::string good = import_commands_fcm_bytes(true);
    std::string not_fcm = good;
    not_fcm[1] = 'X';
    const Case cases[] = {
        {"a square and a circle", good, false, 1, ""},
        {"the same through File > Import", import_commands_fcm_bytes(false), true, 1, ""},
        {"another kind of file", not_fcm, false, 0, "Error: The file is not an FCM cut file."},
        {"a file cut short", good.substr(0, good.size() - 6), true, 0,
         "Error: The file ends before the data its counts announce."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        temp_.write("cut.fcm", c.bytes);
        const CQB_FilePath path(temp_.wat("cut.fcm"));
        boxes_.clear();
        const std::size_t before = on_page();
        const std::size_t steps = workspace_->history().size();
        close_boxes();
        if (c.through_the_menu) {
            workspace_->OnImportFileChosen(path);
        } else {
            EXPECT_TRUE(workspace_->ImportFileOnWorker(path, CQB_WString(L"*.fcm"), 0));
        }
        ui_.pump();
        EXPECT_EQ(on_page(), before + c.placed);
        EXPECT_EQ(boxes_, c.box.empty() ? std::vector<std::string>{}
                                        : std::vector<std::string>{c.box});
        if (c.placed == 0) {
            EXPECT_EQ(workspace_->history().size(), steps);
            continue;
        }
        // The page's last object: one group of one shape per piece, of the file's size.
        CQB_VemoObject* last = nullptr;
        page().GetRoot()->CountLeafObjects(&last);
        ASSERT_NE(last, nullptr);
        const CQB_VemoObject& group = *last;
        EXPECT_EQ(group.kind, static_cast<std::uint32_t>(kKindGroup));
        ASSERT_EQ(group.children.size(), 1u);
        const auto& box = group.GetBounds();
        EXPECT_NEAR(box.x2 - box.x1, 10 * 96 / 25.4, 0.05);
        EXPECT_NEAR(box.y2 - box.y1, 10 * 96 / 25.4, 0.05);
    }
}

// The PostScript reader behind File > Import, over the stand-in run and over the interpreter
// itself: an EPS drawing is placed; an EPS or drawing-program file that holds PDF goes on to
// the PDF page import; a file that is neither shows the PostScript reader's reason and is not
// tried as PDF.
TEST_F(ImportCommands, PostScriptFilesArePlacedOrHandedToThePdfReader) {
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
        // Shapes in the one group placed; "some" for the PDF reader's drawing, 0 with the error
        // box.
        std::size_t placed;
        std::string box;
    };
    constexpr std::size_t some = ~std::size_t{0};
    const auto fixture = [](const char* name) {
        std::ifstream in(std::string(TARNIX_SOURCE_DIR "/tests/data/") + name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string pdf_bytes = fixture("pdf/shapes.pdf");
    ASSERT_FALSE(pdf_bytes.empty());
    const Case cases[] = {
        {"an EPS file with one filled square", "square.eps",
         "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 72 72\n"
         "0 0 moveto 72 0 lineto 72 72 lineto 0 72 lineto closepath fill\n",
         1, ""},
        {"our ring beside a square", "ring.eps", fixture("postscript/ring.eps"), 2, ""},
        {"an EPS file that is a PDF file", "renamed.eps", pdf_bytes, some, ""},
        {"a header-less text as EPS", "plain.eps", "0 0 moveto 72 72 lineto fill\n", 0,
         "Error: The file is not a PostScript file (it has no \"%!PS-Adobe\" header)."},
        {"a drawing-program file that is a PDF file", "drawing.ai", pdf_bytes, some, ""},
    };
    for (const bool interpreter : {false, true}) {
        workspace_->ps_run = interpreter ? nullptr : std::make_shared<PsStandInRun>();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(interpreter ? "the interpreter" : "the stand-in run");
            temp_.write(c.file, c.bytes);
            boxes_.clear();
            const std::size_t before = on_page();
            close_boxes();
            workspace_->OnImportFileChosen(CQB_FilePath(temp_.wat(c.file)));
            ui_.pump();
            EXPECT_EQ(boxes_, c.box.empty() ? std::vector<std::string>{}
                                            : std::vector<std::string>{c.box});
            if (c.placed == some) {
                // Only the PDF reader draws anything of a PDF file.
                EXPECT_GT(on_page(), before);
                continue;
            }
            EXPECT_EQ(on_page(), before + (c.placed > 0 ? 1 : 0));
            if (c.placed == 0) {
                continue;
            }
            CQB_VemoObject* last = nullptr;
            page().GetRoot()->CountLeafObjects(&last);
            ASSERT_NE(last, nullptr);
            EXPECT_EQ(last->children.size(), c.placed);
            // Both fixtures are one inch high; the square one inch wide.
            const auto& box = last->GetBounds();
            EXPECT_NEAR(box.y2 - box.y1, 96, 1e-6);
            EXPECT_NEAR(box.x2 - box.x1, c.placed == 1 ? 96 : 172 * 96 / 72.0, 1e-6);
        }
    }
}

// File > Import of a file no reader takes: a DWG drawing, whatever it holds, gets the DXF reader's
// way out; any other unknown extension its file type named. Neither changes the page or history.
TEST_F(ImportCommands, FilesNoReaderTakesAreRefusedWithTheirReason) {
    struct Case {
        const char* file;
        std::string bytes;
        std::string box;
    };
    const std::string dwg =
        "Error: DWG drawings are not supported: save the drawing as DXF and import that file";
    std::ifstream dxf(TARNIX_SOURCE_DIR "/tests/data/dxf/basic.dxf", std::ios::binary);
    const std::string dxf_bytes((std::istreambuf_iterator<char>(dxf)),
                                std::istreambuf_iterator<char>());
    ASSERT_FALSE(dxf_bytes.empty());
    const Case cases[] = {
        {"drawing.dwg", std::string("AC1032\0\0\0\0\0\x01", 13), dwg},
        {"renamed.DWG", dxf_bytes, dwg},
        {"empty.dwg", "", dwg},
        {"notes.xyz", "some notes", "Error: The file type of notes.xyz cannot be imported."},
        {"page.ps", "%!PS\n", "Error: The file type of page.ps cannot be imported."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        temp_.write(c.file, c.bytes);
        boxes_.clear();
        const std::size_t before = on_page();
        const std::size_t steps = workspace_->history().size();
        close_boxes();
        workspace_->OnImportFileChosen(CQB_FilePath(temp_.wat(c.file)));
        ui_.pump();
        EXPECT_EQ(boxes_, std::vector<std::string>{c.box});
        EXPECT_EQ(on_page(), before);
        EXPECT_EQ(workspace_->history().size(), steps);
    }
}

}  // namespace
}  // namespace tarnix::test
