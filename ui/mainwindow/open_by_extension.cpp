// The open-by-extension table and the one place that acts on its rows.
#include "ui/mainwindow/open_by_extension.h"

#include <algorithm>
#include <iterator>

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "platform/sys/text_case.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::ui {

namespace {

using OpenReader = CQB_VemoDialogHost::ImportReader;
using OA = OpenAction;

constexpr std::uint8_t kRowImport = kOpenByImport;
constexpr std::uint8_t kRowDrop = kOpenByDrop;
constexpr std::uint8_t kRowLine = kOpenByCommandLine;
constexpr std::uint8_t kRowInto = kOpenIntoDocument;
constexpr std::uint8_t kRowImportOrDrop = kRowImport | kRowDrop;

// Flags of OpenProjectRequest for a dropped project: a design of its own.
constexpr std::uint32_t kDroppedProject = 4;

// The "tx" projects are not imported (they open through Open Project); "tx6" is not opened from
// the command line on purpose.
constexpr OpenRow kOpenRows[] = {
    {L"plyx", OA::kProject, nullptr, OpenReader::kSvg, kRowImport | kRowLine},
    {L"plyx2", OA::kProject, nullptr, OpenReader::kSvg, kRowImportOrDrop | kRowLine},
    {L"plyx3", OA::kProject, nullptr, OpenReader::kSvg, kRowImportOrDrop | kRowLine},
    {L"plyx4", OA::kProject, nullptr, OpenReader::kSvg, kRowImportOrDrop | kRowLine},
    {L"plyx5", OA::kProject, nullptr, OpenReader::kSvg, kRowImportOrDrop | kRowLine | kRowInto},
    {L"plyx6", OA::kProject, nullptr, OpenReader::kSvg, kRowImportOrDrop | kRowLine | kRowInto},
    {L"tx4", OA::kProject, nullptr, OpenReader::kSvg, kRowDrop | kRowLine},
    {L"tx5", OA::kProject, nullptr, OpenReader::kSvg, kRowDrop | kRowLine},
    {L"pdf", OA::kPdf, L"*.pdf", OpenReader::kPdf, kRowImportOrDrop},
    {L"svg", OA::kSvg, L"*.svg", OpenReader::kSvg, kRowImportOrDrop | kRowInto},
    // Read as an SVG file through the "*.svg" pattern.
    {L"svgz", OA::kSvg, nullptr, OpenReader::kSvg, kRowImportOrDrop},
    // Often a PDF file inside: its pattern sends it on to the PDF reader.
    {L"ai", OA::kWorker, L"*.ai", OpenReader::kPostScript, kRowImportOrDrop},
    {L"eps", OA::kWorker, L"*.eps", OpenReader::kPostScript, kRowImportOrDrop},
    {L"dxf", OA::kDxf, L"*.dxf", OpenReader::kDxf, kRowImportOrDrop},
    // No DWG reader exists here: the DXF reader refuses the file by its extension with the way
    // out, before reading a byte. The worker takes it, so no DXF options window comes first.
    {L"dwg", OA::kWorker, L"*.dwg", OpenReader::kDxf, kRowImportOrDrop},
    {L"plt", OA::kPlot, L"*.plt", OpenReader::kPlt, kRowImportOrDrop},
    {L"fcm", OA::kWorker, L"*.fcm", OpenReader::kFcm, kRowImportOrDrop},
    {L"gsd", OA::kWorker, L"*.gsd", OpenReader::kGsd, kRowImportOrDrop},
    {L"wpc", OA::kWorker, L"*.wpc", OpenReader::kWpc, kRowImportOrDrop},
    {L"mtc", OA::kMtc, L"*.mtc", OpenReader::kMtc, kRowImportOrDrop},
    {L"pes", OA::kWorker, L"*.pes", OpenReader::kEmbroidery, kRowImportOrDrop},
    {L"pec", OA::kWorker, L"*.pes", OpenReader::kEmbroidery, kRowImportOrDrop},
    {L"jef", OA::kWorker, L"*.jef", OpenReader::kEmbroidery, kRowImportOrDrop},
    {L"dst", OA::kWorker, L"*.dst", OpenReader::kEmbroidery, kRowImportOrDrop},
    {L"exp", OA::kWorker, L"*.exp", OpenReader::kEmbroidery, kRowImportOrDrop},
    {L"sew", OA::kWorker, L"*.sew", OpenReader::kEmbroidery, kRowImportOrDrop},
    {L"vip", OA::kWorker, L"*.vip", OpenReader::kEmbroidery, kRowImportOrDrop},
    {L"hus", OA::kWorker, L"*.hus", OpenReader::kEmbroidery, kRowImportOrDrop},
    {L"xxx", OA::kWorker, L"*.xxx", OpenReader::kEmbroidery, kRowImportOrDrop},
    {L"png", OA::kTracedPng, nullptr, OpenReader::kSvg, kRowImportOrDrop},
    {L"bmp", OA::kImage, nullptr, OpenReader::kSvg, kRowImportOrDrop},
    {L"gif", OA::kImage, nullptr, OpenReader::kSvg, kRowImportOrDrop},
    {L"jpg", OA::kImage, nullptr, OpenReader::kSvg, kRowImportOrDrop},
    {L"jpeg", OA::kImage, nullptr, OpenReader::kSvg, kRowImportOrDrop},
    {L"tif", OA::kImage, nullptr, OpenReader::kSvg, kRowImportOrDrop},
    {L"tiff", OA::kImage, nullptr, OpenReader::kSvg, kRowImportOrDrop},
    {L"vemo", OA::kDesign, nullptr, OpenReader::kSvg, kRowImportOrDrop},
    {L"vemo2", OA::kDesign, nullptr, OpenReader::kSvg, kRowDrop},
    {L"mds", OA::kNothing, nullptr, OpenReader::kSvg, kRowImport},
    {L"zip", OA::kArchive, nullptr, OpenReader::kSvg, kRowDrop},
    // Opened, imported, dropped or named on the command line alike.
    {L"vemoorder", OA::kOrder, nullptr, OpenReader::kSvg, kRowImportOrDrop | kRowLine},
    {L"vemoorder2", OA::kOrder2, nullptr, OpenReader::kSvg, kRowImportOrDrop | kRowLine},
};

}  // namespace

