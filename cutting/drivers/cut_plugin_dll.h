// CQB_VemoCutPluginDll: the KPL_ entry points of a cutter plug-in library, bound in a fixed
// order and called with the library's handle; and the built-in variant that binds nothing.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/files/file_path.h"
#include "platform/sys/dynamic_library.h"

class CQB_VemoCutPluginDll {
public:
    // The C calling convention of the platform; a bool result is read from its lowest byte.
    using AllocateFn = void* (*)(const char* folder_utf8);
    using HandleFn = void (*)(void* handle);
    using BoolFn = unsigned char (*)(void* handle);
    using CapabilitiesFn = void (*)();
    using PointFn = void (*)(void* handle, double x, double y);
    using CurveFn = void (*)(void* handle, double x1, double y1, double x2, double y2, double x3,
                             double y3);

    CQB_VemoCutPluginDll() = default;
    CQB_VemoCutPluginDll(const CQB_VemoCutPluginDll&) = delete;
    CQB_VemoCutPluginDll& operator=(const CQB_VemoCutPluginDll&) = delete;
    virtual ~CQB_VemoCutPluginDll();

    // Only a library of the installed plug-in folder is loaded; true when it binds and hands
    // out a handle. A library that loads but does not bind stays loaded until released.
    virtual bool Load(const CQB_FilePath& library);
    virtual bool Unload();
    virtual bool Bind();
    virtual bool FindDevice();
    virtual bool OpenDevice();
    virtual bool CloseDevice();
    virtual void CuttingBegin();
    virtual void MoveTo(double x, double y);
    virtual void LineTo(double x, double y);
    virtual void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    virtual void CuttingEnd();

    // Not owned; only the built-in variant would write to it.
    std::FILE* outputFile = nullptr;
    bool loaded = false;
    CQB_FilePath path;
    void* handle = nullptr;

protected:
    tarnix::platform::DynamicLibrary module_;
    AllocateFn allocate_ = nullptr;
    HandleFn deallocate_ = nullptr;
    CapabilitiesFn capabilities_ = nullptr;
    BoolFn find_device_ = nullptr;
    BoolFn open_device_ = nullptr;
    HandleFn close_device_ = nullptr;
    HandleFn cutting_begin_ = nullptr;
    HandleFn cutting_end_ = nullptr;
    PointFn move_to_ = nullptr;
    PointFn line_to_ = nullptr;
    CurveFn curve_to_ = nullptr;
};

// The built-in variant for the "Personal/Expression/Create" family: the legacy Cricut driver
// does the work, so nothing is loaded.
class CQB_VemoCutPluginDll_LibCutter : public CQB_VemoCutPluginDll {
public:
    bool Load(const CQB_FilePath& library) override;
    bool CloseDevice() override { return true; }
};
