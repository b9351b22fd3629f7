// Script steps of the Document section.
#include "app/document_section_script.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/script/script_io.h"
#include "app/script/verb.h"
#include "app/section_script_steps.h"
#include "core/files/file_path.h"
#include "core/settings/app_settings.h"
#include "core/text/color.h"
#include "core/text/wstring.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/workspace_dialog.h"
#include "ui/mainwindow/workspace_ui.h"
#include "ui/panels/properties/document_section.h"

using namespace ::win;
using DocumentSection = CQB_VemoPropertiesSectionUI4Document;

namespace tarnix::app {

namespace {

DocumentSection* section_of(CQB_VemoWorkspaceUI& workspace) {
    return shown_section(workspace.GetDocumentSection());
}

CQB_ControlDropList* list_of(DocumentSection& section, int item) {
    const bool list = item == DocumentSection::kMatList || item == DocumentSection::kOrientationList ||
                      item == DocumentSection::kUnitsList;
    return list ? static_cast<CQB_ControlDropList*>(section.Control(item)) : nullptr;
}

int checked(DocumentSection& section, int item) {
    return static_cast<CQB_ControlCheckBox*>(section.Control(item))->GetCheck() ? 1 : 0;
}

}  // namespace

bool write_document_section(CQB_VemoWorkspaceUI& workspace, const CQB_FilePath& path) {
    DocumentSection* section = section_of(workspace);
    if (!section) {
        return false;
    }
    std::ofstream out(path.GetPathUtf8());
    CQB_ControlDropList& mats = section->MatList();
    out << "mat " << mats.GetSelection() << " of " << mats.GetCount() << "\norientation "
        << list_of(*section, DocumentSection::kOrientationList)->GetSelection() << "\nunits "
        << list_of(*section, DocumentSection::kUnitsList)->GetSelection() << "\ngrid "
        << checked(*section, DocumentSection::kGridBox) << " "
        << utf8(section->GridSpacingBox().GetText()) << " "
        << utf8(section->SubdivisionsBox().GetText()) << "\nalpha "
        << section->AlphaSlider().GetPos();
    const std::pair<const char*, int> boxes[] = {{"outlines", DocumentSection::kOutlinesBox},
                                                 {"reg-marks", DocumentSection::kRegMarksBox},
                                                 {"print-margins", DocumentSection::kPrintMarginsBox},
                                                 {"page-color", DocumentSection::kPageColorBox},
                                                 {"guidelines", DocumentSection::kGuidelinesBox}};
    for (const auto& [name, item] : boxes) {
        out << "\n" << name << " " << checked(*section, item);
    }
    // The page's template as the section names it.
    wchar_t name[256] = {};
    GetWindowTextW(section->Control(DocumentSection::kTemplateNameText)->GetHwnd(), name, 256);
    out << "\ntemplate " << checked(*section, DocumentSection::kTemplateBox) << " " << utf8(name);
    out << "\nmats\n";
    for (int i = 0; i < mats.GetCount(); ++i) {
        out << utf8(mats.GetItemText(i)) << "\n";
    }
    return static_cast<bool>(out);
}

bool type_document_section(CQB_VemoWorkspaceUI& workspace, int item, const std::string& text) {
    DocumentSection* section = section_of(workspace);
    if (!section || (item != DocumentSection::kGridSpacingBox && item != DocumentSection::kSubdivisionsBox)) {
        return false;
    }
    return type_into_control(*section, section->Control(item), text);
}

bool press_document_section(CQB_VemoWorkspaceUI& workspace, int item, int value) {
    DocumentSection* section = section_of(workspace);
    CQB_Control* control = section ? section->Control(item) : nullptr;
    if (!control || !control->GetHwnd()) {
        return false;
    }
    if (CQB_ControlDropList* list = list_of(*section, item)) {
        return choose_in_list(*section, *list, item, value);
    }
    if (item == DocumentSection::kPageColorButton) {
        // VALUE is the colour as 0x00BBGGRR, as the picker would leave it.
        section->PageColorButton().SetColor(
            CQB_Color::FromColorRef(static_cast<std::uint32_t>(value)), true);
        section->ChoosePageColor();
        return true;
    }
    if (item == DocumentSection::kAlphaSlider) {
        section->AlphaSlider().SetPos(value);
        section->OnAlphaChanged();
        return true;
    }
    SendMessageW(control->GetHwnd(), BM_CLICK, 0, 0);
    return true;
}

namespace {

void document_section_verb(script::Step& s) {
    static constexpr SectionVerbs kSection{"document-section", "Document section",
                                           write_document_section, type_document_section,
                                           press_document_section};
    run_section_verb(s, kSection);
}

const script::VerbTable kDocumentSectionVerbs{
    "Document section",
    "",
    {{"document-section", "document-section PATH", document_section_verb,
      "writes the Document section (the mat row chosen and the row count, orientation and unit "
      "rows, grid shown with spacing and subdivisions, alpha, the check boxes, `template SHOWN "
      "NAME` with the \"Show Template\" box and the template name text, and the mat list's "
      "rows)"},
     {"document-section-type", "document-section-type ITEM TEXT", document_section_verb,
      "types into 1599 (grid spacing) or 1911 (subdivisions) and leaves it"},
     {"document-section-press", "document-section-press ITEM [VALUE]", document_section_verb,
      "chooses row VALUE of a list (mat, orientation, units), moves the alpha slider to VALUE, "
      "gives the page colour button the colour VALUE (0x00BBGGRR in decimal) or clicks a check "
      "box or button (\"Set Template\" opens the \"Mat Template\" window)"}}};

}  // namespace

}  // namespace tarnix::app
