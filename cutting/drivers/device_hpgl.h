// CQB_VemoDeviceHpgl: the driver of cutters that take HPGL text: builds the job's commands,
// writes them as "U"/"D" moves in paced blocks through its connection or into a plot file, and
// serves the controller dialogs and the connection and area tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cutting/drivers/cutter_device.h"
#include "cutting/links/cutter_connection.h"

class CQB_FilePath;
class CQB_VemoCutJob;
class CQB_VemoCutJobList;
class CQB_VemoHpglCommandCutPath;

namespace tarnix::cutting {

// Ten short writes are retried; the next one ends the flush and the run.
inline constexpr int kMaxShortWrites = 10;
// The continue wait of after-cut action 3 polls in steps of this many milliseconds.
inline constexpr std::uint32_t kContinuePoll = 500;
// Print-and-cut segments per direction: each one is a pass over the whole job.
inline constexpr std::int32_t kMaxSegments = 1000;
// A panel is sent at most this many times over.
inline constexpr std::int32_t kMaxPanelRepeats = 100;

// The file-name part a job's name gives a plot file: one component (separators and control
// characters become "_"); "job" for an empty name, "." or "..".
CQB_WString plot_file_name_part(const CQB_WString& job_name);

// The longest file name (UTF-8 bytes) the file systems take.
inline constexpr std::size_t kMaxFileNameBytes = 255;
// Shortens the stem so that it and the extension fit in one file name.
void cap_file_name_stem(std::wstring& stem, const wchar_t* extension);

// The plot file a job of the list is written to when the cut is saved to `chosen`: its stem,
// "_<job>" when the list holds other jobs, and ".plt". A null list or job names the one file.
std::wstring plot_file_name(const CQB_FilePath& chosen, const CQB_VemoCutJobList* list,
                            const CQB_VemoCutJob* job);

// The window of one panel or segment: x from `left` to `right`, y (the feed) from `end` to
// `start`.
struct CutWindow {
    double left = 0, right = 0, start = 0, end = 0;
};

}  // namespace tarnix::cutting

class CQB_VemoDeviceHpgl : public CQB_VemoDevice {
public:
    // A null connection is one that uses the model's saved port, with the default transports.
    explicit CQB_VemoDeviceHpgl(CQB_VemoCutter* maker,
                                std::unique_ptr<CQB_VemoUsb_Base> own_connection = nullptr);
    ~CQB_VemoDeviceHpgl() override;

    // Base operations this driver fills in.
    bool Close() override;
    bool OpenConnection() override;
    void BeginControl() override;
    void EndControl(std::uint32_t flags) override;
    bool Connect(CQB_VemoDocument* document, CQB_VemoProgress* sink) override;
    bool RunCut(CQB_VemoCutterSettings* settings, CQB_VemoProgress* sink) override;
    bool ScanMarks(CQB_VemoRegMarksBase* marks) override;
    bool UsesMarkScan() override { return false; }
    void JogUp(std::int32_t step_index) override;
    void JogDown(std::int32_t step_index) override;
    void JogRight(std::int32_t step_index) override;
    void JogLeft(std::int32_t step_index) override;
    void MoveHeadTo(std::int32_t x, std::int32_t y) override;
    void MoveToolTo(std::int32_t x, std::int32_t y) override;
    void ApplyMaterialPreset(const CQB_VemoCutMaterialPreset* preset) override;
    bool TestConnection(CQB_VemoDocument* document) override;
    bool AreaTest(CQB_VemoCutterSettings* settings) override;
    void AfterSegment() override;
    bool MarkPosition() override;
    void Flush(bool force) override;
    void FlushAdaptive(bool force) override;
    bool Initialise() override;
    void PenUp(std::int32_t x, std::int32_t y) override;
    void PenDown(std::int32_t x, std::int32_t y) override;
    void PrepareSegments(CQB_VemoRegMarksBase* marks) override;
    bool EmitCommands(CQB_VemoProgress* sink) override;
    std::unique_ptr<CQB_VemoCommandBuilderBase> CreateCommandBuilder() override;
    bool BeforeCopy(CQB_VemoProgress* sink) override;

    // Operations of this driver.
    virtual void AppendMarksCommand(CQB_VemoRegMarksBase* marks, std::int32_t x, std::int32_t y,
                                    std::int32_t first, std::int32_t second);
    virtual bool BuildCommands(CQB_VemoDocument* document, CQB_VemoProgress* sink);
    virtual void SelectToolNumber(std::int32_t number) {}
    virtual void ApplyToolData(const CQB_VemoCutterSettingsToolData* tool) {}
    virtual void MoveTo(std::int32_t x, std::int32_t y);
    virtual void LineTo(std::int32_t x, std::int32_t y);
    virtual void AppendPageEnd();
    virtual void AfterCut();
    virtual void ComputePanels(CQB_VemoRegMarksBase* marks);
    virtual void BeginPanel() {}
    virtual void EndPanel() {}
    // "!<letter>:<x>,<y>;" with spaces allowed around the numbers.
    virtual bool ParsePositionReply(const char* text, std::int32_t* x, std::int32_t* y);
    std::int32_t GetJogStep(std::int32_t index) override;
    virtual void SetActionCut() { actionCode = 1; }
    virtual void SetActionDraw() { actionCode = 2; }
    virtual void SetActionScore() { actionCode = 3; }
    virtual void SetActionFlexCutSumma() { actionCode = 4; }
    virtual void SetActionFlexCutDav() { actionCode = 5; }
    virtual void SetActionCreasing() { actionCode = 6; }
    virtual void SelectMaterialPreset(std::int32_t index);
    virtual bool IsInsideWindow(double x, double y, const tarnix::cutting::CutWindow& window,
                                std::int32_t origin_corner) const;
    // Makes the segment windows those of the outer (along x) and inner (along y) segment
    // indexes; segments are counted from the frame's far edge.
    void SelectSegment(std::int32_t outer, std::int32_t inner);
    // The window of the current segments; unbounded along a direction cut in one segment.
    tarnix::cutting::CutWindow SegmentWindow() const;
    // The length of the current segment along the feed, the first value of the marks command.
    double SegmentExtent() const { return segmentEnd[1] - segmentStart[1]; }

