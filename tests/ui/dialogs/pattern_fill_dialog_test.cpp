// The "Pattern Fill" window run by the Fill and stroke section's choosers over a real document in
// the main window: two 2 x 1 inch rectangles, a native pattern "Stripes"; OK as one undo step
// that the swatch and new objects follow, Cancel giving every fill and fill kind back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/fills/pattern_fill.h"
#include "document/objects/appearance_style.h"
#include "document/objects/containers.h"
#include "document/objects/object_root.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/page/selection_properties.h"
#include "document/undo/undo_manager.h"
#include "formats/design/design_file.h"
#include "imaging/import/media_importer_registry.h"
#include "imaging/import/picture_services.h"
#include "library/entries/kind_entries.h"
#include "library/entries/pattern_importer.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/support/pattern_fixtures.h"
#include "tests/support/picture_assets.h"
#include "tests/ui/main_window_test.h"
#include "ui/dialogs/fills/fill_dialogs.h"
#include "ui/library/pattern_window.h"
#include "ui/mainwindow/pattern_window_host.h"
#include "ui/panels/properties/appearance_section.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using Section = CQB_VemoPropertiesSectionUI4Appearance;
using Window = CQB_VemoMyPatternsDialog;

constexpr double kPixelsPerInch = 96.0;
constexpr std::uint32_t kPatternKind = 2;

