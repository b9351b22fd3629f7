// The File menu's Print Setup and Print: the print dialog, the registration-mark fit check, and
// the page drawn through the device printer (vectors) or rendered in bands (a raster image).
#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "core/draw/draw_context.h"
#include "core/system/printer.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/drivers/device_printer.h"
#include "cutting/marks/reg_marks_base.h"
#include "document/doc/cutter_queries.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "framework/dialogs/message_box.h"
#include "platform/gdi/gdi.h"
#include "platform/print/printer.h"
#include "ui/mainwindow/print_job.h"
#include "ui/mainwindow/workspace_dialog.h"

using namespace ::win;

namespace {

constexpr unsigned kPrintBusyString = 601;
constexpr std::uint32_t kRedrawAll = 1;

tarnix::cutting::PrintParameters read_parameters(HDC dc, std::uint32_t flags) {
    tarnix::cutting::PrintParameters p;
    p.dots_per_inch_x = GetDeviceCaps(dc, LOGPIXELSX);
    p.dots_per_inch_y = GetDeviceCaps(dc, LOGPIXELSY);
    p.physical_width = GetDeviceCaps(dc, PHYSICALWIDTH);
    p.physical_height = GetDeviceCaps(dc, PHYSICALHEIGHT);
    p.physical_offset_x = GetDeviceCaps(dc, PHYSICALOFFSETX);
    p.physical_offset_y = GetDeviceCaps(dc, PHYSICALOFFSETY);
    p.printable_width = GetDeviceCaps(dc, HORZRES);
    p.printable_height = GetDeviceCaps(dc, VERTRES);
    p.outline = (flags & tarnix::ui::kPrintFull) == 0;
    p.print_marks = (flags & tarnix::ui::kPrintRegMarks) != 0;
    p.selection_only = (flags & tarnix::ui::kPrintSelectionOnly) != 0;
    return p;
}

// The current model of the user's cutters, the one whose marks the device printer draws, takes
// the print's selection choice: the marks printed now frame what the cut after the print takes.
void apply_selection_only(bool on) {
    CQB_VemoCutter* cutter = GetUserCurrentCutter();
    CQB_VemoCutterSettings* model = cutter != nullptr ? cutter->GetModelSettings() : nullptr;
    if (model != nullptr) {
        model->cut_selection_only = on;
    }
}

// Whether every pixel of a white-cleared band is still white: such a band adds nothing to paper.
bool band_is_blank(cairo_surface_t* band, int height) {
    cairo_surface_flush(band);
    const unsigned char* bytes = cairo_image_surface_get_data(band);
    const int stride = cairo_image_surface_get_stride(band);
    const int width = cairo_image_surface_get_width(band);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(bytes + y * stride);
        if (!std::all_of(row, row + width, [](std::uint32_t px) { return px == 0xFFFFFFFFu; })) {
            return false;
        }
    }
    return true;
}

}  // namespace

