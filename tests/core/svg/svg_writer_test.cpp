// Tests of the SVG writer: header, escaping, element texts, ids, references and safe saving.
#include <gtest/gtest.h>
#include <libxml/tree.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "core/svg/svg_document.h"
#include "core/svg/svg_elements.h"
#include "core/xml/xml_reader.h"
#include "platform/sys/files.h"
#include "tests/support/limited_child.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace svgtk;
using tarnix::test::TempFolder;

constexpr const char* kProlog =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
    "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
    "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
    "<svg version=\"1.1\" xmlns=\"http://www.w3.org/2000/svg\" "
    "xmlns:xlink=\"http://www.w3.org/1999/xlink\"";

CQB_SvgHeader page(double width, double height, std::int32_t flags = 0xF,
                   std::int32_t unit = 0) {
    CQB_SvgHeader h;
    h.flags = flags;
    h.width = width;
    h.height = height;
    h.unit = unit;
    return h;
}

// Every file the writer makes must pass the XML checker and render.
void expect_tools_accept(const std::string& path, bool render) {
    EXPECT_EQ(std::system(("xmllint --noout '" + path + "'").c_str()), 0) << path;
    if (render) {
        EXPECT_EQ(std::system(("rsvg-convert '" + path + "' > /dev/null").c_str()), 0) << path;
    }
}

// Saves a document of `header`, lets `write` add to it, closes it and answers the file's text.
std::string write_file(const TempFolder& tmp, const CQB_SvgHeader& header,
                       const std::function<void(CQB_SvgDocument&)>& write,
                       const std::function<void(CQB_SvgDocument&)>& prepare = {}) {
    const std::string name = "out.svg";
    {
        CQB_SvgDocument doc;
        if (prepare) {
            prepare(doc);
        }
        EXPECT_TRUE(doc.Save(CQB_FilePath(tmp.wat(name)), header));
        write(doc);
        EXPECT_TRUE(doc.Close());
    }
    // The renderer refuses empty pictures and ones past its size limit.
    const double w = header.width * header.scale;
    const double h = header.height * header.scale;
    expect_tools_accept(tmp.at(name), w > 0 && h > 0 && w < 30000 && h < 30000);
    return tmp.read(name);
}

// The text between the root start tag and the closing text.
std::string body(const std::string& file) {
    const std::size_t start = file.find("xml:space=\"preserve\">\n");
    const std::size_t end = file.rfind("\n</svg>");
    if (start == std::string::npos || end == std::string::npos) {
        return "<malformed>";
    }
    const std::size_t from = start + std::string("xml:space=\"preserve\">\n").size();
    return file.substr(from, end - from);
}

std::string write_body(const std::function<void(CQB_SvgDocument&)>& write) {
    TempFolder tmp;
    return body(write_file(tmp, page(100, 100), write));
}

