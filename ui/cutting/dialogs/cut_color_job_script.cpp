// The per-job window's report for scripted runs.
#include "ui/cutting/dialogs/cut_color_job_script.h"

#include <fstream>
#include <sstream>

#include "core/text/wstring.h"
#include "cutting/catalogue/tool_data.h"
#include "platform/win/window.h"
#include "ui/cutting/dialogs/cut_color_job_dialog.h"

namespace tarnix::ui {
namespace {

std::string text_of(::win::HWND hwnd) {
    wchar_t buffer[256] = {};
    if (hwnd) {
        ::win::GetWindowTextW(hwnd, buffer, 256);
    }
    return CQB_WString(buffer).ToUtf8StdString();
}

int shown(::win::HWND hwnd) {
    return hwnd && ::win::IsWindowVisible(hwnd) ? 1 : 0;
}

}  // namespace

std::string cut_job_report(CQB_VemoCutColorJobDialog4& window) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "counter " << text_of(window.GetCounter().GetHwnd()) << "\n"
        << "name " << text_of(window.GetName().GetHwnd()) << "\n"
        << "button " << text_of(window.GetCutButton().GetHwnd()) << "\n"
        << "cut-color " << shown(window.GetCutColorLabel().GetHwnd()) << "\n"
        << "thumbnail " << shown(window.GetThumbnail().GetHwnd()) << "\n"
        << "pen " << shown(window.GetPenText().GetHwnd()) << " "
        << text_of(window.GetPenText().GetHwnd()) << "\n"
        << "read-only " << (window.read_only ? 1 : 0) << "\n";
    if (const CQB_VemoCutterSettingsToolData* tool = window.GetCurrentToolData()) {
        out << "speed " << tool->speed << "\npressure " << tool->pressure << "\n";
    }
    out << "zoom " << window.GetPreview().zoom << "\n"
        << "end-code " << window.EndCode() << "\n";
    return out.str();
}

bool write_cut_job_report(::win::HWND active, const std::string& path) {
    auto* window = dynamic_cast<CQB_VemoCutColorJobDialog4*>(CQB_Dialog::FromHandle(active));
    if (window == nullptr) {
        return false;
    }
    std::ofstream file(path);
    return static_cast<bool>(file << cut_job_report(*window));
}

}  // namespace tarnix::ui
