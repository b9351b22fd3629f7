// Fuzz target: colour-space arrays, ICC profile streams, palettes and tint transforms built
// from the bytes, loaded directly and through the colour operators of a content stream.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/pdf/pdf_color_space.h"
#include "formats/pdf/pdf_import_context.h"
#include "formats/pdf/pdf_trace.h"
#include "fuzz/pdf_fuzz_objects.h"

namespace {

// Every colour operator on the space named /Ck.
std::string operators(std::size_t k) {
    const std::string n = "/C" + std::to_string(k);
    return n + " cs 0.5 scn 0.2 0.4 0.6 scn 0.1 0.2 0.3 0.4 scn 7 sc 1 0 0 sc /P scn -3 scn " +
           n + " CS 0.3 SCN 0 1 0 0 SC 2 SC q " + n + " cs 1 scn Q BT " + n +
           " cs 0.5 sc 0.5 scn ET\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) {
        return 0;
    }
    CQB_PdfImportContext::PrepareLibrary();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tarnix::fuzz::PdfFuzzObjects objects(text);
    const std::size_t spaces = objects.objects.size() < 8 ? objects.objects.size() : 8;

    PoDoFo::PdfDictionary named;
    for (std::size_t k = 1; k <= spaces; ++k) {
        named.AddKey(PoDoFo::PdfName("C" + std::to_string(k)), objects.Get(k)->Reference());
    }
    PoDoFo::PdfDictionary resources;
    resources.AddKey(PoDoFo::PdfName("ColorSpace"), named);
    PoDoFo::PdfObject* resource_object = objects.vec.CreateObject(resources);

    CQB_PdfImportContext context;
    tarnix::pdf::PdfTraceRecorder recorder;
    recorder.maxLines = 4096;
    recorder.Attach(context);
    context.resourceStack.PushUnique(resource_object);
    std::string content;
    for (std::size_t k = 1; k <= spaces; ++k) {
        content += operators(k);
    }
    context.RunContentBuffer(content.data(), content.size());

    for (std::size_t k = 1; k <= spaces; ++k) {
        CQB_PdfColorSpace space(&context, CQB_PdfColorSpace::kUsageFill);
        space.Load(objects.Get(k), &objects.vec);
        CQB_PdfColorSpace copy(&context, CQB_PdfColorSpace::kUsageStroke);
        copy.CopyFrom(space);
        for (int i = -1; i <= 4; ++i) {
            copy.SetComponent(0.5, i);
        }
        copy.TintedColor(0.5);
        copy.PaletteEntry(300);
    }
    return 0;
}
