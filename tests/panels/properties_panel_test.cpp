// The properties panel and the section contract, on the headless window backend.
#include "ui/panels/properties/properties_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/win/common_controls.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/panels/panel_window_test.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui_harness.h"
#include "ui/panels/properties/appearance_section.h"
#include "ui/panels/properties/document_section.h"
#include "ui/panels/properties/pos_size_section.h"
#include "ui/panels/properties/style_section.h"
#include "ui/panels/properties/text_section.h"
#include "ui/panels/properties/web_sections.h"

namespace {

using Entry = CQB_VemoPropSideBarUI_Entry;
using Group = CQB_VemoPropContainerView;
using Panel = CQB_VemoPropertiesUI4;

constexpr int kKinds[] = {Entry::kTarnixInfo, Entry::kDocument, Entry::kPosSize, Entry::kAppearance,
                          Entry::kStyle,      Entry::kText,     Entry::kLayers,  Entry::kHints};

class FakeDockedHost : public CQB_VemoPropListHost {
public:
    int SideBarClientHeight() const override { return 800; }
    int HostClientWidth() const override { return 200; }
};

// The side bar as its own issue builds it: one docked list and a floating list per kind.
class FakeSideBar : public CQB_VemoPropSideBarLinks {
public:
    FakeSideBar() : docked(false, &docked_host) {
        for (int kind : kKinds) {
            entries[kind] = std::make_unique<Entry>(kind);
            floating[kind] = std::make_unique<CQB_VemoPropGroupList>(true);
        }
    }
    CQB_VemoPropGroupList* FloatingList(int kind) override { return floating[kind].get(); }
    Entry* EntryOfKind(int kind) override { return entries[kind].get(); }
    void ShowTextEntry(bool show) override { text_shown.push_back(show); }
    // What attaching the side bar does: every entry in one docked group and its floating one.
    void Attach() {
        Group* group = docked.InsertGroup(0);
        for (int kind : kKinds) {
            floating[kind]->InsertGroup(0)->AddEntry(entries[kind].get(), false);
            group->AddEntry(entries[kind].get(), false);
        }
        group->Activate(group->entries.front(), Group::kShowInPlace);
    }

    FakeDockedHost docked_host;
    CQB_VemoPropGroupList docked;
    std::unique_ptr<Entry> entries[10];
    std::unique_ptr<CQB_VemoPropGroupList> floating[10];
    std::vector<bool> text_shown;
};

// A section that writes down what the panel asked of it.
template <class Section>
class Recording : public Section {
public:
    Recording(Panel* panel, std::vector<std::string>* log, bool drop_window)
        : Section(panel), log_(log) {
        if (drop_window) {
            this->section_window_.reset();  // as when its allocation failed
        }
    }
    void Refresh(Group*) override {
        log_->push_back("refresh " + std::to_string(this->traits_.kind));
    }
    void OnUnitsChanged() override {
        log_->push_back("units " + std::to_string(this->traits_.kind));
    }
    void OnCutterChanged() override {
        log_->push_back("cutter " + std::to_string(this->traits_.kind));
    }

private:
    std::vector<std::string>* log_;
};

class PropertiesPanel : public PanelWindowTest {
protected:
    void TearDown() override {
        panel_.reset();
        PanelWindowTest::TearDown();
    }

    template <class T>
    std::unique_ptr<CQB_VemoPropertiesSectionUI4> recorded(Panel* panel, int kind_without_window) {
        return std::make_unique<Recording<T>>(panel, &log_, T::kTraits.kind == kind_without_window);
    }

    void Build(int kind_without_window = -1) {
        panel_ = std::make_unique<Panel>(
            &workspace_, &side_bar_,
            [&](Panel::Slot slot, Panel* panel) -> std::unique_ptr<CQB_VemoPropertiesSectionUI4> {
                const int k = kind_without_window;
                switch (slot) {
                    case Panel::kInfo:
                        return recorded<CQB_VemoPropertiesSectionUI4TarnixInfo>(panel, k);
                    case Panel::kDocument:
                        return recorded<CQB_VemoPropertiesSectionUI4Document>(panel, k);
                    case Panel::kText:
                        return recorded<CQB_VemoPropertiesSectionUI4Text>(panel, k);
                    case Panel::kAppearance:
                        return recorded<CQB_VemoPropertiesSectionUI4Appearance>(panel, k);
                    case Panel::kStyle:
                        return recorded<CQB_VemoPropertiesSectionUI4Style>(panel, k);
                    case Panel::kPosSize:
                        return recorded<CQB_VemoPropertiesSectionUI4PosSize>(panel, k);
                    case Panel::kHints:
                        return recorded<CQB_VemoPropertiesSectionUI4Hints>(panel, k);
                    default:
                        return recorded<CQB_VemoPropertiesSectionUI4Layers>(panel, k);
                }
            });
        ASSERT_TRUE(panel_->CreateSections());
        side_bar_.Attach();
    }

