// The QR code content record, the payload text of each of its nine kinds, and the symbol as SVG.
#pragma once

#include <cstdint>
#include <string>

#include "core/text/wstring.h"

struct CQB_WStringPair {
    CQB_WString first;
    CQB_WString second;
};

// Both texts become empty buffers of capacity 1.
void InitWideStringPair(CQB_WStringPair& pair);
// Releases second, then first.
void FreeWideStringPair(CQB_WStringPair& pair);

// One contact group; the texts are written into the cards escaped as each card format defines.
class CQB_VemoQRCodeContact {
public:
    CQB_VemoQRCodeContact() = default;
    ~CQB_VemoQRCodeContact() = default;

    bool ToBizcard(CQB_WString& out) const;
    bool ToMecard(CQB_WString& out) const;
    bool ToVcard(CQB_WString& out) const;

    // In this order; destroyed the last one first.
    CQB_WString first_name;
    CQB_WString last_name;
    CQB_WString title;
    CQB_WString company;
    CQB_WString work_phone;
    CQB_WString cell_phone;
    CQB_WString email;
    CQB_WString street;
    CQB_WString city;
    CQB_WString state;
    CQB_WString zip;
    CQB_WString country;
    CQB_WString website;
};

class CQB_VemoQRCodeContent {
public:
    enum Kind : std::int32_t {
        kBizcard = 0,
        kMecard = 1,
        kVcard = 2,
        kEmail = 3,
        kLocation = 4,
        kPlainText = 5,
        kSms = 6,
        kTelephone = 7,
        kUrl = 8,
    };

    CQB_VemoQRCodeContent();
    ~CQB_VemoQRCodeContent();
    CQB_VemoQRCodeContent(const CQB_VemoQRCodeContent&) = delete;
    CQB_VemoQRCodeContent& operator=(const CQB_VemoQRCodeContent&) = delete;

    // The payload text of `kind`; any other kind gives the empty text.
    bool BuildPayload(CQB_WString& out, std::int32_t kind) const;

    CQB_VemoQRCodeContact bizcard;
    CQB_VemoQRCodeContact mecard;
    CQB_VemoQRCodeContact vcard;
    CQB_WStringPair email;     // address, message (the message is not encoded)
    CQB_WStringPair location;  // latitude, longitude
    CQB_WString plain_text;
    CQB_WStringPair sms;  // telephone number, message
    CQB_WString telephone;
    CQB_WString url;
    double width = 1.0;   // inches
    double height = 1.0;  // inches
    std::int32_t kind = kUrl;
};

// Between latitude and longitude: scanners read the comma of the geo URI scheme.
inline constexpr wchar_t kGeoPayloadSeparator = L',';

bool BuildGeoPayload(const CQB_WStringPair& location, CQB_WString& out);
bool BuildSmsPayload(const CQB_WStringPair& sms, CQB_WString& out);
// A URL not starting with "http" (any case) gets "http://" in front of it.
bool BuildUrlPayload(const CQB_WString& url, CQB_WString& out);

// What BuildQRCodeSvg gives as its reason when the payload does not fit the largest symbol.
inline constexpr const char* kQRCodeTooLongReason = "The text is too long for a QR code.";

// The SVG text of the QR symbol of the content's payload (quiet zone of 4, one user unit per
// module); false with `svg` empty and `reason` set when no symbol results. Never throws.
bool BuildQRCodeSvg(const CQB_VemoQRCodeContent& content, std::string& svg,
                    std::string* reason = nullptr);
