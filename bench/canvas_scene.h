// The scene the canvas benchmarks drive: a document list with one document of one page, the
// main window's base object and a canvas of the given size at zoom 1 over a 12 x 12 in mat.
#pragma once

#include <cmath>
#include <memory>
#include <numbers>

#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "geometry/path/sub_path.h"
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

// A closed polygon of `nodes` nodes around (cx, cy), its radius waving by `wave` about `radius`
// (phase `i`) so that it is not a circle.
inline std::unique_ptr<CQB_VemoSubPath> wavy_sub_path(int i, double cx, double cy, double radius,
                                                      double wave, int nodes) {
    auto sub = std::make_unique<CQB_VemoSubPath>();
    for (int k = 0; k < nodes; ++k) {
        const double a = 2 * std::numbers::pi * k / nodes;
        const double r = radius + wave * std::sin(7 * a + i);
        const double x = cx + r * std::cos(a);
        const double y = cy + r * std::sin(a);
        if (k == 0) {
            sub->MoveTo(x, y);
        } else {
            sub->LineTo(x, y);
        }
    }
    sub->closed = 1;
    return sub;
}
