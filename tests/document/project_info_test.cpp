// The project information record: which fields count as notes, attachments, help files.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "document/doc/project_info.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(ProjectInfo, OnlyTitleNotesEmailWebsiteAndAuthorCountAsNotes) {
    struct Case {
        CQB_WString CQB_VemoProjectInfo::*field;
        bool has_notes;
    };
    const Case cases[] = {
        {&CQB_VemoProjectInfo::category, false}, {&CQB_VemoProjectInfo::description, false},
        {&CQB_VemoProjectInfo::author, true},    {&CQB_VemoProjectInfo::title, true},
        {&CQB_VemoProjectInfo::notes, true},     {&CQB_VemoProjectInfo::email, true},
        {&CQB_VemoProjectInfo::website, true},
    };
    for (const Case& c : cases) {
        CQB_VemoProjectInfo info;
        EXPECT_FALSE(info.HasNotes());
        (info.*c.field).Set(L"x");
        EXPECT_EQ(info.HasNotes(), c.has_notes);
    }
    CQB_VemoProjectInfo info;
    info.keywords[2].Set(L"vinyl");
    EXPECT_FALSE(info.HasNotes());
}

TEST(ProjectInfo, ClearAttachmentsKeepsOnlyTheLastKeptRecord) {
    struct Case {
        std::vector<bool> keep;
        int survivor;  // index of the record left, -1 for none
    };
    const Case cases[] = {
        {{true, false, true}, 2},
        {{false, false}, -1},
        {{true, true, false}, 1},
        {{}, -1},
    };
    for (const Case& c : cases) {
        CQB_VemoProjectInfo info;
        std::vector<const CQB_VemoProjectAttachment*> made;
        for (bool keep : c.keep) {
            auto record = std::make_unique<CQB_VemoProjectAttachment>();
            record->keep = keep;
            made.push_back(record.get());
            info.attachments.push_back(std::move(record));
        }
        info.ClearAttachments();
        if (c.survivor < 0) {
            EXPECT_TRUE(info.attachments.empty());
        } else {
            ASSERT_EQ(info.attachments.size(), 1u);
            EXPECT_EQ(info.attachments[0].get(), made[c.survivor]);
        }
    }
}

TEST(ProjectInfo, ClearEmptiesEveryFieldButLeavesHelpFilesOnDisk) {
    tarnix::test::TempFolder temp;
    temp.write("index.html", "<p>help</p>");
    temp.write("pic.png", "png");
    CQB_VemoProjectInfo info;
    info.AddHelpFile(CQB_FilePath(temp.wat("index.html")));
    info.AddHelpFile(CQB_FilePath(temp.wat("pic.png")));
    ASSERT_EQ(info.help_files.size(), 2u);
    EXPECT_EQ(info.help_files[1]->Text(), temp.wat("pic.png"));
    info.help_type = CQB_VemoProjectInfo::kHelpHtml;
    info.help_text.Set(L"text");
    info.cut_type = 3;
    info.id = 42;
    info.title.Set(L"Card");
    info.keywords[3].Set(L"k");
    info.path.SetPath(L"/x/y");
    auto record = std::make_unique<CQB_VemoProjectAttachment>();
    info.attachments.push_back(std::move(record));

    info.Clear();
    EXPECT_TRUE(info.help_files.empty());
    EXPECT_EQ(info.help_type, 0);
    EXPECT_TRUE(info.help_text.IsEmpty());
    EXPECT_EQ(info.cut_type, 0);
    EXPECT_EQ(info.id, 0);
    EXPECT_TRUE(info.title.IsEmpty());
    EXPECT_TRUE(info.keywords[3].IsEmpty());
    EXPECT_TRUE(info.path.IsEmpty());
    EXPECT_TRUE(info.attachments.empty());
    EXPECT_TRUE(temp.exists("index.html"));
    EXPECT_TRUE(temp.exists("pic.png"));
}

}  // namespace
