// The Layers list's window and its header on the test display: rows painted from the page, the
// selected row's colour, the empty space below, a press through real messages, the drop marker
// while dragging, and the header's halves and frame.
#include "ui/panels/properties/layers_control.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/text/wstring.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "tests/ui/controls/control_host.h"
#include "ui/panels/properties/layers_header.h"

namespace tarnix::test {
namespace {

using namespace ::win;

// The page alone; undo steps run their change without keeping anything.
class PageHost : public CQB_VemoLayersListHost {
public:
    CQB_VemoPage* GetListPage() override { return &page; }
    bool RecordUndoStep(const CQB_WString&, std::uint32_t,
                        const std::function<void(CQB_UndoAction_Vemo&)>&) override {
        ++steps;
        return false;
    }
    void MarkDocumentChanged() override {}
    void RedrawCanvas(std::uint32_t) override {}
    void OnSelectionChanged(int, bool) override {}
    void RefreshLayersPanel(bool) override {}
    void UpdateScrollRange() override {}
    int GetFirstRow() override { return first; }
    void SetFirstRow(int row) override { first = row; }
    bool ChooseColor(CQB_Color&) override { return false; }
    void ShowLayerProperties(CQB_VemoObject*) override {}

    CQB_VemoPage page{nullptr};
    int first = 0;
    int steps = 0;
};

class LayersControl : public ControlHostTest {
protected:
    void SetUp() override { open_host(L"LayersControlHost", 300, 130); }

    CQB_VemoObject* shape() {
        auto made = std::make_unique<CQB_VemoObject>();
        made->kind = kKindShape;
        CQB_VemoObject* raw = made.get();
        EXPECT_TRUE(host.page.GetRoot()->AdoptChild(std::move(made)));
        return raw;
    }
    std::uint32_t pixel(HWND hwnd, int x, int y) {
        cairo_surface_t* s = ui_.render(hwnd);
        const std::uint32_t p = pixel_of(s, x, y);
        cairo_surface_destroy(s);
        return p;
    }

    PageHost host;
};

// A row shows the object's name; an unnamed object its kind's name.
TEST(LayersRowName, UnnamedObjectsShowTheirKind) {
    struct Case {
        std::uint32_t kind;
        const wchar_t* name;
        const wchar_t* shown;
    };
    const Case cases[] = {
        {kKindShape, L"", L"<Shape>"},        {kKindGroup, L"", L"<Group>"},
        {kKindText, L"", L"<Text>"},          {kKindImage, L"", L"<Image>"},
        {kKindLayer, L"", L"<Folder>"},       {kKindPath, L"", L"<Path>"},
        {kKindShape, L"Heart", L"Heart"},     {kKindGroup, L"<Union>", L"<Union>"},
    };
    for (const Case& c : cases) {
        CQB_VemoObject object;
        object.kind = c.kind;
        object.name.Set(c.name);
        EXPECT_EQ(CQB_VemoControlLayersUI::RowName(object), c.shown) << c.kind;
    }
}

TEST_F(LayersControl, PaintsRowsTheSelectedOneBlueAndTheRestDark) {
    shape();
    CQB_VemoObject* front = shape();
    host.page.selection.Add(front, false, true);
    CQB_VemoControlLayers list(host);
    ASSERT_TRUE(list.CreateOwnWindow(host_, 1080, RECT{0, 0, 300, 100}));
    ui_.pump();
    const HWND hwnd = list.GetHwnd();
    EXPECT_EQ(pixel(hwnd, 250, 10), 0xB5D5FFu);
    EXPECT_EQ(pixel(hwnd, 250, 32 + 10), 0xC8C8C8u);
    EXPECT_EQ(pixel(hwnd, 250, 80), 0x323232u);
    // The left column's edge.
    EXPECT_EQ(pixel(hwnd, 56, 40), 0x000000u);

    // A press on the back row's content selects it alone.
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 48));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(200, 48));
    ui_.pump();
    EXPECT_FALSE(front->IsSelected());
    EXPECT_EQ(pixel(hwnd, 250, 10), 0xC8C8C8u);
    EXPECT_EQ(pixel(hwnd, 250, 32 + 10), 0xB5D5FFu);
}

TEST_F(LayersControl, ADragDrawsTheMarkerOnTheBoundaryAndLeavesTheRowsAlone) {
    shape();
    shape();
    CQB_VemoControlLayers list(host);
    ASSERT_TRUE(list.CreateOwnWindow(host_, 1080, RECT{0, 0, 300, 100}));
    ui_.pump();
    const HWND hwnd = list.GetHwnd();
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 48));
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 20));
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 30));
    ui_.pump();
    EXPECT_EQ(list.GetDropPosition().index, 1);
    // The marker line on the boundary at y 32, from x 88 at depth 0.
    EXPECT_EQ(pixel(hwnd, 200, 32), 0x000000u);
    EXPECT_EQ(pixel(hwnd, 80, 32), 0xB5D5FFu);
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(200, 30));
    ui_.pump();
    EXPECT_EQ(host.steps, 1);
    EXPECT_EQ(list.GetDragState(), CQB_VemoControlLayersUI::kIdle);
}

TEST_F(LayersControl, TheHeaderHasTwoShadesAndAFrameOpenToTheRight) {
    CQB_VemoControlLayerHeader header;
    ASSERT_TRUE(header.CreateOwnWindow(host_, 1166, RECT{0, 0, 300, 24}));
    ui_.pump();
    const HWND hwnd = header.GetHwnd();
    EXPECT_EQ(pixel(hwnd, 200, 5), 0x969696u);
    EXPECT_EQ(pixel(hwnd, 200, 18), 0x878787u);
    EXPECT_EQ(pixel(hwnd, 0, 12), 0x646464u);
    EXPECT_EQ(pixel(hwnd, 299, 12), 0x878787u);
}

}  // namespace
}  // namespace tarnix::test
