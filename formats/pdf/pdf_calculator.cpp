// The calculator language of PDF type-4 functions: a compiler to a flat list of steps (if and
// ifelse become forward jumps, so nothing recurses at run time) and its evaluator.
#include "formats/pdf/pdf_calculator.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <limits>

namespace tarnix::pdf {

namespace {

enum Code : std::uint8_t {
    kNumber,
    kBool,
    kJumpIfFalse,  // pops a boolean; skips `target` steps when false
    kJump,         // skips `target` steps
    kAbs, kAdd, kAtan, kCeiling, kCos, kCvi, kCvr, kDiv, kExp, kFloor, kIdiv, kLn, kLog, kMod,
    kMul, kNeg, kRound, kSin, kSqrt, kSub, kTruncate,
    kAnd, kBitshift, kEq, kGe, kGt, kLe, kLt, kNe, kNot, kOr, kXor,
    kCopy, kDup, kExch, kIndex, kPop, kRoll,
};

struct Operator {
    const char* name;
    Code code;
};

constexpr Operator kOperators[] = {
    {"abs", kAbs}, {"add", kAdd}, {"atan", kAtan}, {"ceiling", kCeiling}, {"cos", kCos},
    {"cvi", kCvi}, {"cvr", kCvr}, {"div", kDiv}, {"exp", kExp}, {"floor", kFloor},
    {"idiv", kIdiv}, {"ln", kLn}, {"log", kLog}, {"mod", kMod}, {"mul", kMul}, {"neg", kNeg},
    {"round", kRound}, {"sin", kSin}, {"sqrt", kSqrt}, {"sub", kSub}, {"truncate", kTruncate},
    {"and", kAnd}, {"bitshift", kBitshift}, {"eq", kEq}, {"ge", kGe}, {"gt", kGt},
    {"le", kLe}, {"lt", kLt}, {"ne", kNe}, {"not", kNot}, {"or", kOr}, {"xor", kXor},
    {"copy", kCopy}, {"dup", kDup}, {"exch", kExch}, {"index", kIndex}, {"pop", kPop},
    {"roll", kRoll},
};

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\0';
}

bool is_delimiter(char c) {
    return is_space(c) || std::strchr("{}()<>[]/%", c) != nullptr;
}

void skip_blank(std::string_view text, std::size_t& at) {
    while (at < text.size()) {
        if (is_space(text[at])) {
            ++at;
        } else if (text[at] == '%') {
            while (at < text.size() && text[at] != '\n' && text[at] != '\r') {
                ++at;
            }
        } else {
            break;
        }
    }
}

std::string_view next_word(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && !is_delimiter(text[at])) {
        ++at;
    }
    return text.substr(start, at - start);
}

// Integers outside 32 bits become reals, as in PostScript.
bool parse_number(std::string_view word, PdfCalculator::Step& step) {
    const char* first = word.data();
    const char* last = first + word.size();
    if (first != last && *first == '+') {
        ++first;
    }
    if (word.find_first_of(".eE") == std::string_view::npos) {
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(first, last, value);
        if (error == std::errc() && end == last && value >= std::numeric_limits<std::int32_t>::min() &&
            value <= std::numeric_limits<std::int32_t>::max()) {
            step.number = static_cast<double>(value);
            step.isInteger = true;
            return true;
        }
    }
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || !std::isfinite(value)) {
        return false;
    }
    step.number = value;
    step.isInteger = false;
    return true;
}

struct Value {
    enum Kind : std::uint8_t { kInt, kReal, kBoolean } kind = kReal;
    double number = 0;  // an integer kind holds a whole number within 32 bits
    bool flag = false;

    static Value Integer(std::int64_t v) {
        if (v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max()) {
            return Real(static_cast<double>(v));
        }
        return Value{kInt, static_cast<double>(v), false};
    }
    static Value Real(double v) { return Value{kReal, v, false}; }
    static Value Boolean(bool b) { return Value{kBoolean, 0, b}; }
    bool IsNumber() const { return kind != kBoolean; }
    std::int64_t AsInt() const { return static_cast<std::int64_t>(number); }
};

}  // namespace

