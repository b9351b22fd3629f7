// The cut path sorter: entries per cut path or compound object, nesting of inner paths, the six
// orders and the builder calls of each entry.
#include "cutting/jobs/cut_path_sorter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/system/debug_log.h"
#include "core/text/wstring.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/catalogue/material_preset.h"
#include "cutting/catalogue/tool_data.h"
#include "cutting/commands/command_base.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"

namespace {

using Entry = CQB_VemoCutObjectSorterEntry;
using EntryList = CQB_VemoCutObjectSorterList;

// The first line of a top-row pick lies within this many internal units per unit of scale.
constexpr double kRowSpan = 96.0;
// A left-column pick keeps to a column this wide, internal units.
constexpr double kColumnSpan = 2.0;
// The mat window is widened by this much on every side, internal units.
constexpr double kWindowMargin = 50.0;

// The outline containment test lets a box reach this far past the outer one; a box test with a
// wider margin turns most pairs away before the outlines are flattened.
constexpr double kContainSlack = 21.0;

const tarnix::geometry::Box& outline_box(const Entry& entry) {
    return entry.path != nullptr ? entry.path->exactBox : entry.bounds;
}

bool may_contain(const Entry& outer, const Entry& inner) {
    const tarnix::geometry::Box& a = outline_box(outer);
    const tarnix::geometry::Box& b = outline_box(inner);
    return b.x1 >= a.x1 - kContainSlack && b.y1 >= a.y1 - kContainSlack &&
           b.x2 <= a.x2 + kContainSlack && b.y2 <= a.y2 + kContainSlack;
}

// Moves every other entry of `list` that `under` contains into its children (only compound
// entries with `compounds_only`); true when any moved.
bool adopt_contained(EntryList& list, Entry* under, bool compounds_only) {
    bool moved = false;
    for (std::size_t i = 0; i < list.entries.size();) {
        Entry* other = list.entries[i].get();
        if (other != under && (!compounds_only || other->IsCompound() != 0) &&
            may_contain(*under, *other) && under->Contains(other) != nullptr) {
            under->children.Append(list.Take(other));
            moved = true;
            continue;
        }
        ++i;
    }
    return moved;
}

// Descends from `top` while a child (a compound one with `compounds_only`) contains the entry,
// files it there and moves under it the siblings it contains.
void file_under(Entry& top, std::unique_ptr<Entry>& entry, bool compounds_only) {
    Entry* holder = &top;
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (const auto& child : holder->children.entries) {
            if ((!compounds_only || child->IsCompound() != 0) && may_contain(*child, *entry) &&
                child->Contains(entry.get()) != nullptr) {
                holder = child.get();
                deeper = true;
                break;
            }
        }
    }
    Entry* added = holder->children.Append(std::move(entry));
    if (adopt_contained(holder->children, added, compounds_only)) {
        holder->children.UnionBounds(&holder->bounds);
    }
}

// Deeper nesting than this is flattened: the entries below that depth become children of
// their ancestor at it, so that walking the tree recursively stays within the stack.
constexpr int kMaxNestingDepth = 64;

// Every descendant of `entry`, children before their parent, taken out of the tree.
void take_descendants(Entry& entry, std::vector<std::unique_ptr<Entry>>& out) {
    struct Frame {
        std::unique_ptr<Entry> owned;
        bool expanded;
    };
    std::vector<Frame> stack;
    for (auto it = entry.children.entries.rbegin(); it != entry.children.entries.rend(); ++it) {
        stack.push_back({std::move(*it), false});
    }
    entry.children.entries.clear();
    while (!stack.empty()) {
        if (stack.back().expanded) {
            out.push_back(std::move(stack.back().owned));
            stack.pop_back();
            continue;
        }
        stack.back().expanded = true;
        EntryList& below = stack.back().owned->children;
        std::vector<std::unique_ptr<Entry>> kids = std::move(below.entries);
        below.entries.clear();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            stack.push_back({std::move(*it), false});
        }
    }
}

void limit_depth(EntryList& top) {
    std::vector<std::pair<EntryList*, int>> lists{{&top, 0}};
    while (!lists.empty()) {
        auto [list, depth] = lists.back();
        lists.pop_back();
        for (const auto& entry : list->entries) {
            if (depth + 1 < kMaxNestingDepth) {
                lists.push_back({&entry->children, depth + 1});
                continue;
            }
            std::vector<std::unique_ptr<Entry>> flat;
            take_descendants(*entry, flat);
            for (auto& item : flat) {
                entry->children.Append(std::move(item));
            }
        }
    }
}

