// Framed commands of the companion app, the cut sessions they carry, pairing, and the app server.
#include "cutting/drivers/local_network_jobs.h"

#include <libxml/tree.h>
#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

#include "core/net/local_network_server.h"
#include "core/security/digests.h"
#include "core/streams/base64.h"
#include "core/xml/xml_reader.h"
#include "core/xml/xml_root.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/links/local_network_services.h"

namespace cut = tarnix::cutting;
namespace xml = tarnix::core;

namespace tarnix::cutting {

std::int32_t DrawPairingCode() {
    // Rejection sampling keeps the 9,000 codes equally likely.
    constexpr std::uint32_t kSpan = 9000;
    constexpr std::uint32_t kLimit = UINT32_MAX - (UINT32_MAX % kSpan);
    for (int attempt = 0; attempt < 64; ++attempt) {
        std::uint32_t value = 0;
        const ssize_t n = ::getrandom(&value, sizeof value, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n != static_cast<ssize_t>(sizeof value)) {
            return 0;
        }
        if (value < kLimit) {
            return static_cast<std::int32_t>(1000 + value % kSpan);
        }
    }
    return 0;
}

std::int32_t PairingSecondNumber(std::int32_t code) {
    // The code's digits reversed, so that both numbers depend on every digit.
    std::int32_t reversed = 0;
    for (std::int32_t rest = code < 0 ? -code : code; rest > 0; rest /= 10) {
        reversed = reversed * 10 + rest % 10;
    }
    return reversed;
}

}  // namespace tarnix::cutting

// ---- cut session

namespace {

CQB_VemoCutter* find_maker(const CQB_WString& company) {
    const CQB_VemoCutterRegistry* makers = FindCutterRegistry(cut::kCutterCatalogId);
    if (makers == nullptr) {
        return nullptr;
    }
    CQB_WString name;
    for (CQB_VemoCutter* maker : makers->GetCutters()) {
        if (maker == nullptr) {
            continue;
        }
        maker->GetName(name);
        if (name.Equals(company.c_str(), true)) {
            return maker;
        }
    }
    return nullptr;
}

}  // namespace

bool CQB_VemoLocalNetworkCommand_CutJob::Parse(const void* payload, std::size_t length) {
    cutter = nullptr;
    chunks.clear();
    CQB_XmlReader reader;
    // The frame's bound already limits the size; the reader still refuses entity declarations.
    _xmlNode* root = xml::xml_load_root(reader, payload, length);
    if (root == nullptr) {
        return false;
    }
    std::string text;
    // One decoding buffer for every chunk.
    CQB_Base64Buffer decoded;
    for (_xmlNode* session = xml::xml_first_element(root); session != nullptr;
         session = xml::xml_next_element(session)) {
        if (!xml::xml_is_element(session, "vemo_cut_session")) {
            continue;
        }
        for (_xmlNode* element = xml::xml_first_element(session); element != nullptr;
             element = xml::xml_next_element(element)) {
            const char* name = xml::xml_element_name(element);
            if (std::strcmp(name, "cutter") == 0) {
                if (!xml::xml_attribute(element, "company", text)) {
                    continue;
                }
                company.SetUtf8(text.c_str());
                cutter = find_maker(company);
                has_model = xml::xml_attribute(element, "model", text);
                model.SetUtf8(has_model ? text.c_str() : "");
                // An unknown maker ends this session; its settings children carry nothing used.
                if (cutter == nullptr) {
                    break;
                }
            } else if (std::strcmp(name, "data") == 0) {
                const char* encoded = xml::xml_attribute_text(element, "c", text);
                if (encoded == nullptr) {
                    continue;
                }
                if (!decoded.Decode(encoded, std::strlen(encoded)) || decoded.Size() == 0 ||
                    decoded.Size() >= UINT32_MAX) {
                    continue;
                }
                Chunk chunk;
                chunk.length = static_cast<std::uint32_t>(decoded.Size());
                chunk.bytes = std::make_unique<std::uint8_t[]>(decoded.Size() + 1);
                std::memcpy(chunk.bytes.get(), decoded.Data(), decoded.Size());
                chunk.bytes[decoded.Size()] = 0;
                chunks.push_back(std::move(chunk));
            }
        }
    }
    return true;
}

