// Project files of version 2: the common object attributes, "outlines" with keyed offsets,
// plain objects, shapes, groups and their member references, and texts stored glyph by glyph.
#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/text/color.h"
#include "document/derived/rhinestone.h"
#include "document/fills/line_style.h"
#include "document/fills/pattern_fill.h"
#include "document/fills/pen.h"
#include "document/objects/attribute_words.h"
#include "document/objects/box_object.h"
#include "document/objects/containers.h"
#include "document/objects/derived_objects.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "document/text/font.h"
#include "document/text/glyph.h"
#include "document/text/path_text.h"
#include "document/text/text_object.h"
#include "formats/legacy/v2/decimal_offset.h"
#include "formats/legacy/v2/plyx_v2.h"
#include "formats/legacy/v4/rhinestone_element.h"
#include "formats/project/plyx_object_attributes.h"
#include "formats/project/plyx_path_data.h"
#include "formats/project/plyx_xml.h"
#include "geometry/path/path_list.h"
#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"

using tarnix::document::AttributeWords;
using tarnix::formats::KeyedOffsets;
using namespace tarnix::formats::element_helpers;

namespace {

constexpr const char* kContourWords2[] = {"u", "e", "i"};
constexpr const char* kNodeTagWords2[] = {"p", "c", "s", "y"};
// The highest fill type ("pattern") and cut type ("printcut_print") this version names.
constexpr std::uint32_t kLastFillType2 = 2;
constexpr std::uint32_t kLastCutType2 = 4;
// Coordinates beyond this are taken as this: the sums the path code forms stay finite.
constexpr double kCoordinateLimit2 = 1e8;

// A real that is present and finite into `value`; anything else leaves it.
bool read_real2(_xmlNode* element, const char* name, double& value) {
    double read = value;
    if (!read_double(element, name, read) || !std::isfinite(read)) {
        return false;
    }
    value = read;
    return true;
}

bool has_attribute2(_xmlNode* element, const char* name) {
    std::string scratch;
    return xml_attribute_text(element, name, scratch) != nullptr;
}

// A stored coordinate less its offset; 0 when absent or not finite.
double read_coordinate2(_xmlNode* element, const char* name, double offset) {
    std::string scratch;
    const char* text = xml_attribute_text(element, name, scratch);
    double value = 0;
    if (text != nullptr) {
        tarnix::formats::legacy::subtract_decimal_offset(text, static_cast<std::int64_t>(offset),
                                                         value);
    }
    return std::clamp(value, -kCoordinateLimit2, kCoordinateLimit2);
}

void write_coordinate2(CQB_XmlWriter& writer, const char* lead, double value, double offset) {
    const double finite = std::isfinite(value) ? value : 0.0;
    writer.WriteRaw(lead).WriteRaw(
        tarnix::formats::legacy::add_decimal_offset(finite, static_cast<std::int64_t>(offset))
            .c_str());
}

void write_limited_word2(CQB_XmlWriter& writer, AttributeWords words, std::uint32_t value,
                         std::uint32_t last) {
    if (value <= last) {
        tarnix::formats::write_attribute_word(writer, words, value);
    }
}

bool read_limited_word2(_xmlNode* element, const char* name, AttributeWords words,
                        std::uint32_t last, std::uint32_t& field) {
    std::uint32_t value = field;
    if (!tarnix::formats::read_attribute_word(element, name, words, value) || value > last) {
        return false;
    }
    field = value;
    return true;
}

// Shadow sizes are stored in points, a glyph's five times larger.
double shadow_scale2(const CQB_VemoObject& object) {
    return object.GetKind() == kKindGlyph ? 72.0 * 5.0 : 72.0;
}

// The rhinestone layouts and lattices of a group's members, groups passing it on.
void rebuild_member_layouts2(CQB_VemoObject& group) {
    for (const auto& child : group.children) {
        if (child == nullptr) {
            continue;
        }
        if (child->GetRhinestoneSettings() != nullptr) {
            tarnix::document::UpdateRhinestoneObject(*child);
        }
        if (child->GetLatticeSettings() != nullptr) {
            tarnix::document::RebuildLatticeObject(*child);
        }
        if (child->GetKind() == kKindGroup) {
            rebuild_member_layouts2(*child);
        }
    }
}

// The shared transform reader, with an entry that is not finite left as it was and the others
// kept within the coordinate limit, so that transformed coordinates stay finite.
template <class Reader>
void read_finite_transform2(CQB_VemoObject& object, Reader&& read) {
    const CQB_Matrix3x3 before = object.transform;
    read();
    for (std::size_t k = 0; k < object.transform.m.size(); ++k) {
        double& entry = object.transform.m[k];
        entry = std::isfinite(entry) ? std::clamp(entry, -kCoordinateLimit2, kCoordinateLimit2)
                                     : before.m[k];
    }
}

// The member elements a group written in full holds besides "shape" and "group".
bool is_full_member_name2(const char* name) {
    for (const char* wanted : {"group_text", "group_text_vert", "group_text_path", "image",
                               "object", "object_group"}) {
        if (std::strcmp(name, wanted) == 0) {
            return true;
        }
    }
    return false;
}

bool is_compound_path2(const CQB_VemoObject& object) {
    return dynamic_cast<const CQB_VemoObjectGroupPath*>(&object) != nullptr;
}

}  // namespace

