// The side bar's script steps.
#include "app/side_bar_script.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/script/script_io.h"
#include "app/script/verb.h"
#include "app/web_sections_script.h"
#include "core/files/file_path.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/workspace_dialog.h"
#include "ui/panels/properties/prop_side_bar.h"

using namespace ::win;

namespace tarnix::app {

namespace {

CQB_VemoPropSideBarUI* side_bar_of(HWND main) {
    if (!main) {
        return nullptr;
    }
    return dynamic_cast<CQB_VemoPropSideBarUI*>(
        CQB_Control::FromHandle(GetDlgItem(main, CQB_VemoWorkspaceDialog::kPropertiesSideBarItem)));
}

}  // namespace

bool press_side_bar_tab(HWND main, int kind, bool double_click) {
    CQB_VemoPropSideBarUI* side_bar = side_bar_of(main);
    if (!side_bar || kind < CQB_VemoPropSideBarUI::kFirstKind ||
        kind > CQB_VemoPropSideBarUI::kLastKind) {
        return false;
    }
    const CQB_VemoPropSideBarUI_Entry* entry = side_bar->EntryOfKind(kind);
    const CQB_VemoPropContainerView* group = entry->docked_group;
    if (!group) {
        return false;
    }
    for (std::size_t i = 0; i < group->entries.size(); ++i) {
        if (group->entries[i] != entry) {
            continue;
        }
        const LPARAM at = MAKELPARAM(16, group->TabTop(i) + 16);
        const HWND hwnd = side_bar->GetHwnd();
        PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(hwnd, WM_LBUTTONUP, 0, at);
        if (double_click) {
            PostMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
            PostMessageW(hwnd, WM_LBUTTONUP, 0, at);
        }
        return true;
    }
    return false;
}

bool write_side_bar(HWND main, const std::string& path) {
    CQB_VemoPropSideBarUI* side_bar = side_bar_of(main);
    std::ofstream out(path);
    if (!side_bar || !out) {
        return false;
    }
    for (const auto& group : side_bar->DockedList().groups) {
        out << "group " << group->top << " " << group->height << " shown "
            << (group->active ? group->active->kind : 0) << " tabs";
        for (const CQB_VemoPropSideBarUI_Entry* entry : group->entries) {
            out << " " << entry->kind;
        }
        out << "\n";
    }
    for (const CQB_VemoPropSideBarUI_Entry* entry : side_bar->Entries()) {
        const auto* section = dynamic_cast<const CQB_Dialog*>(entry->section);
        const bool shown = section && section->GetHwnd() && IsWindowVisible(section->GetHwnd());
        out << "section " << entry->kind << (shown ? " shown" : " hidden") << "\n";
    }
    // Whether each group's shown section gets the height it was made at.
    for (const auto& group : side_bar->DockedList().groups) {
        const CQB_VemoPropSideBarUI_Entry* active = group->active;
        if (active && active->section) {
            out << "room " << active->kind << " " << group->content_rect.Height() << " "
                << active->section->NaturalHeight() << "\n";
        }
    }
    return static_cast<bool>(out);
}

namespace {

void side_bar_tab_verb(script::Step& s) {
    // A tab pressed (or double-clicked, which splits there).
    int kind = 0;
    if (!(s.line >> kind) || !press_side_bar_tab(s.main, kind, s.verb == "side-bar-split")) {
        std::cerr << "tarnix: " << s.verb << ": no such tab\n";
    }
}

void side_bar_verb(script::Step& s) {
    const std::string path = s.rest();
    if (!write_side_bar(s.main, script::script_path(path).GetPathUtf8())) {
        script::cannot_write(path);
    }
}

struct NamedSection {
    const char* name;
    int kind;
};

using SideBarEntry = CQB_VemoPropSideBarUI_Entry;
constexpr NamedSection kFloatingSections[] = {
    {"info", SideBarEntry::kTarnixInfo},  {"document", SideBarEntry::kDocument},
    {"pos-size", SideBarEntry::kPosSize}, {"fill-stroke", SideBarEntry::kAppearance},
    {"style", SideBarEntry::kStyle},      {"text", SideBarEntry::kText},
    {"layers", SideBarEntry::kLayers},    {"hints", SideBarEntry::kHints}};

CQB_VemoPropSideBarUI* floating_side_bar(script::Step& s) {
    auto* workspace = dynamic_cast<CQB_VemoWorkspaceUI*>(CQB_Dialog::FromHandle(s.main));
    CQB_VemoPropSideBarUI* side_bar = workspace ? workspace->GetPropSideBar() : nullptr;
    if (!side_bar) {
        std::cerr << "tarnix: " << s.verb << " needs the main window\n";
    }
    return side_bar;
}

void floating_verb(script::Step& s) {
    CQB_VemoPropSideBarUI* side_bar = floating_side_bar(s);
    if (!side_bar) {
        return;
    }
    std::cout << "tarnix: floating";
    for (const NamedSection& named : kFloatingSections) {
        const SideBarEntry* entry = side_bar->EntryOfKind(named.kind);
        if (entry && entry->section && entry->section->SectionWindowVisible()) {
            std::cout << " " << named.name;
        }
    }
    std::cout << "\n";
}

void float_section_verb(script::Step& s) {
    CQB_VemoPropSideBarUI* side_bar = floating_side_bar(s);
    if (!side_bar) {
        return;
    }
    std::string name;
    s.line >> name;
    for (const NamedSection& named : kFloatingSections) {
        if (name == named.name) {
            if (SideBarEntry* entry = side_bar->EntryOfKind(named.kind)) {
                entry->SetState(s.verb == "float-section" ? SideBarEntry::kFloating
                                                          : SideBarEntry::kDocked);
                return;
            }
        }
    }
    std::cerr << "tarnix: " << s.verb << ": no section " << name << "\n";
}

void web_view_verb(script::Step& s) {
    auto* workspace = dynamic_cast<CQB_VemoWorkspaceUI*>(CQB_Dialog::FromHandle(s.main));
    if (!floating_side_bar(s)) {
        return;
    }
    std::string path;
    s.line >> path;
    if (!workspace || !write_info_view(*workspace, script::script_path(path))) {
        std::cerr << "tarnix: web-view: no page\n";
    }
}

const script::VerbTable kSideBarVerbs{
    "Properties panel",
    "Section kinds of the side bar's tabs: 2 edition information, 3 Document, 4 Position and "
    "size, 5 Fill and stroke, 6 Style, 7 Text, 8 Layers, 9 Hints.",
    {{"side-bar-tab", "side-bar-tab KIND", side_bar_tab_verb,
      "presses the properties side bar's tab of section KIND"},
     {"side-bar-split", "side-bar-split KIND", side_bar_tab_verb,
      "double-clicks it (its group splits there)"},
     {"side-bar", "side-bar PATH", side_bar_verb, "writes the side bar's groups and tabs"},
     {"float-section", "float-section NAME", float_section_verb,
      "floats a section (info, document, pos-size, fill-stroke, style, text, layers, hints)"},
     {"dock-section", "dock-section NAME", float_section_verb, "docks it again"},
     {"floating", "floating", floating_verb, "prints the floating section windows that show"},
     {"web-view", "web-view PATH", web_view_verb,
      "writes where the edition information page shows on the screen (\"view L T R B\", empty "
      "when hidden) against the visible part of its section (\"section L T R B\"), both in the "
      "client coordinates of the section's top-level, and which top-level that is (\"top main\" "
      "or \"top floating\")"}}};

}  // namespace

}  // namespace tarnix::app
