// The exporters' view of the cutting layer: registration marks and the cut object processor.
#pragma once

class ExportCutServices;

namespace tarnix::app {

// Handed to the exporters at start-up (SetExportCutServices).
const ExportCutServices& export_cut_services();

}  // namespace tarnix::app
