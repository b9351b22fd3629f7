// CQB_Menu: one menu (loaded, given or built), its owner-drawn items and its popup.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/system/event.h"
#include "platform/win/menu.h"

class CQB_Menu {
public:
    // The drawing record of one owner-drawn item; its address is the item's data.
    class MENU_ITEM_DRAW {
    public:
        explicit MENU_ITEM_DRAW(std::wstring text) : text_(std::move(text)) {}
        virtual ~MENU_ITEM_DRAW();
        virtual void Measure(::win::HWND owner, ::win::MEASUREITEMSTRUCT* item);
        virtual void Draw(::win::HWND owner, ::win::DRAWITEMSTRUCT* item);

        const std::wstring& Text() const { return text_; }
        // Takes the icon (destroyed with the record).
        void SetIcon(::win::HICON icon);
        int TextOffset() const { return text_offset_; }

    private:
        std::wstring text_;
        ::win::HICON icon_;
        int text_offset_ = 0;
    };

    explicit CQB_Menu(::win::HMENU menu = ::win::HMENU()) : menu_(menu) {}
    virtual ~CQB_Menu();
    CQB_Menu(const CQB_Menu&) = delete;
    CQB_Menu& operator=(const CQB_Menu&) = delete;

    virtual void MakeOwnerDrawn();
    void SetOwnerDraw() { MakeOwnerDrawn(); }
    virtual void GetItemSize(int* width, int* height) const;
    virtual void SetItemSize(int width, int height);
    virtual void MeasureItem(::win::HWND owner, ::win::MEASUREITEMSTRUCT* item);
    virtual void DrawItem(::win::HWND owner, ::win::DRAWITEMSTRUCT* item);

    // Module record: the module to fall back on after the language pack and the program.
    bool LoadFromResource(::win::HINSTANCE module_record, ::win::LPCWSTR name);
    bool CreateEmpty();
    bool InsertItem(int position, unsigned command_id, const wchar_t* text);
    bool AppendTextItem(unsigned command_id, const wchar_t* text);
    bool AppendItem(unsigned command_id, const wchar_t* text, bool owner_drawn);
    bool AppendSeparator();
    bool Clear();
    bool ClearChecks();
    bool SetItemState(unsigned item, bool by_position, bool check);
    bool EnableItem(bool enable);
    bool SetItemText(const wchar_t* text, unsigned item, bool by_position);
    bool SetItemTextFromResource(unsigned string_id, unsigned command_id);
    bool GetItemText(std::wstring* out, int position) const;
    // Shows the first sub-menu at a screen position; answers the chosen id, 0 when dismissed.
    unsigned long TrackPopup(int x, int y, ::win::HWND owner,
                             std::function<void(unsigned long)> handler = {});

    TQB_Event<unsigned long>& ChosenEvent() { return chosen_; }
    ::win::HMENU GetHandle() const { return menu_; }
    void SetHandle(::win::HMENU menu) { menu_ = menu; }
    const std::wstring& MenuText() const { return menu_text_; }
    std::size_t DrawingRecordCount() const { return records_.size(); }

protected:
    void SetMenuText(std::wstring text) { menu_text_ = std::move(text); }

private:
    TQB_Event<unsigned long> chosen_;
    ::win::HMENU menu_;
    int item_width_ = 300;
    int item_height_ = 20;
    std::wstring menu_text_;
    ::win::HICON icon_;
    std::vector<std::unique_ptr<MENU_ITEM_DRAW>> records_;
};

namespace tarnix::framework {

// The item of that command in the menu or any of its popups; a null menu is passed over.
void check_menu_command(::win::HMENU menu, unsigned command, bool on);
void enable_menu_command(::win::HMENU menu, unsigned command, bool on);

}  // namespace tarnix::framework
