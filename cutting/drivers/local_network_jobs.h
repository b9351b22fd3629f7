// Cut jobs from the companion app: the framed commands of a connection, the cut session they
// carry, pairing, and the program-wide server that publishes the job service.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/text/wstring.h"

class CQB_LocalNetworkServer;
class CQB_VemoCutter;

namespace tarnix::platform {
class DnsSd;
}

namespace tarnix::cutting {

// Bounds on what a peer can make a connection hold; a frame beyond them closes the connection.
inline constexpr std::size_t kMaxCommandNameBytes = 35;
inline constexpr std::size_t kMaxLengthDigits = 9;
inline constexpr std::uint32_t kMaxCutJobPayloadBytes = 64u * 1024u * 1024u;
inline constexpr std::uint32_t kMaxAuthPayloadBytes = 1024;
// Failed pairings after which a connection is closed, and after which (counted over every
// connection) a new code is drawn.
inline constexpr int kMaxFailedPairings = 3;
// Failed pairings, over every connection since the last success, after which answers are
// refused for a while: the first wait, doubled for each further failure up to the cap.
inline constexpr int kPairingFailuresBeforeDelay = 10;
inline constexpr std::chrono::seconds kFirstPairingDelay{30};
inline constexpr std::chrono::seconds kMaxPairingDelay{15 * 60};
// An accepted connection that has not paired in this time is closed, as is one whose partly
// received frame has not grown in the second time: idle strangers must not hold the slots.
inline constexpr std::chrono::seconds kPairingDeadline{30};
inline constexpr std::chrono::seconds kStalledFrameDeadline{10};
inline constexpr std::uint16_t kAppServerPort = 55123;

inline constexpr const wchar_t* kAppServiceType = L"_vemomobile._tcp";
inline constexpr const wchar_t* kPrinterServiceType = L"_devurodezev._tcp";

// A pairing code from the system's random source, 1000 to 9999; 0 when none could be had.
std::int32_t DrawPairingCode();

// The number that enters the answer's digest beside the code. The app computes the same.
std::int32_t PairingSecondNumber(std::int32_t code);

}  // namespace tarnix::cutting

class CQB_VemoLocalNetworkCommand {
public:
    static constexpr std::int32_t kNone = 0;
    static constexpr std::int32_t kCutJob = 1;
    static constexpr std::int32_t kAuth = 2;

    explicit CQB_VemoLocalNetworkCommand(std::int32_t command_kind) : kind(command_kind) {}
    virtual ~CQB_VemoLocalNetworkCommand() = default;
    virtual bool Parse(const void* payload, std::size_t length) = 0;

    std::int32_t kind;
};

// An inert request: parsing finds the maker but changes nothing; the model named is switched
// only when the job is accepted.
class CQB_VemoLocalNetworkCommand_CutJob : public CQB_VemoLocalNetworkCommand {
public:
    struct Chunk {
        // The decoded bytes followed by one zero byte.
        std::unique_ptr<std::uint8_t[]> bytes;
        std::uint32_t length = 0;
    };

    CQB_VemoLocalNetworkCommand_CutJob() : CQB_VemoLocalNetworkCommand(kCutJob) {}
    // False when the payload is not XML or has no root element.
    bool Parse(const void* payload, std::size_t length) override;
    // Each chunk as a text up to its first zero byte, one character per byte.
    void ToPreparedTexts(CQB_WStringVector& out) const;

    // The maker of the makers' registry whose name equals `company`; not owned.
    CQB_VemoCutter* cutter = nullptr;
    CQB_WString company;
    CQB_WString model;
    bool has_model = false;
    std::vector<Chunk> chunks;
};

class CQB_VemoLocalNetworkCommand_Auth : public CQB_VemoLocalNetworkCommand {
public:
    CQB_VemoLocalNetworkCommand_Auth() : CQB_VemoLocalNetworkCommand(kAuth) {}
    // The first four bytes are the code (up to a zero byte), the rest the answer; false under
    // ten bytes.
    bool Parse(const void* payload, std::size_t length) override;
    // The expected answer for `code` (0 draws one from the system's random source): SHA-256 of
    // "%d%d%s" (code, second number, shared text as UTF-8) in upper-case hexadecimal.
    bool MakeAnswer(const CQB_WString& shared, std::int32_t code);
    // Whether the received answer is the one for the received code, compared in constant time.
    bool Verify(const CQB_WString& shared) const;

    std::string codeText;
    std::string answerText;
    std::int64_t acceptance = 0;
};

// The framed command stream of one connection: "cmd:", a name, ";", decimal length, ";", the
// payload. Frames follow one another in the stream whatever the chunks.
class CQB_VemoLocalNetworkReceiver {
public:
    // Takes the command of a complete frame of a known kind (null when its Parse failed); false
    // closes the connection (no further frame is read).
    using CommandCallback =
        std::function<bool(std::int32_t kind, std::unique_ptr<CQB_VemoLocalNetworkCommand>)>;
    // Asked once a frame's name is known; false refuses the frame and closes the connection.
    using KindCheck = std::function<bool(std::int32_t kind)>;

    CQB_VemoLocalNetworkReceiver();

    void Reset();
    // False when the stream broke a rule: the connection must be closed. Once false, stays
    // false until Reset.
    bool Feed(const void* bytes, std::size_t length);
    // A command of the kind with its Parse done; null for another kind or a failed Parse.
    static std::unique_ptr<CQB_VemoLocalNetworkCommand> CreateCommand(std::int32_t kind,
                                                                      const void* payload,
                                                                      std::size_t length);

