// Dictionaries, the operator dictionaries a run starts with, the halftone dictionaries and the
// resource categories.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "formats/postscript/interpreter.h"
#include "formats/postscript/operators.h"

namespace {

using tarnix::postscript::make;
using Object = CQB_PostscriptVM_Object;
using Context = CQB_PostscriptVM_Interpreter;
using Dict = CQB_PostscriptVM_Object_Dict;

Dict* ps_dicts_dict_at(Context* context, std::int64_t index) {
    return dynamic_cast<Dict*>(context->DictStack.At(index));
}

}  // namespace

TEST(PostscriptDictionaries, UnnamedDictionariesTakeTheirSerial) {
    Context context;
    auto* first = make<Dict>(&context);
    auto* second = make<Dict>(&context, "");
    auto* named = make<Dict>(&context, "mine");
    EXPECT_EQ(first->Name, "_0");
    EXPECT_EQ(second->Name, "_1");
    EXPECT_NE(first->Serial, second->Serial);
    EXPECT_EQ(named->Name, "mine");
    EXPECT_EQ(named->Serial, 2u);
}

TEST(PostscriptDictionaries, PutReleasesTheOldValueAndPutByNameDoesNot) {
    struct Case {
        bool by_name;
        std::int32_t old_count;
    };
    const Case cases[] = {{false, 1}, {true, 2}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.by_name ? "PutByName" : "Put");
        Context context;
        auto* dict = make<Dict>(&context);
        auto* old = make<CQB_PostscriptVM_Object_Array>(&context);
        ++old->RefCount;
        dict->Put("k", old);
        auto* value = make<CQB_PostscriptVM_Object_Int>(&context, 2);
        EXPECT_TRUE(test.by_name ? dict->PutByName("k", value) : dict->Put("k", value));
        EXPECT_EQ(old->RefCount, test.old_count);
        EXPECT_EQ(dict->Lookup("k"), value);
        EXPECT_EQ(dict->Count(), 1);
        EXPECT_EQ(value->Name, test.by_name ? "k" : "");
    }
}

TEST(PostscriptDictionaries, KeysAreTexts) {
    Context context;
    auto* dict = make<Dict>(&context);
    auto* one = make<CQB_PostscriptVM_Object_Int>(&context, 1);
    auto* two = make<CQB_PostscriptVM_Object_Int>(&context, 2);
    EXPECT_TRUE(dict->PutObject(one, make<CQB_PostscriptVM_Object_Int>(&context, 10)));
    EXPECT_TRUE(dict->PutObject(two, make<CQB_PostscriptVM_Object_Int>(&context, 20)));
    EXPECT_EQ(dict->Count(), 1);
    EXPECT_EQ(dict->Lookup("")->GetInt(), 20);
    EXPECT_FALSE(dict->PutObject(nullptr, make<CQB_PostscriptVM_Object_Int>(&context, 3)));
    EXPECT_FALSE(dict->PutObject(one, nullptr));
    EXPECT_FALSE(dict->Put(static_cast<const char*>(nullptr),
                           make<CQB_PostscriptVM_Object_Int>(&context, 3)));

    EXPECT_FALSE(dict->Replace("absent", make<CQB_PostscriptVM_Object_Int>(&context, 4)));
    EXPECT_EQ(dict->Count(), 1);
    EXPECT_TRUE(dict->Replace("", make<CQB_PostscriptVM_Object_Int>(&context, 5)));
    EXPECT_EQ(dict->Lookup("")->GetInt(), 5);
    EXPECT_FALSE(dict->Remove("absent"));
    EXPECT_TRUE(dict->Remove(""));
    EXPECT_EQ(dict->Count(), 0);

    // Keys are byte strings: a prefix comes first, case matters.
    dict->Put("ab", make<CQB_PostscriptVM_Object_Int>(&context, 1));
    dict->Put("a", make<CQB_PostscriptVM_Object_Int>(&context, 2));
    dict->Put("A", make<CQB_PostscriptVM_Object_Int>(&context, 3));
    std::vector<std::string> keys;
    for (const auto& entry : dict->Entries) {
        keys.push_back(entry.first);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"A", "a", "ab"}));
}