// ---- Common attributes ----

void CQB_VemoPlyxV2::WriteObjectAttributes(CQB_VemoObject& object, CQB_XmlWriter& writer) {
    using tarnix::formats::write_packed_color;
    writer.WriteRaw(" id=\"").WriteUInt32(object.GetId());
    write_text(writer, "\" name=\"", object.name);
    write_text(writer, "\" library=\"", object.library);
    writer.WriteRaw("\" fill_type=\"");
    write_limited_word2(writer, AttributeWords::kFillType, object.fill_type, kLastFillType2);
    writer.WriteRaw("\" fill_color=\"");
    write_packed_color(writer, object.fill_color);
    writer.WriteRaw("\" stroke_type=\"");
    tarnix::formats::write_attribute_word(writer, AttributeWords::kStrokeType, object.stroke_type);
    writer.WriteRaw("\" stroke_color=\"");
    write_packed_color(writer, object.stroke_color);
    if (object.pen != nullptr) {
        writer.WriteRaw("\" stroke_pen_color=\"");
        write_packed_color(writer, object.pen->color);
        write_text(writer, "\" stroke_pen_name=\"", object.pen->name);
        write_text(writer, "\" stroke_pen_set_name=\"", object.pen->set_name);
    }
    writer.WriteRaw("\" cutdraw_type=\"");
    write_limited_word2(writer, AttributeWords::kCutDrawType, object.cutdraw_type, kLastCutType2);
    writer.WriteRaw("\" style=\"");
    tarnix::formats::write_attribute_word(writer, AttributeWords::kStyle, object.style);
    writer.WriteRaw("\" shadow_type=\"");
    tarnix::formats::write_attribute_word(writer, AttributeWords::kShadowType, object.shadow_type);
    writer.WriteRaw("\" shadow_size=\"").WriteDouble(object.shadow_size * shadow_scale2(object));
    writer.WriteRaw("\" keep_aspect_ratio=\"").WriteBool(object.keep_aspect_ratio != 0);
    writer.WriteRaw("\" selected=\"").WriteBool(object.selected != 0);
    writer.WriteRaw("\" visible=\"").WriteBool(object.visible != 0);
    writer.WriteRaw("\" locked=\"").WriteBool(object.locked != 0);
    writer.WriteRaw("\" weld=\"").WriteBool(object.weld != 0);
    writer.WriteRaw("\" perm_group=\"").WriteBool(object.perm_group != 0);
    writer.WriteRaw("\" path_object=\"").WriteBool(object.path_object != nullptr);
    writer.WriteRaw("\" rotate_type=\"");
    tarnix::formats::write_attribute_word(writer, AttributeWords::kRotateType, object.rotate_type);
    if (const CQB_VemoLineStyle* style = object.dash_style; style != nullptr && style->count >= 1) {
        writer.WriteRaw("\" stroke_sz=\"").WriteUInt32(static_cast<std::uint32_t>(style->count));
        writer.WriteRaw("\" stroke_custom=\"").WriteBool(style->custom != 0);
        const char* const names[8] = {"\" stroke_d1=\"", "\" stroke_g1=\"", "\" stroke_d2=\"",
                                      "\" stroke_g2=\"", "\" stroke_d3=\"", "\" stroke_g3=\"",
                                      "\" stroke_d4=\"", "\" stroke_g4=\""};
        for (int i = 0; i < 8; ++i) {
            writer.WriteRaw(names[i]).WriteDouble(style->lengths[i]);
        }
    }
}

void CQB_VemoPlyxV2::read_file_id(CQB_VemoObject& object, _xmlNode* element) {
    std::int32_t id = 0;
    if (read_int(element, "id", id)) {
        const auto file_id = static_cast<std::uint32_t>(id);
        // In a merge an id the document already uses stays the new one the object was made with.
        const bool taken = (data.read_mode & CQB_VemoPlyxData::kReadMerge) != 0 &&
                           data.used_object_ids.count(file_id) != 0;
        if (!taken) {
            object.SetIdFromFile(file_id);
        }
        data.highest_object_id = std::max(data.highest_object_id, file_id);
    }
}

