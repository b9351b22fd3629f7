// FTDI chips through libftdi1: one context per listing and per opened chip.
#include "platform/usb/ftdi_chips.h"

#include <ftdi.h>
#include <libusb.h>

#include <algorithm>
#include <climits>

namespace tarnix::platform {

namespace {

constexpr int kTextLength = 128;

class LibftdiChip : public FtdiChip {
public:
    explicit LibftdiChip(ftdi_context* context) : context_(context) {}
    ~LibftdiChip() override {
        ftdi_usb_close(context_);
        ftdi_free(context_);
    }

    int reset() override { return ok(ftdi_usb_reset(context_)); }
    int set_baud_rate(std::uint32_t baud) override {
        if (baud == 0 || baud > static_cast<std::uint32_t>(INT_MAX)) {
            return -1;
        }
        return ok(ftdi_set_baudrate(context_, static_cast<int>(baud)));
    }
    int set_data_characteristics(std::uint8_t bits, std::uint8_t stop_bits,
                                 std::uint8_t parity) override {
        if ((bits != 7 && bits != 8) || (stop_bits != 0 && stop_bits != 2) || parity > 4) {
            return -1;
        }
        return ok(ftdi_set_line_property(context_, bits == 7 ? BITS_7 : BITS_8,
                                         stop_bits == 2 ? STOP_BIT_2 : STOP_BIT_1,
                                         static_cast<ftdi_parity_type>(parity)));
    }
    int set_flow_control(std::uint16_t mode, std::uint8_t xon, std::uint8_t xoff) override {
        switch (mode) {
            case kFtdiFlowXonXoff:
                return ok(ftdi_setflowctrl_xonxoff(context_, xon, xoff));
            case kFtdiFlowNone:
            case kFtdiFlowRtsCts:
            case kFtdiFlowDtrDsr:
                return ok(ftdi_setflowctrl(context_, mode));
            default:
                return -1;
        }
    }
    int set_timeouts(std::uint32_t read_ms, std::uint32_t write_ms) override {
        context_->usb_read_timeout = static_cast<int>(std::min<std::uint32_t>(read_ms, INT_MAX));
        context_->usb_write_timeout = static_cast<int>(std::min<std::uint32_t>(write_ms, INT_MAX));
        return 0;
    }
    int write(const void* bytes, std::size_t length, std::size_t& done) override {
        done = 0;
        while (done < length) {
            const int piece = static_cast<int>(std::min<std::size_t>(length - done, 1u << 20));
            const int moved =
                ftdi_write_data(context_, static_cast<const unsigned char*>(bytes) + done, piece);
            if (moved < 0) {
                return moved;
            }
            if (moved == 0) {
                break;
            }
            done += static_cast<std::size_t>(moved);
        }
        return 0;
    }
    int read(void* buffer, std::size_t capacity, std::size_t& done) override {
        done = 0;
        const int piece = static_cast<int>(std::min<std::size_t>(capacity, 1u << 20));
        const int moved = ftdi_read_data(context_, static_cast<unsigned char*>(buffer), piece);
        if (moved < 0) {
            return moved;
        }
        done = static_cast<std::size_t>(moved);
        return 0;
    }
    int status(std::uint32_t& received, std::uint32_t& to_send, std::uint32_t& events) override {
        unsigned short modem = 0;
        const int result = ftdi_poll_modem_status(context_, &modem);
        received = context_->readbuffer_remaining;
        to_send = 0;
        events = 0;
        return ok(result);
    }
    int queue_status(std::uint32_t& received) override {
        received = context_->readbuffer_remaining;
        return 0;
    }
    int set_usb_parameters(std::uint32_t in_size, std::uint32_t out_size) override {
        const int result = ftdi_read_data_set_chunksize(context_, in_size);
        if (result < 0) {
            return result;
        }
        return ok(ftdi_write_data_set_chunksize(context_, out_size));
    }
    int set_chars(std::uint8_t event_char, bool event_on, std::uint8_t error_char,
                  bool error_on) override {
        const int result = ftdi_set_event_char(context_, event_char, event_on ? 1 : 0);
        if (result < 0) {
            return result;
        }
        return ok(ftdi_set_error_char(context_, error_char, error_on ? 1 : 0));
    }
    int set_latency(std::uint8_t milliseconds) override {
        return ok(ftdi_set_latency_timer(context_, milliseconds));
    }
    int set_bit_mode(std::uint8_t mask, std::uint8_t mode) override {
        return ok(ftdi_set_bitmode(context_, mask, mode));
    }

private:
    static int ok(int result) { return result < 0 ? result : 0; }

    ftdi_context* context_;
};

class LibftdiChips : public FtdiChipSource {
public:
    bool list_chips(std::uint16_t vendor_id, std::uint16_t product_id,
                    std::vector<FtdiChipInfo>& chips, int& error) const override {
        ftdi_context* context = ftdi_new();
        if (context == nullptr) {
            error = -1;
            return false;
        }
        ftdi_device_list* list = nullptr;
        const int count = ftdi_usb_find_all(context, &list, vendor_id, product_id);
        if (count < 0) {
            error = count;
            ftdi_free(context);
            return false;
        }
        for (ftdi_device_list* at = list; at != nullptr && chips.size() < kMaxFtdiChips;
             at = at->next) {
            FtdiChipInfo info;
            libusb_device_descriptor descriptor;
            if (libusb_get_device_descriptor(at->dev, &descriptor) == 0) {
                info.vendor_id = descriptor.idVendor;
                info.product_id = descriptor.idProduct;
            }
            char description[kTextLength] = {};
            char serial[kTextLength] = {};
            // Reading the strings opens the device; without access rights they stay empty.
            if (ftdi_usb_get_strings(context, at->dev, nullptr, 0, description, kTextLength, serial,
                                     kTextLength) == 0) {
                description[kTextLength - 1] = '\0';
                serial[kTextLength - 1] = '\0';
                info.description = description;
                info.serial = serial;
            }
            chips.push_back(std::move(info));
        }
        ftdi_list_free(&list);
        ftdi_free(context);
        error = 0;
        return true;
    }

    std::unique_ptr<FtdiChip> open(std::uint16_t vendor_id, std::uint16_t product_id, int index,
                                   int& error) const override {
        if (index < 0) {
            error = -1;
            return nullptr;
        }
        ftdi_context* context = ftdi_new();
        if (context == nullptr) {
            error = -1;
            return nullptr;
        }
        error = ftdi_usb_open_desc_index(context, vendor_id, product_id, nullptr, nullptr,
                                         static_cast<unsigned>(index));
        if (error < 0) {
            ftdi_free(context);
            return nullptr;
        }
        error = 0;
        return std::make_unique<LibftdiChip>(context);
    }
};

const FtdiChipSource* g_source = nullptr;

}  // namespace

const FtdiChipSource& libftdi_chips() {
    static const LibftdiChips chips;
    return chips;
}

void set_ftdi_chip_source(const FtdiChipSource* source) {
    g_source = source;
}

const FtdiChipSource& ftdi_chip_source() {
    return g_source != nullptr ? *g_source : libftdi_chips();
}

}  // namespace tarnix::platform
