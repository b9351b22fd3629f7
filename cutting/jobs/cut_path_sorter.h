// CQB_VemoCutObjectSorter: the order and grouping in which a cut job's paths reach the command
// builder (nearest-neighbour sweeps from a mat corner, roller bands or stacking order), with
// inner paths nested under the paths that enclose them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/kit/box.h"

class CQB_LogFile;
class CQB_VemoCommandBuilderBase;
class CQB_VemoCutMaterialPreset;
class CQB_VemoCutter;
class CQB_VemoCutterSettingsToolData;
class CQB_VemoDocument;
class CQB_VemoObject;
class CQB_WString;
struct CQB_VemoCutOutputPrefs;
struct CQB_VemoSubPath;

class CQB_VemoCutObjectSorterEntry;

class CQB_VemoCutObjectSorterList {
public:
    using EntryList = std::vector<std::unique_ptr<CQB_VemoCutObjectSorterEntry>>;

    CQB_VemoCutObjectSorterList();
    ~CQB_VemoCutObjectSorterList();
    CQB_VemoCutObjectSorterList(const CQB_VemoCutObjectSorterList&) = delete;
    CQB_VemoCutObjectSorterList& operator=(const CQB_VemoCutObjectSorterList&) = delete;

    void Clear();
    // Appends the entry and makes this list its parent.
    CQB_VemoCutObjectSorterEntry* Append(std::unique_ptr<CQB_VemoCutObjectSorterEntry> entry);
    // Takes the entry out of the list; null when it is not here.
    std::unique_ptr<CQB_VemoCutObjectSorterEntry> Take(const CQB_VemoCutObjectSorterEntry* entry);
    // The union of the entries' bounds; false when the list is empty.
    bool UnionBounds(tarnix::geometry::Box* out) const;

    EntryList entries;
    std::vector<CQB_VemoCutObjectSorterEntry*> candidates;
    double scale = 1.0;
    std::int32_t direction = 0;
    double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
    double current_x = 0, current_y = 0;
    CQB_LogFile* log = nullptr;
    // The entry whose children these are; null for the sorter's own lists.
    CQB_VemoCutObjectSorterEntry* owner = nullptr;
};

class CQB_VemoCutObjectSorterEntry {
public:
    // Entry kinds, by the object's cut type.
    enum Kind : std::int32_t {
        kKindCut = 0,
        kKindDraw = 1,
        kKindScore = 2,
        kKindFlexCutSumma = 4,
        kKindFlexCutDav = 5,
        kKindCreasing = 6,
    };
    // Flags of GenerateCommands.
    static constexpr std::uint32_t kSkipChildren = 0x1;

    CQB_VemoCutObjectSorterEntry();
    virtual ~CQB_VemoCutObjectSorterEntry();
    CQB_VemoCutObjectSorterEntry(const CQB_VemoCutObjectSorterEntry&) = delete;
    CQB_VemoCutObjectSorterEntry& operator=(const CQB_VemoCutObjectSorterEntry&) = delete;

    virtual int IsCompound() const { return 0; }
    // This entry when the other's path lies inside this one's; both need a path.
    virtual CQB_VemoCutObjectSorterEntry* Contains(CQB_VemoCutObjectSorterEntry* other);
    // Adds the entry into this entry's tree; false (the entry stays the caller's) when it does
    // not lie inside.
    virtual bool Insert(std::unique_ptr<CQB_VemoCutObjectSorterEntry>& entry);
    // Children first unless kSkipChildren, then the kind's actions, tool data, preset and path.
    virtual bool GenerateCommands(CQB_VemoCutter* cutter, CQB_VemoCommandBuilderBase* builder,
                                  std::uint32_t flags);

    // The name of the object that owns the path; empty without one.
    void GetName(CQB_WString& out) const;
    // The first node of the path or, without one, of the first path among the descendants.
    bool GetStartPoint(double* x, double* y) const;

    CQB_VemoSubPath* path = nullptr;
    CQB_VemoCutObjectSorterList children;
    CQB_VemoCutObjectSorterList* parent_list = nullptr;
    CQB_VemoCutMaterialPreset* material_preset = nullptr;
    CQB_VemoCutterSettingsToolData* tool_data = nullptr;
    tarnix::geometry::Box bounds;
    std::int32_t kind = kKindCut;
    std::int32_t tool_head = 0;
    bool visited = false;
    std::int32_t order = 0;
    CQB_LogFile* log = nullptr;
    // The object the path belongs to (not owned).
    CQB_VemoObject* object = nullptr;
    // Written by the cut order window's playback: how far the entry is shown (0 to 4), and the
    // entry listed before it, where its travel move starts.
    std::int32_t show_state = 0;
    CQB_VemoCutObjectSorterEntry* previous = nullptr;

protected:
    // Sends the path with the builder's knife off for a draw entry.
    void send_own_path(CQB_VemoCutter* cutter, CQB_VemoCommandBuilderBase* builder);
};

