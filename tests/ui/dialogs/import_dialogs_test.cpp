// The page dialog of several-page PDF and MTC files and the DXF import dialog, run from the main
// window's imports on real files made here.
#include <gtest/gtest.h>

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/settings/app_settings.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "formats/foreign/dxf/dxf_importer.h"
#include "formats/foreign/object_importer.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/formats/foreign/mtc_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui/fake_workspace.h"
#include "tests/support/ui_harness.h"
#include "ui/cutting/cutters/cutter_manager_script.h"
#include "ui/dialogs/import_dialogs.h"

namespace tarnix::test {
namespace {

using namespace ::win;

std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p)) {
            out += buffer;
        }
        pclose(p);
    }
    return out;
}

// The page count pdfinfo reads; -1 when it says none.
int pdfinfo_pages(const std::string& path) {
    const std::string info = run("pdfinfo '" + path + "'");
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// A PDF of 72-point squares: page n holds a filled rectangle n inches wide and one inch high.
bool write_pdf(const std::string& path, int pages) {
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 400, 200);
    cairo_t* cr = cairo_create(surface);
    for (int page = 1; page <= pages; ++page) {
        cairo_rectangle(cr, 36, 36, 72.0 * page, 72);
        cairo_fill(cr);
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

// One line from (0, 0) to (2, 1) drawing units, with no unit in its header.
constexpr const char* kLineDxf =
    "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n2\n21\n1\n0\nENDSEC\n0\nEOF\n";

// Counts the readers the dialogs make: one per file read.
class ReaderCountingWorkspace : public FakeWorkspace {
public:
    std::unique_ptr<CQB_VemoObjectImporter> MakeImporter(ImportReader reader,
                                                         const CQB_WString& filter) override {
        ++readers_made;
        return FakeWorkspace::MakeImporter(reader, filter);
    }
    int readers_made = 0;
};

class ImportDialogs : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        resources_ = std::make_unique<ScopedProgramResources>("canvas");
        ASSERT_TRUE(*resources_) << resources_->error;
        saved_ = GetAppSettings();
        workspace_ = std::make_unique<ReaderCountingWorkspace>();
    }
    void TearDown() override {
        ui_.pump();
        workspace_.reset();
        CQB_AppSettings& settings = GetAppSettings();
        settings.import_dxf_units = saved_.import_dxf_units;
        settings.import_dxf_scale = saved_.import_dxf_scale;
        settings.import_flat = saved_.import_flat;
        resources_.reset();
        DocumentTest::TearDown();
    }
    // Closes the next message box, keeping its text; the progress window before it is passed by.
    void close_box_then(std::function<void()> after) {
        ui_.when_active([this, after](HWND box) {
            if (message_box_text(box).empty() || !GetDlgItem(box, IDOK)) {
                close_box_then(after);
                return;
            }
            boxes_.push_back(utf8(message_box_text(box)));
            ui_.click(GetDlgItem(box, IDOK));
            ui_.when_idle(after);
        });
    }
    static std::string utf8(const std::wstring& text) {
        return CQB_WString(text.c_str()).ToUtf8StdString();
    }
    static std::string text_of(HWND dialog, int item) {
        return utf8(window_text(GetDlgItem(dialog, item)));
    }
    // The box's text replaced, with the change notice typing sends.
    void type_into(HWND dialog, int item, const wchar_t* text) {
        HWND box = GetDlgItem(dialog, item);
        SetWindowTextW(box, text);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(item, EN_CHANGE),
                     static_cast<LPARAM>(box.value));
    }
    void choose(HWND dialog, int list, int index) {
        tarnix::ui::choose_dialog_entry(dialog, list, index);
    }
    std::size_t on_page() {
        return static_cast<std::size_t>(
            workspace_->page().GetRoot()->CountLeafObjects(nullptr));
    }
    CQB_VemoObject* selected() {
        const auto& objects = workspace_->page().selection.objects;
        return objects.empty() ? nullptr : objects.back();
    }

    UiHarness ui_;
    TempFolder temp_;
    std::unique_ptr<ScopedProgramResources> resources_;
    CQB_AppSettingsValues saved_;
    std::unique_ptr<ReaderCountingWorkspace> workspace_;
    std::vector<std::string> boxes_;
};

TEST_F(ImportDialogs, OnePagePdfImportsAtOnce) {
    const std::string path = temp_.at("one.pdf");
    ASSERT_TRUE(write_pdf(path, 1));
    EXPECT_EQ(pdfinfo_pages(path), 1);
    const std::size_t before = on_page();
    workspace_->ImportPdfFile(CQB_FilePath(temp_.wat("one.pdf")));
    ui_.pump();
    EXPECT_GT(on_page(), before);
    EXPECT_TRUE(workspace_->called("AddObjectToPage 0x40 0 0"));
}

