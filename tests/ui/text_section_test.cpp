// The properties panel's Text section in the main window: the font list by view with the mixed
// marker, favourites, the drop-down's size and place, bold, and the attribute boxes with the
// undo steps they leave.
#include "ui/panels/properties/text_section.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/page/selection_properties.h"
#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "document/text/text_object.h"
#include "document/undo/undo_manager.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/document/text_support.h"
#include "tests/ui/main_window_test.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using TextSectionUi = CQB_VemoPropertiesSectionUI4Text;
using Attributes = CQB_VemoGlyphAttributes;

constexpr int kUndo = 57643;

class TextSection : public MainWindowTest {
protected:
    void SetUp() override {
        saved_.Assign(CurrentGlyphAttributes());
        MainWindowTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // Two font files only, whatever the window listed at its start.
        saved_lists_ = g_font_lists;
        g_font_lists = &fonts_;
        for (const wchar_t* file : {text_test::kDejaVuSans, text_test::kLiberationSans}) {
            auto font = std::make_unique<CQB_VemoFont>();
            ASSERT_TRUE(font->CreateFromFile(CQB_FilePath(file)));
            fonts_.availableFonts.push_back(std::move(font));
        }
        CurrentGlyphAttributes().font.Assign(*fonts_.availableFonts[0]);
        document_->units = 0;
        section_ = window_->GetTextSection();
        ASSERT_TRUE(section_);
        ASSERT_TRUE(section_->GetHwnd());
        section_->ShowFontsOfView(TextSectionUi::kViewAll);
        section_->Refresh(nullptr);
    }
    void TearDown() override {
        g_font_lists = saved_lists_;
        MainWindowTest::TearDown();
        CurrentGlyphAttributes().Assign(saved_);
        CurrentGlyphAttributes().glyphs.clear();
    }

    CQB_VemoPage& page() { return *document_->current_page; }
    CQB_VemoFont& font(int i) { return *fonts_.availableFonts[static_cast<std::size_t>(i)]; }
    // A new text in font `f` (available font index), added to the selection.
    CQB_VemoObjectGroupText* add_text(int f, const wchar_t* characters) {
        std::vector<CQB_VemoObject*> kept = page().selection.objects;
        page().selection.Clear();
        CurrentGlyphAttributes().font.Assign(font(f));
        EXPECT_TRUE(window_->UpdateGlyphs(CQB_WString(characters)));
        CQB_VemoObjectGroupText* text = AsText(page().selection.GetSingleText());
        EXPECT_NE(text, nullptr);
        for (CQB_VemoObject* object : kept) {
            page().selection.Add(object, false, true);
        }
        return text;
    }
    CQB_VemoObject* add_shape() {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(0, 0, 96, 96);
        shape->RefreshGeometry(0);
        CQB_VemoObject* raw = shape.get();
        EXPECT_TRUE(page().AddObject(shape.release(), 0, nullptr));
        page().selection.Add(raw, false, true);
        return raw;
    }
    // The selection's attributes become the current ones, as a selection change does.
    void selection_changed() {
        Attributes attributes;
        document::CollectGlyphAttributes(page().selection, attributes);
        window_->SetCurrentGlyphAttributes(attributes);
        section_->Refresh(nullptr);
    }
    // Read again on each call.
    const Attributes& selected_attributes() {
        document::CollectGlyphAttributes(page().selection, selected_);
        selected_.glyphs.clear();
        return selected_;
    }
    std::string box_text(int item) {
        return CQB_WString(section_->Box(item)->GetText().c_str()).ToUtf8StdString();
    }
    void type(int item, const wchar_t* value) {
        SetWindowTextW(section_->Box(item)->GetHwnd(), value);
        section_->OnControlNotify(0, section_->Box(item)->GetHwnd());
    }
    void choose(CQB_ControlDropList& list, int entry) {
        list.SetSelection(entry);
        section_->OnCommand(list.GetItemId(), nullptr);
    }
    std::size_t steps() const { return document_->GetUndoManager().GetCount(); }
    std::string last_step() const {
        const CQB_UndoManager& manager = document_->GetUndoManager();
        return manager.GetCount() ? manager.GetAction(manager.GetCount() - 1)->name.ToUtf8StdString()
                                  : std::string();
    }

