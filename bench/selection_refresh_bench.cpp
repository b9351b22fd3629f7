// Speed of the menu enabling after a selection change: the Object, Effects and Text items and the
// Path menu for selections of 1, 100 and 10,000 objects (target: under 5 ms at 10,000), on the
// main menu 657 bound to the workspace's menu objects.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/res/resource_pack.h"
#include "platform/res/resource_source.h"
#include "platform/win/backend.h"
#include "platform/win/menu.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace {

class Program {
public:
    explicit Program(int objects) {
        tarnix::platform::set_backend(std::make_unique<tarnix::platform::HeadlessBackend>());
        tarnix::res::ResourcePackWriter writer;
        std::vector<std::string> errors;
        tarnix::res::compile_resource_folder(TARNIX_SOURCE_DIR "/resources", writer, &errors);
        std::string error;
        module_ = tarnix::platform::load_resource_module(
            tarnix::res::ResourcePack::read(writer.finish(), &error));
        tarnix::platform::set_program_module(module_);
        auto made = std::make_unique<CQB_VemoDocument>();
        made->pages.push_back(std::make_unique<CQB_VemoPage>(made.get()));
        made->current_page = made->pages.back().get();
        CQB_VemoPage& page = *made->current_page;
        for (int i = 0; i < objects; ++i) {
            const double x = (i % 100) * 20.0;
            const double y = (i / 100) * 20.0;
            auto shape = std::make_unique<CQB_VemoObject>();
            shape->kind = kKindShape;
            shape->path_list.AddRectangle(x, y, x + 10, y + 10);
            CQB_VemoObject* raw = shape.get();
            page.GetRoot()->AdoptChild(std::move(shape));
            page.selection.Add(raw, false, true);
        }
        document_ = made.get();
        documents_.AddDocument(std::move(made), 0);
        documents_.SetCurrentDocument(document_);
        workspace_ = std::make_unique<CQB_VemoWorkspaceUI>(&documents_);
        bar_ = ::win::LoadMenuW(module_, ::win::MAKEINTRESOURCEW(CQB_VemoWorkspaceDialog::kMenuId));
        const int popups[] = {kFileMenuObject,   kEditMenuObject,    kObjectMenuObject,
                              kPathMenuObject,   kLayerMenuObject,   kPageMenuObject,
                              kEffectsMenuObject, kTextMenuObject};
        for (int position = 0; position < 8; ++position) {
            workspace_->GetMenuObject(popups[position])
                ->SetHandle(::win::GetSubMenu(bar_, position));
        }
        const ::win::HMENU object_menu = ::win::GetSubMenu(bar_, 2);
        const int cascades[] = {kTransformMenuObject, kArrangeMenuObject, kAlignmentMenuObject,
                                kDistributeMenuObject};
        for (int position = 0; position < 4; ++position) {
            workspace_->GetMenuObject(cascades[position])
                ->SetHandle(::win::GetSubMenu(object_menu, position));
        }
    }
    ~Program() {
        for (int i = 0; i < kMainMenuObjectCount; ++i) {
            workspace_->GetMenuObject(i)->SetHandle(::win::HMENU());
        }
        workspace_.reset();
        ::win::DestroyMenu(bar_);
        tarnix::platform::set_program_module(::win::HINSTANCE());
        tarnix::platform::free_resource_module(module_);
        tarnix::platform::set_backend(nullptr);
    }
    CQB_VemoWorkspaceUI& workspace() { return *workspace_; }
    CQB_VemoSelectionList& selection() { return document_->current_page->selection; }

private:
    ::win::HINSTANCE module_;
    ::win::HMENU bar_;
    CQB_VemoDataList documents_;
    CQB_VemoDocument* document_ = nullptr;
    std::unique_ptr<CQB_VemoWorkspaceUI> workspace_;
};

void BM_EnableObjectMenus(benchmark::State& state) {
    Program program(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        program.workspace().EnableObjectMenus(true, &program.selection());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EnableObjectMenus)->Arg(1)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_EnablePathMenu(benchmark::State& state) {
    Program program(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        program.workspace().EnablePathMenu(true);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EnablePathMenu)->Arg(1)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