TEST(PostscriptDictionaries, CopyInto) {
    Context context;
    auto* source = make<Dict>(&context);
    source->Put("a", make<CQB_PostscriptVM_Object_Int>(&context, 1));
    auto* target = make<Dict>(&context);
    target->Put("b", make<CQB_PostscriptVM_Object_Int>(&context, 2));
    EXPECT_EQ(source->CopyInto(make<CQB_PostscriptVM_Object_Array>(&context)), nullptr);
    EXPECT_EQ(source->CopyInto(target), target);
    EXPECT_EQ(target->Count(), 2);
    EXPECT_EQ(target->Lookup("a"), source->Lookup("a"));
    EXPECT_EQ(source->Lookup("a")->RefCount, 2);
    Object* copy = source->Copy();
    EXPECT_EQ(copy->Name, source->Name);
    EXPECT_EQ(copy->Count(), 0);
}

TEST(PostscriptDictionaries, RunStartsWithTheStandardSet) {
    Context context;
    context.CreateRunDictionaries();
    const std::vector<std::string> expected = {"systemdict", "globaldict", "userdict",
                                               "systemai_dict"};
    ASSERT_EQ(context.DictStack.Count(), 4);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_NE(ps_dicts_dict_at(&context, static_cast<std::int64_t>(i)), nullptr);
        EXPECT_EQ(ps_dicts_dict_at(&context, static_cast<std::int64_t>(i))->Name, expected[i]);
    }
    EXPECT_EQ(context.DictStack.FindByName("errordict"), nullptr);
    for (Dict* kept : {context.DictStack.ErrorDict, context.DictStack.InternalDict,
                       context.DictStack.PageDeviceDict, context.DictStack.GlobalFontDirectory}) {
        ASSERT_NE(kept, nullptr);
    }
    EXPECT_EQ(context.DictStack.ErrorDict->Name, "errordict");
    EXPECT_EQ(context.DictStack.GlobalFontDirectory->Name, "GlobalFontDirectory");
    EXPECT_EQ(context.DictStack.SystemDict->Name, "systemdict");
    EXPECT_EQ(context.DictStack.SystemDict->Serial, 0u);
}

TEST(PostscriptDictionaries, SystemDictAndLanguageLevel) {
    struct Case {
        bool prescan;
        std::int32_t found;
        std::int32_t expected;
    };
    const Case cases[] = {{false, 0, 3}, {true, 2, 2}, {true, 4, 3},
                          {true, 1, 1},  {true, 0, 3}, {true, -1, 3}};
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.prescan << " " << test.found);
        Context context;
        if (test.prescan) {
            context.PrescanResult = std::make_unique<CQB_PostscriptVM_Prescan>();
            context.PrescanResult->LanguageLevel = test.found;
        }
        context.CreateRunDictionaries();
        auto* system =
            dynamic_cast<CQB_PostscriptVM_Object_DictSystem*>(context.DictStack.SystemDict);
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->Count(), 289);
        Object* level = system->Lookup("languagelevel");
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->Type, CQB_PostscriptVM_ObjectType::IntegerType);
        EXPECT_EQ(level->Executable, 0);
        EXPECT_EQ(level->GetInt(), test.expected);
    }
}

