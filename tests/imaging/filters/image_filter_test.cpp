// The filter base: the changed-event rule, parameters as attributes, clones, and the slider and
// edit-box sync through a recording stand-in for the framework's controls.
#include "imaging/filters/image_filter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/draw/image.h"
#include "core/xml/xml_reader.h"
#include "core/xml/xml_writer.h"
#include "imaging/filters/black_white.h"
#include "imaging/filters/brightness_contrast.h"
#include "imaging/filters/closest_color.h"
#include "imaging/filters/halftone.h"

namespace {

using tarnix::imaging::FilterControls;

// Records what the filter does to its controls.
class RecordingControls : public FilterControls {
public:
    int SliderPosition() const override { return slider; }
    void SetSliderPosition(int position, bool redraw) override {
        slider = position;
        calls.push_back("slider " + std::to_string(position) + (redraw ? " redraw" : ""));
    }
    std::wstring EditText() const override { return edit; }
    void SetEditText(const std::wstring& text) override {
        edit = text;
        calls.push_back("edit " + std::string(text.begin(), text.end()));
    }
    bool IsSlider(win::HWND window) const override { return window == slider_window; }
    void Detach() override { calls.push_back("detach"); }

    int slider = 0;
    std::wstring edit;
    win::HWND slider_window = win::HWND(std::uint64_t{0x51});
    std::vector<std::string> calls;
};

struct Counter {
    explicit Counter(CQB_ImageFilter& filter) {
        filter.changed.Subscribe([this, &filter](CQB_ImageFilter* sender) {
            ++count;
            EXPECT_EQ(sender, &filter);
        });
    }
    int count = 0;
};

TEST(ImageFilterEvent, SettingTheCurrentValueFiresNothingANewOneOnce) {
    struct Case {
        int first;
        int second;
        int expected;
    };
    const Case cases[] = {{127, 127, 0}, {127, 128, 1}, {300, 255, 0}};
    for (const Case& c : cases) {
        CQB_ImageFilterBlackWhite filter;
        filter.SetThreshold(c.first);
        Counter counter(filter);
        filter.SetThreshold(c.second);
        EXPECT_EQ(counter.count, c.expected) << c.first << " -> " << c.second;
    }
    CQB_ImageFilterBrightness brightness;
    Counter counter(brightness);
    brightness.SetBrightness(0);
    brightness.SetContrast(0);
    EXPECT_EQ(counter.count, 0);
    brightness.SetBrightness(10);
    brightness.SetContrast(-20);
    EXPECT_EQ(counter.count, 2);
}

TEST(ImageFilterEvent, DestructionClearsTheHandlers) {
    auto filter = std::make_unique<CQB_ImageFilterHalftone>();
    filter->changed.Subscribe([](CQB_ImageFilter*) {});
    auto controls = std::make_unique<RecordingControls>();
    filter->SetControls(std::move(controls));
    EXPECT_EQ(filter->changed.HandlerCount(), 1u);
    filter.reset();  // ASan reports a leak or a bad access if the order is wrong
}

TEST(ImageFilterNames, EachClassCarriesItsDisplayName) {
    EXPECT_EQ(CQB_ImageFilterBlackWhite().name, L"Black & White");
    EXPECT_EQ(CQB_ImageFilterGrayscale().name, L"Grayscale");
    EXPECT_EQ(CQB_ImageFilterBrightness().name, L"Brightness/Contrast");
    EXPECT_EQ(CQB_ImageFilterClosestColor().name, L"Closest Color");
    EXPECT_EQ(CQB_ImageFilterHalftone().name, L"Black & White");
}

class XmlElement {
public:
    explicit XmlElement(const std::string& text) {
        EXPECT_TRUE(reader_.LoadMemory(text.data(), text.size()));
        node_.SetNode(reader_.GetRootElement());
    }
    const CQB_XmlNode& node() const { return node_; }

private:
    CQB_XmlReader reader_;
    CQB_XmlNode node_;
};

TEST(ImageFilterParams, ReadParamsTable) {
    struct Case {
        const char* xml;
        int expected;
    };
    const Case cases[] = {
        {"<filter other=\"3\"/>", 99},         // absent: unchanged
        {"<filter threshold=\"0x40\"/>", 64},  // hexadecimal
        {"<filter threshold=\"010\"/>", 8},    // octal
        {"<filter threshold=\"200\"/>", 200},
        {"<filter threshold=\"\"/>", 0},    // empty sets 0
        {"<filter threshold=\"-5\"/>", 0},  // bounded
        {"<filter threshold=\"99999999999\"/>", 255},
        {"<filter threshold=\"12abc\"/>", 12},  // stops at the first character that does not fit
    };
    for (const Case& c : cases) {
        XmlElement element(c.xml);
        CQB_ImageFilterBlackWhite bw;
        CQB_ImageFilterClosestColor closest;
        CQB_ImageFilterHalftone halftone;
        bw.SetThreshold(99);
        closest.SetThreshold(99);
        halftone.SetThreshold(99);
        Counter a(bw), b(closest), h(halftone);
        EXPECT_TRUE(bw.ReadParams(element.node()));
        EXPECT_TRUE(closest.ReadParams(element.node()));
        EXPECT_TRUE(halftone.ReadParams(element.node()));
        EXPECT_EQ(bw.Threshold(), c.expected) << c.xml;
        EXPECT_EQ(closest.Threshold(), c.expected) << c.xml;
        EXPECT_EQ(halftone.Threshold(), c.expected) << c.xml;
        EXPECT_EQ(a.count + b.count + h.count, 0) << "reading fires no event";
    }
}

TEST(ImageFilterParams, ReadBrightnessAndContrast) {
    XmlElement element("<filter brightness=\"10\" contrast=\"-20\"/>");
    CQB_ImageFilterBrightness filter;
    EXPECT_TRUE(filter.ReadParams(element.node()));
    EXPECT_EQ(filter.Brightness(), 10);
    EXPECT_EQ(filter.Contrast(), -20);

    XmlElement huge("<filter brightness=\"2147483647\" contrast=\"-0x7fffffff\"/>");
    EXPECT_TRUE(filter.ReadParams(huge.node()));
    EXPECT_EQ(filter.Brightness(), 100);
    EXPECT_EQ(filter.Contrast(), -100);

    CQB_ImageFilterGrayscale base_only;
    EXPECT_TRUE(base_only.ReadParams(element.node()));
    EXPECT_TRUE(base_only.ReadParams(CQB_XmlNode()));
}

std::string written(CQB_ImageFilter& filter) {
    CQB_XmlWriterMemory writer;
    CQB_XmlWriterOptions options;
    options.header = 0;
    EXPECT_TRUE(writer.Begin(options));
    EXPECT_TRUE(filter.WriteParams(writer));
    return std::string(reinterpret_cast<const char*>(writer.Data()), writer.Size());
}

TEST(ImageFilterParams, WriteParamsTable) {
    CQB_ImageFilterBrightness brightness;
    brightness.SetBrightness(10);
    brightness.SetContrast(-20);
    EXPECT_EQ(written(brightness), "\" brightness=\"10\" contrast=\"-20");

    CQB_ImageFilterBlackWhite bw;
    EXPECT_EQ(written(bw), "\" threshold=\"127");
    CQB_ImageFilterClosestColor closest;
    EXPECT_EQ(written(closest), "\" threshold=\"100");
    CQB_ImageFilterHalftone halftone;
    halftone.SetThreshold(7);
    EXPECT_EQ(written(halftone), "\" threshold=\"7");
    CQB_ImageFilterGrayscale gray;
    EXPECT_EQ(written(gray), "");
}

TEST(ImageFilterParams, WrittenTextReadsBack) {
    CQB_ImageFilterBrightness source;
    source.SetBrightness(-35);
    source.SetContrast(60);
    const std::string xml = "<filter name=\"x" + written(source) + "\"/>";
    XmlElement element(xml);
    CQB_ImageFilterBrightness copy;
    copy.ReadParams(element.node());
    EXPECT_EQ(copy.Brightness(), -35);
    EXPECT_EQ(copy.Contrast(), 60);
}

TEST(ImageFilterClone, CopiesOnlyTheNamedParameters) {
    CQB_ImageFilterGrayscale gray;
    gray.gray_method = CQB_ImageFilterGrayscale::kLuma;
    gray.gray_levels = 4;
    gray.SetMethod(CQB_ImageFilterDitherBase::kStucki);
    gray.changed.Subscribe([](CQB_ImageFilter*) {});
    auto clone = gray.Clone();
    auto* g = dynamic_cast<CQB_ImageFilterGrayscale*>(clone.get());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->gray_method, CQB_ImageFilterGrayscale::kAverage);
    EXPECT_EQ(g->gray_levels, 255);
    EXPECT_EQ(g->dither_method, CQB_ImageFilterDitherBase::kNone);
    EXPECT_EQ(g->changed.HandlerCount(), 0u);

