// The boolean utility the eraser tool needs of the path operations, which sit above the object
// model: the operations layer implements it and installs it at start.
#pragma once

#include <cstdint>
#include <vector>

class CQB_VemoObject;

namespace tarnix::document {

class ObjectBooleans {
public:
    virtual ~ObjectBooleans() = default;
    // Joins the sources into one shape that takes their place in the tree.
    virtual bool Union(const std::vector<CQB_VemoObject*>& sources, std::uint32_t flags) = 0;
    // Cuts the first source out of the others; mode 15, or 7 to keep the pieces apart.
    virtual bool Erase(const std::vector<CQB_VemoObject*>& sources, std::uint32_t mode) = 0;
    // Cuts each of the other sources down to what lies inside the first, in its place; a source
    // left with nothing inside is removed. Mode 39.
    virtual bool Intersect(const std::vector<CQB_VemoObject*>& sources, std::uint32_t mode) = 0;
};

// Null until the operations layer installs one; the page's eraser edits then do nothing.
void set_object_booleans(ObjectBooleans* booleans);
ObjectBooleans* object_booleans();

}  // namespace tarnix::document
