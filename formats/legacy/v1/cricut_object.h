// CQB_CricutObject: the legacy object model of version-1 projects: contours of float points
// placed by position, size, angles and style, and their conversion into program path shapes.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/text/wstring.h"

struct _xmlNode;
class CQB_XmlWriter;
class CQB_VemoObject;
class CQB_CricutObjectSelectionBox;
class CQB_CricutObjectLivarot;

// One process-wide change counter of the legacy model, apart from the program's own; atomic so
// that readers on two threads never race on it.
extern std::atomic<std::uint32_t> CricutChangeCounter;

struct CQB_CricutPoint {
    enum Kind : std::int32_t { kLine = 0, kCurve = 1, kControl = 2 };

    float x = 0, y = 0;    // placed, legacy units
    float x0 = 0, y0 = 0;  // base units, as read
    std::int32_t kind = kLine;
    std::uint8_t flag = 0;
};

struct CQB_CricutContour {
    enum Type : std::int32_t { kUndetermined = 0, kExterior = 1, kInterior = 2 };

    std::vector<std::unique_ptr<CQB_CricutPoint>> points;
    std::int32_t type = kUndetermined;
    float xmin = 99999, xmax = 0, ymin = 99999, ymax = 0;

    CQB_CricutPoint* Add(float x, float y, std::int32_t kind);
};

// Legacy units per inch.
inline constexpr double kCricutUnitsPerInch = 56.0;

// A placed coordinate as stored: sizes and angles read from a file are finite but may be vast,
// and their products must not overflow a float into an infinity or make a NaN.
inline float cricut_placed(double v) {
    constexpr double kLimit = 1e15;
    return v > -kLimit && v < kLimit ? static_cast<float>(v) : (v >= kLimit ? 1e15f : -1e15f);
}

class CQB_CricutObject {
public:
    enum Style : std::int32_t {
        kStyleNormal = 0,
        kStyleShadow = 1,
        kStyleBlackout = 2,
        kStyleShadowBlackout = 3,
        kStyleMixed = 4
    };
    enum Kind : std::int32_t {
        kKindBase = 0,
        kKindGroup = 1,
        kKindLibraryShape = 2,
        kKindVectorShape = 3,
        kKindGlyph = 4,
        kKindSelectionBox = 5,
        kKindOutline = 6
    };
    struct Rect {
        std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    };

    CQB_CricutObject();
    CQB_CricutObject(const CQB_CricutObject&) = delete;
    CQB_CricutObject& operator=(const CQB_CricutObject&) = delete;

    // The operations in their slot order.
    virtual ~CQB_CricutObject();
    virtual void Clear();
    virtual std::unique_ptr<CQB_CricutObject> Clone(bool copyAttributes);
    virtual void CopyFrom(const CQB_CricutObject& other);
    virtual void CopyAttributes(CQB_CricutObject& other);
    virtual void ConvertInto(CQB_VemoObject* target, std::int32_t index);
    virtual void NoOperation() {}
    virtual void GetPosition(double* px, double* py) const;
    virtual void SetPosition(double px, double py);
    virtual double GetX() const { return x; }
    virtual double GetY() const { return y; }
    virtual void DecreaseX(double d);
    virtual void IncreaseX(double d);
    virtual void DecreaseY(double d);
    virtual void IncreaseY(double d);
    virtual double GetWidth() const { return width; }
    virtual bool SetWidth(double w);
    virtual double GetHeight() const { return height; }
    virtual bool SetHeight(double h);
    virtual void GetSize(double* w, double* h) const;
    virtual void SetSize(double w, double h);
    virtual void GrowWidth(double d);
    virtual void GrowHeight(double d);
    virtual Rect GetRect() const;
    virtual Rect GetAbsoluteRect() const;
    virtual void GetBounds(float* x1, float* y1, float* x2, float* y2) const;
    virtual void ExtendBounds(float* x1, float* y1, float* x2, float* y2) const;
    virtual CQB_CricutObject* HitTest(double px, double py);
    virtual bool Contains(double px, double py);
    virtual void SetAngle(double a);
    virtual void SetSkewAngle(double a);
    virtual void SetFlip(bool b);
    virtual void SetWeld(bool b);
    virtual std::int32_t GetStyle();
    virtual void SetStyle(std::int32_t s);
    virtual double GetShadowSize() const { return shadow_size; }
    virtual void SetShadowSize(double v);
    virtual void SetReserved(double v) { reserved_value = v; }
    virtual bool ReadXml(_xmlNode* node);
    virtual bool WriteXml(CQB_XmlWriter& stream);
    virtual void ApplyTransform(double cx, double cy);
    virtual void Update();
    virtual void SetParent(CQB_CricutObject* p);
    virtual void UpdateAfterMove() { Update(); }
    virtual void UpdateAfterRotate() { Update(); }
    virtual void UpdateAfterResize() { Update(); }
    virtual void ResetUnitAndUpdate();
    virtual void ResetUnit() { unit_factor = 1.0; }
    virtual void Dump(std::FILE* file);
    // The area in inches; objects found reaching outside it are appended to the list.
    virtual void CollectOutside(double x1, double x2, double y1, double y2,
                                std::vector<CQB_CricutObject*>* list);
    virtual void ReadCommonAttributes(_xmlNode* node);
    virtual void WriteCommonAttributes(CQB_XmlWriter& stream);
    virtual void ClassifyContours(bool useShadow);
    virtual void VisitContours();
    virtual void VisitContour(CQB_CricutContour* contour);
    virtual void Mirror() {}
    virtual bool ContainsPoint(double px, double py) const;
    virtual void GrowBounds(float px, float py);

