// Resource packs: dialogs, accelerators, icons and texts by type and id in one checked blob.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarnix::res {

// A resource type is a number (the system's resource type numbers) or a short name ("GfXX").
struct ResourceType {
    std::uint32_t number = 0;
    std::string name;  // at most kMaxTypeName bytes; empty for numbered types

    bool operator==(const ResourceType&) const = default;
};

constexpr std::size_t kMaxTypeName = 8;

struct ResourceEntry {
    ResourceType type;
    std::uint32_t id = 0;
    std::span<const std::uint8_t> data;
};

class ResourcePack {
public:
    // Checks the whole pack first; a malformed pack gives null and a message in error.
    static std::unique_ptr<ResourcePack> read(std::span<const std::uint8_t> bytes,
                                              std::string* error);
    static std::unique_ptr<ResourcePack> read_file(const std::string& path, std::string* error);

    // The data of a resource; an empty span with found false when there is none.
    std::span<const std::uint8_t> find(const ResourceType& type, std::uint32_t id,
                                       bool* found = nullptr) const;
    const std::vector<ResourceEntry>& entries() const { return entries_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::vector<ResourceEntry> entries_;
};

class ResourcePackWriter {
public:
    // Answers false (and keeps the pack unchanged) for a duplicate type and id or a bad type name.
    bool add(const ResourceType& type, std::uint32_t id, std::span<const std::uint8_t> data,
             std::string* error);
    // From now on a duplicate type and id replaces the earlier resource (tests laying their
    // own resources over the program's).
    void set_replace_duplicates(bool replace) { replace_ = replace; }
    std::vector<std::uint8_t> finish() const;

private:
    struct Item {
        ResourceType type;
        std::uint32_t id;
        std::vector<std::uint8_t> data;
    };
    std::vector<Item> items_;
    bool replace_ = false;
};

// Limits that bound what a pack may claim.
constexpr std::uint32_t kMaxEntries = 65536;
constexpr std::uint32_t kMaxPackBytes = 64u << 20;

}  // namespace tarnix::res
