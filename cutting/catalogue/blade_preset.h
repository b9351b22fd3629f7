// Blade presets of a cutter model: built-in, user and custom entries over one combined index.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/text/wstring.h"
#include "cutting/catalogue/life_token.h"

class CQB_FilePath;
class CQB_PrefsManager;
class CQB_XmlNode;
class CQB_XmlReader;
class CQB_XmlWriter;
class CQB_VemoBladePresetManagerRef;

// The blade values of one holder, as direct values or as positions in a model's value lists.
class CQB_VemoBladePreset {
public:
    static constexpr std::uint32_t kBladeOffset = 0x1;
    static constexpr std::uint32_t kOvercut = 0x2;
    static constexpr std::uint32_t kBladeOffsetIndex = 0x4;
    static constexpr std::uint32_t kOvercutIndex = 0x8;
    static constexpr std::uint32_t kMarker = 0x40;
    static constexpr std::uint32_t kVariant1 = 0x80;
    static constexpr std::uint32_t kVariant2 = 0x100;
    static constexpr std::uint32_t kVariant3 = 0x200;
    static constexpr std::int32_t kKindCut = 0;
    static constexpr std::int32_t kKindDraw = 1;

    // Empty, unmasked and locked: the state a file's preset is read into.
    CQB_VemoBladePreset() = default;
    // The first value is the blade offset index with mask bit 0x4, else the blade offset; the
    // second the overcut index with 0x8, else the overcut.
    CQB_VemoBladePreset(const wchar_t* name, std::int32_t first, std::int32_t second,
                        std::uint32_t mask, std::int32_t kind);

    CQB_VemoBladePreset& AssignMasked(const CQB_VemoBladePreset& other);
    bool Matches(const CQB_VemoBladePreset& other) const;
    // False only without an element.
    bool ReadXml(const CQB_XmlNode& node);
    void WriteXml(CQB_XmlWriter& writer) const;
    void SaveKeys(CQB_PrefsManager& store, const wchar_t* prefix) const;
    void LoadKeys(CQB_PrefsManager& store, const wchar_t* prefix);
    // The masked values and the mask; name, kind and locked stay.
    void CopyValues(const CQB_VemoBladePreset& other);

    std::weak_ptr<const void> WatchLife() const { return life_.Watch(); }

    std::uint32_t mask = 0;
    std::uint32_t initial_mask = 0;
    CQB_WString name;
    std::int32_t blade_offset = 0;
    std::int32_t blade_offset_index = 0;
    std::int32_t overcut = 0;
    std::int32_t overcut_index = 0;
    std::int32_t kind = kKindCut;
    bool locked = true;

private:
    tarnix::cutting::LifeToken life_;
};

// Combined index: built-in presets 0..n-1, the custom cut entry n, user presets from n + 1.
// The custom draw entry has no index of its own. A Ref shares its source's two lists; the current
// preset, defaults, custom entries, mask, name and modified flag are every manager's own.
class CQB_VemoBladePresetManager {
public:
    static constexpr std::uint32_t kFindNameMustMatch = 0x10000;
    // The values a model's presets hold until it says otherwise: a direct blade offset and
    // overcut.
    static constexpr std::uint32_t kDefaultValueMask =
        CQB_VemoBladePreset::kBladeOffset | CQB_VemoBladePreset::kOvercut;

    CQB_VemoBladePresetManager();
    CQB_VemoBladePresetManager(const CQB_VemoBladePresetManager&) = delete;
    CQB_VemoBladePresetManager& operator=(const CQB_VemoBladePresetManager&) = delete;
    virtual ~CQB_VemoBladePresetManager();

    void SetValueMask(std::uint32_t mask);
    std::uint32_t GetValueMask() const { return value_mask_; }
    virtual CQB_VemoBladePresetManager* GetSource() { return this; }
    const CQB_VemoBladePresetManager* GetSource() const;

    // Adds the file's presets as user presets; false for an empty path, a missing or unreadable
    // file and a file without a "blade_presets" element.
    virtual bool LoadFile(const CQB_FilePath& path, bool clear_first);
    // The "blade_presets" elements under the root of a parsed document; false when none.
    bool ReadDocument(const CQB_XmlReader& reader);
    virtual bool SaveFile(const CQB_FilePath& path, bool force);
    // Deletes the presets of this manager's own lists; the custom cut entry becomes current.
    CQB_VemoBladePreset* Clear();
    std::int32_t IsModified() const { return modified_; }
    void SetModified(std::int32_t flag) { modified_ = flag; }

