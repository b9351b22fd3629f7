// Render-and-trace operations without the SVG importer: the blur trace's render and
// parameters, the private temporary files, refused render sizes, and the answers when no
// import service is installed. A recording service stands in for the importer.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/draw/image.h"
#include "imaging/trace/trace_params.h"
#include "operations/blur_trace.h"
#include "operations/object_services.h"
#include "operations/render_trace.h"
#include "operations/svg_import.h"
#include "tests/operations/operation_fixtures.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace tarnix::operations;
using namespace tarnix::operations::testing;
namespace fs = std::filesystem;

// Points the user's cache folder (which holds the program's temporary folder) at a fresh
// folder for the test's life.
class CacheFolder {
public:
    CacheFolder() {
        const char* old = std::getenv("XDG_CACHE_HOME");
        had_ = old != nullptr;
        if (had_) {
            saved_ = old;
        }
        setenv("XDG_CACHE_HOME", temp_.path().c_str(), 1);
    }
    ~CacheFolder() {
        if (had_) {
            setenv("XDG_CACHE_HOME", saved_.c_str(), 1);
        } else {
            unsetenv("XDG_CACHE_HOME");
        }
    }
    // Regular files anywhere under the folder.
    int file_count() const {
        int n = 0;
        for (const auto& entry : fs::recursive_directory_iterator(temp_.path())) {
            n += entry.is_regular_file();
        }
        return n;
    }

private:
    tarnix::test::TempFolder temp_;
    bool had_ = false;
    std::string saved_;
};

// Reads what it is asked to import and answers a group holding one square, or null.
class RecordingImporter : public SvgImportService {
public:
    std::unique_ptr<CQB_VemoObject> ImportFile(const CQB_FilePath& path,
                                               std::uint32_t flags) override {
        const std::string name = path.GetPathUtf8();
        std::ifstream in(name);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        struct stat st {};
        stat(name.c_str(), &st);
        struct stat folder {};
        stat(fs::path(name).parent_path().c_str(), &folder);
        {
            std::lock_guard lock(mutex);
            paths.insert(name);
            last_flags = flags;
            all_svg = all_svg && text.find("<svg") != std::string::npos;
            private_files = private_files && (st.st_mode & 0077) == 0 &&
                            (folder.st_mode & 0777) == 0700 && folder.st_uid == getuid();
        }
        if (fail) {
            return nullptr;
        }
        auto group = new_group();
        group->AdoptChild(square_shape(0, 0, 10, 10));
        return group;
    }

    std::mutex mutex;
    std::set<std::string> paths;
    std::uint32_t last_flags = 0;
    bool all_svg = true;
    bool private_files = true;
    bool fail = false;
};

// Installs a service for the test's life.
class Installed {
public:
    explicit Installed(SvgImportService* service) { SetSvgImportService(service); }
    ~Installed() { SetSvgImportService(nullptr); }
};

bool white(const CQB_Image& image, int x, int y) {
    const std::uint8_t* p = image.pixels.get() + (std::size_t(y) * image.width + x) * 4;
    return p[0] == 255 && p[1] == 255 && p[2] == 255;
}

TEST(BlurTrace, NoSourcesRenderABlankHundredSquare) {
    CQB_VemoObjectUtilsBlurTrace op;
    std::unique_ptr<CQB_Image> image = op.RenderBlurred();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 100u);
    EXPECT_EQ(image->height, 100u);
    EXPECT_EQ(op.originX, -50);
    EXPECT_EQ(op.originY, -50);
    for (int y = 0; y < 100; y += 9) {
        for (int x = 0; x < 100; x += 9) {
            EXPECT_TRUE(white(*image, x, y)) << x << "," << y;
        }
    }
}

