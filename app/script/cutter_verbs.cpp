// Script verbs of cutting: the current cutter, the jog pad, the cut settings window and its
// panes, the cut, preview and mat jobs and what their windows show.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/script/script_io.h"
#include "app/script/verb.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/marks/reg_marks_base.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/canvas/control_mat.h"
#include "ui/cutting/controller/jog_pad_window.h"
#include "ui/cutting/cutters/cutter_manager_script.h"
#include "ui/cutting/dialogs/cut_color_job_script.h"
#include "ui/cutting/dialogs/cut_order_script.h"
#include "ui/cutting/settings/cut_settings_script.h"
#include "ui/cutting/settings/material_controls_script.h"
#include "ui/mainwindow/cut_messages.h"
#include "ui/mainwindow/preview_mode.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::app::script {

namespace {

using namespace ::win;

CQB_VemoWorkspaceUI* cut_workspace(HWND main) {
    return dynamic_cast<CQB_VemoWorkspaceUI*>(CQB_Dialog::FromHandle(main));
}

void cutter_choose(Step& s) {
    std::string company;
    int model = -1;
    std::string port;
    s.line >> company >> model >> port;
    std::string error;
    CQB_VemoCutter* maker = catalogue_maker(company);
    if (port.empty()) {
        std::cerr << "tarnix: " << s.verb << " needs a maker, a model and a port\n";
    } else if (s.verb == "jog-pad" ? !tarnix::ui::open_jog_pad(s.main, maker, model, port, &error)
                                   : !tarnix::ui::use_catalogue_model(maker, model, port, &error)) {
        std::cerr << "tarnix: " << s.verb << ": " << error << "\n";
    }
}

void cutter_jog(Step& s) {
    std::string arrow;
    s.line >> arrow;
    bool shift = false;
    bool control = false;
    for (std::string modifier; s.line >> modifier;) {
        shift = shift || modifier == "shift";
        control = control || modifier == "ctrl";
    }
    if (!tarnix::ui::press_jog_key(arrow, shift, control)) {
        std::cerr << "tarnix: jog takes left, right, up or down, then shift or ctrl\n";
    }
}

void cutter_cut(Step&) {
    run_next({"command cutter-cut-with", "button-active 1369"});
}

void cutter_cut_report(Step& s) {
    const std::string path = s.rest();
    CQB_VemoWorkspaceUI* workspace = cut_workspace(s.main);
    std::ofstream out(script_path(path).GetPathUtf8());
    if (workspace == nullptr || !(out << tarnix::ui::DescribeCutWindow(*workspace))) {
        cannot_write(path);
    }
}

void cutter_preview_report(Step& s) {
    const std::string path = s.rest();
    CQB_VemoWorkspaceUI* workspace = cut_workspace(s.main);
    CQB_VemoControlMatUI* canvas = main_canvas(s.main);
    std::ofstream out(script_path(path).GetPathUtf8());
    if (workspace == nullptr || canvas == nullptr ||
        !(out << tarnix::ui::DescribePreviewMode(*workspace) << "mode "
              << (canvas->previewMode ? int(canvas->previewFlags) : -1) << "\n")) {
        cannot_write(path);
    }
}

void cutter_preview_done(Step& s) {
    CQB_VemoWorkspaceUI* workspace = cut_workspace(s.main);
    CQB_Dialog* options = workspace ? workspace->GetPreviewOptionsDialog() : nullptr;
    if (options == nullptr) {
        std::cerr << "tarnix: preview-done: no preview options window\n";
    } else {
        SendMessageW(options->GetHwnd(), WM_COMMAND, IDOK, 0);
    }
}

void cutter_mat_job(Step& s) {
    std::string operation;
    s.line >> operation;
    const std::string path = s.rest();
    CQB_VemoWorkspaceUI* workspace = cut_workspace(s.main);
    if (workspace == nullptr || path.empty() ||
        (operation != "load" && operation != "unload" && operation != "toggle")) {
        std::cerr << "tarnix: mat-job needs load, unload or toggle and a path\n";
        return;
    }
    const bool answer = operation == "toggle" ? workspace->OnToggleMat()
                                              : workspace->OnLoadMat(operation == "load");
    std::ofstream out(script_path(path).GetPathUtf8());
    if (!(out << "answer " << answer << "\nrunning " << workspace->IsMatJobRunning() << "\n")) {
        cannot_write(path);
    }
}

void cutter_settings_open(Step& s) {
    std::string company;
    int model = -1;
    std::string port;
    s.line >> company >> model >> port;
    CQB_VemoDocument* document = nullptr;
    script_page(s.main, &document);
    std::string error;
    if (!tarnix::ui::open_cut_settings(s.main, document, catalogue_maker(company), model, port,
                                       &error)) {
        std::cerr << "tarnix: cut-settings: " << error << "\n";
    }
}

void cutter_settings_tab(Step& s) {
    int index = -1;
    s.line >> index;
    if (!tarnix::ui::select_cut_settings_tab(index)) {
        std::cerr << "tarnix: cut-settings-tab: no tab " << index << "\n";
    }
}

void cutter_list_row(Step& s) {
    // A press on the list's row at X, released at TO_Y (else the row's middle).
    const bool tiles = s.verb == "cut-tile-row";
    int row = -1;
    int x = 100;
    int to_y = -1;
    s.line >> row >> x;
    if (!(s.line >> to_y)) {
        to_y = tiles ? row * 80 + 40 : row * 32 + 16;
    }
    if (!(tiles ? tarnix::ui::press_cut_tile_row(row, x, to_y)
                : tarnix::ui::press_cut_color_row(row, x, to_y))) {
        std::cerr << "tarnix: " << s.verb << ": no row " << row << "\n";
    }
}

void cutter_copies(Step& s) {
    std::string name;
    std::string value;
    s.line >> name >> value;
    if (!tarnix::ui::set_cut_copies(name, value)) {
        std::cerr << "tarnix: cut-copies: " << name << " refused\n";
    }
}

void cutter_settings_port(Step& s) {
    int type = -1;
    s.line >> type;
    const std::string choice = s.rest();
    if (!tarnix::ui::choose_cut_settings_port(type, choice)) {
        std::cerr << "tarnix: cut-settings-port: type " << type << " or " << choice << " refused\n";
    }
}

void cutter_settings_report(Step& s) {
    const std::string path = s.rest();
    if (!tarnix::ui::write_cut_settings_report(script_path(path).GetPathUtf8())) {
        cannot_write(path);
    }
}

void cutter_material_controls(Step& s) {
    std::string company;
    int model = -1;
    std::string path;
    std::vector<std::string> settings;
    s.line >> company >> model >> path;
    for (std::string setting; s.line >> setting;) {
        settings.push_back(setting);
    }
    std::string error;
    if (path.empty()) {
        std::cerr << "tarnix: material-controls needs a maker, a model and a path\n";
    } else if (!tarnix::ui::open_material_controls(s.main, catalogue_maker(company), model,
                                                   settings, script_path(path).GetPathUtf8(),
                                                   &error)) {
        std::cerr << "tarnix: material-controls: " << error << "\n";
    }
}

void cutter_reports(Step& s) {
    const std::string path = s.rest();
    std::ofstream out(script_path(path).GetPathUtf8());
    out << (s.verb == "cutters" ? tarnix::ui::user_cutters_report()
                                : tarnix::ui::current_model_settings_report());
    if (!out) {
        cannot_write(path);
    }
}

void cutter_barcode(Step& s) {
    long number = -1;
    s.line >> number;
    CQB_VemoCutter* cutter = GetUserCurrentCutter();
    CQB_VemoRegMarksBase* marks = cutter != nullptr ? cutter->GetRegMarks() : nullptr;
    std::unique_ptr<CQB_VemoObject> shape;
    if (marks != nullptr && number >= 0 && number <= 999999) {
        shape = marks->BuildBarcodeShape(static_cast<std::int32_t>(number), 0, 0);
    }
    if (shape == nullptr) {
        std::cout << "barcode none\n";
        return;
    }
    double w = 0;
    double h = 0;
    shape->GetSize(&w, &h);
    char text[96];
    std::snprintf(text, sizeof text, "barcode kind %u size %.4f %.4f\n",
                  static_cast<unsigned>(shape->GetKind()), w, h);
    std::cout << text;
}

void cutter_job_report(Step& s) {
    const std::string path = s.rest();
    if (!tarnix::ui::write_cut_job_report(GetActiveWindow(), script_path(path).GetPathUtf8())) {
        std::cerr << "tarnix: cut-job-report needs the per-job window active\n";
    }
}

void cutter_order_report(Step& s) {
    const std::string path = s.rest();
    if (!tarnix::ui::write_cut_order_report(GetActiveWindow(), script_path(path).GetPathUtf8())) {
        std::cerr << "tarnix: cut-order-report needs the cut order window active\n";
    }
}

const VerbTable kCutterVerbs{
    "Cutting",
    "COMPANY is a catalogue company key (e.g. \"zorvel\"), MODEL its model number, PORT a "
    "terminal device.",
    {{"cutter", "cutter COMPANY MODEL PORT", cutter_choose,
      "that model made the current cutter on the port, for the Cutter menu's commands"},
     {"cutters", "cutters PATH", cutter_reports, "writes the user's cutter list, one maker a line"},
     {"cutter-settings", "cutter-settings PATH", cutter_reports,
      "writes the machine settings of the current cutter's model"},
     {"jog-pad", "jog-pad COMPANY MODEL PORT", cutter_choose,
      "the blade jog pad for a catalogue model on the serial port"},
     {"jog", "jog left|right|up|down [shift] [ctrl]", cutter_jog, "presses the jog pad's keys"},
     {"cut", "cut", cutter_cut,
      "a plain cut: \"Cut with...\" and, in the cut settings window it opens, \"Cut\""},
     {"cut-settings", "cut-settings COMPANY MODEL [PORT]", cutter_settings_open,
      "the cut settings window for the current page; `button-active ID` presses its buttons"},
     {"cut-settings-tab", "cut-settings-tab INDEX", cutter_settings_tab,
      "a tab of the cut settings window"},
     {"cut-settings-port", "cut-settings-port TYPE [ADDRESS|INDEX]", cutter_settings_port,
      "the connection type and port of the window"},
     {"cut-settings-report", "cut-settings-report PATH", cutter_settings_report,
      "writes what the cut settings window shows"},
     {"cut-color-row", "cut-color-row ROW X [TO_Y]", cutter_list_row,
      "a press on the colour list's row at X, released at TO_Y"},
     {"cut-tile-row", "cut-tile-row ROW X [TO_Y]", cutter_list_row,
      "a press on the tile list's row at X, released at TO_Y"},
     {"cut-copies", "cut-copies NAME VALUE", cutter_copies, "a box or value of the Extras tab"},
     {"material-controls", "material-controls COMPANY MODEL PATH [NAME=VALUE ...]",
      cutter_material_controls,
      "the material controls of a catalogue model, the settings chosen through them, stored, "
      "and reported to PATH"},
     {"cut-report", "cut-report PATH", cutter_cut_report,
      "writes the cut window's state (running, steps run, jobs, errors)"},
     {"cut-job-report", "cut-job-report PATH", cutter_job_report,
      "writes what the per-job window of a cut sent job by job shows"},
     {"cut-order-report", "cut-order-report PATH", cutter_order_report,
      "writes what the cut order window shows"},
     {"preview-report", "preview-report PATH", cutter_preview_report,
      "writes the preview mode's state (the options window, its place and id, the hidden "
      "windows, the canvas's preview mode or -1)"},
     {"preview-done", "preview-done", cutter_preview_done, "the preview options window's Done"},
     {"mat-job", "mat-job load|unload|toggle PATH", cutter_mat_job,
      "the mat command; its answer is written to PATH"},
     {"barcode", "barcode N", cutter_barcode,
      "the current cutter's mark layout builds the QR code of sheet N through the program's "
      "barcode services; prints its kind and size in inches"}}};

}  // namespace

}  // namespace tarnix::app::script
