// Tests of the FTDI chip source: the libftdi1 source on whatever this machine has, and the
// source the program reads.
#include <gtest/gtest.h>

#include <vector>

#include "platform/usb/ftdi_chips.h"

namespace {

namespace tp = tarnix::platform;

class NoChips : public tp::FtdiChipSource {
public:
    bool list_chips(std::uint16_t, std::uint16_t, std::vector<tp::FtdiChipInfo>&,
                    int& error) const override {
        error = -99;
        return false;
    }
    std::unique_ptr<tp::FtdiChip> open(std::uint16_t, std::uint16_t, int,
                                       int& error) const override {
        error = -99;
        return nullptr;
    }
};

TEST(FtdiChipsTest, TheProgramReadsTheSourceItWasGiven) {
    NoChips none;
    tp::set_ftdi_chip_source(&none);
    EXPECT_EQ(&tp::ftdi_chip_source(), &none);
    tp::set_ftdi_chip_source(nullptr);
    EXPECT_EQ(&tp::ftdi_chip_source(), &tp::libftdi_chips());
}

// Whatever this machine has (often nothing): the list is bounded, and a chip that is not there
// or a negative index is not opened.
TEST(FtdiChipsTest, TheSystemListAnswers) {
    std::vector<tp::FtdiChipInfo> chips;
    int error = 0;
    if (tp::libftdi_chips().list_chips(0x0403, 0x6001, chips, error)) {
        EXPECT_LE(chips.size(), tp::kMaxFtdiChips);
        for (const tp::FtdiChipInfo& chip : chips) {
            EXPECT_EQ(chip.vendor_id, 0x0403);
            EXPECT_EQ(chip.product_id, 0x6001);
        }
    } else {
        EXPECT_NE(error, 0);
    }
    error = 0;
    EXPECT_EQ(tp::libftdi_chips().open(0x0403, 0x6001, -1, error), nullptr);
    EXPECT_NE(error, 0);
    error = 0;
    EXPECT_EQ(tp::libftdi_chips().open(0xFFFF, 0xFFFE, 0, error), nullptr);
    EXPECT_NE(error, 0);
}

}  // namespace
