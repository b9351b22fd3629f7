// The program's list of designs a project uses without owning them.
#include "formats/project/designs_not_purchased.h"

#include <mutex>
#include <utility>

namespace tarnix::formats {
namespace {

// A project names each design once or a few times; a damaged one may name far more.
constexpr std::size_t kMaxDesignsNotPurchased = 10000;

struct NotPurchasedList {
    std::mutex lock;
    std::vector<std::wstring> titles;
};

NotPurchasedList& not_purchased_list() {
    static NotPurchasedList list;
    return list;
}

}  // namespace

void AddDesignNotPurchased(std::wstring title) {
    NotPurchasedList& list = not_purchased_list();
    std::lock_guard<std::mutex> hold(list.lock);
    if (list.titles.size() < kMaxDesignsNotPurchased) {
        list.titles.push_back(std::move(title));
    }
}

bool HasDesignsNotPurchased() {
    NotPurchasedList& list = not_purchased_list();
    std::lock_guard<std::mutex> hold(list.lock);
    return !list.titles.empty();
}

std::vector<std::wstring> TakeDesignsNotPurchased() {
    NotPurchasedList& list = not_purchased_list();
    std::lock_guard<std::mutex> hold(list.lock);
    return std::exchange(list.titles, {});
}

void ClearDesignsNotPurchased() {
    NotPurchasedList& list = not_purchased_list();
    std::lock_guard<std::mutex> hold(list.lock);
    list.titles.clear();
}

}  // namespace tarnix::formats
