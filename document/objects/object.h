// CQB_VemoObject: the base of every design object: identity, tree, appearance and cut attributes.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/files/file_path.h"
#include "core/text/color.h"
#include "core/text/wstring.h"
#include "document/objects/length_units.h"
#include "geometry/kit/box.h"
#include "geometry/kit/matrix.h"
#include "geometry/kit/point.h"
#include "geometry/path/path_list.h"
#include "geometry/path/path_list_owner.h"

class CQB_DrawContext;
class CQB_VemoAppearanceStyle;
struct CQB_VemoPathNode;
struct CQB_VemoSubPath;
class CQB_VemoGradient;
class CQB_VemoFontCache;
class CQB_VemoPage;
struct CQB_VemoPen;
struct CQB_VemoLineStyle;
struct CQB_VemoCutJob;
struct CQB_VemoRhinestoneSettings;
struct CQB_VemoLatticeSettings;
struct CQB_VemoLineFillSettings;
struct CQB_VemoPatternFill;
class CQB_VemoObjectPattern;

namespace tarnix::document {
class CutMaterialPreset;
class CutToolData;
class SelectionSink;
}  // namespace tarnix::document
struct CQB_VemoOutputTransform;

// Next id handed out by the object constructor; ids are never reused while the program runs.
extern std::uint32_t g_next_object_id;
// Bumped by every change of an object; an edit whose count stays 0 leaves no undo record.
extern std::uint32_t g_change_counter;
// Shadow size (display units) and keep-aspect flag given to new objects.
extern double g_default_shadow_size;
extern std::uint8_t g_default_keep_aspect_ratio;

void SetDefaultShadowSize(double size);

// Kind codes of the object classes.
enum ObjectKind : std::uint32_t {
    kKindObject = 0,
    kKindGroup = 1,
    kKindShape = 2,
    kKindGlyph = 5,
    kKindHiliteBox = 6,
    kKindText = 8,
    kKindPath = 10,
    kKindRhinestone = 11,
    kKindImage = 13,
    kKindLayer = 16,
    kKindTextOnPath = 17,
    kKindRoot = 18,
    kKindReserved19 = 19,
    kKindPierce = 20,
    kKindDash = 21,
    kKindCanvas = 22,
    kKindReserved23 = 23,
    kKindReserved24 = 24,
    kKindNestingOutline = 9000,
};

// Attribute values; the last of each list stands for several different values.
enum FillType : std::uint32_t {
    kFillNone = 0,
    kFillColor = 1,
    kFillPattern = 2,
    kFillGradient = 3,
    kFillMixed = 4
};
enum StrokeType : std::uint32_t {
    kStrokeNone = 0,
    kStrokeColor = 1,
    kStrokePen = 2,
    kStrokeMixed = 3
};
enum CutDrawType : std::uint32_t {
    kCut = 0,
    kDraw = 1,
    kScore = 2,
    kPrintCutCut = 3,
    kPrintCutPrint = 4,
    kColorLayerKeyCut = 5,
    kFlexCut = 6,
    kFlexCutGcc = 7,
    kCreasing = 8,
    kCutDrawNone = 9,
    kCutDrawMixed = 10
};
enum StyleType : std::uint32_t {
    kStyleNormal = 0,
    kStyleShadow = 1,
    kStyleBlackout = 2,
    kStyleShadowBlackout = 3,
    kStyleMixed = 4
};
// The blackout styles fill the shape's holes.
constexpr bool IsBlackoutStyle(std::uint32_t style) {
    return style == kStyleBlackout || style == kStyleShadowBlackout;
}
enum ShadowType : std::uint32_t { kShadowStraight = 0, kShadowRounded = 1, kShadowPointed = 2 };
enum RotateType : std::uint32_t { kRotateAngle = 0, kRotateSkew = 1, kRotateMixed = 2 };

// Flags of Duplicate.
enum DuplicateFlag : std::uint32_t { kCopyGeometry = 0x1, kCopyId = 0x2 };

// Flags of CopyAttributesTo.
enum AttributeFlag : std::uint32_t {
    kAttrStroke = 0x1,
    kAttrFill = 0x2,
    kAttrRhinestone = 0x4,
    kAttrLattice = 0x8,
    kAttrNames = 0x10,
    kAttrShadow = 0x20,
    kAttrStyle = 0x40,
    kAttrState = 0x100,
    kAttrLineFill = 0x400,
    kAttrPierce = 0x800,
    kAttrMaterialPreset = 0x1000,
    // What a plain shape made from an object takes of it.
    kAttrPlainShape = kAttrNames | kAttrState | kAttrFill | kAttrStroke,
};

