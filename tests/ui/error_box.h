// An error box the cut settings window showed: its caption and text string ids.
#pragma once

namespace tarnix::test {

struct ErrorBox {
    unsigned caption;
    unsigned text;
    bool operator==(const ErrorBox&) const = default;
};

}  // namespace tarnix::test
