// Fixture of the project file tests: documents in a private home, saving and loading by name,
// the outside well-formedness check and small PNG and child-process helpers.
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/xml/xml_writer.h"
#include "document/doc/document.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "formats/project/plyx.h"
#include "formats/project/plyx_v5.h"
#include "tests/document/document_support.h"
#include "tests/support/limited_child.h"

namespace tarnix::test {

// A registration-mark layout the fake cutter hands out, with its values and attribute text.
class FakeRegMarksAccess : public CQB_VemoRegMarksAccess {
public:
    Values GetValues(const CQB_VemoRegMarksBase&) const override { return values; }
    void WriteXmlAttributes(const CQB_VemoRegMarksBase&, CQB_XmlWriter& writer) const override {
        writer.WriteRaw("ty=\"1\" mg=\"0.5");
    }
    Values values;
};

class ProjectTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        SetRegMarksAccess(nullptr);
    }
    void TearDown() override {
        SetRegMarksAccess(nullptr);
        DocumentTest::TearDown();
    }

    CQB_FilePath path(const std::string& name) const {
        CQB_WString w;
        w.SetUtf8(temp_.at(name).c_str());
        return CQB_FilePath(w.c_str());
    }
    // A document with `count` pages named "P1".. and the first page current.
    static void add_pages(CQB_VemoDocument& document, int count) {
        for (int i = 0; i < count; ++i) {
            auto page = std::make_unique<CQB_VemoPage>(&document);
            page->name.Format(L"P%d", i + 1);
            document.pages.push_back(std::move(page));
        }
        if (!document.pages.empty()) {
            document.current_page = document.pages.front().get();
        }
    }
    bool save(CQB_VemoDocument& document, const std::string& name, std::uint32_t flags,
              std::int32_t* code = nullptr) {
        CQB_VemoPlyxWriter writer;
        const bool ok = writer.Save(path(name), &document, flags);
        if (code != nullptr) {
            *code = writer.GetVersion() != nullptr ? writer.GetVersion()->last_error : -1;
        }
        // Every file a test saves passes the outside check of well-formedness.
        if (ok) {
            EXPECT_TRUE(well_formed(name)) << name;
        }
        return ok;
    }
    bool load(CQB_VemoDocument& document, const std::string& name, std::uint32_t flags,
              std::int32_t* code = nullptr) {
        CQB_VemoPlyxReader reader;
        const bool ok = reader.Load(path(name), &document, flags);
        if (code != nullptr) {
            *code = reader.GetVersion()->last_error;
        }
        return ok;
    }
    // The text of a file between <xml ...> and </xml> wrapped around `inner`.
    void write_project(const std::string& name, const std::string& inner) const {
        temp_.write(name, "<xml version=\"1.0\" encoding=\"UTF-8\">\n" + inner + "\n</xml>\n");
    }
    static std::string run(const std::string& command) {
        std::string out;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buf[256];
            std::size_t n = 0;
            while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) {
                out.append(buf, n);
            }
            ::pclose(pipe);
        }
        return out;
    }
    // xmllint's verdict: well formed, with XML_PARSE_HUGE.
    bool well_formed(const std::string& name) const {
        return std::system(
                   ("xmllint --noout --huge '" + temp_.at(name) + "' 2>/dev/null").c_str()) == 0;
    }
    std::string count_pages(const std::string& name) const {
        std::string out =
            run("xmllint --huge --xpath 'count(//page)' '" + temp_.at(name) + "' 2>/dev/null");
        while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) {
            out.pop_back();
        }
        return out;
    }
};

// A decoded PNG as 8-bit RGBA rows.
struct DecodedPng {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
    std::array<int, 3> at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

inline bool decode_png(const std::vector<std::uint8_t>& bytes, DecodedPng& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    out.width = image.width;
    out.height = image.height;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) != 0;
}

}  // namespace tarnix::test
