// Tests of the cloud-drive data holders.
#include "core/files/cloud_drive.h"

#include <gtest/gtest.h>

namespace {

TEST(CloudDrive, NewDataHoldsNothing) {
    const CQB_DropBoxFileData d;
    EXPECT_EQ(d.GetId(), nullptr);
    EXPECT_EQ(d.GetMt(), nullptr);
    EXPECT_EQ(d.GetRevision(), nullptr);
    EXPECT_EQ(d.GetLw(), nullptr);
    EXPECT_EQ(d.GetFlag(), 0);
}

TEST(CloudDrive, DropboxCopyCarriesTextsAndFlag) {
    CQB_DropBoxFileData source;
    source.SetId(CQB_WString(L"id:abc"));
    source.SetRevision(CQB_WString(L"015f2"));
    source.SetFlag(1);
    CQB_DropBoxFileData target;
    target.SetMt(CQB_WString(L"old mt"));
    target.SetLw(CQB_WString(L"old lw"));
    target.Assign(source);
    ASSERT_NE(target.GetId(), nullptr);
    EXPECT_STREQ(target.GetId()->c_str(), L"id:abc");
    ASSERT_NE(target.GetRevision(), nullptr);
    EXPECT_STREQ(target.GetRevision()->c_str(), L"015f2");
    EXPECT_NE(target.GetRevision(), source.GetRevision());
    EXPECT_EQ(target.GetMt(), nullptr);
    EXPECT_EQ(target.GetLw(), nullptr);
    EXPECT_EQ(target.GetFlag(), 1);
    target.Clear();
    EXPECT_EQ(target.GetId(), nullptr);
    EXPECT_EQ(target.GetRevision(), nullptr);
    EXPECT_EQ(target.GetFlag(), 0);
}

TEST(CloudDrive, GoogleCopyWithOnlyAnIdDropsTheRest) {
    CQB_GoogleDriveFileData source;
    source.SetId(CQB_WString(L"1AbC"));
    source.SetRevision(42);
    CQB_GoogleDriveFileData target;
    target.SetMt(CQB_WString(L"mt"));
    target.SetExtraText(CQB_WString(L"extra"));
    WStringVectorAppendCopy(target.MakeStrings(), CQB_WString(L"parent"));
    target.AssignExtended(source);
    ASSERT_NE(target.GetId(), nullptr);
    EXPECT_STREQ(target.GetId()->c_str(), L"1AbC");
    EXPECT_EQ(target.GetRevision(), 42u);
    EXPECT_EQ(target.GetMt(), nullptr);
    EXPECT_EQ(target.GetExtraText(), nullptr);
    EXPECT_EQ(target.GetStrings(), nullptr);
}

TEST(CloudDrive, OneDriveCopyDuplicatesTheStringVector) {
    CQB_SkyDriveFileData source;
    WStringVectorAppendCopy(source.MakeStrings(), CQB_WString(L"a"));
    WStringVectorAppendCopy(source.MakeStrings(), CQB_WString(L"b"));
    CQB_SkyDriveFileData target;
    target.AssignExtended(source);
    ASSERT_NE(target.GetStrings(), nullptr);
    ASSERT_EQ(target.GetStrings()->size(), 2u);
    EXPECT_STREQ((*target.GetStrings())[1]->c_str(), L"b");
    EXPECT_NE((*target.GetStrings())[0].get(), (*source.GetStrings())[0].get());
}

}  // namespace
