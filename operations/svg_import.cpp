// The installed SVG import service.
#include "operations/svg_import.h"

#include <atomic>

namespace tarnix::operations {

namespace {
std::atomic<SvgImportService*> g_service{nullptr};
}

void SetSvgImportService(SvgImportService* service) {
    g_service.store(service);
}

SvgImportService* GetSvgImportService() {
    return g_service.load();
}

}  // namespace tarnix::operations
