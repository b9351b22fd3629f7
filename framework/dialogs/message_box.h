// CQB_MessageBox: the request of the framework's message box, and the operations that show it.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <functional>

#include "core/system/event.h"
#include "core/text/wstring.h"
#include "platform/win/win_types.h"

class CQB_MessageBox {
public:
    using Completion = void (*)(int answer, std::uint64_t value);
    using Handler = std::function<void(void*)>;

    // The result record's first 32-bit field receives the answer.
    CQB_MessageBox(::win::HWND owner, unsigned type, Handler handler = {},
                   void* result_record = nullptr);
    ~CQB_MessageBox();
    CQB_MessageBox(const CQB_MessageBox&) = delete;
    CQB_MessageBox& operator=(const CQB_MessageBox&) = delete;

    // Each takes the request (made with new) and deletes it after delivering the answer.
    static bool ShowV(CQB_MessageBox* request, const wchar_t* caption, const wchar_t* format,
                      va_list args);
    static bool Show(CQB_MessageBox* request, const wchar_t* caption, const wchar_t* format, ...);
    static bool ShowRes(CQB_MessageBox* request, unsigned caption_id, unsigned format_id, ...);

    Completion completion = nullptr;
    std::uint64_t completion_value = 0;
    ::win::HWND owner;
    unsigned type = 0;
    // The button Enter presses (the box's default-button bits): the second unless a question
    // says otherwise.
    static constexpr unsigned kFirstButtonDefault = 0x000;
    static constexpr unsigned kSecondButtonDefault = 0x100;
    unsigned default_button = kSecondButtonDefault;
    bool custom_yes = false;
    bool custom_no = false;
    bool custom_cancel = false;
    CQB_WString yes_caption;
    CQB_WString no_caption;
    CQB_WString cancel_caption;
    void* result_record = nullptr;
    TQB_Event<void*> answered;
};

// Error boxes (the error icon, no listener, no result record).
bool ShowErrorBox(::win::HWND owner, const wchar_t* caption, const wchar_t* format, ...);
bool ShowErrorBoxRes(::win::HWND owner, unsigned caption_id, unsigned format_id, ...);
// A question by string ids, answered before it returns: the button chosen (IDYES, IDNO,
// IDCANCEL), or `unanswered` when the box gave no answer.
int AskRes(::win::HWND owner, unsigned type, int unanswered, unsigned caption_id,
           unsigned format_id, ...);
// As AskRes with the first button as the default, for a question where Enter keeps the work.
int AskResFirstDefault(::win::HWND owner, unsigned type, int unanswered, unsigned caption_id,
                       unsigned format_id, ...);
