// Script steps of the Style section.
#include "app/style_section_script.h"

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
#include "platform/win/dialog.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/workspace_dialog.h"
#include "ui/mainwindow/workspace_ui.h"
#include "ui/panels/properties/style_section.h"

using namespace ::win;
using StyleSection = CQB_VemoPropertiesSectionUI4Style;

namespace tarnix::app {

bool write_style_section(CQB_VemoWorkspaceUI& workspace, const CQB_FilePath& path) {
    StyleSection* section = shown_section(workspace.GetStyleSection());
    if (!section) {
        return false;
    }
    std::ofstream out(path.GetPathUtf8());
    const std::pair<const char*, CQB_ControlDropList*> lists[] = {
        {"style", &section->StyleList()},
        {"cut-line-type", &section->CutLineTypeList()},
        {"tool", &section->ToolList()},
        {"clipping", &section->ClippingList()},
        {"preset", &section->PresetList()}};
    for (const auto& [name, list] : lists) {
        out << name << " " << list->GetSelection() << " of " << list->GetCount() << "\n";
    }
    out << "size " << utf8(section->SizeBox().GetText()) << "\nmiter "
        << utf8(section->MiterBox().GetText()) << "\nweld " << section->WeldBox().GetCheckState()
        << "\nshown";
    const std::pair<const char*, int> rows[] = {{"size", StyleSection::kSizeBox},
                                                {"miter", StyleSection::kMiterBox},
                                                {"tool", StyleSection::kToolList},
                                                {"preset", StyleSection::kPresetList}};
    for (const auto& [name, item] : rows) {
        if (section->Control(item)->HasVisibleStyle()) {
            out << " " << name;
        }
    }
    out << "\nenabled " << (section->StyleList().IsEnabled() ? 1 : 0) << "\ncut-line-types\n";
    CQB_ControlDropList& types = section->CutLineTypeList();
    for (int i = 0; i < types.GetCount(); ++i) {
        out << utf8(types.GetItemText(i)) << "\n";
    }
    return static_cast<bool>(out);
}

bool type_style_section(CQB_VemoWorkspaceUI& workspace, int item, const std::string& text) {
    StyleSection* section = shown_section(workspace.GetStyleSection());
    if (!section || (item != StyleSection::kSizeBox && item != StyleSection::kMiterBox)) {
        return false;
    }
    return type_into_control(*section, section->Control(item), text);
}

bool press_style_section(CQB_VemoWorkspaceUI& workspace, int item, int value) {
    StyleSection* section = shown_section(workspace.GetStyleSection());
    HWND control = section ? GetDlgItem(section->GetHwnd(), item) : HWND();
    if (!control) {
        return false;
    }
    if (CQB_ControlDropList* list = drop_list_of(*section, item)) {
        return choose_in_list(*section, *list, item, value);
    }
    if (item != StyleSection::kWeldBox && item != StyleSection::kEditPresetsButton) {
        return false;
    }
    SendMessageW(control, BM_CLICK, 0, 0);
    return true;
}

namespace {

void style_section_verb(script::Step& s) {
    static constexpr SectionVerbs kSection{"style-section", "Style section", write_style_section,
                                           type_style_section, press_style_section};
    run_section_verb(s, kSection);
}

const script::VerbTable kStyleSectionVerbs{
    "Style section",
    "",
    {{"style-section", "style-section PATH", style_section_verb,
      "writes the Style section (each list's selected entry and count and the cut line type "
      "entries)"},
     {"style-section-type", "style-section-type ITEM TEXT", style_section_verb,
      "types into 1139 (shadow size) or 1599 (miter) and leaves it"},
     {"style-section-press", "style-section-press ITEM [VALUE]", style_section_verb,
      "chooses entry VALUE of list ITEM or presses a button of the section"}}};

}  // namespace

}  // namespace tarnix::app
