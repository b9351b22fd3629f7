// The undo items that keep a state before and after an edit.
#include "document/undo/selection_undo_items.h"

#include "core/xml/xml_reader.h"
#include "core/xml/xml_writer.h"
#include "document/doc/document.h"
#include "document/fills/gradient.h"
#include "document/fills/pattern_fill.h"
#include "document/objects/cut_records.h"
#include "document/objects/derived_objects.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/undo/detail/record_sides.h"
#include "document/undo/undo_codec.h"

using tarnix::core::xml_element_name;
using tarnix::core::xml_first_element;
using tarnix::core::xml_next_element;

using tarnix::document::read_record_int;
using tarnix::document::read_record_real;
using tarnix::document::UndoItemKind;
using tarnix::document::detail::each_record_side;
using tarnix::document::detail::kRecordSideNames;

namespace {

// Nested transform records beyond this depth are passed over.
constexpr int kMaxTransformDepth = 256;

// A side's copy, made empty where the record has held none yet.
CQB_VemoObject& copy_for(std::unique_ptr<CQB_VemoObject>& copy) {
    if (copy == nullptr) {
        copy = std::make_unique<CQB_VemoObject>();
    }
    return *copy;
}

// The "e", "pg" and "i" attributes that place an object's record.
void read_place(_xmlNode* element, std::int32_t& e, CQB_UndoActionItem_Vemo& item) {
    e = read_record_int(element, "e", 0, 0);
    item.read_object_head(element);
}

// The layer attributes under the mask: 0x10 name and library, 0x100 visible, locked, layer
// colour (and the expanded state of a container). Nothing else: a copy that holds only these
// attributes must not reset the object's other attributes.
void copy_name_attributes(const CQB_VemoObject& from, CQB_VemoObject& to, std::uint32_t mask) {
    if (mask & kAttrNames) {
        to.library.Assign(from.library);
        to.name.Assign(from.name);
    }
    if (mask & kAttrState) {
        to.SetVisible(from.visible != 0);
        to.SetLocked(from.locked != 0);
        to.SetLayerColor(from.layer_color);
        if (!to.children.empty() && to.kind != kKindText) {
            to.expanded = from.expanded;
        }
    }
}

std::unique_ptr<CQB_VemoObject> attribute_copy(const CQB_VemoObject& object) {
    auto copy = std::make_unique<CQB_VemoObject>();
    object.CopyAttributesTo(copy.get(), 0xFFFF);
    return copy;
}

// The object's container under the page root (its layer), or the object itself.
void refresh_container(CQB_VemoObject& object) {
    CQB_VemoObject* top = &object;
    if (object.parent != nullptr && object.parent->kind != kKindRoot) {
        top = CQB_VemoObject::GetRootChild(&object);
    }
    top->RefreshGeometry(0);
    tarnix::document::RebuildDerivedObjects(*top);
}

}  // namespace

// Kind 3.

bool CQB_UndoActionItem_Vemo_EditPage::ReadXml(_xmlNode* element, Pass& /*pass*/) {
    page_id = read_record_int(element, "pg", -1, -1);
    index = read_record_int(element, "i", -1, -1);
    each_record_side(element, [&](int side, _xmlNode* child) {
        std::string text;
        if (tarnix::core::xml_attribute(child, "name", text)) {
            names[side].SetUtf8(text.c_str());
        }
        if (tarnix::core::xml_attribute(child, "color", text)) {
            CQB_XmlNode value;
            value.SetFallbackUtf8(text.c_str());
            value.GetColor(colors[side]);
        }
        read_side[side] = true;
    });
    return true;
}

void CQB_UndoActionItem_Vemo_EditPage::apply(CQB_VemoDocument& document, int side) {
    CQB_VemoPage* page = find_page(document);
    if (page == nullptr || !read_side[side]) {
        return;
    }
    page->SetName(names[side]);
    page->SetColor(colors[side]);
    // Applied once.
    read_side[0] = read_side[1] = false;
}

