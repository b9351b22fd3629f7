// Scan and cut: a photographed or scanned sheet straightened by its four corners, placed on the
// current page at its printed size, with the page's registration set to its four corners or to
// four marks placed on the straightened picture.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "framework/controls/controls.h"
#include "framework/controls/image_control.h"
#include "framework/controls/scroll_controls.h"
#include "framework/controls/web_browser.h"
#include "framework/dialogs/dialog.h"
#include "geometry/kit/point.h"
#include "ui/cutting/preview/scan_cut_host.h"
#include "ui/cutting/preview/scan_cut_preview.h"

class CQB_ScannerTwain;
class CQB_VemoCutHost;
class CQB_VemoDialogHost;
class CQB_VemoDocument;
class CQB_VemoPage;
class CQB_VemoSelectionList;

namespace tarnix::ui {

using ScanCutQuad = std::array<CQB_Point<double>, 4>;

// The sheet sizes of the size list, in inches; the last entry ("Custom") takes the fields.
struct ScanCutSheet {
    const wchar_t* text;
    double width;
    double height;
};
inline constexpr int kScanCutSheetCount = 5;
extern const ScanCutSheet kScanCutSheets[kScanCutSheetCount];

// The handles a picture starts with: a quarter of its shorter side in from each corner.
ScanCutQuad scan_cut_initial_points(int width, int height);

// The straightened picture's size for a sheet at 72 pixels an inch; false with the message when
// it is no picture the program can hold (a side over 32767 or over 512 MB of pixels).
bool scan_cut_rectified_size(double width_inches, double height_inches, int* width, int* height,
                             std::wstring* message);

// The page's four-point registration: the marks (pixels of the straightened picture, top-left,
// top-right, bottom-left, bottom-right) or, without them, the sheet's corners.
void scan_cut_set_registration(CQB_VemoPage& page, const ScanCutQuad* marks,
                               double width_inches, double height_inches);

// A new empty file of a unique name made with mkstemp in `folder`; empty on failure.
std::string scan_cut_private_file(const std::string& folder, const char* stem);

}  // namespace tarnix::ui

class CQB_VemoScanCutDialog : public CQB_Dialog, public CQB_VemoScanCutHost {
public:
    static constexpr int kResource = 869;
    static constexpr int kDialogNumber = 2998;
    // Items.
    static constexpr int kHintArea = 2083;
    static constexpr int kPreview = 2072;
    static constexpr int kVerticalBar = 2081;
    static constexpr int kHorizontalBar = 2082;
    static constexpr int kZoomPreview = 2084;
    static constexpr int kShiftHint = 2085;
    static constexpr int kZoomIn = 2074;
    static constexpr int kZoomOut = 1791;
    static constexpr int kZoomFit = 1792;
    static constexpr int kActualSize = 2078;
    static constexpr int kSheetSize = 1807;
    static constexpr int kWidthLabel = 2086;
    static constexpr int kWidth = 1599;
    static constexpr int kHeightLabel = 2087;
    static constexpr int kHeight = 2017;
    static constexpr int kLegendGroup = 2088;
    static constexpr int kUseMarks = 1169;
    static constexpr int kLegendLabels[4] = {2089, 2090, 2091, 2092};
    static constexpr int kSwatches[4] = {2079, 1079, 1080, 1081};
    static constexpr int kLoadImage = 2071;
    static constexpr int kScan = 2094;
    static constexpr int kStatus = 2073;
    static constexpr int kPrevious = 2077;
    // Strings.
    static constexpr unsigned kCustomString = 414;
    static constexpr unsigned kNextString = 407;
    static constexpr unsigned kOkString = 172;
    static constexpr unsigned kChooserTitle = 600;
    static constexpr unsigned kAddShapeString = 598;
    static constexpr int kCustomSheet = tarnix::ui::kScanCutSheetCount;

    // The window implements both hosts: the dialogs' for the edit, the cut windows' for the
    // preview controls.
    CQB_VemoScanCutDialog(CQB_VemoDialogHost* workspace, CQB_VemoCutHost* cut_host,
                          CQB_VemoSelectionList* selection);
    ~CQB_VemoScanCutDialog() override;

    CQB_VemoSelectionList* GetSelection() const { return selection_; }

