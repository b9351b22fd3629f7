// The operand and dictionary stacks: marks, copies, rolls, "]" and ">>", and the run loop's
// handling of one object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/postscript/interpreter.h"

namespace {

using tarnix::postscript::make;
using Object = CQB_PostscriptVM_Object;
using Context = CQB_PostscriptVM_Interpreter;

// Items: a number, or "[", "<<" and "mark" for marks, or "/X" for a literal name.
void ps_stacks_fill(Context* context, const std::vector<std::string>& items) {
    for (const std::string& item : items) {
        Object* object = nullptr;
        if (item == "[" || item == "<<") {
            object = make<CQB_PostscriptVM_Object_Mark>(context, item);
        } else if (item == "mark") {
            object = make<CQB_PostscriptVM_Object_Mark>(context, "[");
        } else if (item[0] == '/') {
            object = make<CQB_PostscriptVM_Object_Name>(context, item.substr(1), false);
        } else {
            object = make<CQB_PostscriptVM_Object_Int>(context, std::stoi(item));
        }
        context->OperandStack.Push(object);
    }
}

std::vector<int> ps_stacks_ints(const CQB_PostscriptVM_Stack& stack) {
    std::vector<int> values;
    for (std::int64_t i = 0; i < stack.Count(); ++i) {
        values.push_back(stack.At(i)->GetInt());
    }
    return values;
}

}  // namespace

TEST(PostscriptStacks, CountToMark) {
    struct Case {
        std::vector<std::string> items;
        std::int64_t expected;
    };
    const Case cases[] = {
        {{"mark", "1", "2"}, 2},
        {{"mark", "1", "2", "3"}, 3},
        {{"1", "mark", "1", "2", "3"}, 3},
        {{"1", "2", "3", "4"}, 4},
        {{}, 0},
    };
    for (const Case& test : cases) {
        Context context;
        ps_stacks_fill(&context, test.items);
        EXPECT_EQ(context.OperandStack.CountToMark(), test.expected);
    }
}

TEST(PostscriptStacks, Roll) {
    struct Case {
        std::int64_t n;
        std::int64_t j;
        bool ok;
        std::vector<int> expected;
    };
    // 1 2 3 on the stack; a huge j turns at once.
    const Case cases[] = {
        {3, 1, true, {3, 1, 2}},           {3, -1, true, {2, 3, 1}},
        {3, 0, true, {1, 2, 3}},           {3, 2147483647, true, {3, 1, 2}},
        {3, -2147483647, true, {2, 3, 1}}, {2, 1, true, {1, 3, 2}},
        {0, 5, true, {1, 2, 3}},           {4, 1, false, {1, 2, 3}},
        {-1, 1, false, {1, 2, 3}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.n << " " << test.j);
        Context context;
        ps_stacks_fill(&context, {"1", "2", "3"});
        EXPECT_EQ(context.OperandStack.Roll(test.n, test.j), test.ok);
        EXPECT_EQ(ps_stacks_ints(context.OperandStack), test.expected);
    }
}

TEST(PostscriptStacks, RunLoopBuildsArraysAndDictionaries) {
    Context context;
    ps_stacks_fill(&context, {"[", "1", "2"});
    EXPECT_TRUE(context.Execute(make<CQB_PostscriptVM_Object_Mark>(&context, "]")));
    ASSERT_EQ(context.OperandStack.Count(), 1);
    auto* array = dynamic_cast<CQB_PostscriptVM_Object_Array*>(context.OperandStack.Top(0));
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->Executable, 0);
    ASSERT_EQ(array->Count(), 2);
    EXPECT_EQ(array->Get(0)->GetInt(), 1);
    EXPECT_EQ(array->Get(1)->GetInt(), 2);

    struct Case {
        std::vector<std::string> items;
        std::vector<std::pair<std::string, int>> entries;
    };
    const Case cases[] = {
        {{"<<", "/A", "1", "/B", "2"}, {{"A", 1}, {"B", 2}}},
        {{"<<", "/A", "1", "/A", "2"}, {{"A", 2}}},
        {{"<<", "/A", "1", "/B"}, {{"A", 1}}},
        {{"<<"}, {}},
    };
    for (const Case& test : cases) {
        Context dict_context;
        ps_stacks_fill(&dict_context, test.items);
        EXPECT_TRUE(dict_context.Execute(make<CQB_PostscriptVM_Object_Mark>(&dict_context, ">>")));
        ASSERT_EQ(dict_context.OperandStack.Count(), 1);
        auto* dict = dynamic_cast<CQB_PostscriptVM_Object_Dict*>(dict_context.OperandStack.Top(0));
        ASSERT_NE(dict, nullptr);
        EXPECT_EQ(dict->Name, "D");
        ASSERT_EQ(dict->Count(), static_cast<std::int64_t>(test.entries.size()));
        for (const auto& [key, value] : test.entries) {
            ASSERT_NE(dict->Lookup(key), nullptr) << key;
            EXPECT_EQ(dict->Lookup(key)->GetInt(), value);
        }
    }
}

TEST(PostscriptStacks, ClosingWithoutAMarkEmptiesTheStack) {
    for (const char* closing : {"]", ">>"}) {
        SCOPED_TRACE(closing);
        Context context;
        ps_stacks_fill(&context, {"1", "2"});
        const std::size_t live = context.LiveObjects();
        EXPECT_FALSE(context.Execute(make<CQB_PostscriptVM_Object_Mark>(&context, closing)));
        EXPECT_EQ(context.Status, CQB_PostscriptVM_Status::TypeCheck);
        EXPECT_EQ(context.OperandStack.Count(), 0);
        EXPECT_EQ(context.LiveObjects(), live - 2);
        EXPECT_EQ(context.OperandStack.EndArray(), nullptr);
    }
}

