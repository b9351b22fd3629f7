// Project files of versions 5 and 6: the rhinestone settings element and the version-6
// rhinestone shape element.
#include <libxml/tree.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "core/text/wstring.h"
#include "document/derived/rhinestone.h"
#include "document/derived/stone_set.h"
#include "document/objects/cut_records.h"
#include "document/objects/derived_settings.h"
#include "document/objects/object.h"
#include "formats/project/plyx_v5.h"
#include "formats/project/plyx_xml.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"

using namespace tarnix::formats::element_helpers;

namespace {

constexpr std::int32_t kStonePathFillMark = 2;

constexpr const char* kDirectionWords[] = {"mp", "m", "p"};
constexpr const char* kPatternWords[] = {"cn", "fdl", "fdr", "gr", "ln", "ry"};
// Origin corners are numbered from 1.
constexpr const char* kOriginWords[] = {"tl", "tr", "bl", "br"};

// Sizes and spacings of 0 or less, or not finite, would never advance a stone walk.
void read_length(_xmlNode* element, const char* name, double& field) {
    double value = 0;
    if (read_double(element, name, value) && std::isfinite(value) && value > 0) {
        field = value;
    }
}

// The shortest text that reads back as the same double, so a save keeps every value.
void write_exact(CQB_XmlWriter& writer, double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text - 1, value);
    *result.ptr = '\0';
    writer.WriteRaw(text);
}

void write_flag(CQB_XmlWriter& writer, const char* lead, std::uint8_t value) {
    writer.WriteRaw(lead).WriteBool(value != 0);
}

}  // namespace

void CQB_VemoPlyxV5::WriteRhinestone(const CQB_VemoObject& object, CQB_XmlWriter& writer) {
    const CQB_VemoRhinestoneSettings* settings = object.rhinestone_settings.get();
    if (settings == nullptr) {
        return;
    }
    const CQB_VemoRhinestoneSettings& s = *settings;
    writer.WriteRaw("<rhinestone name=\"");
    if (s.stone != nullptr && s.stone->shape != nullptr) {
        writer.WriteEscapedString(s.stone->shape->name);
    }
    writer.WriteRaw("\" sizemm=\"").WriteDouble(s.sizemm);
    writer.WriteRaw("\" spacingmm=\"").WriteDouble(s.spacingmm);
    write_flag(writer, "\" aa=\"", s.aa);
    write_flag(writer, "\" fill=\"", s.fill);
    // The rest of the record, which readers of the five classic settings pass over.
    write_flag(writer, "\" outline=\"", s.outline);
    write_flag(writer, "\" corner=\"", s.corner);
    writer.WriteRaw("\" aast=\"").WriteRaw(word_of(kDirectionWords, s.aast));
    writer.WriteRaw("\" aat=\"").WriteInt32(s.aat);
    writer.WriteRaw("\" out_sz=\"").WriteInt32(s.out_sz);
    writer.WriteRaw("\" out_szmm=\"");
    write_exact(writer, s.out_szmm);
    writer.WriteRaw("\" sizemm_f=\"");
    write_exact(writer, s.sizemm_f);
    writer.WriteRaw("\" spacingmm_f=\"");
    write_exact(writer, s.spacingmm_f);
    write_flag(writer, "\" aa_f=\"", s.aa_f);
    write_flag(writer, "\" corner_f=\"", s.corner_f);
    writer.WriteRaw("\" aast_f=\"").WriteRaw(word_of(kDirectionWords, s.aast_f));
    writer.WriteRaw("\" aat_f=\"").WriteInt32(s.aat_f);
    writer.WriteRaw("\" fill_pat=\"").WriteRaw(word_of(kPatternWords, s.fill_pat));
    write_flag(writer, "\" stag=\"", s.stag);
    writer.WriteRaw("\" ang_f=\"").WriteInt32(s.ang_f);
    writer.WriteRaw("\" fade_l=\"");
    write_exact(writer, s.fade_l);
    writer.WriteRaw("\" fade_gap1=\"");
    write_exact(writer, s.fade_gap1);
    writer.WriteRaw("\" fade_a=\"").WriteInt32(s.fade_a);
    writer.WriteRaw("\" org=\"").WriteRaw(word_of(kOriginWords, s.org, 1));
    writer.WriteRaw("\" orgx=\"");
    write_exact(writer, s.orgx);
    writer.WriteRaw("\" orgy=\"");
    write_exact(writer, s.orgy);
    writer.WriteRaw("\" />\n");
}

