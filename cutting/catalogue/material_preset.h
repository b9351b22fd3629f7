// Material presets of a cutter model with their value masks, their group-entry form and managers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/text/wstring.h"
#include "cutting/catalogue/life_token.h"
#include "document/objects/cut_records.h"

class CQB_FilePath;
class CQB_PrefsManager;
class CQB_VemoBladePreset;
class CQB_VemoCutMaterialPresetManagerRef;
class CQB_VemoObject;
class CQB_XmlNode;
class CQB_XmlReader;
class CQB_XmlWriter;

// The cut values for one material. Name and kind always count; every other value only with its
// mask bit.
class CQB_VemoCutMaterialPreset : public tarnix::document::CutMaterialPreset {
public:
    static constexpr std::uint32_t kSpeed = 0x1;
    static constexpr std::uint32_t kPressure = 0x2;
    static constexpr std::uint32_t kHolder = 0x4;
    static constexpr std::uint32_t kBladeOffset = 0x8;
    static constexpr std::uint32_t kBladeOffsetSecond = 0x10;
    static constexpr std::uint32_t kOvercut = 0x20;
    static constexpr std::uint32_t kOvercutSecond = 0x40;
    static constexpr std::uint32_t kPasses = 0x80;
    static constexpr std::uint32_t kQi = 0x100;
    static constexpr std::uint32_t kAbt = 0x200;
    static constexpr std::uint32_t kStartZDepth = 0x400;
    static constexpr std::uint32_t kEndZDepth = 0x800;
    static constexpr std::uint32_t kMoveSpeed = 0x1000;
    static constexpr std::uint32_t kPlungeSpeed = 0x2000;
    static constexpr std::uint32_t kLiftSpeed = 0x4000;
    static constexpr std::uint32_t kCrs = 0x8000;
    static constexpr std::uint32_t kBd = 0x10000;
    static constexpr std::uint32_t kSecondPressure = 0x20000;

    // Passes 1, bd 1, holder tool byte 1, everything else empty: what a file's preset is read
    // into.
    CQB_VemoCutMaterialPreset() = default;
    // Second pressure 60 % of the pressure, move, plunge and lift speed the speed; mask 0x1003.
    CQB_VemoCutMaterialPreset(const wchar_t* name, std::int32_t speed, std::int32_t pressure,
                              std::int32_t kind);
    CQB_VemoCutMaterialPreset(const CQB_VemoCutMaterialPreset&) = default;
    CQB_VemoCutMaterialPreset& operator=(const CQB_VemoCutMaterialPreset&) = default;

    bool IsSameNameAndKind(const CQB_VemoCutMaterialPreset& other) const;
    bool Matches(const CQB_VemoCutMaterialPreset& other, bool check_built_in) const;
    bool MatchesValues(const CQB_VemoCutMaterialPreset& other) const;
    // Name, kind, speed, pressure, built in, the mask and the masked values (the holder with its
    // bit); not the holder tool byte nor the custom-entry flag.
    void CopyFrom(const CQB_VemoCutMaterialPreset& other);
    // False only without an element.
    bool ReadXml(const CQB_XmlNode& node);
    void WriteXml(CQB_XmlWriter& writer) const;
    void SaveKeys(CQB_PrefsManager& store, const wchar_t* prefix) const;
    void LoadKeys(CQB_PrefsManager& store, const wchar_t* prefix);

    // A plain preset with every field, also of an entry.
    std::unique_ptr<CQB_VemoCutMaterialPreset> Clone() const;
    void SetHolderFrom(const CQB_VemoBladePreset& blade);

    // What design objects use.
    bool IsSameAs(const tarnix::document::CutMaterialPreset& other) const override;
    void CopyFrom(const tarnix::document::CutMaterialPreset& other) override;
    std::unique_ptr<tarnix::document::CutMaterialPreset> NewDefault() const override;
    std::int32_t GetKind() const override { return kind; }
    const CQB_WString& GetName() const override { return name; }
    void ClearName() override { name.Set(L""); }

