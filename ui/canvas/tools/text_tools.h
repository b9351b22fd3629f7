// The text tools: straight, vertical, on-a-path and arched text. A click on empty mat sets the
// caret point, typing goes through the main window's AddGlyph with the tool's layout, a click on a
// text places the caret in it, a drag selects glyphs and a double click all of them. The text
// objects own their string, caret and layout; these tools route input to them.
#pragma once

#include <cstdint>
#include <string>

#include "ui/canvas/tool_ui.h"

class CQB_VemoObject;
class CQB_VemoObjectGroupText;
class CQB_VemoPage;

class CQB_VemoToolUI_Text : public CQB_VemoToolUI {
public:
    using CQB_VemoToolUI::CQB_VemoToolUI;

    // Leaving the tool ends text editing and deletes the selected texts left empty.
    void Finish() override;
    bool OnButtonDown(int x, int y, std::uint32_t keys) override;
    bool OnButtonUp(int x, int y, std::uint32_t keys) override;
    bool OnMouseMove(int x, int y, std::uint32_t keys) override;
    bool OnDoubleClick(int x, int y, std::uint32_t keys) override;
    // Ctrl with Shift (or Alt) lends the selection tool while no tool is lent.
    bool OnModifierKeys(std::uint32_t flags) override;
    bool OnChar(const ::win::MSG& message) override;
    bool OnEnterKey() override;
    bool OnEscapeKey() override;
    bool OnDeleteKey() override;
    bool OnBackspaceKey() override;
    bool OnLeftKey() override { return MoveCaret(0); }
    bool OnRightKey() override { return MoveCaret(1); }
    bool OnUpKey() override { return MoveCaret(2); }
    bool OnDownKey() override { return MoveCaret(3); }
    // The selected characters go to the clipboard as text, and no objects do.
    bool OnCopy() override;

    // Every empty text of the page deleted as one "Delete text" step.
    virtual void PurgeEmptyTexts();
    // One step of the glyph selection drag, the pointer at (x, y) inches.
    void ExtendSelection(double x, double y);

    // The tool of a text's layout kind (2, 3, 4 or 29).
    static int ToolForLayout(int layout);
    // Characters that become glyphs: none of the control characters but the line break.
    static bool TypesGlyph(std::uint32_t character);

protected:
    // The page when it has an object tree, else null; with one, the pointer (client pixels) in
    // inches too.
    CQB_VemoPage* rooted_page_at(int px, int py, double* x, double* y) const;
    // The text edited now: the selection's single text.
    CQB_VemoObjectGroupText* edited_text() const;
    // The press of the straight, arched and vertical tools at (x, y) inches; `topmost` searches
    // as the arched and vertical tools do, `horizontal_caret` draws the vertical tool's caret.
    bool press(double x, double y, bool topmost, bool horizontal_caret);
    // The text under the pointer by the straight tool's search order.
    CQB_VemoObject* find_text(CQB_VemoPage& page, double x, double y) const;
    // Entering a text: the tool of its layout becomes active and `previous`, the text edited
    // before, lets go.
    void enter_text(CQB_VemoObjectGroupText& text, CQB_VemoObjectGroupText* previous);
    // The page without the edited text's feedback, kept for the drag steps.
    void render_node_layer();
    void select_all_glyphs(CQB_VemoObjectGroupText& text, CQB_VemoObjectGroupText* previous);
    // The double click at a client point; `path_rules` takes the text of a text-on-path pair
    // or of a path object linked to a text, as the text-on-path tool does.
    bool select_all_at(int px, int py, bool path_rules);
    // The caret into `text` at the pointer and the glyph selection drag begun; false when no
    // glyph lies under the pointer (the caret then only blinks).
    bool place_caret(CQB_VemoObjectGroupText& text, double x, double y);
    // The caret point on empty mat; the caret box vertical, or horizontal for vertical text.
    void set_caret_point(double x, double y, bool horizontal);
    // The screen from the node layer with the dragged text over it.
    void draw_target();
    void give_attributes(CQB_VemoObjectGroupText& text);
    bool delete_character(bool before_caret);
    // 0 left, 1 right, 2 up, 3 down.
    bool MoveCaret(int direction);
    std::uint32_t draw_flags() const;
};

class CQB_VemoToolUI_TextVert : public CQB_VemoToolUI_Text {
public:
    using CQB_VemoToolUI_Text::CQB_VemoToolUI_Text;
    bool OnButtonDown(int x, int y, std::uint32_t keys) override;
};

class CQB_VemoToolUI_TextArch : public CQB_VemoToolUI_Text {
public:
    using CQB_VemoToolUI_Text::CQB_VemoToolUI_Text;
    bool OnButtonDown(int x, int y, std::uint32_t keys) override;
};

class CQB_VemoToolUI_TextPath : public CQB_VemoToolUI_Text {
public:
    using CQB_VemoToolUI_Text::CQB_VemoToolUI_Text;
    // A press on a text edits it; on a single open path it lays a new empty text along it.
    bool OnButtonDown(int x, int y, std::uint32_t keys) override;
    bool OnDoubleClick(int x, int y, std::uint32_t keys) override;

    // The "<Text Path>" group of a new empty text along `path` (the object clicked at (x, y)
    // inches) as the step "Text on path"; false with the error box for a path of other than
    // one outline.
    bool AttachText(CQB_VemoObject& path, double x, double y);
};

namespace tarnix::ui {
// 2 straight, 3 vertical, 4 on a path, 29 arched.
bool is_text_tool_id(int tool_id);
// The edited text as `text "STRING" layout L, N glyphs, caret C`, or `text: none, caret point
// X,Y` (inches); the page's text count follows either.
std::string text_report(CQB_VemoControlMatUI& canvas);
}  // namespace tarnix::ui