// Flags of the transform steps (TransformPaths, ApplyMatrix, SetTransform and the rest).
enum TransformFlag : std::uint32_t {
    kTransformLeaveNodes = 0x1,
    // Bake: the nodes take the transform and the matrices reset.
    kTransformBake = 0x2,
    // The new matrix becomes the object's transform.
    kTransformKeep = 0x4,
    kTransformBakeBefore = 0x8,
    kTransformBakeAfter = 0x10,
    kTransformNoParentBounds = 0x20,
};

// Flags of GetEffectivePathList: which derived geometry may stand for the object.
enum EffectivePathFlag : std::uint32_t {
    kEffectiveRhinestone = 0x1,
    kEffectiveLattice = 0x2,
    kEffectiveShadow = 0x4,
    kEffectiveLineFill = 0x8,
    kEffectivePierce = 0x10,
    kEffectiveAll = 0xFFFF,
};

class CQB_VemoObject;

namespace tarnix::document {

// Tells the object when the geometry of its embedded path list changes.
class PathOwnerLink final : public tarnix::geometry::PathListOwner {
public:
    explicit PathOwnerLink(CQB_VemoObject& object) : object_(object) {}
    void UpdateBoundsFromPaths() override;
    void RelayTextOnPath() override;
    void GetStrokeColor(CQB_Color* colour) override;
    void GetFillType(int* fill_type) override;

private:
    CQB_VemoObject& object_;
};

}  // namespace tarnix::document

class CQB_VemoObject {
public:
    using Box = tarnix::geometry::Box;
    using ObjectList = std::vector<CQB_VemoObject*>;

    CQB_VemoObject();
    CQB_VemoObject(const CQB_VemoObject&) = delete;
    CQB_VemoObject& operator=(const CQB_VemoObject&) = delete;
    virtual ~CQB_VemoObject();

    std::uint32_t GetId() const { return id; }
    std::uint32_t GetKind() const { return kind; }
    // An id read from a file: taken as it is, and the id counter moves past it so that no object
    // made later in the run can carry the same id.
    void SetIdFromFile(std::uint32_t file_id);

    // Drawing through the drawing context; `flags` are the DrawFlag bits of object_render.h.
    virtual bool Draw(CQB_DrawContext& ctx, std::uint32_t flags, const CQB_Color* given,
                      const CQB_Color* given2);
    virtual void DrawStretchedToRect(CQB_DrawContext& ctx, const int rect[4], std::uint32_t flags,
                                     const CQB_Color* given, const CQB_Color* given2);
    virtual void DrawNodeMark(const CQB_VemoPathNode& node, CQB_DrawContext& ctx,
                              std::uint32_t color, std::uint32_t flags);
    virtual void StrokeSubPath(CQB_DrawContext& ctx, const CQB_VemoSubPath& subpath);
    virtual void DrawNodeHandles(CQB_DrawContext& ctx, CQB_VemoPathNode& anchor);
    virtual void DrawThumbnail(CQB_DrawContext& ctx, const int rect[4], const CQB_Color* given,
                               const CQB_Color* given2, std::uint32_t flags);
    // Draws a tree honouring its containers' clip paths and masks.
    static void DrawObjectWithClipping(CQB_DrawContext& ctx, CQB_VemoObject& object,
                                       std::uint32_t flags);
    void ClearShownHandleFlags();
    // Whether node markers are shown for the object (and for one node of it, when given).
    virtual bool ShowsNodes(const CQB_VemoPathNode* node) const;
    // Folds a container's own matrix into its children's; only text-on-path pairs do this.
    virtual void FoldTransformIntoChildren();
    // The children counted through layers; `last_out` gets the last counted non-layer child.
    int CountLeafObjects(CQB_VemoObject** last_out) const;

    // Target size settings.
    virtual void* GetSizeLink(std::uint8_t* flag_a_out) const;
    virtual int GetSizeLinkValue(void** out) const;
    virtual bool CheckSubtree() const;
    virtual int GetSizeFlagA(std::uint8_t* out) const;
    virtual void SetSizeFlagA(std::uint8_t value);
    virtual int GetSizeFlagB(std::uint8_t* out) const;
    virtual void SetSizeFlagB(std::uint8_t value);
    virtual int GetWidthMode(std::int32_t* out) const;
    virtual bool SetWidthMode(std::int32_t mode);
    virtual int GetTargetWidth(double* out) const;
    virtual bool SetTargetWidth(double width);
    virtual int GetHeightMode(std::int32_t* out) const;
    virtual bool SetHeightMode(std::int32_t mode);
    virtual int GetTargetHeight(double* out) const;
    virtual bool SetTargetHeight(double height);
    virtual int GetTextOption(bool* out) const;
    virtual void SetTextOption(bool value);
    // Passes the font lists to every child when `descend` is set; glyphs add their fonts.
    virtual void CollectFonts(CQB_VemoFontCache* lists, bool descend);

