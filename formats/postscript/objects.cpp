// The interpreter's values and their reference counting.
#include "formats/postscript/objects.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include <sanitizer/asan_interface.h>

#include "formats/postscript/files.h"
#include "formats/postscript/interpreter.h"

namespace {

using tarnix::postscript::LimitKind;
using tarnix::postscript::make;

constexpr std::size_t kObjectCost = CQB_PostscriptVM_Interpreter::kObjectCost;
// What an element cell counts against the run's memory.
constexpr std::size_t kCellCost = sizeof(CQB_PostscriptVM_ElementCell) + sizeof(void*) + 16;

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view skip_blanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && is_blank(text[i])) {
        ++i;
    }
    return text.substr(i);
}

// A leading decimal integer in the C locale, saturated at the 32-bit limits; 0 when none.
std::int32_t leading_int(std::string_view text) {
    text = skip_blanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    std::size_t digits = 0;
    while (digits < text.size() && is_digit(text[digits])) {
        ++digits;
    }
    if (digits == 0) {
        return 0;
    }
    std::string number = negative ? "-" : "";
    number.append(text.substr(0, digits));
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        return negative ? std::numeric_limits<std::int32_t>::min()
                        : std::numeric_limits<std::int32_t>::max();
    }
    return error == std::errc() ? value : 0;
}

// A leading decimal real in the C locale: a sign, digits with at most one point, an exponent.
// 0 when there is none or it lies beyond the range of a double.
double leading_real(std::string_view text) {
    text = skip_blanks(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t start = i;
    std::size_t mantissa_digits = 0;
    while (i < text.size() && is_digit(text[i])) {
        ++i;
        ++mantissa_digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && is_digit(text[i])) {
            ++i;
            ++mantissa_digits;
        }
    }
    if (mantissa_digits == 0) {
        return 0;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        if (j < text.size() && is_digit(text[j])) {
            while (j < text.size() && is_digit(text[j])) {
                ++j;
            }
            i = j;
        }
    }
    double value = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + i;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error != std::errc() || end != last || !std::isfinite(value)) {
        return 0;
    }
    return negative ? -value : value;
}

// Whether n parts of `unit` bytes each, beside `extra`, may be made: RangeCheck for a negative
// n, Limit beyond `bound` or the run's memory. Nothing stays charged.
bool size_fits(CQB_PostscriptVM_Interpreter* context, std::int64_t n, std::size_t bound,
               LimitKind kind, std::size_t unit, std::size_t extra) {
    if (n < 0) {
        context->SetStatus(CQB_PostscriptVM_Status::RangeCheck);
        return false;
    }
    if (static_cast<std::uint64_t>(n) > bound) {
        return context->HitLimit(kind);
    }
    if (static_cast<std::uint64_t>(n) > context->Limits.memory_bytes / unit) {
        return context->HitLimit(LimitKind::Memory);
    }
    const std::size_t cost = static_cast<std::size_t>(n) * unit + extra;
    if (!context->Charge(cost)) {
        return false;
    }
    context->Refund(cost);
    return true;
}

}  // namespace

const char* tarnix::postscript::type_text(std::uint32_t type) {
    static constexpr const char* kTexts[] = {
        "",           "booleantype",     "fonttype", "integertype", "marktype", "nametype",
        "nulltype",   "operatortype",    "realtype", "arraytype",   "dicttype", "filetype",
        "gstatetype", "packedarraytype", "savetype", "stringtype"};
    return type < std::size(kTexts) ? kTexts[type] : "";
}

// ---- The block store ----