TEST_F(ImportDialogs, TwoPagePdfAsksForThePage) {
    const std::string path = temp_.at("two.pdf");
    ASSERT_TRUE(write_pdf(path, 2));
    ASSERT_EQ(pdfinfo_pages(path), 2);
    std::vector<std::string> seen;
    std::string caption;
    ui_.run_steps({
        [&](HWND dialog) {
            caption = utf8(window_text(dialog));
            seen.push_back(text_of(dialog, CQB_VemoImportPdfDialog::kPageCount));
            seen.push_back(text_of(dialog, CQB_VemoImportPdfDialog::kPageBox));
            ui_.click(GetDlgItem(dialog, CQB_VemoImportPdfDialog::kPreviousPage));
        },
        [&](HWND dialog) {
            seen.push_back(text_of(dialog, CQB_VemoImportPdfDialog::kPageBox));
            ui_.click(GetDlgItem(dialog, CQB_VemoImportPdfDialog::kLastPage));
        },
        [&](HWND dialog) {
            ui_.click(GetDlgItem(dialog, CQB_VemoImportPdfDialog::kNextPage));
        },
        [&](HWND dialog) {
            seen.push_back(text_of(dialog, CQB_VemoImportPdfDialog::kPageBox));
            type_into(dialog, CQB_VemoImportPdfDialog::kPageBox, L"0");
        },
        [&](HWND dialog) {
            seen.push_back(text_of(dialog, CQB_VemoImportPdfDialog::kPageBox));
            type_into(dialog, CQB_VemoImportPdfDialog::kPageBox, L"9");
        },
        [&](HWND dialog) {
            seen.push_back(text_of(dialog, CQB_VemoImportPdfDialog::kPageBox));
            // Previewing page 2, then 1, then 2 again reads each page once.
            ui_.click(GetDlgItem(dialog, CQB_VemoImportPdfDialog::kPreviewBox));
        },
        [&](HWND dialog) { ui_.click(GetDlgItem(dialog, CQB_VemoImportPdfDialog::kFirstPage)); },
        [&](HWND dialog) { ui_.click(GetDlgItem(dialog, CQB_VemoImportPdfDialog::kNextPage)); },
        [&](HWND dialog) {
            seen.push_back("reads " + std::to_string(workspace_->readers_made));
            // An empty box imports the page last shown.
            type_into(dialog, CQB_VemoImportPdfDialog::kPageBox, L"");
            ui_.click(GetDlgItem(dialog, IDOK));
        },
    });
    const std::size_t before = on_page();
    workspace_->ImportPdfFile(CQB_FilePath(temp_.wat("two.pdf")));
    ui_.pump();
    EXPECT_EQ(caption, "Import PDF");
    EXPECT_EQ(seen, (std::vector<std::string>{"of 2", "1", "1", "2", "1", "2", "reads 2"}));
    EXPECT_GT(on_page(), before);
    EXPECT_TRUE(workspace_->called("AddObjectToPage 0x50 0 0"));
    ASSERT_NE(selected(), nullptr);
    double w = 0;
    double h = 0;
    selected()->GetSize(&w, &h);
    EXPECT_NEAR(w, 2, 0.05) << "page 2's rectangle is two inches wide";
    EXPECT_NEAR(h, 1, 0.05);
}

TEST_F(ImportDialogs, MtcPagesUseTheSameWindowUnderItsCaption) {
    // A file that is no MTC file ends in the error box, and the dialog's import does too,
    // leaving it open for Cancel.
    TempFolder folder;
    folder.write("a.mtc", "not an mtc file");
    const CQB_FilePath path(folder.wat("a.mtc"));
    close_box_then([] {});
    workspace_->ImportMtcFile(path);
    ui_.pump();
    ASSERT_EQ(boxes_.size(), 1u);

    std::string caption;
    bool open_after_ok = false;
    ui_.run_steps({
        [&](HWND dialog) {
            caption = utf8(window_text(dialog));
            close_box_then([&, dialog] {
                open_after_ok = IsWindowVisible(dialog) != FALSE;
                ui_.click(GetDlgItem(dialog, IDCANCEL));
            });
            ui_.click(GetDlgItem(dialog, IDOK));
        },
    });
    workspace_->ChooseImportPage(path, 3, CQB_WString(L"*.mtc"));
    ui_.pump();
    EXPECT_EQ(caption, "Import MTC");
    EXPECT_TRUE(open_after_ok);
    EXPECT_EQ(boxes_.size(), 2u);
}

// Page n holds one unit square named "pn" in a layer "Shapes".
std::string three_page_mtc() {
    MtcFile file(4);
    file.header(3);
    for (int p = 1; p <= 3; ++p) {
        file.page(1).layer(L"Shapes", 1).square(L"p" + std::to_wstring(p), 1, 1);
    }
    return file.bytes();
}

