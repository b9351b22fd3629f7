// Custom colours (ColorPicker.dat, XML despite its name) and palette files (*.pal).
#include "framework/colors/color_palettes.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cwctype>
#include <string>

#include "core/xml/xml_reader.h"
#include "core/xml/xml_root.h"
#include "core/xml/xml_writer.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/code_page.h"

std::array<CQB_Color, 16> CustomColors;

namespace {

using tarnix::core::xml_attribute;
using tarnix::core::xml_first_element;
using tarnix::core::xml_is_element;
using tarnix::core::xml_load_root;
using tarnix::core::xml_next_element;

constexpr std::size_t kMaxCustomFileBytes = 1024 * 1024;

// An attribute read as CQB_XmlNode reads a value: absent gives `absent`.
double attribute_double(_xmlNode* element, const char* name, double absent) {
    std::string text;
    if (!xml_attribute(element, name, text)) {
        return absent;
    }
    double v = tarnix::core::parse_double(text.c_str());
    return std::isfinite(v) ? v : 0.0;
}

std::uint32_t attribute_uint(_xmlNode* element, const char* name) {
    std::string text;
    if (!xml_attribute(element, name, text)) {
        return 0;
    }
    CQB_XmlNode value;
    value.SetFallbackUtf8(text.c_str());
    return value.GetUInt();
}

// The C library's %g with precision 6, independent of the locale.
std::string format_g6(double v) {
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, std::isfinite(v) ? v : 0.0,
                           std::chars_format::general, 6);
    return std::string(buffer, r.ptr);
}

void read_custom_entry(_xmlNode* c, CQB_Color& color) {
    std::string model;
    if (!xml_is_element(c, "c") || !xml_attribute(c, "m", model)) {
        return;
    }
    // Reading never changes the entry's model; components are limited to their ranges.
    if (model == "rgb") {
        color.SetRgb(attribute_double(c, "r", 0), attribute_double(c, "g", 0),
                     attribute_double(c, "b", 0));
    } else if (model == "cmyk") {
        auto unit = [&](const char* n) { return std::clamp(attribute_double(c, n, 0), 0.0, 1.0); };
        color.SetCmyk(unit("c"), unit("magenta"), unit("y"), unit("k"));
    } else if (model == "hsv") {
        color.SetHsv(attribute_double(c, "h", 0), attribute_double(c, "s", 0),
                     attribute_double(c, "v", 0));
    }
}

void read_custom_element(_xmlNode* element, std::array<CQB_Color, 16>& colors) {
    std::size_t i = 0;
    for (_xmlNode* c = xml_first_element(element); c && i < colors.size();
         c = xml_next_element(c), ++i) {
        read_custom_entry(c, colors[i]);
    }
}

bool ends_with_pal(const std::wstring& name) {
    std::size_t dot = name.rfind(L'.');
    if (dot == std::wstring::npos || name.size() - dot != 4) {
        return false;
    }
    return std::towlower(name[dot + 1]) == L'p' && std::towlower(name[dot + 2]) == L'a' &&
           std::towlower(name[dot + 3]) == L'l';
}

int compare_ignoring_case(const wchar_t* a, const wchar_t* b) {
    for (;; ++a, ++b) {
        wint_t x = std::towlower(static_cast<wint_t>(*a));
        wint_t y = std::towlower(static_cast<wint_t>(*b));
        if (x != y) {
            return x < y ? -1 : 1;
        }
        if (*a == 0) {
            return 0;
        }
    }
}

// A "cmyk" element names both its model word and its magenta "m", which XML refuses; before
// parsing, the second "m" of each "c" tag becomes "magenta".
std::string separate_magenta(const char* data, std::size_t size) {
    const std::string text(data, size);
    std::string out;
    out.reserve(size + size / 16);
    std::size_t copied = 0;  // text before this is in out already
    auto space = [&](std::size_t i) {
        return i < text.size() && std::isspace(static_cast<unsigned char>(text[i]));
    };
    std::size_t at = 0;
    while ((at = text.find("<c", at)) != std::string::npos) {
        std::size_t i = at + 2;
        at = i;
        if (!space(i)) {
            continue;
        }
        bool seen_m = false;
        for (;;) {
            while (space(i)) {
                ++i;
            }
            std::size_t name = i;
            while (i < text.size() && text[i] != '=' && text[i] != '>' && text[i] != '/' &&
                   !space(i)) {
                ++i;
            }
            std::size_t name_end = i;
            while (space(i)) {
                ++i;
            }
            if (name_end == name || i >= text.size() || text[i] != '=') {
                break;
            }
            ++i;
            while (space(i)) {
                ++i;
            }
            if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) {
                break;
            }
            std::size_t close = text.find(text[i], i + 1);
            if (close == std::string::npos) {
                break;
            }
            i = close + 1;
            if (name_end - name == 1 && text[name] == 'm') {
                if (seen_m) {
                    out.append(text, copied, name + 1 - copied);
                    out += "agenta";
                    copied = name + 1;
                }
                seen_m = true;
            }
        }
        at = std::max(at, i);
    }
    out.append(text, copied, std::string::npos);
    return out;
}

