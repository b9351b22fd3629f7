// Undo items of text editing.
#include "document/undo/text_undo_items.h"

#include <libxml/tree.h>

#include <cmath>

#include <string>

#include "core/xml/xml_reader.h"
#include "core/xml/xml_writer.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "document/text/arched_text.h"
#include "document/text/glyph.h"
#include "document/text/text_object.h"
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

// Containers above the text keep their bounds in step with its glyphs.
void refresh_enclosing(CQB_VemoObjectGroupText& text) {
    if (text.parent != nullptr && text.parent->kind != kKindRoot) {
        if (CQB_VemoObject* top = text.GetEnclosingTopContainer()) {
            top->RefreshGeometry(0);
        }
    }
}

}  // namespace

// Kinds 11 and 12.

CQB_UndoActionItem_Vemo_AddGlyph::CQB_UndoActionItem_Vemo_AddGlyph()
    : CQB_UndoActionItem_Vemo(UndoItemKind::kAddGlyph) {}

CQB_UndoActionItem_Vemo_AddGlyph::CQB_UndoActionItem_Vemo_AddGlyph(Kind_t item_kind)
    : CQB_UndoActionItem_Vemo(item_kind) {}

CQB_UndoActionItem_Vemo_AddGlyph::CQB_UndoActionItem_Vemo_AddGlyph(CQB_VemoObject* added)
    : CQB_UndoActionItem_Vemo_AddGlyph(
          added, added != nullptr && added->parent != nullptr
                     ? added->parent->IndexOfChild(added)
                     : -1) {}

CQB_UndoActionItem_Vemo_AddGlyph::CQB_UndoActionItem_Vemo_AddGlyph(CQB_VemoObject* added,
                                                                   int index_in_text)
    : CQB_UndoActionItem_Vemo(UndoItemKind::kAddGlyph), glyph(added) {
    if (added == nullptr) {
        return;
    }
    page_id = PageIdOf(added);
    if (added->parent != nullptr) {
        object_id = static_cast<std::int32_t>(added->parent->GetId());
        index = index_in_text;
    }
}

CQB_UndoActionItem_Vemo_AddGlyph::~CQB_UndoActionItem_Vemo_AddGlyph() = default;

void CQB_UndoActionItem_Vemo_AddGlyph::ReleaseObject() {
    read.reset();
}

void CQB_UndoActionItem_Vemo_AddGlyph::write_record(CQB_XmlWriter& writer, Pass& pass,
                                                    CQB_VemoObject& written) {
    write_head_start(writer);
    write_int_attribute(writer, "pg", page_id);
    write_int_attribute(writer, "p", object_id);
    write_int_attribute(writer, "i", index);
    write_head_end(writer);
    pass.WriteGlyph(written, writer);
    write_end(writer);
}

void CQB_UndoActionItem_Vemo_AddGlyph::WriteXml(CQB_XmlWriter& writer, Pass& pass) {
    // The glyph may have left its text again within the same step (or the text may be gone):
    // it is written only while the text found by id still holds it.
    CQB_VemoObjectGroupText* live = pass.document != nullptr ? find_text(*pass.document, pass)
                                                             : nullptr;
    if (live == nullptr || glyph == nullptr) {
        return;
    }
    for (const auto& child : live->children) {
        if (child.get() == glyph) {
            write_record(writer, pass, *child);
            return;
        }
    }
}

bool CQB_UndoActionItem_Vemo_AddGlyph::ReadXml(_xmlNode* element, Pass& pass) {
    page_id = read_record_int(element, "pg", -1, -1);
    object_id = read_record_int(element, "p", -1, -1);
    index = read_record_int(element, "i", -1, -1);
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (std::string(xml_element_name(child)) != "glyph") {
            continue;
        }
        auto fresh = std::make_unique<CQB_VemoObjectGlyph>();
        if (!pass.ReadGlyph(*fresh, child)) {
            return false;
        }
        read = std::move(fresh);
    }
    return true;
}

CQB_VemoObjectGroupText* CQB_UndoActionItem_Vemo_AddGlyph::find_text(CQB_VemoDocument& document,
                                                                     Pass& pass) const {
    return AsText(find_object(document, pass));
}