TEST_F(ImportDialogs, MtcFilesOfOneAndSeveralPages) {
    MtcFile one(4);
    one.header(1).page(1).layer(L"Default Layer", 1).square(L"only", 2, 1);
    temp_.write("one.mtc", one.bytes());
    workspace_->ImportMtcFile(CQB_FilePath(temp_.wat("one.mtc")));
    ui_.pump();
    ASSERT_TRUE(workspace_->called("AddObjectToPage 0x40 0 0"));
    ASSERT_NE(selected(), nullptr);
    EXPECT_EQ(selected()->name.ToStdWString(), L"one");

    temp_.write("three.mtc", three_page_mtc());
    std::vector<std::string> seen;
    ui_.run_steps({
        [&](HWND dialog) {
            seen.push_back(utf8(window_text(dialog)));
            seen.push_back(text_of(dialog, CQB_VemoImportPdfDialog::kPageCount));
            ui_.click(GetDlgItem(dialog, CQB_VemoImportPdfDialog::kLastPage));
        },
        [&](HWND dialog) {
            seen.push_back(text_of(dialog, CQB_VemoImportPdfDialog::kPageBox));
            ui_.click(GetDlgItem(dialog, IDOK));
        },
    });
    workspace_->ImportMtcFile(CQB_FilePath(temp_.wat("three.mtc")));
    ui_.pump();
    EXPECT_EQ(seen, (std::vector<std::string>{"Import MTC", "of 3", "3"}));
    ASSERT_NE(selected(), nullptr);
    ASSERT_EQ(selected()->children.size(), 1u);
    CQB_VemoObject* layer = selected()->children[0].get();
    ASSERT_EQ(layer->children.size(), 1u);
    EXPECT_EQ(layer->children[0]->name.ToStdWString(), L"p3");
}

TEST_F(ImportDialogs, DxfUnitsAndScale) {
    temp_.write("line.dxf", kLineDxf);
    const CQB_FilePath path(temp_.wat("line.dxf"));
    GetAppSettings().import_dxf_units = 0;
    GetAppSettings().import_dxf_scale = 0;
    std::vector<std::string> seen;
    ui_.run_steps({
        [&](HWND dialog) {
            seen.push_back(text_of(dialog, CQB_VemoImportDxfDialog::kOriginalSize));
            seen.push_back(text_of(dialog, CQB_VemoImportDxfDialog::kNewSize));
            // The units read the file even with the preview off.
            choose(dialog, CQB_VemoImportDxfDialog::kUnits, 1);
        },
        [&](HWND dialog) {
            seen.push_back(text_of(dialog, CQB_VemoImportDxfDialog::kOriginalSize));
            seen.push_back(text_of(dialog, CQB_VemoImportDxfDialog::kNewSize));
            choose(dialog, CQB_VemoImportDxfDialog::kScaling, 8);
        },
        [&](HWND dialog) {
            seen.push_back(text_of(dialog, CQB_VemoImportDxfDialog::kNewSize));
            ui_.click(GetDlgItem(dialog, IDOK));
        },
    });
    workspace_->ImportDxfFile(path);
    ui_.pump();
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "", "", "2.00 x 1.00 \" (50.80 x 25.40 mm)",
                        "0.20 x 0.10 \" (5.08 x 2.54 mm)", "20.00 x 10.00 \" (508.00 x 254.00 mm)"}));
    EXPECT_EQ(GetAppSettings().import_dxf_units, 1);
    EXPECT_EQ(GetAppSettings().import_dxf_scale, 8);
    EXPECT_TRUE(workspace_->called("AddObjectToPage 0x50 0 0"));
    ASSERT_NE(selected(), nullptr);
    double w = 0;
    double h = 0;
    selected()->GetSize(&w, &h);
    EXPECT_NEAR(w, 20, 1e-6);
    EXPECT_NEAR(h, 10, 1e-6);

    // The stroke grows with the drawing.
    CQB_VemoObjectImporterDxf reader;
    reader.SetFixedUnits(1);
    std::unique_ptr<CQB_VemoObject> plain = reader.ImportFile(path, 0);
    ASSERT_TRUE(plain);
    const CQB_VemoObject* plain_leaf = plain.get();
    while (!plain_leaf->children.empty()) {
        plain_leaf = plain_leaf->children.front().get();
    }
    const CQB_VemoObject* placed_leaf = selected();
    while (!placed_leaf->children.empty()) {
        placed_leaf = placed_leaf->children.front().get();
    }
    EXPECT_NEAR(placed_leaf->stroke_width, plain_leaf->stroke_width * 10, 1e-9);
}

TEST_F(ImportDialogs, DxfThatReadsAsNothingKeepsTheDialogOpen) {
    temp_.write("empty.dxf", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
    bool open_after_ok = false;
    const std::size_t before = on_page();
    ui_.run_steps({
        [&](HWND dialog) {
            close_box_then([&, dialog] {
                open_after_ok = IsWindowVisible(dialog) != FALSE;
                ui_.click(GetDlgItem(dialog, IDCANCEL));
            });
            ui_.click(GetDlgItem(dialog, IDOK));
        },
    });
    workspace_->ImportDxfFile(CQB_FilePath(temp_.wat("empty.dxf")));
    ui_.pump();
    EXPECT_TRUE(open_after_ok);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0], "Failed to load the image. Image is either not supported or invalid.");
    EXPECT_EQ(on_page(), before);
    EXPECT_TRUE(workspace_->called("RedrawCanvas 0"));
}

}  // namespace
}  // namespace tarnix::test