    std::weak_ptr<const void> WatchLife() const { return life_.Watch(); }

    CQB_WString name;
    std::int32_t kind = kKindCut;
    std::int32_t pressure = 0;
    std::int32_t second_pressure = 0;
    std::int32_t speed = 0;
    CQB_WString holder;
    std::uint8_t holder_tool_byte = 1;
    std::int32_t blade_offset = 0;
    std::int32_t blade_offset_second = 0;
    std::int32_t overcut = 0;
    std::int32_t overcut_second = 0;
    std::int32_t passes = 1;
    std::int32_t qi = 0;
    std::int32_t start_z_depth = 0;
    std::int32_t end_z_depth = 0;
    std::int32_t move_speed = 0;
    std::int32_t plunge_speed = 0;
    std::int32_t lift_speed = 0;
    std::int32_t bd = 1;
    std::uint32_t mask = 0;
    bool crs = false;
    bool abt = false;
    bool built_in = true;
    bool custom_entry = false;

private:
    bool values_match(const CQB_VemoCutMaterialPreset& other, bool with_kind) const;

    tarnix::cutting::LifeToken life_;
};

// A preset standing for a group of objects (or one object) in a material-preset grouping.
class CQB_VemoCutMaterialPresetEntry : public CQB_VemoCutMaterialPreset {
public:
    explicit CQB_VemoCutMaterialPresetEntry(CQB_VemoCutMaterialPresetEntry* parent_entry);
    CQB_VemoCutMaterialPresetEntry(const CQB_VemoCutMaterialPresetEntry&) = delete;
    CQB_VemoCutMaterialPresetEntry& operator=(const CQB_VemoCutMaterialPresetEntry&) = delete;
    ~CQB_VemoCutMaterialPresetEntry() override;

    // A child entry for the object, holding a copy of the object's preset when it has one.
    bool AddObject(CQB_VemoObject* object);
    // The objects of the child entries, then this entry's own; one level.
    void CollectObjects(std::vector<CQB_VemoObject*>& objects) const;
    // Copies the preset into this entry and its objects, down the whole tree; null empties the
    // names and takes the objects' presets away.
    void ApplyToTree(const CQB_VemoCutMaterialPreset* preset);
    void SetEnabledRecursive(bool flag);
    void DestroyTree();

    std::int32_t tool_key = 0;
    std::uint8_t image_entry = 0;
    std::uint8_t enabled = 1;
    // Set by the layer list when it shows this entry's children.
    std::uint8_t children_shown = 0;
    CQB_VemoObject* object = nullptr;
    CQB_VemoCutMaterialPresetEntry* parent = nullptr;
    std::vector<std::unique_ptr<CQB_VemoCutMaterialPresetEntry>> children;
};

// Combined index over the visible lists: built-in presets 0..n-1, the custom cut entry n, the
// custom draw entry n + 1, user presets from n + 2. The visible lists follow the owned lists
// only when SetListType or RefreshLists runs.
class CQB_VemoCutMaterialPresetManager {
public:
    static constexpr std::int32_t kListAll = 0;
    static constexpr std::int32_t kListCut = 1;
    static constexpr std::int32_t kListDraw = 2;
    // AddUserPreset and RemoveUserPresetAt.
    static constexpr std::uint32_t kPassToChildren = 0x1;
    static constexpr std::uint32_t kSetModified = 0x2;
    static constexpr std::uint32_t kUniqueName = 0x4;
    // The Find operations.
    static constexpr std::uint32_t kFindNeedsMask = 0x2;
    static constexpr std::uint32_t kFindNameMustMatch = 0x10000;
    // FindByName.
    static constexpr std::uint32_t kWhereBuiltIn = 0x1;
    static constexpr std::uint32_t kWhereUser = 0x2;
    static constexpr std::uint32_t kWhereCustom = 0x10;
    static constexpr std::uint32_t kCustomMask = 98991;