    // Collectors: append the object when it has the property (containers descend).
    virtual void CollectCuttable(ObjectList& out);
    virtual void CollectPrintable(ObjectList& out);
    virtual void CollectStroked(ObjectList& out);
    virtual void CollectFilled(ObjectList& out);
    virtual void CollectVisibleImages(ObjectList& out);

    // Material preset and tool data.
    virtual int CopyMaterialPresetTo(tarnix::document::CutMaterialPreset& out) const;
    virtual tarnix::document::CutMaterialPreset* GetMaterialPreset() const;
    virtual bool SetMaterialPreset(const tarnix::document::CutMaterialPreset* preset);
    virtual void ClearToolData();
    virtual tarnix::document::CutToolData* GetToolData() const;
    virtual void SetToolData(std::unique_ptr<tarnix::document::CutToolData> tool_data);
    virtual void SetAuxValue(std::int32_t value);

    // Z-order among the siblings.
    virtual void BringToFront();
    virtual void BringForward();
    virtual void SendBackward();
    virtual void SendToBack();

    virtual void ClearPaths();
    virtual void ClearContents();
    virtual void MarkModified();
    virtual bool IsContainer() const;
    virtual bool CanBreakApart() const;
    virtual bool IsCuttable() const;
    virtual bool IsPrintable() const;
    virtual bool HasVisibleStroke() const;
    virtual bool HasVisibleFill() const;
    virtual bool HasEditableNodes() const;

    // Copying.
    virtual std::unique_ptr<CQB_VemoObject> Duplicate(std::uint32_t copy_flags,
                                                      std::uint32_t attribute_flags) const;
    virtual std::unique_ptr<CQB_VemoObject> NewInstance() const;
    void ClearContentsIf(bool do_it);
    virtual void UpdateNameFromContent();
    // Flag 1 the fill colour, type and alpha; flag 2 the stroke colour, type, alpha, width, cap,
    // join and miter. Gradients, pens and patterns stay as they are.
    void ApplyAppearance(const CQB_VemoAppearanceStyle& style, std::uint32_t flags);
    // Flag 1 stores the fill, flag 2 the stroke, into the record.
    void StoreAppearance(CQB_VemoAppearanceStyle& style, std::uint32_t flags) const;

    // Fill and stroke.
    virtual void SwapFillAndStroke();
    virtual int GetFillColor(CQB_Color* out) const;
    virtual void SetFillColor(const CQB_Color& color);
    virtual int GetFillType(std::uint32_t* out) const;
    virtual void SetFillType(std::uint32_t type);
    virtual int GetStrokeColor(CQB_Color* out) const;
    virtual void SetStrokeColor(const CQB_Color& color);
    virtual int GetStrokeType(std::uint32_t* out) const;
    virtual void SetStrokeType(std::uint32_t type);
    virtual int GetGradient(CQB_VemoGradient** out) const;
    virtual bool SetGradient(const CQB_VemoGradient* gradient, const double* box);
    virtual void SetGradientAxis(double x1, double y1, double x2, double y2);
    virtual int GetPen(CQB_VemoPen** out) const;
    virtual void SetPen(const CQB_VemoPen* pen);
    virtual int GetStrokeWidth(double* out) const;
    virtual bool SetStrokeWidth(double width);
    virtual void MultiplyStrokeWidth(double factor);
    virtual int GetFillAlpha(double* out) const;
    virtual bool SetFillAlpha(double alpha);
    virtual int GetStrokeAlpha(double* out) const;
    virtual bool SetStrokeAlpha(double alpha);
    virtual int GetStrokeCap(std::uint32_t* out) const;
    virtual void SetStrokeCap(std::uint32_t cap);
    virtual int GetStrokeJoin(std::uint32_t* out) const;
    virtual void SetStrokeJoin(std::uint32_t join);
    virtual int GetStrokeMiter(double* out) const;
    virtual bool SetStrokeMiter(double miter);

    // Cut or draw.
    virtual int GetCutDrawType(std::uint32_t* out) const;
    virtual void SetCutDrawType(std::uint32_t type);
    virtual bool IsPrintCutGroup() const;
    virtual void SetPrintCutGroup(bool value);
    virtual void MakeCut();
    virtual void MakeDraw();