    CQB_VemoFontCache fonts_;
    CQB_VemoFontCache* saved_lists_ = nullptr;
    Attributes saved_;
    Attributes selected_;
    TextSectionUi* section_ = nullptr;
};

TEST_F(TextSection, MixedFontsShowTheMarkerAndAChosenFontGoesToEveryText) {
    add_text(0, L"ab");
    add_text(1, L"cd");
    selection_changed();
    ASSERT_TRUE(CurrentGlyphAttributes().mixed[Attributes::kMixedFont]);
    CQB_ControlDropList& list = section_->FontList();
    EXPECT_TRUE(section_->MarkerShown());
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetItemText(0), TextSectionUi::kMixedFontMarker);
    EXPECT_EQ(list.GetSelection(), 0);

    // The marker itself changes nothing.
    const std::size_t before = steps();
    choose(list, 0);
    EXPECT_EQ(steps(), before);

    choose(list, 2);
    EXPECT_FALSE(section_->MarkerShown());
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetSelection(), 1);
    const Attributes& after = selected_attributes();
    EXPECT_FALSE(after.mixed[Attributes::kMixedFont]);
    EXPECT_EQ(std::wstring(after.font.faceName.c_str()), font(1).faceName.c_str());
    EXPECT_EQ(last_step(), "Select font");
}

TEST_F(TextSection, TheFavoriteButtonAddsAndInFavoritesRemovesRefillingTheList) {
    CQB_ControlDropList& list = section_->FontList();
    for (int entry : {0, 1}) {
        choose(list, entry);
        section_->OnFavoriteButton();
    }
    ASSERT_EQ(fonts_.favouriteFonts.size(), 2u);
    // Adding the same font again changes nothing.
    section_->OnFavoriteButton();
    EXPECT_EQ(fonts_.favouriteFonts.size(), 2u);

    choose(section_->ViewList(), TextSectionUi::kViewFavorites);
    EXPECT_EQ(section_->ShownView(), TextSectionUi::kViewFavorites);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(section_->Painter().GetCount(), 2u);
    list.SetSelection(0);
    section_->OnFavoriteButton();
    ASSERT_EQ(fonts_.favouriteFonts.size(), 1u);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(section_->Painter().GetCount(), 1u);
    // The font now standing at the removed one's place is selected.
    EXPECT_EQ(list.GetSelection(), 0);
    EXPECT_EQ(list.GetItemText(0), font(1).faceName.c_str());

    // An empty view selects nothing.
    section_->OnFavoriteButton();
    EXPECT_TRUE(fonts_.favouriteFonts.empty());
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetSelection(), -1);
}

// Every button wears its icon, loaded from the program's resources; the favourite button's
// changes with the view.
TEST_F(TextSection, EveryButtonShowsItsIcon) {
    const std::pair<int, unsigned> buttons[] = {
        {TextSectionUi::kFavoriteButton, 285}, {TextSectionUi::kReloadButton, 243},
        {TextSectionUi::kFontFileButton, 321}, {TextSectionUi::kJustifyOptions, 421},
        {TextSectionUi::kJustifyLeft, 774},    {TextSectionUi::kJustifyCenter, 773},
        {TextSectionUi::kJustifyRight, 775},   {TextSectionUi::kJustifyFull, 969}};
    for (const auto& [item, icon] : buttons) {
        SCOPED_TRACE(item);
        CQB_ControlButton* button = section_->Button(item);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->IconId(), icon);
        EXPECT_NE(SendMessageW(button->GetHwnd(), BM_GETIMAGE, IMAGE_ICON, 0), 0);
    }
    for (CQB_ControlCheckBox* box : {&section_->BoldBox(), &section_->ItalicBox()}) {
        EXPECT_NE(SendMessageW(box->GetHwnd(), BM_GETIMAGE, IMAGE_ICON, 0), 0);
    }
    choose(section_->ViewList(), TextSectionUi::kViewFavorites);
    EXPECT_EQ(section_->Button(TextSectionUi::kFavoriteButton)->IconId(), 309u);
    choose(section_->ViewList(), TextSectionUi::kViewAll);
    EXPECT_EQ(section_->Button(TextSectionUi::kFavoriteButton)->IconId(), 285u);
}