void CQB_UndoActionItem_Vemo_AddGlyph::remove(CQB_VemoDocument& document, Pass& pass) {
    CQB_VemoObjectGroupText* live = find_text(document, pass);
    // An index the text does not have names no glyph: the caret would clamp onto another one.
    if (live == nullptr || index < 0 || index >= live->GetGlyphCount()) {
        return;
    }
    pass.NoteRemoved(*live->GlyphAt(index));
    live->SetCaret(index);
    live->DeleteAtCaret(2, nullptr);
    refresh_enclosing(*live);
}

void CQB_UndoActionItem_Vemo_AddGlyph::reinsert(CQB_VemoDocument& document, Pass& pass) {
    CQB_VemoObjectGroupText* live = read != nullptr ? find_text(document, pass) : nullptr;
    if (live == nullptr) {
        return;
    }
    CQB_VemoObjectGlyph* placed = read.get();
    live->SetCaret(index);
    if (!live->InsertGlyph(std::move(read))) {
        return;
    }
    if (live->layoutKind == CQB_VemoObjectGroupText::kOnPath) {
        live->Relayout();
    }
    live->MarkModified();
    pass.NoteAdded(*placed);
    refresh_enclosing(*live);
}

CQB_UndoActionItem_Vemo_DeleteGlyph::CQB_UndoActionItem_Vemo_DeleteGlyph()
    : CQB_UndoActionItem_Vemo_AddGlyph(UndoItemKind::kDeleteGlyph) {}

CQB_UndoActionItem_Vemo_DeleteGlyph::CQB_UndoActionItem_Vemo_DeleteGlyph(
    std::unique_ptr<CQB_VemoObjectGlyph> deleted, CQB_VemoObject* former_text, int former_index)
    : CQB_UndoActionItem_Vemo_AddGlyph(UndoItemKind::kDeleteGlyph),
      kept(std::move(deleted)),
      text(former_text) {
    index = former_index;
    if (former_text != nullptr) {
        page_id = PageIdOf(former_text);
        object_id = static_cast<std::int32_t>(former_text->GetId());
    }
}

CQB_UndoActionItem_Vemo_DeleteGlyph::~CQB_UndoActionItem_Vemo_DeleteGlyph() = default;

void CQB_UndoActionItem_Vemo_DeleteGlyph::WriteXml(CQB_XmlWriter& writer, Pass& pass) {
    if (kept != nullptr) {
        write_record(writer, pass, *kept);
    }
}

// Kind 13.

void CQB_UndoActionItem_Vemo_EditText::XmlDocFree::operator()(_xmlDoc* doc) const {
    xmlFreeDoc(doc);
}

CQB_UndoActionItem_Vemo_EditText::CQB_UndoActionItem_Vemo_EditText()
    : TwoSidedUndoItem(UndoItemKind::kEditText) {}

CQB_UndoActionItem_Vemo_EditText::CQB_UndoActionItem_Vemo_EditText(CQB_VemoObject* edited)
    : TwoSidedUndoItem(UndoItemKind::kEditText),
      text(edited),
      text_id(edited->GetId()),
      before(edited->Duplicate(kCopyGeometry | kCopyId, 0xFFFFFFFFu)) {
    page_id = PageIdOf(edited);
    object_id = static_cast<std::int32_t>(text_id);
    // The copy lays itself out while it is made, which may change its record's width.
    CQB_VemoObjectGroupText* copy = AsText(before.get());
    const CQB_VemoObjectGroupText* original = AsText(edited);
    if (copy != nullptr && original != nullptr) {
        copy->justifyOptions = original->justifyOptions;
    }
}

CQB_UndoActionItem_Vemo_EditText::~CQB_UndoActionItem_Vemo_EditText() = default;

void CQB_UndoActionItem_Vemo_EditText::ReleaseObject() {
    before.reset();
    sides_[0].reset();
    sides_[1].reset();
}

