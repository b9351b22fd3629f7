// CQB_PdfImage: an image XObject drawn by Do, decoded into a raster for the client.
#pragma once

#include <podofo/podofo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/draw/image.h"
#include "formats/pdf/pdf_color_space.h"

class CQB_PdfImportContext;
class CQB_PdfTransparencyGroup;

class CQB_PdfImage {
public:
    static constexpr std::int32_t kModePicture = 0;
    static constexpr std::int32_t kModeMask = 1;

    explicit CQB_PdfImage(CQB_PdfImportContext* owner);

    // Reads the image dictionary and decodes its stream. kModePicture fills `raster` and raises
    // onImage; kModeMask fills `softMaskRaster` and raises nothing. False when the image is not
    // drawn: a missing or bad size, a stencil mask, a filter that cannot be decoded, too few
    // decoded bytes, or a colour space without a decoder.
    bool Load(PoDoFo::PdfObject* object, PoDoFo::PdfVecObjects* document, std::int32_t mode);
    // Turns decoded samples into a raster by the record's colour space, joining
    // `softMaskRaster` as alpha when there is one; null when a check fails.
    std::unique_ptr<CQB_Image> Decode(const std::string& samples, std::int32_t mode) const;

    CQB_PdfColorSpace colorSpace;
    CQB_PdfImportContext* context;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bitsPerComponent = 8;
    bool imageMask = false;
    std::wstring name;
    std::wstring intent;
    std::vector<std::wstring> filters;
    // Pairs of /Decode bounds, one per component; empty for the default.
    std::vector<double> decode;
    std::unique_ptr<CQB_Image> raster;
    std::unique_ptr<CQB_Image> softMaskRaster;
    CQB_PdfTransparencyGroup* group = nullptr;
};

namespace tarnix::pdf {

// The bytes of one row of `width` pixels of `components` samples at `bits` each, or -1 when
// the figures are out of bounds.
std::int64_t image_row_bytes(std::int64_t width, std::int64_t components, std::int64_t bits);

}  // namespace tarnix::pdf
