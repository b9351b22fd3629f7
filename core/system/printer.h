// CQB_Printer: the chosen page printer, its device-mode records, resolution, page and margins.
#pragma once

#include "core/text/wstring.h"
#include "platform/win/global_memory.h"
#include "platform/win/win_types.h"

// A new movable, zeroed block with the same bytes; null for a null block or a failed allocation.
::win::HGLOBAL DuplicateGlobalMemory(::win::HGLOBAL block);

class CQB_Printer {
public:
    CQB_Printer() = default;
    virtual ~CQB_Printer();
    CQB_Printer(const CQB_Printer&) = delete;
    CQB_Printer& operator=(const CQB_Printer&) = delete;

    // The default printer's name, then UpdateProperties; false without a default printer.
    bool GetDefault();
    // The print set-up dialog; true when the user confirmed it.
    bool ShowPrintDialog(::win::HWND owner);
    // Copies of a confirmed dialog's device mode and names; the name follows the device mode.
    void KeepDevice(::win::HGLOBAL mode, ::win::HGLOBAL names);
    // Opens the named printer and refreshes resolution, page size and margins; true when its
    // device context could be created.
    bool UpdateProperties();

    ::win::HGLOBAL device_mode;
    ::win::HGLOBAL device_names;
    CQB_WString name;
    double resolution_x = 300.0;
    double resolution_y = 300.0;
    double page_width = 1.0;  // inches
    double page_height = 1.0;
    double margin_left = 0;
    double margin_top = 0;
    double margin_right = 0;
    double margin_bottom = 0;
    // The page's name as the print server calls it, and the device mode's orientation
    // (1 portrait, 2 landscape).
    CQB_WString paper_name;
    int paper_orientation = 1;

private:
    // Resolution and margins (and with `with_page` the page) from a printer DC.
    void read_caps(::win::HDC dc, bool with_page, int* right_units, int* bottom_units);
};
