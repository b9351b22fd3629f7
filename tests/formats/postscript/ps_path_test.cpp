// Path records: sub-paths, clears with their serials, and copies that keep apart.
#include <gtest/gtest.h>

#include <string>

#include "formats/postscript/interpreter.h"
#include "formats/postscript/path.h"

namespace {

// "x,y/flag" for each point, sub-paths apart by "|".
std::string ps_path_text(const CQB_PostscriptVM_Path& path) {
    std::string text;
    for (const auto& sub_path : path.SubPaths) {
        text += text.empty() ? "" : " | ";
        for (const auto& point : sub_path->Points) {
            text += std::to_string(static_cast<int>(point.x)) + "," +
                    std::to_string(static_cast<int>(point.y)) + "/" +
                    std::to_string(point.Control) + " ";
        }
    }
    return text;
}

}  // namespace

TEST(PostscriptPath, Building) {
    CQB_PostscriptVM_Path path;
    EXPECT_EQ(path.Current(), nullptr);
    path.MoveTo(0, 0)->AddPoint(10, 0);
    path.Current()->AddCurve(10, 10, 0, 10, 5, 5);
    EXPECT_EQ(ps_path_text(path), "0,0/0 10,0/0 10,10/1 0,10/1 5,5/0 ");

    CQB_PostscriptVM_Path two;
    two.MoveTo(1, 1);
    CQB_PostscriptVM_SubPath* second = two.MoveTo(2, 2);
    ASSERT_EQ(two.SubPaths.size(), 2u);
    EXPECT_EQ(two.Current(), second);
    EXPECT_EQ(two.SubPaths[1].get(), second);
}

TEST(PostscriptPath, ClearGivesTheRunsNextSerial) {
    CQB_PostscriptVM_Interpreter run;
    CQB_PostscriptVM_Path path;
    path.CompoundIndex = 2;
    path.MoveTo(1, 2);
    const std::uint32_t next = path.Clear(run.NextPathSerial());
    EXPECT_TRUE(path.SubPaths.empty());
    EXPECT_EQ(path.Current(), nullptr);
    EXPECT_EQ(path.Serial, 0u) << "each run counts from 0";
    EXPECT_EQ(next, 1u);
    EXPECT_EQ(path.CompoundIndex, 2);
    path.Clear(run.NextPathSerial());
    EXPECT_EQ(path.Serial, 1u);
    CQB_PostscriptVM_Interpreter other;
    path.Clear(other.NextPathSerial());
    EXPECT_EQ(path.Serial, 0u) << "another run's serials are its own";
}

TEST(PostscriptPath, CopiesKeepApart) {
    CQB_PostscriptVM_Path path;
    path.MoveTo(0, 0)->AddPoint(1, 0);
    path.Current()->Closed = 1;
    path.MoveTo(5, 5);
    path.Clear(7);
    path.MoveTo(0, 0)->AddPoint(1, 0);
    CQB_PostscriptVM_Path copy;
    copy.CompoundIndex = 3;
    copy.MoveTo(9, 9);
    path.CopyTo(copy);
    EXPECT_EQ(copy.Serial, path.Serial);
    EXPECT_EQ(copy.CompoundIndex, 3);
    ASSERT_NE(copy.Current(), nullptr);
    copy.Current()->AddPoint(2, 2);
    EXPECT_EQ(ps_path_text(copy), "0,0/0 1,0/0 2,2/0 ");
    EXPECT_EQ(ps_path_text(path), "0,0/0 1,0/0 ");

    // A path cleared after its last move copies with no current sub-path.
    CQB_PostscriptVM_Path empty;
    empty.Clear(8);
    empty.CopyTo(copy);
    EXPECT_EQ(copy.Current(), nullptr);
    EXPECT_TRUE(copy.SubPaths.empty());
}

// A cleared path's sub-paths leave nothing behind in the next ones: no points, not closed,
// whether the old one was short, long, open or closed.
TEST(PostscriptPath, SubPathsAfterAClearStartEmpty) {
    struct Case {
        const char* what;
        int points;
        std::uint8_t closed;
    };
    const Case cases[] = {
        {"short and closed", 3, 1},
        {"short and open", 2, 0},
        {"long and closed", 500, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CQB_PostscriptVM_Path path;
        CQB_PostscriptVM_SubPath* first = path.MoveTo(0, 0);
        for (int i = 1; i < c.points; ++i) {
            first->AddPoint(i, 1);
        }
        first->Closed = c.closed;
        path.MoveTo(7, 7)->Closed = 1;
        path.Clear(1);
        for (int round = 0; round < 2; ++round) {
            CQB_PostscriptVM_SubPath* next = path.MoveTo(4, 5);
            EXPECT_EQ(next->Closed, 0);
            next->AddPoint(6, 5);
            EXPECT_EQ(ps_path_text(path), "4,5/0 6,5/0 ");
            path.Clear(2);
        }
        EXPECT_TRUE(path.SubPaths.empty());
    }
}
