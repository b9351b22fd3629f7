// The mat, material and ruler-unit tables and the first-run window placement.
#include "ui/mainwindow/mat_menus.h"

#include <algorithm>

#include "document/mat/custom_mats.h"
#include "framework/controls/menu.h"
#include "platform/win/menu.h"

namespace tarnix::ui {

const MatSizeRow* FindMatSizeRow(unsigned command) {
    for (const MatSizeRow& row : kMatSizeRows) {
        if (row.command == command) {
            return &row;
        }
    }
    return nullptr;
}

const MaterialSizeRow* FindMaterialSizeRow(unsigned command) {
    for (const MaterialSizeRow& row : kMaterialSizeRows) {
        if (row.command == command) {
            return &row;
        }
    }
    return nullptr;
}

unsigned MatSizeCheckItem(std::int32_t short_side, std::int32_t long_side,
                          const CQB_VemoCustomMatList* customs, const CQB_WString& custom_name) {
    for (const MatSizeRow& row : kMatSizeRows) {
        if (row.short_side == short_side && row.long_side == long_side) {
            return row.command;
        }
    }
    if (customs != nullptr && !custom_name.IsEmpty()) {
        for (std::size_t i = 0; i < customs->entries.size(); ++i) {
            const CQB_VemoCustomMatSize* entry = customs->entries[i].get();
            if (entry == nullptr) {
                continue;
            }
            const std::int32_t s = std::min(entry->width, entry->height);
            const std::int32_t l = std::max(entry->width, entry->height);
            if (s == short_side && l == long_side && entry->name.Equals(custom_name.c_str(), false)) {
                return kFirstCustomMatItem + static_cast<unsigned>(i);
            }
        }
    }
    return kCustomMatSizeItem;
}

void RebuildCustomMatItems(CQB_Menu* menu, const CQB_VemoCustomMatList* customs) {
    const ::win::HMENU handle = menu != nullptr ? menu->GetHandle() : ::win::HMENU();
    if (!handle) {
        return;
    }
    for (unsigned id = kFirstCustomMatItem;
         ::win::DeleteMenu(handle, id, ::win::MF_BYCOMMAND) != 0; ++id) {
    }
    int position = ::win::GetMenuItemCount(handle);
    for (int i = 0; i < position; ++i) {
        if (::win::GetMenuItemID(handle, i) == kCustomMatSizeItem) {
            position = i;
            break;
        }
    }
    const std::size_t count = customs != nullptr ? customs->entries.size() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const CQB_VemoCustomMatSize* entry = customs->entries[i].get();
        menu->InsertItem(position + static_cast<int>(i),
                         kFirstCustomMatItem + static_cast<unsigned>(i),
                         entry != nullptr ? entry->Label().c_str() : L"");
    }
}

unsigned MaterialSizeCheckItem(std::int32_t width, std::int32_t height) {
    for (const MaterialSizeRow& row : kMaterialSizeRows) {
        if (row.width == width && row.height == height) {
            return row.command;
        }
    }
    return kCustomMaterialSizeItem;
}

int RulerUnitsOfCommand(unsigned command) {
    for (int units = 0; units < 3; ++units) {
        if (kRulerUnitItems[units] == command) {
            return units;
        }
    }
    return -1;
}

unsigned RulerUnitsCommand(int units) {
    return units >= 0 && units < 3 ? kRulerUnitItems[units] : 0;
}

WorkspaceBounds FirstRunBounds(const CQB_WorkArea& area, int library_width, int library_height) {
    const int area_width = area.right - area.left;
    const int area_height = area.bottom - area.top;
    WorkspaceBounds bounds;
    WindowBox& main = bounds.main;
    main.height = std::clamp(area_height, 480, 1400);
    main.width = std::clamp(area_width, 680, 1400);
    main.top = area_height / 2 + area.top - main.height / 2;
    main.left = area_width / 2 + area.left - main.width / 2;
    bounds.library = KeepInWorkArea(
        {area.left + (area_width - library_width) / 2,
         area.top + (area_height - library_height) / 2, library_width, library_height},
        area);
    return bounds;
}

WindowBox KeepInWorkArea(const WindowBox& box, const CQB_WorkArea& work) {
    WindowBox kept = box;
    kept.width = std::min(box.width, work.right - work.left);
    kept.height = std::min(box.height, work.bottom - work.top);
    kept.left = std::clamp(box.left, work.left, work.right - kept.width);
    kept.top = std::clamp(box.top, work.top, work.bottom - kept.height);
    return kept;
}

CQB_WorkArea WorkAreaUnder(const WindowBox& box, const std::vector<MonitorArea>& monitors,
                           const CQB_WorkArea& fallback) {
    CQB_WorkArea work = fallback;
    long most = 0;
    for (const MonitorArea& m : monitors) {
        const long across =
            std::min(box.left + box.width, m.monitor.right) - std::max(box.left, m.monitor.left);
        const long down =
            std::min(box.top + box.height, m.monitor.bottom) - std::max(box.top, m.monitor.top);
        if (across > 0 && down > 0 && across * down > most) {
            most = across * down;
            work = m.work;
        }
    }
    return work;
}

WindowBox PlaceStoredBox(const WindowBox& stored, const std::vector<MonitorArea>& monitors,
                         const CQB_WorkArea& owner_work) {
    return KeepInWorkArea(stored, WorkAreaUnder(stored, monitors, owner_work));
}

}  // namespace tarnix::ui
