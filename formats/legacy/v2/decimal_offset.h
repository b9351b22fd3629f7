// A whole-number offset added to or taken from a real in decimal text, so that a coordinate
// stored with its offset reads back to the very double it was.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarnix::formats::legacy {

// The shortest fixed-notation text of `value` that reads back to it, plus `offset`, in fixed
// notation. `value` must be finite.
std::string add_decimal_offset(double value, std::int64_t offset);
// `text` less `offset`, read as a double; false, `value` untouched, when the result is not
// finite. A plain decimal (digits with an optional sign and point) is taken apart on its digits;
// any other text is read as the C conversion reads it and the offset taken from the double.
bool subtract_decimal_offset(std::string_view text, std::int64_t offset, double& value);

}  // namespace tarnix::formats::legacy
