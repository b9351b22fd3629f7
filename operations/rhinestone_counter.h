// Counting rhinestones: per stone colour and size for the project information, and the outline
// and fill totals the selection reports.
#pragma once

#include <cstdint>
#include <map>

#include "operations/object_utils_base.h"

class CQB_VemoObject;

// Colour (packed 0x00BBGGRR of the fill colour) to stone size to count.
struct CQB_VemoStoneCount {
    std::map<std::uint32_t, std::map<double, std::int32_t>> colors;
};

class CQB_VemoObjectUtilsRhinestoneCounter : public CQB_VemoObjectUtilsBase {
public:
    ~CQB_VemoObjectUtilsRhinestoneCounter() override;

    // Over the operation's objects: the outline-list and fill-list stones of every layout.
    void CountStones(int* first_total, int* second_total);
};

// Adds the stones of an object tree, keyed by each layout owner's fill colour and stone size.
void CountRhinestones(CQB_VemoObject* object, CQB_VemoStoneCount& counts);
void AddStones(CQB_VemoStoneCount& counts, std::uint32_t color, double size, std::int32_t n);
void MergeCounts(CQB_VemoStoneCount& into, const CQB_VemoStoneCount& from);
void DestroyCounts(CQB_VemoStoneCount& counts);

namespace tarnix::operations {

// Installs the counter that the selection's rhinestone settings use; called once at start-up.
void install_rhinestone_counter();

}  // namespace tarnix::operations
