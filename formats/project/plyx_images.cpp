// Project files of versions 5 and 6: image elements and pattern-fill elements, their older
// forms, and the working copies of their pictures in the assets folder.
#include <libxml/tree.h>
#include <strings.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/draw/image.h"
#include "core/streams/base64.h"
#include "core/xml/xml_writer.h"
#include "document/fills/image_cache.h"
#include "document/fills/image_object.h"
#include "document/fills/pattern_fill.h"
#include "document/objects/object.h"
#include "formats/project/plyx_v5.h"
#include "formats/project/plyx_xml.h"
#include "imaging/codecs/jpeg_codec.h"
#include "platform/sys/text_case.h"

using namespace tarnix::formats::element_helpers;

namespace {

// Largest picture the readers build from a file's sizes.
constexpr std::int64_t kMaxPictureSide = 32767;
constexpr std::int64_t kMaxPicturePixels = 256'000'000;
// The compression of pattern pictures written into project files.
constexpr int kPatternPngLevel = 6;

// The pattern's numbers and flags as attributes, in the order they are written.
struct PatternDouble {
    const char* name;
    double CQB_VemoPatternFill::*field;
};
constexpr std::array<PatternDouble, 6> kPlacementDoubles = {{
    {"pan_x", &CQB_VemoPatternFill::pan_x},
    {"pan_y", &CQB_VemoPatternFill::pan_y},
    {"origin_x", &CQB_VemoPatternFill::origin_x},
    {"origin_y", &CQB_VemoPatternFill::origin_y},
    {"width", &CQB_VemoPatternFill::tile_width},
    {"height", &CQB_VemoPatternFill::tile_height},
}};
// After the offset type.
constexpr std::array<PatternDouble, 3> kTurnDoubles = {{
    {"offset", &CQB_VemoPatternFill::offset},
    {"rotate", &CQB_VemoPatternFill::rotate},
    {"skew", &CQB_VemoPatternFill::skew},
}};
struct PatternFlag {
    const char* name;
    std::uint8_t CQB_VemoPatternFill::*field;
};
constexpr PatternFlag kPatternFlags[] = {
    {"transform_sync", &CQB_VemoPatternFill::transform_sync},
    {"mirror_h", &CQB_VemoPatternFill::mirror_h},
    {"mirror_v", &CQB_VemoPatternFill::mirror_v},
};

void write_doubles(CQB_XmlWriter& writer, std::span<const PatternDouble> table,
                   const CQB_VemoPatternFill& record) {
    for (const PatternDouble& value : table) {
        writer.WriteRaw("\" ").WriteRaw(value.name).WriteRaw("=\"");
        writer.WriteDouble(record.*value.field);
    }
}

template <std::size_t N>
void read_doubles(_xmlNode* element, const std::array<PatternDouble, N>& table,
                  CQB_VemoPatternFill& record) {
    // A value that is not a finite number keeps what the record had.
    for (const PatternDouble& value : table) {
        double read = record.*value.field;
        if (read_double(element, value.name, read) && std::isfinite(read)) {
            record.*value.field = read;
        }
    }
}

constexpr const char* kSourceKinds[3] = {"library", "file", "vemopat"};
constexpr const char* kOffsetKinds[3] = {"none", "row", "column"};

// A non-empty text value as a path; an empty or missing one leaves the path.
bool read_path(_xmlNode* element, const char* name, CQB_FilePath& path) {
    CQB_WString text;
    if (!xml_attribute(element, name, text) || text.IsEmpty()) {
        return false;
    }
    path = CQB_FilePath(text.c_str());
    return true;
}

// Largest embedded file the readers decode; a longer text reads as data that do not decode.
constexpr std::size_t kMaxEmbeddedBytes = std::size_t(256) << 20;

// The Base64 text of the attribute decoded; false when the attribute is missing.
bool read_base64(_xmlNode* element, const char* name, std::vector<std::uint8_t>& bytes) {
    std::string text;
    bytes.clear();
    if (!xml_attribute(element, name, text)) {
        return false;
    }
    if (text.size() / 4 > kMaxEmbeddedBytes / 3) {
        return true;
    }
    CQB_Base64Buffer buffer;
    buffer.Decode(text.data(), text.size());
    bytes = buffer.Bytes();
    return true;
}

bool sane_size(double width, double height) {
    return std::isfinite(width) && std::isfinite(height) && width >= 1 && height >= 1 &&
           width <= kMaxPictureSide && height <= kMaxPictureSide &&
           static_cast<std::int64_t>(width) * static_cast<std::int64_t>(height) <=
               kMaxPicturePixels;
}

// A 32-bit picture of transparent black pixels; false when it cannot be allocated.
bool transparent_picture(CQB_Image& picture, std::uint32_t width, std::uint32_t height) {
    const std::size_t size = std::size_t(width) * height * 4;
    picture.FreePixels();
    picture.pixels.reset(new (std::nothrow) std::uint8_t[size]());
    if (!picture.pixels) {
        return false;
    }
    picture.width = width;
    picture.height = height;
    picture.bits_per_pixel = 32;
    picture.byte_size = static_cast<std::uint32_t>(size);
    picture.resolution_x = picture.resolution_y = 72;
    return true;
}

// The older form's picture: rows of img_w pixels of img_d bits, top row first. Sizes are read
// as numbers in 64 bits; a refused size or depth gives a one-pixel picture, data that do not
// fill the size a transparent black one.
struct RawSize {
    double width = 1, height = 1, depth = 1;
};

RawSize read_raw_size(_xmlNode* element) {
    RawSize size;
    read_double(element, "img_w", size.width);
    read_double(element, "img_h", size.height);
    read_double(element, "img_d", size.depth);
    return size;
}

bool raw_picture(const RawSize& size, const std::vector<std::uint8_t>& bytes,
                 CQB_Image& picture) {
    if (!sane_size(size.width, size.height)) {
        return transparent_picture(picture, 1, 1);
    }
    const auto width = static_cast<std::uint32_t>(size.width);
    const auto height = static_cast<std::uint32_t>(size.height);
    const std::int64_t depth =
        std::isfinite(size.depth) && size.depth >= 0 && size.depth < 1024
            ? static_cast<std::int64_t>(size.depth) / 8
            : 0;
    if (depth != 1 && depth != 3 && depth != 4) {
        return transparent_picture(picture, 1, 1);
    }
    const std::int64_t expected = std::int64_t(height) * depth * width;
    if (std::int64_t(bytes.size()) != expected) {
        return transparent_picture(picture, width, height);
    }
    // Grey rows become 24-bit ones: the encoder writes colour pictures only.
    const std::size_t out_depth = depth == 1 ? 3 : std::size_t(depth);
    const std::size_t out_size = std::size_t(width) * height * out_depth;
    picture.FreePixels();
    picture.pixels.reset(new (std::nothrow) std::uint8_t[out_size]);
    if (!picture.pixels) {
        return false;
    }
    if (depth == 1) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            std::memset(picture.pixels.get() + i * 3, bytes[i], 3);
        }
    } else {
        std::memcpy(picture.pixels.get(), bytes.data(), out_size);
    }
    picture.width = width;
    picture.height = height;
    picture.bits_per_pixel = static_cast<std::uint16_t>(out_depth * 8);
    picture.byte_size = static_cast<std::uint32_t>(out_size);
    picture.resolution_x = picture.resolution_y = 72;
    return true;
}

