// The Layers list on a page of 50 open layers of 200 objects each: rebuilding the rows, one scroll
// step (rows rebuilt and the visible ones painted with their thumbnails), and the first paint
// with every visible thumbnail drawn afresh. A plain walk of the same tree is the reference.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "core/text/wstring.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "ui/panels/properties/layers_control.h"

namespace {

constexpr int kLayers = 50;
constexpr int kPerLayer = 200;

class PageHost : public CQB_VemoLayersListHost {
public:
    CQB_VemoPage* GetListPage() override { return page; }
    bool RecordUndoStep(const CQB_WString&, std::uint32_t,
                        const std::function<void(CQB_UndoAction_Vemo&)>&) override {
        return false;
    }
    void MarkDocumentChanged() override {}
    void RedrawCanvas(std::uint32_t) override {}
    void OnSelectionChanged(int, bool) override {}
    void RefreshLayersPanel(bool) override {}
    void UpdateScrollRange() override {}
    int GetFirstRow() override { return first; }
    void SetFirstRow(int row) override { first = row; }
    bool ChooseColor(CQB_Color&) override { return false; }
    void ShowLayerProperties(CQB_VemoObject*) override {}

    CQB_VemoPage* page = nullptr;
    int first = 0;
};

std::unique_ptr<CQB_VemoPage> open_page() {
    auto page = std::make_unique<CQB_VemoPage>(nullptr);
    for (int l = 0; l < kLayers; ++l) {
        auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
        layer->expanded = 1;
        for (int i = 0; i < kPerLayer; ++i) {
            auto shape = std::make_unique<CQB_VemoObject>();
            shape->kind = kKindShape;
            shape->path_list.AddRectangle(i * 10.0, l * 10.0, 40, 30);
            shape->UpdateBounds();
            layer->AdoptChild(std::move(shape));
        }
        page->GetRoot()->AdoptChild(std::move(layer));
    }
    return page;
}

int walk(const CQB_VemoObject& object) {
    int count = 1;
    if (object.expanded) {
        for (auto it = object.children.rbegin(); it != object.children.rend(); ++it) {
            count += walk(**it);
        }
    }
    return count;
}

void BM_PlainWalk(benchmark::State& state) {
    const auto page = open_page();
    for (auto _ : state) {
        int count = 0;
        for (const auto& child : page->GetRoot()->children) {
            count += walk(*child);
        }
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_PlainWalk)->Unit(benchmark::kMicrosecond);

void BM_RebuildRows(benchmark::State& state) {
    const auto page = open_page();
    PageHost host;
    host.page = page.get();
    CQB_VemoControlLayersUI list(host);
    for (auto _ : state) {
        list.RebuildRows(page.get());
        benchmark::DoNotOptimize(list.GetRowCount());
    }
}
BENCHMARK(BM_RebuildRows)->Unit(benchmark::kMicrosecond);

// A 400 x 600 list: 19 rows visible.
void BM_ScrollStep(benchmark::State& state) {
    const auto page = open_page();
    PageHost host;
    host.page = page.get();
    CQB_VemoControlLayers list(host);
    list.SetClientSize(400, 600);
    list.PaintRows();
    const int rows = kLayers * (kPerLayer + 1);
    for (auto _ : state) {
        host.first = (host.first + 1) % rows;
        list.PaintRows();
    }
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMillisecond);

void BM_FirstPaint(benchmark::State& state) {
    const auto page = open_page();
    PageHost host;
    host.page = page.get();
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& layer : page->GetRoot()->children) {
            layer->thumbnail.reset();
            for (const auto& child : layer->children) {
                child->thumbnail.reset();
            }
        }
        CQB_VemoControlLayers list(host);
        list.SetClientSize(400, 600);
        state.ResumeTiming();
        list.PaintRows();
    }
}
BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMillisecond);

}  // namespace
