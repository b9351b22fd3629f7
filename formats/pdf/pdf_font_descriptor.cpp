// Reading a font descriptor and its embedded font program.
#include "formats/pdf/pdf_font_descriptor.h"

#include <algorithm>
#include <cmath>

#include "formats/pdf/pdf_stream.h"
#include "formats/pdf/pdf_values.h"

namespace {

using tarnix::pdf::dictionary_entry;

// A finite number entry; `fallback` when it is missing or no number.
double number_entry(PoDoFo::PdfObject* dictionary, const char* key, PoDoFo::PdfVecObjects* objects,
                    double fallback) {
    const PoDoFo::PdfObject* value = dictionary_entry(dictionary, key, objects);
    if (value == nullptr || !tarnix::pdf::is_number(*value)) {
        return fallback;
    }
    const double number = value->GetReal();
    return std::isfinite(number) ? number : fallback;
}

// The stream an entry refers to; null for a direct value or a reference to no stream.
PoDoFo::PdfObject* referenced_stream(PoDoFo::PdfObject* dictionary, const char* key,
                                     PoDoFo::PdfVecObjects* objects) {
    const PoDoFo::PdfObject* value = dictionary->GetDictionary().GetKey(PoDoFo::PdfName(key));
    if (value == nullptr || !value->IsReference()) {
        return nullptr;
    }
    PoDoFo::PdfObject* stream = dictionary_entry(dictionary, key, objects);
    return stream != nullptr && stream->HasStream() ? stream : nullptr;
}

enum class Kept { kNotKept, kKept, kFailed };

// Keeps the decoded bytes of a FlateDecode stream; streams with another filter, or none, are
// not kept. A stream that fails to decode or decodes past `limit` is failed, `out` unchanged.
Kept keep_flate_stream(PoDoFo::PdfObject& stream, std::size_t limit,
                       std::shared_ptr<const std::vector<std::uint8_t>>& out) {
    const PoDoFo::PdfObject* filter = stream.GetDictionary().GetKey(PoDoFo::PdfName("Filter"));
    if (filter == nullptr || tarnix::pdf::name_text(*filter) != "FlateDecode") {
        return Kept::kNotKept;
    }
    std::string bytes;
    try {
        if (!tarnix::pdf::decode_stream(stream, bytes, limit)) {
            return Kept::kFailed;
        }
    } catch (const PoDoFo::PdfError&) {
        return Kept::kFailed;
    }
    out = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    return Kept::kKept;
}

}  // namespace

bool CQB_PdfFontDescriptor::Load(PoDoFo::PdfObject* object, PoDoFo::PdfVecObjects* objects) {
    object = tarnix::pdf::resolve_object(object, objects);
    if (object == nullptr || !object->IsDictionary()) {
        return false;
    }
    if (const PoDoFo::PdfObject* name = dictionary_entry(object, "FontName", objects)) {
        fullFontName = tarnix::pdf::name_text(*name);
        fontName = tarnix::pdf::without_subset_prefix(fullFontName);
    }
    if (const PoDoFo::PdfObject* family = dictionary_entry(object, "FontFamily", objects);
        family != nullptr && family->IsString()) {
        fontFamily = family->GetString().GetStringUtf8();
    }
    if (const PoDoFo::PdfObject* stretch = dictionary_entry(object, "FontStretch", objects)) {
        fontStretch = tarnix::pdf::name_text(*stretch);
    }
    fontWeight = number_entry(object, "FontWeight", objects, 0);
    // Flags are a 32-bit field: its bits are kept whatever sign the file wrote.
    const double bits =
        std::clamp(number_entry(object, "Flags", objects, 0), -2147483648.0, 4294967295.0);
    flags = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(static_cast<std::int64_t>(bits) & 0xFFFFFFFF));
    std::vector<double> box;
    if (tarnix::pdf::read_numbers(dictionary_entry(object, "FontBBox", objects), objects, 4, box) &&
        box.size() == 4 &&
        std::all_of(box.begin(), box.end(), [](double v) { return std::isfinite(v); })) {
        std::copy(box.begin(), box.end(), fontBBox.begin());
    }
    static const char* const kMetrics[] = {"ItalicAngle", "Ascent",  "Descent", "Leading",
                                           "CapHeight",   "XHeight", "StemV",   "StemH"};
    for (std::size_t i = 0; i < metrics.size(); ++i) {
        metrics[i] = number_entry(object, kMetrics[i], objects, 0);
    }

    bool read = true;
    if (PoDoFo::PdfObject* set = referenced_stream(object, "CIDSet", objects)) {
        read = keep_flate_stream(*set, kMaxCidSet, cidSet) != Kept::kFailed;
    }
    if (PoDoFo::PdfObject* file = referenced_stream(object, "FontFile2", objects)) {
        read = keep_flate_stream(*file, kMaxFontProgram, fontProgram) != Kept::kFailed && read;
    }
    if (PoDoFo::PdfObject* file = referenced_stream(object, "FontFile3", objects)) {
        read = keep_flate_stream(*file, kMaxFontProgram, fontProgram) != Kept::kFailed && read;
        const PoDoFo::PdfObject* subtype = file->GetDictionary().GetKey(PoDoFo::PdfName("Subtype"));
        const std::string kind =
            subtype != nullptr ? tarnix::pdf::name_text(*subtype) : std::string();
        fontFileKind = kind == "Type1C"          ? kFileType1C
                       : kind == "CIDFontType0C" ? kFileCidType0C
                       : kind == "OpenType"      ? kFileOpenType
                                                 : kFileOther;
    }
    return read;
}

std::unique_ptr<CQB_PdfFontDescriptor> CQB_PdfFontDescriptor::Clone() const {
    return std::make_unique<CQB_PdfFontDescriptor>(*this);
}

std::size_t CQB_PdfFontDescriptor::ByteCount() const {
    return (fontProgram != nullptr ? fontProgram->size() : 0) +
           (cidSet != nullptr ? cidSet->size() : 0);
}
