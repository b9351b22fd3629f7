// Project files of versions 5 and 6: the common object attributes, the settings elements
// (transform, lattice, line fill, pierce, gradient, cut preset), the object dispatch and the
// containers (groups, layers, group paths, canvas groups).
#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/color.h"
#include "core/xml/xml_stream.h"
#include "document/derived/rhinestone.h"
#include "document/fills/gradient.h"
#include "document/fills/image_object.h"
#include "document/fills/pattern_fill.h"
#include "document/fills/line_style.h"
#include "document/fills/pen.h"
#include "document/fills/pen_set.h"
#include "document/objects/attribute_words.h"
#include "document/objects/canvas_object.h"
#include "document/objects/child_batch.h"
#include "document/objects/containers.h"
#include "document/objects/cut_records.h"
#include "document/objects/derived_objects.h"
#include "document/objects/derived_settings.h"
#include "document/objects/object.h"
#include "document/objects/path_object.h"
#include "document/objects/shape_object.h"
#include "document/text/path_text.h"
#include "document/text/text_object.h"
#include "document/undo/object_texts.h"
#include "formats/project/plyx_object_attributes.h"
#include "formats/project/plyx_v5.h"
#include "formats/project/plyx_xml.h"

using tarnix::document::AttributeWords;
using namespace tarnix::formats::element_helpers;

namespace {

// Deepest nesting of object elements the readers follow.
constexpr int kMaxObjectDepth = 256;

void write_word(CQB_XmlWriter& writer, AttributeWords words, std::uint32_t value) {
    if (const wchar_t* word = tarnix::document::attribute_word(words, value)) {
        writer.WriteWideRaw(word);
    }
}

// The word of an attribute into `field`; an unknown word leaves it.
bool read_word(_xmlNode* element, const char* name, AttributeWords words, std::uint32_t& field) {
    std::string scratch;
    const char* found = xml_attribute_text(element, name, scratch);
    if (found == nullptr) {
        return false;
    }
    const std::string_view text(found);
    // The words are short and ASCII: a text that is not cannot name one.
    wchar_t wide[32];
    if (text.size() >= std::size(wide) ||
        !std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return false;
    }
    std::copy(text.begin(), text.end(), wide);
    wide[text.size()] = L'\0';
    return tarnix::document::attribute_value(words, wide, &field);
}

void write_packed(CQB_XmlWriter& writer, const CQB_Color& color) {
    CQB_Color copy = color;
    writer.WriteUInt32(copy.ToColorRef());
}

// One colour by its model: "<p>_color_t", then its components.
void read_model_color(_xmlNode* element, const std::string& prefix, CQB_Color& color) {
    std::string model;
    if (!xml_attribute(element, (prefix + "_t").c_str(), model)) {
        read_packed_color(element, prefix.c_str(), color);
        return;
    }
    auto component = [&](const char* suffix) {
        // A component missing beside its model reads 0.
        double value = 0;
        read_double(element, (prefix + suffix).c_str(), value);
        return value;
    };
    if (model == "cmyk") {
        color.model = CQB_Color::kModelCmyk;
        color.cyan = component("_c");
        color.magenta = component("_m");
        color.yellow = component("_y");
        color.black = component("_k");
        CmykToRgb(color.cyan, color.magenta, color.yellow, color.black, color.red, color.green,
                  color.blue);
    } else {
        color.model = CQB_Color::kModelRgb;
        const double r = component("_r");
        const double g = component("_g");
        const double b = component("_b");
        color.SetRgb(r, g, b);
    }
}

void write_model_color(CQB_XmlWriter& writer, const char* prefix, const CQB_Color& color) {
    const bool cmyk = color.model == CQB_Color::kModelCmyk;
    const std::string p = std::string("\" ") + prefix;
    writer.WriteRaw((p + "_t=\"").c_str()).WriteRaw(cmyk ? "cmyk" : "rgb");
    if (cmyk) {
        writer.WriteRaw((p + "_c=\"").c_str()).WriteDouble(color.cyan);
        writer.WriteRaw((p + "_m=\"").c_str()).WriteDouble(color.magenta);
        writer.WriteRaw((p + "_y=\"").c_str()).WriteDouble(color.yellow);
        writer.WriteRaw((p + "_k=\"").c_str()).WriteDouble(color.black);
    } else {
        writer.WriteRaw((p + "_r=\"").c_str()).WriteDouble(color.red);
        writer.WriteRaw((p + "_g=\"").c_str()).WriteDouble(color.green);
        writer.WriteRaw((p + "_b=\"").c_str()).WriteDouble(color.blue);
    }
}

// The pen named by the element in the user's pen sets, or null.
const CQB_VemoPen* find_pen(_xmlNode* element, bool& present) {
    CQB_Color color;
    CQB_WString name;
    CQB_WString set_name;
    present = read_packed_color(element, "stroke_pen_color", color) &&
              xml_attribute(element, "stroke_pen_name", name) &&
              xml_attribute(element, "stroke_pen_set_name", set_name);
    if (!present) {
        return nullptr;
    }
    CQB_VemoPenSetList* list = GetFreePenSetList();
    if (list == nullptr) {
        return nullptr;
    }
    for (const auto& set : list->sets) {
        if (set != nullptr && std::wcscmp(set->name.c_str(), set_name.c_str()) == 0) {
            return set->FindPen(color, name);
        }
    }
    return nullptr;
}

void apply_pen(CQB_VemoObject& object, _xmlNode* element) {
    bool present = false;
    const CQB_VemoPen* pen = find_pen(element, present);
    if (present) {
        object.SetPen(pen);
    }
}

// The line style of the "stroke_" attributes: an equal style of the set, or a new custom one.
bool read_dash_attributes(CQB_VemoObject& object, _xmlNode* element) {
    std::int32_t count = 0;
    if (!read_int(element, "stroke_sz", count)) {
        return false;
    }
    if (count > 0) {
        bool custom = false;
        read_bool(element, "stroke_custom", custom);
        auto style = std::make_unique<CQB_VemoLineStyle>();
        style->custom = custom ? 1 : 0;
        const char* const names[8] = {"stroke_d1", "stroke_g1", "stroke_d2", "stroke_g2",
                                      "stroke_d3", "stroke_g3", "stroke_d4", "stroke_g4"};
        for (int i = 0; i < 8; ++i) {
            read_double(element, names[i], style->lengths[i]);
        }
        NormalizeDashPattern(*style);
        CQB_VemoLineStyleSet* set = GetFreeLineStyleSet();
        const CQB_VemoLineStyle* equal = set != nullptr ? FindEqual(*set, *style) : nullptr;
        if (!style->custom || equal != nullptr || set == nullptr) {
            tarnix::document::SetDash(object, equal, false);
        } else {
            const CQB_VemoLineStyle* added = style.get();
            set->styles.push_back(std::move(style));
            tarnix::document::SetDash(object, added, false);
        }
    }
    return true;
}

void read_line_style(CQB_VemoObject& object, _xmlNode* element) {
    if (!read_dash_attributes(object, element)) {
        return;
    }
    if (auto* pair = dynamic_cast<CQB_VemoObjectGroupPath*>(&object)) {
        double start = 0;
        read_double(element, "start_length", start);
        if (auto* text = dynamic_cast<CQB_VemoObjectGroupText*>(pair->GetText())) {
            text->SetStartLength(start);
        }
    }
}

void write_matrix(CQB_XmlWriter& writer, const CQB_Matrix3x3& m, const char* const names[9]) {
    for (int k = 0; k < 9; ++k) {
        writer.WriteRaw(names[k]).WriteDouble(m.m[k]);
    }
}

void read_matrix(_xmlNode* element, CQB_Matrix3x3& m, const char* const names[9]) {
    for (int k = 0; k < 9; ++k) {
        read_double(element, names[k], m.m[k]);
    }
}

constexpr const char* kMatrixWrite[9] = {" a=\"",   "\" b=\"", "\" c=\"", "\" d=\"", "\" e=\"",
                                         "\" f=\"", "\" g=\"", "\" h=\"", "\" i=\""};
constexpr const char* kMatrixRead[9] = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};

