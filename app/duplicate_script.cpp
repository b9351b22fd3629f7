// The duplicate script step.
#include "app/duplicate_script.h"

#include <cmath>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/script/script_io.h"
#include "app/script/verb.h"
#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "document/undo/undo_action_vemo.h"
#include "formats/duplicate/duplicate.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/command_steps.h"
#include "ui/mainwindow/workspace_dialog.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::app {

namespace {

// "Duplicate", the name of the step.
constexpr unsigned kDuplicateString = 796;
// Counts a person could mean; a larger one is a typing slip, not a million copies.
constexpr int kMaxDuplicateCount = 1000;

bool read_group(std::istream& line) {
    std::string word;
    return static_cast<bool>(line >> word) && word == "group";
}

bool finite_all(std::initializer_list<double> values) {
    for (const double v : values) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    return true;
}

bool count_in_range(int n) {
    return n >= -kMaxDuplicateCount && n <= kMaxDuplicateCount;
}

// Whether a result holds a copy: an empty "<duplicate>" group is none.
bool holds_copies(const DuplicateResult& made) {
    for (const auto& object : made) {
        if (object &&
            (object->name.ToUtf8StdString() != "<duplicate>" || !object->children.empty())) {
            return true;
        }
    }
    return false;
}

}  // namespace

int run_duplicate_step(CQB_VemoWorkspaceUI& workspace, std::istream& line, std::string* error) {
    std::string kind;
    line >> kind;
    CQB_VemoPage* page = tarnix::ui::current_page(workspace);
    if (!page) {
        *error = "duplicate: no design open";
        return -1;
    }
    const std::vector<CQB_VemoObject*> sources(page->selection.objects.begin(),
                                               page->selection.objects.end());
    DuplicateResult made;
    if (kind == "grid") {
        CQB_VemoDuplicateSettings grid;
        if (!(line >> grid.rows >> grid.columns >> grid.horizontal_spacing >>
              grid.vertical_spacing) ||
            !count_in_range(grid.rows) || !count_in_range(grid.columns) ||
            !finite_all({grid.horizontal_spacing, grid.vertical_spacing})) {
            *error = std::string("duplicate needs ") + kDuplicateUsage;
            return -1;
        }
        grid.group = read_group(line);
        DuplicateObjects(sources, made, grid);
    } else if (kind == "rotated") {
        CQB_VemoRotatedDuplicateSettings ring;
        std::string angle;
        if (!(line >> ring.copies >> angle >> ring.direction >> ring.horizontal_pivot >>
              ring.vertical_pivot >> ring.pivot_offset_x >> ring.pivot_offset_y) ||
            !count_in_range(ring.copies) ||
            !finite_all({ring.pivot_offset_x, ring.pivot_offset_y})) {
            *error = std::string("duplicate needs ") + kDuplicateUsage;
            return -1;
        }
        if (angle != "auto") {
            std::istringstream number(angle);
            number.imbue(std::locale::classic());
            if (!(number >> ring.angle) || !std::isfinite(ring.angle)) {
                *error = std::string("duplicate needs ") + kDuplicateUsage;
                return -1;
            }
            ring.angle_given = 1;
        }
        ring.group = read_group(line);
        DuplicateObjectsRotated(sources, made, ring);
    } else {
        *error = std::string("duplicate needs ") + kDuplicateUsage;
        return -1;
    }
    if (!holds_copies(made)) {
        return 0;
    }
    int placed = 0;
    workspace.RecordUndoStep(CQB_WString(kDuplicateString), 0, [&](CQB_UndoAction_Vemo& action) {
        page->selection.Clear();
        std::vector<CQB_VemoObject*> copies;
        for (std::unique_ptr<CQB_VemoObject>& copy : made) {
            if (page->AddObject(copy.get(), 0, &action)) {
                copies.push_back(copy.release());
                ++placed;
            }
        }
        // The copies take the sources' place.
        for (CQB_VemoObject* source : sources) {
            page->DeleteObject(source, nullptr, &action);
        }
        for (CQB_VemoObject* copy : copies) {
            page->selection.Add(copy, false, true);
        }
        workspace.OnSelectionChanged(&page->selection, 0);
    });
    return placed;
}

namespace {

void duplicate_verb(script::Step& s) {
    CQB_VemoWorkspaceUI* workspace = script::main_workspace(s.main);
    std::string error;
    const int placed = workspace ? run_duplicate_step(*workspace, s.line, &error) : -1;
    if (placed < 0) {
        std::cerr << "tarnix: " << (error.empty() ? "duplicate: no workspace" : error) << "\n";
    } else {
        std::cout << "duplicate: " << placed << " objects\n";
    }
}

const script::VerbTable kDuplicateVerbs{
    "Duplicate",
    "",
    {{"duplicate",
      "duplicate grid ROWS COLS HSPACE VSPACE [group] | duplicate rotated COPIES ANGLE|auto ...",
      duplicate_verb,
      "the Duplicate dialogs' OK on the selection; prints \"duplicate: N objects\""}}};

}  // namespace

}  // namespace tarnix::app
