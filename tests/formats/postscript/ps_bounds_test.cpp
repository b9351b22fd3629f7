// The bounds of one run, and contexts that run one after the other or at once.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "formats/postscript/interpreter.h"

namespace {

using tarnix::postscript::LimitKind;
using tarnix::postscript::make;
using Object = CQB_PostscriptVM_Object;
using Context = CQB_PostscriptVM_Interpreter;

void ps_bounds_expect_limit(const Context& context, LimitKind kind) {
    EXPECT_EQ(context.Status, CQB_PostscriptVM_Status::Limit);
    EXPECT_EQ(context.LimitHit, kind) << tarnix::postscript::limit_text(context.LimitHit);
}

// What a thread leaves of its run, read after the join.
struct PsBoundsRunResult {
    std::string first_dict;
    std::int64_t operands = 0;
    std::uint32_t status = 0;
    std::size_t live_after = 1;
    std::size_t memory_after = 1;
};

PsBoundsRunResult ps_bounds_run(int seed) {
    PsBoundsRunResult result;
    Context context;
    result.first_dict = make<CQB_PostscriptVM_Object_Dict>(&context)->Name;
    context.CreateRunDictionaries();
    for (int i = 0; i < 2000; ++i) {
        context.Execute(make<CQB_PostscriptVM_Object_Int>(&context, seed + i));
        context.Execute(make<CQB_PostscriptVM_Object_Name>(&context, "flattenpath", true));
        if (i % 100 == 0) {
            auto* dict = make<CQB_PostscriptVM_Object_Dict>(&context);
            ++dict->RefCount;
            dict->Put("self", dict);
        }
    }
    result.operands = context.OperandStack.Count();
    result.status = context.Status;
    context.Destroy();
    result.live_after = context.LiveObjects();
    result.memory_after = context.MemoryUsed();
    return result;
}

}  // namespace

TEST(PostscriptBounds, OperandStackDepth) {
    Context context;
    context.Limits.operand_stack = 100;
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(context.Execute(make<CQB_PostscriptVM_Object_Int>(&context, i)));
    }
    EXPECT_EQ(context.Status, CQB_PostscriptVM_Status::Ok);
    EXPECT_FALSE(context.Execute(make<CQB_PostscriptVM_Object_Int>(&context, 100)));
    ps_bounds_expect_limit(context, LimitKind::OperandStack);
    EXPECT_EQ(context.OperandStack.Count(), 100);
    EXPECT_LE(context.OperandStack.Capacity(), 100u);
    // Copy asks for its room at once.
    Context copying;
    copying.Limits.operand_stack = 100;
    for (int i = 0; i < 60; ++i) {
        copying.OperandStack.Push(make<CQB_PostscriptVM_Object_Int>(&copying, i));
    }
    EXPECT_FALSE(copying.OperandStack.Copy(50));
    ps_bounds_expect_limit(copying, LimitKind::OperandStack);
    EXPECT_EQ(copying.OperandStack.Count(), 60);
}

TEST(PostscriptBounds, DictionaryStackDepth) {
    Context context;
    context.Limits.dict_stack = 10;
    context.CreateRunDictionaries();
    int pushed = 0;
    for (int i = 0; i < 1000; ++i) {
        if (context.DictStack.Push(make<CQB_PostscriptVM_Object_Dict>(&context))) {
            ++pushed;
        }
    }
    EXPECT_EQ(pushed, 6);
    EXPECT_EQ(context.DictStack.Count(), 10);
    ps_bounds_expect_limit(context, LimitKind::DictStack);
}

TEST(PostscriptBounds, OperationBudget) {
    Context context;
    context.Limits.operations = 100;
    std::vector<bool> results;
    for (int i = 0; i < 200; ++i) {
        results.push_back(context.Execute(make<CQB_PostscriptVM_Object_Int>(&context, i)));
        if (i == 100) {
            ps_bounds_expect_limit(context, LimitKind::Operations);
        }
    }
    EXPECT_TRUE(results[99]);
    EXPECT_FALSE(results[100]);
    EXPECT_FALSE(results[101]);
    EXPECT_EQ(context.OperandStack.Count(), 100);
    // Refused objects are released at once.
    const std::size_t live = context.LiveObjects();
    EXPECT_FALSE(context.Execute(make<CQB_PostscriptVM_Object_Int>(&context, 0)));
    EXPECT_EQ(context.LiveObjects(), live);
    ps_bounds_expect_limit(context, LimitKind::Operations);
}

