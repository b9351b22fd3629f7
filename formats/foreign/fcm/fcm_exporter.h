// CQB_VemoObjectExporterFcm: a page as an FCM cut file, each top-level object (or group) one
// piece of its outlines, with a one-bit preview of the page embedded.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/foreign/object_exporter.h"

class CQB_FcmFile;
class CQB_VemoObject;
struct CQB_FcmPiece;
struct CQB_FcmPieceList;

class CQB_VemoObjectExporterFcm : public CQB_VemoObjectExporter {
public:
    static constexpr int kPreviewWidth = 92;
    static constexpr int kPreviewHeight = 100;

    // The page's objects as the cut job prepares them; the printed part of print and cut,
    // hidden objects and pictures are left out (pictures still show in the preview).
    bool Export(CQB_VemoDocument* document, CQB_VemoPage* page, const CQB_FilePath& path,
                CQB_VemoObjectExporterOptions* options) override;
    // One object as it is, without the cut preparation: a copy moved to the origin is written
    // and previewed, the object itself is left as it was. False for no object or an unwritable
    // file.
    virtual bool ExportObject(CQB_VemoObject* object, const CQB_FilePath& path,
                              CQB_VemoObjectExporterOptions* options);

    // The page drawn into the one-bit preview bitmap file's bytes.
    bool RenderPreview(std::vector<std::uint8_t>& bitmap) const;
    // Appends the object's outlines: to `piece`, or to a new piece of its own when null.
    bool CollectPieces(CQB_VemoObject* object, CQB_FcmPiece* piece, CQB_FcmPieceList& list) const;

    CQB_VemoDocument* document = nullptr;
    CQB_VemoPage* page = nullptr;
    CQB_VemoObjectExporterOptions* options = nullptr;

private:
    // Names the file after `path` and writes it with the pieces.
    bool write_pieces(CQB_FcmFile& file, CQB_FcmPieceList& list, const CQB_FilePath& path);
};
