// The PDF objects of a fuzz input: parts separated by a line "%%", each a PDF value, optionally
// followed by a line "stream" and the stream's bytes. Part k becomes object "k 0 R".
#pragma once

#include <podofo/podofo.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarnix::fuzz {

class PdfFuzzObjects {
public:
    static constexpr std::size_t kMaxParts = 64;

    explicit PdfFuzzObjects(std::string_view text) {
        vec.SetAutoDelete(true);
        std::size_t at = 0;
        while (at <= text.size() && objects.size() < kMaxParts) {
            std::size_t end = text.find("\n%%\n", at);
            if (end == std::string_view::npos) {
                end = text.size();
            }
            add(text.substr(at, end - at));
            at = end + 4;
        }
    }

    // Object k (1-based), null when the part did not parse.
    PoDoFo::PdfObject* Get(std::size_t k) const {
        return k >= 1 && k <= objects.size() ? objects[k - 1] : nullptr;
    }

    PoDoFo::PdfVecObjects vec;
    std::vector<PoDoFo::PdfObject*> objects;

private:
    void add(std::string_view part) {
        std::string_view value = part;
        std::string_view stream;
        bool has_stream = false;
        const std::size_t mark = part.find("\nstream\n");
        if (mark != std::string_view::npos) {
            value = part.substr(0, mark);
            stream = part.substr(mark + 8);
            has_stream = true;
        }
        PoDoFo::PdfVariant variant;
        try {
            PoDoFo::PdfTokenizer tokenizer(value.data(), value.size());
            tokenizer.GetNextVariant(variant, nullptr);
        } catch (const PoDoFo::PdfError&) {
            variant = PoDoFo::PdfVariant();
        }
        // Numbers stay in step with the parts even when one does not parse.
        PoDoFo::PdfObject* object = vec.CreateObject(variant);
        if (has_stream && object->IsDictionary()) {
            try {
                object->GetStream()->Set(stream.data(), static_cast<PoDoFo::pdf_long>(stream.size()));
            } catch (const PoDoFo::PdfError&) {
            }
        }
        objects.push_back(object);
    }
};

}  // namespace tarnix::fuzz
