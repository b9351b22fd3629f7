// Reading a PostScript file line by line into numbers, names, strings, procedures, marks and
// comments, within the run's bounds.
#include "formats/postscript/scanner.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

#include "formats/postscript/comments.h"
#include "formats/postscript/interpreter.h"

namespace {

using tarnix::postscript::LimitKind;
using tarnix::postscript::make;

constexpr std::size_t kLineStart = 1024;
constexpr std::size_t kLineKeep = 64 * 1024;

// Character classes by byte, since every byte of a file passes through them.
constexpr std::uint8_t kScannerSpace = 1;
constexpr std::uint8_t kScannerDelimiter = 2;
constexpr auto kScannerClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (const unsigned char c : std::string_view(" \t\n\v\f\r\0", 7)) {
        classes[c] = kScannerSpace;
    }
    for (const unsigned char c : std::string_view("()<>[]{}/%")) {
        classes[c] = kScannerDelimiter;
    }
    return classes;
}();

std::uint8_t ps_scanner_class(int c) {
    return c >= 0 && c < 256 ? kScannerClasses[static_cast<std::size_t>(c)] : 0;
}

bool ps_scanner_is_space(int c) {
    return ps_scanner_class(c) == kScannerSpace;
}

bool ps_scanner_is_digit(char c) {
    return c >= '0' && c <= '9';
}

int ps_scanner_digit_value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A' + 10;
    }
    return 99;
}

std::int32_t ps_scanner_saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Digits of a radix read whole; saturated at the 32-bit maximum. False for any other text.
bool ps_scanner_read_digits(std::string_view digits, int radix, std::int64_t& value) {
    if (digits.empty()) {
        return false;
    }
    constexpr std::int64_t kCap = std::int64_t{1} << 40;
    value = 0;
    for (char c : digits) {
        const int d = ps_scanner_digit_value(c);
        if (d >= radix) {
            return false;
        }
        value = std::min(value * radix + d, kCap);
    }
    return true;
}

// An optional sign and decimal digits; or a decimal radix from 2 to 36, "#" and digits of it.
bool ps_scanner_parse_integer(std::string_view text, std::int32_t& out) {
    const std::size_t hash = text.find('#');
    std::int64_t value = 0;
    if (hash != std::string_view::npos) {
        std::int64_t radix = 0;
        const std::string_view head = text.substr(0, hash);
        if (head.size() > 2 || !ps_scanner_read_digits(head, 10, radix) || radix < 2 ||
            radix > 36 ||
            !ps_scanner_read_digits(text.substr(hash + 1), static_cast<int>(radix), value)) {
            return false;
        }
        out = ps_scanner_saturate(value);
        return true;
    }
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (!ps_scanner_read_digits(text, 10, value)) {
        return false;
    }
    out = ps_scanner_saturate(negative ? -value : value);
    return true;
}

// Digits with at most one point and no more than 15 digits in all: the digits as a whole
// number and the power of ten are both exact in a double, so one division rounds correctly,
// as the full conversion would.
bool ps_scanner_short_decimal(std::string_view digits, double& out) {
    constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::int64_t whole = 0;
    int count = 0;
    int after_point = -1;
    for (const char c : digits) {
        if (c == '.') {
            after_point = 0;
            continue;
        }
        if (++count > 15) {
            return false;
        }
        whole = whole * 10 + (c - '0');
        if (after_point >= 0) {
            ++after_point;
        }
    }
    out = static_cast<double>(whole) / kPowersOfTen[std::max(after_point, 0)];
    return true;
}

// PostScript's real form only, read in the C locale: a sign, digits with at most one point and
// at least one digit, then e or E, a sign and digits.
bool ps_scanner_parse_real(std::string_view text, double& out) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    const std::size_t number_start = i;
    std::size_t digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (ps_scanner_is_digit(text[i])) {
            ++digits;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) {
        return false;
    }
    bool negative_exponent = false;
    const bool exponent = i < text.size() && (text[i] == 'e' || text[i] == 'E');
    if (exponent) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negative_exponent = text[i] == '-';
            ++i;
        }
        const std::size_t exponent_start = i;
        while (i < text.size() && ps_scanner_is_digit(text[i])) {
            ++i;
        }
        if (i == exponent_start) {
            return false;
        }
    }
    if (i != text.size()) {
        return false;
    }
    double value = 0;
    if (!exponent && ps_scanner_short_decimal(text.substr(number_start), value)) {
        out = text[0] == '-' ? -value : value;
        return true;
    }
    const auto [ptr, ec] =
        std::from_chars(text.data() + number_start, text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Too small is zero; too large is no number.
        if (!negative_exponent) {
            return false;
        }
        value = 0;
    } else if (ec != std::errc{} || ptr != text.data() + text.size()) {
        return false;
    }
    out = text[0] == '-' ? -value : value;
    return true;
}

}  // namespace

