// Loading a PDF file with PoDoFo, counting its pages and running one page's content.
#include "formats/pdf/pdf_import_context.h"

#include <locale.h>
#include <openssl/provider.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "formats/pdf/pdf_stream.h"
#include "formats/pdf/pdf_values.h"

namespace {

// Numbers in content streams use '.' whatever the user's locale is.
class CLocaleScope {
public:
    CLocaleScope() : previous_(uselocale(c_locale())) {}
    ~CLocaleScope() { uselocale(previous_); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    static locale_t c_locale() {
        static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        return locale;
    }
    locale_t previous_;
};

std::string error_name(const PoDoFo::PdfError& error) {
    const char* name = PoDoFo::PdfError::ErrorName(error.GetError());
    return name != nullptr ? name : "PdfError";
}

// A file whose page tree holds more pages than this is read as having this many.
constexpr int kMaxPages = 1 << 20;

// The page objects the page tree really reaches, each node walked once, at most kMaxPages: a
// /Count is only a claim, and PoDoFo takes the root's as it stands.
int reached_pages(PoDoFo::PdfMemDocument& pdf) {
    PoDoFo::PdfVecObjects* objects = &pdf.GetObjects();
    PoDoFo::PdfObject* catalog = pdf.GetCatalog();
    PoDoFo::PdfObject* root = tarnix::pdf::dictionary_entry(catalog, "Pages", objects);
    std::vector<PoDoFo::PdfObject*> pending;
    std::unordered_set<const PoDoFo::PdfObject*> seen;
    if (root != nullptr) {
        pending.push_back(root);
    }
    int pages = 0;
    while (!pending.empty() && pages < kMaxPages) {
        PoDoFo::PdfObject* node = pending.back();
        pending.pop_back();
        if (node == nullptr || !node->IsDictionary() || !seen.insert(node).second) {
            continue;
        }
        PoDoFo::PdfObject* kids = tarnix::pdf::dictionary_entry(node, "Kids", objects);
        if (kids == nullptr || !kids->IsArray()) {
            ++pages;
            continue;
        }
        // References first: resolving one may load objects and move the array's storage.
        std::vector<PoDoFo::PdfReference> refs;
        for (const PoDoFo::PdfObject& kid : kids->GetArray()) {
            if (kid.IsReference()) {
                refs.push_back(kid.GetReference());
            } else if (kid.IsDictionary()) {
                ++pages;  // a page written in place, which names no kids of its own
            }
        }
        // Reversed, so the first kid is walked first.
        for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
            pending.push_back(objects->GetObject(*it));
        }
    }
    return std::min(pages, kMaxPages);
}

// Left, bottom, right, top of the rectangle with its corners in order.
std::array<double, 4> ordered(const PoDoFo::PdfRect& r) {
    const double x1 = r.GetLeft(), y1 = r.GetBottom();
    const double x2 = x1 + r.GetWidth(), y2 = y1 + r.GetHeight();
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// The crop box within the media box; the media box when they do not overlap or a number is
// not finite.
std::array<double, 4> visible_box(const PoDoFo::PdfPage& page) {
    const std::array<double, 4> media = ordered(page.GetMediaBox());
    const std::array<double, 4> crop = ordered(page.GetCropBox());
    const std::array<double, 4> shown = {std::max(media[0], crop[0]), std::max(media[1], crop[1]),
                                         std::min(media[2], crop[2]), std::min(media[3], crop[3])};
    for (const double v : shown) {
        if (!std::isfinite(v)) {
            return media;
        }
    }
    return shown[2] > shown[0] && shown[3] > shown[1] ? shown : media;
}

// The page count PoDoFo reads, no more than the page tree reaches.
int page_count(PoDoFo::PdfMemDocument& pdf) {
    return std::min(std::clamp(pdf.GetPageCount(), 0, kMaxPages), reached_pages(pdf));
}

}  // namespace

// PoDoFo logs to stderr unless told not to. Its RC4 and 128-bit AES decryption go through
// OpenSSL 3, which keeps RC4 in the "legacy" provider; loading a provider by hand stops
// OpenSSL loading "default" by itself, so both are loaded.
void CQB_PdfImportContext::PrepareLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        PoDoFo::PdfError::EnableLogging(false);
        PoDoFo::PdfError::EnableDebug(false);
        // Kept for the life of the process.
        static OSSL_PROVIDER* const legacy = OSSL_PROVIDER_load(nullptr, "legacy");
        static OSSL_PROVIDER* const standard = OSSL_PROVIDER_load(nullptr, "default");
        (void)legacy;
        (void)standard;
    });
}

