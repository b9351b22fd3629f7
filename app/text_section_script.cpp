// Script steps of the Text section.
#include "app/text_section_script.h"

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
#include "ui/panels/properties/text_section.h"

using namespace ::win;
using TextSection = CQB_VemoPropertiesSectionUI4Text;

namespace tarnix::app {

bool write_text_section(CQB_VemoWorkspaceUI& workspace, const CQB_FilePath& path) {
    TextSection* section = shown_section(workspace.GetTextSection());
    if (!section) {
        return false;
    }
    std::ofstream out(path.GetPathUtf8());
    CQB_ControlDropList& fonts = section->FontList();
    const HWND list = fonts.GetHwnd();
    out << "view " << section->ShownView() << "\nfonts " << fonts.GetCount() << "\nfont "
        << utf8(fonts.GetSelection() >= 0 ? fonts.GetItemText(fonts.GetSelection()) : L"")
        << "\nmarker " << (section->MarkerShown() ? 1 : 0) << "\nentry "
        << SendMessageW(list, CB_GETITEMHEIGHT, 0, 0) << " "
        << SendMessageW(list, CB_GETDROPPEDWIDTH, 0, 0) << "\n";
    const std::pair<const char*, int> boxes[] = {
        {"size", TextSection::kSizeBox},     {"tracking", TextSection::kTrackingBox},
        {"leading", TextSection::kLeadingBox}, {"offset", TextSection::kOffsetBox},
        {"width", TextSection::kWidthBox},   {"angle", TextSection::kAngleBox},
        {"y-angle", TextSection::kSkewAngleBox}};
    for (const auto& [name, item] : boxes) {
        out << name << " " << utf8(section->Box(item)->GetText()) << "\n";
    }
    out << "sizing " << section->SizingList().GetSelection() << " of "
        << section->SizingList().GetCount() << "\nrotate "
        << section->RotationKindList().GetSelection() << " of "
        << section->RotationKindList().GetCount() << "\nbold "
        << (section->BoldBox().GetCheck() ? 1 : 0) << "\nitalic "
        << (section->ItalicBox().GetCheck() ? 1 : 0) << "\noptions "
        << (IsWindowEnabled(section->Button(TextSection::kJustifyOptions)->GetHwnd()) ? 1 : 0)
        << "\n";
    return static_cast<bool>(out);
}

bool type_text_section(CQB_VemoWorkspaceUI& workspace, int item, const std::string& text) {
    TextSection* section = shown_section(workspace.GetTextSection());
    return section && type_into_control(*section, section->Box(item), text);
}

bool press_text_section(CQB_VemoWorkspaceUI& workspace, int item, int value) {
    TextSection* section = shown_section(workspace.GetTextSection());
    HWND control = section ? GetDlgItem(section->GetHwnd(), item) : HWND();
    if (!control) {
        return false;
    }
    if (CQB_ControlDropList* list = drop_list_of(*section, item)) {
        return choose_in_list(*section, *list, item, value);
    }
    if (item == TextSection::kBoldBox || item == TextSection::kItalicBox) {
        CQB_ControlCheckBox& box = item == TextSection::kBoldBox ? section->BoldBox()
                                                              : section->ItalicBox();
        box.SetCheck(!box.GetCheck());
    } else if (!section->Button(item)) {
        return false;
    }
    notify_section(section->GetHwnd(), item, BN_CLICKED, control);
    return true;
}

namespace {

void text_section_verb(script::Step& s) {
    static constexpr SectionVerbs kSection{"text-section", "Text section", write_text_section,
                                           type_text_section, press_text_section};
    run_section_verb(s, kSection);
}

const script::VerbTable kTextSectionVerbs{
    "Text section",
    "",
    {{"text-section", "text-section PATH", text_section_verb,
      "writes the Text section (view, font count and selected entry, the boxes)"},
     {"text-section-type", "text-section-type ITEM TEXT", text_section_verb,
      "types into box ITEM (1116 size, 1125 tracking, 1599 leading, 1127 V offset, 1121 width, "
      "1128 angle, 1129 Y angle) and leaves it"},
     {"text-section-press", "text-section-press ITEM [VALUE]", text_section_verb,
      "presses a button of the section or chooses entry VALUE of its list ITEM"}}};

}  // namespace

}  // namespace tarnix::app
