// The "Pattern Fill" window: choosing a fill picture and its placement (origin, tile size,
// rotation, skew, row or column offset, mirroring) for the page's selection. Preview sets it on
// the selection; how the run ends (one undo step or every change taken back) is left to whoever
// runs the window.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "document/fills/pattern_fill.h"
#include "framework/controls/controls.h"
#include "framework/controls/image_control.h"
#include "framework/controls/scroll_controls.h"
#include "framework/dialogs/dialog.h"
#include "ui/controls/menu_button.h"
#include "ui/library/browser_window.h"
#include "ui/library/pattern_views.h"
#include "ui/library/source_tabs.h"

class CQB_UndoAction_Vemo;
class CQB_VemoDocument;
class CQB_VemoFileEntry;
class CQB_VemoSelectionList;
class CQB_WString;

// What the window needs of the main window beyond what its source views need.
class CQB_VemoMyPatternsWindowHost : public CQB_VemoMyPatternsHost {
public:
    // The document whose page selection the window fills; null without one.
    virtual CQB_VemoDocument* CurrentDocument() = 0;
    // A new action on the current document, not yet opened; null without a document.
    virtual std::unique_ptr<CQB_UndoAction_Vemo> BeginUndoAction(const CQB_WString& name,
                                                                 std::uint32_t flags) = 0;
    virtual void RedrawCanvas(std::uint32_t flags) = 0;
};

// The pattern chosen, as the window keeps it: the source views free their entries when they
// show another folder or refresh, so nothing of the entry is read after the choice.
struct CQB_VemoChosenPattern {
    CQB_FilePath path;
    std::int32_t entry_type = 0;
    std::wstring title;
};

class CQB_VemoMyPatternsUI : public CQB_Dialog, public CQB_VemoMyPatternsWindowUI {
public:
    static constexpr int kResource = 501;
    static constexpr int kDialogNumber = 2923;
    static constexpr int kTabBarItem = 1527;
    static constexpr int kMenuButtonItem = 1526;
    static constexpr int kXItem = 1528;
    static constexpr int kXUnitItem = 1529;
    static constexpr int kYItem = 1530;
    static constexpr int kYUnitItem = 1531;
    static constexpr int kWidthItem = 1532;
    static constexpr int kWidthUnitItem = 1533;
    static constexpr int kHeightItem = 1534;
    static constexpr int kHeightUnitItem = 1535;
    static constexpr int kMirrorHorizontalItem = 1536;
    static constexpr int kMirrorVerticalItem = 1537;
    static constexpr int kTileItem = 1538;
    static constexpr int kTransformItem = 1539;
    static constexpr int kRotateItem = 1540;
    static constexpr int kSkewItem = 1541;
    static constexpr int kOffsetKindItem = 1542;
    static constexpr int kOffsetItem = 1543;
    static constexpr int kOffsetUnitItem = 1544;
    static constexpr int kImageItem = 1545;
    static constexpr int kNameItem = 1546;
    static constexpr int kDetailItem = 1547;
    static constexpr int kPreviewItem = 1548;
    static constexpr int kCancelItem = 1549;
    static constexpr int kOkItem = 1550;
    static constexpr int kOriginGroupItem = 1551;
    static constexpr unsigned kNoneString = 743;
    static constexpr unsigned kRowOffsetString = 709;
    static constexpr unsigned kColumnOffsetString = 708;
    static constexpr unsigned kMyPatternsString = 975;
    static constexpr unsigned kLoadImageString = 976;
    // What the name label says until a pattern is chosen (the resource's text).
    static constexpr const wchar_t* kChooseText = L"Choose a pattern";
    // The fills recorded into the window's own action.
    static constexpr std::int32_t kFillProperty = 1;
    // Results of a run.
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;

    // Without an action the window opens its own "Fill Pattern" step on the selection's fills.
    CQB_VemoMyPatternsUI(CQB_VemoMyPatternsWindowHost& host, CQB_VemoSelectionList& selection,
                         std::unique_ptr<CQB_UndoAction_Vemo> action);
    ~CQB_VemoMyPatternsUI() override;

    // Binds the pattern controls (not the tab bar, menu button or buttons).
    void CreateControls();
    bool InitControls() override;
    void LoadValues() override;
    bool StoreValues() override { return SaveValues(); }
    // False without a chosen pattern or when its picture cannot be stored; a box that holds no
    // number in its range keeps the record's value.
    bool SaveValues();
    // Null changes nothing. The entry is read now and never again.
    bool ChoosePattern(CQB_VemoFileEntry* entry) override;
    ::win::HWND DialogOwner() const override { return GetHwnd(); }
    // OK: the values saved and the pattern set on the selection; false (the window open, nothing
    // said) when saving fails.
    bool ApplyPattern();
    void PreviewPattern();
    void OnOffsetKindChanged();
    void OnValueCommitted(CQB_ControlEditBox* box);
    void SetUnits(int unit);
    // The unit labels of the four lengths and of the offset show the unit set.
    void ShowUnitLabels();
    virtual void EndWithResult(int code);
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    int GetSettingsTop() const;