std::string encode_png(const CQB_Image& picture, int level) {
    std::uint32_t length = 0;
    const auto png = EncodeImageToPng(picture, length, level);
    return png ? std::string(reinterpret_cast<const char*>(png.get()), length) : std::string();
}

const std::uint8_t* bytes_of(const std::string& text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

// Stores the picture in the image object or pattern record as PNG; false when it cannot be
// encoded or stored.
template <class Record>
bool save_as_png(Record& record, const CQB_Image& picture, bool also_import) {
    const std::string png = encode_png(picture, 0);
    return !png.empty() &&
           record.SavePng(bytes_of(png), static_cast<std::uint32_t>(png.size()), also_import);
}

// Keeps JPEG bytes in the image object or pattern record as they are, once they decode;
// `decoded` then holds the picture.
template <class Record>
bool save_jpeg_bytes(Record& record, const std::uint8_t* bytes, std::size_t size, bool also_import,
                     CQB_ImageJpg& decoded) {
    return DecodeJpegToImage(decoded, bytes, size) &&
           record.SaveJpeg(bytes, static_cast<std::uint32_t>(size), also_import);
}

// The folder of `file` is `folder`, both made canonical as far as they exist.
bool in_same_folder(const CQB_FilePath& file, const CQB_FilePath& folder) {
    if (file.IsEmpty() || folder.IsEmpty()) {
        return false;
    }
    std::error_code error;
    const auto a = std::filesystem::weakly_canonical(
        std::filesystem::path(file.GetPathUtf8()).parent_path(), error);
    if (error) {
        return false;
    }
    const auto b = std::filesystem::weakly_canonical(folder.GetPathUtf8(), error);
    return !error && a == b;
}

bool file_exists(const CQB_FilePath& path) {
    return !path.IsEmpty() && path.Exists();
}

void write_word(CQB_XmlWriter& writer, const char* const* words, std::uint32_t count,
                std::uint32_t value) {
    if (value < count) {
        writer.WriteRaw(words[value]);
    }
}

}  // namespace

