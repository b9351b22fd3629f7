// Trace Image: a picture (a chosen file, the selected image object or the page's canvas
// background) is prepared (grey levels, a single colour or a reduced palette, optional filters
// and resampling) and traced into cut paths; the preview shows the traced result, OK places it
// on the current page as one undo step.
#pragma once

#include <cstdint>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "framework/controls/controls.h"
#include "framework/controls/image_control.h"
#include "framework/controls/view_controls.h"
#include "framework/dialogs/dialog.h"
#include "framework/dialogs/worker_thread.h"
#include "imaging/trace/trace_params.h"
#include "framework/controls/scroll_controls.h"
#include "ui/dialogs/trace_preview.h"

class CQB_TraceBitmap4;
class CQB_VemoDialogHost;
class CQB_VemoObject;
class CQB_VemoPage;

namespace tarnix::operations {
class PrivateTempFile;
}

namespace tarnix::ui {

enum class TraceMode : int { kMonochrome = 0, kColorLayers = 1, kSingleColor = 2 };

// What the preparation reads besides the source picture.
struct TracePrepareSettings {
    TraceMode mode = TraceMode::kMonochrome;
    int level = 127;  // threshold 0..255, the number of colours, or the colour tolerance
    bool use_alpha = false;
    bool despeckle = false;
    bool high_pass = false;
    int high_pass_radius = 1;
    std::uint32_t picked_colour = 0;  // red in the low byte
};

// The picture the tracer reads, made from a 24- or 32-bit source of the same size: 8 bits (0 is
// traced) in Monochrome and Single color, 24 bits with a palette in Color layers. Transparent
// pixels count as white. False when the source has no usable pixels.
bool PrepareTraceImage(const CQB_Image& source, const TracePrepareSettings& settings,
                       CQB_Image& prepared);

// Whether a preparation runs on the worker behind a progress window: every colour reduction, and
// pictures above ten million pixels once resampled; others are prepared on the UI thread.
inline constexpr std::int64_t kUiThreadPreparationPixels = 10'000'000;
bool PreparesOnWorker(int width, int height, int percent, TraceMode mode);

// The resample list's percent for an index (100, 150, 200, 300); 100 outside the list.
int ResamplePercentAt(int index);
// Smooth and Detail as the boxes show them, and back into the record.
int SmoothFromSmoothness(double smoothness);
double SmoothnessFromSmooth(int smooth);
int DetailFromSpeckleSize(int speckle_size);

// Whether the page carries a canvas background (a canvas group), which offers Trace Background.
bool HasCanvasBackground(const CQB_VemoPage* page);
// The picture Trace Background traces: the first object of the page's canvas group; null
// without a canvas or with an empty one.
CQB_VemoObject* CanvasBackgroundPicture(const CQB_VemoPage* page);

}  // namespace tarnix::ui

class CQB_VemoAutotrace4Dialog : public CQB_Dialog, public CQB_VemoTracePreviewListener {
public:
    static constexpr int kResource = 748;
    static constexpr int kDialogNumber = 2964;
    static constexpr int kChooseImage = 1143;
    static constexpr int kSourceName = 1144;
    static constexpr int kThumbnail = 1145;
    static constexpr int kSourceSize = 1992;
    static constexpr int kMode = 1260;
    static constexpr int kLevelLabel = 1261;
    static constexpr int kLevelSlider = 1805;
    static constexpr int kLevel = 1146;
    static constexpr int kUseAlpha = 1996;
    static constexpr int kResample = 1807;
    static constexpr int kDespeckle = 2346;
    static constexpr int kHighPass = 2347;
    static constexpr int kHighPassRadius = 2349;
    static constexpr int kSmooth = 1147;
    static constexpr int kDetail = 1148;
    static constexpr int kSingleLine = 1993;
    static constexpr int kBreakApart = 1169;
    static constexpr int kBlackout = 1173;
    static constexpr int kImageLayer = 1171;
    static constexpr int kShowNodes = 1431;
    static constexpr int kNodeCount = 1256;
    static constexpr int kPreview = 1153;
    static constexpr int kPreviewNote = 1998;
    static constexpr int kUpdatePreview = 1151;
    static constexpr int kRestoreSettings = 1155;
    static constexpr int kPromptContinue = 2313;
    static constexpr int kPickColour = 1999;
    static constexpr int kPickHint = 2000;
    static constexpr int kSwatch = 1412;
    static constexpr int kColourText = 1997;
    static constexpr int kZoomIn = 1409;
    static constexpr int kZoomOut = 1410;
    static constexpr int kZoomFit = 1411;
    static constexpr int kEditMode = 2389;
    static constexpr int kBrushLabel = 2390;
    static constexpr int kBrushSize = 2104;
    static constexpr int kMaskKind = 2351;
    static constexpr int kResetMask = 2344;
    static constexpr int kSourceVisibility = 1994;
    static constexpr int kPreviewVertical = 1059;
    static constexpr int kPreviewHorizontal = 1995;
    static constexpr int kPalette = 2001;
    static constexpr int kPaletteBar = 2003;
    static constexpr int kTraceBackground = 2466;
    static constexpr int kSaveSvg = 1152;
    static constexpr unsigned kZoomInIcon = 839;
    static constexpr unsigned kZoomOutIcon = 838;
    static constexpr unsigned kZoomFitIcon = 837;

