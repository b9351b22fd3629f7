// CQB_VemoDocument: one open design with its pages, mat and material, tool state and undo history.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "document/doc/project_info.h"
#include "document/mat/mat_document_view.h"
#include "document/undo/undo_links.h"
#include "document/undo/undo_manager.h"

class CQB_VemoDataList;
class CQB_VemoFontCache;
class CQB_VemoObject;
class CQB_VemoPage;
class CQB_VemoRegMarksBase;
class CQB_VemoSelectionList;

// The tool state each document keeps for the canvas.
class CQB_VemoToolData {
public:
    virtual ~CQB_VemoToolData() = default;

    std::int32_t tool_kind = 0;  // 0 the arrow tool
    std::int32_t value = 0;
    // The shape whose path the pen tool is drawing, and the object whose nodes are edited.
    CQB_VemoObject* drawing_object = nullptr;
    CQB_VemoObject* node_object = nullptr;
    // 1 when drawing resumed an existing open path.
    std::int32_t continue_drawing = 0;
    // Set when an undo deleted the drawing object.
    std::uint8_t drawing_object_removed = 0;
    std::uint8_t second_flag = 0;
    std::int64_t wide_value = 0;
    std::int32_t last_value = 0;
    // The id of the shape a shape tool is drawing or may still reshape (0: none); looked up in
    // the page on use, so a shape deleted or undone meanwhile is simply not found.
    std::uint32_t shapeInProgress = 0;
};

// The cut-order choices every new document copies from the settings record; the cut device code
// reads them.
struct CQB_VemoCutOutputPrefs {
    std::int32_t order = 0;
    double min_roll_inch = 3.0;
    // Keep compound paths, inner paths first, minimise roller movement, step; two spare.
    std::uint8_t switches[6] = {};
};

// The printer's sheet as the print set-up last reported it, in inches, for a landscape sheet; the
// registration marks take their printable-area frame from it.
struct CQB_VemoPrinterSetup {
    double paper_width = 0;
    double paper_height = 0;
    double margin_left = 0;
    double margin_top = 0;
    double margin_right = 0;
    double margin_bottom = 0;
};

// The colours new pages take, 0x00BBGGRR, and how many entries are in use.
inline constexpr int kPageColorTableSize = 6;
extern std::uint32_t g_page_color_table[kPageColorTableSize];
extern std::int32_t g_page_color_count;

class CQB_VemoDocument : public tarnix::document::DocumentContext, public CQB_VemoMatDocumentView {
public:
    enum Orientation : std::int32_t { kHorizontal = 0, kVertical = 1 };
    enum Units : std::int32_t { kInches = 0, kMillimetres = 1, kCentimetres = 2 };

    CQB_VemoDocument();
    ~CQB_VemoDocument() override;
    CQB_VemoDocument(const CQB_VemoDocument&) = delete;
    CQB_VemoDocument& operator=(const CQB_VemoDocument&) = delete;

    // What pages and texts ask of the current document.
    std::uint32_t TakePageId() override;
    void DefaultPageName(CQB_WString& out) const override;
    void CountPageName() override;
    std::uint32_t TakePageColor() override;
    // The colour TakePageColor hands out next, without taking it.
    std::uint32_t PeekPageColor() const;
    void GetTextInsertionPoint(double* x, double* y) const override;
    void SetTextInsertionPoint(double x, double y) override;

    // What the mat picture reads: the cut area's corner and the orientation.
    double GetCutAreaLeft() const override { return cut_left; }
    double GetCutAreaTop() const override { return cut_top; }
    bool IsVertical() const override { return orientation == kVertical; }
    // The mat is the media the tiles of an empty page cover.
    bool GetMediaSize(std::int32_t* width, std::int32_t* height,
                      std::int32_t* media_orientation) const override {
        *width = mat_width;
        *height = mat_height;
        *media_orientation = orientation;
        return true;
    }

    // A new empty design: the counters, mat, material, orientation and tools as built, no pages.
    void Reset();
    // Before a project is read into the document.
    void ResetForLoad();
    void ResetTitle();
    // The title becomes the file name without its extension (a cloud item's alias name).
    bool SetPathAndTitle(const CQB_FilePath& file);
    // "_vemoauto_<process id>" in the folder.
    void SetAutosavePath(const CQB_FilePath& folder);
    CQB_UndoManager_Vemo& GetUndoManager() { return undo_manager; }
    // Unsaved work: the history stands away from the last save, or a change outside the history
    // was made since (MarkDocumentChanged).
    bool IsModified() const { return changed_since_save || !undo_manager.IsAtSavedPosition(); }
    // After a save or a load: the document as it stands is what the file holds.
    void MarkSaved();

    // Pages.
    // 0 when there is no current page or it is not in the list.
    std::int32_t GetCurrentPageIndex() const;
    CQB_VemoPage* FindPage(std::uint32_t page_id) const;
    // On success the document takes `page`, deletes the page it replaces and, when that was the
    // current page, makes the new one current; otherwise `page` stays the caller's.
    bool ReplacePage(std::unique_ptr<CQB_VemoPage>& page, std::uint32_t page_id);
    // The page before the deleted one (the new first page) becomes current.
    bool DeletePageAt(std::int32_t index);
    void DeleteAllPages();
    // Removes the page, recording a page-deleted item (and, for the last page, a page-added
    // item for the fresh page that replaces it) in the action. False when it is not listed.
    bool DeletePageWithUndo(CQB_VemoPage* page, tarnix::document::UndoAction* action);
    // The page at `from` ends just before the one that stood at `to` (last for the count); true
    // only when the order changed.
    bool MovePage(std::int32_t from, std::int32_t to);
    // Appends the page and makes it current.
    CQB_VemoPage* AppendCurrentPage(std::unique_ptr<CQB_VemoPage> page);

