// Containers: the group, the layer and the text-on-path group, which make their children act
// as one object.
#pragma once

#include <memory>

#include "document/objects/object.h"

class CQB_VemoObjectGroupFolder;

// Getters answer 1 for no children, 2 when the children differ, 0 with the shared value;
// setters reach every child in order.
class CQB_VemoObjectGroup_Base : public CQB_VemoObject {
public:
    ~CQB_VemoObjectGroup_Base() override;

    bool IsContainer() const override;

    // Collectors gather from the children; a group's clip changes only what it prints.
    void CollectCuttable(ObjectList& out) override;
    void CollectStroked(ObjectList& out) override;
    void CollectFilled(ObjectList& out) override;
    void CollectVisibleImages(ObjectList& out) override;
    void CollectVisibleNonImages(ObjectList& out, std::uint32_t flags) override;
    void CollectVisible(ObjectList& out) override;

    int GetSizeLinkValue(void** out) const override;
    bool CheckSubtree() const override;
    int GetSizeFlagA(std::uint8_t* out) const override;
    void SetSizeFlagA(std::uint8_t value) override;
    int GetSizeFlagB(std::uint8_t* out) const override;
    void SetSizeFlagB(std::uint8_t value) override;
    int GetWidthMode(std::int32_t* out) const override;
    bool SetWidthMode(std::int32_t mode) override;
    int GetTargetWidth(double* out) const override;
    bool SetTargetWidth(double width) override;
    int GetHeightMode(std::int32_t* out) const override;
    bool SetHeightMode(std::int32_t mode) override;
    int GetTargetHeight(double* out) const override;
    bool SetTargetHeight(double height) override;
    int GetTextOption(bool* out) const override;
    void SetTextOption(bool value) override;
    int CopyMaterialPresetTo(tarnix::document::CutMaterialPreset& out) const override;
    bool SetMaterialPreset(const tarnix::document::CutMaterialPreset* preset) override;

    void ReverseSubPaths() override;
    void CloseOpenSubPaths() override;
    void SwapFillAndStroke() override;
    int GetFillColor(CQB_Color* out) const override;
    void SetFillColor(const CQB_Color& color) override;
    int GetFillType(std::uint32_t* out) const override;
    void SetFillType(std::uint32_t type) override;
    int GetStrokeColor(CQB_Color* out) const override;
    void SetStrokeColor(const CQB_Color& color) override;
    int GetStrokeType(std::uint32_t* out) const override;
    void SetStrokeType(std::uint32_t type) override;
    int GetGradient(CQB_VemoGradient** out) const override;
    bool SetGradient(const CQB_VemoGradient* gradient, const double* box) override;
    void SetGradientAxis(double x1, double y1, double x2, double y2) override;
    int GetPen(CQB_VemoPen** out) const override;
    void SetPen(const CQB_VemoPen* pen) override;
    int GetStrokeWidth(double* out) const override;
    bool SetStrokeWidth(double width) override;
    int GetFillAlpha(double* out) const override;
    bool SetFillAlpha(double alpha) override;
    int GetStrokeAlpha(double* out) const override;
    bool SetStrokeAlpha(double alpha) override;
    int GetStrokeCap(std::uint32_t* out) const override;
    void SetStrokeCap(std::uint32_t cap) override;
    int GetStrokeJoin(std::uint32_t* out) const override;
    void SetStrokeJoin(std::uint32_t join) override;
    int GetStrokeMiter(double* out) const override;
    bool SetStrokeMiter(double miter) override;
    int GetCutDrawType(std::uint32_t* out) const override;
    void SetCutDrawType(std::uint32_t type) override;
    void MakeCut() override;
    void MakeDraw() override;
    void SetStyle(std::uint32_t style, bool rebuild) override;
    int GetStyle(std::uint32_t* out) const override;
    void SetShadowSize(double size) override;
    int GetShadowSize(double* out) const override;
    int GetShadowMiterLimit(double* out) const override;
    void SetShadowMiterLimit(double limit) override;
    int GetShadowType(std::uint32_t* out) const override;
    void SetShadowType(std::uint32_t type, bool rebuild) override;
    int GetFillRule(std::int32_t* out) const override;
    void SetFillRule(std::int32_t rule) override;
    int GetCompositeMode(std::int32_t* out) const override;
    void SetCompositeMode(std::int32_t mode) override;
    int GetWeld(bool* out) const override;
    void SetWeld(bool weld_now) override;
    int GetTool(std::uint32_t* out) const override;
    void SetTool(std::int32_t tool_number) override;
    void SetDash(const CQB_VemoLineStyle* style) override;
    void SetRhinestoneSettings(const CQB_VemoRhinestoneSettings* settings) override;
    void SetLatticeSettings(const CQB_VemoLatticeSettings* settings) override;
    const CQB_VemoLatticeSettings* GetLatticeSettings() const override;
    void SetLineFillSettings(const CQB_VemoLineFillSettings* settings) override;
    const CQB_VemoLineFillSettings* GetLineFillSettings() const override;
    void SetPierceSize(const double* size) override;
    const double* GetPierceSize() const override;
    bool SetPatternObject(const CQB_VemoPatternFill* pattern) override;
    // None and none agree; a fill and none differ, as do fills that Differs.
    int GetPatternFill(CQB_VemoPatternFill** out) const override;

