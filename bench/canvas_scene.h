// The scene the canvas benchmarks drive: a document list with one document of one page, the
// main window's base object and a canvas of the given size at zoom 1 over a 12 x 12 in mat.
#pragma once

#include <memory>

#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "ui/canvas/control_mat.h"
#include "ui/canvas/drag_math.h"
#include "ui/mainwindow/workspace_ui.h"

struct CanvasScene {
    CQB_VemoDataList documents;
    CQB_VemoDocument* document = nullptr;
    std::unique_ptr<CQB_VemoWorkspaceUI> workspace;
    std::unique_ptr<CQB_VemoControlMat> canvas;

    CanvasScene(int width, int height) {
        auto made = std::make_unique<CQB_VemoDocument>();
        made->pages.push_back(std::make_unique<CQB_VemoPage>(made.get()));
        made->current_page = made->pages.back().get();
        document = made.get();
        documents.AddDocument(std::move(made), 0);
        documents.SetCurrentDocument(document);
        workspace = std::make_unique<CQB_VemoWorkspaceUI>(&documents);
        canvas = std::make_unique<CQB_VemoControlMat>(workspace.get());
        canvas->zoom = 1;
        canvas->set_mat_size(12, 12, tarnix::ui::kMatLandscape);
        canvas->OnSize(width, height);
    }
};
