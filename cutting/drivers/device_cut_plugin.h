// CQB_VemoDeviceCutPlugin: cuts through a plug-in cutter's library: the job's paths as moves,
// lines and curves, converted to inches in the definition's corner frame, one call each.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cutting/commands/command_base.h"
#include "cutting/drivers/cut_plugin_dll.h"
#include "cutting/drivers/cutter_device.h"
#include "cutting/drivers/device_cricut.h"

class CQB_VemoCutter_CutPlugin;

namespace tarnix::cutting {
// The model text of the family that falls back to the legacy Cricut driver.
inline constexpr const wchar_t* kLibCutterModel = L"Personal/Expression/Create";
// A closed path is cut again over at least this many device units of its start.
inline constexpr double kCutPluginOverlap = 200.0;
// Device units per inch of plug-in models, as the library's inches are computed from.
inline constexpr double kCutPluginUnitsPerInch = 404.0;
}  // namespace tarnix::cutting

class CQB_VemoLibCutterCommand {
public:
    virtual ~CQB_VemoLibCutterCommand() = default;
    virtual std::unique_ptr<CQB_VemoLibCutterCommand> Clone() const = 0;
    virtual int GetKind() const = 0;
};

class CQB_VemoLibCutterCommandMove : public CQB_VemoLibCutterCommand {
public:
    CQB_VemoLibCutterCommandMove(double px, double py) : x(px), y(py) {}
    std::unique_ptr<CQB_VemoLibCutterCommand> Clone() const override {
        return std::make_unique<CQB_VemoLibCutterCommandMove>(*this);
    }
    int GetKind() const override { return 1; }
    double x, y;
};

class CQB_VemoLibCutterCommandCutLine : public CQB_VemoLibCutterCommand {
public:
    CQB_VemoLibCutterCommandCutLine(double x0, double y0, double x1, double y1)
        : start_x(x0), start_y(y0), end_x(x1), end_y(y1) {}
    std::unique_ptr<CQB_VemoLibCutterCommand> Clone() const override {
        return std::make_unique<CQB_VemoLibCutterCommandCutLine>(*this);
    }
    int GetKind() const override { return 2; }
    double start_x, start_y, end_x, end_y;
};

class CQB_VemoLibCutterCommandCutCurve : public CQB_VemoLibCutterCommand {
public:
    CQB_VemoLibCutterCommandCutCurve(double x0, double y0, double x1, double y1, double x2,
                                     double y2, double x3, double y3)
        : start_x(x0), start_y(y0), c1_x(x1), c1_y(y1), c2_x(x2), c2_y(y2), end_x(x3), end_y(y3) {}
    std::unique_ptr<CQB_VemoLibCutterCommand> Clone() const override {
        return std::make_unique<CQB_VemoLibCutterCommandCutCurve>(*this);
    }
    int GetKind() const override { return 3; }
    double start_x, start_y, c1_x, c1_y, c2_x, c2_y, end_x, end_y;
    double extra[3] = {0, 0, 0};
};

class CQB_VemoLibCutterCommandEndCut : public CQB_VemoLibCutterCommand {
public:
    std::unique_ptr<CQB_VemoLibCutterCommand> Clone() const override {
        return std::make_unique<CQB_VemoLibCutterCommandEndCut>(*this);
    }
    int GetKind() const override { return 9; }
    double unused[2] = {0, 0};
};

class CQB_VemoLibCutterCommandBuilder : public CQB_VemoCommandBuilderBase {
public:
    explicit CQB_VemoLibCutterCommandBuilder(CQB_VemoCutterSettings* model);
    ~CQB_VemoLibCutterCommandBuilder() override;

    void Clear() override;
    bool Begin() override;
    void MoveTo(double x, double y) override;
    void LineTo(double x0, double y0, double x1, double y1) override;
    void CurveTo(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                 double y3) override;
    // A closed path is cut again over its first 200 device units; every path ends with an
    // EndCut.
    void EndPath(bool closed) override;
    int GetCommandCount() override { return static_cast<int>(commands.size()); }

    const CQB_VemoLibCutterCommand* GetLastCommand() const {
        return commands.empty() ? nullptr : commands.back().get();
    }

    std::vector<std::unique_ptr<CQB_VemoLibCutterCommand>> commands;

private:
    // Index of the last Move in `commands`; -1 for none.
    std::ptrdiff_t last_move_ = -1;
};

class CQB_VemoDeviceCutPlugin : public CQB_VemoDevice {
public:
    explicit CQB_VemoDeviceCutPlugin(CQB_VemoCutter_CutPlugin* maker);
    ~CQB_VemoDeviceCutPlugin() override;

    // Loads the maker's library (the document is not used).
    bool PrintDocument(CQB_VemoDocument* document) override;
    bool Close() override;
    bool OpenConnection() override;
    bool Connect(CQB_VemoDocument* document, CQB_VemoProgress* sink) override { return true; }
    bool RunCut(CQB_VemoCutterSettings* settings, CQB_VemoProgress* sink) override;
    bool EmitCommands(CQB_VemoProgress* sink) override;

    bool BuildCommands(CQB_VemoDocument* doc, CQB_VemoProgress* sink);
    // Inches, in the frame of the maker's origin corner.
    void ToPluginCoordinates(double* x, double* y) const;

    std::unique_ptr<CQB_VemoLibCutterCommandBuilder> commandBuilder;
    std::unique_ptr<CQB_VemoCutPluginDll> wrapper;
    bool builtInVariant = false;
    std::unique_ptr<CQB_VemoDeviceCricut> legacyDriver;
    double originOffsetX = 0.0;
    double originOffsetY = 0.0;

private:
    CQB_VemoCutter_CutPlugin* maker_;
};