void read_point(_xmlNode* element, const char* x, const char* y, CQB_Point<double>& point) {
    read_double(element, x, point.x);
    read_double(element, y, point.y);
}

struct GradientPoint {
    const char* x;
    const char* y;
    CQB_Point<double> CQB_VemoGradient::*point;
    // "rx1a" to "ry2d": not written in version 3.
    bool radius_handle = false;
};

constexpr GradientPoint kGradientPoints[12] = {
    {"x1", "y1", &CQB_VemoGradient::start},
    {"x1a", "y1a", &CQB_VemoGradient::base_start},
    {"x1d", "y1d", &CQB_VemoGradient::start_drawn},
    {"x2", "y2", &CQB_VemoGradient::end},
    {"x2a", "y2a", &CQB_VemoGradient::base_end},
    {"x2d", "y2d", &CQB_VemoGradient::end_drawn},
    {"rx1", "ry1", &CQB_VemoGradient::start_radius},
    {"rx1a", "ry1a", &CQB_VemoGradient::base_start_radius, true},
    {"rx1d", "ry1d", &CQB_VemoGradient::start_radius_drawn, true},
    {"rx2", "ry2", &CQB_VemoGradient::end_radius},
    {"rx2a", "ry2a", &CQB_VemoGradient::base_end_radius, true},
    {"rx2d", "ry2d", &CQB_VemoGradient::end_radius_drawn, true},
};

constexpr const char* kLineFillKinds[5] = {"c", "fl", "fr", "l", "r"};
constexpr const char* kOrigins[5] = {nullptr, "tl", "tr", "bl", "br"};

bool is_text_kind(const CQB_VemoObject* object) {
    return object != nullptr && object->GetKind() == kKindText;
}

// The members read for a "group_path": a text and one other object become the pair, the other
// object first; true when they did.
bool read_pair_members(CQB_VemoObject& group_path,
                       std::vector<std::unique_ptr<CQB_VemoObject>>& read,
                       CQB_VemoPlyxLinkTable& links) {
    const auto texts = std::count_if(read.begin(), read.end(),
                                     [](const auto& object) { return is_text_kind(object.get()); });
    if (read.size() != 2 || texts != 1) {
        // Not a text and its path: the members are kept as they were written, so that a page
        // saved with such a group (an undo snapshot among others) reads back whole.
        for (auto& object : read) {
            links.ResolveObject(object.get());
            auto* on_path = dynamic_cast<CQB_VemoObjectGroupTextPath*>(object.get());
            group_path.AdoptChild(std::move(object));
            if (on_path != nullptr) {
                on_path->AdoptPendingGlyphs();
            }
        }
        return false;
    }
    auto& text = is_text_kind(read[0].get()) ? read[0] : read[1];
    auto& path = is_text_kind(read[0].get()) ? read[1] : read[0];
    text->transform = CQB_Matrix3x3{};
    path->TransformPaths(CQB_Matrix3x3{}, kTransformKeep);
    links.ResolveObject(path.get());
    links.ResolveObject(text.get());
    group_path.AdoptChild(std::move(path));
    group_path.AdoptChild(std::move(text));
    return true;
}

}  // namespace

namespace tarnix::formats {

void write_attribute_word(CQB_XmlWriter& writer, document::AttributeWords words,
                          std::uint32_t value) {
    ::write_word(writer, words, value);
}

bool read_attribute_word(_xmlNode* element, const char* name, document::AttributeWords words,
                         std::uint32_t& field) {
    return ::read_word(element, name, words, field);
}

void write_packed_color(CQB_XmlWriter& writer, const CQB_Color& color) {
    ::write_packed(writer, color);
}

void read_object_pen(CQB_VemoObject& object, _xmlNode* element) {
    ::apply_pen(object, element);
}

bool read_object_line_style(CQB_VemoObject& object, _xmlNode* element) {
    return ::read_dash_attributes(object, element);
}

void convert_score_to_dashed_cut(CQB_VemoObject& object) {
    object.cutdraw_type = kCut;
    CQB_VemoLineStyleSet* set = GetFreeLineStyleSet();
    const CQB_VemoLineStyle* dashed =
        set != nullptr && set->styles.size() >= 2 ? set->styles[1].get() : nullptr;
    tarnix::document::SetDash(object, dashed, false);
}

}  // namespace tarnix::formats

// ---- Common attributes ----

void CQB_VemoPlyxV5::WriteNameAttributes(const CQB_VemoObject& object, CQB_XmlWriter& writer) {
    write_text(writer, "\" name=\"", object.name);
    write_text(writer, "\" library=\"", object.library);
    writer.WriteRaw("\" layer_color=\"");
    write_packed(writer, object.layer_color);
    writer.WriteRaw("\" visible=\"").WriteBool(object.visible != 0);
    writer.WriteRaw("\" locked=\"").WriteBool(object.locked != 0);
    writer.WriteRaw("\" expanded=\"").WriteBool(object.expanded != 0);
}

void CQB_VemoPlyxV5::ReadNameAttributes(CQB_VemoObject& object, _xmlNode* element) {
    read_name_text(element, "name", object.name);
    read_name_text(element, "library", object.library);
    read_packed_color(element, "layer_color", object.layer_color);
    read_flag(element, "visible", object.visible);
    read_flag(element, "locked", object.locked);
    read_flag(element, "expanded", object.expanded);
}