// Version 5 reads the whole record as version 6 does, so nothing a save wrote is lost.
bool CQB_VemoPlyxV5::ReadRhinestone(CQB_VemoRhinestoneSettings& s, _xmlNode* element) {
    CQB_VemoStoneSet* set = CurrentStoneSet();
    if (set == nullptr || set->stones.empty()) {
        return true;
    }
    CQB_WString name;
    if (xml_attribute(element, "name", name)) {
        s.stone = set->Find(name.c_str() != nullptr ? name.c_str() : L"");
    }
    read_flag(element, "outline", s.outline);
    read_length(element, "sizemm", s.sizemm);
    read_length(element, "spacingmm", s.spacingmm);
    read_flag(element, "aa", s.aa);
    read_flag(element, "corner", s.corner);
    read_word(element, "aast", kDirectionWords, s.aast);
    read_int(element, "aat", s.aat);
    read_int(element, "out_sz", s.out_sz);
    read_length(element, "out_szmm", s.out_szmm);
    read_flag(element, "fill", s.fill);
    read_length(element, "sizemm_f", s.sizemm_f);
    read_length(element, "spacingmm_f", s.spacingmm_f);
    read_flag(element, "aa_f", s.aa_f);
    read_flag(element, "corner_f", s.corner_f);
    read_word(element, "aast_f", kDirectionWords, s.aast_f);
    read_int(element, "aat_f", s.aat_f);
    read_word(element, "fill_pat", kPatternWords, s.fill_pat);
    read_flag(element, "stag", s.stag);
    read_int(element, "ang_f", s.ang_f);
    read_double(element, "fade_l", s.fade_l);
    read_double(element, "fade_gap1", s.fade_gap1);
    read_int(element, "fade_a", s.fade_a);
    read_word(element, "org", kOriginWords, s.org, 1);
    read_double(element, "orgx", s.orgx);
    read_double(element, "orgy", s.orgy);
    return true;
}

bool CQB_VemoPlyxV6::ReadRhinestone(CQB_VemoRhinestoneSettings& settings, _xmlNode* element) {
    return CQB_VemoPlyxV5::ReadRhinestone(settings, element);
}

bool CQB_VemoPlyxV6::ReadRhinestoneShape(CQB_VemoObject& object, _xmlNode* element) {
    auto* stone_object = dynamic_cast<CQB_VemoObjectRhinestone*>(&object);
    if (stone_object == nullptr) {
        return false;
    }
    ReadObjectAttributes(object, element);
    bool stone_path_fill = false;
    read_bool(element, "stone_path_fill", stone_path_fill);
    bool single = false;
    if (read_bool(element, "single", single) && single) {
        stone_object->single = 1;
    }
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        const char* name = xml_element_name(child);
        if (std::strcmp(name, "path_list") == 0) {
            if (!ReadPathList(object, child)) {
                data.status_code = 1;
                return false;
            }
        } else if (std::strcmp(name, "transform") == 0) {
            ReadTransform(object, child);
        } else if (std::strcmp(name, "rhinestone") == 0) {
            ReadRhinestone(stone_object->settings, child);
            auto stone_template = std::make_unique<CQB_VemoObjectRhinestone>();
            object.CopyAttributesTo(stone_template.get(), 0xffff);
            stone_template->SetRhinestoneSettings(&stone_object->settings);
            // SetRhinestoneSettings refuses settings no layout can use; the template still
            // carries them.
            stone_template->settings = stone_object->settings;
            std::unique_ptr<CQB_VemoSubPath> first;
            if (!object.path_list.subPaths.empty() && object.path_list.subPaths.front()) {
                first = object.path_list.subPaths.front()->Clone();
            }
            if (first != nullptr && stone_path_fill) {
                first->attribute |= kStonePathFillMark;
            }
            object.path_list.Clear();
            std::unique_ptr<CQB_VemoObject> held = std::move(stone_template);
            stone_object->AttachStonePath(held, first);
            if (stone_object->single != 0) {
                double w = 0, h = 0;
                object.GetSize(&w, &h);
                object.SetSize(w, h);
            }
        } else if (std::strcmp(name, "cmpreset") == 0) {
            read_settings_child(object, child, name);
        }
    }
    object.SetStyle(object.style, true);
    return true;
}
