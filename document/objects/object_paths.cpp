// The object's path list: which geometry stands for it, what is cut, and baking derived geometry.
#include <utility>

#include "document/objects/canvas_object.h"
#include "document/objects/derived_settings.h"
#include "document/objects/object.h"
#include "document/objects/path_object.h"
#include "document/objects/shape_object.h"

namespace tarnix::document {

void PathOwnerLink::UpdateBoundsFromPaths() {
    object_.UpdateBoundsFromPaths();
}

void PathOwnerLink::RelayTextOnPath() {
    object_.UpdateTextPathLink();
}

void PathOwnerLink::GetStrokeColor(CQB_Color* colour) {
    object_.GetStrokeColor(colour);
}

void PathOwnerLink::GetFillType(int* fill_type) {
    std::uint32_t type = 0;
    object_.GetFillType(&type);
    *fill_type = static_cast<int>(type);
}

}  // namespace tarnix::document

const CQB_VemoPathList* CQB_VemoObject::GetEffectivePathList(std::uint32_t flags) const {
    if ((flags & kEffectiveRhinestone) && rhinestone_object) {
        return &rhinestone_object->path_list;
    }
    if ((flags & kEffectiveLattice) && lattice_object) {
        return &lattice_object->path_list;
    }
    if ((flags & kEffectiveLineFill) && line_fill_object) {
        return &line_fill_object->path_list;
    }
    if ((flags & kEffectivePierce) && pierce_object) {
        return &pierce_object->path_list;
    }
    if ((flags & kEffectiveShadow) && (style == kStyleShadow || style == kStyleShadowBlackout) &&
        style_outline) {
        return &style_outline->path_list;
    }
    return &path_list;
}

CQB_VemoPathList* CQB_VemoObject::GetEffectivePathList(std::uint32_t flags) {
    return const_cast<CQB_VemoPathList*>(std::as_const(*this).GetEffectivePathList(flags));
}

bool CQB_VemoObject::IsCuttable() const {
    return !path_object && visible && cutdraw_type != kPrintCutPrint &&
           GetEffectivePathList(kEffectiveAll)->HasMultiNodeSubPath();
}

void CQB_VemoObject::CollectCutPaths(CQB_VemoPathListReference& out) {
    out.Clear();
    if (!IsCuttable()) {
        return;
    }
    if (rhinestone_object) {
        rhinestone_object->CollectCutPaths(out);
        return;
    }
    if (lattice_object) {
        lattice_object->CollectCutPaths(out);
        return;
    }
    if (line_fill_object) {
        line_fill_object->CollectCutPaths(out);
        // A fill built to keep the outline already carries a copy of it: cutting the object's
        // own outline as well would cut it twice.
        if (line_fill_settings) {
            return;
        }
    }
    if (pierce_object) {
        pierce_object->CollectCutPaths(out);
        return;
    }
    CQB_VemoPathList* shown = GetEffectivePathList(4);
    shown->ClassifyNesting();
    if (style == kStyleShadow && style_outline) {
        style_outline->CollectCutPaths(out);
    } else if (style == kStyleBlackout) {
        path_list.CopyEffectivePathsTo(&out, CQB_VemoPathList::kCopySkipInner);
    } else if (style == kStyleShadowBlackout && style_outline) {
        style_outline->path_list.CopyEffectivePathsTo(&out, CQB_VemoPathList::kCopySkipInner);
    } else {
        path_list.CopyEffectivePathsTo(&out, 0);
    }
}

void CQB_VemoObject::SetPathsFrom(const CQB_VemoPathList& list, std::uint32_t flags) {
    path_list.Clear();
    path_list.AppendCopiesFrom(&list, static_cast<int>(flags));
}

void CQB_VemoObject::take_paths_of(CQB_VemoObject& derived) {
    path_list.Clear();
    for (auto& slot : derived.path_list.subPaths) {
        if (!slot.get_deleter().owned) {
            continue;
        }
        path_list.AddSubPath(std::unique_ptr<CQB_VemoSubPath>(slot.release()));
    }
    derived.path_list.subPaths.clear();
    derived.path_list.openSubPath = nullptr;
    derived.path_list.Clear();
    path_list.RefreshBoundsAndNotify();
}

