// A paste of 1,000 and 10,000 characters into a selected text through the main window's
// SetSelectedTextString (one undo step, one redraw), against laying the same glyphs out with the
// text object alone. The paste should stay within twice the plain layout. Both warm up first: a
// cold first run pays for growing the heap, which would weigh on whichever runs first.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/text/font.h"
#include "document/text/glyph.h"
#include "document/text/glyph_outline.h"
#include "document/text/text_object.h"
#include "ui/mainwindow/workspace_ui.h"

namespace {

constexpr const wchar_t* kFace = L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::wstring pasted_text(int count) {
    std::wstring out = L"a";
    for (int i = 0; i < count; ++i) {
        out.push_back(static_cast<wchar_t>(L'c' + i % 20));
    }
    return out + L"b";
}

class Program {
public:
    Program() {
        CQB_VemoGlyphAttributes& current = CurrentGlyphAttributes();
        current.font.CreateFromFile(CQB_FilePath(kFace));
        current.size = 0.5;
        auto made = std::make_unique<CQB_VemoDocument>();
        made->pages.push_back(std::make_unique<CQB_VemoPage>(made.get()));
        made->current_page = made->pages.back().get();
        document_ = made.get();
        documents_.AddDocument(std::move(made), 0);
        documents_.SetCurrentDocument(document_);
        workspace_ = std::make_unique<CQB_VemoWorkspaceUI>(&documents_);
    }
    ~Program() {
        workspace_.reset();
        CQB_VemoFont none;
        CurrentGlyphAttributes().font.Assign(none);
    }
    CQB_VemoPage& page() { return *document_->current_page; }
    CQB_VemoWorkspaceUI& workspace() { return *workspace_; }

private:
    CQB_VemoDataList documents_;
    CQB_VemoDocument* document_ = nullptr;
    std::unique_ptr<CQB_VemoWorkspaceUI> workspace_;
};

void BM_PasteThroughWorkspace(benchmark::State& state) {
    Program program;
    const CQB_WString pasted(pasted_text(static_cast<int>(state.range(0))).c_str());
    for (auto _ : state) {
        state.PauseTiming();
        program.page().selection.Clear();
        program.page().GetRoot()->RemoveAllChildren(true);
        program.workspace().SetSelectedTextString(CQB_WString(L"ab"));
        state.ResumeTiming();
        program.workspace().SetSelectedTextString(pasted);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PasteThroughWorkspace)
    ->Arg(1000)
    ->Arg(10000)
    ->MinWarmUpTime(1.0)
    ->Unit(benchmark::kMillisecond);

void BM_LayOutWithTextObject(benchmark::State& state) {
    CQB_VemoFont font;
    font.CreateFromFile(CQB_FilePath(kFace));
    const std::wstring text = pasted_text(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CQB_VemoObjectGroupText group;
        std::vector<std::unique_ptr<CQB_VemoObjectGlyph>> glyphs;
        for (wchar_t c : text) {
            auto glyph = std::make_unique<CQB_VemoObjectGlyph>();
            CQB_VemoGlyphRequest request;
            request.character = static_cast<char32_t>(c);
            request.font = &font;
            request.size = 0.5;
            glyph->LoadOutline(request);
            glyph->SetFontSize(0.5, false, 0);
            glyphs.push_back(std::move(glyph));
        }
        group.InsertGlyphs(std::move(glyphs));
        benchmark::DoNotOptimize(group.GetGlyphCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LayOutWithTextObject)
    ->Arg(1000)
    ->Arg(10000)
    ->MinWarmUpTime(1.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace
