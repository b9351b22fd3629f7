// CQB_VemoProjectInfo: a document's notes and help page, as project files store them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/text/wstring.h"

// A file carried along with the project; only its keep mark matters to the record itself.
struct CQB_VemoProjectAttachment {
    CQB_FilePath path;
    std::vector<std::uint8_t> first_data;
    std::vector<std::uint8_t> second_data;
    bool keep = false;
};

class CQB_BitReaderLittleEndian;
class CQB_BitStreamLittleEndian;

class CQB_VemoProjectInfo {
public:
    // Help-package names are single file names of at most this many bytes.
    static constexpr std::size_t kMaxHelpNameBytes = 255;

    enum HelpType : std::int32_t { kHelpNone = 0, kHelpText = 1, kHelpHtml = 2 };

    CQB_VemoProjectInfo();
    ~CQB_VemoProjectInfo();
    CQB_VemoProjectInfo(const CQB_VemoProjectInfo&) = delete;
    CQB_VemoProjectInfo& operator=(const CQB_VemoProjectInfo&) = delete;

    void Clear();
    // Category, keywords and description alone are not notes worth showing.
    bool HasNotes() const;
    void AddHelpFile(const CQB_FilePath& file);
    // Forgets the help files; the files themselves stay on disk.
    void ClearHelpFiles();
    // Drops the records without the keep mark, and of those with it all but the last.
    void ClearAttachments();

    // The help files as one package: a 16-bit count, the 32-bit payload size, and per file its
    // name (8-bit length, UTF-8) and its bytes (32-bit size); an unreadable file is stored empty.
    void PackHelpFiles(CQB_BitStreamLittleEndian& stream) const;
    // Writes the package's files into `folder` and lists them as the help files. A name that is
    // not a plain file name is refused and its data skipped; files are never written through
    // links. True.
    bool UnpackHelpFiles(CQB_BitReaderLittleEndian& reader, const CQB_FilePath& folder);
    // A text help as "index.html", or the html help's files, into `folder`.
    bool ExportHelp(const CQB_FilePath& folder) const;
    // Whether `name` (UTF-8) may be joined to a folder as a help file's name.
    static bool IsPlainHelpFileName(const std::string& name);

    CQB_FilePath path;
    std::int32_t cut_type = 0;  // 0 cut, 1 print and cut, 2 pattern, 3 font, 4 draw
    CQB_WString title;
    CQB_WString author;
    CQB_WString category;
    CQB_WString keywords[4];
    CQB_WString description;
    CQB_WString email;
    CQB_WString website;
    CQB_WString notes;
    std::int32_t id = 0;
    std::vector<std::unique_ptr<CQB_VemoProjectAttachment>> attachments;
    std::int32_t help_type = kHelpNone;
    CQB_WString help_text;
    std::vector<std::unique_ptr<CQB_FilePath>> help_files;
    // The html help package a project was loaded with, written back unchanged while the record
    // has no help files of its own.
    std::vector<std::uint8_t> help_package;
};