    CQB_ImageFilterBlackWhite bw;
    bw.SetThreshold(42);
    bw.SetMethod(CQB_ImageFilterDitherBase::kOrdered);
    auto bw_clone = bw.Clone();
    auto* b = dynamic_cast<CQB_ImageFilterBlackWhite*>(bw_clone.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Threshold(), 42);
    EXPECT_EQ(b->dither_method, CQB_ImageFilterDitherBase::kNone);

    CQB_ImageFilterBrightness br;
    br.SetBrightness(5);
    br.SetContrast(6);
    auto br_clone = br.Clone();
    auto* c = dynamic_cast<CQB_ImageFilterBrightness*>(br_clone.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Brightness(), 5);
    EXPECT_EQ(c->Contrast(), 6);

    CQB_ImageFilterHalftone h;
    h.SetThreshold(9);
    h.mode = 1;
    h.SetControls(std::make_unique<RecordingControls>());
    auto h_clone = h.Clone();
    auto* hc = dynamic_cast<CQB_ImageFilterHalftone*>(h_clone.get());
    ASSERT_NE(hc, nullptr);
    EXPECT_EQ(hc->Threshold(), 9);
    EXPECT_EQ(hc->mode, 0);
    EXPECT_EQ(hc->Controls(), nullptr);

    CQB_ImageFilterClosestColor cc;
    cc.SetThreshold(11);
    cc.target_color = 0xFF;
    auto cc_clone = cc.Clone();
    auto* ccc = dynamic_cast<CQB_ImageFilterClosestColor*>(cc_clone.get());
    ASSERT_NE(ccc, nullptr);
    EXPECT_EQ(ccc->Threshold(), 11);
    EXPECT_EQ(ccc->target_color, 0u);
}

