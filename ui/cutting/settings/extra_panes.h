// The Tiles and Extras tabs of the cut settings window: cutting an oversize page tile by tile, and
// cutting a small design as a grid of copies on a piece of material.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"
#include "ui/cutting/preview/cut_tiles.h"
#include "ui/cutting/settings/group_panes.h"

class CQB_VemoCutJobList;
class CQB_VemoCutSettings2Dialog;
class CQB_VemoObject;

class CQB_VemoCutSettings2Pane_Tiles
    : public tarnix::ui::GroupListPane<CQB_VemoControlCutTiles> {
public:
    static constexpr int kDialogId = 649;
    static constexpr int kLogNumber = 2917;
    enum Item : int {
        kCutTiles = 1869,
        kCheckAll = 1870,
        kList = 1871,
        kPreview = 1872,
        kEditTiles = 1873,
        kScrollBar = 1879,
    };

    explicit CQB_VemoCutSettings2Pane_Tiles(CQB_VemoCutSettings2Dialog* window);
    ~CQB_VemoCutSettings2Pane_Tiles() override;

    bool OnInitDialog() override;
    bool BindControls() override;
    void LoadValues() override;
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;

    CQB_VemoControlCutTilePreview& Preview() { return preview_; }
    CQB_ControlCheckBox& CutTilesBox() { return cut_tiles_; }
    CQB_ControlCheckBox& CheckAllBox() { return check_all_; }
    CQB_ControlButton& EditButton() { return edit_; }

private:
    // The controls beside "Cut Tiles" follow it.
    void show_tiles(bool on);
    // The page's tiling into the list and the preview, after its tiles may have been rebuilt.
    void bind_page();
    void on_check_all();
    void on_edit_tiles();

    CQB_VemoControlCutTilePreview preview_;
    CQB_ControlCheckBox cut_tiles_;
    CQB_ControlCheckBox check_all_;
    CQB_ControlButton edit_;
    std::vector<CQB_VemoObject*> layers_;
};

// The copies grid's sizes and checks, in inches, from the job list.
struct CQB_VemoCopiesLayout {
    double width = 0;   // one layout, the rotation applied
    double height = 0;
    // The unrotated extents, for the layout text.
    double extent_x = 0;
    double extent_y = 0;

    static CQB_VemoCopiesLayout Of(const CQB_VemoCutJobList& jobs);
    double GridWidth(const CQB_VemoCutJobList& jobs) const;
    double GridHeight(const CQB_VemoCutJobList& jobs) const;
    bool WidthFits(const CQB_VemoCutJobList& jobs) const;
    bool LengthFits(const CQB_VemoCutJobList& jobs) const;
    // "Original Cut Size", "Total Copies" and "Copy Cut Size"; orientation 0 names the vertical
    // extent first.
    std::wstring LayoutText(std::int32_t orientation) const;
    static std::wstring CountText(const CQB_VemoCutJobList& jobs);
    std::wstring GridText(const CQB_VemoCutJobList& jobs) const;
};

class CQB_VemoCutSettings2Pane_Weed : public CQB_Dialog {
public:
    static constexpr int kDialogId = 491;
    static constexpr int kLogNumber = 2918;
    enum Item : int {
        kCutCopies = 1862,
        kLayoutSize = 1859,
        kCopyCount = 1860,
        kGridSize = 1861,
        kMatchWorkspace = 1867,
        kWidth = 1863,
        kLength = 1864,
        kAutoFit = 1868,
        kColumns = 1865,
        kColumnSpacing = 1866,
        kRows = 1858,
        kRowSpacing = 1017,
    };
    static constexpr unsigned kBadWidth = 629;
    static constexpr unsigned kBadLength = 630;
    static constexpr unsigned kBadColumnSpacing = 631;
    static constexpr unsigned kBadRowSpacing = 632;
    static constexpr unsigned kBadColumns = 633;
    static constexpr unsigned kBadRows = 634;
    static constexpr unsigned kTooWide = 635;
    static constexpr unsigned kTooLong = 636;
    static constexpr std::int32_t kMaxCount = 1000;

    explicit CQB_VemoCutSettings2Pane_Weed(CQB_VemoCutSettings2Dialog* window);
    ~CQB_VemoCutSettings2Pane_Weed() override;

    bool OnInitDialog() override;
    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    // Return in an edit box, or the box losing the focus.
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    // An edit box changed (a spin step, Return or leaving it).
    virtual void OnEditBoxEvent(CQB_ControlEditBox* box);
    // 0 inches, 1 millimetres, 2 centimetres.
    virtual void SetUnits(std::int32_t units);

    double UnitFactor() const { return factor_; }
    CQB_ControlCheckBox& CutCopiesBox() { return cut_copies_; }
    CQB_ControlCheckBox& MatchBox() { return match_; }
    CQB_ControlCheckBox& AutoFitBox() { return auto_fit_; }
    CQB_ControlEditBox& Box(Item item);
    std::wstring Text(Item item) const;

private:
    struct NumberBox {
        Item item;
        double CQB_VemoCutJobList::*field;
        double minimum;
        unsigned message;
    };
    CQB_VemoCutJobList* jobs() const;
    const NumberBox* number_box_of(const CQB_ControlEditBox* box) const;
    void show_number(const NumberBox& number);
    void show_counts();
    void write_texts();
    void enable_boxes();
    // A typed count within 1 to kMaxCount into the field; false, after its message, otherwise.
    bool take_count(CQB_ControlEditBox& box, std::int32_t CQB_VemoCutJobList::*field,
                    unsigned message, bool show_back);
    bool run_checks(bool report);
    void on_match_workspace();
    void on_auto_fit();

    CQB_VemoCutSettings2Dialog* window_;
    double factor_ = 1.0;
    std::int32_t orientation_ = 0;
    CQB_ControlCheckBox cut_copies_;
    CQB_ControlStaticText layout_size_;
    CQB_ControlStaticText copy_count_;
    CQB_ControlStaticText grid_size_;
    CQB_ControlCheckBox match_;
    CQB_ControlCheckBox auto_fit_;
    CQB_ControlEditBoxMeasure width_;
    CQB_ControlEditBoxMeasure length_;
    CQB_ControlEditBoxMeasure column_spacing_;
    CQB_ControlEditBoxMeasure row_spacing_;
    CQB_ControlEditBox columns_;
    CQB_ControlEditBox rows_;
};
