// Global memory blocks: the shareable blocks the clipboard, drops and printer records travel in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win/win_types.h"

namespace win {

struct GlobalTag;
using HGLOBAL = Handle<GlobalTag>;
using SIZE_T = std::size_t;

constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_INVALID_HANDLE = 6;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = GMEM_SHARE;

// A bounded table: at most kMaxGlobalBlocks live blocks of at most kMaxGlobalBlockSize bytes
// each; a request past either answers null (ERROR_NOT_ENOUGH_MEMORY).
inline constexpr std::size_t kMaxGlobalBlocks = 65536;
inline constexpr std::size_t kMaxGlobalBlockSize = std::size_t{1} << 31;

// Blocks never move, so GMEM_FIXED and GMEM_MOVEABLE behave alike; GMEM_ZEROINIT is honoured
// (every block starts zeroed in fact).
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// Null for a stale or null handle; the pointer stays valid until GlobalFree.
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
SIZE_T GlobalSize(HGLOBAL block);
// Null when freed, the handle itself when it was not a live block.
HGLOBAL GlobalFree(HGLOBAL block);

}  // namespace win

namespace tarnix::platform {

// A copy of the block's bytes; empty for a stale or null handle.
std::vector<std::uint8_t> global_bytes(::win::HGLOBAL block);

}  // namespace tarnix::platform