    void SetX(double value);
    void SetY(double value);
    double AncestorsX() const;
    double AncestorsY() const;
    std::size_t CountPoints() const;
    void CopyContours(const CQB_CricutObject& other);
    void MakeShadow();
    void RotateAboutParent();
    void AddPoint(float px, float py, std::int32_t pointKind);
    void LineTo(float px, float py);
    void CubicTo(float c1x, float c1y, float c2x, float c2y, float ex, float ey);
    void ReadOutlines(_xmlNode* node);
    void WriteOutlines(CQB_XmlWriter& stream);
    bool PointInOutline(double px, double py) const;

    // The contours the transform, the conversion and the outline object work on.
    std::vector<std::unique_ptr<CQB_CricutContour>>& ActiveContours();
    // Stores x directly, counting and moving only on a change.
    void StoreX(double value);
    // Stores y clamped to the parent's height, counting and moving only on a change.
    void StoreClampedY(double value);
    // A y kept within [-parent height, parent height]; unchanged at top level.
    double ClampedToParentHeight(double value) const;

    std::unique_ptr<CQB_CricutObjectSelectionBox> selection_box;
    double unit_factor = 1.0;
    std::vector<std::unique_ptr<CQB_CricutContour>> contours;
    CQB_CricutPoint* last_point = nullptr;
    CQB_CricutContour* current_contour = nullptr;
    float bounds_xmax = 0, bounds_xmin = 9999, bounds_ymax = 0, bounds_ymin = 9999;
    float pen_x = 0, pen_y = 0, start_x = 0, start_y = 0;
    std::uint8_t move_pending = 0;
    std::int32_t style = kStyleNormal;
    std::int32_t conversion_index = 0;
    std::int32_t kind = kKindBase;
    double x = 0, y = 0;
    double width = 1.0, height = 1.0;
    double design_width = 1.0, design_height = 1.0;
    double slant = 0;
    double angle = 0, skew_angle = 0;
    double reserved_value = 0;
    std::int32_t independent_skew = 0;
    double aspect_width = 1.0, aspect_height = 1.0;
    std::uint8_t keep_aspect_ratio = 0;
    double em_width = 0, em_height = 0;
    CQB_WString name, library_name;
    std::uint8_t flip = 0, weld = 0, outside_area = 0;
    CQB_CricutObject* parent = nullptr;
    double hull_xmin = 0, hull_xmax = 0, hull_ymin = 0, hull_ymax = 0;
    std::unique_ptr<CQB_CricutObjectLivarot> shadow;
    double shadow_size = 3.0;

protected:
    // Counts a change of `d` to `size`; false, with `size` as it was, when it would not stay
    // above 0.
    static bool grow_size(double& size, double d);
    // A contour being built by the path walk, owned here until its close.
    std::unique_ptr<CQB_CricutContour> building_;
    void finish_building();
};

// The words of the "style" attribute.
inline constexpr const char* kCricutStyleWords[] = {"normal", "shadow", "blackout",
                                                    "shadow_blackout", "mixed"};