void CQB_VemoLocalNetworkCommand_CutJob::ToPreparedTexts(CQB_WStringVector& out) const {
    for (const Chunk& chunk : chunks) {
        auto text = std::make_unique<CQB_WString>();
        std::wstring wide;
        for (std::uint32_t i = 0; i < chunk.length && chunk.bytes[i] != 0; ++i) {
            wide += static_cast<wchar_t>(chunk.bytes[i]);
        }
        text->Set(wide.c_str());
        out.push_back(std::move(text));
    }
}

// ---- pairing answer

bool CQB_VemoLocalNetworkCommand_Auth::Parse(const void* payload, std::size_t length) {
    acceptance = 0;
    codeText.clear();
    answerText.clear();
    if (payload == nullptr || length < 10) {
        return false;
    }
    const char* bytes = static_cast<const char*>(payload);
    codeText.assign(bytes, strnlen(bytes, 4));
    answerText.assign(bytes + 4, length - 4);
    return true;
}

bool CQB_VemoLocalNetworkCommand_Auth::MakeAnswer(const CQB_WString& shared, std::int32_t code) {
    if (code == 0) {
        code = cut::DrawPairingCode();
    }
    if (code <= 0) {
        return false;
    }
    std::string text = std::to_string(code) + std::to_string(cut::PairingSecondNumber(code)) +
                       shared.ToUtf8StdString();
    std::unique_ptr<char[]> digest = Sha256HexOfString(text.c_str());
    // The shared text must not linger in memory.
    std::fill(text.begin(), text.end(), '\0');
    if (digest == nullptr) {
        return false;
    }
    codeText = std::to_string(code);
    answerText.assign(digest.get());
    return answerText.size() == 64;
}

