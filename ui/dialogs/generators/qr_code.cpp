// The QR code content record: payload texts of the nine kinds and the symbol written as SVG.
#include "ui/dialogs/generators/qr_code.h"

#include <qrcodegen.hpp>

#include <exception>
#include <initializer_list>
#include <string_view>

#include "core/system/debug_log.h"
#include "core/system/debug_log_switch.h"

namespace {

// MECARD and BIZCARD: a backslash before each of \ ; , :
std::wstring escape_qr_card_field(const CQB_WString& text) {
    std::wstring out;
    for (const wchar_t* c = text.c_str(); *c != 0; ++c) {
        if (*c == L'\\' || *c == L';' || *c == L',' || *c == L':') {
            out += L'\\';
        }
        out += *c;
    }
    return out;
}

// vCard 3.0 text values: \\ \, \; and a line break (LF, CR LF or CR) as \n.
std::wstring escape_qr_vcard_field(const CQB_WString& text) {
    std::wstring out;
    for (const wchar_t* c = text.c_str(); *c != 0; ++c) {
        switch (*c) {
            case L'\\':
                out += L"\\\\";
                break;
            case L',':
                out += L"\\,";
                break;
            case L';':
                out += L"\\;";
                break;
            case L'\r':
                if (c[1] == L'\n') {
                    ++c;
                }
                out += L"\\n";
                break;
            case L'\n':
                out += L"\\n";
                break;
            default:
                out += *c;
        }
    }
    return out;
}

// Fills each "%s" of `format` with the next of `fields`; the result grows as it needs to.
std::wstring fill_qr_line(std::wstring_view format, std::initializer_list<std::wstring> fields) {
    std::wstring out;
    auto next = fields.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == L'%' && i + 1 < format.size() && format[i + 1] == L's') {
            if (next != fields.end()) {
                out += *next++;
            }
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

bool set_qr_payload(CQB_WString& out, const std::wstring& text) {
    out.Set(text.c_str());
    return true;
}

}  // namespace

void InitWideStringPair(CQB_WStringPair& pair) {
    pair.first = CQB_WString();
    pair.second = CQB_WString();
}

void FreeWideStringPair(CQB_WStringPair& pair) {
    pair.second = CQB_WString();
    pair.first = CQB_WString();
}

bool CQB_VemoQRCodeContact::ToBizcard(CQB_WString& out) const {
    auto e = escape_qr_card_field;
    std::wstring text = L"BIZCARD:";
    text += fill_qr_line(L"N:%s;X:%s;", {e(first_name), e(last_name)});
    text += fill_qr_line(L"T:%s;", {e(title)});
    text += fill_qr_line(L"C:%s;", {e(company)});
    text += fill_qr_line(L"A:%s,%s,%s %s;", {e(street), e(city), e(state), e(zip)});
    text += fill_qr_line(L"B:%s;", {e(work_phone)});
    text += fill_qr_line(L"E:%s;", {e(email)});
    text += L";";
    return set_qr_payload(out, text);
}

bool CQB_VemoQRCodeContact::ToMecard(CQB_WString& out) const {
    auto e = escape_qr_card_field;
    std::wstring text = L"MECARD:";
    text += fill_qr_line(L"N:%s %s;", {e(first_name), e(last_name)});
    text += fill_qr_line(L"TEL:%s;", {e(work_phone)});
    text += fill_qr_line(L"ADR:%s,%s,%s,%s,%s;", {e(street), e(city), e(state), e(zip), e(country)});
    text += fill_qr_line(L"EMAIL:%s;", {e(email)});
    text += fill_qr_line(L"URL:%s;", {e(website)});
    text += L";";
    return set_qr_payload(out, text);
}

bool CQB_VemoQRCodeContact::ToVcard(CQB_WString& out) const {
    auto e = escape_qr_vcard_field;
    std::wstring text = L"BEGIN:VCARD\nVERSION:3.0\n";
    text += fill_qr_line(L"N:%s;%s;;\n", {e(first_name), e(last_name)});
    text += fill_qr_line(L"FN:%s %s\n", {e(first_name), e(last_name)});
    text += fill_qr_line(L"ORG:%s\n", {e(company)});
    text += fill_qr_line(L"TITLE:%s\n", {e(title)});
    text += fill_qr_line(L"TEL;TYPE=WORK,VOICE:%s\n", {e(work_phone)});
    text += fill_qr_line(L"TEL;TYPE=HOME,VOICE:%s\n", {e(cell_phone)});
    text += fill_qr_line(L"ADR;TYPE=WORK,PREF:;;%s;%s;%s;%s;%s\n",
                         {e(street), e(city), e(state), e(zip), e(country)});
    text += fill_qr_line(L"LABEL;TYPE=WORK,PREF:%s\\n%s\\,%s %s\\n%s\n",
                         {e(street), e(city), e(state), e(zip), e(country)});
    text += fill_qr_line(L"EMAIL:%s\n", {e(email)});
    text += fill_qr_line(L"URL:%s\n", {e(website)});
    text += L"REV:2008-04-24T19:52:43Z\nEND:VCARD";
    return set_qr_payload(out, text);
}

CQB_VemoQRCodeContent::CQB_VemoQRCodeContent() {
    InitWideStringPair(email);
    InitWideStringPair(location);
    InitWideStringPair(sms);
}

CQB_VemoQRCodeContent::~CQB_VemoQRCodeContent() {
    FreeWideStringPair(sms);
    FreeWideStringPair(location);
    FreeWideStringPair(email);
}

bool CQB_VemoQRCodeContent::BuildPayload(CQB_WString& out, std::int32_t payload_kind) const {
    switch (payload_kind) {
        case kBizcard:
            return bizcard.ToBizcard(out);
        case kMecard:
            return mecard.ToMecard(out);
        case kVcard:
            return vcard.ToVcard(out);
        case kEmail:
            return set_qr_payload(out, std::wstring(L"mailto:") + email.first.c_str());
        case kLocation:
            return BuildGeoPayload(location, out);
        case kPlainText:
            out.Assign(plain_text);
            return true;
        case kSms:
            return BuildSmsPayload(sms, out);
        case kTelephone:
            return set_qr_payload(out, std::wstring(L"tel:") + telephone.c_str());
        case kUrl:
            return BuildUrlPayload(url, out);
        default:
            return set_qr_payload(out, std::wstring());
    }
}

bool BuildGeoPayload(const CQB_WStringPair& location, CQB_WString& out) {
    return set_qr_payload(out, std::wstring(L"geo:") + location.first.c_str() +
                                   kGeoPayloadSeparator + location.second.c_str());
}

bool BuildSmsPayload(const CQB_WStringPair& sms, CQB_WString& out) {
    return set_qr_payload(out,
                          std::wstring(L"sms:") + sms.first.c_str() + L":" + sms.second.c_str());
}

bool BuildUrlPayload(const CQB_WString& url, CQB_WString& out) {
    const wchar_t* text = url.c_str();
    static constexpr wchar_t kScheme[] = L"http";
    bool has_scheme = true;
    for (int i = 0; i < 4; ++i) {
        const wchar_t c = text[i];
        // The terminator stops the comparison: it matches no letter of the scheme.
        if (c != kScheme[i] && c != kScheme[i] - L'a' + L'A') {
            has_scheme = false;
            break;
        }
    }
    return set_qr_payload(out, has_scheme ? std::wstring(text) : std::wstring(L"http://") + text);
}

bool BuildQRCodeSvg(const CQB_VemoQRCodeContent& content, std::string& svg, std::string* reason) {
    svg.clear();
    if (reason != nullptr) {
        reason->clear();
    }
    CQB_WString payload;
    content.BuildPayload(payload, content.kind);
    CQB_LogFile* log = GetDebugLog();
    const std::string utf8 = payload.ToUtf8StdString();
    if (log != nullptr) {
        LogMessage(log, "C: %s", utf8.c_str());
        LogMessage(log, "QR: %s", utf8.c_str());
    }
    try {
        // Level LOW, raised as far as the same version allows; versions 1 to 40; mask chosen.
        const qrcodegen::QrCode qr = qrcodegen::QrCode::encodeText(utf8.c_str(),
                                                                   qrcodegen::QrCode::Ecc::LOW);
        const int size = qr.getSize();
        const std::string side = std::to_string(size + 8);
        std::string text;
        text.reserve(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 8 + 512);
        text += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        text += "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
                "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n";
        text += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" viewBox=\"0 0 ";
        text += side + " " + side + "\">\n";
        text += "\t<rect width=\"100%\" height=\"100%\" fill=\"#FFFFFF\" stroke-width=\"0\"/>\n";
        text += "\t<path d=\"";
        bool first = true;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                if (!qr.getModule(x, y)) {
                    continue;
                }
                if (!first) {
                    text += ' ';
                }
                first = false;
                text += 'M';
                text += std::to_string(x + 4);
                text += ',';
                text += std::to_string(y + 4);
                text += "h1v1h-1z";
            }
        }
        text += "\" fill=\"#000000\" stroke-width=\"0\"/>\n";
        text += "</svg>\n";
        svg = std::move(text);
    } catch (const qrcodegen::data_too_long&) {
        svg.clear();
        if (reason != nullptr) {
            *reason = kQRCodeTooLongReason;
        }
        return false;
    } catch (const std::exception& e) {
        svg.clear();
        if (reason != nullptr) {
            *reason = e.what();
        }
        return false;
    }
    return !svg.empty();
}
