// The context of one PostScript run: its stacks, dictionaries, bounds and the objects it owns.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/postscript/dictionaries.h"
#include "formats/postscript/objects.h"
#include "formats/postscript/prescan.h"
#include "formats/postscript/run_limits.h"
#include "formats/postscript/stacks.h"

class CQB_PostscriptParser_Gradient;
class CQB_PostscriptParser_Image;
class CQB_PostscriptVM_Object_CommentStructured;
class CQB_PostscriptVM_Path;
class CQB_PostscriptVM_Scanner;

// Values of CQB_PostscriptVM_Interpreter::Status.
struct CQB_PostscriptVM_Status {
    enum : std::uint32_t {
        Ok = 0,
        TypeCheck = 2,
        NoObject = 3,
        RangeCheck = 6,
        Undefined = 7,
        Quit = 8,
        Exit = 9,
        Stop = 10,
        NoHeader = 11,
        PdfFile = 12,
        // A bound of the run was reached (LimitHit says which); final for the run.
        Limit = 13,
        // A result that cannot be computed: the current point under a matrix with no inverse.
        UndefinedResult = 14,
    };
};

// What a run met that its client may tell the user about.
struct CQB_PostscriptVM_RunNotes {
    // Each name is kept to this many characters, and this many distinct names at most.
    static constexpr std::size_t kNameChars = 40;
    static constexpr std::size_t kMostNames = 5;

    // A text-showing operator or charpath met a string that was not empty.
    bool ShowsText = false;
    // The tokenizer met input it could not read (Status NoObject).
    bool SyntaxError = false;
    // The line of the file being read when the last failure status was set; 0 before any.
    std::int32_t FailLine = 0;
    // Executable names that no dictionary defined, in the order of their first use, printable
    // ASCII (other bytes as "?").
    std::vector<std::string> UnknownNames;

    // Notes the name when there is room and it is new.
    void NoteUnknownName(std::string_view name);
};

// What the drawing-program image operator stores: its twelve numbers and its matrix. Nothing
// reads them; the picture arrives in a binary section.
struct CQB_PostscriptVM_AiImageParams {
    std::int32_t Values[12] = {};
    CQB_Matrix3x3 Matrix;
};

namespace tarnix::postscript {

// The PostScript name of a failure status ("typecheck", "stackunderflow", ...); null for Ok
// and for the codes that are no PostScript error (NoHeader, PdfFile, Limit).
const char* status_name(std::uint32_t status);

}  // namespace tarnix::postscript

class CQB_PostscriptVM_Interpreter {
public:
    CQB_PostscriptVM_Interpreter();
    ~CQB_PostscriptVM_Interpreter();
    CQB_PostscriptVM_Interpreter(const CQB_PostscriptVM_Interpreter&) = delete;
    CQB_PostscriptVM_Interpreter& operator=(const CQB_PostscriptVM_Interpreter&) = delete;

    void* UserData = nullptr;
    void (*SetGradient)(CQB_PostscriptParser_Gradient* gradient, void* user) = nullptr;
    void (*PaintGradient)(CQB_PostscriptParser_Gradient* gradient, void* user) = nullptr;
    void (*SetColor)(double red, double green, double blue, void* user) = nullptr;
    void (*StrokePath)(CQB_PostscriptVM_Path* path, void* user) = nullptr;
    void (*FillPath)(CQB_PostscriptVM_Path* path, void* user) = nullptr;
    // Slots that the interpreter never calls.
    void (*ReservedCallback)(void* user) = nullptr;
    void (*EndCompoundPath)(void* user) = nullptr;
    void (*ClipPath)(CQB_PostscriptVM_Path* path, void* user) = nullptr;
    void (*Image)(CQB_PostscriptParser_Image* image, void* user) = nullptr;
    // eofill and eoclip; while null, those paths go to FillPath and ClipPath.
    void (*EoFillPath)(CQB_PostscriptVM_Path* path, void* user) = nullptr;
    void (*EoClipPath)(CQB_PostscriptVM_Path* path, void* user) = nullptr;

