// The global memory block table.
#include "platform/win/global_memory.h"

#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

#include "platform/win/window.h"
#include "platform/win/win_defs.h"

namespace win {

namespace {

struct Block {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
    int locks = 0;
};

struct Table {
    std::mutex lock;
    std::unordered_map<std::uint64_t, Block> blocks;
    std::uint64_t next = 1;
};

Table& table() {
    static Table t;
    return t;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT /*flags*/, SIZE_T bytes) {
    Table& t = table();
    std::lock_guard<std::mutex> hold(t.lock);
    if (bytes > kMaxGlobalBlockSize || t.blocks.size() >= kMaxGlobalBlocks) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return HGLOBAL();
    }
    // A zero-byte block still has an address, as the system's has.
    std::unique_ptr<std::uint8_t[]> memory(new (std::nothrow) std::uint8_t[bytes ? bytes : 1]());
    if (!memory) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return HGLOBAL();
    }
    const std::uint64_t id = t.next++;
    t.blocks.emplace(id, Block{std::move(memory), bytes, 0});
    return HGLOBAL(id);
}

void* GlobalLock(HGLOBAL block) {
    Table& t = table();
    std::lock_guard<std::mutex> hold(t.lock);
    auto it = t.blocks.find(block.value);
    if (it == t.blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    ++it->second.locks;
    return it->second.bytes.get();
}

BOOL GlobalUnlock(HGLOBAL block) {
    Table& t = table();
    std::lock_guard<std::mutex> hold(t.lock);
    auto it = t.blocks.find(block.value);
    if (it == t.blocks.end() || it->second.locks == 0) {
        return FALSE;
    }
    return --it->second.locks > 0 ? TRUE : FALSE;
}

SIZE_T GlobalSize(HGLOBAL block) {
    Table& t = table();
    std::lock_guard<std::mutex> hold(t.lock);
    auto it = t.blocks.find(block.value);
    return it == t.blocks.end() ? 0 : it->second.size;
}

HGLOBAL GlobalFree(HGLOBAL block) {
    Table& t = table();
    std::lock_guard<std::mutex> hold(t.lock);
    if (t.blocks.erase(block.value) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return block;
    }
    return HGLOBAL();
}

}  // namespace win

namespace tarnix::platform {

std::vector<std::uint8_t> global_bytes(::win::HGLOBAL block) {
    std::vector<std::uint8_t> out;
    const std::size_t size = ::win::GlobalSize(block);
    if (auto* p = static_cast<const std::uint8_t*>(::win::GlobalLock(block))) {
        out.assign(p, p + size);
        ::win::GlobalUnlock(block);
    }
    return out;
}

}  // namespace tarnix::platform
