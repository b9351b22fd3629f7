// The workspace's cutter steps: presets at its start and close, a new current cutter of the
// user's list, and the message that reloads a maker's preference file.
#pragma once

#include <cstdint>

class CQB_FilePath;
class CQB_VemoCutter;
class CQB_VemoDocument;
class CQB_WString;

namespace tarnix::cutting {

// Reload messages carry maker ids below this; the workspace leaves other values to other
// handlers.
inline constexpr std::int32_t kReloadMakerIdLimit = 10000;

// What the cutter steps show in the workspace; the workspace implements it.
class CutterWorkspaceView {
public:
    virtual ~CutterWorkspaceView() = default;
    // The document whose cut area and cutter value follow the current cutter; null for none.
    virtual CQB_VemoDocument* GetCurrentDocument() = 0;
    // The cutter menu's title: the current cutter's name, empty without one.
    virtual void ShowCutterName(const CQB_WString& name) = 0;
};

// The workspace's start: the presets of every model of every catalogue maker, from the folder.
// False when there is no catalogue.
bool load_workspace_presets(const CQB_FilePath& presets_folder);

// After the current cutter of the user's list changed: its preference file is read (once a
// run), the current document's cut area follows its margins and the document keeps its maker
// kind, and the cutter menu shows its name. Without a current cutter the cut area loses the
// margins, the menu is emptied and the document keeps its value. Answers the current cutter.
CQB_VemoCutter* apply_current_cutter(CutterWorkspaceView& view);

// The reload message: the first of the user's cutters with the maker id whose current model is
// `model_index` (any, when negative) reads its preference file again. False when the id is not
// below kReloadMakerIdLimit, no cutter matches, or the file cannot be read.
bool reload_cutter_prefs(std::int32_t maker_id, std::int32_t model_index);

// The main window's close: the presets of every model of each of the user's cutters, to the
// folder. False when there is no user list.
bool save_user_cutter_presets(const CQB_FilePath& presets_folder);

}  // namespace tarnix::cutting
