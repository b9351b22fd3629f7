// Script steps of the arrange and Path menu commands: names to menu commands, and the page's
// arrangement.
#include "app/arrange_script.h"

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <locale>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/script/script_io.h"
#include "app/script/verb.h"
#include "core/files/file_path.h"
#include "core/settings/app_settings.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "framework/controls/menu.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "resources/command_ids.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::app {

namespace {

struct Name {
    const char* name;
    unsigned command;
};

constexpr Name kNames[] = {
    {"align-left", cmd::kObjectAlignmentAlignLeft},
    {"align-right", cmd::kObjectAlignmentAlignRight},
    {"align-top", cmd::kObjectAlignmentAlignTop},
    {"align-bottom", cmd::kObjectAlignmentAlignBottom},
    {"align-centers", cmd::kObjectAlignmentAlignCenters},
    {"align-hcenter", cmd::kObjectAlignmentAlignHorizontalCenter},
    {"align-vcenter", cmd::kObjectAlignmentAlignVerticalCenter},
    {"align-to-page", cmd::kObjectAlignmentAlignToPage},
    {"align-to-selection", cmd::kObjectAlignmentAlignToSelection},
    {"distribute-left", cmd::kObjectDistributeDistributeLeft},
    {"distribute-right", cmd::kObjectDistributeDistributeRight},
    {"distribute-hcenter", cmd::kObjectDistributeDistributeCenterHorizontally},
    {"distribute-hspace", cmd::kObjectDistributeDistributeSpaceHorizontally},
    {"distribute-top", cmd::kObjectDistributeDistributeTop},
    {"distribute-vcenter", cmd::kObjectDistributeDistributeCenterVertically},
    {"distribute-bottom", cmd::kObjectDistributeDistributeBottom},
    {"distribute-vspace", cmd::kObjectDistributeDistributeSpaceVertically},
    {"distribute-to-page", cmd::kObjectDistributeDistributeToPage},
    {"distribute-to-selection", cmd::kObjectDistributeDistributeToSelection},
    {"distribute-to-below", cmd::kObjectDistributeDistributeToSelectionBelow},
    {"flip-horizontal", cmd::kObjectTransformFlipHorizontalMirror},
    {"flip-vertical", cmd::kObjectTransformFlipVertical},
    {"auto-fit", cmd::kObjectTransformAutoFit},
    {"bring-to-front", cmd::kObjectArrangeBringToFront},
    {"bring-forward", cmd::kObjectArrangeBringForward},
    {"send-backward", cmd::kObjectArrangeSendBackward},
    {"send-to-back", cmd::kObjectArrangeSendToBack},
    {"lock-all", cmd::kObjectLockAll},
    {"unlock-all", cmd::kObjectUnlockAll},
    {"paste-auto-fill", cmd::kEditPasteAutoFill},
};

// The layers an operation makes, written as one line with their count of parts.
const char* made_layer_word(const CQB_VemoObject& object) {
    const std::string name = object.name.ToUtf8StdString();
    return name == "<Fill>" ? "fill" : name == "<Knockout>" ? "knockout" : nullptr;
}

void write_object(std::ostream& out, const CQB_VemoObject& object, const CQB_VemoPage& page) {
    if (const char* word = made_layer_word(object)) {
        out << word << " " << object.children.size() << "\n";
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
    {"object-to-path", cmd::kPathObjectToPath},
    {"break-apart", cmd::kObjectBreakApart},
    {"merge", cmd::kObjectMerge},
    {"union", cmd::kPathUnion},
    {"intersection", cmd::kPathIntersection},
    {"exclude", cmd::kPathExclude},
    {"front-minus-back", cmd::kPathFrontMinusBack},
    {"back-minus-front", cmd::kPathBackMinusFront},
    {"reverse", cmd::kPathReversePath},
    {"split", cmd::kPathSplitPath},
    {"close", cmd::kPathClosePath},
    {"stroke-to-path", cmd::kPathStrokeToPath},
    {"join", cmd::kPathJoinPaths},
    {"simplify", cmd::kPathSimplify},
    {"offset", cmd::kPathOffsetPath},
    {"node-corner", cmd::kPathConvertNodeToCorner},
    {"node-cusp", cmd::kPathConvertNodeToCusp},
    {"node-smooth", cmd::kPathConvertNodeToSmooth},
    {"node-symmetric", cmd::kPathConvertNodeToSymmetric},
};

constexpr Name kObjectCommands[] = {
    {"group", cmd::kObjectGroup},
    {"ungroup", cmd::kObjectUngroup},
    {"hide", cmd::kObjectHide},
    {"lock", cmd::kObjectLock},
    {"show-all", cmd::kObjectShowAll},
    {"hide-all", cmd::kObjectHideAll},
    {"set-clip-path", cmd::kObjectSetClipPath},
    {"set-mask", cmd::kObjectSetMask},
    {"release-clip-path", cmd::kObjectReleaseClipPath},
    {"release-mask", cmd::kObjectReleaseMask},
    {"remove-effects", cmd::kObjectRemoveEffects},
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
        {kAlignmentMenuObject, cmd::kObjectAlignmentAlignToPage},
        {kAlignmentMenuObject, cmd::kObjectAlignmentAlignToSelection},
        {kDistributeMenuObject, cmd::kObjectDistributeDistributeToPage},
        {kDistributeMenuObject, cmd::kObjectDistributeDistributeToSelection},
        {kDistributeMenuObject, cmd::kObjectDistributeDistributeToSelectionBelow},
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
        if (top->kind != kKindLayer || made_layer_word(*top)) {
            write_object(out, *top, *page);
            continue;
        }
        for (const auto& child : top->children) {
            write_object(out, *child, *page);
        }
    }
    return static_cast<bool>(out);
}

namespace {

// Sends the menu command the name stands for as its item does; `names` lists the known ones.
void post_named_command(script::Step& s, unsigned (*command)(const std::string&),
                        const char* names) {
    const unsigned id = command(s.rest());
    if (id == 0) {
        std::cerr << "tarnix: " << s.verb << " needs one of " << names << "\n";
    } else {
        ::win::PostMessageW(s.main, ::win::WM_COMMAND, id, 0);
    }
}

void arrange_verb(script::Step& s) {
    if (!script::main_workspace(s.main)) {
        std::cerr << "tarnix: arrange: the main window has no workspace\n";
        return;
    }
    post_named_command(s, arrange_command, kArrangeNames);
}

void arrangement_verb(script::Step& s) {
    const std::string path = s.rest();
    CQB_VemoWorkspaceUI* workspace = script::main_workspace(s.main);
    if (!workspace) {
        std::cerr << "tarnix: arrangement: the main window has no workspace\n";
    } else if (!write_arrangement(*workspace, script::script_path(path).GetPathUtf8())) {
        script::cannot_write(path);
    }
}

void path_verb(script::Step& s) {
    post_named_command(s, path_command, kPathNames);
}

void object_verb(script::Step& s) {
    post_named_command(s, object_command, kObjectNames);
}

const script::VerbTable kArrangeVerbs{
    "Object and Path menus",
    "",
    {{"arrange", "arrange NAME", arrange_verb,
      "an Object menu arranging, aligning, distributing or pasting command sent by name as its "
      "item does (`align-left`, ...; the error lists them)"},
     {"arrangement", "arrangement PATH", arrangement_verb,
      "writes the page's objects back to front (a hidden object's line marked \" hidden\") and "
      "the align and distribute targets"},
     {"path", "path NAME", path_verb,
      "a Path menu command (or a node conversion) sent by name as its item does "
      "(`object-to-path`, ...)"},
     {"object", "object NAME", object_verb,
      "an Object menu grouping, clipping, hiding or locking command sent by name (`group`, "
      "`ungroup`, ...)"}}};

}  // namespace

}  // namespace tarnix::app
