// The boolean utility behind the page's eraser edits (merging with the object below, erasing).
#pragma once

namespace tarnix::operations {

// Installs the utility into the object model; called once at start-up.
void register_eraser_booleans();

}  // namespace tarnix::operations
