// The program's main window: one empty design in the run's document list and the projects the
// command line opens; closing it saves the user's cutter presets and the settings and ends the
// message loop.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::app {

class CanvasWorkspace : public CQB_VemoWorkspaceDialog5 {
public:
    // Adds an empty design with one page to the list and makes it current.
    explicit CanvasWorkspace(CQB_VemoDataList* documents);
    ~CanvasWorkspace() override;

    // Makes the window from its resource, binds its layout and shows it; false when the resource
    // is missing.
    bool Open();
    bool OnClose() override;
    // Runs the about box modally over the main window.
    void ShowAbout() override;
    // The canvas takes the current design's mat, fitted to the window, and its tool.
    void ShowCurrentDocument();

    // Reads the project into a new design that becomes current (flags 0); opening into the
    // current design is left to the file commands. False, with the list as it was, when the
    // file cannot be read.
    bool OpenProject(const CQB_FilePath& path, std::uint32_t flags) override;
    // The recent-projects items open through the request; here it is the opener itself.
    bool OpenProjectRequest(const CQB_FilePath& path, std::uint32_t flags) override {
        return OpenProject(path, flags);
    }
    // Places what the SVG file holds on the current page; 1 when something was placed, else 0
    // with the page as it was.
    int ImportSvgFile(const CQB_FilePath& path, std::uint32_t import_flags) override;
    // Places the first page of the PDF file on the current page; 1 when something was placed,
    // else 0 with the page as it was.
    int ImportPdfFile(const CQB_FilePath& path) override;

protected:
    // The quick bar, the tool palette, the tool options bar and the status bar.
    std::unique_ptr<CQB_VemoWorkspaceBar> MakeStartupBar(StartupBar kind) override;
    // Until the welcome page and the New command exist, a start without a design opens one
    // new empty design, so the canvas shows a mat; the status bar says "Ready".
    bool FinishStartup() override;

private:
    CQB_VemoDocument* document_ = nullptr;
    std::vector<std::int32_t> opened_;
};

}  // namespace tarnix::app