void mark_unvisited(EntryList& list) {
    for (auto& entry : list.entries) {
        entry->visited = false;
        mark_unvisited(entry->children);
    }
}

std::int32_t kind_of(const CQB_VemoObject& object) {
    std::uint32_t type = kCut;
    if (object.GetCutDrawType(&type) != 0) {
        return Entry::kKindCut;
    }
    switch (type) {
    case kDraw:
        return Entry::kKindDraw;
    case kScore:
        return Entry::kKindScore;
    case kFlexCut:
        return Entry::kKindFlexCutSumma;
    case kFlexCutGcc:
        return Entry::kKindFlexCutDav;
    case kCreasing:
        return Entry::kKindCreasing;
    default:
        return Entry::kKindCut;
    }
}


// A pickable entry's start point and its place in the list.
struct Start {
    double x, y;
    std::size_t index;
};

// The candidates of a nearest-neighbour pick bucketed in square cells, so that a pick looks at
// the cells around the current position instead of every candidate. The answer is the same as
// a scan in candidate order: the nearest start, the earlier one on a tie.
class NearestGrid {
public:
    void Build(const std::vector<Start>& starts, const std::vector<std::size_t>& ids) {
        built_ = ids.size();
        double x1 = std::numeric_limits<double>::max(), y1 = x1;
        double x2 = std::numeric_limits<double>::lowest(), y2 = x2;
        for (std::size_t id : ids) {
            x1 = std::min(x1, starts[id].x);
            y1 = std::min(y1, starts[id].y);
            x2 = std::max(x2, starts[id].x);
            y2 = std::max(y2, starts[id].y);
        }
        x0_ = x1;
        y0_ = y1;
        const double w = x2 - x1, h = y2 - y1;
        const double count = static_cast<double>(std::max<std::size_t>(ids.size(), 1));
        // About two starts a cell; one cell when the spread is not a finite size.
        cell_ = std::sqrt(2.0 * w * h / count);
        cell_ = std::max({cell_, 2.0 * std::max(w, h) / count, 1e-6});
        if (!std::isfinite(cell_) || !std::isfinite(x0_) || !std::isfinite(y0_)) {
            cell_ = std::numeric_limits<double>::infinity();
            nx_ = ny_ = 1;
        } else {
            nx_ = std::min<std::size_t>(static_cast<std::size_t>(w / cell_) + 1, kMaxSide);
            ny_ = std::min<std::size_t>(static_cast<std::size_t>(h / cell_) + 1, kMaxSide);
        }
        cells_.assign(nx_ * ny_, {});
        for (std::size_t id : ids) {
            cells_[cell_of(starts[id].x, starts[id].y)].push_back(id);
        }
    }

    // The candidates still held, rebucketed.
    void Rebuild(const std::vector<Start>& starts) {
        std::vector<std::size_t> ids;
        for (const auto& cell : cells_) {
            ids.insert(ids.end(), cell.begin(), cell.end());
        }
        Build(starts, ids);
    }

    void Remove(const std::vector<Start>& starts, std::size_t id) {
        auto& cell = cells_[cell_of(starts[id].x, starts[id].y)];
        auto found = std::find(cell.begin(), cell.end(), id);
        if (found != cell.end()) {
            *found = cell.back();
            cell.pop_back();
        }
    }