std::string prop(xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (value == nullptr) {
        return "<none>";
    }
    std::string out(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return out;
}

void collect(xmlNode* parent, const char* element, std::vector<xmlNode*>& out) {
    for (xmlNode* n = parent->children; n != nullptr; n = n->next) {
        if (n->type == XML_ELEMENT_NODE) {
            if (std::string(reinterpret_cast<const char*>(n->name)) == element) {
                out.push_back(n);
            }
            collect(n, element, out);
        }
    }
}

std::unique_ptr<CQB_SvgPath> path_of(std::initializer_list<CQB_SvgPathCommand*> commands) {
    auto path = std::make_unique<CQB_SvgPath>();
    for (CQB_SvgPathCommand* c : commands) {
        path->AddCommand(std::unique_ptr<CQB_SvgPathCommand>(c));
    }
    return path;
}

TEST(SvgDocument, HeaderAttributesAndViewBox) {
    struct Case {
        const char* what;
        CQB_SvgHeader header;
        std::string root_rest;
    };
    CQB_SvgHeader offset = page(8.5, 11, 0xF, 1);
    offset.x = 1.25;
    offset.y = -2;
    CQB_SvgHeader negative = page(99.49, 100.5, 0xF);
    negative.x = -0.7;
    negative.y = -3.7;
    CQB_SvgHeader scaled = page(10, 20, 0xF, 3);
    scaled.scale = 2.5;
    const Case cases[] = {
        {"612 x 792 px", page(612, 792),
         " x=\"0px\" y=\"0px\" width=\"612px\" height=\"792px\" viewBox=\"0 0 612 792\""},
        {"px rounding", page(611.5, 792, 0x4),
         " width=\"612px\" viewBox=\"0 0 611.5 792\""},
        {"px rounding of negative values", negative,
         " x=\"0px\" y=\"-3px\" width=\"99px\" height=\"101px\" viewBox=\"0 0 99.49 100.5\""},
        {"inches", offset,
         " x=\"1.25in\" y=\"-2in\" width=\"8.5in\" height=\"11in\" viewBox=\"0 0 8.5 11\""},
        {"centimetres", page(21, 29.7, 0xC, 2), " width=\"21cm\" height=\"29.7cm\" viewBox=\"0 0 21 29.7\""},
        {"scale on the view box only", scaled,
         " x=\"0mm\" y=\"0mm\" width=\"10mm\" height=\"20mm\" viewBox=\"0 0 25 50\""},
        {"unknown unit", page(2.5, 3, 0xC, 7), " width=\"2.5px\" height=\"3px\" viewBox=\"0 0 2.5 3\""},
        {"no size flags", page(612, 792, 0xF0), " viewBox=\"0 0 612 792\""},
        {"width 0 with its flag", page(0, 792, 0xC), " height=\"792px\" viewBox=\"0 0 0 792\""},
        {"large view box", page(1234567, 0.1, 0), " viewBox=\"0 0 1234567 0.1\""},
    };
    for (const Case& c : cases) {
        TempFolder tmp;
        const std::string text = write_file(tmp, c.header, [](CQB_SvgDocument&) {});
        EXPECT_EQ(text, std::string(kProlog) + c.root_rest + " xml:space=\"preserve\">\n\n</svg>")
            << c.what;
    }
}

TEST(SvgDocument, CommentAndExtraAttributes) {
    struct Case {
        const wchar_t* comment;
        const wchar_t* ns;
        const wchar_t* extra;
        std::string comment_line;
        std::string attributes;
    };
    const Case cases[] = {
        {L"", L"", L"", "", ""},
        {L"Made here", L"", L"", "<!-- Made here -->\n", ""},
        {L"a--b---c <&>", L"", L"", "<!-- a- -b- - -c &lt;&amp;&gt; -->\n", ""},
        {L"x\x01y", L"xmlns:t=\"urn:t\"", L"", "<!-- xy -->\n", " xmlns:t=\"urn:t\""},
        {L"", L"", L"t=\"1\"", "", " t=\"1\""},
        {L"", L"xmlns:t=\"urn:t\"", L"t:k=\"v\"", "", " xmlns:t=\"urn:t\" t:k=\"v\""},
    };
    for (const Case& c : cases) {
        TempFolder tmp;
        const std::string text = write_file(
            tmp, page(10, 10, 0), [](CQB_SvgDocument&) {},
            [&c](CQB_SvgDocument& doc) {
                doc.comment.Set(c.comment);
                doc.namespaceAttribute.Set(c.ns);
                doc.extraAttribute.Set(c.extra);
            });
        std::string expected = kProlog;
        expected.insert(std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n").size(),
                        c.comment_line);
        expected += c.attributes + " viewBox=\"0 0 10 10\" xml:space=\"preserve\">\n\n</svg>";
        EXPECT_EQ(text, expected);
    }
}

TEST(SvgDocument, WriteEscaped) {
    struct Case {
        const wchar_t* text;
        std::string expected;
    };
    const Case cases[] = {
        {L"<&>\"'", "&lt;&amp;&gt;&quot;&apos;"},
        {L"\x00e9", "&#xe9;"},
        {L"\x20ac", "&#x20ac;"},
        {L"\x0100", "\xC4\x80"},
        {L"a\x0001" L"b", "ab"},
        {L"a\nb\rc\td", "a&#x0a;b&#x0d;c\td"},
        {L"\x1F600", "\xF0\x9F\x98\x80"},
        {L"\xD800x\xFFFE", "x"},
        {L"", ""},
    };
    for (const Case& c : cases) {
        const std::string text = write_body([&c](CQB_SvgDocument& doc) {
            doc.WriteRaw("<g data-t=\"");
            doc.WriteEscaped(c.text);
            doc.WriteRaw("\"/>");
        });
        EXPECT_EQ(text, "<g data-t=\"" + c.expected + "\"/>");
    }
}

TEST(SvgDocument, ClosingTextAndCloseWithoutSave) {
    TempFolder tmp;
    const std::string text = write_file(tmp, page(5, 5, 0), [](CQB_SvgDocument& doc) {
        doc.WriteRaw("<g/>");
    });
    EXPECT_EQ(text.substr(text.size() - 11), "<g/>\n</svg>");

    CQB_SvgDocument never_saved;
    EXPECT_TRUE(never_saved.Close());
    std::vector<std::string> names;
    ASSERT_TRUE(tarnix::platform::list_directory(tmp.path(), names));
    EXPECT_EQ(names, std::vector<std::string>{"out.svg"});
}

TEST(SvgDocument, DestroyingClosesAndSecondSaveStartsAFreshFile) {
    TempFolder tmp;
    {
        CQB_SvgDocument doc;
        ASSERT_TRUE(doc.Save(CQB_FilePath(tmp.wat("a.svg")), page(5, 5, 0)));
        doc.WriteRaw("<g/>");
        ASSERT_TRUE(doc.Save(CQB_FilePath(tmp.wat("b.svg")), page(6, 6, 0)));
        doc.WriteRaw("<g id=\"b\"/>");
    }
    EXPECT_EQ(body(tmp.read("a.svg")), "<g/>");
    EXPECT_EQ(body(tmp.read("b.svg")), "<g id=\"b\"/>");
}

TEST(SvgDocument, NumberedObjectsAreWrittenBySave) {
    const std::string text = write_body([](CQB_SvgDocument&) {});
    EXPECT_EQ(text, "");
    TempFolder tmp;
    int first = 0;
    int second = 0;
    const std::string file = write_file(
        tmp, page(10, 10), [](CQB_SvgDocument&) {},
        [&](CQB_SvgDocument& doc) {
            auto a = std::make_unique<CQB_SvgGradient>();
            a->x2 = 10;
            a->AddStop(0, 0x0000FF, 1);
            auto b = std::make_unique<CQB_SvgGradient>();
            b->kind = CQB_SvgGradient::kRadial;
            b->cx = 5;
            b->cy = 5;
            b->r = 2.5;
            b->AddStop(0.5, 0x336699, 0.25);
            CQB_SvgGradient* pa = a.get();
            CQB_SvgGradient* pb = b.get();
            doc.AddNumberedObject(std::move(a));
            doc.AddNumberedObject(std::move(b));
            first = pa->number;
            second = pb->number;
        });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(body(file),
              "<linearGradient id=\"grad1\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" "
              "x2=\"10\" y2=\"0\"><stop offset=\"0\" style=\"stop-color:rgb(255,0,0);"
              "stop-opacity:1\" /></linearGradient>"
              "<radialGradient id=\"grad2\" gradientUnits=\"userSpaceOnUse\" cx=\"5\" cy=\"5\" "
              "r=\"2.5\"><stop offset=\"0.5\" style=\"stop-color:rgb(153,102,51);"
              "stop-opacity:0.25\" /></radialGradient>");
}

TEST(SvgDocument, SaveFailuresLeaveTheTargetUntouched) {
    TempFolder tmp;
    CQB_SvgDocument doc;
    EXPECT_FALSE(doc.Save(CQB_FilePath(tmp.wat("missing/out.svg")), page(10, 10)));
    EXPECT_FALSE(doc.IsOpen());
    EXPECT_FALSE(doc.Save(CQB_FilePath(L""), page(10, 10)));

    // A write that passes the file size limit fails in a child process.
    const std::string old_text(4000, 'o');
    tmp.write("out.svg", old_text);
    ::chmod(tmp.at("out.svg").c_str(), 0600);
    const int code = tarnix::test::run_with_file_size_limit(2000, [&] {
        CQB_SvgDocument child;
        if (!child.Save(CQB_FilePath(tmp.wat("out.svg")), page(10, 10))) {
            return 2;
        }
        for (int i = 0; i < 500; ++i) {
            child.WriteRaw("<g id=\"filler\"/>\n");
        }
        return child.Close() ? 0 : 1;
    });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(tmp.read("out.svg"), old_text);
    std::vector<std::string> names;
    ASSERT_TRUE(tarnix::platform::list_directory(tmp.path(), names));
    EXPECT_EQ(names, std::vector<std::string>{"out.svg"});

    // A replacement keeps the old file's mode.
    write_file(tmp, page(10, 10), [](CQB_SvgDocument&) {});
    struct stat st {};
    ASSERT_EQ(::stat(tmp.at("out.svg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(SvgPathCommands, AppendRule) {
    using M = CQB_SvgPathCommandMoveTo;
    using L = CQB_SvgPathCommandLineTo;
    using Z = CQB_SvgPathCommandClosePath;
    using C = CQB_SvgPathCommandCubicCurve;
    struct Case {
        const char* what;
        std::function<std::unique_ptr<CQB_SvgPath>()> make;
        std::string d;
    };
    const Case cases[] = {
        {"move, move", [] { return path_of({new M(1, 2), new M(3, 4)}); }, "M 3 4 "},
        {"move, line to it", [] { return path_of({new M(1, 2), new L(1, 2)}); }, "M 1 2 "},
        {"move, line elsewhere", [] { return path_of({new M(1, 2), new L(1, 2.5)}); },
         "M 1 2 L 1 2.5 "},
        {"move, close", [] { return path_of({new M(1, 2), new Z}); }, "z"},
        {"close, close", [] { return path_of({new Z, new Z}); }, "z"},
        {"line, move, close", [] { return path_of({new M(0, 0), new L(1, 0), new Z, new M(5, 5), new Z}); },
         "M 0 0 L 1 0 z"},
        {"no commands", [] { return path_of({}); }, ""},
        {"open", [] { return path_of({new M(0, 0), new L(-1.5, 1e-7)}); }, "M 0 0 L -1.5 1e-07 "},
        {"closed triangle", [] { return path_of({new M(0, 0), new L(10, 0), new L(5, 8), new Z}); },
         "M 0 0 L 10 0 L 5 8 z"},
        {"cubic", [] { return path_of({new M(0, 0), new C(1, 2, 3, 4, 5, 6)}); },
         "M 0 0 C 1 2 3 4 5 6 "},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CQB_SvgPath> path = c.make();
        const std::string text = write_body([&path](CQB_SvgDocument& doc) { path->Write(doc); });
        EXPECT_EQ(text, "<path d=\"" + c.d + "\"/>\n") << c.what;
    }
    auto relative = std::make_unique<M>(1, 2);
    relative->absolute = false;
    auto line = std::make_unique<L>(3, 4);
    line->absolute = false;
    auto path = std::make_unique<CQB_SvgPath>();
    path->AddCommand(std::move(relative));
    path->AddCommand(std::move(line));
    EXPECT_EQ(write_body([&path](CQB_SvgDocument& doc) { path->Write(doc); }),
              "<path d=\"m 1 2 l 3 4 \"/>\n");
}

TEST(SvgStyle, Texts) {
    struct Case {
        const char* what;
        std::function<void(CQB_SvgStyle&)> set;
        std::string style;
    };
    static CQB_SvgGradient gradient;
    gradient.number = 7;
    const Case cases[] = {
        {"new", [](CQB_SvgStyle&) {}, "fill-rule:evenodd;fill:none;stroke:none;"},
        {"black stroke",
         [](CQB_SvgStyle& s) { s.flags = CQB_SvgStyle::kStroke; },
         "fill-rule:evenodd;fill:none;stroke:#000000;"},
        {"solid fill wins over gradient",
         [](CQB_SvgStyle& s) {
             s.flags = 0x41;
             s.fillColor = {0x12, 0xAB, 0x0F};
             s.gradient = &gradient;
         },
         "fill-rule:evenodd;fill:#12AB0F;stroke:none;"},
        {"gradient",
         [](CQB_SvgStyle& s) {
             s.flags = 0x40;
             s.gradient = &gradient;
         },
         "fill-rule:evenodd;fill:url(#grad7);stroke:none;"},
        {"gradient flag without gradient", [](CQB_SvgStyle& s) { s.flags = 0x40; },
         "fill-rule:evenodd;fill:none;stroke:none;"},
        {"dashes",
         [](CQB_SvgStyle& s) {
             s.flags = 0x20;
             s.dashArray = {5, 2.5};
         },
         "fill-rule:evenodd;fill:none;stroke:none;stroke-dasharray:5,2.5;"},
        {"everything",
         [](CQB_SvgStyle& s) {
             s.flags = 0x1FF & ~0x40;
             s.fillOpacity = 0.5;
             s.strokeOpacity = 0.25;
             s.strokeWidth = 0.75;
             s.fontSize = 12;
             s.fontFamily.Set(L"A&B \"Sans\"");
             s.dashArray = {1};
         },
         "fill-rule:evenodd;fill:#FFFFFF;fill-opacity:0.5;stroke:#000000;stroke-opacity:0.25;"
         "stroke-width:0.75;font-size:12;font-family:A&amp;B &quot;Sans&quot;;"
         "stroke-dasharray:1;"},
    };
    for (const Case& c : cases) {
        auto path = path_of({new CQB_SvgPathCommandMoveTo(0, 0), new CQB_SvgPathCommandLineTo(1, 1)});
        auto style = std::make_unique<CQB_SvgStyle>();
        c.set(*style);
        path->SetStyle(std::move(style));
        const std::string text = write_body([&path](CQB_SvgDocument& doc) { path->Write(doc); });
        EXPECT_EQ(text, "<path style=\"" + c.style + "\" d=\"M 0 0 L 1 1 \"/>\n") << c.what;
    }
}

TEST(SvgElements, TransformGradientKindsAndDefs) {
    auto defs = std::make_unique<CQB_SvgDefs>();
    auto odd = std::make_unique<CQB_SvgGradient>();
    odd->kind = 2;
    defs->AddChild(std::move(odd));
    defs->AddChild(nullptr);
    CQB_SvgTransform transform;
    transform.matrix[0][0] = 2;
    transform.matrix[0][1] = 0.5;
    transform.matrix[1][0] = -0.5;
    transform.matrix[1][1] = 3;
    transform.matrix[2][0] = 10;
    transform.matrix[2][1] = -20;
    const std::string text = write_body([&](CQB_SvgDocument& doc) {
        defs->Write(doc);
        doc.WriteRaw("<g ");
        transform.Write(doc);
        doc.WriteRaw("/>");
    });
    EXPECT_EQ(text, "<defs>\n</defs>\n<g transform=\"matrix(2,0.5,-0.5,3,10,-20)\"/>");
}

TEST(SvgElements, ClipAndMaskIdsKeepCountingAcrossDocuments) {
    TempFolder tmp;
    int first_clip = 0;
    int next_clip = 0;
    std::string first_text;
    {
        const std::string text = write_file(tmp, page(10, 10), [&](CQB_SvgDocument& doc) {
            CQB_SvgClipPath clip;
            CQB_SvgMask mask;
            std::swscanf(clip.id.c_str(), L"CLIP%d", &first_clip);
            clip.AddChild(path_of({new CQB_SvgPathCommandMoveTo(0, 0),
                                   new CQB_SvgPathCommandLineTo(5, 0),
                                   new CQB_SvgPathCommandLineTo(5, 5),
                                   new CQB_SvgPathCommandClosePath}));
            clip.Write(doc);
            mask.Write(doc);
            const std::string mask_id = mask.id.ToUtf8StdString();
            auto path = path_of({new CQB_SvgPathCommandMoveTo(0, 0),
                                 new CQB_SvgPathCommandLineTo(9, 9)});
            path->id.Set(L"p");
            path->SetClipPath(&clip);
            path->SetMask(&mask);
            path->Write(doc);
            CQB_SvgGroup group;
            group.SetId(L"g");
            group.SetClipPath(&clip);
            group.SetMask(&mask);
            group.Write(doc);
            CQB_SvgGroup named_like_the_clip;
            named_like_the_clip.id.Assign(clip.id);
            named_like_the_clip.Write(doc);
            EXPECT_EQ(mask_id.substr(0, 4), "MASK");
        });
        first_text = text;
    }
    EXPECT_GE(first_clip, 1);
    const std::string clip = "CLIP" + std::to_string(first_clip);
    const std::size_t mask_at = first_text.find("<mask id=\"MASK");
    ASSERT_NE(mask_at, std::string::npos);
    const std::string mask = first_text.substr(mask_at + 10, first_text.find('"', mask_at + 10) - mask_at - 10);
    EXPECT_EQ(body(first_text),
              "<clipPath id=\"" + clip + "\">\n<path d=\"M 0 0 L 5 0 L 5 5 z\"/>\n</clipPath>\n"
              "<mask id=\"" + mask + "\">\n</mask>\n"
              "<path id=\"p\" clip-path=\"url(#" + clip + ")\" mask=\"url(#" + mask +
                  ")\" d=\"M 0 0 L 9 9 \"/>\n"
              "<g id=\"g\" clip-path=\"url(#" + clip + ")\" mask=\"url(#" + mask + ")\">\n</g>\n"
              "<g id=\"" + clip + "_1\" data-name=\"" + clip + "\">\n</g>\n");
    write_file(tmp, page(10, 10), [&](CQB_SvgDocument&) {
        CQB_SvgClipPath again;
        std::swscanf(again.id.c_str(), L"CLIP%d", &next_clip);
    });
    EXPECT_EQ(next_clip, first_clip + 1);
}

TEST(SvgElements, Images) {
    auto plain = std::make_unique<CQB_SvgImage>();
    plain->href.Set(L"a b&c.png");
    const std::string text = write_body([&](CQB_SvgDocument& doc) { plain->Write(doc); });
    EXPECT_EQ(text,
              "<image  x=\"0\" y=\"0\" width=\"100\" height=\"100\" preserveAspectRatio=\"none\"  "
              "xlink:href=\"a b&amp;c.png\"/>\n");

    CQB_Image pixels;
    pixels.width = 2;
    pixels.height = 1;
    pixels.bits_per_pixel = 24;
    pixels.byte_size = 6;
    pixels.pixels = std::make_unique<std::uint8_t[]>(6);
    CQB_SvgImage embedded;
    ASSERT_TRUE(embedded.SetImage(pixels));
    EXPECT_EQ(embedded.width, 2);
    EXPECT_EQ(embedded.height, 1);
    embedded.transform = std::make_unique<CQB_SvgTransform>();
    CQB_SvgClipPath clip;
    CQB_SvgMask mask;
    embedded.SetClipPath(&clip);
    embedded.SetMask(&mask);
    TempFolder tmp;
    const std::string file = write_file(tmp, page(10, 10), [&](CQB_SvgDocument& doc) {
        clip.Write(doc);
        mask.Write(doc);
        embedded.Write(doc);
    });
    const std::string expected_start = "<image clip-path=\"url(#" +
                                       clip.id.ToUtf8StdString() + ")\" mask=\"url(#" +
                                       mask.id.ToUtf8StdString() +
                                       ")\" x=\"0\" y=\"0\" width=\"2\" height=\"1\" "
                                       "preserveAspectRatio=\"none\" "
                                       "transform=\"matrix(1,0,0,1,0,0)\" "
                                       "xlink:href=\"data:image/png;base64,iVBORw0KGgo";
    EXPECT_NE(file.find(expected_start), std::string::npos) << file;

    CQB_Image nothing;
    CQB_SvgImage failed;
    EXPECT_FALSE(failed.SetImage(nothing));
    EXPECT_EQ(failed.pngData, nullptr);
    EXPECT_EQ(write_body([&](CQB_SvgDocument& doc) { failed.Write(doc); }),
              "<image  x=\"0\" y=\"0\" width=\"0\" height=\"0\" preserveAspectRatio=\"none\"  "
              "xlink:href=\"\"/>\n");
}

TEST(SvgGroups, IdsAreUniqueXmlNamesAndKeepTheirNames) {
    TempFolder tmp;
    const std::string file = write_file(tmp, page(10, 10), [](CQB_SvgDocument& doc) {
        auto first = std::make_unique<CQB_SvgGroup>();
        first->SetId(L"Layer 1");
        auto inner = std::make_unique<CQB_SvgGroup>();
        inner->SetId(L"Layer 1");
        first->AddChild(std::move(inner));
        first->Write(doc);
        CQB_SvgGroup second;
        second.SetId(L"Layer 1");
        second.Write(doc);
        for (const wchar_t* name : {L"a\"b<c&d", L"1st", L"Plain", L"Plain", L"", L"x:y"}) {
            CQB_SvgGroup g;
            g.SetId(name);
            g.Write(doc);
        }
        auto path = path_of({new CQB_SvgPathCommandMoveTo(0, 0), new CQB_SvgPathCommandLineTo(1, 1)});
        path->id.Set(L"Plain");
        path->Write(doc);
    });
    EXPECT_EQ(body(file),
              "<g id=\"Layer_1\" data-name=\"Layer 1\">\n"
              "<g id=\"Layer_1_1\" data-name=\"Layer 1\">\n</g>\n</g>\n"
              "<g id=\"Layer_1_2\" data-name=\"Layer 1\">\n</g>\n"
              "<g id=\"a_b_c_d\" data-name=\"a&quot;b&lt;c&amp;d\">\n</g>\n"
              "<g id=\"_1st\" data-name=\"1st\">\n</g>\n"
              "<g id=\"Plain\">\n</g>\n"
              "<g id=\"Plain_1\" data-name=\"Plain\">\n</g>\n"
              "<g>\n</g>\n"
              "<g id=\"x_y\" data-name=\"x:y\">\n</g>\n"
              "<path id=\"Plain_2\" data-name=\"Plain\" d=\"M 0 0 L 1 1 \"/>\n");

    // Parsed back, every id is distinct and every name survives.
    CQB_XmlReader reader;
    ASSERT_TRUE(reader.Load(CQB_FilePath(tmp.wat("out.svg"))));
    std::vector<xmlNode*> groups;
    collect(reinterpret_cast<xmlNode*>(reader.GetDocument()), "g", groups);
    ASSERT_EQ(groups.size(), 9u);
    EXPECT_EQ(prop(groups[3], "data-name"), "a\"b<c&d");
    EXPECT_EQ(prop(groups[3], "id"), "a_b_c_d");
    EXPECT_EQ(prop(groups[7], "id"), "<none>");
}

TEST(SvgGroups, LayerNameWithMarkupCharactersParses) {
    TempFolder tmp;
    const std::string file = write_file(tmp, page(20, 20), [](CQB_SvgDocument& doc) {
        CQB_SvgGroup layer;
        layer.SetId(L"a\"b<c&d");
        auto path = path_of({new CQB_SvgPathCommandMoveTo(1, 1), new CQB_SvgPathCommandLineTo(10, 1),
                             new CQB_SvgPathCommandLineTo(10, 10), new CQB_SvgPathCommandClosePath});
        auto style = std::make_unique<CQB_SvgStyle>();
        style->flags = CQB_SvgStyle::kStroke | CQB_SvgStyle::kFontFamily;
        style->fontFamily.Set(L"Q&A <Sans>");
        path->SetStyle(std::move(style));
        layer.AddChild(std::move(path));
        layer.Write(doc);
    });
    CQB_XmlReader reader;
    ASSERT_TRUE(reader.LoadMemory(file.data(), file.size()));
    std::vector<xmlNode*> paths;
    collect(reinterpret_cast<xmlNode*>(reader.GetDocument()), "path", paths);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(prop(paths[0], "style"),
              "fill-rule:evenodd;fill:none;stroke:#000000;font-family:Q&A <Sans>;");
    EXPECT_EQ(prop(paths[0], "d"), "M 1 1 L 10 1 L 10 10 z");
    EXPECT_EQ(prop(paths[0]->parent, "data-name"), "a\"b<c&d");
}

}  // namespace