// ---- Images ----

void CQB_VemoPlyxV5::WriteImage(CQB_VemoObject& object, CQB_XmlWriter& writer) {
    auto* image = dynamic_cast<CQB_VemoObjectImage*>(&object);
    if (image == nullptr) {
        return;
    }
    // A current source in the assets folder is a working file of this run: the file the
    // picture first came from is named instead, and the picture embedded when it is gone.
    const CQB_FilePath assets = tarnix::document::assets_folder();
    // A picture without any current source (a placeholder, a picture made in memory) has
    // nothing to link to either.
    bool must_embed = image->import_path.IsEmpty();
    const CQB_FilePath* named = &image->import_path;
    if (in_same_folder(image->import_path, assets)) {
        named = &image->source_path;
        must_embed = !file_exists(image->source_path);
    }
    writer.WriteRaw("<image img_src2=\"").WritePath(*named);
    writer.WriteRaw("\" thumb_src=\"").WritePath(image->thumbnail_path);
    writer.WriteRaw("\" img_src_tmp=\"").WritePath(image->stored_path);
    writer.WriteRaw("\" img_w=\"").WriteDouble(image->pixel_width);
    writer.WriteRaw("\" img_h=\"").WriteDouble(image->pixel_height);
    writer.WriteRaw("\" img_dpix=\"").WriteInt32(image->dpi_x);
    writer.WriteRaw("\" img_dpiy=\"").WriteInt32(image->dpi_y);
    if (image->crop && dialect().image_crop) {
        writer.WriteRaw("\" img_cropl=\"").WriteInt32(image->crop->left);
        writer.WriteRaw("\" img_cropr=\"").WriteInt32(image->crop->right);
        writer.WriteRaw("\" img_cropt=\"").WriteInt32(image->crop->top);
        writer.WriteRaw("\" img_cropb=\"").WriteInt32(image->crop->bottom);
    }
    if ((data.write_mode & CQB_VemoPlyxData::kWriteInternal) != 0) {
        writer.WriteRaw("\" img_data_id=\"").WriteUInt32(static_cast<std::uint32_t>(image->serial));
        writer.WriteRaw("\" img_data_id2=\"")
            .WriteUInt32(static_cast<std::uint32_t>(image->image_id));
        writer.WriteRaw("\" img_th_w=\"").WriteInt32(image->thumb_width);
        writer.WriteRaw("\" img_th_h=\"").WriteInt32(image->thumb_height);
    } else {
        writer.WriteRaw("\" img_data_type=\"").WriteRaw(image->stored_kind == 1 ? "jpg" : "png");
        if (!must_embed && (data.write_mode & CQB_VemoPlyxData::kWriteImagesByReference) != 0) {
            const std::wstring relative =
                CQB_FilePath::MakeRelativePath(data.file_path, image->import_path);
            writer.WriteRaw("\" rel=\"").WriteEscapedWide(relative.c_str());
        } else {
            std::uint32_t size = 0;
            const auto bytes = image->stored_path.IsEmpty()
                                   ? nullptr
                                   : image->stored_path.ReadFile(
                                         size, tarnix::document::kMaxPictureFileBytes);
            writer.WriteRaw("\" img_data_sz=\"").WriteUInt32(bytes ? size : 0);
            if (bytes) {
                writer.WriteRaw("\" img_data=\"");
                writer.WriteBase64(bytes.get(), size);
            }
        }
    }
    writer.WriteRaw("\" ");
    WriteObjectAttributes(object, writer);
    writer.WriteRaw("\" >\n");
    write_outline_element(object, writer);
    writer.WriteRaw("</image>\n");
}

