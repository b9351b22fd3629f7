// Importing foreign files and placing pictures on the worker, and the imports the main window
// routes by extension.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/fills/image_object.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "formats/design/design_file.h"
#include "formats/foreign/dxf/dxf_importer.h"
#include "formats/foreign/embroidery/embroidery_importer.h"
#include "formats/foreign/fcm/fcm_importer.h"
#include "formats/foreign/gsd/gsd_importer.h"
#include "formats/foreign/hpgl/plt_importer.h"
#include "formats/foreign/mtc/mtc_importer.h"
#include "formats/foreign/object_importer.h"
#include "formats/foreign/postscript/ps_importer.h"
#include "formats/foreign/wpc/wpc_importer.h"
#include "formats/pdf/pdf_importer.h"
#include "formats/svg/svg_importer.h"
#include "framework/dialogs/file_dialog.h"
#include "framework/dialogs/message_box.h"
#include "framework/dialogs/progress_window.h"
#include "framework/dialogs/worker_thread.h"
#include "resources/common_strings.h"
#include "ui/dialogs/import_dialogs.h"
#include "ui/mainwindow/command_steps.h"
#include "ui/mainwindow/open_by_extension.h"
#include "ui/mainwindow/workspace_ui.h"

namespace {

using tarnix::ui::current_page;

using tarnix::resources::kErrorCaption;
// Bit of the import flags that keeps the result where the file put it.
constexpr std::uint32_t kImportKeepPosition = 8;

// What the worker hands the completion. The SVG and MTC readers live on while their result
// does, so their line styles are registered on the UI thread; so are an SVG's canvas margins,
// which belong to the page.
struct ImportResult {
    std::unique_ptr<CQB_FilePath> path;
    std::unique_ptr<CQB_VemoObjectImporter> svg_reader;
    std::unique_ptr<CQB_VemoObjectImporter> mtc_reader;
    std::unique_ptr<CQB_VemoObject> object;
    // The reader's reason when it gave nothing.
    std::string failure;
    // What the reader left out of what it gave, told once it is placed.
    std::string notice;
    bool has_canvas = false;
    double canvas_margins[4] = {};
};

// How far the drawing lies inside the canvas it was drawn on, in inches: left, top, right,
// bottom. False when the reader gave no canvas.
bool canvas_margins_of(const CQB_VemoObjectImporterSvg& reader, CQB_VemoObject& drawing,
                       double out[4]) {
    double canvas[4];
    if (!reader.GetCanvasRect(canvas)) {
        return false;
    }
    drawing.UpdateBoundsFromChildren();
    const auto& box = drawing.GetBounds();
    const double k = kInternalUnitsPerInch;
    out[0] = (box.x1 - canvas[0]) / k;
    out[1] = (box.y1 - canvas[1]) / k;
    out[2] = (canvas[2] - box.x2) / k;
    out[3] = (canvas[3] - box.y2) / k;
    return true;
}

// An SVG import tells the page whether it came with a canvas, and its margins when it did.
void record_canvas_margins(CQB_VemoPage* page, const ImportResult& result) {
    if (page == nullptr) {
        return;
    }
    page->canvas_flag = result.has_canvas ? 1 : 0;
    if (result.has_canvas) {
        std::copy(std::begin(result.canvas_margins), std::end(result.canvas_margins),
                  page->canvas_margins);
    }
}

ImportResult* result_of(CQB_DialogWorkerThreadParams* params) {
    return static_cast<ImportResult*>(params->user_pointer2);
}

}  // namespace