bool PdfCalculator::fail(std::string reason) const {
    error_ = std::move(reason);
    return false;
}

bool PdfCalculator::Parse(std::string_view text) {
    steps_.clear();
    parsed_ = false;
    error_.clear();
    if (text.size() > kMaxProgramBytes) {
        return fail("the program is too long");
    }
    std::size_t at = 0;
    skip_blank(text, at);
    const bool braced = at < text.size() && text[at] == '{';
    if (braced) {
        ++at;
    }
    if (!parse_block(text, at, 0, braced)) {
        steps_.clear();
        return false;
    }
    skip_blank(text, at);
    if (at != text.size()) {
        steps_.clear();
        return fail("text after the program's closing brace");
    }
    parsed_ = true;
    return true;
}

// Reads steps up to the closing brace (when `braced`) or the end of the text. A procedure is
// compiled in place after a jump, so it must be followed by if, or by a second procedure and
// ifelse.
bool PdfCalculator::parse_block(std::string_view text, std::size_t& at, int depth, bool braced) {
    if (depth > kMaxNesting) {
        return fail("procedures nest too deeply");
    }
    struct Pending {
        std::size_t jumpAt;     // the kJumpIfFalse step before the first procedure
        std::size_t secondJump; // the kJump between two procedures, or npos
    };
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    Pending pending{kNone, kNone};
    int procedures = 0;
    for (;;) {
        skip_blank(text, at);
        if (at >= text.size()) {
            if (braced) {
                return fail("a closing brace is missing");
            }
            break;
        }
        const char c = text[at];
        if (c == '}') {
            if (!braced) {
                return fail("an unmatched closing brace");
            }
            ++at;
            break;
        }
        if (c == '{') {
            if (procedures == 2) {
                return fail("a procedure must be followed by if or ifelse");
            }
            ++at;
            if (procedures == 0) {
                pending.jumpAt = steps_.size();
                steps_.push_back(Step{kJumpIfFalse});
            } else {
                pending.secondJump = steps_.size();
                steps_.push_back(Step{kJump});
            }
            if (!parse_block(text, at, depth + 1, true)) {
                return false;
            }
            ++procedures;
            continue;
        }
        if (is_delimiter(c)) {
            return fail(std::string("the character '") + c + "' is not part of the language");
        }
        const std::string_view word = next_word(text, at);
        if (word == "if" || word == "ifelse") {
            const bool two = word == "ifelse";
            if (procedures != (two ? 2 : 1)) {
                return fail(std::string(word) + " without its procedure");
            }
            if (two) {
                // False skips the first procedure and the jump over the second.
                steps_[pending.jumpAt].target = pending.secondJump - pending.jumpAt;
                steps_[pending.secondJump].target = steps_.size() - pending.secondJump - 1;
            } else {
                steps_[pending.jumpAt].target = steps_.size() - pending.jumpAt - 1;
            }
            procedures = 0;
            pending = Pending{kNone, kNone};
            continue;
        }
        if (procedures != 0) {
            return fail("a procedure must be followed by if or ifelse, not '" +
                        std::string(word.substr(0, 32)) + "'");
        }
        if (steps_.size() >= kMaxSteps) {
            return fail("the program is too long");
        }
        Step step;
        if (word == "true" || word == "false") {
            step.code = kBool;
            step.number = word == "true" ? 1 : 0;
        } else if (parse_number(word, step)) {
            step.code = kNumber;
        } else {
            bool known = false;
            for (const Operator& op : kOperators) {
                if (word == op.name) {
                    step.code = op.code;
                    known = true;
                    break;
                }
            }
            if (!known) {
                return fail("unknown operator '" + std::string(word.substr(0, 32)) + "'");
            }
        }
        steps_.push_back(step);
    }
    if (procedures != 0) {
        return fail("a procedure must be followed by if or ifelse");
    }
    return true;
}

