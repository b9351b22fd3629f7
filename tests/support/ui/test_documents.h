// The test program's one document list, and a document of a test made current in it.
#pragma once

#include <memory>

class CQB_VemoDataList;
class CQB_VemoDocument;

namespace tarnix::test {

// The test program's one document list (GetDocumentList answers only once a run).
CQB_VemoDataList* test_document_list();
// Removes every document from it, so a test starts with an empty list.
void empty_test_document_list();
// Adds `document` (a new empty one when null) to that list and makes it current; null when the
// list refuses it.
CQB_VemoDocument* add_current_test_document(std::unique_ptr<CQB_VemoDocument> document = nullptr);

}  // namespace tarnix::test