void CQB_VemoPlyxV5::WriteObjectAttributes(CQB_VemoObject& object, CQB_XmlWriter& writer) {
    writer.WriteRaw(" id=\"").WriteUInt32(object.id);
    WriteNameAttributes(object, writer);
    writer.WriteRaw("\" fill_type=\"");
    write_word(writer, AttributeWords::kFillType, object.fill_type);
    const Dialect& dialect = this->dialect();
    if (dialect.color_models) {
        write_model_color(writer, "fill_color", object.fill_color);
    }
    writer.WriteRaw("\" fill_color=\"");
    write_packed(writer, object.fill_color);
    writer.WriteRaw("\" fill_alpha=\"").WriteDouble(object.fill_alpha);
    writer.WriteRaw("\" stroke_type=\"");
    write_word(writer, AttributeWords::kStrokeType, object.stroke_type);
    writer.WriteRaw("\" stroke_color=\"");
    write_packed(writer, object.stroke_color);
    if (dialect.color_models) {
        write_model_color(writer, "stroke_color", object.stroke_color);
    }
    writer.WriteRaw("\" stroke_alpha=\"").WriteDouble(object.stroke_alpha);
    writer.WriteRaw("\" stroke_width=\"").WriteDouble(object.stroke_width);
    writer.WriteRaw("\" stroke_miter=\"").WriteDouble(object.stroke_miter);
    writer.WriteRaw("\" stroke_cap=\"");
    write_word(writer, AttributeWords::kStrokeCap, object.stroke_cap);
    writer.WriteRaw("\" stroke_join=\"");
    write_word(writer, AttributeWords::kStrokeJoin, object.stroke_join);
    if (object.pen != nullptr) {
        writer.WriteRaw("\" stroke_pen_color=\"");
        write_packed(writer, object.pen->color);
        write_text(writer, "\" stroke_pen_name=\"", object.pen->name);
        write_text(writer, "\" stroke_pen_set_name=\"", object.pen->set_name);
    }
    // "none" is written too: an object left out of cutting must not come back as a cut object.
    writer.WriteRaw("\" cutdraw_type=\"");
    if (dialect.cut_type_named == nullptr || dialect.cut_type_named(object.cutdraw_type)) {
        write_word(writer, AttributeWords::kCutDrawType, object.cutdraw_type);
    }
    writer.WriteRaw("\" style=\"");
    write_word(writer, AttributeWords::kStyle, object.style);
    writer.WriteRaw("\" shadow_type=\"");
    write_word(writer, AttributeWords::kShadowType, object.shadow_type);
    writer.WriteRaw("\" shadow_size=\"").WriteDouble(object.shadow_size);
    writer.WriteRaw("\" keep_aspect_ratio=\"").WriteBool(object.keep_aspect_ratio != 0);
    writer.WriteRaw("\" selected=\"").WriteBool(object.selected != 0);
    writer.WriteRaw("\" weld=\"").WriteBool(object.weld != 0);
    writer.WriteRaw("\" tool=\"").WriteUInt32(object.tool);
    writer.WriteRaw("\" perm_group=\"").WriteBool(object.perm_group != 0);
    writer.WriteRaw("\" path_object=\"").WriteBool(object.path_object != nullptr);
    writer.WriteRaw("\" rotate_type=\"");
    write_word(writer, AttributeWords::kRotateType, object.rotate_type);
    if (const CQB_VemoLineStyle* style = object.dash_style) {
        if (style->count >= 1) {
            writer.WriteRaw("\" stroke_sz=\"")
                .WriteUInt32(static_cast<std::uint32_t>(style->count));
            writer.WriteRaw("\" stroke_custom=\"").WriteBool(style->custom != 0);
            const char* const names[8] = {"\" stroke_d1=\"", "\" stroke_g1=\"", "\" stroke_d2=\"",
                                          "\" stroke_g2=\"", "\" stroke_d3=\"", "\" stroke_g3=\"",
                                          "\" stroke_d4=\"", "\" stroke_g4=\""};
            for (int i = 0; i < 8; ++i) {
                writer.WriteRaw(names[i]).WriteDouble(style->lengths[i]);
            }
        } else {
            tarnix::document::SetDash(object, nullptr, false);
        }
    }
    if (dialect.clip_and_print_cut) {
        writer.WriteRaw("\" clip=\"");
        write_word(writer, AttributeWords::kClip, object.clip);
        writer.WriteRaw("\" pc_group=\"").WriteBool(object.IsPrintCutGroup());
    }
}

bool CQB_VemoPlyxV5::ReadObjectAttributes(CQB_VemoObject& object, _xmlNode* element) {
    std::int32_t id = 0;
    if (read_int(element, "id", id)) {
        const auto file_id = static_cast<std::uint32_t>(id);
        // In a merge an id the document already uses stays the new one the object was made with.
        const bool taken = (data.read_mode & CQB_VemoPlyxData::kReadMerge) != 0 &&
                           data.used_object_ids.count(file_id) != 0;
        if (!taken) {
            object.SetIdFromFile(file_id);
        }
        if (id > 0) {
            data.highest_object_id = std::max(data.highest_object_id, file_id);
        }
    }
    ReadNameAttributes(object, element);
    read_word(element, "fill_type", AttributeWords::kFillType, object.fill_type);
    read_model_color(element, "fill_color", object.fill_color);
    std::uint32_t stroke_type = object.stroke_type;
    if (read_word(element, "stroke_type", AttributeWords::kStrokeType, stroke_type)) {
        object.stroke_type = stroke_type;
        if (version6_ && stroke_type == kStrokePen) {
            apply_pen(object, element);
        }
    }
    read_double(element, "fill_alpha", object.fill_alpha);
    read_model_color(element, "stroke_color", object.stroke_color);
    read_double(element, "stroke_alpha", object.stroke_alpha);
    read_double(element, "stroke_width", object.stroke_width);
    read_double(element, "stroke_miter", object.stroke_miter);
    read_word(element, "stroke_cap", AttributeWords::kStrokeCap, object.stroke_cap);
    read_word(element, "stroke_join", AttributeWords::kStrokeJoin, object.stroke_join);
    if (!version6_) {
        std::string present;
        if (xml_attribute(element, "stroke_pen_color", present)) {
            apply_pen(object, element);
        }
    }
    const Dialect& dialect = this->dialect();
    std::uint32_t cut_type = object.cutdraw_type;
    if (read_word(element, "cutdraw_type", AttributeWords::kCutDrawType, cut_type) &&
        (dialect.cut_type_named == nullptr || dialect.cut_type_named(cut_type))) {
        object.cutdraw_type = cut_type;
    }
    read_word(element, "style", AttributeWords::kStyle, object.style);
    read_word(element, "shadow_type", AttributeWords::kShadowType, object.shadow_type);
    read_word(element, "rotate_type", AttributeWords::kRotateType, object.rotate_type);
    read_double(element, "shadow_size", object.shadow_size);
    read_flag(element, "keep_aspect_ratio", object.keep_aspect_ratio);
    std::string text;
    if (xml_attribute(element, "selected", text)) {
        // The page's selection list selects again.
        object.selected = 0;
    }
    read_flag(element, "weld", object.weld);
    std::int32_t tool = 0;
    if (read_int(element, "tool", tool)) {
        object.tool = static_cast<std::uint32_t>(tool);
    }
    read_flag(element, "perm_group", object.perm_group);
    read_line_style(object, element);
    std::uint32_t clip = 0;
    if (read_word(element, "clip", AttributeWords::kClip, clip)) {
        object.SetClipMode(clip);
    }
    if (data.cut_type_conversion && object.cutdraw_type == kScore) {
        tarnix::formats::convert_score_to_dashed_cut(object);
    }
    bool print_cut = false;
    if (read_bool(element, "pc_group", print_cut)) {
        object.SetPrintCutGroup(print_cut);
    }
    return true;
}