void CQB_VemoPlyxV2::read_drawing_attributes(CQB_VemoObject& object, _xmlNode* element,
                                             const AttributeLimits& limits) {
    read_limited_word2(element, "fill_type", AttributeWords::kFillType, limits.last_fill_type,
                       object.fill_type);
    read_packed_color(element, "fill_color", object.fill_color);
    tarnix::formats::read_attribute_word(element, "stroke_type", AttributeWords::kStrokeType,
                                         object.stroke_type);
    read_packed_color(element, "stroke_color", object.stroke_color);
    tarnix::formats::read_object_pen(object, element);
    std::uint32_t cut_type = object.cutdraw_type;
    if (tarnix::formats::read_attribute_word(element, "cutdraw_type", AttributeWords::kCutDrawType,
                                             cut_type) &&
        (cut_type <= limits.last_cut_type || (limits.none_cut && cut_type == kCutDrawNone))) {
        object.cutdraw_type = cut_type;
    }
    tarnix::formats::read_attribute_word(element, "style", AttributeWords::kStyle, object.style);
    tarnix::formats::read_attribute_word(element, "shadow_type", AttributeWords::kShadowType,
                                         object.shadow_type);
    tarnix::formats::read_attribute_word(element, "rotate_type", AttributeWords::kRotateType,
                                         object.rotate_type);
    if (has_attribute2(element, "shadow_size")) {
        double size = 0;
        read_real2(element, "shadow_size", size);
        const double divisor =
            limits.shadow_divisor > 0 ? limits.shadow_divisor : shadow_scale2(object);
        object.shadow_size = size / divisor;
    }
    read_flag(element, "keep_aspect_ratio", object.keep_aspect_ratio);
    read_flag(element, "weld", object.weld);
    read_flag(element, "perm_group", object.perm_group);
    if (has_attribute2(element, "selected")) {
        // The page's selection list selects again.
        object.selected = 0;
    }
    const bool has_style = tarnix::formats::read_object_line_style(object, element);
    if (has_style && is_compound_path2(object)) {
        double start = 0;
        read_real2(element, "start_length", start);
        if (auto* text = dynamic_cast<CQB_VemoObjectGroupText*>(
                static_cast<CQB_VemoObjectGroupPath&>(object).GetText())) {
            text->SetStartLength(start);
        }
    }
    if (object.cutdraw_type == kScore) {
        tarnix::formats::convert_score_to_dashed_cut(object);
    }
}

bool CQB_VemoPlyxV2::ReadObjectAttributes(CQB_VemoObject& object, _xmlNode* element) {
    read_file_id(object, element);
    read_name_text(element, "name", object.name);
    read_name_text(element, "library", object.library);
    read_flag(element, "visible", object.visible);
    read_flag(element, "locked", object.locked);
    read_drawing_attributes(object, element, {kLastFillType2, kLastCutType2, 0});
    return true;
}

// ---- Outlines ----

bool CQB_VemoPlyxV2::ReadOutlinePath(CQB_VemoObject& object, _xmlNode* element,
                                     std::uint32_t key) {
    if (element == nullptr) {
        return false;
    }
    std::uint32_t number = 0;
    std::uint32_t path_key = 0;
    std::int32_t contour = 0;
    read_uint(element, "i", number);
    read_uint(element, "s", path_key);
    read_word(element, "t", kContourWords2, contour);
    CQB_VemoPathList* list = object.GetPathList();
    // Control nodes wait for the point that ends their cubic.
    std::vector<std::unique_ptr<CQB_VemoPathNode>> held;
    bool started = false;
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (!xml_is_element(child, "pt")) {
            continue;
        }
        std::unique_ptr<CQB_VemoPathNode> node =
            ReadOutlinePoint(object, child, key, path_key, number);
        if (node == nullptr) {
            continue;
        }
        if (!started) {
            started = true;
            if (CQB_VemoSubPath* sub_path = list->BeginSubPathWithNode(
                    std::move(node), CQB_VemoPathList::kFinishCloseIfEndsMeet)) {
                sub_path->nestingState = contour;
            }
        } else if (node->kind == kNodeControl) {
            held.push_back(std::move(node));
        } else {
            if (held.empty()) {
                list->AddNode(std::move(node));
            } else if (held.size() == 2 && list->openSubPath != nullptr) {
                list->openSubPath->AppendCubicNodes(std::move(held[0]), std::move(held[1]),
                                                    std::move(node));
            }
            // One control, or more than two, make no segment: the point goes with them.
            held.clear();
        }
    }
    if (list->openSubPath != nullptr) {
        list->FinishOpenSubPath(CQB_VemoPathList::kFinishCloseIfEndsMeet);
    }
    return true;
}