TEST(PostscriptDictionaries, EveryOperatorIsNamedByItsKey) {
    Context context;
    context.CreateRunDictionaries();
    std::set<std::type_index> classes;
    std::size_t operators = 0;
    for (Dict* dict : {context.DictStack.SystemDict, ps_dicts_dict_at(&context, 3),
                       static_cast<Dict*>(context.Halftones.Current)}) {
        for (const auto& [key, value] : dict->Entries) {
            if (key == "languagelevel") {
                continue;
            }
            SCOPED_TRACE(key);
            EXPECT_EQ(value->Type, CQB_PostscriptVM_ObjectType::OperatorType);
            EXPECT_EQ(value->Executable, 1);
            EXPECT_EQ(value->Name, key);
            EXPECT_EQ(value->RefCount, 1);
            classes.insert(std::type_index(typeid(*value)));
            ++operators;
        }
    }
    EXPECT_EQ(operators, 288u + 45u + 4u);
    // "y" and "Y" have a class of their own beside "v" and "V".
    EXPECT_EQ(classes.size(), 318u);
}

TEST(PostscriptDictionaries, NamesThatShareAClass) {
    Context context;
    context.CreateRunDictionaries();
    Dict* system = context.DictStack.SystemDict;
    Dict* ai = ps_dicts_dict_at(&context, 3);
    struct Case {
        Dict* first_dict;
        const char* first;
        Dict* second_dict;
        const char* second;
    };
    const Case cases[] = {
        {system, "stop", system, "break"},
        {system, "$error", system, "errordict"},
        {system, "globaldict", system, "shareddict"},
        {system, "SharedFontDirectory", system, "GlobalFontDirectory"},
        {ai, "g", ai, "G"},
        {ai, "k", ai, "K"},
        {ai, "Xa", ai, "XA"},
        {ai, "c", ai, "C"},
        {ai, "v", ai, "V"},
        {ai, "y", ai, "Y"},
        {ai, "m", system, "moveto"},
        {ai, "w", system, "setlinewidth"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.first);
        Object* first = test.first_dict->Lookup(test.first);
        Object* second = test.second_dict->Lookup(test.second);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(first, second);
        EXPECT_EQ(std::type_index(typeid(*first)), std::type_index(typeid(*second)));
        EXPECT_EQ(first->Name, test.first);
        EXPECT_EQ(second->Name, test.second);
    }
    EXPECT_NE(dynamic_cast<CQB_PostscriptVM_Object_Operator_Stop*>(system->Lookup("break")),
              nullptr);
    EXPECT_NE(dynamic_cast<CQB_PostscriptVM_Object_Operator_UeoFill*>(system->Lookup("ueofill")),
              nullptr);
    EXPECT_NE(dynamic_cast<CQB_PostscriptVM_Object_Operator_AiSetGray*>(ai->Lookup("G")), nullptr);
    EXPECT_EQ(dynamic_cast<CQB_PostscriptVM_Object_Operator_Ln*>(ai->Lookup("Ln")), nullptr);
}

TEST(PostscriptDictionaries, LookupWithAliases) {
    Context context;
    context.CreateRunDictionaries();
    struct Case {
        const char* name;
        const char* found;
        const char* dict;
    };
    const Case cases[] = {
        {"mo", "moveto", "systemdict"},
        {"FontMatrix", "fontmatrixkludge", "systemdict"},
        {"CorelPtrnDoFill", "eofill", "systemdict"},
        {"m", "m", "systemai_dict"},
        {"Ln", "Ln", "systemai_dict"},
        {"ln", "ln", "systemdict"},
        {"MO", nullptr, nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Object* where = nullptr;
        Object* value = context.DictStack.Lookup(test.name, &where);
        if (test.found == nullptr) {
            EXPECT_EQ(value, nullptr);
            continue;
        }
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->Name, test.found);
        ASSERT_NE(where, nullptr);
        EXPECT_EQ(where->Name, test.dict);
    }
    // A definition of the file hides the alias.
    context.DictStack.UserDict->Put("mo", make<CQB_PostscriptVM_Object_Int>(&context, 1));
    EXPECT_EQ(context.DictStack.Lookup("mo")->Type, CQB_PostscriptVM_ObjectType::IntegerType);
}

