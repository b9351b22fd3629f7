// What the main window shows for the cut window: the resources of the dialogs it runs for it and
// the message a cutter's error code turns into.
#pragma once

#include <cstdint>
#include <string>

#include "resources/common_strings.h"

class CQB_VemoWorkspaceUI;

namespace tarnix::ui {

// A dialog template and the number its run is logged under.
struct CutDialogResource {
    int resource = 0;
    int dialog_id = 0;
    bool operator==(const CutDialogResource&) const = default;
};

inline constexpr CutDialogResource kCutterManagerDialog{571, 2941};
inline constexpr CutDialogResource kCutSettingsDialog{612, 2914};
inline constexpr CutDialogResource kTestCutDialog{850, 2971};
inline constexpr CutDialogResource kPrintAndCutDialog{864, 2152};
inline constexpr CutDialogResource kLaserCalibrationDialog{455, 2155};
inline constexpr CutDialogResource kCalibrationValuesDialog{461, 2175};
inline constexpr CutDialogResource kCalibrateDialog{938, 2175};
inline constexpr CutDialogResource kSetOriginDialog{886, 2206};
inline constexpr CutDialogResource kReplaceToolDialog{911, 2217};
inline constexpr CutDialogResource kCutterNotFoundDialog{423, 2163};
// The same window for a model on a network connection.
inline constexpr CutDialogResource kCutterNotFoundNetworkDialog{912, 2163};

// Maker codes the cut commands test.
inline constexpr std::int32_t kMakerEclips = 'q';
inline constexpr std::int32_t kMakerEclips2 = 'r';
inline constexpr std::int32_t kMakerDav = '$';
inline constexpr std::int32_t kMakerNoFoundWindowF = 'f';
inline constexpr std::int32_t kMakerNoFoundWindowEq = '=';

// The cutter settings window has a template per maker.
CutDialogResource CutterSettingsDialogFor(std::int32_t maker);

enum class CutErrorAction : int {
    kNothing,
    // The "Error" box with the text.
    kErrorBox,
    // The "Cut Session" information box.
    kCancelledBox,
    kConnectionFailed,
    kCutterNotFound,
};

struct CutErrorReport {
    CutErrorAction action = CutErrorAction::kNothing;
    unsigned text_id = 0;
    bool operator==(const CutErrorReport&) const = default;
};

inline constexpr unsigned kCutErrorCaption = tarnix::resources::kErrorCaption;
inline constexpr unsigned kCutSessionCaption = 161;
inline constexpr unsigned kCutCancelledText = 162;
inline constexpr unsigned kCutFailedText = 3301;
inline constexpr unsigned kLoadMatIntoCutterText = 3302;
inline constexpr unsigned kCutFailed1100Text = 3320;
inline constexpr unsigned kCalibrateOriginCaption = 3321;
inline constexpr unsigned kOriginEclips2OnlyText = 3322;

// What ReportCutError does for a driver's error code.
CutErrorReport CutErrorReportFor(int code);

// The cut window's state for a scripted run: "running 0|1", "steps NAME ..." (every step the
// cut window ran, in order), "jobs N" and "errors N", one a line.
std::string DescribeCutWindow(const CQB_VemoWorkspaceUI& workspace);

}  // namespace tarnix::ui
