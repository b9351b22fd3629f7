// The interpreter's values: sharing and copying, release, arrays, byte strings and their numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "formats/postscript/interpreter.h"
#include "tests/support/decimal_comma_locale.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::postscript::make;
using Object = CQB_PostscriptVM_Object;
using Context = CQB_PostscriptVM_Interpreter;

CQB_PostscriptVM_Object_Array* ps_objects_int_array(Context* context, std::vector<int> values) {
    auto* array = make<CQB_PostscriptVM_Object_Array>(context);
    for (int value : values) {
        array->Append(make<CQB_PostscriptVM_Object_Int>(context, value));
    }
    return array;
}

std::vector<int> ps_objects_ints(CQB_PostscriptVM_Object_Array* array) {
    std::vector<int> values;
    for (std::int64_t i = 0; i < array->Count(); ++i) {
        values.push_back(array->Get(i)->GetInt());
    }
    return values;
}

}  // namespace

TEST(PostscriptObjects, AddRefCopiesValuesAndSharesTheRest) {
    struct Case {
        const char* what;
        std::function<Object*(Context*)> make_object;
        bool shared;
    };
    const Case cases[] = {
        {"integer", [](Context* c) { return make<CQB_PostscriptVM_Object_Int>(c, 7); }, false},
        {"real", [](Context* c) { return make<CQB_PostscriptVM_Object_Real>(c, 1.5); }, false},
        {"boolean", [](Context* c) { return make<CQB_PostscriptVM_Object_Boolean>(c, true); },
         false},
        {"name", [](Context* c) { return make<CQB_PostscriptVM_Object_Name>(c, "a", true); },
         false},
        {"mark", [](Context* c) { return make<CQB_PostscriptVM_Object_Mark>(c, "["); }, false},
        {"null", [](Context* c) { return make<CQB_PostscriptVM_Object_Null>(c); }, false},
        {"array",
         [](Context* c) {
             return ps_objects_int_array(c, {1, 2});
         },
         true},
        {"procedure", [](Context* c) { return make<CQB_PostscriptVM_Object_Proc>(c); }, true},
        {"string", [](Context* c) { return make<CQB_PostscriptVM_Object_String>(c, 3); }, true},
        {"dictionary", [](Context* c) { return make<CQB_PostscriptVM_Object_Dict>(c); }, true},
        {"comment", [](Context* c) { return make<CQB_PostscriptVM_Object_Comment>(c, "x"); }, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Context context;
        Object* object = test.make_object(&context);
        Object* ref = object->AddRef();
        if (test.shared) {
            EXPECT_EQ(ref, object);
            EXPECT_EQ(object->RefCount, 2);
        } else {
            EXPECT_NE(ref, object);
            EXPECT_EQ(object->RefCount, 1);
            EXPECT_EQ(ref->RefCount, 1);
            EXPECT_EQ(ref->Type, object->Type);
            EXPECT_EQ(ref->GetName(), object->GetName());
            EXPECT_EQ(ref->GetReal(), object->GetReal());
            EXPECT_EQ(ref->Executable, object->Executable);
        }
    }
}

TEST(PostscriptObjects, ReleaseDeletesAtZeroAndNeverBelow) {
    Context context;
    Object* object = make<CQB_PostscriptVM_Object_Int>(&context, 1);
    object->RefCount = 2;
    const std::size_t live = context.LiveObjects();
    EXPECT_EQ(Object::Release(object), 1);
    EXPECT_EQ(context.LiveObjects(), live);
    object->RefCount = 0;
    EXPECT_EQ(Object::Release(object), -1);
    EXPECT_EQ(context.LiveObjects(), live);
    EXPECT_EQ(Object::Release(nullptr), 0);

    Object* other = make<CQB_PostscriptVM_Object_Int>(&context, 2);
    EXPECT_EQ(Object::Release(other), 0);
    EXPECT_EQ(context.LiveObjects(), live);
}

TEST(PostscriptObjects, GetIntervalSharesCells) {
    struct Case {
        std::int64_t index;
        std::int64_t count;
        bool made;
    };
    const Case cases[] = {{2, 3, true},   {3, 3, false},  {0, 5, true}, {5, 0, true},
                          {-1, 2, false}, {1, -1, false}, {0, 6, false}};
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.index << " " << test.count);
        Context context;
        auto* array = ps_objects_int_array(&context, {10, 11, 12, 13, 14});
        CQB_PostscriptVM_Object_Array* part = array->GetInterval(test.index, test.count);
        ASSERT_EQ(part != nullptr, test.made);
        if (part == nullptr || test.count == 0) {
            continue;
        }
        EXPECT_EQ(part->Count(), test.count);
        EXPECT_TRUE(part->Put(0, make<CQB_PostscriptVM_Object_Int>(&context, 99)));
        EXPECT_EQ(array->Get(test.index)->GetInt(), 99);
        // Releasing the whole keeps the part's cells alive.
        Object::Release(array);
        EXPECT_EQ(part->Get(0)->GetInt(), 99);
    }
}

