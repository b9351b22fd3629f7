// Fuzz target: an SVG design's library metadata. The bytes are read as the entry's file and its
// metadata written back: a refused file must stay byte for byte as it was, a written one must
// read back with the entry's texts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "core/files/file_path.h"
#include "library/entries/kind_entries.h"

namespace {

std::string svg_fuzz_read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string& svg_fuzz_folder() {
    static std::string folder;
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One private folder for the run, removed when it ends.
    static const std::string folder = [] {
        char pattern[] = "/tmp/tarnix-svgmeta-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        // Named before the exit handler is registered, so it is destroyed after the handler runs.
        svg_fuzz_folder() = made != nullptr ? made : "/tmp";
        std::atexit([] { ::rmdir(svg_fuzz_folder().c_str()); });
        return svg_fuzz_folder();
    }();
    const std::string file = folder + "/design.svg";
    const std::string input(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(input.data(), static_cast<std::streamsize>(input.size()));
    }
    CQB_FilePath path(std::wstring(file.begin(), file.end()));
    CQB_VemoFileEntrySvg entry;
    entry.SetFromPath(path, CQB_VemoFileEntrySvg::kReadMetadata);
    entry.title.Set(L"T\u00e9 & <x>");
    entry.AddTag(L"kw\"1");
    if (!entry.WriteMetadata(path)) {
        if (svg_fuzz_read(file) != input) {
            __builtin_trap();
        }
    } else {
        CQB_VemoFileEntrySvg again;
        again.SetFromPath(path, 0);
        if (!again.ReadMetadata() || !again.title.Equals(L"T\u00e9 & <x>", true)) {
            __builtin_trap();
        }
    }
    std::remove(file.c_str());
    return 0;
}