bool PdfCalculator::Run(const std::vector<double>& inputs, std::vector<double>& outputs) const {
    outputs.clear();
    if (!parsed_) {
        return fail("no program");
    }
    std::vector<Value> stack;
    stack.reserve(kMaxStack);
    if (inputs.size() > kMaxStack) {
        return fail("stack overflow");
    }
    for (const double v : inputs) {
        stack.push_back(Value::Real(v));
    }
    auto need = [&stack](std::size_t n) { return stack.size() >= n; };
    auto pop = [&stack]() {
        Value v = stack.back();
        stack.pop_back();
        return v;
    };
    auto push_real = [&](double v) {
        if (!std::isfinite(v)) {
            return fail("undefined result");
        }
        stack.push_back(Value::Real(v));
        return true;
    };
    constexpr double kDegrees = 180.0 / 3.14159265358979323846;
    std::size_t executed = 0;
    for (std::size_t pc = 0; pc < steps_.size(); ++pc) {
        if (++executed > kMaxSteps) {
            return fail("the program runs too long");
        }
        const Step& s = steps_[pc];
        const auto code = static_cast<Code>(s.code);
        // Every operator pushes at most one value more than it pops, except copy, checked there.
        if (stack.size() >= kMaxStack &&
            (code == kNumber || code == kBool || code == kDup || code == kIndex)) {
            return fail("stack overflow");
        }
        switch (code) {
            case kNumber:
                stack.push_back(s.isInteger ? Value::Integer(static_cast<std::int64_t>(s.number))
                                            : Value::Real(s.number));
                break;
            case kBool:
                stack.push_back(Value::Boolean(s.number != 0));
                break;
            case kJumpIfFalse: {
                if (!need(1) || stack.back().kind != Value::kBoolean) {
                    return fail(need(1) ? "if needs a boolean" : "stack underflow");
                }
                if (!pop().flag) {
                    pc += s.target;
                }
                break;
            }
            case kJump:
                pc += s.target;
                break;
            case kAbs: case kNeg: case kCeiling: case kFloor: case kRound: case kTruncate:
            case kCvi: case kCvr: case kSqrt: case kLn: case kLog: case kSin: case kCos: {
                if (!need(1) || !stack.back().IsNumber()) {
                    return fail(need(1) ? "type error" : "stack underflow");
                }
                const Value a = pop();
                const double x = a.number;
                const bool integer = a.kind == Value::kInt;
                switch (code) {
                    case kAbs:
                        stack.push_back(integer ? Value::Integer(std::llabs(a.AsInt()))
                                                : Value::Real(std::fabs(x)));
                        break;
                    case kNeg:
                        stack.push_back(integer ? Value::Integer(-a.AsInt()) : Value::Real(-x));
                        break;
                    case kCeiling:
                        stack.push_back(integer ? a : Value::Real(std::ceil(x)));
                        break;
                    case kFloor:
                        stack.push_back(integer ? a : Value::Real(std::floor(x)));
                        break;
                    case kRound:
                        stack.push_back(integer ? a : Value::Real(std::floor(x + 0.5)));
                        break;
                    case kTruncate:
                        stack.push_back(integer ? a : Value::Real(std::trunc(x)));
                        break;
                    case kCvi: {
                        const double t = std::trunc(x);
                        if (!(t >= std::numeric_limits<std::int32_t>::min() &&
                              t <= std::numeric_limits<std::int32_t>::max())) {
                            return fail("range error");
                        }
                        stack.push_back(Value::Integer(static_cast<std::int64_t>(t)));
                        break;
                    }
                    case kCvr:
                        stack.push_back(Value::Real(x));
                        break;
                    case kSqrt:
                        if (x < 0) {
                            return fail("range error");
                        }
                        stack.push_back(Value::Real(std::sqrt(x)));
                        break;
                    case kLn:
                    case kLog:
                        if (!(x > 0)) {
                            return fail("range error");
                        }
                        stack.push_back(Value::Real(code == kLn ? std::log(x) : std::log10(x)));
                        break;
                    case kSin:
                        stack.push_back(Value::Real(std::sin(x / kDegrees)));
                        break;
                    default:
                        stack.push_back(Value::Real(std::cos(x / kDegrees)));
                        break;
                }
                break;
            }
            case kAdd: case kSub: case kMul: case kDiv: case kIdiv: case kMod: case kAtan:
            case kExp: {
                if (!need(2) || !stack[stack.size() - 1].IsNumber() ||
                    !stack[stack.size() - 2].IsNumber()) {
                    return fail(need(2) ? "type error" : "stack underflow");
                }
                const Value b = pop();
                const Value a = pop();
                const bool integers = a.kind == Value::kInt && b.kind == Value::kInt;
                switch (code) {
                    case kAdd:
                        if (integers) {
                            stack.push_back(Value::Integer(a.AsInt() + b.AsInt()));
                        } else if (!push_real(a.number + b.number)) {
                            return false;
                        }
                        break;
                    case kSub:
                        if (integers) {
                            stack.push_back(Value::Integer(a.AsInt() - b.AsInt()));
                        } else if (!push_real(a.number - b.number)) {
                            return false;
                        }
                        break;
                    case kMul:
                        if (integers) {
                            stack.push_back(Value::Integer(a.AsInt() * b.AsInt()));
                        } else if (!push_real(a.number * b.number)) {
                            return false;
                        }
                        break;
                    case kDiv:
                        if (b.number == 0) {
                            return fail("division by zero");
                        }
                        if (!push_real(a.number / b.number)) {
                            return false;
                        }
                        break;
                    case kIdiv:
                    case kMod:
                        if (!integers) {
                            return fail("type error");
                        }
                        if (b.AsInt() == 0) {
                            return fail("division by zero");
                        }
                        stack.push_back(Value::Integer(code == kIdiv ? a.AsInt() / b.AsInt()
                                                                     : a.AsInt() % b.AsInt()));
                        break;
                    case kAtan: {
                        if (a.number == 0 && b.number == 0) {
                            return fail("undefined result");
                        }
                        double angle = std::atan2(a.number, b.number) * kDegrees;
                        if (angle < 0) {
                            angle += 360;
                        }
                        stack.push_back(Value::Real(angle));
                        break;
                    }
                    default:
                        if (!push_real(std::pow(a.number, b.number))) {
                            return false;
                        }
                        break;
                }
                break;
            }
            case kAnd: case kOr: case kXor: case kBitshift: {
                if (!need(2)) {
                    return fail("stack underflow");
                }
                const Value b = pop();
                const Value a = pop();
                if (code == kBitshift) {
                    if (a.kind != Value::kInt || b.kind != Value::kInt) {
                        return fail("type error");
                    }
                    const auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(a.AsInt()));
                    const std::int64_t shift = b.AsInt();
                    std::uint32_t r = 0;
                    if (shift > -32 && shift < 32) {
                        r = shift >= 0 ? bits << shift : bits >> -shift;
                    }
                    stack.push_back(Value::Integer(static_cast<std::int32_t>(r)));
                } else if (a.kind == Value::kBoolean && b.kind == Value::kBoolean) {
                    stack.push_back(Value::Boolean(code == kAnd  ? (a.flag && b.flag)
                                                   : code == kOr ? (a.flag || b.flag)
                                                                 : (a.flag != b.flag)));
                } else if (a.kind == Value::kInt && b.kind == Value::kInt) {
                    const std::int64_t x = a.AsInt(), y = b.AsInt();
                    stack.push_back(Value::Integer(code == kAnd ? (x & y) : code == kOr ? (x | y)
                                                                                        : (x ^ y)));
                } else {
                    return fail("type error");
                }
                break;
            }
            case kNot: {
                if (!need(1)) {
                    return fail("stack underflow");
                }
                const Value a = pop();
                if (a.kind == Value::kBoolean) {
                    stack.push_back(Value::Boolean(!a.flag));
                } else if (a.kind == Value::kInt) {
                    stack.push_back(Value::Integer(~a.AsInt()));
                } else {
                    return fail("type error");
                }
                break;
            }
            case kEq: case kNe: case kGe: case kGt: case kLe: case kLt: {
                if (!need(2)) {
                    return fail("stack underflow");
                }
                const Value b = pop();
                const Value a = pop();
                if (code == kEq || code == kNe) {
                    bool same = false;
                    if (a.IsNumber() && b.IsNumber()) {
                        same = a.number == b.number;
                    } else if (a.kind == Value::kBoolean && b.kind == Value::kBoolean) {
                        same = a.flag == b.flag;
                    }
                    stack.push_back(Value::Boolean(code == kEq ? same : !same));
                    break;
                }
                if (!a.IsNumber() || !b.IsNumber()) {
                    return fail("type error");
                }
                const double x = a.number, y = b.number;
                stack.push_back(Value::Boolean(code == kGe ? x >= y : code == kGt ? x > y
                                               : code == kLe ? x <= y : x < y));
                break;
            }
            case kDup:
                if (!need(1)) {
                    return fail("stack underflow");
                }
                stack.push_back(stack.back());
                break;
            case kPop:
                if (!need(1)) {
                    return fail("stack underflow");
                }
                stack.pop_back();
                break;
            case kExch:
                if (!need(2)) {
                    return fail("stack underflow");
                }
                std::swap(stack[stack.size() - 1], stack[stack.size() - 2]);
                break;
            case kCopy: {
                if (!need(1) || stack.back().kind != Value::kInt) {
                    return fail(need(1) ? "type error" : "stack underflow");
                }
                const std::int64_t n = pop().AsInt();
                if (n < 0 || static_cast<std::size_t>(n) > stack.size()) {
                    return fail("range error");
                }
                if (stack.size() + static_cast<std::size_t>(n) > kMaxStack) {
                    return fail("stack overflow");
                }
                const std::size_t from = stack.size() - static_cast<std::size_t>(n);
                for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
                    stack.push_back(stack[from + i]);
                }
                break;
            }
            case kIndex: {
                if (!need(1) || stack.back().kind != Value::kInt) {
                    return fail(need(1) ? "type error" : "stack underflow");
                }
                const std::int64_t n = pop().AsInt();
                if (n < 0 || static_cast<std::size_t>(n) >= stack.size()) {
                    return fail("range error");
                }
                stack.push_back(stack[stack.size() - 1 - static_cast<std::size_t>(n)]);
                break;
            }
            case kRoll: {
                if (!need(2) || stack[stack.size() - 1].kind != Value::kInt ||
                    stack[stack.size() - 2].kind != Value::kInt) {
                    return fail(need(2) ? "type error" : "stack underflow");
                }
                const std::int64_t j = pop().AsInt();
                const std::int64_t n = pop().AsInt();
                if (n < 0 || static_cast<std::size_t>(n) > stack.size()) {
                    return fail("range error");
                }
                if (n > 0) {
                    // A positive j moves the top values down: (a b c) 3 1 roll gives (c a b).
                    const std::int64_t shift = ((j % n) + n) % n;
                    const auto first = stack.end() - n;
                    std::rotate(first, stack.end() - shift, stack.end());
                }
                break;
            }
        }
    }
    outputs.reserve(stack.size());
    for (const Value& v : stack) {
        if (!v.IsNumber()) {
            outputs.clear();
            return fail("a result is not a number");
        }
        outputs.push_back(v.number);
    }
    return true;
}

}  // namespace tarnix::pdf
