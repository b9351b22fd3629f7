// Fuzz target: PDF function dictionaries and calculator programs built from the bytes, each
// evaluated at 11 inputs.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "formats/pdf/pdf_calculator.h"
#include "formats/pdf/pdf_function.h"
#include "formats/pdf/pdf_import_context.h"
#include "fuzz/pdf_fuzz_objects.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) {
        return 0;
    }
    CQB_PdfImportContext::PrepareLibrary();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<double> outputs;

    // The whole input as a calculator program.
    tarnix::pdf::PdfCalculator program;
    if (program.Parse(text)) {
        for (int i = 0; i <= 10; ++i) {
            program.Run({i / 10.0}, outputs);
        }
    }

    // The parts as objects; object 1 is the function, the others what it refers to.
    tarnix::fuzz::PdfFuzzObjects objects(text);
    for (std::size_t k = 1; k <= objects.objects.size() && k <= 2; ++k) {
        auto function = CQB_PDFParser_Function::Create(objects.Get(k), &objects.vec, nullptr);
        if (function == nullptr) {
            continue;
        }
        for (int i = 0; i <= 10; ++i) {
            const double x = -0.5 + i * 0.2;
            function->Evaluate(&x, outputs);
        }
    }
    return 0;
}