    // The nearest held start to (x, y), the lower id on a tie; `none` when the grid is empty.
    std::size_t Nearest(const std::vector<Start>& starts, double x, double y,
                        std::size_t none) const {
        const std::size_t cx = clamp_index(x, x0_, nx_), cy = clamp_index(y, y0_, ny_);
        std::size_t best = none;
        double best_d = 0;
        const std::size_t rings = std::max(nx_, ny_);
        for (std::size_t r = 0; r <= rings; ++r) {
            const auto lo_y = static_cast<std::ptrdiff_t>(cy) - static_cast<std::ptrdiff_t>(r);
            const auto hi_y = static_cast<std::ptrdiff_t>(cy + r);
            const auto lo_x = static_cast<std::ptrdiff_t>(cx) - static_cast<std::ptrdiff_t>(r);
            const auto hi_x = static_cast<std::ptrdiff_t>(cx + r);
            for (std::ptrdiff_t iy = lo_y; iy <= hi_y; ++iy) {
                if (iy < 0 || iy >= static_cast<std::ptrdiff_t>(ny_)) {
                    continue;
                }
                const bool edge_row = iy == lo_y || iy == hi_y;
                const std::ptrdiff_t step = edge_row || r == 0 ? 1 : hi_x - lo_x;
                for (std::ptrdiff_t ix = lo_x; ix <= hi_x; ix += step) {
                    if (ix < 0 || ix >= static_cast<std::ptrdiff_t>(nx_)) {
                        continue;
                    }
                    for (std::size_t id : cells_[static_cast<std::size_t>(iy) * nx_ +
                                                 static_cast<std::size_t>(ix)]) {
                        const double dx = starts[id].x - x, dy = starts[id].y - y;
                        const double d = dx * dx + dy * dy;
                        if (best == none || d < best_d || (d == best_d && id < best)) {
                            best = id;
                            best_d = d;
                        }
                    }
                }
            }
            // Starts in the rings further out lie at least r cells away.
            const double reach = static_cast<double>(r) * cell_;
            if (best != none && best_d < reach * reach) {
                break;
            }
        }
        return best;
    }

    std::size_t built() const { return built_; }

private:
    static constexpr std::size_t kMaxSide = 4096;

    std::size_t clamp_index(double v, double origin, std::size_t count) const {
        const double cell = (v - origin) / cell_;
        if (!(cell > 0)) {
            return 0;
        }
        return std::min(static_cast<std::size_t>(std::min(cell, 1e9)), count - 1);
    }
    std::size_t cell_of(double x, double y) const {
        return clamp_index(y, y0_, ny_) * nx_ + clamp_index(x, x0_, nx_);
    }

    double x0_ = 0, y0_ = 0, cell_ = 1;
    std::size_t nx_ = 1, ny_ = 1, built_ = 0;
    std::vector<std::vector<std::size_t>> cells_;
};

// The first pick of a top row (or, with `row` false, a left column): the first start, replaced
// by each later one that lies further along the list's direction within the row, or in an
// earlier row.
std::size_t row_pick(const EntryList& list, const std::vector<Start>& starts, bool row) {
    const double span = row ? kRowSpan * list.scale : kColumnSpan;
    const bool smaller = row ? list.direction == 1 : list.direction == 3;
    std::size_t first = 0;
    for (std::size_t s = 1; s < starts.size(); ++s) {
        const Start& a = starts[s];
        const Start& b = starts[first];
        const double along = row ? a.x : a.y, along_taken = row ? b.x : b.y;
        const double across = row ? a.y : a.x, across_taken = row ? b.y : b.x;
        const bool better = std::fabs(across - across_taken) <= span
                                ? (smaller ? along < along_taken : along > along_taken)
                                : across < across_taken;
        if (better) {
            first = s;
        }
    }
    return first;
}

// The corner pick: the start nearest to the window's corner among those at or above a
// threshold that falls one step at a time from the window's top until some start qualifies.
// The threshold is computed at once, so that a pick far off the mat takes no long walk.
std::size_t corner_pick(const EntryList& list, const std::vector<Start>& starts, bool bands) {
    const double corner_x = list.direction == 1 ? list.x_min : list.x_max;
    const double corner_y = list.y_max;
    const double threshold_step = bands ? kRowSpan * list.scale : 1.0;
    double highest = std::numeric_limits<double>::lowest();
    for (const Start& s : starts) {
        highest = std::max(highest, s.y);
    }
    double threshold = list.y_min - threshold_step;
    if (highest < threshold && threshold_step > 0) {
        threshold -= std::ceil((threshold - highest) / threshold_step) * threshold_step;
    }
    std::size_t first = 0;
    double best = 0;
    bool found = false;
    for (std::size_t s = 0; s < starts.size(); ++s) {
        if (!(starts[s].y >= threshold)) {
            continue;
        }
        const double dx = starts[s].x - corner_x, dy = starts[s].y - corner_y;
        const double d = dx * dx + dy * dy;
        if (!found || d < best) {
            best = d;
            first = s;
            found = true;
        }
    }
    return first;
}

