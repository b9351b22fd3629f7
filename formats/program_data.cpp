// Stone shapes and font lists loaded at start-up, shared by every project the program opens.
#include "formats/program_data.h"

#include <memory>
#include <string>

#include "core/files/file_path.h"
#include "document/derived/stone_set.h"
#include "document/instance/app_folders.h"
#include "document/objects/object.h"
#include "document/text/font_cache.h"
#include "formats/svg/svg_importer.h"

namespace tarnix::formats {
namespace {

std::unique_ptr<CQB_VemoFontCache>& font_lists() {
    static std::unique_ptr<CQB_VemoFontCache> lists;
    return lists;
}

bool holds_stone(const CQB_VemoStoneSet& set, const std::wstring& name) {
    for (const auto& holder : set.stones) {
        if (holder->shape && holder->shape->name.c_str() != nullptr &&
            name == holder->shape->name.c_str()) {
            return true;
        }
    }
    return false;
}

// Open designs point at the set's stones, so a set already made keeps every stone it holds.
void load_stones(const CQB_VemoAppFolders& folders) {
    CQB_VemoStoneSet* set = CurrentStoneSet();
    const bool made = set == nullptr;
    if (made) {
        set = AddStoneSet();
    }
    if (set == nullptr) {
        return;
    }
    CQB_FilePath folder;
    folder.SetInFolder(folders.paths[CQB_VemoAppFolders::kProgramFolder], L"Rhinestones");
    set->LoadFolder(folder, [set](const CQB_FilePath& file) {
        // Stones are found by their file's name, extension included.
        const std::wstring name = file.GetFileName();
        if (holds_stone(*set, name)) {
            return std::unique_ptr<CQB_VemoObject>();
        }
        CQB_VemoObjectImporterSvg importer;
        std::unique_ptr<CQB_VemoObject> group = importer.ImportFile(file, 0);
        if (group) {
            group->name.Set(name.c_str());
            group->library.Set(name.c_str());
        }
        return group;
    });
    // Without stones every rhinestone setting of a reopened project would fall back to defaults.
    if (set->stones.empty()) {
        tarnix::document::add_builtin_stones(set);
    }
}

void load_fonts(const CQB_VemoAppFolders& folders) {
    if (font_lists() == nullptr) {
        font_lists() = std::make_unique<CQB_VemoFontCache>();
    }
    reload_font_lists(*font_lists(), folders);
    g_font_lists = font_lists().get();
}

}  // namespace

void load_program_data(const CQB_VemoAppFolders& folders) {
    load_program_stones(folders);
    load_program_fonts(folders);
}

void load_program_stones(const CQB_VemoAppFolders& folders) {
    load_stones(folders);
}

void load_program_fonts(const CQB_VemoAppFolders& folders) {
    if (font_lists() == nullptr || font_lists()->availableFonts.empty()) {
        load_fonts(folders);
    }
}

CQB_VemoFontCache* program_font_lists() {
    return font_lists().get();
}

void reload_font_lists(CQB_VemoFontCache& lists, const CQB_VemoAppFolders& folders,
                       const CQB_FilePathList* extra_files) {
    lists.ClearSystemFonts();
    lists.LoadFontFilesFromFolder(folders.paths[CQB_VemoAppFolders::kFontDownloads],
                                  lists.availableFonts);
    lists.LoadFontFilesFromFolder(folders.paths[CQB_VemoAppFolders::kMyFonts],
                                  lists.availableFonts);
    lists.EnumerateSystemFonts(lists.availableFonts);
    CQB_FilePath program_fonts;
    program_fonts.SetInFolder(folders.paths[CQB_VemoAppFolders::kProgramFolder], L"Fonts");
    lists.LoadFontFilesFromFolder(program_fonts, lists.availableFonts,
                                  tarnix::document::FontOrigin::kProgramFile);
    if (extra_files != nullptr) {
        lists.AddFontFiles(*extra_files, lists.availableFonts);
    }
    lists.SortFontListAndRemoveDuplicates(lists.availableFonts);
}

void release_program_data() {
    if (g_font_lists == font_lists().get()) {
        g_font_lists = nullptr;
    }
    font_lists().reset();
    ClearStoneSets();
}

}  // namespace tarnix::formats
