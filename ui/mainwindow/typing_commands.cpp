// Typing into the canvas: a character becomes a glyph at the edited text's caret or starts a new
// text at the document's insertion point, a character at the caret is deleted, and a text's
// string is replaced by another; each is one undo step.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/appearance_style.h"
#include "document/page/page.h"
#include "document/page/selection_properties.h"
#include "document/text/font_cache.h"
#include "document/text/glyph.h"
#include "document/text/glyph_outline.h"
#include "document/text/text_object.h"
#include "document/undo/undo_action_vemo.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/command_steps.h"
#include "ui/mainwindow/workspace_ui.h"

namespace {

using tarnix::ui::current_page;

// "Add text" and "Delete text".
constexpr unsigned kAddTextString = 757;
constexpr unsigned kDeleteTextString = 746;
// DeleteAtCaret's modes.
constexpr int kDeleteBefore = 1;
constexpr int kDeleteAfter = 2;

int layout_of_tool(int tool_id) {
    switch (tool_id) {
        case 3:
            return CQB_VemoObjectGlyph::kLayoutVertical;
        case 4:
            return CQB_VemoObjectGlyph::kLayoutPath;
        case 29:
            return CQB_VemoObjectGlyph::kLayoutArch;
        default:
            return CQB_VemoObjectGlyph::kLayoutPlain;
    }
}

// The current font, or the first installed one until a font is chosen.
CQB_VemoFont* typing_font() {
    CQB_VemoFont& current = CurrentGlyphAttributes().font;
    if (current.kind != CQB_VemoFont::kKindNone) {
        return &current;
    }
    if (g_font_lists && !g_font_lists->availableFonts.empty()) {
        return g_font_lists->availableFonts.front().get();
    }
    return nullptr;
}

// A glyph of the character in the current attributes; null when the font gives no outline.
std::unique_ptr<CQB_VemoObjectGlyph> make_glyph(char32_t character, int tool_id,
                                                CQB_VemoFont& font) {
    const CQB_VemoGlyphAttributes& current = CurrentGlyphAttributes();
    auto glyph = std::make_unique<CQB_VemoObjectGlyph>();
    CQB_VemoGlyphRequest request;
    request.character = character;
    request.font = &font;
    request.size = current.size;
    request.layoutKind = layout_of_tool(tool_id);
    request.widthFactor = current.widthFactor;
    request.tracking = current.tracking;
    request.baselineOffset = current.baselineOffset;
    request.rotation = current.rotation;
    request.skew = current.skew;
    request.rotateType = static_cast<std::uint32_t>(current.rotateType);
    request.sizeMode = static_cast<std::uint32_t>(current.sizeMode);
    if (!glyph->LoadOutline(request)) {
        return nullptr;
    }
    glyph->SetFontSize(current.size, false, 0);
    return glyph;
}

// Where the common start and end of two strings meet: the middle of `old_text` from `prefix` to
// its length less `suffix` becomes the middle of `new_text`.
void common_ends(const std::wstring& old_text, const std::wstring& new_text, std::size_t* prefix,
                 std::size_t* suffix) {
    const std::size_t shorter = std::min(old_text.size(), new_text.size());
    std::size_t p = 0;
    while (p < shorter && old_text[p] == new_text[p]) {
        ++p;
    }
    std::size_t s = 0;
    while (s < shorter - p &&
           old_text[old_text.size() - 1 - s] == new_text[new_text.size() - 1 - s]) {
        ++s;
    }
    *prefix = p;
    *suffix = s;
}

// A text made by typing takes the fill and stroke set for new objects. A text that existed
// keeps its own: typing into it must not undo the colours the user gave it.
void give_new_text_default_appearance(CQB_VemoPage& page) {
    if (CQB_VemoObject* text = page.selection.GetSingleText()) {
        const CQB_VemoAppearanceStyle& style = GetGlobalAppearanceStyle();
        style.ApplyFillTo(*text);
        style.ApplyStrokeTo(*text);
    }
}

}  // namespace

bool CQB_VemoWorkspaceUI::insert_typed_glyph(std::uint32_t character, int tool_id,
                                             CQB_UndoAction_Vemo& action) {
    CQB_VemoPage* page = current_page(*this);
    CQB_VemoFont* font = typing_font();
    if (!page || !font) {
        return false;
    }
    std::unique_ptr<CQB_VemoObjectGlyph> glyph =
        make_glyph(static_cast<char32_t>(character), tool_id, *font);
    if (!glyph) {
        return false;
    }
    AddDocumentFont(&glyph->font);
    const bool new_text = page->selection.GetSingleText() == nullptr;
    if (!page->AddObject(glyph.get(), CQB_VemoPage::kAddLayerColor, &action)) {
        return false;
    }
    glyph.release();
    if (new_text) {
        give_new_text_default_appearance(*page);
    }
    if (CQB_VemoControlMatUI* canvas = GetCanvas()) {
        canvas->BeginTextEditing();
    }
    return true;
}

