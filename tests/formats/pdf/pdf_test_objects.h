// PDF objects written as PDF text in the tests: each becomes an indirect object of one
// document, named by its reference text, so cases can refer to each other ("5 0 R").
#pragma once

#include <podofo/podofo.h>

#include <string>

namespace tarnix::test {

class PdfObjectBuilder {
public:
    // PDF value syntax ("<< /FunctionType 2 /Domain [0 1] >>", "[/Indexed /DeviceRGB 1 <FF>]").
    static PoDoFo::PdfVariant Parse(const std::string& text) {
        PoDoFo::PdfTokenizer tokenizer(text.data(), text.size());
        PoDoFo::PdfVariant value;
        tokenizer.GetNextVariant(value, nullptr);
        return value;
    }

    // Stores `text` as a new indirect object, with `stream` as its stream when given; answers
    // its reference text "N 0 R".
    std::string Add(const std::string& text, const std::string* stream = nullptr) {
        PoDoFo::PdfObject* object = doc.GetObjects().CreateObject(Parse(text));
        if (stream != nullptr) {
            object->GetStream()->Set(stream->data(), static_cast<PoDoFo::pdf_long>(stream->size()));
        }
        return std::to_string(object->Reference().ObjectNumber()) + " 0 R";
    }
    std::string AddStream(const std::string& text, const std::string& stream) {
        return Add(text, &stream);
    }

    // The object behind a reference text.
    PoDoFo::PdfObject* Get(const std::string& reference) {
        const PoDoFo::PdfVariant ref = Parse(reference);
        return doc.GetObjects().GetObject(ref.GetReference());
    }

    PoDoFo::PdfVecObjects* Objects() { return &doc.GetObjects(); }

    PoDoFo::PdfMemDocument doc;
};

}  // namespace tarnix::test
