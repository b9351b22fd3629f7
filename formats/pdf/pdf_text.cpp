// Fonts and text objects of a page being read.
#include "formats/pdf/pdf_text.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "document/instance/app_folders.h"
#include "formats/pdf/pdf_import_context.h"
#include "formats/pdf/pdf_values.h"
#include "platform/sys/hex_digit.h"

namespace {

using PoDoFo::PdfName;

const PoDoFo::PdfObject* entry(const PoDoFo::PdfDictionary& dictionary, const char* key,
                               PoDoFo::PdfVecObjects* objects) {
    const PoDoFo::PdfObject* value = dictionary.GetKey(PdfName(key));
    if (value != nullptr && value->IsReference() && objects != nullptr) {
        value = objects->GetObject(value->GetReference());
    }
    return value;
}

std::string name_entry(const PoDoFo::PdfDictionary& dictionary, const char* key) {
    const PoDoFo::PdfObject* value = dictionary.GetKey(PdfName(key));
    if (value != nullptr && value->IsName()) {
        return value->GetName().GetName();
    }
    return {};
}

std::string string_entry(const PoDoFo::PdfDictionary& dictionary, const char* key,
                         PoDoFo::PdfVecObjects* objects) {
    const PoDoFo::PdfObject* value = entry(dictionary, key, objects);
    if (value != nullptr && value->IsString()) {
        return value->GetString().GetStringUtf8();
    }
    return name_entry(dictionary, key);
}

std::int32_t int_entry(const PoDoFo::PdfDictionary& dictionary, const char* key,
                       PoDoFo::PdfVecObjects* objects) {
    const PoDoFo::PdfObject* value = entry(dictionary, key, objects);
    if (value != nullptr && value->IsNumber()) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(value->GetNumber(), -65536, 65536));
    }
    return 0;
}

// Reads a file of at most `limit` bytes; empty when missing or larger.
std::string read_file(const std::string& path, std::size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    std::string text;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > limit) {
            return {};
        }
    }
    return text;
}

}  // namespace

bool CQB_PdfFont::Load(PoDoFo::PdfObject* object, PoDoFo::PdfVecObjects* objects) {
    if (object == nullptr || !object->IsDictionary()) {
        return false;
    }
    fontObject = object;
    const PoDoFo::PdfDictionary& dictionary = object->GetDictionary();
    isFont = name_entry(dictionary, "Type") == "Font" ? 1 : 0;
    subtype = name_entry(dictionary, "Subtype");
    static const char* const kKinds[] = {"Type0",    "Type1",        "MMType1",     "Type3",
                                         "TrueType", "CIDFontType0", "CIDFontType2"};
    kind = kKindOther;
    for (std::int32_t i = 0; i < 7; ++i) {
        if (subtype == kKinds[i]) {
            kind = i + 1;
        }
    }
    baseFont = name_entry(dictionary, "BaseFont");
    baseName = tarnix::pdf::without_subset_prefix(baseFont);
    try {
        if (kind == kKindType0) {
            LoadType0(objects, dictionary);
        } else if (kind == kKindType1) {
            LoadType1(objects, dictionary);
        } else if (kind == kKindTrueType) {
            LoadTrueType(objects, dictionary);
        }
    } catch (const PoDoFo::PdfError&) {
        // What was read stays; the text decodes with it.
    }
    return true;
}

void CQB_PdfFont::read_simple(PoDoFo::PdfVecObjects* objects,
                              const PoDoFo::PdfDictionary& dictionary) {
    resourceName = name_entry(dictionary, "Name");
    firstChar = int_entry(dictionary, "FirstChar", objects);
    lastChar = int_entry(dictionary, "LastChar", objects);
    const PoDoFo::PdfObject* list = entry(dictionary, "Widths", objects);
    if (list != nullptr && list->IsArray()) {
        for (const PoDoFo::PdfObject& item : list->GetArray()) {
            if (widths.size() >= kMaxWidths) {
                break;
            }
            if (item.IsNumber() || item.IsReal()) {
                widths.push_back(item.GetReal());
            }
        }
    }
    read_descriptor(objects, dictionary);
    read_encoding(objects, dictionary);
}

