// The document's length units, apart from the object classes so lean headers can use them.
#pragma once

// Internal units (1/96 inch) per display unit (inch); nothing changes it.
inline constexpr double kInternalUnitsPerInch = 96.0;
inline constexpr double kMillimetresPerInch = 25.4;
