// String ids that windows all over the program share.
#pragma once

namespace tarnix::resources {

// "Error": the caption of the error boxes.
inline constexpr unsigned kErrorCaption = 133;
// "Invalid Input": the caption of the boxes that refuse a typed value.
inline constexpr unsigned kInvalidInputCaption = 180;

// The titles of the file choosers, each named after the command that opens it.
inline constexpr unsigned kOpenProjectChooserTitle = 9975;
inline constexpr unsigned kImportChooserTitle = 9976;
inline constexpr unsigned kExportChooserTitle = 9977;
// Quick Export's SVG, PDF, Picture and FCM, in that order.
inline constexpr unsigned kQuickExportChooserTitles[] = {9978, 9979, 9980, 9981};
inline constexpr unsigned kChooseFolderChooserTitle = 9982;

}  // namespace tarnix::resources
