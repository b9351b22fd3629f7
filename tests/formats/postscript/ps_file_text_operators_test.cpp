// The file, font and text operators run through whole runs: file objects that read only what the
// run holds, file names that reach nothing on the disk, null fonts, text that paints nothing and
// the font cache's fixed figures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "formats/postscript/files.h"
#include "tests/formats/postscript/ps_operator_cases.h"
#include "tests/support/temp_folder.h"

namespace {

using Status = CQB_PostscriptVM_Status;

TEST(PostscriptFileTextOperators, Table) {
    const PsOperatorCase cases[] = {
        // Files: "currentfile" outside a file-reading procedure reads on in the program text.
        {"currentfile 4 string readstring", true, Status::Ok, "() false"},
        {"currentfile 0 string readstring", true, Status::Ok, "() true"},
        {"currentfile /x readstring", false, Status::NoObject, ""},
        {"5 4 string readstring", false, Status::NoObject, ""},
        {"4 string readstring", false, Status::NoObject, ""},
        {"currentfile 4 string readhexstring", true, Status::Ok, "() false"},
        {"1 currentfile 4 string readhexstring pop pop", true, Status::Ok, "1 () false"},
        {"1 currentfile 2 string readhexstring 4 1\n42 pop", true, Status::Ok, "1 (AB)"},
        {"currentfile 3 string readstring abc", true, Status::Ok, "(abc) true"},
        {"currentfile 10 string readline", true, Status::Ok, "() true"},
        {"5 read", true, Status::Ok, "false"},
        {"(abc) token", true, Status::Ok, "false"},
        {"read", false, Status::NoObject, ""},
        {"currentfile fileposition", true, Status::Ok, "0"},
        {"currentfile bytesavailable", true, Status::Ok, "0"},
        {"(%stdin) (r) file type /filetype eq", true, Status::Ok, "true"},
        {"(x) file", false, Status::NoObject, ""},
        {"(abc) /ASCII85Decode filter", true, Status::Ok, "(abc)"},
        {"currentfile 1 dict /ASCII85Decode filter length exch pop", true, Status::Ok, "0"},
        {"/ASCII85Decode filter", false, Status::NoObject, ""},
        {"currentfile (x) writestring currentfile closefile currentfile flushfile count", true,
         Status::Ok, "0"},
        // Operators that would reach the disk do not exist: their names are pushed.
        {"5 setfileposition", true, Status::Ok, "5 setfileposition"},
        // Fonts: null, whatever was asked for.
        {"currentfont", true, Status::Ok, "null"},
        {"/Any findfont", true, Status::Ok, "null"},
        {"null 12 scalefont", true, Status::Ok, "null"},
        {"/F findfont [1 0 0 1 0 0] makefont setfont count", true, Status::Ok, "0"},
        {"/F 3 dict definefont", true, Status::Ok, "null"},
        {"FontMatrix", true, Status::Ok, "[0.001 0.0 0.0 0.001 0.0 0.0]"},
        {"/FontMatrix [1 0 0 1 0 0] def FontMatrix length", true, Status::Ok, "6"},
        {"GlobalFontDirectory SharedFontDirectory eq", true, Status::Ok, "true"},
        {"GlobalFontDirectory type /dicttype eq", true, Status::Ok, "true"},
        // Text: operands consumed, nothing painted; "stringwidth" answers two zero widths.
        {"(abc) stringwidth", true, Status::Ok, "0.0 0.0"},
        {"7 (abc) stringwidth pop pop", true, Status::Ok, "7"},
        {"stringwidth", false, Status::NoObject, ""},
        {"0 1 2 3 4 5 (a) awidthshow", true, Status::Ok, "0"},
        {"0 {} (a) kshow", true, Status::Ok, "0"},
        {"0 1 2 (a) ashow 1 2 3 (a) widthshow", true, Status::Ok, "0"},
        {"(a) [1] xshow (a) [1] yshow (a) [1 1] xyshow {} (a) cshow count", true, Status::Ok, "0"},
        {"1 1 moveto (a) true charpath currentpoint", true, Status::Ok, "1.0 1.0"},
        {"2 (a) ashow", false, Status::NoObject, ""},
        // The font cache.
        {"cachestatus", true, Status::Ok, "1000 10000 1101 11001 1202 12002 13003"},
        {"5000 setcachelimit cachestatus", true, Status::Ok,
         "1000 10000 1101 11001 1202 12002 5000"},
        {"(77) setcachelimit cachestatus 7 1 roll 6 {pop} repeat", true, Status::Ok, "77"},
        {"setcachelimit", false, Status::NoObject, ""},
        {"1 2 3 4 5 6 setcachedevice 1 2 3 4 5 6 7 8 9 10 setcachedevice2 1 2 3 4 setcacheparams",
         true, Status::Ok, ""},
    };
    for (const PsOperatorCase& c : cases) {
        ps_operator_expect(c);
    }
}

// "filter" adds its decoder to the file itself; what is read afterwards decodes through it.
TEST(PostscriptFileTextOperators, FilterJoinsTheFileThatReadersDecode) {
    struct Case {
        const char* text;
        std::size_t filters;
        const char* input;
        const char* decoded;
    };
    const Case cases[] = {
        {"currentfile /ASCII85Decode filter dup 6 string readstring pop pop", 1, "FCfN8~", "test"},
        {"currentfile /LZWDecode filter dup 5 string readstring pop pop", 0, "FCfN8~", "FCfN8"},
        {"currentfile (ASCII85Decode) filter /Bogus filter dup 3 string readstring pop pop", 1,
         "FCfN8~", "te"},
        // Run-length bytes 02 41 42 43 FE 44 80 written in ASCII85.
        {"currentfile /ASCII85Decode filter /RunLengthDecode filter dup 12 string readstring "
         "pop pop",
         2, "!^T.?r^;8~>", "ABCDDD"},
    };
    for (const Case& c : cases) {
        const std::string input = c.input;
        SCOPED_TRACE(c.text);
        CQB_PostscriptVM_Interpreter context;
        auto* file = tarnix::postscript::make<CQB_PostscriptVM_Object_File>(&context);
        file->SetInput(reinterpret_cast<const std::uint8_t*>(input.data()),
                       static_cast<std::int32_t>(input.size()));
        ASSERT_TRUE(context.ExecutionStack.Push(file));
        ASSERT_TRUE(ps_run_bytes(context, c.text, 1));
        ASSERT_EQ(context.OperandStack.Count(), 1);
        EXPECT_EQ(context.OperandStack.At(0), file);
        ASSERT_EQ(file->Filters.size(), c.filters);
        const std::vector<std::uint8_t> decoded = file->DecodeRead();
        EXPECT_EQ(std::string(decoded.begin(), decoded.end()), c.decoded);
    }
}

std::set<std::string> ps_file_ops_listing(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// File names in a file never reach the disk: nothing is read, written, created, deleted,
// renamed or run, and "run" paints nothing of the file it names.
TEST(PostscriptFileTextOperators, FileNamesReachNothingOnTheDisk) {
    tarnix::test::TempFolder folder;
    folder.write("secret.txt", "do not read");
    folder.write("a", "a");
    folder.write("b", "b");
    folder.write("other.ps", "0 0 moveto 9 0 lineto 9 9 lineto closepath fill\n");
    const std::string tmp = folder.path();
    struct Case {
        std::string text;
        std::string operands;
    };
    const Case cases[] = {
        {"(" + tmp + "/secret.txt) (r) file 100 string readstring", "() false"},
        {"(" + tmp + "/new.txt) (w) file (x) writestring", ""},
        {"(%pipe%touch " + tmp + "/p) (r) file 100 string readstring", "() false"},
        {"(" + tmp + "/a) deletefile", "(" + tmp + "/a) deletefile"},
        {"(" + tmp + "/a) (" + tmp + "/b) renamefile",
         "(" + tmp + "/a) (" + tmp + "/b) renamefile"},
        {"9 (" + tmp + "/other.ps) run", "9"},
        {"(" + tmp + "/*) {} 9 string filenameforall", "(" + tmp + "/*) {} () filenameforall"},
    };
    const std::set<std::string> before = ps_file_ops_listing(tmp);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PsRecordingClient client;
        const PsOperatorOutcome outcome = ps_operator_run(c.text, 0, 0, &client);
        EXPECT_TRUE(outcome.result);
        EXPECT_EQ(outcome.status, Status::Ok);
        EXPECT_EQ(outcome.operands, c.operands);
        EXPECT_TRUE(client.lines.empty()) << client.lines.front();
        EXPECT_EQ(ps_file_ops_listing(tmp), before);
    }
    EXPECT_EQ(folder.read("a"), "a");
    EXPECT_EQ(folder.read("b"), "b");
}

// A file that shows text between its shapes runs to its end, and only the shapes are painted.
TEST(PostscriptFileTextOperators, TextIsNotPainted) {
    const char* text =
        "/Helvetica findfont 24 scalefont setfont\n"
        "72 144 moveto (Tarnix) show\n"
        "(Tarnix) stringwidth pop pop\n"
        "newpath 72 72 moveto 144 72 lineto 144 0 lineto 72 0 lineto closepath fill\n";
    PsRecordingClient client;
    const PsOperatorOutcome outcome = ps_operator_run(text, 0, 0, &client);
    EXPECT_TRUE(outcome.result);
    EXPECT_FALSE(outcome.incomplete);
    EXPECT_EQ(outcome.operands, "");
    std::vector<std::string> painted;
    for (const std::string& line : client.lines) {
        if (!line.starts_with("color")) {
            painted.push_back(line);
        }
    }
    ASSERT_EQ(painted.size(), 1u) << painted.back();
    EXPECT_EQ(painted[0], "fill { (72 72) (144 72) (144 0) (72 0) (72 72) |}");
}

// The interpreter's sources open, create or start nothing themselves: their only input is the
// stream handed to the run.
TEST(PostscriptFileTextOperators, SourcesOpenNoFileAndStartNoProcess) {
    const std::string folder = std::string(TARNIX_SOURCE_DIR) + "/formats/postscript";
    const char* const forbidden[] = {"fopen(",   "::open(",      "popen(",      "std::system(",
                                     "execv",    "execl",        "posix_spawn", "std::filesystem",
                                     "freopen(", "std::rename(", "::unlink("};
    int sources = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") {
            continue;
        }
        ++sources;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        for (const char* word : forbidden) {
            EXPECT_EQ(text.str().find(word), std::string::npos)
                << word << " in " << entry.path().string();
        }
    }
    EXPECT_GT(sources, 20);
}

}  // namespace
