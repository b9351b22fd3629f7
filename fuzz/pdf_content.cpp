// Fuzz target: content-stream bytes through the buffer tokenizer into the recording table, with
// a page whose resources hold a font, forms (one drawing itself, one placed by a matrix), colour
// spaces, graphics states with soft masks, and tiling patterns (one with zero steps) whose
// cells are painted.
#include <podofo/podofo.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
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
        PoDoFo::PdfObject* placed = doc.GetObjects().GetObject(form("0 0 m 1 0 l S /Fm Do"));
        placed->GetDictionary().AddKey(PoDoFo::PdfName("Matrix"), numbers({2, 0, 0, 2, 10, 10}));
        r.GetKey(PoDoFo::PdfName("XObject"))
            ->GetDictionary()
            .AddKey(PoDoFo::PdfName("Placed"), placed->Reference());
        // Graphics states: opacity and blending, a soft mask whose group draws a form and names
        // the mask again, and the mask's end.
        PoDoFo::PdfObject* group = doc.GetObjects().GetObject(form("0 0 m /Fm Do /Mask gs"));
        PoDoFo::PdfDictionary group_attrs;
        group_attrs.AddKey(PoDoFo::PdfName("S"), PoDoFo::PdfName("Transparency"));
        group_attrs.AddKey(PoDoFo::PdfName("CS"), PoDoFo::PdfName("DeviceGray"));
        group->GetDictionary().AddKey(PoDoFo::PdfName("Group"),
                                      doc.GetObjects().CreateObject(group_attrs)->Reference());
        PoDoFo::PdfDictionary mask;
        mask.AddKey(PoDoFo::PdfName("S"), PoDoFo::PdfName("Luminosity"));
        mask.AddKey(PoDoFo::PdfName("G"), group->Reference());
        mask.AddKey(PoDoFo::PdfName("BC"), numbers({0.5}));
        PoDoFo::PdfDictionary masked;
        masked.AddKey(PoDoFo::PdfName("SMask"), mask);
        PoDoFo::PdfDictionary half;
        half.AddKey(PoDoFo::PdfName("CA"), PoDoFo::PdfVariant(0.5));
        half.AddKey(PoDoFo::PdfName("ca"), PoDoFo::PdfVariant(0.25));
        half.AddKey(PoDoFo::PdfName("BM"), PoDoFo::PdfName("Multiply"));
        PoDoFo::PdfDictionary none;
        none.AddKey(PoDoFo::PdfName("SMask"), PoDoFo::PdfName("None"));
        PoDoFo::PdfDictionary states;
        states.AddKey(PoDoFo::PdfName("Mask"), doc.GetObjects().CreateObject(masked)->Reference());
        states.AddKey(PoDoFo::PdfName("Half"), doc.GetObjects().CreateObject(half)->Reference());
        states.AddKey(PoDoFo::PdfName("None"), doc.GetObjects().CreateObject(none)->Reference());
        r.AddKey(PoDoFo::PdfName("ExtGState"), states);
        PoDoFo::PdfDictionary patterns;
        patterns.AddKey(PoDoFo::PdfName("P1"), tiling(10, 10, "0 0 m 5 5 l S /Fm Do", true));
        patterns.AddKey(PoDoFo::PdfName("P0"), tiling(0, 0, "0 0 m", false));
        patterns.AddKey(PoDoFo::PdfName("Ps"), tiling(50, 50, "/Pattern cs /Ps scn 0 0 5 5 re f", false));
        r.AddKey(PoDoFo::PdfName("Pattern"), patterns);
    }

    static PoDoFo::PdfArray numbers(std::initializer_list<double> values) {
        PoDoFo::PdfArray array;
        for (const double v : values) {
            array.push_back(PoDoFo::PdfVariant(v));
        }
        return array;
    }

    PoDoFo::PdfReference tiling(double x_step, double y_step, const char* cell, bool turned) {
        PoDoFo::PdfObject* p = doc.GetObjects().CreateObject("Pattern");
        PoDoFo::PdfDictionary& d = p->GetDictionary();
        d.AddKey(PoDoFo::PdfName("PatternType"), static_cast<PoDoFo::pdf_int64>(1));
        d.AddKey(PoDoFo::PdfName("PaintType"), static_cast<PoDoFo::pdf_int64>(1));
        d.AddKey(PoDoFo::PdfName("TilingType"), static_cast<PoDoFo::pdf_int64>(1));
        d.AddKey(PoDoFo::PdfName("BBox"), numbers({0, 0, 10, 10}));
        d.AddKey(PoDoFo::PdfName("XStep"), PoDoFo::PdfVariant(x_step));
        d.AddKey(PoDoFo::PdfName("YStep"), PoDoFo::PdfVariant(y_step));
        d.AddKey(PoDoFo::PdfName("Resources"), PoDoFo::PdfDictionary());
        if (turned) {
            d.AddKey(PoDoFo::PdfName("Matrix"), numbers({0, 1, -1, 0, 0, 0}));
        }
        p->GetStream()->Set(cell);
        return p->Reference();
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
    recorder.paintPatterns = true;
    recorder.patternBox = {0, 0, 100, 100};
    recorder.Attach(context);
    context.document = &page.doc;
    context.resourceStack.PushUnique(page.resources);
    context.RunContentBuffer(reinterpret_cast<const char*>(data), size);
    return 0;
}