    // Each child's TransformPaths(m); the shadow and dash setters refresh through it.
    void SetTransform(const CQB_Matrix3x3& m, std::uint32_t flags) override;

protected:
    // The path text of a text-on-path pair, which alone takes style and shadow type.
    CQB_VemoObject* path_text_of_pair() const;
};

class CQB_VemoObjectGroup : public CQB_VemoObjectGroup_Base {
public:
    CQB_VemoObjectGroup();

    void CollectPrintable(ObjectList& out) override;

    // A group named like this one of the children's outline copies; kind flag 2 leaves out
    // images.
    std::unique_ptr<CQB_VemoObject> CreateOutlineCopy(std::uint32_t kind_flags,
                                                      std::uint32_t path_flags) override;
    std::unique_ptr<CQB_VemoObject> Duplicate(std::uint32_t copy_flags,
                                              std::uint32_t attribute_flags) const override;
    std::unique_ptr<CQB_VemoObject> NewInstance() const override;
    bool IsPrintCutGroup() const override;
    void SetPrintCutGroup(bool value) override;
    // The print-and-cut flag is the one that leaves images out.
    bool ExcludesImages() const override;
    const Box& GetBounds() const override;
    void TransformPaths(const CQB_Matrix3x3& m, std::uint32_t flags) override;
    void SetTransform(const CQB_Matrix3x3& m, std::uint32_t flags) override;
    bool Draw(CQB_DrawContext& ctx, std::uint32_t flags, const CQB_Color* given,
              const CQB_Color* given2) override;
    void DrawStretchedToRect(CQB_DrawContext& ctx, const int rect[4], std::uint32_t flags,
                             const CQB_Color* given, const CQB_Color* given2) override;

    // Top-left corner and size in display units, from the bounds query.
    void GetPosition(double* x, double* y) const override;
    double GetLeft() const override;
    double GetTop() const override;
    double GetWidth() const override;
    double GetHeight() const override;
    void GetSize(double* width, double* height) const override;
    // Moves and scales about the top-left corner; a side of size 0 scales by 1.
    bool SetPosition(double x, double y) override;
    bool SetSize(double width, double height) override;
    void ApplyMatrix(const CQB_Matrix3x3& m, std::uint32_t flags) override;
    // Angles of a full turn or more lose one turn first.
    void RotateSkew(double angle_a, double angle_b, double cx, double cy,
                    std::uint32_t flags) override;
    void ApplyPerspective(const CQB_Matrix3x3& m, std::uint32_t flags) override;
    bool HitTestPaths(double x, double y, std::uint32_t flags) override;
    int CountAnchors() override;
    // A group named like this one of the children's non-null answers.
    std::unique_ptr<CQB_VemoObject> CopyFromChildren() override;
    // The children's nodes under the group's transform followed by m (x min, x max, y min,
    // y max); an empty group keeps the start values 99999999 and -99999999.
    void ComputeTransformedExtent(const CQB_Matrix3x3& m) override;

