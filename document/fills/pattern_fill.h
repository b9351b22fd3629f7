// CQB_VemoPatternFill and CQB_VemoObjectPattern: a picture repeated as tiles to fill an object
// (fill type 2), its files shared through the pattern registry, and the tiles it renders.
#pragma once

#include <cstdint>
#include <memory>

#include "core/draw/draw_context.h"
#include "core/files/file_path.h"
#include "document/objects/object.h"

class CQB_Image;

// The serial that the next SetSourceFile hands out.
extern std::uint32_t g_next_pattern_serial;

// Flags of RenderTiles.
enum TileFlag : std::uint32_t {
    TILES_FULL_RESOLUTION = 0x1,
    TILES_FORCE = 0x2,
    TILES_BEST_FILE = 0x4,
};

// Areas larger than this (either side, or in pixels) render no tiles.
inline constexpr int kTileAreaMaxSide = 32767;
inline constexpr std::int64_t kTileAreaMaxPixels = std::int64_t{1} << 28;

struct CQB_VemoPatternFill {
    CQB_VemoPatternFill();
    ~CQB_VemoPatternFill();
    CQB_VemoPatternFill(const CQB_VemoPatternFill&) = delete;
    CQB_VemoPatternFill& operator=(const CQB_VemoPatternFill&) = delete;

    // Shares the other's files; copies every field but the thumbnail limit and the alpha.
    CQB_VemoPatternFill& Assign(const CQB_VemoPatternFill& other);
    // The placement values only; the picture is not compared.
    bool Equals(const CQB_VemoPatternFill& other) const;
    bool Differs(const CQB_VemoPatternFill& other) const { return !Equals(other); }

    bool SetSourceFile(const CQB_FilePath& path);
    bool StoreImageFile(const CQB_FilePath& path, CQB_Image& image, bool store);
    // Write the stored copy; never over an existing file (new ids are drawn instead). False,
    // without a partial file, when the bytes could not be written.
    bool SaveJpeg(const std::uint8_t* bytes, std::uint32_t count, bool also_import);
    bool SavePng(const std::uint8_t* bytes, std::uint32_t count, bool also_import);
    bool FitImage(CQB_Image& image);
    bool LoadImage(CQB_Image& image) const;
    std::unique_ptr<std::uint8_t[]> ReadStoredBytes(std::uint32_t& count) const;
    void AddStoreRef() const;
    void ReleaseStoreRef() const;
    // Renders the tile grid for `owner` into ctx's surface (TileFlag bits) at ctx's
    // resolution; true.
    bool RenderTiles(CQB_DrawContext& ctx, const CQB_VemoObject* owner, std::uint32_t flags);

    CQB_FilePath source_path;
    CQB_FilePath second_path;
    CQB_FilePath thumbnail_path;
    CQB_FilePath stored_path;
    double pan_x = 0, pan_y = 0;
    double origin_x = 0, origin_y = 0;
    double tile_width = 1.0, tile_height = 1.0;
    double rotate = 0;
    double skew = 0;
    std::uint32_t source_kind = 0;
    std::uint32_t offset_type = 0;
    double offset = 0;
    std::uint8_t transform_sync = 0;
    std::uint8_t mirror_h = 0, mirror_v = 0;
    std::uint32_t stored_kind = 2;
    std::uint32_t source_format = 0;
    std::int32_t thumb_pixels_per_inch = 72;
    std::int32_t thumb_width = 1, thumb_height = 1;
    std::int32_t image_id = 0;
    std::int32_t serial;
    double pixel_width = 1.0, pixel_height = 1.0;
    std::int32_t dpi_x = 72, dpi_y = 72;
    double max_thumb_inches = 10.0;
    double alpha = 1.0;
    std::int32_t content_version = 0;

private:
    void new_ids();
    bool save_stored(const std::uint8_t* bytes, std::uint32_t count, bool also_import,
                     const wchar_t* stored_format, const wchar_t* import_format,
                     std::uint32_t kind);
};

// Frame 0 of a picture file at 32 bits per pixel; false when it cannot be decoded.
bool LoadFullImage(const CQB_FilePath& path, CQB_Image& image);

class CQB_VemoObjectPattern : public CQB_VemoObject {
public:
    CQB_VemoObjectPattern();
    ~CQB_VemoObjectPattern() override;

    std::unique_ptr<CQB_VemoObject> NewInstance() const override;
    bool IsCuttable() const override;
    // Prints the tiles last rendered for the screen, as an image prints (nothing with 0x4).
    bool PrintRaster(CQB_DrawContext* ctx, std::uint32_t flags,
                     const CQB_VemoOutputTransform& output) override;

    virtual bool SetPattern(const CQB_VemoPatternFill& pattern, CQB_VemoObject* owner_object);
    // The screen paint of the cached tiles at the pattern object's position.
    virtual void DrawPattern(CQB_DrawContext& ctx);
    // Tiles from the full-resolution picture at ctx's output resolution.
    virtual void DrawPatternOutput(CQB_DrawContext& ctx);
    virtual void RenderToImage(CQB_Image& image);

    CQB_VemoPatternFill fill;
    CQB_DrawContext surface;
    CQB_VemoObject* owner = nullptr;
};
