// The commands of one HPGL job, with each cut path prepared for a drag knife as it is appended.
#pragma once

#include <memory>

#include "cutting/commands/hpgl_commands.h"

// Chooses where closed paths start, adds the overcut, shifts paths by the blade offset, swivels
// at corners and leads into paths that start away from the blade's direction.
class CQB_VemoHpglCommandList : public CQB_VemoCommandBaseList {
public:
    explicit CQB_VemoHpglCommandList(CQB_VemoCommandBuilderBase* owner) : builder(owner) {}

    // The blade segment and the compensation values survive.
    void Clear() override;

    // The list owns the command; null is ignored.
    void Append(std::unique_ptr<CQB_VemoCommandBase> command);
    // Truncates every coordinate of moves, cut paths and lead-in arcs to whole numbers, mirroring
    // them about the centre where a flag asks.
    void Mirror(bool flip_y, bool flip_x, double centre_x, double centre_y);

    double GetBladeOffset() const { return blade_offset; }
    double GetOvercut() const { return overcut; }
    bool IsOffsetEnabled() const { return offset_enabled; }
    bool IsOvercutEnabled() const { return overcut_enabled; }
    // Degrees in [0, 360) in which the blade last cut.
    double GetBladeDirection() const;

    // The start selection, overcut and offset of a path, outside any list state but the blade's.
    void PreparePath(CQB_VemoHpglCommandCutPath& path) const;

private:
    void append_cut_path(CQB_VemoHpglCommandCutPath& path);

    CQB_VemoCommandBuilderBase* builder;
    CQB_VemoHpglPoint blade_start{0, 0};
    CQB_VemoHpglPoint blade_end{0, 1};
    int cut_paths = 0;
    double blade_offset = 28;
    double overcut = 56;
    bool offset_enabled = true;
    bool overcut_enabled = true;
};