TEST(BlurTrace, RendersTheSilhouetteBlurredWithAMargin) {
    auto rect = square_shape(300, 200, 500, 300);
    rect->UpdateBoundsDeep(true);
    CQB_VemoObjectUtilsBlurTrace op;
    op.AddObject(rect.get(), 0);
    std::unique_ptr<CQB_Image> image = op.RenderBlurred();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 300u);
    EXPECT_EQ(image->height, 200u);
    EXPECT_EQ(op.originX, 250);
    EXPECT_EQ(op.originY, 150);
    EXPECT_EQ(op.minX, 300);
    EXPECT_EQ(op.maxY, 300);
    const std::uint8_t* centre = image->pixels.get() + (std::size_t(100) * 300 + 150) * 4;
    EXPECT_EQ(centre[0], 0);
    EXPECT_TRUE(white(*image, 5, 5));
    // The blur softens the edge: a pixel just outside is grey, neither white nor black.
    const std::uint8_t* edge = image->pixels.get() + (std::size_t(100) * 300 + 48) * 4;
    EXPECT_GT(edge[0], 0);
    EXPECT_LT(edge[0], 255);
}

TEST(BlurTrace, GroupsAreDrawnWithTheirChildren) {
    auto group = group_of(square_shape(0, 0, 40, 40), square_shape(100, 0, 140, 40));
    group->UpdateBoundsDeep(true);
    CQB_VemoObjectUtilsBlurTrace op;
    op.AddObject(group.get(), 0);
    std::unique_ptr<CQB_Image> image = op.RenderSilhouette();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 240u);
    // Both squares in black, the gap between them white (origin -50, -50).
    for (const int x : {70, 170}) {
        EXPECT_EQ(image->pixels[(std::size_t(70) * image->width + std::size_t(x)) * 4], 0) << x;
    }
    EXPECT_TRUE(white(*image, 120, 70));
}

TEST(BlurTrace, Parameters) {
    const CQB_TraceParams params = CQB_VemoObjectUtilsBlurTrace::TraceParameters();
    EXPECT_DOUBLE_EQ(params.threshold, 220.0 / 255.0);
    EXPECT_DOUBLE_EQ(params.alphaMax, 0.7998);
    EXPECT_EQ(params.turdSize, 2);  // the rest keeps the defaults
    EXPECT_EQ(CQB_VemoObjectUtilsBlurTrace::kBlurRadius, 5.0);
}

TEST(BlurTrace, WithoutAnImportServiceTheAnswerIsNull) {
    CacheFolder cache;
    SetSvgImportService(nullptr);
    auto rect = square_shape(0, 0, 200, 100);
    rect->UpdateBoundsDeep(true);
    CQB_VemoObjectUtilsBlurTrace op;
    op.AddObject(rect.get(), 0);
    EXPECT_EQ(op.TraceBlurred(), nullptr);
    EXPECT_EQ(cache.file_count(), 0);
}

