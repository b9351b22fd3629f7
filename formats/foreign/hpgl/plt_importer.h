// CQB_VemoObjectImporterPlt: reads an HPGL plot file into a group of path shapes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "formats/foreign/object_importer.h"

// Plot files are read at 1016 units per inch with Y up, the inverse of the plot-file exporter
// with origin 0. Pen-up and pen-down runs make sub-paths; all sub-paths up to a "PG" or "TC"
// share one shape, and each "TC" starts a named group. The result is moved to (0, 0).
class CQB_VemoObjectImporterPlt : public CQB_VemoObjectImporter {
public:
    static constexpr std::size_t kMaxFileBytes = 64u << 20;
    static constexpr std::size_t kMaxCommandBytes = 1u << 20;
    static constexpr std::int64_t kMaxPoints = 10000000;
    // Shapes and named groups together.
    static constexpr std::int64_t kMaxObjects = 10000;
    // Plotter units; a coordinate beyond this ends the read.
    static constexpr double kMaxCoordinate = 2147483648.0;
    static constexpr double kUnitsPerInch = 1016.0;

    // The group, or its single child, named after the file; null (with a reason in
    // GetFailureText) when the file cannot be read, is malformed or draws nothing.
    std::unique_ptr<CQB_VemoObject> ImportFile(const CQB_FilePath& path,
                                               std::uint32_t flags) override;
    // The same reading over bytes in memory; `path` names the result.
    std::unique_ptr<CQB_VemoObject> ImportText(std::string_view text, const CQB_FilePath& path);

    std::string GetFailureText() const override { return failure_; }

private:
    std::string failure_;
};