    bool AddBuiltInPreset(std::unique_ptr<CQB_VemoBladePreset> preset, bool select);
    bool AddUserPreset(std::unique_ptr<CQB_VemoBladePreset> preset);
    bool RemoveUserPresetAt(std::int32_t index);
    bool RemoveUserPreset(const CQB_VemoBladePreset* preset);

    CQB_VemoBladePreset* GetAt(std::int32_t index);
    CQB_VemoBladePreset* GetBuiltInAt(std::int32_t index);
    CQB_VemoBladePreset* GetUserAt(std::int32_t index);
    std::int32_t GetBuiltInCount() const;
    std::int32_t GetUserCount() const;
    std::int32_t GetCutCustomIndex() const { return GetBuiltInCount(); }
    std::int32_t GetDrawCustomIndex() const { return GetBuiltInCount(); }
    std::int32_t IndexOf(const CQB_VemoBladePreset* preset) const;

    CQB_VemoBladePreset* FindMatch(const CQB_VemoBladePreset* probe, std::int32_t* index,
                                   std::int32_t unused = 0);
    CQB_VemoBladePreset* FindMatchBuiltIn(const CQB_VemoBladePreset* probe, std::int32_t* index);
    CQB_VemoBladePreset* FindMatchUser(const CQB_VemoBladePreset* probe, std::int32_t* index);
    CQB_VemoBladePreset* FindMatchOrCustom(const CQB_VemoBladePreset* probe, std::uint32_t flags,
                                           std::int32_t* index);
    std::int32_t IndexOfDefaultCutPreset() const { return IndexOf(default_cut_); }
    std::int32_t IndexOfDefaultDrawPreset() const { return IndexOf(default_draw_); }

    CQB_VemoBladePreset* GetCurrentPreset(std::int32_t* index);
    void SetCurrentPreset(CQB_VemoBladePreset* preset);
    CQB_VemoBladePreset* SelectPresetAt(std::int32_t index);
    CQB_VemoBladePreset* FindBuiltInPresetByName(const wchar_t* name, std::int32_t* index);
    CQB_VemoBladePreset* FindPresetByName(const wchar_t* name, std::int32_t* index);

    // The current preset when it has the kind, else the custom entry of the kind: what a tool
    // record takes when its preset has been deleted.
    CQB_VemoBladePreset* GetCurrentOfKind(std::int32_t kind);

    CQB_VemoBladePreset* GetCustomCutEntry() { return &custom_cut_; }
    CQB_VemoBladePreset* GetCustomDrawEntry() { return &custom_draw_; }
    CQB_VemoBladePreset* GetDefaultCutPreset() const { return default_cut_; }
    CQB_VemoBladePreset* GetDefaultDrawPreset() const { return default_draw_; }
    const CQB_WString& GetName() const { return name_; }
    void SetName(const wchar_t* name) { name_.Set(name); }
    const std::vector<CQB_VemoBladePresetManagerRef*>& GetChildManagers() const {
        return children_;
    }

private:
    friend class CQB_VemoBladePresetManagerRef;

    // Deletes a preset of this manager's lists after every manager sharing them has let go of it.
    void forget_preset(const CQB_VemoBladePreset* preset);
    void let_go(const CQB_VemoBladePreset* preset);

    std::vector<CQB_VemoBladePresetManagerRef*> children_;
    CQB_VemoBladePreset* current_ = nullptr;
    CQB_VemoBladePreset custom_cut_;
    CQB_VemoBladePreset custom_draw_;
    CQB_VemoBladePreset* default_cut_ = nullptr;
    CQB_VemoBladePreset* default_draw_ = nullptr;
    std::uint32_t value_mask_ = kDefaultValueMask;
    std::vector<std::unique_ptr<CQB_VemoBladePreset>> built_in_;
    std::vector<std::unique_ptr<CQB_VemoBladePreset>> user_;
    CQB_WString name_;
    std::int32_t modified_ = 0;
};

// A second view of a source manager's presets (a second tool head) with a current preset of its
// own. It has no file.
class CQB_VemoBladePresetManagerRef : public CQB_VemoBladePresetManager {
public:
    explicit CQB_VemoBladePresetManagerRef(CQB_VemoBladePresetManager& source);
    ~CQB_VemoBladePresetManagerRef() override;

    CQB_VemoBladePresetManager* GetSource() override { return source_; }
    bool LoadFile(const CQB_FilePath& path, bool clear_first) override { return true; }
    bool SaveFile(const CQB_FilePath& path, bool force) override { return true; }

private:
    friend class CQB_VemoBladePresetManager;

    CQB_VemoBladePresetManager* source_;
};
