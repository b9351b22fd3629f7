// The shape tools: rectangle, ellipse, triangle, rounded rectangle, polygon, star, arrow and
// spiral. A press makes the shape outside the page, each move reshapes it and draws it as drag
// feedback, and the release (or Esc) places it as one "Add shape" step. The polygon, star,
// rounded rectangle, arrow and spiral tools keep the placed shape, by its id, so that their
// options reshape it until another tool is chosen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "ui/canvas/tool_ui.h"

class CQB_VemoObjectShape;
class CQB_VemoPage;

class CQB_VemoToolUI_Shape : public CQB_VemoToolUI {
public:
    explicit CQB_VemoToolUI_Shape(CQB_VemoControlMatUI* canvas);
    ~CQB_VemoToolUI_Shape() override;

    bool OnButtonDown(int x, int y, std::uint32_t keys) override;
    bool OnMouseMove(int x, int y, std::uint32_t keys) override;
    bool OnButtonUp(int x, int y, std::uint32_t keys) override;
    bool OnEscapeKey() override;

    // One pointer position (client pixels) of the drag.
    virtual void UpdateDrag(int x, int y);
    virtual void FinishShape() = 0;

    // The shape being dragged, else the placed shape the document still refers to while it is
    // on the current page; null otherwise (a reference whose shape left the page ends here).
    CQB_VemoObjectShape* GetShapeInProgress();

protected:
    // The tool's own part of the press: the shape's unit geometry and first transform.
    virtual void SetUpShape(CQB_VemoObjectShape& shape) = 0;
    // The tool's own part of a drag step, the pointer at (x, y) inches.
    virtual void Reshape(CQB_VemoObjectShape& shape, double x, double y) = 0;
    // The client square of radius R about the press point instead of the shape's rectangle.
    virtual bool PresentsRadius() const { return false; }

    // The release: `drop_small` drops a shape under 4 units on both axes; `keep` leaves the
    // document referring to the placed shape; `style` 2 gives it the global stroke and fill, 1
    // the stroke alone (and no fill), 0 nothing. `fit` refits the first outline first.
    void Place(bool drop_small, bool keep, int style, bool fit);
    // The options' reshape of the placed shape as one "Add shape" step: its outline emptied,
    // rebuilt by `change` and passed through its matrix. Nothing without a placed shape.
    void ReshapePlaced(const std::function<void(CQB_VemoObjectShape&)>& change);
    void DropReference();

    // Owned while dragged; the page owns it once placed.
    std::unique_ptr<CQB_VemoObjectShape> dragged_;
};

namespace tarnix::ui {

// A shape tool that keeps the shape it placed: an options change rebuilds that shape as one step,
// and choosing another tool lets it go.
class KeptShapeTool : public CQB_VemoToolUI_Shape {
public:
    using CQB_VemoToolUI_Shape::CQB_VemoToolUI_Shape;
    void Finish() override { DropReference(); }
    void OnOptionsChanged() override;

protected:
    // The placed shape's outline, emptied, made again from the current options.
    virtual void RebuildFromOptions(CQB_VemoObjectShape& shape) = 0;
};

}  // namespace tarnix::ui

// Rectangle and ellipse share their drag and release.
class CQB_VemoToolUI_ShapeRect : public CQB_VemoToolUI_Shape {
public:
    using CQB_VemoToolUI_Shape::CQB_VemoToolUI_Shape;
    void FinishShape() override;

protected:
    void SetUpShape(CQB_VemoObjectShape& shape) override;
    void Reshape(CQB_VemoObjectShape& shape, double x, double y) override;
};

class CQB_VemoToolUI_ShapeCircle : public CQB_VemoToolUI_ShapeRect {
public:
    using CQB_VemoToolUI_ShapeRect::CQB_VemoToolUI_ShapeRect;

protected:
    void SetUpShape(CQB_VemoObjectShape& shape) override;
};