bool CQB_VemoObject::BakeDerivedGeometry() {
    if (IsContainer()) {
        for (const auto& child : children) {
            child->BakeDerivedGeometry();
        }
        return true;
    }
    if (rhinestone_object) {
        take_paths_of(*rhinestone_object);
        MarkModified();
        transform = CQB_Matrix3x3{};
        rhinestone_settings.reset();
        rhinestone_object.reset();
    } else if (lattice_object) {
        take_paths_of(*lattice_object);
        ++g_change_counter;
        transform = lattice_object->transform;
        lattice_object.reset();
        lattice_settings.reset();
    } else if (style_outline) {
        take_paths_of(*style_outline);
        MarkModified();
        style_outline.reset();
    } else {
        return true;
    }
    style = kStyleNormal;
    return true;
}

int CQB_VemoObject::CountSubPathsDeep(bool with_children) {
    int count = static_cast<int>(GetEffectivePathList(kEffectiveAll)->subPaths.size());
    if (with_children) {
        for (const auto& child : children) {
            count += child->CountSubPathsDeep(true);
        }
    }
    return count;
}

int CQB_VemoObject::CountNodesDeep(bool with_children) {
    int count = static_cast<int>(CountPathListNodes(*GetEffectivePathList(kEffectiveAll)));
    if (with_children) {
        for (const auto& child : children) {
            count += child->CountNodesDeep(true);
        }
    }
    return count;
}

int CQB_VemoObject::CountAnchorsDeep(bool with_children) {
    int count = static_cast<int>(CountPathListAnchors(*GetEffectivePathList(kEffectiveAll)));
    if (with_children) {
        for (const auto& child : children) {
            count += child->CountAnchorsDeep(true);
        }
    }
    return count;
}

void CQB_VemoObject::UpdateTextPathLink() {
    if (parent == nullptr || parent->kind != kKindTextOnPath || parent->children.size() != 2) {
        return;
    }
    CQB_VemoObject* other =
        parent->children[0].get() == this ? parent->children[1].get() : parent->children[0].get();
    // Only the guide's edits rebuild: the text's own changes come from its relayout and would
    // start it again.
    if (kind == kKindText || other->kind != kKindText) {
        return;
    }
    if (auto* path = dynamic_cast<CQB_VemoObjectPath*>(other->text_path_link)) {
        path->SetSource(this);
    }
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObject::CreateOutlineCopy(std::uint32_t kind_flags,
                                                                  std::uint32_t path_flags) {
    std::unique_ptr<CQB_VemoObject> copy;
    if (kind_flags & 1) {
        copy = std::make_unique<CQB_VemoObjectCanvas>();
    } else {
        copy = std::make_unique<CQB_VemoObjectShape>();
    }
    copy->SetPathsFrom(*GetEffectivePathList(path_flags), 2);
    return copy;
}

bool CQB_VemoObject::RebuildAttachedPath(bool replace) {
    if (GetEffectivePathList(kEffectiveAll)->subPaths.size() != 1) {
        return false;
    }
    if (path_object && !replace) {
        return true;
    }
    auto fresh = std::make_unique<CQB_VemoObjectPath>();
    // A text that follows the old path object follows the new one: it must not keep a pointer
    // to the deleted one.
    if (auto* old = dynamic_cast<CQB_VemoObjectPath*>(path_object.get())) {
        fresh->owner_text = old->owner_text;
        fresh->start_offset = old->start_offset;
        fresh->wraps = old->wraps;
        if (fresh->owner_text != nullptr && fresh->owner_text->text_path_link == old) {
            fresh->owner_text->text_path_link = fresh.get();
        }
    }
    CQB_VemoObjectPath* built = fresh.get();
    path_object = std::move(fresh);
    return built->SetSource(this);
}
