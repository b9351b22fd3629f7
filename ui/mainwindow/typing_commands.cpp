// Typing into the canvas: a character becomes a glyph at the edited text's caret or starts a new
// text at the document's caret point, and a character at the caret is deleted; each is one step.
#include <memory>

#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "document/text/font_cache.h"
#include "document/text/glyph.h"
#include "document/text/glyph_outline.h"
#include "document/text/text_object.h"
#include "document/undo/undo_action_vemo.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/workspace_ui.h"

namespace {

// "Add text" and "Delete text".
constexpr unsigned kAddTextString = 757;
constexpr unsigned kDeleteTextString = 746;
// DeleteAtCaret's modes.
constexpr int kDeleteBefore = 1;
constexpr int kDeleteAfter = 2;

CQB_VemoPage* page_of(CQB_VemoDocument* document) {
    return document ? document->current_page : nullptr;
}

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

}  // namespace

bool CQB_VemoWorkspaceUI::AddGlyph(std::uint32_t character, int tool_id) {
    CQB_VemoDocument* document = GetCurrentDocument();
    CQB_VemoPage* page = page_of(document);
    if (!page) {
        return false;
    }
    const CQB_VemoGlyphAttributes& current = CurrentGlyphAttributes();
    if (!page->selection.GetSingleText()) {
        // A first line whose top would stand above the mat moves down by the whole inches of
        // the size.
        double x = 0;
        double y = 0;
        document->GetTextInsertionPoint(&x, &y);
        const int whole = static_cast<int>(current.size);
        if (y < whole) {
            document->SetTextInsertionPoint(x, y + whole);
        }
    }
    CQB_VemoFont* font = typing_font();
    if (!font) {
        return true;
    }
    auto glyph = std::make_unique<CQB_VemoObjectGlyph>();
    CQB_VemoGlyphRequest request;
    request.character = static_cast<char32_t>(character);
    request.font = font;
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
        return true;
    }
    glyph->SetFontSize(current.size, false, 0);
    RecordUndoStep(CQB_WString(kAddTextString), 0, [&](CQB_UndoAction_Vemo& action) {
        if (page->AddObject(glyph.get(), CQB_VemoPage::kAddLayerColor, &action)) {
            glyph.release();
            if (CQB_VemoControlMatUI* canvas = GetCanvas()) {
                canvas->BeginTextEditing();
            }
        }
    });
    return true;
}

bool CQB_VemoWorkspaceUI::DeleteTextGlyph(bool before_cursor) {
    CQB_VemoPage* page = page_of(GetCurrentDocument());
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
