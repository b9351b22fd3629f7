// The command list base and the tool data the builder base keeps.
#include "cutting/commands/command_base.h"

void CQB_VemoCommandBaseList::Clear() {
    commands.clear();
    last = nullptr;
}

void CQB_VemoCommandBuilderBase::SetToolData(CQB_VemoCutterSettingsToolData* tool) {
    current_tool = tool;
    if (first_tool == nullptr) {
        first_tool = tool;
    }
}
