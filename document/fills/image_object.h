// CQB_VemoObjectImage: a raster picture placed on the mat, kept in files of the assets folder
// (a stored copy, an optional import copy and a screen thumbnail) shared by its copies.
#pragma once

#include <cstdint>
#include <memory>

#include "core/draw/draw_context.h"
#include "document/fills/picture_services.h"
#include "document/objects/object.h"

class CQB_Image;

// The serial that the next picture change hands out.
extern std::uint32_t g_next_image_serial;

// Flags of SetImage.
enum ImageFlag : std::uint32_t {
    IMAGE_KEEP_COPIES = 0x1,
    IMAGE_DIRECT_SURFACE = 0x2,
    IMAGE_PHYSICAL_SIZE = 0x8,
    IMAGE_SMALL_PREVIEW = 0x10,
};

class CQB_VemoObjectImage : public CQB_VemoObject {
public:
    CQB_VemoObjectImage();
    ~CQB_VemoObjectImage() override;

    bool IsCuttable() const override;
    bool IsPrintable() const override;
    bool HasVisibleStroke() const override;
    bool HasVisibleFill() const override;
    bool HasEditableNodes() const override;
    std::unique_ptr<CQB_VemoObject> Duplicate(std::uint32_t copy_flags,
                                              std::uint32_t attribute_flags) const override;
    std::unique_ptr<CQB_VemoObject> NewInstance() const override;
    int GetCutDrawType(std::uint32_t* out) const override;
    void SetCutDrawType(std::uint32_t type) override;
    void SetStyle(std::uint32_t style, bool rebuild) override;
    void SetShadowSize(double size) override;
    void SetShadowType(std::uint32_t type, bool rebuild) override;
    void ApplyMatrix(const CQB_Matrix3x3& m, std::uint32_t flags) override;
    void TransformPaths(const CQB_Matrix3x3& m, std::uint32_t flags) override;
    bool Draw(CQB_DrawContext& ctx, std::uint32_t flags, const CQB_Color* given,
              const CQB_Color* given2) override;
    void SaveTransformState() override;
    void RestoreTransformState() override;
    void PushTransformPreview() override;
    void SetWeld(bool weld_now) override;
    void SetDash(const CQB_VemoLineStyle* style) override;
    void SetRhinestoneSettings(const CQB_VemoRhinestoneSettings* settings) override;
    void SetLatticeSettings(const CQB_VemoLatticeSettings* settings) override;
    bool SetPatternObject(const CQB_VemoPatternFill* pattern) override;
    bool PrintRaster(CQB_DrawContext* ctx, std::uint32_t flags,
                     const CQB_VemoOutputTransform& output) override;
    void CommitTransform(const CQB_Matrix3x3& m, std::uint32_t flags) override;
    void ShiftAndFlipY(double dx, double extra, double dy, double height, bool flip) override;

    // Paints the surface through the image matrix, fully opaque, unless flag 0x200 is set.
    void DrawRaster(CQB_DrawContext& ctx, std::uint32_t flags);

    // Own operations.
    virtual void NewFileIds();
    // Shows a picture held in memory (ImageFlag bits); false when its copies could not be
    // written.
    virtual bool SetImage(const CQB_Image& image, std::uint32_t flags);
    // Loads a picture file at its physical size; false (four paths empty) when it cannot.
    virtual bool LoadFromFile(const CQB_FilePath& path, const ImageCropRect* crop);
    // Another file in place of the picture, keeping crop, placement and name; on failure the
    // object keeps its picture and files.
    virtual bool ReplaceFromFile(const CQB_FilePath& path);
    bool ReloadFromLocatedFile(const CQB_FilePath& located) override;
    virtual void SetMatricesFrom(const double m[9]);
    virtual void DrawSilhouette(CQB_DrawContext& ctx, std::uint32_t flags);
    virtual void DrawIntoRect(CQB_DrawContext& ctx, const int rect[4]);

    // Used by the readers, the effects and the exporters.
    bool SetBitmap(const CQB_Image& image);
    bool SaveJpeg(const std::uint8_t* bytes, std::uint32_t count, bool also_import);
    bool SavePng(const std::uint8_t* bytes, std::uint32_t count, bool also_import);
    bool LoadImageFile(const CQB_FilePath& path, CQB_Image& image, const ImageCropRect* crop,
                       bool store);
    bool ReloadSurface();
    void RebuildOutline();
    void SetCropRectangle(ImageCropRect* crop);
    void GetBestSourcePath(CQB_FilePath& out) const;
    bool LoadSourceBitmap(CQB_Image& out) const;

    CQB_FilePath source_path;
    CQB_FilePath import_path;
    CQB_FilePath thumbnail_path;
    CQB_FilePath stored_path;
    std::int32_t stored_kind = 2;
    CQB_DrawContext surface;
    std::unique_ptr<ImageCropRect> crop;
    CQB_Matrix3x3 image_matrix;
    std::int32_t thumb_pixels_per_inch = 72;
    std::int32_t thumb_width = 1;
    std::int32_t thumb_height = 1;
    std::int32_t image_id;
    std::int32_t serial;
    double pixel_width = 1.0;
    double pixel_height = 1.0;
    std::int32_t dpi_x = 72;
    std::int32_t dpi_y = 72;
    double max_thumb_inches = 20.0;
    std::int32_t content_version = 0;

private:
    // The outline is the picture's pixel rectangle, replacing any paths.
    void set_outline();
    // Transforms the outline and the style outline by `m` and takes the bounds of the one shown.
    void place_outlines(const CQB_Matrix3x3& m);
    // Writes the bytes as the stored copy under "img_S_I" + extension, drawing new ids while
    // the name is taken; with `import_format` also as the import copy.
    bool save_stored(const std::uint8_t* bytes, std::uint32_t count, bool also_import,
                     const wchar_t* stored_format, const wchar_t* import_format,
                     std::int32_t kind);
    // Paints a decoded full-resolution picture through the image matrix; false when the best
    // file cannot be decoded. With `white` every colour becomes white.
    bool paint_full_resolution(CQB_DrawContext& ctx, double alpha, bool white) const;
    // The surface through the image matrix and the thumbnail scale, as the cairo source.
    void set_thumbnail_source(CQB_DrawContext& ctx) const;
};

namespace tarnix::document {

// A new image surface of the picture's size with the picture drawn at (0, 0); false when it
// cannot be made.
bool load_picture_surface(CQB_DrawContext& surface, const CQB_Image& picture);
// Applies a 3x3 matrix of the object model as cairo's current transformation step.
void cairo_transform_by(CQB_DrawContext& ctx, const CQB_Matrix3x3& m);

}  // namespace tarnix::document
