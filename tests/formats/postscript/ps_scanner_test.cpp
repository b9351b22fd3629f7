// The scanner: tokens, strings, comments, special blocks and its bounds, each from a memory stream.
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "formats/postscript/comments.h"
#include "formats/postscript/interpreter.h"
#include "formats/postscript/scanner.h"
#include "tests/support/decimal_comma_locale.h"

namespace {

using tarnix::postscript::LimitKind;
using Object = CQB_PostscriptVM_Object;
using Type = CQB_PostscriptVM_ObjectType;
using namespace std::string_literals;

// One scanner over a text in memory; whatever it yields is released at the end.
struct PsScanRun {
    explicit PsScanRun(std::string text, std::size_t memory = 0) : bytes(std::move(text)) {
        if (memory != 0) {
            context.Limits.memory_bytes = memory;
        }
        file = fmemopen(bytes.data(), bytes.size(), "rb");
        scanner = std::make_unique<CQB_PostscriptVM_Scanner>(&context, file);
    }
    ~PsScanRun() {
        for (Object* object : yielded) {
            Object::Release(object);
        }
        scanner.reset();
        std::fclose(file);
        EXPECT_EQ(context.LiveObjects(), live_at_start);
        EXPECT_EQ(context.MemoryUsed(), memory_at_start);
    }
    Object* next(int flags = 0) {
        Object* object = scanner->Next(flags);
        if (object != nullptr) {
            yielded.push_back(object);
        }
        return object;
    }
    std::vector<Object*> all() {
        std::vector<Object*> objects;
        for (int guard = 0; guard < 1000; ++guard) {
            Object* object = next();
            if (object == nullptr) {
                break;
            }
            objects.push_back(object);
        }
        return objects;
    }

    CQB_PostscriptVM_Interpreter context;
    std::size_t live_at_start = context.LiveObjects();
    std::size_t memory_at_start = context.MemoryUsed();
    std::string bytes;
    std::FILE* file = nullptr;
    std::unique_ptr<CQB_PostscriptVM_Scanner> scanner;
    std::vector<Object*> yielded;
};

std::string ps_scan_describe(Object* object) {
    switch (object->Type) {
        case Type::IntegerType:
            return "int " + std::to_string(object->GetInt());
        case Type::RealType: {
            char text[32];
            auto end = std::to_chars(text, text + sizeof text, object->GetReal()).ptr;
            return "real " + std::string(text, end);
        }
        case Type::NameType:
            return (object->Executable != 0 ? "name " : "lit ") + object->Name;
        case Type::MarkType:
            return "mark " + object->Name;
        case Type::CommentType:
            return "comment " + object->Name;
        case Type::StructuredCommentType: {
            auto* comment = static_cast<CQB_PostscriptVM_Object_CommentStructured*>(object);
            std::string text = "dsc " + comment->Name + " " + std::to_string(comment->Kind);
            for (Object* argument : comment->Arguments) {
                text += " [" + ps_scan_describe(argument) + "]";
            }
            return text;
        }
        case Type::ArrayType: {
            std::string text = "proc {";
            auto* proc = static_cast<CQB_PostscriptVM_Object_Array*>(object);
            for (std::int64_t i = 0; i < proc->Count(); ++i) {
                text += (i > 0 ? ", " : "") + ps_scan_describe(proc->Get(i));
            }
            return text + "}";
        }
        case Type::StringType: {
            auto* string = static_cast<CQB_PostscriptVM_Object_String*>(object);
            const char* kind = dynamic_cast<CQB_PostscriptVM_Object_StringHexData*>(object) ? "hex "
                               : dynamic_cast<CQB_PostscriptVM_Object_StringAscii85*>(object)
                                   ? "a85 "
                                   : "string ";
            return kind + std::string(string->View());
        }
        default:
            return "type " + std::to_string(object->Type);
    }
}

std::string ps_scan_text(const std::string& input) {
    PsScanRun run(input);
    std::string text;
    for (Object* object : run.all()) {
        text += (text.empty() ? "" : " | ") + ps_scan_describe(object);
    }
    return text;
}

}  // namespace