void CQB_VemoPlyxV5::write_outline_element(CQB_VemoObject& object, CQB_XmlWriter& writer) {
    WriteTransform(object, writer);
    WritePathList(object, writer);
}

bool CQB_VemoPlyxV5::take_embedded_picture(CQB_VemoObjectImage& image,
                                           const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) {
        return false;
    }
    const auto count = static_cast<std::uint32_t>(bytes.size());
    if (image.stored_kind == 1) {
        CQB_ImageJpg decoded;
        if (save_jpeg_bytes(image, bytes.data(), bytes.size(), true, decoded)) {
            image.SetBitmap(decoded);
            return true;
        }
    }
    CQB_ImagePng decoded;
    if (!DecodePngToImage(decoded, bytes.data(), bytes.size())) {
        return false;
    }
    if (version6_) {
        image.dpi_x = tarnix::document::sane_dpi(decoded.resolution_x);
        image.dpi_y = tarnix::document::sane_dpi(decoded.resolution_y);
        const bool resized = image.pixel_width != decoded.width ||
                             image.pixel_height != decoded.height;
        // The picture takes the size the element names; the new PNG is made in memory.
        if (resized && sane_size(image.pixel_width, image.pixel_height) &&
            decoded.Resize(static_cast<int>(image.pixel_width),
                           static_cast<int>(image.pixel_height), false)) {
            if (!save_as_png(image, decoded, true)) {
                return false;
            }
            image.SetBitmap(decoded);
            return true;
        }
    }
    if (!image.SavePng(bytes.data(), count, true)) {
        return false;
    }
    image.SetBitmap(decoded);
    return true;
}

