// The list view with check boxes and row records, and the tree view with overridable handlers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/system/event.h"
#include "core/text/wstring.h"
#include "framework/controls/control.h"
#include "platform/win/list_controls.h"

class CQB_ControlListView;

// One column to insert into a report list view. The mask's list-view column bits say which
// fields count; bits above them are passed through as they are.
class CQB_ControlListViewColumn {
public:
    CQB_ControlListViewColumn() = default;
    // The header from the string table; id 0 leaves it empty.
    CQB_ControlListViewColumn(unsigned string_id, int width);
    CQB_ControlListViewColumn(const wchar_t* text, int width);

    // The column's index, or -1 when the list refused it (it is then not counted).
    int InsertInto(CQB_ControlListView& list, int index) const;

    unsigned mask = ::win::LVCF_TEXT | ::win::LVCF_WIDTH;
    int format = 0;
    int width = 10;
    CQB_WString text;
    int sub_item = 0;
    int image = 0;
    int order = 0;
    CQB_WString second_text;
};

class CQB_ControlListView : public CQB_Control {
public:
    // The framework's mask bits beside the system's (1 text, 2 image, 4 item data).
    static constexpr unsigned kMaskCheck = 0x10000;
    static constexpr unsigned kMaskUpdate = 0x20000;

    // The argument of InsertItem, SetItem and GetItem; its first fields mirror LVITEMW.
    struct Item {
        unsigned mask = 0;
        int item = 0;
        int sub_item = 0;
        wchar_t* text = nullptr;
        int text_max = 0;
        int image = 0;
        std::intptr_t data = 0;
        bool checked = false;
    };
    struct Cell {
        std::wstring text;
    };
    struct Row {
        std::vector<std::unique_ptr<Cell>> cells;
    };
    struct Column {
        std::wstring text;
    };

    CQB_ControlListView() = default;
    ~CQB_ControlListView() override;
    bool OnAttached() override;

    virtual bool DeleteAllItems();
    virtual void Hook1() {}
    virtual void Hook2() {}
    virtual bool OnDeleteKey();

    int InsertItem(const Item& item);
    bool SetItem(const Item& item);
    bool GetItem(Item* item) const;
    int GetSelectedIndex() const;
    // Count of selected rows; their indices ascending into out when given (room for count).
    int GetSelectedIndices(int* out) const;
    void ScrollToTop(int index);
    void ScrollRowToTop(int index) { ScrollToTop(index); }
    int GetItemCount() const;
    // A report column; answers its index or -1.
    int InsertColumn(int index, const wchar_t* text, int width);
    int InsertColumn(int index, const CQB_ControlListViewColumn& column);
    // Takes the image list (small images) and destroys the one it held.
    void SetImageList(::win::HIMAGELIST list);
    ::win::HIMAGELIST GetImageList() const { return image_list_; }

    TQB_Event<long>& ListEvent() { return list_event_; }
    std::vector<std::unique_ptr<Row>>& Rows() { return rows_; }
    std::vector<std::unique_ptr<Column>>& Columns() { return columns_; }

private:
    static ::win::LRESULT Proc(::win::HWND hwnd, ::win::UINT message, ::win::WPARAM wparam,
                               ::win::LPARAM lparam);
    void set_check(int index, bool checked);

    std::vector<std::unique_ptr<Row>> rows_;
    std::vector<std::unique_ptr<Column>> columns_;
    TQB_Event<long> list_event_;
    ::win::WNDPROC previous_proc_ = nullptr;
    ::win::HIMAGELIST image_list_;
    int counter_ = 0;
};

class CQB_ControlTree : public CQB_Control {
public:
    using Item = ::win::HTREEITEM;

    ~CQB_ControlTree() override;

    // The compare of SortAll: the two items' data; the base keeps the order (answers 1).
    virtual int Compare(::win::LPARAM data1, ::win::LPARAM data2) { return 1; }
    int CompareItems(::win::LPARAM data1, ::win::LPARAM data2) { return Compare(data1, data2); }
    virtual void OnSelChangedNotify(void* header);
    virtual void OnItemExpandingNotify(void* header);
    virtual void OnItemExpanded(void* header) {}
    virtual void OnDoubleClickNotify(Item item);
    virtual void OnBeginDrag(void* header) {}
    virtual void OnRightClick(Item item);
    virtual void OnContextMenu(Item item, int screen_x, int screen_y) {}
    virtual void OnSelChanged(Item item) {}
    virtual void OnItemExpanding(Item item) {}
    virtual void OnDoubleClick(Item item) {}
    virtual bool LastHook() { return true; }

    // Feeds the handlers from a WM_NOTIFY of the owning dialog; always false.
    bool HandleNotify(int control_id, void* header);
    bool SortAll(Item item);
    bool DeleteChildren(Item item);
    bool DeleteItem(Item item);
    bool DeleteChildItems(Item item) { return DeleteChildren(item); }

    Item InsertItem(Item parent, const wchar_t* text, ::win::LPARAM data, int image = 0,
                    int selected_image = 0, Item after = ::win::TVI_LAST);
    Item GetChild(Item item) const;
    Item GetNextSibling(Item item) const;
    Item GetSelection() const;
    ::win::LPARAM GetItemData(Item item) const;
    // The item's label in client coordinates; false when it is not shown.
    bool GetItemRect(Item item, ::win::RECT* out) const;

private:
    static int sort_callback(::win::LPARAM a, ::win::LPARAM b, ::win::LPARAM self);
    Item next(unsigned code, Item item) const;

    std::vector<std::intptr_t> first_;
    std::vector<std::intptr_t> second_;
};
