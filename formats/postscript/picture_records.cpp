// The picture record: sizes and matrix from an image dictionary, samples decoded through the
// file's filters into a 24-bit raster. Every size comes from the file, so each is checked
// before anything is allocated.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <climits>
#include <new>
#include <string_view>

#include "core/draw/image.h"
#include "core/draw/image_samples.h"
#include "core/draw/resample.h"
#include "core/text/color.h"
#include "formats/postscript/files.h"
#include "formats/postscript/gstate.h"
#include "formats/postscript/interpreter.h"
#include "formats/postscript/records.h"
#include "formats/postscript/scanner.h"

namespace {

using Kind = CQB_PostscriptVM_ObjectType;

// Room made at once for a picture's decoded data; a larger one grows into more.
constexpr std::size_t kPictureDecodeRoom = std::size_t{64} << 20;

CQB_PostscriptVM_Object* picture_entry(CQB_PostscriptVM_Object* dict, const char* key) {
    return static_cast<CQB_PostscriptVM_Object_Dict*>(dict)->Lookup(key);
}

// "ImageMatrix" or "M": six numbers a b c d e f as a, b, 0, c, d, 0, e, f, 1.
void picture_read_matrix(CQB_PostscriptVM_Object* value, double matrix[9]) {
    if (value == nullptr || value->Type != Kind::ArrayType) {
        return;
    }
    auto* array = static_cast<CQB_PostscriptVM_Object_Array*>(value);
    if (array->Count() != 6) {
        return;
    }
    double v[6];
    for (int i = 0; i < 6; ++i) {
        CQB_PostscriptVM_Object* element = array->Get(i);
        if (element == nullptr ||
            (element->Type != Kind::IntegerType && element->Type != Kind::RealType)) {
            return;
        }
        v[i] = element->GetReal();
    }
    const double set[9] = {v[0], v[1], 0, v[2], v[3], 0, v[4], v[5], 1};
    std::copy(set, set + 9, matrix);
}

// width x height x 4, what a decoder is let give for one picture.
std::size_t picture_expected_bytes(std::int32_t width, std::int32_t height) {
    if (!IsImageSizeAllowed(width, height)) {
        return 0;
    }
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

std::uint8_t picture_byte(double unit) {
    if (!(unit > 0)) {
        return 0;
    }
    return unit >= 1 ? 255 : static_cast<std::uint8_t>(unit * 255);
}

}  // namespace

bool CQB_PostscriptVM_Interpreter::FindDrawingSize(double& width, double& height) {
    for (std::int64_t i = 0; i < DictStack.Count(); ++i) {
        CQB_PostscriptVM_Object* dict = DictStack.At(i);
        if (dict == nullptr || dict->Type != Kind::DictType) {
            continue;
        }
        auto* d = static_cast<CQB_PostscriptVM_Object_Dict*>(dict);
        CQB_PostscriptVM_Object* llx = d->Lookup("$llx");
        CQB_PostscriptVM_Object* urx = d->Lookup("$urx");
        if (d->Lookup("@BeginSysCorelDict") == nullptr || llx == nullptr || urx == nullptr) {
            continue;
        }
        width = urx->GetReal() - llx->GetReal();
        CQB_PostscriptVM_Object* lly = d->Lookup("$lly");
        CQB_PostscriptVM_Object* ury = d->Lookup("$ury");
        if (lly != nullptr && ury != nullptr) {
            height = ury->GetReal() - lly->GetReal();
            return true;
        }
    }
    return false;
}

bool CQB_PostscriptParser_Image::AllocateRaster() {
    // Samples of other depths are not unpacked: no raster for them.
    const unsigned bits = BitsPerComponent;
    if (!IsImageSizeAllowed(Width, Height) || (bits != 1 && bits != 2 && bits != 4 && bits != 8)) {
        return false;
    }
    const std::size_t bytes = static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) * 3;
    if (Context != nullptr) {
        Context->Refund(RasterCharge);
        RasterCharge = 0;
        if (!Context->Charge(bytes)) {
            return false;
        }
        RasterCharge = bytes;
    }
    auto raster = std::make_unique<CQB_Image>();
    raster->pixels.reset(new (std::nothrow) std::uint8_t[bytes]);
    if (raster->pixels == nullptr) {
        return false;
    }
    std::memset(raster->pixels.get(), 255, bytes);
    raster->width = static_cast<std::uint32_t>(Width);
    raster->height = static_cast<std::uint32_t>(Height);
    raster->bits_per_pixel = 24;
    raster->byte_size = static_cast<std::uint32_t>(bytes);
    raster->resolution_x = raster->resolution_y = 72;
    delete Raster;
    Raster = raster.release();
    return true;
}

