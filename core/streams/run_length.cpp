// RunLengthDecode over the caller's buffer, bounded by the caller's limit.
#include "core/streams/run_length.h"

#include <algorithm>

namespace tarnix::core {

namespace {

// Room for `extra` more bytes (never past `limit`), doubling the storage so that many short
// runs cost few moves; false when even `limit` leaves no room for all of them.
template <typename Buffer>
bool make_room(Buffer& out, std::size_t extra, std::size_t limit) {
    const std::size_t size = out.size();
    const std::size_t wanted = size <= limit && extra <= limit - size ? size + extra : limit;
    if (wanted > out.capacity()) {
        const std::size_t doubled = out.capacity() > limit / 2 ? limit : out.capacity() * 2;
        out.reserve(std::min(limit, std::max(wanted, doubled)));
    }
    return size <= limit && extra <= limit - size;
}

template <typename Buffer>
RunLengthResult decode(const std::uint8_t* data, std::size_t length, Buffer& out,
                       std::size_t limit) {
    RunLengthResult result;
    std::size_t at = 0;
    while (at < length) {
        const std::uint8_t c = data[at++];
        if (c == 128) {
            result.ended = true;
            break;
        }
        if (c < 128) {
            const std::size_t count = std::min<std::size_t>(c + 1u, length - at);
            const bool fits = make_room(out, count, limit);
            const std::size_t kept = fits ? count : limit - std::min(limit, out.size());
            out.insert(out.end(), data + at, data + at + kept);
            at += count;
            if (!fits) {
                result.overflowed = true;
                break;
            }
            continue;
        }
        if (at == length) {
            break;  // a repeat whose byte is missing
        }
        const std::size_t count = 257u - c;
        const bool fits = make_room(out, count, limit);
        const std::size_t kept = fits ? count : limit - std::min(limit, out.size());
        out.insert(out.end(), kept, static_cast<typename Buffer::value_type>(data[at++]));
        if (!fits) {
            result.overflowed = true;
            break;
        }
    }
    result.consumed = at;
    return result;
}

}  // namespace

RunLengthResult run_length_decode(const std::uint8_t* data, std::size_t length, std::string& out,
                                  std::size_t limit) {
    return decode(data, length, out, limit);
}

RunLengthResult run_length_decode(const std::uint8_t* data, std::size_t length,
                                  std::vector<std::uint8_t>& out, std::size_t limit) {
    return decode(data, length, out, limit);
}

}  // namespace tarnix::core