TEST(PostscriptStacks, CopyAndIndex) {
    Context context;
    context.OperandStack.Push(make<CQB_PostscriptVM_Object_Int>(&context, 4));
    auto* array = make<CQB_PostscriptVM_Object_Array>(&context, 1);
    context.OperandStack.Push(array);
    EXPECT_TRUE(context.OperandStack.Copy(2));
    ASSERT_EQ(context.OperandStack.Count(), 4);
    EXPECT_NE(context.OperandStack.At(2), context.OperandStack.At(0));
    EXPECT_EQ(context.OperandStack.At(2)->GetInt(), 4);
    EXPECT_EQ(context.OperandStack.At(3), array);
    EXPECT_EQ(array->RefCount, 2);

    EXPECT_FALSE(context.OperandStack.Copy(5));
    EXPECT_FALSE(context.OperandStack.Copy(-1));
    EXPECT_TRUE(context.OperandStack.Copy(0));
    EXPECT_TRUE(context.OperandStack.Index(3));
    EXPECT_EQ(context.OperandStack.Top(0)->GetInt(), 4);
    EXPECT_FALSE(context.OperandStack.Index(5));
    EXPECT_FALSE(context.OperandStack.Index(-1));
    EXPECT_EQ(context.OperandStack.Count(), 5);
}

TEST(PostscriptStacks, ClearToMarkAndStoreInto) {
    Context context;
    ps_stacks_fill(&context, {"1", "mark", "2", "3"});
    context.OperandStack.ClearToMark();
    EXPECT_EQ(ps_stacks_ints(context.OperandStack), (std::vector<int>{1}));
    ps_stacks_fill(&context, {"2", "3"});
    auto* array = make<CQB_PostscriptVM_Object_Array>(&context, 3);
    context.OperandStack.StoreInto(array, 1);
    EXPECT_EQ(array->Get(0)->Type, CQB_PostscriptVM_ObjectType::NullType);
    EXPECT_EQ(array->Get(1)->GetInt(), 1);
    EXPECT_EQ(array->Get(2)->GetInt(), 2);
    EXPECT_EQ(context.OperandStack.Count(), 3);
}

TEST(PostscriptStacks, DictionaryStackKeepsSystemdictAndGlobaldict) {
    Context context;
    context.DictStack.CreateStandardDictionaries(nullptr);
    EXPECT_EQ(context.DictStack.Count(), 3);
    Object* user = context.DictStack.Pop();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user, context.DictStack.UserDict);
    EXPECT_EQ(context.DictStack.Count(), 2);
    EXPECT_EQ(context.DictStack.Pop(), nullptr);
    EXPECT_EQ(context.DictStack.Count(), 2);
    context.DictStack.Push(user);
    context.DictStack.Push(make<CQB_PostscriptVM_Object_Dict>(&context, "mine"));
    Object* popped = context.DictStack.Pop();
    ASSERT_NE(popped, nullptr);
    EXPECT_EQ(popped->Name, "mine");
    Object::Release(popped);
    EXPECT_EQ(context.DictStack.FindByName("userdict"), context.DictStack.UserDict);
    EXPECT_EQ(context.DictStack.FindByName("errordict"), nullptr);
}

TEST(PostscriptStacks, ExecuteOfOneObject) {
    Context context;
    context.CreateRunDictionaries();
    // An executable name that nothing defines stays on the stack.
    EXPECT_TRUE(context.Execute(make<CQB_PostscriptVM_Object_Name>(&context, "foo", true)));
    ASSERT_EQ(context.OperandStack.Count(), 1);
    EXPECT_EQ(context.OperandStack.Top(0)->Name, "foo");
    EXPECT_EQ(context.OperandStack.Top(0)->Executable, 1);
    // A literal name, a procedure and a comment.
    EXPECT_TRUE(context.Execute(make<CQB_PostscriptVM_Object_Name>(&context, "moveto", false)));
    EXPECT_TRUE(context.Execute(make<CQB_PostscriptVM_Object_Proc>(&context)));
    EXPECT_TRUE(context.Execute(make<CQB_PostscriptVM_Object_Comment>(&context, "x")));
    EXPECT_EQ(context.OperandStack.Count(), 3);
    // A defined name runs its value.
    EXPECT_TRUE(context.Execute(make<CQB_PostscriptVM_Object_Name>(&context, "flattenpath", true)));
    EXPECT_EQ(context.OperandStack.Count(), 3);
    EXPECT_EQ(context.ExecuteCount, 2);
    EXPECT_FALSE(context.Execute(nullptr));

    // A procedure found under a name runs; one that redefines itself stays alive meanwhile.
    auto* proc = make<CQB_PostscriptVM_Object_Proc>(&context);
    proc->Append(make<CQB_PostscriptVM_Object_Int>(&context, 5));
    context.DictStack.UserDict->Put("five", proc);
    EXPECT_TRUE(context.Execute(make<CQB_PostscriptVM_Object_Name>(&context, "five", true)));
    EXPECT_EQ(context.OperandStack.Top(0)->GetInt(), 5);
}
