// Rhinestone stone shapes: the program's set of shapes, found by name, loaded from a folder.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CQB_FilePath;
class CQB_VemoObject;

struct CQB_VemoStoneHolder {
    std::unique_ptr<CQB_VemoObject> shape;
};

class CQB_VemoStoneSet {
public:
    // The importer the folder loader calls for each SVG file: a group named after the file,
    // or null when the file cannot be read.
    using Importer = std::function<std::unique_ptr<CQB_VemoObject>(const CQB_FilePath&)>;

    CQB_VemoStoneSet();
    ~CQB_VemoStoneSet();

    // Every file whose extension is "svg" in any letter case, in listing order.
    bool LoadFolder(const CQB_FilePath& folder, const Importer& importer);
    // The first holder added becomes the default stone. False for none.
    bool Add(std::unique_ptr<CQB_VemoStoneHolder> holder);
    bool Clear();
    // The first holder whose shape has exactly this name, else the first holder, else null.
    CQB_VemoStoneHolder* Find(const std::wstring& name) const;

    CQB_VemoStoneHolder* default_stone = nullptr;
    std::vector<std::unique_ptr<CQB_VemoStoneHolder>> stones;
    std::int32_t reserved = 0;
};

// The name of the stone that is the default whenever the set holds it.
inline constexpr const wchar_t* kDefaultStoneName = L"Stone Round.svg";
// The square stone, whose graphic is sized by its diagonal.
inline constexpr const wchar_t* kSquareStoneName = L"Stone Sq.svg";

// The registry holds at most one set: a new empty set the first time, null afterwards.
CQB_VemoStoneSet* AddStoneSet();
void ClearStoneSets();
CQB_VemoStoneSet* CurrentStoneSet();

namespace tarnix::document {

// The round and square stones built in, for use while no stone folder can be read.
void add_builtin_stones(CQB_VemoStoneSet* set);

}  // namespace tarnix::document