namespace {

// The justification record goes beside each side ("jopt0", "jopt1"): the project's text element
// has no place for it.
constexpr const char* kJustifySideNames[2] = {"jopt0", "jopt1"};

void write_justify_side(CQB_XmlWriter& writer, int side, const CQB_VemoObjectGroupText* text) {
    if (text == nullptr) {
        return;
    }
    const CQB_VemoTextJustifyOptions& o = text->justifyOptions;
    writer.WriteRaw("<").WriteRaw(kJustifySideNames[side]);
    writer.WriteRaw(" jadj=\"").WriteInt64(o.adjustMode).WriteRaw("\"");
    writer.WriteRaw(" jwm=\"").WriteInt64(o.widthMode).WriteRaw("\"");
    writer.WriteRaw(" jll=\"").WriteInt64(o.lastLineMode).WriteRaw("\"");
    writer.WriteRaw(" jw=\"").WriteDouble(o.customWidth).WriteRaw("\" />\n");
}

// The side of a "jopt" element; -1 for another element.
int justify_side_of(_xmlNode* element) {
    for (int side = 0; side < 2; ++side) {
        if (xmlStrEqual(element->name, BAD_CAST kJustifySideNames[side])) {
            return side;
        }
    }
    return -1;
}

// Values out of range leave the text's own.
void read_justify_side(_xmlNode* side, CQB_VemoTextJustifyOptions& options) {
    const std::int32_t adjust = read_record_int(side, "jadj", -1, -1);
    const std::int32_t width_mode = read_record_int(side, "jwm", -1, -1);
    const std::int32_t last_line = read_record_int(side, "jll", -1, -1);
    double width = -1;
    read_record_real(side, "jw", width);
    if (adjust >= 0 && adjust <= 3) {
        options.adjustMode = adjust;
    }
    if (width_mode == 0 || width_mode == 1) {
        options.widthMode = width_mode;
    }
    if (last_line >= 0 && last_line <= 3) {
        options.lastLineMode = last_line;
    }
    if (std::isfinite(width) && width > 0 && width <= 1.0e6) {
        options.customWidth = width;
    }
}

}  // namespace

void CQB_UndoActionItem_Vemo_EditText::WriteXml(CQB_XmlWriter& writer, Pass& pass) {
    write_object_head(writer);
    write_justify_side(writer, 0, AsText(before.get()));
    writer.WriteRaw("<attr0>\n");
    if (before != nullptr) {
        pass.WriteObject(*before, writer);
    }
    writer.WriteRaw("</attr0>\n");
    // The text as it is now, found by id: the pointer kept since recording may be stale.
    CQB_VemoObjectGroupText* live =
        pass.document != nullptr ? AsText(find_object(*pass.document, pass)) : nullptr;
    write_justify_side(writer, 1, live);
    writer.WriteRaw("<attr1>\n");
    if (live != nullptr) {
        pass.WriteObject(*live, writer);
    }
    writer.WriteRaw("</attr1>\n");
    write_end(writer);
}

bool CQB_UndoActionItem_Vemo_EditText::ReadXml(_xmlNode* element, Pass& pass) {
    read_object_head(element);
    text_id = static_cast<std::uint32_t>(object_id);
    pass.AcceptTextWithoutGlyphs();
    _xmlNode* justify[2] = {nullptr, nullptr};
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (const int side = justify_side_of(child); side >= 0) {
            justify[side] = child;
        }
    }
    return each_record_side(element, [&](int side, _xmlNode* child) {
        std::unique_ptr<_xmlDoc, XmlDocFree> copy(xmlNewDoc(BAD_CAST "1.0"));
        if (copy == nullptr) {
            return false;
        }
        xmlNodePtr node = xmlDocCopyNode(child, copy.get(), 1);
        if (node == nullptr) {
            return false;
        }
        xmlDocSetRootElement(copy.get(), node);
        // The side's justification record travels on its copy, read back when it is applied.
        if (justify[side] != nullptr) {
            for (const char* name : {"jadj", "jwm", "jll", "jw"}) {
                if (xmlChar* value = xmlGetProp(justify[side], BAD_CAST name)) {
                    xmlSetProp(node, BAD_CAST name, value);
                    xmlFree(value);
                }
            }
        }
        sides_[side] = std::move(copy);
        return true;
    });
}

void CQB_UndoActionItem_Vemo_EditText::apply(CQB_VemoDocument& document, Pass& pass, int side) {
    if (sides_[side] == nullptr) {
        return;
    }
    CQB_VemoObjectGroupText* live = AsText(find_object(document, pass));
    if (live == nullptr) {
        return;
    }
    for (const auto& child : live->children) {
        pass.NoteRemoved(*child);
    }
    live->SelectAll();
    live->DeleteAtCaret(1, nullptr);
    _xmlNode* state = xmlDocGetRootElement(sides_[side].get());
    for (_xmlNode* child = xml_first_element(state); child != nullptr;
         child = xml_next_element(child)) {
        pass.ReadObjectByKind(*live, child);
    }
    read_justify_side(state, live->justifyOptions);
    live->MarkModified();
    pass.NoteAdded(*live);
    refresh_enclosing(*live);
    // Applied once.
    sides_[side].reset();
}