// How far the growing side of the window must move to reach the nearest start that growth
// can bring in; NaN when there is none.
double reach_beyond(const EntryList& list, const std::vector<Start>& starts,
                    const std::vector<bool>& taken, std::int32_t code) {
    double reach = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t s = 0; s < starts.size(); ++s) {
        if (taken[s]) {
            continue;
        }
        const Start& p = starts[s];
        const bool in_x = p.x >= list.x_min && p.x <= list.x_max;
        const bool in_y = p.y >= list.y_min && p.y <= list.y_max;
        double gap = -1;
        switch (code) {
        case CQB_VemoCutObjectSorter::kCodeTopRow:
            gap = in_x && p.y > list.y_max ? p.y - list.y_max : -1;
            break;
        case CQB_VemoCutObjectSorter::kCodeCorner:
            gap = in_x && p.y < list.y_min ? list.y_min - p.y : -1;
            break;
        case CQB_VemoCutObjectSorter::kCodeLeftColumn:
            gap = in_y && p.x > list.x_max ? p.x - list.x_max : -1;
            break;
        default:
            gap = in_y && p.x < list.x_min ? list.x_min - p.x : -1;
            break;
        }
        if (gap > 0 && (std::isnan(reach) || gap < reach)) {
            reach = gap;
        }
    }
    return reach;
}

// The children's commands first, each logging where its parent does, unless the caller sends
// them itself (kSkipChildren).
void generate_children(Entry& entry, CQB_VemoCutter* cutter, CQB_VemoCommandBuilderBase* builder,
                       std::uint32_t flags) {
    if ((flags & Entry::kSkipChildren) != 0) {
        return;
    }
    for (const auto& child : entry.children.entries) {
        child->log = entry.log;
        child->GenerateCommands(cutter, builder, 0);
    }
}

}  // namespace

// Lists.

CQB_VemoCutObjectSorterList::CQB_VemoCutObjectSorterList() = default;

CQB_VemoCutObjectSorterList::~CQB_VemoCutObjectSorterList() {
    Clear();
}

void CQB_VemoCutObjectSorterList::Clear() {
    candidates.clear();
    entries.clear();
}

CQB_VemoCutObjectSorterEntry* CQB_VemoCutObjectSorterList::Append(
    std::unique_ptr<CQB_VemoCutObjectSorterEntry> entry) {
    if (entry == nullptr) {
        return nullptr;
    }
    entry->parent_list = this;
    entries.push_back(std::move(entry));
    return entries.back().get();
}

std::unique_ptr<CQB_VemoCutObjectSorterEntry> CQB_VemoCutObjectSorterList::Take(
    const CQB_VemoCutObjectSorterEntry* entry) {
    auto found = std::find_if(entries.begin(), entries.end(),
                              [entry](const auto& e) { return e.get() == entry; });
    if (found == entries.end()) {
        return nullptr;
    }
    std::unique_ptr<CQB_VemoCutObjectSorterEntry> taken = std::move(*found);
    entries.erase(found);
    std::erase(candidates, taken.get());
    taken->parent_list = nullptr;
    return taken;
}

bool CQB_VemoCutObjectSorterList::UnionBounds(tarnix::geometry::Box* out) const {
    if (entries.empty()) {
        return false;
    }
    tarnix::geometry::Box box = entries.front()->bounds;
    for (const auto& entry : entries) {
        box.widen(entry->bounds);
    }
    *out = box;
    return true;
}

// Entries.

CQB_VemoCutObjectSorterEntry::CQB_VemoCutObjectSorterEntry() {
    children.owner = this;
}

CQB_VemoCutObjectSorterEntry::~CQB_VemoCutObjectSorterEntry() = default;

CQB_VemoCutObjectSorterEntry* CQB_VemoCutObjectSorterEntry::Contains(
    CQB_VemoCutObjectSorterEntry* other) {
    if (other == nullptr || path == nullptr || other->path == nullptr) {
        return nullptr;
    }
    return path->ContainsSubPath(other->path) ? this : nullptr;
}

// Descends while a child contains the entry (a loop, as nesting may run deep), then files it
// there and moves under it the siblings it contains.
bool CQB_VemoCutObjectSorterEntry::Insert(std::unique_ptr<CQB_VemoCutObjectSorterEntry>& entry) {
    if (entry == nullptr || Contains(entry.get()) == nullptr) {
        return false;
    }
    file_under(*this, entry, false);
    return true;
}

void CQB_VemoCutObjectSorterEntry::send_own_path(CQB_VemoCutter* cutter,
                                                 CQB_VemoCommandBuilderBase* builder) {
    if (path == nullptr) {
        return;
    }
    const bool knife = builder->GetKnife();
    if (kind == kKindDraw) {
        builder->SetKnife(false);
    }
    path->SendToPlugin(cutter, builder);
    builder->SetKnife(knife);
}

