// The canvas's tools on a host that is not the main window: an arrow-key nudge is one step in
// the host's history, and undoing it puts the selection back.
#include <gtest/gtest.h>

#include <memory>

#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/length_units.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/undo/undo_manager.h"
#include "tests/ui/host/edit_step_host.h"
#include "ui/canvas/tools/arrow_tool.h"
#include "ui/host/canvas_host.h"

namespace tarnix::test {
namespace {

// Everything the canvas may ask of its window, answered with nothing but a document.
class NudgeCanvasHost : public CQB_VemoCanvasHost, public EditStepTestHost {
public:
    std::size_t steps() const { return history().size(); }

    bool RecordUndoStep(const CQB_WString& name, std::uint32_t mode,
                        const std::function<void(CQB_UndoAction_Vemo&)>& change,
                        std::uint32_t flags) override {
        return ui::record_edit_step(*this, name, mode, change, flags);
    }
    bool AddObjectToPage(CQB_VemoObject*, std::uint32_t, double, double) override { return false; }
    bool DeleteSelectedObjects() override { return false; }
    void OnSelectionChanged(CQB_VemoSelectionList*, int) override {}
    void RefreshProperties() override {}
    void RefreshPositionSection() override {}
    void RefreshToolOptionsForSelection() override {}
    bool SelectNextObject(int) override { return false; }
    void SelectTool(int) override {}
    bool AddGlyph(std::uint32_t, int) override { return false; }
    bool DeleteTextGlyph(bool) override { return false; }
    void SetTextFont(CQB_VemoFont*) override {}
    void SetCurrentGlyphAttributes(const CQB_VemoGlyphAttributes&) override {}
    void ApplySampledFill(CQB_VemoObject*, double, double, int, CQB_UndoAction_Vemo*) override {}
    void ApplySampledStroke(CQB_VemoObject*, int, CQB_UndoAction_Vemo*) override {}
    void ShowCursorPosition(double, double) override {}
    void ShowMeasure(double, double, double, double) override {}
    void SetStatusText(const wchar_t*) override {}
    void SetStatusMessage(const wchar_t*) override {}
    void GetScrollPosition(int* horizontal, int* vertical) override {
        *horizontal = 0;
        *vertical = 0;
    }
    void SetScrollRange(int, int) override {}
    void SetScrollPosition(int, int) override {}
    void SetZoom(double, double, double) override {}
    void OnZoomIn() override {}
    void OnZoomOut() override {}
    void LeavePreviewMode(bool) override {}
    void FillMatSizeMenu(CQB_Menu*) override {}
    void FillMaterialSizeMenu(CQB_Menu*) override {}
    void FillRulerUnitsMenu(CQB_Menu*) override {}
    void EnablePathMenuItems(CQB_Menu*) override {}
    bool OnCommand(int, ::win::MSG*) override { return false; }
    ::win::HWND GetWindowHandle() override { return ::win::HWND(); }
    CQB_Printer* GetPrinter() override { return nullptr; }
    CQB_Clipboard* GetClipboard() const override { return nullptr; }
};

TEST(CanvasHost, ANudgeIsOneStepOfTheHostAndItsUndoPutsTheSelectionBack) {
    struct Case {
        int direction;
        double dx;
        double dy;
    };
    // 0 left, 1 right, 2 up, 3 down, each by one arrow-key increment in inches.
    const Case cases[] = {{0, -1, 0}, {1, 1, 0}, {2, 0, -1}, {3, 0, 1}};
    const double step = GetAppSettings().arrow_key_increment;
    for (const Case& c : cases) {
        NudgeCanvasHost host;
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(96, 192, 192, 288);
        shape->RefreshGeometry(0);
        CQB_VemoObject* square = shape.get();
        host.page().AddObject(shape.release(), 0, nullptr);
        host.page().selection.Add(square, false, true);
        const geometry::Box before = square->GetBounds();

        ui::NudgeSelectionStep(host, host.page().selection, c.direction, 599u);

        const geometry::Box after = square->GetBounds();
        EXPECT_NEAR((after.x1 - before.x1) / kInternalUnitsPerInch, c.dx * step, 1e-9)
            << c.direction;
        EXPECT_NEAR((after.y1 - before.y1) / kInternalUnitsPerInch, c.dy * step, 1e-9)
            << c.direction;
        EXPECT_EQ(host.steps(), 1u) << c.direction;
        EXPECT_EQ(host.redraws, 1) << c.direction;
        ASSERT_TRUE(host.GetCurrentDocument()->GetUndoManager().Undo()) << c.direction;
        CQB_VemoObject* restored = host.page().GetRoot()->children.empty()
                                       ? nullptr
                                       : host.page().GetRoot()->children.front().get();
        ASSERT_TRUE(restored) << c.direction;
        EXPECT_NEAR(restored->GetBounds().x1, before.x1, 1e-9) << c.direction;
        EXPECT_NEAR(restored->GetBounds().y1, before.y1, 1e-9) << c.direction;
    }
}

}  // namespace
}  // namespace tarnix::test