    // Style and shadow; the outline itself is rebuilt by the style-outline code.
    virtual void SetStyle(std::uint32_t style, bool rebuild);
    virtual int GetStyle(std::uint32_t* out) const;
    virtual void SetShadowSize(double size);
    virtual int GetShadowSize(double* out) const;
    virtual int GetShadowMiterLimit(double* out) const;
    virtual void SetShadowMiterLimit(double limit);
    virtual int GetShadowType(std::uint32_t* out) const;
    virtual void SetShadowType(std::uint32_t type, bool rebuild);
    // The style outline made permanent in the object's own paths; the style becomes normal.
    virtual void ApplyStyleToPaths();
    virtual void RemoveInnerSubPaths();
    // The shadow outline through the installed offset, or grown in steps by the path engine.
    virtual void BuildStyleOutline();
    virtual void BuildStyleOutlineStepwise();
    virtual void MarkBlackoutHoles(bool use_outline);

    virtual void SetParent(CQB_VemoObject* new_parent);

    virtual const Box& GetBounds() const;
    virtual const Box& GetNodeBounds() const;
    virtual int GetRotateType(std::uint32_t* out) const;
    virtual void SetRotateType(std::uint32_t type);
    virtual bool GetKeepAspectRatio() const;
    virtual void SetKeepAspectRatio(bool keep);
    virtual void ResetGlyphSizeFactor();
    // The third and fourth glyph layout values (texts pass theirs on to their glyphs).
    virtual void SetGlyphLayoutA(double value);
    virtual void SetGlyphLayoutB(double value);

    // Applies `transform`·m to the geometry; with kTransformKeep the product becomes the
    // object's transform.
    virtual void TransformPaths(const CQB_Matrix3x3& m, std::uint32_t flags);

    // Geometry that stands for the object, the first present of those `flags` allow
    // (EffectivePathFlag), in the order rhinestone, lattice, line fill, pierce marks, shadow
    // outline; the own paths otherwise (and for 0).
    virtual CQB_VemoPathList* GetEffectivePathList(std::uint32_t flags);
    const CQB_VemoPathList* GetEffectivePathList(std::uint32_t flags) const;
    // The sub-paths to cut for this object (emptied first).
    virtual void CollectCutPaths(CQB_VemoPathListReference& out);
    CQB_VemoPathList* GetPathList() { return &path_list; }
    // Clears the own paths and appends clones of `list`'s with `flags`.
    virtual void SetPathsFrom(const CQB_VemoPathList& list, std::uint32_t flags);
    // The derived geometry (rhinestones, lattice or style outline) becomes the object's own.
    virtual bool BakeDerivedGeometry();
    virtual int CountSubPathsDeep(bool with_children);
    virtual int CountNodesDeep(bool with_children);
    virtual int CountAnchorsDeep(bool with_children);
    // When this object guides the text of a text-on-path pair, the text's path object is rebuilt
    // from it so that the text follows an edited guide.
    virtual void UpdateTextPathLink();
    // A new shape (kind flag 1: a new canvas) holding copies of GetEffectivePathList(path_flags)
    // at their page place. The caller owns the copy.
    virtual std::unique_ptr<CQB_VemoObject> CreateOutlineCopy(std::uint32_t kind_flags,
                                                              std::uint32_t path_flags);
    // Makes the object a guide for a text on a path: false unless its geometry is exactly one
    // sub-path; an existing path object is kept unless `replace` is set.
    bool RebuildAttachedPath(bool replace);

    // Bounds kept current through the tree.
    virtual void UpdateBoundsFromPaths();
    virtual void UpdateBounds();
    virtual void UpdateBoundsFromChildren();
    virtual void UpdateAncestorBounds();
    virtual void UpdateParentBounds();

    // The tree.
    // A detached child given to InsertChild, AppendChild or ReplaceChild is owned by this object
    // once the call answers true; a child removed without deletion goes back to the caller. An
    // object another container still holds is refused: move it by taking it from its parent first.
    virtual bool ReplaceChild(CQB_VemoObject* old_child, CQB_VemoObject* new_child);
    virtual bool AppendChild(CQB_VemoObject* child);
    virtual bool InsertChild(CQB_VemoObject* child, int index);
    virtual bool RemoveFromParent();
    virtual bool RemoveChild(CQB_VemoObject* child, bool delete_child, int* index_out);
    // Owning forms of the above.
    bool AdoptChild(std::unique_ptr<CQB_VemoObject> child, int index);
    bool AdoptChild(std::unique_ptr<CQB_VemoObject> child);
    std::unique_ptr<CQB_VemoObject> TakeChild(CQB_VemoObject* child);
    virtual void RemoveAllChildren(bool delete_children);
    // Removes the groups and layers without children, descending into the others. Without
    // deletion the removed containers go to `removed`; with nowhere to go they are deleted.
    virtual void DeleteEmptyContainers(
        bool delete_them, std::vector<std::unique_ptr<CQB_VemoObject>>* removed = nullptr);
    virtual int IndexOfChild(const CQB_VemoObject* child) const;
    // The children as they stand now, for loops that change the list while they walk it.
    ObjectList ChildPointers() const;
    virtual CQB_VemoObject* GetChild(int index) const;
    virtual CQB_VemoObject* FindChildById(std::uint32_t child_id, int* index_out) const;
    virtual int IndexOfChildPlain(const CQB_VemoObject* child) const;
    virtual bool IsAncestorOf(const CQB_VemoObject* other) const;
    // This object is `top` or lies below it, found by walking up.
    bool IsWithin(const CQB_VemoObject* top) const;
    // Every node of the object and of its descendants is a finite point.
    bool HasFiniteNodes() const;

