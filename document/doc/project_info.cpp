// The project information record: clearing, the notes test, help files and attachments.
#include "document/doc/project_info.h"

#include <algorithm>

CQB_VemoProjectInfo::CQB_VemoProjectInfo() {
    Clear();
}

CQB_VemoProjectInfo::~CQB_VemoProjectInfo() {
    Clear();
}

void CQB_VemoProjectInfo::Clear() {
    cut_type = 0;
    for (CQB_WString* text : {&title, &author, &category, &keywords[0], &keywords[1], &keywords[2],
                              &keywords[3], &description, &email, &website, &notes}) {
        text->Set(L"");
    }
    id = 0;
    ClearAttachments();
    help_type = kHelpNone;
    help_text.Set(L"");
    ClearHelpFiles();
    help_package.clear();
    path.SetPath(L"");
}

bool CQB_VemoProjectInfo::HasNotes() const {
    return !title.IsEmpty() || !notes.IsEmpty() || !email.IsEmpty() || !website.IsEmpty() ||
           !author.IsEmpty();
}

void CQB_VemoProjectInfo::AddHelpFile(const CQB_FilePath& file) {
    help_files.push_back(std::make_unique<CQB_FilePath>(file));
}

void CQB_VemoProjectInfo::ClearHelpFiles() {
    help_files.clear();
}

void CQB_VemoProjectInfo::ClearAttachments() {
    const auto last_kept =
        std::find_if(attachments.rbegin(), attachments.rend(),
                     [](const auto& record) { return record != nullptr && record->keep; });
    std::unique_ptr<CQB_VemoProjectAttachment> kept;
    if (last_kept != attachments.rend()) {
        kept = std::move(*last_kept);
    }
    attachments.clear();
    if (kept != nullptr) {
        attachments.push_back(std::move(kept));
    }
}
