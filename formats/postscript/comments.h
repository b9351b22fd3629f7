// Structured comments: document-structure ("%%Page:") and drawing-program ("%AI5_BeginLayer")
// comments with the arguments that followed them on their line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/postscript/objects.h"

// Values of CQB_PostscriptVM_Object_CommentStructured::Kind.
struct CQB_PostscriptVM_CommentKind {
    enum : std::int32_t {
        Other = 1,
        EndComments = 2,
        BeginProlog = 3,
        EndProlog = 4,
        BeginResource = 5,
        EndResource = 6,
        BeginSetup = 7,
        EndSetup = 8,
        Page = 9,
        PageTrailer = 10,
        BeginPageSetup = 11,
        EndPageSetup = 12,
        Trailer = 13,
        BeginDefaults = 14,
        EndDefaults = 15,
        IncludeResource = 16,
        BeginBinary = 17,
        EndBinary = 18,
        Eof = 19,
        BeginLayer = 21,
        EndLayer = 22,
        Note = 23,
        File = 24,
        BeginRaster = 25,
        EndRaster = 26,
        BeginNonPrinting = 27,
        EndNonPrinting = 28,
        BeginPalette = 29,
        EndPalette = 30,
    };
};

// The kind of a comment keyword ("%%BeginProlog", "%AI5_EndLayer--"); Other when unknown.
std::int32_t ClassifyComment(std::string_view text);

class CQB_PostscriptVM_Object_CommentStructured final : public CQB_PostscriptVM_Object {
public:
    explicit CQB_PostscriptVM_Object_CommentStructured(CQB_PostscriptVM_Interpreter* context,
                                                       std::string_view keyword = {});
    ~CQB_PostscriptVM_Object_CommentStructured() override;

    std::int32_t Kind = CQB_PostscriptVM_CommentKind::Other;
    // Owned references.
    std::vector<CQB_PostscriptVM_Object*> Arguments;
    // The number after "%AI", 0 for other comments.
    std::int32_t AiVersion = 0;
    // The text after that number and "_".
    std::string AiKeyword;

    // Same keyword, kind and drawing-program fields; no arguments.
    CQB_PostscriptVM_Object* Copy() override;
    virtual void ClearArguments();

private:
    void classify();
};
