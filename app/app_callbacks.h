// The three callbacks the entry point calls: OnAppInit prepares what needs no window, OnAppRun
// owns the visible life of the program, OnAppExit releases what outlives the main window.
#pragma once

#include <string>
#include <vector>

class CQB_MediaImporterRegistry;

namespace tarnix::app {

// What main() takes from its arguments for the run.
struct RunOptions {
    bool show_splash = true;
    // Scripted runs keep the main window at the size it is made with, whatever a run stored.
    bool keep_made_size = false;
    // The arguments after the program's name that were not the program's own options.
    std::vector<std::wstring> arguments;
    // The run's one media importer registry, which the workspace takes over.
    CQB_MediaImporterRegistry* media_importers = nullptr;
};
RunOptions& run_options();

// Each answers true (the run callback has no answer to give in the framework's table).
bool OnAppInit(const wchar_t* command_line);
void OnAppRun(const wchar_t* command_line);
void OnAppExit();

}  // namespace tarnix::app
