// The context of one PostScript run: construction, execution of one object, the run's bounds
// and the objects it owns.
#include "formats/postscript/interpreter.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "formats/postscript/operators.h"
#include "formats/postscript/scanner.h"

using tarnix::postscript::LimitKind;

CQB_PostscriptVM_Interpreter::CQB_PostscriptVM_Interpreter()
    : OperandStack(this, LimitKind::OperandStack),
      ExecutionStack(this, LimitKind::ExecutionDepth),
      DictStack(this),
      GStates(this),
      Halftones(this),
      Resources(this) {
    Construct();
}

CQB_PostscriptVM_Interpreter::~CQB_PostscriptVM_Interpreter() {
    Destroy();
}

void CQB_PostscriptVM_Interpreter::Construct() {
    Destroy();
    UserData = nullptr;
    SetGradient = nullptr;
    PaintGradient = nullptr;
    SetColor = nullptr;
    StrokePath = nullptr;
    FillPath = nullptr;
    ReservedCallback = nullptr;
    EndCompoundPath = nullptr;
    ClipPath = nullptr;
    Image = nullptr;
    EoFillPath = nullptr;
    EoClipPath = nullptr;
    GlobalMode = 0;
    Packing = 0;
    Running = 0;
    StopFlag = 0;
    ExitFlag = 0;
    Status = CQB_PostscriptVM_Status::Ok;
    ExecuteCount = 0;
    Incomplete = 0;
    IncompleteLine = 0;
    RandomSeed = 1;
    CacheLimit = 13003;
    AiImageParams = CQB_PostscriptVM_AiImageParams{};
    PageSize[0] = 612;
    PageSize[1] = 792;
    Notes = CQB_PostscriptVM_RunNotes{};
    Limits = tarnix::postscript::RunLimits{};
    LimitHit = LimitKind::NoLimit;
    dict_serial_ = 0;
    path_serial_ = 0;
    operations_ = 0;
    started_ms_ = 0;
    depth_ = 0;
    section_depth_ = 0;
}

void CQB_PostscriptVM_Interpreter::Destroy() {
    Scanner.reset();
    GStates.Destroy();
    Halftones.Free();
    DictStack.Free();
    ExecutionStack.Free();
    OperandStack.Free();
    Resources.Clear();
    PrescanResult.reset();
    // What the releases left is unreachable or held in a cycle: the context owns it all.
    tearing_down_ = true;
    while (live_head_ != nullptr) {
        delete live_head_;
    }
    tearing_down_ = false;
}

void CQB_PostscriptVM_Interpreter::SetStatus(std::uint32_t status) {
    if (Status != CQB_PostscriptVM_Status::Limit) {
        Status = status;
        if (status != CQB_PostscriptVM_Status::Ok && Scanner != nullptr) {
            Notes.FailLine = Scanner->LineCount;
        }
    }
}

void CQB_PostscriptVM_RunNotes::NoteUnknownName(std::string_view name) {
    if (UnknownNames.size() >= kMostNames) {
        return;
    }
    std::string kept(name.substr(0, kNameChars));
    for (char& c : kept) {
        if (c < 0x21 || c > 0x7E) {
            c = '?';
        }
    }
    if (std::find(UnknownNames.begin(), UnknownNames.end(), kept) == UnknownNames.end()) {
        UnknownNames.push_back(std::move(kept));
    }
}

const char* tarnix::postscript::status_name(std::uint32_t status) {
    switch (status) {
        case CQB_PostscriptVM_Status::TypeCheck:
            return "typecheck";
        case CQB_PostscriptVM_Status::NoObject:
            return "stackunderflow";
        case CQB_PostscriptVM_Status::RangeCheck:
            return "rangecheck";
        case CQB_PostscriptVM_Status::Undefined:
            return "undefined";
        case CQB_PostscriptVM_Status::Quit:
            return "quit";
        case CQB_PostscriptVM_Status::Exit:
            return "exit";
        case CQB_PostscriptVM_Status::Stop:
            return "stop";
        case CQB_PostscriptVM_Status::UndefinedResult:
            return "undefinedresult";
        default:
            return nullptr;
    }
}

bool CQB_PostscriptVM_Interpreter::HitLimit(LimitKind kind) {
    if (Status != CQB_PostscriptVM_Status::Limit) {
        Status = CQB_PostscriptVM_Status::Limit;
        LimitHit = kind;
    }
    return false;
}

bool CQB_PostscriptVM_Interpreter::Charge(std::size_t bytes) {
    if (bytes > Limits.memory_bytes || memory_used_ > Limits.memory_bytes - bytes) {
        return HitLimit(LimitKind::Memory);
    }
    memory_used_ += bytes;
    return true;
}