CQB_PdfImportContext::CQB_PdfImportContext() : stateStack(this), resourceStack(this) {}

CQB_PdfImportContext::~CQB_PdfImportContext() = default;

PoDoFo::PdfVecObjects* CQB_PdfImportContext::Objects() const {
    return document != nullptr ? &document->GetObjects() : nullptr;
}

PoDoFo::PdfObject* CQB_PdfImportContext::Resolve(PoDoFo::PdfObject* object) const {
    return tarnix::pdf::resolve_object(object, Objects());
}

CQB_PdfMatrix PdfMatrixMultiply(const CQB_PdfMatrix& m, const CQB_PdfMatrix& n) {
    return {m[0] * n[0] + m[1] * n[2],        m[0] * n[1] + m[1] * n[3],
            m[2] * n[0] + m[3] * n[2],        m[2] * n[1] + m[3] * n[3],
            m[4] * n[0] + m[5] * n[2] + n[4], m[4] * n[1] + m[5] * n[3] + n[5]};
}

bool PdfMatrixInvert(const CQB_PdfMatrix& m, CQB_PdfMatrix& inverse) {
    const double det = m[0] * m[3] - m[1] * m[2];
    if (det == 0 || !std::isfinite(det)) {
        return false;
    }
    inverse = {m[3] / det,
               -m[1] / det,
               -m[2] / det,
               m[0] / det,
               (m[2] * m[5] - m[3] * m[4]) / det,
               (m[1] * m[4] - m[0] * m[5]) / det};
    return true;
}

std::array<double, 4> PdfMatrixMapBox(const CQB_PdfMatrix& m, double x1, double y1, double x2,
                                      double y2) {
    std::array<double, 4> out{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const double cx : {x1, x2}) {
        for (const double cy : {y1, y2}) {
            const double px = m[0] * cx + m[2] * cy + m[4];
            const double py = m[1] * cx + m[3] * cy + m[5];
            out[0] = std::min(out[0], px);
            out[1] = std::min(out[1], py);
            out[2] = std::max(out[2], px);
            out[3] = std::max(out[3], py);
        }
    }
    return out;
}

bool CQB_PdfImportContext::EnterDrawing(const PoDoFo::PdfObject* object) {
    if (drawChain.size() >= kMaxDrawNesting ||
        std::find(drawChain.begin(), drawChain.end(), object) != drawChain.end()) {
        return false;
    }
    drawChain.push_back(object);
    return true;
}

void CQB_PdfImportContext::LeaveDrawing() {
    if (!drawChain.empty()) {
        drawChain.pop_back();
    }
}

CQB_PdfTransparencyGroup* CQB_PdfImportContext::NewGroup() {
    if (groups.size() >= kMaxGroups) {
        return nullptr;
    }
    groups.push_back(std::make_unique<CQB_PdfTransparencyGroup>(this));
    return groups.back().get();
}

const CQB_PdfContentOrigin* CQB_PdfImportContext::CurrentOrigin() const {
    return frames.empty() ? nullptr : frames.back()->origin;
}