void CQB_PostscriptParser_Image::ConvertSamples(const std::vector<std::uint8_t>& data,
                                                const std::string& space,
                                                std::int32_t components, bool planar) {
    if (Raster == nullptr || Raster->pixels == nullptr) {
        return;
    }
    const bool cmyk = space == "DeviceCMYK" && components == 4;
    const bool rgb = space == "DeviceRGB" && components == 3;
    const bool gray = space == "DeviceGray" && components == 1;
    if (!cmyk && !rgb && !gray) {
        return;
    }
    const std::size_t width = Raster->width;
    const std::size_t n = static_cast<std::size_t>(components);
    const unsigned bits = BitsPerComponent;
    // A planar row holds n runs, each starting on a byte boundary.
    std::size_t run_bytes = 0;
    if (!tarnix::core::image_row_bytes(width, planar ? 1 : n, bits, run_bytes)) {
        return;
    }
    const std::size_t row_bytes = planar ? run_bytes * n : run_bytes;
    std::vector<std::uint8_t> values(width * n);
    std::uint8_t* out = Raster->pixels.get();
    for (std::size_t y = 0; y < Raster->height; ++y) {
        const std::size_t start = y * row_bytes;
        if (start >= data.size()) {
            break;
        }
        const std::size_t left = data.size() - start;
        const std::uint8_t* row = data.data() + start;
        // Only pixels whose every sample lies within the data are written.
        std::size_t pixels = width;
        if (planar) {
            for (std::size_t c = 0; c < n; ++c) {
                const std::size_t at = c * run_bytes;
                const std::size_t have = at < left ? std::min(run_bytes, left - at) : 0;
                pixels = std::min(pixels, have * 8 / bits);
                if (have > 0) {
                    tarnix::core::unpack_image_samples(row + at, std::min(width, have * 8 / bits),
                                                       bits, values.data() + c * width);
                }
            }
        } else {
            const std::size_t have = std::min(row_bytes, left);
            const std::size_t samples = std::min(width * n, have * 8 / bits);
            pixels = samples / n;
            tarnix::core::unpack_image_samples(row, pixels * n, bits, values.data());
        }
        const auto sample = [&](std::size_t x, std::size_t c) {
            return planar ? values[c * width + x] : values[x * n + c];
        };
        std::uint8_t* px = out + y * width * 3;
        for (std::size_t x = 0; x < pixels; ++x, px += 3) {
            if (gray) {
                px[0] = px[1] = px[2] = sample(x, 0);
            } else if (rgb) {
                px[0] = sample(x, 0);
                px[1] = sample(x, 1);
                px[2] = sample(x, 2);
            } else {
                double r = 0;
                double g = 0;
                double b = 0;
                CmykToRgb(sample(x, 0) / 255.0, sample(x, 1) / 255.0, sample(x, 2) / 255.0,
                          sample(x, 3) / 255.0, r, g, b);
                px[0] = picture_byte(r);
                px[1] = picture_byte(g);
                px[2] = picture_byte(b);
            }
        }
    }
}

bool CQB_PostscriptParser_Image::FromImageDict(CQB_PostscriptVM_Object* dict) {
    if (dict == nullptr || dict->Type != Kind::DictType || Context == nullptr) {
        return false;
    }
    const auto int_of = [dict](const char* key) {
        CQB_PostscriptVM_Object* value = picture_entry(dict, key);
        return value != nullptr ? value->GetInt() : 0;
    };
    Width = int_of("Width");
    Height = int_of("Height");
    const std::int32_t bits = int_of("BitsPerComponent");
    BitsPerComponent = bits > 0 ? static_cast<std::uint32_t>(bits) : 0;
    MultipleDataSources = picture_entry(dict, "MultipleDataSources") != nullptr ? 1 : 0;
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::copy(identity, identity + 9, Matrix);
    picture_read_matrix(picture_entry(dict, "ImageMatrix"), Matrix);
    DrawSizeFound = Context->FindDrawingSize(DrawWidth, DrawHeight) ? 1 : 0;
    CQB_PostscriptVM_Object* source = picture_entry(dict, "DataSource");
    if (source == nullptr || source->Type != Kind::FileType) {
        return true;
    }
    auto* file = static_cast<CQB_PostscriptVM_Object_File*>(source);
    CQB_PostscriptVM_Object_GState* state = Context->GStates.Current();
    const std::size_t expected = picture_expected_bytes(Width, Height);
    for (CQB_PostscriptVM_Object_FileFilter* filter : file->Filters) {
        if (filter->Name != "ASCII85Decode" || Context->Scanner == nullptr) {
            continue;
        }
        // The text is read whatever the sizes, so the run goes on after it.
        // Decoded as it is read, and no further than the picture needs.
        std::vector<std::uint8_t> decoded;
        tarnix::postscript::Ascii85Decoder decoder(decoded, expected,
                                                   std::min(expected, kPictureDecodeRoom));
        const bool read = Context->Scanner->NextAscii85([&](std::string_view piece) {
            if (expected > 0) {
                decoder.Feed(piece);
            }
        });
        if (!read) {
            break;
        }
        decoder.Finish();
        if (decoded.empty() || state == nullptr) {
            continue;
        }
        if (!AllocateRaster()) {
            continue;
        }
        ConvertSamples(decoded, state->ColorSpaceName(), state->ComponentCount(),
                       MultipleDataSources != 0);
        decoded.clear();
        decoded.shrink_to_fit();
        if (Context->Image != nullptr) {
            Context->Image(this, Context->UserData);
        }
        // Without a client to take it, the raster is the record's.
        if (Context->Image == nullptr) {
            delete Raster;
        }
        Raster = nullptr;
    }
    return true;
}

