// The Path menu's commands, Break Apart and Merge: each hands the selection to a shape operation
// or a path edit, as one undoable step with the whole page kept before and after.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/split_clusters.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/page/selection_transforms.h"
#include "document/undo/undo_action_vemo.h"
#include "framework/dialogs/message_box.h"
#include "geometry/path/open_at_node.h"
#include "geometry/path/sub_path.h"
#include "operations/boolean_operations.h"
#include "operations/break_apart.h"
#include "operations/convert_to_path.h"
#include "operations/merge.h"
#include "operations/operation_result.h"
#include "operations/path_segment_join.h"
#include "operations/stroke_path.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/command_steps.h"
#include "ui/mainwindow/workspace_ui.h"

namespace {

using W = CQB_VemoWorkspaceUI;
using tarnix::ui::current_page;
using tarnix::ui::end_tool_edit;
using tarnix::operations::OperationResult;
using BooleanRun = OperationResult (CQB_VemoObjectUtilsBoolOp::*)(std::uint32_t);

constexpr unsigned kSplitTwoPointsString = 483;
constexpr unsigned kSplitRefusedString = 484;
constexpr unsigned kBreakApartString = 584;
constexpr unsigned kMergeString = 585;
constexpr unsigned kUnionString = 590;
constexpr unsigned kIntersectionString = 591;
constexpr unsigned kExcludeString = 592;
constexpr unsigned kFrontMinusBackString = 593;
constexpr unsigned kBackMinusFrontString = 594;
constexpr unsigned kReversePathString = 595;
constexpr unsigned kSplitPathString = 596;
constexpr unsigned kClosePathString = 597;
constexpr unsigned kObjectToPathString = 750;
constexpr unsigned kTextToPathString = 756;
constexpr unsigned kJoinPathsString = 880;
constexpr unsigned kStrokeToPathString = 9260;
constexpr unsigned kOpenPathString = 9261;

// Placed without an undo step of their own (the command's step holds them) and without a
// redraw each.
constexpr std::uint32_t kPlaceQuietly = 0x80 | 0x400;

// The common frame of the shape operations: the selection offered as sources, then cleared,
// and `run` makes the change. The step stays when the change counted.
struct ShapeStep {
    bool renumber = true;
    bool promote = false;
};

void run_shape_step(W& workspace, unsigned name_id, ShapeStep how, CQB_VemoObjectUtilsBase& op,
                    const std::function<void(CQB_VemoPage&)>& run) {
    CQB_VemoPage* page = current_page(workspace);
    if (!page) {
        return;
    }
    end_tool_edit(workspace);
    CQB_VemoSelectionList& selection = page->selection;
    workspace.RecordUndoStep(
        CQB_WString(name_id), CQB_UndoAction_Vemo::kSnapshotMode, [&](CQB_UndoAction_Vemo&) {
            if (how.renumber) {
                page->RenumberObjects();
            }
            if (how.promote) {
                tarnix::document::RefreshTopLevelObjects(selection, kTransformBake);
            }
            for (CQB_VemoObject* object : selection.objects) {
                op.AddObject(object, 0);
            }
            selection.Clear();
            // Renumbering and deselecting alone make no step.
            g_change_counter = 0;
            run(*page);
        });
    workspace.OnSelectionChanged(&selection, 0);
}

// A boolean keeps its step by its result alone: the new object, selected; none (status 2 or
// 3) leaves the page and the history as they were.
void run_boolean(W& workspace, unsigned name_id, BooleanRun boolean) {
    CQB_VemoObjectUtilsBoolOp op;
    std::uint32_t mode = CQB_VemoObjectUtilsBoolOp::kPlaceResult;
    if (GetAppSettings().auto_simplify) {
        mode |= CQB_VemoObjectUtilsBoolOp::kSmooth;
    }
    run_shape_step(workspace, name_id, {}, op, [&](CQB_VemoPage& page) {
        OperationResult result = (op.*boolean)(mode);
        if (!result) {
            g_change_counter = 0;
            return;
        }
        // An unplaced result has no place in the page; the owner drops it.
        if (result.is_placed()) {
            page.selection.Add(result.get(), false, false);
            ++g_change_counter;
        }
    });
}

// Reverse and Close: a change of each selected object's own paths.
void edit_paths(W& workspace, unsigned name_id, void (CQB_VemoObject::*edit)()) {
    CQB_VemoPage* page = current_page(workspace);
    if (!page) {
        return;
    }
    end_tool_edit(workspace);
    workspace.RecordUndoStep(CQB_WString(name_id), CQB_UndoAction_Vemo::kSnapshotMode,
                             [&](CQB_UndoAction_Vemo&) {
                                 for (CQB_VemoObject* object : page->selection.objects) {
                                     (object->*edit)();
                                 }
                             });
}

// The new objects of one split, in the order they are placed.
void take_split_parts(CQB_VemoSplitResult& result,
                      std::vector<std::unique_ptr<CQB_VemoObject>>* created) {
    for (auto& piece : result.pieces) {
        created->push_back(std::move(piece));
    }
    for (auto* part : {&result.part_rest, &result.part_outer, &result.part_between}) {
        if (*part) {
            created->push_back(std::move(*part));
        }
    }
}

// What leaves the page for each split source: a text-on-path pair goes whole, once.
std::vector<CQB_VemoObject*> split_targets(const std::vector<CQB_VemoObject*>& sources) {
    std::vector<CQB_VemoObject*> targets;
    for (CQB_VemoObject* source : sources) {
        CQB_VemoObject* target =
            source->parent && source->parent->kind == kKindTextOnPath ? source->parent : source;
        if (std::find(targets.begin(), targets.end(), target) == targets.end()) {
            targets.push_back(target);
        }
    }
    return targets;
}

}  // namespace

