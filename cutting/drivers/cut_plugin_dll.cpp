// Binding and calling a cutter plug-in library's KPL_ entry points.
#include "cutting/drivers/cut_plugin_dll.h"

namespace {

template <typename Fn>
bool bind(const tarnix::platform::DynamicLibrary& library, const char* name, Fn& out) {
    out = reinterpret_cast<Fn>(library.symbol(name));
    return out != nullptr;
}

}  // namespace

CQB_VemoCutPluginDll::~CQB_VemoCutPluginDll() {
    if (handle != nullptr && deallocate_ != nullptr) {
        deallocate_(handle);
    }
    handle = nullptr;
    module_.unload();
}

bool CQB_VemoCutPluginDll::Load(const CQB_FilePath& library) {
    const std::string file = library.GetPathUtf8();
    const std::string folder = tarnix::platform::cut_plugin_folder();
    // Checked again here: the file may have changed since its definition was read. The
    // resolved path is loaded, so a link changed after the check cannot redirect the load.
    std::string checked;
    if (file.empty() || !tarnix::platform::is_trusted_plugin_library(folder, file, &checked) ||
        !module_.load(checked)) {
        return false;
    }
    if (!Bind()) {
        return false;
    }
    CQB_FilePath parent;
    library.GetParentFolder(parent);
    const std::string parent_utf8 = parent.GetPathUtf8();
    handle = allocate_(parent_utf8.c_str());
    return handle != nullptr;
}

bool CQB_VemoCutPluginDll::Unload() {
    if (handle != nullptr && deallocate_ != nullptr) {
        deallocate_(handle);
    }
    handle = nullptr;
    module_.unload();
    allocate_ = nullptr;
    deallocate_ = nullptr;
    capabilities_ = nullptr;
    find_device_ = open_device_ = nullptr;
    close_device_ = cutting_begin_ = cutting_end_ = nullptr;
    move_to_ = line_to_ = nullptr;
    curve_to_ = nullptr;
    return true;
}

bool CQB_VemoCutPluginDll::Bind() {
    return bind(module_, "KPL_AllocatePlugin", allocate_) &&
           bind(module_, "KPL_DeallocatePlugin", deallocate_) &&
           bind(module_, "KPL_GetCapabilities", capabilities_) &&
           bind(module_, "KPL_FindDevice", find_device_) &&
           bind(module_, "KPL_OpenDevice", open_device_) &&
           bind(module_, "KPL_CloseDevice", close_device_) &&
           bind(module_, "KPL_Cutting_Begin", cutting_begin_) &&
           bind(module_, "KPL_Cutting_End", cutting_end_) &&
           bind(module_, "KPL_Cutting_MoveTo", move_to_) &&
           bind(module_, "KPL_Cutting_LineTo", line_to_) &&
           bind(module_, "KPL_Cutting_CurveTo", curve_to_);
}

bool CQB_VemoCutPluginDll::FindDevice() {
    return handle != nullptr && find_device_ != nullptr && (find_device_(handle) & 0xFFu) != 0;
}

bool CQB_VemoCutPluginDll::OpenDevice() {
    return handle != nullptr && open_device_ != nullptr && (open_device_(handle) & 0xFFu) != 0;
}

bool CQB_VemoCutPluginDll::CloseDevice() {
    if (handle != nullptr && close_device_ != nullptr) {
        close_device_(handle);
    }
    return true;
}

void CQB_VemoCutPluginDll::CuttingBegin() {
    if (handle != nullptr && cutting_begin_ != nullptr) {
        cutting_begin_(handle);
    }
}

void CQB_VemoCutPluginDll::MoveTo(double x, double y) {
    if (handle != nullptr && move_to_ != nullptr) {
        move_to_(handle, x, y);
    }
}

void CQB_VemoCutPluginDll::LineTo(double x, double y) {
    if (handle != nullptr && line_to_ != nullptr) {
        line_to_(handle, x, y);
    }
}

void CQB_VemoCutPluginDll::CurveTo(double x1, double y1, double x2, double y2, double x3,
                                   double y3) {
    if (handle != nullptr && curve_to_ != nullptr) {
        curve_to_(handle, x1, y1, x2, y2, x3, y3);
    }
}

void CQB_VemoCutPluginDll::CuttingEnd() {
    if (handle != nullptr && cutting_end_ != nullptr) {
        cutting_end_(handle);
    }
}

bool CQB_VemoCutPluginDll_LibCutter::Load(const CQB_FilePath& library) {
    path = library;
    loaded = true;
    return true;
}
