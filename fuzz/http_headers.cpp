// Fuzz target: the response header parser and its look-ups, over any split into blocks.
#include "core/net/http_headers.h"

#include "core/text/wstring.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte chooses the block size, as libcurl hands headers over in pieces.
    const std::size_t block = 1 + data[0] % 64;
    const char* text = reinterpret_cast<const char*>(data + 1);
    const std::size_t length = size - 1;
    CQB_HttpHeaderList list;
    for (std::size_t at = 0; at < length; at += block) {
        list.Feed(text + at, length - at < block ? length - at : block);
    }
    std::uint32_t content_length = 0;
    list.GetContentLength(content_length);
    CQB_WString name;
    if (list.GetContentDispositionFilename(name)) {
        const std::wstring base = name.ToStdWString();
        if (base.empty() || base == L"." || base == L".." ||
            base.find_first_of(L"/\\") != std::wstring::npos) {
            __builtin_trap();
        }
    }
    for (const auto& record : list.Records()) {
        if (record->name.size() > CQB_HttpHeaderList::kMaxFieldBytes ||
            record->value.size() > CQB_HttpHeaderList::kMaxFieldBytes) {
            __builtin_trap();
        }
    }
    return 0;
}
