// What cut output of a sub-path needs of the cutter and of its command builder; the cutting
// layer implements these and hands them in.
#pragma once

class CQB_LogFile;

namespace tarnix::geometry {

// The cut settings values cut output reads.
class CutSettingsValues {
public:
    virtual int GetPassCount() const = 0;

protected:
    ~CutSettingsValues() = default;
};

// The cutter's mapping of document points to its device coordinates.
class DeviceMapping {
public:
    // Calibration, scale, offsets and rotation of the model.
    virtual void MapToDevice(double x, double y, double* deviceX, double* deviceY) const = 0;
    // Mirrors or swaps the device axes for the cut rotation and page size.
    virtual void MirrorForDevice(double* deviceX, double* deviceY) const = 0;

protected:
    ~DeviceMapping() = default;
};

// The command builder a sub-path is sent to, in device coordinates.
class CutCommandSink {
public:
    // Bracket the commands of an inner sub-path.
    virtual void BeginBlackout() = 0;
    virtual void EndBlackout() = 0;
    virtual void BeginPierce() = 0;
    virtual void EndPierce() = 0;
    virtual void SetPassCount(int passCount) = 0;
    // Marks the last command as the start of the pass; false when there was none to mark.
    virtual bool MarkPassStart(int pass) = 0;
    // Null when the builder has no settings yet (one pass is cut then).
    virtual const CutSettingsValues* GetCurrentToolData() = 0;
    virtual void MoveTo(double x, double y) = 0;
    virtual void LineTo(double x0, double y0, double x1, double y1) = 0;
    virtual void CurveTo(double x0, double y0, double c1x, double c1y, double c2x, double c2y,
                          double x1, double y1) = 0;
    virtual void EndPath(bool closed) = 0;
    // The job log, or null.
    virtual CQB_LogFile* GetLogFile() = 0;

protected:
    ~CutCommandSink() = default;
};

}  // namespace tarnix::geometry
