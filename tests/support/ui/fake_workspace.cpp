// The main window stand-in of the canvas and tool tests.
#include "tests/support/ui/fake_workspace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "cutting/drivers/local_network_jobs.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/undo/undo_action_vemo.h"
#include "formats/project/undo_codec.h"
#include "ui/canvas/control_mat.h"

namespace tarnix::test {

namespace {

std::string number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

std::string hex(std::uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%x", value);
    return buffer;
}

std::string utf8(const wchar_t* text) {
    CQB_WString w;
    w.Set(text ? text : L"");
    return w.ToUtf8StdString();
}

}  // namespace

FakeWorkspace::FakeWorkspace() : CQB_VemoWorkspaceUI(test_document_list()) {
    // The history writes its steps as the program does, through the project format.
    formats::install_undo_codec();
    auto document = std::make_unique<CQB_VemoDocument>();
    document->pages.push_back(std::make_unique<CQB_VemoPage>(document.get()));
    CQB_VemoPage* first = document->pages.back().get();
    document->current_page = first;
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    layer_ = layer.get();
    first->GetRoot()->AppendChild(layer.release());
    document_ = document.get();
    CQB_VemoDataList* list = GetDataList();
    EXPECT_TRUE(list) << "the test program's document list";
    if (list && list->AddDocument(std::move(document), 0)) {
        list->SetCurrentDocument(document_);
    }
}

FakeWorkspace::~FakeWorkspace() {
    // A test may have emptied the list already.
    CQB_VemoDataList* list = GetDataList();
    if (!list) {
        return;
    }
    for (const auto& document : list->documents) {
        if (document.get() == document_) {
            list->RemoveDocument(document_->id);
            return;
        }
    }
}

CQB_VemoPage& FakeWorkspace::page() {
    return *document_->current_page;
}

std::vector<std::string> FakeWorkspace::history() const {
    std::vector<std::string> names;
    const CQB_UndoManager& manager = document_->GetUndoManager();
    for (std::size_t i = 0; i < manager.GetCount(); ++i) {
        names.push_back(manager.GetAction(i)->name.ToUtf8StdString());
    }
    return names;
}

int FakeWorkspace::count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) {
        n += c == call ? 1 : 0;
    }
    return n;
}

std::unique_ptr<CQB_UndoAction_Vemo> FakeWorkspace::BeginUndoAction(const CQB_WString& name,
                                                                    std::uint32_t flags) {
    record("BeginUndoAction \"" + name.ToUtf8StdString() + "\" " + std::to_string(flags));
    return CQB_VemoWorkspaceUI::BeginUndoAction(name, flags);
}

void FakeWorkspace::AddUndoAction(std::unique_ptr<CQB_UndoAction_Vemo> action) {
    record("AddUndoAction \"" + (action ? action->name.ToUtf8StdString() : std::string()) + "\"");
    CQB_VemoDocument* document = GetCurrentDocument();
    if (document && action) {
        document->GetUndoManager().AddAction(std::move(action));
    }
}

bool FakeWorkspace::AddObjectToPage(CQB_VemoObject* object, std::uint32_t placement, double x,
                                    double y) {
    record("AddObjectToPage " + hex(placement) + " " + number(x) + " " + number(y));
    return CQB_VemoWorkspaceUI::AddObjectToPage(object, placement, x, y);
}

bool FakeWorkspace::DeleteSelectedObjects() {
    record("DeleteSelectedObjects");
    CQB_VemoDocument* document = GetCurrentDocument();
    CQB_VemoPage* page = document ? document->current_page : nullptr;
    if (!page) {
        return false;
    }
    g_change_counter = 0;
    std::unique_ptr<CQB_UndoAction_Vemo> action = BeginUndoAction(CQB_WString(599u), 0);
    if (action) {
        action->SnapshotPageBefore(0);
    }
    page->DeleteObjects(nullptr, action.get());
    if (action && g_change_counter != 0) {
        action->Finish();
        action->SnapshotPageAfter(0);
        AddUndoAction(std::move(action));
    }
    RefreshProperties();
    RefreshLayersPanel(false);
    return true;
}

void FakeWorkspace::RefreshUndoRedoItems() {
    record("RefreshUndoRedoItems");
}

void FakeWorkspace::RefreshLayersPanel(bool scroll_to_top) {
    record("RefreshLayersPanel " + std::to_string(scroll_to_top ? 1 : 0));
}

void FakeWorkspace::RedrawCanvas(std::uint32_t flags) {
    record("RedrawCanvas " + std::to_string(flags));
    if (redraws && canvas) {
        canvas->Redraw(flags);
    }
}