namespace {

// Sizes in steps of 16 bytes up to 256; larger objects go to the heap directly.
constexpr std::size_t kPoolStep = 16;
constexpr std::size_t kPoolClasses = 16;
// Freed blocks kept per size; beyond it they go back to the heap.
constexpr std::uint32_t kPoolKeep = 4096;

struct ObjectPoolBlock {
    ObjectPoolBlock* next;
};

// Trivially destructible, so it can be read at any time in the thread's life.
struct ObjectPool {
    ObjectPoolBlock* heads[kPoolClasses];
    std::uint32_t counts[kPoolClasses];
    bool closed;
};
thread_local ObjectPool object_pool{};

// Gives the kept blocks back when the thread ends; objects freed after that go to the heap.
struct ObjectPoolDrain {
    ~ObjectPoolDrain() {
        for (std::size_t i = 0; i < kPoolClasses; ++i) {
            while (ObjectPoolBlock* block = object_pool.heads[i]) {
                ASAN_UNPOISON_MEMORY_REGION(block, (i + 1) * kPoolStep);
                object_pool.heads[i] = block->next;
                ::operator delete(block);
            }
            object_pool.counts[i] = 0;
        }
        object_pool.closed = true;
    }
};
thread_local ObjectPoolDrain object_pool_drain;

std::size_t object_pool_class(std::size_t size) {
    return (size + kPoolStep - 1) / kPoolStep - 1;
}

}  // namespace

void* CQB_PostscriptVM_Object::operator new(std::size_t size) {
    const std::size_t c = object_pool_class(size);
    if (c < kPoolClasses) {
        if (ObjectPoolBlock* block = object_pool.heads[c]) {
            // A freed block stays poisoned until it is handed out again.
            ASAN_UNPOISON_MEMORY_REGION(block, (c + 1) * kPoolStep);
            object_pool.heads[c] = block->next;
            --object_pool.counts[c];
            return block;
        }
        return ::operator new((c + 1) * kPoolStep);
    }
    return ::operator new(size);
}

void CQB_PostscriptVM_Object::operator delete(void* block, std::size_t size) noexcept {
    const std::size_t c = object_pool_class(size);
    if (c >= kPoolClasses || block == nullptr) {
        ::operator delete(block);
        return;
    }
    // Touching the drain makes the thread give the blocks back at its end.
    static_cast<void>(&object_pool_drain);
    if (object_pool.closed || object_pool.counts[c] >= kPoolKeep) {
        ::operator delete(block);
        return;
    }
    auto* freed = static_cast<ObjectPoolBlock*>(block);
    freed->next = object_pool.heads[c];
    object_pool.heads[c] = freed;
    ++object_pool.counts[c];
    ASAN_POISON_MEMORY_REGION(freed, (c + 1) * kPoolStep);
}

// ---- The base ----

CQB_PostscriptVM_Object::CQB_PostscriptVM_Object(CQB_PostscriptVM_Interpreter* context)
    : context_(context) {
    context_->link(this);
}

CQB_PostscriptVM_Object::CQB_PostscriptVM_Object(CQB_PostscriptVM_Interpreter* context,
                                                 std::string_view name)
    : Name(name), context_(context) {
    context_->link(this);
}

CQB_PostscriptVM_Object::~CQB_PostscriptVM_Object() {
    context_->unlink(this);
    Type = 0;
}