TEST_F(TextSection, FontEntriesAre20HighAndTheDropDown300WideAndOnScreen) {
    const HWND list = section_->FontList().GetHwnd();
    EXPECT_EQ(SendMessageW(list, CB_GETITEMHEIGHT, 0, 0), TextSectionUi::kEntryHeight);
    EXPECT_EQ(SendMessageW(list, CB_GETDROPPEDWIDTH, 0, 0), TextSectionUi::kEntryWidth);

    MONITORINFO info;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(list, 1), &info));
    const int right = info.rcWork.right;
    // A drop-down reaching 50 px past the right edge moves left by 50; one inside stays.
    struct Case {
        int left;
        int expected_left;
    };
    const Case cases[] = {{right - 250, right - 300}, {right - 400, right - 400}};
    for (const Case& c : cases) {
        HWND drop_down = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, c.left, 10, 300, 100,
                                         HWND(), HMENU(), HINSTANCE(), nullptr);
        ASSERT_TRUE(drop_down);
        SendMessageW(list, WM_CTLCOLORLISTBOX, 0, handle_param(drop_down));
        RECT r;
        GetWindowRect(drop_down, &r);
        EXPECT_EQ(r.left, c.expected_left) << c.left;
        EXPECT_EQ(r.right - r.left, 300);
        EXPECT_EQ(r.top, 10);
        DestroyWindow(drop_down);
    }
}

TEST_F(TextSection, BoldAppliesOnlyToASelectionOfTexts) {
    add_text(0, L"ab");
    add_shape();
    selection_changed();
    const std::size_t before = steps();
    section_->BoldBox().SetCheck(true);
    section_->OnBold();
    EXPECT_EQ(steps(), before);
    EXPECT_FALSE(CurrentGlyphAttributes().font.bold);

    page().selection.Clear();
    add_text(0, L"cd");
    selection_changed();
    section_->ItalicBox().SetCheck(true);
    section_->OnItalic();
    EXPECT_TRUE(CurrentGlyphAttributes().font.italic);
    EXPECT_TRUE(selected_attributes().font.italic);
    EXPECT_EQ(last_step(), "Italic text");
}

TEST_F(TextSection, TheSizeIsKeptAboveItsFloorAndAppliedOnlyToTexts) {
    // No text: the current size only.
    type(TextSectionUi::kSizeBox, L"2");
    EXPECT_DOUBLE_EQ(CurrentGlyphAttributes().size, 2);
    EXPECT_EQ(steps(), 0u);
    // A text and a shape: still the current size only.
    add_text(0, L"ab");
    add_shape();
    selection_changed();
    const double text_size = selected_attributes().size;
    const std::size_t before = steps();
    type(TextSectionUi::kSizeBox, L"3");
    EXPECT_DOUBLE_EQ(CurrentGlyphAttributes().size, 3);
    EXPECT_DOUBLE_EQ(selected_attributes().size, text_size);
    EXPECT_EQ(steps(), before);

    page().selection.Clear();
    add_text(0, L"cd");
    selection_changed();
    type(TextSectionUi::kSizeBox, L"0.01");
    EXPECT_DOUBLE_EQ(CurrentGlyphAttributes().size, TextSectionUi::kSmallestSize);
    EXPECT_NEAR(selected_attributes().size, TextSectionUi::kSmallestSize, 1e-9);
    EXPECT_EQ(last_step(), "Text size");
    EXPECT_EQ(box_text(TextSectionUi::kSizeBox), "0.05 in");

    // Sizes beyond the arrows' range stop at its end: one step, a number the box can show.
    struct Case {
        const wchar_t* typed;
        double size;
        const char* shown;
    };
    const Case cases[] = {{L"1e300", 99999, "99999.00 in"},
                          {L"123456789", 99999, "99999.00 in"},
                          {L"99999", 99999, "99999.00 in"}};
    for (const Case& c : cases) {
        const std::size_t count = steps();
        type(TextSectionUi::kSizeBox, c.typed);
        EXPECT_DOUBLE_EQ(CurrentGlyphAttributes().size, c.size);
        EXPECT_NEAR(selected_attributes().size, c.size, 1e-6);
        EXPECT_LE(steps(), count + 1);
        EXPECT_EQ(box_text(TextSectionUi::kSizeBox), c.shown);
    }
}

