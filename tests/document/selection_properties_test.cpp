// What the selection shares, values passed to all of it, select same and its text settings.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/text/color.h"
#include "document/fills/gradient.h"
#include "document/fills/line_style.h"
#include "document/fills/pen.h"
#include "document/objects/containers.h"
#include "document/objects/cut_records.h"
#include "document/objects/derived_settings.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/page/selection_properties.h"
#include "document/text/arched_text.h"
#include "document/text/font_cache.h"
#include "document/text/glyph.h"
#include "document/text/path_text.h"
#include "document/text/vertical_text.h"
#include "document/undo/text_undo_items.h"
#include "tests/document/document_helpers.h"
#include "tests/document/text_support.h"

namespace {

using document_test::rgb;

namespace doc = tarnix::document;
using Objects = std::vector<CQB_VemoObject*>;
using tarnix::document::UndoItemKind;

CQB_VemoObject* selection_properties_add_shape(CQB_VemoObject& holder, double x1 = 0, double y1 = 0,
                                               double x2 = 10, double y2 = 10) {
    auto s = std::make_unique<CQB_VemoObject>();
    s->kind = kKindShape;
    s->path_list.AddRectangle(x1, y1, x2, y2);
    s->SetBoundsFromPathList(s->path_list);
    CQB_VemoObject* raw = s.get();
    holder.AdoptChild(std::move(s));
    return raw;
}

CQB_VemoObject* add_group(CQB_VemoObject& holder) {
    auto g = std::make_unique<CQB_VemoObjectGroup>();
    CQB_VemoObject* raw = g.get();
    holder.AdoptChild(std::move(g));
    return raw;
}

void select(CQB_VemoSelectionList& list, const Objects& objects) {
    list.objects = objects;
}

class NamedPreset : public doc::CutMaterialPreset {
public:
    explicit NamedPreset(const wchar_t* name) : name_(name) {}
    bool IsSameAs(const CutMaterialPreset& other) const override {
        return other.GetKind() == kKindCut && other.GetName().Equals(name_.c_str(), true);
    }
    void CopyFrom(const CutMaterialPreset& other) override { name_.Assign(other.GetName()); }
    std::unique_ptr<CutMaterialPreset> NewDefault() const override {
        return std::make_unique<NamedPreset>(L"");
    }
    std::int32_t GetKind() const override { return kKindCut; }
    const CQB_WString& GetName() const override { return name_; }
    void ClearName() override { name_.Set(L""); }
    CQB_WString name_;
};

TEST(SelectionQueries, FillTypeColourAndEmpty) {
    CQB_VemoPage page(nullptr);
    CQB_VemoObject* a = selection_properties_add_shape(*page.GetRoot());
    CQB_VemoObject* b = selection_properties_add_shape(*page.GetRoot());
    a->fill_type = kFillColor;
    b->fill_type = kFillPattern;
    auto& list = page.selection;
    select(list, {a, b});
    list.mixedFlag = 1;
    std::uint32_t type = 0;
    EXPECT_EQ(doc::GetCommonFillType(list, &type), 2);
    EXPECT_EQ(type, 4u);
    EXPECT_EQ(list.mixedFlag, 0);
    // Style, cut type and shadow queries leave the flag alone.
    list.mixedFlag = 1;
    std::uint32_t style = 0;
    EXPECT_EQ(doc::GetCommonStyle(list, &style), 0);
    std::uint32_t cut = 0;
    EXPECT_EQ(doc::GetCommonCutDrawType(list, &cut), 0);
    EXPECT_EQ(list.mixedFlag, 1);

    // A group whose children differ answers mixed at the group.
    CQB_VemoObject* group = add_group(*page.GetRoot());
    selection_properties_add_shape(*group)->fill_color = rgb(1, 0, 0);
    selection_properties_add_shape(*group)->fill_color = rgb(0, 0, 1);
    select(list, {group, a});
    CQB_Color colour;
    EXPECT_EQ(doc::GetCommonFillColor(list, &colour), 2);

    select(list, {});
    colour = rgb(0, 1, 0);
    EXPECT_EQ(doc::GetCommonFillColor(list, &colour), 1);
    EXPECT_TRUE(colour.IsEqual(rgb(0, 1, 0))) << "the caller's value stays";
    EXPECT_EQ(doc::GetCommonLineStyle(list), nullptr);
    EXPECT_EQ(doc::GetTextPathStartLength(list), 0.0);
    type = 7;
    EXPECT_EQ(doc::GetCommonStrokeType(list, &type), 1);
    EXPECT_EQ(type, 7u);

    select(list, {a, b});
    a->fill_color = rgb(0.5, 0.5, 0.5);
    b->fill_color = rgb(0.5, 0.5, 0.5);
    EXPECT_EQ(doc::GetCommonFillColor(list, &colour), 0);
    EXPECT_TRUE(colour.IsEqual(rgb(0.5, 0.5, 0.5)));
    a->stroke_width = 2;
    double width = 0;
    EXPECT_EQ(doc::GetCommonStrokeWidth(list, &width), 2);
    EXPECT_EQ(width, 2.0) << "the first value stays";
}

TEST(SelectionQueries, GradientPenClipModeAndPreset) {
    CQB_VemoPage page(nullptr);
    CQB_VemoObject* a = selection_properties_add_shape(*page.GetRoot());
    CQB_VemoObject* b = selection_properties_add_shape(*page.GetRoot());
    auto& list = page.selection;
    select(list, {a, b});

    b->gradient = std::make_unique<CQB_VemoGradient>(false);
    CQB_VemoGradient* gradient = nullptr;
    EXPECT_EQ(doc::GetCommonGradient(list, &gradient), 2);
    EXPECT_EQ(gradient, b->gradient.get()) << "the later one's gradient";

    CQB_VemoPen pen;
    pen.name.Set(L"P");
    a->pen = std::make_unique<CQB_VemoPen>(pen);
    b->pen = std::make_unique<CQB_VemoPen>(pen);
    CQB_VemoPen* common = nullptr;
    EXPECT_EQ(doc::GetCommonPen(list, &common), 0);
    EXPECT_EQ(common, a->pen.get());
    b->pen->set_name.Set(L"other set");
    EXPECT_EQ(doc::GetCommonPen(list, &common), 2);

    CQB_VemoObject* group = add_group(*page.GetRoot());
    selection_properties_add_shape(*group);
    select(list, {group, a});
    std::uint32_t mode = 9;
    EXPECT_EQ(doc::GetCommonClipMode(list, &mode), 1);

    select(list, {a, b});
    a->material_preset = std::make_unique<NamedPreset>(L"Vinyl");
    NamedPreset out(L"start");
    EXPECT_EQ(doc::GetCommonMaterialPreset(list, out), 2);
    a->material_preset.reset();
    EXPECT_EQ(doc::GetCommonMaterialPreset(list, out), 0);
    EXPECT_TRUE(out.GetName().Equals(L"", true));
}

TEST(SelectionQueries, LineStyleIsSharedByRecordOnly) {
    CQB_VemoPage page(nullptr);
    CQB_VemoObject* a = selection_properties_add_shape(*page.GetRoot());
    CQB_VemoObject* b = selection_properties_add_shape(*page.GetRoot());
    select(page.selection, {a, b});
    CQB_VemoLineStyle one{};
    CQB_VemoLineStyle copy{};
    a->dash_style = &one;
    b->dash_style = &one;
    EXPECT_EQ(doc::GetCommonLineStyle(page.selection), &one);
    b->dash_style = &copy;
    EXPECT_EQ(doc::GetCommonLineStyle(page.selection), nullptr);
}

TEST(SelectionQueries, SettingsReaders) {
    CQB_VemoPage page(nullptr);
    CQB_VemoObject* group = add_group(*page.GetRoot());
    selection_properties_add_shape(*group);
    CQB_VemoObject* with = selection_properties_add_shape(*group);
    CQB_VemoObject* later = selection_properties_add_shape(*page.GetRoot());
    with->rhinestone_settings = std::make_unique<CQB_VemoRhinestoneSettings>();
    with->rhinestone_settings->sizemm = 2.5;
    later->rhinestone_settings = std::make_unique<CQB_VemoRhinestoneSettings>();
    later->rhinestone_settings->sizemm = 4.0;
    select(page.selection, {group, later});
    CQB_VemoRhinestoneSettings settings;
    doc::GetRhinestoneSettings(page.selection, settings);
    EXPECT_EQ(settings.sizemm, 2.5);

    // Only the first leaf counts for the line fill.
    later->line_fill_settings = std::make_unique<CQB_VemoLineFillSettings>();
    later->line_fill_settings->kind = CQB_VemoLineFillSettings::kRays;
    CQB_VemoLineFillSettings line_fill;
    line_fill.kind = CQB_VemoLineFillSettings::kContour;
    doc::GetLineFillSettings(page.selection, line_fill);
    EXPECT_EQ(line_fill.kind, CQB_VemoLineFillSettings::kContour);
}

TEST(SelectionFanOut, GradientSpansTheSelection) {
    CQB_VemoPage page(nullptr);
    Objects shapes;
    for (int i = 0; i < 3; ++i) {
        shapes.push_back(
            selection_properties_add_shape(*page.GetRoot(), 100.0 * i, 0, 100.0 * i + 50, 50));
    }
    select(page.selection, shapes);
    CQB_VemoGradient gradient(false);
    doc::ApplyGradient(page.selection, &gradient);
    for (CQB_VemoObject* shape : shapes) {
        ASSERT_NE(shape->gradient, nullptr);
        EXPECT_TRUE(shape->gradient->Equals(*shapes[0]->gradient));
        EXPECT_NEAR(shape->gradient->base_start.x, 0, 1e-9);
        EXPECT_NEAR(shape->gradient->base_end.x, 250, 1e-9);
    }
}

TEST(SelectionFanOut, RhinestoneSettingsNamingNoStoneRemoveLayouts) {
    CQB_VemoPage page(nullptr);
    CQB_VemoObject* a = selection_properties_add_shape(*page.GetRoot());
    a->rhinestone_settings = std::make_unique<CQB_VemoRhinestoneSettings>();
    select(page.selection, {a});
    CQB_VemoRhinestoneSettings none;
    int count = -1;
    EXPECT_TRUE(doc::ApplyRhinestoneSettings(page.selection, none, &count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(a->rhinestone_settings, nullptr);
}

TEST(SelectSame, FillColourTakesWholeGroupsOrTheirMatchingChildren) {
    const CQB_Color red = rgb(1, 0, 0);
    struct Case {
        bool one_differs;
        int expected_count;  // members chosen
        bool group_chosen;
    };
    for (const Case c : {Case{false, 2, true}, Case{true, 2, false}}) {
        CQB_VemoPage page(nullptr);
        CQB_VemoObject* group = add_group(*page.GetRoot());
        CQB_VemoObject* g1 = selection_properties_add_shape(*group);
        CQB_VemoObject* g2 = selection_properties_add_shape(*group);
        CQB_VemoObject* g3 = selection_properties_add_shape(*group);
        CQB_VemoObject* alone = selection_properties_add_shape(*page.GetRoot());
        CQB_VemoObject* hidden = selection_properties_add_shape(*page.GetRoot());
        CQB_VemoObject* other = selection_properties_add_shape(*page.GetRoot());
        for (CQB_VemoObject* o : {g1, g2, g3, alone, hidden}) {
            o->fill_color = red;
        }
        hidden->visible = 0;
        other->fill_color = rgb(0, 0, 1);
        if (c.one_differs) {
            g3->fill_color = rgb(0, 1, 0);
        }
        doc::SelectSameFillColor(page.selection, red, &page);
        if (c.group_chosen) {
            EXPECT_EQ(page.selection.objects, (Objects{group, alone}));
        } else {
            EXPECT_EQ(page.selection.objects, (Objects{g1, g2, alone}));
        }
    }
}

TEST(SelectSame, GradientPenAndStrokes) {
    CQB_VemoPage page(nullptr);
    CQB_VemoObject* group = add_group(*page.GetRoot());
    CQB_VemoGradient gradient(false);
    Objects in_group;
    for (int i = 0; i < 2; ++i) {
        CQB_VemoObject* s = selection_properties_add_shape(*group);
        s->fill_type = kFillGradient;
        s->SetGradient(&gradient, nullptr);
        in_group.push_back(s);
    }
    doc::SelectSameGradient(page.selection, gradient, &page);
    EXPECT_EQ(page.selection.objects, in_group) << "never the group";

    CQB_VemoPen pen;
    CQB_VemoObject* no_stroke = selection_properties_add_shape(*page.GetRoot());
    no_stroke->stroke_type = kStrokeNone;
    CQB_VemoObject* locked = selection_properties_add_shape(*page.GetRoot());
    locked->stroke_type = kStrokeNone;
    locked->locked = 1;
    CQB_VemoObject* pen_shape = selection_properties_add_shape(*page.GetRoot());
    pen_shape->stroke_type = kStrokePen;
    pen_shape->pen = std::make_unique<CQB_VemoPen>(pen);
    CQB_VemoObject* pen_type_without = selection_properties_add_shape(*page.GetRoot());
    pen_type_without->stroke_type = kStrokePen;
    CQB_VemoObject* blue = selection_properties_add_shape(*page.GetRoot());
    blue->stroke_color = rgb(0, 0, 1);

    CQB_VemoObject* no_fill = selection_properties_add_shape(*page.GetRoot());
    no_fill->fill_type = kFillNone;
    doc::SelectSameNoFill(page.selection, &page);
    EXPECT_EQ(page.selection.objects, Objects{no_fill});

    doc::SelectSameNoStroke(page.selection, &page);
    EXPECT_EQ(page.selection.objects, Objects{no_stroke});
    doc::SelectSamePen(page.selection, pen, &page);
    EXPECT_EQ(page.selection.objects, Objects{pen_shape});
    doc::SelectSameStrokeColor(page.selection, rgb(0, 0, 1), &page);
    EXPECT_EQ(page.selection.objects, Objects{blue});
}

class SelectionTextTest : public text_test::FontFixture {};

TEST_F(SelectionTextTest, CollectTextsAndClearFlags) {
    CQB_VemoPage page(nullptr);
    auto add_text = [&](CQB_VemoObject& holder, std::unique_ptr<CQB_VemoObjectGroupText> t) {
        text_test::type(*t, font_, U"AB");
        t->selectionActive = 1;
        CQB_VemoObjectGroupText* raw = t.get();
        holder.AdoptChild(std::move(t));
        return raw;
    };
    for (bool grouped : {false, true}) {
        CQB_VemoObject* holder = page.GetRoot();
        if (grouped) {
            holder = add_group(*page.GetRoot());
        }
        auto* straight = add_text(*holder, std::make_unique<CQB_VemoObjectGroupText>());
        auto* vertical = add_text(*holder, std::make_unique<CQB_VemoObjectGroupTextVertical>());
        auto* arched = add_text(*holder, std::make_unique<CQB_VemoObjectGroupTextArch>(2.0, 0));
        auto pair = std::make_unique<CQB_VemoObjectGroupPath>();
        auto path_text = std::make_unique<CQB_VemoObjectGroupTextPath>();
        path_text->selectionActive = 1;
        CQB_VemoObjectGroupText* on_path = path_text.get();
        pair->AdoptChild(std::move(path_text));
        selection_properties_add_shape(*pair);
        CQB_VemoObject* pair_raw = pair.get();
        holder->AdoptChild(std::move(pair));

        std::vector<CQB_VemoObjectGroupText*> texts;
        if (!grouped) {
            select(page.selection, {straight, vertical, arched, pair_raw});
            EXPECT_EQ(doc::CollectTexts(page.selection, texts, 1), 1);
            EXPECT_EQ(doc::CollectTexts(page.selection, texts, 15), 4);
            EXPECT_EQ(texts,
                      (std::vector<CQB_VemoObjectGroupText*>{straight, vertical, arched, on_path}));
            doc::ClearTextSelectionFlags(page.selection);
            for (auto* t : texts) {
                EXPECT_EQ(t->selectionActive, 0);
            }
        } else {
            select(page.selection, {holder});
            EXPECT_EQ(doc::CollectTexts(page.selection, texts, 5), 2);
        }
    }
}

TEST_F(SelectionTextTest, TextSettingsAndTheirUndoItems) {
    CQB_VemoPage page(nullptr);
    auto text = std::make_unique<CQB_VemoObjectGroupText>();
    text_test::type(*text, font_, U"AB");
    CQB_VemoObjectGroupText* plain = text.get();
    page.GetRoot()->AdoptChild(std::move(text));
    auto arch1 = std::make_unique<CQB_VemoObjectGroupTextArch>(2.0, 0);
    auto arch2 = std::make_unique<CQB_VemoObjectGroupTextArch>(3.0, 0);
    text_test::type(*arch1, font_, U"AB");
    text_test::type(*arch2, font_, U"CD");
    auto* a1 = arch1.get();
    auto* a2 = arch2.get();
    page.GetRoot()->AdoptChild(std::move(arch1));
    page.GetRoot()->AdoptChild(std::move(arch2));

    text_test::RecordingAction undo;
    select(page.selection, {a1, a2});
    EXPECT_FALSE(doc::SetArchRadius(page.selection, 0, &undo));
    ASSERT_EQ(undo.items.size(), 1u);
    EXPECT_EQ(undo.items[0]->Kind(), UndoItemKind::kEditTextArchProperties);
    EXPECT_EQ(a1->archRadius, 2.0);
    EXPECT_EQ(a2->archRadius, 3.0);

    // The first refused angle ends the call after that text's item; earlier texts keep theirs.
    undo.items.clear();
    EXPECT_TRUE(doc::SetArchAngle(page.selection, 30, &undo));
    EXPECT_EQ(a1->archAngle, 30);
    EXPECT_EQ(a2->archAngle, 30);
    EXPECT_EQ(undo.items.size(), 2u);
    undo.items.clear();
    EXPECT_FALSE(doc::SetArchAngle(page.selection, std::nan(""), &undo));
    EXPECT_EQ(undo.items.size(), 1u);

    undo.items.clear();
    select(page.selection, {a1});
    EXPECT_TRUE(doc::SetArchKind(page.selection, 1, &undo));
    ASSERT_EQ(undo.items.size(), 1u);
    auto* item = static_cast<CQB_UndoActionItem_Vemo_EditTextArchProperties*>(undo.items[0].get());
    EXPECT_EQ(item->states[0].arch_kind, 0);
    EXPECT_EQ(item->states[0].radius, 2.0);
    EXPECT_EQ(a1->archKind, 1);

    undo.items.clear();
    select(page.selection, {plain, a1, a2});
    doc::SetTextJustification(page.selection, CQB_VemoObjectGroupText::kCentre);
    EXPECT_EQ(plain->justification, CQB_VemoObjectGroupText::kCentre);
    EXPECT_EQ(a1->justification, CQB_VemoObjectGroupText::kCentre);
    EXPECT_TRUE(undo.items.empty());

    select(page.selection, {plain});
    doc::SetTextLineSpacing(page.selection, 1.5, &undo);
    ASSERT_EQ(undo.items.size(), 1u);
    EXPECT_EQ(undo.items[0]->Kind(), UndoItemKind::kEditText);
    EXPECT_EQ(plain->lineSpacing, 1.5);
    auto* edit = static_cast<CQB_UndoActionItem_Vemo_EditText*>(undo.items[0].get());
    EXPECT_EQ(edit->text_id, plain->GetId());
    ASSERT_NE(edit->before, nullptr);
    EXPECT_EQ(edit->before->children.size(), 2u);

    EXPECT_FALSE(doc::SetTextPathStartLength(page.selection, 10, &undo));

    CQB_VemoTextJustifyOptions options;
    EXPECT_EQ(doc::GetCommonJustifyOptions(page.selection, options), 0);
    select(page.selection, {a1});
    EXPECT_EQ(doc::GetCommonJustifyOptions(page.selection, options), 1);
}

TEST_F(SelectionTextTest, FontSizeModeSpacingAndPathSettings) {
    CQB_VemoPage page(nullptr);
    auto make = [&](std::unique_ptr<CQB_VemoObjectGroupText> t, const std::u32string& chars) {
        text_test::type(*t, font_, chars);
        CQB_VemoObjectGroupText* raw = t.get();
        page.GetRoot()->AdoptChild(std::move(t));
        return raw;
    };
    CQB_VemoObjectGroupText* first = make(std::make_unique<CQB_VemoObjectGroupText>(), U"AB");
    CQB_VemoObjectGroupText* second = make(std::make_unique<CQB_VemoObjectGroupText>(), U"CD");

    // The font list counts the new font's uses afterwards, the old one's none.
    CQB_VemoFontCache list;
    list.AddObjectFont(first);
    list.AddObjectFont(second);
    const std::wstring old_face = font_.faceName.c_str();
    const int uses = list.fontUsage.CountOf(old_face);
    ASSERT_GT(uses, 0);
    CQB_VemoFont other;
    ASSERT_TRUE(other.CreateFromFile(CQB_FilePath(text_test::kLiberationSans)));
    select(page.selection, {first, second});
    EXPECT_EQ(doc::ApplyFont(page.selection, other, nullptr, &list, true, nullptr), 2);
    EXPECT_EQ(list.fontUsage.CountOf(other.faceName.c_str()), uses);
    EXPECT_EQ(list.fontUsage.CountOf(old_face), 0);

    // A plain text goes to size mode 0 before its item keeps it.
    for (int i = 0; i < first->GetGlyphCount(); ++i) {
        first->GlyphAt(i)->fixsm = 2;
    }
    text_test::RecordingAction undo;
    select(page.selection, {first});
    doc::SetTextSizeMode(page.selection, 1, true, &undo);
    ASSERT_EQ(undo.items.size(), 1u);
    EXPECT_EQ(undo.items[0]->Kind(), UndoItemKind::kEditText);
    auto* item = static_cast<CQB_UndoActionItem_Vemo_EditText*>(undo.items[0].get());
    ASSERT_EQ(item->before->children.size(), 2u);
    EXPECT_EQ(static_cast<CQB_VemoObjectGlyph*>(item->before->children[0].get())->fixsm, 0);
    EXPECT_EQ(first->GlyphAt(0)->fixsm, 1);

    // Line spacing reaches texts only, never the text of a text-on-path group.
    auto pair = std::make_unique<CQB_VemoObjectGroupPath>();
    auto path_text = std::make_unique<CQB_VemoObjectGroupTextPath>();
    CQB_VemoObjectGroupText* on_path = path_text.get();
    pair->AdoptChild(std::move(path_text));
    auto guide = std::make_unique<CQB_VemoObject>();
    guide->kind = kKindShape;
    guide->path_list.AddRectangle(0, 0, 10, 10);
    pair->AdoptChild(std::move(guide));
    CQB_VemoObject* pair_raw = pair.get();
    page.GetRoot()->AdoptChild(std::move(pair));
    undo.items.clear();
    select(page.selection, {second, pair_raw});
    doc::SetTextLineSpacing(page.selection, 2.0, &undo);
    EXPECT_EQ(second->lineSpacing, 2.0);
    EXPECT_EQ(on_path->lineSpacing, 0.0);
    EXPECT_EQ(undo.items.size(), 1u);

    // The path group's text takes the start length, with an item.
    undo.items.clear();
    EXPECT_EQ(doc::GetTextPathStartLength(page.selection), on_path->GetStartLength());
    doc::SetTextPathStartLength(page.selection, 5.0, &undo);
    EXPECT_EQ(undo.items.size(), 1u);
}

TEST_F(SelectionTextTest, JustificationReachesStraightAndArchedTexts) {
    CQB_VemoPage page(nullptr);
    auto straight = std::make_unique<CQB_VemoObjectGroupText>();
    auto arched = std::make_unique<CQB_VemoObjectGroupTextArch>(2.0, 0);
    auto vertical = std::make_unique<CQB_VemoObjectGroupTextVertical>();
    auto other = std::make_unique<CQB_VemoObjectGroupText>();
    for (CQB_VemoObjectGroupText* t :
         {straight.get(), static_cast<CQB_VemoObjectGroupText*>(arched.get()),
          static_cast<CQB_VemoObjectGroupText*>(vertical.get()), other.get()}) {
        text_test::type(*t, font_, U"AB");
    }
    Objects members = {straight.get(), arched.get(), vertical.get()};
    CQB_VemoObjectGroupText* s = straight.get();
    CQB_VemoObjectGroupText* a = arched.get();
    CQB_VemoObjectGroupText* v = vertical.get();
    CQB_VemoObjectGroupText* o = other.get();
    page.GetRoot()->AdoptChild(std::move(straight));
    page.GetRoot()->AdoptChild(std::move(arched));
    page.GetRoot()->AdoptChild(std::move(vertical));
    page.GetRoot()->AdoptChild(std::move(other));
    select(page.selection, members);
    const int before_vertical = v->justification;
    doc::SetTextJustification(page.selection, CQB_VemoObjectGroupText::kRight);
    EXPECT_EQ(s->justification, CQB_VemoObjectGroupText::kRight);
    EXPECT_EQ(a->justification, CQB_VemoObjectGroupText::kRight);
    EXPECT_EQ(v->justification, before_vertical);

    // Only vertical texts: nothing to compare. Custom widths differ: mixed, the first's record.
    select(page.selection, {v});
    CQB_VemoTextJustifyOptions options;
    EXPECT_EQ(doc::GetCommonJustifyOptions(page.selection, options), 1);
    s->justifyOptions.customWidth = 2.5;
    o->justifyOptions.customWidth = 4.0;
    select(page.selection, {s, o});
    EXPECT_EQ(doc::GetCommonJustifyOptions(page.selection, options), 2);
    EXPECT_EQ(options.customWidth, 2.5);
}

TEST_F(SelectionTextTest, ArchKindLaysTheTextOutAlongTheBottom) {
    CQB_VemoPage page(nullptr);
    auto top = std::make_unique<CQB_VemoObjectGroupTextArch>(2.0, 1);
    auto arch = std::make_unique<CQB_VemoObjectGroupTextArch>(2.0, 0);
    text_test::type(*top, font_, U"ABC");
    text_test::type(*arch, font_, U"ABC");
    CQB_VemoObjectGroupTextArch* reference = top.get();
    CQB_VemoObjectGroupTextArch* changed = arch.get();
    page.GetRoot()->AdoptChild(std::move(top));
    page.GetRoot()->AdoptChild(std::move(arch));
    text_test::RecordingAction undo;
    select(page.selection, {changed});
    EXPECT_TRUE(doc::SetArchKind(page.selection, 1, &undo));
    ASSERT_EQ(undo.items.size(), 1u);
    EXPECT_EQ(undo.items[0]->Kind(), UndoItemKind::kEditTextArchProperties);
    // Laid out as a text made with the bottom arc from the start.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(changed->GlyphAt(i)->bounds.x1, reference->GlyphAt(i)->bounds.x1, 1e-6);
        EXPECT_NEAR(changed->GlyphAt(i)->bounds.y1, reference->GlyphAt(i)->bounds.y1, 1e-6);
    }
}

TEST_F(SelectionTextTest, GlyphAttributesGatherEveryMembersGlyphs) {
    CQB_VemoPage page(nullptr);
    Objects members;
    for (const std::u32string chars : {U"AB", U"CDE"}) {
        auto text = std::make_unique<CQB_VemoObjectGroupText>();
        text_test::type(*text, font_, chars);
        members.push_back(text.get());
        page.GetRoot()->AdoptChild(std::move(text));
    }
    selection_properties_add_shape(*page.GetRoot());
    members.push_back(page.GetRoot()->children.back().get());
    select(page.selection, members);
    CQB_VemoGlyphAttributes attributes;
    attributes.glyphs.push_back(nullptr);  // emptied first
    doc::CollectGlyphAttributes(page.selection, attributes);
    EXPECT_EQ(attributes.glyphs.size(), 5u);
    EXPECT_EQ(attributes.mixed[CQB_VemoGlyphAttributes::kMixedSize], 0);
}

}  // namespace