// ---- Settings elements ----

void CQB_VemoPlyxV5::WriteTransform(const CQB_VemoObject& object, CQB_XmlWriter& writer) {
    writer.WriteRaw("<transform");
    write_matrix(writer, object.transform, kMatrixWrite);
    writer.WriteRaw("\" />\n");
}

bool CQB_VemoPlyxV5::ReadTransform(CQB_VemoObject& object, _xmlNode* element) {
    read_matrix(element, object.transform, kMatrixRead);
    if (std::all_of(object.transform.m.begin(), object.transform.m.end(),
                    [](double v) { return v == -1; })) {
        object.transform = CQB_Matrix3x3{};
    }
    return true;
}

void CQB_VemoPlyxV5::read_outline_element(CQB_VemoObject& object, _xmlNode* element,
                                          bool with_outline) {
    ReadObjectAttributes(object, element);
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        const char* name = xml_element_name(child);
        if (std::strcmp(name, "path_list") == 0) {
            if (with_outline) {
                ReadPathList(object, child);
            }
        } else if (std::strcmp(name, "transform") == 0) {
            ReadTransform(object, child);
        }
    }
}

void CQB_VemoPlyxV5::WriteLattice(const CQB_VemoObject& object, CQB_XmlWriter& writer) {
    const CQB_VemoLatticeSettings* lattice = object.GetLatticeSettings();
    if (lattice == nullptr) {
        return;
    }
    const std::int32_t both =
        CQB_VemoLatticeSettings::kHorizontal | CQB_VemoLatticeSettings::kVertical;
    writer.WriteRaw("<lattice line=\"");
    if ((lattice->lines & both) == both) {
        writer.WriteRaw("a");
    } else if ((lattice->lines & CQB_VemoLatticeSettings::kHorizontal) != 0) {
        writer.WriteRaw("h");
    } else if ((lattice->lines & CQB_VemoLatticeSettings::kVertical) != 0) {
        writer.WriteRaw("v");
    }
    writer.WriteRaw("\" w=\"").WriteDouble(lattice->width);
    writer.WriteRaw("\" g=\"").WriteDouble(lattice->gap);
    writer.WriteRaw("\" a=\"").WriteDouble(lattice->angle);
    writer.WriteRaw("\" r=\"").WriteDouble(lattice->rotate);
    writer.WriteRaw("\" i=\"").WriteBool(lattice->inverse != 0);
    writer.WriteRaw("\" />\n");
}

bool CQB_VemoPlyxV5::ReadLattice(CQB_VemoLatticeSettings& settings, _xmlNode* element) {
    std::string line;
    if (xml_attribute(element, "line", line)) {
        if (line == "a") {
            settings.lines =
                CQB_VemoLatticeSettings::kHorizontal | CQB_VemoLatticeSettings::kVertical;
        } else if (line == "h") {
            settings.lines = CQB_VemoLatticeSettings::kHorizontal;
        } else if (line == "v") {
            settings.lines = CQB_VemoLatticeSettings::kVertical;
        }
    }
    // A width or gap the lattice refuses keeps the default.
    double value = 0;
    if (read_double(element, "w", value)) {
        settings.SetWidth(value);
    }
    value = 0;
    if (read_double(element, "g", value)) {
        settings.SetGap(value);
    }
    read_double(element, "a", settings.angle);
    read_double(element, "r", settings.rotate);
    read_flag(element, "i", settings.inverse);
    return true;
}

void CQB_VemoPlyxV5::WriteLineFill(const CQB_VemoObject& object, CQB_XmlWriter& writer) {
    const CQB_VemoLineFillSettings* fill = object.GetLineFillSettings();
    if (fill == nullptr) {
        return;
    }
    writer.WriteRaw("<linefill s=\"").WriteDouble(fill->spacing);
    writer.WriteRaw("\" a=\"").WriteDouble(fill->angle);
    writer.WriteRaw("\" h=\"").WriteUInt32(static_cast<std::uint32_t>(fill->extra_directions));
    writer.WriteRaw("\" k=\"").WriteBool(fill->keep_outline != 0);
    writer.WriteRaw("\" d=\"").WriteBool(fill->bidirectional != 0);
    // The settings of the other kinds follow, so that no kind comes back as a hatch.
    writer.WriteRaw("\" t=\"");
    if (fill->kind >= 0 && fill->kind < 5) {
        writer.WriteRaw(kLineFillKinds[fill->kind]);
    }
    writer.WriteRaw("\" or=\"");
    if (fill->anchor >= 1 && fill->anchor <= 4) {
        writer.WriteRaw(kOrigins[fill->anchor]);
    }
    writer.WriteRaw("\" orx=\"").WriteDouble(fill->anchor_dx);
    writer.WriteRaw("\" ory=\"").WriteDouble(fill->anchor_dy);
    writer.WriteRaw("\" ra=\"").WriteDouble(fill->unused[2]);
    writer.WriteRaw("\" fds=\"").WriteDouble(fill->first_step);
    writer.WriteRaw("\" fda=\"").WriteDouble(fill->growth);
    writer.WriteRaw("\" fdl=\"").WriteDouble(fill->extent);
    writer.WriteRaw("\" />\n");
}

