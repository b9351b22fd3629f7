// The page bar and the project bar laid out without a window against a recording host: which
// page or document operation each click, double click and drag reaches, and the tabs' colours.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "platform/win/message.h"
#include "tests/document/document_support.h"
#include "tests/support/picture_assets.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui/message_box_answers.h"
#include "tests/ui/main_window_test.h"
#include "ui/panels/bars/tab_bars.h"
#include "ui/panels/properties/layers_section.h"

namespace tarnix::test {
namespace {

using namespace ::win;

class RecordingHost : public CQB_VemoTabBarHost {
public:
    CQB_VemoDataList* GetTabDocuments() override { return list; }
    void GoToPage(int index) override { calls.push_back("go " + std::to_string(index)); }
    void OnAddPage() override { calls.push_back("add"); }
    void OnDeletePage() override { calls.push_back("delete"); }
    void OnPageProperties() override { calls.push_back("properties"); }
    void MovePage(int from, int to) override {
        calls.push_back("move " + std::to_string(from) + " " + std::to_string(to));
    }
    void SwitchDocument(int index) override { calls.push_back("switch " + std::to_string(index)); }
    void OnFileClose() override { calls.push_back("close"); }
    void OnFileNew() override { calls.push_back("new"); }

    CQB_VemoDataList* list = nullptr;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;
constexpr int kWidth = 600;
constexpr int kHeight = 23;

class TabBars : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        resources_ = std::make_unique<ScopedProgramResources>("canvas");
        ASSERT_TRUE(*resources_) << resources_->error;
        host_.list = &list_;
    }
    void TearDown() override {
        list_.current = nullptr;
        list_.documents.clear();
        resources_.reset();
        DocumentTest::TearDown();
    }

    // A document with one page per name, the first current.
    CQB_VemoDocument* add_document(const wchar_t* title, std::vector<const wchar_t*> pages) {
        auto document = std::make_unique<CQB_VemoDocument>();
        document->title = CQB_WString(title);
        for (const wchar_t* name : pages) {
            auto page = std::make_unique<CQB_VemoPage>(document.get());
            page->name = CQB_WString(name);
            document->pages.push_back(std::move(page));
        }
        if (!document->pages.empty()) {
            document->current_page = document->pages.front().get();
        }
        CQB_VemoDocument* raw = document.get();
        list_.documents.push_back(std::move(document));
        list_.current = raw;
        return raw;
    }

    template <class Bar>
    std::unique_ptr<Bar> laid_out() {
        auto bar = std::make_unique<Bar>(host_);
        bar->SetLayoutSize(kWidth, kHeight);
        bar->Render();
        return bar;
    }