TEST(PostscriptBounds, TimeFromTheRecordsClock) {
    Context context;
    std::uint64_t reads = 0;
    context.Limits.clock_ms = [&reads] { return ++reads * 1000; };
    context.Limits.time_ms = 5000;
    int executed = 0;
    while (executed < 100000 &&
           context.Execute(make<CQB_PostscriptVM_Object_Comment>(&context, "x"))) {
        ++executed;
    }
    ps_bounds_expect_limit(context, LimitKind::Time);
    // The start and one read every 1,024 operations: the fifth read after the start is 5 s on.
    EXPECT_EQ(reads, 6u);
    EXPECT_EQ(executed, 5 * 1024 - 1);
}

TEST(PostscriptBounds, StopRequest) {
    Context context;
    std::atomic<bool> stop{true};
    context.Limits.stop = &stop;
    EXPECT_FALSE(context.Execute(make<CQB_PostscriptVM_Object_Int>(&context, 1)));
    ps_bounds_expect_limit(context, LimitKind::Stopped);
    EXPECT_EQ(context.OperandStack.Count(), 0);
}

TEST(PostscriptBounds, SizesAskedFor) {
    struct Case {
        const char* what;
        bool string;
        std::int64_t size;
        std::uint32_t status;
        LimitKind kind;
    };
    const Case cases[] = {
        {"string beyond the memory", true, 2 << 20, CQB_PostscriptVM_Status::Limit,
         LimitKind::Memory},
        {"string beyond its bound", true, (64 << 20) + 1, CQB_PostscriptVM_Status::Limit,
         LimitKind::StringBytes},
        {"negative string", true, -1, CQB_PostscriptVM_Status::RangeCheck, LimitKind::NoLimit},
        {"array beyond the memory", false, 100'000, CQB_PostscriptVM_Status::Limit,
         LimitKind::Memory},
        {"array beyond its bound", false, 1'000'001, CQB_PostscriptVM_Status::Limit,
         LimitKind::Elements},
        {"negative array", false, -5, CQB_PostscriptVM_Status::RangeCheck, LimitKind::NoLimit},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Context context;
        context.Limits.memory_bytes = 1 << 20;
        const std::size_t used = context.MemoryUsed();
        const std::size_t live = context.LiveObjects();
        Object* made =
            test.string
                ? static_cast<Object*>(CQB_PostscriptVM_Object_String::Create(&context, test.size))
                : CQB_PostscriptVM_Object_Array::Create(&context, test.size);
        EXPECT_EQ(made, nullptr);
        EXPECT_EQ(context.Status, test.status);
        EXPECT_EQ(context.LimitHit, test.kind);
        EXPECT_EQ(context.MemoryUsed(), used);
        EXPECT_EQ(context.LiveObjects(), live);
    }
    Context fits;
    fits.Limits.memory_bytes = 1 << 20;
    EXPECT_NE(CQB_PostscriptVM_Object_String::Create(&fits, 512 << 10), nullptr);
    EXPECT_NE(CQB_PostscriptVM_Object_Array::Create(&fits, 1000), nullptr);
    EXPECT_EQ(fits.Status, CQB_PostscriptVM_Status::Ok);
}

TEST(PostscriptBounds, DictionaryAndArrayElements) {
    Context context;
    context.Limits.elements = 10;
    auto* dict = make<CQB_PostscriptVM_Object_Dict>(&context);
    auto* array = make<CQB_PostscriptVM_Object_Array>(&context);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(dict->Put(std::to_string(i), make<CQB_PostscriptVM_Object_Int>(&context, i)));
        ASSERT_TRUE(array->Append(make<CQB_PostscriptVM_Object_Int>(&context, i)));
    }
    // Replacing an entry needs no room.
    EXPECT_TRUE(dict->Put("3", make<CQB_PostscriptVM_Object_Int>(&context, 30)));
    EXPECT_EQ(context.Status, CQB_PostscriptVM_Status::Ok);
    EXPECT_FALSE(dict->Put("10", make<CQB_PostscriptVM_Object_Int>(&context, 10)));
    ps_bounds_expect_limit(context, LimitKind::Elements);
    EXPECT_FALSE(array->Append(make<CQB_PostscriptVM_Object_Int>(&context, 10)));
    EXPECT_EQ(dict->Count(), 10);
    EXPECT_EQ(array->Count(), 10);
}

