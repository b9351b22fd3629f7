// Where the imaging and operations layers install the picture, tracing and fitting services.
#include "document/fills/picture_services.h"

namespace tarnix::document {

namespace {
PictureFiles* g_picture_files = nullptr;
DabTracer* g_dab_tracer = nullptr;
FreehandFitter* g_freehand_fitter = nullptr;
}  // namespace

void set_picture_files(PictureFiles* service) {
    g_picture_files = service;
}

PictureFiles* picture_files() {
    return g_picture_files;
}

void set_dab_tracer(DabTracer* service) {
    g_dab_tracer = service;
}

DabTracer* dab_tracer() {
    return g_dab_tracer;
}

void set_freehand_fitter(FreehandFitter* service) {
    g_freehand_fitter = service;
}

FreehandFitter* freehand_fitter() {
    return g_freehand_fitter;
}

}  // namespace tarnix::document
