// The publish runs' progress sink: what the base keeps, what Reset clears, when Finish runs,
// and flags a worker sets while the window reads them.
#include "formats/publish/publish_progress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

// Keeps what an implementation is told, as a progress dialog shows it.
class ShownPublishProgress : public CQB_VemoPublishProgress {
public:
    void SetText(std::wstring_view text) override { text_ = text; }
    void SetPosition(std::int64_t position) override { position_.store(position); }
    std::int64_t GetPosition() const override { return position_.load(); }
    void StepBy(std::int64_t count) override { position_.fetch_add(count); }
    void Finish(bool finished) override {
        ++finishes_;
        finished_with_ = finished;
    }

    std::wstring text_ = L"old";
    std::atomic<std::int64_t> position_{7};
    int finishes_ = 0;
    bool finished_with_ = false;
};

TEST(PublishProgress, ResetClearsTheFlagsTheBarAndTheLine) {
    ShownPublishProgress sink;
    sink.SetOption(3);
    sink.SetCancelEnabled(true);
    sink.SetCancelRequested(true);
    sink.Reset();
    EXPECT_EQ(sink.GetPosition(), 0);
    EXPECT_EQ(sink.text_, L"");
    EXPECT_EQ(sink.GetOption(), 0);
    EXPECT_FALSE(sink.IsFinished());
    EXPECT_FALSE(sink.IsCancelAllowed());
    EXPECT_FALSE(sink.IsCancelRequested());
    sink.Advance(4);
    sink.SetStatus(L"Uploading");
    EXPECT_EQ(sink.GetPosition(), 4) << "the other names reach the same operations";
    EXPECT_EQ(sink.text_, L"Uploading");
}

TEST(PublishProgress, FinishRunsOnceTheRunIsFinished) {
    ShownPublishProgress sink;
    sink.SetFinished(false);
    EXPECT_FALSE(sink.IsFinished());
    EXPECT_EQ(sink.finishes_, 0);
    sink.SetFinished(true);
    EXPECT_TRUE(sink.IsFinished());
    EXPECT_EQ(sink.finishes_, 1);
    EXPECT_TRUE(sink.finished_with_);
}

TEST(PublishProgress, AWorkerReportsWhileTheWindowReads) {
    ShownPublishProgress sink;
    std::thread worker([&sink] {
        for (int i = 0; i < 100000; ++i) {
            sink.SetPosition(i);
            sink.SetCancelRequested((i & 1) != 0);
        }
        sink.SetFinished(true);
    });
    std::int64_t last = 0;
    while (!sink.IsFinished()) {
        last = std::max(last, sink.GetPosition());
        (void)sink.IsCancelRequested();
    }
    worker.join();
    EXPECT_EQ(sink.GetPosition(), 99999);
    EXPECT_LE(last, 99999);
}

}  // namespace
