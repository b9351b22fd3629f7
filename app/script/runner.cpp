// The script runner: the run's steps, the waits that hold the next one and the dispatch to the
// verb tables.
#include "app/script/runner.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <locale>
#include <memory>
#include <sstream>
#include <vector>

#include "app/canvas_workspace.h"
#include "app/script/verb.h"
#include "app/section_script_steps.h"
#include "framework/app/application.h"
#include "framework/dialogs/progress_window.h"
#include "framework/dialogs/worker_thread.h"
#include "platform/win/clock.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/account/missing_designs_dialog.h"
#include "ui/account/publish_progress_dialog.h"
#include "ui/account/sign_in_dialog.h"
#include "ui/cutting/driver/progress_dialog.h"
#include "ui/cutting/settings/cut_settings_script.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::app::script {

namespace {

using namespace ::win;

// A scripted run: one step each time the program would wait for input.
struct Script {
    std::vector<std::string> steps;
    std::size_t next = 0;
    bool started = false;
    bool headless = false;
    // On a display, the clock time before which a wait step holds the next step; 0 for none.
    std::uint64_t resume_ms = 0;

    // After "step-times PATH": each later step's wall time, from its start to the start of the
    // next one (the program's work on it included), as "MS<TAB>STEP" lines.
    std::unique_ptr<std::ofstream> step_times;
    std::string timed_step;
    std::chrono::steady_clock::time_point timed_since;

