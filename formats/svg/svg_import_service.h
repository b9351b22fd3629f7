// The SVG import service of the render-and-trace operations, over the SVG importer.
#pragma once

namespace tarnix::formats {

// Installs the service; call once at start-up.
void install_svg_import_service();

}  // namespace tarnix::formats