// The root of palette-file bytes loaded into the reader once the magenta is separated; null for
// no bytes, more than `max_bytes`, or bytes that do not load.
_xmlNode* load_palette_root(CQB_XmlReader& reader, const void* data, std::size_t size,
                            std::size_t max_bytes) {
    if (!data || size == 0 || size > max_bytes) {
        return nullptr;
    }
    const std::string text = separate_magenta(static_cast<const char*>(data), size);
    return xml_load_root(reader, text.data(), text.size());
}

std::vector<std::unique_ptr<CQB_ColorPaletteSet>>& registry() {
    static std::vector<std::unique_ptr<CQB_ColorPaletteSet>> sets;
    return sets;
}

std::int32_t next_entry_id() {
    static std::int32_t counter = 0;
    return ++counter;
}

}  // namespace

bool ReadCustomColorElement(const CQB_XmlNode& element) {
    if (!element.GetNode()) {
        return false;
    }
    read_custom_element(element.GetNode(), CustomColors);
    return true;
}

bool LoadCustomColors(const CQB_FilePath& path) {
    if (!path.Exists()) {
        for (CQB_Color& c : CustomColors) {
            c.red = c.green = c.blue = 1.0;
        }
        return false;
    }
    std::uint32_t size = 0;
    auto bytes = path.ReadFile(size, kMaxCustomFileBytes);
    return bytes && LoadCustomColorsFromMemory(bytes.get(), size);
}

bool LoadCustomColorsFromMemory(const void* data, std::size_t size) {
    CQB_XmlReader reader;
    _xmlNode* root = load_palette_root(reader, data, size, kMaxCustomFileBytes);
    if (!root) {
        // A damaged file leaves the colours of this run as they are.
        return false;
    }
    std::array<CQB_Color, 16> colors = CustomColors;
    for (CQB_Color& c : colors) {
        c.red = c.green = c.blue = 1.0;
    }
    std::size_t i = 0;
    for (_xmlNode* child = xml_first_element(root); child && i < 16;
         child = xml_next_element(child), ++i) {
        if (xml_is_element(child, "custom")) {
            read_custom_element(child, colors);
        }
    }
    CustomColors = colors;
    return true;
}

bool SaveCustomColors(const CQB_FilePath& path) {
    CQB_XmlWriterMemory writer;
    CQB_XmlWriterOptions options;
    options.relative_paths = 0;
    options.header = 1;
    options.standard_declaration = 0;
    writer.Begin(options);
    std::string body = "<custom>";
    for (const CQB_Color& c : CustomColors) {
        auto attr = [&](const char* name, double v) {
            body += ' ';
            body += name;
            body += "=\"" + format_g6(v) + "\"";
        };
        switch (c.model) {
            case CQB_Color::kModelCmyk:
                body += "<c m=\"cmyk\"";
                attr("c", c.cyan);
                attr("m", c.magenta);
                attr("y", c.yellow);
                attr("k", c.black);
                break;
            case CQB_Color::kModelRgb:
                body += "<c m=\"rgb\"";
                attr("r", c.red);
                attr("g", c.green);
                attr("b", c.blue);
                break;
            case CQB_Color::kModelHsv: {
                double h = 0;
                double s = 0;
                double v = 0;
                RgbToHsv(c.red, c.green, c.blue, &h, &s, &v);
                body += "<c m=\"hsv\"";
                attr("h", h);
                attr("s", s);
                attr("v", v);
                break;
            }
            default:
                body += "<c m=\"\"";
                break;
        }
        body += "/>";
    }
    body += "</custom>";
    writer.WriteRaw(body.c_str());
    writer.End();
    return tarnix::platform::replace_file_atomically(path.GetPathUtf8(), writer.Data(),
                                                     writer.Size());
}

