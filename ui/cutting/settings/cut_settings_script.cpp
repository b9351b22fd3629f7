// The cut settings window of scripted runs: its own job list and device over the current page.
#include "ui/cutting/settings/cut_settings_script.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "core/text/wstring.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/drivers/cutter_device.h"
#include "cutting/jobs/cut_job_list.h"
#include "cutting/links/port_kinds.h"
#include "document/doc/document.h"
#include "platform/sys/code_page.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "ui/cutting/controller/jog_pad_window.h"
#include "ui/cutting/driver/cut_ui.h"
#include "ui/cutting/settings/cut_settings_dialog.h"
#include "ui/cutting/settings/extra_panes.h"
#include "ui/cutting/settings/general_pane.h"
#include "ui/cutting/settings/group_panes.h"
#include "ui/host/cut_host.h"

namespace tarnix::ui {

namespace {

struct ScriptWindow {
    std::unique_ptr<CQB_VemoDevice> device;
    std::unique_ptr<CQB_VemoCutJobList> jobs;
    std::unique_ptr<CQB_VemoCutSettings2Dialog> window;
};

ScriptWindow& script_window() {
    static ScriptWindow held;
    return held;
}

std::string entries(CQB_ControlDropList& list) {
    std::string out;
    for (int i = 0; i < list.GetCount(); ++i) {
        out += (i > 0 ? "|" : "") + platform::wide_to_utf8(list.GetItemText(i));
    }
    return out;
}

// "#rrggbb:1" a colour group (enabled 1), "none", "images", "pattern" or "gradient" otherwise.
std::string color_rows(CQB_VemoControlCutColors& list) {
    using Group = CQB_VemoCutByColor::ColorGroup;
    std::string out;
    for (int i = 0; i < list.RowCount(); ++i) {
        const Group& group = *list.RowAt(i);
        std::string name;
        switch (group.kind) {
            case Group::kColor: {
                CQB_Color colour = group.color;
                const std::uint32_t ref = colour.ToColorRef();
                char hex[8];
                std::snprintf(hex, sizeof hex, "#%02x%02x%02x", ref & 0xFF, (ref >> 8) & 0xFF,
                              (ref >> 16) & 0xFF);
                name = hex;
                break;
            }
            case Group::kImages:
                name = "images";
                break;
            case Group::kPattern:
                name = "pattern";
                break;
            case Group::kGradient:
                name = "gradient";
                break;
            default:
                name = "none";
                break;
        }
        out += (i > 0 ? "|" : "") + name + ":" + std::to_string(group.enabled != 0 ? 1 : 0);
    }
    return out;
}

std::string layer_rows(CQB_VemoControlCutLayers& list) {
    std::string out;
    for (int i = 0; i < list.RowCount(); ++i) {
        const auto& group = *list.RowAt(i);
        out += (i > 0 ? "|" : "") +
               platform::wide_to_utf8(CQB_VemoControlCutLayers::RowLabel(group)) + ":" +
               std::to_string(group.enabled != 0 ? 1 : 0);
    }
    return out;
}

}  // namespace

std::string cut_settings_report(CQB_VemoCutSettings2Dialog& window) {
    std::ostringstream out;
    using W = CQB_VemoCutSettings2Dialog;
    const struct {
        const char* name;
        W::Item item;
    } buttons[] = {{"cut", W::kCut},           {"print-and-cut", W::kPrintAndCut},
                   {"save-to-file", W::kSaveToFile}, {"set-origin", W::kSetOrigin},
                   {"cut-order", W::kCutOrder},  {"calibrate", W::kCalibrate}};
    for (const auto& b : buttons) {
        const ::win::HWND item = ::win::GetDlgItem(window.GetHwnd(), b.item);
        out << "shown " << b.name << " " << (item && ::win::IsWindowVisible(item) ? 1 : 0) << "\n";
    }
    const CQB_VemoControlBladeMoverHpgl* pad = window.GetJogPad();
    out << "shown jog-pad " << (pad != nullptr && pad->GetHwnd() && pad->IsVisible() ? 1 : 0)
        << "\n";
    out << "jog-keys " << (window.HasHotKeys() ? 1 : 0) << "\n";
    out << "zoom-icons";
    for (W::Item item : {W::kZoomIn, W::kZoomOut, W::kZoomToDesign, W::kZoomToFit}) {
        const ::win::HWND button = ::win::GetDlgItem(window.GetHwnd(), item);
        const bool icon =
            button && ::win::SendMessageW(button, ::win::BM_GETIMAGE, ::win::IMAGE_ICON, 0) != 0;
        out << " " << (icon ? 1 : 0);
    }
    out << " tips " << (window.GetToolTip().GetHwnd() ? 1 : 0) << "\n";
    out << "tabs " << window.GetPanes().size() << "\n";
    if (CQB_VemoCutSettings2Pane_General4* pane = window.GetGeneralPane()) {
        out << "cut-modes " << entries(pane->CutModeList()) << "\n";
        out << "end-actions " << entries(pane->EndActionList()) << "\n";
        out << "connections " << entries(pane->ConnectionList()) << "\n";
        out << "port-label " << platform::wide_to_utf8(pane->PortLabel().GetText()) << "\n";
        out << "ports " << pane->PortList().GetCount() << "\n";
        // The box's text: the chosen entry's, or a typed device path.
        wchar_t port[1100] = {};
        if (pane->PortList().GetHwnd()) {
            ::win::GetWindowTextW(pane->PortList().GetHwnd(), port, 1100);
        }
        out << "port " << platform::wide_to_utf8(port) << "\n";
        out << "address " << platform::wide_to_utf8(pane->AddressBox().GetText()) << "\n";
    }
    out << "tab " << window.GetTab().GetSelection() << "\n";
    if (CQB_VemoCutSettings2Pane_CutByColor* pane = window.GetCutByColorPane()) {
        out << "color-groups " << color_rows(pane->List()) << "\n";
        out << "color-jobs " << entries(pane->JobModeList()) << "\n";
    }
    if (CQB_VemoCutSettings2Pane_Layers* pane = window.GetLayersPane()) {
        out << "layer-groups " << layer_rows(pane->List()) << "\n";
        out << "layer-jobs " << entries(pane->JobModeList()) << "\n";
    }
    if (CQB_VemoCutSettings2Pane_Tiles* pane = window.GetTilesPane()) {
        // One letter a tile in list order: 1 switched on, 0 off.
        std::string flags;
        if (const CQB_VemoTilingSettings* tiling = pane->List().GetTiling()) {
            for (const auto& tile : tiling->tiles) {
                flags += tile->active ? '1' : '0';
            }
        }
        out << "cut-tiles " << (pane->CutTilesBox().GetCheck() ? 1 : 0) << " tiles " << flags
            << "\n";
    }
    if (CQB_VemoCutSettings2Pane_Weed* pane = window.GetExtrasPane()) {
        using P = CQB_VemoCutSettings2Pane_Weed;
        out << "copies " << (pane->CutCopiesBox().GetCheck() ? 1 : 0) << " total "
            << platform::wide_to_utf8(pane->Text(P::kCopyCount)) << " grid "
            << platform::wide_to_utf8(pane->Text(P::kGridSize)) << "\n";
    }
    char zoom[32];
    std::snprintf(zoom, sizeof zoom, "%.2f", window.GetPreview().zoom);
    out << "zoom " << zoom << "\n";
    // The cutter drawn around the mat: its extents and where it puts the mat (inches).
    const CQB_VemoControlCutPreview& preview = window.GetPreview();
    if (const CQB_VemoControlCutPreview_Hpgl* picture = preview.Picture()) {
        char line[96];
        std::snprintf(line, sizeof line, "picture %.2f %.2f lead-in %.2f %.2f\n",
                      picture->GetTotalWidth(), picture->GetBodyHeight(), preview.lead_in_x,
                      preview.lead_in_y);
        out << line;
    } else {
        out << "picture none\n";
    }
    out << "end-code " << window.EndCode() << "\n";
    return out.str();
}

void close_cut_settings() {
    ScriptWindow& held = script_window();
    // A window of the cut session still open ends the session as its Cancel does.
    if (held.window != nullptr && held.window->driver != nullptr && held.window->EndCode() == 0 &&
        held.window->GetHwnd()) {
        ::win::SendMessageW(held.window->GetHwnd(), ::win::WM_COMMAND, ::win::IDCANCEL, 0);
    }
    held.window.reset();
    held.jobs.reset();
    held.device.reset();
}

bool open_cut_settings(::win::HWND owner, CQB_VemoDocument* document, CQB_VemoCutter* cutter,
                       int model, const std::string& port, std::string* error) {
    close_cut_settings();
    if (document == nullptr) {
        *error = "no document";
        return false;
    }
    if (!use_catalogue_model(cutter, model, port, error)) {
        return false;
    }
    ScriptWindow& held = script_window();
    auto* workspace = dynamic_cast<CQB_VemoCutHost*>(CQB_Dialog::FromHandle(owner));
    if (!port.empty()) {
        // With a port the window is a plain cut's: its Cut sends the job to that port.
        auto* driver =
            workspace != nullptr ? dynamic_cast<CQB_VemoCutUI*>(workspace->GetCutWindow()) : nullptr;
        held.window = driver != nullptr ? driver->OpenCutSettingsSession(cutter) : nullptr;
        if (held.window == nullptr) {
            *error = "no cut session could be opened";
            return false;
        }
    } else {
        held.device = cutter->CreateDevice();
        held.device->document = document;
        held.jobs = std::make_unique<CQB_VemoCutJobList>();
        held.jobs->cutter = cutter;
        held.jobs->PrepareCutObjectsForDocument(document, document->current_page,
                                                CQB_VemoCutObjectProcessorOptions());
        held.window = std::make_unique<CQB_VemoCutSettings2Dialog>(workspace, document,
                                                                   held.jobs.get(), held.device.get());
    }
    if (!held.window->CreateModeless(nullptr,
                                     ::win::MAKEINTRESOURCEW(CQB_VemoCutSettings2Dialog::kDialogId),
                                     owner, CQB_VemoCutSettings2Dialog::kLogNumber)) {
        *error = "the window could not be created";
        close_cut_settings();
        return false;
    }
    ::win::ShowWindow(held.window->GetHwnd(), ::win::SW_SHOW);
    ::win::SetActiveWindow(held.window->GetHwnd());
    return true;
}

namespace {

// A press in the middle of a list's row at x, moved to y and released there.
void press_list_row(::win::HWND list, int row_height, int row, int x, int to_y) {
    const int y = row * row_height + row_height / 2;
    ::win::SendMessageW(list, ::win::WM_LBUTTONDOWN, ::win::MK_LBUTTON, ::win::MAKELPARAM(x, y));
    if (to_y != y) {
        ::win::SendMessageW(list, ::win::WM_MOUSEMOVE, ::win::MK_LBUTTON,
                            ::win::MAKELPARAM(x, to_y));
    }
    ::win::SendMessageW(list, ::win::WM_LBUTTONUP, 0, ::win::MAKELPARAM(x, to_y));
}

}  // namespace

bool select_cut_settings_tab(int index) {
    ScriptWindow& held = script_window();
    if (held.window == nullptr || index < 0 ||
        index >= static_cast<int>(held.window->GetPanes().size())) {
        return false;
    }
    held.window->SelectTab(index);
    return true;
}

bool press_cut_color_row(int row, int x, int to_y) {
    ScriptWindow& held = script_window();
    CQB_VemoCutSettings2Pane_CutByColor* pane =
        held.window != nullptr ? held.window->GetCutByColorPane() : nullptr;
    if (pane == nullptr || row < 0 || row >= pane->List().RowCount()) {
        return false;
    }
    press_list_row(pane->List().GetHwnd(), CQB_VemoControlCutColors::kRowHeight, row, x, to_y);
    return true;
}

bool choose_cut_settings_port(int type, const std::string& choice) {
    ScriptWindow& held = script_window();
    CQB_VemoCutSettings2Pane_General4* pane =
        held.window != nullptr ? held.window->GetGeneralPane() : nullptr;
    if (pane == nullptr) {
        return false;
    }
    const std::vector<std::int32_t>& types = pane->GetPortTypes();
    const auto at = std::find(types.begin(), types.end(), type);
    if (at == types.end()) {
        return false;
    }
    pane->ConnectionList().SetSelection(static_cast<int>(at - types.begin()));
    pane->OnConnectionChanged();
    if (choice.empty()) {
        return true;
    }
    if (type == CQB_PortKind::kTcp) {
        pane->AddressBox().SetText(CQB_WString::FromUtf8(choice.c_str()).c_str());
        return pane->StorePortChoice();
    }
    // A device path is typed into the serial port box as a person types it.
    if (type == CQB_PortKind::kSerial && choice.front() == '/') {
        const ::win::HWND box = pane->PortList().GetHwnd();
        ::win::SetWindowTextW(box, L"");
        for (const wchar_t c : CQB_WString::FromUtf8(choice.c_str()).ToStdWString()) {
            ::win::SendMessageW(box, ::win::WM_CHAR, static_cast<::win::WPARAM>(c), 0);
        }
        return pane->StorePortChoice();
    }
    const int index = std::atoi(choice.c_str());
    if (index < 0 || index >= pane->PortList().GetCount()) {
        return false;
    }
    pane->PortList().SetSelection(index);
    return pane->StorePortChoice();
}

bool write_cut_settings_report(const std::string& path) {
    ScriptWindow& held = script_window();
    if (held.window == nullptr) {
        return false;
    }
    std::ofstream file(path);
    file << cut_settings_report(*held.window);
    return static_cast<bool>(file);
}

bool press_cut_tile_row(int row, int x, int to_y) {
    ScriptWindow& held = script_window();
    CQB_VemoCutSettings2Pane_Tiles* pane =
        held.window != nullptr ? held.window->GetTilesPane() : nullptr;
    if (pane == nullptr || row < 0 || row >= pane->List().RowCount()) {
        return false;
    }
    press_list_row(pane->List().GetHwnd(), CQB_VemoControlCutTiles::kRowHeight, row, x, to_y);
    return true;
}

bool set_cut_copies(const std::string& name, const std::string& value) {
    ScriptWindow& held = script_window();
    CQB_VemoCutSettings2Pane_Weed* pane =
        held.window != nullptr ? held.window->GetExtrasPane() : nullptr;
    if (pane == nullptr) {
        return false;
    }
    using P = CQB_VemoCutSettings2Pane_Weed;
    const struct {
        const char* name;
        int item;
        CQB_ControlCheckBox* box;
    } checks[] = {{"on", P::kCutCopies, &pane->CutCopiesBox()},
                  {"match", P::kMatchWorkspace, &pane->MatchBox()},
                  {"autofit", P::kAutoFit, &pane->AutoFitBox()}};
    for (const auto& c : checks) {
        if (name == c.name) {
            c.box->SetCheck(value != "0");
            ::win::SendMessageW(pane->GetHwnd(), ::win::WM_COMMAND,
                                ::win::MAKEWPARAM(c.item, ::win::BN_CLICKED),
                                ::win::handle_param(c.box->GetHwnd()));
            return true;
        }
    }
    const struct {
        const char* name;
        P::Item item;
    } boxes[] = {{"width", P::kWidth},         {"length", P::kLength},
                 {"columns", P::kColumns},     {"rows", P::kRows},
                 {"column-spacing", P::kColumnSpacing}, {"row-spacing", P::kRowSpacing}};
    for (const auto& b : boxes) {
        if (name == b.name) {
            CQB_WString text = CQB_WString::FromUtf8(value.c_str());
            CQB_ControlEditBox& box = pane->Box(b.item);
            box.SetText(text.c_str());
            pane->OnEditBoxEvent(&box);
            return true;
        }
    }
    return false;
}

}  // namespace tarnix::ui