const OpenRow* open_row(const std::wstring& extension, OpenRoute route) {
    const std::wstring wanted = tarnix::platform::lower_ascii(extension);
    for (const OpenRow& row : kOpenRows) {
        if ((row.routes & route) != 0 && wanted == row.extension) {
            return &row;
        }
    }
    return nullptr;
}

bool any_row_takes(const std::wstring& extension) {
    const std::wstring wanted = tarnix::platform::lower_ascii(extension);
    return std::any_of(std::begin(kOpenRows), std::end(kOpenRows),
                       [&wanted](const OpenRow& row) { return wanted == row.extension; });
}

bool open_order_file(CQB_VemoWorkspaceUI& workspace, const CQB_FilePath& path) {
    const OpenRow* row = open_row(path.GetExtension(), kOpenByImport);
    if (row == nullptr || (row->action != OA::kOrder && row->action != OA::kOrder2)) {
        return false;
    }
    return open_by_row(workspace, *row, path, kOpenByImport);
}

const OpenRow* worker_row(const CQB_WString& filter) {
    for (const OpenRow& row : kOpenRows) {
        if (row.filter != nullptr && filter.Equals(row.filter, true)) {
            return &row;
        }
    }
    return nullptr;
}

bool open_by_row(CQB_VemoWorkspaceUI& workspace, const OpenRow& row, const CQB_FilePath& path,
                 OpenRoute route) {
    switch (row.action) {
        case OA::kProject:
            if (route == kOpenByImport) {
                workspace.OpenProjectByPath(path, true);
            } else {
                workspace.OpenProjectRequest(path, kDroppedProject);
            }
            return true;
        case OA::kPdf:
            workspace.ImportPdfFile(path);
            return true;
        case OA::kWorker:
            workspace.ImportFileOnWorker(path, CQB_WString(row.filter), 0);
            return true;
        case OA::kSvg:
            workspace.ImportSvgFile(path, 0);
            return true;
        case OA::kTracedPng:
            workspace.OpenTracedPng(path, true);
            return true;
        case OA::kDesign:
            workspace.PlaceDesignFile(path);
            return true;
        case OA::kPlot:
            workspace.ImportPlotFile(path);
            return true;
        case OA::kDxf:
            workspace.ImportDxfFile(path);
            return true;
        case OA::kImage:
            workspace.ImportImageFile(path);
            return true;
        case OA::kMtc:
            workspace.ImportMtcFile(path);
            return true;
        case OA::kArchive:
            workspace.ImportDesignArchive(path);
            return true;
        case OA::kOrder:
            workspace.OpenOrderFile(0, path);
            return true;
        case OA::kOrder2:
            workspace.OpenOrderFile(1, path);
            return true;
        case OA::kNothing:
            return false;
    }
    return false;
}

}  // namespace tarnix::ui