    // The run's result (kOk, kCancel; 0 while open) and what it hands on.
    int Result() const { return result_; }
    CQB_VemoPatternFill& Record() { return pattern_record_; }
    std::unique_ptr<CQB_UndoAction_Vemo> TakeAction();
    bool OwnsAction() const { return own_action_; }
    bool HasChosenPattern() const { return chosen_.has_value(); }
    const CQB_VemoChosenPattern* ChosenPattern() const { return chosen_ ? &*chosen_ : nullptr; }
    double UnitFactor() const { return unit_factor_; }
    int ViewBaseHeight() const { return view_base_height_; }
    CQB_ControlEditBoxMeasure& Box(int item);
    CQB_ControlEditBox& PlainBox(int item);
    CQB_ControlDropList& OffsetKinds() { return offset_kind_; }
    CQB_ControlCheckBox& MirrorBox(bool horizontal) { return horizontal ? mirror_h_ : mirror_v_; }
    CQB_ControlStaticText& Label(int item);
    CQB_ControlImage& Image() { return image_; }
    bool ShowsPicture() const { return shows_picture_; }

protected:
    CQB_VemoMyPatternsWindowHost& host_;
    CQB_VemoSelectionList& selection_;
    CQB_ControlButton ok_, cancel_, preview_;
    CQB_ControlButton groups_[4];
    int view_base_height_ = 300;

private:
    void show_length(CQB_ControlEditBoxMeasure& box, double inches);
    // The typed value when it is a number in [low, high].
    bool read_box(const CQB_ControlEditBox& box, double low, double high, double* value) const;
    void store(double& field, double value);
    void set_spin_ranges(double high, double step);

    CQB_ControlImage image_;
    CQB_ControlStaticText name_, detail_;
    CQB_ControlEditBoxMeasure x_, y_, width_, height_;
    CQB_ControlEditBox rotate_, skew_, offset_;
    CQB_ControlDropList offset_kind_;
    CQB_ControlCheckBox mirror_h_, mirror_v_, tile_, transform_;
    std::vector<std::unique_ptr<CQB_ControlStaticText>> labels_;
    CQB_VemoPatternFill pattern_record_;
    std::unique_ptr<CQB_UndoAction_Vemo> action_;
    bool own_action_ = false;
    std::optional<CQB_VemoChosenPattern> chosen_;
    double unit_factor_ = 1.0;
    double range_high_ = 99;
    int unit_ = 0;
    int result_ = 0;
    bool shows_picture_ = false;
};

// The window as run: the tab bar, the menu button, the resize layout and the source views.
class CQB_VemoMyPatternsDialog : public CQB_VemoMyPatternsUI,
                                 public CQB_VemoSourceTabsOwner,
                                 public CQB_VemoBrowserWindow {
public:
    static constexpr int kViewTop = 28;
    static constexpr int kViewGap = 8;

    CQB_VemoMyPatternsDialog(CQB_VemoMyPatternsWindowHost& host, CQB_VemoSelectionList& selection,
                             std::unique_ptr<CQB_UndoAction_Vemo> action);
    ~CQB_VemoMyPatternsDialog() override;

    // Runs modally over the main window; the result is Result().
    int Run();

    bool BindControls() override;
    bool OnInitDialog() override;
    bool OnSize(unsigned width, unsigned height) override;
    bool OnDrawItem(int control_id, ::win::DRAWITEMSTRUCT* item) override;
    bool OnMouseMove(int x, int y, ::win::WPARAM keys) override;
    void LoadValues() override;
    void EndWithResult(int code) override;
    void CreateSourceViews();
    bool SelectView(int index);
    int CurrentView() const { return current_view_; }

    // Of the tab bar.
    std::vector<std::wstring> SourceViewNames() const override;
    int CurrentSourceViewIndex() const override { return current_view_; }
    bool SelectSourceView(int index) override { return SelectView(index); }
    // Of the browser script steps.
    CQB_VemoMyCanvasTreeView* CurrentTreePane() override;
    CQB_VemoMyCanvasThumbView* CurrentThumbPane() override;

    CQB_VemoControlMyPatternsTabs& TabBar() { return tab_bar_; }
    CQB_VemoMenuButton& MenuButton() { return menu_button_; }
    CQB_VemoMyPatternsView_MyLibrary* MyLibraryView() const { return my_library_; }
    CQB_VemoMyPatternsView_Image* ImageView() const { return image_view_; }
    CQB_VemoMyPatternsViewUI* GetCurrentView() const;

private:
    // The chosen entry found from the record's source file, as the window opens.
    void find_chosen_entry();
    void size_current_view(unsigned width);

    CQB_VemoControlMyPatternsTabs tab_bar_;
    CQB_VemoMenuButton menu_button_;
    CQB_DialogAnchorList anchors_;
    ::win::RECT initial_client_{};
    int current_view_ = -1;
    std::vector<std::unique_ptr<CQB_VemoMyPatternsViewUI>> views_;
    CQB_VemoMyPatternsView_MyLibrary* my_library_ = nullptr;
    CQB_VemoMyPatternsView_Image* image_view_ = nullptr;
};