bool CQB_PdfImportContext::ReadTokens(const std::string& content, CQB_PdfContentTokens& tokens) {
    tokens.clear();
    if (content.empty()) {
        return true;
    }
    PoDoFo::PdfContentsTokenizer tokenizer(content.data(), static_cast<long>(content.size()));
    PoDoFo::EPdfContentsType type;
    const char* word = nullptr;
    PoDoFo::PdfVariant value;
    while (tokenizer.ReadNext(type, word, value)) {
        if (tokens.size() >= kMaxCellTokens) {
            tokens.clear();
            return false;
        }
        CQB_PdfContentToken& token = tokens.emplace_back();
        token.type = type;
        if (type == PoDoFo::ePdfContentsType_Keyword && word != nullptr) {
            token.keyword = word;
        } else if (type == PoDoFo::ePdfContentsType_Variant) {
            token.value = std::move(value);
            value = PoDoFo::PdfVariant();
        }
    }
    return true;
}

CQB_PdfTextState* CQB_PdfImportContext::OpenText() const {
    return textStates.empty() ? nullptr : textStates.back().get();
}

bool CQB_PdfImportContext::SetFailure(Failure failure, std::string detail) {
    if (failure_ == kFailureNone) {
        failure_ = failure;
        failureDetail_ = std::move(detail);
    }
    return false;
}

bool CQB_PdfImportContext::CountOperator() {
    if (++operatorsRun <= operatorBudget) {
        return true;
    }
    stopRequested = true;
    return SetFailure(kFailureTooMuchWork);
}

bool CQB_PdfImportContext::CountPlacedRun() {
    if (++placedRuns <= placedRunBudget) {
        return true;
    }
    stopRequested = true;
    return SetFailure(kFailureTooMuchWork);
}

std::string CQB_PdfImportContext::GetFailureText() const {
    switch (failure_) {
        case kFailureNotOpened:
            return "the file cannot be opened";
        case kFailureTooLarge:
            return "the file is too large";
        case kFailureProtected:
            return "the file is protected";
        case kFailureDamaged:
            return "the file is damaged";
        case kFailureNoPage:
            return "the file has no such page";
        case kFailureContentTooLarge:
            return "the page content is too large";
        case kFailureContentDamaged:
            return "the page content is damaged";
        case kFailureNestedTooDeep:
            return "the page content nests too deeply";
        case kFailureGraphicsState:
            return "a graphics state of the page cannot be applied";
        case kFailureTooMuchWork:
            return "the page takes too many steps to draw";
        default:
            return {};
    }
}

bool CQB_PdfImportContext::load(PoDoFo::PdfMemDocument& pdf, const CQB_FilePath& path) {
    const std::string utf8 = path.GetPathUtf8();
    std::error_code error;
    if (utf8.empty() || !std::filesystem::is_regular_file(utf8, error)) {
        return SetFailure(kFailureNotOpened);
    }
    const std::uintmax_t size = std::filesystem::file_size(utf8, error);
    if (error) {
        return SetFailure(kFailureNotOpened);
    }
    if (size > kMaxFileBytes) {
        return SetFailure(kFailureTooLarge);
    }
    PrepareLibrary();
    try {
        pdf.Load(utf8.c_str());
    } catch (const PoDoFo::PdfError& e) {
        switch (e.GetError()) {
            case PoDoFo::ePdfError_InvalidPassword:
                return SetFailure(kFailureProtected, error_name(e));
            case PoDoFo::ePdfError_FileNotFound:
                return SetFailure(kFailureNotOpened, error_name(e));
            default:
                return SetFailure(kFailureDamaged, error_name(e));
        }
    } catch (const std::exception& e) {
        return SetFailure(kFailureDamaged, e.what());
    }
    return true;
}

int CQB_PdfImportContext::CountPages(const CQB_FilePath& path) {
    failure_ = kFailureNone;
    failureDetail_.clear();
    CLocaleScope c_locale;
    PoDoFo::PdfMemDocument pdf;
    if (!load(pdf, path)) {
        return 0;
    }
    try {
        return page_count(pdf);
    } catch (const PoDoFo::PdfError& e) {
        SetFailure(kFailureDamaged, error_name(e));
    } catch (const std::exception& e) {
        SetFailure(kFailureDamaged, e.what());
    }
    return 0;
}

