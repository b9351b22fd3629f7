// The fill opacity slider dragged over 100 positions with 1,000 objects selected: held as one
// undo step against a step per position. Counters: time per position and undo actions written.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/files/program_folders.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/undo/undo_action_vemo.h"
#include "document/undo/undo_links.h"
#include "document/undo/undo_manager.h"
#include "formats/project/undo_codec.h"
#include "ui/controls/swatch_button.h"
#include "ui/panels/properties/fill_stroke_apply.h"
#include "ui/panels/properties/fill_stroke_section.h"

namespace {

constexpr int kObjects = 1000;
constexpr int kPositions = 100;

class BenchWorkspace : public CQB_VemoAppearanceWorkspace {
public:
    explicit BenchWorkspace(CQB_VemoDocument* document) : document_(document) {}
    CQB_VemoDocument* GetCurrentDocument() override { return document_; }
    std::unique_ptr<CQB_UndoAction_Vemo> BeginUndoAction(const CQB_WString& name,
                                                         std::uint32_t flags) override {
        return std::make_unique<CQB_UndoAction_Vemo>(document_, name.c_str(),
                                                     document_->GetUndoManager().GetFolder(),
                                                     static_cast<std::int32_t>(flags));
    }
    void AddUndoAction(std::unique_ptr<CQB_UndoAction_Vemo> action) override {
        ++actions;
        document_->GetUndoManager().AddAction(std::move(action));
    }
    void RedrawCanvas(std::uint32_t) override {}
    void RefreshLayersPanel(bool) override {}
    std::int64_t actions = 0;

private:
    CQB_VemoDocument* document_;
};

std::unique_ptr<CQB_VemoDocument> selected_design() {
    tarnix::formats::install_undo_codec();
    EnsureProgramTempFolder();
    auto document = std::make_unique<CQB_VemoDocument>();
    tarnix::document::set_current_document(document.get());
    auto page = std::make_unique<CQB_VemoPage>(document.get());
    for (int i = 0; i < kObjects; ++i) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        const double x = (i % 40) * 0.1;
        const double y = (i / 40) * 0.1;
        shape->path_list.AddRectangle(x, y, x + 0.05, y + 0.05);
        shape->RefreshGeometry(0);
        CQB_VemoObject* raw = shape.get();
        page->AddObject(shape.release(), 0, nullptr);
        page->selection.Add(raw, false, true);
    }
    document->current_page = page.get();
    document->pages.push_back(std::move(page));
    return document;
}

// range(0): 1 holds the drag to its release, 0 makes each position its own step.
void BM_OpacityDrag(benchmark::State& state) {
    const bool held = state.range(0) == 1;
    auto document = selected_design();
    BenchWorkspace workspace(document.get());
    CQB_VemoControlFillButton4 fill(nullptr);
    CQB_VemoControlStrokeButton4 stroke(nullptr);
    tarnix::ui::FillStrokeDisplay display(fill, stroke);
    tarnix::ui::FillStrokeEditor editor(workspace, display, fill, stroke);
    std::int64_t drags = 0;
    for (auto _ : state) {
        for (int i = 0; i < kPositions; ++i) {
            display.Shown().fill_opacity = 100 - (i + static_cast<int>(drags)) % 100;
            editor.OnFillOpacityChanged(!held || i + 1 == kPositions);
        }
        ++drags;
    }
    state.counters["s_per_position"] = benchmark::Counter(
        kPositions, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["actions_per_drag"] =
        static_cast<double>(workspace.actions) / static_cast<double>(drags ? drags : 1);
    document->GetUndoManager().PurgeFiles(true);
    tarnix::document::set_current_document(nullptr);
}
BENCHMARK(BM_OpacityDrag)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
