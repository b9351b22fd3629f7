// What File > Export offers and how a page becomes a picture: the export types with their type
// codes, the options record the export option dialogs edit (kept in the settings between runs),
// the renderer's options made from it, and the page drawn into a picture and written as BMP,
// JPEG, PNG or TIFF.
#pragma once

#include <string>

#include <cstdint>

#include "core/files/file_path.h"
#include "core/text/color.h"
#include "formats/foreign/design_exporter.h"

class CQB_VemoDocument;
class CQB_VemoPage;
struct CQB_AppSettingsValues;

namespace tarnix::ui {

// The type codes of the export dialog; 8 is never produced.
enum ExportTypeCode : std::int32_t {
    kExportSvg = 0,
    kExportBmp = 1,
    kExportJpeg = 2,
    kExportPng = 3,
    kExportTiff = 4,
    kExportFcm = 5,
    kExportPdf = 6,
    kExportPlt = 7,
    kExportGCode = 9,
};

struct ExportFileType {
    const wchar_t* pattern;
    const wchar_t* extension;
    ExportTypeCode code;
};

// The types the export dialog offers, in its order.
inline constexpr ExportFileType kExportFileTypes[] = {
    {L"*.svg", L"svg", kExportSvg},    {L"*.bmp", L"bmp", kExportBmp},
    {L"*.jpg", L"jpg", kExportJpeg},   {L"*.png", L"png", kExportPng},
    {L"*.tiff", L"tiff", kExportTiff}, {L"*.fcm", L"fcm", kExportFcm},
    {L"*.pdf", L"pdf", kExportPdf},    {L"*.plt", L"plt", kExportPlt},
    {L"*.nc", L"nc", kExportGCode},
};

// The type a file name's extension names (any case, "jpeg", "tif", "hpgl" and "gcode" too); -1
// for none.
int ExportTypeOfPath(const CQB_FilePath& path);
const ExportFileType* FindExportType(int code);

// The seven resolutions of the option dialogs' lists, and the entry a resolution selects: the
// first for 72 and for any value not in the list.
inline constexpr int kExportResolutions[] = {72, 90, 96, 150, 172, 300, 600};
int ExportResolutionIndex(int dots_per_inch);
int ExportResolutionAt(int index);

}  // namespace tarnix::ui

// The record every export option dialog works on.
struct CQB_VemoExportDialogOptions {
    static constexpr std::uint32_t kShowSelection = 0x4;
    static constexpr std::uint32_t kShowTransparent = 0x8;
    static constexpr std::uint32_t kShowDesignSpace = 0x10;

    std::uint32_t shown_options = 0;
    std::int32_t unit = 0;  // 0 pixels, 1 inches, 2 centimetres, 3 millimetres
    std::int32_t resolution = 72;
    bool registration_marks = false;
    bool selection_only = false;
    bool transparent_background = false;
    bool design_space_compatible = false;
    bool pdf_flag = false;
    bool render_flag = false;
    CQB_FilePath output_path;
    bool crop = false;
    double border_x = 0.0;  // inches
    double border_y = 0.0;
    CQB_Color background_color = CQB_Color::FromColorRef(0x00FFFFFF);
    CQB_Color shadow_color;
    bool drop_shadow = false;
    bool apply_to_layers = false;
    double offset_x = 0.1;  // inches
    double offset_y = 0.1;
    double opacity = 0.5;  // 0 to 1
    double blur = 5.0;

    void Assign(const CQB_VemoExportDialogOptions& other) { *this = other; }
    // The saved export values, with the render flag set and shown options 7.
    static CQB_VemoExportDialogOptions FromSettings(const CQB_AppSettingsValues& settings);
};

struct CQB_VemoExportImageOptions {
    // Copies what the renderer reads; the shown options, Design Space, the PDF flag and the path
    // stay behind, and a unit code outside 0 to 3 leaves the target's.
    static void ToExportSettings(const CQB_VemoExportDialogOptions& options,
                                 CQB_VemoExportOptions& out);
    // What the SVG, PDF and FCM writers take: unit, dpi, marks, selection, the compatible SVG
    // form and the PDF flag.
    static void ToVectorExportSettings(const CQB_VemoExportDialogOptions& options,
                                       CQB_VemoExportOptions& out);
};

namespace tarnix::ui {

// The picture's size in pixels the design exporter makes for these options. False without a
// page or when a side would exceed the limit.
bool ExportImageSize(CQB_VemoDocument& document, CQB_VemoPage& page,
                     const CQB_VemoExportOptions& options, int* width, int* height);
// Sets the export scales the objects render at to the options' dpi; the exporter's destructor
// puts them back.
void SetExportScales(const CQB_VemoExportOptions& options);
// Writes the page as type `code` (SVG, PDF, FCM or a BMP, JPEG, PNG or TIFF picture) through
// the design exporter with the export scales set; false for another code or a failure, leaving
// an existing file alone. `failure` gets the writer's reason when it gives one.
bool WriteDesignExport(CQB_VemoDocument& document, CQB_VemoPage& page,
                       const CQB_VemoExportOptions& options, int code, const CQB_FilePath& path,
                       std::string* failure = nullptr);

}  // namespace tarnix::ui
