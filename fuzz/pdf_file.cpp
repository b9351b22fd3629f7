// Fuzz target: a whole PDF file: count its pages, run page 0 into the recording table, then
// import page 0 as design objects.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "formats/pdf/pdf_import_context.h"
#include "formats/pdf/pdf_importer.h"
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
        CQB_VemoObjectImporterPdf importer;
        // Dash styles stay with the importer, and images keep no copies on disk, so runs do not
        // pile up in the program's registry or temporary folder.
        importer.SetRegisterLineStylesLater(true);
        std::unique_ptr<CQB_VemoObject> group =
            importer.ImportPage(file, 0, CQB_VemoObjectImporterPdf::kSmallImagePreviews);
        // A failed import leaves no object behind.
        if (!group && importer.GetFailureText().empty()) {
            __builtin_trap();
        }
        if (group) {
            group->UpdateBoundsFromChildren();
        }
    }
    ::close(fd);
    return 0;
}
