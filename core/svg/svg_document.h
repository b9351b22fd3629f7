// svgtk::CQB_SvgDocument: the file, prologue and root element of an SVG file written as a stream.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/streams/ofstream.h"
#include "core/text/wstring.h"

class CQB_FilePath;

namespace svgtk {

class CQB_SvgDocument;

// Base of every element object; an element writes its whole text into the document's stream
// when its Write runs, so the order of calls is the order of the file.
class CQB_SvgObj {
public:
    CQB_SvgObj() = default;
    virtual ~CQB_SvgObj() = default;

    virtual void Write(CQB_SvgDocument& document);
    // Containers take ownership; every other element drops the child.
    virtual void AddChild(std::unique_ptr<CQB_SvgObj> child);
    virtual void SetClipPath(CQB_SvgObj* clip);
    virtual void SetMask(CQB_SvgObj* element);
    // The id other elements use to refer to this one (clip paths and masks), else null.
    virtual const CQB_WString* ReferenceId() const { return nullptr; }
    // Takes the document's number (gradients keep it for their id); others ignore it.
    virtual void SetNumber(std::int32_t) {}

    CQB_SvgObj* clipPath = nullptr;  // not owned
    CQB_SvgObj* mask = nullptr;      // not owned

protected:
    // Only plain records (the header) are copied; elements owning children are not copyable.
    CQB_SvgObj(const CQB_SvgObj&) = default;
    CQB_SvgObj& operator=(const CQB_SvgObj&) = default;
};

// The size of the root element; writes nothing itself.
class CQB_SvgHeader : public CQB_SvgObj {
public:
    static constexpr std::int32_t kFlagX = 0x1;
    static constexpr std::int32_t kFlagY = 0x2;
    static constexpr std::int32_t kFlagWidth = 0x4;
    static constexpr std::int32_t kFlagHeight = 0x8;
    static constexpr std::int32_t kUnitPixels = 0;
    static constexpr std::int32_t kUnitInches = 1;
    static constexpr std::int32_t kUnitCentimetres = 2;
    static constexpr std::int32_t kUnitMillimetres = 3;

    std::int32_t flags = 0;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double scale = 1.0;
    std::int32_t unit = kUnitPixels;
};

// Made, saved once, written into by its user and destroyed (or closed). The file is written
// under a temporary name next to the target and renamed over it by Close, so a failed write
// never touches an existing file.
class CQB_SvgDocument {
public:
    CQB_SvgDocument();
    // Deletes the handed-over objects, then closes.
    ~CQB_SvgDocument();
    CQB_SvgDocument(const CQB_SvgDocument&) = delete;
    CQB_SvgDocument& operator=(const CQB_SvgDocument&) = delete;

    // Closes an open file, then starts a new one and writes everything up to the root element's
    // start tag and the handed-over objects. False (nothing left behind) when the temporary
    // file cannot be made or a write fails.
    bool Save(const CQB_FilePath& path, const CQB_SvgHeader& header);
    // Writes the closing text and replaces the target with the finished file. False, with the
    // target untouched, when any write, flush or rename failed; true when nothing was open.
    bool Close();
    bool IsOpen() const { return !temp_path_.empty(); }

    // Numbers the element (gradients carry it) and keeps it until the document is destroyed.
    void AddNumberedObject(std::unique_ptr<CQB_SvgObj> object);

    // XML-escaped text: the five entities; line breaks and characters whose bit 7 (0x80) is set
    // as hexadecimal references; characters XML forbids dropped; the rest as UTF-8.
    void WriteEscaped(const wchar_t* text);
    void WriteEscaped(const CQB_WString& text) { WriteEscaped(text.c_str()); }
    // ASCII markup as it is.
    void WriteRaw(std::string_view text);
    // Shortest text that reads back to the same value, in the C locale; 0 for a value that is
    // not finite (no SVG reader takes "nan" or "inf").
    void WriteNumber(double value);
    void WriteInteger(std::int64_t value);

    // Turns a wanted element id into an XML name not written before in this file (a suffix
    // "_1", "_2", ... on a repeat) and records it; true when the id differs from the wanted one.
    // An empty wanted id gives an empty id (no id is written then).
    bool MakeUniqueId(const CQB_WString& wanted, CQB_WString& id);
    // Records an id written as it is (clip paths, masks) so later element ids avoid it.
    void ReserveId(const CQB_WString& id) { groupIdsInUse.insert(id.ToStdWString()); }

    CQB_WString comment;
    CQB_WString namespaceAttribute;
    CQB_WString extraAttribute;
    std::vector<std::unique_ptr<CQB_SvgObj>> objects;
    std::int32_t nextNumber = 1;
    // Every element id written into the current file; ids stay unique over the whole file.
    std::unordered_set<std::wstring> groupIdsInUse;
    CQB_OFStream stream;

private:
    void write_comment();
    void write_header_size(const char* name, double value, bool integer, const char* unit);
    void discard();

    std::string temp_path_;
    std::string target_path_;
    // The lowest suffix that may still be free for each id that was repeated.
    std::unordered_map<std::wstring, std::int32_t> next_suffix_;
};

}  // namespace svgtk
