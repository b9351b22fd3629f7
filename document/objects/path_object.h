// CQB_VemoObjectPath: the flattened guide that a text on a path follows.
#pragma once

#include "document/objects/shape_object.h"

namespace tarnix::document {

// A text that runs along a path object; the text object implements it.
class PathFollower {
public:
    virtual void Relayout() = 0;

protected:
    ~PathFollower() = default;
};

}  // namespace tarnix::document

class CQB_VemoObjectPath : public CQB_VemoObjectShape {
public:
    CQB_VemoObjectPath();
    ~CQB_VemoObjectPath() override;

    bool IsCuttable() const override;
    std::unique_ptr<CQB_VemoObject> NewInstance() const override;
    // Draws with every flag but the fill, both selection filters among them: nothing shows.
    bool Draw(CQB_DrawContext& ctx, std::uint32_t flags, const CQB_Color* given,
              const CQB_Color* given2) override;
    void UpdateTextPathLink() override;
    void SetDash(const CQB_VemoLineStyle* style) override;
    void SetRhinestoneSettings(const CQB_VemoRhinestoneSettings* settings) override;
    void SetLatticeSettings(const CQB_VemoLatticeSettings* settings) override;
    bool SetPatternObject(const CQB_VemoPatternFill* pattern) override;

    // Rebuilds the path as the source's only outline flattened to lines; false for a null source
    // or one whose geometry is not exactly one sub-path.
    bool SetSource(const CQB_VemoObject* source);
    // Distance along the path (internal units) of the point nearest to (x, y) inches; false
    // unless a segment lies within 4 internal units.
    bool ProjectPoint(double x, double y, double* distance) const;
    // The point at a distance along the path and the node that gives its direction.
    bool PointAtDistance(double distance, CQB_Point<double>* point,
                         CQB_Point<double>* direction) const;

    double start_offset = 0.0;
    std::uint8_t wraps = 1;
    CQB_VemoObject* owner_text = nullptr;
    const CQB_VemoObject* source_outline = nullptr;
};
