// The program ends while a modal dialog is still open: each run opens one window on a selected
// rectangle and lets the script run out, so the close reaches the program with the dialog up.
// The dialog ends as Cancel first: the run exits cleanly and leaves no autosave behind, so the
// next start has nothing to recover.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::read_text;

struct Case {
    const char* name;
    // What opens the window once a rectangle is drawn and selected.
    const char* steps;
};

constexpr Case kCases[] = {
    // Windows that put preview objects on the page or hold a step open.
    {"rhinestones", "command effects-rhinestones"},
    {"lattice", "command effects-lattice"},
    {"shadow layer", "command effects-shadow-layer-contour-cut"},
    {"3d extrude", "command effects-3d-extrude"},
    {"line fill", "command effects-line-fill"},
    {"drop shadow", "command effects-drop-shadow"},
    {"drop shadow, nothing selected", "command edit-deselect-all\ncommand effects-drop-shadow"},
    {"duplicate", "command object-duplicate"},
    {"rotated duplicate", "command object-duplicate-rotated"},
    {"path offset", "command path-offset-path"},
    {"pattern fill", "fill-stroke fill-type 2"},
    {"pattern fill, OK with nothing chosen", "fill-stroke fill-type 2\nbutton-active 1550"},
    // Windows that ended cleanly already.
    {"weeding", "command effects-weeding"},
    {"tiling", "command effects-tiling"},
    {"puzzle", "command effects-puzzle-generator"},
    {"perspective", "command effects-perspective"},
    {"wave", "command effects-wave"},
    {"canned", "command effects-canned"},
    {"title crawl", "command effects-title-crawl"},
    {"3d rotate", "command effects-3d-rotate"},
    {"arch", "command effects-arch"},
    {"barrel distortion", "command effects-barrel-distortion"},
    {"bulge", "command effects-bulge"},
    {"bridge warp", "command effects-bridge-warp"},
    {"cone wrapper", "command effects-wrapper"},
    {"cast shadow", "command effects-cast-shadow"},
    {"pierce", "command effects-pierce"},
    {"nest", "command effects-nest"},
    {"qr code", "command effects-qr-code"},
    {"barcode", "command effects-barcode"},
    {"symmetrical mirror", "command effects-symmetrical-mirror"},
    {"move", "command object-transform-move"},
    {"rotate", "command object-transform-rotate"},
    {"scale", "command object-transform-scale"},
    {"zido2zed", "command file-zido2zed"},
    {"new project", "command file-new-project"},
    {"page properties", "command page-page-properties"},
    {"simplify", "command path-simplify"},
    {"mat template",
     "side-bar-tab 3\ndocument-section-press 2275 1\ndocument-section-press 1897"},
};

// Runs at once: each run is a program of its own.
constexpr std::size_t kRunsAtOnce = 4;

struct Outcome {
    int status = -1;
    std::string output;
    // The caption of the window that was open as the script ran out.
    std::string open_window;
    // Autosave folders the run left for the next start to recover.
    std::size_t left_behind = 0;
};

Outcome run_case(const std::filesystem::path& dir, const Case& c) {
    std::filesystem::create_directories(dir);
    // The last step writes what is active when the script runs out: the window, not the main one.
    std::ofstream(dir / "run.script") << "draw-shape 21 1 1 3 3\nselect-all\n"
                                      << c.steps << "\ntexts-active " << (dir / "active.txt").string()
                                      << "\n";
    Outcome outcome;
    outcome.status = std::system(tarnix::test::scripted_run_command(dir).c_str());
    outcome.output = read_text(dir / "out.txt");
    const std::string active = read_text(dir / "active.txt");
    outcome.open_window = active.substr(0, active.find('\n'));
    const std::filesystem::path autosave = dir / ".cache/Holvane/_tarnix2/ru";
    if (std::filesystem::is_directory(autosave)) {
        for (const auto& entry : std::filesystem::directory_iterator(autosave)) {
            outcome.left_behind += entry.is_directory() ? 1 : 0;
        }
    }
    return outcome;
}

TEST(ExitWithDialogRun, TheProgramEndsCleanlyWithEachDialogStillOpen) {
    char pattern[] = "/tmp/tarnix_exit_dialog_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path root = pattern;
    constexpr std::size_t kCount = std::size(kCases);
    std::vector<Outcome> outcomes(kCount);
    for (std::size_t first = 0; first < kCount; first += kRunsAtOnce) {
        std::vector<std::future<Outcome>> runs;
        for (std::size_t i = first; i < std::min(kCount, first + kRunsAtOnce); ++i) {
            runs.push_back(std::async(std::launch::async, run_case,
                                      root / std::to_string(i), std::cref(kCases[i])));
        }
        for (std::size_t i = first; i < first + runs.size(); ++i) {
            outcomes[i] = runs[i - first].get();
        }
    }
    for (std::size_t i = 0; i < kCount; ++i) {
        SCOPED_TRACE(kCases[i].name);
        EXPECT_FALSE(outcomes[i].open_window.empty() ||
                     outcomes[i].open_window.rfind("Tarnix", 0) == 0)
            << "open at the end: " << outcomes[i].open_window;
        EXPECT_EQ(outcomes[i].status, 0) << outcomes[i].output;
        EXPECT_EQ(outcomes[i].output.find("Segmentation fault"), std::string::npos);
        EXPECT_EQ(outcomes[i].left_behind, 0u);
    }
    std::filesystem::remove_all(root);
}

}  // namespace
