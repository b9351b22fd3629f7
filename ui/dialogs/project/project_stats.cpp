// The project information's statistics: counting, merging and the tables' rows.
#include "ui/dialogs/project/project_stats.h"

#include "core/text/wstring.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"

namespace tarnix::ui {

namespace {

constexpr std::size_t kMaxFontNameShown = 127;

std::wstring number(long long value) {
    return std::to_wstring(value);
}

template <class Visit>
void for_each_layer(CQB_VemoPage* page, Visit visit) {
    if (page && page->GetRoot()) {
        for (const auto& layer : page->GetRoot()->children) {
            visit(layer.get());
        }
    }
}

}  // namespace

std::wstring color_hex(std::uint32_t packed) {
    CQB_WString text;
    text.Format(L"%02X %02X %02X", packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF);
    return text.c_str();
}

StatsTable color_table(const CQB_VemoColorCountMap& counts) {
    StatsTable table;
    for (const auto& [packed, count] : counts.GetCounts()) {
        const int image = static_cast<int>(table.swatches.size());
        table.swatches.push_back(packed);
        table.rows.push_back({image, {color_hex(packed), number(count)}});
    }
    table.total = static_cast<long long>(counts.GetCounts().size());
    return table;
}

StatsTable font_table(const CQB_VemoFontUsageList& fonts) {
    StatsTable table;
    for (const auto& [name, count] : fonts.GetCounts()) {
        table.rows.push_back({-1, {name.substr(0, kMaxFontNameShown), number(count)}});
    }
    table.total = static_cast<long long>(fonts.GetCounts().size());
    return table;
}

StatsTable stone_table(const CQB_VemoStoneCount& stones) {
    StatsTable table;
    for (const auto& [packed, sizes] : stones.colors) {
        const int image = static_cast<int>(table.swatches.size());
        table.swatches.push_back(packed);
        for (const auto& [size, count] : sizes) {
            CQB_WString millimetres;
            millimetres.Format(L"%.2f mm", size);
            table.rows.push_back({image, {color_hex(packed), millimetres.c_str(), number(count)}});
            table.total += count;
        }
    }
    return table;
}

void count_page_colors(CQB_VemoPage* page, CQB_VemoColorCountMap* out) {
    CQB_VemoObjectUtilsColorCounter().CountPageColors(page, out);
}

void count_page_fonts(CQB_VemoPage* page, CQB_VemoFontUsageList* out) {
    CQB_VemoObjectUtilsFontCounter counter;
    for_each_layer(page, [&](CQB_VemoObject* layer) { counter.CountObjectFonts(layer, out); });
}

void count_page_stones(CQB_VemoPage* page, CQB_VemoStoneCount* out) {
    for_each_layer(page, [&](CQB_VemoObject* layer) { CountRhinestones(layer, *out); });
}

}  // namespace tarnix::ui