// Kind 15.

CQB_UndoActionItem_Vemo_EditTextArchProperties::CQB_UndoActionItem_Vemo_EditTextArchProperties()
    : CQB_UndoActionItem_Vemo(UndoItemKind::kEditTextArchProperties) {}

CQB_UndoActionItem_Vemo_EditTextArchProperties::CQB_UndoActionItem_Vemo_EditTextArchProperties(
    CQB_VemoObject* edited)
    : CQB_UndoActionItem_Vemo(UndoItemKind::kEditTextArchProperties),
      text(edited),
      text_id(edited->GetId()) {
    page_id = PageIdOf(edited);
    object_id = static_cast<std::int32_t>(text_id);
    if (const auto* arch = dynamic_cast<const CQB_VemoObjectGroupTextArch*>(edited)) {
        states[0] = {arch->archRadius, arch->archAngle, arch->archKind};
    }
    states[1] = states[0];
}

namespace {

void write_arch_state(CQB_XmlWriter& writer, const char* name,
                      const CQB_UndoActionItem_Vemo_EditTextArchProperties::State& state) {
    writer.WriteRaw("<").WriteRaw(name);
    writer.WriteRaw(" r=\"").WriteDouble(state.radius).WriteRaw("\"");
    writer.WriteRaw(" a=\"").WriteDouble(state.angle).WriteRaw("\"");
    writer.WriteRaw(" p=\"").WriteInt64(state.arch_kind).WriteRaw("\"");
    writer.WriteRaw(" />\n");
}

}  // namespace

void CQB_UndoActionItem_Vemo_EditTextArchProperties::WriteXml(CQB_XmlWriter& writer,
                                                              Pass& pass) {
    if (pass.document != nullptr) {
        if (const auto* arch = dynamic_cast<const CQB_VemoObjectGroupTextArch*>(
                find_object(*pass.document, pass))) {
            states[1] = {arch->archRadius, arch->archAngle, arch->archKind};
        }
    }
    write_object_head(writer);
    write_arch_state(writer, kRecordSideNames[0], states[0]);
    write_arch_state(writer, kRecordSideNames[1], states[1]);
    write_end(writer);
}

bool CQB_UndoActionItem_Vemo_EditTextArchProperties::ReadXml(_xmlNode* element, Pass& /*pass*/) {
    read_object_head(element);
    text_id = static_cast<std::uint32_t>(object_id);
    states[0] = State{};
    bool after_read = false;
    each_record_side(element, [&](int side, _xmlNode* child) {
        State& state = states[side];
        read_record_real(child, "r", state.radius);
        // The angle is a real: read as an integer it would lose its fraction on every undo.
        read_record_real(child, "a", state.angle);
        state.arch_kind = read_record_int(child, "p", state.arch_kind, 0);
        after_read = after_read || side == 1;
    });
    // A record without its after values redoes to the values before.
    if (!after_read) {
        states[1] = states[0];
    }
    return true;
}

void CQB_UndoActionItem_Vemo_EditTextArchProperties::apply(CQB_VemoDocument& document,
                                                           Pass& pass, const State& state) {
    CQB_VemoObjectGroupText* live = AsText(find_object(document, pass));
    if (live == nullptr || live->layoutKind != CQB_VemoObjectGroupText::kArch) {
        return;
    }
    auto* arch = dynamic_cast<CQB_VemoObjectGroupTextArch*>(live);
    if (arch == nullptr) {
        return;
    }
    if (state.radius > 0 && state.radius != arch->archRadius &&
        arch->SetArchRadius(state.radius, false)) {
        arch->MarkModified();
    }
    arch->SetArchAngle(state.angle, false);
    if (state.arch_kind != arch->archKind) {
        arch->MarkModified();
        arch->archKind = state.arch_kind;
    }
    if (arch->archKind == CQB_VemoObjectGroupTextArch::kUpperArc ||
        arch->archKind == CQB_VemoObjectGroupTextArch::kLowerArc) {
        arch->LayoutArc();
    }
    refresh_enclosing(*arch);
}