namespace tarnix::document {

AttributeCopiesUndoItem::AttributeCopiesUndoItem(Kind_t item_kind) : TwoSidedUndoItem(item_kind) {}

AttributeCopiesUndoItem::AttributeCopiesUndoItem(Kind_t item_kind, CQB_VemoObject* edited)
    : TwoSidedUndoItem(item_kind) {
    page_id = PageIdOf(edited);
    object_id = static_cast<std::int32_t>(edited->GetId());
    copies[0] = attribute_copy(*edited);
}

AttributeCopiesUndoItem::~AttributeCopiesUndoItem() = default;

void AttributeCopiesUndoItem::ReleaseObject() {
    copies[0].reset();
    copies[1].reset();
}

}  // namespace tarnix::document

// Kinds 14 and 5.

CQB_UndoActionItem_Vemo_EditObjectLayerAttributes::
    CQB_UndoActionItem_Vemo_EditObjectLayerAttributes()
    : AttributeCopiesUndoItem(UndoItemKind::kEditObjectLayerAttributes) {}

CQB_UndoActionItem_Vemo_EditObjectLayerAttributes::
    CQB_UndoActionItem_Vemo_EditObjectLayerAttributes(Kind_t item_kind)
    : AttributeCopiesUndoItem(item_kind) {}

CQB_UndoActionItem_Vemo_EditObjectLayerAttributes::
    CQB_UndoActionItem_Vemo_EditObjectLayerAttributes(CQB_VemoObject* edited, std::int32_t flags)
    : AttributeCopiesUndoItem(UndoItemKind::kEditObjectLayerAttributes, edited), e(flags) {}

CQB_UndoActionItem_Vemo_EditObjectLayerAttributes::
    ~CQB_UndoActionItem_Vemo_EditObjectLayerAttributes() = default;

std::uint32_t CQB_UndoActionItem_Vemo_EditObjectLayerAttributes::mask() const {
    std::uint32_t result = 0;
    if (e & 1) {
        result |= kAttrNames;
    }
    if (e & (2 | 4 | 8)) {
        result |= kAttrState;
    }
    return result;
}

void CQB_UndoActionItem_Vemo_EditObjectLayerAttributes::WriteXml(CQB_XmlWriter& writer,
                                                                 Pass& pass) {
    CQB_VemoObject* live = pass.document != nullptr ? find_object(*pass.document, pass) : nullptr;
    const bool layer_kind = kind == UndoItemKind::kEditLayer;
    if (layer_kind && live == nullptr) {
        return;
    }
    write_head_start(writer);
    if (layer_kind) {
        write_int_attribute(writer, "pg", page_id);
        write_int_attribute(writer, "p",
                            static_cast<const CQB_UndoActionItem_Vemo_EditLayer*>(this)->p);
    } else {
        write_int_attribute(writer, "e", e);
        write_int_attribute(writer, "pg", page_id);
    }
    write_int_attribute(writer, "i", object_id);
    write_head_end(writer);
    const CQB_VemoObject* sides[2] = {copies[0].get(), live};
    for (int side = 0; side < 2; ++side) {
        if (sides[side] == nullptr) {
            continue;
        }
        writer.WriteRaw("<").WriteRaw(kRecordSideNames[side]);
        pass.WriteNameAttributes(*sides[side], writer);
        if (layer_kind) {
            writer.WriteRaw("\" />\n");
        } else {
            writer.WriteRaw("\" >\n</").WriteRaw(kRecordSideNames[side]).WriteRaw(">\n");
        }
    }
    write_end(writer);
}

bool CQB_UndoActionItem_Vemo_EditObjectLayerAttributes::ReadXml(_xmlNode* element, Pass& pass) {
    read_place(element, e, *this);
    each_record_side(element, [&](int side, _xmlNode* child) {
        pass.ReadNameAttributes(copy_for(copies[side]), child);
    });
    return true;
}

void CQB_UndoActionItem_Vemo_EditObjectLayerAttributes::apply(CQB_VemoDocument& document,
                                                              Pass& pass, int side) {
    CQB_VemoObject* live = find_object(document, pass);
    if (live != nullptr && copies[side] != nullptr) {
        copy_name_attributes(*copies[side], *live, mask());
    }
}

CQB_UndoActionItem_Vemo_EditLayer::CQB_UndoActionItem_Vemo_EditLayer()
    : CQB_UndoActionItem_Vemo_EditObjectLayerAttributes(UndoItemKind::kEditLayer) {}

