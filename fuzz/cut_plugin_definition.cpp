// Fuzz target: a plug-in cutter definition file read into a new maker; whatever it holds, the
// maker keeps one model, a corner of the table, the plug-in resolution and a library path that
// is either empty or inside the installed plug-in folder.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cutting/catalogue/cut_plugin.h"
#include "platform/sys/dynamic_library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // No installed folder: every library name must be refused.
    tarnix::platform::set_cut_plugin_folder("/nonexistent/tarnix-fuzz-plugins");
    CQB_VemoCutter_CutPlugin maker;
    const bool read = maker.ReadDefinitionBytes(data, size);
    if (maker.GetModelCount() != 1 || maker.GetMakerId() != 141) {
        __builtin_trap();  // the maker keeps its one model and id
    }
    if (maker.GetOriginCorner() < 0 || maker.GetOriginCorner() > 3) {
        __builtin_trap();  // only the four corners
    }
    if (!maker.GetLibraryPath().IsEmpty()) {
        __builtin_trap();  // nothing outside the installed folder
    }
    CQB_VemoCutterSettings* model = maker.GetModelSettings();
    if (model->x_resolution != 404 || (model->available_connections & ~0x47u) != 0) {
        __builtin_trap();  // connections only from the table
    }
    if (!read && maker.GetModelSettings()->available_connections != 1) {
        __builtin_trap();  // a refused file adds nothing
    }
    return 0;
}
