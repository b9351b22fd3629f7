// A dialog host for tests that is not the main window: the edit-step host's document and
// history, the fonts the test installs, the trace records, and a log of what a dialog asked.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/text/font_cache.h"
#include "formats/foreign/object_importer.h"
#include "imaging/trace/trace_params.h"
#include "tests/ui/host/edit_step_host.h"
#include "ui/host/dialog_host.h"

namespace tarnix::test {

class DialogTestHost : public CQB_VemoDialogHost, public EditStepTestHost {
public:
    bool RecordUndoStep(const CQB_WString& name, std::uint32_t mode,
                        const std::function<void(CQB_UndoAction_Vemo&)>& change,
                        std::uint32_t flags) override {
        return ui::record_edit_step(*this, name, mode, change, flags);
    }
    bool AddObjectToPage(CQB_VemoObject*, std::uint32_t, double, double) override {
        return log("AddObjectToPage");
    }
    void EndToolEdit() override { log("EndToolEdit"); }
    bool DeleteSelection() override { return log("DeleteSelection"); }
    void DeleteLayerSelection() override { log("DeleteLayerSelection"); }
    void ShowLayerProperties(CQB_VemoObject*) override { log("ShowLayerProperties"); }
    bool OnCommand(int command_id, ::win::MSG*) override {
        return log("OnCommand " + std::to_string(command_id));
    }
    void OnSelectionChanged(CQB_VemoSelectionList*, int) override { log("OnSelectionChanged"); }
    void RefreshProperties() override { log("RefreshProperties"); }
    CQB_VemoPropSideBarUI* GetPropSideBar() override { return nullptr; }
    void InvalidatePageBar() override { log("InvalidatePageBar"); }
    void RebuildPagesMenu() override { log("RebuildPagesMenu"); }
    const CQB_TraceParams& GetTraceParams(int index) const override { return trace_[index & 1]; }
    CQB_TraceParams& TraceParams(int index) override { return trace_[index & 1]; }
    CQB_VemoFontCache* GetFontLists() override { return g_font_lists; }
    void SetFont(CQB_VemoFont*, int index, std::uint32_t flags) override {
        fonts_set.push_back({index, flags});
    }
    void SetFontSize(double size) override { sizes.push_back(size); }
    std::unique_ptr<CQB_VemoObjectImporter> MakeImporter(ImportReader,
                                                         const CQB_WString&) override {
        return nullptr;
    }
    bool RunExportDialog(int purpose, int) override {
        return log("RunExportDialog " + std::to_string(purpose));
    }

    std::vector<std::string> calls;
    std::vector<std::pair<int, std::uint32_t>> fonts_set;
    std::vector<double> sizes;

private:
    bool log(std::string call) {
        calls.push_back(std::move(call));
        return true;
    }

    std::array<CQB_TraceParams, 2> trace_{};
};

}  // namespace tarnix::test