bool CQB_VemoCutObjectSorterEntry::GenerateCommands(CQB_VemoCutter* cutter,
                                                    CQB_VemoCommandBuilderBase* builder,
                                                    std::uint32_t flags) {
    if (builder == nullptr) {
        return true;
    }
    generate_children(*this, cutter, builder, flags);
    builder->SetLogFile(log);
    LogMessage(log, "GetUSBCommands %d", kind);
    switch (kind) {
    case kKindDraw:
        builder->ActionDraw();
        break;
    case kKindFlexCutSumma:
        builder->ActionFlexCutSumma();
        break;
    case kKindFlexCutDav:
        builder->ActionFlexCutDav();
        break;
    case kKindScore:
    case kKindCreasing:
        break;
    default:
        builder->ActionCut();
        break;
    }
    builder->SetToolData(tool_data);
    builder->SetMaterialPreset(material_preset);
    if (kind == kKindScore) {
        builder->ActionScore();
    } else if (kind == kKindCreasing) {
        builder->ActionCreasing();
    }
    send_own_path(cutter, builder);
    return true;
}

void CQB_VemoCutObjectSorterEntry::GetName(CQB_WString& out) const {
    if (object != nullptr) {
        out.Assign(object->name);
    } else {
        out.Set(L"");
    }
}

bool CQB_VemoCutObjectSorterEntry::GetStartPoint(double* x, double* y) const {
    if (path != nullptr) {
        if (const CQB_VemoPathNode* first = path->FirstNode()) {
            *x = first->x;
            *y = first->y;
            return true;
        }
        return false;
    }
    for (const auto& child : children.entries) {
        if (child->GetStartPoint(x, y)) {
            return true;
        }
    }
    return false;
}

CQB_VemoCutObjectSorterEntry* CQB_VemoCutObjectSorterEntryCompound::Contains(
    CQB_VemoCutObjectSorterEntry* other) {
    return other != nullptr && other->bounds.within(bounds) ? this : nullptr;
}

bool CQB_VemoCutObjectSorterEntryCompound::InsertCompound(
    std::unique_ptr<CQB_VemoCutObjectSorterEntry>& entry) {
    if (entry == nullptr || Contains(entry.get()) == nullptr) {
        return false;
    }
    file_under(*this, entry, true);
    return true;
}

bool CQB_VemoCutObjectSorterEntryCompound::GenerateCommands(CQB_VemoCutter* cutter,
                                                            CQB_VemoCommandBuilderBase* builder,
                                                            std::uint32_t flags) {
    if (builder == nullptr) {
        return true;
    }
    generate_children(*this, cutter, builder, flags);
    send_own_path(cutter, builder);
    return true;
}

// The sorter.

CQB_VemoCutObjectSorter::CQB_VemoCutObjectSorter(CQB_VemoDocument* doc, CQB_VemoCutter* maker)
    : cutter(maker), document(doc) {}

CQB_VemoCutObjectSorter::~CQB_VemoCutObjectSorter() {
    Delete();
}

void CQB_VemoCutObjectSorter::Delete() {
    main_list.Clear();
    draw_list.Clear();
    flexcut_list.Clear();
}

void CQB_VemoCutObjectSorter::sort_objects(const std::vector<CQB_VemoObject*>& list,
                                           CQB_LogFile* job_log) {
    log = job_log;
    objects = list;
    std::int32_t code = 0;
    std::uint32_t flags = 0;
    if (document != nullptr) {
        ChooseSortOrder(document->cut_output, &code, &flags);
    }
    BuildEntries(code, flags);
}

