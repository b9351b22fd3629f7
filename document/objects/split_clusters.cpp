// Shape splitting walks each sub-path once; clustering merges overlapping boxes to a fixed point.
#include "document/objects/split_clusters.h"

#include <numeric>

#include "document/objects/object.h"
#include "document/objects/object_render.h"
#include "document/objects/shape_object.h"
#include "geometry/path/sub_path.h"

namespace tarnix::document {

namespace {

using Nodes = std::vector<const CQB_VemoPathNode*>;

bool node_selected(const CQB_VemoPathNode& node) {
    return node.flags[kNodeSelectedFlag] != 0;
}

void name_part(CQB_VemoObject& part, const CQB_VemoObject& object, const wchar_t* suffix) {
    part.name = object.name;
    part.name.Append(suffix);
}

void line_to(CQB_VemoPathList& list, const CQB_VemoPathNode& node) {
    list.LineTo(node.x, node.y);
}

void cubic_to(CQB_VemoPathList& list, const CQB_VemoPathNode& c1, const CQB_VemoPathNode& c2,
              const CQB_VemoPathNode& end) {
    if (list.openSubPath != nullptr) {
        list.openSubPath->CurveTo(c1.x, c1.y, c2.x, c2.y, end.x, end.y);
    }
}

// Walk state of one sub-path in SplitShape.
enum class Stage { kBeforeFirst, kBetween, kAfterSecond };

}  // namespace

bool HasSplitPoints(CQB_VemoObject& object) {
    const CQB_VemoPathList* paths = object.GetEffectivePathList(kEffectiveAll);
    if (paths == nullptr) {
        return false;
    }
    for (const auto& sub_path : paths->subPaths) {
        int selected = 0;
        for (const auto& node : sub_path->nodes) {
            if (!node->IsControl() && node_selected(*node)) {
                ++selected;
            }
        }
        if (selected >= 2) {
            return true;
        }
    }
    return false;
}

void AppendNodesAsSubPath(const Nodes& nodes, CQB_VemoObject& target) {
    std::size_t i = 0;
    while (i < nodes.size() && nodes[i]->IsControl()) {
        ++i;
    }
    if (nodes.size() - i < 2) {
        return;
    }
    CQB_VemoPathList& list = target.path_list;
    list.MoveTo(nodes[i]->x, nodes[i]->y, 0);
    for (++i; i < nodes.size();) {
        if (!nodes[i]->IsControl()) {
            line_to(list, *nodes[i]);
            ++i;
            continue;
        }
        if (i + 2 >= nodes.size()) {
            break;
        }
        cubic_to(list, *nodes[i], *nodes[i + 1], *nodes[i + 2]);
        i += 3;
    }
}

void SplitIntoSegments(CQB_VemoSplitResult& result, CQB_VemoObject& object) {
    const CQB_VemoPathList* paths = object.GetEffectivePathList(kEffectiveAll);
    if (paths == nullptr) {
        return;
    }
    int counter = 1;
    for (const auto& sub_path : paths->subPaths) {
        const auto& nodes = sub_path->nodes;
        if (nodes.size() < 2) {
            continue;
        }
        std::size_t e = 0;
        while (e + 1 < nodes.size()) {
            auto piece = std::make_unique<CQB_VemoObjectShape>();
            CQB_VemoPathList& list = piece->path_list;
            list.MoveTo(nodes[e]->x, nodes[e]->y, 0);
            if (!nodes[e + 1]->IsControl()) {
                line_to(list, *nodes[e + 1]);
                e += 1;
            } else {
                if (e + 3 >= nodes.size()) {
                    break;
                }
                cubic_to(list, *nodes[e + 1], *nodes[e + 2], *nodes[e + 3]);
                e += 3;
            }
            list.FinishOpenSubPath(0);
            object.CopyStyleTo(piece.get());
            CQB_WString suffix;
            suffix.Format(L" (Split %d)", counter++);
            piece->name = object.name;
            piece->name.AppendString(suffix);
            piece->UpdateBoundsFromPaths();
            result.pieces.push_back(std::move(piece));
        }
    }
}

int SplitShape(CQB_VemoSplitResult& result, CQB_VemoObject& object, std::uint32_t flags) {
    (void)flags;
    if (!HasSplitPoints(object)) {
        SplitIntoSegments(result, object);
        return kSplitDone;
    }
    const CQB_VemoPathList* paths = object.GetEffectivePathList(kEffectiveAll);
    auto a = std::make_unique<CQB_VemoObjectShape>();
    auto b = std::make_unique<CQB_VemoObjectShape>();
    auto c = std::make_unique<CQB_VemoObjectShape>();
    for (const auto& sub_path : paths->subPaths) {
        const auto& nodes = sub_path->nodes;
        if (nodes.size() < 2) {
            continue;
        }
        Nodes pending;
        Stage stage = Stage::kBeforeFirst;
        for (std::size_t j = 0; j < nodes.size(); ++j) {
            const CQB_VemoPathNode& n = *nodes[j];
            switch (stage) {
                case Stage::kBeforeFirst:
                    pending.push_back(&n);
                    if (!n.IsControl() && node_selected(n)) {
                        stage = Stage::kBetween;
                        b->path_list.MoveTo(n.x, n.y, 0);
                        AppendNodesAsSubPath(pending, *a);
                        pending.clear();
                    }
                    break;
                case Stage::kBetween: {
                    const CQB_VemoPathNode* end = &n;
                    if (!n.IsControl()) {
                        line_to(b->path_list, n);
                    } else {
                        if (j + 2 >= nodes.size()) {
                            return kSplitIncompleteCubic;
                        }
                        cubic_to(b->path_list, n, *nodes[j + 1], *nodes[j + 2]);
                        end = nodes[j + 2].get();
                        j += 2;
                    }
                    if (node_selected(*end)) {
                        stage = Stage::kAfterSecond;
                        pending.push_back(end);
                    }
                    break;
                }
                case Stage::kAfterSecond: {
                    const CQB_VemoPathNode* prev = nodes[j - 1].get();
                    Nodes segment{&n};
                    if (n.IsControl()) {
                        if (j + 2 >= nodes.size()) {
                            return kSplitIncompleteCubic;
                        }
                        segment = {&n, nodes[j + 1].get(), nodes[j + 2].get()};
                        j += 2;
                    }
                    const CQB_VemoPathNode* end = segment.back();
                    if (node_selected(*end)) {
                        if (end->x == prev->x && end->y == prev->y && node_selected(*prev)) {
                            break;
                        }
                        return kSplitTooManySelected;
                    }
                    pending.insert(pending.end(), segment.begin(), segment.end());
                    break;
                }
            }
        }
        if (stage == Stage::kBeforeFirst) {
            if (pending.size() > 1) {
                AppendNodesAsSubPath(pending, *c);
                c->path_list.FinishOpenSubPath(sub_path->closed ? CQB_VemoPathList::kFinishClose
                                                                : 0);
            }
        } else if (pending.size() > 1) {
            AppendNodesAsSubPath(pending, *a);
        }
    }
    if (!result.pieces.empty()) {
        result.part_outer.reset();
        result.part_between.reset();
        result.part_rest.reset();
        return kSplitDone;
    }
    for (CQB_VemoObject* part :
         {static_cast<CQB_VemoObject*>(a.get()), static_cast<CQB_VemoObject*>(b.get()),
          static_cast<CQB_VemoObject*>(c.get())}) {
        part->path_list.FinishOpenSubPath(0);
        part->UpdateBoundsFromPaths();
    }
    if (a->CountAnchors() < 2 || b->CountAnchors() < 2) {
        return kSplitPartTooShort;
    }
    object.CopyStyleTo(a.get());
    object.CopyStyleTo(b.get());
    name_part(*a, object, L" (Split 1)");
    name_part(*b, object, L" (Split 2)");
    if (c->CountAnchors() < 2) {
        c.reset();
    } else {
        object.CopyStyleTo(c.get());
        name_part(*c, object, L" (Split 0)");
    }
    result.part_outer = std::move(a);
    result.part_between = std::move(b);
    result.part_rest = std::move(c);
    return kSplitDone;
}

void AddToCluster(CQB_VemoOverlapCluster& cluster, CQB_VemoObject* object) {
    const geometry::Box& box = object->GetBounds();
    if (cluster.objects.empty()) {
        cluster.bounds = box;
    } else {
        cluster.bounds.widen(box);
    }
    cluster.objects.push_back(object);
}

void MergeCluster(CQB_VemoOverlapCluster& into, CQB_VemoOverlapCluster& from) {
    for (CQB_VemoObject* object : from.objects) {
        AddToCluster(into, object);
    }
    from.objects.clear();
}

void AddCluster(CQB_VemoOverlapClusterList& clusters,
                std::unique_ptr<CQB_VemoOverlapCluster> cluster) {
    for (auto& existing : clusters) {
        if (existing->bounds.meets(cluster->bounds)) {
            MergeCluster(*existing, *cluster);
            return;
        }
    }
    clusters.push_back(std::move(cluster));
}

// Union-find over the clusters: a merge can make a cluster reach others it did not overlap
// before, so merging repeats until no two clusters overlap.
void MergeOverlappingClusters(CQB_VemoOverlapClusterList& clusters) {
    bool merged = true;
    while (merged && clusters.size() >= 2) {
        merged = false;
        std::vector<std::size_t> root(clusters.size());
        std::iota(root.begin(), root.end(), std::size_t{0});
        auto find = [&root](std::size_t i) {
            while (root[i] != i) {
                root[i] = root[root[i]];
                i = root[i];
            }
            return i;
        };
        for (std::size_t i = 0; i < clusters.size(); ++i) {
            for (std::size_t j = i + 1; j < clusters.size(); ++j) {
                if (clusters[i]->bounds.meets(clusters[j]->bounds)) {
                    std::size_t ri = find(i), rj = find(j);
                    if (ri != rj) {
                        root[std::max(ri, rj)] = std::min(ri, rj);
                    }
                }
            }
        }
        CQB_VemoOverlapClusterList kept;
        std::vector<CQB_VemoOverlapCluster*> target(clusters.size(), nullptr);
        for (std::size_t i = 0; i < clusters.size(); ++i) {
            std::size_t r = find(i);
            if (r == i) {
                target[i] = clusters[i].get();
                kept.push_back(std::move(clusters[i]));
            } else {
                MergeCluster(*target[r], *clusters[i]);
                merged = true;
            }
        }
        clusters = std::move(kept);
    }
}

void BuildOverlapClusters(CQB_VemoOverlapClusterList& clusters,
                          const std::vector<CQB_VemoObject*>& objects) {
    std::vector<CQB_VemoObject*> pending(objects.begin(), objects.end());
    while (!pending.empty()) {
        CQB_VemoObject* o = pending.back();
        pending.pop_back();
        bool placed = false;
        for (auto& cluster : clusters) {
            if (cluster->bounds.meets(o->GetBounds())) {
                AddToCluster(*cluster, o);
                placed = true;
                break;
            }
        }
        if (placed) {
            continue;
        }
        auto cluster = std::make_unique<CQB_VemoOverlapCluster>();
        AddToCluster(*cluster, o);
        if (pending.empty()) {
            clusters.push_back(std::move(cluster));
            continue;
        }
        for (std::size_t k = pending.size(); k-- > 0;) {
            if (o->BoundsIntersect(pending[k])) {
                AddToCluster(*cluster, pending[k]);
                pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(k));
                break;
            }
        }
        AddCluster(clusters, std::move(cluster));
    }
    MergeOverlappingClusters(clusters);
}

void FreeClusterList(CQB_VemoOverlapClusterList& clusters) {
    clusters.clear();
    clusters.shrink_to_fit();
}

}  // namespace tarnix::document
