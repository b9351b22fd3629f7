// The record of the pages that exist, which page links are tested against.
#include "document/page/page_link.h"

#include <mutex>
#include <unordered_map>

namespace tarnix::document {
namespace {

// Pages are also made off the UI thread (recoveries, imports), so the record has a lock.
struct LivePages {
    std::mutex mutex;
    std::unordered_map<const CQB_VemoPage*, std::uint64_t> serials;
    std::uint64_t next_serial = 1;
};

LivePages& live_pages() {
    static LivePages pages;
    return pages;
}

// 0 for a page that does not exist.
std::uint64_t serial_of(const CQB_VemoPage* page) {
    LivePages& pages = live_pages();
    const std::lock_guard<std::mutex> lock(pages.mutex);
    const auto found = pages.serials.find(page);
    return found != pages.serials.end() ? found->second : 0;
}

}  // namespace

PageLink::PageLink(const CQB_VemoPage* page) : page_(page), serial_(serial_of(page)) {}

bool PageLink::Gone() const {
    return serial_ == 0 || serial_of(page_) != serial_;
}

void NotePageMade(const CQB_VemoPage* page) {
    LivePages& pages = live_pages();
    const std::lock_guard<std::mutex> lock(pages.mutex);
    pages.serials[page] = pages.next_serial++;
}

void NotePageGone(const CQB_VemoPage* page) {
    LivePages& pages = live_pages();
    const std::lock_guard<std::mutex> lock(pages.mutex);
    pages.serials.erase(page);
}

}  // namespace tarnix::document