    explicit CQB_VemoCutMaterialPresetManager(const wchar_t* name);
    CQB_VemoCutMaterialPresetManager(const CQB_VemoCutMaterialPresetManager&) = delete;
    CQB_VemoCutMaterialPresetManager& operator=(const CQB_VemoCutMaterialPresetManager&) = delete;
    virtual ~CQB_VemoCutMaterialPresetManager();

    virtual CQB_VemoCutMaterialPresetManager* GetSource() { return this; }
    // Adds the file's presets as user presets; false for an empty path, a missing or unreadable
    // file and a file without a "cut_material_presets" element.
    virtual bool LoadFile(const CQB_FilePath& path, bool clear_first);
    // The "cut_material_presets" elements under the root of a parsed document; false when none.
    bool ReadDocument(const CQB_XmlReader& reader);
    CQB_VemoCutMaterialPreset* Clear();
    virtual bool SaveFile(const CQB_FilePath& path, bool force);

    bool AddBuiltInPreset(std::unique_ptr<CQB_VemoCutMaterialPreset> preset, bool select);
    // A refused preset is deleted.
    bool AddUserPreset(std::unique_ptr<CQB_VemoCutMaterialPreset> preset, std::uint32_t flags);
    bool RemoveUserPresetAt(std::int32_t index, std::uint32_t flags);

    CQB_VemoCutMaterialPreset* GetAt(std::int32_t index);
    CQB_VemoCutMaterialPreset* GetBuiltInAt(std::int32_t index);
    CQB_VemoCutMaterialPreset* GetUserAt(std::int32_t index);
    std::int32_t GetCutCustomIndex() const;
    std::int32_t GetDrawCustomIndex() const { return GetCutCustomIndex() + 1; }
    std::int32_t GetFirstUserIndex() const { return GetCutCustomIndex() + 2; }
    CQB_VemoCutMaterialPreset* GetCutCustomEntry(std::int32_t* index);
    CQB_VemoCutMaterialPreset* GetDrawCustomEntry(std::int32_t* index);

    CQB_VemoCutMaterialPreset* FindByValuesAndKind(std::int32_t speed, std::int32_t pressure,
                                                   const wchar_t* name, std::int32_t kind);
    CQB_VemoCutMaterialPreset* FindByValues(std::int32_t speed, std::int32_t pressure,
                                            const wchar_t* name);
    CQB_VemoCutMaterialPreset* FindMatchOrCustom(const CQB_VemoCutMaterialPreset* probe,
                                                 std::uint32_t flags, std::int32_t* index);
    CQB_VemoCutMaterialPreset* FindMatch(const CQB_VemoCutMaterialPreset* probe,
                                         std::uint32_t flags, std::int32_t* index);
    CQB_VemoCutMaterialPreset* FindMatchBuiltIn(const CQB_VemoCutMaterialPreset* probe,
                                                std::uint32_t flags, std::int32_t* index);
    CQB_VemoCutMaterialPreset* FindMatchUser(const CQB_VemoCutMaterialPreset* probe,
                                             std::uint32_t flags, std::int32_t* index);
    CQB_VemoCutMaterialPreset* FindBuiltInByValues(std::int32_t speed, std::int32_t pressure,
                                                   const wchar_t* name, std::int32_t* index);
    CQB_VemoCutMaterialPreset* FindUserByValues(std::int32_t speed, std::int32_t pressure,
                                                const wchar_t* name, std::int32_t* index);
    CQB_VemoCutMaterialPreset* FindByName(const wchar_t* name, std::uint32_t where);
    CQB_VemoCutMaterialPreset* FindBuiltInByName(const wchar_t* name, std::int32_t* index);
    CQB_VemoCutMaterialPreset* FindUserByName(const wchar_t* name, std::int32_t* index);
    CQB_VemoCutMaterialPreset* GetFirstDrawPreset(std::int32_t* index);
    std::int32_t IndexOf(const CQB_VemoCutMaterialPreset* preset) const;
    void Select(CQB_VemoCutMaterialPreset* preset);
    CQB_VemoCutMaterialPreset* SelectAt(std::int32_t index);
    CQB_VemoCutMaterialPreset* GetCurrent(std::int32_t* index);

