// The SANE scanner against SANE's own "test" device, configured in a private folder so that no
// real scanner, daemon or network is asked.
#include "imaging/scan/scanner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "core/draw/image.h"
#include "tests/support/sane_test_device.h"

namespace {

using tarnix::test::kSaneSlowReads;
using tarnix::test::SaneTestConfig;

struct ScannedPages {
    std::vector<std::unique_ptr<CQB_Image>> images;
    std::vector<CQB_ScanImageInfo> infos;
};

void keep_scanned_page(CQB_ScannerTwain& scanner, ScannedPages& pages) {
    scanner.owner_data = &pages;
    scanner.image_callback = [](std::unique_ptr<CQB_Image> image, const CQB_ScanImageInfo& info,
                                void* owner) {
        auto* kept = static_cast<ScannedPages*>(owner);
        kept->images.push_back(std::move(image));
        kept->infos.push_back(info);
    };
}

// Opens the first device for a colour square of `side` inches at 75 dpi, its pages kept in
// `pages`.
bool open_square_scan(CQB_ScannerTwain& scanner, ScannedPages& pages, double side = 1) {
    keep_scanned_page(scanner, pages);
    CQB_ScanSettings settings;
    settings.width = side;
    settings.height = side;
    return scanner.Open() && scanner.ApplySettings(settings);
}

TEST(SaneScanner, ListsTheTestDevices) {
    SaneTestConfig config("test\n", kSaneSlowReads);
    CQB_ScannerTwain scanner;
    ASSERT_TRUE(scanner.Open()) << scanner.GetError();
    std::vector<std::string> names;
    for (const CQB_ScanDevice& device : scanner.GetDevices()) {
        names.push_back(device.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"test:0", "test:1"}));
    EXPECT_TRUE(scanner.SelectSource());
    EXPECT_EQ(scanner.GetSourceName(), "test:0");
    EXPECT_TRUE(scanner.SelectSource("test:1"));
    EXPECT_FALSE(scanner.SelectSource("test:9"));
    EXPECT_EQ(scanner.GetSourceName(), "test:1");
    EXPECT_FALSE(scanner.ProcessEvent());
}

TEST(SaneScanner, NoBackendsMeansNoScanner) {
    SaneTestConfig config("");
    CQB_ScannerTwain scanner;
    EXPECT_FALSE(scanner.Open());
    EXPECT_EQ(scanner.GetError(), "no scanner found");
    EXPECT_FALSE(scanner.OpenSource());
    EXPECT_FALSE(scanner.Acquire(true));
}

TEST(SaneScanner, ScansPagesOfTheAskedSize) {
    struct Case {
        bool colour;
        double dpi, width, height;
        std::uint32_t pixels_across, pixels_down;
        std::uint16_t bits;
    };
    const Case cases[] = {
        {true, 75, 1, 1, 75, 75, 24},
        {false, 150, 2, 1, 300, 150, 8},
        {true, 50, 0.5, 1.5, 25, 75, 24},
    };
    SaneTestConfig config("test\n", kSaneSlowReads);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        CQB_ScannerTwain scanner;
        ScannedPages pages;
        keep_scanned_page(scanner, pages);
        ASSERT_TRUE(scanner.Open());
        ASSERT_TRUE(scanner.SelectSource("test:0"));
        CQB_ScanSettings settings;
        settings.colour = c.colour;
        settings.resolution = c.dpi;
        settings.width = c.width;
        settings.height = c.height;
        ASSERT_TRUE(scanner.ApplySettings(settings)) << scanner.GetError();
        EXPECT_TRUE(scanner.Acquire(true)) << scanner.GetError();
        EXPECT_EQ(scanner.GetTransferCount(), 1);
        EXPECT_EQ(scanner.GetOutcome(), CQB_ScanOutcome::kTransferred);
        ASSERT_EQ(pages.images.size(), 1u);
        const CQB_Image& image = *pages.images[0];
        EXPECT_EQ(image.width, c.pixels_across);
        EXPECT_EQ(image.height, c.pixels_down);
        EXPECT_EQ(image.bits_per_pixel, c.bits);
        EXPECT_EQ(image.byte_size, c.pixels_across * c.pixels_down * c.bits / 8);
        EXPECT_DOUBLE_EQ(image.resolution_x, c.dpi);
        EXPECT_EQ(pages.infos[0].width, c.pixels_across);
        // A second page from the same open device.
        EXPECT_TRUE(scanner.Acquire(true)) << scanner.GetError();
        EXPECT_EQ(pages.images.size(), 2u);
    }
}

TEST(SaneScanner, PagesBeyondTheBoundsAreRefusedBeforeAnyRead) {
    // The test device stretched to a metre a side: at 1200 dpi its page could pass both bounds.
    struct Case {
        double width, height;
        bool refused;
    };
    const Case cases[] = {
        {28, 1, true},      // 33,600 pixels across
        {1, 28, true},      // 33,600 lines
        {15, 15, true},     // 18,000 x 18,000: 324 million pixels
        {0.25, 0.25, false},
    };
    SaneTestConfig config("test\n", std::string(kSaneSlowReads) + "geometry_max 1000.0\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width * 100 + c.height);
        CQB_ScannerTwain scanner;
        ScannedPages pages;
        keep_scanned_page(scanner, pages);
        CQB_ScanSettings settings;
        settings.resolution = 1200;
        settings.colour = false;
        settings.width = c.width;
        settings.height = c.height;
        ASSERT_TRUE(scanner.Open());
        ASSERT_TRUE(scanner.ApplySettings(settings));
        EXPECT_EQ(scanner.Acquire(true), !c.refused);
        if (c.refused) {
            EXPECT_EQ(scanner.GetOutcome(), CQB_ScanOutcome::kFailed);
            EXPECT_NE(scanner.GetError().find("too large"), std::string::npos)
                << scanner.GetError();
            EXPECT_EQ(scanner.GetReadCount(), 0);
            EXPECT_TRUE(pages.images.empty());
        } else {
            ASSERT_EQ(pages.images.size(), 1u);
            EXPECT_EQ(pages.images[0]->width, 300u);
        }
    }
}