void CQB_VemoCutObjectSorter::ChooseSortOrder(const CQB_VemoCutOutputPrefs& settings,
                                              std::int32_t* code, std::uint32_t* flags) {
    const std::int32_t corner = cutter != nullptr ? cutter->GetOriginCorner() : -1;
    // Orientation 1 is the one whose mat is taken with its sides exchanged.
    const bool landscape = document != nullptr && document->orientation == 1;
    if (corner >= 0 && corner <= 3) {
        const bool near_corner = corner <= 1;
        switch (settings.order) {
        case 0:
            *code = landscape ? (near_corner ? kCodeTopRow : kCodeCorner)
                              : (near_corner ? kCodeLeftColumn : kCodeLastColumn);
            break;
        case 1:
            *code = landscape ? (near_corner ? kCodeCorner : kCodeTopRow)
                              : (near_corner ? kCodeLastColumn : kCodeLeftColumn);
            break;
        case 2:
            *code = kCodeBackToFront;
            break;
        case 3:
            *code = kCodeFrontToBack;
            break;
        default:
            break;
        }
    }
    if (settings.order == 1) {
        *flags |= kFarthestFirst;
    }
    CQB_VemoCutterSettings* model = cutter != nullptr ? cutter->GetModelSettings() : nullptr;
    if (model != nullptr && model->GetToolCount() > 1) {
        *flags |= kDrawList;
    }
    if (settings.switches[1] != 0) {
        *flags |= kInnerFirst;
    }
    if (settings.switches[0] != 0) {
        *flags |= kKeepCompound;
    }
    if (settings.switches[2] != 0) {
        *flags |= kMinimizeRoller;
    }
    if (settings.min_roll_inch >= 0) {
        roller_band = settings.min_roll_inch;
    }
}

CQB_VemoCutMaterialPreset* CQB_VemoCutObjectSorter::model_preset_for(
    CQB_VemoObject* object) const {
    auto* own = dynamic_cast<CQB_VemoCutMaterialPreset*>(object->GetMaterialPreset());
    if (own == nullptr || cutter == nullptr) {
        return nullptr;
    }
    const std::int32_t index = cutter->MatchMaterialPresetIndex(own);
    return index >= 0 ? cutter->GetMaterialPresetAt(index) : nullptr;
}

void CQB_VemoCutObjectSorter::AddObject(CQB_VemoObject* object) {
    if (object == nullptr) {
        return;
    }
    if (!object->children.empty()) {
        for (const auto& child : object->children) {
            AddObject(child.get());
        }
        return;
    }
    const std::int32_t kind = kind_of(*object);
    CQB_VemoCutObjectSorterList* list = &main_list;
    if (kind == Entry::kKindDraw && (sort_flags & kDrawList) != 0) {
        list = &draw_list;
    } else if (kind == Entry::kKindFlexCutSumma || kind == Entry::kKindFlexCutDav) {
        list = &flexcut_list;
    }
    CQB_VemoPathListReference paths;
    object->CollectCutPaths(paths);
    if (paths.subPaths.empty()) {
        return;
    }
    auto* tool = dynamic_cast<CQB_VemoCutterSettingsToolData*>(object->GetToolData());
    CQB_VemoCutMaterialPreset* preset = model_preset_for(object);
    std::uint32_t head = 0;
    object->GetTool(&head);
    auto fill = [&](Entry& entry) {
        entry.kind = kind;
        entry.tool_data = tool;
        entry.order = object->order;
        entry.tool_head = static_cast<std::int32_t>(head);
        entry.object = object;
        entry.log = log;
    };
    auto plain_for = [&](CQB_VemoSubPath* sub_path, bool with_preset) {
        auto entry = std::make_unique<Entry>();
        fill(*entry);
        entry->path = sub_path;
        entry->bounds = sub_path->exactBox;
        entry->material_preset = with_preset ? preset : nullptr;
        return entry;
    };
    if ((sort_flags & kKeepCompound) == 0) {
        for (const auto& sub_path : paths.subPaths) {
            add_plain(*list, plain_for(sub_path.get(), use_material_presets));
        }
        return;
    }
    auto compound = std::make_unique<CQB_VemoCutObjectSorterEntryCompound>();
    fill(*compound);
    compound->material_preset = preset;
    for (const auto& sub_path : paths.subPaths) {
        add_plain(compound->children, plain_for(sub_path.get(), true));
    }
    add_compound(*list, std::move(compound));
}

void CQB_VemoCutObjectSorter::add_plain(CQB_VemoCutObjectSorterList& list,
                                        std::unique_ptr<CQB_VemoCutObjectSorterEntry> entry) {
    const bool nest = (sort_flags & kInnerFirst) != 0;
    if (nest) {
        for (const auto& other : list.entries) {
            if (may_contain(*other, *entry) && other->Insert(entry)) {
                return;
            }
        }
    }
    if (list.owner != nullptr) {
        if (list.entries.empty()) {
            list.owner->bounds = entry->bounds;
        } else {
            list.owner->bounds.widen(entry->bounds);
        }
    }
    Entry* added = list.Append(std::move(entry));
    if (nest && adopt_contained(list, added, false) && list.owner != nullptr) {
        list.owner->children.UnionBounds(&list.owner->bounds);
    }
}