bool CQB_VemoPlyxV5::ReadImage(CQB_VemoObject& object, _xmlNode* element) {
    auto* image = dynamic_cast<CQB_VemoObjectImage*>(&object);
    if (image == nullptr || element == nullptr) {
        data.status_code = 1;
        return false;
    }
    GetImageCache().Release(image->stored_path);
    image->stored_path = CQB_FilePath();
    if (tarnix::core::xml_has_attribute(element, "img_src")) {
        return ReadRawImage(object, element);
    }
    const bool initial = image_source_is_initial();
    if (read_source_path(element, "img_src2", image->source_path) && initial) {
        image->import_path = image->source_path;
    }
    const CQB_FilePath& source = initial ? image->import_path : image->source_path;
    read_working_paths(element, image->thumbnail_path, image->stored_path);
    read_pixel_size(element, image->pixel_width, image->pixel_height);
    read_int(element, "img_dpix", image->dpi_x);
    read_int(element, "img_dpiy", image->dpi_y);
    ImageCropRect crop;
    const bool cropped = dialect().image_crop &&
                         read_int(element, "img_cropl", crop.left) &&
                         read_int(element, "img_cropr", crop.right) &&
                         read_int(element, "img_cropt", crop.top) &&
                         read_int(element, "img_cropb", crop.bottom);
    image->SetCropRectangle(cropped ? &crop : nullptr);
    image->stored_kind = 2;
    std::string type;
    if (xml_attribute(element, "img_data_type", type)) {
        if (type == "jpg") {
            image->stored_kind = 1;
        } else if (type == "png") {
            image->stored_kind = 2;
        }
        if (image->stored_kind != 1 && has_jpeg_name(source)) {
            image->stored_kind = 1;
        }
    }
    std::uint32_t value = 0;
    if (read_uint(element, "img_data_id", value)) {
        image->serial = static_cast<std::int32_t>(value);
    }
    if (read_uint(element, "img_data_id2", value)) {
        image->image_id = static_cast<std::int32_t>(value);
    }
    if (read_uint(element, "img_th_w", value)) {
        image->thumb_width = static_cast<std::int32_t>(value);
    }
    if (read_uint(element, "img_th_h", value)) {
        image->thumb_height = static_cast<std::int32_t>(value);
    }
    CQB_FilePath linked;
    CQB_WString relative;
    const bool has_link = xml_attribute(element, "rel", relative) && !relative.IsEmpty();
    if (has_link) {
        linked = CQB_FilePath(CQB_FilePath(relative.c_str()).ResolveRelativePath(data.file_path));
    }

    // The stored copy read is not this image's yet: an import must not release it.
    const CQB_FilePath read_stored = image->stored_path;
    image->stored_path = CQB_FilePath();
    bool placed = false;
    bool outline_from_import = false;
    std::vector<std::uint8_t> bytes;
    if (read_base64(element, "img_data", bytes)) {
        image->NewFileIds();
        placed = take_embedded_picture(*image, bytes);
    }
    if (!placed) {
        const CQB_FilePath tries[3] = {linked, source, read_stored};
        for (int k = 0; k < 3 && !placed; ++k) {
            if (!file_exists(tries[k])) {
                continue;
            }
            ImageCropRect wanted = crop;
            placed = image->LoadFromFile(tries[k], cropped ? &wanted : nullptr);
            outline_from_import = placed && k == 0;
        }
    }
    if (!placed) {
        const CQB_FilePath& reported = has_link ? linked : source;
        CQB_FilePath name(reported.GetFileName());
        if (!name.IsEmpty()) {
            data.NoteMissingImage(name, image);
        }
        if (file_exists(read_stored) && image->stored_path.IsEmpty()) {
            image->stored_path = read_stored;
            placed = true;
        }
    }
    if (!placed) {
        place_fallback_picture(*image);
    }
    GetImageCache().AddRef(image->stored_path, image->thumbnail_path);
    read_outline_element(object, element, !outline_from_import);
    object.TransformPaths(CQB_Matrix3x3{}, 0);
    image->image_matrix = object.transform;
    image->ReloadSurface();
    return true;
}

void CQB_VemoPlyxV5::place_fallback_picture(CQB_VemoObjectImage& image) {
    // The current source read by its content, else one transparent pixel.
    CQB_Image picture;
    if (file_exists(image.import_path) &&
        image.LoadImageFile(image.import_path, picture, nullptr, true)) {
        image.SetBitmap(picture);
        return;
    }
    if (!transparent_picture(picture, 1, 1)) {
        return;
    }
    if (save_as_png(image, picture, false)) {
        image.SetBitmap(picture);
    }
}

bool CQB_VemoPlyxV5::ReadRawImage(CQB_VemoObject& object, _xmlNode* element) {
    auto* image = dynamic_cast<CQB_VemoObjectImage*>(&object);
    if (image == nullptr || element == nullptr) {
        data.status_code = 1;
        return false;
    }
    if (read_path(element, "img_src", image->source_path)) {
        image->import_path = image->source_path;
    }
    read_working_paths(element, image->thumbnail_path, image->stored_path);
    const RawSize size = read_raw_size(element);
    image->dpi_x = image->dpi_y = 72;
    image->stored_kind = 2;
    std::vector<std::uint8_t> bytes;
    if (read_base64(element, "img_data", bytes)) {
        image->NewFileIds();
        CQB_Image picture;
        if (raw_picture(size, bytes, picture)) {
            if (save_as_png(*image, picture, true)) {
                image->SetBitmap(picture);
            }
            image->pixel_width = picture.width;
            image->pixel_height = picture.height;
        }
    }
    GetImageCache().AddRef(image->stored_path, image->thumbnail_path);
    read_outline_element(object, element, true);
    object.TransformPaths(CQB_Matrix3x3{}, 0);
    double x = 0, y = 0;
    object.GetPosition(&x, &y);
    const CQB_Matrix3x3 kept = object.transform;
    object.transform = CQB_Matrix3x3{};
    image->RebuildOutline();
    object.TransformPaths(kept, kTransformKeep);
    image->image_matrix = object.transform;
    object.SetPosition(x, y);
    image->ReloadSurface();
    return true;
}

