// The 3D extrusion: every outline swept towards a direction or a vanishing point, rendered,
// traced and brought back as one solid.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/text/color.h"
#include "geometry/path/path_list.h"
#include "operations/effects/vector_effect.h"

class CQB_FilePath;
class CQB_Image;
class CQB_VemoObject;

// Owned by the extrude dialog; lengths in inches.
struct CQB_VemoExtrudeSettings {
    CQB_VemoExtrudeSettings();

    double xOffset = 1.0;     // across, -20..20
    double yOffset = 1.0;     // down, -20..20
    double depthScale = 1.0;  // kept for the dialog; the extrusion does not use it
    double boxX1 = 0, boxY1 = 0, boxX2 = 0, boxY2 = 0;
    double depth = 0.5;  // 0.1..20
    std::uint8_t usePerspective = 0;
    std::uint8_t removeForeground = 0;
    std::uint8_t outlineOnly = 0;
    CQB_Color color;  // fill and stroke of the result
};

// Builds the side faces of an outline (one closed quadrilateral per short piece of it, swept
// to its extended copy) and keeps unmapped copies of the outline itself.
class CQB_VemoTranslateCurve_Extrude : public CQB_VemoTranslateCurve {
public:
    CQB_VemoTranslateCurve_Extrude();
    ~CQB_VemoTranslateCurve_Extrude() override;

    // False for a null object or one without an effective path list.
    bool Prepare(CQB_VemoObject* object) override;
    void MoveTo(double x, double y) override;
    void LineTo(double x, double y) override;
    void CurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) override;
    bool EndTranslation() override;
    void EmitMoveTo(double x, double y) override;
    void EmitLineTo(double x, double y) override;
    void EmitCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) override;

    // The far point of p: p + k x vector, or with perspective (p + k x vector) / (1 + k), with
    // k = depth / 96.
    void ExtendPoint(double x, double y, double* outX, double* outY);
    // The side faces in black and the outline copies in red on white, one pixel per internal
    // unit with a 50-pixel margin; sets the origin. Null when nothing was prepared or the
    // picture would pass the tracer's size limit (nothing is allocated then).
    std::unique_ptr<CQB_Image> RenderToImage();
    // The same picture written as a PNG file; false when it cannot be made or written.
    bool RenderToPng(const CQB_FilePath& path);

    // Side faces of the last Prepare.
    const CQB_VemoPathList* Faces() const { return faces_.get(); }

    CQB_VemoPathList outlineCopies;
    double depth = 20;
    double vectorX = 0, vectorY = 0;
    double divisor = 100;
    std::uint8_t perspective = 0;
    double previousX = 0, previousY = 0;
    std::int32_t originX = 0, originY = 0;

private:
    void store_copy();

    std::unique_ptr<CQB_VemoSubPath> outlineCopy_;
    std::unique_ptr<CQB_VemoPathList> faces_;
};

class CQB_VemoFxExtrudeMaker {
public:
    using ObjectList = std::vector<CQB_VemoObject*>;
    using GroupList = std::vector<std::unique_ptr<CQB_VemoObject>>;

    virtual ~CQB_VemoFxExtrudeMaker();

    // Extrudes a leaf, or every child of a container; appends each imported group to `groups`.
    // False when a leaf could not be prepared, rendered, traced or imported.
    bool ExtrudeObject(CQB_VemoObject* object, const CQB_VemoExtrudeSettings& settings,
                       GroupList& groups);
    // Every group and descendant (children first) whose effective path list has a sub-path.
    static ObjectList CollectPathLeaves(const GroupList& groups);
    static void CollectPathLeavesOf(CQB_VemoObject* object, ObjectList& out);
};

// The extruded solid of the objects, styled from the settings and owned by the caller; null
// for an empty list or when nothing could be rendered, traced or imported.
std::unique_ptr<CQB_VemoObject> BuildExtrudedObject(CQB_VemoFxExtrudeMaker& maker,
                                                    const std::vector<CQB_VemoObject*>& objects,
                                                    const CQB_VemoExtrudeSettings& settings);