bool CQB_UndoActionItem_Vemo_EditLayer::ReadXml(_xmlNode* element, Pass& pass) {
    p = read_record_int(element, "p", -1, -1);
    return CQB_UndoActionItem_Vemo_EditObjectLayerAttributes::ReadXml(element, pass);
}

std::uint32_t CQB_UndoActionItem_Vemo_EditLayer::mask() const {
    return kAttrNames | kAttrState;
}

// Kinds 9 and 7.

CQB_UndoActionItem_Vemo_EditObjectAppearance::CQB_UndoActionItem_Vemo_EditObjectAppearance()
    : TwoSidedUndoItem(UndoItemKind::kEditObjectAppearance) {}

CQB_UndoActionItem_Vemo_EditObjectAppearance::CQB_UndoActionItem_Vemo_EditObjectAppearance(
    CQB_VemoObject* edited)
    : TwoSidedUndoItem(UndoItemKind::kEditObjectAppearance) {
    page_id = PageIdOf(edited);
    object_id = static_cast<std::int32_t>(edited->GetId());
    duplicate = edited->Duplicate(kCopyGeometry | kCopyId, 0xFFFF);
}

CQB_UndoActionItem_Vemo_EditObjectAppearance::~CQB_UndoActionItem_Vemo_EditObjectAppearance() =
    default;

void CQB_UndoActionItem_Vemo_EditObjectAppearance::ReleaseObject() {
    duplicate.reset();
    copies[0].reset();
    copies[1].reset();
}

bool CQB_UndoActionItem_Vemo_EditObjectAppearance::knows_element(const char* name) const {
    const std::string n = name;
    return n == "shape" || n == "group" || n == "group_text" || n == "group_text_vert" ||
           n == "group_text_path" || n == "group_text_arch";
}

bool CQB_UndoActionItem_Vemo_EditObject::knows_element(const char* name) const {
    const std::string n = name;
    return n == "shape" || n == "group";
}

void CQB_UndoActionItem_Vemo_EditObjectAppearance::WriteXml(CQB_XmlWriter& writer, Pass& pass) {
    CQB_VemoObject* live = pass.document != nullptr ? find_object(*pass.document, pass) : nullptr;
    CQB_VemoObject* before = duplicate != nullptr ? duplicate.get() : copies[0].get();
    write_head_start(writer);
    if (kind == UndoItemKind::kEditObjectAppearance) {
        write_int_attribute(writer, "e", e);
    }
    write_int_attribute(writer, "pg", page_id);
    write_int_attribute(writer, "i", object_id);
    write_head_end(writer);
    CQB_VemoObject* sides[2] = {before, live};
    for (int side = 0; side < 2; ++side) {
        if (sides[side] == nullptr) {
            continue;
        }
        writer.WriteRaw("<").WriteRaw(kRecordSideNames[side]).WriteRaw(">\n");
        pass.WriteObject(*sides[side], writer);
        writer.WriteRaw("</").WriteRaw(kRecordSideNames[side]).WriteRaw(">\n");
    }
    write_end(writer);
}

void CQB_UndoActionItem_Vemo_EditObject::WriteXml(CQB_XmlWriter& writer, Pass& pass) {
    CQB_UndoActionItem_Vemo_EditObjectAppearance::WriteXml(writer, pass);
}

bool CQB_UndoActionItem_Vemo_EditObjectAppearance::ReadXml(_xmlNode* element, Pass& pass) {
    read_place(element, e, *this);
    pass.AcceptTextWithoutGlyphs();
    each_record_side(element, [&](int side, _xmlNode* child) {
        for (_xmlNode* held = xml_first_element(child); held != nullptr;
             held = xml_next_element(held)) {
            const char* name = xml_element_name(held);
            if (!knows_element(name)) {
                continue;
            }
            if (auto object = pass.ReadObjectElement(name, held)) {
                copies[side] = std::move(object);
            }
        }
    });
    return true;
}

