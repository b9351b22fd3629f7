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
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "ui/cutting/controller/jog_pad_window.h"
#include "ui/cutting/settings/cut_settings_dialog.h"
#include "ui/cutting/settings/general_pane.h"
#include "ui/mainwindow/workspace_ui.h"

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

std::string utf8(const std::wstring& text) {
    return CQB_WString(text.c_str()).ToUtf8StdString();
}

std::string entries(CQB_ControlDropList& list) {
    std::string out;
    for (int i = 0; i < list.GetCount(); ++i) {
        out += (i > 0 ? "|" : "") + utf8(list.GetItemText(i));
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
    out << "tabs " << window.GetPanes().size() << "\n";
    if (CQB_VemoCutSettings2Pane_General4* pane = window.GetGeneralPane()) {
        out << "cut-modes " << entries(pane->CutModeList()) << "\n";
        out << "end-actions " << entries(pane->EndActionList()) << "\n";
        out << "connections " << entries(pane->ConnectionList()) << "\n";
        out << "port-label " << utf8(pane->PortLabel().GetText()) << "\n";
        out << "ports " << pane->PortList().GetCount() << "\n";
        const int chosen = pane->PortList().GetSelection();
        out << "port " << (chosen >= 0 ? utf8(pane->PortList().GetItemText(chosen)) : "") << "\n";
        out << "address " << utf8(pane->AddressBox().GetText()) << "\n";
    }
    char zoom[32];
    std::snprintf(zoom, sizeof zoom, "%.2f", window.GetPreview().zoom);
    out << "zoom " << zoom << "\n";
    out << "end-code " << window.EndCode() << "\n";
    return out.str();
}

void close_cut_settings() {
    ScriptWindow& held = script_window();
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
    held.device = cutter->CreateDevice();
    held.device->document = document;
    held.jobs = std::make_unique<CQB_VemoCutJobList>();
    held.jobs->cutter = cutter;
    held.jobs->PrepareCutObjectsForDocument(document, document->current_page,
                                            CQB_VemoCutObjectProcessorOptions());
    auto* workspace = dynamic_cast<CQB_VemoWorkspaceUI*>(CQB_Dialog::FromHandle(owner));
    held.window = std::make_unique<CQB_VemoCutSettings2Dialog>(workspace, document, held.jobs.get(),
                                                               held.device.get());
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
        CQB_WString address;
        address.SetUtf8(choice.c_str());
        pane->AddressBox().SetText(address.c_str());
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

}  // namespace tarnix::ui
