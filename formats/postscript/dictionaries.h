// Dictionaries from key texts to objects, their standard kinds and the table of resource
// categories.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "formats/postscript/objects.h"

class CQB_PostscriptVM_Object_Dict : public CQB_PostscriptVM_Object {
public:
    // An empty name becomes "_" and the serial, which the context counts from 0.
    CQB_PostscriptVM_Object_Dict(CQB_PostscriptVM_Interpreter* context, std::string_view name = {});
    ~CQB_PostscriptVM_Object_Dict() override;

    CQB_PostscriptVM_Object* Copy() override;
    CQB_PostscriptVM_Object* CopyInto(CQB_PostscriptVM_Object* target) override;
    std::int64_t Count() override { return static_cast<std::int64_t>(Entries.size()); }
    // Fills the kind's standard entries; nothing in the base.
    virtual bool Populate();
    virtual void Clear();

    CQB_PostscriptVM_Object* Lookup(std::string_view key) const;
    // Where the key's value is held: the slot lives until the key is removed or the dictionary
    // cleared, and shows later values stored under the key. Null for an absent key.
    CQB_PostscriptVM_Object* const* LookupSlot(std::string_view key) const;
    // Takes over the reference to the value, releasing an earlier value of the key. False for
    // an absent key text, and with Limit at the element or memory bound.
    bool Put(const char* key, CQB_PostscriptVM_Object* value);
    bool Put(std::string_view key, CQB_PostscriptVM_Object* value);
    // Under the key object's GetName text.
    bool PutObject(CQB_PostscriptVM_Object* key, CQB_PostscriptVM_Object* value);
    // Populate's store: overwrites without releasing, then names the value after the key.
    bool PutByName(const char* key, CQB_PostscriptVM_Object* value);
    bool Replace(std::string_view key, CQB_PostscriptVM_Object* value);
    bool Remove(std::string_view key);

    // std::string orders byte-wise, a prefix first.
    std::map<std::string, CQB_PostscriptVM_Object*, std::less<>> Entries;
    std::uint32_t Serial = 0;
    // What "dict" was asked for; nothing reads it.
    std::int32_t Capacity = 0;

private:
    bool store(std::string_view key, CQB_PostscriptVM_Object* value, bool release_old);
};

// systemdict: the operators and "languagelevel".
class CQB_PostscriptVM_Object_DictSystem final : public CQB_PostscriptVM_Object_Dict {
public:
    using CQB_PostscriptVM_Object_Dict::CQB_PostscriptVM_Object_Dict;
    std::int32_t LanguageLevel = 3;
    bool Populate() override;
};

// "systemai_dict": the short operators of drawing-program files.
class CQB_PostscriptVM_Object_DictAi final : public CQB_PostscriptVM_Object_Dict {
public:
    using CQB_PostscriptVM_Object_Dict::CQB_PostscriptVM_Object_Dict;
    bool Populate() override;
};

// One resource category: eight standard entries beside its resources.
class CQB_PostscriptVM_Object_DictCategory final : public CQB_PostscriptVM_Object_Dict {
public:
    using CQB_PostscriptVM_Object_Dict::CQB_PostscriptVM_Object_Dict;
    bool Populate() override;
};

class CQB_PostscriptVM_Object_DictHalftone final : public CQB_PostscriptVM_Object_Dict {
public:
    using CQB_PostscriptVM_Object_Dict::CQB_PostscriptVM_Object_Dict;
    bool Populate() override;
};

class CQB_PostscriptVM_Object_DictShading;

// A pattern dictionary, as makepattern leaves it; graphics states hold counted references.
class CQB_PostscriptVM_Object_DictPattern final : public CQB_PostscriptVM_Object_Dict {
public:
    explicit CQB_PostscriptVM_Object_DictPattern(CQB_PostscriptVM_Interpreter* context,
                                                 std::string_view name = {});
    ~CQB_PostscriptVM_Object_DictPattern() override;

    // The file's pattern dictionary: true when a tiling or shading pattern was loaded.
    bool Load(CQB_PostscriptVM_Object* source);
    // A shading dictionary as "shfill" gives it; false only without a dictionary.
    bool LoadShading(CQB_PostscriptVM_Object* source);

    // -1 until loaded, then 1 tiling, 2 shading or the value the file gave.
    std::int32_t PatternType = -1;
    // Owned; null but for a shading pattern.
    CQB_PostscriptVM_Object_DictShading* Shading = nullptr;
    double Matrix[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    std::int32_t PaintType = 0;
    std::int32_t TilingType = 0;
    double XStep = 0;
    double YStep = 0;
    std::vector<std::int32_t> BBox;
    // The dictionary's "PaintProc", not counted: only its presence is read.
    CQB_PostscriptVM_Object* PaintProc = nullptr;

private:
    void replace_shading(CQB_PostscriptVM_Object_DictShading* shading);
};

// The context's table of resource categories.
class CQB_PostscriptVM_Dictionary {
public:
    explicit CQB_PostscriptVM_Dictionary(CQB_PostscriptVM_Interpreter* context);
    ~CQB_PostscriptVM_Dictionary();
    CQB_PostscriptVM_Dictionary(const CQB_PostscriptVM_Dictionary&) = delete;
    CQB_PostscriptVM_Dictionary& operator=(const CQB_PostscriptVM_Dictionary&) = delete;

    // The 33 standard categories, "Generic" inside "Category".
    static constexpr int kStandardCategories = 33;

    CQB_PostscriptVM_Object_DictCategory* AddCategory(std::string_view name);
    void CreateCategories();
    CQB_PostscriptVM_Object_DictCategory* FindCategory(std::string_view name) const;
    CQB_PostscriptVM_Object* FindResource(std::string_view category, std::string_view key) const;
    void Clear();
    std::size_t Count() const { return Categories.size(); }

    std::map<std::string, CQB_PostscriptVM_Object_DictCategory*, std::less<>> Categories;

private:
    CQB_PostscriptVM_Interpreter* context_;
};
