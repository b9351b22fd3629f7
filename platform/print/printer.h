// Page printers on the print server: the print dialog, device-mode records, printer device
// contexts that draw each page on a PDF surface and submit the document at EndDoc.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/global_memory.h"
#include "platform/win/win_types.h"

typedef struct _cairo_surface cairo_surface_t;

namespace win {

// The device-mode stand-in: the printer's name and the page and copies chosen. The name field
// holds a whole queue name (the system's record stops at 31 characters).
constexpr DWORD DM_ORIENTATION = 0x00000001;
constexpr DWORD DM_PAPERLENGTH = 0x00000004;
constexpr DWORD DM_PAPERWIDTH = 0x00000008;
constexpr DWORD DM_COPIES = 0x00000100;
constexpr short DMORIENT_PORTRAIT = 1;
constexpr short DMORIENT_LANDSCAPE = 2;
struct DEVMODEW {
    wchar_t dmDeviceName[128] = {};
    WORD dmSpecVersion = 0x0401;
    WORD dmDriverVersion = 0;
    WORD dmSize = sizeof(DEVMODEW);
    WORD dmDriverExtra = 0;
    DWORD dmFields = 0;
    short dmOrientation = DMORIENT_PORTRAIT;
    short dmPaperSize = 0;
    short dmPaperLength = 0;  // tenths of a millimetre
    short dmPaperWidth = 0;
    short dmScale = 100;
    short dmCopies = 1;
};

// Offsets in characters from the start of the record to the zero-ended texts after it.
struct DEVNAMES {
    WORD wDriverOffset = 0;
    WORD wDeviceOffset = 0;
    WORD wOutputOffset = 0;
    WORD wDefault = 0;
};

using LPPRINTHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
struct PRINTDLGW {
    DWORD lStructSize = sizeof(PRINTDLGW);
    HWND hwndOwner;
    HGLOBAL hDevMode;
    HGLOBAL hDevNames;
    HDC hDC;
    DWORD Flags = 0;
    WORD nFromPage = 0;
    WORD nToPage = 0;
    WORD nMinPage = 0;
    WORD nMaxPage = 0;
    WORD nCopies = 1;
    HINSTANCE hInstance;
    LPARAM lCustData = 0;
    LPPRINTHOOKPROC lpfnPrintHook = nullptr;
    LPPRINTHOOKPROC lpfnSetupHook = nullptr;
    LPCWSTR lpPrintTemplateName = nullptr;
    LPCWSTR lpSetupTemplateName = nullptr;
};
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_PRINTTOFILE = 0x00000020;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
constexpr DWORD PD_ENABLEPRINTHOOK = 0x00001000;
constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;
constexpr DWORD PDERR_NODEFAULTPRN = 0x1008;
constexpr DWORD PDERR_PRINTERNOTFOUND = 0x100B;

// TRUE when confirmed: new device-mode and device-names blocks (the ones given are freed), the
// copies, and with PD_RETURNDC a printer DC. The hook gets WM_INITDIALOG with its window (the
// dialog's custom tab), WM_COMMAND IDOK when the user confirms, and WM_DESTROY.
BOOL PrintDlgW(PRINTDLGW* request);
// The extended error of the last PrintDlgW on this thread (0 after a cancel).
DWORD PrintDlgExtendedError();

constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_INVALID_PRINTER_NAME = 1801;

struct PrinterTag;
using HPRINTER = Handle<PrinterTag>;
struct PRINTER_DEFAULTSW {
    LPCWSTR pDatatype = nullptr;
    DEVMODEW* pDevMode = nullptr;
    DWORD DesiredAccess = 0;
};
constexpr DWORD PRINTER_ACCESS_USE = 0x00000008;
constexpr DWORD DM_IN_BUFFER = 8;
constexpr DWORD DM_OUT_BUFFER = 2;

// The default queue's name; FALSE with ERROR_FILE_NOT_FOUND when there is none, or with
// ERROR_INSUFFICIENT_BUFFER and the needed size (terminator included) in *size.
BOOL GetDefaultPrinterW(LPWSTR buffer, DWORD* size);
BOOL OpenPrinterW(LPCWSTR name, HPRINTER* printer, const PRINTER_DEFAULTSW* defaults);
BOOL ClosePrinter(HPRINTER printer);
// Mode 0: the record's size. DM_OUT_BUFFER: fills `out` from the queue's defaults, merged with
// `in` under DM_IN_BUFFER; IDOK (1), or a negative value on failure.
LONG DocumentPropertiesW(HWND owner, HPRINTER printer, LPCWSTR name, DEVMODEW* out,
                         const DEVMODEW* in, DWORD mode);

// A printer DC for the queue `device` (driver "WINSPOOL"): 600 dots per inch, the page of the
// device mode or of the queue's default media, its margins as the physical offsets.
HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const DEVMODEW* mode);

struct DOCINFOW {
    int cbSize = sizeof(DOCINFOW);
    LPCWSTR lpszDocName = nullptr;
    LPCWSTR lpszOutput = nullptr;  // a file: print to file
    LPCWSTR lpszDatatype = nullptr;
    DWORD fwType = 0;
};
// A positive job number, or SP_ERROR (-1).
int StartDocW(HDC dc, const DOCINFOW* info);
int StartPage(HDC dc);
int EndPage(HDC dc);
// Finishes the PDF and hands it to the queue (or writes the file); positive on success.
int EndDoc(HDC dc);
int AbortDoc(HDC dc);
constexpr int SP_ERROR = -1;

// The PDF surface a printer DC draws its pages on (a new reference), scaled to device units.
cairo_surface_t* CreateCairoSurfaceForDC(HDC dc);

}  // namespace win

namespace tarnix::platform {

// What the print server says of a queue: its default page and unprintable margins, in
// hundredths of a millimetre.
struct PrinterMedia {
    int width = 0;
    int length = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    // The page's common name ("Letter", "A4"), else its media name.
    std::string name;
};
bool printer_media(const std::string& queue, PrinterMedia& media);
// The page of a document printed to a file by a printer that is no queue (the print dialog's
// "Print to File"): the default queue's page, else A4, without unprintable margins.
PrinterMedia file_media();
// The server's default queue (the first queue when none is marked default).
bool default_printer(std::string& name);
// The bytes of the last document a printer DC finished, for tests of what was submitted.
std::size_t last_printed_document_size();
// The device name a device-mode block holds, bounded by the block.
std::wstring devmode_name(win::HGLOBAL block);
// The output (a file printed to) a device-names block holds, bounded by the block; empty for
// none.
std::wstring devnames_output(win::HGLOBAL block);

}  // namespace tarnix::platform
