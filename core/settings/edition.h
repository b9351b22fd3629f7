// The edition kind and the media limits and first-run defaults it selects.
#pragma once

#include <cstdint>

class CQB_AppSettings;

// Set by the installer file's reader; 0 without an installer file.
extern std::int32_t edition_kind;
// Units named by the installer file: 0 inch, 1 mm, 2 cm.
extern std::int32_t installer_units;
// Largest media width and length, thousandths of an inch and inches.
extern std::int32_t max_media_width;
extern double max_media_width_in;
extern std::int32_t max_media_length;
extern double max_media_length_in;

// The last start-up step: media limits, first-run mat, units and grid, and the cutters the
// edition offers.
void ApplyEditionDefaults();
void ApplyEditionDefaults(CQB_AppSettings& settings);