    virtual int GetAuxMode(std::int32_t* out) const;
    virtual void SetRotationCenter(double x, double y);
    virtual int GetRotationCenter(double* x, double* y);
    virtual void UpdateRotationCenter();

    // Selection, visibility, locking and plain attributes.
    virtual bool IsSelected() const;
    virtual void SetSelected(bool selected_now, bool recurse);
    virtual bool IsVisible() const;
    virtual void SetVisible(bool visible_now);
    virtual void ToggleVisible();
    virtual bool AreContainersVisible() const;
    virtual void SetLocked(bool locked_now);
    virtual void ToggleLocked();
    virtual int GetClipMode(std::uint32_t* out) const;
    virtual void SetClipMode(std::uint32_t mode);
    virtual int GetFillRule(std::int32_t* out) const;
    virtual void SetFillRule(std::int32_t rule);
    virtual int GetCompositeMode(std::int32_t* out) const;
    virtual void SetCompositeMode(std::int32_t mode);
    virtual int GetWeld(bool* out) const;
    virtual void SetWeld(bool weld_now);
    virtual int GetTool(std::uint32_t* out) const;
    virtual void SetTool(std::int32_t tool_number);

    // Derived objects' settings; building the derived objects belongs to their builders.
    virtual const CQB_VemoLineStyle* GetDashStyle() const;
    virtual void SetDash(const CQB_VemoLineStyle* style);
    virtual void SetRhinestoneSettings(const CQB_VemoRhinestoneSettings* settings);
    virtual const CQB_VemoRhinestoneSettings* GetRhinestoneSettings() const;
    virtual void SetLatticeSettings(const CQB_VemoLatticeSettings* settings);
    virtual const CQB_VemoLatticeSettings* GetLatticeSettings() const;
    virtual void SetLineFillSettings(const CQB_VemoLineFillSettings* settings);
    virtual const CQB_VemoLineFillSettings* GetLineFillSettings() const;
    virtual void SetPierceSize(const double* size);
    virtual const double* GetPierceSize() const;
    // A new pattern object filled from a copy of the record (a lattice gets it first); null
    // removes the pattern object. True.
    virtual bool SetPatternObject(const CQB_VemoPatternFill* pattern);
    // 0 with the pattern object's record, or 1 with null when there is none.
    virtual int GetPatternFill(CQB_VemoPatternFill** out) const;
    virtual CQB_VemoObjectPattern* GetPatternObject() const;
    // After the user has located a missing picture: an object with a pattern fill takes the
    // pattern's picture from that file (the image object reloads its own picture); other
    // objects do nothing. True when the picture was replaced.
    virtual bool ReloadFromLocatedFile(const CQB_FilePath& located);
    virtual CQB_VemoObject* GetClipChild() const;
    virtual const std::array<double, 4>& GetTransformedExtent() const;
    // Sets `transformed_extent` to the nodes' extent under m; only groups compute one.
    virtual void ComputeTransformedExtent(const CQB_Matrix3x3& m);

    virtual void CopyAttributesTo(CQB_VemoObject* target, std::uint32_t flags) const;
    // Adds the other object's z (z2) ids to this object's list, kept sorted without duplicates.
    void MergeZList(const CQB_VemoObject& other);
    void MergeZ2List(const CQB_VemoObject& other);
    virtual void CopyStyleTo(CQB_VemoObject* target) const;
    virtual void StoreRhinestoneAndLattice(CQB_VemoObject* target) const;
    virtual void StoreToolAndPreset(CQB_VemoObject* target) const;
    virtual void CollectVisibleNonImages(ObjectList& out, std::uint32_t flags);
    virtual void CollectVisible(ObjectList& out);
    // Copies `from` into `to`; a box or glyph folds its layout matrix in on the way.
    virtual void CopyMatrix(const CQB_Matrix3x3& from, CQB_Matrix3x3& to);
    virtual double GetShadowDistance() const;

    // Layer colour, passed down the subtree (a layer keeps its children's).
    void SetLayerColor(const CQB_Color& color);
    // Every preset that IsSameAs `preset` in the subtree takes its values.
    void UpdateMaterialPreset(const void* context,
                              const tarnix::document::CutMaterialPreset* preset);

