// The layers-panel icon: framed, redrawn only when stale, showing an open container's children.
#include "document/objects/thumbnail.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <vector>

#include "core/draw/draw_context.h"
#include "document/objects/object.h"

namespace {

class ThumbnailTest : public ::testing::Test {
protected:
    void SetUp() override {
        tarnix::document::set_thumbnail_painter([this](CQB_DrawContext&,
                                                       const std::vector<CQB_VemoObject*>& objects,
                                                       int left, int top, int right, int bottom) {
            painted.push_back(objects);
            EXPECT_EQ(left, 2);
            EXPECT_EQ(top, 2);
            EXPECT_EQ(right, 24);
            EXPECT_EQ(bottom, 24);
        });
    }
    void TearDown() override { tarnix::document::set_thumbnail_painter(nullptr); }

    std::vector<std::vector<CQB_VemoObject*>> painted;
};

std::uint32_t thumbnail_pixel(CQB_DrawContext& context, int x, int y) {
    cairo_surface_flush(context.surface);
    const unsigned char* data = cairo_image_surface_get_data(context.surface);
    const int stride = cairo_image_surface_get_stride(context.surface);
    return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
}

TEST_F(ThumbnailTest, DrawnOnceUntilTheObjectChanges) {
    CQB_VemoObject object;
    CQB_DrawContext* icon = object.GetThumbnail();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Width(), 26);
    EXPECT_EQ(icon->Height(), 26);
    EXPECT_EQ(object.thumbnail_stale, 0);
    EXPECT_EQ(thumbnail_pixel(*icon, 13, 13), 0xFFFFFFFFu);
    EXPECT_NE(thumbnail_pixel(*icon, 0, 13), 0xFFFFFFFFu);  // the black frame
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0], (std::vector<CQB_VemoObject*>{&object}));

    EXPECT_EQ(object.GetThumbnail(), icon);
    EXPECT_EQ(painted.size(), 1u);
    object.MarkModified();
    object.GetThumbnail();
    EXPECT_EQ(painted.size(), 2u);
}

TEST_F(ThumbnailTest, OpenContainersShowTheirChildren) {
    struct Case {
        std::uint32_t kind;
        std::uint32_t clip;
        bool children_shown;
    };
    const Case cases[] = {{kKindGroup, 0, true},
                          {kKindLayer, 0, true},
                          {kKindGroup, 1, false},
                          {kKindText, 0, false}};
    for (const Case& c : cases) {
        painted.clear();
        CQB_VemoObject holder;
        holder.kind = c.kind;
        holder.clip = c.clip;
        auto a = std::make_unique<CQB_VemoObject>();
        auto b = std::make_unique<CQB_VemoObject>();
        std::vector<CQB_VemoObject*> kids{a.get(), b.get()};
        holder.AdoptChild(std::move(a));
        holder.AdoptChild(std::move(b));
        holder.GetThumbnail();
        ASSERT_EQ(painted.size(), 1u);
        EXPECT_EQ(painted[0], c.children_shown ? kids : std::vector<CQB_VemoObject*>{&holder})
            << "kind " << c.kind << " clip " << c.clip;
    }
}

TEST(ThumbnailPreview, WithoutAPainterTheObjectIsDrawnFitted) {
    // A red square far out on the page still fills the icon's inner rectangle.
    CQB_VemoObject square;
    square.path_list.AddRectangle(960, 960, 1056, 1056);
    square.UpdateBoundsFromPaths();
    CQB_Color red;
    red.SetRgb(1, 0, 0);
    square.SetFillColor(red);
    CQB_DrawContext* icon = square.GetThumbnail();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(thumbnail_pixel(*icon, 13, 13), 0xFFFF0000u);
    EXPECT_EQ(thumbnail_pixel(*icon, 3, 13), 0xFFFF0000u);
    EXPECT_NE(thumbnail_pixel(*icon, 1, 13), 0xFFFF0000u) << "the frame's border stays free";
}

}  // namespace
