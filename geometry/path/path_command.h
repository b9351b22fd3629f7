// Path command records: one per segment of a sub-path, listed and previewed by the path details.
#pragma once

#include <memory>
#include <vector>

#include "geometry/path/sub_path.h"

namespace tarnix::geometry {

// What the commands draw on: the drawing context adapts its cairo context to this.
class CommandDrawSink : public StrokeSink {
public:
    // The drawing context's zoom; markers keep their size on screen.
    virtual double GetScale() const = 0;
    virtual void Rectangle(double x, double y, double width, double height) = 0;
    // Fills the rectangles added so far in the current colour.
    virtual void Fill() = 0;

protected:
    ~CommandDrawSink() = default;
};

}  // namespace tarnix::geometry

class CQB_VemoPathCommand {
public:
    enum Kind { kMove = 1, kLine = 2, kCubic = 3 };

    virtual ~CQB_VemoPathCommand() = default;
    virtual int GetKind() const = 0;
    // Strokes the segment and fills a square marker at each of its ends.
    virtual void Draw(tarnix::geometry::CommandDrawSink* context) const = 0;
};

class CQB_VemoPathCommandMove : public CQB_VemoPathCommand {
public:
    CQB_VemoPathCommandMove(double x, double y) : x(x), y(y) {}
    int GetKind() const override { return kMove; }
    void Draw(tarnix::geometry::CommandDrawSink* context) const override;

    double x, y;
};

class CQB_VemoPathCommandLine : public CQB_VemoPathCommand {
public:
    CQB_VemoPathCommandLine(double x0, double y0, double x1, double y1)
        : x0(x0), y0(y0), x1(x1), y1(y1) {}
    int GetKind() const override { return kLine; }
    void Draw(tarnix::geometry::CommandDrawSink* context) const override;

    double x0, y0, x1, y1;
};

class CQB_VemoPathCommandCubic : public CQB_VemoPathCommand {
public:
    CQB_VemoPathCommandCubic(double x0, double y0, double c1x, double c1y, double c2x, double c2y,
                             double x1, double y1)
        : x0(x0), y0(y0), c1x(c1x), c1y(c1y), c2x(c2x), c2y(c2y), x1(x1), y1(y1) {}
    int GetKind() const override { return kCubic; }
    void Draw(tarnix::geometry::CommandDrawSink* context) const override;

    double x0, y0, c1x, c1y, c2x, c2y, x1, y1;
};

// Deletes every record and empties the list; its capacity stays.
void DeleteRecordsInList(tarnix::geometry::PathCommandList* list);
