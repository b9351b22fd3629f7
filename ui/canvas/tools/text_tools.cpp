// The text tools: the presses of the four tools, the glyph selection drag, the keys that type,
// delete and move the caret, copying characters, and the purge of empty texts.
#include "ui/canvas/tools/text_tools.h"

#include <algorithm>
#include <locale>
#include <memory>
#include <sstream>

#include <cairo.h>

#include "core/settings/app_settings.h"
#include "core/system/clipboard.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/path_object.h"
#include "document/objects/selection_list_sink.h"
#include "document/page/page.h"
#include "document/page/text_path_release.h"
#include "document/text/glyph.h"
#include "document/text/path_text.h"
#include "document/text/text_defaults.h"
#include "document/text/text_object.h"
#include "document/undo/undo_action_vemo.h"
#include "framework/dialogs/message_box.h"
#include "geometry/path/path_list.h"
#include "operations/hit_test.h"
#include "ui/canvas/control_mat.h"
#include "ui/canvas/drag_state.h"
#include "ui/canvas/tool_ids.h"
#include "ui/canvas/tool_table.h"
#include "ui/host/canvas_host.h"

namespace {

// "Delete text", "Text on path" and the error box of a path that takes no text.
constexpr unsigned kDeleteTextString = 746;
constexpr unsigned kTextOnPathString = 929;
constexpr unsigned kPathErrorCaption = 920;
constexpr unsigned kPathErrorText = 921;
using tarnix::ui::kToolSelection;
using tarnix::ui::kToolText;
using tarnix::ui::kToolTextArch;
using tarnix::ui::kToolTextOnPath;
using tarnix::ui::kToolTextVertical;
constexpr std::int32_t kDragGlyphs = 12;
constexpr std::int32_t kTextIdle = 1;
constexpr int kIBeamCursor = 19;
// HitTestObjectTree's flags for a text inside a layer.
constexpr std::uint32_t kLayerTextSearch = 160;
constexpr double kPathTolerance = 3;
// The page snapshot that a new text-on-path group needs for its undo.
constexpr std::uint32_t kWholePageSnapshot = 1;
constexpr std::uint32_t kOutlinesOnlyDraw = 1;
constexpr std::uint32_t kTextDraw = 35;
constexpr std::uint32_t kRenderAll = 255;
constexpr std::uint32_t kRenderPageOnly = 2;
constexpr std::uint32_t kEnterCharacter = 10;

// The text laid on the path of a text-on-path pair, or the object itself.
CQB_VemoObject* prefer_path_text(CQB_VemoObject* object) {
    if (object && object->children.size() == 2) {
        for (const auto& child : object->children) {
            auto* text = AsText(child.get());
            if (text && text->layoutKind == CQB_VemoObjectGroupText::kOnPath) {
                return text;
            }
        }
    }
    return object;
}

// The other member of the text-on-path pair holding `text`, drawn with it.
CQB_VemoObject* companion_of(const CQB_VemoObject& text) {
    CQB_VemoObject* parent = text.parent;
    if (!parent || parent->children.size() != 2 || AsText(parent)) {
        return nullptr;
    }
    for (const auto& child : parent->children) {
        if (child.get() != &text) {
            return child.get();
        }
    }
    return nullptr;
}

// The text a path object (kind 10) is linked to.
CQB_VemoObject* linked_text(CQB_VemoObject* object) {
    if (auto* path = dynamic_cast<CQB_VemoObjectPath*>(object)) {
        return path->owner_text;
    }
    return object;
}

}  // namespace

int CQB_VemoToolUI_Text::ToolForLayout(int layout) {
    switch (layout) {
        case CQB_VemoObjectGroupText::kVertical:
            return kToolTextVertical;
        case CQB_VemoObjectGroupText::kOnPath:
            return kToolTextOnPath;
        case CQB_VemoObjectGroupText::kArch:
            return kToolTextArch;
        default:
            return kToolText;
    }
}

bool CQB_VemoToolUI_Text::TypesGlyph(std::uint32_t character) {
    if (character == kEnterCharacter) {
        return true;
    }
    return character >= 32 && !(character >= 127 && character <= 159);
}