bool CQB_VemoWorkspaceUI::insert_typed_run(std::wstring_view characters, int tool_id,
                                           CQB_UndoAction_Vemo& action) {
    CQB_VemoPage* page = current_page(*this);
    CQB_VemoFont* font = typing_font();
    if (!page || !font) {
        return false;
    }
    std::vector<std::unique_ptr<CQB_VemoObjectGlyph>> glyphs;
    glyphs.reserve(characters.size());
    for (wchar_t c : characters) {
        if (std::unique_ptr<CQB_VemoObjectGlyph> glyph =
                make_glyph(static_cast<char32_t>(c), tool_id, *font)) {
            AddDocumentFont(&glyph->font);
            glyphs.push_back(std::move(glyph));
        }
    }
    const bool new_text = page->selection.GetSingleText() == nullptr;
    if (page->AddGlyphs(std::move(glyphs), CQB_VemoPage::kAddLayerColor, &action) == 0) {
        return false;
    }
    if (new_text) {
        give_new_text_default_appearance(*page);
    }
    if (CQB_VemoControlMatUI* canvas = GetCanvas()) {
        canvas->BeginTextEditing();
    }
    return true;
}

void CQB_VemoWorkspaceUI::place_text_insertion_point() {
    CQB_VemoDocument* document = GetCurrentDocument();
    double x = 0;
    double y = 0;
    document->GetTextInsertionPoint(&x, &y);
    // A first line whose top would stand above the mat moves down by the whole inches of the
    // size.
    const int whole = static_cast<int>(CurrentGlyphAttributes().size);
    if (y < whole) {
        y += whole;
        document->SetTextInsertionPoint(x, y);
    }
    // Typing where the user cannot see it would look like nothing happened.
    CQB_VemoControlMatUI* canvas = GetCanvas();
    if (canvas && canvas->clientWidth > 0 && canvas->clientHeight > 0 &&
        !canvas->IsPointVisible(x, y)) {
        canvas->GetVisibleQuarterPoint(&x, &y);
        document->SetTextInsertionPoint(x, y);
    }
}

bool CQB_VemoWorkspaceUI::AddGlyph(std::uint32_t character, int tool_id) {
    CQB_VemoPage* page = current_page(*this);
    if (!page) {
        return false;
    }
    if (!page->selection.GetSingleText()) {
        place_text_insertion_point();
    }
    RecordUndoStep(CQB_WString(kAddTextString), 0, [&](CQB_UndoAction_Vemo& action) {
        if (insert_typed_glyph(character, tool_id, action)) {
            // Rhinestone layouts, shadows and the like follow the new glyph.
            tarnix::document::RebuildDerivedObjects(page->selection, 0);
        }
    });
    return true;
}

bool CQB_VemoWorkspaceUI::AddGlyphOfObject(CQB_VemoObject* object) {
    auto* glyph = dynamic_cast<CQB_VemoObjectGlyph*>(object);
    CQB_VemoDocument* document = GetCurrentDocument();
    CQB_VemoPage* page = CurrentPageOf(document);
    if (!glyph || !page) {
        return true;
    }
    AddGlyph(static_cast<std::uint32_t>(glyph->glyph_id), document->tool_data.tool_kind);
    OnSelectionChanged(&page->selection, 0);
    return true;
}

bool CQB_VemoWorkspaceUI::DeleteTextGlyph(bool before_cursor) {
    CQB_VemoPage* page = current_page(*this);
    if (!page) {
        return false;
    }
    RecordUndoStep(CQB_WString(kDeleteTextString), 0, [&](CQB_UndoAction_Vemo& action) {
        if (auto* text = AsText(page->selection.GetSingleText())) {
            text->DeleteAtCaret(before_cursor ? kDeleteBefore : kDeleteAfter, &action);
        }
    });
    return true;
}

// Only the characters between the common start and end change, so "ab" read as "xbz" stays
// "xbz" and a paste over a selection replaces just those characters; the whole change is one
// step and one redraw.
bool CQB_VemoWorkspaceUI::UpdateGlyphs(const CQB_WString& new_text) {
    CQB_VemoDocument* document = GetCurrentDocument();
    CQB_VemoPage* page = CurrentPageOf(document);
    if (!page) {
        return false;
    }
    const std::wstring wanted = new_text.c_str();
    const int tool_id = document->tool_data.tool_kind;
    auto* text = AsText(page->selection.GetSingleText());
    if (!text) {
        if (wanted.empty()) {
            return true;
        }
        place_text_insertion_point();
        RecordUndoStep(CQB_WString(kAddTextString), 0, [&](CQB_UndoAction_Vemo& action) {
            insert_typed_run(wanted, tool_id, action);
            tarnix::document::RebuildDerivedObjects(page->selection, 0);
        });
        OnSelectionChanged(&page->selection, 0);
        return true;
    }
    CQB_WString held;
    text->GetString(held, 0, false);
    const std::wstring old_text = held.c_str();
    if (old_text == wanted) {
        return true;
    }
    std::size_t prefix = 0;
    std::size_t suffix = 0;
    common_ends(old_text, wanted, &prefix, &suffix);
    RecordUndoStep(CQB_WString(kAddTextString), 0, [&](CQB_UndoAction_Vemo& action) {
        const int from = static_cast<int>(prefix);
        const int to = static_cast<int>(old_text.size() - suffix);
        if (to > from) {
            text->SetSelection(from, to);
            text->DeleteAtCaret(kDeleteBefore, &action);
        }
        text->SetCaret(from);
        insert_typed_run(std::wstring_view(wanted).substr(prefix, wanted.size() - suffix - prefix),
                         tool_id, action);
        // Derived objects follow once for the whole change.
        tarnix::document::RebuildDerivedObjects(page->selection, 0);
    });
    return true;
}

bool CQB_VemoWorkspaceUI::SetSelectedTextString(const CQB_WString& text) {
    return UpdateGlyphs(text);
}
