// Text break apart: letters, words or lines of plain, vertical, arched and path texts become
// texts of their own, gathered in a "<Text Folder>" that takes the text's place.
#include "operations/text_break.h"

#include <memory>

#include "document/objects/containers.h"
#include "document/text/arched_text.h"
#include "document/text/glyph.h"
#include "document/text/path_text.h"
#include "document/text/text_object.h"
#include "operations/detail/text_units.h"
#include "operations/object_services.h"

namespace tarnix::operations::detail {

namespace {

using GlyphPtr = std::unique_ptr<CQB_VemoObjectGlyph>;

bool is_space(char32_t c) {
    return c == U' ' || c == U'\t';
}

bool is_line_break(char32_t c) {
    return c == U'\n' || c == U'\r';
}

bool only_glyphs(const CQB_VemoObjectGroupText& text) {
    for (const auto& child : text.children) {
        if (child->kind != kKindGlyph) {
            return false;
        }
    }
    return true;
}

// The glyphs leave the text as they are, placed in its frame; the text is left empty.
std::vector<GlyphPtr> take_glyphs(CQB_VemoObjectGroupText& text) {
    std::vector<GlyphPtr> glyphs;
    glyphs.reserve(text.children.size());
    for (auto& child : text.children) {
        glyphs.emplace_back(static_cast<CQB_VemoObjectGlyph*>(child.release()));
        glyphs.back()->SetParent(nullptr);
    }
    text.children.clear();
    text.SetCaret(0);
    text.MarkModified();
    return glyphs;
}

// Makes the glyph the text's last one without laying the text out again.
void hand_glyph(CQB_VemoObjectGroupText& text, GlyphPtr glyph) {
    glyph->SetParent(&text);
    glyph->SetPage(text.page);
    text.children.push_back(std::move(glyph));
    text.SetCaret(text.GetGlyphCount());
}

// A new empty text of the source's class with its attributes and layout values.
std::unique_ptr<CQB_VemoObjectGroupText> new_unit_text(const CQB_VemoObjectGroupText& source) {
    std::unique_ptr<CQB_VemoObject> made = source.NewInstance();
    auto* text = dynamic_cast<CQB_VemoObjectGroupText*>(made.get());
    if (text == nullptr) {
        return nullptr;
    }
    made.release();
    std::unique_ptr<CQB_VemoObjectGroupText> unit(text);
    source.CopyAttributesTo(unit.get(), 0xFFFF & ~kAttrNames);
    unit->layoutKind = source.layoutKind;
    unit->weld = source.weld;
    unit->SetLayerColor(source.layer_color);
    return unit;
}

std::unique_ptr<CQB_VemoObject> new_text_folder() {
    std::unique_ptr<CQB_VemoObject> folder = new_layer();
    folder->name.Set(L"<Text Folder>");
    return folder;
}

}  // namespace

std::vector<TextUnit> text_units(const CQB_VemoObjectGroupText& text, std::uint32_t flags,
                                 bool every_glyph) {
    std::vector<TextUnit> units;
    const bool letters = every_glyph || (flags & kBreakLetters);
    const bool words = (flags & kBreakWords) != 0;
    const bool lines = (flags & kBreakLines) != 0;
    if (!letters && !words && !lines) {
        return units;
    }
    double sum = 0;
    bool open = false;
    for (int i = 0; i < text.GetGlyphCount(); ++i) {
        const CQB_VemoObjectGlyph& glyph = *text.GlyphAt(i);
        const char32_t c = glyph.glyph_id;
        // A line break ends every unit: no word or letter text spans two lines.
        const bool separator =
            !every_glyph && (is_line_break(c) || ((letters || words) && is_space(c)));
        if (separator) {
            open = false;
        } else if (letters || !open) {
            units.push_back({i, 1, sum});
            open = true;
        } else {
            ++units.back().count;
        }
        sum += glyph.advance;
    }
    return units;
}

bool break_straight(CQB_VemoObjectGroupText* text, const std::vector<TextUnit>& units,
                    bool delete_text) {
    if (text == nullptr || text->parent == nullptr || units.empty() || !only_glyphs(*text)) {
        return false;
    }
    CQB_VemoObject* parent = text->parent;
    const CQB_Matrix3x3 placement = text->transform;
    const bool vertical = text->layoutKind == CQB_VemoObjectGroupText::kVertical;
    // The unit texts copy the text's attributes while it still holds its glyphs.
    std::vector<std::unique_ptr<CQB_VemoObjectGroupText>> texts;
    for (std::size_t u = 0; u < units.size(); ++u) {
        texts.push_back(new_unit_text(*text));
    }
    std::vector<GlyphPtr> glyphs = take_glyphs(*text);
    std::unique_ptr<CQB_VemoObject> folder = new_text_folder();
    for (std::size_t u = 0; u < units.size(); ++u) {
        const TextUnit& unit = units[u];
        std::unique_ptr<CQB_VemoObjectGroupText> made = std::move(texts[u]);
        if (!made) {
            continue;
        }
        // Each unit text starts at its own origin; its matrix carries the unit's offset.
        const double dx = vertical ? 0 : unit.start;
        const double dy = vertical ? unit.start : 0;
        for (int i = unit.first; i < unit.first + unit.count; ++i) {
            GlyphPtr glyph = std::move(glyphs[static_cast<std::size_t>(i)]);
            glyph->line = 1;
            glyph->TranslateBy(-dx, -dy, kTransformKeep | 1);
            hand_glyph(*made, std::move(glyph));
        }
        made->TransformPaths(CQB_Matrix3x3{}, 0);
        made->TranslateBy(dx, dy, kTransformKeep);
        made->UpdateNameFromContent();
        folder->AdoptChild(std::move(made));
    }
    folder->TransformPaths(placement, kTransformKeep);
    parent->AdoptChild(std::move(folder));
    if (delete_text) {
        parent->RemoveChild(text, true, nullptr);
    } else {
        text->UpdateBoundsFromChildren();
    }
    return true;
}

}  // namespace tarnix::operations::detail