void CQB_VemoWorkspaceUI::OnObjectToPath() {
    CQB_VemoObjectUtilsPath op;
    run_shape_step(*this, kObjectToPathString, {.renumber = false}, op, [&](CQB_VemoPage&) {
        op.ConvertSources();
        if (!op.converted.empty()) {
            ++g_change_counter;
        }
    });
}

void CQB_VemoWorkspaceUI::OnBreakApart() {
    CQB_VemoObjectUtilsBreakApart op;
    run_shape_step(*this, kBreakApartString, {.promote = true}, op,
                   [&](CQB_VemoPage&) { op.BreakAll(); });
}

void CQB_VemoWorkspaceUI::OnMerge() {
    CQB_VemoObjectUtilsMerge op;
    run_shape_step(*this, kMergeString, {}, op, [&](CQB_VemoPage& page) {
        // One source has nothing to merge with.
        if (op.sources.size() < 2) {
            return;
        }
        OperationResult merged = op.Merge(1);
        if (merged.is_placed()) {
            page.selection.Add(merged.get(), false, false);
        }
    });
}

void CQB_VemoWorkspaceUI::OnUnion() {
    run_boolean(*this, kUnionString, &CQB_VemoObjectUtilsBoolOp::Union);
}

void CQB_VemoWorkspaceUI::OnIntersection() {
    run_boolean(*this, kIntersectionString, &CQB_VemoObjectUtilsBoolOp::Intersect);
}

void CQB_VemoWorkspaceUI::OnExclude() {
    run_boolean(*this, kExcludeString, &CQB_VemoObjectUtilsBoolOp::Exclude);
}

void CQB_VemoWorkspaceUI::OnFrontMinusBack() {
    run_boolean(*this, kFrontMinusBackString, &CQB_VemoObjectUtilsBoolOp::FrontMinusBack);
}

void CQB_VemoWorkspaceUI::OnBackMinusFront() {
    run_boolean(*this, kBackMinusFrontString, &CQB_VemoObjectUtilsBoolOp::BackMinusFront);
}

void CQB_VemoWorkspaceUI::OnStrokeToPath() {
    CQB_VemoObjectUtilsStrokePath op;
    run_shape_step(*this, kStrokeToPathString, {.promote = true}, op, [&](CQB_VemoPage&) {
        const std::vector<CQB_VemoObject*> sources = op.sources;
        for (CQB_VemoObject* source : sources) {
            op.StrokeToOutline(source);
        }
    });
}

void CQB_VemoWorkspaceUI::OnJoinPaths() {
    CQB_VemoPage* page = current_page(*this);
    if (!page) {
        return;
    }
    CQB_VemoObjectUtilsPathSegmentJoin op;
    // Two selected end nodes join their own sub-paths; the node selection goes before the
    // sources are cleared with the selection.
    CQB_VemoNodeSelection picked = std::move(page->selection.nodes);
    page->selection.nodes = {};
    run_shape_step(*this, kJoinPathsString, {.promote = true}, op, [&](CQB_VemoPage&) {
        if (picked.entries.size() == 2 && op.JoinSelectedEndNodes(&picked)) {
            ++g_change_counter;
            return;
        }
        // Before the joins, which may delete the objects of the picked nodes.
        picked.ClearNodeFlags();
        op.JoinSegments();
    });
}

