// CQB_PdfImportContext: runs one page of a PDF file through a table of callbacks, and counts
// a file's pages.
#pragma once

#include <podofo/podofo.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/files/file_path.h"
#include "formats/pdf/pdf_callbacks.h"
#include "formats/pdf/pdf_cmap.h"
#include "formats/pdf/pdf_gfx_state.h"
#include "formats/pdf/pdf_resources.h"
#include "formats/pdf/pdf_text.h"

// An affine matrix a, b, c, d, e, f: x' = a x + c y + e, y' = b x + d y + f.
using CQB_PdfMatrix = std::array<double, 6>;
inline constexpr CQB_PdfMatrix kPdfIdentity{1, 0, 0, 1, 0, 0};

// Where a content stream's coordinates start, and the form it belongs to (null for a page).
// Points are placed by `matrix` (a form's or pattern's own matrix on top of its caller's), then
// moved by the offsets.
struct CQB_PdfContentOrigin {
    double offsetX = 0;
    double offsetY = 0;
    CQB_PdfForm* form = nullptr;
    CQB_PdfMatrix matrix = kPdfIdentity;

    // The matrix and the offsets as one.
    CQB_PdfMatrix Placement() const {
        return {matrix[0], matrix[1], matrix[2], matrix[3], matrix[4] + offsetX,
                matrix[5] + offsetY};
    }
};

// `first` applied, then `second`.
CQB_PdfMatrix PdfMatrixMultiply(const CQB_PdfMatrix& first, const CQB_PdfMatrix& second);
// The six entries of a stored a, b, 0, c, d, 0, e, f, 1 matrix.
inline CQB_PdfMatrix PdfMatrixOf(const std::array<double, 9>& m) {
    return {m[0], m[1], m[3], m[4], m[6], m[7]};
}
// False for a matrix that cannot be inverted (`inverse` then untouched).
bool PdfMatrixInvert(const CQB_PdfMatrix& matrix, CQB_PdfMatrix& inverse);
// The bounds x1, y1, x2, y2 of the box's four corners through `matrix`.
std::array<double, 4> PdfMatrixMapBox(const CQB_PdfMatrix& matrix, double x1, double y1,
                                      double x2, double y2);

// One token of content read ahead, for content replayed many times (pattern cells).
struct CQB_PdfContentToken {
    PoDoFo::EPdfContentsType type = PoDoFo::ePdfContentsType_Keyword;
    std::string keyword;
    PoDoFo::PdfVariant value;
};
using CQB_PdfContentTokens = std::vector<CQB_PdfContentToken>;

// One content stream being interpreted: its tokenizer (or tokens read ahead), its origin and
// its operands, last on top.
struct CQB_PdfContentFrame {
    explicit CQB_PdfContentFrame(PoDoFo::PdfContentsTokenizer& source) : tokenizer(&source) {}
    explicit CQB_PdfContentFrame(const CQB_PdfContentTokens& list) : tokens(&list) {}
    PoDoFo::PdfContentsTokenizer* tokenizer = nullptr;
    const CQB_PdfContentTokens* tokens = nullptr;
    std::size_t nextToken = 0;
    const CQB_PdfContentOrigin* origin = nullptr;
    std::deque<PoDoFo::PdfVariant> operands;
};

class CQB_PdfImportContext {
public:
    // Bounds on outside input.
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{1} << 30;
    static constexpr std::size_t kMaxOperands = 10000;
    static constexpr int kMaxValueNesting = 64;
    static constexpr int kMaxXObjectDepth = 32;
    static constexpr std::size_t kMaxIccProfiles = 64;
    // Font descriptors kept for the page: at most this many, holding this many bytes in all.
    static constexpr std::size_t kMaxFontDescriptors = 256;
    static constexpr std::size_t kMaxFontDescriptorBytes = std::size_t{256} << 20;
    static constexpr std::size_t kMaxColorSpaces = 256;
    // Forms, soft-mask groups and pattern cells drawn inside each other.
    static constexpr std::size_t kMaxDrawNesting = 32;
    // Soft masks and transparency groups opened on one page.
    static constexpr std::size_t kMaxGroups = 65536;
    // Tokens of one pattern cell's content, and tokens replayed over one pattern fill.
    static constexpr std::size_t kMaxCellTokens = std::size_t{1} << 20;
    static constexpr std::size_t kMaxFillTokens = std::size_t{16} << 20;
    // The work of one page: operators run (each form and cell run counted anew) and forms,
    // soft-mask groups and cells run. Past either the page stops with what it drew so far.
    static constexpr std::int64_t kMaxPageOperators = 10000000;
    static constexpr std::int64_t kMaxPlacedRuns = 100000;