std::uint64_t CQB_PostscriptVM_Interpreter::now_ms() const {
    if (Limits.clock_ms) {
        return Limits.clock_ms();
    }
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool CQB_PostscriptVM_Interpreter::count_operation_checked() {
    if (Limits.stop != nullptr && Limits.stop->load(std::memory_order_relaxed)) {
        return HitLimit(LimitKind::Stopped);
    }
    if (operations_ >= Limits.operations) {
        return HitLimit(LimitKind::Operations);
    }
    if (operations_ == 0) {
        started_ms_ = now_ms();
    }
    ++operations_;
    if (operations_ % tarnix::postscript::RunLimits::kClockInterval == 0) {
        const std::uint64_t now = now_ms();
        if (now > started_ms_ && now - started_ms_ >= Limits.time_ms) {
            return HitLimit(LimitKind::Time);
        }
    }
    return true;
}

CQB_PostscriptVM_Object* const* CQB_PostscriptVM_Interpreter::find_slot(
    CQB_PostscriptVM_Object* name) {
    if (name->FoundGeneration != keys_generation_) {
        name->FoundSlot = DictStack.LookupSlot(name->Name);
        name->FoundGeneration = keys_generation_;
    }
    return name->FoundSlot;
}

bool CQB_PostscriptVM_Interpreter::execute_value(CQB_PostscriptVM_Object* value) {
    if (depth_ >= Limits.execution_depth) {
        return HitLimit(LimitKind::ExecutionDepth);
    }
    // The value may be redefined while it runs.
    ++value->RefCount;
    ++depth_;
    const bool ok = value->Execute(this);
    --depth_;
    CQB_PostscriptVM_Object::Release(value);
    return ok && Status != CQB_PostscriptVM_Status::Limit;
}

namespace {

bool interpreter_is_executable(const CQB_PostscriptVM_Object* object, std::uint32_t type) {
    return object->Type == type && object->Executable == 1;
}

}  // namespace

void CQB_PostscriptVM_Interpreter::count_executed() {
    if (ExecuteCount < std::numeric_limits<std::int32_t>::max()) {
        ++ExecuteCount;
    }
}

bool CQB_PostscriptVM_Interpreter::execute_name(CQB_PostscriptVM_Object* name, bool owned) {
    count_executed();
    CQB_PostscriptVM_Object* const* slot = find_slot(name);
    if (slot == nullptr) {
        // A name no dictionary defines stays on the stack with its operands.
        Notes.NoteUnknownName(name->Name);
        const bool pushed = OperandStack.Push(owned ? name : name->AddRef());
        OperandStack.Changed();
        return pushed;
    }
    if (owned) {
        CQB_PostscriptVM_Object::Release(name);
    }
    return execute_value(*slot);
}

// An operator object runs as itself, whatever its name means now: "//lineto" inside a new
// "lineto" reaches the old one.
bool CQB_PostscriptVM_Interpreter::execute_operator(CQB_PostscriptVM_Object* op, bool owned) {
    count_executed();
    const bool ok = execute_value(op);
    if (owned) {
        CQB_PostscriptVM_Object::Release(op);
    }
    return ok;
}

bool CQB_PostscriptVM_Interpreter::ExecuteElement(CQB_PostscriptVM_Object* element) {
    if (element == nullptr) {
        return false;
    }
    const bool name = interpreter_is_executable(element, CQB_PostscriptVM_ObjectType::NameType);
    const bool op = interpreter_is_executable(element, CQB_PostscriptVM_ObjectType::OperatorType);
    if (!name && !op) {
        return Execute(element->AddRef());
    }
    if (Status == CQB_PostscriptVM_Status::Limit || !CountOperation()) {
        return false;
    }
    return name ? execute_name(element, false) : execute_operator(element, false);
}

bool CQB_PostscriptVM_Interpreter::Execute(CQB_PostscriptVM_Object* object) {
    if (object == nullptr) {
        return false;
    }
    if (Status == CQB_PostscriptVM_Status::Limit || !CountOperation()) {
        CQB_PostscriptVM_Object::Release(object);
        return false;
    }
    const std::uint32_t type = object->Type;
    if (interpreter_is_executable(object, CQB_PostscriptVM_ObjectType::NameType)) {
        return execute_name(object, true);
    }
    if (interpreter_is_executable(object, CQB_PostscriptVM_ObjectType::OperatorType)) {
        return execute_operator(object, true);
    }
    if (type == CQB_PostscriptVM_ObjectType::MarkType &&
        (object->Name == "]" || object->Name == ">>")) {
        const bool array = object->Name == "]";
        CQB_PostscriptVM_Object::Release(object);
        CQB_PostscriptVM_Object* made = array ? OperandStack.EndArray() : OperandStack.EndDict();
        if (made == nullptr) {
            SetStatus(CQB_PostscriptVM_Status::TypeCheck);
            return false;
        }
        const bool pushed = OperandStack.Push(made);
        OperandStack.Changed();
        return pushed;
    }
    if (type == CQB_PostscriptVM_ObjectType::CommentType ||
        type == CQB_PostscriptVM_ObjectType::StructuredCommentType) {
        CQB_PostscriptVM_Object::Release(object);
        return true;
    }
    const bool pushed = OperandStack.Push(object);
    OperandStack.Changed();
    return pushed;
}

void CQB_PostscriptVM_Interpreter::CreateRunDictionaries() {
    DictStack.CreateStandardDictionaries(PrescanResult.get());
    auto* ai = tarnix::postscript::make<CQB_PostscriptVM_Object_DictAi>(this, "systemai_dict");
    ai->Populate();
    DictStack.Push(ai);
    Halftones.CreateDefaults();
    Resources.CreateCategories();
}