bool CQB_VemoLocalNetworkCommand_Auth::Verify(const CQB_WString& shared) const {
    if (codeText.size() != 4 ||
        !std::all_of(codeText.begin(), codeText.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    CQB_VemoLocalNetworkCommand_Auth expected;
    if (!expected.MakeAnswer(shared, std::stoi(codeText)) ||
        answerText.size() != expected.answerText.size()) {
        return false;
    }
    // Constant time: every byte is compared whatever the first difference.
    unsigned char difference = 0;
    for (std::size_t i = 0; i < answerText.size(); ++i) {
        difference |= static_cast<unsigned char>(answerText[i] ^ expected.answerText[i]);
    }
    return difference == 0;
}

// ---- framing

CQB_VemoLocalNetworkReceiver::CQB_VemoLocalNetworkReceiver() {
    Reset();
}

void CQB_VemoLocalNetworkReceiver::Reset() {
    state_ = State::kPrefix;
    kind_ = CQB_VemoLocalNetworkCommand::kNone;
    token_length_ = 0;
    payload_length_ = 0;
    missing_ = 0;
    std::vector<std::uint8_t>().swap(buffer_);
}

bool CQB_VemoLocalNetworkReceiver::fail() {
    state_ = State::kFailed;
    std::vector<std::uint8_t>().swap(buffer_);
    return false;
}

bool CQB_VemoLocalNetworkReceiver::end_name() {
    const std::string_view name(token_, token_length_);
    if (name == "cutjob") {
        kind_ = CQB_VemoLocalNetworkCommand::kCutJob;
    } else if (name == "auth") {
        kind_ = CQB_VemoLocalNetworkCommand::kAuth;
    } else {
        kind_ = CQB_VemoLocalNetworkCommand::kNone;
    }
    if (kind_check && !kind_check(kind_)) {
        return false;
    }
    token_length_ = 0;
    state_ = State::kLength;
    return true;
}

bool CQB_VemoLocalNetworkReceiver::end_length() {
    if (token_length_ == 0) {
        return false;
    }
    std::uint32_t length = 0;
    for (std::size_t i = 0; i < token_length_; ++i) {
        length = length * 10 + static_cast<std::uint32_t>(token_[i] - '0');
    }
    const std::uint32_t bound = kind_ == CQB_VemoLocalNetworkCommand::kAuth
                                    ? cut::kMaxAuthPayloadBytes
                                    : cut::kMaxCutJobPayloadBytes;
    if (length > bound) {
        return false;
    }
    payload_length_ = length;
    missing_ = length;
    token_length_ = 0;
    buffer_.clear();
    state_ = State::kPayload;
    return missing_ > 0 || end_payload();
}

bool CQB_VemoLocalNetworkReceiver::end_payload() {
    state_ = State::kPrefix;
    bool keep = true;
    if (kind_ != CQB_VemoLocalNetworkCommand::kNone && command_callback) {
        keep = command_callback(kind_, CreateCommand(kind_, buffer_.data(), buffer_.size()));
    }
    // A large payload's block is not kept for an idle connection.
    if (buffer_.capacity() > 64u * 1024u) {
        std::vector<std::uint8_t>().swap(buffer_);
    } else {
        buffer_.clear();
    }
    kind_ = CQB_VemoLocalNetworkCommand::kNone;
    return keep;
}

bool CQB_VemoLocalNetworkReceiver::Feed(const void* bytes, std::size_t length) {
    if (state_ == State::kFailed) {
        return false;
    }
    if (bytes == nullptr) {
        return length == 0;
    }
    const auto* at = static_cast<const std::uint8_t*>(bytes);
    const std::uint8_t* const end = at + length;
    static constexpr char kPrefix[] = "cmd:";
    while (at < end) {
        switch (state_) {
        case State::kPrefix:
            if (*at != static_cast<std::uint8_t>(kPrefix[token_length_])) {
                return fail();
            }
            ++at;
            if (++token_length_ == 4) {
                token_length_ = 0;
                state_ = State::kName;
            }
            break;
        case State::kName:
            if (*at == ';') {
                ++at;
                if (!end_name()) {
                    return fail();
                }
            } else if (token_length_ >= cut::kMaxCommandNameBytes || *at < 0x21 || *at > 0x7E) {
                return fail();
            } else {
                token_[token_length_++] = static_cast<char>(*at++);
            }
            break;
        case State::kLength:
            if (*at == ';') {
                ++at;
                if (!end_length()) {
                    return fail();
                }
            } else if (token_length_ >= cut::kMaxLengthDigits || *at < '0' || *at > '9') {
                return fail();
            } else {
                token_[token_length_++] = static_cast<char>(*at++);
            }
            break;
        case State::kPayload: {
            const auto take = static_cast<std::uint32_t>(
                std::min<std::size_t>(missing_, static_cast<std::size_t>(end - at)));
            // Unknown commands are skipped, not stored.
            if (kind_ != CQB_VemoLocalNetworkCommand::kNone) {
                const std::size_t needed = buffer_.size() + take;
                if (needed > buffer_.capacity()) {
                    // Geometric growth up to the length the frame announced.
                    std::size_t grown = std::max<std::size_t>(buffer_.capacity() * 2, 1024);
                    buffer_.reserve(std::min<std::size_t>(std::max(grown, needed), payload_length_));
                }
                buffer_.insert(buffer_.end(), at, at + take);
            }
            at += take;
            missing_ -= take;
            if (missing_ == 0 && !end_payload()) {
                return fail();
            }
            break;
        }
        case State::kFailed:
            return false;
        }
    }
    return true;
}

std::unique_ptr<CQB_VemoLocalNetworkCommand> CQB_VemoLocalNetworkReceiver::CreateCommand(
    std::int32_t kind, const void* payload, std::size_t length) {
    std::unique_ptr<CQB_VemoLocalNetworkCommand> command;
    if (kind == CQB_VemoLocalNetworkCommand::kCutJob) {
        command = std::make_unique<CQB_VemoLocalNetworkCommand_CutJob>();
    } else if (kind == CQB_VemoLocalNetworkCommand::kAuth) {
        command = std::make_unique<CQB_VemoLocalNetworkCommand_Auth>();
    } else {
        return nullptr;
    }
    if (!command->Parse(payload, length)) {
        return nullptr;
    }
    return command;
}

// ---- connections and pairing

namespace tarnix::cutting {

LocalNetworkJobs::LocalNetworkJobs(PairingCodeDisplay& display, ReceivedJobRunner& runner)
    : display_(display), runner_(runner) {}

LocalNetworkJobs::~LocalNetworkJobs() {
    Detach();
}

void LocalNetworkJobs::Attach(CQB_LocalNetworkServer& server) {
    Detach();
    server_ = &server;
    server.user_data = this;
    server.connection_accepted_callback = [](int connection, void* user) {
        static_cast<LocalNetworkJobs*>(user)->OnAccepted(connection);
    };
    server.connection_data_callback = [](int connection, const void* data, std::int32_t count,
                                         void* user) {
        if (count > 0) {
            static_cast<LocalNetworkJobs*>(user)->OnData(connection, data,
                                                         static_cast<std::size_t>(count));
        }
    };
    server.connection_closed_callback = [](int connection, void* user) {
        static_cast<LocalNetworkJobs*>(user)->OnClosed(connection);
    };
    server.sweep_callback = [](void* user) {
        auto* jobs = static_cast<LocalNetworkJobs*>(user);
        jobs->CloseExpired();
        return jobs->MillisecondsToNextDeadline();
    };
    new_code();
}

void LocalNetworkJobs::Detach() {
    if (server_ != nullptr && server_->user_data == this) {
        server_->connection_accepted_callback = nullptr;
        server_->connection_data_callback = nullptr;
        server_->connection_closed_callback = nullptr;
        server_->sweep_callback = nullptr;
        server_->user_data = nullptr;
    }
    server_ = nullptr;
    connections_.clear();
}

void LocalNetworkJobs::new_code() {
    code_ = draw_code_();
    display_.ShowPairingCode(code_);
}

void LocalNetworkJobs::OnAccepted(int connection) {
    auto state = std::make_unique<Connection>();
    Connection* raw = state.get();
    raw->accepted = now_();
    raw->last_data = raw->accepted;
    raw->receiver.kind_check = [raw](std::int32_t kind) {
        return kind != CQB_VemoLocalNetworkCommand::kCutJob || raw->paired;
    };
    raw->receiver.command_callback = [this, connection](
                                         std::int32_t kind,
                                         std::unique_ptr<CQB_VemoLocalNetworkCommand> command) {
        return on_command(connection, kind, std::move(command));
    };
    connections_[connection] = std::move(state);
}

bool LocalNetworkJobs::OnData(int connection, const void* bytes, std::size_t length) {
    auto it = connections_.find(connection);
    if (it == connections_.end()) {
        return false;
    }
    it->second->last_data = now_();
    if (!it->second->receiver.Feed(bytes, length)) {
        close(connection);
        return false;
    }
    return true;
}

void LocalNetworkJobs::OnClosed(int connection) {
    connections_.erase(connection);
}

void LocalNetworkJobs::CloseExpired() {
    const Clock::time_point now = now_();
    std::vector<int> expired;
    for (const auto& [connection, state] : connections_) {
        const bool unpaired = !state->paired && now - state->accepted >= kPairingDeadline;
        const bool stalled =
            state->receiver.InFrame() && now - state->last_data >= kStalledFrameDeadline;
        if (unpaired || stalled) {
            expired.push_back(connection);
        }
    }
    for (int connection : expired) {
        close(connection);
    }
}

std::int64_t LocalNetworkJobs::MillisecondsToNextDeadline() const {
    std::optional<Clock::time_point> next;
    for (const auto& [connection, state] : connections_) {
        if (!state->paired) {
            const Clock::time_point due = state->accepted + kPairingDeadline;
            next = next ? std::min(*next, due) : due;
        }
        if (state->receiver.InFrame()) {
            const Clock::time_point due = state->last_data + kStalledFrameDeadline;
            next = next ? std::min(*next, due) : due;
        }
    }
    if (!next) {
        return -1;
    }
    const Clock::time_point now = now_();
    if (*next <= now) {
        return 0;
    }
    return std::chrono::ceil<std::chrono::milliseconds>(*next - now).count();
}

void LocalNetworkJobs::close(int connection) {
    connections_.erase(connection);
    if (server_ != nullptr) {
        server_->CloseConnection(connection);
    }
}

bool LocalNetworkJobs::IsPaired(int connection) const {
    auto it = connections_.find(connection);
    return it != connections_.end() && it->second->paired;
}

const CQB_VemoLocalNetworkReceiver* LocalNetworkJobs::ReceiverOf(int connection) const {
    auto it = connections_.find(connection);
    return it != connections_.end() ? &it->second->receiver : nullptr;
}

bool LocalNetworkJobs::on_command(int connection, std::int32_t kind,
                                  std::unique_ptr<CQB_VemoLocalNetworkCommand> command) {
    auto it = connections_.find(connection);
    if (it == connections_.end()) {
        return false;
    }
    Connection& state = *it->second;
    if (command == nullptr) {
        // A cut job that is not XML gives nothing; an auth payload that cannot be read is a
        // failed pairing.
        return kind != CQB_VemoLocalNetworkCommand::kAuth ||
               on_auth(state, CQB_VemoLocalNetworkCommand_Auth());
    }
    if (command->kind == CQB_VemoLocalNetworkCommand::kAuth) {
        return on_auth(state, static_cast<const CQB_VemoLocalNetworkCommand_Auth&>(*command));
    }
    if (command->kind == CQB_VemoLocalNetworkCommand::kCutJob) {
        if (!state.paired) {
            return false;
        }
        std::unique_ptr<CQB_VemoLocalNetworkCommand_CutJob> job(
            static_cast<CQB_VemoLocalNetworkCommand_CutJob*>(command.release()));
        on_cut_job(std::move(job));
    }
    return true;
}

bool LocalNetworkJobs::on_auth(Connection& state, const CQB_VemoLocalNetworkCommand_Auth& auth) {
    const Clock::time_point now = now_();
    // While refusing, an answer is not even checked, so guessing gains nothing.
    if (now < refuse_until_) {
        return false;
    }
    const bool shown = code_ != 0 && auth.codeText == std::to_string(code_);
    if (shown && auth.Verify(shared_)) {
        state.paired = true;
        state.failures = 0;
        failures_ = 0;
        // A code pairs once.
        new_code();
        return true;
    }
    // Counted for the whole program: reconnecting does not start a stranger afresh.
    ++failures_;
    if (failures_ % kMaxFailedPairings == 0) {
        new_code();
    }
    if (failures_ >= kPairingFailuresBeforeDelay) {
        const int doublings = std::min(failures_ - kPairingFailuresBeforeDelay, 16);
        const auto delay = std::min<std::chrono::seconds>(kFirstPairingDelay * (1 << doublings),
                                                          kMaxPairingDelay);
        refuse_until_ = now + delay;
        return false;
    }
    return ++state.failures < kMaxFailedPairings;
}

void LocalNetworkJobs::on_cut_job(std::unique_ptr<CQB_VemoLocalNetworkCommand_CutJob> job) {
    // A job without a known maker, or one arriving while a cut runs, changes nothing.
    if (job->cutter == nullptr || runner_.IsCutRunning()) {
        return;
    }
    CQB_VemoCutter* maker = job->cutter;
    const std::int32_t before = maker->GetCurrentModel();
    if (job->has_model) {
        maker->remembered_model_index = before;
        if (maker->FindModelIndex(job->model.c_str()) >= 0) {
            maker->SetCurrentModelByName(job->model.c_str());
        }
    }
    // A cut that could not start leaves the maker as it was.
    if (!runner_.StartReceivedJob(maker, std::move(job))) {
        maker->SetCurrentModel(before);
    }
}

// ---- program-wide services

bool EnsureAppServer(std::unique_ptr<CQB_LocalNetworkServer>& slot,
                     const tarnix::platform::DnsSd* dns_sd) {
    if (slot != nullptr) {
        return true;
    }
    auto server = std::make_unique<CQB_LocalNetworkServerBonjour>(dns_sd);
    const bool ok = server->SetServiceType(CQB_WString(kAppServiceType));
    slot = std::move(server);
    return ok;
}

bool EnsurePrinterBrowser(const tarnix::platform::DnsSd* dns_sd) {
    std::unique_ptr<CQB_LocalNetworkServer>& slot = local_network_services().printer_browser;
    if (slot != nullptr) {
        return true;
    }
    auto browser = std::make_unique<CQB_LocalNetworkServerBonjour>(dns_sd);
    const bool ok = browser->SetServiceType(CQB_WString(kPrinterServiceType));
    slot = std::move(browser);
    return ok;
}

void ReleaseLocalNetworkServices(std::unique_ptr<CQB_LocalNetworkServer>& slot) {
    slot.reset();
    local_network_services().printer_browser.reset();
    local_network_services().cutter_browser.reset();
}

}  // namespace tarnix::cutting