TEST(PostscriptDictionaries, CopiedOperatorKeepsItsName) {
    Context context;
    context.CreateRunDictionaries();
    Object* moveto = context.DictStack.SystemDict->Lookup("moveto");
    ASSERT_NE(moveto, nullptr);
    for (bool add_ref : {true, false}) {
        SCOPED_TRACE(add_ref ? "AddRef" : "Copy");
        Object* copy = add_ref ? moveto->AddRef() : moveto->Copy();
        EXPECT_NE(copy, moveto);
        EXPECT_EQ(std::type_index(typeid(*copy)), std::type_index(typeid(*moveto)));
        EXPECT_EQ(copy->Name, "moveto");
        EXPECT_EQ(copy->RefCount, 1);
        EXPECT_EQ(moveto->RefCount, 1);
        // Executed, the copy finds its operator instead of landing on the stack.
        EXPECT_TRUE(context.Execute(make<CQB_PostscriptVM_Object_Int>(&context, 1)));
        EXPECT_TRUE(context.Execute(make<CQB_PostscriptVM_Object_Int>(&context, 2)));
        EXPECT_TRUE(context.Execute(copy));
        EXPECT_EQ(context.OperandStack.Count(), 0);
    }
}

TEST(PostscriptDictionaries, DrawingProgramDictionary) {
    Context context;
    context.CreateRunDictionaries();
    Dict* ai = ps_dicts_dict_at(&context, 3);
    ASSERT_NE(dynamic_cast<CQB_PostscriptVM_Object_DictAi*>(ai), nullptr);
    EXPECT_EQ(ai->Count(), 45);
    for (const char* key : {"Lb", "LB", "Ln", "XI", "*u", "*U", "N",  "n", "F", "f", "S",
                            "s",  "B",  "b",  "A",  "Ap", "Ar", "Np", "O", "R", "D", "XR"}) {
        EXPECT_NE(ai->Lookup(key), nullptr) << key;
    }
}

TEST(PostscriptDictionaries, ResourceCategories) {
    Context context;
    context.CreateRunDictionaries();
    EXPECT_EQ(context.Resources.Count(), 33u);
    const char* standard[] = {"DefineResource", "UndefineResource", "FindResource",
                              "ResourceStatus", "ResourceForAll",   "Category",
                              "InstanceType",   "ResourceFileName"};
    for (const auto& [name, category] : context.Resources.Categories) {
        SCOPED_TRACE(name);
        EXPECT_EQ(category->Count(), name == "Category" ? 9 : 8);
        for (const char* key : standard) {
            EXPECT_NE(category->Lookup(key), nullptr) << key;
        }
    }
    EXPECT_EQ(context.Resources.FindCategory("Generic"), nullptr);
    ASSERT_NE(context.Resources.FindCategory("TrappingType"), nullptr);
    CQB_PostscriptVM_Object_DictCategory* category = context.Resources.FindCategory("Category");
    ASSERT_NE(category, nullptr);
    auto* generic =
        dynamic_cast<CQB_PostscriptVM_Object_DictCategory*>(category->Lookup("Generic"));
    ASSERT_NE(generic, nullptr);
    EXPECT_EQ(generic->Count(), 8);

    Object* name = category->Lookup("Category");
    EXPECT_EQ(name->Type, CQB_PostscriptVM_ObjectType::NameType);
    EXPECT_EQ(name->Executable, 0);
    EXPECT_EQ(name->Name, "Category");
    EXPECT_EQ(category->Lookup("InstanceType")->Name, "InstanceType");

    auto* find = dynamic_cast<CQB_PostscriptVM_Object_Proc*>(category->Lookup("FindResource"));
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->Executable, 1);
    ASSERT_EQ(find->Count(), 1);
    EXPECT_NE(dynamic_cast<CQB_PostscriptVM_Object_Operator_FindResource*>(find->Get(0)), nullptr);
    EXPECT_EQ(find->Get(0)->Name, "");
    EXPECT_EQ(category->Lookup("ResourceFileName")->Count(), 0);

    CQB_PostscriptVM_Object_DictCategory* fonts = context.Resources.FindCategory("Font");
    fonts->Put("FindResource", make<CQB_PostscriptVM_Object_Int>(&context, 7));
    EXPECT_EQ(fonts->Count(), 8);
    EXPECT_EQ(context.Resources.FindResource("Font", "FindResource")->GetInt(), 7);
    EXPECT_EQ(context.Resources.FindResource("Nope", "FindResource"), nullptr);
    EXPECT_EQ(context.Resources.FindResource("Font", "Nope"), nullptr);
}