bool CQB_PostscriptVM_Object::TearingDown() const {
    return context_->TearingDown();
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Object::AddRef() {
    ++RefCount;
    return this;
}

bool CQB_PostscriptVM_Object::CopyFrom(CQB_PostscriptVM_Object*) {
    return false;
}
CQB_PostscriptVM_Object* CQB_PostscriptVM_Object::CopyInto(CQB_PostscriptVM_Object*) {
    return nullptr;
}
std::int32_t CQB_PostscriptVM_Object::GetInt() {
    return 0;
}
double CQB_PostscriptVM_Object::GetReal() {
    return 0.0;
}
std::string CQB_PostscriptVM_Object::GetName() {
    return Name;
}
void CQB_PostscriptVM_Object::SetInt(std::int32_t) {}
void CQB_PostscriptVM_Object::SetReal(double) {}
bool CQB_PostscriptVM_Object::SetName(const char* text) {
    Name = text != nullptr ? text : "";
    FoundGeneration = 0;
    return true;
}
std::int64_t CQB_PostscriptVM_Object::Count() {
    return 0;
}
void CQB_PostscriptVM_Object::Changed(int) {}
void CQB_PostscriptVM_Object::Reserved() {}

bool CQB_PostscriptVM_Object::Execute(CQB_PostscriptVM_Interpreter* context) {
    const bool pushed = context->OperandStack.Push(AddRef());
    context->OperandStack.Changed();
    return pushed;
}

std::int32_t CQB_PostscriptVM_Object::Release(CQB_PostscriptVM_Object* object) {
    if (object == nullptr) {
        return 0;
    }
    // The context deletes its objects itself then, in no particular order.
    if (object->TearingDown()) {
        return object->RefCount;
    }
    if (object->RefCount <= 0) {
        // Already released: never delete twice.
        --object->RefCount;
        return object->RefCount;
    }
    const std::int32_t count = --object->RefCount;
    if (count == 0) {
        delete object;
    }
    return count;
}

// ---- Values ----

CQB_PostscriptVM_Object_Null::CQB_PostscriptVM_Object_Null(CQB_PostscriptVM_Interpreter* context)
    : CQB_PostscriptVM_Object(context) {
    Type = CQB_PostscriptVM_ObjectType::NullType;
}
CQB_PostscriptVM_Object* CQB_PostscriptVM_Object_Null::Copy() {
    return make<CQB_PostscriptVM_Object_Null>(Context());
}

CQB_PostscriptVM_Object_Boolean::CQB_PostscriptVM_Object_Boolean(
    CQB_PostscriptVM_Interpreter* context, bool value)
    : CQB_PostscriptVM_Object(context), Value(value ? 1 : 0) {
    Type = CQB_PostscriptVM_ObjectType::BooleanType;
}
CQB_PostscriptVM_Object* CQB_PostscriptVM_Object_Boolean::Copy() {
    auto* copy = make<CQB_PostscriptVM_Object_Boolean>(Context(), false);
    copy->Value = Value;
    return copy;
}

CQB_PostscriptVM_Object_Int::CQB_PostscriptVM_Object_Int(CQB_PostscriptVM_Interpreter* context,
                                                         std::int32_t value)
    : CQB_PostscriptVM_Object(context), Value(value) {
    Type = CQB_PostscriptVM_ObjectType::IntegerType;
}
CQB_PostscriptVM_Object* CQB_PostscriptVM_Object_Int::Copy() {
    return make<CQB_PostscriptVM_Object_Int>(Context(), Value);
}

CQB_PostscriptVM_Object_Real::CQB_PostscriptVM_Object_Real(CQB_PostscriptVM_Interpreter* context,
                                                           double value)
    : CQB_PostscriptVM_Object(context), Value(value) {
    Type = CQB_PostscriptVM_ObjectType::RealType;
}
CQB_PostscriptVM_Object* CQB_PostscriptVM_Object_Real::Copy() {
    return make<CQB_PostscriptVM_Object_Real>(Context(), Value);
}
std::int32_t CQB_PostscriptVM_Object_Real::GetInt() {
    // A cast of a value outside the range of int is undefined.
    if (std::isnan(Value)) {
        return 0;
    }
    if (Value >= 2147483647.0) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (Value <= -2147483648.0) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(Value);
}

CQB_PostscriptVM_Object_Name::CQB_PostscriptVM_Object_Name(CQB_PostscriptVM_Interpreter* context,
                                                           std::string_view text, bool executable)
    : CQB_PostscriptVM_Object(context, text) {
    Type = CQB_PostscriptVM_ObjectType::NameType;
    Executable = executable ? 1 : 0;
}
CQB_PostscriptVM_Object* CQB_PostscriptVM_Object_Name::Copy() {
    return make<CQB_PostscriptVM_Object_Name>(Context(), Name, Executable != 0);
}

CQB_PostscriptVM_Object_Mark::CQB_PostscriptVM_Object_Mark(CQB_PostscriptVM_Interpreter* context,
                                                           std::string_view text)
    : CQB_PostscriptVM_Object(context, text) {
    Type = CQB_PostscriptVM_ObjectType::MarkType;
}
CQB_PostscriptVM_Object* CQB_PostscriptVM_Object_Mark::Copy() {
    return make<CQB_PostscriptVM_Object_Mark>(Context(), Name);
}

CQB_PostscriptVM_Object_Comment::CQB_PostscriptVM_Object_Comment(
    CQB_PostscriptVM_Interpreter* context, std::string_view text)
    : CQB_PostscriptVM_Object(context, text) {
    Type = CQB_PostscriptVM_ObjectType::CommentType;
}
CQB_PostscriptVM_Object* CQB_PostscriptVM_Object_Comment::Copy() {
    return make<CQB_PostscriptVM_Object_Comment>(Context(), Name);
}

CQB_PostscriptVM_Object_Save::CQB_PostscriptVM_Object_Save(CQB_PostscriptVM_Interpreter* context)
    : CQB_PostscriptVM_Object(context) {
    Type = CQB_PostscriptVM_ObjectType::SaveType;
}
CQB_PostscriptVM_Object* CQB_PostscriptVM_Object_Save::Copy() {
    return make<CQB_PostscriptVM_Object_Save>(Context());
}

// ---- Arrays and procedures ----

CQB_PostscriptVM_Object_Array::CQB_PostscriptVM_Object_Array(CQB_PostscriptVM_Interpreter* context,
                                                             std::size_t n)
    : CQB_PostscriptVM_Object(context) {
    Type = CQB_PostscriptVM_ObjectType::ArrayType;
    Cells.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (!add_cell(make<CQB_PostscriptVM_Object_Null>(context), false)) {
            break;
        }
    }
}