    // Worker jobs.
    enum Job : int { kFinalTrace = 0, kSvgTrace = 1, kPreviewTrace = 2, kPrepareOnly = 3 };
    enum EditMode : int { kEditNone = 0, kEditCrop = 1, kEditMask = 2 };

    explicit CQB_VemoAutotrace4Dialog(CQB_VemoDialogHost* workspace);
    ~CQB_VemoAutotrace4Dialog() override;

    ::win::INT_PTR Run(::win::HWND owner);

    bool OnInitDialog() override;
    bool BindControls() override;
    void FillLists();
    void LoadValues() override;
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnHScroll(::win::WPARAM wparam, ::win::HWND scroll_bar) override;
    bool OnSize(unsigned width, unsigned height) override;
    void WorkerThreadRun(CQB_DialogWorkerThreadParams* params) override;
    std::intptr_t WorkerThreadDone(CQB_DialogWorkerThreadParams* params) override;

    // Reads a picture file as the source; false (the previous source kept) when unreadable.
    bool LoadImageFile(const CQB_FilePath& path);
    // The selected image object's picture as the source; false for anything else.
    bool UseSelectedImage(CQB_VemoObject* object);
    void ChooseImage();
    void StartPreviewTrace();
    void StartFinalTrace();
    // Prepares the picture again (at once, or on the worker for large pictures and colour
    // reductions) and shows what will be traced.
    void StartPreparation();
    // How many jobs went to the worker since the dialog was made.
    int WorkerJobs() const { return worker_jobs_; }
    // Traces and writes the result to an SVG file, leaving the dialog open.
    void SaveAsSvg(const CQB_FilePath& path);
    // The current page's canvas background picture, rendered as the page shows it, as the
    // source; false (with the error box) without a picture that can be rendered.
    bool UseBackground();
    void StartColourPick();
    void ApplyEditMode(int edit_mode);

    void PreviewColourUnder(std::uint32_t colour) override;
    void PreviewColourPicked(std::optional<std::uint32_t> colour) override;
    // Traces the prepared picture (on the worker); false when nothing was traced.
    bool RunTracer();
    // The traced object of the last run, made on the UI thread: in document units for final
    // traces, in prepared pixels for previews; null when nothing was traced.
    std::unique_ptr<CQB_VemoObject> TakeTraced(bool preview);
    // Takes the traced object into the collected result; false (with the error box) for none.
    bool CollectResult(std::unique_ptr<CQB_VemoObject> traced);
    // Adds the collected result to the page; false when there is none.
    bool PlaceResult();

    CQB_TraceParams& Params();
    bool HasSource() const { return source_.pixels != nullptr; }
    bool SourceIsBackground() const { return from_background_; }
    const CQB_Image& Source() const { return source_; }
    const CQB_Image& Prepared() const { return prepared_; }
    const CQB_VemoObject* PreviewResult() const { return preview_.Result(); }
    CQB_VemoControlAutotrace4Preview& Preview() { return preview_; }
    CQB_VemoControlAutotrace4Palette& Palette() { return palette_; }
    int CurrentEditMode() const { return edit_mode_; }
    const CQB_VemoObject* Collected() const { return collected_.get(); }

private:
    tarnix::ui::TraceMode mode() const;
    tarnix::ui::TracePrepareSettings prepare_settings() const;
    void apply_mode_layout();
    void enable_controls(bool enable);
    void show_loaded_image();
    // Draws the image object as the page shows it at its own resolution into a private PNG
    // file and reads that back as the source; false, the source kept, when it cannot.
    bool use_rendered_picture(CQB_VemoObject* object);
    // Writes the level into the box and the slider; `value` is what the box shows.
    void show_level(int value);
    // The level box (or slider) into the record; true when the stored value changed.
    bool take_level(int value);
    void restore_settings();
    void prepare_if_needed();
    void show_preview(std::unique_ptr<CQB_VemoObject> result);
    // Shows what will be traced over the source; in Color layers the palette too.
    void show_prepared();
    void show_swatch(std::uint32_t colour);
    void end_picking();
    void fill_edit_modes();
    void set_crop_share_from_preview();
    // Writes the collected result to the chosen SVG path.
    void write_svg();
    void add_tooltips();
    void start_pending_job();
    void add_anchors();
    void clear_preview_result();
    void run_job(Job job);
    void end_with(int result);
    // Reads a number box; false with the error box when it is empty or above `high`.
    bool read_box(CQB_ControlEditBox& box, int high, unsigned message, int* value);