TEST_F(TextSection, SpacingBoxesChangeNothingWithoutTexts) {
    Attributes before;
    before.Assign(CurrentGlyphAttributes());
    const std::pair<int, const wchar_t*> typed[] = {{TextSectionUi::kWidthBox, L"150"},
                                                    {TextSectionUi::kTrackingBox, L"120"},
                                                    {TextSectionUi::kLeadingBox, L"0.5"},
                                                    {TextSectionUi::kOffsetBox, L"0.25"}};
    for (const auto& [item, value] : typed) {
        type(item, value);
    }
    const Attributes& now = CurrentGlyphAttributes();
    EXPECT_DOUBLE_EQ(now.widthFactor, before.widthFactor);
    EXPECT_DOUBLE_EQ(now.tracking, before.tracking);
    EXPECT_DOUBLE_EQ(now.lineSpacing, before.lineSpacing);
    EXPECT_DOUBLE_EQ(now.baselineOffset, before.baselineOffset);
    EXPECT_EQ(steps(), 0u);

    add_text(0, L"ab");
    selection_changed();
    const char* names[] = {"Character width", "Text tracking", "Line spacing",
                           "Text vertical offset"};
    for (std::size_t i = 0; i < std::size(typed); ++i) {
        type(typed[i].first, typed[i].second);
        EXPECT_EQ(last_step(), names[i]);
    }
    const Attributes& applied = selected_attributes();
    EXPECT_NEAR(applied.widthFactor, 1.5, 1e-9);
    EXPECT_NEAR(applied.tracking, 1.2, 1e-9);
    EXPECT_NEAR(now.lineSpacing, 0.5, 1e-9);
    EXPECT_NEAR(applied.baselineOffset, 0.25, 1e-9);
}

TEST_F(TextSection, AnAngleFollowsTheRotationKindAndATypedAngleWinsOverMixed) {
    add_text(0, L"ab");
    selection_changed();
    choose(section_->RotationKindList(), 0);
    type(TextSectionUi::kAngleBox, L"30");
    EXPECT_DOUBLE_EQ(CurrentGlyphAttributes().rotation, 30);
    EXPECT_DOUBLE_EQ(CurrentGlyphAttributes().skew, 30);
    EXPECT_NEAR(selected_attributes().rotation, 30, 1e-9);
    EXPECT_EQ(last_step(), "Text rotate");

    choose(section_->RotationKindList(), 1);
    EXPECT_TRUE(IsWindowEnabled(section_->Box(TextSectionUi::kSkewAngleBox)->GetHwnd()));
    type(TextSectionUi::kAngleBox, L"45");
    EXPECT_DOUBLE_EQ(CurrentGlyphAttributes().rotation, 45);
    EXPECT_DOUBLE_EQ(CurrentGlyphAttributes().skew, 30);

    // Two texts at different angles: the typed angle is the one applied.
    CQB_VemoObjectGroupText* other = add_text(0, L"cd");
    page().selection.Clear();
    page().selection.Add(other, false, true);
    type(TextSectionUi::kAngleBox, L"5");
    page().selection.Clear();
    page().selection.Add(other, false, true);
    CurrentGlyphAttributes().rotation = 0;
    CurrentGlyphAttributes().skew = 0;
    add_text(0, L"ef");
    selection_changed();
    ASSERT_TRUE(CurrentGlyphAttributes().mixed[Attributes::kMixedRotation]);
    EXPECT_EQ(box_text(TextSectionUi::kAngleBox), "");
    type(TextSectionUi::kAngleBox, L"15");
    const Attributes& applied = selected_attributes();
    EXPECT_FALSE(applied.mixed[Attributes::kMixedRotation]);
    EXPECT_NEAR(applied.rotation, 15, 1e-9);
}

