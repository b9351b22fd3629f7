// What the cut windows do alike with the cut preview in its scroll view between two bars.
#pragma once

#include "platform/win/win_defs.h"

class CQB_ControlScrollBar;
class CQB_ControlScrollView;
class CQB_DialogAnchorList;
class CQB_VemoControlCutPreview;

namespace tarnix::ui {

// Makes the bars the view's and the preview its content (before the preview is bound).
void attach_preview_to_bars(CQB_ControlScrollView& view, CQB_VemoControlCutPreview& preview,
                            CQB_ControlScrollBar& horizontal, CQB_ControlScrollBar& vertical);

// Moves the view and its content to the bars' positions (0 for a bar without a window).
void follow_preview_bars(CQB_ControlScrollView& view, CQB_ControlScrollBar& horizontal,
                         CQB_ControlScrollBar& vertical);

// After a resize: the anchored controls laid out for the growth over the opening size and the
// preview laid out again without painting. False, with nothing done, before anything was
// anchored.
bool grow_with_preview(CQB_DialogAnchorList& anchors, const ::win::RECT& opened, unsigned width,
                       unsigned height, CQB_VemoControlCutPreview& preview);

}  // namespace tarnix::ui