    // Media sizes: each side from 1000 to the largest media width or length (thousandths);
    // false and nothing changed otherwise. The material takes the mat size.
    bool SetMediaSizeThousandths(std::int32_t width, std::int32_t height);
    bool SetMediaSize(double width, double height);
    // `a` is the height and `b` the width.
    bool SetMediaSizeThousandthsSwapped(std::int32_t a, std::int32_t b);
    bool SetMediaSizeSwapped(double a, double b);
    // In inches; exchanged for a vertical document.
    void GetMaterialSize(double* width, double* height) const;
    // The cut area from the active cutter's margins; answers the mat width rounded.
    std::int32_t UpdateCutArea();
    // With `rotate`, the layers of every page turn with the mat.
    void SetOrientation(std::int32_t new_orientation, bool rotate);
    // Where the active cutter's origin lies on the mat, in inches; (0, 0) without a cutter.
    void GetCutterOrigin(double* x, double* y) const;

    // Thousandths to inches, and back by truncation.
    static double ThousandthsToUnits(std::int32_t thousandths);

    std::vector<std::unique_ptr<CQB_VemoPage>> pages;
    CQB_VemoPage* current_page = nullptr;
    CQB_VemoRegMarksBase* regmarks = nullptr;  // not owned
    const std::int32_t id;
    CQB_VemoFontCache* font_cache = nullptr;
    std::int32_t mat_kind = 1;  // 1 a 12 x 12 mat, 2 12 x 24, 0 any other (oldest projects)
    std::int32_t mat_width = 12000;
    std::int32_t mat_height = 12000;
    std::int32_t material_x = 0;
    std::int32_t material_y = 0;
    std::int32_t material_width = 12000;
    std::int32_t material_height = 12000;
    std::int32_t orientation = kVertical;
    std::int32_t units = kInches;
    CQB_VemoToolData tool_data;
    std::int32_t cutter_value = 0;
    CQB_FilePath autosave_path;
    std::uint32_t process_id = 0;
    CQB_VemoProjectInfo project_info;
    CQB_VemoCutOutputPrefs cut_output;
    CQB_VemoPrinterSetup printer_setup;
    // Cutting in panels: the panel length (inches) and the two switches that ask for it.
    double panel_length = 0;
    std::uint8_t panel_switches[2] = {0, 0};
    double insertion_x = 0;
    double insertion_y = 0;
    // Inches: where the next typed character starts a new text, and the click that set it.
    struct TextPoint {
        double x = 0;
        double y = 0;
    };
    TextPoint textCaret;
    TextPoint textOrigin;
    double cut_left = 0;
    double cut_right = 1.0;
    double cut_top = 0;
    double cut_bottom = 1.0;
    // Written by the add- and delete-object undo items into their records.
    double item_values[2] = {0, 0};
    double zoom = 1.0;
    double view_x = 0;
    double view_y = 0;
    // Canvas and panel values; the document only keeps them.
    std::uint8_t view_flag = 1;
    double view_sizes[2] = {6.0, 6.0};
    std::int32_t view_counts[2] = {6, 6};
    double view_values[7] = {};
    double view_scale = 1.0;
    std::int32_t view_mode = 1;
    std::uint8_t byte_value = 0;
    std::uint8_t direct_cut = 0;
    CQB_WString page_name_suffix;
    CQB_WString other_text;
    CQB_WString title;
    CQB_FilePath file_path;
    CQB_WString application_text;
    CQB_VemoDataList* owner = nullptr;
    CQB_UndoManager_Vemo undo_manager;
    // Set by changes that leave no undo step (hiding, locking, guidelines, page settings).
    bool changed_since_save = false;
    std::int32_t next_page_id = 1;
    std::int32_t next_page_number = 1;
    std::int32_t page_color_index = 0;

private:
    bool set_media(double width, double height);
};

// What a command that changes the document without an undo step calls, so that closing it asks.
void MarkDocumentChanged(CQB_VemoDocument* document);

// The page the commands work on; null without a document.
inline CQB_VemoPage* CurrentPageOf(const CQB_VemoDocument* document) {
    return document ? document->current_page : nullptr;
}
// That page's selection; null without a document or page.
CQB_VemoSelectionList* CurrentSelectionOf(const CQB_VemoDocument* document);

// Moves one entry so that it ends just before the entry that stood at `to` (last when `to` is the
// count). False only when `from` equals `to`; an index out of range moves nothing.
template <typename Vector>
bool MovePointerInVector(Vector& entries, std::int32_t from, std::int32_t to) {
    if (from == to) {
        return false;
    }
    from = std::max(from, 0);
    to = std::max(to, 0);
    const auto count = static_cast<std::int32_t>(entries.size());
    if (from >= count) {
        return true;
    }
    std::int32_t target = to;
    if (from < to) {
        if (to < 1) {
            return true;
        }
        target = std::min(to - 1, count - 1);
    } else if (to >= count) {
        return true;
    }
    auto entry = std::move(entries[static_cast<std::size_t>(from)]);
    entries.erase(entries.begin() + from);
    entries.insert(entries.begin() + target, std::move(entry));
    return true;
}
