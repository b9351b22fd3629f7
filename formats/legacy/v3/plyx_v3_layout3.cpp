// Project files of version 3, the version-3 layout: the objects of a page, the object dispatch,
// path lists with their point texts, shapes, images, plain objects, groups, layer folders,
// glyphs, highlight boxes, texts and compound paths.
#include <libxml/tree.h>

#include <cmath>
#include <cstring>
#include <string>

#include "document/objects/derived_objects.h"
#include "document/objects/object.h"
#include "document/text/glyph.h"
#include "formats/legacy/v3/plyx_v3.h"
#include "formats/project/plyx.h"
#include "formats/project/plyx_xml.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"

using namespace tarnix::formats::element_helpers;

namespace {

constexpr const char* kContourWords3[3] = {"u", "e", "i"};
constexpr const char* kGlyphTypeWords3[3] = {"h", "v", "p"};

}  // namespace

bool CQB_VemoPlyxV3::ReadPageRootObjects(CQB_VemoObject& root, _xmlNode* element) {
    // Version 5's objects reader: each child by this version's table of names, linked as read.
    ReadObjects(root, element);
    return true;
}

bool CQB_VemoPlyxV3::ReadObjectLayout3(CQB_VemoObject& object, _xmlNode* element) {
    switch (object.GetKind()) {
        case kKindGroup:
            return ReadGroupLayout3(object, element);
        case kKindShape:
            return ReadShapeLayout3(object, element);
        case kKindImage:
            return ReadImageLayout3(object, element);
        case kKindTextOnPath:
            return ReadTextPathGroupLayout3(object, element);
        case kKindGlyph:
            return ReadGlyphLayout3(object, element);
        case kKindText:
            return ReadTextGroupLayout3(object, element);
        case kKindHiliteBox:
            return ReadHiliteBoxLayout3(object, element);
        case kKindLayer:
            return ReadFolderLayout3(object, element);
        default:
            return ReadPlainObjectLayout3(object, element);
    }
}

bool CQB_VemoPlyxV3::ReadPathList(CQB_VemoObject& object, _xmlNode* element) {
    if (xml_first_element(element) == nullptr) {
        return false;
    }
    read_double(element, "emw", object.em_width);
    read_double(element, "emh", object.em_height);
    std::uint32_t list_key = 0;
    read_uint(element, "emx", list_key);
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (xml_is_element(child, "path")) {
            ReadPathListPath(object, child, list_key);
        }
    }
    // A text that ended without " ;" or " Z;" leaves its sub-path open: it is kept as it is.
    object.path_list.FinishOpenSubPath(0);
    return true;
}

CQB_VemoSubPath* CQB_VemoPlyxV3::ReadPathListPath(CQB_VemoObject& object, _xmlNode* element,
                                                  std::uint32_t list_key) {
    tarnix::formats::KeyedOffsets offsets;
    offsets.k = list_key;
    read_uint(element, "i", offsets.p);
    read_uint(element, "s", offsets.s);
    std::int32_t contour = 0;
    read_word(element, "t", kContourWords3, contour);
    std::string scratch;
    const char* text = xml_attribute_text(element, "pts", scratch);
    if (text == nullptr) {
        return nullptr;
    }
    CQB_VemoSubPath* sub_path = ParsePathPoints(object, text, offsets);
    if (sub_path != nullptr) {
        sub_path->nestingState = contour;
    }
    return sub_path;
}

CQB_VemoSubPath* CQB_VemoPlyxV3::ParsePathPoints(CQB_VemoObject& object, std::string_view text,
                                                 const tarnix::formats::KeyedOffsets& offsets) {
    // Nothing is reported: a broken text only gives no sub-path.
    std::int32_t status = 0;
    return tarnix::formats::parse_path_data(object.path_list, text, offsets, status,
                                            tarnix::formats::PathTextRules::kVersion3);
}

bool CQB_VemoPlyxV3::ParsePointPair(std::string_view text, std::size_t& pos, double& x,
                                    double& y) {
    return tarnix::formats::parse_path_pair(text, pos, x, y,
                                            tarnix::formats::PathTextRules::kVersion3);
}

bool CQB_VemoPlyxV3::ReadShapeLayout3(CQB_VemoObject& shape, _xmlNode* element) {
    ReadObjectAttributes(shape, element);
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        const char* name = xml_element_name(child);
        if (std::strcmp(name, "path_list") == 0) {
            if (!ReadPathList(shape, child)) {
                return false;
            }
        } else if (std::strcmp(name, "transform") == 0) {
            read_transform_child(shape, child);
        } else if (!read_settings_element2(shape, child, name)) {
            read_other_child(shape, child);
        }
    }
    // A shape whose points gave no sub-path is dropped, as one with an empty path list is: the
    // copy a save writes then reads as the same objects.
    if (shape.path_list.subPaths.empty()) {
        return false;
    }
    // The transform stays as read: the page's end puts the whole page through it.
    shape.SetStyle(shape.style, true);
    if (shape.GetRhinestoneSettings() != nullptr) {
        tarnix::document::UpdateRhinestoneObject(shape);
    }
    return true;
}

