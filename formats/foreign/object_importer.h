// CQB_VemoObjectImporter: the base every foreign-file importer builds on (one import per object).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/files/file_path.h"
#include "document/objects/object.h"

struct CQB_VemoLineStyle;

// A caller builds the importer for the file's kind, asks it for the file (or one page of it),
// takes the returned group and destroys the importer. The base answers "nothing read".
class CQB_VemoObjectImporter {
public:
    // Bounds of one import that draws into groups: shapes and images (the rest is left out),
    // path points, and clip groups nested inside each other (deeper clips are dropped).
    static constexpr std::int64_t kMaxObjects = 1000000;
    static constexpr std::int64_t kMaxPoints = 20000000;
    static constexpr int kMaxClipNesting = 64;

    CQB_VemoObjectImporter() = default;
    virtual ~CQB_VemoObjectImporter() = default;
    CQB_VemoObjectImporter(const CQB_VemoObjectImporter&) = delete;
    CQB_VemoObjectImporter& operator=(const CQB_VemoObjectImporter&) = delete;

    // The group of everything read, in internal units; null when nothing could be read.
    virtual std::unique_ptr<CQB_VemoObject> ImportFile(const CQB_FilePath& path,
                                                       std::uint32_t flags);
    // For formats with pages (page index from 0); null from importers that read whole files.
    virtual std::unique_ptr<CQB_VemoObject> ImportPage(const CQB_FilePath& path, int page,
                                                       std::uint32_t flags);
    // Whether this importer can take the file.
    virtual bool ProbeFile(const CQB_FilePath& path);
    // Merges closed outlines that lie wholly inside another closed outline of the group into
    // it, so that inner contours become holes; images are left alone. False for a null group.
    virtual bool NestContainedObjects(CQB_VemoObject* group);
    virtual const CQB_FilePath& SetSourcePath(const CQB_FilePath& path);

    const CQB_FilePath& GetSourcePath() const { return source_path_; }
    double GetUnitScale() const { return unit_scale_; }
    void SetUnitScale(double scale) { unit_scale_ = scale; }
    // Why the last import gave nothing, as the user is told it; empty when the reader keeps no
    // reason.
    virtual std::string GetFailureText() const { return {}; }
    // The reader's own code for the last failed import; 0 when it gave none.
    int GetErrorCode() const { return error_code_; }

protected:
    int error_code_ = 0;
    // Free for a subclass's own options.
    std::uint64_t option_word_1_ = 0;
    std::uint64_t option_word_2_ = 0;

private:
    double unit_scale_ = 72.0;
    CQB_FilePath source_path_;
};

namespace tarnix::formats {

// The whole file into `bytes`, at most `max_bytes` of it; false with the reason the user is told
// in `failure` when there is no path, the file cannot be opened or read, or it is larger.
bool read_import_file(const CQB_FilePath& path, std::size_t max_bytes, std::string& bytes,
                      std::string& failure);

// The run's style equal to `style`, or a copy of it added to the run's styles: each dash of an
// import shares one style per pattern.
const CQB_VemoLineStyle* keep_run_style(std::vector<std::unique_ptr<CQB_VemoLineStyle>>& styles,
                                        const CQB_VemoLineStyle& style);

// Hands an import's dash styles to the program's line-style set on the UI thread: each shape
// takes the set's equal style, or its own one moved into the set. Without a set the dash is
// cleared, as the run's styles are freed here. Both lists are emptied.
void register_line_styles(std::vector<std::unique_ptr<CQB_VemoLineStyle>>& styles,
                          std::vector<std::pair<CQB_VemoObject*, const CQB_VemoLineStyle*>>& dashes);

// The end of an import: each shape takes its dash, and the styles are registered now unless
// `later` leaves that to the UI thread.
void apply_import_dashes(std::vector<std::unique_ptr<CQB_VemoLineStyle>>& styles,
                         std::vector<std::pair<CQB_VemoObject*, const CQB_VemoLineStyle*>>& dashes,
                         bool later);

}  // namespace tarnix::formats