    // The text not yet sent (from the current offset).
    std::string GetPendingText() const { return pendingText.substr(pendingOffset); }
    CQB_VemoUsb_Base* GetConnection() const { return connection_.get(); }

    std::string pendingText;
    // Sent bytes are consumed by moving this offset, so a flush is linear in the text's size.
    std::size_t pendingOffset = 0;
    std::int32_t actionCode = 1;
    std::int32_t speedValue = 0, moveSpeedValue = 0, pressureValue = 0, secondPressureValue = 0;
    const CQB_VemoCutterSettingsToolData* toolData = nullptr;
    const CQB_VemoCutMaterialPreset* currentPreset = nullptr;
    std::int32_t lastSentX = 0, lastSentY = 0;
    bool relative = false;
    bool pierceMode = false;
    bool penIsUp = true;
    std::int32_t lastUpX = tarnix::cutting::kNoTarget, lastUpY = tarnix::cutting::kNoTarget;
    std::int32_t lastDownX = tarnix::cutting::kNoTarget, lastDownY = tarnix::cutting::kNoTarget;
    std::int32_t downCount = 0;
    std::int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool extentSet = false;
    std::int32_t markOffsetX = 0, markOffsetY = 0;
    std::int32_t lastMarkX = 0, lastMarkY = 0;
    // Panels.
    tarnix::cutting::CutWindow window;
    double panelLength = 0;
    std::int32_t panelCount = 1;
    bool panelsOn = false;
    // Times each panel is sent; 1 unless a dialect asks for more.
    std::int32_t panelRepeats = 1;
    // Print-and-cut segments, index 0 along x and 1 along y (the feed, where the marks'
    // segment marks lie): the current window runs from its start up to its end; the limit is
    // the frame's near edge.
    double segmentStart[2] = {0, 0};
    double segmentEnd[2] = {0, 0};
    double segmentLimit[2] = {0, 0};
    double segmentStep[2] = {0, 0};
    std::int32_t segmentIndex[2] = {0, 0};
    // The tool number of the last tool-number command; -1 for none.
    std::int32_t toolNumber = -1;
    std::int32_t passCount = 1;
    bool blackout = false;

protected:
    void ResetRunState() override;
    // Writes bytes through the connection; the count written.
    std::uint32_t WriteBlock(const char* bytes, std::uint32_t length);
    // The window test of panels and segments, enlarged by 30 units on every side.
    bool InWindow(double x, double y) const;
    tarnix::cutting::CutWindow EnlargedWindow() const;
    bool Windowed() const { return panelsOn || segmented; }
    // The mark scan before a copy, for print-and-cut on a model whose driver flag 1 asks for
    // it; false when the run was cancelled.
    bool scan_when_flagged(CQB_VemoProgress* sink);
    // The sensor scan's spans between the printed marks, device units: across, then down
    // (swapped on a landscape page); a segmented cut scans its segment's extent first.
    void mark_scan_spans(const CQB_VemoRegMarksBase& marks, std::int32_t& first,
                         std::int32_t& second) const;
    // Sends what is queued and gives the sensor 2.5 s, less when the run is cancelled; false
    // when it was.
    bool await_scan();
    // Clears the error and takes the current cutter; kCutCutterNotFound without one.
    bool take_cutter();
    // Opens the model's link (none without a model); kCutCutterNotFound when it does not open.
    bool open_link(const CQB_VemoCutterSettings* model);
    // The whole text through the link now.
    void send_now(std::string text);
    // Connect, asking the model first to take the document in one write when the link is not
    // open yet.
    bool connect_whole_document(CQB_VemoDocument* doc, CQB_VemoProgress* sink);
    // Logs the link's traffic to the named file in the logs folder (rotated on its next open
    // where asked); false where there is no such folder.
    bool use_own_log(const wchar_t* name, std::unique_ptr<CQB_LogFile>& own, bool rotate = false);
    // Resets the run for a test of the cutter and prepares it for the model; the model, null
    // without one.
    CQB_VemoCutterSettings* prepare_test_run();
    // Ends a test's moves, sends them and waits for the cutter; a network link is asked how it
    // went.
    void finish_test_moves();
    // Closes the link and takes the log back from it; `result` passes through.
    bool end_test(bool result);
    // A move to (x, y) in `format` (its numbers from the last position sent in relative mode);
    // without a format only that position is kept.
    void append_move(const char* format, std::int32_t x, std::int32_t y);

private:
    void emit_point(double x, double y, bool first);
    void emit_cut_path(const CQB_VemoHpglCommandCutPath& path);
    void emit_line_to(double x, double y);
    void widen(std::int32_t x, std::int32_t y);
    bool open_output_file();
    void close_output_file();
    // Pen position after offset, in doubles, for clipping against the window.
    double clip_x_ = 0, clip_y_ = 0;
    bool clip_valid_ = false;
    bool clip_inside_ = false;
    // The frame's far edges of the segment directions.
    double segment_far_[2] = {0, 0};
    std::int32_t flush_failures_ = 0;
    bool write_failed_ = false;
    std::unique_ptr<CQB_VemoUsb_Base> connection_;
};
