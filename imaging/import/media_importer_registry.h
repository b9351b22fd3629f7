// The media importer registry: which importer reads a file, found by its extension or by
// probing its first bytes, and the extension table the file dialogs build their type lists from.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "imaging/import/media_importer.h"

class CQB_FilePath;

// Extensions without dot or wildcard ("jpg"), and the type's description ("JPEG (*.jpg)").
struct CQB_MediaExtensionList {
    std::vector<std::wstring> extensions;
    std::wstring description;
};

// Made and filled at start-up by the application, which hands it to its users; read-only after
// that, so loads on several threads may share it. Importers it hands out belong to the caller.
class CQB_MediaImporterRegistry {
public:
    struct Entry {
        CQB_MediaExtensionList list;
        const CQB_MediaImporter* importer = nullptr;  // owned by the registry's importer list
    };

    CQB_MediaImporterRegistry() = default;
    CQB_MediaImporterRegistry(const CQB_MediaImporterRegistry&) = delete;
    CQB_MediaImporterRegistry& operator=(const CQB_MediaImporterRegistry&) = delete;

    // Kind 1 adds the list with the importer to the extension table, kind 0 to the second
    // table; other kinds store nothing. Does not take the importer. Always true.
    bool RegisterImporter(const CQB_MediaExtensionList& extensions,
                          const CQB_MediaImporter* importer, int kind);
    // Appends to the probing order and takes ownership.
    void AddImporter(std::unique_ptr<CQB_MediaImporter> importer);
    // A new importer whose probe accepts the file, looked up by the path's extension (ASCII
    // case-insensitive); null when no extension matches or no importer accepts it.
    std::unique_ptr<CQB_MediaImporter> FindByExtension(const CQB_FilePath& path) const;
    // FindByExtension, else the first importer in registration order whose probe accepts the
    // file. Loads nothing: the caller calls Load on the result.
    std::unique_ptr<CQB_MediaImporter> LoadFile(const CQB_FilePath& path) const;
    // Deletes the importers and both tables.
    void Clear();

    // The extension table in registration order.
    const std::vector<Entry>& GetExtensionTable() const { return extension_table_; }
    const std::vector<std::unique_ptr<CQB_MediaImporter>>& GetImporters() const {
        return importers_;
    }

private:
    std::vector<std::unique_ptr<CQB_MediaImporter>> importers_;
    std::vector<Entry> extension_table_;
    std::vector<Entry> second_table_;
};

// Which extensions the start-up registers for TIFF: the workspace window registers "tiff" alone
// (".tif" files then reach the TIFF importer by probing).
enum class CQB_TiffExtensions { kTifAndTiff, kTiffOnly };

// A registry with BMP, GIF, PNG, JPEG and TIFF registered in that order; null when memory runs
// out.
std::unique_ptr<CQB_MediaImporterRegistry> CreateMediaImporterRegistry(
    CQB_TiffExtensions tiff = CQB_TiffExtensions::kTifAndTiff);

// True when both are equal ignoring the case of ASCII letters.
bool EqualsExtensionIgnoringCase(const std::wstring& a, const std::wstring& b);
