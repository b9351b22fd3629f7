// What a warp dialog costs on a text of 10,000 nodes: 20 box changes with auto preview on (the
// value stored, the effect mapped and the preview group rebuilt each time), the open and Cancel
// round trip (the whole page written before, the step dropped) and the page taken before and
// after as OK does, against a project save of the same page.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/glyph_outlines.h"
#include "core/files/file_path.h"
#include "core/files/program_folders.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/containers.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/undo/undo_action_vemo.h"
#include "document/undo/undo_links.h"
#include "formats/project/plyx_v5.h"
#include "formats/project/undo_codec.h"
#include "operations/effects/point_effects.h"
#include "ui/host/edit_step.h"

namespace {

constexpr int kTextNodes = 10000;
constexpr int kBoxChanges = 20;

struct EffectDialogScene {
    std::unique_ptr<CQB_VemoDocument> document;
    CQB_VemoPage* page = nullptr;
    CQB_VemoObject* text = nullptr;
    int nodes = 0;
};

// One page holding a line of glyphs, in one group standing for the text, selected.
EffectDialogScene& effect_dialog_scene() {
    static EffectDialogScene scene = [] {
        tarnix::formats::install_undo_codec();
        EnsureProgramTempFolder();
        EffectDialogScene s;
        s.document = std::make_unique<CQB_VemoDocument>();
        tarnix::document::set_current_document(s.document.get());
        auto page = std::make_unique<CQB_VemoPage>(s.document.get());
        auto group = tarnix::operations::new_group();
        for (int i = 0; s.nodes < kTextNodes; ++i) {
            auto glyph = tarnix::bench::glyph(i, (i % 40) * 0.45 * tarnix::bench::kGlyphInch,
                                              (i / 40) * 0.6 * tarnix::bench::kGlyphInch);
            s.nodes += static_cast<int>(CountPathListNodes(glyph->path_list));
            group->AdoptChild(std::move(glyph));
        }
        group->UpdateBoundsDeep(true);
        s.text = group.get();
        page->GetRoot()->AdoptChild(std::move(group));
        s.page = page.get();
        s.document->pages.push_back(std::move(page));
        s.document->current_page = s.page;
        s.page->selection.Add(s.text, false, true);
        return s;
    }();
    return scene;
}

void BM_WaveBoxChangesWithAutoPreview(benchmark::State& state) {
    EffectDialogScene& scene = effect_dialog_scene();
    CQB_VemoFxWave wave;
    wave.SetSource(&scene.page->selection, CQB_VemoFx::kSourceFlatten);
    for (auto _ : state) {
        for (int change = 0; change < kBoxChanges; ++change) {
            wave.settings.amplitude = 0.1 + 0.05 * change;
            wave.Compute();
            std::unique_ptr<CQB_VemoObject> preview = wave.BuildPreviewGroup(0);
            benchmark::DoNotOptimize(preview.get());
        }
    }
    state.counters["nodes"] = scene.nodes;
}
BENCHMARK(BM_WaveBoxChangesWithAutoPreview)->Unit(benchmark::kMillisecond);

void BM_OpenThenCancel(benchmark::State& state) {
    EffectDialogScene& scene = effect_dialog_scene();
    for (auto _ : state) {
        std::unique_ptr<CQB_UndoAction_Vemo> step =
            tarnix::ui::make_undo_action(scene.document.get(), CQB_WString(L"FX"), 0);
        step->SnapshotPageBefore(CQB_UndoAction_Vemo::kSnapshotMode);
        benchmark::DoNotOptimize(step.get());
    }
    state.counters["nodes"] = scene.nodes;
}
BENCHMARK(BM_OpenThenCancel)->Unit(benchmark::kMillisecond);

void BM_BothSnapshots(benchmark::State& state) {
    EffectDialogScene& scene = effect_dialog_scene();
    for (auto _ : state) {
        std::unique_ptr<CQB_UndoAction_Vemo> step =
            tarnix::ui::make_undo_action(scene.document.get(), CQB_WString(L"FX"), 0);
        step->SnapshotPageBefore(CQB_UndoAction_Vemo::kSnapshotMode);
        step->SnapshotPageAfter(CQB_UndoAction_Vemo::kSnapshotMode);
        benchmark::DoNotOptimize(step.get());
    }
}
BENCHMARK(BM_BothSnapshots)->Unit(benchmark::kMillisecond);

void BM_ProjectSaveOfThePage(benchmark::State& state) {
    EffectDialogScene& scene = effect_dialog_scene();
    const std::wstring folder = MakePrivateRunFolder(L"effect_dialog_bench");
    const CQB_FilePath path(folder + L"/page.plyx");
    for (auto _ : state) {
        CQB_VemoPlyxV5 version;
        benchmark::DoNotOptimize(version.Save(path, scene.document.get(), kPlyxSaveNoPreview));
    }
}
BENCHMARK(BM_ProjectSaveOfThePage)->Unit(benchmark::kMillisecond);

}  // namespace
