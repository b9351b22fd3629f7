// Reading and writing resource packs.
#include "platform/res/resource_pack.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/res/detail/failure.h"
#include "platform/sys/byte_order.h"

namespace tarnix::res {

// Layout (little-endian): "TXRP", version 1, entry count; then per entry the type number, the
// type name (8 bytes, zero padded), the id, the data offset from the pack's start and the size;
// then the data.
namespace {

using detail::fail;

using tarnix::platform::append_le32;
using tarnix::platform::load_le32;

constexpr char kMagic[4] = {'T', 'X', 'R', 'P'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kEntrySize = 4 + kMaxTypeName + 4 + 4 + 4;

bool valid_type_name(const std::string& name) {
    return name.size() <= kMaxTypeName &&
           std::all_of(name.begin(), name.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

}  // namespace

std::unique_ptr<ResourcePack> ResourcePack::read(std::span<const std::uint8_t> bytes,
                                                 std::string* error) {
    auto pack = std::unique_ptr<ResourcePack>(new ResourcePack);
    if (bytes.size() > kMaxPackBytes) {
        fail(error, "resource pack too large");
        return nullptr;
    }
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, 4) != 0) {
        fail(error, "not a resource pack");
        return nullptr;
    }
    if (load_le32(bytes.data() + 4) != kVersion) {
        fail(error, "unsupported resource pack version");
        return nullptr;
    }
    std::uint32_t count = load_le32(bytes.data() + 8);
    if (count > kMaxEntries || (bytes.size() - kHeaderSize) / kEntrySize < count) {
        fail(error, "resource pack entry table truncated");
        return nullptr;
    }
    pack->bytes_.assign(bytes.begin(), bytes.end());
    const std::uint8_t* base = pack->bytes_.data();
    std::size_t table_end = kHeaderSize + std::size_t(count) * kEntrySize;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* e = base + kHeaderSize + std::size_t(i) * kEntrySize;
        ResourceEntry entry;
        entry.type.number = load_le32(e);
        const char* name = reinterpret_cast<const char*>(e + 4);
        entry.type.name.assign(name, strnlen(name, kMaxTypeName));
        for (std::size_t k = entry.type.name.size(); k < kMaxTypeName; ++k) {
            if (name[k] != 0) {
                fail(error, "resource type name not padded");
                return nullptr;
            }
        }
        entry.id = load_le32(e + 4 + kMaxTypeName);
        std::uint32_t offset = load_le32(e + 8 + kMaxTypeName);
        std::uint32_t size = load_le32(e + 12 + kMaxTypeName);
        if (!valid_type_name(entry.type.name) ||
            (entry.type.name.empty() == (entry.type.number == 0))) {
            fail(error, "bad resource type");
            return nullptr;
        }
        if (offset < table_end || offset > pack->bytes_.size() ||
            size > pack->bytes_.size() - offset) {
            fail(error, "resource data outside the pack");
            return nullptr;
        }
        for (const auto& other : pack->entries_) {
            if (other.type == entry.type && other.id == entry.id) {
                fail(error, "duplicate resource");
                return nullptr;
            }
        }
        entry.data = std::span<const std::uint8_t>(base + offset, size);
        pack->entries_.push_back(std::move(entry));
    }
    return pack;
}

std::unique_ptr<ResourcePack> ResourcePack::read_file(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail(error, "cannot open " + path);
        return nullptr;
    }
    in.seekg(0, std::ios::end);
    auto size = in.tellg();
    if (size < 0 || static_cast<std::uint64_t>(size) > kMaxPackBytes) {
        fail(error, "resource pack too large");
        return nullptr;
    }
    in.seekg(0);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    if (!in) {
        fail(error, "cannot read " + path);
        return nullptr;
    }
    return read(bytes, error);
}

std::span<const std::uint8_t> ResourcePack::find(const ResourceType& type, std::uint32_t id,
                                                 bool* found) const {
    for (const auto& e : entries_) {
        if (e.type == type && e.id == id) {
            if (found) {
                *found = true;
            }
            return e.data;
        }
    }
    if (found) {
        *found = false;
    }
    return {};
}

bool ResourcePackWriter::add(const ResourceType& type, std::uint32_t id,
                             std::span<const std::uint8_t> data, std::string* error) {
    if (!valid_type_name(type.name) || type.name.empty() == (type.number == 0)) {
        return fail(error, "bad resource type");
    }
    for (auto& item : items_) {
        if (item.type == type && item.id == id) {
            if (!replace_) {
                return fail(error, "duplicate resource id " + std::to_string(id));
            }
            item.data.assign(data.begin(), data.end());
            return true;
        }
    }
    if (items_.size() >= kMaxEntries) {
        return fail(error, "too many resources");
    }
    items_.push_back({type, id, std::vector<std::uint8_t>(data.begin(), data.end())});
    return true;
}

std::vector<std::uint8_t> ResourcePackWriter::finish() const {
    std::vector<std::uint8_t> out(kMagic, kMagic + 4);
    append_le32(out, kVersion);
    append_le32(out, static_cast<std::uint32_t>(items_.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(kHeaderSize + items_.size() * kEntrySize);
    for (const auto& item : items_) {
        append_le32(out, item.type.number);
        char name[kMaxTypeName] = {};
        std::memcpy(name, item.type.name.data(), item.type.name.size());
        out.insert(out.end(), name, name + kMaxTypeName);
        append_le32(out, item.id);
        append_le32(out, offset);
        append_le32(out, static_cast<std::uint32_t>(item.data.size()));
        offset += static_cast<std::uint32_t>(item.data.size());
    }
    for (const auto& item : items_) {
        out.insert(out.end(), item.data.begin(), item.data.end());
    }
    return out;
}

}  // namespace tarnix::res
