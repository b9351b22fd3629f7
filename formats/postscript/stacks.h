// The operand, execution, dictionary and halftone stacks of a context, each within its bound.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "formats/postscript/objects.h"
#include "formats/postscript/run_limits.h"

class CQB_PostscriptVM_Object_Dict;
class CQB_PostscriptVM_Object_DictHalftone;
class CQB_PostscriptVM_Object_GState;
struct CQB_PostscriptVM_Prescan;

// Owned references, bottom first. The vector never grows past the stack's bound: a push there
// ends the run with Limit.
class CQB_PostscriptVM_Stack {
public:
    CQB_PostscriptVM_Stack(CQB_PostscriptVM_Interpreter* context,
                           tarnix::postscript::LimitKind bound);
    virtual ~CQB_PostscriptVM_Stack();
    CQB_PostscriptVM_Stack(const CQB_PostscriptVM_Stack&) = delete;
    CQB_PostscriptVM_Stack& operator=(const CQB_PostscriptVM_Stack&) = delete;

    // Takes over the reference; null is ignored. At the bound the object is released and the
    // result is false.
    virtual bool Push(CQB_PostscriptVM_Object* object) {
        // Nearly every push finds room already taken.
        if (object != nullptr && items_.size() < items_.capacity() &&
            items_.size() < *bound_value_) {
            items_.push_back(object);
            return true;
        }
        return push_growing(object);
    }
    // The top element, the reference handed on; null when the stack is empty.
    virtual CQB_PostscriptVM_Object* Pop() {
        if (items_.empty()) {
            return nullptr;
        }
        CQB_PostscriptVM_Object* top = items_.back();
        items_.pop_back();
        return top;
    }
    virtual CQB_PostscriptVM_Object* Top(std::int64_t depth) const;
    virtual CQB_PostscriptVM_Object* At(std::int64_t index) const;
    // "]": the elements above the nearest "[" as a new array; null, the elements released, when
    // there is no such mark.
    virtual CQB_PostscriptVM_Object* EndArray();
    // ">>": the pairs above the nearest "<<" as a dictionary named "D"; null as for EndArray.
    virtual CQB_PostscriptVM_Object* EndDict();
    virtual std::int64_t Count() const { return static_cast<std::int64_t>(items_.size()); }
    virtual std::int64_t CountToMark() const;
    virtual void Clear();
    virtual void ClearToMark();
    virtual bool Copy(std::int64_t n);
    virtual bool Index(std::int64_t n);
    // Each element from the bottom into the array's cell at start plus its position.
    virtual void StoreInto(CQB_PostscriptVM_Object_Array* array, std::int64_t start);
    // Rolls the top n elements by j positions, j taken modulo n.
    virtual bool Roll(std::int64_t n, std::int64_t j);
    virtual void Changed() {}
    virtual void Duplicated() {}

    CQB_PostscriptVM_Object* FindByName(std::string_view text) const;
    std::size_t Capacity() const { return items_.capacity(); }
    // Clear, and give the room back to the run's memory.
    void Free();

protected:
    // Room for `more` elements, within the bound and the run's memory; false with Limit.
    bool make_room(std::size_t more);
    bool push_growing(CQB_PostscriptVM_Object* object);
    CQB_PostscriptVM_Interpreter* context_;
    std::vector<CQB_PostscriptVM_Object*> items_;

private:
    std::int64_t mark_depth(std::string_view text) const;
    // The elements above the nearest mark of the text, taken off with the mark; false, the
    // stack emptied, when there is none.
    bool take_above_mark(std::string_view text, std::vector<CQB_PostscriptVM_Object*>& elements);
    tarnix::postscript::LimitKind bound_;
    // The context's figure for this stack's bound.
    const std::size_t* bound_value_;
    std::size_t charged_ = 0;
};

class CQB_PostscriptVM_DictStack final : public CQB_PostscriptVM_Stack {
public:
    explicit CQB_PostscriptVM_DictStack(CQB_PostscriptVM_Interpreter* context);
    ~CQB_PostscriptVM_DictStack() override;

