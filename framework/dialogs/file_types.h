// The typed filter list of the file dialogs, the file-type table and the extension list.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class CQB_FilePath;
class CQB_WString;

// Limits of the filter list. A pattern or description past them is refused, never cut short.
inline constexpr std::size_t kMaxCollectedPatterns = 512;
inline constexpr std::size_t kMaxPatternLength = 255;

// The table's description of a wildcard pattern (exact, case-sensitive); false when absent.
bool LookUpFileTypeDescription(const wchar_t* pattern, std::wstring& out);
// The alias expansion of a pattern (case-insensitive), else the pattern normalised to "*.ext".
std::wstring ExpandPatternAliases(const wchar_t* pattern);

// One pattern as given and the patterns it stands for.
struct CQB_FilePatternGroup {
    std::vector<std::wstring> patterns;
    std::wstring source;
};

struct CQB_FileTypeEntry {
    std::wstring description;
    std::vector<std::unique_ptr<CQB_FilePatternGroup>> groups;
    // Every pattern of every group, in order.
    std::vector<std::wstring> AllPatterns() const;
};

class CQB_FileTypeFilterList {
public:
    void AddType(const wchar_t* description, std::size_t count, const wchar_t* const* patterns);
    void AddTypeForPattern(const wchar_t* pattern);
    void AddAllFiles();
    // "All Images" holding every pattern, then each pattern's own type, then "All Files".
    void AddImageTypes(std::initializer_list<const wchar_t*> patterns);
    // Inserts "All Readable Files" in front, with each group's source pattern once.
    void AddAllReadableFiles();
    void SetDescription(const wchar_t* text);
    // A pattern is collected; null turns the collected patterns into an entry. False for a
    // pattern longer than kMaxPatternLength or past kMaxCollectedPatterns.
    bool CollectPattern(const wchar_t* pattern);
    // The text after the first "." of a collected pattern; false for an index past the count.
    bool GetCollectedExtension(std::size_t index, std::wstring& out) const;
    void Clear();

    const std::vector<std::unique_ptr<CQB_FileTypeEntry>>& Entries() const { return entries_; }
    const std::vector<std::wstring>& Collected() const { return collected_; }
    std::size_t CollectedCount() const { return collected_count_; }

private:
    std::vector<std::unique_ptr<CQB_FileTypeEntry>> entries_;
    std::size_t collected_count_ = 0;
    std::wstring description_;
    std::vector<std::wstring> collected_;
};

// Flags: 1 one filter per collected pattern, 2 "All Files", 4 the closing zero, 8 only the
// collected patterns. Appends to `out` (zeros included).
void BuildFileFilterString(const CQB_FileTypeFilterList& list, std::wstring& out, unsigned flags);
void BuildFileFilterString(const CQB_FileTypeFilterList& list, CQB_WString& out, unsigned flags);

// Extensions without the dot, as the media importers match them.
class CQB_FileExtensionList {
public:
    void Clear() { extensions_.clear(); }
    void Assign(const CQB_FileExtensionList& other) { extensions_ = other.extensions_; }
    void Add(const wchar_t* text, std::size_t length);
    void SetFromPath(const CQB_FilePath& path);
    const std::vector<std::wstring>& Extensions() const { return extensions_; }

private:
    std::wstring text_;
    std::vector<std::wstring> extensions_;
};
