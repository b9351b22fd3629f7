// The imaging layer's side of the object model's picture and dab-tracing services.
#pragma once

class CQB_MediaImporterRegistry;

namespace tarnix::imaging {

// Installs the picture-file service over `registry` (which must outlive it; null removes the
// service) and the dab tracer. The application calls it once at start-up.
void install_picture_services(const CQB_MediaImporterRegistry* registry);

}  // namespace tarnix::imaging