    CQB_VemoDialogHost* workspace_;
    CQB_DialogWorkerThreadParams worker_;
    CQB_Image source_;
    CQB_Image prepared_;
    CQB_FilePath source_path_;
    // The name the placed result takes: the chosen file's, or the rendered picture's source.
    std::wstring source_file_name_;
    // The rendered picture the source was read from; the print and cut copy loads it again.
    std::unique_ptr<tarnix::operations::PrivateTempFile> rendered_file_;
    double dpi_x_ = 72;
    double dpi_y_ = 72;
    // The selected image the source came from; null for a file.
    const CQB_VemoObject* selected_image_ = nullptr;
    bool prepare_needed_ = true;
    // The crop rectangle as shares of the picture (left, top, right, bottom), so it survives
    // a new resampling.
    double crop_share_[4] = {0, 0, 1, 1};
    int edit_mode_ = kEditNone;
    int brush_size_ = 1;
    bool from_background_ = false;
    CQB_FilePath svg_path_;
    std::vector<std::array<std::uint8_t, 3>> palette_colours_;
    bool preview_pending_ = false;
    int further_traces_ = 0;
    int worker_jobs_ = 0;
    int low_pass_value_ = 1;
    std::unique_ptr<CQB_TraceBitmap4> tracer_;
    std::unique_ptr<CQB_VemoObject> collected_;

    CQB_ControlButton choose_;
    CQB_ControlStaticText source_name_;
    CQB_ControlImage thumbnail_;
    CQB_ControlStaticText source_size_;
    CQB_ControlDropList mode_list_;
    CQB_ControlStaticText level_label_;
    CQB_ControlSlider level_slider_;
    CQB_ControlEditBox level_box_;
    CQB_ControlCheckBox use_alpha_;
    CQB_ControlDropList resample_;
    CQB_ControlCheckBox despeckle_;
    CQB_ControlCheckBox high_pass_;
    CQB_ControlEditBox high_pass_radius_;
    CQB_ControlEditBox smooth_;
    CQB_ControlEditBox detail_;
    CQB_ControlEditBox single_line_;
    CQB_ControlCheckBox break_apart_;
    CQB_ControlCheckBox blackout_;
    CQB_ControlCheckBox image_layer_;
    CQB_ControlCheckBox show_nodes_;
    CQB_ControlStaticText node_count_;
    CQB_VemoControlAutotrace4Preview preview_{this};
    CQB_ControlScrollView preview_view_;
    CQB_ControlScrollBar preview_vertical_;
    CQB_ControlScrollBar preview_horizontal_;
    CQB_VemoControlAutotrace4Palette palette_;
    CQB_ControlScrollView palette_view_;
    CQB_ControlScrollBar palette_bar_;
    CQB_ControlButton pick_;
    CQB_ControlStaticText pick_hint_;
    CQB_ControlImage swatch_;
    CQB_ControlStaticText colour_text_;
    CQB_ControlButton zoom_in_;
    CQB_ControlButton zoom_out_;
    CQB_ControlButton zoom_fit_;
    CQB_ControlDropList edit_mode_list_;
    CQB_ControlStaticText brush_label_;
    CQB_ControlEditBox brush_box_;
    CQB_ControlDropList mask_kind_;
    CQB_ControlButton reset_mask_;
    CQB_ControlSlider visibility_;
    CQB_ControlButton trace_background_;
    CQB_ControlButton save_svg_;
    CQB_ControlButton cancel_;
    CQB_ControlButton output_settings_;
    CQB_ControlButton output_;
    CQB_ToolTip tooltips_;
    CQB_DialogAnchorList anchors_;
    int initial_width_ = 0;
    int initial_height_ = 0;
    CQB_ControlStaticText preview_note_;
    CQB_ControlButton update_preview_;
    CQB_ControlButton restore_;
    CQB_ControlCheckBox prompt_continue_;
    CQB_ControlButton ok_;
};
