// The sixteen custom colours of the colour picker and their file, the named palettes read from
// palette files, and the RGB to HSV conversion the picker shares.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/files/file_path.h"
#include "core/text/color.h"
#include "core/text/wstring.h"

class CQB_XmlNode;
struct _xmlNode;

// Index i is the picker's custom slot i + 1; black (model RGB) at program start.
extern std::array<CQB_Color, 16> CustomColors;

// Missing file: all sixteen white, false. A file that does not parse, or has no element, is
// refused whole and leaves the colours as they were. Otherwise all sixteen turn white and the
// file's "custom" elements fill them; true.
bool LoadCustomColors(const CQB_FilePath& path);
// The same for a file's bytes (at most 1 MiB).
bool LoadCustomColorsFromMemory(const void* data, std::size_t size);
// Fills CustomColors from the children of a "custom" element (at most the first 16); false for
// a null node.
bool ReadCustomColorElement(const CQB_XmlNode& element);
// Writes the sixteen entries through a temporary file renamed over the old one; false on any
// failure, the old file then whole.
bool SaveCustomColors(const CQB_FilePath& path);

class CQB_ColorPaletteEntry {
public:
    CQB_ColorPaletteEntry();
    // Reads model, components and name of a "c" element; true.
    bool Read(_xmlNode* element);

    CQB_WString name;
    CQB_Color color;
    std::int32_t id;
};

class CQB_ColorPalette {
public:
    // Palette files are small; larger ones are refused before they are read.
    static constexpr std::size_t kMaxFileBytes = 4u * 1024 * 1024;
    static constexpr std::size_t kMaxEntries = 65536;

    bool LoadFile(const CQB_FilePath& path);
    // Parses a palette document held in memory, as LoadFile does for a file.
    bool LoadMemory(const void* data, std::size_t size);
    void ReadPaletteElement(_xmlNode* element);
    bool AddEntry(std::unique_ptr<CQB_ColorPaletteEntry> entry);
    bool Clear();

    CQB_WString name;
    std::vector<std::unique_ptr<CQB_ColorPaletteEntry>> entries;
    bool locked = false;
};

class CQB_ColorPaletteSet {
public:
    static constexpr std::size_t kMaxPalettes = 1024;

    explicit CQB_ColorPaletteSet(std::int32_t kind = 0) : kind(kind) {}
    // Loads every ".pal" file of the folder (any letter case); true, also for a missing folder.
    bool LoadFromFolder(const CQB_FilePath& folder);
    // Before the first palette whose name compares greater ignoring case; false for null.
    bool InsertSorted(std::unique_ptr<CQB_ColorPalette> palette);

    std::vector<std::unique_ptr<CQB_ColorPalette>> palettes;
    std::int32_t kind = 0;
};

// Creates and registers the picker's set (kind 0); null when one is registered already.
CQB_ColorPaletteSet* GetColorPalettes();
// The first registered set of kind 0, or null.
CQB_ColorPaletteSet* FindColorPalettes();
// Releases every registered set (at exit, and between tests).
void ClearColorPaletteRegistry();