void CQB_VemoPlyxV5::read_working_paths(_xmlNode* element, CQB_FilePath& thumbnail,
                                        CQB_FilePath& stored) {
    // Only undo and autosave files name working copies, and only copies of the assets folders:
    // the picture stores delete these files when the last user lets go.
    CQB_FilePath path;
    if (read_path(element, "thumb_src", path) && data.AcceptsWorkingPath(path)) {
        thumbnail = path;
    }
    if (read_path(element, "img_src_tmp", path) && data.AcceptsWorkingPath(path)) {
        stored = path;
    }
}

void CQB_VemoPlyxV5::read_pixel_size(_xmlNode* element, double& width, double& height) {
    double* const sizes[2] = {&width, &height};
    const char* const names[2] = {"img_w", "img_h"};
    for (int k = 0; k < 2; ++k) {
        double value = 0;
        if (!read_double(element, names[k], value)) {
            continue;
        }
        // Written as reals ("1.2e3" among them) and meant as whole pixels.
        *sizes[k] = dialect().whole_pixel_sizes && std::isfinite(value) ? std::trunc(value) : value;
    }
}

bool CQB_VemoPlyxV5::read_source_path(_xmlNode* element, const char* name, CQB_FilePath& path) {
    if (!read_path(element, name, path)) {
        return false;
    }
    // A relative name belongs with the project, wherever the program was started.
    if (!data.file_path.IsEmpty()) {
        path = CQB_FilePath(path.ResolveRelativePath(data.file_path).c_str());
    }
    return true;
}

bool CQB_VemoPlyxV5::has_jpeg_name(const CQB_FilePath& path) {
    return tarnix::platform::lower_case(path.GetExtension()) == L"jpg";
}

// ---- Pattern fills ----

void CQB_VemoPlyxV5::WritePatternFill(const CQB_VemoObject& object, CQB_XmlWriter& writer) {
    CQB_VemoPatternFill* record = nullptr;
    object.GetPatternFill(&record);
    if (record == nullptr) {
        return;
    }
    const bool internal = (data.write_mode & CQB_VemoPlyxData::kWriteInternal) != 0;
    writer.WriteRaw("<pattern_fill img_src2=\"").WritePath(record->source_path);
    if (internal) {
        writer.WriteRaw("\" img_srci=\"").WritePath(record->second_path);
        writer.WriteRaw("\" thumb_src=\"").WritePath(record->thumbnail_path);
        writer.WriteRaw("\" img_src_tmp=\"").WritePath(record->stored_path);
    }
    writer.WriteRaw("\" src_type=\"");
    write_word(writer, kSourceKinds, 3, record->source_kind);
    // Version 5 keeps the pan as well: without it a pattern moves at every save and undo.
    const std::span<const PatternDouble> placement(kPlacementDoubles);
    write_doubles(writer, dialect().pattern_pan ? placement : placement.subspan(2), *record);
    writer.WriteRaw("\" offset_type=\"");
    write_word(writer, kOffsetKinds, 3, record->offset_type);
    write_doubles(writer, kTurnDoubles, *record);
    for (const PatternFlag& flag : kPatternFlags) {
        writer.WriteRaw("\" ").WriteRaw(flag.name).WriteRaw("=\"");
        writer.WriteBool(record->*flag.field != 0);
    }
    writer.WriteRaw("\" img_w=\"").WriteDouble(record->pixel_width);
    writer.WriteRaw("\" img_h=\"").WriteDouble(record->pixel_height);
    writer.WriteRaw("\" img_dpix=\"").WriteInt32(record->dpi_x);
    writer.WriteRaw("\" img_dpiy=\"").WriteInt32(record->dpi_y);
    writer.WriteRaw("\" img_data_id=\"").WriteUInt32(static_cast<std::uint32_t>(record->serial));
    writer.WriteRaw("\" img_data_id2=\"")
        .WriteUInt32(static_cast<std::uint32_t>(record->image_id));
    writer.WriteRaw("\" img_th_w=\"").WriteInt32(record->thumb_width);
    writer.WriteRaw("\" img_th_h=\"").WriteInt32(record->thumb_height);
    if (!internal) {
        writer.WriteRaw("\" img_data_type=\"");
        std::uint32_t size = 0;
        const auto jpeg = record->ReadStoredBytes(size);
        if (jpeg) {
            writer.WriteRaw("jpg\" img_data_sz=\"").WriteUInt32(size);
            writer.WriteRaw("\" img_data=\"");
            writer.WriteBase64(jpeg.get(), size);
        } else {
            writer.WriteRaw("png");
            const std::string& png = pattern_png(*record);
            if (!png.empty()) {
                writer.WriteRaw("\" img_data_sz=\"")
                    .WriteUInt32(static_cast<std::uint32_t>(png.size()));
                writer.WriteRaw("\" img_data=\"");
                writer.WriteBase64(png.data(), png.size());
            }
        }
    }
    writer.WriteRaw("\" />\n");
}

