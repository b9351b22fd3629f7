// The installed cutter queries and printer factory, and the active cutter found through them.
#include "document/doc/cutter_queries.h"

#include <utility>

#include "core/settings/settings_services.h"

namespace tarnix::document {
namespace {

CutterQueries* g_cutter_queries = nullptr;

PrinterFactory& printer_factory() {
    static PrinterFactory factory;
    return factory;
}

}  // namespace

void set_cutter_queries(CutterQueries* queries) {
    g_cutter_queries = queries;
}

CutterQueries* cutter_queries() {
    return g_cutter_queries;
}

void set_printer_factory(PrinterFactory factory) {
    printer_factory() = std::move(factory);
}

PrinterHandle make_printer() {
    if (!printer_factory()) {
        return PrinterHandle(nullptr, [](CQB_Printer*) {});
    }
    return printer_factory()();
}

}  // namespace tarnix::document

CQB_VemoCutter* GetActiveCutter() {
    CQB_VemoCutterCatalogUI* catalog = tarnix::core::settings_services().cutter_catalog;
    if (catalog == nullptr) {
        return nullptr;
    }
    CQB_VemoCutterRegistryUI* user_cutters = catalog->FindCutterRegistry(0);
    return user_cutters != nullptr ? user_cutters->GetCurrentCutter() : nullptr;
}

CQB_VemoRegMarksBase* GetActiveCutterSettings() {
    const tarnix::document::CutterQueries* queries = tarnix::document::cutter_queries();
    CQB_VemoCutter* cutter = GetActiveCutter();
    if (queries == nullptr || cutter == nullptr) {
        return nullptr;
    }
    return queries->GetRegMarks(*cutter);
}

void MarkActiveRegMarksChanged() {
    const tarnix::document::CutterQueries* queries = tarnix::document::cutter_queries();
    CQB_VemoRegMarksBase* layout = GetActiveCutterSettings();
    if (queries != nullptr && layout != nullptr) {
        queries->MarkRegMarksChanged(*layout);
    }
}
