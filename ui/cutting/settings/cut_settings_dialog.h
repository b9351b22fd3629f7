// CQB_VemoCutSettings2Dialog: the modal window in which a cut is confirmed: the tabbed panes, the
// preview of the mat with zoom and scroll bars, the jog pad and the buttons that end it. Every end
// goes through EndWithCode, which hands the code to the cut job driver.
#pragma once

#include <memory>
#include <vector>

#include "core/files/file_path.h"
#include "framework/controls/controls.h"
#include "framework/controls/scroll_controls.h"
#include "framework/controls/view_controls.h"
#include "framework/controls/web_browser.h"
#include "framework/dialogs/dialog.h"
#include "ui/cutting/controller/blade_mover.h"
#include "ui/cutting/controller/cut_settings_key_hook.h"
#include "ui/cutting/preview/cut_preview.h"
#include "ui/cutting/preview/cut_preview_data.h"

class CQB_VemoCutJobList;
class CQB_VemoCutSettings2Pane_CutByColor;
class CQB_VemoCutSettings2Pane_General4;
class CQB_VemoCutSettings2Pane_Layers;
class CQB_VemoCutSettings2Pane_Tiles;
class CQB_VemoCutSettings2Pane_Weed;
class CQB_VemoCutUI;
class CQB_VemoDevice;
class CQB_VemoDocument;
class CQB_VemoCutHost;

class CQB_VemoCutSettings2Dialog : public CQB_Dialog, public CQB_VemoCutSettingsKeyTarget {
public:
    static constexpr int kDialogId = 612;
    static constexpr int kLogNumber = 2914;
    static constexpr int kGeneralPaneId = 845;
    static constexpr int kGeneralPaneLog = 2915;
    static constexpr int kCutOrderDialogId = 563;
    static constexpr int kCutOrderLog = 2939;
    enum Item : int {
        kTab = 1485,
        kPreview = 1492,
        kVerticalBar = 1501,
        kHorizontalBar = 1500,
        kJogPad = 2493,
        kCutOrder = 1756,
        kPrintAndCut = 1462,
        kCut = 1369,
        kSaveToFile = 1923,
        kSetOrigin = 2110,
        kCalibrate = 2411,
        kZoomIn = 1375,
        kZoomOut = 1374,
        kZoomToDesign = 1373,
        kZoomToFit = 1372,
        kOriginPick = 1376,
        kLaserCutPreview = 1817,
        kLoadMat = 1813,
        kUnloadMat = 1814,
    };
    // End codes other than the buttons' ids.
    static constexpr int kSettingsCode = 1742;
    static constexpr int kTestCutCode = 1905;
    // Feature word 1.
    static constexpr std::uint32_t kPrintAndCutShown = 0x2000;
    static constexpr std::uint32_t kSaveToFileShown = 0x200000;
    static constexpr std::uint32_t kSetOriginShown = 0x20000000;
    // Feature word 2.
    static constexpr std::uint32_t kCutHidden = 0x80;
    static constexpr std::uint32_t kJogPadShown = 0x400;
    static constexpr std::uint32_t kCalibrateShown = 0x800;
    static constexpr int kJogPadSize = 100;
    // Tab captions.
    static constexpr unsigned kGeneralTab = 684;
    static constexpr unsigned kLayersTab = 504;
    static constexpr unsigned kCutByColorTab = 675;
    static constexpr unsigned kTilesTab = 674;
    static constexpr unsigned kExtrasTab = 673;
    // Refresh flags.
    static constexpr unsigned kRecollect = 0x1;
    static constexpr unsigned kRefit = 0x2;
    // Icons of the zoom buttons and the fit toggle, and their tooltip texts.
    static constexpr unsigned kZoomInIcon = 487;
    static constexpr unsigned kZoomOutIcon = 488;
    static constexpr unsigned kZoomToDesignIcon = 489;
    static constexpr unsigned kZoomToFitIcon = 486;
    static constexpr unsigned kZoomInTip = 9300;
    static constexpr unsigned kZoomOutTip = 9301;
    static constexpr unsigned kZoomToDesignTip = 9302;
    static constexpr unsigned kZoomToFitTip = 9303;
    // The area test's question.
    static constexpr unsigned kAreaTestCaption = 1279;
    static constexpr unsigned kAreaTestText = 1280;

