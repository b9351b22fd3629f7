// The program-wide cache of open FreeType faces, most recently used first, shared by the font
// records that draw with them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/files/file_path.h"
#include "core/text/wstring.h"

struct FT_FaceRec_;
class CQB_VemoFont;

// One open face of a font file. The file is mapped by FreeType, not copied. Font records hold
// the entry by reference: an entry the cache drops stays open until its last user lets go.
class CQB_VemoFontFace : public std::enable_shared_from_this<CQB_VemoFontFace> {
public:
    CQB_VemoFontFace();
    ~CQB_VemoFontFace();
    CQB_VemoFontFace(const CQB_VemoFontFace&) = delete;
    CQB_VemoFontFace& operator=(const CQB_VemoFontFace&) = delete;

    // Opens the face of a font record's file (face 0); false for other kinds or a file
    // FreeType cannot open.
    bool Init(const CQB_VemoFont& font);
    // Opens face `index` of a font file (installed fonts name their collection index).
    bool OpenFile(const CQB_FilePath& path, int32_t index, uint32_t kind);

    // Links the record to this entry (no effect when it is linked already).
    void AddUser(CQB_VemoFont* font);
    // Unlinks the record when it is linked to this entry.
    void RemoveUser(CQB_VemoFont* font);
    // Font records holding this entry besides the cache.
    long UserCount() const;

    uint32_t kind = 0;
    FT_FaceRec_* face = nullptr;
    CQB_FilePath filePath;
    int32_t faceIndex = 0;
    CQB_WString faceName;
    bool inCache = false;

private:
    bool holdsLibrary_ = false;
};

using CQB_VemoFontFaceRef = std::shared_ptr<CQB_VemoFontFace>;

enum FontFaceFlags : int { kFontFaceMoveToFront = 1, kFontFaceCreate = 2 };

// The entry of a font file record (kind 2); other kinds answer none.
CQB_VemoFontFaceRef GetFontFace(const CQB_VemoFont* font, int flags);
// The entry of face `index` of a file, for installed fonts resolved to their files.
CQB_VemoFontFaceRef GetFontFaceOfFile(const CQB_FilePath& path, int32_t index, uint32_t kind,
                                      int flags);
// Drops the cache's references; faces still held by records stay open for them.
void ClearFontFaces();

namespace tarnix::document {

inline constexpr std::size_t kFontFaceLimit = 20;

std::size_t font_face_count();
// The entry at a position from the front (0 is the most recently used), or none.
CQB_VemoFontFaceRef font_face_at(std::size_t position);

}  // namespace tarnix::document
