// A glyph object: one character of lettering, its outline from its font, the metrics the
// text layouts need and the character's own attributes.
#pragma once

#include <cstdint>
#include <memory>

#include "document/objects/object.h"
#include "document/text/font.h"
#include "document/text/glyph_outline.h"

class CQB_VemoObjectGlyph : public CQB_VemoObject {
public:
    enum LayoutKind : int32_t {
        kLayoutPlain = 0,
        kLayoutVertical = 1,
        kLayoutPath = 2,
        kLayoutArch = 3
    };
    enum SizeMode : int32_t { kSizeNone = 0, kSizeStretch = 1, kSizeProportional = 2 };

    CQB_VemoObjectGlyph();
    ~CQB_VemoObjectGlyph() override;

    std::unique_ptr<CQB_VemoObject> Duplicate(std::uint32_t copy_flags,
                                              std::uint32_t attribute_flags) const override;
    std::unique_ptr<CQB_VemoObject> NewInstance() const override;
    void SetFillType(std::uint32_t type) override;
    void ResetGlyphSizeFactor() override;
    // The glyph and its highlight box move together. The arc matrix transform_d is folded in
    // when the nodes are shown, never into `transform`.
    void TranslateBy(double dx, double dy, std::uint32_t flags) override;
    void TransformPaths(const CQB_Matrix3x3& m, std::uint32_t flags) override;
    // The style outline is kept in the glyph's own frame and shown through its matrices.
    void SetStyle(std::uint32_t style, bool rebuild) override;
    void BuildStyleOutline() override;
    void CopyMatrix(const CQB_Matrix3x3& from, CQB_Matrix3x3& to) override;
    void RotateSkew(double angle_a, double angle_b, double, double, std::uint32_t flags) override;
    void SetRotationCenter(double x, double y) override;
    void SaveTransformState() override;
    // The saved matrices of the glyph and its box, shown through the parents' matrices.
    void RestoreTransformState() override;
    // Only the placement matrix takes the change; the outline is shown by the next step.
    void ApplyMatrix(const CQB_Matrix3x3& m, std::uint32_t flags) override;
    void StretchBy(double sx, double sy, std::uint32_t flags) override;
    // The outline shown through every matrix and the parents' becomes its base; the glyph's and
    // its box's matrices become the identity.
    void ResetTransforms() override;
    void CommitTransform(const CQB_Matrix3x3& m, std::uint32_t flags) override;
    // Flag 1 (a move): an existing layout follows the glyph from its saved position; otherwise
    // the layout is made or laid out again from the glyph's settings, which a glyph without
    // settings and layout first copies from its text.
    void UpdateRhinestoneObject(std::uint32_t flags);
    // Adds the glyph's font to the document fonts.
    void CollectFonts(CQB_VemoFontCache* lists, bool descend) override;
    // The shadow size over the larger of the glyph's two scales since loading.
    double GetShadowDistance() const override;
    // Only the glyph's own box: its text refreshes its union once per edit.
    void UpdateBoundsFromPaths() override;

    // Builds the glyph from a request; false leaves it unusable and its maker deletes it.
    bool LoadOutline(const CQB_VemoGlyphRequest& request);
    // True when the other glyph exists and its outline signature equals this one's exactly.
    bool OutlineEquals(const CQB_VemoObjectGlyph* other) const;

    // Reloads the outline from another font keeping the character's attributes.
    bool SetFont(const CQB_VemoFont& new_font, void* context);
    bool SetFontSize(double size, bool force, std::uint32_t flags);
    void ApplySizeMode(bool force);
    bool SetFontWidth(double factor, bool reposition);
    bool SetVOffset(double offset);
    bool SetRotate(double angle);
    bool SetSkew(double angle);
    // The turn of arched and path text (degrees) about the glyph's baseline origin.
    bool SetAngle(double angle);
    void ResetLayoutTransform();
    // -1 before the glyph, 1 after it, 0 when the point (internal units) misses its box.
    int HitSide(double x, double y) const;
    bool BoxContains(double x, double y) const;
    // The selection highlight: the box filled light blue, or darker blue over a light glyph.
    bool DrawHighlight(CQB_DrawContext& ctx);
    bool SetTracking(double value);
    void SetJustOffset(double x, double y);
    void SetDistributionOffset(double x, double y);
    // The turn of arched and path text about the glyph's pivot into transform_d; equal
    // angles rotate, unequal ones skew.
    void RotateGlyph(double a, double b);

    CQB_VemoObject* GetHighlightBox() const { return highlight_box.get(); }
    // Where the text placed the glyph's top-left corner, internal units.
    double PlacedX() const { return transform.m[6]; }
    double PlacedY() const { return transform.m[7]; }
    // The turn angle of arched and path text, degrees.
    double TurnAngle() const { return glyph_layout_extra; }
    // The character that ends a line.
    bool IsLineBreak() const { return glyph_id == U'\n'; }

    CQB_VemoFont font;
    double ascent = 0, descent = 0, leading = 0;
    double left_bearing = 0, right_bearing = 0, advance = 0;
    Box load_box;
    double font_size = 1.0;
    double font_tracking = 1.0;
    double spacing_factor = 1.0;
    double font_voffset = 0;
    double spare_a = 0;
    double font_rotate = 0, font_skew = 0;
    double font_width = 1.0;
    std::uint8_t spare_b = 0;
    char32_t glyph_id = 0;  // the character (held as a code point; files keep the number)
    std::int32_t line = 1;
    std::int32_t design_units_per_em = 0;
    double outline_scale = 0;
    double design_height = 0;
    // The character's box for carets, selection and hit tests (a rectangle object of kind 6).
    std::unique_ptr<CQB_VemoObject> highlight_box;
    std::int32_t glyph_type = kLayoutPlain;
    std::int32_t fixsm = kSizeNone;
    std::int32_t previous_fixsm = kSizeNone;
    CQB_VemoGlyphSignature signature;
    double em = 96.0;
    double em_xmin = 0, em_xmax = 0, em_ymin = 0, em_ymax = 0;
    double gdi_outline_scale = 1.0;
    // The GDI bearings of the last GDI outline (zero for FreeType outlines).
    double gdi_left_bearing = 0, gdi_right_bearing = 0;
    CQB_Matrix3x3 transform_glypho;
    std::uint8_t single_line = 0;
    double justx = 0, justy = 0;
    double distribution_x = 0, distribution_y = 0;
    double spare_c = 0;
    double depth = 0;
    double fixsx = 1.0, fixsy = 1.0, fix_shift_x = 0, fixty = 0;
    std::uint64_t spare_d = 0;
    double requested_size = 0;
    double saved_position_x = 0, saved_position_y = 0;

private:
    void move_outlines(double dx, double dy);
    void scale_outlines(double sx, double sy);
    void set_highlight_rect(double width, double height);
    // The layout matrices and `outer` the object's base nodes are shown through.
    CQB_Matrix3x3 shown_matrix(const CQB_VemoObject& object, const CQB_Matrix3x3& outer) const;
    // Maps the base nodes of the glyph, its box and its style outline through the layout
    // matrices and `outer`.
    void show_through(const CQB_Matrix3x3& outer);
    // After a move or stretch step: shown (unless flag 0x1 defers it) and the rotation centre
    // cleared.
    void finish_step(std::uint32_t flags);
    bool read_outline(const CQB_VemoFont& request_font, char32_t character,
                      tarnix::document::OutlineMetrics* metrics);
};
