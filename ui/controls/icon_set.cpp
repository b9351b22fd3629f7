#include "ui/controls/icon_set.h"

#include "framework/controls/control_class.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"

CQB_VemoIconSet::~CQB_VemoIconSet() {
    for (auto& [id, icon] : icons_) {
        DestroyIconHandle(icon);
    }
}

bool CQB_VemoIconSet::Draw(CQB_DrawContext& context, int id, int x, int y) {
    auto [it, added] = icons_.try_emplace(id, CQB_IconRecord{});
    if (added) {
        it->second.icon = tarnix::framework::program_icon(id);
    }
    return it->second.icon != nullptr && context.DrawIcon(it->second, x, y, kSize, kSize);
}