    CQB_PostscriptVM_Stack OperandStack;
    CQB_PostscriptVM_Stack ExecutionStack;
    CQB_PostscriptVM_DictStack DictStack;
    CQB_PostscriptVM_GStateStack GStates;
    CQB_PostscriptVM_HalftoneStack Halftones;
    CQB_PostscriptVM_Dictionary Resources;
    // Present during a run only: it reads the client's file.
    std::unique_ptr<CQB_PostscriptVM_Scanner> Scanner;

    std::unique_ptr<CQB_PostscriptVM_Prescan> PrescanResult;
    std::uint8_t GlobalMode = 0;
    std::uint8_t Packing = 0;
    std::uint8_t Running = 0;
    std::uint8_t StopFlag = 0;
    std::uint8_t ExitFlag = 0;
    std::uint32_t Status = CQB_PostscriptVM_Status::Ok;
    std::int32_t ExecuteCount = 0;
    // Set when the run did not read the whole file although it reports success: it ended on a
    // failure with Status Ok, or a section was skipped to a recovery point. IncompleteLine is
    // the line where reading stopped or the skip began.
    std::uint8_t Incomplete = 0;
    std::int32_t IncompleteLine = 0;
    // The random generator's state: 1 at Construct, so runs repeat; "srand" sets it.
    std::uint32_t RandomSeed = 1;
    // What "setcachelimit" set and "cachestatus" reports; no glyph is ever cached.
    std::int32_t CacheLimit = 13003;
    CQB_PostscriptVM_AiImageParams AiImageParams;
    // Width and height of the page in points: the clip of a state that never clipped.
    double PageSize[2] = {612, 792};
    CQB_PostscriptVM_RunNotes Notes;

    // Set by the client before the run.
    tarnix::postscript::RunLimits Limits;
    tarnix::postscript::LimitKind LimitHit = tarnix::postscript::LimitKind::NoLimit;

    // A fresh context: empty stacks and tables, no callbacks, counters and serials at 0.
    void Construct();
    // Releases the stacks and tables, then deletes every object of the context still alive,
    // whatever its reference count (cycles included). The context may be constructed again.
    void Destroy();
    // Runs the file from its header (flag 1: from where it stands, without the prescan) to its
    // end on the caller's thread. The file is the client's, opened "rb", seekable; the client
    // closes it. True when the run completed or ended on a failure with Status Ok.
    bool Run(std::FILE* file, int flags);
    // Takes over the reference to the object. False for a null object, a failure, and every
    // object once a bound was reached.
    bool Execute(CQB_PostscriptVM_Object* object);
    // As Execute for an element the caller keeps (of a procedure or an array): an executable
    // name or operator runs without a copy of it being made. A name is looked up; an operator
    // runs as itself.
    bool ExecuteElement(CQB_PostscriptVM_Object* element);
    // Acts on a structured comment by its kind; takes over the reference.
    bool HandleComment(CQB_PostscriptVM_Object_CommentStructured* comment);
    // The objects up to a structured comment of the closing kind run; with recovery a failure
    // skips to the next recovery point instead of ending the section.
    bool RunSection(std::int32_t closing, bool recovery);
    // Drops objects unread up to "%%EndSetup", "%%EndPageSetup" or "%%EOF".
    bool SkipToRecovery();
    // Drops objects unread up to a structured comment of the closing kind.
    bool SkipSection(std::int32_t closing);
    // Reads the binary section that the comment announces.
    bool BeginBinary(CQB_PostscriptVM_Object_CommentStructured* comment);
    // The drawing size of a CorelDRAW prolog: the first dictionary of the dictionary stack,
    // from the bottom, that holds the prolog's marker and its bounding box.
    bool FindDrawingSize(double& width, double& height);
    // Finds the header and reads the header comments into the record. Only looks: the run
    // reads again from the line after the header.
    bool Prescan(CQB_PostscriptVM_Prescan* record);

    // The callbacks as the painting operators reach them: a colour clamped to 0 to 1 (NaN
    // 0), the even-odd paths through FillPath and ClipPath when their own slots are null.
    void ReportColor(double red, double green, double blue);
    void ReportFill(CQB_PostscriptVM_Path* path, bool even_odd);
    void ReportStroke(CQB_PostscriptVM_Path* path);
    void ReportClip(CQB_PostscriptVM_Path* path, bool even_odd);

