// The "Mat Template" window: the mat-template library's source view, the chosen template's view,
// size, place, turn, mirroring and fill, and a preview of the mat with the template laid on it.
// The page changes only at OK.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "document/objects/canvas_size.h"
#include "framework/colors/color_button.h"
#include "framework/controls/controls.h"
#include "framework/controls/scroll_controls.h"
#include "framework/controls/view_controls.h"
#include "framework/dialogs/dialog.h"
#include "ui/library/browser_window.h"
#include "ui/library/mat_preview.h"
#include "ui/library/mat_view.h"
#include "ui/library/source_tabs.h"

class CQB_VemoDocument;
class CQB_VemoFileEntryVemoCanvas;
class CQB_VemoObject;
class CQB_VemoObjectCanvas;

// What the window needs of the main window beyond what its browser needs.
class CQB_VemoMyCanvasOwner : public CQB_VemoMyCanvasHost {
public:
    // The design whose current page the window edits; null without one.
    virtual CQB_VemoDocument* CurrentDocument() = 0;
    // OK changed the page's template: the Document section shows its name, the mat is redrawn.
    virtual void TemplateChanged() = 0;
};

class CQB_VemoMyCanvasDialog : public CQB_Dialog,
                               public CQB_VemoMyCanvasUI,
                               public CQB_VemoSourceTabsOwner,
                               public CQB_VemoMyCanvasPreviewOwner,
                               public CQB_VemoBrowserWindow {
public:
    static constexpr int kResource = 948;
    static constexpr int kDialogNumber = 2222;
    static constexpr int kViewNumber = 2225;
    static constexpr int kTabBarItem = 2368;
    static constexpr int kZoomInItem = 2372;
    static constexpr int kZoomOutItem = 1791;
    static constexpr int kZoomTemplateItem = 1792;
    static constexpr int kZoomMatItem = 1793;
    static constexpr int kTitleItem = 2362;
    static constexpr int kPreviewItem = 1760;
    static constexpr int kVerticalBarItem = 1059;
    static constexpr int kHorizontalBarItem = 2386;
    static constexpr int kSettingsItem = 2364;
    static constexpr int kXItem = 2359;
    static constexpr int kYItem = 2361;
    static constexpr int kAngleItem = 2365;
    static constexpr int kViewListItem = 1807;
    static constexpr int kSizeListItem = 2353;
    static constexpr int kKeepRatioItem = 2354;
    static constexpr int kWidthItem = 2355;
    static constexpr int kHeightItem = 1603;
    static constexpr int kMirrorHorizontalItem = 1169;
    static constexpr int kMirrorVerticalItem = 2370;
    static constexpr int kFillItem = 2367;
    static constexpr int kColorItem = 1897;
    static constexpr int kRemoveItem = 2371;
    static constexpr unsigned kCustomString = 414;
    static constexpr int kViewTop = 28;
    static constexpr int kViewGap = 8;
    // Below this width or height, in inches, a size is refused.
    static constexpr double kMinSize = 0.1;

    explicit CQB_VemoMyCanvasDialog(CQB_VemoMyCanvasOwner& owner);
    ~CQB_VemoMyCanvasDialog() override;

    // Runs modally, owned by the main window; the page changed only when OK answered.
    bool Run();

    bool OnInitDialog() override;
    bool OnSize(unsigned width, unsigned height) override;
    bool OnMouseMove(int x, int y, ::win::WPARAM keys) override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    void LoadValues() override;
    bool StoreValues() override { return SaveValues(); }

    // Of the browser.
    bool ChooseTemplate(CQB_VemoFileEntry* entry) override;
    ::win::HWND DialogOwner() const override { return GetHwnd(); }
    // Of the tab bar.
    std::vector<std::wstring> SourceViewNames() const override;
    int CurrentSourceViewIndex() const override { return view_ != nullptr ? 0 : -1; }
    bool SelectSourceView(int index) override { return SelectView(index); }
    // Of the preview.
    const CQB_VemoDocument* GetCurrentDocument() const override;
    // Of the script steps.
    CQB_VemoMyCanvasTreeView* CurrentTreePane() override;
    CQB_VemoMyCanvasThumbView* CurrentThumbPane() override;

    void SetUnits(int unit);
    bool SelectView(int index);
    // Null makes no template chosen.
    void SelectTemplate(CQB_VemoFileEntry* entry, bool reset_size);
    bool SaveValues();
    bool CommitValues();
    void OnViewChosen();
    void ApplySizeChoice(bool force);
    void OnValueCommitted(CQB_ControlEditBox* box);
    void EndWithResult(int code);
    void MoveTemplateBy(double dx, double dy);

    bool HasChosenTemplate() const { return chosen_ != nullptr; }
    const std::wstring& ChosenTitle() const { return chosen_title_; }
    const CQB_VemoCanvasSize& Record() const { return record_; }
    CQB_VemoObjectCanvas* Canvas() const { return canvas_.get(); }
    CQB_VemoMyCanvasView_MyLibrary* View() const { return view_.get(); }
    CQB_VemoControlMyCanvasPreview& Preview() { return preview_; }
    CQB_ControlColorButton& ColorButton() { return color_; }

private:
    void enable_settings(bool enable);
    void show_size(CQB_ControlEditBoxMeasure& box, double inches);
    void fill_size_list();
    // A new canvas object from the chosen view's group, the record applied, mirrored as it says.
    bool build_canvas();
    void apply_record();
    void redraw_preview();
    void bind_controls();
    void init_controls();
    // A committed box value in its range; false leaves the record as it was.
    bool box_value(CQB_ControlEditBoxMeasure& box, double low, double high, double* value) const;

    CQB_VemoMyCanvasOwner& owner_;
    CQB_VemoControlMyCanvasTabs tab_bar_;
    CQB_ControlButton zoom_in_, zoom_out_, zoom_template_, zoom_mat_, remove_, ok_, cancel_;
    CQB_ControlStaticText title_;
    CQB_ControlButton settings_;
    CQB_ControlEditBoxMeasure x_, y_, angle_, width_, height_;
    CQB_ControlDropList view_list_, size_list_;
    CQB_ControlCheckBox keep_ratio_, mirror_h_, mirror_v_, fill_;
    CQB_ControlColorButton color_;
    std::vector<std::unique_ptr<CQB_ControlStaticText>> labels_;
    CQB_VemoControlMyCanvasPreview preview_;
    CQB_ControlScrollView scroll_view_;
    CQB_ControlScrollBar vertical_bar_, horizontal_bar_;
    CQB_DialogAnchorList anchors_;
    ::win::RECT initial_client_{};
    int base_height_ = 300;
    std::unique_ptr<CQB_VemoMyCanvasView_MyLibrary> view_;

    CQB_VemoCanvasSize record_;
    double scale_ = 1.0;
    double position_limit_ = 100;
    double size_limit_ = 200;
    // The window's own copy of the chosen template: the source view frees its entries when
    // the user browses on.
    std::unique_ptr<CQB_VemoFileEntryVemoCanvas> chosen_;
    CQB_FilePath chosen_path_;
    std::wstring chosen_title_;
    std::wstring chosen_folder_;
    std::unique_ptr<CQB_VemoObject> group_;
    std::unique_ptr<CQB_VemoObjectCanvas> canvas_;
    bool touched_ = false;
    // Only "Remove" takes the page's template away; a choice of none keeps it.
    bool removed_ = false;
    std::uint32_t loaded_count_ = 0;
};
