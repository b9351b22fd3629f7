// Script verbs of files: imports and exports of the current page, the next file and print
// dialogs answered, a folder batch-converted.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/file_answer_script.h"
#include "app/script/script_io.h"
#include "app/script/verb.h"
#include "app/section_script_steps.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "formats/foreign/dxf/dxf_importer.h"
#include "formats/foreign/fcm/fcm_batch.h"
#include "formats/foreign/gcode/gcode_exporter.h"
#include "formats/foreign/hpgl/plt_exporter.h"
#include "formats/foreign/hpgl/plt_importer.h"
#include "formats/foreign/object_exporter.h"
#include "formats/foreign/vemo2/vemo2_exporter.h"
#include "formats/pdf/pdf_exporter.h"
#include "formats/pdf/pdf_importer.h"
#include "formats/svg/svg_exporter.h"
#include "framework/app/application.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "resources/command_ids.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/print_job.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::app::script {

namespace {

using namespace ::win;

// Puts an imported design on the current page; without one it is dropped.
void place_on_page(std::unique_ptr<CQB_VemoObject> object, HWND main, const std::string& path) {
    CQB_VemoPage* page = script_page(main);
    if (!page || !page->AddObject(object.get(), 0, nullptr)) {
        std::cerr << "tarnix: " << path << ": no page takes the drawing\n";
        return;
    }
    // The page owns it now.
    (void)object.release();
    CQB_VemoDocument* document = nullptr;
    script_page(main, &document);
    MarkDocumentChanged(document);
    if (CQB_VemoControlMatUI* canvas = main_canvas(main)) {
        canvas->Refresh();
    }
}

// Imports a DXF drawing onto the current page and says what came of it, until the workspace's
// import takes the result.
void import_dxf(const std::string& path, HWND main) {
    CQB_VemoObjectImporterDxf importer;
    std::unique_ptr<CQB_VemoObject> result = importer.ImportFile(script_path(path), 0);
    if (!result) {
        std::cerr << "tarnix: " << path << ": " << importer.GetFailureText() << "\n";
        return;
    }
    const tarnix::formats::DxfImportReport& report = importer.GetReport();
    std::cout << "tarnix: " << path << ": imported "
              << (result->children.empty() ? 1 : result->children.size()) << " objects, "
              << report.texts << " texts and " << report.skipped << " other entities left out\n";
    place_on_page(std::move(result), main, path);
}

void import_plot_file(const std::string& path, HWND main) {
    CQB_VemoObjectImporterPlt importer;
    std::unique_ptr<CQB_VemoObject> result = importer.ImportFile(script_path(path), 0);
    if (!result) {
        std::cerr << "tarnix: " << path << ": " << importer.GetFailureText() << "\n";
        return;
    }
    std::cout << "tarnix: " << path << ": imported "
              << (result->children.empty() ? 1 : result->children.size()) << " objects\n";
    place_on_page(std::move(result), main, path);
}

// Imports the first page of a PDF file onto the current page and says what came of it.
void import_pdf(const std::string& path, HWND main) {
    CQB_VemoObjectImporterPdf importer;
    std::unique_ptr<CQB_VemoObject> result = importer.ImportPage(script_path(path), 0, 0);
    if (!result) {
        std::cerr << "tarnix: " << path << ": " << importer.GetFailureText() << "\n";
        return;
    }
    std::cout << "tarnix: " << path << ": imported " << result->children.size() << " objects\n";
    for (const std::string& line : importer.GetReport()) {
        std::cout << "tarnix: " << path << ": " << line << "\n";
    }
    place_on_page(std::move(result), main, path);
}

// Exports the current page in the format its name ends with, with each format's own defaults,
// until the export dialog chooses options.
void export_page(const std::string& path, HWND main) {
    const std::size_t dot = path.rfind('.');
    std::string kind = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    std::transform(kind.begin(), kind.end(), kind.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::unique_ptr<CQB_VemoObjectExporter> exporter;
    CQB_VemoObjectExporterOptions options;
    if (kind == "svg") {
        exporter = std::make_unique<CQB_VemoObjectExporterSvg>();
    } else if (kind == "pdf") {
        exporter = std::make_unique<CQB_VemoObjectExporterPdf>();
    } else if (kind == "plt" || kind == "hpgl") {
        exporter = std::make_unique<CQB_VemoObjectExporterPlt>();
    } else if (kind == "gcode" || kind == "nc") {
        exporter = std::make_unique<CQB_VemoObjectExporterGCode>();
        options = CQB_VemoObjectExporterGCode::DefaultOptions();
    } else if (kind == "plyx2") {
        exporter = std::make_unique<CQB_VemoObjectExporterVemo2>();
        options = CQB_VemoObjectExporterVemo2::SendToOptions();
    } else {
        std::cerr << "tarnix: " << path
                  << ": export writes .svg, .pdf, .plt, .hpgl, .gcode, .nc or .plyx2\n";
        return;
    }
    CQB_VemoDocument* document = nullptr;
    CQB_VemoPage* page = script_page(main, &document);
    if (!page) {
        std::cerr << "tarnix: " << path << ": there is no page to export\n";
        return;
    }
    if (!exporter->Export(document, page, script_path(path), &options)) {
        std::cerr << "tarnix: " << path << ": " << exporter->GetFailureText() << "\n";
        return;
    }
    std::cout << "tarnix: exported " << path << "\n";
}

// The scripted user of the next file dialog: it runs `line`'s steps inside the chooser, then
// chooses its path ("cancel" cancels) and prints the name the dialog proposed; the dialogs
// after it are cancelled.
void answer_next_file_dialog(const std::string& line) {
    std::string answer;
    std::vector<tarnix::app::FileAnswerStep> steps;
    std::string error;
    if (!tarnix::app::parse_file_answer(line, &answer, &steps, &error)) {
        std::cerr << "tarnix: " << error << "\n";
        return;
    }
    auto used = std::make_shared<bool>(false);
    // A chooser of several files takes every path of "A | B | C"; another takes the whole text.
    std::vector<std::wstring> several;
    for (std::size_t from = 0; from <= answer.size();) {
        std::size_t bar = answer.find('|', from);
        bar = bar == std::string::npos ? answer.size() : bar;
        std::string part = answer.substr(from, bar - from);
        part.erase(0, part.find_first_not_of(' '));
        part.erase(part.find_last_not_of(' ') + 1);
        if (!part.empty()) {
            several.push_back(script_path(part).GetPath());
        }
        from = bar + 1;
    }
    const std::wstring chosen = script_path(answer).GetPath();
    const bool cancel = answer == "cancel" || answer.empty();
    tarnix::platform::backend().set_file_responder(
        [used, chosen, several, cancel, steps](const tarnix::platform::FileDialogRequest& q,
                                               tarnix::platform::FileDialogAnswer& a) {
            if (*used) {
                return false;
            }
            *used = true;
            std::cout << "tarnix: file dialog proposed "
                      << CQB_WString(q.file_name.c_str()).ToUtf8StdString() << "\n";
            tarnix::app::run_file_answer_steps(
                q, steps, [](const std::string& file) { return script_path(file).GetPath(); },
                [](HWND pane, const std::string& path) { return save_png(pane, path); });
            if (cancel) {
                return false;
            }
            if (q.multiple && !several.empty()) {
                a.paths.insert(a.paths.end(), several.begin(), several.end());
            } else {
                a.paths.push_back(chosen);
            }
            return true;
        });
}

// The scripted user of the next print dialog: it chooses `queue` and ticks the boxes whose names
// `boxes` holds ("outlines", "marks", "selection"), clearing the others.
void answer_next_print_dialog(const std::string& queue, const std::string& boxes) {
    auto* headless = dynamic_cast<tarnix::platform::HeadlessBackend*>(&tarnix::platform::backend());
    if (!headless) {
        std::cerr << "tarnix: print needs --headless\n";
        return;
    }
    auto used = std::make_shared<bool>(false);
    const std::wstring chosen = CQB_WString::FromUtf8(queue.c_str()).c_str();
    using Request = tarnix::platform::PrintDialogRequest;
    using Answer = tarnix::platform::PrintDialogAnswer;
    headless->set_print_responder([used, chosen, boxes](const Request& q, Answer& a) {
        if (*used) {
            return false;
        }
        *used = true;
        const std::pair<int, const char*> items[] = {
            {CQB_VemoPrintDialog::kOutlinesOnlyBox, "outlines"},
            {CQB_VemoPrintDialog::kRegistrationMarksBox, "marks"},
            {CQB_VemoPrintDialog::kSelectionOnlyBox, "selection"}};
        for (const auto& [id, word] : items) {
            const bool tick = boxes.find(word) != std::string::npos;
            SendMessageW(GetDlgItem(q.custom_tab, id), BM_SETCHECK,
                         tick ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        // "file:PATH": the dialog's own "Print to File" printer, writing PATH.
        if (chosen.rfind(L"file:", 0) == 0) {
            a.printer = L"Print to File";
            a.to_file = true;
            a.file = chosen.substr(5);
        } else {
            a.printer = chosen;
        }
        return true;
    });
}

void file_import_export(Step& s) {
    const std::string path = s.rest();
    if (s.verb == "export") {
        export_page(path, s.main);
    } else if (s.verb == "import-pdf") {
        import_pdf(path, s.main);
    } else if (s.verb == "import-plt") {
        import_plot_file(path, s.main);
    } else {
        import_dxf(path, s.main);
    }
}

void file_answer(Step& s) {
    answer_next_file_dialog(s.rest());
}

void file_print(Step& s) {
    // Waits until the document is handed over and reports the job.
    std::string queue;
    s.line >> queue;
    const std::string boxes = s.rest();
    CQB_VemoWorkspaceDialog* window = main_dialog(s.main);
    if (!window) {
        std::cerr << "tarnix: print: the main window has no workspace\n";
        return;
    }
    answer_next_print_dialog(queue, boxes);
    SendMessageW(s.main, WM_COMMAND, tarnix::cmd::kFilePrint, 0);  // File > Print
    window->GetPrintJobHolder().Join();
    std::cout << "tarnix: printed flags " << window->GetLastPrintFlags() << " "
              << (window->GetLastPrintWasRaster() ? "raster" : "vector") << " title "
              << CQB_WString(window->GetLastPrintTitle().c_str()).ToUtf8StdString() << "\n";
}

void file_fcm_batch(Step& s) {
    std::string in;
    std::string out;
    std::string keep;
    s.line >> in >> out >> keep;
    if (in.empty() || out.empty() || (!keep.empty() && keep != "keep")) {
        std::cerr << "tarnix: fcm-batch needs IN-FOLDER OUT-FOLDER [keep]\n";
        return;
    }
    const CQB_FilePath in_folder = script_path(in);
    const CQB_FilePath out_folder = script_path(out);
    std::error_code made;
    std::filesystem::create_directories(out_folder.GetPathUtf8(), made);
    CQB_VemoBatchFcmConverter converter(out_folder, in_folder, keep == "keep");
    int written = 0;
    int skipped = 0;
    converter.ConvertFolder(in_folder, keep == "keep", written, skipped);
    std::cout << "fcm-batch: " << written << " written, " << skipped << " skipped\n";
}

const VerbTable kFileVerbs{
    "Files",
    "",
    {{"import-dxf", "import-dxf PATH", file_import_export,
      "a DXF drawing imported onto the current page; prints what came of it"},
     {"import-plt", "import-plt PATH", file_import_export,
      "a plot file imported onto the current page"},
     {"import-pdf", "import-pdf PATH", file_import_export,
      "the first page of a PDF file imported onto the current page, with the importer's report"},
     {"export", "export PATH", file_import_export,
      "the current page exported in the format its name ends with (.svg, .pdf, .plt, .hpgl, "
      ".gcode, .nc or .plyx2), with each format's own defaults"},
     {"file-answer", "file-answer PATH|cancel [show FILE | click ID | pane OUT.png]...",
      file_answer,
      "the scripted user of the next file dialog: it runs the steps inside the chooser (show "
      "selects a file, click presses a control of the preview pane, pane saves the pane's "
      "picture and prints its state), then chooses PATH (\"A | B | C\" for a chooser of several "
      "files; \"cancel\" cancels) and "
      "prints the name the dialog proposed; the dialogs after it are cancelled"},
     {"print", "print QUEUE [outlines] [marks] [selection]", file_print,
      "File > Print answered with QUEUE (\"file:PATH\": the dialog's Print to File) and the named "
      "boxes; waits until the document is handed over and reports the job (needs --headless)"},
     {"fcm-batch", "fcm-batch IN-FOLDER OUT-FOLDER [keep]", file_fcm_batch,
      "a folder's SVG files converted into FCM files as the batch dialog converts a dropped "
      "folder; keep takes its subfolders too and mirrors them in the output folder"}}};

}  // namespace

}  // namespace tarnix::app::script
