// What of the main window's start-up needs no window: the start-up log's timing marks,
// the guarded recursive deletion, the move of presets an older version left behind, which
// window layout a saved setting names, and the remembered mat orientation.
#pragma once

#include <cstddef>
#include <cstdint>

class CQB_AppSettings;
class CQB_FilePath;
class CQB_LogFile;
class CQB_VemoAppFolders;
class CQB_VemoDocument;

namespace tarnix::ui {

// Marks of the start-up log. Without a log nothing is written and the clock is never read.
// Ticks come from the platform clock, which tests replace.
class StartupLogMarks {
public:
    explicit StartupLogMarks(CQB_LogFile* log = nullptr) : log_(log) {}
    CQB_LogFile* log() const { return log_; }
    void SetLog(CQB_LogFile* log) { log_ = log; }
    // The start tick becomes now.
    void Reset();
    // "<seconds since the start tick> sec"; a lap also makes now the start tick.
    void Lap() { mark(true); }
    void Plain() { mark(false); }

private:
    void mark(bool reset);

    CQB_LogFile* log_ = nullptr;
    std::uint64_t start_ = 0;
};

// Deletes `folder` with everything in it, but only when it lies inside one of the program's own
// roots (the user folder, the shared documents folder, the edition data folder or the temporary
// folder) and is not a root itself. A link is removed as a link; what it points to is never
// touched. False when the path was refused or something is left.
bool DeleteFolderRecursively(const CQB_FilePath& folder, const CQB_VemoAppFolders& roots);

// Moves the files of `old_folder` whose extension is "xml" in any case into `presets`; other
// entries stay. The old folder is removed only when it is empty afterwards. Answers how many
// files moved; -1 when there is no old folder.
int MoveOldPresets(const CQB_FilePath& old_folder, const CQB_FilePath& presets, CQB_LogFile* log);

// The window layouts a "current_workspace" value can name.
enum class WindowLayoutKind { kBasic, kAdvanced, kNamed };
struct WindowLayoutChoice {
    WindowLayoutKind kind = WindowLayoutKind::kAdvanced;
    std::size_t named_index = 0;
};
// 0 basic, 1 advanced, 100 + n the named layout n when the list holds it; anything else the
// advanced layout.
WindowLayoutChoice ChooseWindowLayout(std::int32_t current_workspace, std::size_t named_count);

// The remembered mat orientation onto `document`; a turn marks the active reg marks changed.
void ApplyRememberedOrientation(CQB_VemoDocument& document, const CQB_AppSettings& settings);
// The other way: a closed document's mat, material, orientation and known units become what
// new projects and the next start offer (the mat in hundredths of the unit).
void RememberMatOf(const CQB_VemoDocument& document, CQB_AppSettings& settings);

}  // namespace tarnix::ui
