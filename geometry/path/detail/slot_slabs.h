// Per-thread slabs of equal slots for the small objects outlines are built from (nodes,
// sub-paths): made and freed by the hundred thousand, on any thread, without a lock on the way.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

// Under AddressSanitizer the slots come from the ordinary allocator so that stray and leaked
// objects are still reported.
#if defined(__SANITIZE_ADDRESS__)
#define TARNIX_SLOT_SLABS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARNIX_SLOT_SLABS 0
#endif
#endif
#ifndef TARNIX_SLOT_SLABS
#define TARNIX_SLOT_SLABS 1
#endif

namespace tarnix::geometry::detail {

#if TARNIX_SLOT_SLABS
// Slabs live as long as the process. Free slots travel between threads in chains, so an object
// made on a worker and freed on the interface thread is reused by the next worker. Each thread
// keeps its free slots in a working list and at most one full spare chain; more goes back to
// the shared chains, and everything goes back when the thread ends.
template <std::size_t Size, std::size_t Align, std::size_t SlabSlots = 4096>
class SlotSlabs {
public:
    static void* Take() {
        if (!local_head_) {
            refill_local();
        }
        Slot* slot = local_head_;
        local_head_ = slot->next;
        --local_count_;
        return slot;
    }

    static void Give(void* p) noexcept {
        auto* slot = static_cast<Slot*>(p);
        slot->next = local_head_;
        local_head_ = slot;
        if (++local_count_ < kSlabSlots) {
            return;
        }
        return_chain(local_spare_, kSlabSlots);
        local_spare_ = local_head_;
        local_head_ = nullptr;
        local_count_ = 0;
    }

private:
    union Slot {
        Slot* next;
        alignas(Align) unsigned char bytes[Size];
    };

    static constexpr std::size_t kSlabSlots = SlabSlots;

    struct Chain {
        Slot* head;
        std::size_t count;
    };

    struct Shared {
        std::mutex lock;
        std::vector<std::unique_ptr<Slot[]>> slabs;
        std::vector<Chain> chains;
    };

    struct ThreadEndReturn {
        bool armed = false;
        ThreadEndReturn() noexcept {}
        ~ThreadEndReturn() {
            return_chain(local_head_, local_count_);
            return_chain(local_spare_, kSlabSlots);
            local_head_ = local_spare_ = nullptr;
            local_count_ = 0;
        }
    };

    static Shared& shared() {
        static auto* state = new Shared();
        return *state;
    }

    static void return_chain(Slot* head, std::size_t count) {
        if (!head) {
            return;
        }
        Shared& state = shared();
        std::lock_guard<std::mutex> guard(state.lock);
        state.chains.push_back({head, count});
    }

    static void refill_local() {
        thread_end_return_.armed = true;
        if (local_spare_) {
            local_head_ = local_spare_;
            local_count_ = kSlabSlots;
            local_spare_ = nullptr;
            return;
        }
        Shared& state = shared();
        std::lock_guard<std::mutex> guard(state.lock);
        if (!state.chains.empty()) {
            local_head_ = state.chains.back().head;
            local_count_ = state.chains.back().count;
            state.chains.pop_back();
            return;
        }
        // Every slot is linked below: zeroing the slab first would only touch it twice.
        state.slabs.push_back(std::make_unique_for_overwrite<Slot[]>(kSlabSlots));
        Slot* slab = state.slabs.back().get();
        for (std::size_t i = 0; i + 1 < kSlabSlots; ++i) {
            slab[i].next = &slab[i + 1];
        }
        slab[kSlabSlots - 1].next = nullptr;
        local_head_ = slab;
        local_count_ = kSlabSlots;
    }

    static inline thread_local Slot* local_head_ = nullptr;
    static inline thread_local std::size_t local_count_ = 0;
    static inline thread_local Slot* local_spare_ = nullptr;
    static inline thread_local ThreadEndReturn thread_end_return_;
};
#endif

}  // namespace tarnix::geometry::detail
