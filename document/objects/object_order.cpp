// Sorting object pointers by their order numbers.
#include "document/objects/object_order.h"

#include <algorithm>

#include "document/objects/object.h"

void SortObjectsByOrder(std::vector<CQB_VemoObject*>& objects) {
    std::stable_sort(
        objects.begin(), objects.end(),
        [](const CQB_VemoObject* a, const CQB_VemoObject* b) { return a->order < b->order; });
}