CQB_ColorPaletteEntry::CQB_ColorPaletteEntry() : id(next_entry_id()) {}

bool CQB_ColorPaletteEntry::Read(_xmlNode* element) {
    std::string text;
    if (xml_attribute(element, "n", text)) {
        name.SetUtf8(text.c_str());
    }
    std::string model;
    if (!xml_attribute(element, "m", model)) {
        return true;
    }
    if (model == "rgb") {
        color.SetRgb(attribute_uint(element, "r") / 255.0, attribute_uint(element, "g") / 255.0,
                     attribute_uint(element, "b") / 255.0);
        color.model = CQB_Color::kModelRgb;
    } else if (model == "cmyk") {
        color.SetCmyk(attribute_uint(element, "c") / 100.0,
                      attribute_uint(element, "magenta") / 100.0,
                      attribute_uint(element, "y") / 100.0, attribute_uint(element, "k") / 100.0);
        color.model = CQB_Color::kModelCmyk;
    } else if (model == "gray") {
        double g = attribute_uint(element, "g") / 255.0;
        color.SetRgb(g, g, g);
        color.model = CQB_Color::kModelRgb;
    }
    return true;
}

bool CQB_ColorPalette::AddEntry(std::unique_ptr<CQB_ColorPaletteEntry> entry) {
    if (!entry || entries.size() >= kMaxEntries) {
        return false;
    }
    entries.push_back(std::move(entry));
    return true;
}

bool CQB_ColorPalette::Clear() {
    entries.clear();
    return true;
}

void CQB_ColorPalette::ReadPaletteElement(_xmlNode* element) {
    std::string text;
    if (xml_attribute(element, "name", text)) {
        name.SetUtf8(text.c_str());
    }
    if (xml_attribute(element, "lock", text)) {
        CQB_XmlNode value;
        value.SetFallbackUtf8(text.c_str());
        locked = value.GetBool();
    }
    for (_xmlNode* c = xml_first_element(element); c && entries.size() < kMaxEntries;
         c = xml_next_element(c)) {
        if (!xml_is_element(c, "c")) {
            continue;
        }
        auto entry = std::make_unique<CQB_ColorPaletteEntry>();
        entry->Read(c);
        AddEntry(std::move(entry));
    }
}

bool CQB_ColorPalette::LoadMemory(const void* data, std::size_t size) {
    CQB_XmlReader reader;
    _xmlNode* root = load_palette_root(reader, data, size, kMaxFileBytes);
    if (!root) {
        return false;
    }
    for (_xmlNode* p = xml_first_element(root); p; p = xml_next_element(p)) {
        if (xml_is_element(p, "palette")) {
            ReadPaletteElement(p);
        }
    }
    return true;
}

bool CQB_ColorPalette::LoadFile(const CQB_FilePath& path) {
    std::uint32_t size = 0;
    auto bytes = path.ReadFile(size, kMaxFileBytes);
    return bytes && LoadMemory(bytes.get(), size);
}

bool CQB_ColorPaletteSet::InsertSorted(std::unique_ptr<CQB_ColorPalette> palette) {
    if (!palette) {
        return false;
    }
    auto it = std::find_if(palettes.begin(), palettes.end(), [&](const auto& p) {
        return compare_ignoring_case(p->name.c_str(), palette->name.c_str()) > 0;
    });
    palettes.insert(it, std::move(palette));
    return true;
}

bool CQB_ColorPaletteSet::LoadFromFolder(const CQB_FilePath& folder) {
    CQB_FilePathList list;
    if (!folder.ListFolder(list)) {
        return true;
    }
    for (std::size_t i = 0; i < list.size() && palettes.size() < kMaxPalettes; ++i) {
        if (!ends_with_pal(list[i].GetFileName())) {
            continue;
        }
        auto palette = std::make_unique<CQB_ColorPalette>();
        if (palette->LoadFile(list[i])) {
            InsertSorted(std::move(palette));
        }
    }
    return true;
}

CQB_ColorPaletteSet* FindColorPalettes() {
    for (auto& set : registry()) {
        if (set->kind == 0) {
            return set.get();
        }
    }
    return nullptr;
}

CQB_ColorPaletteSet* GetColorPalettes() {
    if (FindColorPalettes()) {
        return nullptr;
    }
    registry().push_back(std::make_unique<CQB_ColorPaletteSet>(0));
    return registry().back().get();
}

void ClearColorPaletteRegistry() {
    registry().clear();
}
