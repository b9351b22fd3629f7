// CQB_HtmlWriter: small generated HTML pages (hint pages) with every user text escaped.
#pragma once

#include <string>

#include "core/files/file_writer.h"

class CQB_HtmlWriter : public CQB_FileWriter {
public:
    CQB_HtmlWriter() = default;
    ~CQB_HtmlWriter() override = default;

    // Markup characters as entities, line breaks as "<br>", every non-ASCII character as one
    // numeric reference to its code point; null writes nothing.
    void WriteEscaped(const wchar_t* text);
};

namespace tarnix::core {

std::string escape_html(const wchar_t* text);

}  // namespace tarnix::core