TEST(BlurTrace, RendersPastTheTracersLimitAreRefused) {
    struct Case {
        double w, h;
        bool allowed;
    };
    const Case cases[] = {
        {16384, 16384, true},   // exactly 2^28 pixels
        {16384, 16385, false},  // one row more
        {32767, 8000, true},    // the widest surface
        {32768, 10, false},     // wider than a surface can be
        {0, 10, false},        {100, 100, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(render_size_allowed(c.w, c.h), c.allowed) << c.w << " x " << c.h;
    }
    // 20,000 x 20,000 units render 20,100 x 20,100 pixels: refused, nothing traced.
    CacheFolder cache;
    RecordingImporter importer;
    Installed installed(&importer);
    auto huge = square_shape(0, 0, 20000, 20000);
    huge->UpdateBoundsDeep(true);
    CQB_VemoObjectUtilsBlurTrace op;
    op.AddObject(huge.get(), 0);
    EXPECT_EQ(op.RenderBlurred(), nullptr);
    EXPECT_EQ(op.TraceBlurred(), nullptr);
    EXPECT_TRUE(importer.paths.empty());
}

TEST(BlurTrace, EachRunTracesIntoItsOwnPrivateFileThatIsGoneAfterwards) {
    CacheFolder cache;
    RecordingImporter importer;
    Installed installed(&importer);
    auto rect = square_shape(0, 0, 60, 40);
    rect->UpdateBoundsDeep(true);
    auto run = [&rect] {
        CQB_VemoObjectUtilsBlurTrace op;
        op.AddObject(rect.get(), 0);
        return op.TraceBlurred();
    };
    // Two in a row.
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<CQB_VemoObject> traced = run();
        ASSERT_TRUE(traced);
        // Moved by the origin (-50, -40) onto the sources.
        traced->UpdateBoundsDeep(true);
        EXPECT_NEAR(traced->GetBounds().x1, -50, 1e-9);
        EXPECT_NEAR(traced->GetBounds().y1, -50, 1e-9);
    }
    // Two at once on workers, while the document's thread makes and edits objects; the
    // objects come back on the document's thread.
    std::unique_ptr<TracedImage> first, second;
    auto trace = [&rect] {
        CQB_VemoObjectUtilsBlurTrace op;
        op.AddObject(rect.get(), 0);
        return op.TraceBlurredImage();
    };
    std::vector<std::unique_ptr<CQB_VemoObject>> edited;
    std::thread a([&] { first = trace(); });
    std::thread b([&] { second = trace(); });
    for (int i = 0; i < 200; ++i) {
        edited.push_back(square_shape(i, 0, i + 5, 5));
        edited.back()->MarkModified();
    }
    a.join();
    b.join();
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(importer.paths.size(), 2u) << "nothing imported on the workers";
    EXPECT_EQ(cache.file_count(), 2);
    edited.push_back(first->TakeObjects());
    edited.push_back(second->TakeObjects());
    ASSERT_TRUE(edited[edited.size() - 2]);
    ASSERT_TRUE(edited.back());
    EXPECT_EQ(second->TakeObjects(), nullptr) << "taken once";
    std::set<std::uint32_t> ids;
    std::size_t objects = 0;
    for (const auto& o : edited) {
        ids.insert(o->id);
        ++objects;
        for (const auto& c : o->children) {
            ids.insert(c->id);
            ++objects;
        }
    }
    EXPECT_EQ(ids.size(), objects) << "every object has an id of its own";
    first.reset();
    second.reset();
    EXPECT_EQ(importer.paths.size(), 4u);
    EXPECT_EQ(importer.last_flags, 0x48u);
    EXPECT_TRUE(importer.all_svg);
    EXPECT_TRUE(importer.private_files);
    EXPECT_EQ(cache.file_count(), 0);
    // A failed import leaves no file either.
    importer.fail = true;
    EXPECT_EQ(run(), nullptr);
    EXPECT_EQ(importer.paths.size(), 5u);
    EXPECT_EQ(cache.file_count(), 0);
}

TEST(BlurTrace, TheWorkersHalfMakesNoObject) {
    CacheFolder cache;
    RecordingImporter importer;
    Installed installed(&importer);
    auto rect = square_shape(0, 0, 60, 40);
    rect->UpdateBoundsDeep(true);
    CQB_VemoObjectUtilsBlurTrace op;
    op.AddObject(rect.get(), 0);
    const std::uint32_t ids = g_next_object_id;
    const std::uint32_t changes = g_change_counter;
    std::unique_ptr<TracedImage> traced = op.TraceBlurredImage();
    ASSERT_TRUE(traced);
    EXPECT_EQ(g_next_object_id, ids);
    EXPECT_EQ(g_change_counter, changes);
    EXPECT_TRUE(importer.paths.empty());
    // Never taken: the file goes with it.
    EXPECT_EQ(cache.file_count(), 1);
    traced.reset();
    EXPECT_EQ(cache.file_count(), 0);
}

TEST(PrivateTempFile, MadeInAPrivateFolderAndRemovedOnEveryPath) {
    CacheFolder cache;
    std::string name;
    {
        PrivateTempFile file("fx", ".svg");
        ASSERT_TRUE(file.ok());
        name = file.path().GetPathUtf8();
        EXPECT_EQ(fs::path(name).extension(), ".svg");
        struct stat st {};
        ASSERT_EQ(stat(name.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0077, 0u);
        struct stat folder {};
        ASSERT_EQ(stat(fs::path(name).parent_path().c_str(), &folder), 0);
        EXPECT_EQ(folder.st_mode & 0777, 0700u);
        PrivateTempFile other("fx", ".svg");
        EXPECT_NE(other.path().GetPathUtf8(), name);
        EXPECT_EQ(cache.file_count(), 2);
    }
    EXPECT_FALSE(fs::exists(name));
    EXPECT_EQ(cache.file_count(), 0);
}

}  // namespace
