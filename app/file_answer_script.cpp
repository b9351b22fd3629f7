// The file chooser's scripted user: selections, clicks on the preview pane and its picture.
#include "app/file_answer_script.h"

#include <chrono>
#include <iostream>
#include <sstream>
#include <thread>

#include "core/text/wstring.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"
#include "ui/dialogs/import_file_dialog.h"

using namespace ::win;

namespace tarnix::app {

namespace {

bool is_step_verb(const std::string& word) {
    return word == "show" || word == "click" || word == "pane";
}

void drain_messages() {
    MSG msg;
    for (int i = 0; i < 10000 && PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The pane's reads run on workers: wait (by the wall clock, at most a minute) until the newest
// has been shown.
void settle(HWND pane) {
    for (int i = 0; pane && i < 60'000; ++i) {
        drain_messages();
        if (SendMessageW(pane, tarnix::ui::kPaneBusyMessage, 0, 0) == 0) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    drain_messages();
}

int box_state(HWND pane, int id) {
    HWND box = GetDlgItem(pane, id);
    return box && SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

}  // namespace

bool parse_file_answer(const std::string& line, std::string* answer,
                       std::vector<FileAnswerStep>* steps, std::string* error) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    // The answer may hold spaces: it runs up to the first step's verb.
    std::size_t at = 0;
    answer->clear();
    while (at < words.size() && !(at > 0 && is_step_verb(words[at]))) {
        *answer += (answer->empty() ? "" : " ") + words[at];
        ++at;
    }
    steps->clear();
    while (at < words.size()) {
        if (at + 1 >= words.size()) {
            *error = "file-answer: " + words[at] + " needs its argument";
            return false;
        }
        steps->push_back({words[at], words[at + 1]});
        at += 2;
        while (at < words.size() && !is_step_verb(words[at])) {
            steps->back().argument += " " + words[at];
            ++at;
        }
    }
    return true;
}

void run_file_answer_steps(const platform::FileDialogRequest& request,
                           const std::vector<FileAnswerStep>& steps,
                           const std::function<std::wstring(const std::string&)>& resolve,
                           const std::function<bool(HWND, const std::string&)>& save_png) {
    const HWND pane = request.pane;
    for (const FileAnswerStep& step : steps) {
        if (step.verb == "show") {
            if (request.selection_changed) {
                request.selection_changed(resolve(step.argument));
            }
        } else if (step.verb == "click") {
            HWND item = pane ? GetDlgItem(pane, std::atoi(step.argument.c_str())) : HWND();
            if (!item) {
                std::cerr << "tarnix: the chooser has no pane item " << step.argument << "\n";
                continue;
            }
            RECT r{};
            GetClientRect(item, &r);
            const LPARAM point = MAKELPARAM(r.right / 2, r.bottom / 2);
            SendMessageW(item, WM_LBUTTONDOWN, MK_LBUTTON, point);
            SendMessageW(item, WM_LBUTTONUP, 0, point);
        } else if (step.verb == "pane") {
            settle(pane);
            if (!pane) {
                std::cerr << "tarnix: the chooser has no pane\n";
                continue;
            }
            // The pane is drawn only while shown; it is shown without taking the focus.
            const bool hidden = !IsWindowVisible(pane);
            if (hidden) {
                ShowWindow(pane, SW_SHOWNA);
            }
            platform::paint_pending();
            if (!save_png(pane, step.argument)) {
                std::cerr << "tarnix: cannot write " << step.argument << "\n";
            }
            if (hidden) {
                ShowWindow(pane, SW_HIDE);
            }
            wchar_t text[256] = {};
            GetWindowTextW(GetDlgItem(pane, tarnix::ui::kPaneSizeText), text, 256);
            std::cout << "tarnix: pane size " << CQB_WString(text).ToUtf8StdString() << " preview "
                      << box_state(pane, tarnix::ui::kPanePreviewBox) << " outlines "
                      << box_state(pane, tarnix::ui::kPaneOutlinesBox) << "\n";
            continue;
        }
        settle(pane);
    }
}

}  // namespace tarnix::app
