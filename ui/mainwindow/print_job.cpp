#include "ui/mainwindow/print_job.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "core/system/debug_log.h"
#include "core/system/printer.h"
#include "document/doc/document.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/text_case.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

using namespace ::win;

namespace {

constexpr const wchar_t* kBoxTexts[] = {L"Print outlines only", L"Print registration marks",
                                        L"Print selection only"};
constexpr int kBoxIds[] = {CQB_VemoPrintDialog::kOutlinesOnlyBox,
                           CQB_VemoPrintDialog::kRegistrationMarksBox,
                           CQB_VemoPrintDialog::kSelectionOnlyBox};

// The request of the print dialog on this thread; the hook reads its start states and stores the
// boxes in it (its confirmation carries no record).
thread_local CQB_VemoPrintRequest* t_open_request = nullptr;

std::uint8_t* box_value(CQB_VemoPrintRequest& request, int index) {
    std::uint8_t* values[] = {&request.outlines_only, &request.registration_marks,
                              &request.selection_only};
    return values[index];
}

UINT_PTR print_options_hook(HWND tab, UINT message, WPARAM wparam, LPARAM) {
    CQB_VemoPrintRequest* request = t_open_request;
    if (request == nullptr) {
        return 0;
    }
    if (message == WM_INITDIALOG) {
        RECT frame{};
        GetClientRect(tab, &frame);
        SetWindowPos(tab, HWND(), 0, 0, frame.right - frame.left,
                     frame.bottom - frame.top + CQB_VemoPrintDialog::kExtraHeight,
                     SWP_NOMOVE | SWP_NOZORDER);
        for (int i = 0; i < 3; ++i) {
            HWND box = CreateWindowExW(0, L"BUTTON", kBoxTexts[i],
                                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 10,
                                       10 + CQB_VemoPrintDialog::kBoxSpacing * i, 240, 20, tab,
                                       HMENU(std::uint64_t(kBoxIds[i])), HINSTANCE(), nullptr);
            SendMessageW(box, BM_SETCHECK, *box_value(*request, i) ? BST_CHECKED : BST_UNCHECKED,
                         0);
        }
    } else if (message == WM_COMMAND && LOWORD(wparam) == IDOK) {
        for (int i = 0; i < 3; ++i) {
            *box_value(*request, i) = IsDlgButtonChecked(tab, kBoxIds[i]) == BST_CHECKED ? 1 : 0;
        }
    }
    return 0;
}

}  // namespace

void ReleasePrintRequest(CQB_VemoPrintRequest& request) {
    if (request.dialog.hDC) {
        DeleteDC(request.dialog.hDC);
        request.dialog.hDC = HDC();
    }
    if (request.dialog.hDevMode) {
        GlobalFree(request.dialog.hDevMode);
        request.dialog.hDevMode = HGLOBAL();
    }
    if (request.dialog.hDevNames) {
        GlobalFree(request.dialog.hDevNames);
        request.dialog.hDevNames = HGLOBAL();
    }
}

namespace {

bool contains(const std::wstring& text, const wchar_t* word) {
    return text.find(word) != std::wstring::npos;
}

}  // namespace

bool CQB_VemoPrintDialog::Run(HWND owner, int page_count, bool outlines_only,
                              bool registration_marks, bool selection_only) {
    auto request = std::make_unique<CQB_VemoPrintRequest>();
    request->outlines_only = outlines_only ? 1 : 0;
    request->registration_marks = registration_marks ? 1 : 0;
    request->selection_only = selection_only ? 1 : 0;
    PRINTDLGW& d = request->dialog;
    d.hwndOwner = owner;
    if (printer_ != nullptr) {
        d.hDevMode = DuplicateGlobalMemory(printer_->device_mode);
        d.hDevNames = DuplicateGlobalMemory(printer_->device_names);
    }
    d.Flags = PD_RETURNDC | PD_NOSELECTION | PD_HIDEPRINTTOFILE | PD_ENABLEPRINTHOOK;
    const WORD last = static_cast<WORD>(std::clamp(page_count, 1, 0xFFFF));
    d.nFromPage = 1;
    d.nToPage = last;
    d.nMinPage = 1;
    d.nMaxPage = last;
    d.nCopies = 1;
    d.lpfnPrintHook = print_options_hook;
    t_open_request = request.get();
    const bool confirmed = PrintDlgW(&d) != FALSE;
    t_open_request = nullptr;
    if (!confirmed) {
        ReleasePrintRequest(*request);
        return false;
    }
    if (printer_ != nullptr) {
        printer_->KeepDevice(d.hDevMode, d.hDevNames);
    }
    request_ = std::move(request);
    return true;
}

