// The main window's workspace until the workspace window exists: one empty design in the run's
// document list, the projects the command line opens, and the scroll bars' values that the canvas
// hands over.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::app {

class CanvasWorkspace : public CQB_VemoWorkspaceUI {
public:
    // Adds an empty design with one page to the list and makes it current.
    explicit CanvasWorkspace(CQB_VemoDataList* documents);
    ~CanvasWorkspace() override;

    void set_canvas(CQB_VemoControlMatUI* canvas) { canvas_ = canvas; }
    CQB_VemoControlMatUI* GetCanvas() override { return canvas_; }
    // The canvas takes the current design's mat, fitted to the window, and its tool.
    void ShowCurrentDocument();

    // Reads the project into a new design that becomes current (flags 0); opening into the
    // current design is left to the file commands. False, with the list as it was, when the
    // file cannot be read.
    bool OpenProject(const CQB_FilePath& path, std::uint32_t flags) override;
    // Places what the SVG file holds on the current page; 1 when something was placed, else 0
    // with the page as it was.
    int ImportSvgFile(const CQB_FilePath& path, std::uint32_t import_flags) override;

    // The document keeps the tool; the canvas switches to it with a fresh tool stack.
    void SelectTool(int tool_id) override;
    void RedrawCanvas(std::uint32_t flags) override;
    void GetScrollPosition(int* horizontal, int* vertical) override;
    void SetScrollRange(int horizontal, int vertical) override;
    // Held within the range; the canvas takes the position and is repainted.
    void SetScrollPosition(int horizontal, int vertical) override;

private:
    CQB_VemoControlMatUI* canvas_ = nullptr;
    CQB_VemoDocument* document_ = nullptr;
    std::vector<std::int32_t> opened_;
    int position_[2] = {0, 0};
    int range_[2] = {0, 0};
};

}  // namespace tarnix::app