void CQB_PdfFont::read_descriptor(PoDoFo::PdfVecObjects* objects,
                                  const PoDoFo::PdfDictionary& dictionary) {
    const PoDoFo::PdfObject* value = dictionary.GetKey(PdfName("FontDescriptor"));
    if (value == nullptr || !value->IsReference() || objects == nullptr) {
        return;
    }
    PoDoFo::PdfObject* object = objects->GetObject(value->GetReference());
    if (object == nullptr || !object->IsDictionary()) {
        return;
    }
    if (context != nullptr) {
        if (const auto found = context->fontDescriptors.find(object);
            found != context->fontDescriptors.end()) {
            descriptor = found->second->Clone();
            return;
        }
    }
    // Kept even when its font program fails: the names and metrics were read.
    descriptor = std::make_unique<CQB_PdfFontDescriptor>();
    descriptor->Load(object, objects);
    if (context == nullptr) {
        return;
    }
    // Bytes past the page's budget are dropped, so the fonts alive at once hold no more: they
    // share the kept descriptors' bytes.
    if (context->fontDescriptors.size() >= CQB_PdfImportContext::kMaxFontDescriptors ||
        context->fontDescriptorBytes > context->fontDescriptorBudget ||
        descriptor->ByteCount() > context->fontDescriptorBudget - context->fontDescriptorBytes) {
        descriptor->fontProgram.reset();
        descriptor->cidSet.reset();
    }
    if (context->fontDescriptors.size() < CQB_PdfImportContext::kMaxFontDescriptors) {
        context->fontDescriptorBytes += descriptor->ByteCount();
        context->fontDescriptors.emplace(object, descriptor->Clone());
    }
}

void CQB_PdfFont::read_encoding(PoDoFo::PdfVecObjects* objects,
                                const PoDoFo::PdfDictionary& dictionary) {
    const PoDoFo::PdfObject* encoding = entry(dictionary, "Encoding", objects);
    if (encoding == nullptr) {
        return;
    }
    if (encoding->IsName()) {
        encodingName = encoding->GetName().GetName();
        return;
    }
    if (!encoding->IsDictionary()) {
        return;
    }
    const PoDoFo::PdfObject* list = entry(encoding->GetDictionary(), "Differences", objects);
    if (list == nullptr || !list->IsArray()) {
        return;
    }
    // A number sets the code of the names after it.
    std::int64_t code = 0;
    for (const PoDoFo::PdfObject& item : list->GetArray()) {
        if (item.IsNumber()) {
            code = item.GetNumber();
        } else if (item.IsName()) {
            std::string glyph = item.GetName().GetName();
            glyph.erase(std::remove(glyph.begin(), glyph.end(), '_'), glyph.end());
            differences[static_cast<std::uint8_t>(code & 0xFF)] = glyph;
            ++code;
        }
    }
}

void CQB_PdfFont::LoadType1(PoDoFo::PdfVecObjects* objects,
                            const PoDoFo::PdfDictionary& dictionary) {
    read_simple(objects, dictionary);
}

void CQB_PdfFont::LoadTrueType(PoDoFo::PdfVecObjects* objects,
                               const PoDoFo::PdfDictionary& dictionary) {
    read_simple(objects, dictionary);
}

void CQB_PdfFont::LoadType0(PoDoFo::PdfVecObjects* objects,
                            const PoDoFo::PdfDictionary& dictionary) {
    resourceName = name_entry(dictionary, "Name");
    if (dictionary.HasKey(PdfName("ToUnicode"))) {
        hasToUnicode = 1;
        const PoDoFo::PdfObject* stream = entry(dictionary, "ToUnicode", objects);
        if (stream != nullptr && stream->HasStream()) {
            toUnicode = std::make_unique<CQB_PdfToUnicodeMap>();
            toUnicode->LoadFromStream(const_cast<PoDoFo::PdfObject*>(stream));
        }
    }
    read_encoding(objects, dictionary);
    const PoDoFo::PdfObject* descendants = entry(dictionary, "DescendantFonts", objects);
    if (descendants == nullptr || !descendants->IsArray()) {
        return;
    }
    std::size_t seen = 0;
    for (const PoDoFo::PdfObject& item : descendants->GetArray()) {
        if (++seen > kMaxDescendants || !item.IsReference() || objects == nullptr) {
            break;
        }
        const PoDoFo::PdfObject* font = objects->GetObject(item.GetReference());
        if (font == nullptr || !font->IsDictionary()) {
            continue;
        }
        const PoDoFo::PdfObject* info = entry(font->GetDictionary(), "CIDSystemInfo", objects);
        if (info != nullptr && info->IsDictionary()) {
            ordering = string_entry(info->GetDictionary(), "Ordering", objects);
            registry = string_entry(info->GetDictionary(), "Registry", objects);
            supplement = int_entry(info->GetDictionary(), "Supplement", objects);
            LoadPredefinedUcs2Map();
        }
        read_descriptor(objects, font->GetDictionary());
    }
}

bool CQB_PdfFont::LoadPredefinedUcs2Map() {
    if (registry != "Adobe") {
        return false;
    }
    static const char* const kOrderings[] = {"CNS1", "GB1", "Japan1", "Korea1", "KR"};
    if (std::find(std::begin(kOrderings), std::end(kOrderings), ordering) ==
        std::end(kOrderings)) {
        return false;
    }
    const std::string collection = "Adobe-" + ordering;
    const std::string file = collection + "-UCS2";
    if (context != nullptr) {
        auto& cached = context->predefinedCMaps[file];
        if (cached == nullptr) {
            cached = read_predefined(collection, file);
        }
        toUnicode = cached->Clone();
    } else {
        toUnicode = read_predefined(collection, file);
    }
    return !toUnicode->codes.empty();
}