bool CQB_VemoRegMarksOutBoundsDialog::Run() {
    return DoModal(nullptr, MAKEINTRESOURCEW(kDialogId), HWND(), kDialogNumber) == IDOK;
}

bool CQB_VemoRegMarksOutBoundsDialog::OnCommand(int command_id, MSG*) {
    if (command_id == IDOK || command_id == IDCANCEL) {
        EndDialog(command_id);
        return true;
    }
    return false;
}

namespace tarnix::ui {

std::uint32_t flags_for_printer(const std::wstring& device_name, std::uint32_t flags) {
    const std::wstring name = tarnix::platform::lower_case(device_name);
    if (contains(name, L"epilog") || contains(name, L"engraver")) {
        return flags & ~kPrintRaster;
    }
    if (contains(name, L"pdf") || contains(name, L"write")) {
        return flags | kPrintRaster;
    }
    return flags;
}

std::wstring print_document_name(const CQB_VemoDocument& document) {
    std::wstring name = document.file_path.GetFileName(CQB_FilePath::kNoExtension);
    if (name.empty()) {
        return L"Untitled";
    }
    name.resize(std::min(name.size(), kMaxPrintDocumentName));
    return name;
}

PrintRect printable_rect(HDC dc, const CQB_VemoDocument& document) {
    const double dpi_x = std::max(1, GetDeviceCaps(dc, LOGPIXELSX));
    const double dpi_y = std::max(1, GetDeviceCaps(dc, LOGPIXELSY));
    PrintRect r;
    r.left = GetDeviceCaps(dc, PHYSICALOFFSETX) / dpi_x;
    r.right = r.left + GetDeviceCaps(dc, HORZRES) / dpi_x;
    r.top = GetDeviceCaps(dc, PHYSICALOFFSETY) / dpi_y;
    r.bottom = r.top + GetDeviceCaps(dc, VERTRES) / dpi_y;
    if (document.orientation == 0) {
        const double mat_short = std::min(document.mat_width, document.mat_height) / 1000.0;
        const double k = mat_short - GetDeviceCaps(dc, PHYSICALWIDTH) / dpi_x;
        r = {r.top, r.left + k, r.bottom, r.right + k};
    }
    return r;
}

struct PrintJobHolder::State {
    std::mutex lock;
    std::condition_variable ended;
    std::unique_ptr<CQB_VemoPrintRequest> request;
};

namespace {

std::mutex g_gate_lock;
PrintJobHolder::FinishGate g_finish_gate;

}  // namespace

void PrintJobHolder::SetFinishGate(FinishGate gate) {
    std::lock_guard<std::mutex> hold(g_gate_lock);
    g_finish_gate = std::move(gate);
}

void PrintJobFinishThread(std::shared_ptr<PrintJobHolder::State> state) {
    CQB_VemoPrintRequest* request = nullptr;
    {
        std::lock_guard<std::mutex> hold(state->lock);
        request = state->request.get();
    }
    PrintJobHolder::FinishGate gate;
    {
        std::lock_guard<std::mutex> hold(g_gate_lock);
        gate = g_finish_gate;
    }
    if (gate) {
        gate();
    }
    if (request != nullptr) {
        // Only this thread touches the request once the holder has it.
        EndPage(request->dialog.hDC);
        EndDoc(request->dialog.hDC);
        ReleasePrintRequest(*request);
    }
    std::lock_guard<std::mutex> hold(state->lock);
    state->request.reset();
    state->ended.notify_all();
}

PrintJobHolder::PrintJobHolder() : state_(std::make_shared<State>()) {}

PrintJobHolder::~PrintJobHolder() {
    Join();
}

bool PrintJobHolder::IsFinishing() const {
    std::lock_guard<std::mutex> hold(state_->lock);
    return state_->request != nullptr;
}

void PrintJobHolder::Start(std::unique_ptr<CQB_VemoPrintRequest> request) {
    Join();
    {
        std::lock_guard<std::mutex> hold(state_->lock);
        state_->request = std::move(request);
    }
    thread_ = std::thread(PrintJobFinishThread, state_);
}

bool PrintJobHolder::Join(std::chrono::milliseconds limit) {
    if (!thread_.joinable()) {
        return true;
    }
    bool ended = false;
    {
        std::unique_lock<std::mutex> hold(state_->lock);
        ended = state_->ended.wait_for(hold, limit, [&] { return state_->request == nullptr; });
    }
    if (ended) {
        thread_.join();
        return true;
    }
    // The thread keeps its own share of the state; the holder starts afresh.
    thread_.detach();
    state_ = std::make_shared<State>();
    const char* line = "Print: the printed document was still being finished; job abandoned\n";
    if (CQB_LogFile* log = GetStartupLog()) {
        LogMessage(log, "%s", line);
    }
    std::fputs(line, stderr);
    return false;
}

}  // namespace tarnix::ui