// A growing text within a byte bound, its storage counted in the run's memory.
class CQB_PostscriptVM_Scanner::Accumulator {
public:
    Accumulator(CQB_PostscriptVM_Interpreter* context, std::size_t bound, LimitKind kind)
        : context_(context), bound_(bound), kind_(kind) {}
    // Goes on in storage already counted, emptied first.
    Accumulator(CQB_PostscriptVM_Interpreter* context, std::size_t bound, LimitKind kind,
                std::string&& storage, std::size_t charged)
        : text(std::move(storage)), context_(context), bound_(bound), kind_(kind),
          charged_(charged) {
        text.clear();
    }
    ~Accumulator() { context_->Refund(charged_); }
    Accumulator(const Accumulator&) = delete;
    Accumulator& operator=(const Accumulator&) = delete;

    bool push(char c) {
        if (text.size() == text.capacity() && !grow(1)) {
            return false;
        }
        text.push_back(c);
        return true;
    }
    bool append(std::string_view more) {
        if (more.size() > text.capacity() - text.size() && !grow(more.size())) {
            return false;
        }
        text.append(more);
        return true;
    }
    // Hands the counted memory to the caller, who refunds it.
    std::size_t take_charge() { return std::exchange(charged_, 0); }

    std::string text;

private:
    bool grow(std::size_t more) {
        if (more > bound_ - std::min(bound_, text.size())) {
            return context_->HitLimit(kind_);
        }
        std::size_t capacity = std::max({text.size() + more, text.capacity() * 2, std::size_t{64}});
        capacity = std::min(capacity, bound_);
        if (capacity > charged_) {
            if (!context_->Charge(capacity - charged_)) {
                return false;
            }
            charged_ = capacity;
        }
        text.reserve(capacity);
        return true;
    }

    CQB_PostscriptVM_Interpreter* context_;
    std::size_t bound_;
    LimitKind kind_;
    std::size_t charged_ = 0;
};

CQB_PostscriptVM_Scanner::CQB_PostscriptVM_Scanner(CQB_PostscriptVM_Interpreter* context,
                                                   std::FILE* file)
    : file_(file), context_(context) {
    line_.reserve(kLineStart);
}

CQB_PostscriptVM_Scanner::~CQB_PostscriptVM_Scanner() {
    context_->Refund(line_charged_);
    if (!context_->TearingDown()) {
        CQB_PostscriptVM_Object::Release(pushed_back_);
    }
}

void CQB_PostscriptVM_Scanner::PushBack(CQB_PostscriptVM_Object* object) {
    CQB_PostscriptVM_Object::Release(pushed_back_);
    pushed_back_ = object;
}

bool CQB_PostscriptVM_Scanner::stopped() const {
    return context_->Status == CQB_PostscriptVM_Status::Limit;
}

