// Project files of versions 5 and 6: text objects, their glyphs and the glyphs' font records.
#include <libxml/tree.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "document/objects/box_object.h"
#include "document/objects/derived_objects.h"
#include "document/objects/derived_settings.h"
#include "document/objects/object.h"
#include "document/text/arched_text.h"
#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "document/text/glyph.h"
#include "document/text/path_text.h"
#include "document/text/text_object.h"
#include "document/text/vertical_text.h"
#include "formats/project/plyx_v5.h"
#include "formats/project/plyx_xml.h"
#include "geometry/kit/matrix.h"

using namespace tarnix::formats::element_helpers;

namespace {

constexpr const char* kJustifyWords[3] = {"l", "c", "r"};
constexpr const char* kArchWords[2] = {"ob", "ib"};
constexpr const char* kFitWords[3] = {"n", "f", "p"};
constexpr const char* kGlyphTypeWords[4] = {"h", "v", "p", "a"};
constexpr const char* kFontKindWords[4] = {nullptr, "sys", "file", "digi"};
constexpr const char* kMatrixNames[9] = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};
// Longer names are not a single character and are dropped on reading.
constexpr std::size_t kMaxGlyphName = 10;
// The largest code point; a file's larger number keeps only what fits.
constexpr std::int64_t kMaxCodePoint = 0x10FFFF;

void write_matrix(CQB_XmlWriter& writer, const char* name, const CQB_Matrix3x3& matrix) {
    writer.WriteRaw("<").WriteRaw(name);
    for (int k = 0; k < 9; ++k) {
        writer.WriteRaw(k == 0 ? " " : "\" ").WriteRaw(kMatrixNames[k]).WriteRaw("=\"");
        writer.WriteDouble(matrix.m[k]);
    }
    writer.WriteRaw("\" />\n");
}

void read_matrix_values(_xmlNode* element, CQB_Matrix3x3& matrix) {
    for (int k = 0; k < 9; ++k) {
        read_double(element, kMatrixNames[k], matrix.m[k]);
    }
}

const char* text_element_name(std::int32_t layout) {
    switch (layout) {
        case CQB_VemoObjectGroupText::kVertical:
            return "group_text_vert";
        case CQB_VemoObjectGroupText::kOnPath:
            return "group_text_path";
        case CQB_VemoObjectGroupText::kArch:
            return "group_text_arch";
        default:
            return "group_text";
    }
}

