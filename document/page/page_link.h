// A link to a page from something that may outlive it, such as a dialog whose preview objects
// stand on the page's lists: it tells whether the page is still there before it is touched.
#pragma once

#include <cstdint>

class CQB_VemoPage;

namespace tarnix::document {

class PageLink {
public:
    PageLink() = default;
    explicit PageLink(const CQB_VemoPage* page);

    // True once the page is deleted, and for a link to no page.
    bool Gone() const;

private:
    const CQB_VemoPage* page_ = nullptr;
    // Which page of that address: a later page made where a deleted one stood is another page.
    std::uint64_t serial_ = 0;
};

// The page's constructor and destructor keep the record of the pages that exist.
void NotePageMade(const CQB_VemoPage* page);
void NotePageGone(const CQB_VemoPage* page);

}  // namespace tarnix::document