TEST(PostscriptDictionaries, HalftoneDictionaries) {
    Context context;
    context.CreateRunDictionaries();
    struct Case {
        const char* key;
        std::int64_t pushed;
    };
    const Case cases[] = {{"HalftoneType", 1}, {"Frequency", 1}, {"Angle", 1}, {"SpotFunction", 0}};
    for (CQB_PostscriptVM_Object_DictHalftone* dict :
         {context.Halftones.Default, context.Halftones.Current}) {
        ASSERT_NE(dict, nullptr);
        EXPECT_EQ(dict->Count(), 4);
        for (const Case& test : cases) {
            SCOPED_TRACE(test.key);
            context.OperandStack.Clear();
            ASSERT_NE(dict->Lookup(test.key), nullptr);
            EXPECT_TRUE(dict->Lookup(test.key)->Execute(&context));
            ASSERT_EQ(context.OperandStack.Count(), test.pushed);
            if (test.pushed > 0) {
                EXPECT_EQ(context.OperandStack.Top(0)->Type,
                          CQB_PostscriptVM_ObjectType::IntegerType);
                EXPECT_EQ(context.OperandStack.Top(0)->GetInt(), 1);
            }
        }
    }
    EXPECT_EQ(context.Halftones.Default->Name, "default");
    EXPECT_EQ(context.Halftones.Current->Name, "current");
    EXPECT_EQ(context.Halftones.Count(), 0);
}

TEST(PostscriptDictionaries, DoNothingOperators) {
    const char* keys[] = {"countexecstack",
                          "execstack",
                          "start",
                          "currentcolorscreen",
                          "erasepage",
                          "flattenpath",
                          "reversepath",
                          "strokepath",
                          "pathforall",
                          "annotatepage",
                          "FontDirectory",
                          "StandardEncoding",
                          "flush",
                          "=",
                          "stack",
                          "==",
                          "pstack",
                          "showpage",
                          "copypage",
                          "nulldevice",
                          "LB",
                          "Np"};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        Context context;
        context.CreateRunDictionaries();
        context.OperandStack.Push(make<CQB_PostscriptVM_Object_Int>(&context, 1));
        context.OperandStack.Push(make<CQB_PostscriptVM_Object_Name>(&context, "x", false));
        const std::vector<Object*> before = {context.OperandStack.At(0),
                                             context.OperandStack.At(1)};
        const std::size_t live = context.LiveObjects();
        EXPECT_TRUE(context.Execute(make<CQB_PostscriptVM_Object_Name>(&context, key, true)));
        EXPECT_EQ(context.Status, CQB_PostscriptVM_Status::Ok);
        ASSERT_EQ(context.OperandStack.Count(), 2);
        EXPECT_EQ(context.OperandStack.At(0), before[0]);
        EXPECT_EQ(context.OperandStack.At(1), before[1]);
        EXPECT_EQ(context.DictStack.Count(), 4);
        EXPECT_EQ(context.LiveObjects(), live);
    }
    Context context;
    context.CreateRunDictionaries();
    EXPECT_TRUE(context.Halftones.Current->Lookup("SpotFunction")->Execute(&context));
    EXPECT_EQ(context.OperandStack.Count(), 0);
}
