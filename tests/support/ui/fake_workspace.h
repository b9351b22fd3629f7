// FakeWorkspace: a main window stand-in for canvas and tool tests. It owns a real document with
// one page and one layer, records the calls made on it and answers what a test sets.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/ui/test_documents.h"
#include "ui/mainwindow/workspace_ui.h"

class CQB_VemoDataList;
class CQB_VemoDocument;
class CQB_VemoObject;
class CQB_VemoPage;

namespace tarnix::test {

class FakeWorkspace : public CQB_VemoWorkspaceUI {
public:
    // Needs a private temporary folder (the document keeps its undo files there).
    FakeWorkspace();
    ~FakeWorkspace() override;

    CQB_VemoDocument& document() { return *document_; }
    CQB_VemoPage& page();
    CQB_VemoObject& layer() { return *layer_; }
    // The texts of the history's actions, oldest first.
    std::vector<std::string> history() const;
    // Calls as "Name arg arg", in order; `count` of those whose text is exactly `call`.
    int count(const std::string& call) const;
    bool called(const std::string& call) const { return count(call) > 0; }

    std::vector<std::string> calls;
    // Answers set by the test.
    CQB_VemoControlMatUI* canvas = nullptr;
    bool select_next_answer = true;
    // SelectTool also makes the tool the canvas's active one, as the main window does.
    bool switch_tools = false;
    // RedrawCanvas also redraws the canvas, as the main window does.
    bool redraws = false;
    bool add_glyph_answer = true;
    bool delete_glyph_answer = true;
    int scroll_horizontal = 0;
    int scroll_vertical = 0;
    int scroll_range_horizontal = 0;
    int scroll_range_vertical = 0;
    std::wstring status_text;
    std::wstring status_message;
    // The printer page the canvas reads; none unless set.
    CQB_Printer* printer = nullptr;

    // The undo frame runs on the document for real.
    std::unique_ptr<CQB_UndoAction_Vemo> BeginUndoAction(const CQB_WString& name,
                                                         std::uint32_t flags) override;
    void AddUndoAction(std::unique_ptr<CQB_UndoAction_Vemo> action) override;
    // Recorded, then placed as the main window places it.
    bool AddObjectToPage(CQB_VemoObject* object, std::uint32_t placement, double x,
                         double y) override;
    bool DeleteSelectedObjects() override;

    void RefreshUndoRedoItems() override;
    void RefreshLayersPanel(bool scroll_to_top) override;
    void RedrawCanvas(std::uint32_t flags) override;
    void InvalidatePageBar() override;
    void RefreshPositionSection() override;
    void RefreshToolOptionsForSelection() override;
    void OnSelectionChanged(CQB_VemoSelectionList* selection, int flag) override;
    void RefreshProperties() override;
    // Recorded, then (unless answered false) done on the document as the main window does.
    bool DeleteTextGlyph(bool before_cursor) override;
    void SelectTool(int tool_id) override;
    CQB_VemoControlMatUI* GetCanvas() override { return canvas; }
    CQB_Printer* GetPrinter() override { return printer; }
    void EnterPreviewMode(bool destroy_window) override;
    void LeavePreviewMode(bool destroy_window) override;
    // Recorded, then (unless answered false) done on the document as the main window does.
    bool AddGlyph(std::uint32_t character, int tool_id) override;
    void EnableObjectMenus(bool enable, CQB_VemoSelectionList* selection) override;
    void EnablePasteItems(bool enable) override;
    bool SelectNextObject(int direction) override;
    void SetZoom(double zoom, double x, double y) override;
    void OnZoomIn() override;
    void OnZoomOut() override;
    void OnFitToWindow(int unused) override;
    void SetFontSize(double size) override;
    void OnConvertNodeCorner() override;
    void OnConvertNodeCusp() override;
    void OnConvertNodeSmooth() override;
    void OnConvertNodeSymmetric() override;
    void ShowCursorPosition(double x, double y) override;
    void SetStatusText(const wchar_t* text) override;
    void SetStatusMessage(const wchar_t* text) override;
    void GetScrollPosition(int* horizontal, int* vertical) override;
    void SetScrollRange(int horizontal, int vertical) override;
    void SetScrollPosition(int horizontal, int vertical) override;
    void ApplySampledFill(CQB_VemoObject* source, double x, double y, int mode,
                          CQB_UndoAction_Vemo* action) override;
    void ApplySampledStroke(CQB_VemoObject* source, int mode, CQB_UndoAction_Vemo* action) override;
    void FillMatSizeMenu(CQB_Menu* menu) override;
    void FillMaterialSizeMenu(CQB_Menu* menu) override;
    void FillRulerUnitsMenu(CQB_Menu* menu) override;
    // "ShowMeasure X1 Y1 X2 Y2"; the base's status line too.
    void ShowMeasure(double x1, double y1, double x2, double y2) override;
    // "OnCommand ID", then the base's dispatch.
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    // "OpenProject PATH FLAGS", "ImportSvgFile PATH 0xFLAGS" and "OpenOrderFile MANAGER PATH";
    // nothing is read.
    bool OpenProject(const CQB_FilePath& path, std::uint32_t flags) override;
    int ImportSvgFile(const CQB_FilePath& path, std::uint32_t import_flags) override;
    void OpenOrderFile(int manager, const CQB_FilePath& path) override;

private:
    void record(std::string call) { calls.push_back(std::move(call)); }

    CQB_VemoDocument* document_ = nullptr;
    CQB_VemoObject* layer_ = nullptr;
};

// Builds the workspace's parts as recorders: "build NAME" as each is built, "~NAME" as each is
// destroyed and "step N" as each destruction step begins, all in one log. A kind set in
// `throw_at` throws instead of being built.
class RecordingWorkspaceParts : public CQB_VemoWorkspaceParts {
public:
    static std::string name_of(CQB_VemoWorkspacePartKind kind);

    std::unique_ptr<CQB_VemoWorkspacePart> BuildPart(CQB_VemoWorkspacePartKind kind,
                                                     CQB_VemoWorkspaceUI& workspace) override;
    std::unique_ptr<CQB_VemoCutWindowPart> BuildCutWindow(CQB_VemoWorkspaceUI& workspace) override;
    void DestructionStep(int step) override;

    std::vector<std::string> log;
    int throw_at = -1;
    // The cut window's answers, and the jobs handed to it.
    bool cut_running = false;
    int jobs_started = 0;
};

}  // namespace tarnix::test
