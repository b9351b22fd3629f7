// Fuzz target: content-stream bytes through the buffer tokenizer into the recording table, with
// a page whose resources hold a font, a form and a form that draws itself.
#include <podofo/podofo.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/pdf/pdf_import_context.h"
#include "formats/pdf/pdf_trace.h"

namespace {

struct Page {
    PoDoFo::PdfMemDocument doc;
    PoDoFo::PdfObject* resources = nullptr;

    Page() {
        CQB_PdfImportContext::PrepareLibrary();
        PoDoFo::PdfPage* page = doc.CreatePage(PoDoFo::PdfRect(0, 0, 612, 792));
        resources = page->GetResources();
        PoDoFo::PdfDictionary& r = resources->GetDictionary();
        PoDoFo::PdfObject* font = doc.GetObjects().CreateObject("Font");
        font->GetDictionary().AddKey(PoDoFo::PdfName("BaseFont"), PoDoFo::PdfName("Helvetica"));
        PoDoFo::PdfDictionary fonts;
        fonts.AddKey(PoDoFo::PdfName("F1"), font->Reference());
        r.AddKey(PoDoFo::PdfName("Font"), fonts);
        PoDoFo::PdfDictionary xobjects;
        xobjects.AddKey(PoDoFo::PdfName("Fm"), form("q 0 0 m 5 5 l S Q BT /F1 9 Tf (x) Tj ET"));
        xobjects.AddKey(PoDoFo::PdfName("Me"), form("1 1 l /Me Do"));
        r.AddKey(PoDoFo::PdfName("XObject"), xobjects);
    }

    PoDoFo::PdfReference form(const char* content) {
        PoDoFo::PdfObject* f = doc.GetObjects().CreateObject("XObject");
        f->GetDictionary().AddKey(PoDoFo::PdfName("Subtype"), PoDoFo::PdfName("Form"));
        PoDoFo::PdfArray box;
        for (int i = 0; i < 4; ++i) {
            box.push_back(PoDoFo::PdfVariant(static_cast<PoDoFo::pdf_int64>(i * 10)));
        }
        f->GetDictionary().AddKey(PoDoFo::PdfName("BBox"), box);
        f->GetStream()->Set(content);
        return f->Reference();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) {
        return 0;
    }
    static Page page;
    CQB_PdfImportContext context;
    tarnix::pdf::PdfTraceRecorder recorder;
    recorder.maxLines = 4096;
    recorder.Attach(context);
    context.document = &page.doc;
    context.resourceStack.PushUnique(page.resources);
    context.RunContentBuffer(reinterpret_cast<const char*>(data), size);
    return 0;
}