const CQB_VemoFont* find_font(const CQB_VemoFontCache::FontList& list, const wchar_t* face) {
    for (const auto& font : list) {
        if (font != nullptr && std::wcscmp(font->faceName.c_str(), face) == 0) {
            return font.get();
        }
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<CQB_VemoObject> CQB_VemoPlyxV5::NewTextObject(const char* name) {
    if (std::strcmp(name, "group_text") == 0) {
        return std::make_unique<CQB_VemoObjectGroupText>();
    }
    if (std::strcmp(name, "group_text_vert") == 0) {
        return std::make_unique<CQB_VemoObjectGroupTextVertical>();
    }
    if (std::strcmp(name, "group_text_path") == 0) {
        return std::make_unique<CQB_VemoObjectGroupTextPath>();
    }
    if (std::strcmp(name, "group_text_arch") == 0) {
        auto arch = std::make_unique<CQB_VemoObjectGroupTextArch>(2.0, 0);
        arch->justification = CQB_VemoObjectGroupText::kCentre;
        return arch;
    }
    return nullptr;
}

void CQB_VemoPlyxV5::WriteText(CQB_VemoObject& object, CQB_XmlWriter& writer) {
    auto* text = AsText(&object);
    if (text == nullptr) {
        return;
    }
    const char* name = text_element_name(text->layoutKind);
    writer.WriteRaw("<").WriteRaw(name).WriteRaw(" ");
    WriteObjectAttributes(object, writer);
    writer.WriteRaw("\" justify=\"").WriteRaw(word_of(kJustifyWords, text->justification));
    writer.WriteRaw("\" lspace=\"").WriteDouble(text->lineSpacing);
    if (auto* arch = dynamic_cast<CQB_VemoObjectGroupTextArch*>(text)) {
        writer.WriteRaw("\" arch_tp=\"").WriteRaw(word_of(kArchWords, arch->archKind));
        writer.WriteRaw("\" arch_radius=\"").WriteDouble(arch->archRadius);
        writer.WriteRaw("\" arch_angle=\"").WriteDouble(arch->archAngle);
    }
    writer.WriteRaw("\" >\n");
    WriteTransform(object, writer);
    WriteRhinestone(object, writer);
    WriteLattice(object, writer);
    WriteLineFill(object, writer);
    WritePierce(object, writer);
    for (const auto& child : object.children) {
        if (child != nullptr) {
            write_child(*child, writer);
        }
    }
    writer.WriteRaw("</").WriteRaw(name).WriteRaw(">\n");
}

bool CQB_VemoPlyxV5::ReadText(CQB_VemoObject& object, _xmlNode* element) {
    auto* text = AsText(&object);
    if (text == nullptr) {
        return false;
    }
    ReadObjectAttributes(object, element);
    read_word(element, "justify", kJustifyWords, text->justification);
    read_double(element, "lspace", text->lineSpacing);
    auto* arch = dynamic_cast<CQB_VemoObjectGroupTextArch*>(text);
    if (arch != nullptr) {
        read_word(element, "arch_tp", kArchWords, arch->archKind);
        // Through the setters, which refuse a radius of 0 and values that are not finite.
        double value = 0;
        if (read_double(element, "arch_radius", value)) {
            arch->SetArchRadius(value, false);
        }
        if (read_double(element, "arch_angle", value)) {
            arch->SetArchAngle(value, false);
        }
    }
    CQB_Matrix3x3 matrix;
    text->pendingGlyphs.clear();
    std::vector<std::unique_ptr<CQB_VemoObjectGlyph>> glyphs;
    const bool on_path = text->layoutKind == CQB_VemoObjectGroupText::kOnPath;
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        const char* name = xml_element_name(child);
        if (std::strcmp(name, "glyph") == 0) {
            if (glyphs.size() + text->pendingGlyphs.size() >= kMaxTextGlyphs) {
                continue;
            }
            auto glyph = std::make_unique<CQB_VemoObjectGlyph>();
            ReadGlyph(*glyph, child);
            // The character transform is not stored: rebuild it from the rotation and skew
            // read. It only changes how the stored outline is shown, never the outline.
            glyph->RotateSkew(glyph->font_rotate, glyph->font_skew, 0, 0, 5);
            if (on_path) {
                text->pendingGlyphs.push_back(std::move(glyph));
            } else {
                glyphs.push_back(std::move(glyph));
            }
        } else if (std::strcmp(name, "transform") == 0) {
            ReadTransformMatrix(matrix, child);
        }
    }
    if (!glyphs.empty()) {
        text->InsertGlyphs(std::move(glyphs));
    }
    if (text->layoutKind == CQB_VemoObjectGroupText::kPlain) {
        std::int32_t line = 1;
        for (const auto& child : object.children) {
            auto* glyph = dynamic_cast<CQB_VemoObjectGlyph*>(child.get());
            if (glyph == nullptr) {
                continue;
            }
            glyph->line = line;
            if (glyph->glyph_id == 10) {
                ++line;
            }
        }
    }
    if (!on_path && object.children.empty() && (data.read_mode & 0x10) == 0) {
        data.status_code = 1;
        return false;
    }
    if (arch != nullptr &&
        (arch->archKind == CQB_VemoObjectGroupTextArch::kUpperArc ||
         arch->archKind == CQB_VemoObjectGroupTextArch::kLowerArc)) {
        arch->LayoutArc();
    }
    object.transform = matrix;
    return true;
}

bool CQB_VemoPlyxV5::ReadTransformMatrix(CQB_Matrix3x3& matrix, _xmlNode* element) {
    read_matrix_values(element, matrix);
    bool all_unset = true;
    for (double value : matrix.m) {
        all_unset = all_unset && value == -1.0;
    }
    if (all_unset) {
        matrix = CQB_Matrix3x3{};
    }
    return true;
}

void CQB_VemoPlyxV5::WriteGlyph(CQB_VemoObject& object, CQB_XmlWriter& writer) {
    auto* glyph = dynamic_cast<CQB_VemoObjectGlyph*>(&object);
    if (glyph == nullptr) {
        return;
    }
    writer.WriteRaw("<glyph ");
    WriteObjectAttributes(object, writer);
    // The full code point: one above 65535 is kept whole.
    writer.WriteRaw("\" glyph_id=\"").WriteUInt32(static_cast<std::uint32_t>(glyph->glyph_id));
    writer.WriteRaw("\" line=\"").WriteInt32(glyph->line);
    const std::pair<const char*, double> values[] = {
        {"ascent", glyph->ascent},
        {"descent", glyph->descent},
        {"leading", glyph->leading},
        {"left_bearing", glyph->left_bearing},
        {"right_bearing", glyph->right_bearing},
        {"advance_width", glyph->advance},
        {"font_size", glyph->font_size},
        {"font_tracking", glyph->font_tracking},
        {"font_voffset", glyph->font_voffset},
        {"font_width", glyph->font_width},
        {"font_rotate", glyph->font_rotate},
        {"font_skew", glyph->font_skew},
        {"em", glyph->em},
        {"em_xmin", glyph->em_xmin},
        {"em_xmax", glyph->em_xmax},
        {"em_ymin", glyph->em_ymin},
        {"em_ymax", glyph->em_ymax},
        {"justx", glyph->justx},
        {"justy", glyph->justy},
    };
    for (const auto& [name, value] : values) {
        writer.WriteRaw("\" ").WriteRaw(name).WriteRaw("=\"").WriteDouble(value);
    }
    if (dialect().glyph_fit) {
        writer.WriteRaw("\" fixsm=\"").WriteRaw(word_of(kFitWords, glyph->fixsm));
        writer.WriteRaw("\" fixsx=\"").WriteDouble(glyph->fixsx);
        writer.WriteRaw("\" fixsy=\"").WriteDouble(glyph->fixsy);
        writer.WriteRaw("\" fixty=\"").WriteDouble(glyph->fixty);
    }
    writer.WriteRaw("\" glyph_type=\"").WriteRaw(word_of(kGlyphTypeWords, glyph->glyph_type));
    writer.WriteRaw("\" >\n");
    WriteFont(glyph->font, writer);
    write_matrix(writer, "transform_glypho", glyph->transform_glypho);
    // Arched glyphs always; others when turned (older versions keep a turn of any glyph).
    if (glyph->glyph_type == CQB_VemoObjectGlyph::kLayoutArch ||
        !tarnix::geometry::is_identity(glyph->transform_d)) {
        write_matrix(writer, "transform_pathr", glyph->transform_d);
    }
    write_settings_children(object, writer);
    if (CQB_VemoObject* box = glyph->GetHighlightBox()) {
        writer.WriteRaw("<hilite_box ");
        WriteObjectAttributes(*box, writer);
        writer.WriteRaw("\" >\n");
        WriteTransform(*box, writer);
        WritePathList(*box, writer);
        writer.WriteRaw("</hilite_box>\n");
    }
    writer.WriteRaw("</glyph>\n");
}

bool CQB_VemoPlyxV5::ReadGlyph(CQB_VemoObject& object, _xmlNode* element) {
    auto* glyph = dynamic_cast<CQB_VemoObjectGlyph*>(&object);
    if (glyph == nullptr) {
        return true;
    }
    ReadObjectAttributes(object, element);
    if (glyph->font.faceName.IsEmpty()) {
        data.NoteMissingFont(object.library);
    }
    if (object.name.Length() > kMaxGlyphName) {
        object.name.Set(L"");
    }
    std::string code_text;
    if (xml_attribute(element, "glyph_id", code_text)) {
        const long long code = std::strtoll(code_text.c_str(), nullptr, 0);
        // Surrogate halves and numbers past the last code point make no character.
        if (code >= 0 && code <= kMaxCodePoint && !(code >= 0xD800 && code <= 0xDFFF)) {
            glyph->glyph_id = static_cast<char32_t>(code);
        } else {
            glyph->glyph_id = 0xFFFD;
        }
    }
    ReadGlyphMetrics(object, element);
    read_double(element, "justx", glyph->justx);
    read_double(element, "justy", glyph->justy);
    if (dialect().glyph_fit) {
        read_word(element, "fixsm", kFitWords, glyph->fixsm);
        read_double(element, "fixsx", glyph->fixsx);
        read_double(element, "fixsy", glyph->fixsy);
        read_double(element, "fixty", glyph->fixty);
    }
    // Matches no fit mode, so the next fit step applies the glyph's mode anew.
    glyph->previous_fixsm = 4;
    read_word(element, "glyph_type", kGlyphTypeWords, glyph->glyph_type);

    bool font_read = false;
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        const char* name = xml_element_name(child);
        if (std::strcmp(name, "font") == 0) {
            ReadFont(glyph->font, child);
            font_read = true;
        } else if (std::strcmp(name, "path_list") == 0) {
            if (!font_read) {
                glyph->font.CreateByName(object.library.c_str());
            }
            ReadPathList(object, child);
        } else if (std::strcmp(name, "transform_glypho") == 0) {
            read_matrix_values(child, glyph->transform_glypho);
        } else if (std::strcmp(name, "transform_pathr") == 0) {
            read_matrix_values(child, glyph->transform_d);
        } else if (std::strcmp(name, "hilite_box") == 0) {
            if (glyph->highlight_box != nullptr) {
                ReadHiliteBox(*glyph->highlight_box, child);
            }
        } else {
            read_settings_child(object, child, name);
        }
    }
    object.TransformPaths(CQB_Matrix3x3{}, 0);
    object.SetStyle(object.style, true);
    // The glyph's own stones are laid out on the outline just read.
    if (object.rhinestone_settings != nullptr) {
        const CQB_VemoRhinestoneSettings settings = *object.rhinestone_settings;
        tarnix::document::SetRhinestoneSettings(object, &settings, true);
    }
    return true;
}

