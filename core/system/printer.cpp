// The program's page printer over the print dialog, device-mode records and printer DCs.
#include "core/system/printer.h"

#include <cstring>
#include <vector>

#include "core/system/debug_log.h"
#include "platform/gdi/gdi.h"
#include "platform/print/printer.h"
#include "platform/win/window.h"

using namespace ::win;

namespace {

constexpr DWORD kNameChars = 512;

}  // namespace

HGLOBAL DuplicateGlobalMemory(HGLOBAL block) {
    if (!block) {
        return HGLOBAL();
    }
    const SIZE_T size = GlobalSize(block);
    HGLOBAL copy = GlobalAlloc(GHND, size);
    void* to = GlobalLock(copy);
    const void* from = GlobalLock(block);
    if (to == nullptr || from == nullptr) {
        if (to) {
            GlobalUnlock(copy);
        }
        if (from) {
            GlobalUnlock(block);
        }
        if (copy) {
            GlobalFree(copy);
        }
        return HGLOBAL();
    }
    std::memcpy(to, from, size);
    GlobalUnlock(block);
    GlobalUnlock(copy);
    return copy;
}

CQB_Printer::~CQB_Printer() {
    if (device_mode) {
        GlobalFree(device_mode);
    }
    if (device_names) {
        GlobalFree(device_names);
    }
}

void CQB_Printer::read_caps(HDC dc, bool with_page, int* right_units, int* bottom_units) {
    const int dpi_x = GetDeviceCaps(dc, LOGPIXELSX);
    const int dpi_y = GetDeviceCaps(dc, LOGPIXELSY);
    const int offset_x = GetDeviceCaps(dc, PHYSICALOFFSETX);
    const int offset_y = GetDeviceCaps(dc, PHYSICALOFFSETY);
    const int printable_w = GetDeviceCaps(dc, HORZRES);
    const int printable_h = GetDeviceCaps(dc, VERTRES);
    const int physical_w = GetDeviceCaps(dc, PHYSICALWIDTH);
    const int physical_h = GetDeviceCaps(dc, PHYSICALHEIGHT);
    if (dpi_x <= 0 || dpi_y <= 0) {
        return;
    }
    resolution_x = dpi_x;
    resolution_y = dpi_y;
    if (with_page) {
        page_width = double(physical_w) / dpi_x;
        page_height = double(physical_h) / dpi_y;
    }
    const int right = physical_w - printable_w - offset_x;
    const int bottom = physical_h - printable_h - offset_y;
    margin_left = double(offset_x) / dpi_x;
    margin_top = double(offset_y) / dpi_y;
    margin_right = double(right) / dpi_x;
    margin_bottom = double(bottom) / dpi_y;
    if (right_units) {
        *right_units = right;
    }
    if (bottom_units) {
        *bottom_units = bottom;
    }
}

bool CQB_Printer::GetDefault() {
    CQB_LogFile* log = GetStartupLog();
    if (log) {
        LogMessage(log, "Get Default");
    }
    std::vector<wchar_t> buffer(kNameChars, L'\0');
    DWORD size = kNameChars;
    if (!GetDefaultPrinterW(buffer.data(), &size)) {
        // A longer name is read in full rather than cut short.
        if (GetLastError() == ERROR_INSUFFICIENT_BUFFER && size > kNameChars && size < 65536) {
            buffer.assign(size, L'\0');
        }
        if (buffer.size() == kNameChars || !GetDefaultPrinterW(buffer.data(), &size)) {
            if (log) {
                LogMessage(log, "Err: %x", static_cast<unsigned>(GetLastError()));
            }
            return false;
        }
    }
    name.Set(buffer.data());
    if (log) {
        const std::string utf8 = name.ToUtf8StdString();
        LogMessage(log, "Printer: %s", utf8.empty() ? "?" : utf8.c_str());
    }
    return UpdateProperties();
}

void CQB_Printer::KeepDevice(HGLOBAL mode, HGLOBAL names) {
    if (device_mode) {
        GlobalFree(device_mode);
    }
    if (device_names) {
        GlobalFree(device_names);
    }
    device_mode = DuplicateGlobalMemory(mode);
    device_names = DuplicateGlobalMemory(names);
    const std::wstring chosen = tarnix::platform::devmode_name(device_mode);
    if (!chosen.empty()) {
        name.Set(chosen.c_str());
    }
}