    CQB_VemoCutSettings2Dialog(CQB_VemoCutHost* workspace, CQB_VemoDocument* document,
                               CQB_VemoCutJobList* jobs, CQB_VemoDevice* device);
    ~CQB_VemoCutSettings2Dialog() override;

    // Set by the driver right after construction; receives the end code.
    CQB_VemoCutUI* driver = nullptr;

    virtual void* GetMessageOwner() { return nullptr; }
    virtual void EndWithCode(int code);
    virtual void OnScrollBarMoved();
    virtual void ReleaseJogKeys();
    virtual void SelectTab(int index);
    virtual void RefreshPreview(unsigned flags);
    virtual void OnMaterialControlsEvent() {}
    virtual void OnCutSelectionChanged();
    virtual void OnMirrorChanged(bool redraw);
    virtual void OnModelChanged();
    virtual void OnSaveToDriveClosed(int code);
    virtual bool OnJogMove();
    virtual void EndJog();
    virtual bool CreatePanes();
    virtual std::unique_ptr<CQB_VemoCutSettings2Pane_General4> CreateGeneralPane();
    virtual bool EmbedGeneralPane();
    virtual std::unique_ptr<CQB_VemoCutSettings2Pane_Layers> CreateLayersPane();
    virtual void OnCut();
    virtual void OnCancel();
    virtual void OnPrintAndCut();
    virtual void OnSaveToFile();
    virtual void OnSetOrigin();
    virtual void OnCutOrder();
    virtual void OnLaserCutPreview();
    virtual void OnOriginPickToggle();
    // No control of this window issues it: asks with the design's size, then lets the device
    // move over the area. False when the values are refused or the question is cancelled.
    virtual bool RunAreaTest();
    virtual bool OnAreaTestAnswer(int answer);
    virtual void ZoomIn();
    virtual void ZoomOut();
    virtual void ZoomToDesign();
    virtual void ZoomToFit();
    virtual double ToMillimetres(double value, double units_per_inch) const {
        return value / units_per_inch * 25.4;
    }
    virtual double FromMillimetres(double value, double units_per_inch) const {
        return value / 25.4 * units_per_inch;
    }
    // Nothing places the hint browser; kept for the pages other cut windows show.
    virtual void ShowHintPage(const wchar_t* name);
    virtual int IndexOfPane(const CQB_Dialog* pane) const;
    virtual void SetUpAnchors();

    // Seams: the error box with caption and text from the string table, the save-to-drive
    // dialog (1 when the device was given its output file) and the cut order dialog run modally
    // (its end code).
    virtual void ShowErrorBox(unsigned caption_id, unsigned text_id);
    virtual int RunSaveToDriveDialog();
    virtual int RunCutOrderDialog();

    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool StoreValues() override;
    bool OnInitDialog() override;
    bool OnClose() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnSize(unsigned width, unsigned height) override;
    bool OnNotify(int control_id, void* header) override;
    bool OnKeyDown(::win::MSG* msg) override;
    bool OnKeyUp(::win::MSG* msg) override;
    bool OnHotKey(::win::MSG* msg) override;
    bool OnHookKeyUp(::win::MSG* msg) override { return OnKeyUp(msg); }

