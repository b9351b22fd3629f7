// Script steps of the Fill and stroke section: window messages to its controls, so each change
// takes the way a click, a drag or a typed value takes.
#include "app/fill_stroke_script.h"

#include <iostream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/script/script_io.h"
#include "app/script/verb.h"
#include "app/section_script_steps.h"
#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/undo/undo_manager.h"
#include "platform/win/common_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/workspace_dialog.h"
#include "ui/mainwindow/workspace_ui.h"
#include "ui/panels/properties/appearance_section.h"

using namespace ::win;
using AppearanceSection = CQB_VemoPropertiesSectionUI4Appearance;

namespace tarnix::app {

namespace {

int number(const std::string& text) {
    std::istringstream in(text);
    int value = -1;
    in >> value;
    return value;
}

bool click(AppearanceSection& section, int item) {
    CQB_Control* button = section.Control(item);
    if (!button || !button->GetHwnd()) {
        return false;
    }
    SendMessageW(button->GetHwnd(), BM_CLICK, 0, 0);
    return true;
}

bool drag(AppearanceSection& section, CQB_ControlSlider& slider, int from, int to) {
    if (!slider.GetHwnd()) {
        return false;
    }
    for (int i = 0; i < 10; ++i) {
        const int position = from + (to - from) * i / 9;
        slider.SetPos(position);
        SendMessageW(section.GetHwnd(), WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, position),
                     handle_param(slider.GetHwnd()));
    }
    SendMessageW(section.GetHwnd(), WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0),
                 handle_param(slider.GetHwnd()));
    return true;
}

std::string pressed(AppearanceSection& section, int first) {
    std::string out;
    for (int item = first; item < first + 3; ++item) {
        out += section.IsPressed(item) ? '1' : '0';
    }
    return out;
}

}  // namespace

bool run_fill_stroke_step(CQB_VemoWorkspaceUI& workspace, const std::string& action,
                          const std::string& value, std::ostream& report) {
    AppearanceSection* section = workspace.GetFillStrokeSection();
    if (!section || !section->GetHwnd()) {
        return false;
    }
    section->Refresh(nullptr);
    bool done = true;
    if (action == "fill-type") {
        done = choose_in_list(*section, section->FillTypeList(), AppearanceSection::kFillTypeList,
                              number(value));
    } else if (action == "stroke-type") {
        done = choose_in_list(*section, section->StrokeTypeList(), AppearanceSection::kStrokeTypeList,
                              number(value));
    } else if (action == "fill-opacity" || action == "stroke-opacity") {
        const int box =
            action == "fill-opacity" ? AppearanceSection::kFillOpacityBox : AppearanceSection::kStrokeOpacityBox;
        done = type_into_control(*section, section->Control(box), value);
    } else if (action == "fill-opacity-drag") {
        std::istringstream in(value);
        int from = 0;
        int to = 0;
        done = static_cast<bool>(in >> from >> to) &&
               drag(*section, section->FillSlider(), from, to);
    } else if (action == "width" || action == "miter") {
        const int box = action == "width" ? AppearanceSection::kWidthBox : AppearanceSection::kMiterBox;
        done = type_into_control(*section, section->Control(box), value);
    } else if (action == "cap" || action == "join") {
        const int item = number(value);
        const int first = action == "cap" ? AppearanceSection::kButtCap : AppearanceSection::kMiterJoin;
        done = item >= first && item < first + 3 && click(*section, item);
    } else if (action == "line-style") {
        done = choose_in_list(*section, section->LineStyleList(), AppearanceSection::kLineStyleList,
                              number(value));
    } else if (action == "edit-line-style") {
        done = section->LineStyleList().SetSelection(number(value)) &&
               click(*section, AppearanceSection::kEditLineStyleButton);
    } else if (action == "swatch") {
        // A press as the mouse gives it: the swatch's chooser runs (a modal one until it closes).
        CQB_Control& swatch = value == "stroke" ? static_cast<CQB_Control&>(section->StrokeSwatch())
                                                : section->FillSwatch();
        done = (value == "fill" || value == "stroke") && swatch.GetHwnd();
        if (done) {
            SendMessageW(swatch.GetHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
            SendMessageW(swatch.GetHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
        }
    } else if (action != "report") {
        done = false;
    }
    if (!done) {
        return false;
    }

    CQB_VemoDocument* document = workspace.GetCurrentDocument();
    const CQB_UndoManager* history = document ? &document->GetUndoManager() : nullptr;
    const std::size_t steps = history ? history->GetCount() : 0;
    CQB_ControlDropList& fills = section->FillTypeList();
    CQB_ControlDropList& strokes = section->StrokeTypeList();
    const int fill = fills.GetSelection();
    const int stroke = strokes.GetSelection();
    report << "fill-stroke fill " << (fill >= 0 ? utf8(fills.GetItemText(fill)) : "?")
           << " kind " << section->FillSwatch().Kind() << " stroke "
           << (stroke >= 0 ? utf8(strokes.GetItemText(stroke)) : "?") << " kind "
           << section->StrokeSwatch().Kind() << " opacity " << section->FillSlider().GetPos()
           << " " << section->StrokeSlider().GetPos() << " width "
           << utf8(section->WidthBox().GetText()) << " steps " << steps << " last "
           << (steps ? history->GetAction(steps - 1)->name.ToUtf8StdString() : std::string("-"))
           << " caps " << pressed(*section, AppearanceSection::kButtCap) << " joins "
           << pressed(*section, AppearanceSection::kMiterJoin) << " miter "
           << (section->MiterBox().IsEnabled() ? utf8(section->MiterBox().GetText()) : "off")
           << " line-style " << section->LineStyleList().GetSelection() << "/"
           << section->LineStyleList().GetCount() << "\n";
    return true;
}

namespace {

void fill_stroke_verb(script::Step& s) {
    std::string action;
    s.line >> action;
    const std::string rest = s.rest();
    CQB_VemoWorkspaceUI* workspace = script::main_workspace(s.main);
    std::ostringstream report;
    if (!workspace || !run_fill_stroke_step(*workspace, action, rest, report)) {
        std::cerr << "tarnix: fill-stroke: no such change or no main window\n";
    } else {
        std::cout << "tarnix: " << report.str();
    }
}

const script::VerbTable kFillStrokeVerbs{
    "Fill and stroke section",
    "",
    {{"fill-stroke", "fill-stroke ACTION [VALUE]", fill_stroke_verb,
      "one change of the properties panel's Fill and stroke section on the selection, "
      "reported"}}};

}  // namespace

}  // namespace tarnix::app