TEST(PostscriptScanner, Tokens) {
    struct Case {
        const char* input;
        const char* expected;
    };
    const Case cases[] = {
        {"10 20 moveto", "int 10 | int 20 | name moveto"},
        {"1.5e2", "real 150"},
        {"-.5", "real -0.5"},
        {"+.5", "real 0.5"},
        {"16#ff", "int 255"},
        {"3#12", "int 5"},
        {"1#5", "name 1#5"},
        {"36#z 2#102", "int 35 | name 2#102"},
        {"inf nan 1e 0x10 1,5 1.2.3 .",
         "name inf | name nan | name 1e | name 0x10 | name 1,5 | "
         "name 1.2.3 | name ."},
        {"4294967296", "int 2147483647"},
        {"-99999999999", "int -2147483648"},
        {"16#FFFFFFFFFF", "int 2147483647"},
        {"1e-999 5. 2E+2", "real 0 | real 5 | real 200"},
        {"1e999", "name 1e999"},
        {"abc(def)", "name abc | string def"},
        {"abc/def", "name abc | lit def"},
        {"/ foo /(abc)", "lit foo | lit abc"},
        {"20>>", "int 20 | mark >>"},
        {"[1]", "mark [ | int 1 | mark ]"},
        {"<< /A 1 >>", "mark << | lit A | int 1 | mark >>"},
        {"> 5", ""},
        {"} 5", "int 5"},
        {"{1 {2} add}", "proc {int 1, proc {int 2}, name add}"},
        {"{1 > 2}", "proc {int 1, int 2}"},
        {"{/} 3", "proc {lit } | int 3"},
        {"\n\r\n  \r\r\n", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ps_scan_text(c.input), c.expected) << c.input;
    }
}