namespace {

using namespace tarnix::operations;
using namespace tarnix::operations::detail;

bool refuses_editing(const CQB_VemoObject& object) {
    return object.locked != 0;
}

// The parent takes the folder in place of `old`, which is deleted; the folder is deleted when
// the parent refuses.
bool replace_by_folder(CQB_VemoObject* old, std::unique_ptr<CQB_VemoObject> folder) {
    CQB_VemoObject* parent = old->parent;
    if (parent == nullptr || !parent->ReplaceChild(old, folder.get())) {
        return false;
    }
    folder.release();
    std::unique_ptr<CQB_VemoObject> gone(old);
    return true;
}

}  // namespace

bool BreakStraightText(CQB_VemoObjectGroupText* text, std::uint32_t flags) {
    if (text == nullptr || (text->layoutKind != CQB_VemoObjectGroupText::kPlain &&
                            text->layoutKind != CQB_VemoObjectGroupText::kVertical)) {
        return false;
    }
    return break_straight(text, text_units(*text, flags, false), true);
}

bool BreakPathText(CQB_VemoObjectGroupText* text, std::uint32_t flags) {
    auto* path_text = dynamic_cast<CQB_VemoObjectGroupTextPath*>(text);
    if (path_text == nullptr || (flags & kBreakLines) || path_text->parent == nullptr ||
        path_text->parent->kind != kKindTextOnPath || path_text->parent->parent == nullptr) {
        return false;
    }
    auto* pair = dynamic_cast<CQB_VemoObjectGroupPath*>(path_text->parent);
    const std::vector<TextUnit> units = text_units(*path_text, flags, false);
    if (pair == nullptr || units.empty()) {
        return false;
    }
    const double start = path_text->GetStartLength();
    const int count = path_text->GetGlyphCount();
    std::unique_ptr<CQB_VemoObject> folder = new_text_folder();
    for (const TextUnit& unit : units) {
        std::unique_ptr<CQB_VemoObject> copy = pair->Duplicate(kCopyGeometry, 0xFFFF);
        auto* copy_text = copy ? dynamic_cast<CQB_VemoObjectGroupTextPath*>(
                                     AsText(FirstChildOfKind(*copy, kKindText)))
                               : nullptr;
        if (copy_text == nullptr || copy_text->GetGlyphCount() != count) {
            continue;
        }
        // Only the unit's glyphs stay, started on the guide where the unit started.
        auto& glyphs = copy_text->children;
        glyphs.erase(glyphs.begin() + unit.first + unit.count, glyphs.end());
        glyphs.erase(glyphs.begin(), glyphs.begin() + unit.first);
        copy_text->SetCaret(copy_text->GetGlyphCount());
        copy->transform = CQB_Matrix3x3{};
        copy_text->SetStartLength(start + kInternalUnitsPerInch * unit.start);
        copy_text->Relayout();
        copy_text->UpdateNameFromContent();
        folder->AdoptChild(std::move(copy));
    }
    if (folder->children.empty()) {
        return false;
    }
    return replace_by_folder(pair, std::move(folder));
}

