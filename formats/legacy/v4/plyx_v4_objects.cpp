// Project files of version 4: how its object elements differ from version 5's, path lists with
// keyed offsets, and the dispatch of the object elements by kind.
#include <libxml/tree.h>

#include <string>

#include "document/objects/derived_objects.h"
#include "document/objects/object.h"
#include "formats/legacy/v4/plyx_v4.h"
#include "formats/project/plyx_xml.h"
#include "geometry/path/sub_path.h"

using namespace tarnix::formats::element_helpers;

namespace {

// Cut types this version names; 9 ("none") is written too, so that an object left out of
// cutting does not come back as a cut one.
bool v4_cut_type_named(std::uint32_t type) {
    return type <= 6 || type == kCutDrawNone;
}

}  // namespace

const CQB_VemoPlyxV5::Dialect& CQB_VemoPlyxV4::dialect() const {
    static constexpr Dialect kV4{.color_models = false,
                                 .clip_and_print_cut = false,
                                 .material_presets = false,
                                 .cut_type_named = v4_cut_type_named,
                                 .layer_presets = false,
                                 .data_element = "vemo4_data",
                                 .page_settings = false,
                                 .page_objects_start = "<objects>",
                                 .glyph_fit = false,
                                 .image_crop = false,
                                 .whole_pixel_sizes = true};
    return kV4;
}

void CQB_VemoPlyxV4::write_child(CQB_VemoObject& child, CQB_XmlWriter& writer) {
    WriteObjectByKind(child, writer);
}

std::uint32_t CQB_VemoPlyxV4::new_list_key() {
    return keys_.list_key();
}

std::uint32_t CQB_VemoPlyxV4::new_path_key() {
    return keys_.path_key();
}

tarnix::formats::KeyedOffsets CQB_VemoPlyxV4::keyed_offsets(const SubPathKeys& keys) const {
    tarnix::formats::KeyedOffsets offsets;
    offsets.applied = apply_offsets_;
    offsets.k = keys.list;
    offsets.s = keys.path;
    offsets.p = keys.number;
    return offsets;
}

void CQB_VemoPlyxV4::write_points(const CQB_VemoSubPath& sub_path, const SubPathKeys& keys,
                                  std::string& text) {
    tarnix::formats::write_path_data(sub_path, keyed_offsets(keys), text);
}

CQB_VemoSubPath* CQB_VemoPlyxV4::parse_points(CQB_VemoObject& object, std::string_view text,
                                              const SubPathKeys& keys) {
    return ParsePathPoints(object, text, keyed_offsets(keys));
}

CQB_VemoSubPath* CQB_VemoPlyxV4::ReadPath(CQB_VemoObject& object, _xmlNode* element,
                                          std::uint32_t list_key) {
    return ReadSubPath(object, element, list_key);
}

CQB_VemoSubPath* CQB_VemoPlyxV4::ParsePathPoints(CQB_VemoObject& object, std::string_view text,
                                                 const tarnix::formats::KeyedOffsets& offsets) {
    return tarnix::formats::parse_path_data(object.path_list, text, offsets, data.status_code);
}

bool CQB_VemoPlyxV4::ReadMatrixAttributes(CQB_Matrix3x3& matrix, _xmlNode* element) {
    return ReadTransformMatrix(matrix, element);
}

void CQB_VemoPlyxV4::rebuild_after_read(CQB_VemoObject& object) {
    object.SetStyle(object.style, true);
    if (object.GetRhinestoneSettings() != nullptr) {
        tarnix::document::UpdateRhinestoneObject(object);
    }
}

bool CQB_VemoPlyxV4::ReadObjectShape(CQB_VemoObject& shape, _xmlNode* element) {
    if (!ReadShape(shape, element)) {
        return false;
    }
    rebuild_after_read(shape);
    return true;
}

void CQB_VemoPlyxV4::WriteObject(CQB_VemoObject& object, CQB_XmlWriter& writer) {
    WriteGenericObject(object, writer);
}

bool CQB_VemoPlyxV4::ReadObject(CQB_VemoObject& object, _xmlNode* element) {
    // The version-5 body reads "outlines" and "path_list" alike: this version's writer writes
    // the latter.
    if (!ReadLegacyShape(object, element)) {
        return false;
    }
    rebuild_after_read(object);
    return true;
}

bool CQB_VemoPlyxV4::read_object_of_kind(CQB_VemoObject& object, _xmlNode* element) {
    const std::uint32_t kind = object.GetKind();
    switch (kind) {
        case kKindGroup:
        case kKindLayer:
            return CQB_VemoPlyxV5::read_object_of_kind(object, element);
        case kKindShape:
            return ReadObjectShape(object, element);
        case kKindText:
            return ReadGroupText(object, element);
        case kKindTextOnPath:
            return ReadGroupPath(object, element);
        case kKindImage:
            return ReadImage(object, element);
        case kKindGlyph:
        case kKindHiliteBox:
            // Read by their text and glyph only.
            return false;
        default:
            return ReadObject(object, element);
    }
}

void CQB_VemoPlyxV4::WriteObjectByKind(CQB_VemoObject& object, CQB_XmlWriter& writer) {
    switch (object.GetKind()) {
        case kKindShape:
            WriteObjectShape(object, writer);
            break;
        case kKindGroup:
        case kKindLayer:
            CQB_VemoPlyxV5::WriteObject(object, writer);
            break;
        case kKindGlyph:
            WriteGlyph(object, writer);
            break;
        case kKindText:
            WriteGroupText(object, writer);
            break;
        case kKindTextOnPath:
            WriteGroupPath(object, writer);
            break;
        case kKindImage:
            WriteImage(object, writer);
            break;
        case kKindHiliteBox:
            // Its glyph writes it.
            break;
        default:
            // A version-5 element must never land in a version-4 file: every other kind is a
            // plain object.
            WriteObject(object, writer);
            break;
    }
}