CQB_VemoPage* CQB_VemoToolUI_Text::rooted_page_at(int px, int py, double* x, double* y) const {
    CQB_VemoPage* p = page();
    if (!p || !p->GetRoot()) {
        return nullptr;
    }
    canvas->ClientToDocument(px, py, x, y);
    return p;
}

CQB_VemoObjectGroupText* CQB_VemoToolUI_Text::edited_text() const {
    CQB_VemoPage* p = page();
    return p ? AsText(p->selection.GetSingleText()) : nullptr;
}

std::uint32_t CQB_VemoToolUI_Text::draw_flags() const {
    return GetAppSettings().outlines_only ? kOutlinesOnlyDraw : kTextDraw;
}

CQB_VemoObject* CQB_VemoToolUI_Text::find_text(CQB_VemoPage& p, double x, double y) const {
    for (CQB_VemoObject* object : p.selection.objects) {
        if (object->HitOutline(x, y, CQB_VemoPathList::kHitTestWideTolerance) && AsText(object)) {
            return object;
        }
    }
    if (CQB_VemoObject* root = p.GetRoot()) {
        for (auto it = root->children.rbegin(); it != root->children.rend(); ++it) {
            CQB_VemoObject* child = it->get();
            if (!child->IsVisible() || child->locked) {
                continue;
            }
            if (child->kind == kKindLayer) {
                // The first hit decides the layer: anything but a text ends its search.
                CQB_VemoObject* found = HitTestObjectTree(x, y, child, kLayerTextSearch);
                if (AsText(found)) {
                    return found;
                }
                continue;
            }
            if (AsText(child) && child->HitBounds(x, y, 1, 1)) {
                return child;
            }
        }
    }
    for (CQB_VemoObject* object : p.selection.objects) {
        if (AsText(object) && object->HitBounds(x, y, 0, 0)) {
            return object;
        }
    }
    return nullptr;
}

void CQB_VemoToolUI_Text::enter_text(CQB_VemoObjectGroupText& text,
                                     CQB_VemoObjectGroupText* previous) {
    CQB_VemoDocument* document = canvas->workspace->GetCurrentDocument();
    const int tool = ToolForLayout(text.layoutKind);
    if (document && document->tool_data.tool_kind != tool) {
        canvas->workspace->SelectTool(tool);
    }
    if (previous && previous != &text) {
        previous->CaretUp(true);
        previous->selectionActive = 0;
    }
    if (CQB_VemoPage* p = page()) {
        p->selection.textCursorFlag = 1;
    }
}

void CQB_VemoToolUI_Text::render_node_layer() {
    CQB_VemoPage* p = page();
    canvas->matLayer.DrawOnto(nullptr, canvas->nodeLayer, nullptr);
    if (p && canvas->nodeLayer.cr) {
        cairo_save(canvas->nodeLayer.cr);
        canvas->ApplyViewTransform(canvas->nodeLayer);
        canvas->RenderPageRoot(p, canvas->nodeLayer, kRenderPageOnly);
        cairo_restore(canvas->nodeLayer.cr);
    }
}

void CQB_VemoToolUI_Text::select_all_glyphs(CQB_VemoObjectGroupText& text,
                                            CQB_VemoObjectGroupText* previous) {
    enter_text(text, previous);
    text.SelectAll();
    render_node_layer();
    canvas->drag.targetObject = &text;
    draw_target();
    canvas->drag.targetObject = nullptr;
}

bool CQB_VemoToolUI_Text::place_caret(CQB_VemoObjectGroupText& text, double x, double y) {
    if (!text.PlaceCaretAt(x * kInternalUnitsPerInch, y * kInternalUnitsPerInch)) {
        canvas->SetCaretBlinking(true);
        return false;
    }
    double line[4] = {};
    text.GetCaretLine(&line[0], &line[1], &line[2], &line[3]);
    canvas->SetTextBox(line[0], line[1], line[2], line[3]);
    render_node_layer();
    canvas->BeginDrag(x, y, kDragGlyphs, nullptr);
    canvas->drag.targetObject = &text;
    return true;
}

