// svgtk::CQB_SvgDocument: temporary file, prologue, root element, escaping and id registry.
#include "core/svg/svg_document.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/files/file_path.h"
#include "core/xml/markup_entity.h"
#include "core/xml/xml_writer.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/code_page.h"

namespace svgtk {
namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";
constexpr std::string_view kDoctype =
    "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
    "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n";
constexpr std::string_view kRootStart =
    "<svg version=\"1.1\" xmlns=\"http://www.w3.org/2000/svg\" "
    "xmlns:xlink=\"http://www.w3.org/1999/xlink\"";
constexpr std::string_view kClosing = "\n</svg>";

// Characters XML 1.0 allows in a document.
bool is_xml_char(std::uint32_t c) {
    if (c < 0x20) {
        return c == 0x9 || c == 0xA || c == 0xD;
    }
    return (c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

bool is_name_start_char(std::uint32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
           (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
           (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0xEFFFF);
}

// Name characters without the colon: an id must be a name without a namespace prefix.
bool is_name_char(std::uint32_t c) {
    return is_name_start_char(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') ||
           c == 0xB7 || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

void append_reference(std::string& out, std::uint32_t c) {
    char buf[16];
    const int n = std::snprintf(buf, sizeof buf, "&#x%02x;", static_cast<unsigned>(c));
    out.append(buf, static_cast<std::size_t>(n));
}

}  // namespace

void CQB_SvgObj::Write(CQB_SvgDocument&) {}
void CQB_SvgObj::AddChild(std::unique_ptr<CQB_SvgObj>) {}
void CQB_SvgObj::SetClipPath(CQB_SvgObj* clip) { clipPath = clip; }
void CQB_SvgObj::SetMask(CQB_SvgObj* element) { mask = element; }

CQB_SvgDocument::CQB_SvgDocument() : stream(CQB_OFStream::kCodePageUtf8) {}

CQB_SvgDocument::~CQB_SvgDocument() {
    objects.clear();
    Close();
}

bool CQB_SvgDocument::Save(const CQB_FilePath& path, const CQB_SvgHeader& header) {
    Close();
    nextNumber = 1;
    groupIdsInUse.clear();
    next_suffix_.clear();
    const std::string target = path.GetPathUtf8();
    std::string temp;
    if (target.empty() || !tarnix::platform::begin_file_replacement(target, temp)) {
        return false;
    }
    stream.clear();
    std::wstring wide_temp;
    tarnix::platform::utf8_to_wide(temp, wide_temp);
    if (!stream.Open(wide_temp.c_str(), std::ios::out | std::ios::binary | std::ios::trunc,
                     CQB_OFStream::kCodePageUtf8)) {
        tarnix::platform::discard_file_replacement(temp);
        return false;
    }
    temp_path_ = temp;
    target_path_ = target;

    WriteRaw(kDeclaration);
    write_comment();
    WriteRaw(kDoctype);

    const char* unit_text = "px";
    switch (header.unit) {
        case CQB_SvgHeader::kUnitInches: unit_text = "in"; break;
        case CQB_SvgHeader::kUnitCentimetres: unit_text = "cm"; break;
        case CQB_SvgHeader::kUnitMillimetres: unit_text = "mm"; break;
        default: break;
    }
    const bool integer = header.unit == CQB_SvgHeader::kUnitPixels;

    WriteRaw(kRootStart);
    for (const CQB_WString* attribute : {&namespaceAttribute, &extraAttribute}) {
        if (!attribute->IsEmpty()) {
            WriteRaw(" ");
            WriteRaw(tarnix::platform::wide_to_utf8(attribute->c_str()));
        }
    }
    if (header.flags & CQB_SvgHeader::kFlagX) {
        write_header_size("x", header.x, integer, unit_text);
    }
    if (header.flags & CQB_SvgHeader::kFlagY) {
        write_header_size("y", header.y, integer, unit_text);
    }
    if ((header.flags & CQB_SvgHeader::kFlagWidth) && header.width != 0) {
        write_header_size("width", header.width, integer, unit_text);
    }
    if ((header.flags & CQB_SvgHeader::kFlagHeight) && header.height != 0) {
        write_header_size("height", header.height, integer, unit_text);
    }
    WriteRaw(" viewBox=\"0 0 ");
    WriteNumber(header.width * header.scale);
    WriteRaw(" ");
    WriteNumber(header.height * header.scale);
    WriteRaw("\" xml:space=\"preserve\">\n");

    for (const auto& object : objects) {
        if (object) {
            object->Write(*this);
        }
    }
    if (!stream.good()) {
        discard();
        return false;
    }
    return true;
}

bool CQB_SvgDocument::Close() {
    if (temp_path_.empty()) {
        return true;
    }
    WriteRaw(kClosing);
    stream.close();
    if (!stream.good()) {
        discard();
        return false;
    }
    const bool ok = tarnix::platform::commit_file_replacement(temp_path_, target_path_);
    temp_path_.clear();
    target_path_.clear();
    return ok;
}

void CQB_SvgDocument::discard() {
    stream.close();
    tarnix::platform::discard_file_replacement(temp_path_);
    temp_path_.clear();
    target_path_.clear();
}

void CQB_SvgDocument::AddNumberedObject(std::unique_ptr<CQB_SvgObj> object) {
    if (!object) {
        return;
    }
    object->SetNumber(nextNumber++);
    objects.push_back(std::move(object));
}

void CQB_SvgDocument::write_comment() {
    if (comment.IsEmpty()) {
        return;
    }
    // "--" may not appear inside a comment.
    std::wstring text = comment.ToStdWString();
    for (std::size_t at = text.find(L"--"); at != std::wstring::npos; at = text.find(L"--", at)) {
        text.insert(at + 1, 1, L' ');
    }
    WriteRaw("<!-- ");
    WriteEscaped(text.c_str());
    WriteRaw(" -->\n");
}

void CQB_SvgDocument::write_header_size(const char* name, double value, bool integer,
                                        const char* unit) {
    WriteRaw(" ");
    WriteRaw(name);
    WriteRaw("=\"");
    // Pixels are whole: one half added, then cut toward zero.
    // Adding 0 turns a -0 from the truncation into 0.
    WriteNumber(integer ? std::trunc(value + 0.5) + 0.0 : value);
    WriteRaw(unit);
    WriteRaw("\"");
}

void CQB_SvgDocument::WriteEscaped(const wchar_t* text) {
    if (text == nullptr || *text == L'\0') {
        return;
    }
    std::string out;
    for (const wchar_t* p = text; *p != L'\0'; ++p) {
        const auto c = static_cast<std::uint32_t>(*p);
        if (const char* entity = tarnix::core::markup_entity(c)) {
            out += entity;
            continue;
        }
        switch (c) {
            case 0x0A: out += "&#x0a;"; continue;
            case 0x0D: out += "&#x0d;"; continue;
            default: break;
        }
        if (!is_xml_char(c)) {
            continue;
        }
        if (c & 0x80) {
            append_reference(out, c);
        } else {
            tarnix::platform::append_utf8(c, out);
        }
    }
    WriteRaw(out);
}

void CQB_SvgDocument::WriteRaw(std::string_view text) {
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void CQB_SvgDocument::WriteNumber(double value) {
    if (!std::isfinite(value)) {
        value = 0;
    }
    char buf[32];
    const std::size_t n = tarnix::core::format_double(value, buf, sizeof buf);
    stream.write(buf, static_cast<std::streamsize>(n));
}

void CQB_SvgDocument::WriteInteger(std::int64_t value) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    stream.write(buf, r.ptr - buf);
}

bool CQB_SvgDocument::MakeUniqueId(const CQB_WString& wanted, CQB_WString& id) {
    std::wstring name;
    const std::wstring original = wanted.ToStdWString();
    if (original.empty()) {
        id.Set(L"");
        return false;
    }
    name.reserve(original.size() + 1);
    for (const wchar_t unit : original) {
        const auto c = static_cast<std::uint32_t>(unit);
        if (name.empty() && !is_name_start_char(c)) {
            name.push_back(L'_');
            if (!is_name_char(c)) {
                continue;
            }
        }
        name.push_back(is_name_char(c) ? unit : L'_');
    }
    if (groupIdsInUse.count(name) != 0) {
        std::int32_t& n = next_suffix_[name];
        n = std::max(n, 1);
        std::wstring candidate;
        for (;; ++n) {
            candidate = name + L"_" + std::to_wstring(n);
            if (groupIdsInUse.count(candidate) == 0) {
                break;
            }
        }
        name = std::move(candidate);
    }
    groupIdsInUse.insert(name);
    id.Set(name.c_str());
    return name != original;
}

}  // namespace svgtk