    // Tree helpers.
    void SetPage(CQB_VemoPage* new_page);
    CQB_VemoObject* GetParentLayer() const;
    CQB_VemoObject* GetEnclosingTopContainer() const;
    int GetNestingDepth() const;
    CQB_VemoObject* GetPreviousSibling() const;
    void SetExpandedRecursive(bool expanded_now, bool recursive);
    void CollectLeaves(ObjectList& out, std::uint32_t flags);
    // The product of the ancestors' transforms, the parent's first (identity without a parent).
    CQB_Matrix3x3 ComputeParentTransform() const;

    // The 26 by 26 icon of the layers panel, redrawn when stale; the object keeps it.
    CQB_DrawContext* GetThumbnail();

    // Descendants of `start`, depth first in child order, `start` itself excluded.
    static CQB_VemoObject* FindObjectById(CQB_VemoObject* start, std::uint32_t id);

    // Container kinds the tree operations descend into: group, layer and the reserved codes.
    static bool IsContainerKind(std::uint32_t code);
    bool IsGroupOrLayer() const { return kind == kKindGroup || kind == kKindLayer; }

    // Placement: positions and sizes in display units, boxes and matrices in internal units.
    virtual void GetPosition(double* x, double* y) const;
    virtual bool SetPosition(double x, double y);
    virtual double GetLeft() const;
    virtual void SetLeft(double x);
    virtual double GetTop() const;
    virtual void SetTop(double y);
    virtual void GetCenter(double* x, double* y) const;
    virtual double GetWidth() const;
    virtual bool SetWidth(double w);
    virtual double GetHeight() const;
    virtual bool SetHeight(double h);
    virtual void GetSize(double* w, double* h) const;
    virtual bool SetSize(double w, double h);
    virtual const Box& GetStrokeBounds();

    // Transform steps. Flags: 1 leave the nodes alone, 2 bake, 4 keep the matrix as `transform`,
    // 8 bake before, 0x10 bake after a perspective map, 0x20 leave the ancestors' boxes.
    virtual void TranslateBy(double dx, double dy, std::uint32_t flags);
    virtual void StretchBy(double sx, double sy, std::uint32_t flags);
    // The centre arguments are not used: the object turns about its rotation centre.
    virtual void RotateSkew(double angle_a, double angle_b, double, double, std::uint32_t flags);
    virtual bool Rotate(double angle);
    virtual bool Skew(double angle_a, double angle_b);
    virtual void FlipHorizontal(bool about_x, double x);
    virtual void FlipVertical(bool about_y, double y);
    virtual void ApplyMatrix(const CQB_Matrix3x3& m, std::uint32_t flags);
    // The container's form of ApplyMatrix: the own transform times m goes down to the children,
    // and the own transforms reset.
    void ApplyMatrixToChildren(const CQB_Matrix3x3& m, std::uint32_t flags);
    virtual void ApplyIdentity(std::uint32_t flags);
    virtual void ApplyIdentityToTopContainer(std::uint32_t flags);
    virtual void SetTransform(const CQB_Matrix3x3& m, std::uint32_t flags);
    virtual void ComposeAndApply(const CQB_Matrix3x3& m, std::uint32_t flags);
    virtual void TranslateRaw(double dx, double dy, std::uint32_t flags);
    virtual void StretchRaw(double sx, double sy, std::uint32_t flags);
    virtual void ApplyPerspective(const CQB_Matrix3x3& m, std::uint32_t flags);
    virtual void RefreshGeometry(std::uint32_t flags);
    virtual void RefreshTopContainer();
    virtual void CommitTransform(const CQB_Matrix3x3& m, std::uint32_t flags);
    // A copy made of the children's own answers; null for everything but a group.
    virtual std::unique_ptr<CQB_VemoObject> CopyFromChildren();
    virtual void ResetTransforms();
    virtual void PushTransformToChildren();
    virtual void ApplyTransformFromParent(const CQB_Matrix3x3& m);
    virtual void PushTransformPreview();
    // Shows the object through `other`'s transform, and with up_the_tree its ancestors' after it.
    virtual void ApplyTransformOf(const CQB_VemoObject* other, bool up_the_tree);
    virtual void TransformNodeLists(const std::vector<std::vector<CQB_VemoPathNode*>>& lists);
    virtual void SaveTransformState();
    virtual void RestoreTransformState();
    virtual void RestoreStrokeWidth();
    void GetParentTransform(CQB_Matrix3x3* out) const;
    // Maps the object's base coordinates to page coordinates.
    void GetFullTransform(CQB_Matrix3x3* out) const;

