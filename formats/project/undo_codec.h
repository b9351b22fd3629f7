// The project format's side of undo on disk: the version-5 element writers and readers for the
// undo actions and items of the document layer.
#pragma once

namespace tarnix::formats {

// Hands the document layer the codec; the program and the tests call it once at start-up.
void install_undo_codec();

}  // namespace tarnix::formats
