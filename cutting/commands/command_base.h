// The bases of cut commands, command lists and command builders that drivers fill from a job.
#pragma once

#include <memory>
#include <vector>

#include "cutting/catalogue/tool_data.h"
#include "geometry/path/cut_output.h"

class CQB_LogFile;
class CQB_VemoCutter;
class CQB_VemoCutterSettings;
class CQB_VemoCutMaterialPreset;
class CQB_VemoObject;
class CQB_VemoCommandBaseList;

// One step of a job in a device-independent form.
class CQB_VemoCommandBase {
public:
    virtual ~CQB_VemoCommandBase() = default;
    virtual std::unique_ptr<CQB_VemoCommandBase> Clone() const = 0;
    virtual int GetKind() const { return 0; }

    // Set when the command is appended to a list.
    CQB_VemoCommandBaseList* list = nullptr;
};

// An ordered list of owned commands.
class CQB_VemoCommandBaseList {
public:
    CQB_VemoCommandBaseList() = default;
    CQB_VemoCommandBaseList(const CQB_VemoCommandBaseList&) = delete;
    CQB_VemoCommandBaseList& operator=(const CQB_VemoCommandBaseList&) = delete;
    virtual ~CQB_VemoCommandBaseList() = default;

    virtual void Clear();

    const std::vector<std::unique_ptr<CQB_VemoCommandBase>>& GetCommands() const {
        return commands;
    }
    CQB_VemoCommandBase* GetLastCommand() const { return last; }

protected:
    std::vector<std::unique_ptr<CQB_VemoCommandBase>> commands;
    CQB_VemoCommandBase* last = nullptr;
};

// The bounds of everything a builder moved to, cut or engraved, in device units.
struct CQB_VemoCommandBounds {
    double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    bool operator==(const CQB_VemoCommandBounds&) const = default;
};

// What every builder receives from a job; this base records only tool data and answers empties.
class CQB_VemoCommandBuilderBase : public tarnix::geometry::CutCommandSink {
public:
    explicit CQB_VemoCommandBuilderBase(CQB_VemoCutterSettings* model) : settings(model) {}
    CQB_VemoCommandBuilderBase(const CQB_VemoCommandBuilderBase&) = delete;
    CQB_VemoCommandBuilderBase& operator=(const CQB_VemoCommandBuilderBase&) = delete;
    virtual ~CQB_VemoCommandBuilderBase() = default;

    virtual void Clear() {}
    virtual bool Begin() { return true; }
    void BeginBlackout() override {}
    void EndBlackout() override {}
    void BeginPierce() override {}
    void EndPierce() override {}
    virtual void SetColor(int) {}
    virtual void AddEngraveImage(CQB_VemoObject*, CQB_VemoCutter*) {}
    void SetPassCount(int) override {}
    bool MarkPassStart(int) override { return false; }
    virtual void SetZDepth(int) {}
    virtual void SetMaterialPreset(CQB_VemoCutMaterialPreset*) {}
    virtual void SetToolData(CQB_VemoCutterSettingsToolData* tool);
    virtual CQB_VemoCutterSettingsToolData* GetFirstToolData() { return first_tool; }
    // Null until the first SetToolData.
    CQB_VemoCutterSettingsToolData* GetCurrentToolData() override { return current_tool; }
    virtual void ActionDraw() {}
    virtual void ActionCut() {}
    virtual void ActionScore() {}
    virtual void ActionFlexCutSumma() {}
    virtual void ActionFlexCutDav() {}
    virtual void ActionCreasing() {}
    void MoveTo(double, double) override {}
    void LineTo(double, double, double, double) override {}
    void CurveTo(double, double, double, double, double, double, double, double) override {}
    void EndPath(bool) override {}
    virtual void Mirror(bool, bool, double, double) {}
    virtual void MirrorAboutCentre(bool, bool) {}
    virtual int GetCommandCount() { return 0; }
    virtual CQB_VemoCommandBounds GetBounds() { return bounds; }

    CQB_LogFile* GetLogFile() override { return log; }
    void SetLogFile(CQB_LogFile* job_log) { log = job_log; }
    CQB_VemoCutterSettings* GetModelSettings() const { return settings; }
    bool GetKnife() const { return knife; }
    void SetKnife(bool value) { knife = value; }
    bool InPierceMode() const { return pierce_mode; }

protected:
    CQB_VemoCutterSettings* settings;
    bool knife = true;
    CQB_VemoCommandBounds bounds;
    int bounds_points = 0;
    bool pierce_mode = false;
    CQB_VemoCutMaterialPreset* material_preset = nullptr;
    CQB_VemoCutterSettingsToolData* first_tool = nullptr;
    CQB_VemoCutterSettingsToolData* current_tool = nullptr;
    CQB_LogFile* log = nullptr;
};

// The builder of the legacy driver: it keeps tool data only, so its command count stays 0.
class CQB_VemoCommandBuilder : public CQB_VemoCommandBuilderBase {
public:
    using CQB_VemoCommandBuilderBase::CQB_VemoCommandBuilderBase;

    // Advanced by the legacy driver between copies.
    int copy_offset_x = 0;
    int copy_offset_y = 0;

protected:
    std::vector<std::unique_ptr<CQB_VemoCommandBase>> legacy_commands;
};

class CQB_VemoCommandBuilder2 : public CQB_VemoCommandBuilder {
public:
    using CQB_VemoCommandBuilder::CQB_VemoCommandBuilder;
};
