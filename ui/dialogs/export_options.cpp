#include "ui/dialogs/export_options.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "core/settings/app_settings.h"
#include "document/objects/object_render.h"
#include "platform/sys/text_case.h"

namespace tarnix::ui {

namespace {

struct Alias {
    const wchar_t* extension;
    ExportTypeCode code;
};
constexpr Alias kAliases[] = {
    {L"jpeg", kExportJpeg}, {L"tif", kExportTiff}, {L"hpgl", kExportPlt}, {L"gcode", kExportGCode}};

}  // namespace

int ExportTypeOfPath(const CQB_FilePath& path) {
    const std::wstring extension = tarnix::platform::lower_case(path.GetExtension());
    for (const ExportFileType& type : kExportFileTypes) {
        if (extension == type.extension) {
            return type.code;
        }
    }
    for (const Alias& alias : kAliases) {
        if (extension == alias.extension) {
            return alias.code;
        }
    }
    return -1;
}

const ExportFileType* FindExportType(int code) {
    for (const ExportFileType& type : kExportFileTypes) {
        if (type.code == code) {
            return &type;
        }
    }
    return nullptr;
}

int ExportResolutionIndex(int dots_per_inch) {
    const auto* at =
        std::find(std::begin(kExportResolutions), std::end(kExportResolutions), dots_per_inch);
    return at == std::end(kExportResolutions)
               ? 0
               : static_cast<int>(std::distance(std::begin(kExportResolutions), at));
}

int ExportResolutionAt(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kExportResolutions))) {
        return kExportResolutions[0];
    }
    return kExportResolutions[index];
}

bool ExportImageSize(CQB_VemoDocument& document, CQB_VemoPage& page,
                     const CQB_VemoExportOptions& options, int* width, int* height) {
    CQB_VemoDesignExporter exporter(&document, &page, options);
    return exporter.ComputeImageSize(width, height);
}

void SetExportScales(const CQB_VemoExportOptions& options) {
    g_export_scale_x = options.resolution_x;
    g_export_scale_y = options.resolution_y;
}

bool WriteDesignExport(CQB_VemoDocument& document, CQB_VemoPage& page,
                       const CQB_VemoExportOptions& options, int code, const CQB_FilePath& path,
                       std::string* failure) {
    using Write = bool (CQB_VemoDesignExporter::*)(const CQB_FilePath&);
    Write write = nullptr;
    switch (code) {
        case kExportSvg:
            write = &CQB_VemoDesignExporter::ExportSvg;
            break;
        case kExportPdf:
            write = &CQB_VemoDesignExporter::ExportPdf;
            break;
        case kExportFcm:
            write = &CQB_VemoDesignExporter::ExportFcm;
            break;
        case kExportBmp:
            write = &CQB_VemoDesignExporter::ExportBmp;
            break;
        case kExportJpeg:
            write = &CQB_VemoDesignExporter::ExportJpeg;
            break;
        case kExportPng:
            write = &CQB_VemoDesignExporter::ExportPng;
            break;
        case kExportTiff:
            write = &CQB_VemoDesignExporter::ExportTiff;
            break;
        default:
            return false;
    }
    CQB_VemoDesignExporter exporter(&document, &page, options);
    SetExportScales(options);
    const bool written = (exporter.*write)(path);
    if (!written && failure != nullptr) {
        *failure = exporter.GetFailureText();
    }
    return written;
}

}  // namespace tarnix::ui

CQB_VemoExportDialogOptions CQB_VemoExportDialogOptions::FromSettings(
    const CQB_AppSettingsValues& s) {
    CQB_VemoExportDialogOptions o;
    o.resolution = s.export_dpi;
    o.registration_marks = s.export_reg_marks;
    o.selection_only = s.export_selection;
    o.transparent_background = s.export_bg_transparent;
    o.design_space_compatible = s.export_svg_ds;
    o.pdf_flag = s.export_pdf_vw;
    o.background_color = s.export_bg_color;
    o.crop = s.export_crop;
    o.border_x = s.export_crop_bx;
    o.border_y = s.export_crop_by;
    o.drop_shadow = s.export_drop_shadow;
    o.apply_to_layers = s.export_drop_shadow_layers;
    o.shadow_color = s.export_drop_shadow_color;
    o.offset_x = s.export_drop_shadow_x;
    o.offset_y = s.export_drop_shadow_y;
    o.opacity = s.export_drop_shadow_opacity;
    o.blur = s.export_drop_shadow_blur;
    o.render_flag = true;
    o.shown_options = 7;
    return o;
}

void CQB_VemoExportImageOptions::ToVectorExportSettings(const CQB_VemoExportDialogOptions& o,
                                                        CQB_VemoExportOptions& out) {
    if (o.unit >= 1 && o.unit <= 3) {
        out.unit = o.unit;
    }
    out.resolution_x = out.resolution_y = o.resolution;
    out.registration_marks = o.registration_marks;
    out.selection_only = o.selection_only;
    out.design_space_compatible = o.design_space_compatible;
    out.pdf_flag = o.pdf_flag;
    out.render_flag = true;
}

void CQB_VemoExportImageOptions::ToExportSettings(const CQB_VemoExportDialogOptions& o,
                                                  CQB_VemoExportOptions& out) {
    if (o.unit >= 0 && o.unit <= 3) {
        out.unit = o.unit;
    }
    out.resolution_x = o.resolution;
    out.resolution_y = o.resolution;
    out.registration_marks = o.registration_marks;
    out.selection_only = o.selection_only;
    out.transparent_background = o.transparent_background;
    out.render_flag = o.render_flag;
    out.background_color = o.background_color;
    out.crop = o.crop;
    out.border_x = o.border_x;
    out.border_y = o.border_y;
    out.drop_shadow = o.drop_shadow;
    out.apply_to_layers = o.apply_to_layers;
    out.offset_x = o.offset_x;
    out.offset_y = o.offset_y;
    out.opacity = o.opacity;
    out.blur = o.blur;
    out.shadow_color = o.shadow_color;
}
