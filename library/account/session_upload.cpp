// Publishing through the account session: the design and project upload checks and uploads.
#include <sys/stat.h>

#include <string>
#include <system_error>

#include "core/net/internet_http.h"
#include "core/security/digests.h"
#include "core/streams/base64.h"
#include "formats/publish/publish_item.h"
#include "formats/publish/publish_progress.h"
#include "library/account/account_session.h"
#include "library/account/online_account.h"
#include "library/account/upload_record.h"
#include "platform/sys/files.h"
#include "platform/sys/user_folders.h"

namespace {

namespace library = tarnix::library;

constexpr const char* kUploadCheckPath = "/account/share/share_uploadcheck.php";
constexpr const char* kUploadPath = "/account/share/share_upload3.php";
constexpr const char* kProjectUploadCheckPath = "/account/share/share_uploadprojcheck.php";
constexpr const char* kProjectUploadPath = "/account/share/share_uploadproj.php";

std::string upload_base64(const std::string& bytes) {
    CQB_Base64Buffer base64;
    base64.Encode(bytes.data(), bytes.size());
    return std::string(base64.Bytes().begin(), base64.Bytes().end());
}

// "s1@" and the user number as the share requests send it.
std::string user_number_payload(const CQB_VemoAccountData& data) {
    return "s1@" + std::to_string(std::int64_t{data.user_number} + library::kUserNumberOffset);
}

bool regular_file(const CQB_FilePath& file) {
    return !file.IsEmpty() && tarnix::platform::is_regular_file(file.GetPathUtf8());
}

void remove_upload_file() {
    tarnix::platform::delete_file(CQB_VemoOnlineAccountSession::UploadFilePath().GetPathUtf8());
}

}  // namespace

CQB_FilePath CQB_VemoOnlineAccountSession::UploadFilePath() {
    CQB_FilePath folder;
    folder.SetInTempFolder(L"_ex", true);
    CQB_FilePath file;
    file.SetInFolder(folder, L"vemou.vemoz");
    return file;
}

void CQB_VemoOnlineAccountSession::hand_over(TQB_Event<REQUEST_DATA*>& event,
                                             REQUEST_DATA* request) {
    if (event.HandlerCount() == 0 || !event.IsEnabled()) {
        FreeOnlineRequestData(request);
        return;
    }
    event.Fire(request);
}

bool CQB_VemoOnlineAccountSession::upload_check_titles(
    const CQB_VemoPublishList& list, const std::vector<CQB_VemoPublishItem*>* items,
    bool selected_only, const std::vector<std::int32_t>* selection,
    std::vector<const CQB_VemoPublishItem*>& checked) {
    checked.clear();
    const std::vector<CQB_VemoPublishItem*>& own = list.Items();
    if (selected_only) {
        if (selection != nullptr) {
            for (const std::int32_t index : *selection) {
                // An index past the list's items names no design: it is not sent.
                if (index >= 0 && static_cast<std::size_t>(index) < own.size() &&
                    own[index] != nullptr) {
                    checked.push_back(own[index]);
                }
            }
        }
    } else {
        for (const CQB_VemoPublishItem* item : items != nullptr ? *items : own) {
            if (item != nullptr) {
                checked.push_back(item);
            }
        }
    }
    if (checked.empty()) {
        result_code_ = library::kAccountNothingToCheck;
        return false;
    }
    return true;
}