    bool Push(CQB_PostscriptVM_Object* object) override;
    // Null, the stack unchanged, while two dictionaries or fewer are on it.
    CQB_PostscriptVM_Object* Pop() override;
    void Clear() override;

    // From the top dictionary down, then once more with the drawing-program alias of the text.
    CQB_PostscriptVM_Object* Lookup(std::string_view name,
                                    CQB_PostscriptVM_Object** found_in = nullptr) const;
    // As Lookup, the dictionary slot that holds the value (see Dict::LookupSlot).
    CQB_PostscriptVM_Object* const* LookupSlot(std::string_view name) const;
    // systemdict (level 3, or the prescan's level 1 to 3), globaldict and userdict pushed;
    // errordict, internaldict, pagedevicedict and GlobalFontDirectory kept aside.
    void CreateStandardDictionaries(const CQB_PostscriptVM_Prescan* prescan);

    CQB_PostscriptVM_Object_Dict* SystemDict = nullptr;
    CQB_PostscriptVM_Object_Dict* UserDict = nullptr;
    CQB_PostscriptVM_Object_Dict* GlobalDict = nullptr;
    CQB_PostscriptVM_Object_Dict* ErrorDict = nullptr;
    CQB_PostscriptVM_Object_Dict* InternalDict = nullptr;
    CQB_PostscriptVM_Object_Dict* PageDeviceDict = nullptr;
    CQB_PostscriptVM_Object_Dict* GlobalFontDirectory = nullptr;

private:
    CQB_PostscriptVM_Object* const* lookup_once(std::string_view name,
                                                CQB_PostscriptVM_Object** found_in) const;
    CQB_PostscriptVM_Object* const* lookup_slot(std::string_view name,
                                                CQB_PostscriptVM_Object** found_in) const;
};

class CQB_PostscriptVM_HalftoneStack final : public CQB_PostscriptVM_Stack {
public:
    explicit CQB_PostscriptVM_HalftoneStack(CQB_PostscriptVM_Interpreter* context);
    ~CQB_PostscriptVM_HalftoneStack() override;

    void Clear() override;
    // The halftone dictionaries "default" and "current", kept, not pushed.
    void CreateDefaults();

    CQB_PostscriptVM_Object_DictHalftone* Default = nullptr;
    CQB_PostscriptVM_Object_DictHalftone* Current = nullptr;
};

// gsave and grestore: owned graphics states, the current one last, above a base state. The
// states are made at first use, so a context that never draws holds none.
class CQB_PostscriptVM_GStateStack {
public:
    explicit CQB_PostscriptVM_GStateStack(CQB_PostscriptVM_Interpreter* context);
    ~CQB_PostscriptVM_GStateStack();
    CQB_PostscriptVM_GStateStack(const CQB_PostscriptVM_GStateStack&) = delete;
    CQB_PostscriptVM_GStateStack& operator=(const CQB_PostscriptVM_GStateStack&) = delete;

    // The base state, one state above it and the four transfer procedures; nothing when made.
    void Create();
    // The top state, or the base state when none is on the stack.
    CQB_PostscriptVM_Object_GState* Current();
    // gsave: a full copy of the current state. False with Limit at the stack's bound.
    bool Push();
    // grestore: false, nothing changed, while fewer than two states are on the stack.
    bool Pop();
    void ReleaseAll();
    void Destroy();
    std::int64_t Count() const { return static_cast<std::int64_t>(states_.size()); }

    // Owned empty procedures, and the current ones, which start as the same.
    CQB_PostscriptVM_Object_Proc* Transfer[4] = {nullptr, nullptr, nullptr, nullptr};
    CQB_PostscriptVM_Object_Proc* CurrentTransfer[4] = {nullptr, nullptr, nullptr, nullptr};

private:
    CQB_PostscriptVM_Interpreter* context_;
    std::vector<CQB_PostscriptVM_Object_GState*> states_;
    CQB_PostscriptVM_Object_GState* base_ = nullptr;
};
