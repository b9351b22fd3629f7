// The main window's answer to a change of the page's selection: empty texts purged as one
// undoable step, the selected texts' attributes made current, panels and menus refreshed.
#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/text/text_object.h"
#include "document/undo/undo_action_vemo.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace {

constexpr unsigned kDeleteTextString = 746;

// The texts of the selection: text objects, and the text of a text laid on a path.
void collect_text_attributes(const CQB_VemoSelectionList& selection,
                             CQB_VemoGlyphAttributes& attributes) {
    auto add = [&](CQB_VemoObject* object) {
        if (auto* text = dynamic_cast<CQB_VemoObjectGroupText*>(object)) {
            for (int i = 0; i < text->GetGlyphCount(); ++i) {
                attributes.AddGlyph(text->GlyphAt(i));
            }
        }
    };
    for (CQB_VemoObject* member : selection.objects) {
        add(member);
        if (member->kind != kKindText) {
            for (const auto& child : member->children) {
                add(child.get());
            }
        }
    }
    attributes.ComputeCommon();
}

}  // namespace

void CQB_VemoWorkspaceDialog::hide_text_entry() {
    if (GetAppSettings().auto_prop_tabs && side_bar_entry_ == kTextEntry) {
        side_bar_entry_ = 0;
        prop_side_bar_.Repaint();
    }
}

void CQB_VemoWorkspaceDialog::update_selection_menus() {
    refresh_command_states();
    RefreshLayersPanel(false);
}

void CQB_VemoWorkspaceDialog::OnSelectionChanged(CQB_VemoSelectionList* selection, int) {
    const bool auto_tabs = GetAppSettings().auto_prop_tabs;
    if (!selection || selection->objects.empty() || selection->CountLeafObjects(nullptr) <= 0) {
        if (auto_tabs) {
            prop_side_bar_.ShowDocumentOrPosSize(true);
        }
        RefreshProperties();
        RefreshToolOptionsForSelection();
        update_selection_menus();
        return;
    }
    if (!selection->AllTextual()) {
        if (auto_tabs) {
            prop_side_bar_.ShowDocumentOrPosSize(false);
        }
        RefreshProperties();
        RefreshToolOptionsForSelection();
        hide_text_entry();
        update_selection_menus();
        return;
    }
    CQB_VemoPage* page = selection->page;
    RecordUndoStep(CQB_WString(kDeleteTextString), 0, [&](CQB_UndoAction_Vemo& action) {
        selection->RemoveEmptyTexts(page, &action);
    });
    if (selection->CountLeafObjects(nullptr) <= 0) {
        RefreshProperties();
        RefreshToolOptionsForSelection();
        show_text_entry();
        refresh_command_states();
        RedrawCanvas(0);
        return;
    }
    CQB_VemoGlyphAttributes attributes;
    collect_text_attributes(*selection, attributes);
    SetCurrentGlyphAttributes(attributes);
    RefreshProperties();
    RefreshToolOptionsForSelection();
    show_text_entry();
    RefreshToolOptionsForSelection();
    update_selection_menus();
}
