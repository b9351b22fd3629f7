// What the operations need of the object model beyond the object base: new plain shapes, groups
// and layers, conversion to shapes, baked transforms and the grouped attribute copies.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/kit/box.h"

class CQB_VemoObject;
class CQB_VemoPathList;

namespace tarnix::operations {

using ObjectList = std::vector<CQB_VemoObject*>;

// Path-list selectors: the normal list and the alternative one.
inline constexpr std::uint32_t kSelectNormal = 0xffff;
inline constexpr std::uint32_t kSelectAlternative = 0xfffe;

std::unique_ptr<CQB_VemoObject> new_shape();
std::unique_ptr<CQB_VemoObject> new_group();
std::unique_ptr<CQB_VemoObject> new_layer();

bool is_text_kind(const CQB_VemoObject& object);

// A new shape holding copies of the object's effective path list (its names, state, fill and
// stroke copied too); a container gives a new group of its converted children, named like it.
std::unique_ptr<CQB_VemoObject> convert_to_shape(CQB_VemoObject& object, std::uint32_t selector,
                                                 bool leave_out_images);

// Folds the current transforms of the object and its descendants into their coordinates and
// resets their matrices to identity.
void bake_transforms(CQB_VemoObject* object);

// The ancestor directly under the page root, or the object itself when it is there already.
CQB_VemoObject* root_child(CQB_VemoObject* object);

// The bounds of the object's geometry; all zero for an object without any.
tarnix::geometry::Box path_bounds(const CQB_VemoObject& object);

// The sub-paths of the object and its descendants.
int count_sub_paths(CQB_VemoObject& object);

void copy_fill_and_stroke(const CQB_VemoObject& from, CQB_VemoObject* to);
void copy_tool_data(const CQB_VemoObject& from, CQB_VemoObject* to);
void copy_cut_parameters(const CQB_VemoObject& from, CQB_VemoObject* to);

// Whether copies of the object's outline are closed: the blackout styles fill every outline.
bool closes_for_style(const CQB_VemoObject& object);

// Appends copies of every sub-path of `from` to the object's own path list, each closed when
// asked; the copies' base positions are their positions. The number copied.
int append_path_copies(const CQB_VemoPathList* from, CQB_VemoObject* to, bool close);

// Detaches the object from its parent and deletes it; false without a parent (an object outside
// any tree belongs to whoever holds it and is left alone).
bool delete_from_parent(CQB_VemoObject* object);

// The object's children as plain pointers, so that a loop over them may move or delete each.
ObjectList children_of(const CQB_VemoObject& object);
// Whether a made piece holds any sub-path; no piece holds none.
bool has_geometry(const std::unique_ptr<CQB_VemoObject>& piece);

}  // namespace tarnix::operations
