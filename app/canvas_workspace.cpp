// The main window's stand-in workspace: the design the canvas shows and its scroll values.
#include "app/canvas_workspace.h"

#include <algorithm>
#include <memory>

#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "ui/canvas/control_mat.h"

namespace tarnix::app {

CanvasWorkspace::CanvasWorkspace(CQB_VemoDataList* documents) : CQB_VemoWorkspaceUI(documents) {
    if (!documents) {
        return;
    }
    auto document = std::make_unique<CQB_VemoDocument>();
    document->pages.push_back(std::make_unique<CQB_VemoPage>(document.get()));
    document->current_page = document->pages.back().get();
    CQB_VemoDocument* raw = document.get();
    if (documents->AddDocument(std::move(document), 0)) {
        documents->SetCurrentDocument(raw);
        document_ = raw;
    }
}

CanvasWorkspace::~CanvasWorkspace() {
    CQB_VemoDataList* documents = GetDataList();
    if (documents && document_) {
        documents->RemoveDocument(document_->id);
    }
}

void CanvasWorkspace::SelectTool(int tool_id) {
    CQB_VemoDocument* document = GetCurrentDocument();
    if (!document) {
        return;
    }
    document->tool_data.tool_kind = tool_id;
    if (canvas_) {
        canvas_->SetTool(tool_id, true);
    }
}

void CanvasWorkspace::GetScrollPosition(int* horizontal, int* vertical) {
    *horizontal = position_[0];
    *vertical = position_[1];
}

void CanvasWorkspace::SetScrollRange(int horizontal, int vertical) {
    range_[0] = std::max(0, horizontal);
    range_[1] = std::max(0, vertical);
}

void CanvasWorkspace::SetScrollPosition(int horizontal, int vertical) {
    position_[0] = std::clamp(horizontal, 0, range_[0]);
    position_[1] = std::clamp(vertical, 0, range_[1]);
    if (canvas_) {
        // The canvas reads the position back and paints the view again.
        canvas_->Refresh();
    }
}

void CanvasWorkspace::RedrawCanvas(std::uint32_t flags) {
    if (canvas_) {
        canvas_->Redraw(flags);
    }
}

}  // namespace tarnix::app