void CQB_VemoPlyxV5::WriteMatrixElement(const char* name, const CQB_Matrix3x3& matrix,
                                        CQB_XmlWriter& writer) {
    write_matrix(writer, name, matrix);
}

void CQB_VemoPlyxV5::ReadGlyphMetrics(CQB_VemoObject& object, _xmlNode* element) {
    auto* glyph = dynamic_cast<CQB_VemoObjectGlyph*>(&object);
    if (glyph == nullptr) {
        return;
    }
    double* const metrics[] = {&glyph->ascent,        &glyph->descent,     &glyph->leading,
                               &glyph->left_bearing,  &glyph->right_bearing, &glyph->advance,
                               &glyph->font_size,     &glyph->font_tracking, &glyph->font_voffset,
                               &glyph->font_width,    &glyph->font_rotate, &glyph->font_skew};
    const char* const metric_names[] = {"ascent",        "descent",       "leading",
                                        "left_bearing",  "right_bearing", "advance_width",
                                        "font_size",     "font_tracking", "font_voffset",
                                        "font_width",    "font_rotate",   "font_skew"};
    // Values that are not finite are passed over: they would reach every node of the glyph.
    auto read_finite_metric = [element](const char* name, double& field) {
        double value = field;
        if (read_double(element, name, value) && std::isfinite(value)) {
            field = value;
        }
    };
    for (int k = 0; k < 12; ++k) {
        read_finite_metric(metric_names[k], *metrics[k]);
    }
    glyph->em = 1024.0;
    read_finite_metric("em", glyph->em);
    // The outline factor divides by the em size.
    if (!(glyph->em > 0)) {
        glyph->em = 1024.0;
    }
    glyph->ResetGlyphSizeFactor();
    read_finite_metric("em_xmin", glyph->em_xmin);
    read_finite_metric("em_xmax", glyph->em_xmax);
    read_finite_metric("em_ymin", glyph->em_ymin);
    read_finite_metric("em_ymax", glyph->em_ymax);
    object.bounds = {glyph->em_xmin, glyph->em_ymin, glyph->em_xmax, glyph->em_ymax};
}

