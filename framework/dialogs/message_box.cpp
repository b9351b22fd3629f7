// Showing the framework's message box: formatting, owner disabling, caption hook, answer.
#include "framework/dialogs/message_box.h"

#include <cstring>
#include <string>

#include "core/text/wide_format.h"
#include "framework/dialogs/dialog.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

using namespace ::win;

namespace {

// The request being shown and the caption hook: the box is task-modal, so there is one.
CQB_MessageBox* g_showing = nullptr;
HHOOK g_caption_hook;

LRESULT caption_hook_proc(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_ACTIVATE && g_showing) {
        HWND box = handle_cast<HWND>(static_cast<std::intptr_t>(wparam));
        if (g_showing->custom_yes) {
            SetDlgItemTextW(box, IDYES, g_showing->yes_caption.c_str());
        }
        if (g_showing->custom_no) {
            SetDlgItemTextW(box, IDNO, g_showing->no_caption.c_str());
        }
        if (g_showing->custom_cancel) {
            SetDlgItemTextW(box, IDCANCEL, g_showing->cancel_caption.c_str());
        }
    }
    return CallNextHookEx(g_caption_hook, code, wparam, lparam);
}

}  // namespace

CQB_MessageBox::CQB_MessageBox(HWND owner_window, unsigned box_type, Handler handler, void* record)
    : owner(owner_window), type(box_type), result_record(record) {
    answered.ClearHandlers();
    if (handler) {
        answered.Subscribe(std::move(handler));
    }
}

CQB_MessageBox::~CQB_MessageBox() {
    answered.ClearHandlers();
}

bool CQB_MessageBox::ShowV(CQB_MessageBox* request, const wchar_t* caption, const wchar_t* format,
                           va_list args) {
    if (!request) {
        return true;
    }
    std::wstring text;
    tarnix::core::vformat_wide(text, format ? format : L"", args);
    CQB_MessageBox* previous = g_showing;
    g_showing = request;
    const std::vector<HWND> disabled = DisableThreadWindowsForRun(request->owner);
    bool hooked = request->custom_yes || request->custom_no || request->custom_cancel;
    HHOOK previous_hook = g_caption_hook;
    if (hooked) {
        g_caption_hook =
            SetWindowsHookExW(WH_CBT, caption_hook_proc, HINSTANCE(), GetCurrentThreadId());
    }
    int answer =
        MessageBoxW(request->owner, text.c_str(), caption ? caption : L"",
                    (request->type & ~MB_DEFMASK) | MB_TOPMOST | MB_SETFOREGROUND | MB_TASKMODAL |
                        (request->default_button & MB_DEFMASK));
    if (hooked && g_caption_hook) {
        UnhookWindowsHookEx(g_caption_hook);
    }
    g_caption_hook = previous_hook;
    EnableWindowsAfterRun(disabled, request->owner);
    g_showing = previous;
    if (request->completion) {
        request->completion(answer, request->completion_value);
    } else if (request->result_record) {
        std::int32_t value = answer;
        std::memcpy(request->result_record, &value, sizeof value);
        request->answered.Fire(request->result_record);
    } else {
        request->answered.Fire(reinterpret_cast<void*>(static_cast<std::intptr_t>(answer)));
    }
    delete request;
    return true;
}

bool CQB_MessageBox::Show(CQB_MessageBox* request, const wchar_t* caption, const wchar_t* format,
                          ...) {
    va_list args;
    va_start(args, format);
    bool ok = ShowV(request, caption, format, args);
    va_end(args);
    return ok;
}

namespace {

// ShowV with the caption and format taken from the string table.
bool show_resource_v(CQB_MessageBox* request, unsigned caption_id, unsigned format_id,
                     va_list args) {
    CQB_WString caption;
    caption.LoadResource(caption_id);
    CQB_WString format;
    format.LoadResource(format_id);
    return CQB_MessageBox::ShowV(request, caption.c_str(), format.c_str(), args);
}

}  // namespace

bool CQB_MessageBox::ShowRes(CQB_MessageBox* request, unsigned caption_id, unsigned format_id,
                             ...) {
    va_list args;
    va_start(args, format_id);
    bool ok = show_resource_v(request, caption_id, format_id, args);
    va_end(args);
    return ok;
}

namespace {

int ask_res_v(HWND owner, unsigned type, unsigned default_button, int unanswered,
              unsigned caption_id, unsigned format_id, va_list args) {
    std::int32_t answer = unanswered;
    auto* request = new CQB_MessageBox(owner, type, {}, &answer);
    request->default_button = default_button;
    show_resource_v(request, caption_id, format_id, args);
    return answer;
}

}  // namespace

int AskRes(HWND owner, unsigned type, int unanswered, unsigned caption_id, unsigned format_id,
           ...) {
    va_list args;
    va_start(args, format_id);
    const int answer = ask_res_v(owner, type, CQB_MessageBox::kSecondButtonDefault, unanswered,
                                 caption_id, format_id, args);
    va_end(args);
    return answer;
}

int AskResFirstDefault(HWND owner, unsigned type, int unanswered, unsigned caption_id,
                       unsigned format_id, ...) {
    va_list args;
    va_start(args, format_id);
    const int answer = ask_res_v(owner, type, CQB_MessageBox::kFirstButtonDefault, unanswered,
                                 caption_id, format_id, args);
    va_end(args);
    return answer;
}

bool ShowErrorBox(HWND owner, const wchar_t* caption, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    bool ok = CQB_MessageBox::ShowV(new CQB_MessageBox(owner, MB_ICONERROR), caption, format, args);
    va_end(args);
    return ok;
}

bool ShowErrorBoxRes(HWND owner, unsigned caption_id, unsigned format_id, ...) {
    va_list args;
    va_start(args, format_id);
    bool ok = show_resource_v(new CQB_MessageBox(owner, MB_ICONERROR), caption_id, format_id, args);
    va_end(args);
    return ok;
}
