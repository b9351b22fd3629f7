// Script steps of the tool options bar.
#include "app/tool_options_script.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/script/script_io.h"
#include "app/script/verb.h"
#include "app/section_script_steps.h"
#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "framework/controls/controls.h"
#include "framework/controls/view_controls.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/workspace_dialog.h"
#include "ui/mainwindow/workspace_ui.h"
#include "ui/panels/tooloptions/footer.h"

using namespace ::win;

namespace tarnix::app {

namespace {

// The section's control bound to a window; buttons and lists keep no link in their window.
CQB_Control* control_of(const CQB_VemoFooterSectionUI& section, HWND window) {
    for (CQB_Control* control : section.Controls()) {
        if (control && window && control->GetHwnd() == window) {
            return control;
        }
    }
    return nullptr;
}

}  // namespace

bool write_tool_options(CQB_VemoWorkspaceUI& workspace, const CQB_FilePath& path) {
    CQB_VemoFooterUI* footer = workspace.GetFooter();
    if (!footer) {
        return false;
    }
    std::ofstream out(path.GetPathUtf8());
    const CQB_VemoFooterSectionUI* section = footer->GetCurrentSection();
    const HWND window = section ? section->GetHwnd() : HWND();
    out << "kind " << footer->GetCurrentKind() << "\nsection "
        << (section ? std::to_string(section->DialogNumber()) : std::string("none"))
        << "\nvisible " << (window && IsWindowVisible(window) ? 1 : 0) << "\n";
    for (HWND child = window ? GetWindow(window, GW_CHILD) : HWND(); child;
         child = GetWindow(child, GW_HWNDNEXT)) {
        CQB_Control* control = control_of(*section, child);
        const int item = GetDlgCtrlID(child);
        if (auto* box = dynamic_cast<CQB_ControlEditBox*>(control)) {
            out << "edit " << item << " " << utf8(box->GetText()) << "\n";
        } else if (auto* list = dynamic_cast<CQB_ControlDropList*>(control)) {
            out << "list " << item << " " << list->GetSelection() << "\n";
        } else if (auto* check = dynamic_cast<CQB_ControlCheckBox*>(control)) {
            out << "check " << item << " " << (check->GetCheck() ? 1 : 0) << "\n";
        } else if (auto* slider = dynamic_cast<CQB_ControlSlider*>(control)) {
            out << "slider " << item << " " << slider->GetPos() << "\n";
        } else if (auto* readout = dynamic_cast<CQB_ControlStaticText*>(control)) {
            out << "text " << item << " " << utf8(readout->GetText()) << "\n";
        }
    }
    return static_cast<bool>(out);
}

bool type_tool_option(CQB_VemoWorkspaceUI& workspace, int item, const std::string& text) {
    CQB_VemoFooterUI* footer = workspace.GetFooter();
    CQB_VemoFooterSectionUI* section = footer ? footer->GetCurrentSection() : nullptr;
    const HWND field = section ? GetDlgItem(section->GetHwnd(), item) : HWND();
    CQB_Control* control = section ? control_of(*section, field) : nullptr;
    // Lists take an index, check boxes 0 or 1, sliders a position; buttons are pressed.
    const int number = std::atoi(text.c_str());
    if (auto* list = dynamic_cast<CQB_ControlDropList*>(control)) {
        list->SetSelection(number);
        return section->OnCommand(item, nullptr);
    }
    if (auto* check = dynamic_cast<CQB_ControlCheckBox*>(control)) {
        check->SetCheck(number != 0);
        return section->OnCommand(item, nullptr);
    }
    if (auto* slider = dynamic_cast<CQB_ControlSlider*>(control)) {
        slider->SetPos(number);
        return section->OnCommand(item, nullptr);
    }
    if (dynamic_cast<CQB_ControlButton*>(control)) {
        return section->OnCommand(item, nullptr);
    }
    if (!dynamic_cast<CQB_ControlEditBox*>(control)) {
        return false;
    }
    type_into_box(*section, field, text);
    return true;
}

namespace {

void tool_options_verb(script::Step& s) {
    CQB_VemoWorkspaceUI* workspace = script::main_workspace(s.main);
    int item = 0;
    if (s.verb == "tool-option" && !(s.line >> item)) {
        std::cerr << "tarnix: tool-option needs an item and a text\n";
        return;
    }
    const std::string rest = s.rest();
    if (s.verb == "tool-options"
            ? !workspace || !write_tool_options(*workspace, script::script_path(rest))
            : !workspace || !type_tool_option(*workspace, item, rest)) {
        std::cerr << "tarnix: " << s.verb << ": no tool options field or file\n";
    }
}

const script::VerbTable kToolOptionVerbs{
    "Tool options bar",
    "",
    {{"tool-options", "tool-options PATH", tool_options_verb,
      "writes the tool options bar's shown section and its fields"},
     {"tool-option", "tool-option ITEM TEXT", tool_options_verb,
      "TEXT typed into field ITEM of the shown section and committed"}}};

}  // namespace

}  // namespace tarnix::app
