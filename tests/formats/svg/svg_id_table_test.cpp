// The SVG reader's id table: the first element keeps an id, lookups survive the table growing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formats/svg/svg_document.h"

namespace {

using qbsvgparser::SvgElement;
using qbsvgparser::SvgIdTable;

TEST(SvgIdTable, FirstElementKeepsItsIdAcrossGrowth) {
    SvgIdTable table;
    std::vector<std::unique_ptr<SvgElement>> elements;
    for (int i = 0; i < 5000; ++i) {
        elements.push_back(std::make_unique<SvgElement>());
        ASSERT_TRUE(table.add("id" + std::to_string(i), elements.back().get()));
    }
    SvgElement later;
    EXPECT_FALSE(table.add("id42", &later));
    EXPECT_EQ(table.size(), 5000u);
    for (int i = 0; i < 5000; i += 7) {
        EXPECT_EQ(table.find("id" + std::to_string(i)), elements[i].get()) << i;
    }
    EXPECT_EQ(table.find("ID42"), nullptr);  // ids are case-sensitive
    EXPECT_EQ(table.find("id4"), elements[4].get());
    EXPECT_EQ(table.find(""), nullptr);
    EXPECT_TRUE(table.add("\xc3\xa9t\xc3\xa9", &later));  // bytes above 127 hash as signed
    EXPECT_EQ(table.find("\xc3\xa9t\xc3\xa9"), &later);
}

}  // namespace