namespace {

// The copy's attributes onto the object, then onto the children that kept their ids.
void copy_tree_attributes(const CQB_VemoObject& copy, CQB_VemoObject& object, int depth) {
    copy.CopyAttributesTo(&object, 0xFFFF);
    if (depth >= kMaxTransformDepth) {
        return;
    }
    for (const auto& child : copy.children) {
        if (CQB_VemoObject* match = object.FindChildById(child->GetId(), nullptr)) {
            copy_tree_attributes(*child, *match, depth + 1);
        }
    }
}

}  // namespace

void CQB_UndoActionItem_Vemo_EditObjectAppearance::apply(CQB_VemoDocument& document, Pass& pass,
                                                         int side) {
    CQB_VemoObject* live = find_object(document, pass);
    if (live == nullptr) {
        return;
    }
    if (copies[side] != nullptr) {
        copy_tree_attributes(*copies[side], *live, 0);
    }
    refresh_container(*live);
}

// Kind 10.

CQB_UndoActionItem_Vemo_EditObjectAppearanceSimple::
    CQB_UndoActionItem_Vemo_EditObjectAppearanceSimple()
    : AttributeCopiesUndoItem(UndoItemKind::kEditObjectAppearanceSimple) {}

CQB_UndoActionItem_Vemo_EditObjectAppearanceSimple::
    CQB_UndoActionItem_Vemo_EditObjectAppearanceSimple(CQB_VemoObject* edited,
                                                       tarnix::document::AppearanceProperty aspect)
    : AttributeCopiesUndoItem(UndoItemKind::kEditObjectAppearanceSimple, edited),
      e(static_cast<std::int32_t>(aspect)) {}

CQB_UndoActionItem_Vemo_EditObjectAppearanceSimple::
    ~CQB_UndoActionItem_Vemo_EditObjectAppearanceSimple() = default;

std::uint32_t CQB_UndoActionItem_Vemo_EditObjectAppearanceSimple::MaskOf(std::int32_t aspect) {
    switch (aspect) {
        case 1:
            return kAttrFill;
        case 2:
            return kAttrStroke;
        case 7:
            return kAttrMaterialPreset;
        default:
            return 0;
    }
}

void CQB_UndoActionItem_Vemo_EditObjectAppearanceSimple::WriteXml(CQB_XmlWriter& writer,
                                                                  Pass& pass) {
    CQB_VemoObject* live = pass.document != nullptr ? find_object(*pass.document, pass) : nullptr;
    write_head_start(writer);
    write_int_attribute(writer, "e", e);
    write_int_attribute(writer, "pg", page_id);
    write_int_attribute(writer, "i", object_id);
    write_head_end(writer);
    CQB_VemoObject* sides[2] = {copies[0].get(), live};
    for (int side = 0; side < 2; ++side) {
        if (sides[side] == nullptr) {
            continue;
        }
        writer.WriteRaw("<").WriteRaw(kRecordSideNames[side]);
        pass.WriteObjectAttributes(*sides[side], writer);
        writer.WriteRaw("\" >\n");
        pass.WritePatternFill(*sides[side], writer);
        pass.WriteGradientFill(*sides[side], writer);
        pass.WriteMaterialPreset(*sides[side], writer);
        writer.WriteRaw("</").WriteRaw(kRecordSideNames[side]).WriteRaw(">\n");
    }
    write_end(writer);
}

bool CQB_UndoActionItem_Vemo_EditObjectAppearanceSimple::ReadXml(_xmlNode* element, Pass& pass) {
    read_place(element, e, *this);
    each_record_side(element, [&](int side, _xmlNode* child) {
        CQB_VemoObject& copy = copy_for(copies[side]);
        pass.ReadObjectAttributes(copy, child);
        for (_xmlNode* held = xml_first_element(child); held != nullptr;
             held = xml_next_element(held)) {
            const std::string name = xml_element_name(held);
            if (name == "pattern_fill") {
                if (auto record = pass.ReadPatternFill(held)) {
                    copy.SetPatternObject(record.get());
                }
            } else if (name == "gradient_fill") {
                auto gradient = std::make_unique<CQB_VemoGradient>();
                if (pass.ReadGradientFill(*gradient, held)) {
                    copy.gradient = std::move(gradient);
                }
            } else if (name == "cmpreset") {
                if (auto preset = pass.ReadMaterialPreset(held)) {
                    copy.material_preset = std::move(preset);
                }
            }
        }
    });
    return true;
}