bool BreakArchedText(CQB_VemoObjectGroupText* text, std::uint32_t flags) {
    auto* arch = dynamic_cast<CQB_VemoObjectGroupTextArch*>(text);
    if (arch == nullptr || (flags & kBreakLines) || arch->parent == nullptr) {
        return false;
    }
    const std::vector<TextUnit> units = text_units(*arch, flags, false);
    if (units.empty() || !only_glyphs(*arch)) {
        return false;
    }
    const CQB_Matrix3x3 placement = arch->transform;
    std::vector<std::unique_ptr<CQB_VemoObjectGroupText>> texts;
    for (std::size_t u = 0; u < units.size(); ++u) {
        texts.push_back(new_unit_text(*arch));
    }
    std::vector<std::unique_ptr<CQB_VemoObjectGlyph>> glyphs = take_glyphs(*arch);
    std::unique_ptr<CQB_VemoObject> folder = new_text_folder();
    for (std::size_t u = 0; u < units.size(); ++u) {
        const TextUnit& unit = units[u];
        std::unique_ptr<CQB_VemoObjectGroupText> made = std::move(texts[u]);
        auto* made_arch = dynamic_cast<CQB_VemoObjectGroupTextArch*>(made.get());
        if (made_arch == nullptr) {
            continue;
        }
        // The unit's first glyph keeps its turn on the arc; the rest of the unit follows it.
        const double turn = glyphs[static_cast<std::size_t>(unit.first)]->TurnAngle();
        for (int i = unit.first; i < unit.first + unit.count; ++i) {
            glyphs[static_cast<std::size_t>(i)]->line = 1;
            hand_glyph(*made_arch, std::move(glyphs[static_cast<std::size_t>(i)]));
        }
        made_arch->LayoutArc();
        const double change = turn - made_arch->GlyphAt(0)->TurnAngle();
        // Over the top a larger arc angle turns the glyphs back; along the bottom forward.
        const double angle = made_arch->archKind == CQB_VemoObjectGroupTextArch::kLowerArc
                                 ? made_arch->archAngle + change
                                 : made_arch->archAngle - change;
        made_arch->SetArchAngle(angle, true);
        made_arch->UpdateNameFromContent();
        folder->AdoptChild(std::move(made));
    }
    folder->TransformPaths(placement, kTransformKeep);
    return replace_by_folder(arch, std::move(folder));
}

bool BreakTexts(const std::vector<CQB_VemoObject*>& objects, std::uint32_t flags) {
    for (CQB_VemoObject* object : objects) {
        if (object == nullptr || refuses_editing(*object)) {
            continue;
        }
        CQB_VemoObjectGroupText* text = object->kind == kKindTextOnPath
                                            ? AsText(FirstChildOfKind(*object, kKindText))
                                            : AsText(object);
        if (text == nullptr || refuses_editing(*text)) {
            continue;
        }
        switch (text->layoutKind) {
            case CQB_VemoObjectGroupText::kPlain:
            case CQB_VemoObjectGroupText::kVertical:
                BreakStraightText(text, flags);
                break;
            case CQB_VemoObjectGroupText::kOnPath:
                BreakPathText(text, flags);
                break;
            case CQB_VemoObjectGroupText::kArch:
                BreakArchedText(text, flags);
                break;
            default:
                break;
        }
    }
    return true;
}