CQB_InternetHttp_Curl* CQB_VemoOnlineAccountSession::prepare_upload_check(
    const CQB_VemoPublishList& list, const std::vector<CQB_VemoPublishItem*>* items,
    bool selected_only, const std::vector<std::int32_t>* selection) {
    clear_reply(false);
    std::vector<const CQB_VemoPublishItem*> checked;
    if (!upload_check_titles(list, items, selected_only, selection, checked) ||
        !IsReady(kNeedServerKey)) {
        return nullptr;
    }
    const CQB_VemoAccountData data = account_->GetAccountData();
    std::string payload = user_number_payload(data) + ":s2@" + std::to_string(list.value) +
                          ":s5@" + std::to_string(checked.size());
    if (selected_only) {
        payload += ":s6@1";
    }
    std::string body = "v1=" + upload_base64(payload);
    for (std::size_t i = 0; i < checked.size(); ++i) {
        body += "&t" + std::to_string(i + 1) + "=" +
                upload_base64(checked[i]->title.ToUtf8StdString());
    }
    CQB_InternetHttp_Curl* http = prepare_request(kUploadCheckPath, "");
    // Base64 holds "+", "/" and "=": the values are percent-encoded so that a form reader
    // gives them back unchanged.
    if (http == nullptr ||
        !http->SetPostData(body.c_str(), CQB_InternetHttp::kEscapePostData)) {
        result_code_ = library::kAccountNoRequest;
        return nullptr;
    }
    upload_check_count_ = static_cast<std::int32_t>(checked.size());
    return http;
}

bool CQB_VemoOnlineAccountSession::CheckUploadNow(const CQB_VemoPublishList& list,
                                                  const std::vector<CQB_VemoPublishItem*>* items,
                                                  bool selected_only,
                                                  const std::vector<std::int32_t>* selection) {
    if (!IsReady(0)) {
        return false;
    }
    CQB_InternetHttp_Curl* http = prepare_upload_check(list, items, selected_only, selection);
    if (http == nullptr) {
        return false;
    }
    // The event's listener owns the request from the reply on.
    REQUEST_DATA* request = InitOnlineRequestData().release();
    request->runAsync = 0;
    if (!start_request(*http, kUploadCheckRequest, 0, request)) {
        FreeOnlineRequestData(request);
        result_code_ = library::kAccountFailed;
        return false;
    }
    const library::UploadCheckReading reading =
        library::ReadUploadCheckReply(reply_.data(), reply_length_, upload_check_count_, true);
    if (reading.has_ids) {
        id_list_ = reading.ids;
    }
    result_code_ = reading.code;
    return reading.answer;
}

bool CQB_VemoOnlineAccountSession::CheckUpload(const CQB_VemoPublishList& list,
                                               const std::vector<CQB_VemoPublishItem*>* items,
                                               bool selected_only,
                                               const std::vector<std::int32_t>* selection) {
    if (!IsReady(0)) {
        result_code_ = library::kAccountNoRequest;
        return false;
    }
    CQB_InternetHttp_Curl* http = prepare_upload_check(list, items, selected_only, selection);
    if (http == nullptr) {
        return false;
    }
    REQUEST_DATA* request = InitOnlineRequestData().release();
    if (!start_request(*http, kUploadCheckRequest, CQB_InternetHttp::kRunOnThread, request)) {
        FreeOnlineRequestData(request);
        result_code_ = library::kAccountFailed;
        return false;
    }
    return true;
}

bool CQB_VemoOnlineAccountSession::OnUploadCheckReply(REQUEST_DATA* request) {
    const library::UploadCheckReading reading =
        library::ReadUploadCheckReply(reply_.data(), reply_length_, upload_check_count_, false);
    if (reading.has_ids) {
        id_list_ = reading.ids;
    }
    result_code_ = reading.code;
    if (request != nullptr) {
        request->result = reading.code;
    }
    hand_over(EventUploadCheck, request);
    return reading.answer;
}

void CQB_VemoOnlineAccountSession::add_form_field(const wchar_t* name, const CQB_WString& value,
                                                  std::int32_t kind) {
    auto field = std::make_unique<CQB_HttpFormField>();
    field->name.Set(name);
    field->value = value;
    field->kind = kind;
    http_->form_fields.push_back(std::move(field));
}

bool CQB_VemoOnlineAccountSession::begin_upload(const CQB_FilePath& file,
                                                CQB_VemoPublishProgress* progress) {
    if (!IsReady(0) || !regular_file(file)) {
        result_code_ = library::kAccountNoRequest;
        return false;
    }
    upload_progress_.SetTarget(progress);
    progress_listener_ = progress != nullptr ? &upload_progress_ : nullptr;
    if (progress != nullptr) {
        progress->SetRange(0, 100);
    }
    clear_reply(false);
    result_code_ = library::kAccountOk;
    return true;
}

