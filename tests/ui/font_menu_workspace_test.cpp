// The main window's font menu: rebuilt from the installed-font list, its rows drawn by their
// entries, and a chosen font set on the selected text as one undo step.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/page/page.h"
#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "document/text/text_object.h"
#include "platform/win/menu.h"
#include "tests/document/document_support.h"
#include "tests/document/text_support.h"
#include "tests/support/ui/fake_workspace.h"
#include "ui/dialogs/fonts/font_menu.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::test {
namespace {

using namespace ::win;

class FontMenuWorkspace : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        saved_ = g_font_lists;
        g_font_lists = &fonts_;
    }
    void TearDown() override {
        g_font_lists = saved_;
        empty_test_document_list();
        DocumentTest::TearDown();
    }
    void add_font(const wchar_t* face) {
        auto font = std::make_unique<CQB_VemoFont>();
        font->CreateByName(face);
        fonts_.availableFonts.push_back(std::move(font));
    }

    CQB_VemoFontCache fonts_;
    CQB_VemoFontCache* saved_ = nullptr;
};

TEST_F(FontMenuWorkspace, RefreshFontMenuListsExactlyTheInstalledFonts) {
    FakeWorkspace workspace;
    CQB_VemoFontMenu* menu = workspace.GetFontMenu();
    ASSERT_NE(menu, nullptr);
    // Without its popup nothing is built.
    workspace.RefreshFontMenu();
    EXPECT_EQ(menu->GetPainter().GetCount(), 0u);

    menu->SetHandle(CreatePopupMenu());
    menu->AppendTextItem(1, L"placeholder");
    struct Case {
        std::vector<const wchar_t*> faces;
    };
    const Case cases[] = {{{}}, {{L"DejaVu Sans", L"Liberation Sans", L"DejaVu Serif"}}};
    for (const Case& c : cases) {
        fonts_.availableFonts.clear();
        for (const wchar_t* face : c.faces) {
            add_font(face);
        }
        workspace.RefreshFontMenu();
        const int count = static_cast<int>(c.faces.size());
        ASSERT_EQ(GetMenuItemCount(menu->GetHandle()), count);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(GetMenuItemID(menu->GetHandle(), i), 7000u + static_cast<unsigned>(i));
            EXPECT_EQ(menu->GetPainter().GetAt(i)->GetFont(), fonts_.availableFonts[i].get());
            MENUITEMINFOW info;
            info.fMask = MIIM_TYPE | MIIM_DATA;
            ASSERT_TRUE(GetMenuItemInfoW(menu->GetHandle(), static_cast<UINT>(i), TRUE, &info));
            EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
            EXPECT_EQ(info.dwItemData,
                      reinterpret_cast<std::uintptr_t>(menu->GetPainter().GetAt(i)));
        }
    }
}

TEST_F(FontMenuWorkspace, OnlyRowsOfTheFontMenuAreDrawnByTheirEntries) {
    FakeWorkspace workspace;
    CQB_VemoFontMenu* menu = workspace.GetFontMenu();
    menu->SetHandle(CreatePopupMenu());
    add_font(L"DejaVu Sans");
    add_font(L"Liberation Sans");
    workspace.RefreshFontMenu();

    HDC dc = CreateCompatibleDC(HDC());
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 300, 20);
    HGDIOBJ old = SelectObject(dc, bitmap);
    struct Case {
        UINT type;
        UINT id;
        std::uintptr_t data;
        bool drawn;
    };
    const auto entry = reinterpret_cast<std::uintptr_t>(menu->GetPainter().GetAt(1));
    const Case cases[] = {
        {ODT_MENU, 7001, entry, true},
        {ODT_MENU, 7002, entry, false},
        {ODT_MENU, 7001, 0, false},
        {ODT_BUTTON, 7001, entry, false},
    };
    for (const Case& c : cases) {
        DRAWITEMSTRUCT item;
        item.CtlType = c.type;
        item.itemID = c.id;
        item.itemData = c.data;
        item.hDC = dc;
        item.rcItem = RECT{0, 0, 300, 20};
        EXPECT_EQ(workspace.DrawFontMenuItem(&item), c.drawn) << c.id;
    }
    EXPECT_FALSE(workspace.DrawFontMenuItem(nullptr));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_F(FontMenuWorkspace, SetFontChangesTheSelectedTextInOneSelectFontStep) {
    CQB_VemoFont typed;
    ASSERT_TRUE(typed.CreateFromFile(CQB_FilePath(text_test::kDejaVuSans)));
    for (int i = 0; i < 6; ++i) {
        fonts_.availableFonts.push_back(std::make_unique<CQB_VemoFont>());
        ASSERT_TRUE(fonts_.availableFonts.back()->CreateFromFile(
            CQB_FilePath(text_test::kLiberationSans)));
    }
    FakeWorkspace workspace;
    auto text = std::make_unique<CQB_VemoObjectGroupText>();
    text_test::type(*text, typed, U"AB");
    CQB_VemoObjectGroupText* raw = text.get();
    workspace.layer().AdoptChild(std::move(text));

    struct Case {
        bool selected;
        std::vector<std::string> history;
    };
    const Case cases[] = {{false, {}}, {true, {"Select font"}}};
    for (const Case& c : cases) {
        workspace.page().selection.Clear();
        if (c.selected) {
            workspace.page().selection.SelectExclusive(raw);
        }
        workspace.SetFont(fonts_.availableFonts[5].get(), 5, 9);
        EXPECT_EQ(workspace.history(), c.history) << c.selected;
    }
    EXPECT_EQ(std::wstring(raw->GlyphAt(0)->font.faceName.c_str()),
              std::wstring(fonts_.availableFonts[5]->faceName.c_str()));
}

}  // namespace
}  // namespace tarnix::test
