// The SVG import that the render-and-trace operations bring their traced outlines back with.
// The importer lives in the formats layer, which installs it at start-up.
#pragma once

#include <cstdint>
#include <memory>

class CQB_FilePath;
class CQB_VemoObject;

namespace tarnix::operations {

class SvgImportService {
public:
    // Import flags the traces are read with: 96 user units per inch, positions kept.
    static constexpr std::uint32_t kTraceFlags = 0x48;

    virtual ~SvgImportService() = default;
    // Reads an SVG file into a new group owned by the caller; null on failure. Called from any
    // thread: every call must use its own importer.
    virtual std::unique_ptr<CQB_VemoObject> ImportFile(const CQB_FilePath& path,
                                                       std::uint32_t flags) = 0;
};

// Installs the service (null removes it); the service must outlive every trace.
void SetSvgImportService(SvgImportService* service);
// The installed service, or null.
SvgImportService* GetSvgImportService();

}  // namespace tarnix::operations
