// The cut order window's report for scripted runs.
#include "ui/cutting/dialogs/cut_order_script.h"

#include <fstream>

#include "core/text/wstring.h"
#include "platform/win/common_controls.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "ui/cutting/dialogs/cut_order_dialog.h"

namespace tarnix::ui {

bool write_cut_order_report(::win::HWND window, const std::string& path) {
    auto* dialog = dynamic_cast<CQB_VemoCutPathSorterDialog*>(CQB_Dialog::FromHandle(window));
    if (dialog == nullptr) {
        return false;
    }
    std::ofstream out(path);
    const CQB_VemoCutOutputPrefs& options = dialog->Options();
    out << "order " << options.order << "\n";
    out << "keep-compound " << int{options.switches[0]} << "\n";
    out << "inner-first " << int{options.switches[1]} << "\n";
    out << "minimize-roller " << int{options.switches[2]} << "\n";
    const ::win::HWND list = dialog->PathList().GetHwnd();
    const int rows = static_cast<int>(::win::SendMessageW(list, ::win::LVM_GETITEMCOUNT, 0, 0));
    out << "rows " << rows << "\n";
    for (int i = 0; i < rows; ++i) {
        wchar_t text[256] = {};
        ::win::LVITEMW item;
        item.pszText = text;
        item.cchTextMax = 256;
        ::win::SendMessageW(list, ::win::LVM_GETITEMTEXTW, static_cast<::win::WPARAM>(i),
                            reinterpret_cast<::win::LPARAM>(&item));
        out << "row " << CQB_WString(text).ToUtf8StdString() << "\n";
    }
    const ::win::HWND track = dialog->Position().GetHwnd();
    out << "range " << ::win::SendMessageW(track, ::win::TBM_GETRANGEMAX, 0, 0) << "\n";
    out << "position " << dialog->Position().GetPos() << "\n";
    out << "selected " << dialog->PathList().GetSelectedIndex() << "\n";
    out << "state " << dialog->AnimationState() << "\n";
    out << "timer " << (dialog->TimerRunning() ? dialog->TimerPeriod() : 0) << "\n";
    return static_cast<bool>(out);
}

}  // namespace tarnix::ui
