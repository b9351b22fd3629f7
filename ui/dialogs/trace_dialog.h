// Trace Image: a picture (a chosen file or the selected image object) is prepared (grey levels,
// a single colour or a reduced palette, optional filters and resampling) and traced into cut
// paths; the preview shows the traced result, OK places it on the current page as one undo step.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "framework/controls/controls.h"
#include "framework/controls/image_control.h"
#include "framework/controls/view_controls.h"
#include "framework/dialogs/dialog.h"
#include "framework/dialogs/worker_thread.h"
#include "imaging/trace/trace_params.h"
#include "ui/controls/object_preview.h"

class CQB_TraceBitmap4;
class CQB_VemoObject;
class CQB_VemoWorkspaceUI;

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

// The resample list's percent for an index (100, 150, 200, 300); 100 outside the list.
int ResamplePercentAt(int index);
// Smooth and Detail as the boxes show them, and back into the record.
int SmoothFromSmoothness(double smoothness);
double SmoothnessFromSmooth(int smooth);
int DetailFromSpeckleSize(int speckle_size);

}  // namespace tarnix::ui

class CQB_VemoAutotrace4Dialog : public CQB_Dialog {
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

    // Worker jobs.
    enum Job : int { kFinalTrace = 0, kPreviewTrace = 2 };

    explicit CQB_VemoAutotrace4Dialog(CQB_VemoWorkspaceUI* workspace);
    ~CQB_VemoAutotrace4Dialog() override;

    ::win::INT_PTR Run(::win::HWND owner);

    bool OnInitDialog() override;
    bool BindControls() override;
    void FillLists();
    void LoadValues() override;
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnHScroll(::win::WPARAM wparam, ::win::HWND scroll_bar) override;
    void WorkerThreadRun(CQB_DialogWorkerThreadParams* params) override;
    std::intptr_t WorkerThreadDone(CQB_DialogWorkerThreadParams* params) override;

    // Reads a picture file as the source; false (the previous source kept) when unreadable.
    bool LoadImageFile(const CQB_FilePath& path);
    // The selected image object's picture as the source; false for anything else.
    bool UseSelectedImage(CQB_VemoObject* object);
    void ChooseImage();
    void StartPreviewTrace();
    void StartFinalTrace();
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
    const CQB_Image& Source() const { return source_; }
    const CQB_Image& Prepared() const { return prepared_; }
    const CQB_VemoObject* PreviewResult() const { return preview_result_.get(); }
    const CQB_VemoObject* Collected() const { return collected_.get(); }

private:
    tarnix::ui::TraceMode mode() const;
    tarnix::ui::TracePrepareSettings prepare_settings() const;
    void apply_mode_layout();
    void enable_controls(bool enable);
    void show_loaded_image();
    // Writes the level into the box and the slider; `value` is what the box shows.
    void show_level(int value);
    // The level box (or slider) into the record; true when the stored value changed.
    bool take_level(int value);
    void restore_settings();
    void prepare_if_needed();
    void show_preview(std::unique_ptr<CQB_VemoObject> result);
    void clear_preview_result();
    void run_job(Job job);
    void end_with(int result);
    // Reads a number box; false with the error box when it is empty or above `high`.
    bool read_box(CQB_ControlEditBox& box, int high, unsigned message, int* value);

    CQB_VemoWorkspaceUI* workspace_;
    CQB_DialogWorkerThreadParams worker_;
    CQB_Image source_;
    CQB_Image prepared_;
    CQB_FilePath source_path_;
    double dpi_x_ = 72;
    double dpi_y_ = 72;
    // The selected image the source came from; null for a file.
    const CQB_VemoObject* selected_image_ = nullptr;
    bool prepare_needed_ = true;
    bool preview_pending_ = false;
    int further_traces_ = 0;
    std::unique_ptr<CQB_TraceBitmap4> tracer_;
    std::unique_ptr<CQB_VemoObject> collected_;
    std::unique_ptr<CQB_VemoObject> preview_result_;
    std::vector<CQB_VemoObject*> shown_;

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
    CQB_VemoControlObjectPreview preview_;
    CQB_ControlStaticText preview_note_;
    CQB_ControlButton update_preview_;
    CQB_ControlButton restore_;
    CQB_ControlCheckBox prompt_continue_;
    CQB_ControlButton ok_;
};
