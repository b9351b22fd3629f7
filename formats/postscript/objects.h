// The interpreter's values: the reference-counted object base, numbers, names, marks, comments,
// arrays, procedures and byte strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "geometry/kit/matrix.h"

class CQB_PostscriptVM_Interpreter;

// Type codes, kept in CQB_PostscriptVM_Object::Type.
struct CQB_PostscriptVM_ObjectType {
    enum : std::uint32_t {
        BooleanType = 1,
        FontType = 2,
        IntegerType = 3,
        MarkType = 4,
        NameType = 5,
        NullType = 6,
        OperatorType = 7,
        RealType = 8,
        ArrayType = 9,
        DictType = 10,
        FileType = 11,
        GStateType = 12,
        PackedArrayType = 13,
        SaveType = 14,
        StringType = 15,
        CommentType = 16,
        StructuredCommentType = 17,
    };
};

namespace tarnix::postscript {
// The text of the type operator for a type code; empty for comments and unknown codes.
const char* type_text(std::uint32_t type);

// Makes an object of the context. The context owns it from construction on: a release to zero
// deletes it, and the context's Destroy deletes whatever is left.
template <class T, class... Args>
T* make(CQB_PostscriptVM_Interpreter* context, Args&&... args) {
    return new T(context, std::forward<Args>(args)...);
}
}  // namespace tarnix::postscript

// Every object belongs to the context it was made in: a release to zero deletes it at once,
// and the context's Destroy deletes whatever is left, cycles included.
class CQB_PostscriptVM_Object {
public:
    // Unnamed, as numbers are: made on nearly every step, so no text is made for them.
    explicit CQB_PostscriptVM_Object(CQB_PostscriptVM_Interpreter* context);
    CQB_PostscriptVM_Object(CQB_PostscriptVM_Interpreter* context, std::string_view name);
    virtual ~CQB_PostscriptVM_Object();
    CQB_PostscriptVM_Object(const CQB_PostscriptVM_Object&) = delete;
    CQB_PostscriptVM_Object& operator=(const CQB_PostscriptVM_Object&) = delete;

    std::uint32_t Type = 0;
    std::int32_t Executable = 0;
    std::int32_t Access = 0;
    std::string Name;
    std::int32_t RefCount = 1;
    // Where an executable name or operator last found its value, and the context's key
    // generation then; a copy starts without.
    CQB_PostscriptVM_Object* const* FoundSlot = nullptr;
    std::uint64_t FoundGeneration = 0;

    // Blocks come from a per-thread store of freed ones: a run makes and drops an object on
    // nearly every step.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    // A reference the caller owns: this object shared, or a copy for the value classes.
    virtual CQB_PostscriptVM_Object* AddRef();
    virtual CQB_PostscriptVM_Object* Copy() = 0;
    virtual bool CopyFrom(CQB_PostscriptVM_Object* source);
    virtual CQB_PostscriptVM_Object* CopyInto(CQB_PostscriptVM_Object* target);
    virtual std::int32_t GetInt();
    virtual double GetReal();
    virtual std::string GetName();
    virtual void SetInt(std::int32_t value);
    virtual void SetReal(double value);
    virtual bool SetName(const char* text);
    virtual std::int64_t Count();
    virtual void Changed(int what);
    virtual void Reserved();
    // Pushes AddRef of the object on the context's operand stack.
    virtual bool Execute(CQB_PostscriptVM_Interpreter* context);

    // Count down by one; at zero the object is deleted; below zero nothing happens. The new
    // count, or 0 for a null object.
    static std::int32_t Release(CQB_PostscriptVM_Object* object);

    CQB_PostscriptVM_Interpreter* Context() const { return context_; }

protected:
    // True while the context deletes its remaining objects: nothing may be released then.
    bool TearingDown() const;

private:
    friend class CQB_PostscriptVM_Interpreter;
    CQB_PostscriptVM_Interpreter* context_;
    CQB_PostscriptVM_Object* live_prev_ = nullptr;
    CQB_PostscriptVM_Object* live_next_ = nullptr;
};

class CQB_PostscriptVM_Object_Null final : public CQB_PostscriptVM_Object {
public:
    explicit CQB_PostscriptVM_Object_Null(CQB_PostscriptVM_Interpreter* context);
    CQB_PostscriptVM_Object* AddRef() override { return Copy(); }
    CQB_PostscriptVM_Object* Copy() override;
};

