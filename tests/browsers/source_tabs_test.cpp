// The source tab bar under the mat-template and pattern browsers' classes: tab widths from the
// labels, clicks on the current tab and in the dead strip, and one registration per class.
#include "ui/library/source_tabs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/controls/control_class.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/browsers/browser_host.h"
#include "ui/library/library_window.h"
#include "ui/library/mat_preview.h"

namespace tarnix::test {
namespace {

using namespace ::win;

class FakeSourceTabsOwner : public CQB_VemoSourceTabsOwner {
public:
    explicit FakeSourceTabsOwner(std::vector<std::wstring> names) : names_(std::move(names)) {}
    std::vector<std::wstring> SourceViewNames() const override { return names_; }
    int CurrentSourceViewIndex() const override { return current; }
    bool SelectSourceView(int index) override {
        ++selections;
        if (index < 0 || index >= static_cast<int>(names_.size())) {
            return false;
        }
        current = index;
        return true;
    }
    int current = 0;
    int selections = 0;

private:
    std::vector<std::wstring> names_;
};

class SourceTabs : public BrowserHostTest {
protected:
    // The control attached to a new child of its class, 540 x 26.
    template <class T>
    void place(T& control, const wchar_t* class_name, int id) {
        ASSERT_TRUE(child(class_name, RECT{0, 0, 540, 26}, id));
        ASSERT_TRUE(control.AttachToDialogItem(id, host_, 0));
        ui_.pump();
    }
};

TEST_F(SourceTabs, EachTabIsItsLabelAndFortyFourPixelsTheTabsTouching) {
    struct Case {
        std::vector<std::wstring> names;
        bool patterns;
    };
    const Case cases[] = {
        {{L"Templates"}, false},
        {{L"My Patterns", L"Load Image"}, true},
    };
    int id = 400;
    for (const Case& c : cases) {
        FakeSourceTabsOwner owner(c.names);
        std::unique_ptr<CQB_VemoControlMyCanvasTabs> bar =
            c.patterns ? std::make_unique<CQB_VemoControlMyPatternsTabs>(owner)
                       : std::make_unique<CQB_VemoControlMyCanvasTabs>(owner);
        place(*bar,
              c.patterns ? CQB_VemoControlMyPatternsTabs::kClassName
                         : CQB_VemoControlMyCanvasTabs::kClassName,
              id++);
        const std::vector<int>& edges = bar->RightEdges();
        ASSERT_EQ(edges.size(), c.names.size());
        int left = 0;
        for (std::size_t i = 0; i < edges.size(); ++i) {
            const int text = bar->LabelWidth(c.names[i]);
            EXPECT_GT(text, 0);
            EXPECT_EQ(edges[i], left + text + CQB_VemoControlMyCanvasTabs::kTabPadding);
            left = edges[i];
        }
    }
}

TEST_F(SourceTabs, TheCurrentTabRepaintsOnlyAndTheDeadStripDoesNothing) {
    FakeSourceTabsOwner owner({L"My Patterns", L"Load Image"});
    CQB_VemoControlMyPatternsTabs bar(owner);
    place(bar, CQB_VemoControlMyPatternsTabs::kClassName, 410);
    HWND hwnd = bar.GetHwnd();
    const std::vector<int> edges = bar.RightEdges();
    ASSERT_EQ(edges.size(), 2u);
    MessageSpy spy(hwnd);
    struct Case {
        int x;
        int current;
        int selections;
        bool repainted;
    };
    const Case cases[] = {
        {5, 0, 0, true},                // the current tab: the owner stays as it is
        {edges[0] + 3, 1, 1, true},     // the second tab
        {540 - 10, 1, 1, false},        // the dead strip
        {edges[0] + 3, 1, 1, true},     // the second tab, now current
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        spy.clear();
        ui_.click(hwnd, POINT{c.x, 10});
        ui_.pump();
        EXPECT_EQ(owner.current, c.current);
        EXPECT_EQ(owner.selections, c.selections);
        EXPECT_EQ(!spy.numbers({WM_PAINT}).empty(), c.repainted);
    }
}

TEST_F(SourceTabs, EveryClassIsRegisteredOncePerProcess) {
    FakeSourceTabsOwner owner({L"Templates"});
    CQB_VemoMyLibraryUI library;
    int after_first = 0;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        {
            CQB_VemoControlMyLibraryTabs library_bar(library);
            CQB_VemoControlMyCanvasTabs canvas_bar(owner);
            CQB_VemoControlMyPatternsTabs patterns_bar(owner);
            CQB_VemoControlMyCanvasPreview first(nullptr);
            CQB_VemoControlMyCanvasPreview second(nullptr);
            place(canvas_bar, CQB_VemoControlMyCanvasTabs::kClassName, 420);
            place(first, CQB_VemoControlMyCanvasPreview::kClassName, 421);
        }
        ui_.pump();
        if (round == 0) {
            after_first = tarnix::framework::control_class_registrations();
        }
    }
    EXPECT_EQ(tarnix::framework::control_class_registrations(), after_first);
    WNDCLASSEXW known;
    for (const wchar_t* name :
         {CQB_VemoControlMyLibraryTabs::kClassName, CQB_VemoControlMyCanvasTabs::kClassName,
          CQB_VemoControlMyPatternsTabs::kClassName, CQB_VemoControlMyCanvasPreview::kClassName}) {
        EXPECT_TRUE(GetClassInfoExW(tarnix::platform::program_module(), name, &known));
    }
}

}  // namespace
}  // namespace tarnix::test
