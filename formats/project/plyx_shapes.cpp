// Project files of versions 5 and 6: the shape element, the legacy reader of objects without an
// element of their own, path lists and their sub-paths.
#include <libxml/tree.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "formats/project/plyx_v5.h"
#include "formats/project/plyx_xml.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"

using namespace tarnix::formats::element_helpers;

namespace {

constexpr const char* kClassWords[3] = {"u", "e", "i"};

std::uint32_t random_value() {
    return static_cast<std::uint32_t>(std::rand());
}

}  // namespace

void CQB_VemoPlyxV5::WriteShape(CQB_VemoObject& shape, CQB_XmlWriter& writer) {
    writer.WriteRaw("<shape ");
    WriteObjectAttributes(shape, writer);
    writer.WriteRaw("\" >\n");
    write_settings_children(shape, writer);
    writer.WriteRaw("</shape>\n");
}

bool CQB_VemoPlyxV5::ReadShape(CQB_VemoObject& object, _xmlNode* element) {
    ReadObjectAttributes(object, element);
    // What the writer gives a generic object with children: they follow its settings.
    const bool holds_objects = std::strcmp(xml_element_name(element), "object_group") == 0;
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        const char* name = xml_element_name(child);
        if (std::strcmp(name, "path_list") == 0) {
            if (!ReadPathList(object, child)) {
                data.status_code = 1;
                return false;
            }
        } else if (holds_objects && read_child_object(object, child, name)) {
            continue;
        } else {
            read_settings_child(object, child, name);
        }
    }
    object.SetStyle(object.style, true);
    return true;
}

bool CQB_VemoPlyxV5::ReadLegacyShape(CQB_VemoObject& object, _xmlNode* element) {
    ReadObjectAttributes(object, element);
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        const char* name = xml_element_name(child);
        if (std::strcmp(name, "outlines") == 0) {
            ReadPathList(object, child);
        } else if (std::strcmp(name, "path_list") == 0) {
            // What this version's writer writes for an object of any other kind.
            if (!ReadPathList(object, child)) {
                data.status_code = 1;
                return false;
            }
        } else if (std::strcmp(name, "object") == 0 || std::strcmp(name, "object_group") == 0) {
            std::unique_ptr<CQB_VemoObject> inner;
            if (std::strcmp(name, "object") == 0) {
                inner = std::make_unique<CQB_VemoObjectShape>();
            } else {
                inner = std::make_unique<CQB_VemoObjectGroup>();
            }
            ReadObjectByKind(*inner, child);
            object.AdoptChild(std::move(inner));
        } else {
            read_settings_child(object, child, name);
        }
    }
    object.TransformPaths(CQB_Matrix3x3{}, 0);
    object.SetStyle(object.style, true);
    return true;
}

void CQB_VemoPlyxV5::WritePathList(const CQB_VemoObject& object, CQB_XmlWriter& writer) {
    SubPathKeys keys;
    keys.list = new_list_key();
    writer.WriteRaw("<path_list emw=\"").WriteDouble(object.em_width);
    writer.WriteRaw("\" emh=\"").WriteDouble(object.em_height);
    writer.WriteRaw("\" emx=\"").WriteUInt32(keys.list);
    writer.WriteRaw("\" >\n");
    std::string text;
    for (const auto& slot : object.path_list.subPaths) {
        const CQB_VemoSubPath* sub_path = slot.get();
        if (sub_path == nullptr) {
            continue;
        }
        ++keys.number;
        keys.path = new_path_key();
        writer.WriteRaw("<").WriteRaw(SubPathElement()).WriteRaw(" i=\"").WriteUInt32(keys.number);
        writer.WriteRaw("\" t=\"");
        writer.WriteRaw(word_of(kClassWords, sub_path->nestingState));
        writer.WriteRaw("\" s=\"").WriteUInt32(keys.path);
        if (!sub_path->nodes.empty()) {
            text.clear();
            write_points(*sub_path, keys, text);
            // The text holds only command letters, digits and separators: nothing to escape.
            writer.WriteRaw("\" pts=\"").WriteRaw(text.c_str());
        }
        writer.WriteRaw("\"/>\n");
    }
    writer.WriteRaw("</path_list>\n");
}

std::uint32_t CQB_VemoPlyxV5::new_list_key() {
    return random_value();
}

std::uint32_t CQB_VemoPlyxV5::new_path_key() {
    return random_value();
}

void CQB_VemoPlyxV5::write_points(const CQB_VemoSubPath& sub_path, const SubPathKeys& keys,
                                  std::string& text) {
    tarnix::formats::PathDataOffsets offsets;
    offsets.emx = keys.list;
    offsets.s = keys.path;
    offsets.i = keys.number;
    tarnix::formats::write_path_data(sub_path, offsets, text);
}

CQB_VemoSubPath* CQB_VemoPlyxV5::parse_points(CQB_VemoObject& object, std::string_view text,
                                              const SubPathKeys& keys) {
    tarnix::formats::PathDataOffsets offsets;
    offsets.emx = keys.list;
    offsets.s = keys.path;
    offsets.i = keys.number;
    return ParsePathData(object, text, offsets);
}

bool CQB_VemoPlyxV5::ReadPathList(CQB_VemoObject& object, _xmlNode* element) {
    object.path_list.Clear();
    read_double(element, "emw", object.em_width);
    read_double(element, "emh", object.em_height);
    std::uint32_t emx = 0;
    read_uint(element, "emx", emx);
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (std::strcmp(xml_element_name(child), SubPathElement()) == 0) {
            ReadSubPath(object, child, emx);
        }
    }
    // A text that ended without " ;" or " Z;" leaves its sub-path open: it is kept as it is.
    object.path_list.FinishOpenSubPath(0);
    return true;
}

CQB_VemoSubPath* CQB_VemoPlyxV5::ReadSubPath(CQB_VemoObject& object, _xmlNode* element,
                                             std::uint32_t emx) {
    SubPathKeys keys;
    keys.list = emx;
    read_uint(element, "i", keys.number);
    read_uint(element, "s", keys.path);
    std::int32_t nesting = 0;
    read_word(element, "t", kClassWords, nesting);
    std::string scratch;
    const char* text = xml_attribute_text(element, "pts", scratch);
    if (text == nullptr || *text == '\0') {
        return nullptr;
    }
    CQB_VemoSubPath* sub_path = parse_points(object, text, keys);
    if (sub_path != nullptr) {
        sub_path->nestingState = nesting;
    }
    return sub_path;
}

CQB_VemoSubPath* CQB_VemoPlyxV5::ParsePathData(CQB_VemoObject& object, std::string_view text,
                                               const tarnix::formats::PathDataOffsets& offsets) {
    return tarnix::formats::parse_path_data(object.path_list, text, offsets, data.status_code);
}
