// Fuzz target: font and font descriptor dictionaries built from the bytes (see
// pdf_fuzz_objects.h), read as fonts, then text shown through them and the fonts cloned.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "formats/pdf/pdf_font_descriptor.h"
#include "formats/pdf/pdf_import_context.h"
#include "formats/pdf/pdf_text.h"
#include "fuzz/pdf_fuzz_objects.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) {
        return 0;
    }
    CQB_PdfImportContext::PrepareLibrary();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tarnix::fuzz::PdfFuzzObjects objects(text);
    CQB_PdfImportContext context;
    // The predefined maps are files of the system, not of the input.
    context.predefinedCMapFolders = {"/nonexistent"};
    for (std::size_t k = 1; k <= objects.objects.size() && k <= 3; ++k) {
        auto font = std::make_unique<CQB_PdfFont>(&context);
        if (font->Load(objects.Get(k), &objects.vec)) {
            CQB_PdfTextState state(&context);
            state.font = font->Clone();
            font.reset();
            state.AppendTextRun(state.DecodeHexText("0041004200430020FFFF"));
        }
        CQB_PdfFontDescriptor descriptor;
        descriptor.Load(objects.Get(k), &objects.vec);
        descriptor.Clone();
    }
    return 0;
}