TEST(ImageFilterBase, DefaultsAnswerAsDescribed) {
    CQB_ImageFilter base;
    CQB_Image image;
    EXPECT_TRUE(base.Apply(image));
    EXPECT_TRUE(base.DetachControls());
    EXPECT_FALSE(base.OnCommand(1001, 0, win::HWND{}));
    EXPECT_FALSE(base.OnScroll(4, win::HWND{}));
    EXPECT_NE(base.Clone(), nullptr);
}

struct Controlled {
    Controlled() {
        auto owned = std::make_unique<RecordingControls>();
        controls = owned.get();
        filter.SetControls(std::move(owned));
        filter.changed.Subscribe([this](CQB_ImageFilter*) { ++fired; });
    }
    CQB_ImageFilterClosestColor filter;
    RecordingControls* controls = nullptr;
    int fired = 0;
};

TEST(ImageFilterControls, EditBoxTable) {
    struct Case {
        std::wstring text;
        int stored;
        std::vector<std::string> calls;
        int fired;
    };
    const Case cases[] = {
        {L"300", 255, {"edit 255", "slider 255 redraw"}, 1},
        {L"-4", 0, {"edit 0", "slider 0 redraw"}, 1},
        {L"", 0, {"slider 0 redraw"}, 1},
        {L"40", 40, {"slider 40 redraw"}, 1},
        {L"100", 100, {"slider 100 redraw"}, 0},  // the current value
        {L" 12px", 12, {"slider 12 redraw"}, 1},
    };
    for (const Case& c : cases) {
        Controlled t;
        t.controls->edit = c.text;
        EXPECT_TRUE(t.filter.OnCommand(CQB_ImageFilter::kEditBoxCommand, 0, win::HWND{}));
        EXPECT_EQ(t.filter.Threshold(), c.stored);
        EXPECT_EQ(t.controls->calls, c.calls);
        EXPECT_EQ(t.fired, c.fired);
    }
}

