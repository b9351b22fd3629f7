// The operations layer's polygon operations for the object model's derived objects.
#pragma once

namespace tarnix::operations {

// Installs the Clipper-backed booleans and offsets that lattices and contour fills call.
void install_derived_geometry();

}  // namespace tarnix::operations
