// The properties panel's Document section in the main window: the mat list by edition and
// cutter, the row of an unlisted size, orientation and unit choices marking the document, the
// grid boxes (a zero refused) and the hidden template controls.
#include "ui/panels/properties/document_section.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "core/settings/edition.h"
#include "core/settings/settings_services.h"
#include "cutting/catalogue/cutter_registry.h"
#include "document/doc/document.h"
#include "document/mat/custom_mats.h"
#include "document/objects/canvas_object.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/support/test_cutter.h"
#include "tests/ui/main_window_test.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using DocumentSectionUi = CQB_VemoPropertiesSectionUI4Document;

// The main window with the mat commands and the template window recorded.
class MatRecordingWindow : public CQB_VemoWorkspaceDialog5 {
public:
    using CQB_VemoWorkspaceDialog5::CQB_VemoWorkspaceDialog5;
    void SetMatSizeByCommand(int command_id) override {
        mat_commands.push_back(command_id);
        CQB_VemoWorkspaceDialog5::SetMatSizeByCommand(command_id);
    }
    bool OnCustomMatSizeCommand(unsigned command_id) override {
        mat_commands.push_back(static_cast<int>(command_id));
        return CQB_VemoWorkspaceDialog5::OnCustomMatSizeCommand(command_id);
    }
    void RunMatTemplateDialog() override { ++template_runs; }
    std::vector<int> mat_commands;
    int template_runs = 0;
};

class DocumentSection : public MainWindowTest {
protected:
    DocumentSection() : cutter_(kSmallMaker, L"co", L"Cutter", {L"M0", L"M1", L"M2"}) {}
    void SetUp() override {
        kept_edition_ = edition_kind;
        kept_settings_ = kept_settings();
        MainWindowTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        saved_catalog_ = core::settings_services().cutter_catalog;
        core::settings_services().cutter_catalog = &GetCutterCatalog();
        DeleteCutterRegistries();
        customs_ = FindFreeCustomMatList();
        if (customs_ == nullptr) {
            customs_ = AddCustomMatList();
        }
        ASSERT_NE(customs_, nullptr);
        kept_customs_ = customs_->entries.size();
        section_ = window_->GetDocumentSection();
        ASSERT_TRUE(section_);
        ASSERT_TRUE(section_->GetHwnd());
        document_->orientation = CQB_VemoDocument::kHorizontal;
        document_->units = CQB_VemoDocument::kInches;
        document_->changed_since_save = false;
        section_->Refresh(nullptr);
    }
    void TearDown() override {
        if (customs_ != nullptr) {
            customs_->entries.resize(kept_customs_);
        }
        DeleteCutterRegistries();
        core::settings_services().cutter_catalog = saved_catalog_;
        MainWindowTest::TearDown();
        edition_kind = kept_edition_;
        CQB_AppSettings& settings = GetAppSettings();
        settings.show_grid = kept_settings_.show_grid;
        settings.outlines_only = kept_settings_.outlines_only;
        settings.doc_show_reg_marks = kept_settings_.doc_show_reg_marks;
        settings.user_grid_hdistance = kept_settings_.user_grid_hdistance;
        settings.user_grid_hsubdivisions = kept_settings_.user_grid_hsubdivisions;
        settings.workspace_alpha_fill = kept_settings_.workspace_alpha_fill;
    }
    std::unique_ptr<CQB_VemoWorkspaceDialog5> make_window() override {
        return std::make_unique<MatRecordingWindow>(test_document_list());
    }
    MatRecordingWindow& window() { return static_cast<MatRecordingWindow&>(*window_); }

