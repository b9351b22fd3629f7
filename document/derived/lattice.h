// Lattice cut-outs: a grid of bars laid over a shape and kept where they cover it, or cut out.
#pragma once

#include <memory>

class CQB_VemoObject;
struct CQB_VemoLatticeSettings;

namespace tarnix::document {

// No lattice lays more bars in one direction than this.
inline constexpr int kMaxLatticeBars = 10000;
// Nor makes more pieces than this where its bars cross: past it the cut-out takes minutes and
// the cut file grows without bound.
inline constexpr double kMaxLatticePieces = 100000;

// The pieces the bars of the settings make over a w x h box (inches): bars times bars where
// both directions cross, else the bars of the one direction; infinity for unusable settings.
double lattice_piece_count(const CQB_VemoLatticeSettings& settings, double w, double h);
// Whether a lattice of the settings over a w x h box stays under the cap.
bool lattice_within_cap(const CQB_VemoLatticeSettings& settings, double w, double h);

}  // namespace tarnix::document

// The bars of one direction over the box (inches), turned by the settings; null when the
// settings are unusable or would need more bars than the cap.
std::unique_ptr<CQB_VemoObject> BuildBars(const CQB_VemoLatticeSettings& settings, double x,
                                          double y, double w, double h, bool vertical);
// The lattice object of `object`, or null (no bars, no installed geometry, nothing left).
std::unique_ptr<CQB_VemoObject> ApplyToObject(const CQB_VemoLatticeSettings& settings,
                                              CQB_VemoObject* object);