void CQB_VemoWorkspaceUI::OnReversePath() {
    edit_paths(*this, kReversePathString, &CQB_VemoObject::ReverseSubPaths);
}

void CQB_VemoWorkspaceUI::OnClosePath() {
    edit_paths(*this, kClosePathString, &CQB_VemoObject::CloseOpenSubPaths);
}

void CQB_VemoWorkspaceUI::OnSplitPath() {
    CQB_VemoPage* page = current_page(*this);
    if (!page) {
        return;
    }
    end_tool_edit(*this);
    if (page->selection.objects.empty()) {
        return;
    }
    // Every path is split before any changes: one refusal leaves them all as they were.
    const std::vector<CQB_VemoObject*> sources = page->selection.objects;
    std::vector<std::unique_ptr<CQB_VemoObject>> created;
    for (CQB_VemoObject* source : sources) {
        CQB_VemoSplitResult result;
        int answer = source ? tarnix::document::SplitShape(result, *source, 0) : kSplitPartTooShort;
        const std::size_t before = created.size();
        take_split_parts(result, &created);
        // A source with no path to cut would otherwise be deleted for nothing.
        if (answer == kSplitDone && created.size() == before) {
            answer = kSplitPartTooShort;
        }
        if (answer != kSplitDone) {
            ShowErrorBoxRes(
                GetWindowHandle(), kErrorCaptionString,
                answer == kSplitPartTooShort ? kSplitRefusedString : kSplitTwoPointsString);
            return;
        }
    }
    RecordUndoStep(CQB_WString(kSplitPathString), CQB_UndoAction_Vemo::kSnapshotMode,
                   [&](CQB_UndoAction_Vemo&) {
                       page->selection.Clear();
                       for (CQB_VemoObject* target : split_targets(sources)) {
                           // Takes the folders it empties with it.
                           page->DeleteObject(target, nullptr, nullptr);
                       }
                       // Each placed object is selected in turn: the last one stays so.
                       for (auto& object : created) {
                           if (AddObjectToPage(object.get(), kPlaceQuietly, 0, 0)) {
                               (void)object.release();
                           }
                       }
                       ++g_change_counter;
                   });
    OnSelectionChanged(&page->selection, 0);
}

void CQB_VemoWorkspaceUI::OnUnjoinPaths() {
    CQB_VemoPage* page = current_page(*this);
    if (!page) {
        return;
    }
    end_tool_edit(*this);
    page->RenumberObjects();
    CQB_VemoSelectionList& selection = page->selection;
    tarnix::document::RefreshTopLevelObjects(selection, kTransformBake);
    CQB_VemoObjectUtilsPathSegmentUnjoin op;
    for (CQB_VemoObject* object : selection.objects) {
        op.AddObject(object, 0);
    }
    selection.Clear();
    RedrawCanvas(0);
    RefreshLayersPanel(false);
    OnSelectionChanged(&selection, 0);
}

// Its own step: a change outside the history would come back with the next Undo's page.
void CQB_VemoWorkspaceUI::OnOpenPathAtNode() {
    CQB_VemoPage* page = current_page(*this);
    if (!page || page->selection.nodes.entries.size() != 1) {
        return;
    }
    end_tool_edit(*this);
    CQB_VemoNodeSelection& nodes = page->selection.nodes;
    if (nodes.entries.size() != 1) {
        return;
    }
    const CQB_VemoNodeSelection::Entry picked = nodes.entries.front();
    RecordUndoStep(
        CQB_WString(kOpenPathString), CQB_UndoAction_Vemo::kSnapshotMode,
        [&](CQB_UndoAction_Vemo&) {
            if (picked.sub_path && tarnix::geometry::OpenAtNode(*picked.sub_path, picked.node)) {
                picked.sub_path->RefreshBounds();
                if (picked.object) {
                    picked.object->UpdateBounds();
                }
                ++g_change_counter;
            }
            nodes.ClearNodeFlags();
        });
}

// Nothing is converted here: the step is always dropped.
void CQB_VemoWorkspaceUI::OnTextToPath() {
    CQB_VemoPage* page = current_page(*this);
    if (!page) {
        return;
    }
    RecordUndoStep(CQB_WString(kTextToPathString), CQB_UndoAction_Vemo::kSnapshotMode,
                   [&](CQB_UndoAction_Vemo&) { page->selection.Clear(); });
}