void CQB_VemoToolUI_Text::set_caret_point(double x, double y, bool horizontal) {
    if (CQB_VemoDocument* document = canvas->workspace->GetCurrentDocument()) {
        document->textOrigin = {x, y};
        document->SetTextInsertionPoint(x, y);
    }
    canvas->caretX = x;
    canvas->caretY = y;
    canvas->workspace->SetTextFont(&CurrentGlyphAttributes().font);
    const double s = CurrentGlyphAttributes().size;
    const double px = kInternalUnitsPerInch * x;
    const double py = kInternalUnitsPerInch * y;
    if (horizontal) {
        canvas->SetTextBox(px - kInternalUnitsPerInch / 2 * s, py,
                           px + kInternalUnitsPerInch / 2 * s, py);
    } else {
        canvas->SetTextBox(px, py, px, py - kInternalUnitsPerInch * s);
    }
    canvas->SetCaretBlinking(true);
}

bool CQB_VemoToolUI_Text::press(double x, double y, bool topmost, bool horizontal_caret) {
    CQB_VemoPage* p = page();
    if (!p || !p->GetRoot()) {
        return false;
    }
    CQB_VemoSelectionList& selection = p->selection;
    CQB_VemoObjectGroupText* previous = edited_text();
    CQB_VemoObject* found = nullptr;
    if (topmost) {
        selection.Clear();
        tarnix::document::SelectionListSink sink(selection);
        found = p->GetRoot()->FindTopmostAt(x, y, &sink, 0, 0, 0);
        if (found && !AsText(prefer_path_text(found))) {
            found = nullptr;
        }
    } else {
        found = find_text(*p, x, y);
    }
    if (auto* text = AsText(prefer_path_text(found))) {
        selection.Clear();
        selection.Add(text, false, false);
        enter_text(*text, previous);
        return place_caret(*text, x, y);
    }
    PurgeEmptyTexts();
    selection.Clear();
    canvas->RenderDocument(canvas->documentLayer, kRenderAll);
    canvas->documentLayer.DrawOnto(nullptr, canvas->screenBuffer, nullptr);
    canvas->DrawSelectionFrame(canvas->screenBuffer);
    canvas->DrawRulerMarkers(false);
    canvas->PresentScreen();
    selection.textCursorFlag = 1;
    set_caret_point(x, y, horizontal_caret);
    return false;
}

bool CQB_VemoToolUI_Text::OnButtonDown(int px, int py, std::uint32_t) {
    double x = 0;
    double y = 0;
    canvas->ClientToDocument(px, py, &x, &y);
    return press(x, y, false, false);
}

bool CQB_VemoToolUI_TextArch::OnButtonDown(int px, int py, std::uint32_t) {
    double x = 0;
    double y = 0;
    canvas->ClientToDocument(px, py, &x, &y);
    return press(x, y, true, false);
}

bool CQB_VemoToolUI_TextVert::OnButtonDown(int px, int py, std::uint32_t) {
    double x = 0;
    double y = 0;
    canvas->ClientToDocument(px, py, &x, &y);
    return press(x, y, true, true);
}

void CQB_VemoToolUI_Text::draw_target() {
    auto* target = canvas->drag.targetObject;
    CQB_DrawContext& screen = canvas->screenBuffer;
    canvas->nodeLayer.DrawOnto(nullptr, screen, nullptr);
    if (target && screen.cr) {
        cairo_save(screen.cr);
        canvas->ApplyViewTransform(screen);
        if (CQB_VemoObject* companion = companion_of(*target)) {
            companion->Draw(screen, draw_flags(), nullptr, nullptr);
        }
        target->Draw(screen, draw_flags(), nullptr, nullptr);
        cairo_restore(screen.cr);
    }
    canvas->DrawSelectionFrame(screen);
    canvas->DrawRulerMarkers(false);
    canvas->PresentScreen();
}

void CQB_VemoToolUI_Text::ExtendSelection(double x, double y) {
    auto* text = AsText(canvas->drag.targetObject);
    if (!text) {
        return;
    }
    text->ExtendSelectionTo(x * kInternalUnitsPerInch, y * kInternalUnitsPerInch);
    draw_target();
}

