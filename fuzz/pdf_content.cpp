// Fuzz target: content-stream bytes through the buffer tokenizer into the recording table, with
// a page whose resources hold a font, a form, a form that draws itself and colour spaces.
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
        // Colour spaces for cs and CS: an ICC profile that is none, a palette, a spot colour.
        PoDoFo::PdfObject* icc = doc.GetObjects().CreateObject();
        icc->GetDictionary().AddKey(PoDoFo::PdfName("N"), static_cast<PoDoFo::pdf_int64>(4));
        icc->GetStream()->Set("not a profile");
        PoDoFo::PdfArray icc_space;
        icc_space.push_back(PoDoFo::PdfName("ICCBased"));
        icc_space.push_back(icc->Reference());
        PoDoFo::PdfArray indexed;
        indexed.push_back(PoDoFo::PdfName("Indexed"));
        indexed.push_back(PoDoFo::PdfName("DeviceRGB"));
        indexed.push_back(static_cast<PoDoFo::pdf_int64>(1));
        indexed.push_back(PoDoFo::PdfString("\xff\x00\x00\x00\xff\x00", 6));
        PoDoFo::PdfObject* tint = doc.GetObjects().CreateObject();
        tint->GetDictionary().AddKey(PoDoFo::PdfName("FunctionType"), static_cast<PoDoFo::pdf_int64>(4));
        PoDoFo::PdfArray domain;
        domain.push_back(PoDoFo::PdfVariant(0.0));
        domain.push_back(PoDoFo::PdfVariant(1.0));
        tint->GetDictionary().AddKey(PoDoFo::PdfName("Domain"), domain);
        tint->GetStream()->Set("{0 exch 0 0}");
        PoDoFo::PdfArray separation;
        separation.push_back(PoDoFo::PdfName("Separation"));
        separation.push_back(PoDoFo::PdfName("Spot"));
        separation.push_back(PoDoFo::PdfName("DeviceCMYK"));
        separation.push_back(tint->Reference());
        PoDoFo::PdfDictionary spaces;
        spaces.AddKey(PoDoFo::PdfName("Icc"), icc_space);
        spaces.AddKey(PoDoFo::PdfName("Idx"), indexed);
        spaces.AddKey(PoDoFo::PdfName("Sep"), separation);
        r.AddKey(PoDoFo::PdfName("ColorSpace"), spaces);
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
