// The progress sink's own reset; everything else of the interface is the implementations'.
#include "cutting/drivers/cut_progress.h"

void CQB_VemoProgress::Reset() {
    cancel.store(false, std::memory_order_release);
    pause.store(false, std::memory_order_release);
    done.store(false, std::memory_order_release);
    SetPosition(0);
    SetStatusText(L"");
    resume.store(false, std::memory_order_release);
    done_request.store(false, std::memory_order_release);
    rewind_request.store(false, std::memory_order_release);
    plain_flag_a.store(false, std::memory_order_release);
    plain_flag_b.store(false, std::memory_order_release);
}
