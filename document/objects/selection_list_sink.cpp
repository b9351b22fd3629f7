// The selection list behind the object searches.
#include "document/objects/selection_list_sink.h"

#include <algorithm>

#include "document/page/selection_list.h"

namespace tarnix::document {

void SelectionListSink::Add(CQB_VemoObject* object, bool toggle) {
    list_.Add(object, toggle, false);
}

void SelectionListSink::Append(CQB_VemoObject* object) {
    list_.objects.push_back(object);
}

bool SelectionListSink::Contains(const CQB_VemoObject* object) const {
    return std::find(list_.objects.begin(), list_.objects.end(), object) != list_.objects.end();
}

bool SelectionListSink::IsQuiet() const {
    return list_.quiet != 0;
}

void SelectionListSink::DropDescendants(const CQB_VemoObject* object) {
    list_.DropDescendants(const_cast<CQB_VemoObject*>(object));
}

std::size_t SelectionListSink::Count() const {
    return list_.objects.size();
}

void SelectionListSink::SetPivotMode(int mode) {
    list_.pivotMode = mode;
}

}  // namespace tarnix::document