void CQB_VemoOnlineAccountSession::start_form(CQB_InternetHttp_Curl& http) {
    FormFieldVectorClear(http.form_fields);
    http.progress_callback = &ForwardHttpProgress;
    http.progress_context = this;
    http.upload_done_callback = &ForwardHttpDone;
    http.upload_done_context = this;
}

bool CQB_VemoOnlineAccountSession::start_upload(std::int32_t kind) {
    REQUEST_DATA* request = InitOnlineRequestData().release();
    try {
        http_->StartUpload(kind, CQB_InternetHttp::kRunOnThread, request);
        return true;
    } catch (const std::system_error&) {
        FreeOnlineRequestData(request);
        FormFieldVectorClear(http_->form_fields);
        upload_progress_.SetTarget(nullptr);
        result_code_ = library::kAccountFailed;
        return false;
    }
}

bool CQB_VemoOnlineAccountSession::prepare_design_upload(const CQB_FilePath& file,
                                                         const CQB_VemoUploadRecord& record,
                                                         CQB_VemoPublishProgress* progress) {
    if (!begin_upload(file, progress)) {
        return false;
    }
    const CQB_VemoAccountData data = account_->GetAccountData();
    // A fresh key of the kernel's generator for every upload; the server learns it only
    // through the block its own key opens.
    CQB_SecureByteBlock key(kSealKeySize);
    std::unique_ptr<CQB_SecureByteBlock> wrapped;
    if (!data.HasServerKey() || !FillSystemRandom(key.data(), key.size()) ||
        (wrapped = RsaEncryptBuffer(key.data(), static_cast<std::uint32_t>(key.size()),
                                    data.server_key)) == nullptr) {
        result_code_ = library::kAccountNoRequest;
        return false;
    }
    const CQB_FilePath target = UploadFilePath();
    CQB_FilePath folder;
    target.GetParentFolder(folder);
    // The sealed design waits here for the transfer: no one else may list or read it.
    if (!tarnix::platform::ensure_private_folder(folder.GetPathUtf8()) ||
        ::chmod(folder.GetPathUtf8().c_str(), 0700) != 0 ||
        !EncryptFileWithMac(key.data(), file, target)) {
        remove_upload_file();
        result_code_ = library::kAccountNoRequest;
        return false;
    }
    CQB_InternetHttp_Curl* http = prepare_request(kUploadPath, "");
    if (http == nullptr) {
        remove_upload_file();
        result_code_ = library::kAccountNoRequest;
        return false;
    }
    start_form(*http);
    add_form_field(L"userid", data.user_id);
    add_form_field(
        L"vemo", CQB_WString::FromUtf8(upload_base64(std::string(
                                           reinterpret_cast<const char*>(wrapped->data()),
                                           wrapped->size()))
                                           .c_str()));
    add_form_field(L"vemoid", record.design_id);
    if (record.replace != 0) {
        add_form_field(L"replace", CQB_WString(L"1"));
    }
    add_form_field(L"upload_file1", CQB_WString(target.GetPath().c_str()), CQB_HttpFormField::kFile);
    add_form_field(L"submit", CQB_WString(L"send"));
    return true;
}

bool CQB_VemoOnlineAccountSession::UploadNow(const CQB_FilePath& file,
                                             const CQB_VemoUploadRecord& record,
                                             CQB_VemoPublishProgress* progress) {
    if (!prepare_design_upload(file, record, progress)) {
        return false;
    }
    http_->UploadNow();
    FormFieldVectorClear(http_->form_fields);
    remove_upload_file();
    upload_progress_.SetTarget(nullptr);
    const long status = http_->GetLastStatus();
    if (http_->GetLastResult() != 0 || status < 200 || status >= 300) {
        clear_reply(false);
    }
    const library::AccountReplyReading reading =
        library::ReadUploadReply(reply_.data(), reply_length_, true);
    result_code_ = reading.code;
    return reading.answer;
}

