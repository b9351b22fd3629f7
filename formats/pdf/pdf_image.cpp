// Image XObjects: samples of 1 to 16 bits turned into 24- or 32-bit rasters.
#include "formats/pdf/pdf_image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/draw/image_samples.h"
#include "core/draw/resample.h"
#include "core/text/color.h"
#include "formats/pdf/pdf_gfx_state.h"
#include "formats/pdf/pdf_import_context.h"
#include "formats/pdf/pdf_stream.h"
#include "formats/pdf/pdf_values.h"

namespace tarnix::pdf {

std::int64_t image_row_bytes(std::int64_t width, std::int64_t components, std::int64_t bits) {
    std::size_t row = 0;
    if (width <= 0 || width > kImageMaxSide || components <= 0 || components > 32 || bits <= 0 ||
        bits > 16 ||
        !tarnix::core::image_row_bytes(static_cast<std::size_t>(width),
                                       static_cast<std::size_t>(components),
                                       static_cast<unsigned>(bits), row)) {
        return -1;
    }
    return static_cast<std::int64_t>(row);
}

}  // namespace tarnix::pdf

namespace {

using PoDoFo::PdfName;

std::wstring widen_name(const PoDoFo::PdfObject* value) {
    std::wstring text;
    if (value != nullptr && value->IsName()) {
        for (const char ch : value->GetName().GetName()) {
            text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(ch)));
        }
    }
    return text;
}

std::uint8_t to_byte(double v) {
    if (!(v > 0)) {
        return 0;
    }
    return v >= 1 ? 255 : static_cast<std::uint8_t>(v * 255 + 0.5);
}

// How the samples of one pixel become colour.
enum class Kind { kNone, kGray, kRgb, kCmyk, kIndexed, kSeparation, kDeviceN };

Kind kind_of(const CQB_PdfColorSpace& space, std::int32_t& components) {
    if (space.family == CQB_PdfColorSpace::kFamilyDevice) {
        switch (space.deviceModel) {
            case CQB_PdfColorSpace::kModelGray: components = 1; return Kind::kGray;
            case CQB_PdfColorSpace::kModelRgb: components = 3; return Kind::kRgb;
            case CQB_PdfColorSpace::kModelCmyk: components = 4; return Kind::kCmyk;
            default: return Kind::kNone;
        }
    }
    if (space.family == CQB_PdfColorSpace::kFamilyCie &&
        space.cieKind == CQB_PdfColorSpace::kCieIccBased) {
        // The component count says how many samples a pixel has; other counts have no decoder.
        components = space.componentCount;
        switch (components) {
            case 1: return Kind::kGray;
            case 3: return Kind::kRgb;
            case 4: return Kind::kCmyk;
            default: return Kind::kNone;
        }
    }
    if (space.family == CQB_PdfColorSpace::kFamilySpecial) {
        if (space.specialKind == CQB_PdfColorSpace::kSpecialIndexed) {
            components = 1;
            return space.palette.empty() ? Kind::kNone : Kind::kIndexed;
        }
        if (space.specialKind == CQB_PdfColorSpace::kSpecialSeparation) {
            components = 1;
            return Kind::kSeparation;
        }
        if (space.specialKind == CQB_PdfColorSpace::kSpecialDeviceN &&
            !space.colorantKinds.empty()) {
            components = static_cast<std::int32_t>(space.colorantKinds.size());
            return Kind::kDeviceN;
        }
    }
    return Kind::kNone;
}

void cmyk_bytes(double c, double m, double y, double k, std::uint8_t* out) {
    double r = 0, g = 0, b = 0;
    CmykToRgb(c, m, y, k, r, g, b);
    out[0] = to_byte(r);
    out[1] = to_byte(g);
    out[2] = to_byte(b);
}

}  // namespace

CQB_PdfImage::CQB_PdfImage(CQB_PdfImportContext* owner)
    : colorSpace(owner, CQB_PdfColorSpace::kUsageFill), context(owner) {}

