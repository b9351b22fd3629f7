// Fuzz target: account server replies of any content: the sign-in, upload check and upload codes,
// the account data, every reply kind through a session, and a download's response headers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/net/http_headers.h"
#include "library/account/online_account.h"
#include "library/account/account_session.h"
#include "library/download/download_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    tarnix::library::SignInReplyResult(text, size);
    tarnix::library::UploadReplyResult(text, size);
    for (const bool now : {false, true}) {
        const auto check = tarnix::library::ReadUploadCheckReply(text, size, 3, now);
        for (const std::int32_t id : check.ids) {
            if (id < 0 || id >= 3) {
                __builtin_trap();
            }
        }
        tarnix::library::ReadUploadReply(text, size, now);
    }
    tarnix::library::ProjectUploadCheckResult(text, size);
    tarnix::library::ReadProjectUploadReply(text, size);
    CQB_VemoAccountData account_data;
    tarnix::library::ParseAccountData(text, size, account_data);
    if (tarnix::library::StoreSessionToken(text, size).size() > tarnix::library::kMaxStoreToken ||
        tarnix::library::ReplyWithoutStoreToken(text, size).size() > size) {
        __builtin_trap();
    }

    // The reply arrives in blocks of any size; kinds 1 and 2 read it.
    CQB_VemoOnlineAccount account(CQB_VemoOnlineAccount::kStore);
    CQB_VemoOnlineAccountSession& session = account.GetSession();
    CQB_VemoDownloadManager manager(0);
    for (const std::int32_t kind : {1, 2}) {
        const std::size_t block = size % 7 + 1;
        for (std::size_t at = 0; at < size; at += block) {
            session.OnData(data + at, 1, std::min(block, size - at));
        }
        REQUEST_DATA request;
        if (kind == 2) {
            // The sync reader is kept by CheckSync, which needs a signed-in session; the reply
            // goes to the manager directly here.
            manager.ParseOrder(session.GetReply(), session.GetReplyLength());
        }
        session.OnRequestDone(kind, &request);
        account.TakeAccountData(session.GetReply(), session.GetReplyLength());
    }
    // The publishing replies; with nobody listening the session frees each request.
    for (std::int32_t kind = 4; kind <= 7; ++kind) {
        session.OnData(data, 1, size);
        session.OnRequestDone(kind, InitOnlineRequestData().release());
    }

    // A download's headers: the file name it would write and the length it would check.
    const std::string_view whole(text, size);
    const std::size_t end = whole.find("\r\n\r\n");
    CQB_HttpHeaderList headers;
    headers.Feed(text, end == std::string_view::npos ? size : end + 4);
    CQB_WString name;
    if (headers.GetContentDispositionFilename(name)) {
        tarnix::library::IsSafeDownloadName(name.c_str());
    }
    std::uint32_t length = 0;
    headers.GetContentLength(length);
    return 0;
}
