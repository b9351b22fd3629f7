// The main window's stand-in workspace: the design the canvas shows and its scroll values.
#include "app/canvas_workspace.h"

#include <algorithm>
#include <memory>

#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "formats/project/plyx.h"
#include "formats/svg/svg_importer.h"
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
    if (!documents) {
        return;
    }
    for (const std::int32_t id : opened_) {
        documents->RemoveDocument(id);
    }
    if (document_) {
        documents->RemoveDocument(document_->id);
    }
}

void CanvasWorkspace::ShowCurrentDocument() {
    const CQB_VemoDocument* document = GetCurrentDocument();
    if (!canvas_ || !canvas_->GetWindowHandle() || !document) {
        return;
    }
    canvas_->SetMatSize(CQB_VemoDocument::ThousandthsToUnits(document->mat_width),
                        CQB_VemoDocument::ThousandthsToUnits(document->mat_height),
                        document->orientation == CQB_VemoDocument::kVertical ? 2 : 1);
    OnFitToWindow(0);
    // The design's own tool, as a switch of documents restores it.
    SelectTool(document->tool_data.tool_kind);
    canvas_->Redraw(1);
}

bool CanvasWorkspace::OpenProject(const CQB_FilePath& path, std::uint32_t flags) {
    CQB_VemoDataList* documents = GetDataList();
    if (flags != 0 || !documents) {
        return false;
    }
    auto document = std::make_unique<CQB_VemoDocument>();
    CQB_VemoPlyxReader reader;
    if (!reader.Load(path, document.get(), 0) || document->pages.empty()) {
        return false;
    }
    if (!document->current_page) {
        document->current_page = document->pages.front().get();
    }
    CQB_VemoDocument* raw = document.get();
    if (!documents->AddDocument(std::move(document), 0)) {
        return false;
    }
    opened_.push_back(raw->id);
    documents->SetCurrentDocument(raw);
    ShowCurrentDocument();
    return true;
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

int CanvasWorkspace::ImportSvgFile(const CQB_FilePath& path, std::uint32_t import_flags) {
    CQB_VemoDocument* document = GetCurrentDocument();
    CQB_VemoPage* page = document ? document->current_page : nullptr;
    if (!page) {
        return 0;
    }
    CQB_VemoObjectImporterSvg importer;
    std::unique_ptr<CQB_VemoObject> object = importer.ImportFile(path, import_flags);
    if (!object || !page->AddObject(object.get(), 0, nullptr)) {
        return 0;
    }
    // The page owns it now.
    (void)object.release();
    if (canvas_ && canvas_->GetWindowHandle()) {
        canvas_->Redraw(0);
    }
    return 1;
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