    enum Failure {
        kFailureNone = 0,
        kFailureNotOpened,      // missing or unreadable file
        kFailureTooLarge,       // the file passes kMaxFileBytes
        kFailureProtected,      // needs a password
        kFailureDamaged,        // the library cannot parse the file
        kFailureNoPage,         // the index names no page
        kFailureContentTooLarge,  // a content stream passes the decoding bound
        kFailureContentDamaged,   // the library failed inside the page's content
        kFailureNestedTooDeep,    // an array or dictionary operand nests too deeply
        kFailureGraphicsState,    // a gs operator could not be applied
        kFailureTooMuchWork,      // the page passes its operator or placed-run budget
    };

    // Every callback empty, every stack empty, font size 12.
    CQB_PdfImportContext();
    ~CQB_PdfImportContext();
    CQB_PdfImportContext(const CQB_PdfImportContext&) = delete;
    CQB_PdfImportContext& operator=(const CQB_PdfImportContext&) = delete;

    // The file's page count; 0 when it cannot be loaded (the reason in GetFailure).
    int CountPages(const CQB_FilePath& path);
    // Runs one page (0-based) through the callbacks. False when the file cannot be loaded,
    // the index names no page or the page's content fails; callbacks raised before a failure
    // stand.
    bool RunPage(const CQB_FilePath& path, int pageIndex);
    // Interprets one content stream. False only when a gs operator cannot be applied or an
    // operand nests too deeply; PoDoFo's errors pass through to the caller.
    bool RunContents(PoDoFo::PdfContentsTokenizer& tokenizer, const CQB_PdfContentOrigin& origin);
    // The same over tokens read ahead with ReadTokens.
    bool RunTokens(const CQB_PdfContentTokens& tokens, const CQB_PdfContentOrigin& origin);
    // Reads content into tokens; false past kMaxCellTokens (`tokens` then empty). PoDoFo's
    // errors pass through.
    static bool ReadTokens(const std::string& content, CQB_PdfContentTokens& tokens);
    // Interprets content bytes with the numbers read in the C locale, catching PoDoFo's errors
    // as RunPage does (the reason in GetFailure). Uses `document` and the resource stacks as
    // they stand.
    bool RunContentBuffer(const char* data, std::size_t length,
                          const CQB_PdfContentOrigin& origin = {});

    // Silences PoDoFo's logging and loads the OpenSSL providers its decryption needs; done by
    // every load, and by callers that encrypt files with PoDoFo themselves.
    static void PrepareLibrary();

    Failure GetFailure() const { return failure_; }
    // A short text for the user ("the file is protected"); empty without a failure.
    std::string GetFailureText() const;
    // The library's own name for the error behind the failure, when there was one.
    const std::string& GetFailureDetail() const { return failureDetail_; }

