// The dialogs' shared reading of their host.
#include "ui/host/dialog_host.h"

#include "document/doc/document.h"

namespace tarnix::ui {

CQB_VemoPage* current_page(CQB_VemoEditWorkspace& host) {
    return CurrentPageOf(host.GetCurrentDocument());
}

}  // namespace tarnix::ui