std::unique_ptr<CQB_VemoPathNode> CQB_VemoPlyxV2::ReadOutlinePoint(CQB_VemoObject&,
                                                                   _xmlNode* element,
                                                                   std::uint32_t key,
                                                                   std::uint32_t path_key,
                                                                   std::uint32_t path_number) {
    if (element == nullptr) {
        return nullptr;
    }
    std::uint32_t number = 0;
    read_uint(element, "i", number);
    KeyedOffsets offsets;
    offsets.k = key;
    offsets.s = path_key;
    offsets.p = path_number;
    offsets.applied = key != 0 && path_key != 0;
    const std::size_t q = number & 0xFFFFu;
    auto node = std::make_unique<CQB_VemoPathNode>();
    std::string scratch;
    const char* kind = xml_attribute_text(element, "t", scratch);
    node->kind = kind != nullptr && std::strcmp(kind, "co") == 0 ? kNodeControl : kNodePoint;
    std::int32_t tag = kJoinCusp;
    read_word(element, "a", kNodeTagWords2, tag);
    node->joinType = tag;
    node->PlaceAt(read_coordinate2(element, "x", offsets.x(q)),
                  read_coordinate2(element, "y", offsets.y(q)));
    return node;
}

void CQB_VemoPlyxV2::WriteOutlines(const CQB_VemoObject& object, CQB_XmlWriter& writer) {
    KeyedOffsets offsets;
    offsets.k = outline_keys_.list_key();
    writer.WriteRaw("<outlines emw=\"").WriteDouble(object.em_width);
    writer.WriteRaw("\" emh=\"").WriteDouble(object.em_height);
    writer.WriteRaw("\" emx=\"").WriteUInt32(offsets.k);
    writer.WriteRaw("\" >\n");
    for (const auto& slot : object.path_list.subPaths) {
        const CQB_VemoSubPath* sub_path = slot.get();
        if (sub_path == nullptr) {
            continue;
        }
        ++offsets.p;
        offsets.s = outline_keys_.path_key();
        writer.WriteRaw("<path i=\"").WriteUInt32(offsets.p);
        writer.WriteRaw("\" t=\"").WriteRaw(word_of(kContourWords2, sub_path->nestingState));
        writer.WriteRaw("\" s=\"").WriteUInt32(offsets.s);
        writer.WriteRaw("\" >\n");
        std::uint32_t q = 0;
        for (const auto& node : sub_path->nodes) {
            if (node == nullptr) {
                continue;
            }
            ++q;
            // The reader keeps the number to 16 bits: so do the offsets.
            const std::size_t kept = q & 0xFFFFu;
            writer.WriteRaw("<pt i=\"").WriteUInt32(q);
            // Base positions: the reader puts the transform on them again.
            write_coordinate2(writer, "\" x=\"", node->x0, offsets.x(kept));
            write_coordinate2(writer, "\" y=\"", node->y0, offsets.y(kept));
            writer.WriteRaw("\" t=\"").WriteRaw(node->kind == kNodeControl ? "co" : "l");
            writer.WriteRaw("\" a=\"").WriteRaw(word_of(kNodeTagWords2, node->joinType));
            writer.WriteRaw("\" />\n");
        }
        writer.WriteRaw("</path>\n");
    }
    writer.WriteRaw("</outlines>\n");
}

void CQB_VemoPlyxV2::WriteObjectOutlines(const CQB_VemoObject& object, CQB_XmlWriter& writer) {
    CQB_VemoPlyxV2 writing;
    writing.WriteOutlines(object, writer);
}

// ---- Objects and shapes ----

void CQB_VemoPlyxV2::finish_object_read(CQB_VemoObject& object, bool shape) {
    object.TransformPaths(CQB_Matrix3x3{}, 0);
    object.SetStyle(object.style, true);
    if (!shape && object.GetRhinestoneSettings() != nullptr) {
        tarnix::document::UpdateRhinestoneObject(object);
    }
}

void CQB_VemoPlyxV2::read_object_children(CQB_VemoObject& object, _xmlNode* element,
                                          bool nested) {
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        const char* name = xml_element_name(child);
        if (std::strcmp(name, "outlines") == 0) {
            read_object_outlines(object, child);
        } else if (std::strcmp(name, "transform") == 0) {
            read_transform_child(object, child);
        } else if (read_settings_element2(object, child, name)) {
            continue;
        } else if (nested && (std::strcmp(name, "object") == 0 ||
                              std::strcmp(name, "object_group") == 0)) {
            std::unique_ptr<CQB_VemoObject> inner;
            if (std::strcmp(name, "object") == 0) {
                inner = std::make_unique<CQB_VemoObjectShape>();
            } else {
                inner = std::make_unique<CQB_VemoObjectGroup>();
            }
            // Appended whatever its reader answers.
            ReadObjectByKind(*inner, child);
            object.AdoptChild(std::move(inner));
        } else {
            read_other_child(object, child);
        }
    }
}

bool CQB_VemoPlyxV2::read_settings_element2(CQB_VemoObject& object, _xmlNode* child,
                                            const char* name) {
    if (std::strcmp(name, "rhinestone") == 0) {
        CQB_VemoRhinestoneSettings rhinestone;
        if (ReadRhinestone(rhinestone, child)) {
            tarnix::document::SetRhinestoneSettings(object, &rhinestone, false);
        }
    } else if (std::strcmp(name, "lattice") == 0) {
        CQB_VemoLatticeSettings lattice;
        if (ReadLattice(lattice, child)) {
            tarnix::document::SetLatticeSettings(object, &lattice, false);
        }
    } else if (std::strcmp(name, "pattern_fill") == 0) {
        // The object's pattern takes its own store reference; the record's goes with it.
        CQB_VemoPatternFill record;
        if (ReadPatternFill(record, child)) {
            object.SetPatternObject(&record);
        }
    } else {
        return false;
    }
    return true;
}