    void* userData = nullptr;
    CQB_PdfCallbacks callbacks;
    std::vector<std::unique_ptr<CQB_PdfContentFrame>> frames;
    // Cleared when a page starts, tested before every token; a callback may set it.
    bool stopRequested = false;
    // Valid during RunPage; a caller of RunContentBuffer may set its own.
    PoDoFo::PdfMemDocument* document = nullptr;
    PoDoFo::PdfPage* page = nullptr;
    // Left, top, right, bottom in points.
    std::array<double, 4> pageBox{};
    // What the page shows: its crop box within its media box, as left, bottom, right, top in
    // points; all 0 before a page is run.
    std::array<double, 4> visibleBox{};
    CQB_PdfGfxStateStack stateStack;
    CQB_PdfResourceStack resourceStack;
    std::vector<std::unique_ptr<CQB_PdfTextState>> textStates;
    PoDoFo::PdfObject* lastFontObject = nullptr;
    std::int32_t lastFontSize = 12;
    // Folders searched for the predefined UCS2 CMaps (the file directly inside, or inside a
    // folder named after its collection); empty for the program's "PDF/pdf2unicode" folder and
    // then poppler-data's cMap folder.
    std::vector<std::string> predefinedCMapFolders;
    // Predefined maps read so far, by file name (empty when the file was not found), so a
    // page that selects a font again does not read its file again.
    std::map<std::string, std::unique_ptr<CQB_PdfToUnicodeMap>> predefinedCMaps;
    // Font descriptors read on this page by descriptor object, so a font selected again does
    // not decode its program again; the bytes they hold in all.
    std::map<const PoDoFo::PdfObject*, std::unique_ptr<CQB_PdfFontDescriptor>> fontDescriptors;
    std::size_t fontDescriptorBytes = 0;
    // Bytes of font programs and CIDSets a page keeps (tests lower it).
    std::size_t fontDescriptorBudget = kMaxFontDescriptorBytes;
    // Images whose filter the library cannot decode, skipped while the page went on.
    std::int32_t skippedImages = 0;
    std::vector<std::pair<std::unique_ptr<CQB_PdfFont>, double>> pendingFonts;
    // The page's work so far, and its bounds (tests lower them).
    std::int64_t operatorsRun = 0;
    std::int64_t placedRuns = 0;
    std::int64_t operatorBudget = kMaxPageOperators;
    std::int64_t placedRunBudget = kMaxPlacedRuns;
    std::int32_t xobjectDepth = 0;
    std::int32_t formDepth = 0;
    double pageRotation = 0;
    // The page's ICC profiles by profile stream and kind, each opened and its transform made
    // once and shared by the colour spaces that use it.
    std::map<std::pair<const PoDoFo::PdfObject*, int>, std::shared_ptr<CQB_IccProfileSet>>
        iccProfiles;
    // The colour spaces the page's content selected, by resource entry: whether each loaded, and
    // the space as loaded.
    std::map<const PoDoFo::PdfObject*, std::pair<bool, std::unique_ptr<CQB_PdfColorSpace>>>
        colorSpaces;

    // Soft masks and transparency groups of the page; states and groups point at them.
    std::vector<std::unique_ptr<CQB_PdfSoftMask>> softMasks;
    std::vector<std::unique_ptr<CQB_PdfTransparencyGroup>> groups;
    // The forms, soft-mask groups and patterns being drawn, outermost first.
    std::vector<const PoDoFo::PdfObject*> drawChain;

    // Enters `object` for drawing: false when it is already being drawn or the chain is full.
    // Each true answer is paired with LeaveDrawing.
    bool EnterDrawing(const PoDoFo::PdfObject* object);
    void LeaveDrawing();
    // A new group owned by the page; null past kMaxGroups.
    CQB_PdfTransparencyGroup* NewGroup();
    // The origin of the content being interpreted, null outside a run.
    const CQB_PdfContentOrigin* CurrentOrigin() const;

    // The document's objects, for resolving references; null without a document.
    PoDoFo::PdfVecObjects* Objects() const;
    // The reference resolved through the document; other objects as they are.
    PoDoFo::PdfObject* Resolve(PoDoFo::PdfObject* object) const;
    // The top text state when a text object is open.
    CQB_PdfTextState* OpenText() const;
    // Keeps the first failure of a run; answers false.
    bool SetFailure(Failure failure, std::string detail = {});
    // Counts one operator, or one run of placed content; past the page's bound the page stops
    // (kFailureTooMuchWork) and the answer is false.
    bool CountOperator();
    bool CountPlacedRun();

private:
    bool load(PoDoFo::PdfMemDocument& document, const CQB_FilePath& path);
    bool run_frame(CQB_PdfContentFrame& frame, const CQB_PdfContentOrigin& origin);
    bool run_content(const char* data, std::size_t length, const CQB_PdfContentOrigin& origin);
    void end_page();

    Failure failure_ = kFailureNone;
    std::string failureDetail_;
};