bool CQB_PdfImage::Load(PoDoFo::PdfObject* object, PoDoFo::PdfVecObjects* document,
                        std::int32_t mode) {
    if (object == nullptr || !object->IsDictionary()) {
        return false;
    }
    if (context != nullptr) {
        if (CQB_PdfGfxState* state = context->stateStack.Current()) {
            group = state->currentGroup;
        }
    }
    PoDoFo::PdfDictionary& dictionary = object->GetDictionary();
    auto entry = [&](const char* key) -> PoDoFo::PdfObject* {
        return tarnix::pdf::resolve_object(dictionary.GetKey(PdfName(key)), document);
    };
    const PoDoFo::PdfObject* w = entry("Width");
    const PoDoFo::PdfObject* h = entry("Height");
    if (w == nullptr || h == nullptr || !w->IsNumber() || !h->IsNumber()) {
        return false;
    }
    // Checked before anything is decoded, so a stated size alone allocates nothing.
    if (!IsImageSizeAllowed(w->GetNumber(), h->GetNumber())) {
        return false;
    }
    width = static_cast<std::int32_t>(w->GetNumber());
    height = static_cast<std::int32_t>(h->GetNumber());
    if (const PoDoFo::PdfObject* mask = entry("ImageMask"); mask != nullptr && mask->IsBool()) {
        imageMask = mask->GetBool();
    }
    PoDoFo::PdfObject* space = dictionary.GetKey(PdfName("ColorSpace"));
    if (space != nullptr) {
        colorSpace.Load(space, document);
    } else if (mode == kModeMask) {
        colorSpace.LoadByName("DeviceGray", document);
    }
    if (const PoDoFo::PdfObject* bits = entry("BitsPerComponent");
        bits != nullptr && bits->IsNumber()) {
        bitsPerComponent = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(bits->GetNumber(), -1, 64));
    }
    if (const PoDoFo::PdfObject* filter = entry("Filter"); filter != nullptr) {
        if (filter->IsName()) {
            filters.push_back(widen_name(filter));
        } else if (filter->IsArray()) {
            for (const PoDoFo::PdfObject& item : filter->GetArray()) {
                if (item.IsName() && filters.size() < 32) {
                    filters.push_back(widen_name(&item));
                }
            }
        }
    }
    intent = widen_name(entry("Intent"));
    name = widen_name(entry("Name"));
    if (const PoDoFo::PdfObject* d = entry("Decode"); d != nullptr && d->IsArray()) {
        for (const PoDoFo::PdfObject& item : d->GetArray()) {
            if (!item.IsNumber() && !item.IsReal()) {
                break;
            }
            if (decode.size() >= 64) {
                break;
            }
            decode.push_back(item.GetReal());
        }
    }
    // A stencil mask paints with the fill colour; such masks are not drawn.
    if (imageMask) {
        return false;
    }
    if (mode == kModePicture) {
        PoDoFo::PdfObject* smask = dictionary.GetKey(PdfName("SMask"));
        if (smask != nullptr && smask->IsReference() && document != nullptr) {
            PoDoFo::PdfObject* target = document->GetObject(smask->GetReference());
            if (target != nullptr && target != object && target->IsDictionary()) {
                CQB_PdfImage mask(context);
                if (mask.Load(target, document, kModeMask)) {
                    softMaskRaster = std::move(mask.softMaskRaster);
                }
            }
        }
    }
    if (!object->HasStream()) {
        return false;
    }
    std::int32_t components = 0;
    if (kind_of(colorSpace, components) == Kind::kNone) {
        return false;
    }
    const std::int64_t row = tarnix::pdf::image_row_bytes(width, components, bitsPerComponent);
    if (row < 0 || row > static_cast<std::int64_t>(tarnix::pdf::kMaxDecodedStream) / height) {
        return false;
    }
    // Filters the library has no decoder for would raise midway, leaking the filters already
    // made; such images are counted and skipped before decoding.
    for (const std::wstring& filter : filters) {
        if (filter == L"CCITTFaxDecode" || filter == L"CCF" || filter == L"JBIG2Decode" ||
            filter == L"JPXDecode") {
            if (context != nullptr) {
                ++context->skippedImages;
            }
            return false;
        }
    }
    const std::size_t needed = static_cast<std::size_t>(row) * static_cast<std::size_t>(height);
    // Room past the rows for padding a writer left, so the chunk holding the last row is kept.
    const std::size_t limit = std::min(tarnix::pdf::kMaxDecodedStream, needed + (std::size_t{1} << 20));
    std::string samples;
    try {
        tarnix::pdf::decode_stream(*object, samples, limit);
    } catch (const PoDoFo::PdfError& error) {
        if (error.GetError() == PoDoFo::ePdfError_UnsupportedFilter && context != nullptr) {
            ++context->skippedImages;
        }
        return false;
    }
    std::unique_ptr<CQB_Image> image = Decode(samples, mode);
    if (image == nullptr) {
        return false;
    }
    if (mode == kModeMask) {
        softMaskRaster = std::move(image);
        return true;
    }
    raster = std::move(image);
    if (context != nullptr && context->callbacks.onImage != nullptr) {
        context->callbacks.onImage(this, context->userData);
    }
    return true;
}