const std::string& CQB_VemoPlyxV5::pattern_png(const CQB_VemoPatternFill& record) {
    // Objects sharing a picture share its stored copy: it is encoded once per save.
    static const std::string none;
    if (record.stored_path.IsEmpty()) {
        return none;
    }
    auto [slot, fresh] = pattern_pngs_.try_emplace(record.stored_path.Text());
    if (fresh) {
        CQB_Image picture;
        if (record.LoadImage(picture)) {
            slot->second = encode_png(picture, kPatternPngLevel);
        }
    }
    return slot->second;
}

bool CQB_VemoPlyxV5::ReadPatternFill(CQB_VemoPatternFill& record, _xmlNode* element) {
    if (element == nullptr) {
        data.status_code = 1;
        return false;
    }
    record.ReleaseStoreRef();
    record.stored_path = CQB_FilePath();
    if (tarnix::core::xml_has_attribute(element, "img_src")) {
        return ReadRawPatternFill(record, element);
    }
    if (read_source_path(element, "img_src2", record.source_path)) {
        record.second_path = record.source_path;
    }
    CQB_FilePath path;
    if (data.internal_read && read_path(element, "img_srci", path)) {
        record.second_path = path;
    }
    read_working_paths(element, record.thumbnail_path, record.stored_path);
    read_source_kind(record, element);
    read_pixel_size(element, record.pixel_width, record.pixel_height);
    read_int(element, "img_dpix", record.dpi_x);
    read_int(element, "img_dpiy", record.dpi_y);
    std::uint32_t data_type = 2;
    std::string type;
    if (xml_attribute(element, "img_data_type", type)) {
        if (type == "jpg") {
            data_type = 1;
        } else if (type == "png") {
            data_type = 2;
        }
    }
    std::uint32_t value = 0;
    if (read_uint(element, "img_data_id", value)) {
        record.serial = static_cast<std::int32_t>(value);
    }
    if (read_uint(element, "img_data_id2", value)) {
        record.image_id = static_cast<std::int32_t>(value);
    }
    if (read_uint(element, "img_th_w", value)) {
        record.thumb_width = static_cast<std::int32_t>(value);
    }
    if (read_uint(element, "img_th_h", value)) {
        record.thumb_height = static_cast<std::int32_t>(value);
    }
    bool placed = false;
    std::vector<std::uint8_t> bytes;
    if (read_base64(element, "img_data", bytes) && !bytes.empty()) {
        placed = take_pattern_bytes(record, bytes, data_type);
    }
    if (!placed && file_exists(record.stored_path)) {
        // Internal files do not say the stored kind; the working copy's name does.
        record.stored_kind = record.stored_path.GetExtension() == L"jpg" ? 1 : 2;
        placed = true;
    }
    if (!placed) {
        record.stored_path = CQB_FilePath();
        const CQB_FilePath& source = record.second_path;
        std::uint32_t size = 0;
        const auto file = data_type == 1 && file_exists(source)
                              ? source.ReadFile(size, tarnix::document::kMaxPictureFileBytes)
                              : nullptr;
        CQB_ImageJpg jpeg;
        if (file && save_jpeg_bytes(record, file.get(), size, false, jpeg)) {
            record.FitImage(jpeg);
            placed = true;
        }
    }
    if (!placed) {
        CQB_Image picture;
        if (record.StoreImageFile(record.second_path, picture, false)) {
            if (save_as_png(record, picture, false)) {
                record.FitImage(picture);
            }
        }
    }
    record.AddStoreRef();
    read_placement(record, element);
    return true;
}