    virtual void SetBoundsFromPathList(const CQB_VemoPathList& list);
    virtual void UpdateBoundsDeep(bool refresh_leaves);
    virtual void RefreshAfterEdit();
    // The union of the objects' non-empty bounds in display units; false (zero box) when there is
    // none.
    static bool UnionObjectBounds(const ObjectList& objects, double out[4]);

    // Queries; points in display units, tolerances in internal units.
    virtual bool IsNearPoint(double x, double y, double tol_x, double tol_y) const;
    virtual bool HitTestPaths(double x, double y, std::uint32_t flags);
    // The point lies in the bounds widened by tx and ty; a box thinner than one unit also takes
    // points within one unit of its edge line.
    bool HitBounds(double x, double y, double tx, double ty) const;
    // The effective outline answers the path list's HitTest in `mode` (the blackout styles add
    // the skip-inner bit); a container answers true when any child does.
    bool HitOutline(double x, double y, std::uint32_t mode);
    // True for a group whose stored flag makes its bounds and conversions leave images out.
    virtual bool ExcludesImages() const;
    virtual bool IsInRectangle(double x, double y, double w, double h, bool contained) const;
    virtual bool IsInSubPath(const CQB_VemoSubPath& outline, bool contained);
    virtual bool OverlapsSubPath(const CQB_VemoSubPath& outline);
    virtual bool BoundsIntersect(const CQB_VemoObject* other) const;
    virtual bool ContainsBounds(const CQB_VemoObject* other) const;
    virtual bool ContainsObject(const CQB_VemoObject* other);
    virtual CQB_VemoObject* FindObjectAt(double x, double y, double tol_x, double tol_y);

    // Searches of a root, layer or group, front to back, descending only into layers.
    CQB_VemoObject* FindTopmostAt(double x, double y, tarnix::document::SelectionSink* list,
                                  double tol_x, double tol_y, std::uint32_t flags);
    CQB_VemoObject* FindTopmostAtAny(double x, double y, tarnix::document::SelectionSink* list,
                                     double tol_x, double tol_y, std::uint32_t flags);
    int CollectInRectangle(double x, double y, double w, double h,
                           tarnix::document::SelectionSink* list, std::uint32_t flags);
    int CollectInSubPath(const CQB_VemoSubPath& outline, tarnix::document::SelectionSink* list,
                         std::uint32_t flags);
    int CollectAlongSegment(double x1, double y1, double x2, double y2,
                            tarnix::document::SelectionSink* list);
    int CollectNodeEditableInRectangle(double x, double y, double w, double h,
                                       tarnix::document::SelectionSink* list, std::uint32_t flags);

    // Path utilities.
    virtual void ReverseSubPaths();
    virtual void CloseOpenSubPaths();
    virtual int CountSubPaths();
    virtual int CountNodes();
    virtual int CountAnchors();
    // Moves the geometry by (-dx, -dy), with `flip` turning y within `height`; `extra` is only
    // passed on to the children.
    virtual void ShiftAndFlipY(double dx, double extra, double dy, double height, bool flip);
    CQB_VemoPathNode* FindNodeAt(double x, double y, std::uint32_t flags);
    CQB_VemoPathNode* FindNodeNear(double x, double y, std::uint32_t flags, double* distance);
    bool InsertNodeOnSegment(double x, double y, CQB_VemoPathNode* from, CQB_VemoPathNode* to);
    // m := m × the ancestors' transforms (outermost first) × the object's own.
    static void AccumulateTransforms(const CQB_VemoObject* object, CQB_Matrix3x3* m);
    // The ancestor directly under the page root; the object itself at the top or without parent.
    static CQB_VemoObject* GetRootChild(CQB_VemoObject* object);
    CQB_VemoObject* GetContainingLayer() const;
    static bool IsZeroBox(const double box[4]);

    // Paints the raster content for a print-and-cut page; objects without raster do nothing.
    virtual bool PrintRaster(CQB_DrawContext* ctx, std::uint32_t flags,
                             const CQB_VemoOutputTransform& output);

    // Marks the object and every descendant as dragged (1) or not (0).
    void SetDraggingDeep(std::int32_t value);

