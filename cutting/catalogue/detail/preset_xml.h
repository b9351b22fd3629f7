// Attribute reads shared by the preset readers; tolerant as the preset files require.
#pragma once

#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "core/files/file_path.h"
#include "core/settings/prefs_manager.h"
#include "core/text/wstring.h"
#include "core/xml/xml_reader.h"
#include "core/xml/xml_writer.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/code_page.h"

namespace tarnix::cutting::detail {

// Presets taken from one file at most; the rest of a larger file is ignored.
inline constexpr int kMaxPresetsPerFile = 10000;

// The names of every preset manager's two custom entries.
inline constexpr wchar_t kCustomCutName[] = L"< Custom Cut Preset >";
inline constexpr wchar_t kCustomDrawName[] = L"< Custom Draw Preset >";

// Hands `visit` each element named `name` among the first `cap` children of `parent` (every
// node counts towards the cap); stops at the first `visit` that returns false.
template <class Visit>
void for_each_child_named(xmlNodePtr parent, const char* name, std::size_t cap, Visit visit) {
    std::size_t visited = 0;
    for (xmlNodePtr child = parent->children; child != nullptr && visited < cap;
         child = child->next, ++visited) {
        if (core::xml_is_element(child, name) && !visit(child)) {
            return;
        }
    }
}

// The text of `attr` read as a decimal number: leading blanks and a sign allowed, reading stops
// at the first non-digit, clamped to the 64-bit range; 0 when it is not a number. Never octal or
// hexadecimal: a hand-edited "010" must not send 8 to the blade.
inline long long decimal_attribute(xmlNodePtr attr) {
    CQB_WString text;
    CQB_XmlNode(attr).GetText(text);
    const std::string utf8 = text.ToUtf8StdString();
    return std::strtoll(utf8.c_str(), nullptr, 10);
}

// A present attribute read as a decimal number (0 when it is not one), clamped to the 32-bit
// range, into `out`; false when absent.
inline bool read_int(xmlNodePtr element, const char* name, std::int32_t& out) {
    xmlNodePtr attr = core::xml_attribute_node(element, name);
    if (attr == nullptr) {
        return false;
    }
    out = static_cast<std::int32_t>(std::clamp<long long>(decimal_attribute(attr), INT32_MIN,
                                                          INT32_MAX));
    return true;
}

// As read_int for an unsigned field; a negative number wraps as the C conversion does.
inline bool read_uint(xmlNodePtr element, const char* name, std::uint32_t& out) {
    xmlNodePtr attr = core::xml_attribute_node(element, name);
    if (attr == nullptr) {
        return false;
    }
    const long long v = decimal_attribute(attr);
    const unsigned long long magnitude =
        std::min<unsigned long long>(v < 0 ? 0ull - static_cast<unsigned long long>(v)
                                           : static_cast<unsigned long long>(v),
                                     UINT32_MAX);
    const auto m = static_cast<std::uint32_t>(magnitude);
    out = v < 0 ? 0u - m : m;
    return true;
}

// A number of a preset element kept under a bit of the preset's mask: attribute, bit, field.
template <class Preset>
struct MaskedInt {
    const char* name;
    std::uint32_t bit;
    std::int32_t Preset::*field;
};

// Each present attribute of the table into its field, with its bit set in the mask.
template <class Preset, std::size_t N>
void read_masked_ints(xmlNodePtr element, const MaskedInt<Preset> (&table)[N], Preset& preset) {
    for (const MaskedInt<Preset>& value : table) {
        if (read_int(element, value.name, preset.*value.field)) {
            preset.mask |= value.bit;
        }
    }
}

// ` name="value"` for each field of the table whose bit is in the mask, in the table's order.
template <class Preset, std::size_t N>
void write_masked_ints(CQB_XmlWriter& writer, const MaskedInt<Preset> (&table)[N],
                       const Preset& preset) {
    for (const MaskedInt<Preset>& value : table) {
        if ((preset.mask & value.bit) != 0) {
            writer.WriteRaw(" ");
            writer.WriteRaw(value.name);
            writer.WriteRaw("=\"");
            writer.WriteInt32(preset.*value.field).WriteRaw("\"");
        }
    }
}

// Reads the "preset" elements of every `list_name` list under the document's root, at most
// kMaxPresetsPerFile of them, each into a new Preset handed to `take`; the list's "name"
// attribute goes to `name`. Elements that do not read as a preset are skipped. False when the
// document holds no such list.
template <class Preset, class Take>
bool read_preset_lists(const CQB_XmlReader& reader, const char* list_name, CQB_WString& name,
                       Take take) {
    xmlNodePtr root = reader.GetRootElement();
    if (root == nullptr) {
        return false;
    }
    bool found = false;
    int taken = 0;
    for (xmlNodePtr list = root->children; list != nullptr; list = list->next) {
        if (!core::xml_is_element(list, list_name)) {
            continue;
        }
        found = true;
        core::xml_attribute(list, "name", name);
        for (xmlNodePtr item = list->children; item != nullptr; item = item->next) {
            if (!core::xml_is_element(item, "preset") || taken >= kMaxPresetsPerFile) {
                continue;
            }
            auto preset = std::make_unique<Preset>();
            if (!preset->ReadXml(CQB_XmlNode(item))) {
                continue;
            }
            ++taken;
            take(std::move(preset));
        }
    }
    return found;
}

// A preset's "type" attribute: "cut" or "draw" (any case) sets the kind, anything else keeps it.
template <class Preset>
void read_kind(xmlNodePtr element, Preset& preset) {
    CQB_WString type;
    if (core::xml_attribute(element, "type", type)) {
        if (type.Equals(L"cut", true)) {
            preset.kind = Preset::kKindCut;
        } else if (type.Equals(L"draw", true)) {
            preset.kind = Preset::kKindDraw;
        }
    }
}

// The opening of a "preset" element up to its name attribute.
inline void write_preset_name(CQB_XmlWriter& writer, const CQB_WString& name) {
    writer.WriteRaw("<preset name=\"");
    writer.WriteEscapedString(name);
    writer.WriteRaw("\"");
}

template <class Preset>
void write_kind(CQB_XmlWriter& writer, const Preset& preset) {
    const std::int32_t kind = preset.kind;
    writer.WriteRaw(kind == Preset::kKindCut    ? " type=\"cut\""
                    : kind == Preset::kKindDraw ? " type=\"draw\""
                                                : " type=\"\"");
}

inline std::wstring key_name(const wchar_t* prefix, const wchar_t* suffix) {
    std::wstring name = prefix != nullptr ? prefix : L"";
    name += suffix;
    return name;
}

// The "_type" key; a preset of neither kind writes none.
template <class Preset>
void save_kind_key(CQB_PrefsManager& store, const wchar_t* prefix, const Preset& preset) {
    const std::int32_t kind = preset.kind;
    if (kind == Preset::kKindCut || kind == Preset::kKindDraw) {
        store.WriteString(key_name(prefix, L"_type").c_str(),
                          kind == Preset::kKindCut ? L"cut" : L"draw");
    }
}

inline void load_name_key(CQB_PrefsManager& store, const wchar_t* prefix, CQB_WString& name) {
    CQB_WString text;
    if (store.ReadString(key_name(prefix, L"_name").c_str(), text)) {
        name.Assign(text);
    }
}

// Only "cut" is taken back: a stored "draw" leaves the kind as it is.
template <class Preset>
void load_kind_key(CQB_PrefsManager& store, const wchar_t* prefix, Preset& preset) {
    CQB_WString type;
    if (store.ReadString(key_name(prefix, L"_type").c_str(), type) && type.Equals(L"cut", true)) {
        preset.kind = Preset::kKindCut;
    }
}

// A manager's LoadFile: its ReadDocument over the file's parsed document, after clearing the
// manager when asked; false for an empty path, a missing or unreadable file.
template <class Manager>
bool load_preset_file(Manager& manager, const CQB_FilePath& path, bool clear_first) {
    if (path.IsEmpty() || !path.Exists()) {
        return false;
    }
    if (clear_first) {
        manager.Clear();
    }
    CQB_XmlReader reader;
    reader.SetSource(CQB_XmlReader::Source::kDownloaded);
    if (!reader.Load(path)) {
        return false;
    }
    return manager.ReadDocument(reader);
}

// A preset file holding one `list_name` list named `name` with the presets in their order.
template <class List>
bool write_preset_file(const CQB_FilePath& path, const char* list_name, const CQB_WString& name,
                       const List& presets) {
    CQB_XmlWriterOptions options;
    options.header = 1;
    options.standard_declaration = 0;
    options.relative_paths = 0;
    // Written beside the file under a temporary name and renamed over it, so that a failed or
    // interrupted write leaves the old file whole.
    const std::string target = path.GetPathUtf8();
    std::string temp;
    if (target.empty() || !tarnix::platform::begin_file_replacement(target, temp)) {
        return false;
    }
    std::wstring wide_temp;
    tarnix::platform::utf8_to_wide(temp, wide_temp);
    CQB_XmlWriter writer;
    if (!writer.Begin(CQB_FilePath(wide_temp), options, true)) {
        tarnix::platform::discard_file_replacement(temp);
        return false;
    }
    const std::string tag = list_name;
    writer.WriteRaw(("<" + tag + " name=\"").c_str());
    writer.WriteEscapedString(name);
    writer.WriteRaw("\" >\n");
    for (const auto& preset : presets) {
        preset->WriteXml(writer);
    }
    writer.WriteRaw(("</" + tag + ">").c_str());
    writer.End();
    return tarnix::platform::commit_file_replacement(temp, target);
}

}  // namespace tarnix::cutting::detail