// Compounds nest by their boxes only with inner paths first, as plain paths do.
void CQB_VemoCutObjectSorter::add_compound(CQB_VemoCutObjectSorterList& list,
                                           std::unique_ptr<CQB_VemoCutObjectSorterEntry> entry) {
    const bool nest = (sort_flags & kInnerFirst) != 0;
    if (nest) {
        for (const auto& other : list.entries) {
            if (other->IsCompound() != 0 && may_contain(*other, *entry) &&
                static_cast<CQB_VemoCutObjectSorterEntryCompound*>(other.get())
                    ->InsertCompound(entry)) {
                return;
            }
        }
    }
    Entry* added = list.Append(std::move(entry));
    if (nest && adopt_contained(list, added, true) && list.owner != nullptr) {
        list.owner->children.UnionBounds(&list.owner->bounds);
    }
}

void CQB_VemoCutObjectSorter::BuildEntries(std::int32_t code, std::uint32_t flags) {
    Delete();
    sort_code = code;
    sort_flags = flags;
    for (CQB_VemoObject* object : objects) {
        AddObject(object);
    }
    for (CQB_VemoCutObjectSorterList* list : {&main_list, &draw_list, &flexcut_list}) {
        limit_depth(*list);
        list->log = log;
        SortList(*list, 0);
    }
}

void CQB_VemoCutObjectSorter::SortList(CQB_VemoCutObjectSorterList& list, int depth) {
    if (list.entries.empty()) {
        return;
    }
    if (depth == 0) {
        mark_unvisited(list);
    }
    if ((sort_flags & kInnerFirst) != 0) {
        for (const auto& entry : list.entries) {
            SortList(entry->children, depth + 1);
        }
    }
    list.scale = (sort_flags & kMinimizeRoller) != 0 ? roller_band : 1.0;
    if (sort_code == kCodeBackToFront || sort_code == kCodeFrontToBack) {
        order_by_number(list, sort_code == kCodeFrontToBack);
    } else if (sort_code >= kCodeTopRow && sort_code <= kCodeLastColumn) {
        order_by_picking(list);
    }
    if ((sort_flags & kKeepCompound) != 0) {
        std::stable_partition(list.entries.begin(), list.entries.end(),
                              [](const auto& entry) { return entry->IsCompound() != 0; });
    }
}

// Stable, so that equal order numbers keep the order they were added in on every run.
void CQB_VemoCutObjectSorter::order_by_number(CQB_VemoCutObjectSorterList& list,
                                              bool descending) {
    std::stable_sort(list.entries.begin(), list.entries.end(),
                     [descending](const auto& a, const auto& b) {
                         return descending ? a->order > b->order : a->order < b->order;
                     });
    // With inner paths first the children were sorted already; sorting each subtree again at
    // every level would take time doubling with the nesting depth.
    if ((sort_flags & kInnerFirst) == 0) {
        for (const auto& entry : list.entries) {
            SortList(entry->children, 0);
        }
    }
}

