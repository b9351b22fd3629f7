// The media importers: one per raster file kind, each probing a file, loading it into a pixel
// buffer of its own and copying the pixels, whole or a rectangle of them, into a CQB_Image.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "core/draw/image.h"
#include "imaging/codecs/gif_decoder.h"
#include "platform/gdi/win_types.h"

class CQB_FilePath;

// Files larger than this are not read into memory by an importer.
inline constexpr std::uint64_t kMediaImportMaxFileBytes = std::uint64_t(1) << 30;

// What GetInfo reports about a loaded picture.
struct CQB_MediaImporterInfo {
    std::int32_t reserved = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bits_per_pixel = 0;
    std::int64_t reserved2 = 0;
    std::u16string kind_name;
};

using CQB_MediaImporterDescriptor = std::array<std::uint8_t, 24>;

// Pixels are held as rows top to bottom without padding, R, G, B (and A at 32 bits). A failed
// Load leaves the importer without pixels; every operation catches what memory exhaustion throws
// and answers false.
class CQB_MediaImporter {
public:
    virtual ~CQB_MediaImporter() = default;
    CQB_MediaImporter(const CQB_MediaImporter&) = delete;
    CQB_MediaImporter& operator=(const CQB_MediaImporter&) = delete;

    virtual std::wstring GetFileMask() const = 0;
    virtual bool Load(const CQB_FilePath& path) = 0;
    // A new, empty importer of the same kind.
    virtual std::unique_ptr<CQB_MediaImporter> NewInstance() const = 0;
    // 72 x 72 and true unless the kind knows better; false leaves x and y untouched.
    virtual bool GetResolution(int& x, int& y) const;
    void GetSize(int& w, int& h) const;
    // Resamples the pixels to w x h; nothing changes without pixels, at the current size or when
    // the resampler refuses.
    void ResizePixels(int w, int h);
    virtual bool CanLoadBuffer(const std::uint8_t* bytes, unsigned length) const;
    // Probes the file's signature; false for an empty path or a file that cannot be opened.
    virtual bool CanLoad(const CQB_FilePath& path) const = 0;
    // The picture's size from the file's header, no pixel decoded, so a caller can refuse a
    // picture too large before it is read; false when the file is not of this kind or its header
    // is cut short.
    virtual bool ReadPictureSize(const CQB_FilePath& path, std::int64_t& width,
                                 std::int64_t& height) const;
    // Hands the pixel buffer itself to the image; only the JPEG importer does.
    virtual bool MoveToImage(CQB_Image& image);
    // The picture, or the rectangle of it (right and bottom exclusive), at 24 or 32 bits, with
    // the file's resolution. False, the image as it was, without pixels, for a rectangle outside
    // the picture or another bit count.
    virtual bool CopyToImage(int unused, CQB_Image& image, const win::RECT* rect, int bits);
    // The same pixels into a caller's buffer of region width x height x bits / 8 bytes; 0 when
    // copied, -1 when refused as above.
    int CopyToBuffer(int unused, std::uint8_t* buffer, const win::RECT* rect, int bits) const;
    bool GetDescriptor(CQB_MediaImporterDescriptor& descriptor) const;
    // False without pixels.
    bool GetInfo(CQB_MediaImporterInfo& info) const;

    int GetKindCode() const { return kind_code_; }
    int GetBitsPerPixel() const { return bits_per_pixel_; }
    const std::uint8_t* GetPixels() const { return pixels_.get(); }

protected:
    explicit CQB_MediaImporter(int kind_code) : kind_code_(kind_code) {}
    void FreePixels();
    // Takes a buffer of width x height x bits / 8 bytes.
    void TakePixels(std::unique_ptr<std::uint8_t[]> pixels, int width, int height, int bits);
    virtual std::u16string GetKindName() const = 0;
    // How CopyToImage treats the image's transparency flag and resolution.
    enum class Transparency { kClear, kSet, kKeep };
    virtual Transparency GetTransparency() const { return Transparency::kClear; }
    virtual bool CopiesResolution() const { return true; }

    int width_ = 0;
    int height_ = 0;
    int bits_per_pixel_ = 0;
    std::unique_ptr<std::uint8_t[]> pixels_;

private:
    int kind_code_ = 0;
    CQB_MediaImporterDescriptor descriptor_{};
};

// Gives each importer kind the one NewInstance they all have: a new, empty importer of the
// same class, or null when memory runs out.
template <typename Kind>
class CQB_MediaImporterOf : public CQB_MediaImporter {
public:
    std::unique_ptr<CQB_MediaImporter> NewInstance() const override {
        return std::unique_ptr<CQB_MediaImporter>(new (std::nothrow) Kind);
    }

protected:
    using CQB_MediaImporter::CQB_MediaImporter;
};

class CQB_MediaImporterBmp : public CQB_MediaImporterOf<CQB_MediaImporterBmp> {
public:
    CQB_MediaImporterBmp() : CQB_MediaImporterOf(8) {}
    std::wstring GetFileMask() const override { return L"*.bmp"; }
    bool Load(const CQB_FilePath& path) override;
    bool GetResolution(int& x, int& y) const override;
    bool CanLoadBuffer(const std::uint8_t* bytes, unsigned length) const override;
    bool CanLoad(const CQB_FilePath& path) const override;
    bool ReadPictureSize(const CQB_FilePath& path, std::int64_t& width,
                         std::int64_t& height) const override;

protected:
    std::u16string GetKindName() const override { return u"BMP"; }

private:
    int resolution_x_ = 72;
    int resolution_y_ = 72;
};

