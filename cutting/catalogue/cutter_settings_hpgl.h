// CQB_VemoCutterSettings_Hpgl: the base of the built-in families' model classes, and the mark
// layouts those classes construct.
#pragma once

#include <cstdint>
#include <memory>

#include "cutting/catalogue/cutter_settings.h"

class CQB_VemoRegMarksBase;

class CQB_VemoCutterSettings_Hpgl : public CQB_VemoCutterSettings {
public:
    using CQB_VemoCutterSettings::CQB_VemoCutterSettings;
};

namespace tarnix::cutting {

// Feature bits every built-in model class adds.
inline constexpr std::uint32_t kFamilyFeatureMask = 0x102FAD7F;
inline constexpr std::uint32_t kFamilyFeatureMask2 = 0x40;
inline constexpr std::uint32_t kFamilyDialogOptions = 0x8007;
inline constexpr std::uint32_t kFamilyScanDialogOptions = 0x4008007;

// Corner marks of layout kind 1 with 0.7 mm default lines, starting on the layout "3tbr" (13).
std::unique_ptr<CQB_VemoRegMarksBase> make_foison_marks(CQB_VemoCutter* cutter);
// Marks the cutter scans by itself: layout kind 3, scan option 2, option flag clear and lines
// fixed at 1.0 mm.
std::unique_ptr<CQB_VemoRegMarksBase> make_auto_scan_marks(CQB_VemoCutter* cutter);
// Circle marks with their own defaults.
std::unique_ptr<CQB_VemoRegMarksBase> make_circle_marks(CQB_VemoCutter* cutter);

// Empties the port descriptor of `kind` (number, texts and spare values) and keeps its kind.
void empty_port(CQB_VemoCutterSettings& settings, std::int32_t kind);

}  // namespace tarnix::cutting
