// The Layers section's list kept apart from its window: rows built from the page tree, hit
// testing, the press-and-drag states, drop targets and the thumbnail cache.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class CQB_Color;
class CQB_Menu;
class CQB_UndoAction_Vemo;
class CQB_VemoLayersButton;
class CQB_VemoObject;
class CQB_VemoPage;
class CQB_WString;

// What the list needs of the main window, which hands in an implementation.
class CQB_VemoLayersListHost {
public:
    virtual ~CQB_VemoLayersListHost() = default;
    // Null without a current document or page.
    virtual CQB_VemoPage* GetListPage() = 0;
    // One undoable step, as the main window records every editing command.
    virtual bool RecordUndoStep(const CQB_WString& name, std::uint32_t snapshot_mode,
                                const std::function<void(CQB_UndoAction_Vemo& action)>& change) = 0;
    virtual void MarkDocumentChanged() = 0;
    virtual void RedrawCanvas(std::uint32_t flags) = 0;
    // `auto_tabs` false keeps the properties panel on its section for this one change.
    virtual void OnSelectionChanged(int flag, bool auto_tabs) = 0;
    virtual void RefreshLayersPanel(bool scroll_to_top) = 0;
    // The Layers section's scroll range follows the row count.
    virtual void UpdateScrollRange() = 0;
    // The first visible row, as the section's scroll bar stands.
    virtual int GetFirstRow() = 0;
    virtual void SetFirstRow(int row) = 0;
    // The colour picker, run modally; true on OK with the choice in `color`.
    virtual bool ChooseColor(CQB_Color& color) = 0;
    virtual void ShowLayerProperties(CQB_VemoObject* object) = 0;

    // The layers interface's delete (1081) and add-folder (1083) buttons and its "Layers" menu,
    // which the section places over its header strip; null where there is none.
    virtual CQB_VemoLayersButton* GetLayersButton(int) { return nullptr; }
    virtual CQB_Menu* GetLayersMenu() { return nullptr; }
    // Before the menu opens: its items enabled for the selection.
    virtual void UpdateLayersMenu() {}
    // A command chosen from the menu (0 when it was dismissed), or a pressed button's item.
    virtual void OnLayersMenuCommand(unsigned long) {}
    virtual bool OnLayersButton(int) { return false; }
};

class CQB_VemoControlLayersUI {
public:
    static constexpr int kRowHeight = 32;
    static constexpr int kIndent = 16;
    static constexpr int kLeftColumnWidth = 56;
    static constexpr int kDragSlop = 5;
    static constexpr std::size_t kThumbnailsKept = 10;
    // Key flag of a held Shift key.
    static constexpr std::uint32_t kShiftFlag = 0x0004;
    // The name of the Move step.
    static constexpr unsigned kMoveLayerString = 778;
    static constexpr unsigned kDeleteTextString = 746;

    enum DragState { kIdle = 0, kPressed = 1, kDragging = 2 };
    enum DropStatus { kDropResolved = 0, kDropNoPlace = 1, kDropOnSelected = 2 };

    struct DropTarget {
        CQB_VemoObject* parent = nullptr;
        CQB_VemoObject* sibling = nullptr;
    };
    struct DropPosition {
        int index = 0;
        int row = 0;
        int depth = 0;
    };

    explicit CQB_VemoControlLayersUI(CQB_VemoLayersListHost& host);
    virtual ~CQB_VemoControlLayersUI();

    void MarkRowsDirty() { ++dirty_; }
    int GetRowCount() const { return static_cast<int>(rows_.size()); }
    int GetContentHeight() const { return GetRowCount() * kRowHeight; }
    // Rebuilds first when marked dirty; null out of range.
    CQB_VemoObject* GetRowObject(int row);
    // The rows that do not fit `height`: the section's scroll range.
    int CountRowsBelow(int height, bool rebuild);
    void RebuildRows(CQB_VemoPage* page);
    const std::vector<CQB_VemoObject*>& Rows() const { return rows_; }

    // Row depth and the x where a row's thumbnail starts.
    static int RowDepth(const CQB_VemoObject* object);
    static int ContentX(const CQB_VemoObject* object);
    static bool IsListContainer(const CQB_VemoObject* object);
    // The text of an object's row: its name, or for an unnamed object its kind's name in angle
    // brackets, as the names the program gives the objects it makes.
    static std::wstring RowName(const CQB_VemoObject& object);

    // Null when no row lies under `y`; `row_out` gets the row index.
    CQB_VemoObject* RowAtPoint(int x, int y, int* row_out);
    DropPosition ComputeDropPosition(int x, int y);
    // Sets the drop status; a target without parent means there is none.
    DropTarget ResolveDropTarget(int index, int depth);
    int GetDropStatus() const { return drop_status_; }

    bool OnButtonDown(int x, int y, std::uint32_t key_flags);
    bool OnButtonUp(int x, int y, std::uint32_t key_flags);
    bool OnMouseMove(int x, int y, std::uint32_t key_flags);
    bool OnDoubleClick(int x, int y, std::uint32_t key_flags);

    CQB_VemoObject* SelectObject(CQB_VemoObject* object);
    void SelectRow(int row) { SelectObject(GetRowObject(row)); }
    bool AddRowToSelection(int row);
    bool MoveSelection(int index, int depth);

    // The first row to draw for a client `height`: scrolled past the end pulls back one screen.
    int UpdateFirstRow(int client_height);

    // The cache keeps ids, not objects: an object can go without notice.
    void MarkThumbnailUsed(const CQB_VemoObject* object);
    void MarkThumbnailsUndrawn();
    void PurgeThumbnails(CQB_VemoObject* root);
    const std::map<std::uint32_t, bool>& ThumbnailCache() const { return thumbnails_; }

    int GetDragState() const { return drag_state_; }
    const DropPosition& GetDropPosition() const { return drop_; }
    int GetClientWidth() const { return client_width_; }
    void SetClientSize(int width, int height) {
        client_width_ = width;
        client_height_ = height;
    }

    // What the window does; the model alone only counts the requests.
    virtual void RedrawRows() { ++redraws_; }
    virtual void ShowDropMarker() {}
    virtual void CaptureMouse(bool capture) { (void)capture; }
    int RedrawCount() const { return redraws_; }

protected:
    CQB_VemoLayersListHost& host_;
    int client_width_ = 400;
    int client_height_ = 0;

private:
    void append_row(CQB_VemoObject* object);
    DropTarget finish_drop_target(CQB_VemoObject* parent, CQB_VemoObject* sibling, bool at_top);
    bool remove_empty_text(CQB_VemoPage& page, CQB_VemoObject* text);
    void clear_selection_after_click(CQB_VemoPage& page);

    std::vector<CQB_VemoObject*> rows_;
    int row_counter_ = 0;
    int dirty_ = 1;
    int drop_status_ = kDropResolved;
    std::map<std::uint32_t, bool> thumbnails_;
    int drag_state_ = kIdle;
    int press_x_ = 0;
    int press_y_ = 0;
    DropPosition drop_;
    // By id: the press outlives no object it names.
    std::uint32_t pressed_id_ = 0;
    bool selected_by_press_ = false;
    int redraws_ = 0;
};