bool CQB_PostscriptVM_Scanner::ReadLine() {
    line_.clear();
    pos_ = 0;
    if (stopped()) {
        return false;
    }
    if (file_ == nullptr || EndOfFile != 0) {
        EndOfFile = 1;
        return false;
    }
    int c = getc_unlocked(file_);
    // Blank lines still count, so that line numbers are those of the file.
    int previous = 0;
    while (c == '\r' || c == '\n') {
        if (!(c == '\n' && previous == '\r') && LineCount < INT32_MAX) {
            ++LineCount;
        }
        previous = c;
        c = getc_unlocked(file_);
    }
    if (c == EOF) {
        EndOfFile = 1;
        return false;
    }
    // Short lines go on in the last line's storage; a long line's is not kept for the next.
    if (line_.capacity() > kLineKeep) {
        context_->Refund(std::exchange(line_charged_, 0));
        std::string().swap(line_);
    }
    Accumulator line(context_, context_->Limits.line_bytes, LimitKind::LineBytes,
                     std::move(line_), std::exchange(line_charged_, 0));
    // Gathered in blocks, so that a long line costs few growth checks.
    char block[4096];
    std::size_t filled = 0;
    while (c != EOF && c != '\r' && c != '\n') {
        block[filled++] = static_cast<char>(c);
        if (filled == sizeof block) {
            if (!line.append({block, filled})) {
                return false;
            }
            filled = 0;
        }
        c = getc_unlocked(file_);
    }
    if (!line.append({block, filled})) {
        return false;
    }
    if (c == '\r') {
        // CR LF is one line end, so that what follows a line starts exactly after it.
        const int after = getc_unlocked(file_);
        if (after != '\n' && after != EOF) {
            ungetc(after, file_);
        }
    }
    if (!line.push('\n')) {
        return false;
    }
    line_charged_ = line.take_charge();
    line_ = std::move(line.text);
    if (LineCount < INT32_MAX) {
        ++LineCount;
    }
    return true;
}

void CQB_PostscriptVM_Scanner::forget_buffer() {
    line_.clear();
    pos_ = 0;
    CQB_PostscriptVM_Object::Release(std::exchange(pushed_back_, nullptr));
    EndOfFile = 0;
    ProcedureDepth = 0;
    in_arguments_ = false;
    binary_count_ = -1;
}

bool CQB_PostscriptVM_Scanner::find_text(std::string_view text, bool pass_line) {
    forget_buffer();
    if (file_ == nullptr || fseeko(file_, 0, SEEK_SET) != 0) {
        return false;
    }
    clearerr(file_);
    // The text's first character does not recur in it, so a mismatch restarts at most there.
    std::size_t matched = 0;
    std::int32_t line_ends = 0;
    int previous = 0;
    int c = 0;
    while ((c = getc_unlocked(file_)) != EOF) {
        if ((c == '\n' && previous != '\r') || c == '\r') {
            line_ends = line_ends < INT32_MAX ? line_ends + 1 : line_ends;
        }
        previous = c;
        if (c == static_cast<unsigned char>(text[matched])) {
            if (++matched == text.size()) {
                break;
            }
        } else {
            matched = c == static_cast<unsigned char>(text[0]) ? 1 : 0;
        }
    }
    if (matched != text.size()) {
        return false;
    }
    if (pass_line) {
        while ((c = getc_unlocked(file_)) != EOF && c != '\r' && c != '\n') {
        }
        if (c == '\r') {
            const int after = getc_unlocked(file_);
            if (after != '\n' && after != EOF) {
                ungetc(after, file_);
            }
        }
        LineCount = line_ends < INT32_MAX ? line_ends + 1 : line_ends;
    }
    return true;
}

bool CQB_PostscriptVM_Scanner::FindHeader() {
    return find_text("%!PS-Adobe", true);
}

bool CQB_PostscriptVM_Scanner::FindPdfHeader() {
    return find_text("%PDF-", false);
}

CQB_PostscriptVM_Scanner::Position CQB_PostscriptVM_Scanner::Tell() const {
    Position position;
    position.offset = file_ != nullptr ? ftello(file_) : 0;
    position.line = LineCount;
    return position;
}

bool CQB_PostscriptVM_Scanner::Seek(const Position& position) {
    forget_buffer();
    if (file_ == nullptr || position.offset < 0 || fseeko(file_, position.offset, SEEK_SET) != 0) {
        EndOfFile = 1;
        return false;
    }
    clearerr(file_);
    LineCount = position.line;
    return true;
}

void CQB_PostscriptVM_Scanner::SkipSpace() {
    while (!at_line_end() && ps_scanner_is_space(peek())) {
        ++pos_;
    }
}

int CQB_PostscriptVM_Scanner::take_across_lines() {
    while (at_line_end()) {
        if (!ReadLine()) {
            return -1;
        }
    }
    return static_cast<unsigned char>(line_[pos_++]);
}

