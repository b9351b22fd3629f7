// Rhinestone layouts: stones placed along an object's outlines or in rows inside it, kept at
// least a pitch apart, each cut as a circle and shown as a tinted stone graphic.
#pragma once

#include <memory>
#include <vector>

#include "document/objects/derived_settings.h"
#include "document/objects/shape_object.h"
#include "geometry/kit/box.h"

struct CQB_VemoSubPath;

class CQB_VemoObjectRhinestone : public CQB_VemoObjectShape {
public:
    using Box = tarnix::geometry::Box;

    CQB_VemoObjectRhinestone();
    ~CQB_VemoObjectRhinestone() override;

    std::unique_ptr<CQB_VemoObject> NewInstance() const override;
    bool IsCuttable() const override;
    // Stones, graphics and settings come along; the work outline and the source do not, so a
    // copy cannot rebuild itself until it is given a source.
    std::unique_ptr<CQB_VemoObject> Duplicate(std::uint32_t copy_flags,
                                              std::uint32_t attribute_flags) const override;
    void SetFillColor(const CQB_Color& color) override;
    void SetStrokeColor(const CQB_Color& color) override;
    // The stone outlines in the cut colour or the layout's colours, then a stone graphic at
    // each outline.
    bool Draw(CQB_DrawContext& ctx, std::uint32_t flags, const CQB_Color* given_fill,
              const CQB_Color* given_stroke) override;
    // One factor both ways, whichever differs more from 1, so stones stay round.
    void StretchBy(double sx, double sy, std::uint32_t flags) override;
    // Makes the layout a single stone at its position.
    void SetRhinestoneSettings(const CQB_VemoRhinestoneSettings* settings) override;
    const CQB_VemoRhinestoneSettings* GetRhinestoneSettings() const override;

    // False for a null source or settings, unusable settings, a source without sub-paths, or a
    // layout too large to place.
    bool Build(CQB_VemoObject* source, const CQB_VemoRhinestoneSettings* settings);
    // Lays the stones out again from the source and settings, unless flag bit 0 (a move, which
    // the layout follows through its owner's transform) is set.
    bool UpdateRhinestoneObject(std::uint32_t flags);
    // False, with no stones, when the settings are unusable or the layout would hold more
    // stones than a layout may.
    bool Layout();
    // Refused when the centre lies closer than the pitch less 1.5 units to a listed stone.
    bool TryPlaceStone(double x, double y, std::vector<Box>& list, bool check_stones);
    double FindSpacingAdjustment(const CQB_VemoSubPath& sub_path);
    // Bit 0: a fresh stone graphic and the stone outlines; bit 1: a fresh fill-stone graphic.
    void PrepareStoneGraphics(unsigned flags);
    // A stone path read from a project: the object takes the template's appearance and
    // settings and keeps it, and cuts and draws the sub-path as its single stone path (a fill
    // stone when the sub-path carries the stone-path-fill mark). False, taking nothing, unless
    // both are given.
    bool AttachStonePath(std::unique_ptr<CQB_VemoObject>& stone_template,
                         std::unique_ptr<CQB_VemoSubPath>& sub_path);
    int CountStones() const;
    int CountOutlineStones() const;
    int CountFillStones() const;

    std::vector<Box> stones;
    std::vector<Box> fill_stones;
    std::vector<Box> trial_stones;
    double pitch = 0, pitch_f = 0;
    double spacing[4] = {0, 0, 0, 0};
    double diameter = 0, diameter_f = 0;
    CQB_VemoRhinestoneSettings settings;
    double graphic_offset_x = 0, graphic_offset_y = 0;  // inches
    std::unique_ptr<CQB_VemoObject> work_outline;
    std::unique_ptr<CQB_VemoObject> stone_graphic;
    std::unique_ptr<CQB_VemoObject> fill_stone_graphic;
    // The template a project's stone path came with.
    std::unique_ptr<CQB_VemoObject> stone_template;
    CQB_VemoObject* stone_source = nullptr;
    std::uint8_t single = 0;

private:
    // One walk along a polyline; with `trial` into trial_stones, answering the closing error.
    double walk(const CQB_VemoSubPath& sub_path, double adjustment, bool trial);
    bool fill_layout();
    void add_stone_outlines();
};

// Tints every child that is not pure white halfway towards `color`.
void TintStoneGraphic(CQB_VemoObject* graphic, const CQB_Color& color);
