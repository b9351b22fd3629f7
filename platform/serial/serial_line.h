// A serial or parallel line device node: exclusive open, termios line settings, modem lines and
// reads and writes bounded by time-outs.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tarnix::platform {

// How the line is framed and handshaken.
struct SerialLineSettings {
    std::uint32_t baud = 38400;
    std::uint8_t data_bits = 8;
    // XON/XOFF in both directions with these characters.
    bool xon_xoff = false;
    std::uint8_t xon = 0x11;
    std::uint8_t xoff = 0x13;
    // RTS/CTS hardware handshake.
    bool rts_cts = false;
    // Modem lines raised after the settings are written; lowered when false.
    bool raise_dtr = false;
    bool raise_rts = false;
    // Keep the parity the line already has instead of none.
    bool keep_parity = false;
};

// The five time-outs in milliseconds, with their usual meaning: a read waits at most
// read_constant + read_multiplier * bytes asked, and stops early once the gap after a received
// byte passes read_interval (kNoWait as the interval: answer at once with what is there). A
// write waits at most write_constant + write_multiplier * bytes. All zero: wait without limit.
struct SerialTimeouts {
    static constexpr std::uint32_t kNoWait = 0xFFFFFFFFu;
    std::uint32_t read_interval = 0;
    std::uint32_t read_multiplier = 0;
    std::uint32_t read_constant = 0;
    std::uint32_t write_multiplier = 0;
    std::uint32_t write_constant = 0;
};

// One open device node. Only character devices and FIFOs are opened, so a stored port path can
// never make the program write into an ordinary file.
class SerialLine {
public:
    SerialLine() = default;
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;
    ~SerialLine();

    // Opens an existing node for reading and writing, never as the controlling terminal, and
    // asks for exclusive use. False with `error` set to errno (ENODEV for a node of another kind).
    bool open(const std::string& path, int& error);
    bool is_open() const { return fd_ >= 0; }
    void close();
    int fd() const { return fd_; }

    // Raw mode, the data bits, no parity, one stop bit and the handshake; rates without a
    // B-constant go through termios2. False with `error` when the node has no line settings
    // (ENOTTY) or refuses them. Modem-line failures are ignored: not every line has them.
    bool apply(const SerialLineSettings& settings, int& error);
    void set_timeouts(const SerialTimeouts& timeouts) { timeouts_ = timeouts; }
    // Writes and reads wait at most kWaitSliceMs at a time and stop, false with errno ECANCELED,
    // once the flag is raised; null waits as the time-outs say. Not owned.
    void set_stop_flag(const std::atomic<bool>* flag) { stop_ = flag; }
    static constexpr int kWaitSliceMs = 200;
    const SerialTimeouts& timeouts() const { return timeouts_; }

    // False on an error or once the far end has hung up (a lost cutter is not a slow one);
    // `done` is what moved before it or before the time ran out.
    bool write(const void* bytes, std::size_t count, std::size_t& done);
    bool read(void* buffer, std::size_t capacity, std::size_t& done);

private:
    bool stopped() const;

    int fd_ = -1;
    SerialTimeouts timeouts_;
    const std::atomic<bool>* stop_ = nullptr;
};

// termios2 with a free rate (custom_baud.cpp keeps the kernel's termios header apart).
bool set_custom_baud(int fd, std::uint32_t baud);
// The rate termios2 reports for the output side; 0 when it cannot be read.
std::uint32_t read_custom_baud(int fd);

}  // namespace tarnix::platform
