// Fuzz target: a mat sizes database file of any content, opened read-only and queried.
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "cutting/catalogue/mat_sizes.h"
#include "document/objects/canvas_size.h"
#include "platform/sys/code_page.h"

namespace {

// One private folder for the whole run, removed at exit.
struct FileRoot {
    FileRoot() {
        const char* base = std::getenv("TMPDIR");
        path =
            std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/tarnix-fuzz-XXXXXX";
        if (::mkdtemp(path.data()) == nullptr) {
            __builtin_trap();
        }
    }
    ~FileRoot() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

const std::string& file_root() {
    static const FileRoot root;
    return root.path;
}

class Entry : public tarnix::cutting::MatSizeEntryList {
public:
    explicit Entry(const wchar_t* name) : name_(name) {}
    const wchar_t* GetName() const override { return name_; }
    void AddMatSize(std::unique_ptr<CQB_VemoMatSizeEntry> size) override {
        sizes.push_back(std::move(size));
    }
    void ClearMatSizes() override { sizes.clear(); }

    std::vector<std::unique_ptr<CQB_VemoMatSizeEntry>> sizes;

private:
    const wchar_t* name_;
};

void check(const Entry& entry) {
    if (entry.sizes.size() > static_cast<std::size_t>(tarnix::cutting::kMaxMatSizes)) {
        __builtin_trap();
    }
    for (const auto& size : entry.sizes) {
        if (size->size_name.Length() > tarnix::cutting::kMaxMatSizeNameLength ||
            !std::isfinite(size->width) || !std::isfinite(size->height) || size->width <= 0 ||
            size->height <= 0) {
            __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = file_root() + "/Mats.dat";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::wstring wide_file;
    tarnix::platform::utf8_to_wide(file, wide_file);
    CQB_FilePath path;
    path.SetPath(wide_file);

    tarnix::cutting::MatsDatabase db;
    if (!tarnix::cutting::OpenMatsDatabaseFile(db, path)) {
        if (db) {
            __builtin_trap();
        }
        return 0;
    }
    static const wchar_t* const kQueries[][2] = {
        {L"Classic", L"std"}, {L"Classic", L""}, {L"", L"%"}, {L"Mini", L"x_y"}};
    for (const auto& query : kQueries) {
        Entry entry(query[0]);
        CQB_VemoCanvasSize record;
        record.variant_name.Set(query[1]);
        if (!LoadCanvasSizeFromLibrary(db.get(), entry, record) && !entry.sizes.empty()) {
            __builtin_trap();
        }
        check(entry);
    }
    return 0;
}
