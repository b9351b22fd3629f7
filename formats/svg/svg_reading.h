// Reading SVG bytes into an SvgDocument: the expat handlers, the element table and the bounds.
#pragma once

#include <cstdint>

#include "formats/svg/svg_document.h"

namespace qbsvgparser {

// The file behind `fd` through a gzip reader on a duplicate descriptor, from its start.
int read_svg_file(SvgDocument& document, int fd);
int read_svg_memory(SvgDocument& document, const std::uint8_t* data, std::int32_t length);

}  // namespace qbsvgparser