class CQB_VemoToolUI_ShapeTriangle : public CQB_VemoToolUI_ShapeRect {
public:
    using CQB_VemoToolUI_ShapeRect::CQB_VemoToolUI_ShapeRect;

protected:
    void SetUpShape(CQB_VemoObjectShape& shape) override;
    void Reshape(CQB_VemoObjectShape& shape, double x, double y) override;
};

class CQB_VemoToolUI_ShapePolygon : public tarnix::ui::KeptShapeTool {
public:
    using KeptShapeTool::KeptShapeTool;
    virtual void BuildPolygon(CQB_VemoObjectShape& shape);
    void FinishShape() override;

    std::int32_t corners = 5;
    // The last drag's turn, in degrees.
    double angle = 0;

protected:
    void SetUpShape(CQB_VemoObjectShape& shape) override;
    void Reshape(CQB_VemoObjectShape& shape, double x, double y) override;
    void RebuildFromOptions(CQB_VemoObjectShape& shape) override;
    bool PresentsRadius() const override { return true; }
    // The unit outline, rotated towards the pointer and scaled to radius R about the press.
    void SpinTo(CQB_VemoObjectShape& shape, double x, double y);
};

class CQB_VemoToolUI_ShapeStar : public CQB_VemoToolUI_ShapePolygon {
public:
    using CQB_VemoToolUI_ShapePolygon::CQB_VemoToolUI_ShapePolygon;
    // The point count and inner fraction are read from the settings at each call.
    virtual void BuildStar(CQB_VemoObjectShape& shape);
    void BuildPolygon(CQB_VemoObjectShape& shape) override { BuildStar(shape); }

    std::int32_t points = 5;
    double fraction = 0.6;

protected:
    void SetUpShape(CQB_VemoObjectShape& shape) override;
    void RebuildFromOptions(CQB_VemoObjectShape& shape) override;
};

class CQB_VemoToolUI_ShapeRectRounded : public tarnix::ui::KeptShapeTool {
public:
    using KeptShapeTool::KeptShapeTool;
    void FinishShape() override;

    // Internal units.
    double box[4] = {};
    // Inches.
    double radius = 0.2;

protected:
    void SetUpShape(CQB_VemoObjectShape& shape) override;
    void Reshape(CQB_VemoObjectShape& shape, double x, double y) override;
    void RebuildFromOptions(CQB_VemoObjectShape& shape) override;
    void rebuild(CQB_VemoObjectShape& shape) const;
};

class CQB_VemoToolUI_ShapeArrow : public tarnix::ui::KeptShapeTool {
public:
    using KeptShapeTool::KeptShapeTool;
    // A box in inches; it is remembered for the options.
    virtual void BuildArrow(CQB_VemoObjectShape& shape, double x1, double y1, double x2,
                            double y2);
    void FinishShape() override;

    double box[4] = {};

protected:
    void SetUpShape(CQB_VemoObjectShape& shape) override;
    void Reshape(CQB_VemoObjectShape& shape, double x, double y) override;
    void RebuildFromOptions(CQB_VemoObjectShape& shape) override;
};

class CQB_VemoToolUI_ShapeSpiral : public tarnix::ui::KeptShapeTool {
public:
    using KeptShapeTool::KeptShapeTool;
    void FinishShape() override;
    // From the drag's press and current points, with the spiral settings; the points computed.
    int BuildSpiral(CQB_VemoObjectShape& shape);

protected:
    void SetUpShape(CQB_VemoObjectShape& shape) override;
    void Reshape(CQB_VemoObjectShape& shape, double x, double y) override;
    void RebuildFromOptions(CQB_VemoObjectShape& shape) override;
    bool PresentsRadius() const override { return true; }
};

namespace tarnix::ui {
// The options a shape tool's section sets, by name: "corners", "star-points", "star-inner"
// (fraction), "corner-radius" (inches), "turns", "divergence", "inner-radius" (inches) and
// "clockwise" (0 or 1). A value out of the section's range is refused (false) and nothing
// changes; an accepted one is stored and the active tool reshapes its shape.
bool set_shape_option(CQB_VemoControlMatUI& canvas, std::string_view name, double value);
}  // namespace tarnix::ui