bool CQB_VemoPlyxV5::ReadHiliteBox(CQB_VemoObject& box, _xmlNode* element) {
    read_outline_element(box, element, true);
    // Carets and hit tests find the box through its four corner nodes.
    if (auto* hilite = dynamic_cast<CQB_VemoObjectHiliteBox*>(&box)) {
        hilite->BindCorners();
    }
    box.TransformPaths(CQB_Matrix3x3{}, 0);
    return true;
}

void CQB_VemoPlyxV5::WriteFont(const CQB_VemoFont& font, CQB_XmlWriter& writer) {
    writer.WriteRaw("<font src=\"").WriteRaw(word_of(kFontKindWords, font.kind));
    writer.WriteRaw("\" name=\"");
    writer.WriteEscapedString(font.faceName);
    writer.WriteRaw("\" bold=\"").WriteBool(font.bold != 0);
    writer.WriteRaw("\" italic=\"").WriteBool(font.italic != 0);
    writer.WriteRaw("\" >\n</font>\n");
}

bool CQB_VemoPlyxV5::ReadFont(CQB_VemoFont& font, _xmlNode* element) {
    std::int32_t kind = 0;
    if (read_word(element, "src", kFontKindWords, kind)) {
        font.kind = static_cast<std::uint32_t>(kind);
    }
    CQB_WString face;
    if (xml_attribute(element, "name", face) && g_font_lists != nullptr) {
        const auto& list = g_font_lists->availableFonts;
        const CQB_VemoFont* found = find_font(list, face.c_str());
        if (found == nullptr) {
            found = find_font(list, L"Arial");
        }
        if (found == nullptr) {
            found = find_font(list, L"Helvetica");
        }
        if (found == nullptr && list.size() >= 2) {
            found = list[1].get();
        }
        if (found != nullptr) {
            font.Assign(*found);
        }
    }
    bool flag = false;
    if (read_bool(element, "bold", flag)) {
        font.bold = flag ? 1 : 0;
    }
    if (read_bool(element, "italic", flag)) {
        font.italic = flag ? 1 : 0;
    }
    return true;
}
