// PdfCalculator: the PDF calculator language of type-4 functions (no loops, no files), parsed
// once and run on a small bounded stack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarnix::pdf {

class PdfCalculator {
public:
    static constexpr std::size_t kMaxStack = 100;
    static constexpr std::size_t kMaxSteps = 100000;
    static constexpr std::size_t kMaxProgramBytes = std::size_t{1} << 20;
    static constexpr int kMaxNesting = 32;

    // Compiles "{ ... }" (the outer braces may be left out). False with a reason in Error()
    // for an unknown operator, a procedure not followed by if or ifelse, unbalanced braces
    // or a program beyond the bounds.
    bool Parse(std::string_view text);
    // Runs the compiled program on `inputs` (pushed in order); `outputs` receives the stack
    // from the bottom. False with a reason, and no outputs, when the program fails (type or
    // range error, division by zero, stack overflow or underflow, too many steps, a boolean
    // left as a result).
    bool Run(const std::vector<double>& inputs, std::vector<double>& outputs) const;

    bool Parsed() const { return parsed_; }
    const std::string& Error() const { return error_; }

    // Parsed instructions: operators, literal numbers and booleans, and jumps that if and
    // ifelse compile to.
    struct Step {
        std::uint8_t code = 0;
        double number = 0;
        bool isInteger = false;
        std::size_t target = 0;
    };

private:
    bool parse_block(std::string_view text, std::size_t& at, int depth, bool braced);
    bool fail(std::string reason) const;

    std::vector<Step> steps_;
    bool parsed_ = false;
    mutable std::string error_;
};

}  // namespace tarnix::pdf