// The owner's answer to a page's description decides what becomes of it.
class SaneAnsweringScanner : public CQB_ScannerTwain {
public:
    explicit SaneAnsweringScanner(int answer) : answer_(answer) {}
    ~SaneAnsweringScanner() override { Close(); }
    int OnImageInfo(const CQB_ScanImageInfo& info) override {
        ++asked;
        EXPECT_EQ(info.width, 75u);
        return answer_;
    }
    int asked = 0;

private:
    int answer_;
};

TEST(SaneScanner, ThePageInfoAnswerSkipsOrCancels) {
    struct Case {
        int answer;
        CQB_ScanOutcome outcome;
        std::size_t images;
    };
    const Case cases[] = {
        {0, CQB_ScanOutcome::kTransferred, 1},
        {1, CQB_ScanOutcome::kSkipped, 0},
        {2, CQB_ScanOutcome::kCancelled, 0},
    };
    SaneTestConfig config("test\n", kSaneSlowReads);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        SaneAnsweringScanner scanner(c.answer);
        ScannedPages pages;
        ASSERT_TRUE(open_square_scan(scanner, pages));
        EXPECT_EQ(scanner.Acquire(true), c.answer == 0);
        EXPECT_EQ(scanner.asked, 1);
        EXPECT_EQ(scanner.GetOutcome(), c.outcome);
        EXPECT_EQ(pages.images.size(), c.images);
        // No rows were read of a page that was not wanted.
        if (c.answer != 0) {
            EXPECT_EQ(scanner.GetReadCount(), 0);
        }
        // The device is ready for the next page either way.
        EXPECT_FALSE(scanner.DisableSource());
        EXPECT_TRUE(scanner.IsSourceOpen());
    }
}

// Once a few rows have arrived the worker tells the test thread and waits until it has
// cancelled, so the cancel always lands in the middle of the page.
class SaneSlowScanner : public CQB_ScannerTwain {
public:
    ~SaneSlowScanner() override { Close(); }
    void OnProgress(std::uint32_t lines) override {
        if (lines == 3) {
            rows_arrived.set_value();
            cancel_sent.get_future().wait();
        }
    }
    std::promise<void> rows_arrived;
    std::promise<void> cancel_sent;
};

TEST(SaneScanner, CancelStopsASlowScanWithinOneRead) {
    // Reads of at most 64 bytes from a device that waits before sending: a 675-byte row of the
    // 3 inch square takes eleven, the page 2,475. The page is larger than the pipe the device
    // writes into, so its reader still waits to write when the cancel comes.
    SaneTestConfig config("test\n", "read-limit true\nread-limit-size 64\nread-delay true\n"
                                      "read-delay-duration 10000\n");
    SaneSlowScanner scanner;
    ScannedPages pages;
    ASSERT_TRUE(open_square_scan(scanner, pages, 3));
    std::future<void> arrived = scanner.rows_arrived.get_future();
    ASSERT_TRUE(scanner.Acquire(false));
    arrived.wait();
    scanner.Cancel();
    scanner.cancel_sent.set_value();
    EXPECT_FALSE(scanner.WaitForTransfer());
    EXPECT_EQ(scanner.GetOutcome(), CQB_ScanOutcome::kCancelled);
    EXPECT_LE(scanner.GetReadsAfterCancel(), 1);
    // The three rows' reads, none of the rest of the page.
    EXPECT_GE(scanner.GetReadCount(), 33);
    EXPECT_LT(scanner.GetReadCount(), 2475);
    EXPECT_TRUE(pages.images.empty());
    scanner.CloseSource();
    EXPECT_FALSE(scanner.IsSourceOpen());
    EXPECT_TRUE(scanner.IsOpen());
}

TEST(SaneScanner, StartAndExitBalance) {
    SaneTestConfig config("test\n", kSaneSlowReads);
    const int inits = tarnix::imaging::sane_init_calls();
    const int exits = tarnix::imaging::sane_exit_calls();
    {
        CQB_ScannerTwain scanner;
        EXPECT_TRUE(scanner.Open());
        EXPECT_TRUE(scanner.Open());
        EXPECT_TRUE(scanner.OpenSource());
        scanner.Close();
        scanner.Close();
        EXPECT_FALSE(scanner.IsOpen());
        EXPECT_FALSE(scanner.IsSourceOpen());
    }
    EXPECT_EQ(tarnix::imaging::sane_init_calls(), inits + 1);
    EXPECT_EQ(tarnix::imaging::sane_exit_calls(), exits + 1);
    {
        // Two scanners share one start; the destructor alone closes.
        CQB_ScannerTwain first;
        CQB_ScannerTwain second;
        EXPECT_TRUE(first.Open());
        EXPECT_TRUE(second.Open());
        EXPECT_TRUE(second.OpenSource());
    }
    EXPECT_EQ(tarnix::imaging::sane_init_calls(), inits + 2);
    EXPECT_EQ(tarnix::imaging::sane_exit_calls(), exits + 2);
}

}  // namespace