bool CQB_VemoPlyxV5::ReadLineFill(CQB_VemoLineFillSettings& settings, _xmlNode* element) {
    std::string word;
    if (xml_attribute(element, "t", word)) {
        for (std::int32_t k = 0; k < 5; ++k) {
            if (word == kLineFillKinds[k]) {
                settings.kind = k;
            }
        }
    }
    double value = 0;
    if (read_double(element, "s", value)) {
        settings.SetSpacing(value);
    }
    read_double(element, "a", settings.angle);
    read_int(element, "h", settings.extra_directions);
    read_flag(element, "k", settings.keep_outline);
    read_flag(element, "d", settings.bidirectional);
    if (xml_attribute(element, "or", word)) {
        for (std::int32_t k = 1; k < 5; ++k) {
            if (word == kOrigins[k]) {
                settings.anchor = k;
            }
        }
    }
    read_double(element, "orx", settings.anchor_dx);
    read_double(element, "ory", settings.anchor_dy);
    read_double(element, "ra", settings.unused[2]);
    value = 0;
    if (read_double(element, "fds", value)) {
        settings.SetFirstStep(value);
    }
    if (version6_) {
        std::int32_t growth = 0;
        if (read_int(element, "fda", growth)) {
            settings.SetGrowth(growth);
        }
    } else {
        value = 0;
        if (read_double(element, "fda", value)) {
            settings.SetGrowth(value);
        }
    }
    read_double(element, "fdl", settings.extent);
    return true;
}

void CQB_VemoPlyxV5::WritePierce(const CQB_VemoObject& object, CQB_XmlWriter& writer) {
    const double* spacing = object.GetPierceSize();
    if (spacing == nullptr) {
        return;
    }
    writer.WriteRaw("<pierce s=\"").WriteDouble(*spacing).WriteRaw("\" />\n");
}

bool CQB_VemoPlyxV5::ReadPierce(double& spacing, _xmlNode* element) {
    read_double(element, "s", spacing);
    return true;
}

void CQB_VemoPlyxV5::WriteGradientFill(const CQB_VemoObject& object, CQB_XmlWriter& writer) {
    const CQB_VemoGradient* gradient = object.gradient.get();
    if (gradient == nullptr) {
        return;
    }
    writer.WriteRaw("<gradient_fill type=\"");
    writer.WriteRaw(gradient->type == CQB_VemoGradient::kLinear   ? "l"
                    : gradient->type == CQB_VemoGradient::kRadial ? "r"
                                                                  : "");
    const bool radius_handles = dialect().gradient_radius_handles;
    for (const GradientPoint& p : kGradientPoints) {
        if (p.radius_handle && !radius_handles) {
            continue;
        }
        const CQB_Point<double>& point = gradient->*(p.point);
        writer.WriteRaw("\" ").WriteRaw(p.x).WriteRaw("=\"").WriteDouble(point.x);
        writer.WriteRaw("\" ").WriteRaw(p.y).WriteRaw("=\"").WriteDouble(point.y);
    }
    constexpr const char* kSaved[9] = {"\" ga=\"", "\" gb=\"", "\" gc=\"", "\" gd=\"", "\" ge=\"",
                                       "\" gf=\"", "\" gg=\"", "\" gh=\"", "\" gi=\""};
    writer.WriteRaw("\"");
    write_matrix(writer, gradient->matrix, kMatrixWrite);
    write_matrix(writer, gradient->saved_matrix, kSaved);
    writer.WriteRaw("\" >\n");
    for (const auto& stop : gradient->stops) {
        writer.WriteRaw("<stop o=\"").WriteFloat(stop->offset);
        writer.WriteRaw("\" c=\"");
        write_packed(writer, stop->color);
        writer.WriteRaw("\" a=\"").WriteFloat(stop->opacity);
        writer.WriteRaw("\" />\n");
    }
    writer.WriteRaw("</gradient_fill>\n");
}

bool CQB_VemoPlyxV5::ReadGradientFill(CQB_VemoGradient& gradient, _xmlNode* element) {
    std::string type;
    if (xml_attribute(element, "type", type)) {
        if (type == "l") {
            gradient.type = CQB_VemoGradient::kLinear;
        } else if (type == "r") {
            gradient.type = CQB_VemoGradient::kRadial;
        }
    }
    for (const GradientPoint& p : kGradientPoints) {
        read_point(element, p.x, p.y, gradient.*(p.point));
    }
    constexpr const char* kSaved[9] = {"ga", "gb", "gc", "gd", "ge", "gf", "gg", "gh", "gi"};
    read_matrix(element, gradient.matrix, kMatrixRead);
    read_matrix(element, gradient.saved_matrix, kSaved);
    gradient.ClearStops();
    // Each stop is placed in order among the others: their count is bounded as in a preset file.
    std::size_t stops_read = 0;
    for (_xmlNode* child = xml_first_element(element);
         child != nullptr && stops_read < CQB_VemoGradient::kMaxFileStops;
         child = xml_next_element(child)) {
        if (!xml_is_element(child, "stop")) {
            continue;
        }
        ++stops_read;
        double offset = 0;
        double packed = 0;
        double opacity = 1;
        read_double(child, "o", offset);
        read_double(child, "c", packed);
        read_double(child, "a", opacity);
        // The colour is read as a number and truncated, once within the colours: a value
        // beyond them would make the truncation undefined.
        const double within = std::isnan(packed) ? 0.0 : std::clamp(packed, 0.0, 16777215.0);
        const auto ref = static_cast<std::uint32_t>(within);
        CQB_Color color = CQB_Color::FromColorRef(ref);
        color.alpha = 1.0;
        gradient.SetStop(static_cast<float>(offset), color, static_cast<float>(opacity));
    }
    return true;
}

void CQB_VemoPlyxV5::WriteMaterialPreset(const CQB_VemoObject& object, CQB_XmlWriter& writer) {
    const tarnix::document::CutMaterialPreset* preset = object.material_preset.get();
    const CQB_VemoMaterialPresetAccess* access = GetMaterialPresetAccess();
    if (preset == nullptr || access == nullptr || !dialect().material_presets) {
        return;
    }
    writer.WriteRaw("<cmpreset t=\"");
    writer.WriteRaw(preset->GetKind() == tarnix::document::CutMaterialPreset::kKindCut    ? "c"
                    : preset->GetKind() == tarnix::document::CutMaterialPreset::kKindDraw ? "d"
                                                                                          : "");
    write_text(writer, "\" n=\"", preset->GetName());
    writer.WriteRaw("\" l=\"").WriteBool(access->IsStandard(*preset));
    writer.WriteRaw("\" />\n");
}

bool CQB_VemoPlyxV5::ReadMaterialPreset(tarnix::document::CutMaterialPreset& preset,
                                        _xmlNode* element) {
    const CQB_VemoMaterialPresetAccess* access = GetMaterialPresetAccess();
    if (access == nullptr) {
        return false;
    }
    std::string kind;
    if (xml_attribute(element, "t", kind)) {
        if (kind == "c") {
            access->SetKind(preset, tarnix::document::CutMaterialPreset::kKindCut);
        } else if (kind == "d") {
            access->SetKind(preset, tarnix::document::CutMaterialPreset::kKindDraw);
        }
    }
    CQB_WString name;
    if (xml_attribute(element, "n", name) && name.Length() > 0) {
        access->SetName(preset, name);
    }
    bool standard = false;
    if (read_bool(element, "l", standard)) {
        access->SetStandard(preset, standard);
    }
    return true;
}