TEST(PostscriptObjects, CopyFromAndCopyIntoNeedRoom) {
    Context context;
    auto* longer = ps_objects_int_array(&context, {1, 2, 3});
    auto* shorter = ps_objects_int_array(&context, {7, 8});
    EXPECT_EQ(longer->CopyInto(shorter), nullptr);
    EXPECT_EQ(ps_objects_ints(shorter), (std::vector<int>{7, 8}));
    EXPECT_FALSE(shorter->CopyFrom(longer));
    EXPECT_EQ(ps_objects_ints(shorter), (std::vector<int>{7, 8}));

    Object* written = shorter->CopyInto(longer);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(ps_objects_ints(longer), (std::vector<int>{7, 8, 3}));
    EXPECT_EQ(written->Count(), 2);
    EXPECT_TRUE(longer->CopyFrom(ps_objects_int_array(&context, {5})));
    EXPECT_EQ(ps_objects_ints(longer), (std::vector<int>{5, 8, 3}));
    EXPECT_EQ(longer->CopyInto(make<CQB_PostscriptVM_Object_String>(&context, 9)), nullptr);
}

TEST(PostscriptObjects, StringCharactersAreBytes) {
    const char bytes[] = {'\xE9', 'A', '\0'};
    struct Case {
        const char* how;
        std::function<CQB_PostscriptVM_Object_String*(Context*)> make_string;
    };
    const Case cases[] = {
        {"constructor",
         [&](Context* c) { return make<CQB_PostscriptVM_Object_String>(c, bytes, 2); }},
        {"SetName",
         [&](Context* c) {
             auto* s = make<CQB_PostscriptVM_Object_String>(c);
             s->SetName(bytes);
             return s;
         }},
        {"PutChar",
         [&](Context* c) {
             auto* s = make<CQB_PostscriptVM_Object_String>(c, 2);
             s->PutChar(0, 0xE9);
             s->PutChar(1, 0x41);
             return s;
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.how);
        Context context;
        CQB_PostscriptVM_Object_String* string = test.make_string(&context);
        EXPECT_EQ(string->Length(), 2);
        EXPECT_EQ(string->GetChar(0), 233);
        EXPECT_EQ(string->GetChar(1), 65);
        EXPECT_EQ(string->GetBytes(), (std::vector<std::uint8_t>{0xE9, 0x41}));
    }
}

TEST(PostscriptObjects, StringSetNameOverwritesTheStart) {
    Context context;
    auto* string = make<CQB_PostscriptVM_Object_String>(&context, "xyz", 3);
    EXPECT_TRUE(string->SetName("ab"));
    EXPECT_EQ(string->GetName(), "abz");
    EXPECT_EQ(string->GetChar(0), 'a');
    EXPECT_EQ(string->GetChar(2), 'z');
    EXPECT_TRUE(string->SetName("abcde"));
    EXPECT_EQ(string->GetName(), "abcde");
    EXPECT_EQ(string->GetChar(9), 0);
    EXPECT_FALSE(string->PutChar(5, 'q'));
    EXPECT_FALSE(string->PutChar(-1, 'q'));
}

TEST(PostscriptObjects, StringPartsShareTheBytes) {
    Context context;
    auto* string = make<CQB_PostscriptVM_Object_String>(&context, "hello", 5);
    CQB_PostscriptVM_Object_String* part = string->GetInterval(1, 3);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetName(), "ell");
    EXPECT_TRUE(part->PutChar(0, 'a'));
    EXPECT_EQ(string->GetName(), "hallo");
    EXPECT_EQ(string->GetInterval(3, 3), nullptr);
    // A part that grows takes bytes of its own and leaves the whole as it was.
    EXPECT_TRUE(part->SetName("ALLOW"));
    EXPECT_EQ(part->GetName(), "ALLOW");
    EXPECT_EQ(string->GetName(), "hallo");

    auto* target = make<CQB_PostscriptVM_Object_String>(&context, "......", 6);
    Object* written = string->CopyInto(target);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(target->GetName(), "hallo.");
    EXPECT_EQ(written->GetName(), "hallo");
}

TEST(PostscriptObjects, BigStringIsOneObject) {
    Context context;
    const std::size_t live = context.LiveObjects();
    CQB_PostscriptVM_Object_String* string =
        CQB_PostscriptVM_Object_String::Create(&context, 20'000'000);
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(context.LiveObjects(), live + 1);
    EXPECT_LT(context.MemoryUsed(), 20'001'000u);
    Object::Release(string);
    EXPECT_EQ(context.MemoryUsed(), 0u);
}