std::unique_ptr<CQB_PdfToUnicodeMap> CQB_PdfFont::read_predefined(const std::string& collection,
                                                                  const std::string& file) const {
    std::vector<std::string> folders;
    if (context != nullptr && !context->predefinedCMapFolders.empty()) {
        folders = context->predefinedCMapFolders;
    } else {
        if (const CQB_VemoAppFolders* app = CurrentAppFolders()) {
            const std::string program =
                app->paths[CQB_VemoAppFolders::kProgramFolder].GetPathUtf8();
            if (!program.empty()) {
                folders.push_back(program + "/PDF/pdf2unicode");
            }
        }
        folders.push_back("/usr/share/poppler/cMap");
    }
    auto map = std::make_unique<CQB_PdfToUnicodeMap>();
    for (const std::string& folder : folders) {
        for (const std::string& path :
             {folder + "/" + file, folder + "/" + collection + "/" + file}) {
            const std::string text = read_file(path, CQB_PdfToUnicodeMap::kMaxTextBytes);
            if (!text.empty()) {
                map->Parse(text);
                return map;
            }
        }
    }
    return map;
}

std::int32_t CQB_PdfFont::CodeDigits() const {
    if (toUnicode == nullptr || toUnicode->codes.empty()) {
        return 0;
    }
    return toUnicode->codeDigits;
}

std::unique_ptr<CQB_PdfFont> CQB_PdfFont::Clone() const {
    auto copy = std::make_unique<CQB_PdfFont>(context);
    copy->fontObject = fontObject;
    copy->isFont = isFont;
    copy->kind = kind;
    copy->baseFont = baseFont;
    copy->baseName = baseName;
    copy->resourceName = resourceName;
    copy->subtype = subtype;
    copy->firstChar = firstChar;
    copy->lastChar = lastChar;
    copy->widths = widths;
    copy->descriptor = descriptor != nullptr ? descriptor->Clone() : nullptr;
    copy->toUnicode = toUnicode != nullptr ? toUnicode->Clone() : nullptr;
    copy->encodingName = encodingName;
    copy->differences = differences;
    copy->ordering = ordering;
    copy->registry = registry;
    copy->supplement = supplement;
    copy->hasToUnicode = hasToUnicode;
    return copy;
}

void CQB_PdfTextState::AppendTextRun(const std::wstring& units) {
    if (font == nullptr || font->differences.empty()) {
        runs.push_back(units);
        return;
    }
    std::wstring built;
    for (const wchar_t unit : units) {
        const auto found = font->differences.find(static_cast<std::uint8_t>(unit & 0xFF));
        if (found == font->differences.end()) {
            built.push_back(unit);
            continue;
        }
        const std::string& glyph = found->second;
        if (glyph == "parenright.case") {
            built.push_back(L')');
        } else if (glyph == "parenleft.case") {
            built.push_back(L'(');
        } else if (glyph.size() > 3 && glyph.compare(0, 3, "uni") == 0 &&
                   tarnix::platform::hex_digit_value(glyph[3]) >= 0) {
            std::uint32_t value = 0;
            for (std::size_t i = 3; i < glyph.size() && i < 7; ++i) {
                const int v = tarnix::platform::hex_digit_value(glyph[i]);
                if (v < 0) {
                    break;
                }
                value = (value << 4) | static_cast<std::uint32_t>(v);
            }
            built.push_back(static_cast<wchar_t>(value));
        } else {
            for (const char ch : glyph) {
                built.push_back(static_cast<wchar_t>(static_cast<unsigned char>(ch)));
            }
        }
    }
    runs.push_back(built);
}

std::wstring CQB_PdfTextState::DecodeHexText(const std::string& digits) {
    const CQB_PdfToUnicodeMap* map =
        font != nullptr && font->CodeDigits() > 0 ? font->toUnicode.get() : nullptr;
    const std::int32_t width = map != nullptr ? map->codeDigits : 2;
    std::wstring units;
    const std::size_t step = static_cast<std::size_t>(width);
    for (std::size_t at = 0; at + step <= digits.size(); at += step) {
        std::uint32_t code = 0;
        bool number = true;
        for (std::size_t i = at; i < at + step; ++i) {
            const int v = tarnix::platform::hex_digit_value(digits[i]);
            if (v < 0) {
                number = false;
                break;
            }
            code = (code << 4) | static_cast<std::uint32_t>(v);
        }
        if (!number || code == 0) {
            continue;
        }
        if (map != nullptr) {
            rawCodes.push_back(code);
            const auto found = map->codes.find(code);
            if (found != map->codes.end()) {
                units.push_back(static_cast<wchar_t>(found->second));
                continue;
            }
        }
        units.push_back(static_cast<wchar_t>(code));
    }
    return units;
}
