// qbsvgparser::CQB_SvgParser: reads SVG (plain or gzip) into an element tree and walks it through
// the importer's callbacks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "formats/svg/svg_callbacks.h"
#include "formats/svg/svg_document.h"

namespace qbsvgparser {

class CQB_SvgParser {
public:
    CQB_SvgParser();
    virtual ~CQB_SvgParser();
    CQB_SvgParser(const CQB_SvgParser&) = delete;
    CQB_SvgParser& operator=(const CQB_SvgParser&) = delete;

    // False when the path is empty or the file cannot be opened; otherwise everything read up
    // to an error is walked and the answer is true.
    bool ParseFile(const CQB_FilePath& path);
    // False only when no document can be made.
    bool ParseMemory(const void* data, std::int32_t length);
    SvgElement* FindElement(const char* id) const;
    // The pattern whose children fill for this one: itself, or the first along its href chain
    // (at most kMaxPatternLinks links, no pattern twice); null when there is none.
    const SvgElement* PatternContent(const SvgElement* pattern) const;
    // The pattern's attributes, each one it lacks taken from the first pattern along the same
    // chain that gives it.
    SvgPattern PatternAttributes(const SvgElement* pattern) const;
    // Walks a pattern's children through the callbacks (counted like use copies).
    int RenderPatternContent(const SvgElement* content);
    static constexpr std::size_t kMaxPatternLinks = 16;
    int RenderElement(SvgElement* element);

    // Reads a file into a document without a second reading and without the walk: whether the
    // file opened.
    static bool ReadFileOnly(const CQB_FilePath& path);

    // The status of the last reading (0 when it read to the end).
    std::int32_t GetReadStatus() const { return read_status_; }
    // Every bound the last parse ran into, one clear sentence each; empty when none.
    const std::vector<std::string>& GetLimitReport() const { return limit_report_; }

    SvgRenderCallbacks callbacks;
    SvgLimits limits;
    // The user's language tag, for switch children with systemLanguage.
    std::string language = "en";
    std::unique_ptr<SvgDocument> document;
    bool insideUse = false;
    CQB_FilePath sourcePath;  // empty for memory: images then read no file
    bool renderPatterns = false;
    // Images may link files outside the SVG file's folder (the user agreed).
    bool allowOutsideLinks = false;

private:
    int render(SvgElement* e, const SvgElement* use_owner);
    int render_content(SvgElement* e, int kind, const SvgElement* use_owner);
    int render_image(SvgElement* e);
    void emit_viewport_clip(const SvgElement& svg, const SvgLength& width, const SvgLength& height);
    void emit_reference_content(const SvgElement* target, bool clip);
    void report(const std::string& message);
    std::string expansion_message() const;
    void start_walk();

    std::int32_t read_status_ = 0;
    std::vector<std::string> limit_report_;
    int use_depth_ = 0;
    int render_depth_ = 0;
    int expanding_ = 0;  // inside a use or a clip or mask content
    std::int64_t expanded_ = 0;
    std::vector<const SvgElement*> active_references_;
};

}  // namespace qbsvgparser
