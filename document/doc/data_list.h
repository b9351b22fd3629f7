// CQB_VemoDataList: the documents open side by side, the current one, and the titles of new ones.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/doc/cutter_queries.h"
#include "document/text/font_cache.h"

class CQB_FilePath;
class CQB_VemoDocument;
class CQB_WString;

namespace tarnix::document {
class CutMaterialPreset;
}

class CQB_VemoDataList {
public:
    enum AddFlag : std::uint32_t { kAddUntitledName = 1, kAddKeepCurrent = 2 };

    CQB_VemoDataList();
    virtual ~CQB_VemoDataList();
    CQB_VemoDataList(const CQB_VemoDataList&) = delete;
    CQB_VemoDataList& operator=(const CQB_VemoDataList&) = delete;

    // Null until the cutting layer hands in a printer factory.
    virtual CQB_Printer* GetPrinter() { return printer.get(); }

    // The list takes the document. Its autosave file moves into its undo folder and its history
    // keeps 500 actions. False for no document.
    bool AddDocument(std::unique_ptr<CQB_VemoDocument> document, std::uint32_t flags);
    // "Untitled-%d" with the lowest number no open title holds.
    void NextUntitledName(CQB_WString& out) const;
    // Destroys the document; the one before it (or the new first) becomes current.
    bool RemoveDocument(std::int32_t document_id);
    // The first document opened from the same file, made current; null when none is. Paths are
    // compared made absolute and normalised, one trailing "/" ignored; two paths naming one file
    // are the same.
    CQB_VemoDocument* FindDocumentByPath(const CQB_FilePath& path);
    bool MoveDocument(std::int32_t from, std::int32_t to);
    // The document's place in the list; -1 when the list does not hold it.
    std::int32_t IndexOfDocument(const CQB_VemoDocument* document) const;

    CQB_VemoDocument* GetCurrentDocument() const { return current; }
    // Also installs it as the document pages and texts work on.
    void SetCurrentDocument(CQB_VemoDocument* document);

    CQB_VemoDocument* current = nullptr;
    std::vector<std::unique_ptr<CQB_VemoDocument>> documents;
    CQB_VemoFontCache font_cache;
    tarnix::document::PrinterHandle printer;
    std::int32_t id = 0;
};

// The run's one list: built by the first call; every later call answers null.
CQB_VemoDataList* GetDocumentList();
// How many lists GetDocumentList has built (at most one).
std::size_t CountDocumentLists();

// Every object of every open page whose own preset is `preset` takes `new_values`.
void ApplyMaterialPresetToObject(CQB_VemoDataList* list,
                                 const tarnix::document::CutMaterialPreset* preset,
                                 const tarnix::document::CutMaterialPreset* new_values);
