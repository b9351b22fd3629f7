// CQB_VemoDesignExporter: the current page as a picture (drawn with cairo at the export dpi,
// with background, marks and drop shadow) or handed to the SVG, PDF and FCM writers, all from
// one options record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/draw/draw_context.h"
#include "core/files/file_path.h"
#include "core/text/color.h"

class ExportCutRun;
class CQB_VemoDocument;
class CQB_VemoObject;
class CQB_VemoPage;
struct CQB_VemoTilingData_Tile;

struct CQB_VemoExportOptions {
    double resolution_x = 96.0;  // also the dpi handed to the vector writers
    double resolution_y = 96.0;
    // Handed to the SVG writer when 0 to 3.
    std::int32_t vector_variant = 0;
    bool registration_marks = false;
    bool mark_extras = false;
    bool selection_only = false;
    bool transparent_background = false;
    // The SVG writer's compatible form.
    bool design_space_compatible = false;
    bool pdf_flag = false;
    // Objects drawn without their output styling (no DRAW_HAIRLINE).
    bool plain_drawing = false;
    // A surface without alpha: a transparent background shows black.
    bool opaque_surface = false;
    // Fit to design: the picture is the exported objects' bounds plus the borders.
    bool crop = false;
    double border_x = 0.0;  // inches, each side
    double border_y = 0.0;
    CQB_Color background_color = CQB_Color::FromColorRef(0x00FFFFFF);
    CQB_Color shadow_color;
    bool drop_shadow = false;
    // Each layer casts its own shadow, drawn just before it.
    bool apply_to_layers = false;
    double offset_x = 0.5;  // inches
    double offset_y = 0.1;
    double opacity = 0.5;  // 0 to 1
    double blur = 5.0;     // standard deviation, pixels
    // With use_region the picture shows this part of the mat, inches.
    double region_left = 0.0;
    double region_top = 0.0;
    double region_right = 0.0;
    double region_bottom = 0.0;
    bool use_region = false;
    std::vector<CQB_VemoTilingData_Tile*>* tiles = nullptr;  // not owned
    bool export_tiles = false;
    // What the export dialogs hand over besides: the written unit and their drawing-mode flag.
    std::int32_t unit = 0;
    bool render_flag = false;

    void Assign(const CQB_VemoExportOptions& other) { *this = other; }
};

// Built on the caller's stack for one export; the destructor puts the export scales back.
class CQB_VemoDesignExporter {
public:
    // Pictures wider or higher than this are refused: the surface alone would be gigabytes.
    static constexpr int kMaxImageSide = 30000;

    CQB_VemoDesignExporter(CQB_VemoDocument* document, CQB_VemoPage* page,
                           const CQB_VemoExportOptions& options);
    ~CQB_VemoDesignExporter();
    CQB_VemoDesignExporter(const CQB_VemoDesignExporter&) = delete;
    CQB_VemoDesignExporter& operator=(const CQB_VemoDesignExporter&) = delete;

    // Draws the page into the drawing context; false without a document or page, or when a
    // surface is over the size limit or cannot be made.
    bool RenderToImage();
    CQB_DrawContext& GetDrawContext() { return context_; }

    // Render, then write the file beside the target and rename it over; on failure the target
    // is as it was.
    bool ExportPng(const CQB_FilePath& path);
    bool ExportBmp(const CQB_FilePath& path);
    bool ExportJpeg(const CQB_FilePath& path);
    bool ExportTiff(const CQB_FilePath& path);
    // The page through the matching writer with the record's dpi, selection and marks.
    bool ExportSvg(const CQB_FilePath& path);
    bool ExportPdf(const CQB_FilePath& path);
    bool ExportFcm(const CQB_FilePath& path);
    // Why the last vector export answered false, as its writer said; empty otherwise.
    const std::string& GetFailureText() const { return failure_; }

    // The picture's size in pixels as RenderToImage makes it; false without document or page.
    bool ComputeImageSize(int* width, int* height);

    // One object and its children: clip groups clip to their last child, mask groups paint
    // through it; `shadow` draws in the shadow colour.
    void DrawObjectTree(CQB_DrawContext& ctx, CQB_VemoObject& object, std::uint32_t flags,
                        bool shadow);
    // The shadow of `objects` onto `shadow` (a surface of the picture's size): offset, given the
    // opacity and blurred.
    void RenderShadow(CQB_DrawContext& shadow, const std::vector<CQB_VemoObject*>& objects);
    // The three box blurs of the shadow's standard deviation over the surface's four channels.
    void BlurShadow(CQB_DrawContext& shadow);

    // The widths of `count` boxes whose repeated box blur approximates a Gaussian of `sigma`.
    static std::vector<std::int32_t> ComputeGaussBoxSizes(double sigma, int count = 3);
    // A horizontal then a vertical running-sum box pass per width over 4-byte pixels; the
    // window is clamped at the row and column ends. `work` must hold height * stride bytes.
    static void BlurPixels(std::uint8_t* pixels, std::uint8_t* work, int width, int height,
                           int stride, const std::vector<std::int32_t>& widths);

private:
    struct Layout;
    bool layout(Layout& out);
    void collect_objects();
    void apply_transform(cairo_t* cr) const;
    std::uint32_t object_flags(const CQB_VemoObject& object) const;
    void draw_marks(bool with_extras);
    bool paint_shadow(const std::vector<CQB_VemoObject*>& objects);
    bool write_picture(const CQB_FilePath& path, int kind);

    std::vector<std::int32_t> box_widths_;
    CQB_DrawContext context_;
    CQB_VemoDocument* document_ = nullptr;
    CQB_VemoPage* page_ = nullptr;
    double scale_x_ = 1.0;
    double scale_y_ = 1.0;
    double offset_x_ = 0.0;  // drawing units
    double offset_y_ = 0.0;
    double mat_width_ = 0.0;  // inches
    double mat_height_ = 0.0;
    CQB_VemoExportOptions options_;
    std::unique_ptr<ExportCutRun> run_;  // owns what objects_ points at when it ran
    std::vector<CQB_VemoObject*> objects_;
    std::string failure_;
};
