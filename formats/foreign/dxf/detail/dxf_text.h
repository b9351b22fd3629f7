// Decoding of DXF text values into wide text by the file's version and code page.
#pragma once

#include <string>
#include <string_view>

namespace tarnix::formats::detail {

class DxfTextDecoder {
public:
    // From $ACADVER and $DWGCODEPAGE (either may be empty: ANSI_1252 and an older version).
    void configure(std::string_view version, std::string_view dwg_code_page);
    void decode(std::string_view bytes, std::wstring& out) const;

private:
    bool utf8_ = false;
    std::string code_page_ = "CP1252";
};

}  // namespace tarnix::formats::detail