std::unique_ptr<CQB_VemoObjectImporter> CQB_VemoWorkspaceUI::MakeImporter(
    ImportReader reader, const CQB_WString& filter) {
    switch (reader) {
        case ImportReader::kEmbroidery:
            return tarnix::formats::make_embroidery_importer(filter.c_str());
        case ImportReader::kPostScript:
            return std::make_unique<CQB_VemoObjectImporterPs>();
        case ImportReader::kPdf:
            return std::make_unique<CQB_VemoObjectImporterPdf>();
        case ImportReader::kDxf:
            return std::make_unique<CQB_VemoObjectImporterDxf>();
        case ImportReader::kSvg:
            return std::make_unique<CQB_VemoObjectImporterSvg>();
        case ImportReader::kPlt:
            return std::make_unique<CQB_VemoObjectImporterPlt>();
        case ImportReader::kMtc:
            return std::make_unique<CQB_VemoObjectImporterMtc>();
        case ImportReader::kFcm:
            return std::make_unique<CQB_VemoObjectImporterFcm>();
        case ImportReader::kGsd:
            return std::make_unique<CQB_VemoObjectImporterGsd>();
        case ImportReader::kWpc:
            return std::make_unique<CQB_VemoObjectImporterWpc>();
        default:
            return nullptr;
    }
}

int CQB_VemoWorkspaceUI::ImportSvgFile(const CQB_FilePath& path, std::uint32_t import_flags) {
    CQB_VemoDataList* documents = GetDataList();
    if (documents != nullptr && documents->GetCurrentDocument() == nullptr) {
        // A new design needs a page to take the import and a name to show.
        if (documents->AddDocument(MakeNewDocument(), CQB_VemoDataList::kAddUntitledName)) {
            ActivateCurrentDocument(1);
        }
    }
    if (current_page(*this) != nullptr) {
        ImportFileOnWorker(path, CQB_WString(L"*.svg"), import_flags);
    }
    return 0;
}

CQB_VemoObject* CQB_VemoWorkspaceUI::ImportDesignFile(const CQB_FilePath& path) {
    CQB_VemoDigiFile file;
    if (!file.Open(path)) {
        return nullptr;
    }
    std::unique_ptr<CQB_VemoObject> design = file.LoadObjects(path);
    if (design == nullptr) {
        return nullptr;
    }
    if (file.GetContents().parts.size() > 1) {
        // Each part comes in as an object of its own; the emptied group goes.
        if (!AddPartsToPage(*design)) {
            return nullptr;
        }
        CQB_VemoPage* page = current_page(*this);
        return page != nullptr && !page->selection.objects.empty() ? page->selection.objects.front()
                                                                   : nullptr;
    }
    if (!AddObjectToPage(design.get(), 0x40, 0, 0)) {
        return nullptr;
    }
    // The page owns it now.
    return design.release();
}

void CQB_VemoWorkspaceUI::PlaceDesignFile(const CQB_FilePath& path) {
    if (ImportDesignFile(path) == nullptr) {
        ShowErrorBoxRes(GetWindowHandle(), kErrorCaption, kImportFailedString);
    }
}

int CQB_VemoWorkspaceUI::ImportPdfFile(const CQB_FilePath& path) {
    if (current_page(*this) == nullptr) {
        return 0;
    }
    const int pages = CountPdfPages(path);
    if (pages < 2) {
        ImportFileOnWorker(path, CQB_WString(L"*.pdf"), 0);
    } else {
        ChooseImportPage(path, pages, CQB_WString(L"*.pdf"));
    }
    return 0;
}

int CQB_VemoWorkspaceUI::ImportMtcFile(const CQB_FilePath& path) {
    if (current_page(*this) == nullptr) {
        return 0;
    }
    CQB_VemoObjectImporterMtc counter;
    const int pages = counter.GetPageCount(path);
    if (pages < 2) {
        ImportFileOnWorker(path, CQB_WString(L"*.mtc"), 0);
    } else {
        ChooseImportPage(path, pages, CQB_WString(L"*.mtc"));
    }
    return 0;
}

int CQB_VemoWorkspaceUI::ImportDxfFile(const CQB_FilePath& path) {
    // Without a page the dialog's import could only end in the error box.
    if (current_page(*this) == nullptr) {
        return 0;
    }
    CQB_VemoImportDxfDialog dialog(this, path);
    dialog.Run(GetWindowHandle());
    return 0;
}

