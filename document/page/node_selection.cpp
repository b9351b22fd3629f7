// The node tool's edits of the picked nodes: moving, deleting, making corners, changing joins.
#include <algorithm>

#include "document/objects/object.h"
#include "document/objects/object_render.h"
#include "document/page/selection_list.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"

namespace {

template <typename T>
void note_once(std::vector<T*>& list, T* item) {
    if (item != nullptr && std::find(list.begin(), list.end(), item) == list.end()) {
        list.push_back(item);
    }
}

size_t count_point_nodes(const CQB_VemoSubPath& sub_path) {
    size_t count = 0;
    for (const auto& node : sub_path.nodes) {
        count += node->IsControl() ? 0 : 1;
    }
    return count;
}

// The entry's node by the indices of its sub-path and of itself; nothing when either is gone.
void record_place(const CQB_VemoNodeSelection::Entry& entry,
                  std::vector<CQB_VemoNodeRecord>* records) {
    const CQB_VemoPathList* list = entry.object->GetPathList();
    const CQB_VemoSubPath* owner = entry.node->owner;
    for (size_t s = 0; list != nullptr && s < list->subPaths.size(); ++s) {
        if (list->subPaths[s].get() != owner) {
            continue;
        }
        for (size_t n = 0; n < owner->nodes.size(); ++n) {
            if (owner->nodes[n].get() == entry.node) {
                records->push_back({entry.object->id, s, n});
                return;
            }
        }
    }
}

}  // namespace

void CQB_VemoNodeSelection::MoveSelectedNodes(double dx, double dy) {
    dx *= 96;
    dy *= 96;
    std::vector<CQB_VemoSubPath*> sub_paths;
    std::vector<CQB_VemoObject*> objects;
    for (const Entry& entry : entries) {
        CQB_VemoPathNode* moved = entry.control != nullptr ? entry.control : entry.node;
        if (moved == nullptr) {
            continue;
        }
        CQB_VemoSubPath* sub_path = entry.sub_path != nullptr ? entry.sub_path : moved->owner;
        note_once(sub_paths, sub_path);
        moved->MoveBy(dx, dy);
        if (sub_path != nullptr && sub_path->closed && !sub_path->nodes.empty()) {
            CQB_VemoPathNode* first = sub_path->FirstNode();
            CQB_VemoPathNode* last = sub_path->LastNode();
            CQB_VemoPathNode* other = nullptr;
            if (moved->next == nullptr) {
                other = first;
            } else if (moved->prev == nullptr) {
                other = last;
            }
            if (other != nullptr && other != moved) {
                other->MoveBy(dx, dy);
                other->TakePositionOf(*moved);
            }
        }
        note_once(objects, entry.object);
    }
    for (CQB_VemoSubPath* sub_path : sub_paths) {
        sub_path->UpdateBounds();
    }
    for (CQB_VemoObject* object : objects) {
        object->UpdateTextPathLink();
    }
}

void CQB_VemoNodeSelection::DeleteSelectedNodes(
    std::vector<CQB_VemoObject*>* emptied, std::map<CQB_VemoSubPath*, CQB_VemoObject*>* owners,
    std::vector<CQB_VemoNodeRecord>* survivors) {
    std::vector<CQB_VemoObject*> edited;
    std::vector<const Entry*> spent;
    // A handle picked after its point lists that point twice; the second entry must not touch
    // the node the first one deleted.
    std::vector<const CQB_VemoPathNode*> deleted;
    for (Entry& entry : entries) {
        if (entry.node == nullptr || entry.sub_path == nullptr) {
            continue;
        }
        if (std::find(deleted.begin(), deleted.end(), entry.node) != deleted.end()) {
            entry.node = nullptr;
            entry.control = nullptr;
            continue;
        }
        if (owners != nullptr) {
            owners->emplace(entry.sub_path, entry.object);
        }
        entry.node->flags[kNodeSelectedFlag] = 0;
        if (entry.sub_path->DeleteNode(entry.node)) {
            deleted.push_back(entry.node);
            entry.node = nullptr;
            entry.control = nullptr;
        }
        size_t left = count_point_nodes(*entry.sub_path);
        if (entry.sub_path->closed && left > 0) {
            --left;
        }
        if (left > 1) {
            note_once(edited, entry.object);
        } else {
            if (owners != nullptr) {
                owners->erase(entry.sub_path);
            }
            const bool listed = std::any_of(spent.begin(), spent.end(), [&](const Entry* other) {
                return other == &entry || other->sub_path == entry.sub_path;
            });
            if (!listed) {
                spent.push_back(&entry);
            }
        }
        entry.object->RefreshGeometry(0);
    }
    // Nodes of spent sub-paths go with them.
    for (Entry& entry : entries) {
        const bool gone = std::any_of(spent.begin(), spent.end(), [&](const Entry* other) {
            return other->sub_path == entry.sub_path;
        });
        if (gone) {
            entry.node = nullptr;
            entry.control = nullptr;
        }
    }
    for (const Entry* entry : spent) {
        CQB_VemoPathList* list = entry->object->GetPathList();
        list->RemoveSubPath(entry->sub_path);
        if (entry->object->CountSubPaths() == 0 && emptied != nullptr) {
            note_once(*emptied, entry->object);
        }
    }
    if (survivors != nullptr) {
        for (const Entry& entry : entries) {
            if (entry.node != nullptr) {
                record_place(entry, survivors);
            }
        }
    }
    ClearNodeFlags();
    for (CQB_VemoObject* object : edited) {
        object->UpdateTextPathLink();
    }
}

int CQB_VemoNodeSelection::MakeSelectedCorners() {
    int treated = 0;
    for (const Entry& entry : entries) {
        CQB_VemoSubPath* sub_path = entry.sub_path;
        if (entry.node == nullptr || entry.node->IsControl() || sub_path == nullptr ||
            sub_path->nodes.size() < 3) {
            continue;
        }
        if (entry.node->prev == nullptr || entry.node->next == nullptr) {
            SetNodeJoinType(sub_path->LastNode(), kJoinCusp);
            SetNodeJoinType(sub_path->FirstNode(), kJoinCusp);
        } else {
            SetNodeJoinType(entry.node, kJoinCusp);
        }
        sub_path->UpdateBounds();
        if (entry.object != nullptr) {
            entry.object->GetPathList()->UpdateBounds();
        }
        ++treated;
    }
    return treated;
}

int CQB_VemoNodeSelection::ConvertSelectedNodes(int mode) {
    int changed = 0;
    for (const Entry& entry : entries) {
        if (entry.sub_path != nullptr && entry.sub_path->ConvertNode(entry.node, mode)) {
            ++changed;
        }
    }
    return changed;
}

void CQB_VemoNodeSelection::ApplyOwnerStyles() {
    std::vector<CQB_VemoObject*> owners;
    for (const Entry& entry : entries) {
        note_once(owners, entry.object);
    }
    for (CQB_VemoObject* owner : owners) {
        owner->ApplyStyleToPaths();
    }
}

void CQB_VemoNodeSelection::SetSegmentHit(CQB_VemoObject* object, const CQB_VemoPathHit* hit) {
    segment_hit.reset();
    segment_hit_object = nullptr;
    if (hit == nullptr) {
        return;
    }
    segment_hit = std::make_unique<CQB_VemoPathHit>();
    segment_hit->Assign(*hit);
    segment_hit_object = object;
}