bool CQB_Printer::ShowPrintDialog(HWND owner) {
    PRINTDLGW request;
    request.hwndOwner = owner;
    request.hDevMode = DuplicateGlobalMemory(device_mode);
    request.hDevNames = DuplicateGlobalMemory(device_names);
    request.Flags = PD_RETURNDC | PD_PRINTSETUP;
    request.nFromPage = 1;
    request.nToPage = 1;
    request.nMinPage = 1;
    request.nMaxPage = 1;
    request.nCopies = 1;
    const bool confirmed = PrintDlgW(&request) != FALSE;
    if (confirmed) {
        if (request.hDC) {
            read_caps(request.hDC, true, nullptr, nullptr);
            DeleteDC(request.hDC);
        }
        KeepDevice(request.hDevMode, request.hDevNames);
    }
    if (request.hDevMode) {
        GlobalFree(request.hDevMode);
    }
    if (request.hDevNames) {
        GlobalFree(request.hDevNames);
    }
    return confirmed;
}

bool CQB_Printer::UpdateProperties() {
    CQB_LogFile* log = GetStartupLog();
    if (log) {
        LogMessage(log, "Printer Update Properties: %llx",
                   static_cast<unsigned long long>(device_mode.value));
    }
    DEVMODEW stored;
    const DEVMODEW* stored_mode = nullptr;
    if (device_mode && GlobalSize(device_mode) >= sizeof(DEVMODEW)) {
        if (auto* p = static_cast<const DEVMODEW*>(GlobalLock(device_mode))) {
            stored = *p;
            stored_mode = &stored;
            GlobalUnlock(device_mode);
            const std::wstring from_mode(stored.dmDeviceName, wcsnlen(stored.dmDeviceName, 128));
            if (!from_mode.empty()) {
                name.Set(from_mode.c_str());
            }
            if (log) {
                LogMessage(log, "pdev: %llx", static_cast<unsigned long long>(device_mode.value));
            }
        }
    }
    PRINTER_DEFAULTSW defaults;
    defaults.pDatatype = L"RAW";
    defaults.pDevMode = stored_mode ? &stored : nullptr;
    defaults.DesiredAccess = PRINTER_ACCESS_USE;
    HPRINTER printer;
    const BOOL opened = OpenPrinterW(name.c_str(), &printer, &defaults);
    if (log) {
        LogMessage(log, "open printer: %d, %llx", opened, static_cast<unsigned long long>(printer.value));
    }
    if (!opened) {
        return false;
    }
    const LONG size = DocumentPropertiesW(HWND(), printer, name.c_str(), nullptr, nullptr, 0);
    if (log) {
        LogMessage(log, "Doc Prop: %d", static_cast<int>(size));
    }
    if (size < static_cast<LONG>(sizeof(DEVMODEW))) {
        ClosePrinter(printer);
        return false;
    }
    HGLOBAL block = GlobalAlloc(GHND, static_cast<SIZE_T>(size));
    auto* filled = static_cast<DEVMODEW*>(GlobalLock(block));
    if (log) {
        LogMessage(log, "glob %llx", static_cast<unsigned long long>(block.value));
    }
    if (filled == nullptr) {
        ClosePrinter(printer);
        return false;
    }
    const LONG answer = DocumentPropertiesW(HWND(), printer, name.c_str(), filled, stored_mode,
                                            DM_OUT_BUFFER | (stored_mode ? DM_IN_BUFFER : 0));
    if (log) {
        LogMessage(log, "Doc prop2: %llx %s %llx %llx", static_cast<unsigned long long>(printer.value),
                   name.ToUtf8StdString().c_str(), static_cast<unsigned long long>(block.value),
                   static_cast<unsigned long long>(device_mode.value));
    }
    bool created = false;
    if (answer >= 0) {
        paper_orientation = filled->dmOrientation;
        if (tarnix::platform::PrinterMedia media;
            tarnix::platform::printer_media(name.ToUtf8StdString(), media)) {
            paper_name.Set(std::wstring(media.name.begin(), media.name.end()).c_str());
        }
        page_width = filled->dmPaperWidth / 254.0;
        page_height = filled->dmPaperLength / 254.0;
        if (log) {
            LogMessage(log, "size %d x %d", filled->dmPaperWidth, filled->dmPaperLength);
        }
        HDC dc = CreateDCW(L"WINSPOOL", name.c_str(), nullptr, filled);
        if (dc) {
            created = true;
            int right = 0, bottom = 0;
            read_caps(dc, false, &right, &bottom);
            if (log) {
                LogMessage(log, "caps %f,%f (%d,%d,%d,%d)", resolution_x, resolution_y,
                           GetDeviceCaps(dc, PHYSICALOFFSETX), GetDeviceCaps(dc, PHYSICALOFFSETY),
                           right, bottom);
            }
            DeleteDC(dc);
        }
    }
    GlobalUnlock(block);
    ClosePrinter(printer);
    GlobalFree(block);
    if (log) {
        LogMessage(log, "Printer Update Properties Done");
    }
    return created;
}
