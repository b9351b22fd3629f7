// CQB_VemoObjectImporter: the base answers that it read nothing and can take no file.
#include "formats/foreign/object_importer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "core/text/c_format.h"
#include "document/fills/line_style.h"
#include "document/objects/derived_objects.h"
#include "geometry/kit/matrix.h"
#include "geometry/path/path_list.h"
#include "geometry/path/path_node.h"

namespace {

// Points along a sub-path: every anchor and seven more on each cubic.
void flatten(const CQB_VemoSubPath& s, std::vector<std::pair<double, double>>& out) {
    const auto& n = s.nodes;
    for (std::size_t i = 0; i < n.size(); ++i) {
        if (n[i]->IsControl()) {
            continue;
        }
        if (i >= 3 && n[i - 1]->IsControl() && n[i - 2]->IsControl()) {
            const auto& p0 = *n[i - 3];
            const auto& p1 = *n[i - 2];
            const auto& p2 = *n[i - 1];
            const auto& p3 = *n[i];
            for (int k = 1; k < 8; ++k) {
                const double t = k / 8.0, u = 1 - t;
                const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
                out.emplace_back(a * p0.x + b * p1.x + c * p2.x + d * p3.x,
                                 a * p0.y + b * p1.y + c * p2.y + d * p3.y);
            }
        }
        out.emplace_back(n[i]->x, n[i]->y);
    }
}

bool closed_outline(const CQB_VemoObject& o) {
    if (o.GetKind() == kKindImage || !o.children.empty() || o.path_list.subPaths.empty()) {
        return false;
    }
    for (const auto& s : o.path_list.subPaths) {
        if (!s->closed) {
            return false;
        }
    }
    return true;
}

// The matrix that takes the object's base coordinates to where it is drawn.
CQB_Matrix3x3 full_transform(const CQB_VemoObject& o) {
    CQB_Matrix3x3 m = o.transform;
    for (const CQB_VemoObject* up = o.parent; up != nullptr; up = up->parent) {
        m.Multiply(up->transform);
    }
    return m;
}

struct Candidate {
    CQB_VemoObject* object;
    double area;
    std::size_t own;  // sub-paths of its own, before anything was merged into it
    bool alive = true;
};

// Every point inside the area the candidate's own sub-paths fill (even-odd).
bool inside_filled(const Candidate& a, const std::vector<std::pair<double, double>>& points) {
    const auto& subs = a.object->path_list.subPaths;
    for (const auto& [x, y] : points) {
        bool in = false;
        for (std::size_t i = 0; i < a.own; ++i) {
            in = subs[i]->ContainsPoint(x, y) != in;
        }
        if (!in) {
            return false;
        }
    }
    return true;
}

bool box_contains(const CQB_VemoObject::Box& a, const CQB_VemoObject::Box& b) {
    return a.x1 <= b.x1 && a.y1 <= b.y1 && a.x2 >= b.x2 && a.y2 >= b.y2;
}

bool merge_into(CQB_VemoObject& from, CQB_VemoObject& into) {
    CQB_Matrix3x3 inverse = full_transform(into);
    if (!InvertAffineMatrix(&inverse)) {
        return false;
    }
    const auto& m = inverse.m;
    // The group's box does not change (the outline was inside); refreshing it for every added
    // sub-path would read all siblings each time.
    CQB_VemoObject* parent = into.parent;
    into.parent = nullptr;
    for (const auto& s : from.path_list.subPaths) {
        auto copy = s->Clone();
        for (auto& n : copy->nodes) {
            n->x0 = m[0] * n->x + m[3] * n->y + m[6];
            n->y0 = m[1] * n->x + m[4] * n->y + m[7];
        }
        into.path_list.AddSubPath(std::move(copy));
    }
    into.path_list.nestingStale = 1;
    into.path_list.UpdateBounds();
    into.UpdateBoundsFromPaths();
    into.parent = parent;
    return true;
}

}  // namespace

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectImporter::ImportFile(const CQB_FilePath&,
                                                                   std::uint32_t) {
    return nullptr;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectImporter::ImportPage(const CQB_FilePath&, int,
                                                                   std::uint32_t) {
    return nullptr;
}

bool CQB_VemoObjectImporter::ProbeFile(const CQB_FilePath&) {
    return false;
}

bool CQB_VemoObjectImporter::NestContainedObjects(CQB_VemoObject* group) {
    if (group == nullptr) {
        return false;
    }
    // Largest first, in one pass: an outline can only lie inside one of larger area, so each
    // candidate looks back at the larger ones still standing.
    std::vector<Candidate> candidates;
    for (const auto& child : group->children) {
        if (closed_outline(*child)) {
            const auto& b = child->GetBounds();
            candidates.push_back(
                {child.get(), (b.x2 - b.x1) * (b.y2 - b.y1), child->path_list.subPaths.size()});
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.area > b.area; });
    if (candidates.size() < 2) {
        return true;
    }
    // A grid over the candidates: each outline that may hold others is listed in the cells its
    // box covers (a box over many cells goes to one list every lookup reads), and an outline
    // inside it covers the cell of its own centre. Lookups then stay near constant.
    tarnix::geometry::Box all = candidates.front().object->GetBounds();
    for (const Candidate& c : candidates) {
        all.widen(c.object->GetBounds());
    }
    int g =
        std::clamp(static_cast<int>(std::sqrt(static_cast<double>(candidates.size()))), 1, 1024);
    double cw = all.x2 > all.x1 ? (all.x2 - all.x1) / g : 1.0;
    double ch = all.y2 > all.y1 ? (all.y2 - all.y1) / g : 1.0;
    // Boxes spread wider than a double spans: one cell for all.
    if (!std::isfinite(cw) || !std::isfinite(ch) || !(cw > 0) || !(ch > 0)) {
        g = 1;
        cw = ch = 1.0;
    }
    const auto cell = [&](double v, double origin, double size) {
        const double k = std::floor((v - origin) / size);
        return !(k >= 0) ? 0 : (k >= g ? g - 1 : static_cast<int>(k));
    };
    constexpr int kMaxCells = 64;
    std::vector<std::vector<std::uint32_t>> cells(static_cast<std::size_t>(g) * g);
    std::vector<std::uint32_t> big;

    std::vector<std::pair<double, double>> points;
    std::vector<CQB_VemoObject*> merged;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        Candidate& b = candidates[i];
        const auto& box = b.object->GetBounds();
        const int cx = cell((box.x1 + box.x2) / 2, all.x1, cw);
        const int cy = cell((box.y1 + box.y2) / 2, all.y1, ch);
        const auto& local = cells[static_cast<std::size_t>(cy) * g + cx];
        points.clear();
        // Both lists hold indices in ascending order: walk them together, largest area first.
        std::size_t p = 0, q = 0;
        while (p < big.size() || q < local.size()) {
            std::uint32_t j;
            if (q >= local.size() || (p < big.size() && big[p] < local[q])) {
                j = big[p++];
            } else {
                j = local[q++];
            }
            Candidate& a = candidates[j];
            if (!a.alive || !box_contains(a.object->GetBounds(), box)) {
                continue;
            }
            if (points.empty()) {
                for (const auto& s : b.object->path_list.subPaths) {
                    flatten(*s, points);
                }
            }
            if (!inside_filled(a, points)) {
                continue;
            }
            if (merge_into(*b.object, *a.object)) {
                b.alive = false;
                merged.push_back(b.object);
            }
            break;
        }
        if (!b.alive) {
            continue;
        }
        const int x1 = cell(box.x1, all.x1, cw), x2 = cell(box.x2, all.x1, cw);
        const int y1 = cell(box.y1, all.y1, ch), y2 = cell(box.y2, all.y1, ch);
        if ((x2 - x1 + 1) * (y2 - y1 + 1) > kMaxCells) {
            big.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        for (int y = y1; y <= y2; ++y) {
            for (int x = x1; x <= x2; ++x) {
                cells[static_cast<std::size_t>(y) * g + x].push_back(static_cast<std::uint32_t>(i));
            }
        }
    }
    // One sweep: taking the merged ones out one by one would search the children each time.
    std::sort(merged.begin(), merged.end());
    std::erase_if(group->children, [&merged](const std::unique_ptr<CQB_VemoObject>& child) {
        if (!std::binary_search(merged.begin(), merged.end(), child.get())) {
            return false;
        }
        child->parent = nullptr;  // gone with it: nothing of the group is read on the way out
        return true;
    });
    if (!merged.empty()) {
        group->UpdateBoundsFromChildren();
    }
    return true;
}

const CQB_FilePath& CQB_VemoObjectImporter::SetSourcePath(const CQB_FilePath& path) {
    source_path_ = path;
    return source_path_;
}

namespace tarnix::formats {

const CQB_VemoLineStyle* keep_run_style(std::vector<std::unique_ptr<CQB_VemoLineStyle>>& styles,
                                        const CQB_VemoLineStyle& style) {
    for (const auto& own : styles) {
        if (own->IsSameStyle(style)) {
            return own.get();
        }
    }
    styles.push_back(std::make_unique<CQB_VemoLineStyle>(style));
    return styles.back().get();
}

void register_line_styles(std::vector<std::unique_ptr<CQB_VemoLineStyle>>& styles,
                          std::vector<std::pair<CQB_VemoObject*, const CQB_VemoLineStyle*>>& dashes) {
    CQB_VemoLineStyleSet* set = GetFreeLineStyleSet();
    if (set == nullptr) {
        set = AddLineStyleSet();
    }
    for (auto& [shape, style] : dashes) {
        const CQB_VemoLineStyle* registered = set ? FindEqual(*set, *style) : nullptr;
        if (registered == nullptr && set != nullptr) {
            for (auto& owned : styles) {
                if (owned.get() == style) {
                    set->styles.push_back(std::move(owned));
                    registered = style;
                    break;
                }
            }
        }
        if (registered != style) {
            tarnix::document::SetDash(*shape, registered, true);
        }
    }
    dashes.clear();
    styles.clear();
}

void apply_import_dashes(std::vector<std::unique_ptr<CQB_VemoLineStyle>>& styles,
                         std::vector<std::pair<CQB_VemoObject*, const CQB_VemoLineStyle*>>& dashes,
                         bool later) {
    for (auto& [shape, style] : dashes) {
        tarnix::document::SetDash(*shape, style, true);
    }
    if (!later) {
        register_line_styles(styles, dashes);
    }
}

bool read_import_file(const CQB_FilePath& path, std::size_t max_bytes, std::string& bytes,
                      std::string& failure) {
    bytes.clear();
    if (path.IsEmpty()) {
        failure = "There is no file to import.";
        return false;
    }
    std::ifstream in(path.GetPathUtf8(), std::ios::binary);
    if (!in) {
        failure = "The file " + path.GetPathUtf8() + " could not be opened.";
        return false;
    }
    // Sized from the file where it can be, so a small file does not cost the cap's memory.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (!in || size < 0) {
        in.clear();
        in.seekg(0, std::ios::beg);
    } else if (static_cast<std::uint64_t>(size) > max_bytes) {
        failure = tarnix::core::format_c("The file is larger than %zu MiB.", max_bytes >> 20);
        return false;
    }
    bytes.assign(size >= 0 ? static_cast<std::size_t>(size) + 1 : max_bytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) {
        bytes.clear();
        failure = "The file " + path.GetPathUtf8() + " could not be read.";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > max_bytes) {
        bytes.clear();
        failure = tarnix::core::format_c("The file is larger than %zu MiB.", max_bytes >> 20);
        return false;
    }
    return true;
}

}  // namespace tarnix::formats
