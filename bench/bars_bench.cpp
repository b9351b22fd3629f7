// The tab bars' whole render, as every paint of the page bar does it: the page bar with 200 pages
// and the project bar with 30 open documents, each at 1,200 x 23 pixels without a window.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/text/wstring.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "ui/panels/bars/tab_bars.h"

namespace {

class ListHost : public CQB_VemoTabBarHost {
public:
    CQB_VemoDataList* GetTabDocuments() override { return &list; }
    void GoToPage(int) override {}
    void OnAddPage() override {}
    void OnDeletePage() override {}
    void OnPageProperties() override {}
    void MovePage(int, int) override {}
    void SwitchDocument(int) override {}
    void OnFileClose() override {}
    void OnFileNew() override {}

    CQB_VemoDataList list;
};

// `documents` documents, the first with `pages` pages.
void fill(CQB_VemoDataList& list, int documents, int pages) {
    for (int d = 0; d < documents; ++d) {
        auto document = std::make_unique<CQB_VemoDocument>();
        document->title = CQB_WString(("Untitled-" + std::to_string(d + 1)).c_str());
        for (int p = 0; p < (d == 0 ? pages : 1); ++p) {
            auto page = std::make_unique<CQB_VemoPage>(document.get());
            page->name = CQB_WString(("Page " + std::to_string(p + 1)).c_str());
            document->pages.push_back(std::move(page));
        }
        document->current_page = document->pages.front().get();
        list.documents.push_back(std::move(document));
    }
    list.current = list.documents.front().get();
}

template <class Bar>
void render(benchmark::State& state, int documents, int pages) {
    ListHost host;
    fill(host.list, documents, pages);
    Bar bar(host);
    bar.SetLayoutSize(1200, 23);
    for (auto _ : state) {
        bar.Render();
        benchmark::DoNotOptimize(bar.RightEdges().data());
    }
    host.list.current = nullptr;
}

void BM_PageBar200Pages(benchmark::State& state) {
    render<CQB_VemoControlPageBar>(state, 1, 200);
}
BENCHMARK(BM_PageBar200Pages)->Unit(benchmark::kMicrosecond);

void BM_ProjectBar30Documents(benchmark::State& state) {
    render<CQB_VemoControlProjectBar>(state, 30, 1);
}
BENCHMARK(BM_ProjectBar30Documents)->Unit(benchmark::kMicrosecond);

}  // namespace
