// The workspace's cutter steps, through the two registries.
#include "cutting/catalogue/workspace_cutters.h"

#include <string>

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_registry.h"
#include "document/doc/document.h"

namespace tarnix::cutting {

bool load_workspace_presets(const CQB_FilePath& presets_folder) {
    CQB_VemoCutterRegistry* catalogue = FindCutterRegistry(kCutterCatalogId);
    if (catalogue == nullptr) {
        return false;
    }
    return catalogue->LoadCutterPresets(presets_folder);
}

CQB_VemoCutter* apply_current_cutter(CutterWorkspaceView& view) {
    CQB_VemoCutter* cutter = GetUserCurrentCutter();
    if (cutter != nullptr) {
        cutter->LoadPrefs(false);
    }
    if (CQB_VemoDocument* document = view.GetCurrentDocument()) {
        document->UpdateCutArea();
        if (cutter != nullptr) {
            document->cutter_value = cutter->GetMakerKind();
        }
    }
    CQB_WString name;
    if (cutter != nullptr) {
        cutter->GetName(name);
    }
    view.ShowCutterName(name);
    return cutter;
}

bool reload_cutter_prefs(std::int32_t maker_id, std::int32_t model_index) {
    if (maker_id >= kReloadMakerIdLimit) {
        return false;
    }
    const CQB_VemoCutterRegistry* user = FindCutterRegistry(kUserCutterRegistryId);
    CQB_VemoCutter* cutter = user != nullptr ? user->FindCutterById(maker_id, model_index) : nullptr;
    return cutter != nullptr && cutter->LoadPrefs(true);
}

bool save_user_cutter_presets(const CQB_FilePath& presets_folder) {
    const CQB_VemoCutterRegistry* user = FindCutterRegistry(kUserCutterRegistryId);
    if (user == nullptr) {
        return false;
    }
    const std::wstring folder = presets_folder.GetPath();
    for (CQB_VemoCutter* cutter : user->GetCutters()) {
        cutter->SavePresets(folder.c_str(), true);
    }
    return true;
}

}  // namespace tarnix::cutting
