// What the effect dialog tests share: the main window on a document in inches without auto
// preview, the page's objects, the history's step names, the preview lists, and typing into a
// dialog's box as a person would.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "document/doc/document.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/undo/undo_manager.h"
#include "framework/dialogs/dialog.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "tests/ui/main_window_test.h"

namespace tarnix::test {

class FxDialogTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        GetAppSettings().fx_auto_update = false;
        document_->units = CQB_VemoDocument::kInches;
    }
    CQB_VemoPage& page() { return *document_->current_page; }
    CQB_VemoObject& root() { return *page().GetRoot(); }
    // A one-inch square on the page, selected.
    void add_selected_square() {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(0, 0, 96, 96);
        shape->RefreshGeometry(0);
        CQB_VemoObject* square = shape.get();
        ASSERT_TRUE(page().AddObject(shape.release(), 0, nullptr));
        page().selection.Add(square, false, true);
    }

    std::vector<std::string> history() {
        std::vector<std::string> names;
        const CQB_UndoManager& manager = document_->GetUndoManager();
        for (std::size_t i = 0; i < manager.GetCount(); ++i) {
            names.push_back(manager.GetAction(i)->name.ToUtf8StdString());
        }
        return names;
    }
    bool no_pending() {
        return page().pending[0].empty() && page().pending[1].empty() && page().pending[2].empty();
    }
    void command(int id) { window_->OnCommand(id, nullptr); }
    void type_into(::win::HWND dialog, int item, const std::wstring& text) {
        const ::win::HWND box = ::win::GetDlgItem(dialog, item);
        ::win::SetFocus(box);
        ::win::SendMessageW(box, ::win::EM_SETSEL, 0, -1);
        ui_.type(text);
        ui_.key(::win::VK_TAB);
    }
    // Replaces the text outright (filters pass what a paste would), then leaves the box.
    void set_text_and_leave(::win::HWND dialog, int item, const wchar_t* text) {
        const ::win::HWND box = ::win::GetDlgItem(dialog, item);
        ::win::SetFocus(box);
        ::win::SetWindowTextW(box, text);
        ui_.key(::win::VK_TAB);
    }
    template <class Dialog>
    static Dialog* dialog_of(::win::HWND dialog) {
        return dynamic_cast<Dialog*>(CQB_Dialog::FromHandle(dialog));
    }
};

}  // namespace tarnix::test
