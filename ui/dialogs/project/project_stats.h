// The project information's statistics without a window: per-page results computed once and
// merged for all pages, and the rows the Colors, Fonts and Rhinestones tables show.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/text/font_usage_list.h"
#include "operations/design_counters.h"
#include "operations/rhinestone_counter.h"

class CQB_VemoPage;

namespace tarnix::ui {

// What a statistics table shows: its swatches (packed 0x00BBGGRR, image i of the list), its
// rows and the total above it.
struct StatsTable {
    struct Row {
        int image = -1;  // -1: no swatch
        std::vector<std::wstring> cells;
    };
    std::vector<std::uint32_t> swatches;
    std::vector<Row> rows;
    long long total = 0;
};

// "RR GG BB" in upper-case hexadecimal.
std::wstring color_hex(std::uint32_t packed);
// One row per colour, ascending by packed value; the total counts the colours.
StatsTable color_table(const CQB_VemoColorCountMap& counts);
// One row per face name (at most 127 characters shown); the total counts the names.
StatsTable font_table(const CQB_VemoFontUsageList& fonts);
// One swatch per colour and one row per size of it, sizes ascending; the total sums the stones.
StatsTable stone_table(const CQB_VemoStoneCount& stones);

// Each page's count of a page (hidden and locked objects count too).
void count_page_colors(CQB_VemoPage* page, CQB_VemoColorCountMap* out);
void count_page_fonts(CQB_VemoPage* page, CQB_VemoFontUsageList* out);
void count_page_stones(CQB_VemoPage* page, CQB_VemoStoneCount* out);

// Per-page results, each computed at most once while the cache lives, and the all-pages result
// merged from them on first use.
template <class Result>
class PageResultCache {
public:
    using Count = std::function<void(CQB_VemoPage*, Result*)>;
    using Merge = std::function<void(Result*, const Result&)>;

    PageResultCache(Count count, Merge merge) : count_(std::move(count)), merge_(std::move(merge)) {}

    // Enters every page with no result yet and forgets what was computed.
    void Reset(const std::vector<CQB_VemoPage*>& pages) {
        pages_ = pages;
        results_.clear();
        all_.reset();
    }
    // Null for no page.
    const Result* ForPage(CQB_VemoPage* page) {
        if (!page) {
            return nullptr;
        }
        std::unique_ptr<Result>& result = results_[page];
        if (!result) {
            result = std::make_unique<Result>();
            count_(page, result.get());
        }
        return result.get();
    }
    const Result& AllPages() {
        if (!all_) {
            auto all = std::make_unique<Result>();
            for (CQB_VemoPage* page : pages_) {
                merge_(all.get(), *ForPage(page));
            }
            all_ = std::move(all);
        }
        return *all_;
    }
    const std::vector<CQB_VemoPage*>& Pages() const { return pages_; }

private:
    Count count_;
    Merge merge_;
    std::vector<CQB_VemoPage*> pages_;
    std::map<CQB_VemoPage*, std::unique_ptr<Result>> results_;
    std::unique_ptr<Result> all_;
};

}  // namespace tarnix::ui