    void make_current(std::int32_t model) {
        CQB_VemoCutterRegistry* user = FindCutterRegistry(0);
        if (user == nullptr) {
            user = CreateCutterRegistry(0);
        }
        if (!user->Contains(&cutter_)) {
            user->AddCutter(&cutter_);
        }
        cutter_.SetCurrentModel(model);
        user->SetCurrentCutter(&cutter_);
    }
    void add_custom(const wchar_t* name, std::int32_t width, std::int32_t height) {
        auto entry = std::make_unique<CQB_VemoCustomMatSize>();
        entry->name = CQB_WString(name);
        entry->width = width;
        entry->height = height;
        customs_->Append(std::move(entry));
    }
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        CQB_ControlDropList& list = section_->MatList();
        for (int i = 0; i < list.GetCount(); ++i) {
            out.push_back(CQB_WString(list.GetItemText(i).c_str()).ToUtf8StdString());
        }
        return out;
    }
    // A list's choice as a person makes it: the row, then the list's change notice.
    void choose(int item, int row) {
        auto* list = static_cast<CQB_ControlDropList*>(section_->Control(item));
        ASSERT_TRUE(list->SetSelection(row));
        SendMessageW(section_->GetHwnd(), WM_COMMAND,
                     MAKEWPARAM(item, static_cast<int>(CBN_SELCHANGE)),
                     handle_param(list->GetHwnd()));
    }
    void type(int item, const wchar_t* text) {
        HWND box = section_->Control(item)->GetHwnd();
        SetWindowTextW(box, text);
        section_->OnControlNotify(0, box);
    }
    void click(int item) { SendMessageW(section_->Control(item)->GetHwnd(), BM_CLICK, 0, 0); }
    // Answers the next message box with `button`, counting the boxes.
    void answer_box(int button) {
        ui_.when_active([this, button](HWND box) {
            ++boxes_;
            SendMessageW(box, WM_COMMAND, static_cast<WPARAM>(button), 0);
        });
    }
    void add_square() {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(1, 1, 2, 3);
        shape->RefreshGeometry(0);
        ASSERT_TRUE(document_->current_page->AddObject(shape.release(), 0, nullptr));
    }

    static constexpr std::int32_t kSmallMaker = DocumentSectionUi::kSmallMatMaker;
    TestCutter cutter_;
    DocumentSectionUi* section_ = nullptr;
    CQB_VemoCustomMatList* customs_ = nullptr;
    std::size_t kept_customs_ = 0;
    std::int32_t kept_edition_ = 0;
    // The settings the tests change.
    struct KeptSettings {
        bool show_grid, outlines_only, doc_show_reg_marks;
        double user_grid_hdistance;
        std::int32_t user_grid_hsubdivisions, workspace_alpha_fill;
    };
    static KeptSettings kept_settings() {
        const CQB_AppSettings& s = GetAppSettings();
        return {s.show_grid,           s.outlines_only,           s.doc_show_reg_marks,
                s.user_grid_hdistance, s.user_grid_hsubdivisions, s.workspace_alpha_fill};
    }
    KeptSettings kept_settings_{};
    CQB_VemoCutterCatalogUI* saved_catalog_ = nullptr;
    int boxes_ = 0;
};

TEST_F(DocumentSection, MatListFollowsEditionAndCutter) {
    add_custom(L"Poster", 20000, 10000);
    edition_kind = 5;
    make_current(0);
    section_->FillMatList();
    const std::vector<std::string> first = rows();
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0], "8\"x10\"");
    EXPECT_EQ(first[2].rfind("Poster (20.00 x 10.00\")", 0), 0u) << first[2];
    EXPECT_EQ(first[3], "Custom Size...");
    EXPECT_EQ(section_->StandardRowCount(), 2);
    EXPECT_EQ(section_->CustomRowCount(), 1);

    // The separator counts as a row of kind 0.
    choose(DocumentSectionUi::kMatList, 1);
    ASSERT_FALSE(window().mat_commands.empty());
    EXPECT_EQ(window().mat_commands.back(), 32796);
    // The custom row runs its own command, the last row the custom size command's.
    choose(DocumentSectionUi::kMatList, 2);
    EXPECT_EQ(window().mat_commands.back(), 6900);

    // A cutter change counts only the new list's rows.
    make_current(1);
    section_->OnCutterChanged();
    EXPECT_EQ(rows()[0], "7.5\"x10.5\"");
    EXPECT_EQ(section_->StandardRowCount(), 2);
    make_current(2);
    section_->OnCutterChanged();
    EXPECT_EQ(section_->StandardRowCount(), 3);
    EXPECT_EQ(section_->RowKinds(), (std::vector<std::int32_t>{6, 7}));

    edition_kind = 0;
    section_->FillMatList();
    EXPECT_EQ(section_->StandardRowCount(), 7);
    EXPECT_EQ(section_->MatKindAt(5), 5);
    EXPECT_EQ(section_->IndexOfMatKind(7), -1);
}

TEST_F(DocumentSection, UnlistedMediaSizeTakesTheLastRow) {
    edition_kind = 0;
    section_->FillMatList();
    document_->mat_width = 13000;
    document_->mat_height = 7000;
    section_->SelectCurrentMatSize();
    const std::vector<std::string> now = rows();
    EXPECT_EQ(now.back(), "7.0x13.0 Custom Size...");
    EXPECT_EQ(section_->MatList().GetSelection(), static_cast<int>(now.size()) - 1);

    document_->mat_width = 11690;
    document_->mat_height = 8270;
    section_->SelectCurrentMatSize();
    EXPECT_EQ(section_->MatList().GetSelection(), 5);
}

TEST_F(DocumentSection, OrientationOfAnEmptyPageAsksNothingAndMarksTheDocument) {
    answer_box(IDNO);
    choose(DocumentSectionUi::kOrientationList, 1);
    EXPECT_EQ(boxes_, 0);
    EXPECT_EQ(document_->orientation, CQB_VemoDocument::kVertical);
    EXPECT_TRUE(document_->changed_since_save);
}

TEST_F(DocumentSection, OrientationWithObjectsAsksAndMarksTheDocument) {
    add_square();
    document_->changed_since_save = false;
    answer_box(IDNO);
    choose(DocumentSectionUi::kOrientationList, 1);
    EXPECT_EQ(boxes_, 1);
    EXPECT_EQ(document_->orientation, CQB_VemoDocument::kVertical);
    EXPECT_TRUE(document_->changed_since_save);
}

