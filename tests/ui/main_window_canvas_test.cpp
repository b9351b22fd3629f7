// The main window's commands and keys that the canvas carries out: Esc during a drag, when the
// press has taken the keyboard focus away and the key arrives at the main window itself, and the
// Edit menu's select-same commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/text/color.h"
#include "document/doc/document.h"
#include "document/objects/appearance_style.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/support/ui/test_shapes.h"
#include "tests/ui/main_window_test.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::test {
namespace {

class MainWindowCanvas : public MainWindowTest {
protected:
    CQB_VemoControlMatUI& canvas() { return *window_->GetCanvas(); }
    ::win::POINT client(double x, double y) {
        double px = 0, py = 0;
        canvas().DocumentToClient(x, y, &px, &py);
        return {static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))};
    }
    double left_of(const CQB_VemoObject& object) { return object.bounds.x1 / 96; }
    CQB_VemoObject* add(std::unique_ptr<CQB_VemoObject> made) {
        CQB_VemoObject* raw = made.get();
        EXPECT_TRUE(document_->current_page->AddObject(made.release(), 0, nullptr));
        return raw;
    }
};

TEST_F(MainWindowCanvas, EscDuringADragReachesTheCanvasTool) {
    CQB_VemoObject* shape = add(square(2, 2, 1, 1));
    ui_.pump();
    const ::win::HWND hwnd = canvas().GetHwnd();
    ui_.press(hwnd, client(2.5, 2.5));
    ui_.move(hwnd, client(3.5, 3));
    ASSERT_NEAR(left_of(*shape), 3, 0.05) << "moved during the drag";
    EXPECT_FALSE(::win::GetFocus()) << "the press took the focus away";
    ui_.key(::win::VK_ESCAPE);
    EXPECT_NEAR(left_of(*shape), 2, 1e-9) << "Esc put it back";
    EXPECT_EQ(canvas().captureMode, 0);
    ui_.release(hwnd, client(3.5, 3));
    EXPECT_NEAR(left_of(*shape), 2, 1e-9);
    EXPECT_EQ(document_->GetUndoManager().GetCount(), 0u) << "no step";
    EXPECT_TRUE(::win::IsWindow(window_->GetHwnd())) << "the main window stays";
}

// With nothing selected the Appearance section's current fill or stroke is the one matched.
TEST_F(MainWindowCanvas, EditMenuSelectsTheSameFillAndStroke) {
    CQB_Color red, blue;
    red.SetRgb(1, 0, 0);
    blue.SetRgb(0, 0, 1);
    CQB_VemoObject* a = add(square(0, 0, 1, 1));
    CQB_VemoObject* b = add(square(2, 0, 1, 1));
    CQB_VemoObject* c = add(square(4, 0, 1, 1));
    a->SetFillColor(red);
    b->SetFillColor(blue);
    c->SetFillColor(red);
    b->stroke_type = kStrokeColor;
    b->stroke_color = red;
    // The section's current values; a selection shown in it becomes them.
    CQB_VemoAppearanceStyle& current = GetGlobalAppearanceStyle();
    current.Reset();
    current.fill_type = kFillColor;
    current.SetFillColor(red);
    const auto selected = [&] {
        std::vector<CQB_VemoObject*> objects = document_->current_page->selection.objects;
        std::sort(objects.begin(), objects.end());
        return objects;
    };
    const auto sorted = [](std::vector<CQB_VemoObject*> objects) {
        std::sort(objects.begin(), objects.end());
        return objects;
    };
    EXPECT_TRUE(window_->OnCommand(33598, nullptr));
    EXPECT_EQ(selected(), sorted({a, c})) << "the red fills";
    document_->current_page->selection.Clear();
    current.stroke_type = kStrokeColor;
    current.SetStrokeColor(red);
    EXPECT_TRUE(window_->OnCommand(33599, nullptr));
    EXPECT_EQ(selected(), sorted({b})) << "the red stroke";
    current.Reset();
}

}  // namespace
}  // namespace tarnix::test