    RecordingHost host_;
    CQB_VemoDataList list_;
    std::unique_ptr<ScopedProgramResources> resources_;
};

TEST_F(TabBars, InsertionIndexSplitsEachTabAtItsMiddle) {
    const std::vector<int> edges{40, 100, 160};
    struct Case {
        int x;
        ui::TabInsertion expected;
    } cases[] = {
        {0, {0, 0, true}},    {20, {0, 0, true}},    {21, {1, 40, true}},    {70, {1, 40, true}},
        {71, {2, 100, true}}, {131, {3, 160, true}}, {160, {3, 160, false}}, {500, {3, 160, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::tab_insertion(edges, c.x), c.expected) << "x = " << c.x;
    }
    EXPECT_EQ(ui::tab_insertion({}, 10), (ui::TabInsertion{0, 0, false}));
    EXPECT_EQ(ui::tab_at(edges, 99), 1);
    EXPECT_FALSE(ui::tab_at(edges, 160));
}

TEST_F(TabBars, PageTabClickSelectsAndTheCloseZoneAsksToDelete) {
    add_document(L"One", {L"A", L"B", L"C"});
    auto bar = laid_out<CQB_VemoControlPageBar>();
    ASSERT_EQ(bar->RightEdges().size(), 3u);
    const int b_right = bar->RightEdges()[1];

    bar->OnButtonDown(b_right - 10, 5);
    bar->OnButtonUp(b_right - 10, 5);
    EXPECT_EQ(host_.calls, (Calls{"go 1", "delete"}));

    host_.calls.clear();
    bar->OnButtonDown(b_right - 20, 5);
    bar->OnButtonUp(b_right - 20, 5);
    EXPECT_EQ(host_.calls, (Calls{"go 1"})) << "a press without movement only selects";
}

TEST_F(TabBars, PageTabDroppedEitherSideOfTheThirdTabsMiddle) {
    add_document(L"One", {L"A", L"B", L"C"});
    auto bar = laid_out<CQB_VemoControlPageBar>();
    const std::vector<int> edges = bar->RightEdges();
    const int middle = edges[2] - (edges[2] - edges[1]) / 2;
    for (const auto& [x, expected] :
         {std::pair{middle + 1, "move 0 3"}, {middle - 1, "move 0 2"}}) {
        host_.calls.clear();
        bar->OnButtonDown(5, 5);
        bar->OnMouseMove(8, 5);
        EXPECT_TRUE(bar->IsDragging());
        bar->OnMouseMove(x, 5);
        bar->OnButtonUp(x, 5);
        EXPECT_EQ(host_.calls, (Calls{"go 0", expected})) << "x = " << x;
        EXPECT_FALSE(bar->IsDragging());
    }
    // A one-pixel wobble is still a click.
    host_.calls.clear();
    bar->OnButtonDown(5, 5);
    bar->OnMouseMove(6, 6);
    bar->OnButtonUp(6, 6);
    EXPECT_EQ(host_.calls, (Calls{"go 0"}));
}

TEST_F(TabBars, PageBarDoubleClickOpensPropertiesAndTheAddTabAddsAPage) {
    add_document(L"One", {L"A", L"B"});
    auto bar = laid_out<CQB_VemoControlPageBar>();
    const int last = bar->RightEdges().back();
    EXPECT_TRUE(bar->OnDoubleClick(last - 25, 5));
    EXPECT_EQ(host_.calls, (Calls{"go 1", "properties"}));

    host_.calls.clear();
    EXPECT_FALSE(bar->OnDoubleClick(last + 5, 5));
    bar->OnButtonDown(last + bar->ExtraTabWidth() - 1, 5);
    EXPECT_EQ(host_.calls, (Calls{"add"}));

    host_.calls.clear();
    bar->OnButtonDown(last + bar->ExtraTabWidth() + 1, 5);
    EXPECT_TRUE(host_.calls.empty()) << "right of the add tab";
}

TEST_F(TabBars, PageBarWithoutPagesDrawsOnlyTheAddTab) {
    add_document(L"One", {});
    auto bar = laid_out<CQB_VemoControlPageBar>();
    EXPECT_TRUE(bar->RightEdges().empty());
    EXPECT_GT(bar->ExtraTabWidth(), 28);
    bar->OnButtonDown(3, 5);
    EXPECT_EQ(host_.calls, (Calls{"add"}));
}

TEST_F(TabBars, CurrentPageTabIsLightGreyWithAWhiteFrame) {
    CQB_VemoDocument* document = add_document(L"One", {L"A", L"B"});
    document->current_page = document->pages[1].get();
    auto bar = laid_out<CQB_VemoControlPageBar>();
    CQB_DrawContext& context = bar->Buffer().Context();
    const int a_left = 0;
    const int b_left = bar->RightEdges()[0];
    // Inside, left of the name; on the frame's left side.
    EXPECT_EQ(pixel_at(context, b_left + 3, 2), (Rgba{235, 235, 235, 255}));
    EXPECT_EQ(pixel_at(context, b_left + 3, kHeight - 3), (Rgba{215, 215, 215, 255}));
    EXPECT_EQ(pixel_at(context, b_left + 1, kHeight / 2), (Rgba{255, 255, 255, 255}));
    // The other tab shows the bar's darker halves through its grey frame.
    EXPECT_EQ(pixel_at(context, a_left + 3, 2), (Rgba{150, 150, 150, 255}));
    EXPECT_EQ(pixel_at(context, a_left + 3, kHeight - 3), (Rgba{135, 135, 135, 255}));
    EXPECT_EQ(pixel_at(context, a_left + 1, kHeight / 2), (Rgba{175, 175, 175, 255}));
}

TEST_F(TabBars, DragMarkerIsDrawnOnTheOverlayOnly) {
    add_document(L"One", {L"A", L"B", L"C"});
    auto bar = laid_out<CQB_VemoControlPageBar>();
    const int edge = bar->RightEdges()[1];
    const Rgba before = pixel_at(bar->Buffer().Context(), edge, kHeight / 2);
    bar->OnButtonDown(5, 5);
    bar->OnMouseMove(edge + 2, 5);
    EXPECT_EQ(bar->DrawMode(), 1);
    EXPECT_EQ(pixel_at(bar->Buffer().Context(), edge, kHeight / 2), before);
    const Rgba marked = pixel_at(bar->Overlay().Context(), edge, kHeight / 2);
    EXPECT_EQ(marked[0], 255 - before[0]) << "inverted";
    bar->OnButtonUp(edge + 2, 5);
    EXPECT_EQ(bar->DrawMode(), 0);
}

TEST_F(TabBars, PageMenuListsAddDeleteAndEveryPage) {
    add_document(L"One", {L"A", L"B"});
    auto bar = laid_out<CQB_VemoControlPageBar>();
    for (int round = 0; round < 2; ++round) {
        bar->RebuildPageMenu();
    }
    const HMENU pages = GetSubMenu(bar->Menu().GetHandle(), 0);
    ASSERT_TRUE(pages);
    ASSERT_EQ(GetMenuItemCount(pages), 5) << "rebuilt, not appended to";
    const UINT ids[] = {32863, 32864, 0, 6500, 6501};
    const wchar_t* texts[] = {L"Add Page", L"Delete Page", L"", L"A", L"B"};
    for (int i = 0; i < 5; ++i) {
        wchar_t text[32] = {};
        GetMenuStringW(pages, static_cast<UINT>(i), text, 32, MF_BYPOSITION);
        EXPECT_EQ(GetMenuItemID(pages, i), ids[i]) << i;
        EXPECT_EQ(std::wstring(text), texts[i]) << i;
    }
}

TEST_F(TabBars, ProjectTabClickSwitchesAndTheCloseZoneCloses) {
    add_document(L"First", {L"A"});
    add_document(L"Second", {L"A"});
    auto bar = laid_out<CQB_VemoControlProjectBar>();
    ASSERT_EQ(bar->RightEdges().size(), 2u);
    const int second = bar->RightEdges()[1];

    bar->OnButtonDown(bar->RightEdges()[0] + 5, 5);
    EXPECT_EQ(host_.calls, (Calls{"switch 1"}));
    host_.calls.clear();
    bar->OnButtonDown(second - 17, 5);
    EXPECT_EQ(host_.calls, (Calls{"switch 1", "close"}));
}

TEST_F(TabBars, ProjectBarNewTabStartsANewProjectAndTheRightBandIsSwallowed) {
    add_document(L"First", {L"A"});
    auto bar = laid_out<CQB_VemoControlProjectBar>();
    const int last = bar->RightEdges().back();
    bar->OnButtonDown(last + bar->ExtraTabWidth() - 1, 5);
    EXPECT_EQ(host_.calls, (Calls{"new"}));
    host_.calls.clear();
    bar->OnButtonDown(last + bar->ExtraTabWidth() + 1, 5);
    EXPECT_TRUE(host_.calls.empty());
    EXPECT_TRUE(bar->OnButtonDown(kWidth - 10, 5));
    EXPECT_TRUE(host_.calls.empty());
}

TEST_F(TabBars, ProjectBarRendersOnAWidthChangeButWaitsForUpdateOnAHeightChange) {
    add_document(L"First", {L"A"});
    auto bar = laid_out<CQB_VemoControlProjectBar>();
    const int renders = bar->Renders();
    bar->SetLayoutSize(kWidth, kHeight + 10);
    bar->Paint();
    EXPECT_EQ(bar->Renders(), renders) << "height only";
    bar->Update();
    EXPECT_EQ(bar->Renders(), renders + 1);
    bar->SetLayoutSize(kWidth + 40, kHeight + 10);
    bar->Paint();
    EXPECT_EQ(bar->Renders(), renders + 2) << "width change";
    EXPECT_EQ(bar->Buffer().LaidOutWidth(), kWidth + 40);
}

TEST_F(TabBars, ProjectBarWithoutADocumentListKeepsItsPicture) {
    add_document(L"First", {L"A"});
    auto bar = laid_out<CQB_VemoControlProjectBar>();
    host_.list = nullptr;
    bar->Update();
    EXPECT_EQ(bar->RightEdges().size(), 1u);
}

TEST(LayersSectionSizing, WiderThanTheLimitStopsAtItFromEitherSide) {
    constexpr int kRight = 2, kTopRight = 5, kBottomRight = 8, kLeft = 1, kBottomLeft = 7;
    for (int edge : {kRight, kTopRight, kBottomRight}) {
        RECT rect{100, 0, 600, 50};
        LimitSizingWidth(edge, rect, 400);
        EXPECT_EQ(rect.left, 100);
        EXPECT_EQ(rect.right, 500) << edge;
    }
    for (int edge : {kLeft, kBottomLeft}) {
        RECT rect{100, 0, 600, 50};
        LimitSizingWidth(edge, rect, 400);
        EXPECT_EQ(rect.left, 200) << edge;
        EXPECT_EQ(rect.right, 600);
    }
    RECT narrow{100, 0, 450, 50};
    LimitSizingWidth(kRight, narrow, 400);
    EXPECT_EQ(narrow.right, 450);
}

class PageBarWindow : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        document_->pages.front()->name = CQB_WString(L"A");
        for (const wchar_t* name : {L"B", L"C"}) {
            auto page = std::make_unique<CQB_VemoPage>(document_);
            page->name = CQB_WString(name);
            document_->pages.push_back(std::move(page));
        }
        bar().Update();
        ui_.pump();
    }
    CQB_VemoControlPageBar& bar() { return *window_->GetPageBar(); }
    std::string names() {
        std::string out;
        for (const auto& page : document_->pages) {
            out += page->name.ToUtf8StdString();
        }
        return out;
    }
    void press(int x) {
        SendMessageW(bar().GetHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 5));
        SendMessageW(bar().GetHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(x, 5));
    }
};

