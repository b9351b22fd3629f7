// What a path list needs of the design object that embeds it; the object model implements it.
#pragma once

class CQB_Color;

namespace tarnix::geometry {

class PathListOwner {
public:
    // The list's geometry changed: recompute the cached bounds from the list.
    virtual void UpdateBoundsFromPaths() = 0;
    // Re-lay a text that runs along this object inside its parent compound, if there is one.
    virtual void RelayTextOnPath() = 0;
    // The stroke colour (or the pen colour) stamped on the sub-paths handed to the cutter.
    virtual void GetStrokeColor(CQB_Color* colour) = 0;
    // 0 none, 1 colour, 2 pattern.
    virtual void GetFillType(int* fillType) = 0;

protected:
    ~PathListOwner() = default;
};

}  // namespace tarnix::geometry