// Nearest neighbour from a first pick, inside a window that grows band by band with roller
// bands. Once the window cannot grow to reach what is left, the rest follows by plain nearest
// neighbour; entries without a start point are dropped.
void CQB_VemoCutObjectSorter::order_by_picking(CQB_VemoCutObjectSorterList& list) {
    const std::int32_t code = sort_code;
    const bool bands = (sort_flags & kMinimizeRoller) != 0;
    const bool farthest = (sort_flags & kFarthestFirst) != 0;
    const std::int32_t corner = cutter != nullptr ? cutter->GetOriginCorner() : 0;
    const bool left_corner = corner == 0 || corner == 2;
    const bool landscape = document != nullptr && document->orientation == 1;

    double width = (document != nullptr ? document->mat_width : 12000) / 1000.0 * 96.0;
    double height = (document != nullptr ? document->mat_height : 12000) / 1000.0 * 96.0;
    if (landscape) {
        std::swap(width, height);
    }
    list.x_min = -kWindowMargin;
    list.y_min = -kWindowMargin;
    list.x_max = width + kWindowMargin;
    list.y_max = height + kWindowMargin;
    const double step = bands ? 96.0 * roller_band : 0.0;

    enum Pick { kTopRow, kLeftColumn, kCorner };
    Pick first_pick = kTopRow;
    switch (code) {
    case kCodeTopRow:
    case kCodeCorner:
        list.direction = left_corner ? (farthest ? 0 : 1) : (farthest ? 1 : 0);
        first_pick = code == kCodeTopRow ? kTopRow : kCorner;
        break;
    case kCodeLeftColumn:
        list.direction = left_corner ? (farthest ? 2 : 3) : (farthest ? 3 : 2);
        first_pick = kLeftColumn;
        break;
    default:
        if (landscape) {
            list.direction = left_corner ? (farthest ? 2 : 3) : (farthest ? 3 : 2);
            first_pick = kLeftColumn;
        } else {
            list.direction = left_corner ? (farthest ? 1 : 0) : (farthest ? 0 : 1);
            first_pick = kCorner;
        }
        break;
    }
    if (bands) {
        switch (code) {
        case kCodeTopRow:
            list.y_max = step;
            break;
        case kCodeCorner:
            list.y_min = list.y_max - step;
            break;
        case kCodeLeftColumn:
            list.x_max = step;
            break;
        default:
            list.x_min = list.x_max - step;
            break;
        }
    }

    // Start points of the entries that can be picked, in list order.
    std::vector<Start> starts;
    starts.reserve(list.entries.size());
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        Entry& entry = *list.entries[i];
        double x = 0, y = 0;
        if (!entry.visited && entry.GetStartPoint(&x, &y)) {
            starts.push_back({x, y, i});
        } else {
            entry.visited = true;
        }
    }
    std::vector<std::unique_ptr<Entry>> old = std::move(list.entries);
    list.entries.clear();
    list.candidates.clear();
    if (starts.empty()) {
        return;
    }
    std::vector<bool> taken(starts.size(), false);
    auto take = [&](std::size_t s) {
        taken[s] = true;
        std::unique_ptr<Entry>& owned = old[starts[s].index];
        owned->visited = true;
        list.current_x = starts[s].x;
        list.current_y = starts[s].y;
        list.entries.push_back(std::move(owned));
    };

    const std::size_t first =
        first_pick == kCorner ? corner_pick(list, starts, bands) : row_pick(list, starts,
                                                                            first_pick == kTopRow);
    take(first);

    // The chain.
    std::vector<std::size_t> candidates;
    NearestGrid grid;
    std::size_t live = 0;
    std::size_t left = starts.size() - 1;
    bool everywhere = false;
    auto inside = [&list](const Start& s) {
        return s.x >= list.x_min && s.x <= list.x_max && s.y >= list.y_min && s.y <= list.y_max;
    };
    while (left > 0) {
        if (live == 0) {
            candidates.clear();
            for (std::size_t s = 0; s < starts.size(); ++s) {
                if (!taken[s] && (everywhere || inside(starts[s]))) {
                    candidates.push_back(s);
                }
            }
            live = candidates.size();
            grid.Build(starts, candidates);
        }
        if (live == 0) {
            // Grow the window straight to the nearest start it can still reach.
            const double reach = step > 0 ? reach_beyond(list, starts, taken, code)
                                          : std::numeric_limits<double>::quiet_NaN();
            if (std::isnan(reach)) {
                everywhere = true;
                continue;
            }
            const double grow = std::max(1.0, std::ceil(reach / step)) * step;
            switch (code) {
            case kCodeTopRow:
                list.y_max += grow;
                break;
            case kCodeCorner:
                list.y_min -= grow;
                break;
            case kCodeLeftColumn:
                list.x_max += grow;
                break;
            default:
                list.x_min -= grow;
                break;
            }
            continue;
        }
        const std::size_t nearest =
            grid.Nearest(starts, list.current_x, list.current_y, starts.size());
        if (nearest == starts.size()) {
            live = 0;
            continue;
        }
        grid.Remove(starts, nearest);
        take(nearest);
        --live;
        --left;
        if (live > 64 && live * 4 < grid.built()) {
            grid.Rebuild(starts);
        }
    }
}

bool CQB_VemoCutObjectSorter::GenerateCommands(CQB_VemoCutter* maker,
                                               CQB_VemoCommandBuilderBase* builder) {
    for (CQB_VemoCutObjectSorterList* list : {&draw_list, &main_list, &flexcut_list}) {
        for (const auto& entry : list->entries) {
            entry->log = log;
            entry->GenerateCommands(maker, builder, 0);
        }
    }
    return true;
}
