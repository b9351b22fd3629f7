// The "Export Options" dialogs File > Export runs after the file was chosen: SVG and PDF
// (resolution, marks, selection, the compatible SVG form), pictures (also background, crop and
// drop shadow, with a preview of the rendered page), and plot files (origin, units, curve
// resolution, pen). With a file choice, OK writes the file.
#pragma once

#include <memory>

#include "framework/colors/color_button.h"
#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"
#include "framework/dialogs/file_dialog.h"
#include "ui/controls/preview.h"
#include "ui/dialogs/export_options.h"
#include "ui/dialogs/resource_dialog.h"

class CQB_VemoDialogHost;
struct CQB_VemoObjectExporterOptions;

namespace tarnix::ui {

// What both image export dialogs share: the options they edit, the file chosen before them, the
// resolution, marks and selection controls, and OK storing the options and writing that file.
class ImageExportDialog : public ResourceDialog {
public:
    // OK stores the values and finishes, Cancel finishes.
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    // With OK and a file choice the file is written first; a file that cannot be written ends
    // the dialog like a written one.
    void FinishDialog(int result);

    const CQB_VemoExportDialogOptions& Options() const { return options_; }

protected:
    ImageExportDialog(int resource, CQB_VemoDialogHost* workspace,
                      const CQB_VemoExportDialogOptions& options,
                      const CQB_FileDialogResult* choice);

    bool shows(std::uint32_t bit) const { return (options_.shown_options & bit) != 0; }
    // The resolution, the registration marks and, where shown, the selection-only choice, into
    // the options and the settings alike.
    void store_shared_options();
    // Writes the chosen file from the options; false when it could not.
    virtual bool write_file() = 0;

    CQB_VemoDialogHost* workspace_;
    CQB_VemoExportDialogOptions options_;
    std::unique_ptr<CQB_FileDialogResult> choice_;
    CQB_ControlDropList resolution_;
    CQB_ControlCheckBox reg_marks_;
    CQB_ControlCheckBox selection_only_;
};

}  // namespace tarnix::ui

class CQB_VemoExportImageOptionsDialog : public tarnix::ui::ImageExportDialog {
public:
    static constexpr int kResource = 500;
    static constexpr int kResolution = 1517;
    static constexpr int kRegMarks = 1169;
    static constexpr int kSelectionOnly = 2035;
    static constexpr int kTransparent = 2036;
    static constexpr int kDesignSpace = 2051;
    // Bit of the choice's caller value: the page's tiles rather than the page.
    static constexpr std::int32_t kPurposeTiles = 1;

    CQB_VemoExportImageOptionsDialog(CQB_VemoDialogHost* workspace,
                                     const CQB_VemoExportDialogOptions& options,
                                     const CQB_FileDialogResult* choice);

    bool BindControls() override;
    void FillLists() override;
    void LoadValues() override;
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;

    // What the SVG or PDF writer receives from the options; tiles are asked for by the caller.
    static CQB_VemoObjectExporterOptions WriterOptions(const CQB_VemoExportDialogOptions& o,
                                                       bool pdf);

private:
    bool write_file() override;

    CQB_ControlCheckBox transparent_;
    CQB_ControlCheckBox design_space_;
};

class CQB_VemoExportImageOptionsDialog4 : public tarnix::ui::ImageExportDialog {
public:
    static constexpr int kResource = 898;
    static constexpr int kResolution = 1517;
    static constexpr int kBackground = 1807;
    static constexpr int kBackgroundColor = 2132;
    static constexpr int kRegMarks = 1169;
    static constexpr int kSelectionOnly = 2035;
    static constexpr int kCrop = 2133;
    static constexpr int kBorderX = 1599;
    static constexpr int kBorderY = 2017;
    static constexpr int kDropShadow = 2134;
    static constexpr int kApplyToLayers = 2141;
    static constexpr int kShadowColor = 2136;
    static constexpr int kOffsetX = 2104;
    static constexpr int kOffsetY = 2105;
    static constexpr int kOpacity = 2106;
    static constexpr int kBlur = 1017;
    static constexpr int kPreview = 2137;
    static constexpr int kPreviewButton = 1897;
    static constexpr int kAutoPreview = 2135;

    CQB_VemoExportImageOptionsDialog4(CQB_VemoDialogHost* workspace,
                                      const CQB_VemoExportDialogOptions& options,
                                      const CQB_FileDialogResult* choice);
    ~CQB_VemoExportImageOptionsDialog4() override;

    bool BindControls() override;
    void FillLists() override;
    void LoadValues() override;
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    // A committed edit of one of the six number boxes.
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    void SetUnit(int document_unit);
    void EnableShadowControls();
    void RenderPreview();

    CQB_VemoControlPreview& Preview() { return preview_; }
    int PreviewsRendered() const { return previews_; }

private:
    bool write_file() override;
    void preview_if_auto();
    void enable_shadow_controls(bool on);
    void show_background_button();
    void commit_box(int item);
    // The boxes show stored inches times the unit factor.
    void show_length(CQB_ControlEditBox& box, double inches);

    double factor_ = 1.0;
    bool auto_preview_ = true;
    int previews_ = 0;
    CQB_ControlDropList background_;
    CQB_ControlColorButton background_color_{this};
    CQB_ControlCheckBox crop_;
    CQB_ControlEditBoxMeasure border_x_;
    CQB_ControlEditBoxMeasure border_y_;
    CQB_ControlCheckBox drop_shadow_;
    CQB_ControlCheckBox apply_to_layers_;
    CQB_ControlColorButton shadow_color_{this};
    CQB_ControlEditBoxMeasure offset_x_;
    CQB_ControlEditBoxMeasure offset_y_;
    CQB_ControlEditBoxMeasure opacity_;
    CQB_ControlEditBox blur_;
    CQB_VemoControlPreview preview_;
    CQB_ControlCheckBox auto_box_;
};

class CQB_VemoExportPltOptionsDialog : public tarnix::ui::ResourceDialog {
public:
    static constexpr int kResource = 583;
    static constexpr int kOrigin = 1763;
    static constexpr int kUnits = 1599;
    static constexpr int kCurveResolution = 1519;
    static constexpr int kPenWidth = 1600;
    static constexpr int kPenVelocity = 1601;

    // The record the caller fills before the dialog opens; every export starts from it.
    static CQB_VemoObjectExporterOptions DefaultRecord();

    explicit CQB_VemoExportPltOptionsDialog(CQB_VemoObjectExporterOptions* record);

    bool OnInitDialog() override;
    void LoadValues() override;
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;

private:
    CQB_VemoObjectExporterOptions* record_;
    CQB_ControlDropList origin_;
    CQB_ControlEditBox units_;
    CQB_ControlDropList curve_;
    CQB_ControlEditBox pen_width_;
    CQB_ControlEditBox pen_velocity_;
};

namespace tarnix::ui {

// The leading number of a text, as the plot dialog reads its boxes: 0 when there is none.
long LeadingInteger(const std::wstring& text);
double LeadingDecimal(const std::wstring& text);
}  // namespace tarnix::ui
