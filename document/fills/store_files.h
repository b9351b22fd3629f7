// File names for the user's named presets and pen sets, and replacing a store file safely.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

class CQB_FilePath;
class CQB_XmlWriterMemory;

namespace tarnix::document {

// A user-given name as a file name that stays inside its folder on every file system: '%',
// separators, characters Windows refuses, control characters, a leading '.' (".", "..", hidden
// names), a trailing space or '.' and the first letter of reserved device names ("CON", "lpt1.x")
// become "%XX". Other characters pass as they are, so ordinary names keep their look.
std::wstring escape_file_name(const std::wstring& name);
// The name an escaped file name stands for; text that is not a valid "%XX" passes unchanged.
std::wstring unescape_file_name(const std::wstring& file_name);
// `folder` + escaped `name` + "." + `extension`; false (path untouched) for an empty name or a
// file name longer than the file system allows.
bool store_file_path(const CQB_FilePath& folder, const std::wstring& name, const wchar_t* extension,
                     CQB_FilePath& path);

// Calls `visit` for each file in `folder` whose extension is `extension` (in any case).
void for_each_store_file(const CQB_FilePath& folder, const wchar_t* extension,
                         const std::function<void(const CQB_FilePath&)>& visit);

// Writes the bytes to a new temporary file beside `path`, flushes it to disk and renames it over
// `path`: a failed write leaves an existing file as it was. False on any failure.
bool replace_file_contents(const CQB_FilePath& path, const void* bytes, std::size_t size);

// Starts a store file's text in memory: the header line, no standard declaration.
void begin_store_file(CQB_XmlWriterMemory& writer);
// Ends the text and puts it in place with replace_file_contents.
bool end_store_file(CQB_XmlWriterMemory& writer, const CQB_FilePath& path);
// A preset's own store file: `path`, when given, becomes its `file_path`; the text `body` writes
// goes between the file's start and end. False without a path or when it cannot be put in place.
bool write_store_file(const CQB_FilePath* path, CQB_FilePath& file_path,
                      const std::function<void(CQB_XmlWriterMemory&)>& body);

}  // namespace tarnix::document