TEST_F(PageBarWindow, CloseZoneDeletesThePageAfterTheQuestion) {
    ASSERT_EQ(bar().RightEdges().size(), 3u) << "painted";
    const int b_right = bar().RightEdges()[1];
    press(b_right - 20);
    EXPECT_EQ(document_->current_page, document_->pages[1].get());
    EXPECT_EQ(names(), "ABC");

    MessageBoxAnswers answers(ui_);
    answers.answer({IDYES});
    press(b_right - 10);
    ASSERT_EQ(answers.seen.size(), 1u);
    EXPECT_NE(answers.seen[0].text.find("\"B\""), std::string::npos) << answers.seen[0].text;
    EXPECT_EQ(names(), "AC");
    ui_.pump();
    EXPECT_EQ(bar().RightEdges().size(), 2u) << "the bar follows the document";
}

TEST_F(PageBarWindow, PageMenuGoesToTheChosenPageAndItsButtonDeletes) {
    const auto choose = [this](std::vector<int> keys) {
        ui_.when_idle([this, keys] {
            for (int k : keys) {
                ui_.key(k);
            }
        });
    };
    // Add, Delete, then the pages past the separator.
    choose({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
    bar().ShowPageMenu();
    EXPECT_EQ(document_->current_page, document_->pages[2].get());
    choose({VK_ESCAPE});
    bar().ShowPageMenu();
    EXPECT_EQ(document_->current_page, document_->pages[2].get()) << "dismissed";

    // The keys first: the answer waits for the question to become active.
    choose({VK_DOWN, VK_DOWN, VK_RETURN});
    MessageBoxAnswers answers(ui_);
    answers.answer({IDYES});
    window_->GetPageMenuButton()->OnClick();
    EXPECT_EQ(names(), "AB");
}

}  // namespace
}  // namespace tarnix::test