TEST(ImageFilterControls, SliderTrackingWaitsForRelease) {
    Controlled t;
    t.controls->slider = 180;
    // Thumb tracking (code 5, position in the high word) changes nothing.
    EXPECT_FALSE(t.filter.OnScroll(5 | (180u << 16), t.controls->slider_window));
    EXPECT_EQ(t.filter.Threshold(), 100);
    EXPECT_TRUE(t.controls->calls.empty());
    // Another window's scroll is not ours.
    EXPECT_FALSE(t.filter.OnScroll(8, win::HWND(std::uint64_t{0x77})));
    EXPECT_EQ(t.filter.Threshold(), 100);
    // The end of the drag stores the position and shows it.
    EXPECT_FALSE(t.filter.OnScroll(8, t.controls->slider_window));
    EXPECT_EQ(t.filter.Threshold(), 180);
    EXPECT_EQ(t.fired, 1);
    EXPECT_EQ(t.controls->calls, std::vector<std::string>{"edit 180"});
}

TEST(ImageFilterControls, CommandsAndDetach) {
    Controlled t;
    t.controls->slider = 30;
    EXPECT_TRUE(t.filter.OnCommand(CQB_ImageFilter::kSliderCommand, 0, win::HWND{}));
    EXPECT_EQ(t.filter.Threshold(), 30);
    EXPECT_FALSE(t.filter.OnCommand(1003, 0, win::HWND{}));
    EXPECT_TRUE(t.filter.DetachControls());
    EXPECT_EQ(t.controls->calls, (std::vector<std::string>{"edit 30", "detach"}));

    // Without controls the commands are still answered and change nothing.
    CQB_ImageFilterHalftone bare;
    EXPECT_TRUE(bare.OnCommand(CQB_ImageFilter::kEditBoxCommand, 0, win::HWND{}));
    EXPECT_FALSE(bare.OnScroll(8, win::HWND{}));
    EXPECT_EQ(bare.Threshold(), 100);
    // Filters without a shown parameter do not answer the ids.
    CQB_ImageFilterBlackWhite bw;
    EXPECT_FALSE(bw.OnCommand(CQB_ImageFilter::kSliderCommand, 0, win::HWND{}));
}

TEST(ImageFilterControls, ParseDecimal) {
    using tarnix::imaging::ParseDecimal;
    EXPECT_EQ(ParseDecimal(L""), 0);
    EXPECT_EQ(ParseDecimal(L"0x40"), 0);
    EXPECT_EQ(ParseDecimal(L"010"), 10);
    EXPECT_EQ(ParseDecimal(L"-7"), -7);
    EXPECT_EQ(ParseDecimal(L"99999999999999999999"), 2147483647);
    EXPECT_EQ(ParseDecimal(L"-99999999999999999999"), -2147483647 - 1);
}

}  // namespace