bool CQB_VemoPlyxV3::ReadImage(CQB_VemoObject& image, _xmlNode* element) {
    if (layout3) {
        return ReadImageLayout3(image, element);
    }
    return CQB_VemoPlyxV5::ReadImage(image, element);
}

bool CQB_VemoPlyxV3::ReadImageLayout3(CQB_VemoObject& image, _xmlNode* element) {
    // Version 5's body; this class's hooks read "path_list" and keep the initial source.
    const bool was = layout3;
    layout3 = true;
    const bool read = CQB_VemoPlyxV5::ReadImage(image, element);
    layout3 = was;
    return read;
}

void CQB_VemoPlyxV3::read_outline_element(CQB_VemoObject& object, _xmlNode* element,
                                          bool with_outline) {
    if (!layout3) {
        CQB_VemoPlyxV2::read_outline_element(object, element, with_outline);
        return;
    }
    ReadObjectAttributes(object, element);
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        const char* name = xml_element_name(child);
        if (std::strcmp(name, "path_list") == 0) {
            if (with_outline) {
                ReadPathList(object, child);
            }
        } else if (std::strcmp(name, "outlines") == 0) {
            if (with_outline) {
                ReadOutlines(object, child);
            }
        } else if (std::strcmp(name, "transform") == 0) {
            read_transform_child(object, child);
        }
    }
}

// ---- Containers ----

void CQB_VemoPlyxV3::read_object_outlines(CQB_VemoObject& object, _xmlNode* child) {
    if (layout3) {
        ReadPathList(object, child);
    } else {
        CQB_VemoPlyxV2::read_object_outlines(object, child);
    }
}

bool CQB_VemoPlyxV3::ReadPlainObjectLayout3(CQB_VemoObject& object, _xmlNode* element) {
    return CQB_VemoPlyxV2::ReadObject(object, element);
}

void CQB_VemoPlyxV3::read_container_children3(CQB_VemoObject& container, _xmlNode* element,
                                              bool with_transform) {
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        const char* name = xml_element_name(child);
        if (with_transform && std::strcmp(name, "transform") == 0) {
            read_transform_child(container, child);
        } else if (std::strcmp(name, "objects") == 0) {
            ReadPageRootObjects(container, child);
        } else if (std::strcmp(name, "shape") == 0 || std::strcmp(name, "group") == 0) {
            // Written back inside "objects", a child its reader refuses is dropped here as there.
            std::unique_ptr<CQB_VemoObject> object = new_object_for(name);
            if (ReadObjectByKind(*object, child)) {
                container.AdoptChild(std::move(object));
            } else {
                forget_tree(object.get());
            }
        }
    }
}

bool CQB_VemoPlyxV3::ReadGroupLayout3(CQB_VemoObject& group, _xmlNode* element) {
    group_member_ids.erase(&group);
    ReadObjectAttributes(group, element);
    read_container_children3(group, element, true);
    return true;
}

bool CQB_VemoPlyxV3::ReadFolderLayout3(CQB_VemoObject& folder, _xmlNode* element) {
    ReadObjectAttributes(folder, element);
    read_container_children3(folder, element, false);
    tarnix::document::RebuildDerivedObjects(folder);
    return true;
}

// ---- Glyphs, highlight boxes and texts ----

bool CQB_VemoPlyxV3::ReadGlyphLayout3(CQB_VemoObject& object, _xmlNode* element) {
    auto* glyph = dynamic_cast<CQB_VemoObjectGlyph*>(&object);
    if (glyph == nullptr) {
        return true;
    }
    // The attribute reader notes the library's name while the glyph has no face.
    ReadObjectAttributes(object, element);
    std::int32_t number = 0;
    if (read_int(element, "glyph_id", number)) {
        // Sixteen bits hold the code; a surrogate half makes no character.
        const char32_t code = static_cast<std::uint16_t>(number);
        glyph->glyph_id = code >= 0xD800 && code <= 0xDFFF ? 0xFFFD : code;
    }
    read_int(element, "line", glyph->line);
    ReadGlyphMetrics(object, element);
    read_word(element, "glyph_type", kGlyphTypeWords3, glyph->glyph_type);

    bool font_read = false;
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        const char* name = xml_element_name(child);
        if (std::strcmp(name, "font") == 0) {
            glyph->font.faceName.Assign(object.library);
            ReadFont(glyph->font, child);
            font_read = true;
        } else if (std::strcmp(name, "path_list") == 0) {
            if (!font_read) {
                glyph->font.CreateByName(object.library.c_str());
            }
            ReadPathList(object, child);
        } else if (std::strcmp(name, "transform_glypho") == 0) {
            ReadGlyphTransform(object, child);
        } else if (std::strcmp(name, "transform_pathr") == 0) {
            ReadPathTransform(object, child);
        } else if (std::strcmp(name, "hilite_box") == 0) {
            if (glyph->highlight_box != nullptr) {
                ReadHiliteBoxLayout3(*glyph->highlight_box, child);
            }
        } else if (std::strcmp(name, "transform") == 0) {
            read_transform_child(object, child);
        } else if (!read_settings_element2(object, child, name)) {
            read_other_child(object, child);
        }
    }
    object.TransformPaths(CQB_Matrix3x3{}, 0);
    if (glyph->highlight_box != nullptr) {
        glyph->highlight_box->rotation_center = object.rotation_center;
    }
    object.SetStyle(object.style, true);
    if (object.GetRhinestoneSettings() != nullptr) {
        tarnix::document::UpdateRhinestoneObject(object);
    }
    return true;
}