int CQB_VemoWorkspaceUI::CountPdfPages(const CQB_FilePath& path) {
    CQB_VemoObjectImporterPdf reader;
    return reader.CountPages(path);
}

void CQB_VemoWorkspaceUI::ChooseImportPage(const CQB_FilePath& path, int pages,
                                           const CQB_WString& filter) {
    if (filter.Equals(L"*.mtc", true)) {
        CQB_VemoImportMtcDialog dialog(this, path, pages);
        dialog.Run(GetWindowHandle());
    } else {
        CQB_VemoImportPdfDialog dialog(this, path, pages);
        dialog.Run(GetWindowHandle());
    }
}

bool CQB_VemoWorkspaceUI::ImportFileOnWorker(const CQB_FilePath& path, const CQB_WString& filter,
                                             std::uint32_t import_flags) {
    if (current_page(*this) == nullptr) {
        return false;
    }
    CQB_DialogWorkerThreadParams& params = work_params_[1];
    params.Reset();
    params.progress = CQB_ProgressHUD::Over(GetWindowHandle());
    params.user_value1 = kWorkerImport;
    params.dialog = this;
    params.user_text1 = filter;
    params.user_value3 = import_flags;
    auto result = std::make_unique<ImportResult>();
    result->path = std::make_unique<CQB_FilePath>(path);
    // The completion takes the record back and frees it.
    params.user_pointer2 = result.release();
    RunWorkerThread(&params);
    return true;
}

int CQB_VemoWorkspaceUI::PlaceFileOnWorker(const CQB_FilePath& path) {
    // With no page the picture could only end in the error box.
    if (current_page(*this) == nullptr) {
        return 0;
    }
    CQB_DialogWorkerThreadParams& params = work_params_[1];
    params.Reset();
    params.progress = CQB_ProgressHUD::Over(GetWindowHandle());
    params.user_value1 = kWorkerPlaceImage;
    params.dialog = this;
    auto result = std::make_unique<ImportResult>();
    result->path = std::make_unique<CQB_FilePath>(path);
    params.user_pointer2 = result.release();
    RunWorkerThread(&params);
    return 0;
}

void CQB_VemoWorkspaceUI::ImportFileWork(CQB_DialogWorkerThreadParams* params) {
    ImportResult* result = params ? result_of(params) : nullptr;
    if (result == nullptr || !result->path) {
        return;
    }
    const CQB_FilePath path = *result->path;
    result->path.reset();
    const auto flags = static_cast<std::uint32_t>(params->user_value3);
    const CQB_WString& filter = params->user_text1;
    const tarnix::ui::OpenRow* row = tarnix::ui::worker_row(filter);
    if (row == nullptr) {
        return;
    }
    std::unique_ptr<CQB_VemoObjectImporter> reader = MakeImporter(row->reader, filter);
    std::unique_ptr<CQB_VemoObject> object;
    switch (row->reader) {
        case ImportReader::kPdf:
            if (reader) {
                object = reader->ImportPage(path, static_cast<int>(flags), flags);
            }
            break;
        case ImportReader::kMtc: {
            if (auto* mtc = dynamic_cast<CQB_VemoObjectImporterMtc*>(reader.get())) {
                mtc->SetRegisterLineStylesLater(true);
            }
            if (reader) {
                object = reader->ImportPage(path, static_cast<int>(flags), flags);
            }
            // A file without pages reads as an empty group: there is nothing to place.
            if (object && object->children.empty()) {
                object.reset();
            }
            if (!object && reader) {
                result->failure = reader->GetFailureText();
            }
            result->mtc_reader = std::move(reader);
            break;
        }
        case ImportReader::kPostScript: {
            bool try_pdf = true;
            if (reader) {
                object = reader->ImportFile(path, flags);
                if (auto* ps = dynamic_cast<CQB_VemoObjectImporterPs*>(reader.get());
                    object && ps) {
                    result->notice = ps->GetNotice();
                }
                // An EPS file goes on to the PDF reader only when the reader says it holds PDF.
                try_pdf = filter.Equals(L"*.ai", true) ||
                          reader->GetErrorCode() == kPostScriptTryPdf;
            } else {
                try_pdf = filter.Equals(L"*.ai", true);
            }
            if (!object && try_pdf) {
                if (auto pdf = MakeImporter(ImportReader::kPdf, CQB_WString(L"*.pdf"))) {
                    object = pdf->ImportPage(path, 0, flags);
                    reader = std::move(pdf);
                }
            }
            break;
        }
        case ImportReader::kSvg: {
            auto* svg = dynamic_cast<CQB_VemoObjectImporterSvg*>(reader.get());
            if (svg != nullptr) {
                svg->SetRegisterLineStylesLater(true);
            }
            if (reader) {
                object = reader->ImportFile(path, flags);
            }
            if (object && svg != nullptr) {
                result->has_canvas = canvas_margins_of(*svg, *object, result->canvas_margins);
            }
            if (!object && reader) {
                result->failure = reader->GetFailureText();
            }
            result->svg_reader = std::move(reader);
            break;
        }
        default:
            if (reader) {
                object = reader->ImportFile(path, flags);
            }
            break;
    }
    if (!object && reader) {
        result->failure = reader->GetFailureText();
    }
    result->object = std::move(object);
}