class PatternFillDialog : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        assets_ = std::make_unique<AssetsFolder>();
        registry_ = CreateMediaImporterRegistry();
        tarnix::library::register_pattern_importer(*registry_);
        tarnix::imaging::install_picture_services(registry_.get());
        GetGlobalAppearanceStyle().Reset();
        document_->units = CQB_VemoDocument::kInches;
        stripes_ = assets_->outside("Stripes.vemopat");
        ASSERT_TRUE(write_stripes_file(stripes_, L"Stripes"));
        host_ = tarnix::ui::make_pattern_window_host(*window_);
        dialogs_ = std::make_unique<tarnix::ui::FillDialogs>([this] { return window_->GetHwnd(); },
                                                             host_.get());
        installed_ = &tarnix::ui::GetFillStrokeDialogs();
        tarnix::ui::SetFillStrokeDialogs(dialogs_.get());
        section_ = window_->GetFillStrokeSection();
        ASSERT_TRUE(section_ && section_->GetHwnd());
        ShowWindow(section_->GetHwnd(), SW_SHOW);
        ui_.pump();
        shapes_[0] = add_rect(1, 1);
        shapes_[1] = add_rect(4, 1);
        section_->Refresh(nullptr);
    }
    void TearDown() override {
        tarnix::ui::SetFillStrokeDialogs(installed_);
        tarnix::imaging::install_picture_services(nullptr);
        GetGlobalAppearanceStyle().Reset();
        MainWindowTest::TearDown();
        assets_.reset();
    }
    CQB_VemoPage& page() { return *document_->current_page; }
    CQB_VemoObject* add_rect(double x, double y) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(x * kPixelsPerInch, y * kPixelsPerInch,
                                      (x + 2) * kPixelsPerInch, (y + 1) * kPixelsPerInch);
        shape->RefreshGeometry(0);
        CQB_VemoObject* raw = shape.get();
        EXPECT_TRUE(page().AddObject(shape.release(), 0, nullptr));
        page().selection.Add(raw, false, true);
        return raw;
    }
    std::size_t steps() { return document_->GetUndoManager().GetCount(); }
    std::uint32_t fill_type(CQB_VemoObject* object) { return fill_type_of(object); }
    CQB_VemoPatternFill* common_pattern() { return selection_pattern(page().selection); }
    // The window opened from the section with `body` run inside it; the body ends it.
    void run_window(const std::function<void()>& open, const std::function<void(Window&)>& body) {
        bool ran = false;
        ui_.run_steps({[&](HWND d) {
            auto* window = dynamic_cast<Window*>(CQB_Dialog::FromHandle(d));
            ASSERT_TRUE(window);
            ran = true;
            body(*window);
        }});
        open();
        EXPECT_TRUE(ran);
    }
    void choose_pattern_kind() {
        section_->FillTypeList().SetSelection(static_cast<int>(kPatternKind));
        SendMessageW(section_->GetHwnd(), WM_COMMAND,
                     MAKEWPARAM(Section::kFillTypeList, CBN_SELCHANGE),
                     static_cast<LPARAM>(section_->FillTypeList().GetHwnd().value));
    }
    void press_swatch() {
        const HWND swatch = section_->FillSwatch().GetHwnd();
        SendMessageW(swatch, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
        SendMessageW(swatch, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    }
    // The thumbnail pick the source views make.
    void pick(Window& window) {
        CQB_VemoFileEntryVemoPattern entry;
        ASSERT_TRUE(entry.LoadFromPath(stripes_, 0, nullptr));
        entry.path = stripes_;
        entry.title.Set(L"Stripes");
        ASSERT_TRUE(window.ChoosePattern(&entry));
    }
    void press(Window& window, int item) { window.OnCommand(item, nullptr); }

    std::unique_ptr<AssetsFolder> assets_;
    std::unique_ptr<CQB_MediaImporterRegistry> registry_;
    std::unique_ptr<CQB_VemoMyPatternsWindowHost> host_;
    std::unique_ptr<tarnix::ui::FillDialogs> dialogs_;
    tarnix::ui::FillStrokeDialogs* installed_ = nullptr;
    Section* section_ = nullptr;
    CQB_VemoObject* shapes_[2] = {};
    CQB_FilePath stripes_;
};

TEST_F(PatternFillDialog, PreviewThenCancelGivesTheFillsAndTheFillKindBack) {
    const std::uint32_t before = fill_type(shapes_[0]);
    const int shown = section_->FillTypeList().GetSelection();
    ASSERT_NE(before, kPatternKind);
    run_window([&] { choose_pattern_kind(); },
               [&](Window& window) {
                   EXPECT_FALSE(window.OwnsAction());  // the section's "Fill" step
                   pick(window);
                   window.Box(Window::kWidthItem).SetTextF(true, L"2");
                   press(window, Window::kPreviewItem);
                   ASSERT_NE(common_pattern(), nullptr);
                   EXPECT_DOUBLE_EQ(common_pattern()->tile_width, 2.0);
                   EXPECT_EQ(fill_type(shapes_[1]), kPatternKind);
                   press(window, Window::kCancelItem);
               });
    EXPECT_EQ(steps(), 0u);
    for (CQB_VemoObject* shape : shapes_) {
        EXPECT_EQ(fill_type(shape), before);
    }
    EXPECT_EQ(common_pattern(), nullptr);
    EXPECT_EQ(section_->FillTypeList().GetSelection(), shown);
}

TEST_F(PatternFillDialog, OkIsOneStepThatTheSwatchAndNewObjectsFollow) {
    const std::uint32_t before = fill_type(shapes_[0]);
    run_window([&] { choose_pattern_kind(); },
               [&](Window& window) {
                   pick(window);
                   window.Box(Window::kWidthItem).SetTextF(true, L"2");
                   press(window, Window::kOkItem);
               });
    ASSERT_EQ(steps(), 1u);
    for (CQB_VemoObject* shape : shapes_) {
        EXPECT_EQ(fill_type(shape), kPatternKind);
    }
    ASSERT_NE(common_pattern(), nullptr);
    EXPECT_DOUBLE_EQ(common_pattern()->tile_width, 2.0);
    EXPECT_EQ(section_->FillSwatch().Kind(), static_cast<int>(kPatternKind));
    EXPECT_EQ(GetGlobalAppearanceStyle().fill_type, kPatternKind);
    window_->OnEditUndo();
    for (CQB_VemoObject* shape : shapes_) {
        EXPECT_EQ(fill_type(shape), before);
    }
}

TEST_F(PatternFillDialog, FromTheSwatchTheWindowsOwnStepIsTakenBackOnCancel) {
    run_window([&] { choose_pattern_kind(); },
               [&](Window& window) {
                   pick(window);
                   press(window, Window::kOkItem);
               });
    ASSERT_EQ(steps(), 1u);
    ASSERT_NE(common_pattern(), nullptr);
    const double width = common_pattern()->tile_width;
    run_window([&] { press_swatch(); },
               [&](Window& window) {
                   EXPECT_TRUE(window.OwnsAction());
                   // The selection's placement is shown.
                   EXPECT_EQ(window.Box(Window::kWidthItem).GetText(), L"1.000 in");
                   EXPECT_EQ(window.ChosenPattern(), nullptr);
                   pick(window);
                   window.Box(Window::kWidthItem).SetTextF(true, L"3");
                   press(window, Window::kPreviewItem);
                   EXPECT_DOUBLE_EQ(common_pattern()->tile_width, 3.0);
                   press(window, Window::kCancelItem);
               });
    EXPECT_EQ(steps(), 1u);
    ASSERT_NE(common_pattern(), nullptr);
    EXPECT_DOUBLE_EQ(common_pattern()->tile_width, width);
    EXPECT_EQ(fill_type(shapes_[0]), kPatternKind);
}

TEST_F(PatternFillDialog, OkOnOneEmptyLayerAddsNoStepButTheSwatchAndStyleTakeThePattern) {
    auto made = std::make_unique<CQB_VemoObjectGroup>();
    made->kind = kKindLayer;
    CQB_VemoObject* layer = made.get();
    page().GetRoot()->AdoptChild(std::move(made));
    page().selection.Clear();
    page().selection.Add(layer, false, true);
    section_->Refresh(nullptr);
    run_window([&] { choose_pattern_kind(); },
               [&](Window& window) {
                   pick(window);
                   press(window, Window::kOkItem);
               });
    EXPECT_EQ(steps(), 0u);
    EXPECT_EQ(section_->FillSwatch().Kind(), static_cast<int>(kPatternKind));
    EXPECT_EQ(GetGlobalAppearanceStyle().fill_type, kPatternKind);
    EXPECT_NE(GetGlobalAppearanceStyle().pattern, nullptr);
}

}  // namespace
}  // namespace tarnix::test
