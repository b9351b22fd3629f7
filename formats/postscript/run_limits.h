// The bounds of one PostScript run, so that a hostile file cannot exhaust memory, stack or time.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace tarnix::postscript {

// Which bound ended a run.
enum class LimitKind {
    NoLimit,
    OperandStack,
    DictStack,
    GStateStack,
    ExecutionDepth,
    ProcedureNesting,
    SectionNesting,
    Elements,
    StringBytes,
    LineBytes,
    InputFile,
    Memory,
    Operations,
    Time,
    Stopped,
};

// A short English text for reports ("operand stack depth", ...).
const char* limit_text(LimitKind kind);

// Set by the client before the run; each bound is checked where the object grows, before
// anything is allocated.
struct RunLimits {
    static constexpr std::size_t kMiB = std::size_t{1} << 20;

    std::size_t operand_stack = 1'000'000;
    std::size_t dict_stack = 1'000;
    std::size_t gstate_stack = 10'000;
    // Procedures and operators running inside one another.
    std::size_t execution_depth = 1'000;
    // Procedure nesting while the scanner reads.
    std::size_t procedure_nesting = 256;
    std::size_t section_nesting = 64;
    // Elements of one array, procedure or dictionary.
    std::size_t elements = 1'000'000;
    std::size_t string_bytes = 64 * kMiB;
    std::size_t line_bytes = 16 * kMiB;
    std::uint64_t input_bytes = 256 * kMiB;
    // Objects, cells, string bytes, dictionary entries, path points, buffers and rasters.
    std::size_t memory_bytes = 512 * kMiB;
    // Objects executed plus passes of looping operators.
    std::uint64_t operations = 100'000'000;
    std::uint64_t time_ms = 60'000;
    // Milliseconds of the run's own clock; the steady clock when unset. Read every
    // kClockInterval operations.
    std::function<std::uint64_t()> clock_ms;
    static constexpr std::uint64_t kClockInterval = 1'024;
    // Set by the client from any thread to end the run.
    const std::atomic<bool>* stop = nullptr;
};

}  // namespace tarnix::postscript
