// The vector effect base: source records per leaf object, the point mapper, preview and apply.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "geometry/kit/box.h"
#include "geometry/path/path_list.h"

class CQB_VemoObject;
class CQB_VemoObjectGroup;
class CQB_VemoObjectShape;
class CQB_VemoPage;
class CQB_VemoSelectionList;
struct CQB_VemoSubPath;

// Base of every effect's settings record; each effect adds its own fields.
class CQB_VemoFxSettings {
public:
    virtual ~CQB_VemoFxSettings() = default;
};

// One leaf object's outline and the result the last Compute made from it.
struct CQB_VemoFxSource {
    CQB_VemoPathList* input = nullptr;  // the object's own list or `flattened`
    std::unique_ptr<CQB_VemoPathList> flattened;
    std::unique_ptr<CQB_VemoPathList> result;
};

// Walks a path list, splits segments so that curved mappings bend straight edges, maps every
// point through MapPoint and rebuilds the mapped outline.
class CQB_VemoTranslateCurve {
public:
    using Box = tarnix::geometry::Box;
    // Halvings of one segment before the mapper gives up splitting it.
    static constexpr int kMaxSplitDepth = 20;

    virtual ~CQB_VemoTranslateCurve() = default;

    virtual std::unique_ptr<CQB_VemoObjectShape> TranslateObject(CQB_VemoObject* object,
                                                                 const Box& box);
    virtual std::unique_ptr<CQB_VemoPathList> TranslatePathList(const CQB_VemoPathList* pathList,
                                                                const Box& box);
    virtual bool Prepare(CQB_VemoObject* object);
    virtual bool MapPoint(double x, double y, double* outX, double* outY);
    virtual bool TranslateSubPath(const CQB_VemoSubPath* subPath);
    virtual void MoveTo(double x, double y);
    virtual void LineTo(double x, double y);
    virtual void CurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
    virtual void ComputeCenter();
    virtual bool BeginTranslation();
    virtual bool EndTranslation();
    virtual void EmitMoveTo(double x, double y);
    virtual void EmitLineTo(double x, double y);
    virtual void EmitCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);

    double startX = 0, startY = 0;
    double lastX = 0, lastY = 0;
    double lastMappedX = 0, lastMappedY = 0;
    double tolerance = 2.0;
    unsigned char subdivideCurves = 1;
    double inputMinX = 99999999, inputMaxX = -99999999;
    double inputMinY = 99999999, inputMaxY = -99999999;
    CQB_VemoSubPath* subPath = nullptr;
    CQB_VemoPathList* output = nullptr;
    double boxX1 = 0, boxY1 = 0, boxX2 = 0, boxY2 = 0;
    double centerX = 0, centerY = 0;

protected:
    // MapPoint, refusing results that are not finite so that no NaN or infinity is emitted.
    bool map_checked(double x, double y, double* outX, double* outY);

private:
    void reset_input_bounds();
    void translate_list(const CQB_VemoPathList& list);
    void line_to(double x, double y, int depth);
    void curve_to(double c1x, double c1y, double c2x, double c2y, double x, double y, int depth);
};

// The effect object: one source record per leaf object of the selection, in selection order.
class CQB_VemoFx {
public:
    using Box = tarnix::geometry::Box;
    enum SourceFlag { kSourceFlatten = 1 };
    static constexpr double kFlattenTolerance = 0.03;

    CQB_VemoFx() = default;
    CQB_VemoFx(const CQB_VemoFx&) = delete;
    CQB_VemoFx& operator=(const CQB_VemoFx&) = delete;
    virtual ~CQB_VemoFx();

    virtual bool SetSource(CQB_VemoSelectionList* selection, int flags);
    virtual bool Compute();
    virtual bool SmoothResults();
    virtual std::unique_ptr<CQB_VemoObject> BuildPreviewGroup(std::uint32_t copyFlags);
    virtual bool Apply(void* undoAction);
    virtual bool Noop();
    virtual void RemoveEmptyContainers(CQB_VemoObject* object);
    virtual void OnShapeCreated(CQB_VemoObjectShape* shape);
    virtual void OnApplied(CQB_VemoPage* page);

    // Maps every record's input through `mapper` into a new result.
    void TranslateAll(CQB_VemoTranslateCurve& mapper);
    void AddSource(CQB_VemoObject* object, int flags);
    void ClearResults();
    // The shape that takes a source's place on Apply: the record's result paths (none without a
    // result) with the source's Z lists merged in.
    static std::unique_ptr<CQB_VemoObjectShape> replacement_shape(CQB_VemoObject& source,
                                                                  const CQB_VemoFxSource& record);

    std::vector<std::pair<CQB_VemoObject*, std::unique_ptr<CQB_VemoFxSource>>> sources;
    Box selectionBox;
    Box referenceBox;
    CQB_VemoSelectionList* selection = nullptr;
    std::vector<CQB_VemoObject*> createdObjects;
};