void CQB_VemoWorkspaceUI::PlaceImageWork(CQB_DialogWorkerThreadParams* params) {
    ImportResult* result = params ? result_of(params) : nullptr;
    if (result == nullptr || !result->path) {
        return;
    }
    const CQB_FilePath path = *result->path;
    result->path.reset();
    auto image = std::make_unique<CQB_VemoObjectImage>();
    if (image->LoadFromFile(path, nullptr)) {
        result->object = std::move(image);
    }
}

void CQB_VemoWorkspaceUI::ImportFileDone(CQB_DialogWorkerThreadParams* params) {
    if (params == nullptr) {
        return;
    }
    std::unique_ptr<ImportResult> result(result_of(params));
    params->user_pointer2 = nullptr;
    bool placed = false;
    // A reader that threw may have left a part-built tree; none of it goes on the page.
    if (result && result->object && !params->threw) {
        if (auto* svg = dynamic_cast<CQB_VemoObjectImporterSvg*>(result->svg_reader.get())) {
            svg->RegisterLineStyles();
        }
        if (auto* mtc = dynamic_cast<CQB_VemoObjectImporterMtc*>(result->mtc_reader.get())) {
            mtc->RegisterLineStyles();
        }
        const std::uint32_t placement =
            (params->user_value1 == kWorkerImport && (params->user_value3 & kImportKeepPosition))
                ? 0
                : 0x40;
        placed = AddObjectToPage(result->object.get(), placement, 0, 0);
        if (placed) {
            // The page owns it now.
            (void)result->object.release();
            if (result->svg_reader) {
                record_canvas_margins(current_page(*this), *result);
            }
        }
    }
    if (placed) {
        if (!result->notice.empty()) {
            ShowErrorBox(GetWindowHandle(), CQB_WString(kErrorCaption).c_str(), L"%ls",
                         CQB_WString::FromUtf8(result->notice.c_str()).c_str());
        }
        return;
    }
    // A reader that says why it gave nothing is heard; the rest get the general message.
    if (result && !result->object && !params->threw && !result->failure.empty()) {
        ShowErrorBox(GetWindowHandle(), CQB_WString(kErrorCaption).c_str(), L"%ls",
                     CQB_WString::FromUtf8(result->failure.c_str()).c_str());
        return;
    }
    ShowErrorBoxRes(GetWindowHandle(), kErrorCaption, kImportFailedString);
}

void CQB_VemoWorkspaceUI::PlaceImageDone(CQB_DialogWorkerThreadParams* params) {
    ImportFileDone(params);
}