namespace {

CQB_PostscriptVM_Object* picture_first_entry(CQB_PostscriptVM_Object* dict, const char* key,
                                             const char* fallback) {
    CQB_PostscriptVM_Object* value = picture_entry(dict, key);
    return value != nullptr ? value : picture_entry(dict, fallback);
}

std::string picture_trimmed(const std::string& text) {
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == '\r' || text[end - 1] == '\n' || text[end - 1] == ' ' ||
                       text[end - 1] == '\t')) {
        --end;
    }
    return text.substr(0, end);
}

// The data-source procedure run over the section's bytes as currentfile: passes while input
// is left and the last pass read some. What a pass leaves on the operand stack is dropped.
std::vector<std::uint8_t> picture_run_data_source(CQB_PostscriptVM_Interpreter* context,
                                                  CQB_PostscriptVM_Object_Array* procedure,
                                                  CQB_PostscriptVM_Object_StringBinaryData* data) {
    const std::string_view bytes = data->View();
    auto* file = tarnix::postscript::make<CQB_PostscriptVM_Object_File>(context);
    file->SetInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                   static_cast<std::int32_t>(
                       std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(INT32_MAX))));
    ++file->RefCount;
    if (!context->ExecutionStack.Push(file)) {
        CQB_PostscriptVM_Object::Release(file);
        return {};
    }
    const std::int64_t operands = context->OperandStack.Count();
    std::int32_t before = -1;
    while (file->Position() < static_cast<std::int32_t>(bytes.size()) &&
           file->Position() != before && context->CountOperation()) {
        before = file->Position();
        for (std::int64_t i = 0; i < procedure->Count(); ++i) {
            if (!context->ExecuteElement(procedure->Get(i))) {
                break;
            }
        }
        while (context->OperandStack.Count() > operands) {
            CQB_PostscriptVM_Object::Release(context->OperandStack.Pop());
        }
        if (context->Status == CQB_PostscriptVM_Status::Limit) {
            break;
        }
    }
    std::vector<std::uint8_t> decoded = file->DecodeRead();
    if (context->ExecutionStack.Top(0) == file) {
        CQB_PostscriptVM_Object::Release(context->ExecutionStack.Pop());
    }
    CQB_PostscriptVM_Object::Release(file);
    return decoded;
}

}  // namespace

