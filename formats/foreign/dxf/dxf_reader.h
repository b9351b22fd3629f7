// Reads ASCII and binary DXF drawings and reports what they hold to a `DxfInterface`.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "formats/foreign/dxf/dxf_interface.h"

namespace tarnix::formats {

inline constexpr std::size_t kDxfMaxFileBytes = std::size_t{512} << 20;
inline constexpr std::size_t kDxfMaxLineBytes = std::size_t{64} << 10;
inline constexpr std::size_t kDxfMaxEntities = 10'000'000;
inline constexpr std::size_t kDxfMaxPolylineVertices = 1'000'000;
inline constexpr std::size_t kDxfMaxSplinePoints =
    100'000;  // knots, weights, control or fit points
inline constexpr std::size_t kDxfMaxHeaderValues = 100'000;
inline constexpr std::size_t kDxfMaxTextBytes = std::size_t{16}
                                                << 20;  // one MTEXT's chunks together

// Where and why a read stopped. `line` is the 1-based line of an ASCII file (0 for binary);
// `offset` the byte where the failing group starts.
struct DxfReadError {
    std::size_t line = 0;
    std::size_t offset = 0;
    std::string message;  // starts with "line N: " or "byte N: "
};

// Reads a whole DXF held in memory. False on a malformed file: `error` says where and why, and
// nothing is reported after the error (what was reported before it stands).
bool read_dxf(std::string_view bytes, DxfInterface& sink, DxfReadError& error);

// Reads the file at the UTF-8 `path` (at most kDxfMaxFileBytes).
bool read_dxf_file(const std::string& path, DxfInterface& sink, DxfReadError& error);

// The iconv name of a $DWGCODEPAGE value ("ANSI_1252" -> "CP1252"); CP1252 for unknown names.
std::string dxf_code_page_name(std::string_view dwg_code_page);

}  // namespace tarnix::formats