std::string CQB_PostscriptVM_Scanner::ReadData(std::size_t count, bool hex) {
    std::string out;
    int high = -1;
    while (out.size() < count && !stopped()) {
        const int c = take_across_lines();
        if (c < 0) {
            break;
        }
        if (!hex) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        const int digit = ps_scanner_digit_value(static_cast<char>(c));
        if (digit >= 16) {
            continue;
        }
        if (high < 0) {
            high = digit;
        } else {
            out.push_back(static_cast<char>(high * 16 + digit));
            high = -1;
        }
    }
    return out;
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Scanner::Next(int flags) {
    if (pushed_back_ != nullptr) {
        return std::exchange(pushed_back_, nullptr);
    }
    if (EndOfFile != 0 || stopped()) {
        return nullptr;
    }
    // Names, comment arguments and procedures read inside one another stay within the nesting
    // bound, so no input can exhaust the stack.
    if (depth_ > 2 * context_->Limits.procedure_nesting + 8) {
        context_->HitLimit(LimitKind::ProcedureNesting);
        return nullptr;
    }
    ++depth_;
    CQB_PostscriptVM_Object* object = next_token(flags);
    --depth_;
    return object;
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Scanner::next_token(int flags) {
    if ((flags & kBinarySection) != 0) {
        return ReadBinarySection();
    }
    for (;;) {
        SkipSpace();
        while (at_line_end()) {
            if (!ReadLine()) {
                return nullptr;
            }
            SkipSpace();
        }
        const int c = line_[pos_];
        switch (c) {
            case '(':
                ++pos_;
                return ReadString();
            case '<':
                ++pos_;
                if (peek() == '~') {
                    ++pos_;
                    return ReadAscii85String();
                }
                if (peek() == '<') {
                    ++pos_;
                    return make<CQB_PostscriptVM_Object_Mark>(context_, "<<");
                }
                if (peek() == '?') {
                    ++pos_;
                    return ReadProcessingInstruction();
                }
                return ReadHexString();
            case '>':
                ++pos_;
                if (peek() == '>') {
                    ++pos_;
                    return make<CQB_PostscriptVM_Object_Mark>(context_, ">>");
                }
                return nullptr;
            case '[':
            case ']':
                ++pos_;
                return make<CQB_PostscriptVM_Object_Mark>(context_, c == '[' ? "[" : "]");
            case '{':
                ++pos_;
                return ReadProcedure();
            case '}':
                // Outside any procedure: dropped, and reading goes on.
                ++pos_;
                continue;
            case ')':
                ++pos_;
                return nullptr;
            case '/':
                ++pos_;
                return ReadLiteralName();
            case '%':
                ++pos_;
                return ReadComment();
            default:
                break;
        }
        const std::size_t start = pos_;
        while (!at_line_end() && ps_scanner_class(peek()) == 0) {
            ++pos_;
        }
        const std::string_view token(line_.data() + start, pos_ - start);
        CQB_PostscriptVM_Object* object =
            (flags & kBareName) != 0 ? make<CQB_PostscriptVM_Object_Name>(context_, token, true)
                                     : ParseNumberOrName(token);
        SkipSpace();
        return object;
    }
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Scanner::ParseNumberOrName(std::string_view token) {
    // Every number begins with a digit, a sign or a point.
    const char first = token.empty() ? '0' : token[0];
    if (!ps_scanner_is_digit(first) && first != '+' && first != '-' && first != '.') {
        return make<CQB_PostscriptVM_Object_Name>(context_, token, true);
    }
    std::int32_t integer = 0;
    if (ps_scanner_parse_integer(token, integer)) {
        return make<CQB_PostscriptVM_Object_Int>(context_, integer);
    }
    double real = 0;
    if (ps_scanner_parse_real(token, real)) {
        return make<CQB_PostscriptVM_Object_Real>(context_, real);
    }
    return make<CQB_PostscriptVM_Object_Name>(context_, token, true);
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Scanner::ReadLiteralName() {
    const bool immediate = peek() == '/';
    if (immediate) {
        ++pos_;
    }
    SkipSpace();
    std::string text;
    // A "}" closes the procedure the name is in: the name is empty.
    if (peek() != '}') {
        CQB_PostscriptVM_Object* object = Next(kBareName);
        if (object == nullptr) {
            return nullptr;
        }
        text = object->GetName();
        CQB_PostscriptVM_Object::Release(object);
    }
    if (!immediate) {
        return make<CQB_PostscriptVM_Object_Name>(context_, text, false);
    }
    if (text != "DeviceRGB" && text != "DeviceCMYK") {
        if (CQB_PostscriptVM_Object* value = context_->DictStack.Lookup(text)) {
            // The bound object itself, shared: AddRef would copy operators and numbers.
            ++value->RefCount;
            return value;
        }
    }
    return make<CQB_PostscriptVM_Object_Name>(context_, text, true);
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Scanner::ReadProcedure() {
    if (static_cast<std::size_t>(ProcedureDepth) >= context_->Limits.procedure_nesting) {
        context_->HitLimit(LimitKind::ProcedureNesting);
        return nullptr;
    }
    ++ProcedureDepth;
    auto* proc = make<CQB_PostscriptVM_Object_Proc>(context_);
    for (;;) {
        SkipSpace();
        while (at_line_end()) {
            if (!ReadLine()) {
                --ProcedureDepth;
                CQB_PostscriptVM_Object::Release(proc);
                return nullptr;
            }
            SkipSpace();
        }
        if (peek() == '}') {
            ++pos_;
            --ProcedureDepth;
            proc->SetExecuting(0);
            return proc;
        }
        CQB_PostscriptVM_Object* element = Next();
        if (element == nullptr) {
            if (EndOfFile != 0 || stopped()) {
                --ProcedureDepth;
                CQB_PostscriptVM_Object::Release(proc);
                return nullptr;
            }
            // A syntax error inside a procedure is skipped.
            continue;
        }
        if (!proc->Append(element)) {
            --ProcedureDepth;
            CQB_PostscriptVM_Object::Release(proc);
            return nullptr;
        }
    }
}

bool CQB_PostscriptVM_Scanner::read_string_body(Accumulator& out) {
    int level = 1;
    for (;;) {
        // Plain characters are taken as a run.
        const std::size_t run_end = std::min(line_.find_first_of("()\\", pos_), line_.size());
        if (run_end > pos_) {
            if (!out.append(std::string_view(line_).substr(pos_, run_end - pos_))) {
                return false;
            }
            pos_ = run_end;
        }
        int c = take_across_lines();
        if (c < 0) {
            return false;
        }
        if (c == '\\') {
            // The line's own line feed is always there, so an escape never crosses a line.
            c = take_across_lines();
            if (c < 0) {
                return false;
            }
            static constexpr std::string_view kEscapes = "n\nr\rt\tb\bf\f";
            const std::size_t named = kEscapes.find(static_cast<char>(c));
            if (c == '\n') {
                continue;
            }
            if (named != std::string_view::npos && named % 2 == 0) {
                c = kEscapes[named + 1];
            } else if (c >= '0' && c <= '7') {
                int value = c - '0';
                for (int k = 0; k < 2 && peek() >= '0' && peek() <= '7'; ++k) {
                    value = value * 8 + (line_[pos_++] - '0');
                }
                c = value & 0xFF;
            }
            if (!out.push(static_cast<char>(c))) {
                return false;
            }
            continue;
        }
        if (c == '(') {
            ++level;
        } else if (c == ')' && --level == 0) {
            return true;
        }
        if (!out.push(static_cast<char>(c))) {
            return false;
        }
    }
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Scanner::ReadString() {
    Accumulator text(context_, context_->Limits.string_bytes, LimitKind::StringBytes);
    if (!read_string_body(text)) {
        return nullptr;
    }
    return make<CQB_PostscriptVM_Object_String>(context_, text.text.data(), text.text.size());
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Scanner::ReadHexString() {
    Accumulator digits(context_, context_->Limits.string_bytes, LimitKind::StringBytes);
    for (;;) {
        const int c = take_across_lines();
        if (c < 0) {
            return nullptr;
        }
        if (c == '>') {
            return make<CQB_PostscriptVM_Object_StringHexData>(context_, digits.text.data(),
                                                               digits.text.size());
        }
        if (ps_scanner_is_space(c)) {
            continue;
        }
        if (ps_scanner_digit_value(static_cast<char>(c)) >= 16 ||
            !digits.push(static_cast<char>(c))) {
            return nullptr;
        }
    }
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Scanner::ReadAscii85String() {
    Accumulator text(context_, context_->Limits.string_bytes, LimitKind::StringBytes);
    if (!read_ascii85_pieces([&text](std::string_view piece) { return text.append(piece); })) {
        return nullptr;
    }
    return make<CQB_PostscriptVM_Object_StringAscii85>(context_, text.text.data(),
                                                       text.text.size());
}

bool CQB_PostscriptVM_Scanner::NextAscii85(const std::function<void(std::string_view)>& use) {
    // Within the bound a string of the whole text would have.
    const std::size_t bound = context_->Limits.string_bytes;
    std::size_t size = 0;
    return read_ascii85_pieces([&](std::string_view piece) {
        if (piece.size() > bound - std::min(bound, size)) {
            return context_->HitLimit(LimitKind::StringBytes);
        }
        size += piece.size();
        use(piece);
        return true;
    });
}

bool CQB_PostscriptVM_Scanner::read_ascii85_pieces(
    const std::function<bool(std::string_view)>& take) {
    // Picture data runs to megabytes: each line's rest is taken at once up to the closing "~>".
    for (;;) {
        while (at_line_end()) {
            if (!ReadLine()) {
                return false;
            }
        }
        // Only a "~" on the same line closes the string.
        std::size_t close = line_.find('>', pos_);
        while (close != std::string::npos && (close == 0 || line_[close - 1] != '~')) {
            close = line_.find('>', close + 1);
        }
        const std::size_t end = close == std::string::npos ? line_.size() : close;
        if (!take(std::string_view(line_).substr(pos_, end - pos_))) {
            return false;
        }
        if (close != std::string::npos) {
            pos_ = close + 1;
            return true;
        }
        pos_ = line_.size();
    }
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Scanner::ReadProcessingInstruction() {
    if (std::string_view(line_).substr(pos_).starts_with("xpacket")) {
        return ReadXmpPacket();
    }
    Accumulator text(context_, context_->Limits.string_bytes, LimitKind::StringBytes);
    if (!read_string_body(text)) {
        return nullptr;
    }
    return make<CQB_PostscriptVM_Object_String>(context_, text.text.data(), text.text.size());
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Scanner::ReadXmpPacket() {
    Accumulator text(context_, context_->Limits.string_bytes, LimitKind::StringBytes);
    if (!text.append("<?")) {
        return nullptr;
    }
    pos_ = line_.size();
    for (;;) {
        if (!ReadLine() || !text.append(line_)) {
            return nullptr;
        }
        pos_ = line_.size();
        if (line_.find("<?xpacket end") != std::string::npos) {
            return make<CQB_PostscriptVM_Object_String>(context_, text.text.data(),
                                                        text.text.size());
        }
    }
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Scanner::ReadComment() {
    if (peek() == '%' && !in_arguments_) {
        ++pos_;
        return ReadDscComment();
    }
    if (!in_arguments_) {
        if (CQB_PostscriptVM_Object* comment = ReadAiComment()) {
            return comment;
        }
        if (stopped()) {
            return nullptr;
        }
    }
    std::string_view text(line_.data() + pos_, line_.size() - pos_);
    text = text.substr(0, text.find_first_of("\r\n"));
    pos_ = line_.size();
    if (text.starts_with("ADOBeginClientInjection:")) {
        return ReadClientInjection(std::string(text));
    }
    return make<CQB_PostscriptVM_Object_Comment>(context_, text);
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Scanner::ReadClientInjection(std::string_view text) {
    const std::string beginning(text);
    for (;;) {
        if (!ReadLine()) {
            return nullptr;
        }
        const bool end = line_.starts_with("%ADOEndClientInjection:");
        pos_ = line_.size();
        if (end) {
            return make<CQB_PostscriptVM_Object_Comment>(context_, beginning);
        }
    }
}

void CQB_PostscriptVM_Scanner::read_arguments(CQB_PostscriptVM_Object_CommentStructured* comment) {
    SkipSpace();
    const bool outer = !in_arguments_;
    in_arguments_ = true;
    while (!at_line_end()) {
        CQB_PostscriptVM_Object* argument = Next();
        if (argument == nullptr) {
            if (EndOfFile != 0 || stopped()) {
                break;
            }
            continue;
        }
        comment->Arguments.push_back(argument);
        SkipSpace();
    }
    if (outer) {
        in_arguments_ = false;
    }
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Scanner::ReadDscComment() {
    const std::size_t start = pos_;
    while (!at_line_end() && !ps_scanner_is_space(peek())) {
        ++pos_;
    }
    const std::string keyword = "%%" + line_.substr(start, pos_ - start);
    auto* comment = make<CQB_PostscriptVM_Object_CommentStructured>(context_, keyword);
    SkipSpace();
    binary_count_ = -1;
    if (keyword == "%%EOF") {
        context_->Running = 0;
    }
    if (keyword == "%%Copyright:") {
        comment->Arguments.push_back(make<CQB_PostscriptVM_Object_String>(
            context_, line_.data() + pos_, line_.size() - pos_));
        pos_ = line_.size();
        return comment;
    }
    read_arguments(comment);
    if (comment->Kind == CQB_PostscriptVM_CommentKind::BeginBinary && !comment->Arguments.empty() &&
        comment->Arguments[0]->Type == CQB_PostscriptVM_ObjectType::IntegerType &&
        comment->Arguments[0]->GetInt() >= 0) {
        binary_count_ = comment->Arguments[0]->GetInt();
    }
    return comment;
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Scanner::ReadAiComment() {
    const std::string_view rest(line_.data() + pos_, line_.size() - pos_);
    if (rest.size() < 4 || rest[0] != 'A' || rest[1] != 'I' || !ps_scanner_is_digit(rest[2])) {
        return nullptr;
    }
    std::size_t i = 2;
    while (i < rest.size() && ps_scanner_is_digit(rest[i])) {
        ++i;
    }
    if (i >= rest.size() || rest[i] != '_') {
        return nullptr;
    }
    while (i < rest.size() && !ps_scanner_is_space(rest[i])) {
        ++i;
    }
    auto* comment = make<CQB_PostscriptVM_Object_CommentStructured>(
        context_, "%" + std::string(rest.substr(0, i)));
    pos_ += i;
    read_arguments(comment);
    return comment;
}

bool CQB_PostscriptVM_Scanner::read_raw_line(Accumulator& out) {
    int c = getc_unlocked(file_);
    if (c == EOF) {
        return false;
    }
    while (c != EOF) {
        if (!out.push(static_cast<char>(c))) {
            return false;
        }
        if (c == '\n') {
            break;
        }
        c = getc_unlocked(file_);
    }
    return true;
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Scanner::ReadBinarySection() {
    const std::int64_t count = std::exchange(binary_count_, -1);
    if (!ReadLine()) {
        return nullptr;
    }
    std::string header = line_.substr(0, line_.size() - 1);
    pos_ = line_.size();
    // The data as the file holds it, line ends and zero bytes included.
    Accumulator data(context_, context_->Limits.string_bytes, LimitKind::StringBytes);
    for (;;) {
        Accumulator raw(context_, context_->Limits.string_bytes, LimitKind::StringBytes);
        if (!read_raw_line(raw)) {
            if (!stopped()) {
                EndOfFile = 1;
            }
            return nullptr;
        }
        std::string_view bytes = raw.text;
        std::string_view rest;
        const bool end_line = bytes.starts_with("%%EndBinary");
        if (end_line) {
            rest = bytes;
            bytes = {};
        } else if (count >= 0 &&
                   static_cast<std::uint64_t>(count) - data.text.size() <= bytes.size()) {
            const std::size_t wanted = static_cast<std::size_t>(count) - data.text.size();
            rest = bytes.substr(wanted);
            bytes = bytes.substr(0, wanted);
        }
        if (!data.append(bytes)) {
            return nullptr;
        }
        if (end_line || (count >= 0 && data.text.size() == static_cast<std::size_t>(count))) {
            // What follows the data on its line is read next as text.
            const std::size_t cut = rest.find_first_of("\r\n");
            line_.assign(rest.substr(0, cut));
            line_.push_back('\n');
            pos_ = line_.size() == 1 ? 1 : 0;
            auto* section = make<CQB_PostscriptVM_Object_StringBinaryData>(
                context_, data.text.data(), data.text.size());
            section->HeaderLine = std::move(header);
            return section;
        }
    }
}