    bool BindControls() override;
    bool InitControls() override { return FillLists(); }
    virtual bool FillLists();
    void LoadValues() override;
    // Reads the sheet size from W and H.
    bool StoreValues() override;
    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    bool OnSize(unsigned width, unsigned height) override;
    bool OnHScroll(::win::WPARAM wparam, ::win::HWND scroll_bar) override;
    bool OnVScroll(::win::WPARAM wparam, ::win::HWND scroll_bar) override;
    // The close box is Cancel.
    bool OnClose() override;

    void EndWithResult(int result);
    void SetUnit(int document_unit);
    void ShowHintPage(const wchar_t* name);
    void OnPageSizeChanged();
    // False (with a message for a straightening that failed or a size refused) keeps the step.
    bool RectifyImage();
    void ShowIntroStep();
    void ShowMarksStep();
    void Finish();
    bool LoadPreviewImage(const CQB_FilePath& path);
    void ChooseImageFile();
    void OnImageFileChosen(const CQB_FilePath& path);
    // Reads one page from the first scanner and makes it the source picture; the reason shows
    // in the status text when there is no scanner or no page.
    void Scan();
    void OnScannedImage(const CQB_Image& image, double resolution);

    // The host side of the preview.
    int PlacementMode() const override { return step_; }
    CQB_Point<double> Point(int mode, int n) const override;
    void SetPoint(int mode, int n, CQB_Point<double> point) override;
    CQB_ControlScrollBar* HorizontalScrollBar() override;
    CQB_ControlScrollBar* VerticalScrollBar() override;
    CQB_VemoControlScanCutZoomPreview* ZoomControl() override;

    int Step() const { return step_; }
    const tarnix::ui::ScanCutQuad& Points(int step) const { return points_[step == 0 ? 0 : 1]; }
    double SheetWidth() const { return sheet_width_; }
    double SheetHeight() const { return sheet_height_; }
    double UnitFactor() const { return factor_; }
    const CQB_FilePath& SourcePath() const { return source_; }
    const CQB_FilePath& StraightenedPath() const { return straightened_; }
    const CQB_FilePath& ScannedPath() const { return scanned_; }
    // Null while the preview shows no picture.
    const CQB_Image* ShownImage() const { return image_.get(); }
    // Where the straightened file is made; the program's temporary folder until set.
    void SetTempFolder(const std::string& folder) { temp_folder_ = folder; }
    // The last message shown (the size refused or the straightening failed); empty for none.
    const std::wstring& LastError() const { return last_error_; }

private:
    void show_sheet_size(double width_inches, double height_inches);
    void set_ok_text();
    void show_error(const std::wstring& text);
    void remove_straightened();
    void remove_scanned();
    const std::string& temp_folder();
    bool place_straightened();

    CQB_VemoDialogHost* workspace_;
    CQB_VemoSelectionList* selection_;
    int step_ = 0;
    tarnix::ui::ScanCutQuad points_[2] = {};
    std::unique_ptr<CQB_Image> image_;
    CQB_FilePath source_;
    CQB_FilePath straightened_;
    CQB_FilePath scanned_;
    // Made on the first scan, closed with the dialog.
    std::unique_ptr<CQB_ScannerTwain> scanner_;
    std::string temp_folder_;
    std::wstring last_error_;
    double sheet_width_ = 0;
    double sheet_height_ = 0;
    double factor_ = 1.0;
    CQB_FilePath hint_folder_;
    bool ended_ = false;
    int opened_width_ = 0;
    int opened_height_ = 0;

    CQB_VemoControlScanCutPreview preview_;
    CQB_VemoControlScanCutZoomPreview zoom_;
    CQB_ControlScrollBar vertical_;
    CQB_ControlScrollBar horizontal_;
    CQB_WebBrowserControl hints_;
    CQB_ControlDropList sheet_;
    CQB_ControlEditBoxMeasure width_;
    CQB_ControlEditBoxMeasure height_;
    CQB_ControlCheckBox use_marks_;
    CQB_ControlButton ok_;
    CQB_ControlButton previous_;
    CQB_ControlButton load_;
    CQB_ControlButton scan_;
    CQB_ControlButton zoom_in_;
    CQB_ControlButton zoom_out_;
    CQB_ControlButton zoom_fit_;
    CQB_ControlStaticText status_;
    CQB_ControlStaticText shift_hint_;
    CQB_Control actual_size_;
    CQB_Control legend_group_;
    CQB_ControlStaticText width_label_;
    CQB_ControlStaticText height_label_;
    CQB_ControlStaticText legend_labels_[4];
    CQB_ControlImage swatches_[4];
    CQB_DialogAnchorList anchors_;
    bool writing_ = false;
};
