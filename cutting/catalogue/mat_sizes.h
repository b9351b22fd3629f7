// The mat sizes database "Mats.dat": opening it and listing the sizes a library mat comes in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/files/file_path.h"
#include "core/text/wstring.h"

struct sqlite3;
struct CQB_VemoCanvasSize;

// One size a library mat comes in; inches.
struct CQB_VemoMatSizeEntry {
    CQB_WString size_name;
    double width = 0;
    double height = 0;
};

// A registered template folder: the mat template browser's folder in the temporary folder.
struct CQB_VemoCanvasMatList {
    std::int64_t key = 0;  // 0 for every list AddCanvasMatList makes
    std::int64_t reserved_a = 0;
    std::int64_t reserved_b = 0;
    std::int32_t reserved_c = 0;
    CQB_FilePath path;
    std::int32_t reserved_d = 0;
};

namespace tarnix::cutting {

// What the size query needs of a library canvas entry; the design library's entry implements
// it.
class MatSizeEntryList {
public:
    virtual ~MatSizeEntryList() = default;
    // The mat's name, as "Mats.dat" names it in `mats.name`.
    virtual const wchar_t* GetName() const = 0;
    // The entry owns what it is given.
    virtual void AddMatSize(std::unique_ptr<CQB_VemoMatSizeEntry> size) = 0;
    virtual void ClearMatSizes() = 0;
};

struct MatsDatabaseCloser {
    void operator()(sqlite3* db) const;
};
// The caller keeps the open database and hands it back on every call.
using MatsDatabase = std::unique_ptr<sqlite3, MatsDatabaseCloser>;

// A query lists no more sizes than this; a longer size name is cut to the second.
inline constexpr int kMaxMatSizes = 1000;
inline constexpr std::size_t kMaxMatSizeNameLength = 255;

// Opens an existing database file read-only; false (and no handle) when it is missing or is
// not a database. A handle already open answers true.
bool OpenMatsDatabaseFile(MatsDatabase& db, const CQB_FilePath& path);

}  // namespace tarnix::cutting

// "Mats.dat" in the library database folder of the application folders, through
// OpenMatsDatabaseFile: never created or written, and a failed open leaves no handle, so a
// later call tries again.
bool OpenMatsDatabase(tarnix::cutting::MatsDatabase& db);

// Empties the entry's sizes, then adds every size of the mat named by the entry whose variant
// text contains the record's variant name (all of the mat's sizes for an empty one), in the
// database's order. Rows whose width or height is not a positive number are left out. False,
// with the entry left empty, when the query cannot be prepared or run; true when no row matched.
bool LoadCanvasSizeFromLibrary(sqlite3* db, tarnix::cutting::MatSizeEntryList& entry,
                               const CQB_VemoCanvasSize& size);

// Registers a template folder for "vemotemplate" in the program's temporary folder, unless one
// is registered already (then null). The lists live until ClearCanvasMatLists.
CQB_VemoCanvasMatList* AddCanvasMatList();
// The first registered list whose key is 0, or null.
CQB_VemoCanvasMatList* FindCanvasMatList();
// Deletes every list (at exit).
void ClearCanvasMatLists();
