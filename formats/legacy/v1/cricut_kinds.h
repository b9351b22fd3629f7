// The kinds of the version-1 object model: groups, glyphs, shapes, selection boxes and the
// outline object that grows shadow outlines through the scan-line engine.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/files/file_path.h"
#include "formats/legacy/v1/cricut_font.h"
#include "formats/legacy/v1/cricut_object.h"

namespace tarnix::geometry {
class Path;
class Shape;
}  // namespace tarnix::geometry

// Glyph and selection-box base units: a 1024-unit em box in 56 units to the inch.
inline constexpr double kCricutGlyphUnit = 56.0 / 1024.0;

class CQB_CricutObjectGroup : public CQB_CricutObject {
public:
    // Children read from one element at most (a group is one line of lettering): every added
    // child re-places all before it, each against the sum of their widths.
    static constexpr std::size_t kMaxChildren = 512;

    CQB_CricutObjectGroup();
    ~CQB_CricutObjectGroup() override;

    void Clear() override;
    std::unique_ptr<CQB_CricutObject> Clone(bool copyAttributes) override;
    void ConvertInto(CQB_VemoObject* target, std::int32_t index) override;
    double GetWidth() const override;
    bool SetWidth(double w) override;
    bool SetHeight(double h) override;
    void GrowWidth(double d) override;
    void GrowHeight(double d) override;
    void ExtendBounds(float* x1, float* y1, float* x2, float* y2) const override;
    CQB_CricutObject* HitTest(double px, double py) override;
    bool Contains(double px, double py) override;
    // Turns every child, then the selection box.
    void UpdateAfterRotate() override;
    // Only a change of the angle turns the children.
    void SetSkewAngle(double a) override;
    void SetFlip(bool b) override;
    void SetWeld(bool b) override;
    std::int32_t GetStyle() override;
    void SetStyle(std::int32_t s) override;
    void SetShadowSize(double v) override;
    // The "group_data" element; false when it gave no child.
    bool ReadXml(_xmlNode* node) override;
    bool WriteXml(CQB_XmlWriter& stream) override;
    void UpdateAfterResize() override;
    void ResetUnitAndUpdate() override;
    void Dump(std::FILE* file) override;
    void CollectOutside(double x1, double x2, double y1, double y2,
                        std::vector<CQB_CricutObject*>* list) override;

    void AddChild(std::unique_ptr<CQB_CricutObject> child);
    void UpdateSelectionBox();
    void DeleteChildren();

    std::vector<std::unique_ptr<CQB_CricutObject>> children;

private:
    // Every child's Update, with the width sum they turn about taken once: an update changes
    // no width.
    void update_children();

    bool width_frozen_ = false;
    double frozen_width_ = 0;
};

// The library shape; no reader makes one (a group's "shape" children are vector shapes).
class CQB_CricutObjectShape : public CQB_CricutObject {
public:
    CQB_CricutObjectShape();
    ~CQB_CricutObjectShape() override;

    void Clear() override {}
    bool ReadXml(_xmlNode* node) override;
    bool WriteXml(CQB_XmlWriter& stream) override;
    virtual bool IsShape() const { return true; }

    CQB_FilePath source_path;
};

class CQB_CricutObjectShapeSvg : public CQB_CricutObjectShape {
public:
    CQB_CricutObjectShapeSvg();

    void Clear() override { CQB_CricutObject::Clear(); }
    std::unique_ptr<CQB_CricutObject> Clone(bool copyAttributes) override;
    // The "shape_svg" element, and a group's "shape" child.
    bool ReadXml(_xmlNode* node) override;
    bool WriteXml(CQB_XmlWriter& stream) override;
    void Update() override;
    void ResetUnit() override;
    void Mirror() override;

    double design_size = 72.0;
};

class CQB_CricutObjectGlyph : public CQB_CricutObject {
public:
    CQB_CricutObjectGlyph();

    std::unique_ptr<CQB_CricutObject> Clone(bool copyAttributes) override;
    bool ReadXml(_xmlNode* node) override;
    bool WriteXml(CQB_XmlWriter& stream) override;
    void Update() override;
    void ResetUnit() override { unit_factor = kCricutGlyphUnit; }
    void Dump(std::FILE* file) override;
    void Mirror() override;

    void CopyFont(const CQB_CricutFont& other) { font.CopyFrom(other); }

    CQB_CricutFont font;
    double ascent = 0, descent = 0, leading = 0, lsb = 0, rsb = 0, advance_width = 0;
    std::uint16_t character_code = 0;
};

class CQB_CricutObjectSelectionBox : public CQB_CricutObject {
public:
    CQB_CricutObjectSelectionBox();

    void GetBounds(float* x1, float* y1, float* x2, float* y2) const override;
    CQB_CricutObject* HitTest(double px, double py) override;
    void Update() override;
    void ResetUnit() override { unit_factor = kCricutGlyphUnit; }

    void BuildHandles(double a, double b);
    void TransformHandles(double cx, double cy);
    void RotateHandlesAboutParent();

    std::vector<std::unique_ptr<CQB_CricutPoint>> handles;
    // The three points of the edge y = 0 from x = 0, the middle of the far x edge, the three of
    // the far y edge from the far x, the middle of the edge x = 0.
    CQB_CricutPoint* handle_refs[8] = {};
};

class CQB_CricutObjectLivarot : public CQB_CricutObject {
public:
    // Empty offsets tried before giving up, each flattening more coarsely.
    static constexpr int kOffsetTries = 100;

    CQB_CricutObjectLivarot();
    ~CQB_CricutObjectLivarot() override;

    bool BuildFromObject(CQB_CricutObject& object);
    bool BuildFromShape(tarnix::geometry::Shape* shape);
    std::unique_ptr<tarnix::geometry::Shape> ShapeFromObject(CQB_CricutObject& object);
    // Always a shape, without edges when every try came out empty.
    std::unique_ptr<tarnix::geometry::Shape> MakeOffsetShape(double d);
    void AddContourAt(const CQB_CricutContour& contour);
    void AddContourBase(const CQB_CricutContour& contour);
    void SetContoursFromPath(const tarnix::geometry::Path& from);

    std::unique_ptr<tarnix::geometry::Path> path;
    std::unique_ptr<tarnix::geometry::Shape> merged_shape;
    double offset_x = 0, offset_y = 0;
    std::uint8_t base_coordinates = 0;

private:
    void add_contour(const CQB_CricutContour& contour, bool base);
};
