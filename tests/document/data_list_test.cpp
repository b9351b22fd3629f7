// The open-document list: new titles, adding and removing, the current document, paths.
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/objects/cut_records.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "tests/document/document_support.h"

namespace tarnix::test {
namespace {

class DataList : public DocumentTest {
protected:
    // Adds documents with these titles; answers them in order.
    std::vector<CQB_VemoDocument*> open(CQB_VemoDataList& list,
                                        const std::vector<const wchar_t*>& titles) {
        std::vector<CQB_VemoDocument*> out;
        for (const wchar_t* title : titles) {
            auto document = std::make_unique<CQB_VemoDocument>();
            document->title.Set(title);
            out.push_back(document.get());
            EXPECT_TRUE(list.AddDocument(std::move(document), 0));
        }
        return out;
    }
};

TEST_F(DataList, NewTitlesTakeTheLowestFreeNumber) {
    struct Case {
        std::vector<const wchar_t*> titles;
        const wchar_t* next;
    };
    const Case cases[] = {
        {{L"Untitled-1", L"Untitled-3", L"Project"}, L"Untitled-2"},
        {{L"Untitled-1", L"Untitled-2"}, L"Untitled-3"},
        {{}, L"Untitled-1"},
        {{L"My Untitled-7 copy", L"Untitled-1", L"Untitled-2", L"Untitled-3", L"Untitled-4",
          L"Untitled-5", L"Untitled-6"},
         L"Untitled-8"},
        {{L"Untitled-", L"Untitled-x"}, L"Untitled-1"},
        {{L"Untitled-99999999999999999999", L"untitled-1"}, L"Untitled-1"},
        {{L"Untitled-2-Untitled-1"}, L"Untitled-1"},
    };
    for (const Case& c : cases) {
        CQB_VemoDataList list;
        open(list, c.titles);
        CQB_WString next;
        list.NextUntitledName(next);
        EXPECT_STREQ(next.c_str(), c.next);
    }
}

TEST_F(DataList, AddDocumentNamesMovesTheAutosaveFileAndSetsTheLimit) {
    struct Case {
        std::uint32_t flags;
        bool named;
        bool made_current;
    };
    const Case cases[] = {{0, false, true}, {1, true, true}, {2, false, false}, {3, true, false}};
    for (const Case& c : cases) {
        CQB_VemoDataList list;
        CQB_VemoDocument* first = open(list, {L"Untitled-1"})[0];
        auto document = std::make_unique<CQB_VemoDocument>();
        CQB_VemoDocument* raw = document.get();
        ASSERT_TRUE(list.AddDocument(std::move(document), c.flags));
        EXPECT_EQ(raw->owner, &list);
        EXPECT_STREQ(raw->title.c_str(), c.named ? L"Untitled-2" : L"Untitled");
        EXPECT_EQ(list.GetCurrentDocument(), c.made_current ? raw : first) << c.flags;
        EXPECT_EQ(document::current_document(), list.GetCurrentDocument());
        EXPECT_EQ(raw->GetUndoManager().GetLimit(), 500);
        EXPECT_EQ(raw->autosave_path.GetPathUtf8(),
                  raw->GetUndoManager().GetFolder().GetPathUtf8() + "/_vemoauto_" +
                      std::to_string(raw->process_id));
        ASSERT_EQ(list.documents.size(), 2u);
        EXPECT_EQ(list.documents[1].get(), raw);
    }
    CQB_VemoDataList list;
    EXPECT_FALSE(list.AddDocument(nullptr, 0));
    EXPECT_TRUE(list.documents.empty());
}

TEST_F(DataList, RemovingADocumentMakesTheOneBeforeItCurrent) {
    struct Case {
        int removed;  // index among three
        int current;  // index among the original three, -1 for none
    };
    const Case cases[] = {{1, 0}, {0, 1}, {2, 1}};
    for (const Case& c : cases) {
        CQB_VemoDataList list;
        std::vector<CQB_VemoDocument*> made = open(list, {L"A", L"B", L"C"});
        const std::int32_t id = made[static_cast<std::size_t>(c.removed)]->id;
        EXPECT_TRUE(list.RemoveDocument(id));
        EXPECT_EQ(list.documents.size(), 2u);
        EXPECT_EQ(list.GetCurrentDocument(), made[static_cast<std::size_t>(c.current)]);
        EXPECT_FALSE(list.RemoveDocument(id));
    }
    CQB_VemoDataList list;
    CQB_VemoDocument* only = open(list, {L"A"})[0];
    EXPECT_TRUE(list.RemoveDocument(only->id));
    EXPECT_EQ(list.GetCurrentDocument(), nullptr);
    EXPECT_EQ(document::current_document(), nullptr);
}

TEST_F(DataList, MoveDocumentFollowsThePageMoveRule) {
    CQB_VemoDataList list;
    std::vector<CQB_VemoDocument*> made = open(list, {L"A", L"B", L"C", L"D"});
    EXPECT_TRUE(list.MoveDocument(0, 2));
    EXPECT_EQ(list.documents[1].get(), made[0]);
    EXPECT_FALSE(list.MoveDocument(1, 1));
    EXPECT_TRUE(list.MoveDocument(9, 1));
    EXPECT_EQ(list.documents[0].get(), made[1]);
}

TEST_F(DataList, FindDocumentByPathComparesNormalisedPathsAndFiles) {
    temp_.mkdir("Designs");
    temp_.mkdir("designs");
    temp_.write("Designs/a.plyx5", "x");
    temp_.write("designs/A.PLYX5", "y");
    ASSERT_EQ(::symlink(temp_.at("Designs").c_str(), temp_.at("linked").c_str()), 0);
    struct Case {
        std::string opened;  // the document's path
        std::string asked;
        bool found;
    };
    const std::string dir = temp_.path();
    const Case cases[] = {
        {dir + "/Designs/./a.plyx5", dir + "/Designs/a.plyx5", true},
        {dir + "/Designs/a.plyx5/", dir + "/Designs/a.plyx5", true},
        {dir + "/Designs//a.plyx5", dir + "/Designs/x/../a.plyx5", true},
        {dir + "/linked/a.plyx5", dir + "/Designs/a.plyx5", true},
        {dir + "/designs/A.PLYX5", dir + "/Designs/a.plyx5", false},
        {dir + "/Designs/missing.plyx5", dir + "/Designs/./missing.plyx5", true},
        {dir + "/Designs/missing.plyx5", dir + "/Designs/Missing.plyx5", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        CQB_VemoDataList list;
        std::vector<CQB_VemoDocument*> made = open(list, {L"Other", L"Wanted", L"Last"});
        made[1]->file_path.SetPath(std::wstring(c.opened.begin(), c.opened.end()));
        made[0]->file_path.SetPath(temp_.wat("elsewhere.plyx5"));
        CQB_FilePath asked(std::wstring(c.asked.begin(), c.asked.end()));
        CQB_VemoDocument* found = list.FindDocumentByPath(asked);
        EXPECT_EQ(found, c.found ? made[1] : nullptr) << c.opened << " / " << c.asked;
        EXPECT_EQ(list.GetCurrentDocument(), c.found ? made[1] : made[2]);
    }
}

// A preset known by kind and name, with one value.
class SpeedPreset : public document::CutMaterialPreset {
public:
    SpeedPreset(const wchar_t* name, int speed) : name_(name), speed(speed) {}
    bool IsSameAs(const CutMaterialPreset& other) const override {
        return other.GetKind() == kKindCut && other.GetName().Equals(name_.c_str(), true);
    }
    void CopyFrom(const CutMaterialPreset& other) override {
        speed = static_cast<const SpeedPreset&>(other).speed;
    }
    std::unique_ptr<CutMaterialPreset> NewDefault() const override {
        return std::make_unique<SpeedPreset>(L"", 0);
    }
    std::int32_t GetKind() const override { return kKindCut; }
    const CQB_WString& GetName() const override { return name_; }
    void ClearName() override { name_.Set(L""); }
    CQB_WString name_;
    int speed;
};

TEST_F(DataList, AChangedPresetReachesTheObjectsOfEveryOpenDocument) {
    CQB_VemoDataList list;
    std::vector<SpeedPreset*> own;
    for (const wchar_t* name : {L"Vinyl", L"Vinyl", L"Card"}) {
        auto document = std::make_unique<CQB_VemoDocument>();
        document->pages.push_back(std::make_unique<CQB_VemoPage>(document.get()));
        auto shape = std::make_unique<CQB_VemoObject>();
        auto preset = std::make_unique<SpeedPreset>(name, 1);
        own.push_back(preset.get());
        shape->material_preset = std::move(preset);
        document->pages[0]->GetRoot()->AdoptChild(std::move(shape));
        list.AddDocument(std::move(document), 0);
    }
    SpeedPreset vinyl(L"Vinyl", 1);
    SpeedPreset faster(L"Vinyl", 7);
    ApplyMaterialPresetToObject(&list, &vinyl, nullptr);
    ApplyMaterialPresetToObject(nullptr, &vinyl, &faster);
    EXPECT_EQ(own[0]->speed, 1);
    ApplyMaterialPresetToObject(&list, &vinyl, &faster);
    EXPECT_EQ(own[0]->speed, 7);
    EXPECT_EQ(own[1]->speed, 7);
    EXPECT_EQ(own[2]->speed, 1);
}

TEST_F(DataList, OnlyTheFirstCallBuildsTheRunsList) {
    const std::size_t before = CountDocumentLists();
    CQB_VemoDataList* first = GetDocumentList();
    if (before == 0) {
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->id, 0);
        EXPECT_EQ(first->GetPrinter(), nullptr) << "no printer factory is installed";
        EXPECT_EQ(first->font_cache.recentLimit, 20);
    }
    EXPECT_EQ(CountDocumentLists(), 1u);
    EXPECT_EQ(GetDocumentList(), nullptr);
    EXPECT_EQ(CountDocumentLists(), 1u);
}

TEST_F(DataList, TheListCarriesThePrinterTheFactoryMakes) {
    static int made = 0;
    static int freed = 0;
    document::set_printer_factory([] {
        ++made;
        return document::PrinterHandle(reinterpret_cast<CQB_Printer*>(&made),
                                       [](CQB_Printer*) { ++freed; });
    });
    {
        CQB_VemoDataList list;
        EXPECT_EQ(list.GetPrinter(), reinterpret_cast<CQB_Printer*>(&made));
    }
    document::set_printer_factory(nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(freed, 1);
}

}  // namespace
}  // namespace tarnix::test