bool CQB_VemoPlyxV5::take_pattern_bytes(CQB_VemoPatternFill& record,
                                        const std::vector<std::uint8_t>& bytes,
                                        std::uint32_t data_type) {
    const auto count = static_cast<std::uint32_t>(bytes.size());
    record.image_id = tarnix::document::new_picture_id();
    record.serial = static_cast<std::int32_t>(g_next_pattern_serial++);
    if (data_type == 1) {
        CQB_ImageJpg decoded;
        if (save_jpeg_bytes(record, bytes.data(), bytes.size(), true, decoded)) {
            record.FitImage(decoded);
            return true;
        }
    }
    CQB_ImagePng decoded;
    if (DecodePngToImage(decoded, bytes.data(), bytes.size()) &&
        record.SavePng(bytes.data(), count, true)) {
        record.FitImage(decoded);
        return true;
    }
    return false;
}

void CQB_VemoPlyxV5::read_source_kind(CQB_VemoPatternFill& record, _xmlNode* element) {
    std::string word;
    if (!xml_attribute(element, "src_type", word)) {
        return;
    }
    for (std::uint32_t k = 0; k < 3; ++k) {
        if (word == kSourceKinds[k]) {
            record.source_kind = k;
        }
    }
}

void CQB_VemoPlyxV5::read_placement(CQB_VemoPatternFill& record, _xmlNode* element) {
    read_doubles(element, kPlacementDoubles, record);
    read_doubles(element, kTurnDoubles, record);
    std::string word;
    if (xml_attribute(element, "offset_type", word)) {
        for (std::uint32_t k = 0; k < 3; ++k) {
            if (strcasecmp(word.c_str(), kOffsetKinds[k]) == 0) {
                record.offset_type = k;
            }
        }
    }
    for (const PatternFlag& value : kPatternFlags) {
        read_flag(element, value.name, record.*value.field);
    }
}

bool CQB_VemoPlyxV5::ReadRawPatternFill(CQB_VemoPatternFill& record, _xmlNode* element) {
    if (element == nullptr) {
        data.status_code = 1;
        return false;
    }
    if (read_path(element, "img_src", record.second_path)) {
        record.source_path = record.second_path;
    }
    read_working_paths(element, record.thumbnail_path, record.stored_path);
    read_source_kind(record, element);
    const RawSize size = read_raw_size(element);
    record.dpi_x = record.dpi_y = 72;
    std::vector<std::uint8_t> bytes;
    if (read_base64(element, "img_data", bytes)) {
        record.image_id = tarnix::document::new_picture_id();
        record.serial = static_cast<std::int32_t>(g_next_pattern_serial++);
        CQB_Image picture;
        if (raw_picture(size, bytes, picture)) {
            record.pixel_width = picture.width;
            record.pixel_height = picture.height;
            if (save_as_png(record, picture, true)) {
                record.FitImage(picture);
            }
        }
    }
    record.AddStoreRef();
    const double pan_x = record.pan_x, pan_y = record.pan_y;
    read_placement(record, element);
    // The older form never carried a pan.
    record.pan_x = pan_x;
    record.pan_y = pan_y;
    return true;
}
