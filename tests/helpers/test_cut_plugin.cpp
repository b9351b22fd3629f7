// A cutter plug-in library for the driver tests: it records every KPL_ call with its arguments
// in "calls.txt" of the folder it was given. A file "no_device" there makes it find no cutter.
#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

struct Plugin {
    std::string folder;
};

void record(const Plugin* plugin, const char* format, ...) __attribute__((format(printf, 2, 3)));

void record(const Plugin* plugin, const char* format, ...) {
    if (plugin == nullptr) {
        return;
    }
    std::FILE* file = std::fopen((plugin->folder + "/calls.txt").c_str(), "a");
    if (file == nullptr) {
        return;
    }
    va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
    std::fputc('\n', file);
    std::fclose(file);
}

Plugin* as_plugin(void* handle) {
    return static_cast<Plugin*>(handle);
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void* KPL_AllocatePlugin(const char* folder) {
    auto* plugin = new Plugin{folder != nullptr ? folder : ""};
    record(plugin, "AllocatePlugin %s", plugin->folder.c_str());
    return plugin;
}

__attribute__((visibility("default"))) void KPL_DeallocatePlugin(void* handle) {
    record(as_plugin(handle), "DeallocatePlugin");
    delete as_plugin(handle);
}

__attribute__((visibility("default"))) void KPL_GetCapabilities() {}

__attribute__((visibility("default"))) bool KPL_FindDevice(void* handle) {
    Plugin* plugin = as_plugin(handle);
    record(plugin, "FindDevice");
    std::FILE* marker = std::fopen((plugin->folder + "/no_device").c_str(), "r");
    if (marker != nullptr) {
        std::fclose(marker);
        return false;
    }
    return true;
}

__attribute__((visibility("default"))) bool KPL_OpenDevice(void* handle) {
    record(as_plugin(handle), "OpenDevice");
    return true;
}

__attribute__((visibility("default"))) void KPL_CloseDevice(void* handle) {
    record(as_plugin(handle), "CloseDevice");
}

__attribute__((visibility("default"))) void KPL_Cutting_Begin(void* handle) {
    record(as_plugin(handle), "Cutting_Begin");
}

__attribute__((visibility("default"))) void KPL_Cutting_End(void* handle) {
    record(as_plugin(handle), "Cutting_End");
}

__attribute__((visibility("default"))) void KPL_Cutting_MoveTo(void* handle, double x, double y) {
    record(as_plugin(handle), "MoveTo %.4f %.4f", x, y);
}

__attribute__((visibility("default"))) void KPL_Cutting_LineTo(void* handle, double x, double y) {
    record(as_plugin(handle), "LineTo %.4f %.4f", x, y);
}

#ifndef TEST_PLUGIN_NO_CURVE
__attribute__((visibility("default"))) void KPL_Cutting_CurveTo(void* handle, double x1, double y1,
                                                                double x2, double y2, double x3,
                                                                double y3) {
    record(as_plugin(handle), "CurveTo %.4f %.4f %.4f %.4f %.4f %.4f", x1, y1, x2, y2, x3, y3);
}
#endif
}