class CQB_PostscriptVM_Object_Boolean final : public CQB_PostscriptVM_Object {
public:
    CQB_PostscriptVM_Object_Boolean(CQB_PostscriptVM_Interpreter* context, bool value);
    std::int32_t Value;
    CQB_PostscriptVM_Object* AddRef() override { return Copy(); }
    CQB_PostscriptVM_Object* Copy() override;
    std::int32_t GetInt() override { return Value; }
    void SetInt(std::int32_t value) override { Value = value; }
};

class CQB_PostscriptVM_Object_Int final : public CQB_PostscriptVM_Object {
public:
    CQB_PostscriptVM_Object_Int(CQB_PostscriptVM_Interpreter* context, std::int32_t value);
    std::int32_t Value;
    CQB_PostscriptVM_Object* AddRef() override { return Copy(); }
    CQB_PostscriptVM_Object* Copy() override;
    std::int32_t GetInt() override { return Value; }
    double GetReal() override { return Value; }
    void SetInt(std::int32_t value) override { Value = value; }
};

class CQB_PostscriptVM_Object_Real final : public CQB_PostscriptVM_Object {
public:
    CQB_PostscriptVM_Object_Real(CQB_PostscriptVM_Interpreter* context, double value);
    double Value;
    CQB_PostscriptVM_Object* AddRef() override { return Copy(); }
    CQB_PostscriptVM_Object* Copy() override;
    // Truncated toward zero, saturated at the 32-bit limits; NaN gives 0.
    std::int32_t GetInt() override;
    double GetReal() override { return Value; }
    void SetInt(std::int32_t value) override { Value = value; }
    void SetReal(double value) override { Value = value; }
};

class CQB_PostscriptVM_Object_Name final : public CQB_PostscriptVM_Object {
public:
    CQB_PostscriptVM_Object_Name(CQB_PostscriptVM_Interpreter* context, std::string_view text,
                                 bool executable);
    // Not a counted reference.
    CQB_PostscriptVM_Object* Binding = nullptr;
    CQB_PostscriptVM_Object* AddRef() override { return Copy(); }
    CQB_PostscriptVM_Object* Copy() override;
};

// "[", "]", "<<" or ">>".
class CQB_PostscriptVM_Object_Mark final : public CQB_PostscriptVM_Object {
public:
    CQB_PostscriptVM_Object_Mark(CQB_PostscriptVM_Interpreter* context, std::string_view text);
    CQB_PostscriptVM_Object* AddRef() override { return Copy(); }
    CQB_PostscriptVM_Object* Copy() override;
    bool Execute(CQB_PostscriptVM_Interpreter*) override { return true; }
};

class CQB_PostscriptVM_Object_Comment final : public CQB_PostscriptVM_Object {
public:
    CQB_PostscriptVM_Object_Comment(CQB_PostscriptVM_Interpreter* context, std::string_view text);
    CQB_PostscriptVM_Object* Copy() override;
};

class CQB_PostscriptVM_Object_Save final : public CQB_PostscriptVM_Object {
public:
    explicit CQB_PostscriptVM_Object_Save(CQB_PostscriptVM_Interpreter* context);
    CQB_PostscriptVM_Object* Copy() override;
};

// An element slot, shared between arrays that share storage.
struct CQB_PostscriptVM_ElementCell {
    CQB_PostscriptVM_Object* Object = nullptr;
    std::int32_t ShareCount = 1;
};

class CQB_PostscriptVM_Object_Array : public CQB_PostscriptVM_Object {
public:
    // n cells of null; literal. `Create` checks the size against the run's bounds.
    CQB_PostscriptVM_Object_Array(CQB_PostscriptVM_Interpreter* context, std::size_t n = 0);
    ~CQB_PostscriptVM_Object_Array() override;
    // Null with RangeCheck for a negative size, with Limit beyond the bounds.
    static CQB_PostscriptVM_Object_Array* Create(CQB_PostscriptVM_Interpreter* context,
                                                 std::int64_t n);

    CQB_PostscriptVM_Object* Copy() override;
    bool CopyFrom(CQB_PostscriptVM_Object* source) override;
    CQB_PostscriptVM_Object* CopyInto(CQB_PostscriptVM_Object* target) override;
    std::int64_t Count() override { return static_cast<std::int64_t>(Cells.size()); }
    bool Execute(CQB_PostscriptVM_Interpreter* context) override;
    virtual void ReleaseElements();