bool CQB_PostscriptParser_Image::FromBinarySection(CQB_PostscriptVM_Object* section) {
    auto* binary = dynamic_cast<CQB_PostscriptVM_Object_StringBinaryData*>(section);
    if (binary == nullptr || Context == nullptr) {
        return false;
    }
    const std::string header = picture_trimmed(binary->HeaderLine);
    if (header != "img" && header != "beginimage") {
        return true;
    }
    CQB_PostscriptVM_Object* dict = Context->OperandStack.Pop();
    if (dict == nullptr) {
        Context->SetStatus(CQB_PostscriptVM_Status::NoObject);
        return false;
    }
    struct Held {
        CQB_PostscriptVM_Object* object;
        ~Held() { CQB_PostscriptVM_Object::Release(object); }
    } held{dict};
    if (dict->Type != Kind::DictType) {
        return true;
    }
    const auto int_of = [dict](const char* key, const char* fallback, std::int32_t otherwise) {
        CQB_PostscriptVM_Object* value = picture_first_entry(dict, key, fallback);
        return value != nullptr ? value->GetInt() : otherwise;
    };
    Width = int_of("W", "Width", 0);
    Height = int_of("H", "Height", 0);
    const std::int32_t bits = int_of("BitPerComponent", "BitPerComponent", 8);
    BitsPerComponent = bits > 0 ? static_cast<std::uint32_t>(bits) : 0;
    MultipleDataSources = picture_entry(dict, "MultipleDataSources") != nullptr ? 1 : 0;
    picture_read_matrix(picture_first_entry(dict, "M", "ImageMatrix"), Matrix);

    std::vector<CQB_PostscriptVM_Object_FileFilter*> filters;
    CQB_PostscriptVM_Object_Dict* user = Context->DictStack.UserDict;
    const bool agm = user != nullptr && user->Lookup("Adobe_AGM_Image") != nullptr;
    if (agm) {
        CQB_PostscriptVM_Object* file = Context->DictStack.Lookup("AGMIMG_fl");
        if (file == nullptr) {
            file = Context->DictStack.Lookup("AGMIMG_filter");
        }
        if (file != nullptr && file->Type == Kind::FileType) {
            filters = static_cast<CQB_PostscriptVM_Object_File*>(file)->Filters;
        }
    }
    std::vector<std::uint8_t> data;
    CQB_PostscriptVM_Object* source = picture_entry(dict, "DataSource");
    if (!agm && source != nullptr && source->Type == Kind::ArrayType) {
        data = picture_run_data_source(Context, static_cast<CQB_PostscriptVM_Object_Array*>(source),
                                       binary);
        if (Context->Status == CQB_PostscriptVM_Status::Limit) {
            return false;
        }
    }
    const std::size_t expected = picture_expected_bytes(Width, Height);
    if (expected == 0) {
        return true;
    }
    if (data.empty()) {
        if (filters.empty()) {
            return true;
        }
        const std::string_view bytes = binary->View();
        data.assign(bytes.begin(), bytes.end());
        for (CQB_PostscriptVM_Object_FileFilter* filter : filters) {
            std::vector<std::uint8_t> decoded;
            if (!filter->Decode(data.data(), data.size(), expected, decoded) || decoded.empty()) {
                return true;
            }
            data = std::move(decoded);
        }
    }
    if (data.size() > expected) {
        data.resize(expected);
    }
    if (data.empty() || !AllocateRaster()) {
        return true;
    }
    CQB_PostscriptVM_Object_GState* state = Context->GStates.Current();
    const std::string space = state != nullptr ? state->ColorSpaceName() : std::string();
    const std::int32_t components = state != nullptr ? state->ComponentCount() : 0;
    if ((space == "DeviceCMYK" && components == 4) || (space == "DeviceRGB" && components == 3)) {
        ConvertSamples(data, space, components, true);
        return true;
    }
    // Other spaces: the number of planes from the data's size, or the prolog's "band".
    const std::size_t pixels = static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height);
    std::size_t planes = data.size() * 8 / (pixels * std::max<std::uint32_t>(BitsPerComponent, 1));
    CQB_PostscriptVM_Object* band = Context->DictStack.Lookup("band");
    if (band != nullptr && band->Type == Kind::IntegerType && band->GetInt() > 0 &&
        static_cast<std::size_t>(band->GetInt()) > planes) {
        planes = static_cast<std::size_t>(band->GetInt());
    }
    if (planes >= 4) {
        // Only the first four runs of each longer row are colour.
        std::size_t run = 0;
        if (!tarnix::core::image_row_bytes(static_cast<std::size_t>(Width), 1, BitsPerComponent,
                                           run)) {
            return true;
        }
        std::vector<std::uint8_t> rows;
        const std::size_t row = run * planes;
        for (std::size_t y = 0; y < static_cast<std::size_t>(Height); ++y) {
            const std::size_t at = y * row;
            if (at >= data.size()) {
                break;
            }
            const std::size_t take = std::min(run * 4, data.size() - at);
            rows.insert(rows.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                        data.begin() + static_cast<std::ptrdiff_t>(at + take));
            if (take < run * 4) {
                break;
            }
        }
        ConvertSamples(rows, "DeviceCMYK", 4, true);
    } else if (planes == 3) {
        ConvertSamples(data, "DeviceRGB", 3, true);
    } else if (planes == 1) {
        ConvertSamples(data, "DeviceGray", 1, true);
    }
    return true;
}
