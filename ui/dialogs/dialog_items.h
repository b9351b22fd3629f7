// What the tool dialogs share: binding their controls to items, their opening, their units.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>

#include "document/doc/document.h"
#include "framework/controls/control.h"
#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"

namespace tarnix::ui {

struct DialogItem {
    CQB_Control& control;
    int item;
};

// Attaches each control to its item of the dialog's window; every one is tried, so a missing
// item leaves the others bound. Answers whether all attached.
inline bool attach_items(CQB_Dialog& dialog, int dialog_number,
                         std::initializer_list<DialogItem> items) {
    bool bound = true;
    for (const DialogItem& entry : items) {
        bound =
            entry.control.AttachToDialogItem(entry.item, dialog.GetHwnd(), dialog_number) && bound;
    }
    return bound;
}

// A list of fixed-height rows scrolled by whole rows: the rows that fit wholly (a partly shown
// one not counted) taken from the number of items; never negative.
inline int whole_rows_scroll_range(int list_height, int row, std::size_t items) {
    const int height = std::max(0, list_height);
    const int rows = row > 0 ? height / row - (height % row != 0 ? 1 : 0) : 0;
    const long long range = static_cast<long long>(std::min<std::size_t>(items, 1 << 30)) - rows;
    return range > 0 ? static_cast<int>(range) : 0;
}

// The opening the tool dialogs share: bind, set up, then load the controls.
inline bool init_dialog_controls(CQB_Dialog& dialog) {
    dialog.BindControls();
    dialog.InitControls();
    dialog.LoadValues();
    return true;
}

// The measure boxes' unit for a document unit, with the factor from inches to it; any other value
// shows inches and leaves `factor` as it was.
inline int measure_unit_of(int document_unit, double& factor) {
    switch (document_unit) {
        case CQB_VemoDocument::kInches:
            factor = 1.0;
            return CQB_ControlEditBoxMeasure::kInch;
        case CQB_VemoDocument::kMillimetres:
            factor = 25.4;
            return CQB_ControlEditBoxMeasure::kMillimetre;
        case CQB_VemoDocument::kCentimetres:
            factor = 2.54;
            return CQB_ControlEditBoxMeasure::kCentimetre;
        default:
            return CQB_ControlEditBoxMeasure::kInch;
    }
}

}  // namespace tarnix::ui
