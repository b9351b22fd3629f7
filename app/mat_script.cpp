// The "mat" script step: the Cutter and View menus' mat commands, and what they leave.
#include "app/mat_script.h"

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/script/script_io.h"
#include "app/script/verb.h"
#include "core/files/file_path.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "platform/win/menu.h"
#include "resources/command_ids.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/mat_menus.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::app {
namespace {

struct Named {
    const char* name;
    unsigned command;
};
constexpr Named kNamedItems[] = {
    {"12x6", cmd::kCutterMatSize12x6},
    {"12x12", cmd::kCutterMatSize12x12},
    {"12x24", cmd::kCutterMatSize12x24},
    {"24x24", cmd::kCutterMatSize24x24},
    {"8.5x11", cmd::kCutterMatSize8_5x11},
    {"a3", cmd::kCutterMatSizeA3_29_7x42Cm},
    {"a4", cmd::kCutterMatSizeA4_21x29_7Cm},
    {"10x8", cmd::kCutterMatSize10x8},
    {"10.5x7.5", cmd::kCutterMatSize10_5x7_5},
    {"landscape", cmd::kCutterMatOrientationHorizontalLandscape},
    {"portrait", cmd::kCutterMatOrientationVerticalPortrait},
    {"inch", cmd::kViewRulerUnitsInchesInch},
    {"cm", cmd::kViewRulerUnitsCentimetersCm},
    {"mm", cmd::kViewRulerUnitsMillimetersMm},
};
constexpr Named kMaterialItems[] = {
    {"12x12", cmd::kCutterMaterialSize12x12}, {"8.5x11", cmd::kCutterMaterialSize8_5x11},
    {"8x8", cmd::kCutterMaterialSize8x8},     {"6x6", cmd::kCutterMaterialSize6x6},
    {"a4", cmd::kCutterMaterialSizeA4},       {"12x24", cmd::kCutterMaterialSize12x24},
};

template <std::size_t N>
unsigned command_of(const Named (&names)[N], const std::string& value) {
    for (const Named& named : names) {
        if (value == named.name) {
            return named.command;
        }
    }
    char* end = nullptr;
    const unsigned long id = std::strtoul(value.c_str(), &end, 10);
    return !value.empty() && *end == '\0' && id < 65536 ? static_cast<unsigned>(id) : 0;
}

// The checked item of a menu object; 0 for none.
unsigned checked_item(CQB_VemoWorkspaceDialog& window, int object) {
    CQB_Menu* menu = window.GetMenuObject(object);
    const ::win::HMENU handle = menu != nullptr ? menu->GetHandle() : ::win::HMENU();
    const int count = handle ? ::win::GetMenuItemCount(handle) : 0;
    for (int i = 0; i < count; ++i) {
        if (::win::GetMenuState(handle, static_cast<::win::UINT>(i), ::win::MF_BYPOSITION) &
            ::win::MF_CHECKED) {
            return ::win::GetMenuItemID(handle, i);
        }
    }
    return 0;
}

bool has_objects(const CQB_VemoDocument& document) {
    const CQB_VemoPage* page = document.current_page;
    return page != nullptr && page->GetRoot() != nullptr && !page->GetRoot()->children.empty();
}

}  // namespace

bool run_mat_step(CQB_VemoWorkspaceDialog& window, const std::string& what,
                  const std::string& value, const std::string& answer, std::string* report,
                  std::string* error) {
    CQB_VemoDocument* document = window.GetCurrentDocument();
    if (document == nullptr) {
        *error = "no current document";
        return false;
    }
    unsigned command = 0;
    if (what == "size" || what == "orientation" || what == "units") {
        command = command_of(kNamedItems, value);
    } else if (what == "material") {
        command = command_of(kMaterialItems, value);
    } else if (what != "report") {
        *error = "needs size, orientation, material, units or report";
        return false;
    }
    if (what != "report" && command == 0) {
        *error = "unknown " + what + " " + value;
        return false;
    }
    const bool orientation = what == "orientation";
    if (orientation && (command != ui::kLandscapeItem && command != ui::kPortraitItem)) {
        *error = "orientation needs landscape or portrait";
        return false;
    }
    if (orientation && has_objects(*document) &&
        document->orientation != (command == ui::kPortraitItem ? 1 : 0)) {
        // The script answers "Rotate Objects?" itself.
        window.OnRotateObjectsAnswer(answer == "yes" ? ::win::IDYES : ::win::IDNO,
                                     command == ui::kPortraitItem ? 1 : 0);
    } else if (command != 0) {
        window.OnCommand(static_cast<int>(command), nullptr);
    }
    std::ostringstream out;
    static const char* const kUnits[] = {"inch", "mm", "cm"};
    out << "mat " << document->mat_width << "x" << document->mat_height << " orientation "
        << (document->orientation == CQB_VemoDocument::kVertical ? "portrait" : "landscape")
        << " material " << document->material_width << "x" << document->material_height
        << " units " << (document->units >= 0 && document->units < 3 ? kUnits[document->units] : "?")
        << " checked " << checked_item(window, kMatSizeMenuObject) << " "
        << checked_item(window, kMatOrientationMenuObject) << " "
        << checked_item(window, kMaterialSizeMenuObject) << " "
        << checked_item(window, kRulerUnitsMenuObject);
    *report = out.str();
    return true;
}

namespace {

void mat_verb(script::Step& s) {
    std::string what;
    std::string value;
    std::string answer;
    s.line >> what >> value >> answer;
    CQB_VemoWorkspaceDialog* window = script::main_dialog(s.main);
    std::string report;
    std::string error = "the main window has no workspace";
    if (window && run_mat_step(*window, what, value, answer, &report, &error)) {
        std::cout << report << "\n";
    } else {
        std::cerr << "tarnix: mat: " << error << "\n";
    }
}

const script::VerbTable kMatVerbs{
    "Mat",
    "",
    {{"mat", "mat size|orientation|material|units VALUE [yes|no] | mat report", mat_verb,
      "a mat size (`12x6`, `a4`, ...), orientation, material or units chosen through the menus' "
      "commands (yes or no answers the question it asks); report changes nothing; each prints "
      "the document's mat and the menus' check marks"}}};

}  // namespace

}  // namespace tarnix::app