bool CQB_VemoToolUI_Text::OnMouseMove(int px, int py, std::uint32_t) {
    // The press saw the pointer with the cursor's hot spot added; the drag must agree.
    double x = 0;
    double y = 0;
    canvas->ClientToDocument(px + canvas->cursorOffset.x, py + canvas->cursorOffset.y, &x, &y);
    if (canvas->captureMode == kDragGlyphs) {
        ExtendSelection(x, y);
        return false;
    }
    CQB_VemoPage* p = page();
    if (!p || !p->GetRoot() || canvas->textToolState != kTextIdle) {
        return false;
    }
    // A scratch list: hovering never changes the selection.
    CQB_VemoSelectionList scratch(nullptr);
    tarnix::document::SelectionListSink sink(scratch);
    CQB_VemoObject* hit =
        p->GetRoot()->FindTopmostAt(x, y, &sink, kPathTolerance, kPathTolerance, 0);
    if (hit && AsText(prefer_path_text(hit))) {
        canvas->SetCursorKind(kIBeamCursor, false);
    } else if (!hit) {
        // Away from any text the tool shows its own cursor again.
        const tarnix::ui::ToolRow* row = tarnix::ui::find_tool_row(canvas->activeToolId);
        if (row && row->text_tool) {
            canvas->SetCursorKind(row->cursor_kind, false);
        }
    }
    return false;
}

void CQB_VemoToolUI_Text::give_attributes(CQB_VemoObjectGroupText& text) {
    if (g_pending_font_choice) {
        return;
    }
    CQB_VemoGlyphAttributes attributes;
    attributes.font.SetSystemFont();
    text.CollectAttributes(attributes);
    canvas->workspace->SetCurrentGlyphAttributes(attributes);
}

bool CQB_VemoToolUI_Text::OnButtonUp(int, int, std::uint32_t) {
    if (auto* text = AsText(canvas->drag.targetObject)) {
        draw_target();
        give_attributes(*text);
        canvas->workspace->RefreshToolOptionsForSelection();
        g_pending_font_choice = false;
        canvas->drag.targetObject = nullptr;
    }
    canvas->EndDrag(false);
    canvas->SetCaretBlinking(true);
    return true;
}

bool CQB_VemoToolUI_Text::select_all_at(int px, int py, bool path_rules) {
    double x = 0;
    double y = 0;
    CQB_VemoPage* p = rooted_page_at(px, py, &x, &y);
    if (!p) {
        return false;
    }
    CQB_VemoObjectGroupText* previous = edited_text();
    p->selection.Clear();
    tarnix::document::SelectionListSink sink(p->selection);
    CQB_VemoObject* hit = p->GetRoot()->FindTopmostAt(x, y, &sink, 0, 0, 0);
    auto* text = AsText(path_rules ? linked_text(prefer_path_text(hit)) : hit);
    if (!text) {
        return false;
    }
    select_all_glyphs(*text, previous);
    return true;
}

bool CQB_VemoToolUI_Text::OnDoubleClick(int px, int py, std::uint32_t) {
    return select_all_at(px, py, false);
}

bool CQB_VemoToolUI_Text::OnModifierKeys(std::uint32_t flags) {
    const std::uint32_t both =
        CQB_VemoControlMatUI::kControlFlag | CQB_VemoControlMatUI::kShiftFlag;
    if ((flags & both) != both || canvas->toolStack.size() >= 2) {
        return false;
    }
    canvas->BeginTemporaryArrow();
    return true;
}

bool CQB_VemoToolUI_Text::OnChar(const ::win::MSG& message) {
    const auto character = static_cast<std::uint32_t>(message.wParam);
    CQB_VemoDocument* document = canvas->workspace->GetCurrentDocument();
    // Enter and Backspace arrive as their keys; other control characters would be invisible
    // glyphs that still cut.
    if (character != 13 && character != 8 && TypesGlyph(character) && document) {
        canvas->workspace->AddGlyph(character, document->tool_data.tool_kind);
    }
    return true;
}

bool CQB_VemoToolUI_Text::OnEnterKey() {
    canvas->workspace->AddGlyph(kEnterCharacter, kToolText);
    return true;
}

bool CQB_VemoToolUI_Text::OnEscapeKey() {
    canvas->workspace->SelectTool(kToolSelection);
    return true;
}

bool CQB_VemoToolUI_Text::delete_character(bool before_caret) {
    CQB_VemoPage* p = page();
    if (!p || !p->selection.AllTextual()) {
        return true;
    }
    canvas->workspace->DeleteTextGlyph(before_caret);
    if (CQB_VemoDocument* document = canvas->workspace->GetCurrentDocument()) {
        canvas->caretX = document->textCaret.x;
        canvas->caretY = document->textCaret.y;
    }
    canvas->UpdateTextBox();
    canvas->workspace->RedrawCanvas(0);
    canvas->workspace->RefreshLayersPanel(false);
    return true;
}

