// The stone set: holders of stone shapes, the folder loader and the program-wide registry.
#include "document/derived/stone_set.h"

#include "core/files/file_path.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "geometry/path/path_list.h"
#include "platform/sys/text_case.h"

namespace {

std::vector<std::unique_ptr<CQB_VemoStoneSet>>& registry() {
    static std::vector<std::unique_ptr<CQB_VemoStoneSet>> sets;
    return sets;
}

bool is_svg(const CQB_FilePath& path) {
    std::wstring extension = path.GetExtension();
    if (!extension.empty() && extension.front() == L'.') {
        extension.erase(0, 1);
    }
    return tarnix::platform::lower_case(extension) == L"svg";
}

bool named(const CQB_VemoObject& shape, const wchar_t* name) {
    return std::wstring(shape.name.c_str() ? shape.name.c_str() : L"") == name;
}

}  // namespace

CQB_VemoStoneSet::CQB_VemoStoneSet() = default;

CQB_VemoStoneSet::~CQB_VemoStoneSet() {
    Clear();
}

bool CQB_VemoStoneSet::Add(std::unique_ptr<CQB_VemoStoneHolder> holder) {
    if (!holder) {
        return false;
    }
    if (default_stone == nullptr) {
        default_stone = holder.get();
    }
    stones.push_back(std::move(holder));
    return true;
}

bool CQB_VemoStoneSet::Clear() {
    default_stone = nullptr;
    stones.clear();
    return true;
}

CQB_VemoStoneHolder* CQB_VemoStoneSet::Find(const std::wstring& name) const {
    for (const auto& holder : stones) {
        if (holder->shape && named(*holder->shape, name.c_str())) {
            return holder.get();
        }
    }
    return stones.empty() ? nullptr : stones.front().get();
}

bool CQB_VemoStoneSet::LoadFolder(const CQB_FilePath& folder, const Importer& importer) {
    CQB_FilePathList entries;
    folder.ListFolder(entries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!is_svg(entries[i]) || !importer) {
            continue;
        }
        std::unique_ptr<CQB_VemoObject> group = importer(entries[i]);
        if (!group) {
            continue;
        }
        std::unique_ptr<CQB_VemoObject> shape;
        if (group->children.size() == 1) {
            group->PushTransformToChildren();
            shape = group->TakeChild(group->children.front().get());
            shape->name = group->library;
        } else {
            shape = std::move(group);
        }
        const bool round = named(*shape, kDefaultStoneName);
        auto holder = std::make_unique<CQB_VemoStoneHolder>();
        holder->shape = std::move(shape);
        CQB_VemoStoneHolder* added = holder.get();
        Add(std::move(holder));
        if (round) {
            default_stone = added;
        }
    }
    return true;
}

CQB_VemoStoneSet* AddStoneSet() {
    if (!registry().empty()) {
        return nullptr;
    }
    registry().push_back(std::make_unique<CQB_VemoStoneSet>());
    return registry().back().get();
}

void ClearStoneSets() {
    for (auto& set : registry()) {
        set->Clear();
    }
    registry().clear();
}

CQB_VemoStoneSet* CurrentStoneSet() {
    return registry().empty() ? nullptr : registry().front().get();
}

namespace tarnix::document {

void add_builtin_stones(CQB_VemoStoneSet* set) {
    if (set == nullptr) {
        return;
    }
    // One inch across; layouts size the graphic to the stone.
    auto add = [set](std::unique_ptr<CQB_VemoObject> shape, const wchar_t* name) {
        shape->path_list.UpdateBounds();
        shape->UpdateBoundsFromPaths();
        shape->name = CQB_WString(name);
        auto holder = std::make_unique<CQB_VemoStoneHolder>();
        holder->shape = std::move(shape);
        CQB_VemoStoneHolder* added = holder.get();
        set->Add(std::move(holder));
        if (named(*added->shape, kDefaultStoneName)) {
            set->default_stone = added;
        }
    };
    auto round = std::make_unique<CQB_VemoObjectShape>();
    round->path_list.AddCircle({0, 0, 96, 96});
    add(std::move(round), kDefaultStoneName);
    auto square = std::make_unique<CQB_VemoObjectShape>();
    square->path_list.AddRectangle(0, 0, 96, 96);
    add(std::move(square), kSquareStoneName);
}

}  // namespace tarnix::document
