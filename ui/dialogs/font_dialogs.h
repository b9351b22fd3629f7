// The three small font dialogs the main window runs: a replacement for a font a project names
// but this machine lacks, the selected text previewed in every installed font, and a text size
// typed in the document's unit.
#pragma once

#include <cstdint>

#include "core/text/wstring.h"
#include "framework/controls/controls.h"
#include "framework/controls/scroll_controls.h"
#include "framework/controls/view_controls.h"
#include "framework/dialogs/dialog.h"
#include "ui/controls/font_preview.h"
#include "ui/dialogs/resource_dialog.h"

class CQB_VemoDialogHost;
class CQB_VemoSelectionList;

class CQB_VemoFontMissingDialog : public tarnix::ui::ResourceDialog {
public:
    static constexpr int kResource = 927;
    static constexpr int kDialogNumber = 2123;
    static constexpr int kMissingName = 2216;
    static constexpr int kFontList = 1807;
    static constexpr int kReplace = 2217;
    // What the run answers: Replace with `Replacement()`, Ignore, Ignore All.
    static constexpr int kAnswerReplace = 1;
    static constexpr int kAnswerIgnore = 2;
    static constexpr int kAnswerIgnoreAll = 7;
    static constexpr int kDroppedWidth = 300;

    CQB_VemoFontMissingDialog(CQB_VemoDialogHost* workspace, const CQB_WString& missing);
    ~CQB_VemoFontMissingDialog() override;

    bool BindControls() override;
    void LoadValues() override;
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;

    // Lists the fonts of one of the font lists (0 installed, 1 the user's, 2 the open documents',
    // 3 the recent ones; any other kind the installed ones) and selects the first.
    virtual void FillFontList(int kind);

    const CQB_WString& Replacement() const { return replacement_; }

private:
    static ::win::LRESULT ListWindowProc(::win::HWND hwnd, ::win::UINT message,
                                         ::win::WPARAM wparam, ::win::LPARAM lparam);

    CQB_VemoDialogHost* workspace_;
    CQB_WString missing_;
    CQB_WString replacement_;
    CQB_Control name_;
    CQB_ControlDropList list_;
    CQB_Control replace_;
    ::win::WNDPROC list_proc_ = nullptr;
};

// The first installed font whose name sorts after `missing`, code unit by code unit; 0 when none
// does (the list is sorted by name).
int FirstFontAfter(const CQB_VemoFontCache* fonts, const CQB_WString& missing);

class CQB_VemoFontPreviewDialog : public tarnix::ui::ResourceDialog {
public:
    static constexpr int kResource = 866;
    static constexpr int kDialogNumber = 2124;
    static constexpr int kPreview = 2048;
    static constexpr int kScrollBar = 2050;
    static constexpr int kZoom = 1805;
    static constexpr int kSelectionOnly = 1169;
    static constexpr int kChangeFont = 2047;
    static constexpr int kDeselectAll = 2049;
    static constexpr int kZoomLow = 25;
    static constexpr int kZoomHigh = 200;
    // Set on the text as one step; the font lists follow the choice.
    static constexpr std::uint32_t kChangeFontFlags = 24;

    CQB_VemoFontPreviewDialog(CQB_VemoDialogHost* workspace, CQB_VemoSelectionList* selection);
    ~CQB_VemoFontPreviewDialog() override;

    bool BindControls() override;
    void LoadValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnSize(unsigned width, unsigned height) override;

    void ApplyZoom();
    void DeselectAll();
    void ChangeFont();

    CQB_VemoControlFontPreview& Preview() { return preview_; }

private:
    void show_selection_only(bool on);
    // The bar's range after the content's size changed.
    void update_scroll_view();

    CQB_VemoDialogHost* workspace_;
    CQB_VemoSelectionList* selection_;
    CQB_VemoControlFontPreview preview_;
    CQB_ControlScrollView view_;
    CQB_ControlScrollBar bar_;
    CQB_ControlSlider zoom_;
    CQB_ControlCheckBox selection_only_;
    CQB_Control change_font_;
    CQB_Control deselect_all_;
    CQB_Control cancel_;
    CQB_DialogAnchorList anchors_;
    int initial_width_ = 0;
    int initial_height_ = 0;
};

class CQB_VemoFontSizeDialog : public tarnix::ui::ResourceDialog {
public:
    static constexpr int kResource = 343;
    static constexpr int kDialogNumber = 2122;
    static constexpr int kSize = 1205;

    explicit CQB_VemoFontSizeDialog(CQB_VemoDialogHost* workspace);

    bool BindControls() override;
    void LoadValues() override;
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;

    // The document unit (0 inch, 1 millimetre, 2 centimetre) the box shows.
    virtual void SetUnits(int unit);

    double Factor() const { return factor_; }

private:
    CQB_VemoDialogHost* workspace_;
    CQB_ControlEditBoxMeasure size_;
    double factor_ = 1.0;
};