void CQB_VemoPlyxV2::read_outline_element(CQB_VemoObject& object, _xmlNode* element,
                                          bool with_outline) {
    ReadObjectAttributes(object, element);
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        const char* name = xml_element_name(child);
        if (std::strcmp(name, "outlines") == 0) {
            if (with_outline) {
                ReadOutlines(object, child);
            }
        } else if (std::strcmp(name, "transform") == 0) {
            read_finite_transform2(object, [&] { ReadTransform(object, child); });
        }
    }
}

void CQB_VemoPlyxV2::write_outline_element(CQB_VemoObject& object, CQB_XmlWriter& writer) {
    WriteTransform(object, writer);
    WriteOutlines(object, writer);
}

void CQB_VemoPlyxV2::read_transform_child(CQB_VemoObject& object, _xmlNode* child) {
    read_finite_transform2(object, [&] { ReadTransform(object, child); });
}

bool CQB_VemoPlyxV2::ReadObject(CQB_VemoObject& object, _xmlNode* element) {
    ReadObjectAttributes(object, element);
    read_object_children(object, element, true);
    finish_object_read(object, false);
    return true;
}

bool CQB_VemoPlyxV2::ReadShape(CQB_VemoObject& shape, _xmlNode* element) {
    ReadObjectAttributes(shape, element);
    read_object_children(shape, element, false);
    finish_object_read(shape, true);
    return true;
}

void CQB_VemoPlyxV2::write_object_children(CQB_VemoObject& object, CQB_XmlWriter& writer) {
    WriteTransform(object, writer);
    WriteOutlines(object, writer);
    WriteRhinestone(object, writer);
    WriteLattice(object, writer);
    WritePatternFill(object, writer);
}

void CQB_VemoPlyxV2::WriteObject(CQB_VemoObject& object, CQB_XmlWriter& writer) {
    const bool has_children = !object.children.empty();
    writer.WriteRaw(has_children ? "<object_group" : "<object");
    WriteObjectAttributes(object, writer);
    writer.WriteRaw("\" >\n");
    write_object_children(object, writer);
    for (const auto& child : object.children) {
        if (child != nullptr) {
            WriteObjectByKind(*child, writer);
        }
    }
    writer.WriteRaw(has_children ? "</object_group>\n" : "</object>\n");
}

void CQB_VemoPlyxV2::WriteShape(CQB_VemoObject& shape, CQB_XmlWriter& writer) {
    writer.WriteRaw("<shape");
    WriteObjectAttributes(shape, writer);
    writer.WriteRaw("\" >\n");
    write_object_children(shape, writer);
    writer.WriteRaw("</shape>\n");
}

void CQB_VemoPlyxV2::WriteRhinestone(const CQB_VemoObject& object, CQB_XmlWriter& writer) {
    if (object.rhinestone_settings != nullptr) {
        tarnix::formats::legacy::write_classic_rhinestone(*object.rhinestone_settings, writer);
    }
}

// ---- Groups ----

void CQB_VemoPlyxV2::ReadMemberRef(CQB_VemoObject& group, _xmlNode* element) {
    std::int32_t id = 0;
    if (read_int(element, "id", id)) {
        group_member_ids[&group].push_back(id);
    }
}

void CQB_VemoPlyxV2::read_group_children(CQB_VemoObject& group, _xmlNode* element,
                                         bool every_member_name) {
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        const char* name = xml_element_name(child);
        const bool shape = std::strcmp(name, "shape") == 0 ||
                           (every_member_name && std::strcmp(name, "object") == 0);
        const bool inner_group = std::strcmp(name, "group") == 0 ||
                                 (every_member_name && std::strcmp(name, "object_group") == 0);
        if (std::strcmp(name, "transform") == 0) {
            read_transform_child(group, child);
        } else if (std::strcmp(name, "obj") == 0 || std::strcmp(name, "obj_group") == 0) {
            ReadMemberRef(group, child);
        } else if (shape || inner_group) {
            std::unique_ptr<CQB_VemoObject> member;
            if (shape) {
                member = std::make_unique<CQB_VemoObjectShape>();
            } else {
                member = std::make_unique<CQB_VemoObjectGroup>();
            }
            // Appended whatever its reader answers.
            ReadObjectByKind(*member, child);
            group.AdoptChild(std::move(member));
        } else if (std::strcmp(name, "group_path") == 0) {
            group.AdoptChild(ReadGroupPathInFull(child));
        } else if (is_full_member_name2(name)) {
            // Made and read as a layer's objects are; one that does not read is left out.
            std::unique_ptr<CQB_VemoObject> member = NewLayerObject(name);
            if (ReadObjectByKind(*member, child)) {
                group.AdoptChild(std::move(member));
            } else {
                forget_tree(member.get());
            }
        }
    }
    rebuild_member_layouts2(group);
}

