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
    // Runs the about box modally over the main window.
    void ShowAbout() override;
    // The canvas takes the current design's mat, fitted to the window, and its tool.
    void ShowCurrentDocument();

    // The opened design takes the canvas; the window removes it when it goes.
    bool OpenProject(const CQB_FilePath& path, std::uint32_t flags) override;
    // The closed design's successor (or none) takes the canvas.
    bool CloseCurrentDocument() override;
    // New Project's dialog; a design it makes takes the canvas.
    bool OnFileNew() override;
    // An empty design with one page, without the dialog (the start of a scripted run).
    bool StartEmptyProject();
    // A design the import opens takes the canvas.
    int ImportSvgFile(const CQB_FilePath& path, std::uint32_t import_flags) override;

protected:
    // The window is the program's main window from its start-up on: the questions the start-up
    // asks (the recovery among them) run their own message loops, and a script's steps inside
    // them reach this window.
    bool OnInitDialog() override;
    // The quick bar, the tool palette, the tool options bar and the status bar.
    std::unique_ptr<CQB_VemoWorkspaceBar> MakeStartupBar(StartupBar kind) override;
    // The status bar says "Ready".
    bool FinishStartup() override;
    // "Manage My Cutters", for its menu command and for a cut command without a cutter.
    std::unique_ptr<CQB_Dialog> NewCutterManagerDialog() override;

private:
    // Removes what the window added and the file commands did not close.
    std::vector<std::int32_t> opened_;
};

}  // namespace tarnix::app
