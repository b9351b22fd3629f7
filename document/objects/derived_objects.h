// Derived objects of a design object (dashed copy, rhinestones, lattice, line fill, pierce marks)
// and the substitutes that stand for it in a cut job.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CQB_VemoObject;
struct CQB_VemoCutJob;
struct CQB_VemoLineStyle;
struct CQB_VemoRhinestoneSettings;
struct CQB_VemoLatticeSettings;
struct CQB_VemoLineFillSettings;

namespace tarnix::document {

// Flags of RemoveDerivedObjects.
enum DerivedFlag : std::uint32_t {
    kDerivedRhinestone = 0x1,
    kDerivedLattice = 0x2,
    kDerivedLineFill = 0x4,
    kDerivedPierce = 0x8,
    kDerivedAll = 0xFFFF,
    kDerivedAllButRhinestone = 0xFFFE,
};

// Flags of GetCutObject.
enum CutObjectFlag : std::uint32_t {
    kCutObjectNoPrintCutCut = 0x2,
    kCutObjectNoPrintCutPrint = 0x4,
    kCutObjectDetach = 0x10,
    kCutObjectNoDraw = 0x40,
};

// The builders of the derived objects; each answers the new derived object or null when the
// layout failed. They start as the object model's own layouts (rhinestones, lattices, line
// fills); tests may replace them, and an unset builder builds nothing.
struct DerivedObjectBuilders {
    std::function<std::unique_ptr<CQB_VemoObject>(CQB_VemoObject& object,
                                                  const CQB_VemoRhinestoneSettings& settings)>
        rhinestone;
    std::function<std::unique_ptr<CQB_VemoObject>(CQB_VemoObject& object,
                                                  const CQB_VemoLatticeSettings& settings)>
        lattice;
    // The build records its area and steps in `settings`.
    std::function<std::unique_ptr<CQB_VemoObject>(CQB_VemoObject& object,
                                                  CQB_VemoLineFillSettings& settings,
                                                  const CQB_VemoObject* reference)>
        line_fill;
};
DerivedObjectBuilders& derived_object_builders();

// The cutting layer says which job a job was derived from (tiled jobs); null when none.
using CutJobParentLookup = std::function<const CQB_VemoCutJob*(const CQB_VemoCutJob*)>;
void set_cut_job_parent_lookup(CutJobParentLookup lookup);

// Dash.
bool HasDash(const CQB_VemoObject& object);
// A null style or a solid one removes the dashed copy at once (a stale copy would still cut).
void SetDash(CQB_VemoObject& object, const CQB_VemoLineStyle* style, bool build);
bool RebuildDashObject(CQB_VemoObject& object, std::vector<std::unique_ptr<CQB_VemoObject>>* extra);
// With `detach` the object forgets its dashed copy and `taken` receives it.
CQB_VemoObject* GetDashObject(CQB_VemoObject& object, bool detach,
                              std::unique_ptr<CQB_VemoObject>* taken);

// Rhinestones, lattice, line fill, pierce marks.
bool HasRhinestoneObject(const CQB_VemoObject& object);
bool SetRhinestoneSettings(CQB_VemoObject& object, const CQB_VemoRhinestoneSettings* settings,
                           bool build);
// Flags of UpdateRhinestoneObject and RebuildDerivedObjects.
enum RebuildFlag : std::uint32_t {
    // A move: an existing rhinestone layout follows its owner's transform instead of being laid
    // out again.
    kRebuildKeepRhinestones = 0x1,
};
// Lays out the rhinestones again from the owner and its settings (a layout standing by itself
// from its own source); a layout that cannot be built is dropped.
void UpdateRhinestoneObject(CQB_VemoObject& object, std::uint32_t flags = 0);
bool SetLatticeSettings(CQB_VemoObject& object, const CQB_VemoLatticeSettings* settings,
                        bool build);
void RebuildLatticeObject(CQB_VemoObject& object);
bool SetLineFillSettings(CQB_VemoObject& object, const CQB_VemoLineFillSettings* settings,
                         bool build, const CQB_VemoObject* reference);
void RebuildLineFillObject(CQB_VemoObject& object);
bool SetPierceSize(CQB_VemoObject& object, const double* size, bool build);
void RebuildPierceObject(CQB_VemoObject& object);

void RemoveDerivedObjects(CQB_VemoObject& object, std::uint32_t flags);
bool HasDerivedObjects(const CQB_VemoObject& object);
bool RebuildDerivedObjects(CQB_VemoObject& object, std::uint32_t flags = 0);

// Limits in inches; marks and collects the objects that reach beyond them.
void CheckOutsideArea(CQB_VemoObject& object, double left, double right, double top, double bottom,
                      std::vector<CQB_VemoObject*>* outside);

// What stands for the object in `job`, or null. A dashed copy taken with kCutObjectDetach goes
// to `taken`, which then owns the answer.
CQB_VemoObject* GetCutObject(CQB_VemoObject& object, std::uint32_t flags, const CQB_VemoCutJob* job,
                             std::unique_ptr<CQB_VemoObject>* taken);
// The job map owns its substitutes: an overwritten or removed entry's substitute is deleted; a
// null job deletes them all.
void SetJobSubstitute(CQB_VemoObject& object, std::unique_ptr<CQB_VemoObject> substitute,
                      const CQB_VemoCutJob* job);

}  // namespace tarnix::document
