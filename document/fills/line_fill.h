// Line fills: hatch, graduated lines and rings, rays and contours that replace an object's fill.
#pragma once

#include <memory>

class CQB_VemoObject;
struct CQB_VemoLineFillSettings;

namespace tarnix::document {

// No build makes more lines, rays or rings than this, whatever the settings say.
inline constexpr int kMaxFillLines = 100000;

// The lines a hatch of the settings draws over a w x h box (internal units), every direction
// counted; infinity when the spacing cannot end.
double hatch_line_count(const CQB_VemoLineFillSettings& settings, double w, double h);

}  // namespace tarnix::document

// A new shape holding the fill, or null; sets the settings' area and steps.
std::unique_ptr<CQB_VemoObject> BuildLineFill(CQB_VemoLineFillSettings& settings,
                                              CQB_VemoObject* object,
                                              const CQB_VemoObject* reference);
std::unique_ptr<CQB_VemoObject> BuildHatch(CQB_VemoLineFillSettings& settings,
                                           const CQB_VemoObject& object);
std::unique_ptr<CQB_VemoObject> BuildHatchDirection(CQB_VemoLineFillSettings& settings,
                                                    const CQB_VemoObject& object, double angle);
std::unique_ptr<CQB_VemoObject> BuildRays(CQB_VemoLineFillSettings& settings,
                                          const CQB_VemoObject& object);
std::unique_ptr<CQB_VemoObject> BuildGraduatedLines(CQB_VemoLineFillSettings& settings,
                                                    const CQB_VemoObject& object);
std::unique_ptr<CQB_VemoObject> BuildGraduatedRings(CQB_VemoLineFillSettings& settings,
                                                    const CQB_VemoObject& object);
// Needs the installed derived geometry (tarnix::document::derived_geometry).
std::unique_ptr<CQB_VemoObject> BuildContourFill(CQB_VemoLineFillSettings& settings,
                                                 CQB_VemoObject& object);
// Appends to the settings' steps; false (and only the step 0) when the settings cannot end.
bool ComputeSteps(CQB_VemoLineFillSettings& settings, double extent);