bool CQB_VemoOnlineAccountSession::Upload(const CQB_FilePath& file,
                                          const CQB_VemoUploadRecord& record,
                                          CQB_VemoPublishProgress* progress) {
    if (!prepare_design_upload(file, record, progress)) {
        return false;
    }
    if (!start_upload(kUploadRequest)) {
        remove_upload_file();
        return false;
    }
    return true;
}

bool CQB_VemoOnlineAccountSession::OnUploadReply(REQUEST_DATA* request) {
    remove_upload_file();
    upload_progress_.SetTarget(nullptr);
    const library::AccountReplyReading reading =
        library::ReadUploadReply(reply_.data(), reply_length_, false);
    result_code_ = reading.code;
    if (request != nullptr) {
        request->result = reading.code;
    }
    hand_over(EventUpload, request);
    return reading.answer;
}

bool CQB_VemoOnlineAccountSession::CheckProjectUpload(const CQB_VemoProjectItem& project,
                                                      bool selected_only) {
    if (!IsReady(0)) {
        result_code_ = library::kAccountNoRequest;
        return false;
    }
    clear_reply(false);
    if (!IsReady(kNeedServerKey)) {
        return false;
    }
    std::string payload = user_number_payload(account_->GetAccountData()) + ":s5@" +
                          project.name.ToUtf8StdString();
    if (selected_only) {
        payload += ":s6@1";
    }
    const std::string body = "v1=" + upload_base64(payload);
    CQB_InternetHttp_Curl* http = prepare_request(kProjectUploadCheckPath, "");
    if (http == nullptr ||
        !http->SetPostData(body.c_str(), CQB_InternetHttp::kEscapePostData)) {
        result_code_ = library::kAccountNoRequest;
        return false;
    }
    REQUEST_DATA* request = InitOnlineRequestData().release();
    if (!start_request(*http, kProjectUploadCheckRequest, CQB_InternetHttp::kRunOnThread,
                       request)) {
        FreeOnlineRequestData(request);
        result_code_ = library::kAccountFailed;
        return false;
    }
    return true;
}

bool CQB_VemoOnlineAccountSession::OnProjectUploadCheckReply(REQUEST_DATA* request) {
    result_code_ = library::ProjectUploadCheckResult(reply_.data(), reply_length_);
    if (request != nullptr) {
        request->result = result_code_;
    }
    hand_over(EventProjectUploadCheck, request);
    return true;
}

bool CQB_VemoOnlineAccountSession::UploadProject(const CQB_FilePath& file,
                                                 const CQB_VemoUploadRecord& record,
                                                 CQB_VemoPublishProgress* progress) {
    if (!begin_upload(file, progress)) {
        return false;
    }
    CQB_InternetHttp_Curl* http = prepare_request(kProjectUploadPath, "");
    if (http == nullptr) {
        result_code_ = library::kAccountNoRequest;
        return false;
    }
    start_form(*http);
    add_form_field(L"userid", account_->GetAccountData().user_id);
    add_form_field(L"vemoid", record.design_id);
    if (record.replace != 0) {
        add_form_field(L"replace", CQB_WString(L"1"));
    }
    add_form_field(L"upload_file1", CQB_WString(file.GetPath().c_str()), CQB_HttpFormField::kFile);
    add_form_field(L"submit", CQB_WString(L"send"));
    return start_upload(kProjectUploadRequest);
}

bool CQB_VemoOnlineAccountSession::OnProjectUploadReply(REQUEST_DATA* request) {
    upload_progress_.SetTarget(nullptr);
    const library::AccountReplyReading reading =
        library::ReadProjectUploadReply(reply_.data(), reply_length_);
    result_code_ = reading.code;
    if (request != nullptr) {
        request->result = reading.code;
    }
    hand_over(EventProjectUpload, request);
    return reading.answer;
}