bool CQB_VemoToolUI_Text::OnDeleteKey() {
    return delete_character(false);
}

bool CQB_VemoToolUI_Text::OnBackspaceKey() {
    return delete_character(true);
}

bool CQB_VemoToolUI_Text::MoveCaret(int direction) {
    CQB_VemoObjectGroupText* text = edited_text();
    if (!text) {
        return true;
    }
    switch (direction) {
        case 0:
            text->MoveCaret(-1);
            break;
        case 1:
            text->MoveCaret(1);
            break;
        case 2:
            text->CaretUp(false);
            break;
        default:
            text->CaretDown(false);
            break;
    }
    canvas->UpdateTextBox();
    give_attributes(*text);
    return true;
}

bool CQB_VemoToolUI_Text::OnCopy() {
    CQB_VemoPage* p = page();
    CQB_VemoObjectGroupText* text = edited_text();
    if (!p || !text || !p->selection.AllTextual()) {
        return false;
    }
    CQB_WString selected;
    text->GetSelectedString(selected);
    if (CQB_Clipboard* clipboard = canvas->workspace->GetClipboard()) {
        clipboard->SetText(selected.c_str(), canvas->workspace->GetWindowHandle());
    }
    return true;
}

void CQB_VemoToolUI_Text::Finish() {
    CQB_VemoPage* p = page();
    if (!p || !p->selection.textCursorFlag) {
        return;
    }
    canvas->SetCaretBlinking(false);
    CQB_VemoSelectionList& selection = p->selection;
    if (selection.AllTextual() || selection.AllTextOnPath()) {
        canvas->workspace->RecordUndoStep(
            CQB_WString(kDeleteTextString), 0,
            [&](CQB_UndoAction_Vemo& action) {
                // A text on a path left empty gives its path back.
                const std::vector<CQB_VemoObject*> pairs =
                    selection.AllTextOnPath() ? selection.objects : std::vector<CQB_VemoObject*>{};
                selection.RemoveEmptyTexts(p, &action);
                for (CQB_VemoObject* pair : pairs) {
                    tarnix::document::ReleaseEmptyTextPath(*p, pair, &action);
                }
            });
    }
    selection.EndTextEditing();
}

void CQB_VemoToolUI_Text::PurgeEmptyTexts() {
    CQB_VemoPage* p = page();
    if (!p || !p->GetRoot()) {
        return;
    }
    canvas->workspace->RecordUndoStep(
        CQB_WString(kDeleteTextString), 0, [&](CQB_UndoAction_Vemo& action) {
            const std::vector<CQB_VemoObject*> tops = p->GetRoot()->ChildPointers();
            for (CQB_VemoObject* top : tops) {
                p->RemoveEmptyContainers(top, CQB_VemoPage::kEmptyTexts, &action);
            }
        });
}

bool CQB_VemoToolUI_TextPath::OnButtonDown(int px, int py, std::uint32_t) {
    // The text edited before the press, read before the search adds to the selection.
    CQB_VemoObjectGroupText* previous = edited_text();
    double x = 0;
    double y = 0;
    CQB_VemoPage* p = rooted_page_at(px, py, &x, &y);
    if (!p) {
        return false;
    }
    tarnix::document::SelectionListSink sink(p->selection);
    CQB_VemoObject* hit =
        p->GetRoot()->FindTopmostAt(x, y, &sink, kPathTolerance, kPathTolerance, 0);
    if (!hit) {
        ShowErrorBoxRes(canvas->workspace->GetWindowHandle(), kPathErrorCaption, kPathErrorText);
        return false;
    }
    CQB_VemoObject* target = linked_text(prefer_path_text(hit));
    auto* text = AsText(target);
    // The pair, or the pair of an edited text left, becomes the only selected object.
    if (text && target != hit && (hit->children.size() == 2 || (previous && previous != text))) {
        p->selection.Clear();
        p->selection.Add(hit->children.size() == 2 ? hit : text, false, false);
    }
    if (text) {
        enter_text(*text, previous);
        return place_caret(*text, x, y);
    }
    AttachText(*hit, x, y);
    return false;
}

