// The cut side's progress sink: a stop request, the pause it lifts and the Reset it outlives.
#include "cutting/drivers/cut_progress.h"

#include <gtest/gtest.h>

namespace {

TEST(CutProgressSink, AStopRequestLiftsThePauseAndOutlivesReset) {
    CQB_VemoProgress sink;
    EXPECT_FALSE(sink.IsStopRequested());
    sink.pause.store(true);
    sink.RequestStop();
    EXPECT_FALSE(sink.IsPaused());
    EXPECT_TRUE(sink.IsStopRequested());
    EXPECT_FALSE(sink.IsCancelled()) << "a cut's cancel is its own request";
    sink.cancel.store(true);
    sink.Reset();
    EXPECT_TRUE(sink.IsStopRequested());
    EXPECT_FALSE(sink.IsCancelled()) << "Reset clears the cancel as before";
}

}  // namespace
