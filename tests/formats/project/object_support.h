// Helpers of the object element tests: one element read from text, one object written to text,
// the built-in line styles and a pen set, and a cut material preset the fake cutting layer hands
// out.
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>

#include "core/text/color.h"
#include "core/text/wstring.h"
#include "document/fills/line_style.h"
#include "document/fills/pen.h"
#include "document/fills/pen_set.h"
#include "document/objects/cut_records.h"
#include "document/objects/object.h"
#include "formats/project/plyx.h"
#include "formats/project/plyx_v5.h"
#include "formats/project/plyx_xml.h"
#include "tests/formats/project/project_support.h"

namespace tarnix::test {

// A parsed element, freed with its document.
class ParsedElement {
public:
    explicit ParsedElement(const std::string& xml)
        : doc_(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                             XML_PARSE_HUGE)) {}
    ~ParsedElement() {
        if (doc_ != nullptr) {
            xmlFreeDoc(doc_);
        }
    }
    ParsedElement(const ParsedElement&) = delete;
    ParsedElement& operator=(const ParsedElement&) = delete;
    _xmlNode* root() const { return doc_ != nullptr ? xmlDocGetRootElement(doc_) : nullptr; }

private:
    xmlDocPtr doc_;
};

// One object element read through the dispatch; null when the element yields none.
inline std::unique_ptr<CQB_VemoObject> read_object(CQB_VemoPlyxV5& version,
                                                   const std::string& xml) {
    ParsedElement parsed(xml);
    if (parsed.root() == nullptr) {
        return nullptr;
    }
    return version.ReadObjectElement(reinterpret_cast<const char*>(parsed.root()->name),
                                     parsed.root());
}

inline std::string write_object(CQB_VemoPlyxV5& version, CQB_VemoObject& object) {
    formats::ProjectTextWriter writer;
    version.WriteObject(object, writer);
    return writer.Text();
}

// A project test whose only line style set holds the built-in styles, with no pen sets.
class StyledProjectTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        ClearLineStyleSets();
        CQB_VemoLineStyleSet* set = AddLineStyleSet();
        ASSERT_NE(set, nullptr);
        LoadBuiltIns(*set);
        FreePenSetLists();
    }
    void TearDown() override {
        ClearLineStyleSets();
        FreePenSetLists();
        ProjectTest::TearDown();
    }
    // A pen set named "Set" holding one pen "Red" of colour 0x0000FF.
    static void add_pen_set() {
        CQB_VemoPenSetList* list = CreatePenSetList();
        ASSERT_NE(list, nullptr);
        auto set = std::make_unique<CQB_VemoPenSet>();
        set->name.Set(L"Set");
        auto pen = std::make_unique<CQB_VemoPen>();
        pen->color = CQB_Color::FromColorRef(0x0000FF);
        pen->name.Set(L"Red");
        set->AddPen(std::move(pen));
        list->sets.push_back(std::move(set));
    }
};

class FakePreset : public document::CutMaterialPreset {
public:
    bool IsSameAs(const CutMaterialPreset& other) const override {
        return other.GetKind() == kind && other.GetName().Equals(name.c_str(), true);
    }
    void CopyFrom(const CutMaterialPreset& other) override {
        kind = other.GetKind();
        name.Set(other.GetName().c_str());
        if (const auto* fake = dynamic_cast<const FakePreset*>(&other)) {
            standard = fake->standard;
        }
    }
    std::unique_ptr<CutMaterialPreset> NewDefault() const override {
        auto preset = std::make_unique<FakePreset>();
        preset->standard = false;
        return preset;
    }
    std::int32_t GetKind() const override { return kind; }
    const CQB_WString& GetName() const override { return name; }
    void ClearName() override { name.Set(L""); }

    std::int32_t kind = kKindCut;
    CQB_WString name;
    bool standard = true;
};

class FakePresetAccess : public CQB_VemoMaterialPresetAccess {
public:
    std::unique_ptr<document::CutMaterialPreset> NewPreset() const override {
        return std::make_unique<FakePreset>();
    }
    void SetKind(document::CutMaterialPreset& preset, std::int32_t kind) const override {
        static_cast<FakePreset&>(preset).kind = kind;
    }
    void SetName(document::CutMaterialPreset& preset, const CQB_WString& name) const override {
        static_cast<FakePreset&>(preset).name.Set(name.c_str());
    }
    bool IsStandard(const document::CutMaterialPreset& preset) const override {
        return static_cast<const FakePreset&>(preset).standard;
    }
    void SetStandard(document::CutMaterialPreset& preset, bool standard) const override {
        static_cast<FakePreset&>(preset).standard = standard;
    }
};

}  // namespace tarnix::test