bool CQB_PdfImportContext::RunPage(const CQB_FilePath& path, int pageIndex) {
    stopRequested = false;
    operatorsRun = 0;
    placedRuns = 0;
    visibleBox = {};
    skippedImages = 0;
    xobjectDepth = 0;
    formDepth = 0;
    failure_ = kFailureNone;
    failureDetail_.clear();
    CLocaleScope c_locale;
    PoDoFo::PdfMemDocument pdf;
    if (!load(pdf, path)) {
        return false;
    }
    bool result = false;
    try {
        PoDoFo::PdfPage* found = nullptr;
        if (pageIndex >= 0 && pageIndex < page_count(pdf)) {
            found = pdf.GetPage(pageIndex);
        }
        if (found == nullptr) {
            SetFailure(kFailureNoPage);
        } else {
            document = &pdf;
            page = found;
            const PoDoFo::PdfRect box = found->GetPageSize();
            pageBox = {box.GetLeft(), box.GetBottom() + box.GetHeight(),
                       box.GetLeft() + box.GetWidth(), box.GetBottom()};
            visibleBox = visible_box(*found);
            if (callbacks.onPageBox != nullptr) {
                callbacks.onPageBox(pageBox.data(), userData);
            }
            resourceStack.PushUnique(Resolve(found->GetResources()));
            std::string content;
            if (!tarnix::pdf::decode_page_contents(*found, content)) {
                SetFailure(kFailureContentTooLarge);
            } else {
                pageRotation = found->GetRotation();
                result = run_content(content.data(), content.size(), CQB_PdfContentOrigin{});
                // A cell or soft mask that stopped the page may have returned to content that
                // ignores its result.
                result = result && failure_ != kFailureTooMuchWork;
            }
        }
    } catch (const PoDoFo::PdfError& e) {
        SetFailure(kFailureContentDamaged, error_name(e));
        result = false;
    } catch (const std::exception& e) {
        SetFailure(kFailureContentDamaged, e.what());
        result = false;
    }
    end_page();
    return result;
}

bool CQB_PdfImportContext::run_content(const char* data, std::size_t length,
                                       const CQB_PdfContentOrigin& origin) {
    if (length == 0) {
        return true;
    }
    PoDoFo::PdfContentsTokenizer tokenizer(data, static_cast<long>(length));
    return RunContents(tokenizer, origin);
}

bool CQB_PdfImportContext::RunContentBuffer(const char* data, std::size_t length,
                                            const CQB_PdfContentOrigin& origin) {
    failure_ = kFailureNone;
    failureDetail_.clear();
    stopRequested = false;
    operatorsRun = 0;
    placedRuns = 0;
    // The caches point into the document, which may not be the one of an earlier call.
    drawChain.clear();
    colorSpaces.clear();
    iccProfiles.clear();
    fontDescriptors.clear();
    fontDescriptorBytes = 0;
    CLocaleScope c_locale;
    PrepareLibrary();
    try {
        return run_content(data, length, origin) && failure_ != kFailureTooMuchWork;
    } catch (const PoDoFo::PdfError& e) {
        return SetFailure(kFailureContentDamaged, error_name(e));
    } catch (const std::exception& e) {
        return SetFailure(kFailureContentDamaged, e.what());
    }
}

// Everything that points into the document goes with it.
void CQB_PdfImportContext::end_page() {
    frames.clear();
    textStates.clear();
    pendingFonts.clear();
    lastFontObject = nullptr;
    stateStack.Clear();
    softMasks.clear();
    groups.clear();
    drawChain.clear();
    resourceStack.Clear();
    colorSpaces.clear();
    iccProfiles.clear();
    fontDescriptors.clear();
    fontDescriptorBytes = 0;
    document = nullptr;
    page = nullptr;
}
