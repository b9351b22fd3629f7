// Nest: the page's objects packed onto a material area of a given size. The nesting runs on a
// worker behind a progress window whose Cancel stops it; the preview shows the layout found and
// OK applies it (nesting first when nothing was previewed or a setting changed since) as one
// "Nest" step.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

#include "framework/controls/controls.h"
#include "framework/controls/scroll_controls.h"
#include "framework/controls/view_controls.h"
#include "framework/dialogs/worker_thread.h"
#include "operations/nesting/nest.h"
#include "ui/controls/nest_preview.h"
#include "ui/dialogs/effects/fx_dialog.h"

class CQB_UndoAction_Vemo;

class CQB_VemoFxDialog_Nest : public CQB_VemoFxDialog,
                              public CQB_VemoNestSheetSource,
                              private CQB_VemoNestProgress {
public:
    static constexpr int kResource = 946;
    static constexpr int kDialogNumber = 2230;
    static constexpr std::int32_t kKind = 21;
    static constexpr int kPreview = 2320;
    static constexpr int kVerticalBar = 1059;
    static constexpr int kHorizontalBar = 2405;
    static constexpr int kZoomIn = 2324;
    static constexpr int kZoomOut = 1409;
    static constexpr int kZoomToShapes = 1410;
    static constexpr int kZoomToMaterial = 1411;
    static constexpr int kAreaWidth = 1599;
    static constexpr int kAreaHeight = 1600;
    static constexpr int kSpacing = 1601;
    static constexpr int kMaxRotations = 1602;
    static constexpr int kFitThreshold = 2017;
    static constexpr int kUngroup = 2313;
    static constexpr int kUseHoles = 2388;
    static constexpr int kUseConcave = 2387;
    static constexpr int kNewPage = 2434;
    static constexpr int kSelectionOnly = 2410;
    static constexpr unsigned kZoomInIcon = 487;
    static constexpr unsigned kZoomOutIcon = 488;
    static constexpr unsigned kZoomToShapesIcon = 489;
    static constexpr unsigned kZoomToMaterialIcon = 486;
    static constexpr unsigned kStepName = 1154;
    static constexpr unsigned kErrorCaption = 133;
    static constexpr unsigned kNotAllFitText = 1165;
    // A run: at most this many passes, and no pass begun after the budget.
    static constexpr std::int32_t kPassLimit = 20;
    static constexpr std::chrono::milliseconds kBudget{5000};
    static constexpr double kZoomStep = 0.1;
    // An area side of 0 or less typed becomes this, inches.
    static constexpr double kSmallestSide = 0.1;

    // The page's selection; the base opens its "FX" step, which this dialog never keeps.
    CQB_VemoFxDialog_Nest(CQB_VemoDialogHost* workspace, CQB_VemoSelectionList* selection);
    ~CQB_VemoFxDialog_Nest() override;

    bool BindControls() override;
    bool InitControls() override;
    // The area from the document's media; every object of the page to the operation.
    void LoadValues() override;
    // Stores what the boxes hold; always true.
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    // A value out of range is corrected in its box and stored; no preview is made.
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    void OnUnitsChanged(int unit_code) override;
    // "Update Preview": a preview run.
    void RefreshPreview() override;
    // OK ends here, not in the base: the base's step is dropped and "Nest" is recorded instead.
    void EndWithResult(int result) override;
    // The sheet is the area being nested into.
    bool GetNestMedia(std::int32_t* width, std::int32_t* height,
                      std::int32_t* orientation) const override;

    // Runs the nesting on the worker behind the progress window; returns once the run's end has
    // been handled (for an OK run, once the dialog has ended).
    void StartWorker(bool preview);
    // Worker thread: the passes of one run, on the operation's own polygons.
    void RunNesting();
    // UI thread, after the worker: the placements to the preview, or to the page for OK.
    void OnNestingDone();
    void ShowNestResult();
    void ZoomIn();
    void ZoomOut();
    void ZoomToShapes();
    void ZoomToMaterial();
    void OnHorizontalScroll();
    void OnVerticalScroll();

    const CQB_VemoNestSettings& Settings() const { return settings_; }
    CQB_VemoObjectUtilsNest& Operation() { return nest_; }
    // The run's limits (tests shorten the budget) and the figures of the last run.
    CQB_VemoNestRun& Run() { return run_; }
    CQB_VemoControlFxNestPreview& Preview() { return preview_; }
    bool NestNeeded() const { return nest_needed_; }
    int RunsDone() const { return runs_done_; }
    int ErrorBoxesShown() const { return error_boxes_; }
    bool WorkerRunning() const { return running_; }
    // Reports the run made so far (any thread).
    int ProgressReports() const { return reports_.load(); }

private:
    // Worker thread: counts the run's reports; the progress window shows no figures.
    void Report(const CQB_VemoNestProgressReport& report) override;
    void prepare_if_needed();
    // Applies the last layout to the page and ends the dialog with result 1.
    void apply_and_end();
    void apply_zoom(double scale, int x, int y);
    void show_length(CQB_ControlEditBoxMeasure& box, double inches);
    void show_values();
    void read_box(int item);
    template <class T>
    void store(T& field, T value);

    CQB_VemoNestSettings settings_;
    CQB_VemoObjectUtilsNest nest_;
    CQB_VemoNestRun run_;
    CQB_WorkerThreadParams worker_;
    // The "Nest" step an OK run applies into.
    std::unique_ptr<CQB_UndoAction_Vemo> nest_step_;
    bool preview_run_ = false;
    bool nest_needed_ = true;
    bool running_ = false;
    bool ended_ = false;
    int runs_done_ = 0;
    int error_boxes_ = 0;
    std::atomic<int> reports_{0};
    CQB_ControlScrollView scroll_view_;
    CQB_ControlScrollBar vertical_bar_;
    CQB_ControlScrollBar horizontal_bar_;
    CQB_ControlButton zoom_buttons_[4];
    CQB_ControlEditBoxMeasure area_width_;
    CQB_ControlEditBoxMeasure area_height_;
    CQB_ControlEditBoxMeasure spacing_;
    CQB_ControlEditBox max_rotations_;
    CQB_ControlEditBox fit_threshold_;
    CQB_ControlCheckBox ungroup_;
    CQB_ControlCheckBox use_holes_;
    CQB_ControlCheckBox use_concave_;
    CQB_ControlCheckBox new_page_;
    CQB_ControlCheckBox selection_only_;
    // Last, so that it goes first: its shape list points into the operation.
    CQB_VemoControlFxNestPreview preview_{this};
};