bool CQB_VemoPlyxV2::ReadGroup(CQB_VemoObject& group, _xmlNode* element) {
    ReadObjectAttributes(group, element);
    read_group_children(group, element, false);
    return true;
}

void CQB_VemoPlyxV2::WriteGroup(CQB_VemoObject& group, CQB_XmlWriter& writer) {
    const bool compound = is_compound_path2(group);
    if (!compound && group.GetKind() != kKindGroup) {
        return;
    }
    writer.WriteRaw(compound ? "<group_path" : "<group");
    WriteObjectAttributes(group, writer);
    if (compound && group.children.size() == 2) {
        for (const auto& child : group.children) {
            if (child == nullptr || child->GetKind() == kKindText) {
                continue;
            }
            // The start length of the text this member guides, when it guides one.
            if (auto* text = dynamic_cast<const CQB_VemoObjectGroupText*>(
                    static_cast<const CQB_VemoObjectGroupPath&>(group).GetText())) {
                writer.WriteRaw("\" start_length=\"").WriteDouble(text->GetStartLength());
            }
            break;
        }
    }
    writer.WriteRaw("\" >\n");
    WriteTransform(group, writer);
    const bool in_full = (data.write_mode & kWriteMembersInFull) != 0;
    for (const auto& member : group.children) {
        if (member == nullptr) {
            continue;
        }
        if (in_full) {
            WriteObjectByKind(*member, writer);
            continue;
        }
        writer.WriteRaw(member->IsContainer() ? "<obj_group id=\"" : "<obj id=\"");
        writer.WriteUInt32(member->GetId()).WriteRaw("\" />\n");
    }
    writer.WriteRaw(compound ? "</group_path>\n" : "</group>\n");
}

std::unique_ptr<CQB_VemoObject> CQB_VemoPlyxV2::ReadGroupPathInFull(_xmlNode* element) {
    auto pair = std::make_unique<CQB_VemoObjectGroupPath>();
    ReadObjectAttributes(*pair, element);
    double start = 0;
    read_real2(element, "start_length", start);
    std::vector<std::unique_ptr<CQB_VemoObject>> members;
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        const char* name = xml_element_name(child);
        if (std::strcmp(name, "transform") == 0) {
            read_transform_child(*pair, child);
        } else if (std::strcmp(name, "shape") == 0 || std::strcmp(name, "group") == 0 ||
                   is_full_member_name2(name)) {
            std::unique_ptr<CQB_VemoObject> member = NewLayerObject(name);
            if (ReadObjectByKind(*member, child)) {
                members.push_back(std::move(member));
            } else {
                forget_tree(member.get());
            }
        }
    }
    CQB_VemoObjectGroupTextPath* on_path = nullptr;
    for (auto& member : members) {
        if (auto* text = dynamic_cast<CQB_VemoObjectGroupTextPath*>(member.get())) {
            on_path = text;
        }
        pair->AdoptChild(std::move(member));
    }
    // The glyphs read wait until the text has its guide.
    if (on_path != nullptr) {
        if (pair->children.size() == 2) {
            pair->SetTextOnPath(start, 0);
        }
        on_path->AdoptPendingGlyphs();
    }
    return pair;
}

// ---- Dispatch ----

const CQB_VemoPlyxV5::Dialect& CQB_VemoPlyxV2::dialect() const {
    // Version 5's in all else: this version's own readers and writers take the rest.
    static constexpr Dialect kV2{.image_crop = false, .whole_pixel_sizes = true};
    return kV2;
}

bool CQB_VemoPlyxV2::ReadObjectByKind(CQB_VemoObject& object, _xmlNode* element) {
    return CQB_VemoPlyxV5::ReadObjectByKind(object, element);
}

bool CQB_VemoPlyxV2::read_object_of_kind(CQB_VemoObject& object, _xmlNode* element) {
    switch (object.GetKind()) {
        case kKindGroup:
            return ReadGroup(object, element);
        case kKindShape:
            return ReadShape(object, element);
        case kKindImage:
            return ReadImage(object, element);
        case kKindGlyph:
            return ReadGlyph(object, element);
        case kKindText:
            return ReadTextGroup(object, element);
        case kKindTextOnPath:
            // A compound path is read by the layer reader only.
            return false;
        default:
            return ReadObject(object, element);
    }
}

void CQB_VemoPlyxV2::WriteObjectByKind(CQB_VemoObject& object, CQB_XmlWriter& writer) {
    switch (object.GetKind()) {
        case kKindGroup:
        case kKindTextOnPath:
            WriteGroup(object, writer);
            break;
        case kKindShape:
            WriteShape(object, writer);
            break;
        case kKindImage:
            WriteImage(object, writer);
            break;
        case kKindGlyph:
            WriteGlyph(object, writer);
            break;
        case kKindText:
            WriteTextGroup(object, writer);
            break;
        default:
            WriteObject(object, writer);
            break;
    }
}