void FakeWorkspace::InvalidatePageBar() {
    record("InvalidatePageBar");
}

void FakeWorkspace::RefreshPositionSection() {
    record("RefreshPositionSection");
}

void FakeWorkspace::RefreshToolOptionsForSelection() {
    record("RefreshToolOptionsForSelection");
}

void FakeWorkspace::OnSelectionChanged(CQB_VemoSelectionList*, int flag) {
    record("OnSelectionChanged " + std::to_string(flag));
}

void FakeWorkspace::RefreshProperties() {
    record("RefreshProperties");
}

bool FakeWorkspace::DeleteTextGlyph(bool before_cursor) {
    record("DeleteTextGlyph " + std::to_string(before_cursor ? 1 : 0));
    return delete_glyph_answer && CQB_VemoWorkspaceUI::DeleteTextGlyph(before_cursor);
}

bool FakeWorkspace::OpenProject(const CQB_FilePath& path, std::uint32_t flags) {
    record("OpenProject " + path.GetPathUtf8() + " " + std::to_string(flags));
    return true;
}

void FakeWorkspace::OpenOrderFile(int manager, const CQB_FilePath& path) {
    record("OpenOrderFile " + std::to_string(manager) + " " + path.GetPathUtf8());
}

int FakeWorkspace::ImportSvgFile(const CQB_FilePath& path, std::uint32_t import_flags) {
    record("ImportSvgFile " + path.GetPathUtf8() + " " + hex(import_flags));
    return 1;
}

void FakeWorkspace::SelectTool(int tool_id) {
    record("SelectTool " + std::to_string(tool_id));
    if (switch_tools && canvas) {
        canvas->SetTool(tool_id, true);
    }
}

void FakeWorkspace::EnterPreviewMode(bool destroy_window) {
    record("EnterPreviewMode " + std::to_string(destroy_window ? 1 : 0));
}

void FakeWorkspace::LeavePreviewMode(bool destroy_window) {
    record("LeavePreviewMode " + std::to_string(destroy_window ? 1 : 0));
}

bool FakeWorkspace::AddGlyph(std::uint32_t character, int tool_id) {
    record("AddGlyph " + std::to_string(character) + " " + std::to_string(tool_id));
    return add_glyph_answer && CQB_VemoWorkspaceUI::AddGlyph(character, tool_id);
}

void FakeWorkspace::EnableObjectMenus(bool enable, CQB_VemoSelectionList*) {
    record("EnableObjectMenus " + std::to_string(enable ? 1 : 0));
}

void FakeWorkspace::EnablePasteItems(bool enable) {
    record("EnablePasteItems " + std::to_string(enable ? 1 : 0));
}

bool FakeWorkspace::SelectNextObject(int direction) {
    record("SelectNextObject " + std::to_string(direction));
    return select_next_answer && CQB_VemoWorkspaceUI::SelectNextObject(direction);
}

void FakeWorkspace::SetZoom(double zoom, double x, double y) {
    record("SetZoom " + number(zoom) + " " + number(x) + " " + number(y));
}

void FakeWorkspace::OnZoomIn() {
    record("OnZoomIn");
}

void FakeWorkspace::OnZoomOut() {
    record("OnZoomOut");
}

void FakeWorkspace::OnFitToWindow(int unused) {
    record("OnFitToWindow " + std::to_string(unused));
}

void FakeWorkspace::SetFontSize(double size) {
    record("SetFontSize " + number(size));
}

void FakeWorkspace::OnConvertNodeCorner() {
    record("OnConvertNodeCorner");
}

void FakeWorkspace::OnConvertNodeCusp() {
    record("OnConvertNodeCusp");
}

void FakeWorkspace::OnConvertNodeSmooth() {
    record("OnConvertNodeSmooth");
}

void FakeWorkspace::OnConvertNodeSymmetric() {
    record("OnConvertNodeSymmetric");
}

void FakeWorkspace::ShowCursorPosition(double x, double y) {
    record("ShowCursorPosition " + number(x) + " " + number(y));
}

void FakeWorkspace::SetStatusText(const wchar_t* text) {
    status_text = text ? text : L"";
    record("SetStatusText \"" + utf8(text) + "\"");
}

void FakeWorkspace::SetStatusMessage(const wchar_t* text) {
    status_message = text ? text : L"";
    record("SetStatusMessage \"" + utf8(text) + "\"");
}

void FakeWorkspace::GetScrollPosition(int* horizontal, int* vertical) {
    record("GetScrollPosition");
    *horizontal = scroll_horizontal;
    *vertical = scroll_vertical;
}

void FakeWorkspace::SetScrollRange(int horizontal, int vertical) {
    record("SetScrollRange " + std::to_string(horizontal) + " " + std::to_string(vertical));
    scroll_range_horizontal = horizontal;
    scroll_range_vertical = vertical;
}

