// Fuzz target: relative paths read from files, resolved against a base.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/files/file_path.h"
#include "platform/sys/code_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring text =
        tarnix::platform::ansi_to_wide(std::string(reinterpret_cast<const char*>(data), size));
    const CQB_FilePath relative(text);
    const std::wstring resolved =
        relative.ResolveRelativePath(CQB_FilePath(L"/nonexistent-base/designs/p.txt"));
    if (!text.empty() && text[0] != L'/' && text[0] != L'\\' &&
        !(text.size() >= 2 && text[1] == L':')) {
        // A resolved path never leaves the root nor keeps a ".." component.
        if (resolved.empty() || resolved[0] != L'/' ||
            resolved.find(L"/../") != std::wstring::npos ||
            (resolved.size() >= 3 && resolved.compare(resolved.size() - 3, 3, L"/..") == 0)) {
            __builtin_trap();
        }
    }
    CQB_FilePath(resolved).GetFileName(CQB_FilePath::kNoExtension);
    CQB_FilePath(resolved).GetExtension();
    return 0;
}
