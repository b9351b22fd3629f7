// termios line settings and poll-bounded transfers on a line device node.
#include "platform/serial/serial_line.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace tarnix::platform {

namespace {

using Clock = std::chrono::steady_clock;

struct RateConstant {
    std::uint32_t rate;
    speed_t constant;
};

constexpr RateConstant kRates[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},
    {150, B150},       {200, B200},       {300, B300},       {600, B600},
    {1200, B1200},     {1800, B1800},     {2400, B2400},     {4800, B4800},
    {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
    {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
    {576000, B576000}, {921600, B921600}, {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

bool rate_constant(std::uint32_t rate, speed_t& constant) {
    for (const RateConstant& r : kRates) {
        if (r.rate == rate) {
            constant = r.constant;
            return true;
        }
    }
    return false;
}

tcflag_t size_flag(std::uint8_t bits) {
    switch (bits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
    }
}

void set_modem_line(int fd, int line, bool raise) {
    int bits = line;
    // A pseudo-terminal or a printer port has no modem lines: the failure is of no consequence.
    (void)::ioctl(fd, raise ? TIOCMBIS : TIOCMBIC, &bits);
}

// Milliseconds left until `deadline`, at least 0; -1 waits without limit.
int wait_left(bool limited, Clock::time_point deadline) {
    if (!limited) {
        return -1;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
        return 0;
    }
    return left > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(left);
}

// One poll's wait: the time left, cut to a slice so that a stop request is seen.
int slice_of(int left) {
    return left < 0 || left > SerialLine::kWaitSliceMs ? SerialLine::kWaitSliceMs : left;
}

int min_wait(int a, int b) {
    if (a < 0) {
        return b;
    }
    if (b < 0) {
        return a;
    }
    return a < b ? a : b;
}

}  // namespace

SerialLine::~SerialLine() {
    close();
}

bool SerialLine::open(const std::string& path, int& error) {
    close();
    error = 0;
    if (path.empty()) {
        error = ENOENT;
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
        ::close(fd);
        error = ENODEV;
        return false;
    }
    // Exclusive use; nodes without terminal calls (a FIFO, a printer port) cannot be locked.
    (void)::ioctl(fd, TIOCEXCL);
    fd_ = fd;
    return true;
}

void SerialLine::close() {
    if (fd_ >= 0) {
        (void)::ioctl(fd_, TIOCNXCL);
        ::close(fd_);
        fd_ = -1;
    }
}

bool SerialLine::apply(const SerialLineSettings& settings, int& error) {
    error = 0;
    if (fd_ < 0) {
        error = EBADF;
        return false;
    }
    struct termios tio {};
    if (::tcgetattr(fd_, &tio) != 0) {
        error = errno;
        return false;
    }
    const tcflag_t parity = tio.c_cflag & (PARENB | PARODD);
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    tio.c_cflag |= size_flag(settings.data_bits) | CREAD | CLOCAL;
    if (settings.keep_parity) {
        tio.c_cflag |= parity;
    }
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (settings.xon_xoff) {
        tio.c_iflag |= IXON | IXOFF;
        tio.c_cc[VSTART] = settings.xon;
        tio.c_cc[VSTOP] = settings.xoff;
    }
    if (settings.rts_cts) {
        tio.c_cflag |= CRTSCTS;
    }
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    speed_t constant = B38400;
    const bool standard = rate_constant(settings.baud, constant);
    ::cfsetispeed(&tio, constant);
    ::cfsetospeed(&tio, constant);
    if (::tcsetattr(fd_, TCSANOW, &tio) != 0) {
        error = errno;
        return false;
    }
    if (!standard && !set_custom_baud(fd_, settings.baud)) {
        error = errno != 0 ? errno : EINVAL;
        return false;
    }
    set_modem_line(fd_, TIOCM_DTR, settings.raise_dtr);
    set_modem_line(fd_, TIOCM_RTS, settings.raise_rts);
    return true;
}

bool SerialLine::stopped() const {
    if (stop_ == nullptr || !stop_->load(std::memory_order_acquire)) {
        return false;
    }
    errno = ECANCELED;
    return true;
}

bool SerialLine::write(const void* bytes, std::size_t count, std::size_t& done) {
    done = 0;
    if (fd_ < 0) {
        return false;
    }
    const std::uint64_t total = std::uint64_t{timeouts_.write_constant} +
                                std::uint64_t{timeouts_.write_multiplier} * count;
    const bool limited = total > 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(total);
    const auto* p = static_cast<const unsigned char*>(bytes);
    while (done < count) {
        const ssize_t n = ::write(fd_, p + done, count - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            return false;
        }
        struct pollfd pfd {fd_, POLLOUT, 0};
        const int wait = wait_left(limited, deadline);
        if (wait == 0) {
            return true;
        }
        if (stopped()) {
            return false;
        }
        const int r = ::poll(&pfd, 1, slice_of(wait));
        if (r < 0 && errno != EINTR) {
            return false;
        }
        if (r == 0) {
            continue;
        }
        if (r > 0 && (pfd.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            return false;
        }
    }
    return true;
}

bool SerialLine::read(void* buffer, std::size_t capacity, std::size_t& done) {
    done = 0;
    if (fd_ < 0) {
        return false;
    }
    const SerialTimeouts& t = timeouts_;
    const bool answer_at_once = t.read_interval == SerialTimeouts::kNoWait;
    const bool gap_ends = t.read_interval > 0 && !answer_at_once;
    const std::uint64_t total =
        std::uint64_t{t.read_constant} + std::uint64_t{t.read_multiplier} * capacity;
    const bool limited = total > 0 || (answer_at_once && total == 0);
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(total);
    // Where the gap after the last received byte runs out.
    Clock::time_point gap_deadline = deadline;
    auto* p = static_cast<unsigned char*>(buffer);
    // Set when poll said bytes wait: a read of 0 then means the far end hung up, whereas with
    // VMIN and VTIME at 0 it otherwise only means nothing has come yet.
    bool readable = false;
    while (done < capacity) {
        const ssize_t n = ::read(fd_, p + done, capacity - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            readable = false;
            if (answer_at_once) {
                break;
            }
            if (gap_ends) {
                gap_deadline = Clock::now() + std::chrono::milliseconds(t.read_interval);
            }
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // EIO is what a tty answers once its line is gone.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            return false;
        }
        if (n == 0 && readable) {
            return false;
        }
        int wait = wait_left(limited, deadline);
        if (done > 0 && gap_ends) {
            wait = min_wait(wait, wait_left(true, gap_deadline));
        }
        if (stopped()) {
            return false;
        }
        // Polled even when no time is left, so that a hang-up is told apart from silence.
        struct pollfd pfd {fd_, POLLIN, 0};
        const int r = ::poll(&pfd, 1, wait == 0 ? 0 : slice_of(wait));
        if (r < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (r == 0) {
            // Only a wait longer than its slice goes on; the time is measured again.
            if (wait < 0 || wait > kWaitSliceMs) {
                continue;
            }
            break;
        }
        if ((pfd.revents & POLLNVAL) != 0) {
            return false;
        }
        readable = (pfd.revents & POLLIN) != 0;
        if (!readable && (pfd.revents & (POLLHUP | POLLERR)) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace tarnix::platform