bool CQB_VemoPlyxV5::read_settings_child(CQB_VemoObject& object, _xmlNode* child,
                                         const char* name) {
    if (std::strcmp(name, "transform") == 0) {
        ReadTransform(object, child);
    } else if (std::strcmp(name, "rhinestone") == 0) {
        CQB_VemoRhinestoneSettings rhinestone;
        if (ReadRhinestone(rhinestone, child)) {
            tarnix::document::SetRhinestoneSettings(object, &rhinestone, false);
        }
    } else if (std::strcmp(name, "lattice") == 0) {
        CQB_VemoLatticeSettings lattice;
        if (ReadLattice(lattice, child)) {
            tarnix::document::SetLatticeSettings(object, &lattice, false);
        }
    } else if (std::strcmp(name, "linefill") == 0) {
        CQB_VemoLineFillSettings fill;
        if (ReadLineFill(fill, child)) {
            tarnix::document::SetLineFillSettings(object, &fill, false, nullptr);
        }
    } else if (std::strcmp(name, "pierce") == 0) {
        double spacing = 0.05;
        if (ReadPierce(spacing, child)) {
            tarnix::document::SetPierceSize(object, &spacing, false);
        }
    } else if (std::strcmp(name, "pattern_fill") == 0) {
        // The object's pattern takes its own store reference; the record's goes with it.
        CQB_VemoPatternFill record;
        if (ReadPatternFill(record, child)) {
            object.SetPatternObject(&record);
        }
    } else if (std::strcmp(name, "gradient_fill") == 0) {
        CQB_VemoGradient gradient;
        if (ReadGradientFill(gradient, child)) {
            object.SetGradient(&gradient, nullptr);
            if (object.gradient != nullptr) {
                object.gradient->saved_matrix = gradient.saved_matrix;
            }
        }
    } else if (std::strcmp(name, "cmpreset") == 0) {
        const CQB_VemoMaterialPresetAccess* access = GetMaterialPresetAccess();
        std::unique_ptr<tarnix::document::CutMaterialPreset> preset =
            access != nullptr ? access->NewPreset() : nullptr;
        if (preset != nullptr && ReadMaterialPreset(*preset, child)) {
            object.SetMaterialPreset(preset.get());
        }
    } else {
        return false;
    }
    return true;
}

void CQB_VemoPlyxV5::write_settings_children(CQB_VemoObject& object, CQB_XmlWriter& writer) {
    WriteTransform(object, writer);
    WritePathList(object, writer);
    WriteRhinestone(object, writer);
    WriteLattice(object, writer);
    WriteLineFill(object, writer);
    WritePierce(object, writer);
    WritePatternFill(object, writer);
    WriteGradientFill(object, writer);
    WriteMaterialPreset(object, writer);
}

// ---- Dispatch ----

const CQB_VemoPlyxV5::Dialect& CQB_VemoPlyxV5::dialect() const {
    static constexpr Dialect kAll;
    return kAll;
}

void CQB_VemoPlyxV5::write_child(CQB_VemoObject& child, CQB_XmlWriter& writer) {
    WriteObject(child, writer);
}

void CQB_VemoPlyxV5::WriteObject(CQB_VemoObject& object, CQB_XmlWriter& writer) {
    // Internal files of one step write the same objects again and again: the first write of an
    // outermost element keeps its text, the later ones copy it.
    const std::string* written = writer.WrittenText();
    if ((data.write_mode & CQB_VemoPlyxData::kWriteInternal) == 0 || written == nullptr ||
        writing_shared_ || !tarnix::document::ObjectTextSharingOpen()) {
        write_object_of_kind(object, writer);
        return;
    }
    if (const std::string* text = tarnix::document::SharedObjectText(object)) {
        writer.WriteRaw(text->c_str());
        tarnix::document::NoteObjectTextCopied();
        return;
    }
    const std::size_t start = written->size();
    writing_shared_ = true;
    write_object_of_kind(object, writer);
    writing_shared_ = false;
    tarnix::document::ShareObjectText(object, written->substr(start));
}

void CQB_VemoPlyxV5::write_object_of_kind(CQB_VemoObject& object, CQB_XmlWriter& writer) {
    switch (object.GetKind()) {
        case kKindGroup:
            WriteGroup(object, writer);
            break;
        case kKindShape:
            WriteShape(object, writer);
            break;
        case kKindLayer:
            WriteGroupFolder(object, writer);
            break;
        case kKindTextOnPath:
            WriteGroupPath(object, writer);
            break;
        case kKindCanvas:
            WriteCanvasGroup(object, writer);
            break;
        case kKindGlyph:
            WriteGlyph(object, writer);
            break;
        case kKindText:
            WriteText(object, writer);
            break;
        case kKindImage:
            WriteImage(object, writer);
            break;
        default:
            WriteGenericObject(object, writer);
            break;
    }
}

void CQB_VemoPlyxV5::WriteGenericObject(CQB_VemoObject& object, CQB_XmlWriter& writer) {
    const bool has_children = !object.children.empty();
    writer.WriteRaw(has_children ? "<object_group " : "<object ");
    WriteObjectAttributes(object, writer);
    writer.WriteRaw("\" >\n");
    write_settings_children(object, writer);
    for (const auto& child : object.children) {
        if (child != nullptr) {
            write_child(*child, writer);
        }
    }
    writer.WriteRaw(has_children ? "</object_group>\n" : "</object>\n");
}

bool CQB_VemoPlyxV5::ReadObjects(CQB_VemoObject& parent, _xmlNode* element) {
    CQB_VemoPlyxLinkTable links(data);
    // The container's bounds once, when all of its children have been read.
    tarnix::document::ChildBatch batch(parent);
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        std::unique_ptr<CQB_VemoObject> object = ReadObjectElement(xml_element_name(child), child);
        if (object == nullptr) {
            continue;
        }
        links.ResolveObject(object.get());
        parent.AdoptChild(std::move(object));
    }
    return true;
}

bool CQB_VemoPlyxV5::stream_objects(CQB_VemoObject& parent, tarnix::core::XmlStream& stream) {
    CQB_VemoPlyxLinkTable links(data);
    tarnix::document::ChildBatch batch(parent);
    if (stream.EnterChildren()) {
        while (stream.NextChild()) {
            std::unique_ptr<CQB_VemoObject> object = stream_object(stream);
            if (object == nullptr) {
                continue;
            }
            links.ResolveObject(object.get());
            parent.AdoptChild(std::move(object));
        }
    }
    return !stream.Failed();
}