void CQB_VemoPlyxV2::write_child(CQB_VemoObject& child, CQB_XmlWriter& writer) {
    WriteObjectByKind(child, writer);
}

// ---- Texts and glyphs ----

namespace {

constexpr const char* kGlyphLayoutWords2[3] = {"h", "v", "p"};
constexpr const char* kGlyphMatrixNames2[9] = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};
// The largest code point; surrogate halves make no character either.
constexpr long long kLastCodePoint2 = 0x10FFFF;

const char* text_group_name2(std::int32_t layout) {
    switch (layout) {
        case CQB_VemoObjectGroupText::kVertical:
            return "group_text_vert";
        case CQB_VemoObjectGroupText::kOnPath:
            return "group_text_path";
        default:
            return "group_text";
    }
}

char32_t glyph_code2(const std::string& text) {
    const long long code = std::strtoll(text.c_str(), nullptr, 10);
    if (code < 0 || code > kLastCodePoint2 || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0xFFFD;
    }
    return static_cast<char32_t>(code);
}

}  // namespace

bool CQB_VemoPlyxV2::ReadTextGroup(CQB_VemoObject& object, _xmlNode* element) {
    auto* text = AsText(&object);
    if (text == nullptr) {
        return false;
    }
    ReadObjectAttributes(object, element);
    text->pendingGlyphs.clear();
    const bool on_path = text->layoutKind == CQB_VemoObjectGroupText::kOnPath;
    std::vector<std::unique_ptr<CQB_VemoObjectGlyph>> glyphs;
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (xml_is_element(child, "glyph")) {
            if (glyphs.size() + text->pendingGlyphs.size() >= kMaxTextGlyphs) {
                continue;
            }
            auto glyph = std::make_unique<CQB_VemoObjectGlyph>();
            if (!ReadGlyph(*glyph, child)) {
                continue;
            }
            read_text_glyph(*glyph, on_path);
            if (on_path) {
                text->pendingGlyphs.push_back(std::move(glyph));
            } else {
                glyphs.push_back(std::move(glyph));
            }
        } else if (xml_is_element(child, "transform")) {
            read_transform_child(object, child);
        }
    }
    // Placed through their own transforms and the text's read before them: never laid out anew.
    if (!glyphs.empty()) {
        text->InsertGlyphs(std::move(glyphs));
    }
    return on_path || !object.children.empty() || (data.read_mode & 0x10) != 0;
}

void CQB_VemoPlyxV2::WriteTextGroup(CQB_VemoObject& object, CQB_XmlWriter& writer) {
    write_text_group(object, writer, "");
}

void CQB_VemoPlyxV2::write_text_group(CQB_VemoObject& object, CQB_XmlWriter& writer,
                                      const char* gap) {
    auto* text = AsText(&object);
    if (text == nullptr) {
        return;
    }
    const char* name = text_group_name2(text->layoutKind);
    writer.WriteRaw("<").WriteRaw(name).WriteRaw(gap);
    WriteObjectAttributes(object, writer);
    writer.WriteRaw("\" >\n");
    WriteTransform(object, writer);
    WriteRhinestone(object, writer);
    WriteLattice(object, writer);
    for (const auto& child : object.children) {
        if (child != nullptr) {
            WriteObjectByKind(*child, writer);
        }
    }
    // Glyphs still waiting for their path are the text's too.
    for (const auto& glyph : text->pendingGlyphs) {
        if (glyph != nullptr) {
            WriteObjectByKind(*glyph, writer);
        }
    }
    writer.WriteRaw("</").WriteRaw(name).WriteRaw(">\n");
}

bool CQB_VemoPlyxV2::ReadGlyph(CQB_VemoObject& object, _xmlNode* element) {
    auto* glyph = dynamic_cast<CQB_VemoObjectGlyph*>(&object);
    if (glyph == nullptr) {
        return true;
    }
    ReadObjectAttributes(object, element);
    std::string code;
    if (xml_attribute(element, "glyph_id", code)) {
        glyph->glyph_id = code.empty() ? 0 : glyph_code2(code);
    }
    ReadGlyphMetrics(object, element);
    read_word(element, "glyph_type", kGlyphLayoutWords2, glyph->glyph_type);

    bool font_read = false;
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        const char* name = xml_element_name(child);
        if (std::strcmp(name, "font") == 0) {
            ReadFont(glyph->font, child);
            font_read = true;
        } else if (std::strcmp(name, "outlines") == 0) {
            if (!font_read) {
                glyph->font.CreateByName(object.library.c_str());
            }
            ReadOutlines(object, child);
        } else if (std::strcmp(name, "transform_glypho") == 0) {
            ReadGlyphTransform(object, child);
        } else if (std::strcmp(name, "transform") == 0) {
            read_transform_child(object, child);
        } else if (std::strcmp(name, "hilite_box") == 0) {
            if (glyph->highlight_box != nullptr) {
                ReadHiliteBox(*glyph->highlight_box, child);
            }
        } else {
            read_settings_element2(object, child, name);
        }
    }
    if (glyph->glyph_type == CQB_VemoObjectGlyph::kLayoutPath) {
        object.transform = glyph->transform_glypho;
    }
    object.TransformPaths(CQB_Matrix3x3{}, 0);
    // The character matrix is not stored: it comes from the angles once the outline is in.
    glyph->RotateSkew(glyph->font_rotate, glyph->font_skew, 0, 0, 5);
    object.SetStyle(object.style, true);
    return true;
}

