// What design objects need of the cutter catalogue's records, which the cutting layer implements.
#pragma once

#include <cstdint>
#include <memory>

class CQB_WString;

namespace tarnix::document {

// A cut material preset an object may own. The cutting layer's preset class implements it; the
// object model reads only its kind and name and copies presets through it.
class CutMaterialPreset {
public:
    static constexpr std::int32_t kKindCut = 0;
    static constexpr std::int32_t kKindDraw = 1;

    virtual ~CutMaterialPreset() = default;
    // Same kind and same name.
    virtual bool IsSameAs(const CutMaterialPreset& other) const = 0;
    // Name, kind and the values the other's change flags select.
    virtual void CopyFrom(const CutMaterialPreset& other) = 0;
    // A default preset of the same implementation: empty name and texts, kind cut.
    virtual std::unique_ptr<CutMaterialPreset> NewDefault() const = 0;
    virtual std::int32_t GetKind() const = 0;
    virtual const CQB_WString& GetName() const = 0;
    virtual void ClearName() = 0;
};

// The tool-holder data record an object may own; deleted through its virtual destructor.
class CutToolData {
public:
    virtual ~CutToolData() = default;
    // A new record filled from this one.
    virtual std::unique_ptr<CutToolData> Clone() const = 0;
};

}  // namespace tarnix::document