    std::unique_ptr<CQB_VemoObjectGroupFolder> ConvertToLayer();
    bool RemoveChildKeepPlacement(CQB_VemoObject* child);
    void BakeMatrixIntoChildren(std::uint32_t flags);
    // Gives every child the group's third and fourth glyph layout values.
    void PassGlyphLayoutToChildren();
    void DrawGroupThumbnail(CQB_DrawContext& ctx, const int rect[4]);

    std::uint8_t print_cut = 0;
    // Cache of the print-and-cut bounds, refreshed by GetBounds.
    mutable Box print_cut_bounds;
};

class CQB_VemoObjectGroupFolder : public CQB_VemoObjectGroup_Base {
public:
    CQB_VemoObjectGroupFolder();

    void CollectPrintable(ObjectList& out) override;
    void SetToolData(std::unique_ptr<tarnix::document::CutToolData> tool_data) override;
    std::unique_ptr<CQB_VemoObject> Duplicate(std::uint32_t copy_flags,
                                              std::uint32_t attribute_flags) const override;
    std::unique_ptr<CQB_VemoObject> NewInstance() const override;
    void TransformPaths(const CQB_Matrix3x3& m, std::uint32_t flags) override;
    void SetTransform(const CQB_Matrix3x3& m, std::uint32_t flags) override;
    bool Draw(CQB_DrawContext& ctx, std::uint32_t flags, const CQB_Color* given,
              const CQB_Color* given2) override;
    void ApplyMatrix(const CQB_Matrix3x3& m, std::uint32_t flags) override;
    void ApplyPerspective(const CQB_Matrix3x3& m, std::uint32_t flags) override;
    bool HitTestPaths(double x, double y, std::uint32_t flags) override;
    void SaveTransformState() override;
    void RestoreTransformState() override;

    std::unique_ptr<CQB_VemoObjectGroup> ConvertToGroup();
    void RemoveEmptySublayers();
    void MoveLeavesInto(CQB_VemoObject* target);
    void Flatten();
};

class CQB_VemoObjectGroupPath : public CQB_VemoObjectGroup {
public:
    CQB_VemoObjectGroupPath();

    std::unique_ptr<CQB_VemoObject> Duplicate(std::uint32_t copy_flags,
                                              std::uint32_t attribute_flags) const override;
    std::unique_ptr<CQB_VemoObject> NewInstance() const override;
    bool Draw(CQB_DrawContext& ctx, std::uint32_t flags, const CQB_Color* given,
              const CQB_Color* given2) override;
    void ApplyMatrix(const CQB_Matrix3x3& m, std::uint32_t flags) override;
    void RestoreTransformState() override;
    // Each child's matrix becomes the pair's times its own; the pair's becomes the identity.
    void FoldTransformIntoChildren() override;

    // Lays the text child along the other child: a path object is built from the other child's
    // one outline when it has none, and the two are linked. False without a text and one other.
    bool SetTextOnPath(double offset, std::uint32_t flags);

    // The text child of a complete pair, else null.
    CQB_VemoObject* GetText() const;
};

// A text laid out on a path: a text linked to the path object of its guide.
bool IsPathText(const CQB_VemoObject* object);
// A text-on-path group by content: two children, one of them a path text.
bool IsTextOnPathPair(const CQB_VemoObject* object);
// The first child of that kind; null when there is none.
CQB_VemoObject* FirstChildOfKind(const CQB_VemoObject& parent, std::uint32_t kind);
// An importer's insertion, without the general one's search among the siblings and its bounds
// refresh, both linear in the sibling count; the importer refreshes a group's bounds when the
// group ends. An index past the end appends.
void InsertImportedChild(CQB_VemoObject& group, std::unique_ptr<CQB_VemoObject> child,
                         std::size_t index);
inline void AppendImportedChild(CQB_VemoObject& group, std::unique_ptr<CQB_VemoObject> child) {
    InsertImportedChild(group, std::move(child), group.children.size());
}
// The child taken from its parent, searched from the last child back (an importer moves what it
// has just added); null without a parent.
std::unique_ptr<CQB_VemoObject> TakeImportedChild(CQB_VemoObject* child);
