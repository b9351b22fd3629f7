// CQB_VemoCutPathSorterDialog: "Cut Order". The user picks how each job's paths are ordered and
// watches the order played back; OK makes the choices the document's and the next documents'.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/doc/document.h"
#include "framework/controls/controls.h"
#include "framework/controls/list_controls.h"
#include "framework/controls/scroll_controls.h"
#include "framework/controls/view_controls.h"
#include "framework/dialogs/dialog.h"
#include "ui/cutting/preview/cut_order_preview.h"

class CQB_VemoCutJobList;
class CQB_VemoCutObjectSorter;
class CQB_VemoCutObjectSorterEntry;
struct CQB_VemoCutJob;

class CQB_VemoCutPathSorterDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 563;
    static constexpr int kLogNumber = 2939;
    enum Item : int {
        kOk = 1,
        kCancel = 2,
        kOrder = 1752,
        kKeepCompound = 1169,
        kInnerFirst = 2270,
        kMinimizeRoller = 2279,
        kThreshold = 1599,
        kPathList = 1753,
        kJob = 1807,
        kPreview = 1754,
        kPosition = 1805,
        kPlayPause = 2278,
        kStop = 2277,
        kSpeed = 2280,
        kShowMoves = 2313,
    };
    static constexpr unsigned kPlayIcon = 954;
    static constexpr unsigned kPauseIcon = 953;
    static constexpr unsigned kStopIcon = 974;
    static constexpr unsigned kOrderNames = 9831;  // four, in order
    static constexpr unsigned kSpeedNames = 9835;  // three, in order
    static constexpr int kOrderCount = 4;
    static constexpr int kSpeedCount = 3;
    static constexpr int kPathColumnWidth = 200;
    static constexpr ::win::UINT_PTR kTimerId = 11125;
    static constexpr unsigned kPeriodsMs[kSpeedCount] = {1000, 500, 300};
    enum Speed : int { kSlow = 0, kNormal = 1, kFast = 2 };
    enum Animation : int { kStopped = 0, kPlaying = 1, kPaused = 2 };
    // Indices into the options' switches.
    enum Switch : int {
        kSwitchKeepCompound = 0,
        kSwitchInnerFirst = 1,
        kSwitchMinimizeRoller = 2,
        kSwitchStep = 3,
        kSwitchSorter = 4,
        kSwitchLast = 5,
    };
    static constexpr double kMinimumThreshold = 1.0;

    // One line of the path list: the entry it shows.
    struct Row {
        CQB_VemoCutObjectSorterEntry* entry = nullptr;
    };

    // document and jobs: not owned; the sorter is made for the user's current cutter.
    CQB_VemoCutPathSorterDialog(CQB_VemoDocument* document, CQB_VemoCutJobList* jobs);
    ~CQB_VemoCutPathSorterDialog() override;

    bool OnInitDialog() override;
    bool BindControls() override;
    void LoadValues() override;
    bool OnSize(unsigned width, unsigned height) override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnNotify(int control_id, void* header) override;
    bool OnHScroll(::win::WPARAM wparam, ::win::HWND scroll_bar) override;
    bool OnMessage(::win::MSG* msg) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    bool OnClose() override;
    bool Validate() override;

    virtual void FillControls();
    // Display unit 0 inches, 1 millimetres, 2 centimetres.
    virtual void SetUnits(std::int32_t unit);
    virtual void Resort();
    virtual void FillPathList();
    virtual void OnJobChanged();
    virtual void OnPlayPause();
    virtual void OnStop();
    virtual void OnAnimationTick();
    virtual void OnSliderMoved();
    virtual void OnShowMovesToggled();
    virtual void OnPathClicked();
    // Stops the timer; with OK the options go to the document and the settings.
    virtual void Close(int result);

    // The row a trackbar position shows, and the show state it gives the row's entry.
    int RowOfPosition(int position) const { return position / steps_per_row(); }
    std::int32_t ShowStateOfPosition(int position) const;

    const CQB_VemoCutOutputPrefs& Options() const { return options_; }
    const std::vector<Row>& Rows() const { return rows_; }
    int AnimationState() const { return animation_; }
    int Speed() const { return speed_; }
    double UnitScale() const { return unit_scale_; }
    double ThresholdMinimum() const { return threshold_min_; }
    double ThresholdMaximum() const { return threshold_max_; }
    bool TimerRunning() const { return timer_running_; }
    unsigned TimerPeriod() const { return timer_period_; }
    int ResortCount() const { return resorts_; }
    CQB_VemoCutJob* CurrentJob() const { return current_job_; }
    CQB_VemoDocument* Document() const { return document_; }
    CQB_VemoCutObjectSorter* Sorter() const { return sorter_.get(); }
    CQB_VemoControlCutPathSorterPreview& Preview() { return preview_; }
    CQB_ControlListView& PathList() { return path_list_; }
    CQB_ControlSlider& Position() { return position_; }
    CQB_ControlButton& PlayPause() { return play_pause_; }
    CQB_ControlEditBoxMeasure& Threshold() { return threshold_; }

private:
    int steps_per_row() const { return show_moves_ ? 4 : 2; }
    // The sorter's objects made from the current job, sorted by the options.
    void sort_current_job(bool rebuild);
    // The entry's children, then the entry unless it is a group entry.
    void add_rows(CQB_VemoCutObjectSorterEntry& entry);
    void set_playing(bool playing);
    void start_timer();
    void stop_timer();
    // Shows the trackbar position's row by its step: over the picture drawn so far, or alone
    // over the plain job.
    void show_position(int position, bool alone);
    void select_row(int row);
    bool read_threshold(double* inches) const;
    void show_threshold(double inches);

    CQB_VemoDocument* document_;
    CQB_VemoCutJobList* jobs_;
    std::unique_ptr<CQB_VemoCutObjectSorter> sorter_;
    std::vector<std::unique_ptr<CQB_VemoCutJob>> job_copies_;
    // The objects the sorter holds come from this job's cut objects.
    CQB_VemoCutJob* current_job_ = nullptr;
    CQB_VemoCutOutputPrefs options_;
    double unit_scale_ = 1.0;
    double threshold_min_ = 0.001;
    double threshold_max_ = 1000.0;
    int speed_ = kNormal;
    int animation_ = kStopped;
    bool show_moves_ = false;
    bool timer_running_ = false;
    unsigned timer_period_ = 0;
    int resorts_ = 0;
    std::vector<Row> rows_;
    ::win::RECT initial_client_{};
    CQB_DialogAnchorList anchors_;

    CQB_ControlDropList order_;
    CQB_ControlCheckBox keep_compound_;
    CQB_ControlCheckBox inner_first_;
    CQB_ControlCheckBox minimize_roller_;
    CQB_ControlEditBoxMeasure threshold_;
    CQB_ControlListView path_list_;
    CQB_ControlDropList job_;
    CQB_VemoControlCutPathSorterPreview preview_;
    CQB_ControlSlider position_;
    CQB_ControlButton play_pause_;
    CQB_ControlButton stop_;
    CQB_ControlDropList speed_list_;
    CQB_ControlCheckBox show_moves_box_;
    CQB_ControlButton ok_;
};