bool CQB_VemoPlyxV2::ReadGlyphTransform(CQB_VemoObject& object, _xmlNode* element) {
    auto* glyph = dynamic_cast<CQB_VemoObjectGlyph*>(&object);
    if (glyph != nullptr) {
        ReadMatrixEntries(glyph->transform_glypho, element);
    }
    return true;
}

void CQB_VemoPlyxV2::ReadMatrixEntries(CQB_Matrix3x3& matrix, _xmlNode* element) {
    for (int k = 0; k < 9; ++k) {
        std::string text;
        if (!xml_attribute(element, kGlyphMatrixNames2[k], text)) {
            continue;
        }
        double value = 0;
        if (!text.empty() && (!read_double(element, kGlyphMatrixNames2[k], value) ||
                              !std::isfinite(value))) {
            continue;
        }
        matrix.m[k] = value;
    }
}

bool CQB_VemoPlyxV2::ReadHiliteBox(CQB_VemoObject& box, _xmlNode* element) {
    // Version 5's steps over this version's attributes, "outlines" and "transform".
    return CQB_VemoPlyxV5::ReadHiliteBox(box, element);
}

void CQB_VemoPlyxV2::write_glyph_values(const CQB_VemoObjectGlyph& glyph, CQB_XmlWriter& writer,
                                        bool with_line) {
    // Sixteen bits hold the code: a character beyond them is stored as the replacement one.
    const char32_t code = glyph.glyph_id <= 0xFFFF ? glyph.glyph_id : 0xFFFD;
    writer.WriteRaw("\" glyph_id=\"").WriteUInt16(static_cast<std::uint16_t>(code));
    if (with_line) {
        writer.WriteRaw("\" line=\"").WriteInt32(glyph.line);
    }
    const std::pair<const char*, double> values[] = {
        {"ascent", glyph.ascent},
        {"descent", glyph.descent},
        {"leading", glyph.leading},
        {"left_bearing", glyph.left_bearing},
        {"right_bearing", glyph.right_bearing},
        {"advance_width", glyph.advance},
        {"font_size", glyph.font_size},
        {"font_tracking", glyph.font_tracking},
        {"font_voffset", glyph.font_voffset},
        {"font_width", glyph.font_width},
        {"font_rotate", glyph.font_rotate},
        {"font_skew", glyph.font_skew},
        {"em", glyph.em},
        {"em_xmin", glyph.em_xmin},
        {"em_xmax", glyph.em_xmax},
        {"em_ymin", glyph.em_ymin},
        {"em_ymax", glyph.em_ymax},
    };
    for (const auto& [name, value] : values) {
        writer.WriteRaw("\" ").WriteRaw(name).WriteRaw("=\"").WriteDouble(value);
    }
    writer.WriteRaw("\" glyph_type=\"").WriteRaw(word_of(kGlyphLayoutWords2, glyph.glyph_type));
}

void CQB_VemoPlyxV2::WriteGlyph(CQB_VemoObject& object, CQB_XmlWriter& writer) {
    auto* glyph = dynamic_cast<CQB_VemoObjectGlyph*>(&object);
    if (glyph == nullptr) {
        return;
    }
    writer.WriteRaw("<glyph");
    WriteObjectAttributes(object, writer);
    write_glyph_values(*glyph, writer, false);
    writer.WriteRaw("\" >\n");
    WriteFont(glyph->font, writer);
    WriteMatrixElement("transform_glypho", glyph->transform_glypho, writer);
    WriteTransform(object, writer);
    WriteOutlines(object, writer);
    WriteRhinestone(object, writer);
    WriteLattice(object, writer);
    WritePatternFill(object, writer);
    if (CQB_VemoObject* box = glyph->GetHighlightBox()) {
        writer.WriteRaw("<hilite_box");
        WriteObjectAttributes(*box, writer);
        writer.WriteRaw("\" >\n");
        WriteTransform(*box, writer);
        WriteOutlines(*box, writer);
        writer.WriteRaw("</hilite_box>\n");
    }
    writer.WriteRaw("</glyph>\n");
}