    // Fields, public to the object model.
    std::int32_t dragging = 0;
    std::uint32_t copy_tag = 0;
    std::uint32_t kind = kKindObject;
    std::uint32_t style = kStyleNormal;
    std::int32_t composite_mode = 0;
    std::uint32_t shadow_type = kShadowRounded;
    double shadow_miter = 1.0;
    std::uint32_t fill_type = kFillColor;
    std::uint32_t stroke_type = kStrokeColor;
    std::uint32_t cutdraw_type = kCut;
    CQB_Color fill_color;
    CQB_Color stroke_color;
    double fill_alpha = 1.0;
    double stroke_alpha = 1.0;
    std::unique_ptr<CQB_VemoPen> pen;
    double stroke_width = 1.0;
    std::uint32_t stroke_cap = 0;
    std::uint32_t stroke_join = 0;
    double stroke_miter = 10.0;
    CQB_WString name;
    CQB_WString library;
    void* size_link = nullptr;
    std::uint8_t size_flag_a = 0;
    std::uint8_t size_flag_b = 0;
    std::int32_t width_mode = 0;
    double target_width = 3.0;
    std::int32_t height_mode = 0;
    double target_height = 3.0;
    Box bounds;
    Box node_bounds;
    // The list's owner is this object, through the link declared just before it.
    tarnix::document::PathOwnerLink path_owner{*this};
    CQB_VemoPathList path_list;
    Box stroke_bounds;
    CQB_Point<double> rotation_center;
    std::int32_t aux_mode = 5;
    CQB_Matrix3x3 transform;
    CQB_Matrix3x3 transform_b;
    CQB_Matrix3x3 transform_c;
    std::array<double, 9> glyph_layout{};
    double glyph_layout_extra = 0.0;
    CQB_Matrix3x3 transform_d;
    CQB_Matrix3x3 transform_e;
    CQB_Matrix3x3 saved_transform;
    double saved_stroke_width = 1.0;
    CQB_Point<double> saved_rotation_center;
    std::array<double, 4> glyph_factors{1.0, 1.0, 1.0, 1.0};
    double glyph_size_factor = 1.0;
    std::uint32_t rotate_type = kRotateAngle;
    // The em box project files keep with the geometry.
    double em_width = 1.0;
    double em_height = 1.0;
    std::uint8_t keep_aspect_ratio;
    std::int32_t aux_value = 0;
    std::uint32_t tool = 0;
    std::uint8_t holes_marked = 0;
    std::uint8_t selected = 0;
    std::uint8_t visible = 1;
    std::uint8_t locked = 0;
    std::uint8_t weld = 0;
    std::uint8_t outside_area = 0;
    std::uint8_t expanded = 0;
    CQB_Color layer_color;
    std::unique_ptr<CQB_DrawContext> thumbnail;
    std::uint8_t thumbnail_stale = 1;
    CQB_VemoPage* page = nullptr;
    std::int32_t order = 0;
    std::uint32_t clip = 0;
    std::uint8_t perm_group = 0;
    std::int32_t fill_rule = 0;
    const CQB_VemoLineStyle* dash_style = nullptr;
    std::unique_ptr<CQB_VemoRhinestoneSettings> rhinestone_settings;
    std::unique_ptr<CQB_VemoLatticeSettings> lattice_settings;
    std::unique_ptr<CQB_VemoLineFillSettings> line_fill_settings;
    std::optional<double> pierce_size;
    std::unique_ptr<CQB_VemoObjectPattern> pattern_object;
    std::unique_ptr<CQB_VemoGradient> gradient;
    CQB_VemoObject* parent = nullptr;
    std::unique_ptr<CQB_VemoObject> style_outline;
    std::unique_ptr<CQB_VemoObject> path_object;
    std::unique_ptr<CQB_VemoObject> dash_object;
    std::unique_ptr<CQB_VemoObject> rhinestone_object;
    std::unique_ptr<CQB_VemoObject> lattice_object;
    std::unique_ptr<CQB_VemoObject> line_fill_object;
    std::unique_ptr<CQB_VemoObject> pierce_object;
    const CQB_VemoObject* source_object = nullptr;
    CQB_VemoObject* text_path_link = nullptr;
    double shadow_size;
    Box outside_bounds;
    // Owned, in drawing order: the first is drawn first (at the back).
    std::vector<std::unique_ptr<CQB_VemoObject>> children;
    std::uint32_t id;
    // Ids of the objects this one was made from, carried through the operations.
    std::vector<std::uint32_t> z_list;
    std::vector<std::uint32_t> z2_list;
    std::array<double, 4> transformed_extent{};
    std::array<CQB_VemoObject*, 3> cut_substitutes{};
    std::map<const CQB_VemoCutJob*, CQB_VemoObject*> job_map;
    std::unique_ptr<tarnix::document::CutMaterialPreset> material_preset;
    std::unique_ptr<tarnix::document::CutToolData> tool_data;
    CQB_FilePath file_path;

private:
    // Moves this object from `from` to `to` among its parent's children; one change count.
    void move_among_siblings(std::size_t from, std::size_t to);
    // Takes over the sub-paths of a derived object as the object's own.
    void take_paths_of(CQB_VemoObject& derived);
    // Folds the ancestors' transforms into a child that leaves this object.
    void detach_child(CQB_VemoObject* child, const CQB_Matrix3x3& parent_product);
};