std::unique_ptr<CQB_VemoObject> CQB_VemoPlyxV5::stream_object(tarnix::core::XmlStream& stream) {
    const char* name = stream.Name();
    if (std::strcmp(name, "group_folder") != 0) {
        _xmlNode* element = stream.Expand();
        if (element == nullptr) {
            return nullptr;
        }
        std::unique_ptr<CQB_VemoObject> object = ReadObjectElement(name, element);
        stream.Skip();
        return object;
    }
    // A layer may hold thousands of objects: it is read child by child, as ReadObjectByKind
    // and ReadGroupFolder read it from a tree.
    auto folder = std::make_unique<CQB_VemoObjectGroupFolder>();
    if (object_depth_ >= kMaxObjectDepth) {
        data.status_code = 1;
        stream.Skip();
        return nullptr;
    }
    ++object_depth_;
    stream_group_folder(*folder, stream);
    --object_depth_;
    return folder;
}

void CQB_VemoPlyxV5::stream_group_folder(CQB_VemoObject& folder,
                                         tarnix::core::XmlStream& stream) {
    ReadObjectAttributes(folder, stream.Element());
    if (stream.EnterChildren()) {
        while (stream.NextChild()) {
            const char* name = stream.Name();
            if (std::strcmp(name, "objects") == 0) {
                stream_objects(folder, stream);
            } else if (std::strcmp(name, "shape") == 0 || std::strcmp(name, "group") == 0) {
                const bool group = std::strcmp(name, "group") == 0;
                if (_xmlNode* child = stream.Expand()) {
                    read_direct_child(folder, child, group);
                    stream.Skip();
                }
            }
        }
    }
    tarnix::document::RebuildDerivedObjects(folder);
}

std::unique_ptr<CQB_VemoObject> CQB_VemoPlyxV5::ReadObjectElement(const char* name,
                                                                  _xmlNode* element) {
    std::unique_ptr<CQB_VemoObject> object = new_object_for(name);
    if (!ReadObjectByKind(*object, element)) {
        data.ForgetDroppedTree(object.get());
        return nullptr;
    }
    return object;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoPlyxV5::new_object_for(const char* name) {
    std::unique_ptr<CQB_VemoObject> object = NewTextObject(name);
    return object != nullptr ? std::move(object) : NewObjectOfElement(name);
}

std::unique_ptr<CQB_VemoObject> CQB_VemoPlyxV5::NewObjectOfElement(const char* name) {
    std::unique_ptr<CQB_VemoObject> object;
    if (std::strcmp(name, "group") == 0) {
        object = std::make_unique<CQB_VemoObjectGroup>();
    } else if (std::strcmp(name, "group_folder") == 0) {
        object = std::make_unique<CQB_VemoObjectGroupFolder>();
    } else if (std::strcmp(name, "group_path") == 0) {
        object = std::make_unique<CQB_VemoObjectGroupPath>();
    } else if (std::strcmp(name, "group_canvas") == 0) {
        object = std::make_unique<CQB_VemoObjectCanvas>();
    } else if (std::strcmp(name, "shape_rhinestone") == 0) {
        object = std::make_unique<CQB_VemoObjectRhinestone>();
    } else if (std::strcmp(name, "image") == 0) {
        object = std::make_unique<CQB_VemoObjectImage>();
    } else {
        object = std::make_unique<CQB_VemoObjectShape>();
    }
    return object;
}

bool CQB_VemoPlyxV5::ReadObjectByKind(CQB_VemoObject& object, _xmlNode* element) {
    // The check of the file bounds the nesting; this guards readers called on other trees.
    if (object_depth_ >= kMaxObjectDepth) {
        data.status_code = 1;
        return false;
    }
    ++object_depth_;
    const bool ok = read_object_of_kind(object, element);
    --object_depth_;
    return ok;
}

bool CQB_VemoPlyxV5::read_object_of_kind(CQB_VemoObject& object, _xmlNode* element) {
    switch (object.GetKind()) {
        case kKindGroup:
            return ReadGroup(object, element);
        case kKindShape:
            return ReadShape(object, element);
        case kKindLayer:
            return ReadGroupFolder(object, element);
        case kKindTextOnPath:
            return ReadGroupPath(object, element);
        case kKindCanvas:
            return ReadCanvasGroup(object, element);
        case kKindText:
            return ReadText(object, element);
        case kKindImage:
            return ReadImage(object, element);
        case kKindGlyph:
            return false;
        default:
            return ReadLegacyShape(object, element);
    }
}

bool CQB_VemoPlyxV6::ReadObjectByKind(CQB_VemoObject& object, _xmlNode* element) {
    if (object.GetKind() == kKindRhinestone) {
        return ReadRhinestoneShape(object, element);
    }
    return CQB_VemoPlyxV5::ReadObjectByKind(object, element);
}

// ---- Containers ----

bool CQB_VemoPlyxV5::read_child_object(CQB_VemoObject& parent, _xmlNode* child,
                                       const char* name) {
    static constexpr const char* kObjectElements[] = {
        "shape",        "shape_rhinestone", "object",          "object_group",
        "group",        "group_folder",     "group_path",      "group_canvas",
        "image",        "group_text",       "group_text_vert", "group_text_path",
        "group_text_arch"};
    const bool names_object =
        std::any_of(std::begin(kObjectElements), std::end(kObjectElements),
                    [name](const char* element) { return std::strcmp(name, element) == 0; });
    if (!names_object) {
        return false;
    }
    if (std::unique_ptr<CQB_VemoObject> object = ReadObjectElement(name, child)) {
        parent.AdoptChild(std::move(object));
    }
    return true;
}

void CQB_VemoPlyxV5::read_direct_child(CQB_VemoObject& parent, _xmlNode* child, bool group) {
    std::unique_ptr<CQB_VemoObject> object;
    if (group) {
        object = std::make_unique<CQB_VemoObjectGroup>();
    } else {
        object = std::make_unique<CQB_VemoObjectShape>();
    }
    // Appended whatever its reader answers; it is not linked to the selection.
    ReadObjectByKind(*object, child);
    parent.AdoptChild(std::move(object));
}

void CQB_VemoPlyxV5::WriteGroup(CQB_VemoObject& group, CQB_XmlWriter& writer) {
    writer.WriteRaw("<group ");
    WriteObjectAttributes(group, writer);
    writer.WriteRaw("\" >\n");
    WriteTransform(group, writer);
    WriteMaterialPreset(group, writer);
    writer.WriteRaw("<objects>\n");
    for (const auto& child : group.children) {
        if (child != nullptr) {
            write_child(*child, writer);
        }
    }
    writer.WriteRaw("</objects>\n</group>\n");
}

bool CQB_VemoPlyxV5::ReadGroup(CQB_VemoObject& group, _xmlNode* element) {
    ReadObjectAttributes(group, element);
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        const char* name = xml_element_name(child);
        if (std::strcmp(name, "transform") == 0 || std::strcmp(name, "cmpreset") == 0) {
            read_settings_child(group, child, name);
        } else if (std::strcmp(name, "objects") == 0) {
            ReadObjects(group, child);
        } else if (std::strcmp(name, "shape") == 0 || std::strcmp(name, "group") == 0) {
            read_direct_child(group, child, std::strcmp(name, "group") == 0);
        } else {
            // The children of an "object_group" read as a group, as a generic object writes
            // them.
            read_child_object(group, child, name);
        }
    }
    return true;
}

