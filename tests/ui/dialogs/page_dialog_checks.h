// What the tests of dialogs that edit the current page read back and how they type: the undo
// history's names, the page's top objects, its preview lists, an outline's area, a box typed
// into and left, and a message box answered.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/undo/undo_manager.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "platform/win/window.h"
#include "tests/support/ui_harness.h"

namespace tarnix::test {

inline std::vector<std::string> undo_step_names(CQB_VemoDocument& document) {
    std::vector<std::string> names;
    const CQB_UndoManager& manager = document.GetUndoManager();
    for (std::size_t i = 0; i < manager.GetCount(); ++i) {
        names.push_back(manager.GetAction(i)->name.ToUtf8StdString());
    }
    return names;
}

inline std::vector<CQB_VemoObject*> page_top_objects(CQB_VemoPage& page) {
    std::vector<CQB_VemoObject*> all;
    for (const auto& child : page.GetRoot()->children) {
        all.push_back(child.get());
    }
    return all;
}

inline bool page_previews_empty(const CQB_VemoPage& page) {
    return page.pending[0].empty() && page.pending[1].empty() && page.pending[2].empty();
}

// Each sub-path's polygon (straight outlines, no holes), over the object and all under it.
inline double outline_area(const CQB_VemoObject& object) {
    double total = 0;
    for (const auto& sub_path : object.path_list.subPaths) {
        const auto& nodes = sub_path->nodes;
        double twice = 0;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const auto& a = *nodes[i];
            const auto& b = *nodes[(i + 1) % nodes.size()];
            twice += a.x * b.y - b.x * a.y;
        }
        total += std::fabs(twice) / 2;
    }
    for (const auto& child : object.children) {
        total += outline_area(*child);
    }
    return total;
}

// Typing is input the harness plays after the step that queued it: one box a step.
inline void type_into_box(UiHarness& ui, ::win::HWND box, const std::wstring& text) {
    ::win::SetFocus(box);
    ::win::SendMessageW(box, ::win::EM_SETSEL, 0, -1);
    ui.type(text);
    ui.key(::win::VK_TAB);
}

// Answers the next message box with OK, keeping its text.
inline void answer_next_box(UiHarness& ui, std::vector<std::wstring>* shown) {
    ui.when_active([&ui, shown](::win::HWND box) {
        shown->push_back(message_box_text(box));
        ui.click(::win::GetDlgItem(box, ::win::IDOK));
    });
}

}  // namespace tarnix::test