TEST(PostscriptScanner, Strings) {
    struct Case {
        const char* input;
        const char* expected;
    };
    const Case cases[] = {
        {"(a(b)c)", "string a(b)c"},
        {"(a\\\\) 5", "string a\\ | int 5"},
        {"(a\\)b)", "string a)b"},
        {"(\\101\\102)", "string AB"},
        {"(\\n\\t\\q\\(\\0101)", "string \n\tq(\b1"},
        {"(one\ntwo)", "string one\ntwo"},
        {"(one\r\ntwo)", "string one\ntwo"},
        {"(one\\\ntwo)", "string onetwo"},
        {"<48 65>", "hex 4865"},
        {"<4\n8>", "hex 48"},
        {"<4G>", ""},
        {"<~FCfN8~>", "a85 FCfN8~"},
        {"<~a>b~> 1", "a85 a>b~ | int 1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ps_scan_text(c.input), c.expected) << c.input;
    }
    // Hexadecimal digits are decoded only when the bytes are asked for.
    PsScanRun run("<48 65>");
    auto* hex = dynamic_cast<CQB_PostscriptVM_Object_String*>(run.next());
    ASSERT_NE(hex, nullptr);
    EXPECT_EQ(hex->GetBytes(), (std::vector<std::uint8_t>{0x48, 0x65}));
}

TEST(PostscriptScanner, RealsIgnoreTheLocale) {
    tarnix::test::SavedLocale saved;
    tarnix::test::TempFolder scratch;
    TARNIX_IGNORE_LIBC_LOCALE_ALLOCATIONS;
    if (tarnix::test::set_decimal_comma_locale(scratch).empty()) {
        GTEST_SKIP() << "no decimal-comma locale";
    }
    EXPECT_EQ(ps_scan_text("1.5 1,5"), "real 1.5 | name 1,5");
}

TEST(PostscriptScanner, Comments) {
    struct Case {
        const char* input;
        const char* expected;
    };
    const Case cases[] = {
        {"%%BoundingBox: 0 0 612 792\n5",
         "dsc %%BoundingBox: 1 [int 0] [int 0] [int 612] [int 792] | int 5"},
        {"%%Copyright: (c) Me  \n5", "dsc %%Copyright: 1 [string (c) Me  \n] | int 5"},
        {"%%Page: 1 {a\nb} 2\n3", "dsc %%Page: 9 [int 1] [proc {name a, name b}] [int 2] | int 3"},
        {"%%Title: x % y z\n", "dsc %%Title: 1 [name x] [comment  y z]"},
        {"%AI5_BeginLayer\n", "dsc %AI5_BeginLayer 21"},
        {"%AI5_EndLayer-- 1\n", "dsc %AI5_EndLayer-- 22 [int 1]"},
        {"%AIx\n", "comment AIx"},
        {"%AI5\n", "comment AI5"},
        {"% plain (text\n1", "comment  plain (text | int 1"},
        {"%ADOBeginClientInjection: x\n{ ( <\n%ADOEndClientInjection: x\n7",
         "comment ADOBeginClientInjection: x | int 7"},
        {"<?xpacket begin\n<x:xmpmeta> ( {\n<?xpacket end='w'?>\n1",
         "string <?<x:xmpmeta> ( {\n<?xpacket end='w'?>\n | int 1"},
        {"<?pi (x) y) 1", "string pi (x) y | int 1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ps_scan_text(c.input), c.expected) << c.input;
    }
}

TEST(PostscriptScanner, StructuredCommentFields) {
    PsScanRun run("%AI5_BeginLayer\n%%EOF\n");
    run.context.Running = 1;
    auto* layer = dynamic_cast<CQB_PostscriptVM_Object_CommentStructured*>(run.next());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Kind, CQB_PostscriptVM_CommentKind::BeginLayer);
    EXPECT_EQ(layer->AiVersion, 5);
    EXPECT_EQ(layer->AiKeyword, "BeginLayer");
    EXPECT_EQ(run.context.Running, 1);
    ASSERT_NE(run.next(), nullptr);
    EXPECT_EQ(run.context.Running, 0);
}

TEST(PostscriptScanner, ClassifyComment) {
    struct Case {
        const char* text;
        std::int32_t kind;
    };
    const Case cases[] = {
        {"%%BeginProlog", 3},
        {"%%EndResource", 6},
        {"%%Page: 1 1", 9},
        {"%%Trailer", 13},
        {"%%IncludeResource:", 16},
        {"%%BeginBinary: 100", 17},
        {"%%EOF", 19},
        {"%%EndComments", 2},
        {"%AI5_EndLayer--", 22},
        {"%AI5_Begin_NonPrinting", 27},
        {"%AI5_Foo", 1},
        {"%AI5", 1},
        {"%%BeginResource: x", 5},
        {"%%EndBinary", 18},
        {"%%Trailerx", 1},
        {"%AI88_BeginPalette", 29},
        {"", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassifyComment(c.text), c.kind) << c.text;
    }
}

TEST(PostscriptScanner, ImmediateNames) {
    PsScanRun run("//moveto //DeviceRGB //nosuchname");
    run.context.CreateRunDictionaries();
    run.live_at_start = run.context.LiveObjects();
    run.memory_at_start = run.context.MemoryUsed();
    Object* moveto = run.next();
    EXPECT_EQ(moveto, run.context.DictStack.Lookup("moveto"));
    EXPECT_EQ(ps_scan_describe(run.next()), "name DeviceRGB");
    EXPECT_EQ(ps_scan_describe(run.next()), "name nosuchname");
}

TEST(PostscriptScanner, EndOfInput) {
    struct Case {
        const char* input;
    };
    const Case cases[] = {
        {"\n\n\n"},
        {"(abc"},
        {"<48"},
        {"<~abc"},
        {"{1 {2"},
        {"<?xpacket begin\nx\n"},
        {"%ADOBeginClientInjection: x\nzz\n"},
        {"(a\\"},
    };
    for (const Case& c : cases) {
        PsScanRun run(c.input);
        EXPECT_EQ(run.next(), nullptr) << c.input;
        EXPECT_EQ(run.scanner->EndOfFile, 1) << c.input;
        EXPECT_EQ(run.next(), nullptr) << c.input;
    }
}

TEST(PostscriptScanner, SyntaxErrorsConsumeTheirInput) {
    const char* const cases[] = {"> 5", "<4G 5", ") 5", ">\n5"};
    for (const char* input : cases) {
        PsScanRun run(input);
        EXPECT_EQ(run.next(), nullptr) << input;
        EXPECT_EQ(run.scanner->EndOfFile, 0) << input;
        EXPECT_EQ(run.context.Status, CQB_PostscriptVM_Status::Ok) << input;
        Object* five = run.next();
        ASSERT_NE(five, nullptr) << input;
        EXPECT_EQ(ps_scan_describe(five), "int 5") << input;
    }
}

TEST(PostscriptScanner, PushedBackObjectComesFirst) {
    PsScanRun run("5");
    run.scanner->PushBack(tarnix::postscript::make<CQB_PostscriptVM_Object_Int>(&run.context, 4));
    EXPECT_EQ(ps_scan_describe(run.next()), "int 4");
    EXPECT_EQ(ps_scan_describe(run.next()), "int 5");
}

TEST(PostscriptScanner, BinarySectionKeepsItsBytes) {
    struct Case {
        std::string input;
        std::string data;
        const char* after;
    };
    const Case cases[] = {
        {"%%BeginBinary: 6\nbeginimage\r\n\r\n\0\r\r\n%%EndBinary\n5"s, "\r\n\0\r\r\n"s,
         "dsc %%EndBinary 18"},
        // Without a count the data runs to the end line.
        {std::string("%%BeginBinary:\r\nbeginimage\n\n\nab\r\n%%EndBinary x\n5"),
         std::string("\n\nab\r\n"), "dsc %%EndBinary 18 [name x]"},
        // Never more than the count, whatever follows.
        {std::string("%%BeginBinary: 2\nbeginimage\nabcd 9\n5"), std::string("ab"), "name cd"},
    };
    for (const Case& c : cases) {
        PsScanRun run(c.input);
        auto* begin = dynamic_cast<CQB_PostscriptVM_Object_CommentStructured*>(run.next());
        ASSERT_NE(begin, nullptr);
        EXPECT_EQ(begin->Kind, CQB_PostscriptVM_CommentKind::BeginBinary);
        auto* section = dynamic_cast<CQB_PostscriptVM_Object_StringBinaryData*>(
            run.next(CQB_PostscriptVM_Scanner::kBinarySection));
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(section->HeaderLine, "beginimage");
        EXPECT_EQ(std::string(section->View()), c.data);
        EXPECT_EQ(ps_scan_describe(run.next()), c.after);
    }
    PsScanRun unterminated("%%BeginBinary: 10\nbeginimage\nabc\n");
    ASSERT_NE(unterminated.next(), nullptr);
    EXPECT_EQ(unterminated.next(CQB_PostscriptVM_Scanner::kBinarySection), nullptr);
    EXPECT_EQ(unterminated.scanner->EndOfFile, 1);
}

TEST(PostscriptScanner, Bounds) {
    struct Case {
        const char* what;
        std::string input;
        LimitKind kind;
    };
    const std::size_t mib = tarnix::postscript::RunLimits::kMiB;
    std::string long_string = "(";
    for (int i = 0; i < 70; ++i) {
        long_string += std::string(mib - 1, 'x') + "\n";
    }
    const Case cases[] = {
        {"nested procedures", std::string(100'000, '{'), LimitKind::ProcedureNesting},
        {"nested names", std::string(100'000, '/'), LimitKind::ProcedureNesting},
        {"one long line", std::string(20 * mib, 'a'), LimitKind::LineBytes},
        {"one long string", long_string, LimitKind::StringBytes},
    };
    for (const Case& c : cases) {
        PsScanRun run(c.input);
        EXPECT_EQ(run.next(), nullptr) << c.what;
        EXPECT_EQ(run.context.Status, CQB_PostscriptVM_Status::Limit) << c.what;
        EXPECT_EQ(run.context.LimitHit, c.kind) << c.what;
        EXPECT_EQ(run.next(), nullptr) << c.what;
    }
    // A small memory bound ends reading too.
    PsScanRun small(std::string(100'000, 'a'), 20'000);
    EXPECT_EQ(small.next(), nullptr);
    EXPECT_EQ(small.context.LimitHit, LimitKind::Memory);
}