TEST(PostscriptObjects, StringNumbersInTheCLocale) {
    struct Case {
        const char* text;
        std::int32_t integer;
        double real;
    };
    const Case cases[] = {
        {"12abc", 12, 12},
        {"abc", 0, 0},
        {"  -7", -7, -7},
        {"+5", 5, 5},
        {"1.5", 1, 1.5},
        {"-2.5e2x", -2, -250},
        {".5", 0, 0.5},
        {"1e", 1, 1},
        {"99999999999", std::numeric_limits<std::int32_t>::max(), 99999999999.0},
        {"-99999999999", std::numeric_limits<std::int32_t>::min(), -99999999999.0},
        {"inf", 0, 0},
        {"nan", 0, 0},
        {"1e999", 1, 0},
        {"1,5", 1, 1},
        {"", 0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        Context context;
        auto* string =
            make<CQB_PostscriptVM_Object_String>(&context, test.text, std::strlen(test.text));
        EXPECT_EQ(string->GetInt(), test.integer);
        EXPECT_DOUBLE_EQ(string->GetReal(), test.real);
    }
}

TEST(PostscriptObjects, StringRealUnderADecimalCommaLocale) {
    tarnix::test::TempFolder scratch;
    tarnix::test::SavedLocale saved;
    std::string name;
    {
        TARNIX_IGNORE_LIBC_LOCALE_ALLOCATIONS;
        name = tarnix::test::set_decimal_comma_locale(scratch);
    }
    if (name.empty()) {
        GTEST_SKIP() << "no decimal-comma locale";
    }
    Context context;
    auto* string = make<CQB_PostscriptVM_Object_String>(&context, "1.5", 3);
    EXPECT_DOUBLE_EQ(string->GetReal(), 1.5);
    EXPECT_EQ(string->GetInt(), 1);
}

TEST(PostscriptObjects, RealToIntegerSaturates) {
    struct Case {
        double value;
        std::int32_t expected;
    };
    const Case cases[] = {
        {1e20, std::numeric_limits<std::int32_t>::max()},
        {-1e20, std::numeric_limits<std::int32_t>::min()},
        {std::nan(""), 0},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<std::int32_t>::max()},
        {2.9, 2},
        {-2.9, -2},
        {2147483647.0, 2147483647},
        {-2147483648.0, std::numeric_limits<std::int32_t>::min()},
    };
    Context context;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.value);
        auto* real = make<CQB_PostscriptVM_Object_Real>(&context, test.value);
        EXPECT_EQ(real->GetInt(), test.expected);
    }
}

TEST(PostscriptObjects, ProcedureStopsAtAFailureAndAnExecutableArrayRunsOn) {
    struct Case {
        bool procedure;
        bool result;
        std::int64_t left;
    };
    // 1 ] 3: the lone "]" takes the 1 with it.
    const Case cases[] = {{true, false, 0}, {false, true, 1}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.procedure ? "procedure" : "executable array");
        Context context;
        CQB_PostscriptVM_Object_Array* array = test.procedure
                                                   ? make<CQB_PostscriptVM_Object_Proc>(&context)
                                                   : make<CQB_PostscriptVM_Object_Array>(&context);
        array->Executable = 1;
        array->Append(make<CQB_PostscriptVM_Object_Int>(&context, 1));
        array->Append(make<CQB_PostscriptVM_Object_Mark>(&context, "]"));
        array->Append(make<CQB_PostscriptVM_Object_Int>(&context, 3));
        EXPECT_EQ(array->Execute(&context), test.result);
        EXPECT_EQ(context.Status, CQB_PostscriptVM_Status::TypeCheck);
        EXPECT_EQ(context.OperandStack.Count(), test.left);
        EXPECT_EQ(array->RefCount, 1);
    }
}

TEST(PostscriptObjects, LiteralArrayExecutesByPushingItself) {
    Context context;
    auto* array = ps_objects_int_array(&context, {1});
    EXPECT_TRUE(array->Execute(&context));
    EXPECT_EQ(context.OperandStack.Top(0), array);
    EXPECT_EQ(array->RefCount, 2);
}

TEST(PostscriptObjects, CyclesAreFreedByDestroy) {
    Context context;
    auto* dict = make<CQB_PostscriptVM_Object_Dict>(&context);
    ++dict->RefCount;
    dict->Put("self", dict);
    auto* a = make<CQB_PostscriptVM_Object_Array>(&context);
    auto* b = make<CQB_PostscriptVM_Object_Array>(&context);
    auto* c = make<CQB_PostscriptVM_Object_Array>(&context);
    b->Append(c);
    c->Append(a);
    a->Append(b);
    a->Append(make<CQB_PostscriptVM_Object_String>(&context, 1000));
    context.OperandStack.Push(dict);
    Object::Release(make<CQB_PostscriptVM_Object_Int>(&context, 5));
    EXPECT_EQ(context.LiveObjects(), 5u);
    context.Destroy();
    EXPECT_EQ(context.LiveObjects(), 0u);
    EXPECT_EQ(context.MemoryUsed(), 0u);
}

TEST(PostscriptObjects, TypeTexts) {
    EXPECT_STREQ(tarnix::postscript::type_text(CQB_PostscriptVM_ObjectType::IntegerType),
                 "integertype");
    EXPECT_STREQ(tarnix::postscript::type_text(CQB_PostscriptVM_ObjectType::StringType),
                 "stringtype");
    EXPECT_STREQ(tarnix::postscript::type_text(CQB_PostscriptVM_ObjectType::CommentType), "");
}
