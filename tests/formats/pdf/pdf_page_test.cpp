// Loading files, counting pages and running one page: page boxes, shared resources, and the
// files that cannot be read (no pages, protected, damaged, bombs).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "formats/pdf/pdf_import_context.h"
#include "formats/pdf/pdf_stream.h"
#include "formats/pdf/pdf_trace.h"
#include "tests/formats/pdf/pdf_file_path.h"
#include "tests/formats/pdf/pdf_test_files.h"
#include "tests/support/temp_folder.h"

namespace {

using pdf_test::file_path;

using tarnix::pdf::PdfTraceRecorder;
using tarnix::test::PdfBuilder;
using tarnix::test::TempFolder;

TEST(PdfPage, PageBoxKeepsLeftAndBottomAndDerivesTopAndRight) {
    TempFolder temp;
    PdfBuilder files;
    files.AddPage("1 2 m", PoDoFo::PdfRect(100, 200, 300, 400));
    files.Write(temp.at("box.pdf"));
    CQB_PdfImportContext context;
    PdfTraceRecorder recorder;
    recorder.Attach(context);
    ASSERT_TRUE(context.RunPage(file_path(temp.at("box.pdf")), 0));
    EXPECT_EQ(recorder.lines,
              (std::vector<std::string>{"onPageBox 100 600 400 200", "onMoveTo 1 2"}));
    EXPECT_EQ(context.GetFailure(), CQB_PdfImportContext::kFailureNone);
}

TEST(PdfPage, SharedResourcesArePushedOnce) {
    TempFolder temp;
    PdfBuilder files;
    files.AddPage("BT /F1 10 Tf (A) Tj ET /Fm Do");
    files.AddPage("BT /F1 12 Tf (B) Tj ET /Fm Do");
    // Both pages and the form name one resources object.
    PoDoFo::PdfObject* shared = files.doc.GetObjects().CreateObject(PoDoFo::PdfDictionary());
    files.AddFont(shared->GetDictionary(), "F1", "Helvetica");
    PoDoFo::PdfObject* form = files.AddForm(shared->GetDictionary(), "Fm", "1 1 m");
    for (int i : {0, 1}) {
        files.doc.GetPage(i)->GetObject()->GetDictionary().AddKey(PoDoFo::PdfName("Resources"),
                                                                  shared->Reference());
    }
    form->GetDictionary().AddKey(PoDoFo::PdfName("Resources"), shared->Reference());
    files.Write(temp.at("shared.pdf"));

    struct Seen {
        CQB_PdfImportContext* context;
        std::vector<std::size_t> depths;
    };
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        CQB_PdfImportContext context;
        Seen seen{&context, {}};
        context.userData = &seen;
        context.callbacks.onShowText = [](CQB_PdfTextState* text, void* user) {
            auto& s = *static_cast<Seen*>(user);
            s.depths.push_back(s.context->resourceStack.resources.size());
            EXPECT_EQ(text->font->baseFont, "Helvetica");
        };
        context.callbacks.onMoveTo = [](double, double, void* user) {
            auto& s = *static_cast<Seen*>(user);
            s.depths.push_back(s.context->resourceStack.resources.size());
        };
        ASSERT_TRUE(context.RunPage(file_path(temp.at("shared.pdf")), index));
        EXPECT_EQ(seen.depths, (std::vector<std::size_t>{1, 1}));
        // Nothing of the closed document is kept.
        EXPECT_TRUE(context.resourceStack.resources.empty());
        EXPECT_EQ(context.lastFontObject, nullptr);
        EXPECT_EQ(context.document, nullptr);
    }
}

TEST(PdfPage, ContentArraysAreJoinedAndPagesCounted) {
    TempFolder temp;
    PdfBuilder files;
    PoDoFo::PdfPage* page = files.AddPage("1 2");
    PoDoFo::PdfObject* more = files.doc.GetObjects().CreateObject();
    more->GetStream()->Set("m 3 4 l");
    PoDoFo::PdfArray parts;
    parts.push_back(page->GetContents()->Reference());
    parts.push_back(more->Reference());
    page->GetObject()->GetDictionary().AddKey(PoDoFo::PdfName("Contents"), parts);
    files.AddPage("");
    files.AddPage("");
    files.Write(temp.at("parts.pdf"));
    CQB_PdfImportContext context;
    EXPECT_EQ(context.CountPages(file_path(temp.at("parts.pdf"))), 3);
    PdfTraceRecorder recorder;
    recorder.Attach(context);
    ASSERT_TRUE(context.RunPage(file_path(temp.at("parts.pdf")), 0));
    // The streams are separate tokens: "1 2" and "m" meet across the join.
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"onPageBox 0 792 612 0", "onMoveTo 1 2",
                                                        "onLineTo 3 4"}));
}