bool CQB_VemoToolUI_TextPath::AttachText(CQB_VemoObject& hit, double x, double y) {
    CQB_VemoPage* p = page();
    const CQB_VemoPathList* outline = hit.GetEffectivePathList(kEffectiveAll);
    if (!p || !outline || outline->subPaths.size() != 1 || !hit.parent) {
        ShowErrorBoxRes(canvas->workspace->GetWindowHandle(), kPathErrorCaption, kPathErrorText);
        return false;
    }
    CQB_VemoDocument* document = canvas->workspace->GetCurrentDocument();
    const double size = CurrentGlyphAttributes().size;
    return canvas->workspace->RecordUndoStep(
        CQB_WString(kTextOnPathString), kWholePageSnapshot, [&](CQB_UndoAction_Vemo&) {
            if (!hit.RebuildAttachedPath(false)) {
                return;
            }
            auto* guide = dynamic_cast<CQB_VemoObjectPath*>(hit.path_object.get());
            if (!guide) {
                return;
            }
            double length = 0;
            if (!guide->ProjectPoint(x, y, &length)) {
                length = 0;
            }
            guide->start_offset = length;
            CQB_Point<double> at;
            CQB_Point<double> direction;
            if (!guide->PointAtDistance(length, &at, &direction)) {
                at = {x * kInternalUnitsPerInch, y * kInternalUnitsPerInch};
            }
            if (document) {
                document->textOrigin = {at.x / kInternalUnitsPerInch, at.y / kInternalUnitsPerInch};
                document->SetTextInsertionPoint(at.x / kInternalUnitsPerInch,
                                                at.y / kInternalUnitsPerInch);
            }
            canvas->caretX = at.x / kInternalUnitsPerInch;
            canvas->caretY = at.y / kInternalUnitsPerInch;
            canvas->SetTextBox(at.x, at.y, at.x, at.y - kInternalUnitsPerInch * size);
            canvas->SetCaretBlinking(true);
            p->selection.Clear();
            auto text = std::make_unique<CQB_VemoObjectGroupTextPath>();
            text->SetGuide(guide);
            text->emptyCaretX1 = text->emptyCaretX2 = at.x;
            text->emptyCaretY1 = at.y;
            text->emptyCaretY2 = at.y - kInternalUnitsPerInch * size;
            std::unique_ptr<CQB_VemoObject> path = hit.parent->TakeChild(&hit);
            auto group = std::make_unique<CQB_VemoObjectGroupPath>();
            group->perm_group = 1;
            group->AdoptChild(std::move(text));
            group->AdoptChild(std::move(path));
            group->SetLayerColor(hit.layer_color);
            group->name.Set(L"<Text Path>");
            CQB_VemoObject* made = group.get();
            if (p->AddObject(group.get(), 0, nullptr)) {
                group.release();
                p->selection.Add(made, false, false);
                p->selection.textCursorFlag = 1;
            }
        });
}

bool CQB_VemoToolUI_TextPath::OnDoubleClick(int px, int py, std::uint32_t) {
    return select_all_at(px, py, true);
}

namespace tarnix::ui {

bool is_text_tool_id(int tool_id) {
    const ToolRow* row = find_tool_row(tool_id);
    return row && row->text_tool;
}

namespace {

int count_texts(const CQB_VemoObject& object) {
    int count = 0;
    for (const auto& child : object.children) {
        count += child->kind == kKindText ? 1 : count_texts(*child);
    }
    return count;
}

}  // namespace

std::string text_report(CQB_VemoControlMatUI& canvas) {
    CQB_VemoDocument* document = canvas.workspace->GetCurrentDocument();
    CQB_VemoPage* p = CurrentPageOf(document);
    if (!p || !p->GetRoot()) {
        return "text: no page";
    }
    std::ostringstream out;
    out.imbue(std::locale::classic());
    if (auto* text = AsText(p->selection.GetSingleText())) {
        CQB_WString string;
        text->GetString(string, 1000, false);
        out << "text \"" << string.ToUtf8StdString() << "\" layout " << text->layoutKind << ", "
            << text->GetGlyphCount() << " glyphs, caret " << text->selectionCaret;
    } else {
        out << "text: none, caret point " << document->textCaret.x << "," << document->textCaret.y;
    }
    out << "; texts " << count_texts(*p->GetRoot());
    return out.str();
}

}  // namespace tarnix::ui
