// Fuzz target: the bytes as a ToUnicode CMap, then hexadecimal text decoded through it.
#include <cstddef>
#include <cstdint>
#include <cctype>
#include <memory>
#include <string>

#include "formats/pdf/pdf_cmap.h"
#include "formats/pdf/pdf_import_context.h"
#include "formats/pdf/pdf_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    CQB_PdfImportContext context;
    CQB_PdfTextState state(&context);
    state.font = std::make_unique<CQB_PdfFont>(&context);
    state.font->toUnicode = std::make_unique<CQB_PdfToUnicodeMap>();
    state.font->toUnicode->Parse(text);
    state.font->differences[0x41] = "uni00E9";
    state.font->differences[0x42] = "space";
    // The input's first hexadecimal digits as a shown string.
    std::string digits;
    for (const char c : text) {
        if (std::isxdigit(static_cast<unsigned char>(c)) != 0 && digits.size() < 4096) {
            digits.push_back(c);
        }
    }
    state.AppendTextRun(state.DecodeHexText(digits));
    auto copy = state.font->Clone();
    return copy->CodeDigits() < 0 ? 1 : 0;
}
