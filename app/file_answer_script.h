// The scripted user of the next file chooser: the file it answers with and what it does inside
// the chooser first (select files, click the preview pane's boxes, save the pane's picture).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win/backend.h"

namespace tarnix::app {

// One step done inside the chooser before it answers.
struct FileAnswerStep {
    std::string verb;  // "show", "click" or "pane"
    std::string argument;
};

// "PATH [show FILE | click ID | pane OUT.png]...": the answer (PATH) and the steps in order.
// False with `error` set for a step without its argument.
bool parse_file_answer(const std::string& line, std::string* answer,
                       std::vector<FileAnswerStep>* steps, std::string* error);

// Runs the steps against a chooser's request: "show" selects the file (resolved by
// `resolve`), "click" presses and releases pane control ID, "pane" saves the pane's picture
// with `save_png` and prints "tarnix: pane size TEXT preview 0|1 outlines 0|1". Each step
// waits until the pane has shown its reads.
void run_file_answer_steps(const platform::FileDialogRequest& request,
                           const std::vector<FileAnswerStep>& steps,
                           const std::function<std::wstring(const std::string&)>& resolve,
                           const std::function<bool(::win::HWND, const std::string&)>& save_png);

}  // namespace tarnix::app