TEST_F(DocumentSection, UnitsChoiceMarksTheDocumentAndScalesTheGridBox) {
    GetAppSettings().user_grid_hdistance = 1.0;
    choose(DocumentSectionUi::kUnitsList, 2);
    EXPECT_EQ(document_->units, 2);
    EXPECT_TRUE(document_->changed_since_save);
    EXPECT_DOUBLE_EQ(section_->UnitScale(), 2.54);
    double shown = 0;
    ASSERT_TRUE(section_->GridSpacingBox().GetDouble(&shown));
    EXPECT_NEAR(shown, 2.54, 1e-9);
}

TEST_F(DocumentSection, GridBoxesConvertTypedUnitsAndRefuseZero) {
    CQB_AppSettings& settings = GetAppSettings();
    settings.user_grid_hdistance = 1.0;
    settings.user_grid_hsubdivisions = 4;
    section_->Refresh(nullptr);
    type(DocumentSectionUi::kGridSpacingBox, L"2 cm");
    EXPECT_NEAR(settings.user_grid_hdistance, 2 / 2.54, 1e-6);

    const struct {
        int item;
        const wchar_t* text;
    } refused[] = {{DocumentSectionUi::kGridSpacingBox, L"0"},
                   {DocumentSectionUi::kSubdivisionsBox, L"0"}};
    for (const auto& c : refused) {
        const double spacing = settings.user_grid_hdistance;
        type(c.item, c.text);
        EXPECT_EQ(settings.user_grid_hdistance, spacing);
        EXPECT_EQ(settings.user_grid_hsubdivisions, 4);
        EXPECT_NE(std::wstring(L"0"),
                  static_cast<CQB_ControlEditBox*>(section_->Control(c.item))->GetText())
            << c.item;
    }
    type(DocumentSectionUi::kSubdivisionsBox, L"8");
    EXPECT_EQ(settings.user_grid_hsubdivisions, 8);
}

TEST_F(DocumentSection, ChecksAlphaAndPageColour) {
    CQB_AppSettings& settings = GetAppSettings();
    settings.show_grid = false;
    settings.doc_show_reg_marks = false;
    settings.outlines_only = false;
    section_->Refresh(nullptr);
    click(DocumentSectionUi::kGridBox);
    EXPECT_TRUE(settings.show_grid);
    EXPECT_TRUE(section_->GridSpacingBox().IsEnabled());
    click(DocumentSectionUi::kRegMarksBox);
    EXPECT_TRUE(settings.doc_show_reg_marks);
    click(DocumentSectionUi::kOutlinesBox);
    EXPECT_TRUE(settings.outlines_only);
    EXPECT_TRUE(
        static_cast<CQB_ControlCheckBox*>(section_->Control(DocumentSectionUi::kOutlinesBox))
            ->GetCheck());

    section_->AlphaSlider().SetPos(40);
    section_->OnAlphaChanged();
    EXPECT_EQ(settings.workspace_alpha_fill, 40);

    section_->PageColorButton().SetColor(CQB_Color::FromColorRef(0x0000FF), false);
    section_->ChoosePageColor();
    EXPECT_TRUE(document_->current_page->color.IsEqual(CQB_Color::FromColorRef(0x0000FF)));
    EXPECT_TRUE(document_->changed_since_save);
}

TEST_F(DocumentSection, TemplateControlsAreShownAndWork) {
    for (int item : {DocumentSectionUi::kTemplateBox, DocumentSectionUi::kTemplateButton,
                     DocumentSectionUi::kTemplateNameText}) {
        EXPECT_TRUE(section_->Control(item)->HasVisibleStyle()) << item;
    }
    click(DocumentSectionUi::kTemplateBox);
    EXPECT_EQ(document_->current_page->canvas_flag, 1);
    EXPECT_TRUE(document_->changed_since_save);
    EXPECT_TRUE(section_->Control(DocumentSectionUi::kTemplateButton)->IsEnabled());
    click(DocumentSectionUi::kTemplateButton);
    EXPECT_EQ(window().template_runs, 1);

    // The name shown is the template's own, not the name of the size it is cut to.
    auto canvas = std::make_unique<CQB_VemoObjectCanvas>();
    canvas->name.Set(L"Heart Mat");
    canvas->canvas_size.size_name.Set(L"8x4");
    document_->current_page->SetCanvasObject(std::move(canvas));
    section_->UpdateTemplateName();
    wchar_t shown[64] = {};
    GetWindowTextW(section_->Control(DocumentSectionUi::kTemplateNameText)->GetHwnd(), shown, 64);
    EXPECT_STREQ(shown, L"Heart Mat");
    document_->current_page->SetCanvasObject(nullptr);
    section_->UpdateTemplateName();
    GetWindowTextW(section_->Control(DocumentSectionUi::kTemplateNameText)->GetHwnd(), shown, 64);
    EXPECT_STREQ(shown, L"");
}

}  // namespace
}  // namespace tarnix::test
