// The SVG reader's id table and document record.
#include "formats/svg/svg_document.h"

#include <expat.h>

namespace qbsvgparser {

namespace {

constexpr std::size_t kPrimes[] = {53,     97,      193,     389,     769,      1543,    3079,
                                   6151,   12289,   24593,   49157,   98317,    196613,  393241,
                                   786433, 1572869, 3145739, 6291469, 12582917, 25165843};
constexpr std::size_t kFirstBuckets = 193;

}  // namespace

SvgIdTable::SvgIdTable() : buckets_(kFirstBuckets) {}

std::uint64_t SvgIdTable::hash(std::string_view id) {
    std::uint64_t h = 0;
    for (const char c : id) {
        h = h * 31 +
            static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<signed char>(c)));
    }
    return h;
}

void SvgIdTable::rebuild(std::size_t wanted) {
    std::size_t count = kPrimes[sizeof kPrimes / sizeof kPrimes[0] - 1];
    for (const std::size_t prime : kPrimes) {
        if (prime >= wanted) {
            count = prime;
            break;
        }
    }
    if (count <= buckets_.size()) {
        return;
    }
    std::vector<std::vector<Entry>> fresh(count);
    for (auto& bucket : buckets_) {
        for (auto& entry : bucket) {
            fresh[hash(entry.id) % count].push_back(std::move(entry));
        }
    }
    buckets_ = std::move(fresh);
}

bool SvgIdTable::add(const std::string& id, SvgElement* element) {
    if (find(id) != nullptr) {
        return false;
    }
    buckets_[hash(id) % buckets_.size()].push_back({id, element});
    ++count_;
    if (count_ > buckets_.size()) {
        rebuild(count_);
    }
    return true;
}

SvgElement* SvgIdTable::find(std::string_view id) const {
    for (const Entry& entry : buckets_[hash(id) % buckets_.size()]) {
        if (entry.id == id) {
            return entry.element;
        }
    }
    return nullptr;
}

void SvgDocument::report(const std::string& message) {
    for (const std::string& m : cuts) {
        if (m == message) {
            return;
        }
    }
    cuts.push_back(message);
}

SvgDocument::SvgDocument() {
    state.document = this;
}

SvgDocument::~SvgDocument() {
    if (state.xmlParser != nullptr) {
        XML_ParserFree(state.xmlParser);
    }
    // Deep trees are freed child by child from the bottom, so freeing never recurses deeply.
    if (root) {
        std::vector<std::unique_ptr<SvgElement>> pending;
        pending.push_back(std::move(root));
        while (!pending.empty()) {
            std::unique_ptr<SvgElement> e = std::move(pending.back());
            pending.pop_back();
            for (auto& child : e->children) {
                pending.push_back(std::move(child));
            }
        }
    }
}

}  // namespace qbsvgparser