class CQB_MediaImporterGif : public CQB_MediaImporterOf<CQB_MediaImporterGif> {
public:
    CQB_MediaImporterGif() : CQB_MediaImporterOf(9) {}
    ~CQB_MediaImporterGif() override;
    std::wstring GetFileMask() const override { return L"*.gif"; }
    bool Load(const CQB_FilePath& path) override;
    bool CanLoad(const CQB_FilePath& path) const override;
    bool ReadPictureSize(const CQB_FilePath& path, std::int64_t& width,
                         std::int64_t& height) const override;
    // The decoder's error code of the last load (GifStream::Error).
    int GetError() const { return stream_.error; }

protected:
    std::u16string GetKindName() const override { return u"GIF"; }
    Transparency GetTransparency() const override { return Transparency::kKeep; }
    bool CopiesResolution() const override { return false; }

private:
    GifStream stream_;
};

class CQB_MediaImporterTiff : public CQB_MediaImporterOf<CQB_MediaImporterTiff> {
public:
    CQB_MediaImporterTiff() : CQB_MediaImporterOf(11) {}
    std::wstring GetFileMask() const override { return L"*.tiff"; }
    bool Load(const CQB_FilePath& path) override;
    // Only for the unit inch (2); false otherwise.
    bool GetResolution(int& x, int& y) const override;
    bool CanLoadBuffer(const std::uint8_t* bytes, unsigned length) const override;
    bool CanLoad(const CQB_FilePath& path) const override;
    bool ReadPictureSize(const CQB_FilePath& path, std::int64_t& width,
                         std::int64_t& height) const override;

protected:
    std::u16string GetKindName() const override { return u"TIFF"; }

private:
    float resolution_x_ = 0;
    float resolution_y_ = 0;
    int resolution_unit_ = 1;
};

class CQB_MediaImporterJpg : public CQB_MediaImporterOf<CQB_MediaImporterJpg> {
public:
    CQB_MediaImporterJpg() : CQB_MediaImporterOf(6) {}
    std::wstring GetFileMask() const override { return L"*.jpg"; }
    // Decodes at 24 bits, takes the resolution from the JFIF density or else EXIF, and turns
    // the picture upright by its EXIF orientation.
    bool Load(const CQB_FilePath& path) override;
    // False (72 x 72) when neither JFIF nor EXIF gave a resolution.
    bool GetResolution(int& x, int& y) const override;
    bool CanLoadBuffer(const std::uint8_t* bytes, unsigned length) const override;
    bool CanLoad(const CQB_FilePath& path) const override;
    bool ReadPictureSize(const CQB_FilePath& path, std::int64_t& width,
                         std::int64_t& height) const override;
    bool MoveToImage(CQB_Image& image) override;
    // libjpeg's message code of the last error, 0 for none.
    int GetError() const { return error_; }
    // Later loads decode only as large as the upright picture fitted into the box needs (at
    // 1/2, 1/4 or 1/8 of its size when that still covers it); 0 by 0 decodes at full size.
    void SetDecodeBox(int width, int height) {
        box_width_ = width;
        box_height_ = height;
    }

protected:
    std::u16string GetKindName() const override { return u"Jpeg"; }

private:
    int box_width_ = 0;
    int box_height_ = 0;
    int resolution_x_ = 0;
    int resolution_y_ = 0;
    int resolution_source_ = 0;  // 0 none, 1 JFIF inch or EXIF, 2 JFIF centimetre
    int error_ = 0;
};

class CQB_MediaImporterPng : public CQB_MediaImporterOf<CQB_MediaImporterPng> {
public:
    CQB_MediaImporterPng() : CQB_MediaImporterOf(7) {}
    std::wstring GetFileMask() const override { return L"*.png"; }
    // Fully transparent pixels become (255, 255, 255, 0); an RGB picture with a background
    // colour gets alpha 0 where its pixels equal that colour.
    bool Load(const CQB_FilePath& path) override;
    bool GetResolution(int& x, int& y) const override;
    bool CanLoadBuffer(const std::uint8_t* bytes, unsigned length) const override;
    bool CanLoad(const CQB_FilePath& path) const override;
    bool ReadPictureSize(const CQB_FilePath& path, std::int64_t& width,
                         std::int64_t& height) const override;
    bool HasTransparencyMask() const { return mask_ != nullptr; }
    const std::uint8_t* GetBackgroundKey() const { return background_.get(); }

protected:
    std::u16string GetKindName() const override { return u"PNG"; }
    Transparency GetTransparency() const override {
        return mask_ ? Transparency::kSet : Transparency::kClear;
    }

private:
    int resolution_x_ = 72;
    int resolution_y_ = 72;
    int channels_ = 0;
    std::unique_ptr<std::uint8_t[]> background_;  // R, G, B
    std::unique_ptr<std::uint8_t[]> mask_;        // one alpha byte a pixel
};