void FakeWorkspace::SetScrollPosition(int horizontal, int vertical) {
    record("SetScrollPosition " + std::to_string(horizontal) + " " + std::to_string(vertical));
    scroll_horizontal = std::max(0, horizontal);
    scroll_vertical = std::max(0, vertical);
}

void FakeWorkspace::ApplySampledFill(CQB_VemoObject* source, double x, double y, int mode,
                                     CQB_UndoAction_Vemo* action) {
    record(std::string("ApplySampledFill ") + (source ? "object " : "none ") + number(x) + " " +
           number(y) + " " + std::to_string(mode));
    CQB_VemoWorkspaceUI::ApplySampledFill(source, x, y, mode, action);
}

void FakeWorkspace::ApplySampledStroke(CQB_VemoObject* source, int mode,
                                       CQB_UndoAction_Vemo* action) {
    record(std::string("ApplySampledStroke ") + (source ? "object " : "none ") +
           std::to_string(mode));
    CQB_VemoWorkspaceUI::ApplySampledStroke(source, mode, action);
}

void FakeWorkspace::ShowMeasure(double x1, double y1, double x2, double y2) {
    record("ShowMeasure " + number(x1) + " " + number(y1) + " " + number(x2) + " " + number(y2));
    CQB_VemoWorkspaceUI::ShowMeasure(x1, y1, x2, y2);
}

bool FakeWorkspace::OnCommand(int command_id, ::win::MSG* msg) {
    record("OnCommand " + std::to_string(command_id));
    return CQB_VemoWorkspaceUI::OnCommand(command_id, msg);
}

void FakeWorkspace::FillMatSizeMenu(CQB_Menu* menu) {
    record(std::string("FillMatSizeMenu ") + (menu ? "menu" : "own"));
}

void FakeWorkspace::FillMaterialSizeMenu(CQB_Menu* menu) {
    record(std::string("FillMaterialSizeMenu ") + (menu ? "menu" : "own"));
}

void FakeWorkspace::FillRulerUnitsMenu(CQB_Menu* menu) {
    record(std::string("FillRulerUnitsMenu ") + (menu ? "menu" : "own"));
}

namespace {

class RecordingPart : public CQB_VemoWorkspacePart {
public:
    RecordingPart(std::vector<std::string>& log, std::string name)
        : log_(log), name_(std::move(name)) {}
    ~RecordingPart() override { log_.push_back("~" + name_); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

class RecordingCutWindow : public CQB_VemoCutWindowPart {
public:
    explicit RecordingCutWindow(RecordingWorkspaceParts& parts) : parts_(parts) {}
    ~RecordingCutWindow() override { parts_.log.push_back("~cut-window"); }
    bool IsCutRunning() const override { return parts_.cut_running; }
    bool StartReceivedJob(CQB_VemoCutter*,
                          std::unique_ptr<CQB_VemoLocalNetworkCommand_CutJob>) override {
        ++parts_.jobs_started;
        return true;
    }

private:
    RecordingWorkspaceParts& parts_;
};

}  // namespace

std::string RecordingWorkspaceParts::name_of(CQB_VemoWorkspacePartKind kind) {
    static const char* const kNames[] = {
        "download-manager",   "account-download-manager", "my-library-loader",
        "fonts-loader",       "projects-loader",          "patterns-loader",
        "mat-templates-loader", "download-window",        "account-download-window",
        "prop-side-bar",      "split-bar",                "properties-parent-view",
        "properties-panel",   "tool-options-bar",         "export-options",
        "online-account-0",   "online-account-1"};
    const auto index = static_cast<std::size_t>(kind);
    return index < std::size(kNames) ? kNames[index] : "?";
}

std::unique_ptr<CQB_VemoWorkspacePart> RecordingWorkspaceParts::BuildPart(
    CQB_VemoWorkspacePartKind kind, CQB_VemoWorkspaceUI&) {
    if (static_cast<int>(kind) == throw_at) {
        throw std::runtime_error("no " + name_of(kind));
    }
    log.push_back("build " + name_of(kind));
    return std::make_unique<RecordingPart>(log, name_of(kind));
}

std::unique_ptr<CQB_VemoCutWindowPart> RecordingWorkspaceParts::BuildCutWindow(
    CQB_VemoWorkspaceUI&) {
    log.push_back("build cut-window");
    return std::make_unique<RecordingCutWindow>(*this);
}

void RecordingWorkspaceParts::DestructionStep(int step) {
    log.push_back("step " + std::to_string(step));
}

}  // namespace tarnix::test