TEST(PostscriptBounds, ExecutionDepth) {
    Context context;
    context.Limits.execution_depth = 50;
    context.CreateRunDictionaries();
    // /again { again } def
    auto* proc = make<CQB_PostscriptVM_Object_Proc>(&context);
    proc->Append(make<CQB_PostscriptVM_Object_Name>(&context, "again", true));
    context.DictStack.UserDict->Put("again", proc);
    EXPECT_FALSE(context.Execute(make<CQB_PostscriptVM_Object_Name>(&context, "again", true)));
    ps_bounds_expect_limit(context, LimitKind::ExecutionDepth);
}

TEST(PostscriptBounds, LimitIsFinal) {
    Context context;
    context.Limits.operand_stack = 1;
    context.Execute(make<CQB_PostscriptVM_Object_Int>(&context, 1));
    EXPECT_FALSE(context.Execute(make<CQB_PostscriptVM_Object_Int>(&context, 2)));
    context.SetStatus(CQB_PostscriptVM_Status::TypeCheck);
    context.HitLimit(LimitKind::Time);
    ps_bounds_expect_limit(context, LimitKind::OperandStack);
    EXPECT_FALSE(context.Execute(make<CQB_PostscriptVM_Object_Comment>(&context, "x")));
}

TEST(PostscriptBounds, EveryBoundHasAText) {
    for (int kind = static_cast<int>(LimitKind::NoLimit);
         kind <= static_cast<int>(LimitKind::Stopped); ++kind) {
        EXPECT_STRNE(tarnix::postscript::limit_text(static_cast<LimitKind>(kind)), "") << kind;
    }
    EXPECT_STREQ(tarnix::postscript::limit_text(LimitKind::OperandStack), "operand stack depth");
}

TEST(PostscriptContexts, OneAfterTheOther) {
    for (int run = 0; run < 2; ++run) {
        const PsBoundsRunResult result = ps_bounds_run(run);
        EXPECT_EQ(result.first_dict, "_0");
        EXPECT_EQ(result.operands, 2000);
        EXPECT_EQ(result.status, CQB_PostscriptVM_Status::Ok);
        EXPECT_EQ(result.live_after, 0u);
        EXPECT_EQ(result.memory_after, 0u);
    }
}

TEST(PostscriptContexts, ConstructedAgain) {
    Context context;
    context.Limits.operations = 5;
    context.CreateRunDictionaries();
    for (int i = 0; i < 6; ++i) {
        context.Execute(make<CQB_PostscriptVM_Object_Int>(&context, i));
    }
    ASSERT_EQ(context.Status, CQB_PostscriptVM_Status::Limit);
    context.Destroy();
    context.Construct();
    EXPECT_EQ(context.Status, CQB_PostscriptVM_Status::Ok);
    EXPECT_EQ(context.LimitHit, LimitKind::NoLimit);
    EXPECT_EQ(context.Limits.operations, tarnix::postscript::RunLimits{}.operations);
    EXPECT_EQ(context.DictStack.Count(), 0);
    EXPECT_EQ(context.OperandStack.Count(), 0);
    EXPECT_EQ(context.Resources.Count(), 0u);
    EXPECT_EQ(make<CQB_PostscriptVM_Object_Dict>(&context)->Name, "_0");
    EXPECT_TRUE(context.Execute(make<CQB_PostscriptVM_Object_Int>(&context, 1)));
}

TEST(PostscriptContexts, TwoAtOnceOnTwoThreads) {
    PsBoundsRunResult results[2];
    std::thread first([&results] { results[0] = ps_bounds_run(0); });
    std::thread second([&results] { results[1] = ps_bounds_run(1000); });
    first.join();
    second.join();
    for (const PsBoundsRunResult& result : results) {
        EXPECT_EQ(result.first_dict, "_0");
        EXPECT_EQ(result.operands, 2000);
        EXPECT_EQ(result.status, CQB_PostscriptVM_Status::Ok);
        EXPECT_EQ(result.live_after, 0u);
        EXPECT_EQ(result.memory_after, 0u);
    }
}