TEST_F(TextSection, MixedSizingsShowTheMixedEntryWhichChangesNothing) {
    CQB_VemoObjectGroupText* first = add_text(0, L"ab");
    page().selection.Clear();
    page().selection.Add(first, false, true);
    selection_changed();
    choose(section_->SizingList(), 1);
    EXPECT_EQ(selected_attributes().sizeMode, 1);
    CurrentGlyphAttributes().sizeMode = 0;
    add_text(0, L"cd");
    selection_changed();
    ASSERT_TRUE(CurrentGlyphAttributes().mixed[Attributes::kMixedSizeMode]);
    CQB_ControlDropList& sizing = section_->SizingList();
    EXPECT_EQ(sizing.GetCount(), 4);
    EXPECT_EQ(sizing.GetSelection(), 3);
    EXPECT_EQ(sizing.GetItemText(3), L"-- mixed --");
    const std::size_t before = steps();
    choose(sizing, 3);
    EXPECT_EQ(steps(), before);
    EXPECT_TRUE(selected_attributes().mixed[Attributes::kMixedSizeMode]);

    // Agreeing texts drop the entry again.
    choose(sizing, 0);
    selection_changed();
    EXPECT_EQ(sizing.GetCount(), 3);
    EXPECT_EQ(sizing.GetSelection(), 0);
}

TEST_F(TextSection, JustifyingEnablesTheOptionsOnlyForFullAndUndoRestoresEachText) {
    CQB_VemoObjectGroupText* left = add_text(0, L"ab");
    CQB_VemoObjectGroupText* right = add_text(0, L"cd");
    page().selection.Clear();
    page().selection.Add(right, false, true);
    section_->OnJustify(TextSectionUi::kJustifyRight);
    page().selection.Add(left, false, true);
    selection_changed();
    const HWND options = section_->Button(TextSectionUi::kJustifyOptions)->GetHwnd();
    section_->OnJustify(TextSectionUi::kJustifyFull);
    EXPECT_TRUE(IsWindowEnabled(options));
    EXPECT_EQ(left->GetJustification(), CQB_VemoObjectGroupText::kFull);
    EXPECT_EQ(right->GetJustification(), CQB_VemoObjectGroupText::kFull);
    EXPECT_EQ(last_step(), "Text justification");
    // New texts take it too.
    EXPECT_EQ(CurrentGlyphAttributes().justification, CQB_VemoObjectGroupText::kFull);

    window_->OnCommand(kUndo, nullptr);
    ui_.pump();
    std::vector<int> justifications;
    for (CQB_VemoObject* object : page().selection.objects) {
        CQB_VemoObjectGroupText* text = AsText(object);
        ASSERT_NE(text, nullptr);
        justifications.push_back(text->GetJustification());
    }
    std::sort(justifications.begin(), justifications.end());
    EXPECT_EQ(justifications, (std::vector<int>{CQB_VemoObjectGroupText::kLeft,
                                                CQB_VemoObjectGroupText::kRight}));

    section_->OnJustify(TextSectionUi::kJustifyCenter);
    EXPECT_FALSE(IsWindowEnabled(options));
}

TEST_F(TextSection, SizesShowInTheDocumentsUnit) {
    document_->units = 2;
    CurrentGlyphAttributes().size = 1;
    section_->Refresh(nullptr);
    EXPECT_EQ(box_text(TextSectionUi::kSizeBox), "2.54 cm");
    EXPECT_DOUBLE_EQ(section_->UnitFactor(), 2.54);
    type(TextSectionUi::kSizeBox, L"5.08");
    EXPECT_NEAR(CurrentGlyphAttributes().size, 2, 1e-9);
    EXPECT_EQ(box_text(TextSectionUi::kTrackingBox), "100.00 %");
}

}  // namespace
}  // namespace tarnix::test