// The paths of one compound object kept together.
class CQB_VemoCutObjectSorterEntryCompound : public CQB_VemoCutObjectSorterEntry {
public:
    int IsCompound() const override { return 1; }
    // Bounding boxes: the other's bounds lie within these, edges included.
    CQB_VemoCutObjectSorterEntry* Contains(CQB_VemoCutObjectSorterEntry* other) override;
    bool GenerateCommands(CQB_VemoCutter* cutter, CQB_VemoCommandBuilderBase* builder,
                          std::uint32_t flags) override;
    // Insert for compound entries, by bounding boxes.
    virtual bool InsertCompound(std::unique_ptr<CQB_VemoCutObjectSorterEntry>& entry);
};

class CQB_VemoCutObjectSorter {
public:
    // Sort flags.
    enum SortFlag : std::uint32_t {
        kInnerFirst = 0x1,
        kKeepCompound = 0x2,
        kDrawList = 0x20,
        kMinimizeRoller = 0x40,
        kFarthestFirst = 0x80,
    };
    // Sort codes: 0 to 3 nearest-neighbour sweeps, 4 and 5 stacking order up and down.
    enum SortCode : std::int32_t {
        kCodeTopRow = 0,
        kCodeCorner = 1,
        kCodeLeftColumn = 2,
        kCodeLastColumn = 3,
        kCodeBackToFront = 4,
        kCodeFrontToBack = 5,
    };

    CQB_VemoCutObjectSorter(CQB_VemoDocument* doc, CQB_VemoCutter* maker);
    ~CQB_VemoCutObjectSorter();
    CQB_VemoCutObjectSorter(const CQB_VemoCutObjectSorter&) = delete;
    CQB_VemoCutObjectSorter& operator=(const CQB_VemoCutObjectSorter&) = delete;

    // The code for the method and the cutter's origin corner (left as given for a corner
    // outside 0 to 3), and the flags added to `flags`.
    void ChooseSortOrder(const CQB_VemoCutOutputPrefs& settings, std::int32_t* code,
                         std::uint32_t* flags);
    // Clears the lists, makes the entries of every object and sorts every list.
    void BuildEntries(std::int32_t code, std::uint32_t flags);
    void RebuildEntries(std::int32_t code, std::uint32_t flags) { BuildEntries(code, flags); }
    // Takes the objects and the log, then builds the entries in the order the document's cut
    // output asks for (order 0 without a document).
    void sort_objects(const std::vector<CQB_VemoObject*>& list, CQB_LogFile* job_log);
    // Draw list (when it has entries), main list, flexcut list (when it has entries); true.
    bool GenerateCommands(CQB_VemoCutter* cutter, CQB_VemoCommandBuilderBase* builder);
    // Destroys the lists and their entries.
    void Delete();

    // Making and sorting the entries.
    void AddObject(CQB_VemoObject* object);
    void SortList(CQB_VemoCutObjectSorterList& list, int depth);

    std::vector<CQB_VemoObject*> objects;
    std::int32_t sort_code = 0;
    std::uint32_t sort_flags = 0;
    CQB_VemoCutObjectSorterList main_list;
    CQB_VemoCutObjectSorterList draw_list;
    CQB_VemoCutObjectSorterList flexcut_list;
    // Inches.
    double roller_band = 3.0;
    bool use_material_presets = false;
    CQB_VemoCutter* cutter = nullptr;
    CQB_VemoDocument* document = nullptr;
    CQB_LogFile* log = nullptr;

private:
    void add_plain(CQB_VemoCutObjectSorterList& list,
                   std::unique_ptr<CQB_VemoCutObjectSorterEntry> entry);
    void add_compound(CQB_VemoCutObjectSorterList& list,
                      std::unique_ptr<CQB_VemoCutObjectSorterEntry> entry);
    void order_by_number(CQB_VemoCutObjectSorterList& list, bool descending);
    void order_by_picking(CQB_VemoCutObjectSorterList& list);
    CQB_VemoCutMaterialPreset* model_preset_for(CQB_VemoObject* object) const;
};