    bool Failed() const { return state_ == State::kFailed; }
    // Part of a frame has come and the rest is awaited.
    bool InFrame() const { return state_ != State::kPrefix || token_length_ > 0; }
    std::size_t BufferCapacity() const { return buffer_.capacity(); }

    CommandCallback command_callback;
    KindCheck kind_check;

private:
    enum class State { kPrefix, kName, kLength, kPayload, kFailed };

    bool fail();
    bool end_name();
    bool end_length();
    bool end_payload();

    State state_ = State::kPrefix;
    std::int32_t kind_ = CQB_VemoLocalNetworkCommand::kNone;
    char token_[36] = {};
    std::size_t token_length_ = 0;
    std::uint32_t payload_length_ = 0;
    std::uint32_t missing_ = 0;
    std::vector<std::uint8_t> buffer_;
};

namespace tarnix::cutting {

// Shows the pairing code to the user (the tablet server window).
class PairingCodeDisplay {
public:
    virtual ~PairingCodeDisplay() = default;
    virtual void ShowPairingCode(std::int32_t code) = 0;
};

// Starts the cut of an accepted job (the cut window); only one cut runs at a time.
class ReceivedJobRunner {
public:
    virtual ~ReceivedJobRunner() = default;
    virtual bool IsCutRunning() const = 0;
    // The maker has the job's model current; false when the cut cannot start.
    virtual bool StartReceivedJob(CQB_VemoCutter* maker,
                                  std::unique_ptr<CQB_VemoLocalNetworkCommand_CutJob> job) = 0;
};

// The receive state of every connection of the app server, its pairing, and the hand-over of
// accepted jobs. Runs on the thread of the server's event loop.
class LocalNetworkJobs {
public:
    using Clock = std::chrono::steady_clock;

    LocalNetworkJobs(PairingCodeDisplay& display, ReceivedJobRunner& runner);
    ~LocalNetworkJobs();
    LocalNetworkJobs(const LocalNetworkJobs&) = delete;
    LocalNetworkJobs& operator=(const LocalNetworkJobs&) = delete;

    // Installs the callbacks on the server and draws the first code.
    void Attach(CQB_LocalNetworkServer& server);
    void Detach();
    // The password when "Require password to connect to this software" is on, else empty.
    void SetSharedText(const CQB_WString& shared) { shared_ = shared; }

    void OnAccepted(int connection);
    // False when the connection was closed.
    bool OnData(int connection, const void* bytes, std::size_t length);
    void OnClosed(int connection);
    // Closes the connections past their pairing or stalled-frame deadline. The server asks
    // before each socket event, so a new client finds the slots of idle ones free, and at the
    // next deadline, so idle ones go on time with no other traffic.
    void CloseExpired();
    // Milliseconds until the earliest deadline of an open connection (0 when one has passed);
    // negative when none has a deadline.
    std::int64_t MillisecondsToNextDeadline() const;

    // Stand-ins for the clock and the code source.
    void SetClock(std::function<Clock::time_point()> now) { now_ = std::move(now); }
    void SetCodeSource(std::function<std::int32_t()> draw) { draw_code_ = std::move(draw); }
    // Answers are refused until then after too many failures.
    bool RefusingAnswers() const { return now_() < refuse_until_; }

    std::int32_t ShownCode() const { return code_; }
    bool IsPaired(int connection) const;
    std::size_t ConnectionCount() const { return connections_.size(); }
    const CQB_VemoLocalNetworkReceiver* ReceiverOf(int connection) const;

private:
    struct Connection {
        CQB_VemoLocalNetworkReceiver receiver;
        bool paired = false;
        int failures = 0;
        Clock::time_point accepted;
        Clock::time_point last_data;
    };

    void new_code();
    bool on_command(int connection, std::int32_t kind, std::unique_ptr<CQB_VemoLocalNetworkCommand> command);
    bool on_auth(Connection& state, const CQB_VemoLocalNetworkCommand_Auth& auth);
    void on_cut_job(std::unique_ptr<CQB_VemoLocalNetworkCommand_CutJob> job);
    void close(int connection);

    PairingCodeDisplay& display_;
    ReceivedJobRunner& runner_;
    CQB_LocalNetworkServer* server_ = nullptr;
    CQB_WString shared_;
    std::int32_t code_ = 0;
    std::map<int, std::unique_ptr<Connection>> connections_;
    std::function<Clock::time_point()> now_ = [] { return Clock::now(); };
    std::function<std::int32_t()> draw_code_ = [] { return DrawPairingCode(); };
    // Failed answers over every connection since the last pairing.
    int failures_ = 0;
    Clock::time_point refuse_until_{};
};

// The program-wide objects of the local network, created on first use.
// The app server in `slot`: created with the service type "_vemomobile._tcp" when empty.
bool EnsureAppServer(std::unique_ptr<CQB_LocalNetworkServer>& slot,
                     const tarnix::platform::DnsSd* dns_sd = nullptr);
// The printer browser of the program-wide services, type "_devurodezev._tcp".
bool EnsurePrinterBrowser(const tarnix::platform::DnsSd* dns_sd = nullptr);
// Deletes the app server in `slot` and the program-wide browsers.
void ReleaseLocalNetworkServices(std::unique_ptr<CQB_LocalNetworkServer>& slot);

}  // namespace tarnix::cutting
