// CQB_FcmFile: the FCM cut file of home cutting machines: a one-bit preview bitmap and pieces of
// outlines (lines, cubic curves) and circles in hundredths of a millimetre about each piece's
// centre. The writer takes piece records; the reader reports what it reads through callbacks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/text/wstring.h"

class CQB_BitStream;
struct CQB_FcmPiece;
struct CQB_FcmPath;

struct CQB_FcmSegmentGroup {
    enum Kind : std::int32_t { kLines = 0, kCurves = 1 };
    struct Point {
        std::int32_t x = 0;
        std::int32_t y = 0;
    };

    // Millimetres, stored relative to the owning piece's centre.
    void AddPoint(double x_mm, double y_mm);
    void Write(CQB_BitStream& out) const;

    std::vector<Point> points;
    std::int32_t kind = kLines;
    CQB_FcmPath* path = nullptr;
};

struct CQB_FcmPath {
    // Bit 0: open. Cut 2/3, draw 4/5, print-and-cut contour 6/7; 0x10 a circle record.
    static constexpr std::int32_t kOpen = 0x1;
    static constexpr std::int32_t kCut = 2;
    static constexpr std::int32_t kDraw = 4;
    static constexpr std::int32_t kContour = 6;
    static constexpr std::int32_t kCircle = 0x10;

    CQB_FcmSegmentGroup* AddSegmentGroup(std::unique_ptr<CQB_FcmSegmentGroup> group);
    CQB_FcmSegmentGroup* LastSegmentGroup() const;
    void SetStart(double x_mm, double y_mm);
    bool Write(CQB_BitStream& out) const;

    std::int32_t flags = kCut;
    std::int32_t startX = 0;
    std::int32_t startY = 0;
    std::int32_t radius = 0;
    std::vector<std::unique_ptr<CQB_FcmSegmentGroup>> groups;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // millimetres
    CQB_FcmPiece* piece = nullptr;
};

struct CQB_FcmPieceList;

struct CQB_FcmPiece {
    CQB_FcmPath* AddPath(std::unique_ptr<CQB_FcmPath> path);
    bool Write(CQB_BitStream& out, CQB_FcmPieceList& list) const;
    double CentreX() const { return (x1 - x0) * 0.5 + x0; }
    double CentreY() const { return (y1 - y0) * 0.5 + y0; }

    std::vector<std::unique_ptr<CQB_FcmPath>> paths;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // millimetres, y down
};

struct CQB_FcmPieceList {
    CQB_FcmPiece* AddPiece(std::unique_ptr<CQB_FcmPiece> piece);
    void Clear() { pieces.clear(); }

    CQB_WString name;
    std::int32_t matKind = 0;
    std::vector<std::unique_ptr<CQB_FcmPiece>> pieces;
    std::int32_t pieceCounter = 1;
};

class CQB_FcmFile {
public:
    // Reader callbacks: coordinates in hundredths of a millimetre, the piece centre added.
    struct Callbacks {
        void (*onBeginPiece)(void* user) = nullptr;
        void (*onEndPiece)(void* user) = nullptr;
        void (*onMoveTo)(double x, double y, void* user) = nullptr;
        void (*onLineTo)(double x, double y, void* user) = nullptr;
        void (*onCurveTo)(double x1, double y1, double x2, double y2, double x3, double y3,
                          void* user) = nullptr;
        void (*onCircle)(double radius, double x, double y, void* user) = nullptr;
    };
    // Counts read from a file are capped: more is never a sound cut file.
    static constexpr std::uint32_t kMaxPieces = 10000;
    static constexpr std::uint32_t kMaxPaths = 100000;
    static constexpr std::uint32_t kMaxPoints = 1000000;

    // The whole file into `out`; the piece counter restarts at 1 and the list takes `name`.
    // Without preview bytes the preview section is left out.
    bool Write(CQB_FcmPieceList& list, std::vector<std::uint8_t>& out);
    // The preview section; false, nothing written, without preview bytes.
    bool WritePreviewSection(const CQB_FcmPieceList& list, CQB_BitStream& out) const;
    // Reads a whole file, raising the callbacks; false at the first inconsistency (what the
    // callbacks received stays), with the reason in `failure`.
    bool Read(const std::uint8_t* data, std::size_t size);

    // The one-bit preview bitmap file to embed, as the bitmap writer made it.
    std::vector<std::uint8_t> preview;
    CQB_WString name;
    void* userData = nullptr;
    Callbacks callbacks;
    // Why the last Read answered false, as the user is told it; empty after a whole read.
    std::string failure;

private:
    class Reader;
    bool read_piece(Reader& in);
    bool fail(std::string reason);
};

// The three-character name of the piece numbered `k`: A01 for the first, A99, B00, ...
void FcmPieceName(std::int32_t k, char out[4]);
// Millimetres about a centre as stored: hundredths, rounded half away from zero.
std::int32_t FcmCoordinate(double mm, double centre);
