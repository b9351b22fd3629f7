// Hands the finds of the object searches to a page's selection list.
#pragma once

#include "document/objects/selection_sink.h"

class CQB_VemoSelectionList;

namespace tarnix::document {

class SelectionListSink final : public SelectionSink {
public:
    explicit SelectionListSink(CQB_VemoSelectionList& list) : list_(list) {}

    void Add(CQB_VemoObject* object, bool toggle) override;
    void Append(CQB_VemoObject* object) override;
    bool Contains(const CQB_VemoObject* object) const override;
    bool IsQuiet() const override;
    void DropDescendants(const CQB_VemoObject* object) override;
    std::size_t Count() const override;
    void SetPivotMode(int mode) override;

private:
    CQB_VemoSelectionList& list_;
};

}  // namespace tarnix::document