void tarnix::ui::PrintRasterPage(CQB_VemoDocument& document, CQB_VemoPage& page,
                                 tarnix::cutting::PrintParameters p, HDC dc) {
    p.with_images = true;
    CQB_VemoDevicePrinter renderer;
    renderer.PreparePage(document, page, p);
    CQB_DrawContext paper;
    if (!paper.CreateSurface(1, 1, 3, dc) || paper.cr == nullptr) {
        return;
    }
    // One band surface serves every band, so the renderer's memory stays that of one band.
    CQB_DrawContext band;
    if (!band.CreateSurface(p.physical_width, tarnix::ui::kPrintBandRows, 1) ||
        band.cr == nullptr) {
        return;
    }
    tarnix::cutting::PrintParameters band_parameters = p;
    band_parameters.physical_offset_x = 0;
    const int rows = p.physical_height;
    for (int row = 0; row < rows; row += tarnix::ui::kPrintBandRows) {
        const int height = std::min(tarnix::ui::kPrintBandRows, rows - row);
        cairo_save(band.cr);
        cairo_set_source_rgb(band.cr, 1, 1, 1);
        cairo_paint(band.cr);
        cairo_restore(band.cr);
        band_parameters.physical_offset_y = row;
        renderer.DrawPreparedPage(band, document, band_parameters);
        // A failed or blank band is skipped: it adds nothing to white paper.
        if (cairo_status(band.cr) != CAIRO_STATUS_SUCCESS || band_is_blank(band.surface, height)) {
            continue;
        }
        cairo_save(paper.cr);
        cairo_set_operator(paper.cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(paper.cr, band.surface, -p.physical_offset_x,
                                 row - p.physical_offset_y);
        cairo_rectangle(paper.cr, -p.physical_offset_x, row - p.physical_offset_y, p.physical_width,
                        height);
        cairo_fill(paper.cr);
        cairo_restore(paper.cr);
    }
    band.Release();
    paper.Release();
    renderer.ReleasePreparedPage();
}

std::uint32_t CQB_VemoWorkspaceUI::GetPrintFlags(CQB_VemoDocument*,
                                                 const CQB_VemoPrintRequest& request) {
    std::uint32_t flags =
        request.outlines_only ? tarnix::ui::kPrintOutlinesOnly : tarnix::ui::kPrintFull;
    if (request.selection_only) {
        flags |= tarnix::ui::kPrintSelectionOnly;
    }
    if (request.registration_marks && GetActiveCutterSettings() != nullptr) {
        flags |= tarnix::ui::kPrintRegMarks;
    }
    return flags;
}

void CQB_VemoWorkspaceDialog::OnPrintSetupCommand() {
    if (CQB_Printer* printer = GetPrinter()) {
        printer->ShowPrintDialog(GetHwnd());
    }
    RedrawCanvas(kRedrawAll);
}

bool CQB_VemoWorkspaceDialog::OnPrintCommand(CQB_VemoDocument* document) {
    print_document_ = document != nullptr ? document : GetCurrentDocument();
    return PrintDocument(print_document_, 0);
}

bool CQB_VemoWorkspaceDialog::PrintDocument(CQB_VemoDocument* document, std::uint32_t flags) {
    CQB_VemoRegMarksBase* layout = GetActiveCutterSettings();
    const bool marks_start = layout != nullptr && layout->IsShown();
    if (print_job_.IsFinishing()) {
        ShowErrorBoxRes(HWND(), kErrorCaptionString, kPrintBusyString);
        return false;
    }
    CQB_VemoDocument* current = GetCurrentDocument();
    const int page_count = current != nullptr ? static_cast<int>(current->pages.size()) : 1;
    CQB_VemoPrintDialog dialog(GetPrinter());
    if (!dialog.Run(GetHwnd(), page_count, false, marks_start, false)) {
        // Confirmed, but the printer chosen is no queue of the print server (nor a file).
        if (PrintDlgExtendedError() == PDERR_PRINTERNOTFOUND) {
            ShowErrorBox(GetHwnd(), L"Error", L"The printer chosen was not found.");
        }
        return true;
    }
    std::unique_ptr<CQB_VemoPrintRequest> request = dialog.TakeRequest();
    flags |= GetPrintFlags(document, *request);
    CQB_VemoPage* page = CurrentPageOf(document);
    if (layout != nullptr && (flags & tarnix::ui::kPrintRegMarks) && page != nullptr) {
        layout->BuildMarks(*document, *page);
        const tarnix::ui::PrintRect r = tarnix::ui::printable_rect(request->dialog.hDC, *document);
        if (!layout->FitsInside(r.left, r.top, r.right, r.bottom)) {
            CQB_VemoRegMarksOutBoundsDialog warning;
            if (!warning.Run()) {
                ReleasePrintRequest(*request);
                return true;
            }
        }
    }
    RunPrintJob(std::move(request), flags);
    return true;
}

bool CQB_VemoWorkspaceDialog::RunPrintJob(std::unique_ptr<CQB_VemoPrintRequest> request,
                                          std::uint32_t flags) {
    if (!request) {
        return false;
    }
    CQB_VemoDocument* document =
        print_document_ != nullptr ? print_document_ : GetCurrentDocument();
    flags = tarnix::ui::flags_for_printer(tarnix::platform::devmode_name(request->dialog.hDevMode),
                                          flags);
    const HDC dc = request->dialog.hDC;
    const std::wstring title =
        document != nullptr ? tarnix::ui::print_document_name(*document) : L"Untitled";
    DOCINFOW info;
    info.lpszDocName = title.c_str();
    StartDocW(dc, &info);
    StartPage(dc);
    const tarnix::cutting::PrintParameters parameters = read_parameters(dc, flags);
    CQB_VemoPage* page = CurrentPageOf(document);
    last_print_raster_ = false;
    if (page != nullptr) {
        // A canvas design (a mat template picture) only prints as an image.
        if ((flags & tarnix::ui::kPrintRaster) || page->canvas_object != nullptr) {
            last_print_raster_ = true;
            apply_selection_only((flags & tarnix::ui::kPrintSelectionOnly) != 0);
            tarnix::ui::PrintRasterPage(*document, *page, parameters, dc);
        } else {
            CQB_VemoDevicePrinter printer;
            printer.BeginPrint(GetHwnd(), 0, nullptr, dc);
            printer.PrintDocument(*document, page, parameters, 0, dc);
        }
    }
    last_print_flags_ = flags;
    last_print_title_ = title;
    const std::wstring file = tarnix::platform::devnames_output(request->dialog.hDevNames);
    if ((request->dialog.Flags & PD_PRINTTOFILE) != 0 && !file.empty()) {
        // A file is written at once, so that a failure can be told.
        EndPage(dc);
        errno = 0;
        const bool written = EndDoc(dc) > 0;
        const int error = errno;
        ReleasePrintRequest(*request);
        if (!written) {
            ShowErrorBox(GetHwnd(), L"Error", L"The PDF could not be written to \"%s\"%s%s.",
                         file.c_str(), error != 0 ? L": " : L"",
                         error != 0 ? CQB_WString::FromUtf8(std::strerror(error)).c_str() : L"");
        }
        return written;
    }
    print_job_.Start(std::move(request));
    if (CQB_Printer* printer = GetPrinter()) {
        printer->UpdateProperties();
    }
    return true;
}
