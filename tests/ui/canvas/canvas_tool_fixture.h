// The canvas harness at zoom 1 with snapping off, for the tests of the canvas's tools; the
// settings a test changes are put back after it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/settings/app_settings.h"
#include "document/page/page.h"
#include "document/page/preview_snap.h"
#include "tests/document/document_support.h"
#include "tests/support/ui/canvas_harness.h"
#include "ui/canvas/drag_math.h"

namespace tarnix::test {

// The tool palette's node and pen tools, and how near the tool tests' coordinates must come.
inline constexpr int kNodeTool = 1;
inline constexpr int kPenTool = 9;
inline constexpr double kTolerance = 1e-9;

class CanvasToolTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        saved_ = std::make_unique<CQB_AppSettingsValues>(GetAppSettings());
        harness_ = std::make_unique<CanvasHarness>();
        ASSERT_TRUE(harness_->ready());
        canvas().SetZoom(1, false);
        CQB_AppSettings& s = GetAppSettings();
        s.snap_grid = s.snap_guide = s.snap_obj = s.snap_objc = s.snap_objl = false;
        ui::apply_snap_settings(s);
        // The tools' snapping cases are laid out on the one-inch grid.
        g_grid_spacing = 1.0;
    }
    void TearDown() override {
        if (harness_) {
            canvas().EndDrag(false);
        }
        harness_.reset();
        if (saved_) {
            static_cast<CQB_AppSettingsValues&>(GetAppSettings()) = *saved_;
        }
        empty_test_document_list();
        DocumentTest::TearDown();
    }

    HarnessCanvas& canvas() { return harness_->canvas(); }
    FakeWorkspace& workspace() { return harness_->workspace(); }
    CQB_VemoPage& page() { return workspace().page(); }
    // The object placed on the page's current layer, selected too when asked.
    CQB_VemoObject* add(std::unique_ptr<CQB_VemoObject> object, bool selected = false) {
        CQB_VemoObject* raw = object.get();
        EXPECT_TRUE(page().AddObject(object.release(), 0, nullptr));
        if (selected) {
            page().selection.Add(raw, false, true);
        }
        return raw;
    }
    // The client pixel nearest to a point in inches.
    ::win::POINT client(double x, double y) {
        double px = 0;
        double py = 0;
        canvas().DocumentToClient(x, y, &px, &py);
        return ::win::POINT{static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))};
    }

    std::unique_ptr<CanvasHarness> harness_;

private:
    std::unique_ptr<CQB_AppSettingsValues> saved_;
};

}  // namespace tarnix::test