CQB_PostscriptVM_Object_Array::~CQB_PostscriptVM_Object_Array() {
    ReleaseElements();
}

CQB_PostscriptVM_Object_Array* CQB_PostscriptVM_Object_Array::Create(
    CQB_PostscriptVM_Interpreter* context, std::int64_t n) {
    // Each cell holds a null object of its own.
    if (!size_fits(context, n, context->Limits.elements, LimitKind::Elements,
                   kCellCost + kObjectCost, 0)) {
        return nullptr;
    }
    return make<CQB_PostscriptVM_Object_Array>(context, static_cast<std::size_t>(n));
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Object_Array::Copy() {
    return make<CQB_PostscriptVM_Object_Array>(Context());
}

bool CQB_PostscriptVM_Object_Array::add_cell(CQB_PostscriptVM_Object* object, bool at_front) {
    CQB_PostscriptVM_Interpreter* context = Context();
    if (Cells.size() >= context->Limits.elements) {
        CQB_PostscriptVM_Object::Release(object);
        return context->HitLimit(LimitKind::Elements);
    }
    if (!context->Charge(kCellCost)) {
        CQB_PostscriptVM_Object::Release(object);
        return false;
    }
    auto cell = std::make_unique<CQB_PostscriptVM_ElementCell>();
    cell->Object = object;
    if (at_front) {
        Cells.insert(Cells.begin(), cell.release());
    } else {
        Cells.push_back(cell.release());
    }
    return true;
}

bool CQB_PostscriptVM_Object_Array::Append(CQB_PostscriptVM_Object* object) {
    return object != nullptr && add_cell(object, false);
}

bool CQB_PostscriptVM_Object_Array::Prepend(CQB_PostscriptVM_Object* object) {
    return object != nullptr && add_cell(object, true);
}

void CQB_PostscriptVM_Object_Array::store(CQB_PostscriptVM_ElementCell* cell,
                                          CQB_PostscriptVM_Object* object) {
    CQB_PostscriptVM_Object* old = cell->Object;
    cell->Object = object;
    CQB_PostscriptVM_Object::Release(old);
}

bool CQB_PostscriptVM_Object_Array::Put(std::int64_t index, CQB_PostscriptVM_Object* object) {
    if (index < 0 || index >= Count() || Cells[static_cast<std::size_t>(index)] == nullptr) {
        CQB_PostscriptVM_Object::Release(object);
        return false;
    }
    store(Cells[static_cast<std::size_t>(index)], object);
    return true;
}

namespace {
// Where a, b, c, d, tx and ty stand in the row-vector matrix.
constexpr int kMatrixSlots[6] = {0, 1, 3, 4, 6, 7};
}  // namespace

CQB_Matrix3x3 CQB_PostscriptVM_Object_Array::ReadMatrix() const {
    CQB_Matrix3x3 matrix;
    for (int i = 0; i < 6; ++i) {
        CQB_PostscriptVM_Object* element = Get(i);
        matrix.m[kMatrixSlots[i]] = element != nullptr ? element->GetReal() : 0.0;
    }
    return matrix;
}

void CQB_PostscriptVM_Object_Array::WriteMatrix(const CQB_Matrix3x3& matrix) {
    for (int i = 0; i < 6 && i < Count(); ++i) {
        Put(i, tarnix::postscript::make<CQB_PostscriptVM_Object_Real>(Context(),
                                                                      matrix.m[kMatrixSlots[i]]));
    }
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Object_Array::Get(std::int64_t index) const {
    if (index < 0 || index >= static_cast<std::int64_t>(Cells.size())) {
        return nullptr;
    }
    const CQB_PostscriptVM_ElementCell* cell = Cells[static_cast<std::size_t>(index)];
    return cell != nullptr ? cell->Object : nullptr;
}

CQB_PostscriptVM_Object_Array* CQB_PostscriptVM_Object_Array::GetInterval(std::int64_t index,
                                                                          std::int64_t count) {
    if (index < 0 || count < 0 || count > Count() - index) {
        return nullptr;
    }
    auto* part = make<CQB_PostscriptVM_Object_Array>(Context());
    part->Cells.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = index; i < index + count; ++i) {
        CQB_PostscriptVM_ElementCell* cell = Cells[static_cast<std::size_t>(i)];
        ++cell->ShareCount;
        part->Cells.push_back(cell);
    }
    return part;
}

void CQB_PostscriptVM_Object_Array::ReleaseElements() {
    // Releasing an element may run destructors that reach this array again.
    std::vector<CQB_PostscriptVM_ElementCell*> cells;
    cells.swap(Cells);
    const bool tearing_down = TearingDown();
    for (CQB_PostscriptVM_ElementCell* cell : cells) {
        if (cell == nullptr || --cell->ShareCount > 0) {
            continue;
        }
        if (!tearing_down) {
            CQB_PostscriptVM_Object::Release(cell->Object);
        }
        delete cell;
        Context()->Refund(kCellCost);
    }
}

bool CQB_PostscriptVM_Object_Array::CopyFrom(CQB_PostscriptVM_Object* source) {
    auto* array = dynamic_cast<CQB_PostscriptVM_Object_Array*>(source);
    if (array == nullptr || source->Type != CQB_PostscriptVM_ObjectType::ArrayType ||
        array->Count() > Count()) {
        return false;
    }
    for (std::int64_t i = 0; i < array->Count(); ++i) {
        CQB_PostscriptVM_Object* element = array->Get(i);
        Put(i, element != nullptr ? element->AddRef() : nullptr);
    }
    return true;
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Object_Array::CopyInto(CQB_PostscriptVM_Object* target) {
    auto* array = dynamic_cast<CQB_PostscriptVM_Object_Array*>(target);
    if (array == nullptr || target->Type != CQB_PostscriptVM_ObjectType::ArrayType ||
        array->Count() < Count()) {
        return nullptr;
    }
    for (std::int64_t i = 0; i < Count(); ++i) {
        CQB_PostscriptVM_Object* element = Get(i);
        array->Put(i, element != nullptr ? element->AddRef() : nullptr);
    }
    return array->GetInterval(0, Count());
}

bool CQB_PostscriptVM_Object_Array::run_elements(CQB_PostscriptVM_Interpreter* context,
                                                 bool stop_on_failure) {
    // An element may redefine or drop what holds this array while it runs.
    ++RefCount;
    bool result = true;
    for (std::size_t i = 0; i < Cells.size(); ++i) {
        CQB_PostscriptVM_Object* element = Cells[i] != nullptr ? Cells[i]->Object : nullptr;
        const bool ok = context->ExecuteElement(element);
        if (context->Status == CQB_PostscriptVM_Status::Limit) {
            result = false;
            break;
        }
        if (!ok && stop_on_failure) {
            result = false;
            break;
        }
    }
    CQB_PostscriptVM_Object::Release(this);
    return result;
}

bool CQB_PostscriptVM_Object_Array::Execute(CQB_PostscriptVM_Interpreter* context) {
    if (Executable != 1) {
        return CQB_PostscriptVM_Object::Execute(context);
    }
    return run_elements(context, false);
}

bool CQB_PostscriptVM_Object_Array::Bind(CQB_PostscriptVM_Interpreter* context) {
    for (CQB_PostscriptVM_ElementCell* cell : Cells) {
        if (cell == nullptr || cell->Object == nullptr ||
            cell->Object->Type != CQB_PostscriptVM_ObjectType::NameType) {
            continue;
        }
        auto* name = static_cast<CQB_PostscriptVM_Object_Name*>(cell->Object);
        CQB_PostscriptVM_Object* found = context->DictStack.Lookup(name->Name);
        if (found != nullptr) {
            name->Binding = found;
        }
    }
    return true;
}

CQB_PostscriptVM_Object_Proc::CQB_PostscriptVM_Object_Proc(CQB_PostscriptVM_Interpreter* context)
    : CQB_PostscriptVM_Object_Array(context) {
    Executable = 1;
}

bool CQB_PostscriptVM_Object_Proc::Execute(CQB_PostscriptVM_Interpreter* context) {
    SetExecuting(1);
    return run_elements(context, true);
}

// ---- Strings ----

struct CQB_PostscriptVM_Object_String::Bytes {
    Bytes(CQB_PostscriptVM_Interpreter* owner, std::size_t n) : context(owner), data(n, 0) {
        context->Account(n);
    }
    ~Bytes() { context->Refund(data.size()); }
    Bytes(const Bytes&) = delete;
    Bytes& operator=(const Bytes&) = delete;
    void resize(std::size_t n) {
        if (n > data.size()) {
            context->Account(n - data.size());
        }
        data.resize(n, 0);
    }
    CQB_PostscriptVM_Interpreter* context;
    std::vector<std::uint8_t> data;
};

CQB_PostscriptVM_Object_String::CQB_PostscriptVM_Object_String(
    CQB_PostscriptVM_Interpreter* context, std::size_t n)
    : CQB_PostscriptVM_Object(context), bytes_(std::make_shared<Bytes>(context, n)), length_(n) {
    Type = CQB_PostscriptVM_ObjectType::StringType;
}

CQB_PostscriptVM_Object_String::CQB_PostscriptVM_Object_String(
    CQB_PostscriptVM_Interpreter* context, const void* bytes, std::size_t length)
    : CQB_PostscriptVM_Object_String(context, length) {
    if (length > 0) {
        std::memcpy(data(), bytes, length);
    }
}

CQB_PostscriptVM_Object_String::CQB_PostscriptVM_Object_String(
    CQB_PostscriptVM_Interpreter* context, SharedView, std::shared_ptr<Bytes> bytes,
    std::size_t offset, std::size_t length)
    : CQB_PostscriptVM_Object(context), bytes_(std::move(bytes)), offset_(offset), length_(length) {
    Type = CQB_PostscriptVM_ObjectType::StringType;
}

CQB_PostscriptVM_Object_String* CQB_PostscriptVM_Object_String::Create(
    CQB_PostscriptVM_Interpreter* context, std::int64_t n) {
    if (!size_fits(context, n, context->Limits.string_bytes, LimitKind::StringBytes, 1,
                   kObjectCost)) {
        return nullptr;
    }
    return make<CQB_PostscriptVM_Object_String>(context, static_cast<std::size_t>(n));
}

std::uint8_t* CQB_PostscriptVM_Object_String::data() const {
    return bytes_->data.data() + offset_;
}

std::string_view CQB_PostscriptVM_Object_String::View() const {
    return {reinterpret_cast<const char*>(data()), length_};
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Object_String::Copy() {
    return make<CQB_PostscriptVM_Object_String>(Context());
}

bool CQB_PostscriptVM_Object_String::CopyFrom(CQB_PostscriptVM_Object* source) {
    auto* string = dynamic_cast<CQB_PostscriptVM_Object_String*>(source);
    if (string == nullptr || source->Type != CQB_PostscriptVM_ObjectType::StringType ||
        string->Length() > Length()) {
        return false;
    }
    // The two may share their bytes.
    std::memmove(data(), string->data(), string->length_);
    return true;
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Object_String::CopyInto(CQB_PostscriptVM_Object* target) {
    auto* string = dynamic_cast<CQB_PostscriptVM_Object_String*>(target);
    if (string == nullptr || target->Type != CQB_PostscriptVM_ObjectType::StringType ||
        string->Length() < Length()) {
        return nullptr;
    }
    std::memmove(string->data(), data(), length_);
    return string->GetInterval(0, Length());
}

std::int32_t CQB_PostscriptVM_Object_String::GetInt() {
    return leading_int(View());
}
double CQB_PostscriptVM_Object_String::GetReal() {
    return leading_real(View());
}
std::string CQB_PostscriptVM_Object_String::GetName() {
    return std::string(View());
}

bool CQB_PostscriptVM_Object_String::SetName(const char* text) {
    if (text == nullptr) {
        return true;
    }
    const std::size_t n = std::strlen(text);
    if (n > length_) {
        CQB_PostscriptVM_Interpreter* context = Context();
        if (n > context->Limits.string_bytes) {
            return context->HitLimit(LimitKind::StringBytes);
        }
        if (!context->Charge(n - length_)) {
            return false;
        }
        context->Refund(n - length_);
        if (offset_ + length_ == bytes_->data.size()) {
            bytes_->resize(offset_ + n);
        } else {
            // A part inside other bytes grows on bytes of its own.
            auto grown = std::make_shared<Bytes>(context, n);
            std::memcpy(grown->data.data(), data(), length_);
            bytes_ = std::move(grown);
            offset_ = 0;
        }
        length_ = n;
    }
    std::memcpy(data(), text, n);
    return true;
}

std::string CQB_PostscriptVM_Object_String::GetCString() {
    return std::string(View());
}

std::vector<std::uint8_t> CQB_PostscriptVM_Object_String::GetBytes() {
    return {data(), data() + length_};
}

std::int32_t CQB_PostscriptVM_Object_String::GetChar(std::int64_t index) const {
    if (index < 0 || index >= Length()) {
        return 0;
    }
    return data()[index];
}

bool CQB_PostscriptVM_Object_String::PutChar(std::int64_t index, std::uint8_t byte) {
    if (index < 0 || index >= Length()) {
        return false;
    }
    data()[index] = byte;
    return true;
}

CQB_PostscriptVM_Object_String* CQB_PostscriptVM_Object_String::GetInterval(std::int64_t index,
                                                                            std::int64_t count) {
    if (index < 0 || count < 0 || count > Length() - index) {
        return nullptr;
    }
    return make<CQB_PostscriptVM_Object_String>(Context(), SharedView{}, bytes_,
                                                offset_ + static_cast<std::size_t>(index),
                                                static_cast<std::size_t>(count));
}

std::vector<std::uint8_t> CQB_PostscriptVM_Object_StringHexData::GetBytes() {
    const std::string_view digits = View();
    std::vector<std::uint8_t> bytes((digits.size() + 1) / 2, 0);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const char c = digits[i];
        const int value = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        bytes[i / 2] |= static_cast<std::uint8_t>((value & 15) << (i % 2 == 0 ? 4 : 0));
    }
    return bytes;
}

std::vector<std::uint8_t> CQB_PostscriptVM_Object_StringAscii85::GetBytes() {
    std::vector<std::uint8_t> bytes;
    tarnix::postscript::decode_ascii85_text(View(), bytes);
    return bytes;
}
