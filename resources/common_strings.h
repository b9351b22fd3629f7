// String ids that windows all over the program share.
#pragma once

namespace tarnix::resources {

// "Error": the caption of the error boxes.
inline constexpr unsigned kErrorCaption = 133;
// "Invalid Input": the caption of the boxes that refuse a typed value.
inline constexpr unsigned kInvalidInputCaption = 180;

}  // namespace tarnix::resources
