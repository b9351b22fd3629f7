// CQB_VemoDevicePrinter: prints the page of a print-and-cut job (everything but the cut
// contours, and the registration marks when asked) on a printer's drawing surface.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/win_types.h"

class CQB_VemoCutObjectProcessor;

class CQB_DrawContext;
class CQB_VemoDocument;
class CQB_VemoObject;
class CQB_VemoPage;

namespace tarnix::cutting {

// What the print command reads of the printer's capabilities and the print options.
struct PrintParameters {
    std::int32_t dots_per_inch_x = 0;
    std::int32_t dots_per_inch_y = 0;
    std::int32_t physical_width = 0;
    std::int32_t physical_height = 0;
    std::int32_t physical_offset_x = 0;
    std::int32_t physical_offset_y = 0;
    std::int32_t printable_width = 0;
    std::int32_t printable_height = 0;
    bool outline = false;
    bool print_marks = false;
    bool selection_only = false;
    // The raster path also draws images and the page's canvas design.
    bool with_images = false;
};

// The print progress window's part the driver uses.
class PrintProgress {
public:
    virtual ~PrintProgress() = default;
    virtual void EnableButtons(bool enabled) = 0;
};

// Render flags of printed objects: filled and outlined, or outlines only.
inline constexpr std::uint32_t kPrintRenderFlags = 0x80803;
inline constexpr std::uint32_t kPrintOutlineRenderFlags = 0x80801;

}  // namespace tarnix::cutting

class CQB_VemoDevicePrinter {
public:
    CQB_VemoDevicePrinter();
    CQB_VemoDevicePrinter(const CQB_VemoDevicePrinter&) = delete;
    CQB_VemoDevicePrinter& operator=(const CQB_VemoDevicePrinter&) = delete;
    virtual ~CQB_VemoDevicePrinter();

    // Checks that a drawing context can be made on the printer's DC; true.
    virtual bool BeginPrint(win::HWND window, std::int32_t unused,
                            tarnix::cutting::PrintProgress* progress, win::HDC printer_dc);
    virtual bool Hook() { return true; }
    // False without a page or when the DC has no drawing surface.
    virtual bool PrintDocument(CQB_VemoDocument& document, CQB_VemoPage* page,
                               const tarnix::cutting::PrintParameters& parameters,
                               std::int32_t unused, win::HDC printer_dc);

    // The page's printed objects and marks, ready for DrawPreparedPage; false without a page.
    bool PreparePage(CQB_VemoDocument& document, CQB_VemoPage& page,
                     const tarnix::cutting::PrintParameters& parameters);
    // The prepared page on `ctx`, whose origin is the device's pixel (physical offset x, y) of
    // the sheet; a band renderer passes its band's top row as the y offset.
    void DrawPreparedPage(CQB_DrawContext& ctx, const CQB_VemoDocument& document,
                          const tarnix::cutting::PrintParameters& parameters);

    // The prepared page's processed objects go; call it while the page still exists.
    void ReleasePreparedPage();

    // An object and its children: clip paths and masks (the last child) applied.
    static void DrawObjectTree(CQB_VemoObject& object, CQB_DrawContext& ctx, std::uint32_t flags);

    std::int32_t GetPageCount() const { return page_count_; }

private:
    win::HWND window_ = nullptr;
    tarnix::cutting::PrintProgress* progress_ = nullptr;
    std::int32_t page_count_ = 0;
    std::vector<std::unique_ptr<CQB_VemoObject>> print_objects_;
    std::unique_ptr<CQB_VemoCutObjectProcessor> prepared_;
    std::vector<CQB_VemoObject*> prepared_objects_;
    CQB_VemoObject* prepared_canvas_ = nullptr;
    bool prepared_marks_ = false;
};
