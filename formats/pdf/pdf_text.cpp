// Fonts and text objects of a page being read.
#include "formats/pdf/pdf_text.h"

#include "platform/sys/hex_digit.h"

namespace {

std::string name_entry(const PoDoFo::PdfDictionary& dictionary, const char* key) {
    const PoDoFo::PdfObject* value = dictionary.GetKey(PoDoFo::PdfName(key));
    if (value != nullptr && value->IsName()) {
        return value->GetName().GetName();
    }
    return {};
}

}  // namespace

bool CQB_PdfFont::Load(PoDoFo::PdfObject* object, PoDoFo::PdfVecObjects* /*objects*/) {
    if (object == nullptr || !object->IsDictionary()) {
        return false;
    }
    fontObject = object;
    const PoDoFo::PdfDictionary& dictionary = object->GetDictionary();
    baseFont = name_entry(dictionary, "BaseFont");
    subtype = name_entry(dictionary, "Subtype");
    return true;
}

std::unique_ptr<CQB_PdfFont> CQB_PdfFont::Clone() const {
    return std::make_unique<CQB_PdfFont>(*this);
}

void CQB_PdfTextState::AppendTextRun(const std::wstring& units) {
    runs.push_back(units);
}

std::wstring CQB_PdfTextState::DecodeHexText(const std::string& digits) const {
    std::int32_t width = font != nullptr ? font->CodeDigits() : 0;
    if (width <= 0) {
        width = 2;
    }
    std::wstring units;
    const std::size_t step = static_cast<std::size_t>(width);
    for (std::size_t at = 0; at + step <= digits.size(); at += step) {
        std::uint32_t code = 0;
        bool number = true;
        for (std::size_t i = at; i < at + step; ++i) {
            const int v = tarnix::platform::hex_digit_value(digits[i]);
            if (v < 0) {
                number = false;
                break;
            }
            code = (code << 4) | static_cast<std::uint32_t>(v);
        }
        if (number && code != 0) {
            units.push_back(static_cast<wchar_t>(code));
        }
    }
    return units;
}
