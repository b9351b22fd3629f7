// What the main window does with the fill stores when it opens and closes.
#include "document/fills/fill_stores.h"

#include "document/fills/gradient.h"
#include "document/fills/line_style.h"
#include "document/fills/pen_set.h"

namespace tarnix::document {

CQB_VemoGradientPresetSet* start_gradient_presets(const CQB_FilePath& user_folder) {
    if (CQB_VemoGradientPresetSet* set = CQB_VemoGradientPresetSet::GetDefault()) {
        return set;
    }
    CQB_VemoGradientPresetSet* set = CQB_VemoGradientPresetSet::CreateDefault();
    set->current = nullptr;
    set->gradients.clear();
    set->AddBuiltIns();
    set->LoadFromFolder(user_folder);
    return set;
}

CQB_VemoLineStyleSet* start_line_styles(const CQB_FilePath& user_folder) {
    CQB_VemoLineStyleSet* set = AddLineStyleSet();
    if (set == nullptr) {
        return GetFreeLineStyleSet();
    }
    LoadBuiltIns(*set);
    set->folder.Assign(user_folder);
    LoadCustomStrokes(*set);
    return set;
}

CQB_VemoPenSetList* start_pen_sets(const CQB_FilePath& program_folder,
                                   const CQB_FilePath& user_folder) {
    CQB_VemoPenSetList* list = GetFreePenSetList();
    if (list == nullptr) {
        list = CreatePenSetList();
        list->LoadFolder(program_folder);
    }
    list->folder.Assign(user_folder);
    list->LoadFolder(user_folder);
    use_pen_set_lists_for_closest_pen();
    return list;
}

void free_fill_stores() {
    ClearLineStyleSets();
    FreePenSetLists();
}

}  // namespace tarnix::document