std::unique_ptr<CQB_Image> CQB_PdfImage::Decode(const std::string& samples,
                                                std::int32_t mode) const {
    std::int32_t components = 0;
    const Kind kind = kind_of(colorSpace, components);
    if (kind == Kind::kNone || !IsImageSizeAllowed(width, height)) {
        return nullptr;
    }
    const std::int64_t bits = bitsPerComponent;
    const std::int64_t row = tarnix::pdf::image_row_bytes(width, components, bits);
    if (row < 0 || static_cast<std::int64_t>(samples.size()) / height < row) {
        return nullptr;
    }
    // Every sample value of a component maps to a byte (an index for Indexed) through a
    // table; 16-bit samples are taken by their high byte.
    const int levels_bits = bits == 16 ? 8 : static_cast<int>(bits);
    const int levels = 1 << levels_bits;
    std::vector<std::array<std::uint8_t, 256>> table(static_cast<std::size_t>(components));
    for (std::int32_t c = 0; c < components; ++c) {
        const std::size_t at = static_cast<std::size_t>(c) * 2;
        const bool indexed = kind == Kind::kIndexed;
        double lo = 0;
        double hi = indexed ? levels - 1 : 1;
        if (at + 1 < decode.size()) {
            lo = decode[at];
            hi = decode[at + 1];
        }
        for (int v = 0; v < levels; ++v) {
            const double x = lo + v * (hi - lo) / (levels - 1);
            if (indexed) {
                table[c][v] = static_cast<std::uint8_t>(
                    std::clamp(std::floor(x + 0.5), 0.0, 255.0));
            } else {
                table[c][v] = to_byte(x);
            }
        }
    }

    const bool mask_mode = mode == kModeMask;
    const CQB_Image* mask = mask_mode ? nullptr : softMaskRaster.get();
    if (mask != nullptr &&
        (mask->pixels == nullptr || mask->width == 0 || mask->height == 0 ||
         mask->bits_per_pixel < 8 ||
         std::uint64_t{mask->width} * mask->height * (mask->bits_per_pixel / 8) >
             mask->byte_size)) {
        mask = nullptr;
    }
    const int depth = (mask_mode && (kind == Kind::kGray || kind == Kind::kSeparation)) ? 8
                      : mask != nullptr                                               ? 32
                                                                                      : 24;
    auto image = std::make_unique<CQB_Image>();
    const std::size_t pixel_bytes = static_cast<std::size_t>(depth / 8);
    const std::size_t total = static_cast<std::size_t>(width) * height * pixel_bytes;
    image->pixels.reset(new (std::nothrow) std::uint8_t[total]);
    if (image->pixels == nullptr) {
        return nullptr;
    }
    image->width = static_cast<std::uint32_t>(width);
    image->height = static_cast<std::uint32_t>(height);
    image->bits_per_pixel = static_cast<std::uint16_t>(depth);
    image->byte_size = static_cast<std::uint32_t>(total);

    // Separation tints through the separation's colour, computed once per level.
    std::array<std::array<std::uint8_t, 3>, 256> tints{};
    if (kind == Kind::kSeparation && !mask_mode) {
        for (int v = 0; v < 256; ++v) {
            const CQB_Color c = colorSpace.TintedColor(v / 255.0);
            tints[v] = {to_byte(c.red), to_byte(c.green), to_byte(c.blue)};
        }
    }
    std::vector<std::array<double, 4>> spots;
    if (kind == Kind::kDeviceN) {
        for (std::int32_t c = 0; c < components; ++c) {
            std::array<double, 4> cmyk{};
            auto it = colorSpace.spotColorants.find(c);
            if (it != colorSpace.spotColorants.end() && it->second != nullptr) {
                const CQB_Color& s = it->second->color;
                cmyk = {s.cyan, s.magenta, s.yellow, s.black};
            }
            spots.push_back(cmyk);
        }
    }

    const auto* in = reinterpret_cast<const std::uint8_t*>(samples.data());
    std::uint8_t* out = image->pixels.get();
    std::vector<std::uint8_t> values(static_cast<std::size_t>(components));
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* line = in + static_cast<std::size_t>(row) * y;
        std::size_t sample = 0;
        const std::uint32_t my =
            mask != nullptr ? static_cast<std::uint32_t>(std::uint64_t{mask->height} * y / height)
                            : 0;
        for (std::int32_t x = 0; x < width; ++x) {
            for (std::int32_t c = 0; c < components; ++c) {
                const std::uint32_t v =
                    tarnix::core::image_sample_at(line, sample, static_cast<unsigned>(bits));
                ++sample;
                values[static_cast<std::size_t>(c)] = table[static_cast<std::size_t>(c)][v];
            }
            std::uint8_t* px = out;
            out += pixel_bytes;
            if (depth == 8) {
                px[0] = values[0];
                continue;
            }
            switch (kind) {
                case Kind::kGray:
                    px[0] = px[1] = px[2] = values[0];
                    break;
                case Kind::kRgb:
                    px[0] = values[0];
                    px[1] = values[1];
                    px[2] = values[2];
                    break;
                case Kind::kCmyk:
                    cmyk_bytes(values[0] / 255.0, values[1] / 255.0, values[2] / 255.0,
                               values[3] / 255.0, px);
                    break;
                case Kind::kIndexed: {
                    const std::uint32_t p = colorSpace.PaletteEntry(values[0]);
                    px[0] = static_cast<std::uint8_t>(p & 0xFF);
                    px[1] = static_cast<std::uint8_t>((p >> 8) & 0xFF);
                    px[2] = static_cast<std::uint8_t>((p >> 16) & 0xFF);
                    break;
                }
                case Kind::kSeparation:
                    if (mask_mode) {
                        px[0] = px[1] = px[2] = values[0];
                    } else {
                        px[0] = tints[values[0]][0];
                        px[1] = tints[values[0]][1];
                        px[2] = tints[values[0]][2];
                    }
                    break;
                case Kind::kDeviceN: {
                    std::array<double, 4> cmyk{};
                    for (std::int32_t c = 0; c < components; ++c) {
                        const double s = values[static_cast<std::size_t>(c)] / 255.0;
                        const std::int32_t colorant =
                            colorSpace.colorantKinds[static_cast<std::size_t>(c)];
                        if (colorant >= 0 && colorant < 4) {
                            cmyk[static_cast<std::size_t>(colorant)] =
                                std::max(cmyk[static_cast<std::size_t>(colorant)], s);
                        } else if (s > 0) {
                            for (std::size_t i = 0; i < 4; ++i) {
                                cmyk[i] = std::max(cmyk[i], spots[static_cast<std::size_t>(c)][i] * s);
                            }
                        }
                    }
                    cmyk_bytes(cmyk[0], cmyk[1], cmyk[2], cmyk[3], px);
                    break;
                }
                case Kind::kNone:
                    break;
            }
            if (depth == 32) {
                // A mask of another size is scaled to the image by nearest sample.
                const std::uint32_t mx =
                    static_cast<std::uint32_t>(std::uint64_t{mask->width} * x / width);
                const std::size_t at =
                    (std::size_t{my} * mask->width + mx) * (mask->bits_per_pixel / 8);
                px[3] = mask->pixels[at];
            }
        }
    }
    return image;
}