    FakeSideBar side_bar_;
    std::unique_ptr<Panel> panel_;
    std::vector<std::string> log_;
};

TEST_F(PropertiesPanel, SectionTableGivesKindsNumbersAndHeights) {
    Build();
    struct Case {
        Panel::Slot slot;
        int kind;
        int dialog_number;
        int height;
    };
    // Negative: the web sections take their dialog's height, in dialog units here.
    const Case cases[] = {{Panel::kInfo, 2, 5010, -117}, {Panel::kDocument, 3, 5002, 220},
                          {Panel::kText, 7, 5004, 320},  {Panel::kAppearance, 5, 5001, 218},
                          {Panel::kStyle, 6, 5001, 218}, {Panel::kPosSize, 4, 5000, 270},
                          {Panel::kHints, 9, 5007, -112}, {Panel::kLayers, 8, 5008, 100}};
    for (const Case& c : cases) {
        CQB_VemoPropertiesSectionUI4* section = panel_->Section(c.slot);
        ASSERT_TRUE(section);
        EXPECT_EQ(section->GetTraits().kind, c.kind);
        EXPECT_EQ(section->DialogNumber(), c.dialog_number) << c.kind;
        ::win::RECT units{0, 0, 0, -c.height};
        ::win::MapDialogRect(section->GetHwnd(), &units);
        EXPECT_EQ(section->GetHeight(), c.height > 0 ? c.height : units.bottom) << c.kind;
        EXPECT_TRUE(section->IsActive());
        EXPECT_TRUE(section->GetHwnd()) << c.kind;
        EXPECT_EQ(side_bar_.entries[c.kind]->section, section);
        // Parked or shown in a group, never a top-level window of its own.
        EXPECT_TRUE(section->GetSectionWindow()->GetHwnd()) << c.kind;
        EXPECT_FALSE(::win::IsWindowVisible(section->GetSectionWindow()->GetHwnd())) << c.kind;
    }
}

TEST_F(PropertiesPanel, RefreshAllFollowsTheDocumentSectionsInOrder) {
    Build();
    log_.clear();  // showing the first tab refreshed its section
    panel_->RefreshAll();
    EXPECT_EQ(log_, (std::vector<std::string>{"refresh 3", "refresh 7", "refresh 5", "refresh 6",
                                              "refresh 4"}));
    log_.clear();
    panel_->NotifyUnitsChanged();
    panel_->NotifyCutterChanged();
    EXPECT_EQ(log_, (std::vector<std::string>{"units 3", "units 7", "units 5", "units 6", "units 4",
                                              "cutter 3", "cutter 7", "cutter 5", "cutter 6",
                                              "cutter 4"}));
}

TEST_F(PropertiesPanel, EnableAllLeavesHintsAlone) {
    Build();
    panel_->EnableAll(false);
    for (int slot = 0; slot < Panel::kCount; ++slot) {
        const bool enabled = ::win::IsWindowEnabled(panel_->Section(Panel::Slot(slot))->GetHwnd());
        EXPECT_EQ(enabled, slot == Panel::kHints) << slot;
    }
    panel_->EnableAll(true);
    for (int slot = 0; slot < Panel::kCount; ++slot) {
        EXPECT_TRUE(::win::IsWindowEnabled(panel_->Section(Panel::Slot(slot))->GetHwnd())) << slot;
    }
}

TEST_F(PropertiesPanel, ShowTextSectionAsksTheSideBar) {
    Build();
    panel_->ShowTextSection(true);
    EXPECT_EQ(side_bar_.text_shown, std::vector<bool>{true});
}

TEST_F(PropertiesPanel, ClosingAFloatingWindowHidesItAndItsTabShowsItAgain) {
    Build();
    Entry* entry = side_bar_.entries[Entry::kDocument].get();
    CQB_VemoPropertiesSectionWindow4* window =
        panel_->Section(Panel::kDocument)->GetSectionWindow();
    entry->SetState(Entry::kFloating);
    ASSERT_TRUE(::win::IsWindowVisible(window->GetHwnd()));
    window->OnClose();
    EXPECT_FALSE(::win::IsWindowVisible(window->GetHwnd()));
    EXPECT_TRUE(::win::IsWindow(window->GetHwnd()));
    EXPECT_EQ(entry->state, Entry::kFloating);
    EXPECT_EQ(entry->docked_group->EntryAt(entry->docked_group->TabTop(1)), entry);
    entry->docked_group->Activate(entry, Group::kBringForward);
    EXPECT_TRUE(::win::IsWindowVisible(window->GetHwnd()));
    entry->SetState(Entry::kDocked);
    EXPECT_FALSE(::win::IsWindowVisible(window->GetHwnd()));
}

TEST_F(PropertiesPanel, SectionWithoutWindowFloatsNowhere) {
    Build(Entry::kText);
    CQB_VemoPropertiesSectionUI4* text = panel_->Section(Panel::kText);
    EXPECT_EQ(text->GetSectionWindow(), nullptr);
    EXPECT_FALSE(text->HasSectionWindow());
    EXPECT_FALSE(text->CreateSectionWindow());
    EXPECT_EQ(side_bar_.entries[Entry::kText]->section, text);
}

TEST_F(PropertiesPanel, FocusChangesReachTheSectionOnce) {
    Build();
    CQB_VemoPropertiesSectionUI4* section = panel_->Section(Panel::kDocument);
    const ::win::HWND window = section->GetHwnd();
    section->SetFocusWindow(window);
    EXPECT_EQ(section->GetFocusWindow(), window);
    section->SetFocusWindow(window);
    EXPECT_EQ(section->GetFocusWindow(), window);
}

}  // namespace