    CQB_VemoCutSettings2Pane_General4* GetGeneralPane() const { return general_.get(); }
    CQB_VemoCutSettings2Pane_Layers* GetLayersPane() const { return layers_.get(); }
    CQB_VemoCutSettings2Pane_CutByColor* GetCutByColorPane() const { return by_color_.get(); }
    CQB_VemoCutSettings2Pane_Tiles* GetTilesPane() const { return tiles_.get(); }
    CQB_VemoCutSettings2Pane_Weed* GetExtrasPane() const { return extras_.get(); }
    const std::vector<CQB_Dialog*>& GetPanes() const { return panes_; }
    CQB_ControlTab& GetTab() { return tab_; }
    CQB_VemoControlCutPreview& GetPreview() { return preview_; }
    CQB_VemoControlCutPreviewData& GetPreviewData() { return preview_data_; }
    CQB_ControlScrollView& GetScrollView() { return scroll_view_; }
    CQB_ControlScrollBar& GetVerticalBar() { return vertical_bar_; }
    CQB_ControlScrollBar& GetHorizontalBar() { return horizontal_bar_; }
    const CQB_ToolTip& GetToolTip() const { return tooltip_; }
    CQB_VemoControlBladeMoverHpgl* GetJogPad() const { return jog_pad_.get(); }
    CQB_Control& GetButton(Item item);
    CQB_VemoDevice* GetDevice() const { return device_; }
    CQB_VemoDocument* GetDocument() const { return document_; }
    CQB_VemoCutJobList* GetJobList() const { return jobs_; }
    CQB_VemoCutHost* GetWorkspace() const { return workspace_; }
    bool HasJogKeys() const { return jog_keys_ != 0; }
    bool HasHotKeys() const { return hot_keys_ != 0; }
    int EndCode() const { return end_code_; }

protected:
    std::unique_ptr<CQB_VemoCutSettings2Pane_General4> general_;
    std::unique_ptr<CQB_VemoCutSettings2Pane_Layers> layers_;
    std::unique_ptr<CQB_VemoCutSettings2Pane_CutByColor> by_color_;
    std::unique_ptr<CQB_VemoCutSettings2Pane_Tiles> tiles_;
    std::unique_ptr<CQB_VemoCutSettings2Pane_Weed> extras_;
    std::vector<CQB_Dialog*> panes_;
    CQB_ControlTab tab_;
    CQB_WebBrowserControl hint_browser_;
    std::unique_ptr<CQB_VemoControlBladeMoverHpgl> jog_pad_;
    CQB_VemoControlCutPreview preview_;
    CQB_ControlScrollView scroll_view_;
    CQB_ControlScrollBar vertical_bar_;
    CQB_ControlScrollBar horizontal_bar_;
    CQB_ControlButton cut_order_;
    CQB_ControlButton print_and_cut_;
    CQB_ControlButton cut_;
    CQB_ControlButton cancel_;
    CQB_ControlButton save_to_file_;
    CQB_ControlButton set_origin_;
    CQB_ControlButton calibrate_;
    CQB_ControlButton zoom_in_;
    CQB_ControlButton zoom_out_;
    CQB_ControlButton zoom_to_design_;
    CQB_ControlCheckBox zoom_to_fit_;
    CQB_ToolTip tooltip_;
    // The fit toggle's icon (a check box keeps none of its own).
    ::win::HICON icon_ = nullptr;
    unsigned icon_id_ = 0;
    CQB_VemoDevice* device_;
    CQB_VemoDocument* document_;
    CQB_VemoCutJobList* jobs_;
    CQB_VemoControlCutPreviewData preview_data_;
    CQB_DialogAnchorList anchors_;
    ::win::RECT anchored_client_{};
    std::uint8_t jog_keys_ = 0;
    std::uint8_t key_repeat_ = 1;
    std::uint8_t hot_keys_ = 0;
    CQB_FilePath hint_folder_;
    CQB_VemoCutHost* workspace_;
    int end_code_ = 0;

private:
    static bool jog_filter(void* user, int x, int y);
    // With tiled cutting on, whether any tile of the page is switched on.
    bool any_tile_to_cut() const;
    std::uint32_t feature_word(int which) const;
    void set_up_zoom_buttons();
    // The objects of the enabled colour groups join the preview.
    void add_enabled_objects_to_preview();
};
