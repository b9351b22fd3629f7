// FTDI USB serial chips driven directly (not through the kernel's tty): the chips of given ids
// with their descriptions, and one opened chip's line settings and transfers. libftdi1 supplies
// them; tests supply their own chips.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarnix::platform {

struct FtdiChipInfo {
    std::uint16_t vendor_id = 0;
    std::uint16_t product_id = 0;
    // The product string of the chip's EEPROM; empty when it cannot be read.
    std::string description;
    std::string serial;
};

// Flow-control modes of set_flow_control.
inline constexpr std::uint16_t kFtdiFlowNone = 0x000;
inline constexpr std::uint16_t kFtdiFlowRtsCts = 0x100;
inline constexpr std::uint16_t kFtdiFlowDtrDsr = 0x200;
inline constexpr std::uint16_t kFtdiFlowXonXoff = 0x400;

// One opened chip; closing it (destruction) lets the device go. Every call answers 0 on success
// and a negative code otherwise.
class FtdiChip {
public:
    virtual ~FtdiChip() = default;
    virtual int reset() = 0;
    virtual int set_baud_rate(std::uint32_t baud) = 0;
    // Word length 7 or 8; stop bits 0 (one) or 2 (two); parity 0 none, 1 odd, 2 even, 3 mark,
    // 4 space.
    virtual int set_data_characteristics(std::uint8_t bits, std::uint8_t stop_bits,
                                         std::uint8_t parity) = 0;
    // One of the modes above; the characters are used with XON/XOFF.
    virtual int set_flow_control(std::uint16_t mode, std::uint8_t xon, std::uint8_t xoff) = 0;
    virtual int set_timeouts(std::uint32_t read_ms, std::uint32_t write_ms) = 0;
    virtual int write(const void* bytes, std::size_t length, std::size_t& done) = 0;
    virtual int read(void* buffer, std::size_t capacity, std::size_t& done) = 0;
    // Bytes received and waiting, bytes still to send, pending events.
    virtual int status(std::uint32_t& received, std::uint32_t& to_send, std::uint32_t& events) = 0;
    virtual int queue_status(std::uint32_t& received) = 0;
    // Transfer sizes of the two directions.
    virtual int set_usb_parameters(std::uint32_t in_size, std::uint32_t out_size) = 0;
    virtual int set_chars(std::uint8_t event_char, bool event_on, std::uint8_t error_char,
                          bool error_on) = 0;
    virtual int set_latency(std::uint8_t milliseconds) = 0;
    virtual int set_bit_mode(std::uint8_t mask, std::uint8_t mode) = 0;
};

// At most this many chips are listed.
inline constexpr std::size_t kMaxFtdiChips = 64;

class FtdiChipSource {
public:
    virtual ~FtdiChipSource() = default;
    // The present chips of the ids, in the system's order; false when the list cannot be had.
    virtual bool list_chips(std::uint16_t vendor_id, std::uint16_t product_id,
                            std::vector<FtdiChipInfo>& chips, int& error) const = 0;
    // The chip at `index` of that list; null with `error` when it cannot be opened.
    virtual std::unique_ptr<FtdiChip> open(std::uint16_t vendor_id, std::uint16_t product_id,
                                           int index, int& error) const = 0;
};

// The system's chips through libftdi1.
const FtdiChipSource& libftdi_chips();
// The source the program reads; null returns to libftdi1. Not owned.
void set_ftdi_chip_source(const FtdiChipSource* source);
const FtdiChipSource& ftdi_chip_source();

}  // namespace tarnix::platform
