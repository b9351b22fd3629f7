// A table of owned objects addressed by (slot, generation) handle values, so a stale handle
// finds nothing instead of a reused or freed object.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace tarnix::platform {

template <class T>
class HandleTable {
public:
    // Answers the new handle value (never 0).
    std::uint64_t add(std::unique_ptr<T> object) {
        std::lock_guard lock(mutex_);
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = std::uint32_t(slots_.size());
            slots_.push_back({});
        }
        Slot& slot = slots_[index];
        slot.object = std::move(object);
        return (std::uint64_t(slot.generation) << 32) | (index + 1u);
    }

    T* get(std::uint64_t value) {
        std::lock_guard lock(mutex_);
        Slot* slot = find(value);
        return slot ? slot->object.get() : nullptr;
    }

    // The handle values of the objects held now.
    std::vector<std::uint64_t> handles() {
        std::lock_guard lock(mutex_);
        std::vector<std::uint64_t> out;
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].object) {
                out.push_back((std::uint64_t(slots_[i].generation) << 32) | (i + 1u));
            }
        }
        return out;
    }

    std::unique_ptr<T> remove(std::uint64_t value) {
        std::lock_guard lock(mutex_);
        Slot* slot = find(value);
        if (!slot) {
            return nullptr;
        }
        std::unique_ptr<T> object = std::move(slot->object);
        ++slot->generation;
        free_.push_back(std::uint32_t((value & 0xFFFFFFFFu) - 1u));
        return object;
    }

private:
    struct Slot {
        std::unique_ptr<T> object;
        std::uint32_t generation = 1;
    };

    Slot* find(std::uint64_t value) {
        std::uint64_t index = (value & 0xFFFFFFFFu);
        if (index == 0 || index > slots_.size()) {
            return nullptr;
        }
        Slot& slot = slots_[index - 1];
        if (!slot.object || slot.generation != std::uint32_t(value >> 32)) {
            return nullptr;
        }
        return &slot;
    }

    std::mutex mutex_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

}  // namespace tarnix::platform
