// Page printers through libcups: queue defaults, the print dialog's records and printer DCs that
// collect a PDF in memory and submit it at EndDoc.
#include "platform/print/printer.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <cups/cups.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/gdi/cairo_bridge.h"
#include "platform/gdi/gdi.h"
#include "platform/print/raw_print_queue.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/code_page.h"
#include "platform/win/backend.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"

namespace {

using namespace ::win;
using tarnix::platform::utf8_to_wide;
using tarnix::platform::wide_to_utf8;

constexpr int kPrinterDpi = 600;
constexpr int kConnectTimeoutMs = 10000;
constexpr std::size_t kMaxDocumentBytes = std::size_t{1} << 30;
constexpr std::size_t kMaxQueueName = 127;
http_t* connect_server() {
    const std::string server = tarnix::platform::print_server();
    return httpConnect2(server.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                        kConnectTimeoutMs, nullptr);
}

// Hundredths of a millimetre in device dots.
int dots(int hundredths_mm) {
    return static_cast<int>(static_cast<long long>(hundredths_mm) * kPrinterDpi / 2540);
}

struct PrintJob {
    std::string queue;
    tarnix::platform::PrinterMedia media;
    cairo_surface_t* surface = nullptr;
    std::vector<std::uint8_t> pdf;
    bool too_large = false;
    bool started = false;
    bool page_open = false;
    int pages = 0;
    int copies = 1;
    std::string title;
    std::string output_file;
    ~PrintJob() {
        if (surface) {
            cairo_surface_destroy(surface);
        }
    }
};

std::mutex g_jobs_lock;
std::map<std::uint64_t, std::unique_ptr<PrintJob>> g_jobs;
std::size_t g_last_document_size = 0;
thread_local DWORD g_dialog_error = 0;

cairo_status_t collect_pdf(void* closure, const unsigned char* data, unsigned int length) {
    auto* job = static_cast<PrintJob*>(closure);
    if (job->pdf.size() + length > kMaxDocumentBytes) {
        job->too_large = true;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    job->pdf.insert(job->pdf.end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

PrintJob* job_of(HDC dc) {
    auto it = g_jobs.find(dc.value);
    return it == g_jobs.end() ? nullptr : it->second.get();
}

// Sends the finished PDF to the queue; a queue that refuses PDF (a raw queue of a server without
// filters) gets it as raw data.
bool submit(const PrintJob& job) {
    http_t* http = connect_server();
    if (http == nullptr) {
        return false;
    }
    bool ok = false;
    for (const char* format : {"application/pdf", CUPS_FORMAT_RAW}) {
        cups_option_t* options = nullptr;
        int count = 0;
        if (job.copies > 1) {
            count = cupsAddOption("copies", std::to_string(job.copies).c_str(), count, &options);
        }
        const int id = cupsCreateJob(http, job.queue.c_str(), job.title.c_str(), count, options);
        cupsFreeOptions(count, options);
        if (id <= 0) {
            break;
        }
        if (cupsStartDocument(http, job.queue.c_str(), id, job.title.c_str(), format, 1) !=
            HTTP_STATUS_CONTINUE) {
            cupsCancelJob2(http, job.queue.c_str(), id, 0);
            continue;
        }
        if (cupsWriteRequestData(http, reinterpret_cast<const char*>(job.pdf.data()),
                                 job.pdf.size()) != HTTP_STATUS_CONTINUE) {
            cupsFinishDocument(http, job.queue.c_str());
            cupsCancelJob2(http, job.queue.c_str(), id, 0);
            continue;
        }
        ok = cupsFinishDocument(http, job.queue.c_str()) <= IPP_STATUS_OK_EVENTS_COMPLETE;
        if (ok) {
            break;
        }
        cupsCancelJob2(http, job.queue.c_str(), id, 0);
    }
    httpClose(http);
    return ok;
}

bool queue_exists(const std::string& name) {
    if (name.empty() || name.size() > kMaxQueueName) {
        return false;
    }
    http_t* http = connect_server();
    if (http == nullptr) {
        return false;
    }
    cups_dest_t* dest = cupsGetNamedDest(http, name.c_str(), nullptr);
    const bool found = dest != nullptr;
    cupsFreeDests(dest ? 1 : 0, dest);
    httpClose(http);
    return found;
}

std::mutex g_printers_lock;
std::map<std::uint64_t, std::string> g_printers;
std::uint64_t g_next_printer = 1;

void fill_devmode(DEVMODEW& mode, const std::wstring& name, const tarnix::platform::PrinterMedia& m) {
    mode = DEVMODEW();
    const std::size_t n = std::min<std::size_t>(name.size(), 127);
    std::wmemcpy(mode.dmDeviceName, name.c_str(), n);
    mode.dmDeviceName[n] = L'\0';
    mode.dmFields = DM_ORIENTATION | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES;
    mode.dmPaperWidth = static_cast<short>(std::clamp(m.width / 10, 0, 32767));
    mode.dmPaperLength = static_cast<short>(std::clamp(m.length / 10, 0, 32767));
}

HGLOBAL devmode_block(const DEVMODEW& mode) {
    HGLOBAL block = GlobalAlloc(GHND, sizeof mode);
    if (void* p = GlobalLock(block)) {
        std::memcpy(p, &mode, sizeof mode);
        GlobalUnlock(block);
    }
    return block;
}

HGLOBAL devnames_block(const std::wstring& device, const std::wstring& output) {
    const std::wstring driver = L"winspool";
    const std::size_t header = sizeof(DEVNAMES) / sizeof(wchar_t);
    std::wstring texts = driver + L'\0' + device + L'\0' + output + L'\0';
    HGLOBAL block = GlobalAlloc(GHND, sizeof(DEVNAMES) + texts.size() * sizeof(wchar_t));
    auto* p = static_cast<std::uint8_t*>(GlobalLock(block));
    if (p == nullptr) {
        return block;
    }
    DEVNAMES names;
    names.wDriverOffset = static_cast<WORD>(header);
    names.wDeviceOffset = static_cast<WORD>(header + driver.size() + 1);
    names.wOutputOffset = static_cast<WORD>(header + driver.size() + device.size() + 2);
    std::memcpy(p, &names, sizeof names);
    std::memcpy(p + sizeof names, texts.data(), texts.size() * sizeof(wchar_t));
    GlobalUnlock(block);
    return block;
}

}  // namespace

namespace tarnix::platform {

std::wstring devmode_name(HGLOBAL block) {
    std::wstring name;
    if (GlobalSize(block) < sizeof(DEVMODEW)) {
        return name;
    }
    if (auto* mode = static_cast<const DEVMODEW*>(GlobalLock(block))) {
        name.assign(mode->dmDeviceName, wcsnlen(mode->dmDeviceName, 128));
        GlobalUnlock(block);
    }
    return name;
}

std::wstring devnames_output(HGLOBAL block) {
    std::wstring output;
    const std::size_t size = GlobalSize(block);
    if (size < sizeof(DEVNAMES)) {
        return output;
    }
    if (const auto* p = static_cast<const std::uint8_t*>(GlobalLock(block))) {
        DEVNAMES names;
        std::memcpy(&names, p, sizeof names);
        const std::size_t chars = size / sizeof(wchar_t);
        if (names.wOutputOffset >= sizeof(DEVNAMES) / sizeof(wchar_t) && names.wOutputOffset < chars) {
            std::vector<wchar_t> texts(chars);
            std::memcpy(texts.data(), p, chars * sizeof(wchar_t));
            const wchar_t* start = texts.data() + names.wOutputOffset;
            output.assign(start, wcsnlen(start, chars - names.wOutputOffset));
        }
        GlobalUnlock(block);
    }
    return output;
}

bool default_printer(std::string& name) {
    http_t* http = connect_server();
    if (http == nullptr) {
        return false;
    }
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(http, &dests);
    bool found = false;
    for (int i = 0; i < count; ++i) {
        if (dests[i].is_default && dests[i].instance == nullptr && dests[i].name) {
            name = dests[i].name;
            found = true;
            break;
        }
    }
    cupsFreeDests(count, dests);
    httpClose(http);
    return found;
}

namespace {

std::string media_name(const pwg_media_t* pwg, const char* fallback) {
    if (pwg && pwg->ppd) {
        return pwg->ppd;
    }
    return fallback ? fallback : "";
}

}  // namespace

PrinterMedia file_media() {
    PrinterMedia media;
    std::string name;
    if (default_printer(name) && printer_media(name, media)) {
        media.left = media.top = media.right = media.bottom = 0;
        return media;
    }
    return {21000, 29700, 0, 0, 0, 0, "A4"};
}

bool printer_media(const std::string& queue, PrinterMedia& media) {
    if (queue.empty() || queue.size() > kMaxQueueName) {
        return false;
    }
    http_t* http = connect_server();
    if (http == nullptr) {
        return false;
    }
    cups_dest_t* dest = cupsGetNamedDest(http, queue.c_str(), nullptr);
    if (dest == nullptr) {
        httpClose(http);
        return false;
    }
    bool found = false;
    if (cups_dinfo_t* info = cupsCopyDestInfo(http, dest)) {
        cups_size_t size;
        if (cupsGetDestMediaDefault(http, dest, info, 0, &size) && size.width > 0 &&
            size.length > 0) {
            media = {size.width, size.length, size.left, size.top, size.right, size.bottom,
                     media_name(pwgMediaForPWG(size.media), size.media)};
            found = true;
        }
        cupsFreeDestInfo(info);
    }
    if (!found) {
        // A queue without a driver names its media only in its options; it has no margins.
        for (const char* key : {"media", "media-default", "PageSize"}) {
            const char* value = cupsGetOption(key, dest->num_options, dest->options);
            pwg_media_t* pwg = value ? pwgMediaForPWG(value) : nullptr;
            if (pwg == nullptr && value) {
                pwg = pwgMediaForLegacy(value);
            }
            if (pwg && pwg->width > 0 && pwg->length > 0) {
                media = {pwg->width, pwg->length, 0, 0, 0, 0, media_name(pwg, value)};
                found = true;
                break;
            }
        }
    }
    if (!found) {
        // Nothing said: the ISO default page.
        media = {21000, 29700, 0, 0, 0, 0, "A4"};
        found = true;
    }
    cupsFreeDests(1, dest);
    httpClose(http);
    return found;
}

std::size_t last_printed_document_size() {
    std::lock_guard<std::mutex> hold(g_jobs_lock);
    return g_last_document_size;
}

}  // namespace tarnix::platform

namespace win {

BOOL GetDefaultPrinterW(LPWSTR buffer, DWORD* size) {
    std::string name;
    if (size == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!tarnix::platform::default_printer(name)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    const std::wstring wide = utf8_to_wide(name);
    if (buffer == nullptr || *size < wide.size() + 1) {
        *size = static_cast<DWORD>(wide.size() + 1);
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::wmemcpy(buffer, wide.c_str(), wide.size() + 1);
    *size = static_cast<DWORD>(wide.size() + 1);
    return TRUE;
}

BOOL OpenPrinterW(LPCWSTR name, HPRINTER* printer, const PRINTER_DEFAULTSW*) {
    if (name == nullptr || printer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string queue = wide_to_utf8(std::wstring(name, wcsnlen(name, kMaxQueueName + 1)));
    if (!queue_exists(queue)) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return FALSE;
    }
    std::lock_guard<std::mutex> hold(g_printers_lock);
    *printer = HPRINTER(g_next_printer);
    g_printers[g_next_printer++] = queue;
    return TRUE;
}

BOOL ClosePrinter(HPRINTER printer) {
    std::lock_guard<std::mutex> hold(g_printers_lock);
    return g_printers.erase(printer.value) ? TRUE : FALSE;
}

LONG DocumentPropertiesW(HWND, HPRINTER printer, LPCWSTR, DEVMODEW* out, const DEVMODEW* in,
                         DWORD mode) {
    std::string queue;
    {
        std::lock_guard<std::mutex> hold(g_printers_lock);
        auto it = g_printers.find(printer.value);
        if (it == g_printers.end()) {
            return -1;
        }
        queue = it->second;
    }
    if (mode == 0) {
        return static_cast<LONG>(sizeof(DEVMODEW));
    }
    if (!(mode & DM_OUT_BUFFER) || out == nullptr) {
        return IDOK;
    }
    tarnix::platform::PrinterMedia media;
    if (!tarnix::platform::printer_media(queue, media)) {
        return -1;
    }
    DEVMODEW filled;
    fill_devmode(filled, utf8_to_wide(queue), media);
    if ((mode & DM_IN_BUFFER) && in != nullptr && in->dmSize == sizeof(DEVMODEW)) {
        if (in->dmFields & DM_ORIENTATION) {
            filled.dmOrientation = in->dmOrientation;
        }
        if ((in->dmFields & DM_PAPERWIDTH) && in->dmPaperWidth > 0) {
            filled.dmPaperWidth = in->dmPaperWidth;
        }
        if ((in->dmFields & DM_PAPERLENGTH) && in->dmPaperLength > 0) {
            filled.dmPaperLength = in->dmPaperLength;
        }
        if ((in->dmFields & DM_COPIES) && in->dmCopies > 0) {
            filled.dmCopies = in->dmCopies;
        }
    }
    *out = filled;
    return IDOK;
}

HDC CreateDCW(LPCWSTR, LPCWSTR device, LPCWSTR output, const DEVMODEW* mode) {
    if (device == nullptr) {
        return HDC();
    }
    auto job = std::make_unique<PrintJob>();
    job->queue = wide_to_utf8(std::wstring(device, wcsnlen(device, kMaxQueueName + 1)));
    if (!tarnix::platform::printer_media(job->queue, job->media)) {
        // A file needs no queue: "Print to File" is the dialog's own printer.
        if (output == nullptr || *output == 0) {
            return HDC();
        }
        job->media = tarnix::platform::file_media();
    }
    tarnix::platform::PrinterMedia& m = job->media;
    if (mode && mode->dmSize == sizeof(DEVMODEW)) {
        if ((mode->dmFields & DM_PAPERWIDTH) && mode->dmPaperWidth > 0) {
            m.width = mode->dmPaperWidth * 10;
        }
        if ((mode->dmFields & DM_PAPERLENGTH) && mode->dmPaperLength > 0) {
            m.length = mode->dmPaperLength * 10;
        }
        if ((mode->dmFields & DM_ORIENTATION) && mode->dmOrientation == DMORIENT_LANDSCAPE) {
            std::swap(m.width, m.length);
            m = {m.width, m.length, m.top, m.right, m.bottom, m.left, m.name};
        }
        if ((mode->dmFields & DM_COPIES) && mode->dmCopies > 0) {
            job->copies = std::min<int>(mode->dmCopies, 999);
        }
    }
    if (output) {
        job->output_file = wide_to_utf8(output);
    }
    const double width_pt = m.width * 72.0 / 2540;
    const double height_pt = m.length * 72.0 / 2540;
    job->surface = cairo_pdf_surface_create_for_stream(collect_pdf, job.get(), width_pt, height_pt);
    if (cairo_surface_status(job->surface) != CAIRO_STATUS_SUCCESS) {
        return HDC();
    }
    // The DC draws in printer dots; the PDF is in points.
    cairo_surface_set_device_scale(job->surface, 72.0 / kPrinterDpi, 72.0 / kPrinterDpi);
    const int physical_w = dots(m.width);
    const int physical_h = dots(m.length);
    const RECT page = {0, 0, physical_w, physical_h};
    HDC dc = tarnix::platform::create_dc_for_surface(job->surface, 0, 0, &page);
    if (!dc) {
        return HDC();
    }
    tarnix::platform::set_dc_device_caps(
        dc, {{TECHNOLOGY, DT_RASPRINTER},
             {LOGPIXELSX, kPrinterDpi},
             {LOGPIXELSY, kPrinterDpi},
             {PHYSICALWIDTH, physical_w},
             {PHYSICALHEIGHT, physical_h},
             {PHYSICALOFFSETX, dots(m.left)},
             {PHYSICALOFFSETY, dots(m.top)},
             {HORZRES, physical_w - dots(m.left) - dots(m.right)},
             {VERTRES, physical_h - dots(m.top) - dots(m.bottom)},
             {HORZSIZE, m.width / 100},
             {VERTSIZE, m.length / 100}});
    tarnix::platform::set_dc_delete_hook(dc, [key = dc.value] {
        std::lock_guard<std::mutex> hold(g_jobs_lock);
        auto it = g_jobs.find(key);
        if (it != g_jobs.end()) {
            // Finished here, so that the DC's own reference never writes into a freed job.
            cairo_surface_finish(it->second->surface);
            g_jobs.erase(it);
        }
    });
    std::lock_guard<std::mutex> hold(g_jobs_lock);
    g_jobs[dc.value] = std::move(job);
    return dc;
}

int StartDocW(HDC dc, const DOCINFOW* info) {
    std::lock_guard<std::mutex> hold(g_jobs_lock);
    PrintJob* job = job_of(dc);
    if (job == nullptr || job->started) {
        return SP_ERROR;
    }
    job->started = true;
    if (info && info->lpszDocName) {
        job->title = wide_to_utf8(std::wstring(info->lpszDocName, wcsnlen(info->lpszDocName, 255)));
    }
    if (info && info->lpszOutput) {
        job->output_file = wide_to_utf8(info->lpszOutput);
    }
    return 1;
}

int StartPage(HDC dc) {
    std::lock_guard<std::mutex> hold(g_jobs_lock);
    PrintJob* job = job_of(dc);
    if (job == nullptr || !job->started || job->page_open) {
        return SP_ERROR;
    }
    job->page_open = true;
    return 1;
}

int EndPage(HDC dc) {
    std::lock_guard<std::mutex> hold(g_jobs_lock);
    PrintJob* job = job_of(dc);
    if (job == nullptr || !job->page_open) {
        return SP_ERROR;
    }
    cairo_surface_show_page(job->surface);
    job->page_open = false;
    ++job->pages;
    return 1;
}

int EndDoc(HDC dc) {
    std::unique_ptr<PrintJob> finished;
    {
        std::lock_guard<std::mutex> hold(g_jobs_lock);
        PrintJob* job = job_of(dc);
        if (job == nullptr || !job->started || job->pages == 0) {
            return SP_ERROR;
        }
        if (job->page_open) {
            cairo_surface_show_page(job->surface);
            job->page_open = false;
        }
        cairo_surface_finish(job->surface);
        if (job->too_large || cairo_surface_status(job->surface) != CAIRO_STATUS_SUCCESS) {
            job->started = false;
            return SP_ERROR;
        }
        // The DC stays valid; a new document needs a new DC, as the surface is finished.
        finished = std::make_unique<PrintJob>();
        finished->queue = job->queue;
        finished->pdf = std::move(job->pdf);
        finished->copies = job->copies;
        finished->title = job->title.empty() ? "Tarnix" : job->title;
        finished->output_file = job->output_file;
        job->started = false;
        g_last_document_size = finished->pdf.size();
    }
    if (!finished->output_file.empty()) {
        return tarnix::platform::replace_file_atomically(finished->output_file,
                                                         finished->pdf.data(),
                                                         finished->pdf.size())
                   ? 1
                   : SP_ERROR;
    }
    return submit(*finished) ? 1 : SP_ERROR;
}

int AbortDoc(HDC dc) {
    std::lock_guard<std::mutex> hold(g_jobs_lock);
    PrintJob* job = job_of(dc);
    if (job == nullptr) {
        return SP_ERROR;
    }
    job->started = false;
    job->page_open = false;
    return 1;
}

cairo_surface_t* CreateCairoSurfaceForDC(HDC dc) {
    std::lock_guard<std::mutex> hold(g_jobs_lock);
    PrintJob* job = job_of(dc);
    return job ? cairo_surface_reference(job->surface) : nullptr;
}

BOOL PrintDlgW(PRINTDLGW* request) {
    g_dialog_error = 0;
    if (request == nullptr || request->lStructSize != sizeof(PRINTDLGW)) {
        g_dialog_error = 1;  // CDERR_STRUCTSIZE
        return FALSE;
    }
    tarnix::platform::PrintDialogRequest q;
    q.owner = request->hwndOwner;
    q.printer = tarnix::platform::devmode_name(request->hDevMode);
    if (q.printer.empty()) {
        std::string name;
        if (tarnix::platform::default_printer(name)) {
            q.printer = utf8_to_wide(name);
        }
    }
    q.copies = std::max<int>(1, request->nCopies);
    q.from_page = request->nFromPage;
    q.to_page = request->nToPage;
    q.setup_only = (request->Flags & PD_PRINTSETUP) != 0;

    // The hook's window is the dialog's custom tab; the hook fills it with its own controls.
    const bool hooked = (request->Flags & PD_ENABLEPRINTHOOK) && request->lpfnPrintHook;
    HWND tab;
    if (hooked) {
        tab = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 200, request->hwndOwner,
                              HMENU(), HINSTANCE(), nullptr);
        q.custom_tab = tab;
        if (tab) {
            request->lpfnPrintHook(tab, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(request));
        }
    }
    const bool disable_owner = request->hwndOwner && IsWindowEnabled(request->hwndOwner);
    if (disable_owner) {
        EnableWindow(request->hwndOwner, FALSE);
    }
    tarnix::platform::PrintDialogAnswer a;
    bool confirmed = tarnix::platform::backend().run_print_dialog(q, a);
    if (disable_owner) {
        EnableWindow(request->hwndOwner, TRUE);
    }
    const std::string queue = wide_to_utf8(a.printer);
    tarnix::platform::PrinterMedia media;
    if (confirmed && !tarnix::platform::printer_media(queue, media)) {
        if (a.to_file && !a.file.empty()) {
            media = tarnix::platform::file_media();
        } else {
            g_dialog_error = PDERR_PRINTERNOTFOUND;
            confirmed = false;
        }
    }
    if (tab) {
        if (confirmed) {
            request->lpfnPrintHook(tab, WM_COMMAND, IDOK, 0);
        }
        request->lpfnPrintHook(tab, WM_DESTROY, 0, 0);
        DestroyWindow(tab);
    }
    if (!confirmed) {
        return FALSE;
    }
    DEVMODEW mode;
    DEVMODEW given;
    bool had_mode = false;
    if (GlobalSize(request->hDevMode) >= sizeof(DEVMODEW)) {
        if (auto* p = static_cast<const DEVMODEW*>(GlobalLock(request->hDevMode))) {
            given = *p;
            had_mode = true;
            GlobalUnlock(request->hDevMode);
        }
    }
    fill_devmode(mode, a.printer, media);
    if (had_mode && tarnix::platform::devmode_name(request->hDevMode) == a.printer) {
        mode.dmOrientation = given.dmOrientation;
    }
    mode.dmCopies = static_cast<short>(std::clamp(a.copies, 1, 999));
    if (request->hDevMode) {
        GlobalFree(request->hDevMode);
    }
    if (request->hDevNames) {
        GlobalFree(request->hDevNames);
    }
    request->hDevMode = devmode_block(mode);
    request->hDevNames = devnames_block(a.printer, a.to_file ? a.file : std::wstring());
    request->nCopies = static_cast<WORD>(mode.dmCopies);
    if (a.to_file) {
        request->Flags |= PD_PRINTTOFILE;
    }
    if (request->Flags & PD_RETURNDC) {
        request->hDC = CreateDCW(L"WINSPOOL", a.printer.c_str(),
                                 a.to_file && !a.file.empty() ? a.file.c_str() : nullptr, &mode);
    }
    return TRUE;
}

DWORD PrintDlgExtendedError() {
    return g_dialog_error;
}

}  // namespace win
