// Small PDF documents made in the tests with PoDoFo: pages with given content, fonts and forms.
#pragma once

#include <podofo/podofo.h>

#include <string>

namespace tarnix::test {

class PdfBuilder {
public:
    // PoDoFo 0.9.8 frees the page object it returned once another page is made: take pages
    // made earlier again with doc.GetPage.
    PoDoFo::PdfPage* AddPage(const std::string& content,
                             const PoDoFo::PdfRect& box = PoDoFo::PdfRect(0, 0, 612, 792)) {
        PoDoFo::PdfPage* page = doc.CreatePage(box);
        page->GetContents()->GetStream()->Set(content.data(),
                                              static_cast<PoDoFo::pdf_long>(content.size()));
        return page;
    }

    // The resources dictionary of `page`.
    static PoDoFo::PdfDictionary& Resources(PoDoFo::PdfPage* page) {
        return page->GetResources()->GetDictionary();
    }

    // A sub-dictionary of `resources` (Font, XObject, ...), made when missing.
    static PoDoFo::PdfDictionary& Category(PoDoFo::PdfDictionary& resources, const char* key) {
        if (!resources.HasKey(PoDoFo::PdfName(key))) {
            resources.AddKey(PoDoFo::PdfName(key), PoDoFo::PdfDictionary());
        }
        return resources.GetKey(PoDoFo::PdfName(key))->GetDictionary();
    }

    // A Type1 font named `name` in `resources`, an indirect object.
    PoDoFo::PdfObject* AddFont(PoDoFo::PdfDictionary& resources, const char* name,
                               const char* baseFont) {
        PoDoFo::PdfObject* font = doc.GetObjects().CreateObject("Font");
        font->GetDictionary().AddKey(PoDoFo::PdfName("Subtype"), PoDoFo::PdfName("Type1"));
        font->GetDictionary().AddKey(PoDoFo::PdfName("BaseFont"), PoDoFo::PdfName(baseFont));
        Category(resources, "Font").AddKey(PoDoFo::PdfName(name), font->Reference());
        return font;
    }

    // A form XObject named `name` in `resources` drawing `content`.
    PoDoFo::PdfObject* AddForm(PoDoFo::PdfDictionary& resources, const char* name,
                               const std::string& content) {
        PoDoFo::PdfObject* form = doc.GetObjects().CreateObject("XObject");
        PoDoFo::PdfDictionary& d = form->GetDictionary();
        d.AddKey(PoDoFo::PdfName("Subtype"), PoDoFo::PdfName("Form"));
        PoDoFo::PdfArray box;
        for (const double v : {0.0, 0.0, 100.0, 100.0}) {
            box.push_back(PoDoFo::PdfVariant(v));
        }
        d.AddKey(PoDoFo::PdfName("BBox"), box);
        form->GetStream()->Set(content.data(), static_cast<PoDoFo::pdf_long>(content.size()));
        Category(resources, "XObject").AddKey(PoDoFo::PdfName(name), form->Reference());
        return form;
    }

    void Write(const std::string& path) { doc.Write(path.c_str()); }

    PoDoFo::PdfMemDocument doc;
};

}  // namespace tarnix::test
