// Cancel on a cutter that stopped reading: the run over a real terminal line ends, as a cancel
// and not as a failure, although the line never takes another byte.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "cutting/drivers/device_hpgl.h"
#include "cutting/links/cutter_connection.h"
#include "tests/support/cut_rig.h"

namespace tarnix::test {
namespace {

// A zigzag of `turns` strokes across a 10 in band: far more commands than a terminal buffers.
std::unique_ptr<CQB_VemoObjectShape> cut_cancel_zigzag(int turns) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    auto sub = std::make_unique<CQB_VemoSubPath>();
    sub->MoveTo(1 * kInch, 1 * kInch);
    for (int i = 1; i <= turns; ++i) {
        const double x = (i % 2 == 0 ? 1.0 : 11.0) * kInch;
        sub->LineTo(x, (1.0 + 10.0 * i / turns) * kInch);
    }
    sub->closed = 0;
    sub->UpdateBounds();
    shape->path_list.AddSubPath(std::move(sub));
    shape->UpdateBoundsFromPaths();
    return shape;
}

TEST(CutCancel, ARunWhoseCutterStoppedReadingEndsOnCancel) {
    CutRig rig;
    // The line's own time-outs wait without limit, as a model's defaults do.
    rig.model->comm_settings.writeTotalTimeoutConstant = 0;
    rig.model->comm_settings.writeTotalTimeoutMultiplier = 0;
    CQB_VemoCutJob* job = rig.add_job(cut_cancel_zigzag(40000));
    std::unique_ptr<CQB_VemoDeviceHpgl> driver = rig.driver(CutPort::PseudoTerminal);
    ASSERT_TRUE(rig.pty != nullptr && rig.pty->ok);
    auto running = std::async(std::launch::async, [&] { return rig.run(*driver, job); });
    // Nobody reads the line: after a second the run still waits on it.
    ASSERT_EQ(running.wait_for(std::chrono::seconds(1)), std::future_status::timeout)
        << "the line took the whole job";
    rig.progress.cancel = true;
    if (running.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // Lets the stuck write fail so the test can end.
        rig.pty->close_master();
        running.wait();
        FAIL() << "Cancel did not end the run";
    }
    running.get();
    // A cancel, not a failure: the cut window then says the session was cancelled.
    EXPECT_EQ(driver->errorCode, 0);
    driver->CloseConnection();
    EXPECT_FALSE(driver->GetConnection()->IsOpen());
}

}  // namespace
}  // namespace tarnix::test
