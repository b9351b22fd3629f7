// What the cut windows do alike with the cut preview in its scroll view between two bars.
#include "ui/cutting/preview/preview_scrolling.h"

#include "framework/controls/scroll_controls.h"
#include "framework/controls/view_controls.h"
#include "ui/cutting/preview/cut_preview.h"

namespace tarnix::ui {

void attach_preview_to_bars(CQB_ControlScrollView& view, CQB_VemoControlCutPreview& preview,
                            CQB_ControlScrollBar& horizontal, CQB_ControlScrollBar& vertical) {
    view.SetScrollBars(&horizontal, &vertical);
    preview.AttachToScrollView(&view);
    view.SetContent(&preview);
}

void follow_preview_bars(CQB_ControlScrollView& view, CQB_ControlScrollBar& horizontal,
                         CQB_ControlScrollBar& vertical) {
    const int x = horizontal.GetHwnd() ? horizontal.GetPos() : 0;
    const int y = vertical.GetHwnd() ? vertical.GetPos() : 0;
    view.SetScrollPos(x, y);
    view.ForwardToContent(x, y);
}

bool grow_with_preview(CQB_DialogAnchorList& anchors, const ::win::RECT& opened, unsigned width,
                       unsigned height, CQB_VemoControlCutPreview& preview) {
    if (anchors.Anchors().empty()) {
        return false;
    }
    anchors.LayoutGrown(opened, width, height);
    if (preview.GetHwnd()) {
        preview.Update(CQB_VemoControlCutPreview::kUpdateResize |
                       CQB_VemoControlCutPreview::kUpdateNoPaint);
    }
    return true;
}

}  // namespace tarnix::ui
