// Fuzz target: image dictionaries and their data built from the bytes (see
// pdf_fuzz_objects.h), decoded as pictures and as soft masks; the same objects read as
// shadings.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/pdf/pdf_image.h"
#include "formats/pdf/pdf_import_context.h"
#include "formats/pdf/pdf_shading.h"
#include "formats/pdf/pdf_trace.h"
#include "fuzz/pdf_fuzz_objects.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) {
        return 0;
    }
    CQB_PdfImportContext::PrepareLibrary();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tarnix::fuzz::PdfFuzzObjects objects(text);
    CQB_PdfImportContext context;
    tarnix::pdf::PdfTraceRecorder recorder;
    recorder.Attach(context);
    for (std::size_t k = 1; k <= objects.objects.size() && k <= 3; ++k) {
        for (const std::int32_t mode : {CQB_PdfImage::kModePicture, CQB_PdfImage::kModeMask}) {
            CQB_PdfImage image(&context);
            image.Load(objects.Get(k), &objects.vec, mode);
        }
        CQB_PDFParser_Gradient gradient(&context);
        gradient.Load(objects.Get(k), &objects.vec);
    }
    return 0;
}