    // The step that ran until now gets its line; `starting` is timed next.
    void time_step(const std::string* starting) {
        if (!step_times) {
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (!timed_step.empty()) {
            const double ms = std::chrono::duration<double, std::milli>(now - timed_since).count();
            char text[32];
            std::snprintf(text, sizeof text, "%.1f", ms);
            *step_times << text << '\t' << timed_step << '\n';
            step_times->flush();
        }
        timed_step = starting != nullptr ? *starting : std::string();
        timed_since = now;
    }
};
Script g_script;

// Headless runs let a script's wait pass at once.
tarnix::platform::SkippingClock g_script_clock;

template <class Window>
Window* active_as() {
    return dynamic_cast<Window*>(CQB_Dialog::FromHandle(GetActiveWindow()));
}

CQB_VemoWorkspaceUI* main_window_workspace() {
    return dynamic_cast<CQB_VemoWorkspaceUI*>(CQB_Dialog::FromHandle(GetMainWindow()));
}

// Whether work a step started still runs, so the next step waits.
bool work_still_running() {
    // A step that runs its work behind the progress window has not ended while it waits.
    if (IsWaitingBehindProgress()) {
        return true;
    }
    // A worker's progress window closes on its own once the job is done; the next step waits.
    if (active_as<CQB_PleaseWaitDialog>() != nullptr) {
        return true;
    }
    // Nor while a publishing or import run's progress window is up: its worker closes it.
    if (active_as<CQB_VemoPublishProgressDialogBase>() != nullptr) {
        return true;
    }
    // Nor while a cut job's progress window is up: it ends with the job's worker.
    if (active_as<CQB_VemoProgressDialog>() != nullptr) {
        return true;
    }
    // Nor while a sign-in waits for the account server's answer, nor while the dialog ends after
    // it: what the sign-in was for runs once the dialog is gone.
    if (auto* login = active_as<CQB_VemoPublishLoginDialog>();
        login != nullptr && (login->IsSigningIn() || login->HasSignedIn())) {
        return true;
    }
    // Nor while Sync Library waits for the store's list.
    if (auto* sync = active_as<CQB_VemoMissingDesignsDialog>();
        sync != nullptr && sync->IsWaitingForStore()) {
        return true;
    }
    // Nor does it run inside a mat command's wait, nor while a cut job runs with nothing but the
    // main window up: the job's progress or its closing box is about to show.
    if (auto* workspace = main_window_workspace();
        workspace != nullptr &&
        (workspace->IsMatJobRunning() ||
         (workspace->IsCutRunning() && GetActiveWindow() == GetMainWindow()))) {
        return true;
    }
    return false;
}

// A wait step's time, on a display, not yet passed.
bool waiting_for_time() {
    if (g_script.resume_ms != 0) {
        if (tarnix::platform::clock().now_ms() < g_script.resume_ms) {
            return true;
        }
        g_script.resume_ms = 0;
    }
    return false;
}

// The script ran out.
bool end_of_script() {
    g_script.time_step(nullptr);
    // A script that ran out answers a question still open with No (the save question: the
    // work is given up), then closes the program rather than waiting for ever.
    const HWND active = GetActiveWindow();
    if (active && active != GetMainWindow() && GetDlgItem(active, IDNO)) {
        PostMessageW(active, WM_COMMAND, IDNO, 0);
        return true;
    }
    // A running cut is stopped from its window first: the main window stays while it runs.
    if (auto* workspace = main_window_workspace();
        workspace != nullptr && workspace->IsCutRunning()) {
        if (active && active != GetMainWindow()) {
            PostMessageW(active, WM_COMMAND, IDCANCEL, 0);
            return true;
        }
        return false;
    }
    if (HWND main = GetMainWindow()) {
        // The cut settings window's jobs point into the documents the main window frees.
        tarnix::ui::close_cut_settings();
        PostMessageW(main, WM_CLOSE, 0, 0);
        return true;
    }
    return false;
}

// Scripts work on a new empty project unless they begin on the welcome page; true when that
// project was started, which takes this turn.
bool start_empty_project() {
    if (g_script.started) {
        return false;
    }
    g_script.started = true;
    auto* workspace =
        dynamic_cast<tarnix::app::CanvasWorkspace*>(CQB_Dialog::FromHandle(GetMainWindow()));
    if (workspace && workspace->GetWelcomePage() &&
        g_script.steps.front().rfind("welcome", 0) != 0) {
        workspace->StartEmptyProject();
        return true;
    }
    return false;
}

void run_step(const std::string& text) {
    std::istringstream line(text);
    line.imbue(std::locale::classic());
    std::string name;
    line >> name;
    const VerbTable* table = nullptr;
    const Verb* verb = find_verb(name, &table);
    if (verb == nullptr) {
        std::cerr << "tarnix: " << name << ": no such step (tarnix --script help lists them)\n";
        return;
    }
    const HWND main = GetMainWindow();
    CQB_VemoControlMatUI* canvas = main_canvas(main);
    if (table->needs() == Needs::kCanvas && canvas == nullptr) {
        std::cerr << "tarnix: " << name << ": the main window has no canvas\n";
        return;
    }
    Step step{name, line, main, canvas};
    verb->run(step);
}

void step_times(Step& step) {
    const std::string path = step.rest();
    g_script.step_times = std::make_unique<std::ofstream>(path, std::ios::trunc);
    g_script.timed_step.clear();
    if (!*g_script.step_times) {
        std::cerr << "tarnix: cannot write " << path << "\n";
        g_script.step_times.reset();
    }
}

void wait_step(Step& step) {
    // Time passes (a repeated click is then no double click); headless the clock skips ahead,
    // on a display the step holds the script while the program runs.
    long ms = 0;
    if (!(step.line >> ms) || ms < 0) {
        std::cerr << "tarnix: wait needs a time in milliseconds\n";
    } else if (!g_script.headless) {
        g_script.resume_ms = tarnix::platform::clock().now_ms() + static_cast<std::uint64_t>(ms);
    } else {
        g_script_clock.skip(static_cast<std::uint64_t>(ms));
    }
}

const VerbTable kRunnerVerbs{
    "Running a script",
    "",
    {{"wait", "wait MS", wait_step,
      "lets MS milliseconds pass before the next line (headless the clock jumps ahead; on the "
      "display the program runs on meanwhile), so a repeated click is no double click"},
     {"step-times", "step-times PATH", step_times,
      "writes, for every later step, its wall time in milliseconds from its start to the next "
      "step's (the program's work on it included) and the step, as \"MS<TAB>STEP\" lines"}}};

}  // namespace

bool read_script(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] != '#') {
            g_script.steps.push_back(line);
        }
    }
    return true;
}

void add_step(const std::string& step) {
    g_script.steps.push_back(step);
}

bool has_steps() {
    return !g_script.steps.empty();
}

void run_headless() {
    g_script.headless = true;
    tarnix::platform::set_clock(&g_script_clock);
}

void run_next(const std::vector<std::string>& steps) {
    g_script.steps.insert(g_script.steps.begin() + static_cast<std::ptrdiff_t>(g_script.next),
                          steps.begin(), steps.end());
}

void run_expanded(const std::vector<std::string>& steps, const std::string& error) {
    if (steps.empty()) {
        std::cerr << "tarnix: " << error << "\n";
    }
    run_next(steps);
}

bool run_script_step() {
    if (work_still_running() || waiting_for_time()) {
        return false;
    }
    if (g_script.next >= g_script.steps.size()) {
        return end_of_script();
    }
    if (start_empty_project()) {
        return true;
    }
    g_script.time_step(&g_script.steps[g_script.next]);
    run_step(g_script.steps[g_script.next++]);
    return true;
}

}  // namespace tarnix::app::script
