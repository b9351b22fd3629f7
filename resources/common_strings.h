// String ids that windows all over the program share.
#pragma once

namespace tarnix::resources {

// "Error": the caption of the error boxes.
inline constexpr unsigned kErrorCaption = 133;

}  // namespace tarnix::resources
