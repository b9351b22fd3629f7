// Small icons loaded once from the program module by resource id and drawn at 16 x 16; an icon
// that fails to load is not drawn.
#pragma once

#include <map>

#include "core/draw/draw_context.h"
#include "core/draw/memory_canvas.h"

class CQB_VemoIconSet {
public:
    static constexpr int kSize = 16;

    CQB_VemoIconSet() = default;
    ~CQB_VemoIconSet();
    CQB_VemoIconSet(const CQB_VemoIconSet&) = delete;
    CQB_VemoIconSet& operator=(const CQB_VemoIconSet&) = delete;

    // Answers whether the icon was drawn.
    bool Draw(CQB_DrawContext& context, int id, int x, int y);

private:
    std::map<int, CQB_IconRecord> icons_;
};