    // The dictionaries a run starts with: the standard set, "systemai_dict" pushed above it,
    // the halftone defaults and the resource categories.
    void CreateRunDictionaries();

    // Sets a failure status; Limit is never overwritten.
    void SetStatus(std::uint32_t status);
    // Notes the first place where the run went on past a failure it did not report.
    void MarkIncomplete() { mark_incomplete(); }
    // Ends the run at a bound: Status Limit, LimitHit the kind. Always false.
    bool HitLimit(tarnix::postscript::LimitKind kind);
    // One operation of the budget (an object executed, a pass of a loop), with the stop flag
    // and, every RunLimits::kClockInterval operations, the clock. False with Limit.
    bool CountOperation() {
        // Checked on every step: the rare cases go out of line.
        const bool stop = Limits.stop != nullptr && Limits.stop->load(std::memory_order_relaxed);
        if (stop || operations_ == 0 || operations_ >= Limits.operations ||
            (operations_ + 1) % tarnix::postscript::RunLimits::kClockInterval == 0) {
            return count_operation_checked();
        }
        ++operations_;
        return true;
    }
    // Memory of the run: false with Limit when `bytes` more would pass the budget.
    bool Charge(std::size_t bytes);
    // Counts memory that is taken whatever the budget (a small object); passing the budget
    // ends the run with Limit.
    void Account(std::size_t bytes) {
        memory_used_ += bytes;
        if (memory_used_ > Limits.memory_bytes) {
            HitLimit(tarnix::postscript::LimitKind::Memory);
        }
    }
    void Refund(std::size_t bytes) { memory_used_ -= std::min(bytes, memory_used_); }
    // What one object counts against the run's memory, beside its contents.
    static constexpr std::size_t kObjectCost = 64;
    std::size_t MemoryUsed() const { return memory_used_; }
    std::size_t LiveObjects() const { return live_count_; }
    std::uint32_t NextDictSerial() { return dict_serial_++; }
    std::uint32_t NextPathSerial() { return path_serial_++; }
    bool TearingDown() const { return tearing_down_; }
    // A key came into or left a dictionary, or the dictionary stack changed: the lookups that
    // names remember are stale.
    void KeysChanged() { ++keys_generation_; }

private:
    friend class CQB_PostscriptVM_Object;
    void link(CQB_PostscriptVM_Object* object) {
        object->live_next_ = live_head_;
        if (live_head_ != nullptr) {
            live_head_->live_prev_ = object;
        }
        live_head_ = object;
        ++live_count_;
        Account(kObjectCost);
    }
    void unlink(CQB_PostscriptVM_Object* object) {
        if (object->live_prev_ != nullptr) {
            object->live_prev_->live_next_ = object->live_next_;
        } else {
            live_head_ = object->live_next_;
        }
        if (object->live_next_ != nullptr) {
            object->live_next_->live_prev_ = object->live_prev_;
        }
        object->live_prev_ = nullptr;
        object->live_next_ = nullptr;
        --live_count_;
        Refund(kObjectCost);
    }
    bool count_operation_checked();
    std::uint64_t now_ms() const;
    // The first place where reading stopped short.
    void mark_incomplete();
    // The dictionary slot of an executable name's value, remembered on the name while no key
    // came or went; null when no dictionary defines it.
    CQB_PostscriptVM_Object* const* find_slot(CQB_PostscriptVM_Object* name);
    bool execute_value(CQB_PostscriptVM_Object* value);
    void count_executed();
    // With `owned` the caller's reference is taken over; without it the caller keeps the object.
    bool execute_name(CQB_PostscriptVM_Object* name, bool owned);
    bool execute_operator(CQB_PostscriptVM_Object* op, bool owned);

    CQB_PostscriptVM_Object* live_head_ = nullptr;
    std::size_t live_count_ = 0;
    std::size_t memory_used_ = 0;
    std::uint32_t dict_serial_ = 0;
    std::uint32_t path_serial_ = 0;
    std::uint64_t operations_ = 0;
    std::uint64_t started_ms_ = 0;
    std::size_t depth_ = 0;
    std::size_t section_depth_ = 0;
    bool tearing_down_ = false;
    // Starts above 0, the generation of a name that never looked.
    std::uint64_t keys_generation_ = 1;
};