bool CQB_VemoPlyxV3::ReadPathTransform(CQB_VemoObject& object, _xmlNode* element) {
    if (auto* glyph = dynamic_cast<CQB_VemoObjectGlyph*>(&object)) {
        ReadMatrixEntries(glyph->transform_d, element);
    }
    return true;
}

bool CQB_VemoPlyxV3::ReadHiliteBoxLayout3(CQB_VemoObject& box, _xmlNode* element) {
    // Version 5's steps over this layout's attributes, "path_list" and "transform".
    const bool was = layout3;
    layout3 = true;
    CQB_VemoPlyxV5::ReadHiliteBox(box, element);
    layout3 = was;
    return true;
}

bool CQB_VemoPlyxV3::ReadTextGroupLayout3(CQB_VemoObject& text, _xmlNode* element) {
    const bool was = layout3;
    layout3 = true;
    const bool read = CQB_VemoPlyxV2::ReadTextGroup(text, element);
    layout3 = was;
    return read;
}

void CQB_VemoPlyxV3::read_text_glyph(CQB_VemoObjectGlyph& glyph, bool on_path) {
    // Version 2's glyph reader rebuilds the matrix itself; this layout's leaves it to the text.
    if (layout3 && !on_path) {
        glyph.RotateSkew(glyph.font_rotate, glyph.font_skew, 0, 0, 5);
    }
}

// ---- Compound paths ----

bool CQB_VemoPlyxV3::ReadTextPathGroupLayout3(CQB_VemoObject& group_path, _xmlNode* element) {
    group_member_ids.erase(&group_path);
    ReadObjectAttributes(group_path, element);
    double start_length = 0;
    if (!read_double(element, "start_length", start_length) || !std::isfinite(start_length)) {
        start_length = 0;
    }
    // The members are read and paired outside the compound path's own transform.
    CQB_Matrix3x3 kept;
    CQB_VemoPlyxLinkTable links(data);
    const auto drop = [this](std::unique_ptr<CQB_VemoObject>& object) {
        if (object != nullptr) {
            forget_tree(object.get());
            object.reset();
        }
    };
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        const char* name = xml_element_name(child);
        if (std::strcmp(name, "transform") == 0) {
            read_transform_child(group_path, child);
            kept = group_path.transform;
            group_path.transform = CQB_Matrix3x3{};
            continue;
        }
        if (std::strcmp(name, "objects") != 0) {
            continue;
        }
        std::unique_ptr<CQB_VemoObject> text;
        std::unique_ptr<CQB_VemoObject> path;
        for (_xmlNode* item = xml_first_element(child); item != nullptr;
             item = xml_next_element(item)) {
            std::unique_ptr<CQB_VemoObject> object =
                CreateObjectForElement(xml_element_name(item), item);
            if (object == nullptr) {
                drop(text);
                drop(path);
                return false;
            }
            std::unique_ptr<CQB_VemoObject>& slot = object->GetKind() == kKindText ? text : path;
            if (&slot == &text) {
                object->transform = CQB_Matrix3x3{};
            } else {
                object->TransformPaths(CQB_Matrix3x3{}, kTransformKeep);
            }
            drop(slot);
            slot = std::move(object);
        }
        if (text == nullptr || path == nullptr) {
            drop(text);
            drop(path);
            continue;
        }
        links.ResolveObject(path.get());
        links.ResolveObject(text.get());
        group_path.AdoptChild(std::move(path));
        group_path.AdoptChild(std::move(text));
    }
    if (group_path.children.size() == 2) {
        LayTextOnPath(group_path, start_length);
    }
    group_path.transform = kept;
    return true;
}