void CQB_VemoPlyxV5::WriteGroupFolder(CQB_VemoObject& folder, CQB_XmlWriter& writer) {
    writer.WriteRaw("<group_folder ");
    WriteObjectAttributes(folder, writer);
    writer.WriteRaw("\" >\n<objects>\n");
    for (const auto& child : folder.children) {
        if (child != nullptr) {
            write_child(*child, writer);
        }
    }
    writer.WriteRaw("</objects>\n</group_folder>\n");
}

bool CQB_VemoPlyxV5::ReadGroupFolder(CQB_VemoObject& folder, _xmlNode* element) {
    ReadObjectAttributes(folder, element);
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        const char* name = xml_element_name(child);
        if (std::strcmp(name, "objects") == 0) {
            ReadObjects(folder, child);
        } else if (std::strcmp(name, "shape") == 0 || std::strcmp(name, "group") == 0) {
            read_direct_child(folder, child, std::strcmp(name, "group") == 0);
        }
    }
    tarnix::document::RebuildDerivedObjects(folder);
    return true;
}

void CQB_VemoPlyxV5::WriteGroupPath(CQB_VemoObject& group_path, CQB_XmlWriter& writer) {
    writer.WriteRaw("<group_path ");
    WriteObjectAttributes(group_path, writer);
    if (group_path.children.size() == 2) {
        CQB_VemoObject* first = group_path.children[0].get();
        CQB_VemoObject* second = group_path.children[1].get();
        CQB_VemoObject* path = !is_text_kind(first)    ? first
                               : !is_text_kind(second) ? second
                                                       : nullptr;
        if (path != nullptr && path->path_object != nullptr) {
            const auto* guide = dynamic_cast<const CQB_VemoObjectPath*>(path->path_object.get());
            writer.WriteRaw("\" start_length=\"")
                .WriteDouble(guide != nullptr ? guide->start_offset : 0.0);
        }
    }
    writer.WriteRaw("\" >\n");
    WriteTransform(group_path, writer);
    writer.WriteRaw("<objects>\n");
    for (const auto& child : group_path.children) {
        if (child != nullptr) {
            write_child(*child, writer);
        }
    }
    writer.WriteRaw("</objects>\n</group_path>\n");
}

bool CQB_VemoPlyxV5::ReadGroupPath(CQB_VemoObject& group_path, _xmlNode* element) {
    ReadObjectAttributes(group_path, element);
    double start_length = 0;
    read_double(element, "start_length", start_length);
    CQB_Matrix3x3 kept;
    CQB_VemoPlyxLinkTable links(data);
    bool paired = false;
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        const char* name = xml_element_name(child);
        if (std::strcmp(name, "transform") == 0) {
            ReadTransform(group_path, child);
            kept = group_path.transform;
            group_path.transform = CQB_Matrix3x3{};
        } else if (std::strcmp(name, "objects") == 0) {
            std::vector<std::unique_ptr<CQB_VemoObject>> read;
            for (_xmlNode* item = xml_first_element(child); item != nullptr;
                 item = xml_next_element(item)) {
                if (std::unique_ptr<CQB_VemoObject> object =
                        ReadObjectElement(xml_element_name(item), item)) {
                    read.push_back(std::move(object));
                }
            }
            paired = read_pair_members(group_path, read, links) || paired;
        }
    }
    if (paired) {
        LayTextOnPath(group_path, start_length);
    }
    group_path.transform = kept;
    return true;
}

void CQB_VemoPlyxV5::LayTextOnPath(CQB_VemoObject& group_path, double start_length) {
    auto* pair = dynamic_cast<CQB_VemoObjectGroupPath*>(&group_path);
    auto* text = pair != nullptr ? dynamic_cast<CQB_VemoObjectGroupText*>(pair->GetText())
                                 : nullptr;
    if (text == nullptr) {
        return;
    }
    // The glyphs read wait until the text has its path.
    if (auto* on_path = dynamic_cast<CQB_VemoObjectGroupTextPath*>(text)) {
        if (on_path->text_path_link == nullptr) {
            pair->SetTextOnPath(start_length, 0);
        }
        on_path->AdoptPendingGlyphs();
    }
    text->SetStartLength(start_length);
}

void CQB_VemoPlyxV5::WriteCanvasGroup(CQB_VemoObject& canvas, CQB_XmlWriter& writer) {
    writer.WriteRaw("<group_canvas ");
    WriteObjectAttributes(canvas, writer);
    CQB_WString source;
    if (const auto* group = dynamic_cast<const CQB_VemoObjectCanvas*>(&canvas)) {
        source.Set(group->canvas_file_path.GetPath().c_str());
    }
    write_text(writer, "\" srcpath=\"", source);
    writer.WriteRaw("\" >\n");
    WriteTransform(canvas, writer);
    writer.WriteRaw("<objects>\n");
    for (const auto& child : canvas.children) {
        if (child != nullptr) {
            write_child(*child, writer);
        }
    }
    writer.WriteRaw("</objects>\n</group_canvas>\n");
}

bool CQB_VemoPlyxV5::ReadCanvasGroup(CQB_VemoObject& canvas, _xmlNode* element) {
    ReadObjectAttributes(canvas, element);
    CQB_WString source;
    auto* group = dynamic_cast<CQB_VemoObjectCanvas*>(&canvas);
    if (group != nullptr && xml_attribute(element, "srcpath", source)) {
        group->canvas_file_path = CQB_FilePath(source.c_str());
    }
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        const char* name = xml_element_name(child);
        if (std::strcmp(name, "transform") == 0) {
            ReadTransform(canvas, child);
        } else if (std::strcmp(name, "objects") == 0) {
            ReadObjects(canvas, child);
        } else if (std::strcmp(name, "shape") == 0 || std::strcmp(name, "group") == 0) {
            read_direct_child(canvas, child, std::strcmp(name, "group") == 0);
        }
    }
    return true;
}
