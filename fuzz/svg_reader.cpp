// Fuzz target: the SVG reader, from memory and through the gzip file reader, walked into the
// recording callback table.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/svg/svg_parser.h"
#include "formats/svg/svg_trace.h"

namespace {

void walk_memory(const uint8_t* data, size_t size) {
    qbsvgparser::CQB_SvgParser parser;
    qbsvgparser::SvgTraceRecorder recorder;
    recorder.maxLines = 4096;
    recorder.Attach(parser.callbacks);
    parser.ParseMemory(data, static_cast<std::int32_t>(size));
}

// The same bytes as a file, so compressed input and the file's second reading are reached.
void walk_file(const uint8_t* data, size_t size) {
    const int fd = ::memfd_create("svg_reader", MFD_CLOEXEC);
    if (fd < 0) {
        return;
    }
    if (::write(fd, data, size) == static_cast<ssize_t>(size)) {
        qbsvgparser::CQB_SvgParser parser;
        qbsvgparser::SvgTraceRecorder recorder;
        recorder.maxLines = 4096;
        recorder.Attach(parser.callbacks);
        const std::string path = "/proc/self/fd/" + std::to_string(fd);
        parser.ParseFile(CQB_FilePath(std::wstring(path.begin(), path.end())));
    }
    ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) {
        return 0;
    }
    walk_memory(data, size);
    walk_file(data, size);
    return 0;
}