void CQB_UndoActionItem_Vemo_EditObjectAppearanceSimple::apply(CQB_VemoDocument& document,
                                                               Pass& pass, int side) {
    CQB_VemoObject* live = find_object(document, pass);
    if (live != nullptr && copies[side] != nullptr) {
        copies[side]->CopyAttributesTo(live, MaskOf(e));
    }
}

// Kind 8.

namespace {

using Record = CQB_UndoActionItem_Vemo_EditObjectTransform::Record;

constexpr const char* kMatrixNames[2][9] = {{"a", "b", "c", "d", "e", "f", "g", "h", "i"},
                                            {"a2", "b2", "c2", "d2", "e2", "f2", "g2", "h2", "i2"}};
constexpr const char* kGradientNames[2][9] = {
    {"ga", "gb", "gc", "gd", "ge", "gf", "gg", "gh", "gi"},
    {"ga2", "gb2", "gc2", "gd2", "ge2", "gf2", "gg2", "gh2", "gi2"}};
// Start x, y, end x, y, then the second pair, saved (before) and current (after).
constexpr const char* kPointNames[2][8] = {
    {"gx1R", "gy1R", "gx2R", "gy2R", "grx1R", "gry1R", "grx2R", "gry2R"},
    {"gx1", "gy1", "gx2", "gy2", "grx1", "gry1", "grx2", "gry2"}};

void write_real(CQB_XmlWriter& writer, const char* name, double value) {
    writer.WriteRaw(" ").WriteRaw(name).WriteRaw("=\"").WriteDouble(value).WriteRaw("\"");
}

// Nine reals; all nine -1 stand for the identity.
CQB_Matrix3x3 identity_if_all_minus_one(const CQB_Matrix3x3& matrix) {
    for (const double v : matrix.m) {
        if (v != -1.0) {
            return matrix;
        }
    }
    return CQB_Matrix3x3{};
}

// The record an object's subtree writes, exactly as reading it back gives it.
Record record_of(const CQB_VemoObject& object, int depth) {
    Record record;
    record.matrix[0] = identity_if_all_minus_one(object.saved_transform);
    record.matrix[1] = identity_if_all_minus_one(object.transform);
    if (const CQB_VemoGradient* g = object.gradient.get()) {
        record.gradient_matrix[0] = identity_if_all_minus_one(g->saved_matrix);
        record.gradient_matrix[1] = identity_if_all_minus_one(g->matrix);
        const CQB_Point<double> saved[4] = {g->saved_points[0], g->saved_points[1],
                                            g->saved_points[4], g->saved_points[5]};
        const CQB_Point<double> now[4] = {g->start, g->end, g->start_radius, g->end_radius};
        for (int p = 0; p < 4; ++p) {
            record.gradient_points[0][p] = saved[p];
            record.gradient_points[1][p] = now[p];
        }
        record.gradient_points_read[0] = record.gradient_points_read[1] = true;
    }
    if (depth < kMaxTransformDepth) {
        record.children.reserve(object.children.size());
        for (const auto& child : object.children) {
            record.children.push_back(record_of(*child, depth + 1));
        }
    }
    return record;
}

void write_record(CQB_XmlWriter& writer, const Record& record) {
    writer.WriteRaw("<transform");
    for (int side = 0; side < 2; ++side) {
        for (int k = 0; k < 9; ++k) {
            write_real(writer, kMatrixNames[side][k], record.matrix[side].m[k]);
        }
    }
    // Both sides carry the gradient or neither does.
    if (record.gradient_points_read[0]) {
        for (int side = 0; side < 2; ++side) {
            for (int k = 0; k < 9; ++k) {
                write_real(writer, kGradientNames[side][k], record.gradient_matrix[side].m[k]);
            }
        }
        for (int side = 0; side < 2; ++side) {
            for (int p = 0; p < 4; ++p) {
                write_real(writer, kPointNames[side][2 * p], record.gradient_points[side][p].x);
                write_real(writer, kPointNames[side][2 * p + 1],
                           record.gradient_points[side][p].y);
            }
        }
    }
    writer.WriteRaw(" >\n");
    for (const Record& child : record.children) {
        write_record(writer, child);
    }
    writer.WriteRaw("</transform>\n");
}

void read_matrix(_xmlNode* element, const char* const names[9], CQB_Matrix3x3& matrix) {
    CQB_Matrix3x3 read;
    for (int k = 0; k < 9; ++k) {
        read_record_real(element, names[k], read.m[k]);
    }
    matrix = identity_if_all_minus_one(read);
}

void read_record(_xmlNode* element, Record& record, int depth) {
    read_matrix(element, kMatrixNames[0], record.matrix[0]);
    read_matrix(element, kMatrixNames[1], record.matrix[1]);
    for (int side = 0; side < 2; ++side) {
        if (!tarnix::core::xml_has_attribute(element, kGradientNames[side][0])) {
            continue;
        }
        read_matrix(element, kGradientNames[side], record.gradient_matrix[side]);
        for (int p = 0; p < 4; ++p) {
            read_record_real(element, kPointNames[side][2 * p], record.gradient_points[side][p].x);
            read_record_real(element, kPointNames[side][2 * p + 1],
                             record.gradient_points[side][p].y);
        }
        record.gradient_points_read[side] = true;
    }
    if (depth >= kMaxTransformDepth) {
        return;
    }
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (std::string(xml_element_name(child)) == "transform") {
            record.children.emplace_back();
            read_record(child, record.children.back(), depth + 1);
        }
    }
}

