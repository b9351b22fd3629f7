// CQB_VemoPenSet and CQB_VemoPenSetList: named pen sets in ".pens" files, the closest pen to a
// colour, and the process-wide registry of pen-set lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "document/fills/pen.h"

class CQB_Color;
class CQB_XmlNode;

// Next set id: each new set takes the counter plus one.
extern std::int32_t g_next_pen_set_id;

class CQB_VemoPenSet {
public:
    // Distance answered for a set without pens.
    static constexpr std::int32_t kNoPenDistance = 9999999;
    // The most pens a set takes from a file; further "pen" elements are skipped.
    static constexpr std::size_t kMaxFilePens = 4096;

    CQB_VemoPenSet();
    CQB_VemoPenSet(const CQB_VemoPenSet&) = delete;
    CQB_VemoPenSet& operator=(const CQB_VemoPenSet&) = delete;
    ~CQB_VemoPenSet();

    // Reads every "pen_set" element under the root into this set; false (set unchanged) when
    // the file cannot be read or parsed.
    bool LoadFile(const CQB_FilePath& path);
    // The "name" and "lock" attributes when present, then the "pen" children in order while
    // the set holds fewer than kMaxFilePens pens.
    void ReadXml(const CQB_XmlNode& element);
    // With a path, that path becomes `file_path`. Writes the set through a temporary file that
    // replaces the old one; false when anything fails (an old file is then left as it was).
    bool WriteXml(const CQB_FilePath* path);
    // The set takes the pen (which takes the set's id and name); false for none.
    bool AddPen(std::unique_ptr<CQB_VemoPen> pen);
    bool RemovePen(std::int32_t pen_id);
    // The first pen of the same colour (compared in its model) and exactly this name.
    CQB_VemoPen* FindPen(const CQB_Color& color, const CQB_WString& name) const;
    // The pen with the smallest |dR| + |dG| + |dB| over 8-bit channels; the earlier pen wins a
    // tie. `distance` (when given) gets its distance, kNoPenDistance for an empty set.
    CQB_VemoPen* FindClosestPen(const CQB_Color& color, std::int32_t* distance) const;
    static void DeleteSet(std::unique_ptr<CQB_VemoPenSet> set);

    CQB_WString name;
    std::vector<std::unique_ptr<CQB_VemoPen>> pens;
    std::int32_t set_id;
    std::int32_t locked = 0;
    CQB_FilePath file_path;
};

class CQB_VemoPenSetList {
public:
    CQB_VemoPenSetList();
    CQB_VemoPenSetList(const CQB_VemoPenSetList&) = delete;
    CQB_VemoPenSetList& operator=(const CQB_VemoPenSetList&) = delete;
    ~CQB_VemoPenSetList();

    // Appends every ".pens" file of the folder (extension in any case) that loads; a set named
    // exactly "Standard" becomes the default set, the last one loaded winning. True.
    bool LoadFolder(const CQB_FilePath& folder);
    // Gives a copy of the pen a new id and adds it to the default set, making an "<Other>"
    // default set first when there is none.
    bool AddOtherPen(CQB_VemoPen* pen);
    // The default set's closest pen however far; otherwise the closest over every set, the
    // earlier set winning a tie.
    CQB_VemoPen* FindClosestPen(const CQB_Color& color) const;
    void Clear();
    // Tries for a file name free of a set's file: " (2)", " (3)", ... after the name.
    static constexpr int kMaxSetFileTries = 1000;

    // Where a new set is saved: the folder, the set's escaped name and ".pens", with a number
    // after the name when a file or another set holds that path. False for an empty or overlong
    // name, or when no free name was found.
    bool new_set_path(const CQB_WString& set_name, CQB_FilePath& path) const;

    std::vector<std::unique_ptr<CQB_VemoPenSet>> sets;
    CQB_VemoPenSet* default_set = nullptr;
    std::uint32_t in_use = 0;
    CQB_FilePath folder;
};

extern std::vector<std::unique_ptr<CQB_VemoPenSetList>> g_pen_set_lists;

// The registry: a new list unless a free one exists (null then).
CQB_VemoPenSetList* CreatePenSetList();
CQB_VemoPenSetList* GetFreePenSetList();
void FreePenSetLists();

namespace tarnix::document {

inline constexpr const wchar_t* kPenSetFileExtension = L"pens";
inline constexpr const wchar_t* kStandardPenSetName = L"Standard";
inline constexpr const wchar_t* kOtherPenSetName = L"<Other>";

// Reads a pen-set document into `set`; false (set unchanged) when it is not XML with an element.
bool read_pen_set(const void* bytes, std::size_t size, CQB_VemoPenSet& set);
// Objects that take the stroke type "pen" ask the registry's free list for the closest pen.
void use_pen_set_lists_for_closest_pen();

}  // namespace tarnix::document