    // Take over the caller's reference; null is ignored. False at the element bound.
    bool Append(CQB_PostscriptVM_Object* object);
    bool Prepend(CQB_PostscriptVM_Object* object);
    bool Put(std::int64_t index, CQB_PostscriptVM_Object* object);
    // The element at the index, no reference added; null out of range.
    CQB_PostscriptVM_Object* Get(std::int64_t index) const;
    // A new array sharing the cells index .. index+count-1; null out of range.
    CQB_PostscriptVM_Object_Array* GetInterval(std::int64_t index, std::int64_t count);
    bool Bind(CQB_PostscriptVM_Interpreter* context);
    // Elements 0 to 5 as a, b, c, d, tx, ty; the caller makes sure that there are six.
    CQB_Matrix3x3 ReadMatrix() const;
    // Elements 0 to 5 become new reals; positions the array does not have are skipped.
    void WriteMatrix(const CQB_Matrix3x3& matrix);

    std::vector<CQB_PostscriptVM_ElementCell*> Cells;

protected:
    // Runs every element through the context; with `stop_on_failure` the first false ends it.
    bool run_elements(CQB_PostscriptVM_Interpreter* context, bool stop_on_failure);

private:
    bool add_cell(CQB_PostscriptVM_Object* object, bool at_front);
    void store(CQB_PostscriptVM_ElementCell* cell, CQB_PostscriptVM_Object* object);
};

// A procedure in braces: runs whatever its Executable attribute says, and stops at the first
// element that fails.
class CQB_PostscriptVM_Object_Proc final : public CQB_PostscriptVM_Object_Array {
public:
    explicit CQB_PostscriptVM_Object_Proc(CQB_PostscriptVM_Interpreter* context);
    bool Execute(CQB_PostscriptVM_Interpreter* context) override;
    virtual void SetExecuting(int) {}
};

// Characters as bytes; GetInterval shares the bytes, so a PutChar through the part changes the
// whole.
class CQB_PostscriptVM_Object_String : public CQB_PostscriptVM_Object {
public:
    // n zero bytes.
    CQB_PostscriptVM_Object_String(CQB_PostscriptVM_Interpreter* context, std::size_t n = 0);
    CQB_PostscriptVM_Object_String(CQB_PostscriptVM_Interpreter* context, const void* bytes,
                                   std::size_t length);
    // Null with RangeCheck for a negative size, with Limit beyond the bounds.
    static CQB_PostscriptVM_Object_String* Create(CQB_PostscriptVM_Interpreter* context,
                                                  std::int64_t n);

    CQB_PostscriptVM_Object* Copy() override;
    bool CopyFrom(CQB_PostscriptVM_Object* source) override;
    CQB_PostscriptVM_Object* CopyInto(CQB_PostscriptVM_Object* target) override;
    // The leading number of the text, read in the C locale; 0 when there is none.
    std::int32_t GetInt() override;
    double GetReal() override;
    std::string GetName() override;
    // Writes the text's bytes from the first character on, growing the string where it is
    // shorter; later characters stay.
    bool SetName(const char* text) override;
    std::int64_t Count() override { return Length(); }

    virtual std::int64_t Length() const { return static_cast<std::int64_t>(length_); }
    virtual std::string GetCString();
    virtual std::vector<std::uint8_t> GetBytes();
    std::int32_t GetChar(std::int64_t index) const;
    bool PutChar(std::int64_t index, std::uint8_t byte);
    CQB_PostscriptVM_Object_String* GetInterval(std::int64_t index, std::int64_t count);
    std::string_view View() const;

    // Shared byte storage, counted against the run's memory while it lives.
    struct Bytes;
    // A part of another string's bytes (GetInterval).
    struct SharedView {};
    CQB_PostscriptVM_Object_String(CQB_PostscriptVM_Interpreter* context, SharedView,
                                   std::shared_ptr<Bytes> bytes, std::size_t offset,
                                   std::size_t length);

private:
    std::uint8_t* data() const;
    std::shared_ptr<Bytes> bytes_;
    std::size_t offset_ = 0;
    std::size_t length_ = 0;
};

// Characters are the hexadecimal digits as read.
class CQB_PostscriptVM_Object_StringHexData final : public CQB_PostscriptVM_Object_String {
public:
    using CQB_PostscriptVM_Object_String::CQB_PostscriptVM_Object_String;
    // The digit pairs decoded; an odd last digit counts as followed by 0.
    std::vector<std::uint8_t> GetBytes() override;
};

// Characters are the ASCII85 text as read.
class CQB_PostscriptVM_Object_StringAscii85 final : public CQB_PostscriptVM_Object_String {
public:
    using CQB_PostscriptVM_Object_String::CQB_PostscriptVM_Object_String;
    // The text decoded as the ASCII85 filter decodes it.
    std::vector<std::uint8_t> GetBytes() override;
};

class CQB_PostscriptVM_Object_StringBinaryData final : public CQB_PostscriptVM_Object_String {
public:
    using CQB_PostscriptVM_Object_String::CQB_PostscriptVM_Object_String;
    std::string HeaderLine;
};