void apply_record(CQB_VemoObject& object, const Record& record, int side) {
    object.transform = record.matrix[side];
    if (CQB_VemoGradient* g = object.gradient.get()) {
        g->matrix = g->saved_matrix = record.gradient_matrix[side];
        if (record.gradient_points_read[side]) {
            const auto* p = record.gradient_points[side];
            g->start = p[0];
            g->end = p[1];
            g->start_radius = p[2];
            g->end_radius = p[3];
        }
        g->RestoreSavedPlacement();
    }
    // Children are matched by position, and only while the tree kept its shape.
    if (object.children.size() == record.children.size()) {
        for (std::size_t n = 0; n < record.children.size(); ++n) {
            apply_record(*object.children[n], record.children[n], side);
        }
    }
}

}  // namespace

CQB_UndoActionItem_Vemo_EditObjectTransform::CQB_UndoActionItem_Vemo_EditObjectTransform()
    : TwoSidedUndoItem(UndoItemKind::kEditObjectTransform) {}

CQB_UndoActionItem_Vemo_EditObjectTransform::CQB_UndoActionItem_Vemo_EditObjectTransform(
    CQB_VemoObject* edited)
    : TwoSidedUndoItem(UndoItemKind::kEditObjectTransform), object(edited) {
    page_id = PageIdOf(edited);
    object_id = static_cast<std::int32_t>(edited->GetId());
}

void CQB_UndoActionItem_Vemo_EditObjectTransform::WriteXml(CQB_XmlWriter& writer, Pass& pass) {
    CQB_VemoObject* live = pass.document != nullptr ? find_object(*pass.document, pass) : nullptr;
    if (live == nullptr) {
        return;
    }
    // The item keeps what it wrote, so the action can run it again without reading the file.
    root = record_of(*live, 0);
    root_read = true;
    write_object_head(writer);
    write_record(writer, root);
    write_end(writer);
}

bool CQB_UndoActionItem_Vemo_EditObjectTransform::ReadXml(_xmlNode* element, Pass& /*pass*/) {
    read_object_head(element);
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (std::string(xml_element_name(child)) == "transform") {
            root = Record{};
            read_record(child, root, 0);
            root_read = true;
        }
    }
    return true;
}

void CQB_UndoActionItem_Vemo_EditObjectTransform::apply(CQB_VemoDocument& document, Pass& pass,
                                                        int side) {
    CQB_VemoObject* live = root_read ? find_object(document, pass) : nullptr;
    if (live == nullptr) {
        return;
    }
    apply_record(*live, root, side);
    live->RefreshGeometry(0);
    tarnix::document::RebuildDerivedObjects(*live, tarnix::document::kRebuildKeepRhinestones);
}