namespace {

TEST_F(PropertiesPanel, FloatingWindowPaintsItsGroupHeader) {
    Build();
    Entry* entry = side_bar_.entries[Entry::kDocument].get();
    CQB_VemoPropertiesSectionWindow4* window =
        panel_->Section(Panel::kDocument)->GetSectionWindow();
    entry->SetState(Entry::kFloating);
    CQB_VemoPropertiesParentView& view = window->View();
    ASSERT_TRUE(view.GetHwnd());
    const int width = view.HostClientWidth();
    ASSERT_GT(width, 30);
    ASSERT_GT(view.SideBarClientHeight(), 30);
    const ::win::HDC dc = ::win::CreateCompatibleDC(::win::HDC());
    ::win::BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -40;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const ::win::HBITMAP bitmap =
        ::win::CreateDIBSection(dc, &info, ::win::DIB_RGB_COLORS, &bits, nullptr, 0);
    const ::win::HGDIOBJ old = ::win::SelectObject(dc, bitmap);
    view.Paint(dc);
    EXPECT_EQ(::win::GetPixel(dc, 2, 2), 0xFBE9D2u);
    EXPECT_EQ(::win::GetPixel(dc, 2, 20), 0xFBCAB2u);
    EXPECT_EQ(::win::GetPixel(dc, 2, 30), ::win::GetSysColor(::win::COLOR_MENU));
    // The floating mark (icon 957) at right edge less 24, top + 3: its lifted window's title bar,
    // and the header showing through the outline of the window it left.
    EXPECT_EQ(::win::GetPixel(dc, width - 24 + 8, 3 + 2), ::win::RGB(31, 122, 140));
    EXPECT_EQ(::win::GetPixel(dc, width - 24 + 3, 3 + 12), 0xFBCAB2u);
    ::win::SelectObject(dc, old);
    ::win::DeleteObject(bitmap);
    ::win::DeleteDC(dc);
    // Its mark docks the section again.
    view.OnHeaderClick(width - 16, 5);
    EXPECT_EQ(entry->state, Entry::kDocked);
    EXPECT_FALSE(::win::IsWindowVisible(window->GetHwnd()));
}

}  // namespace

namespace {

TEST_F(PropertiesPanel, FloatingGroupsShowAScrollBarOnlyForScrollableSections) {
    Build();
    struct Case {
        int kind;
        Panel::Slot slot;
        bool bar_shown;
    };
    const Case cases[] = {{Entry::kDocument, Panel::kDocument, true},
                          {Entry::kLayers, Panel::kLayers, false}};
    for (const Case& c : cases) {
        side_bar_.entries[c.kind]->SetState(Entry::kFloating);
        CQB_VemoPropertiesParentView& view = panel_->Section(c.slot)->GetSectionWindow()->View();
        const Group& group = *side_bar_.floating[c.kind]->groups.front();
        CQB_ControlScrollBar* bar = view.ScrollBarOf(group);
        ASSERT_TRUE(bar) << c.kind;
        EXPECT_EQ(static_cast<bool>(::win::IsWindowVisible(bar->GetHwnd())), c.bar_shown) << c.kind;
        // A scroll message reaches the group through the view.
        bar->SetRange(100);
        ::win::SendMessageW(view.GetHwnd(), ::win::WM_VSCROLL, ::win::SB_LINEDOWN,
                            static_cast<::win::LPARAM>(bar->GetHwnd().value));
        EXPECT_GT(bar->GetPos(), 0) << c.kind;
        EXPECT_EQ(group.scroll_position, bar->GetPos()) << c.kind;
    }
}

}  // namespace
