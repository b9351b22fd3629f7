// Fuzz target: a whole PDF file: count its pages, then run page 0 into the recording table.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/pdf/pdf_import_context.h"
#include "formats/pdf/pdf_trace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) {
        return 0;
    }
    const int fd = ::memfd_create("pdf_file", MFD_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    if (::write(fd, data, size) == static_cast<ssize_t>(size)) {
        const std::string path = "/proc/self/fd/" + std::to_string(fd);
        const CQB_FilePath file(std::wstring(path.begin(), path.end()));
        CQB_PdfImportContext counting;
        counting.CountPages(file);
        CQB_PdfImportContext context;
        tarnix::pdf::PdfTraceRecorder recorder;
        recorder.maxLines = 4096;
        recorder.paintPatterns = true;
        recorder.patternBox = {0, 0, 200, 200};
        recorder.Attach(context);
        context.RunPage(file, 0);
    }
    ::close(fd);
    return 0;
}
