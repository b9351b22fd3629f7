// Printing a page for print and cut: the print request with its three option boxes, the print
// dialog that asks for them, the marks warning, the print-job holder and its finishing thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "cutting/drivers/device_printer.h"
#include "framework/dialogs/dialog.h"
#include "platform/print/printer.h"

class CQB_Printer;
class CQB_VemoDocument;
class CQB_VemoPage;

// The print dialog's record and the three boxes read from it on OK.
struct CQB_VemoPrintRequest {
    ::win::PRINTDLGW dialog;
    std::uint8_t outlines_only = 0;
    std::uint8_t registration_marks = 0;
    std::uint8_t selection_only = 0;
};

// Deletes the request's DC and frees its device blocks.
void ReleasePrintRequest(CQB_VemoPrintRequest& request);

// The print dialog for a document: pages 1 to its page count, one copy, the printer object's
// device mode and names, print-to-file hidden, a device context returned, and the three boxes
// of print and cut in the dialog's custom tab.
class CQB_VemoPrintDialog {
public:
    static constexpr int kOutlinesOnlyBox = 8888;
    static constexpr int kRegistrationMarksBox = 8889;
    static constexpr int kSelectionOnlyBox = 8890;
    static constexpr int kBoxSpacing = 24;
    static constexpr int kExtraHeight = 80;

    explicit CQB_VemoPrintDialog(CQB_Printer* printer) : printer_(printer) {}

    // False on cancel. On OK the printer object keeps the chosen device mode and names.
    bool Run(::win::HWND owner, int page_count, bool outlines_only, bool registration_marks,
             bool selection_only);
    // The confirmed request; null before a confirmed Run.
    std::unique_ptr<CQB_VemoPrintRequest> TakeRequest() { return std::move(request_); }

private:
    CQB_Printer* printer_;
    std::unique_ptr<CQB_VemoPrintRequest> request_;
};

// "Can't Print Registration Marks": "Print" (IDOK) goes on, anything else stops.
class CQB_VemoRegMarksOutBoundsDialog : public CQB_Dialog {
public:
    static constexpr int kDialogId = 564;
    static constexpr int kDialogNumber = 2940;

    // True when "Print" was chosen.
    bool Run();
    bool OnCommand(int command_id, ::win::MSG* msg) override;
};

namespace tarnix::ui {

// Print flags.
inline constexpr std::uint32_t kPrintOutlinesOnly = 1;
inline constexpr std::uint32_t kPrintFull = 2;
inline constexpr std::uint32_t kPrintRegMarks = 8;
inline constexpr std::uint32_t kPrintSelectionOnly = 16;
inline constexpr std::uint32_t kPrintRaster = 0x400;
// Rows the raster path renders and copies at a time.
inline constexpr int kPrintBandRows = 50;
inline constexpr std::size_t kMaxPrintDocumentName = 64;

struct PrintRect {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// Engravers print vectors; PDF and file writers print a raster image; other printers keep the
// flags (letter case ignored).
std::uint32_t flags_for_printer(const std::wstring& device_name, std::uint32_t flags);
// The project's file name without extension, at most 64 characters; "Untitled" when empty.
std::wstring print_document_name(const CQB_VemoDocument& document);
// The printer DC's printable area in inches, turned into mat coordinates for a landscape
// document.
PrintRect printable_rect(::win::HDC dc, const CQB_VemoDocument& document);

// The raster path: the sheet rendered at the printer's resolution a band of rows at a time,
// each band copied 1:1 to the printer DC at (-offset x, row - offset y); blank bands are left out.
void PrintRasterPage(CQB_VemoDocument& document, CQB_VemoPage& page,
                     tarnix::cutting::PrintParameters parameters, ::win::HDC dc);

// The request being finished and the thread that finishes it. The UI thread asks and starts;
// the thread ends the printed document and empties the holder.
class PrintJobHolder {
public:
    static constexpr std::chrono::seconds kJoinLimit{30};

    PrintJobHolder();
    ~PrintJobHolder();
    PrintJobHolder(const PrintJobHolder&) = delete;
    PrintJobHolder& operator=(const PrintJobHolder&) = delete;

    // True while a request is being handed to the spooler.
    bool IsFinishing() const;
    // Joins an ended thread, then finishes `request` on a new one.
    void Start(std::unique_ptr<CQB_VemoPrintRequest> request);
    // Waits for the finishing thread up to `limit`; past it the job is abandoned (the thread
    // detached, its state kept alive by itself) and logged. False when abandoned.
    bool Join(std::chrono::milliseconds limit = kJoinLimit);

    // Tests hold a job in the finishing state: run by the thread before it ends the document.
    using FinishGate = std::function<void()>;
    static void SetFinishGate(FinishGate gate);

    struct State;

private:
    std::shared_ptr<State> state_;
    std::thread thread_;
};

// The finishing thread's procedure: EndPage, EndDoc, the DC and device blocks released, the
// request deleted and the holder emptied.
void PrintJobFinishThread(std::shared_ptr<PrintJobHolder::State> state);

}  // namespace tarnix::ui
