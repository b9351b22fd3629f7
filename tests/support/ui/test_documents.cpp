// The test program's document list, which the test hosts put their documents in.
#include "tests/support/ui/test_documents.h"

#include <utility>

#include "document/doc/data_list.h"
#include "document/doc/document.h"

namespace tarnix::test {

CQB_VemoDataList* test_document_list() {
    static CQB_VemoDataList* list = GetDocumentList();
    return list;
}

void empty_test_document_list() {
    CQB_VemoDataList* list = test_document_list();
    while (list && !list->documents.empty()) {
        list->RemoveDocument(list->documents.back()->id);
    }
}

CQB_VemoDocument* add_current_test_document(std::unique_ptr<CQB_VemoDocument> document) {
    if (!document) {
        document = std::make_unique<CQB_VemoDocument>();
    }
    CQB_VemoDocument* raw = document.get();
    CQB_VemoDataList* list = test_document_list();
    if (!list || !list->AddDocument(std::move(document), 0)) {
        return nullptr;
    }
    list->SetCurrentDocument(raw);
    return raw;
}

}  // namespace tarnix::test