    void RememberPreset(CQB_VemoCutMaterialPreset* preset);
    void SetListType(std::int32_t type);
    std::int32_t GetListType() const { return list_type_; }
    void RefreshLists();

    // The remembered preset of the kind: what a tool record takes when its preset is deleted.
    CQB_VemoCutMaterialPreset* GetCurrentOfKind(std::int32_t kind);
    CQB_VemoCutMaterialPreset* GetDefaultCutPreset() const { return default_cut_; }
    CQB_VemoCutMaterialPreset* GetDefaultDrawPreset() const { return default_draw_; }
    CQB_VemoCutMaterialPreset* GetLastAddedUserPreset() const { return last_added_; }
    std::int32_t GetOwnedUserCount() const { return static_cast<std::int32_t>(user_.size()); }
    std::int32_t GetOwnedBuiltInCount() const {
        return static_cast<std::int32_t>(built_in_.size());
    }
    const CQB_WString& GetName() const { return name_; }
    void SetName(const wchar_t* name) { name_.Set(name); }
    std::uint8_t IsModified() const { return modified_; }
    void SetModified(std::uint8_t flag) { modified_ = flag; }
    const std::vector<CQB_VemoCutMaterialPresetManagerRef*>& GetChildManagers() const {
        return children_;
    }

private:
    friend class CQB_VemoCutMaterialPresetManagerRef;

    void apply_list_type(std::int32_t type);
    // Drops every pointer this manager keeps to a preset that is about to be deleted.
    void let_go(const CQB_VemoCutMaterialPreset* preset);
    CQB_VemoCutMaterialPreset* find_match_in(const std::vector<CQB_VemoCutMaterialPreset*>& list,
                                             bool user, const CQB_VemoCutMaterialPreset* probe,
                                             std::uint32_t flags, std::int32_t* index);

    std::int32_t list_type_ = kListAll;
    CQB_VemoCutMaterialPreset* default_cut_ = nullptr;
    CQB_VemoCutMaterialPreset* default_draw_ = nullptr;
    CQB_VemoCutMaterialPreset custom_cut_;
    CQB_VemoCutMaterialPreset custom_draw_;
    CQB_VemoCutMaterialPreset* remembered_draw_ = nullptr;
    CQB_VemoCutMaterialPreset* remembered_cut_ = nullptr;
    std::vector<CQB_VemoCutMaterialPreset*> visible_built_in_;
    std::vector<CQB_VemoCutMaterialPreset*> visible_user_;
    std::vector<std::unique_ptr<CQB_VemoCutMaterialPreset>> built_in_;
    std::vector<std::unique_ptr<CQB_VemoCutMaterialPreset>> user_;
    CQB_WString name_;
    std::uint8_t modified_ = 0;
    std::vector<CQB_VemoCutMaterialPresetManagerRef*> children_;
    CQB_VemoCutMaterialPreset* current_ = nullptr;
    CQB_VemoCutMaterialPreset* last_added_ = nullptr;
    std::uint32_t custom_mask_ = kCustomMask;
};

// A second tool head's view: copies of the source's user presets, delivered by the source. It has
// no file.
class CQB_VemoCutMaterialPresetManagerRef : public CQB_VemoCutMaterialPresetManager {
public:
    explicit CQB_VemoCutMaterialPresetManagerRef(CQB_VemoCutMaterialPresetManager& source);
    // Takes itself out of its source's child list.
    ~CQB_VemoCutMaterialPresetManagerRef() override;

    CQB_VemoCutMaterialPresetManager* GetSource() override { return source_; }
    bool LoadFile(const CQB_FilePath& path, bool clear_first) override { return true; }
    bool SaveFile(const CQB_FilePath& path, bool force) override { return true; }

private:
    friend class CQB_VemoCutMaterialPresetManager;

    CQB_VemoCutMaterialPresetManager* source_;
};
