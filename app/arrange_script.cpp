// Script steps of the arrange and Path menu commands: names to menu commands, and the page's
// arrangement.
#include "app/arrange_script.h"

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iomanip>
#include <locale>
#include <utility>

#include "core/settings/app_settings.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "framework/controls/menu.h"
#include "platform/win/menu.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::app {

namespace {

struct Name {
    const char* name;
    unsigned command;
};

constexpr Name kNames[] = {
    {"align-left", 33467},
    {"align-right", 33468},
    {"align-top", 33469},
    {"align-bottom", 33470},
    {"align-centers", 33471},
    {"align-hcenter", 33472},
    {"align-vcenter", 33473},
    {"align-to-page", 33546},
    {"align-to-selection", 33547},
    {"distribute-left", 33504},
    {"distribute-right", 33505},
    {"distribute-hcenter", 33506},
    {"distribute-hspace", 33507},
    {"distribute-top", 33508},
    {"distribute-vcenter", 33509},
    {"distribute-bottom", 33510},
    {"distribute-vspace", 33511},
    {"distribute-to-page", 33502},
    {"distribute-to-selection", 33503},
    {"distribute-to-below", 33542},
    {"flip-horizontal", 33218},
    {"flip-vertical", 33219},
    {"auto-fit", 33296},
    {"bring-to-front", 32969},
    {"bring-forward", 32973},
    {"send-backward", 32971},
    {"send-to-back", 32972},
    {"lock-all", 33621},
    {"unlock-all", 32894},
    {"paste-auto-fill", 32983},
};

void write_object(std::ostream& out, const CQB_VemoObject& object, const CQB_VemoPage& page) {
    if (object.name.ToUtf8StdString() == "<Fill>") {
        out << "fill " << object.children.size() << "\n";
        return;
    }
    const auto& box = object.GetBounds();
    const auto& members = page.selection.objects;
    const bool selected = std::find(members.begin(), members.end(), &object) != members.end();
    out << "object " << box.x1 / kInternalUnitsPerInch << " " << box.y1 / kInternalUnitsPerInch
        << " " << box.x2 / kInternalUnitsPerInch << " " << box.y2 / kInternalUnitsPerInch << " "
        << (object.locked ? "locked" : "unlocked") << " " << (selected ? "selected" : "-")
        << (object.IsVisible() ? "" : " hidden") << "\n";
}

constexpr Name kPathCommands[] = {
    {"object-to-path", 32996},
    {"break-apart", 32967},
    {"merge", 33055},
    {"union", 32985},
    {"intersection", 32986},
    {"exclude", 32994},
    {"front-minus-back", 32992},
    {"back-minus-front", 32993},
    {"reverse", 33014},
    {"split", 33322},
    {"close", 33365},
    {"stroke-to-path", 33568},
    {"join", 33475},
    {"simplify", 32990},
    {"offset", 33519},
    {"node-corner", 33387},
    {"node-cusp", 33388},
    {"node-smooth", 33389},
    {"node-symmetric", 33390},
};

constexpr Name kObjectCommands[] = {
    {"group", 32885},
    {"ungroup", 32886},
    {"hide", 32888},
    {"lock", 32891},
    {"show-all", 32893},
    {"hide-all", 33620},
    {"set-clip-path", 33567},
    {"set-mask", 33565},
    {"release-clip-path", 33564},
    {"release-mask", 33566},
    {"remove-effects", 33548},
};

template <std::size_t N>
unsigned command_named(const Name (&table)[N], const std::string& name) {
    for (const Name& entry : table) {
        if (name == entry.name) {
            return entry.command;
        }
    }
    return 0;
}

}  // namespace

unsigned arrange_command(const std::string& name) {
    return command_named(kNames, name);
}

unsigned path_command(const std::string& name) {
    return command_named(kPathCommands, name);
}

unsigned object_command(const std::string& name) {
    return command_named(kObjectCommands, name);
}

bool write_arrangement(CQB_VemoWorkspaceUI& workspace, const std::string& path) {
    CQB_VemoPage* page = CurrentPageOf(workspace.GetCurrentDocument());
    CQB_VemoObject* root = page ? page->GetRoot() : nullptr;
    std::ofstream out(path);
    if (!root || !out) {
        return false;
    }
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(4);
    const CQB_AppSettings& settings = GetAppSettings();
    static const char* const kDistributeTargets[] = {"page", "selection", "below"};
    const std::int32_t target = settings.distribute_obj_to;
    out << "align-target " << (settings.align_obj_page ? "page" : "selection")
        << "\ndistribute-target "
        << (target >= 0 && target < 3 ? kDistributeTargets[target] : "unknown") << "\nchecked";
    const std::pair<int, unsigned> items[] = {
        {kAlignmentMenuObject, 33546u},  {kAlignmentMenuObject, 33547u},
        {kDistributeMenuObject, 33502u}, {kDistributeMenuObject, 33503u},
        {kDistributeMenuObject, 33542u},
    };
    for (const auto& [menu_index, id] : items) {
        CQB_Menu* menu = workspace.GetMenuObject(menu_index);
        if (menu && menu->GetHandle() &&
            (::win::GetMenuState(menu->GetHandle(), id, ::win::MF_BYCOMMAND) & ::win::MF_CHECKED)) {
            out << " " << id;
        }
    }
    out << "\n";
    for (const auto& top : root->children) {
        if (top->kind != kKindLayer || top->name.ToUtf8StdString() == "<Fill>") {
            write_object(out, *top, *page);
            continue;
        }
        for (const auto& child : top->children) {
            write_object(out, *child, *page);
        }
    }
    return static_cast<bool>(out);
}

}  // namespace tarnix::app