// The count is the pages the tree reaches, whatever its /Count entries claim.
TEST(PdfPage, PagesAreCountedWhereTheTreeReachesThem) {
    struct Case {
        const char* what;
        int pages;
        std::int64_t count;
        bool repeat_kid;
        int expected;
    };
    const Case cases[] = {
        {"a claimed two billion over one kid", 1, 2000000000, false, 1},
        {"a claim past the pages", 3, 7, false, 3},
        {"a kid named twice counts once", 2, 3, true, 1},
        {"a claim under the pages", 3, 2, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder temp;
        PdfBuilder files;
        for (int i = 0; i < c.pages; ++i) {
            files.AddPage("");
        }
        // PoDoFo writes the tree's entries as they stand.
        PoDoFo::PdfDictionary& root = files.doc.GetPagesTree()->GetObject()->GetDictionary();
        root.AddKey(PoDoFo::PdfName("Count"),
                    PoDoFo::PdfVariant(static_cast<PoDoFo::pdf_int64>(c.count)));
        if (c.repeat_kid) {
            PoDoFo::PdfArray& kids = root.GetKey(PoDoFo::PdfName("Kids"))->GetArray();
            kids[1] = kids[0];
        }
        files.Write(temp.at("tree.pdf"));
        CQB_PdfImportContext context;
        EXPECT_EQ(context.CountPages(file_path(temp.at("tree.pdf"))), c.expected)
            << context.GetFailureText();
    }
}

// Files the reader cannot run: CountPages gives 0 and RunPage false with a reason, nothing drawn.
TEST(PdfPage, UnreadableFilesCountNothingAndRunNothing) {
    TempFolder temp;
    CQB_PdfImportContext::PrepareLibrary();
    {
        PdfBuilder files;
        files.Write(temp.at("empty.pdf"));
    }
    {
        PdfBuilder files;
        files.AddPage("0 0 m 10 10 l S");
        files.doc.SetEncrypted("secret", "owner");
        files.Write(temp.at("protected_aes128.pdf"));
    }
    {
        PdfBuilder files;
        files.AddPage("0 0 m 10 10 l S");
        files.doc.SetEncrypted("secret", "owner", PoDoFo::PdfEncrypt::ePdfPermissions_Print,
                               PoDoFo::PdfEncrypt::ePdfEncryptAlgorithm_RC4V2,
                               PoDoFo::PdfEncrypt::ePdfKeyLength_128);
        files.Write(temp.at("protected_rc4.pdf"));
    }
    {
        PdfBuilder files;
        files.AddPage("0 0 m 10 10 l S");
        files.doc.SetEncrypted("secret", "owner", PoDoFo::PdfEncrypt::ePdfPermissions_Print,
                               PoDoFo::PdfEncrypt::ePdfEncryptAlgorithm_AESV3,
                               PoDoFo::PdfEncrypt::ePdfKeyLength_256);
        files.Write(temp.at("protected_aes256.pdf"));
    }
    {
        PdfBuilder files;
        files.AddPage("0 0 m 10 10 l S");
        files.Write(temp.at("whole.pdf"));
        const std::string bytes = temp.read("whole.pdf");
        temp.write("truncated.pdf", bytes.substr(0, bytes.size() / 2));
    }
    temp.write("not_a_pdf.pdf", "hello, world\n");
    temp.write("empty_file.pdf", "");
    temp.mkdir("folder.pdf");

    struct Unreadable {
        const char* file;
        CQB_PdfImportContext::Failure failure;
        const char* text;
    };
    const Unreadable cases[] = {
        {"empty.pdf", CQB_PdfImportContext::kFailureNoPage, "the file has no such page"},
        {"protected_aes128.pdf", CQB_PdfImportContext::kFailureProtected,
         "the file is protected"},
        {"protected_rc4.pdf", CQB_PdfImportContext::kFailureProtected, "the file is protected"},
        {"protected_aes256.pdf", CQB_PdfImportContext::kFailureProtected,
         "the file is protected"},
        {"truncated.pdf", CQB_PdfImportContext::kFailureDamaged, "the file is damaged"},
        {"not_a_pdf.pdf", CQB_PdfImportContext::kFailureDamaged, "the file is damaged"},
        {"empty_file.pdf", CQB_PdfImportContext::kFailureDamaged, "the file is damaged"},
        {"missing.pdf", CQB_PdfImportContext::kFailureNotOpened, "the file cannot be opened"},
        {"folder.pdf", CQB_PdfImportContext::kFailureNotOpened, "the file cannot be opened"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CQB_PdfImportContext counting;
        EXPECT_EQ(counting.CountPages(file_path(temp.at(c.file))), 0);
        CQB_PdfImportContext context;
        PdfTraceRecorder recorder;
        recorder.Attach(context);
        EXPECT_FALSE(context.RunPage(file_path(temp.at(c.file)), 0));
        EXPECT_EQ(context.GetFailure(), c.failure) << context.GetFailureDetail();
        EXPECT_EQ(context.GetFailureText(), c.text);
        EXPECT_TRUE(recorder.lines.empty());
    }
}

TEST(PdfPage, EncryptedFilesWithAnEmptyUserPasswordOpen) {
    TempFolder temp;
    CQB_PdfImportContext::PrepareLibrary();
    struct Encrypted {
        const char* file;
        PoDoFo::PdfEncrypt::EPdfEncryptAlgorithm algorithm;
        PoDoFo::PdfEncrypt::EPdfKeyLength length;
    };
    const Encrypted cases[] = {
        {"rc4.pdf", PoDoFo::PdfEncrypt::ePdfEncryptAlgorithm_RC4V2,
         PoDoFo::PdfEncrypt::ePdfKeyLength_128},
        {"aes128.pdf", PoDoFo::PdfEncrypt::ePdfEncryptAlgorithm_AESV2,
         PoDoFo::PdfEncrypt::ePdfKeyLength_128},
        {"aes256.pdf", PoDoFo::PdfEncrypt::ePdfEncryptAlgorithm_AESV3,
         PoDoFo::PdfEncrypt::ePdfKeyLength_256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        {
            PdfBuilder files;
            files.AddPage("0 0 m 10 10 l S");
            files.doc.SetEncrypted("", "owner", PoDoFo::PdfEncrypt::ePdfPermissions_Print,
                                   c.algorithm, c.length);
            files.Write(temp.at(c.file));
        }
        CQB_PdfImportContext context;
        EXPECT_EQ(context.CountPages(file_path(temp.at(c.file))), 1)
            << context.GetFailureText() << " " << context.GetFailureDetail();
        PdfTraceRecorder recorder;
        recorder.Attach(context);
        EXPECT_TRUE(context.RunPage(file_path(temp.at(c.file)), 0))
            << context.GetFailureText() << " " << context.GetFailureDetail();
        EXPECT_EQ(recorder.lines,
                  (std::vector<std::string>{"onPageBox 0 792 612 0", "onMoveTo 0 0",
                                            "onLineTo 10 10", "onStroke"}));
    }
}

TEST(PdfPage, PageIndexOutsideTheDocumentRunsNothing) {
    TempFolder temp;
    PdfBuilder files;
    files.AddPage("0 0 m");
    files.Write(temp.at("one.pdf"));
    for (int index : {-1, 1, 1000}) {
        SCOPED_TRACE(index);
        CQB_PdfImportContext context;
        PdfTraceRecorder recorder;
        recorder.Attach(context);
        EXPECT_FALSE(context.RunPage(file_path(temp.at("one.pdf")), index));
        EXPECT_EQ(context.GetFailure(), CQB_PdfImportContext::kFailureNoPage);
        EXPECT_TRUE(recorder.lines.empty());
    }
}

// A deflate bomb: content that inflates past 1000 times its size stops the page with false.
TEST(PdfPage, ContentPastItsBoundStopsThePage) {
    TempFolder temp;
    {
        PdfBuilder files;
        std::string content = "1 2 m\n";
        content += std::string(std::size_t{8} << 20, ' ');
        content += "3 4 l\n";
        files.AddPage(content);
        files.Write(temp.at("bomb.pdf"));
    }
    {
        // The same bytes inside a form.
        PdfBuilder files;
        PoDoFo::PdfPage* page = files.AddPage("1 2 m /Fm Do 5 6 l");
        files.AddForm(PdfBuilder::Resources(page), "Fm",
                      "3 4 l" + std::string(std::size_t{8} << 20, ' '));
        files.Write(temp.at("form_bomb.pdf"));
    }
    for (const char* file : {"bomb.pdf", "form_bomb.pdf"}) {
        SCOPED_TRACE(file);
        const std::string bytes = temp.read(file);
        ASSERT_LT(bytes.size(), std::size_t{16} << 10);
        CQB_PdfImportContext context;
        PdfTraceRecorder recorder;
        recorder.Attach(context);
        EXPECT_FALSE(context.RunPage(file_path(temp.at(file)), 0));
        EXPECT_EQ(context.GetFailure(), CQB_PdfImportContext::kFailureContentTooLarge);
        EXPECT_EQ(context.GetFailureText(), "the page content is too large");
        EXPECT_EQ(recorder.lines.back().rfind("onLineTo 5 6", 0), std::string::npos);
    }
}

TEST(PdfPage, DecodingBoundsFollowTheEncodedSize) {
    struct Bound {
        std::size_t encoded;
        std::size_t limit;
    };
    const Bound cases[] = {
        {0, 0},
        {1, 1000},
        {4096, 4096000},
        {268435, 268435000},
        {268436, std::size_t{256} << 20},
        {std::size_t{1} << 40, std::size_t{256} << 20},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tarnix::pdf::decoded_limit(c.encoded), c.limit) << c.encoded;
    }
}

}  // namespace
