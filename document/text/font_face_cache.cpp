// The program-wide cache of open FreeType faces, most recently used first, shared by the font
// records that draw with them.
#include "document/text/font_face_cache.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <list>

#include "document/text/font.h"
#include "document/text/freetype_library.h"

namespace {

// User-interface thread only. The list holds the cache's own reference of each entry.
std::list<CQB_VemoFontFaceRef>& face_list() {
    static std::list<CQB_VemoFontFaceRef> list;
    return list;
}

}  // namespace

CQB_VemoFontFace::CQB_VemoFontFace() = default;

CQB_VemoFontFace::~CQB_VemoFontFace() {
    if (face) {
        FT_Done_Face(face);
        face = nullptr;
    }
    if (holdsLibrary_) {
        tarnix::document::release_freetype();
    }
}

bool CQB_VemoFontFace::Init(const CQB_VemoFont& font) {
    kind = font.kind;
    if (font.kind != CQB_VemoFont::kKindFile || font.filePath.IsEmpty()) {
        return false;
    }
    return OpenFile(font.filePath, 0, font.kind);
}

bool CQB_VemoFontFace::OpenFile(const CQB_FilePath& path, int32_t index, uint32_t fontKind) {
    kind = fontKind;
    if (face || path.IsEmpty() || index < 0) {
        return false;
    }
    if (!holdsLibrary_) {
        if (!tarnix::document::acquire_freetype()) {
            return false;
        }
        holdsLibrary_ = true;
    }
    FT_Face opened = nullptr;
    const std::string utf8 = path.GetPathUtf8();
    if (FT_New_Face(tarnix::document::freetype_library(), utf8.c_str(), index, &opened) != 0) {
        return false;
    }
    // Outlines are read in design units; a face without them is of no use here.
    if (!FT_IS_SCALABLE(opened) || opened->units_per_EM == 0) {
        FT_Done_Face(opened);
        return false;
    }
    face = opened;
    filePath.Assign(path);
    faceIndex = index;
    return true;
}

void CQB_VemoFontFace::AddUser(CQB_VemoFont* font) {
    if (!font || font->faceLink.get() == this) {
        return;
    }
    font->faceLink = shared_from_this();
}

void CQB_VemoFontFace::RemoveUser(CQB_VemoFont* font) {
    if (font && font->faceLink.get() == this) {
        font->faceLink.reset();
    }
}

long CQB_VemoFontFace::UserCount() const {
    const long count = weak_from_this().use_count();
    return inCache ? count - 1 : count;
}

CQB_VemoFontFaceRef GetFontFace(const CQB_VemoFont* font, int flags) {
    if (!font || font->kind != CQB_VemoFont::kKindFile || font->filePath.IsEmpty()) {
        return nullptr;
    }
    return GetFontFaceOfFile(font->filePath, 0, font->kind, flags);
}

CQB_VemoFontFaceRef GetFontFaceOfFile(const CQB_FilePath& path, int32_t index, uint32_t kind,
                                      int flags) {
    auto& list = face_list();
    // Linux paths are case-sensitive: the key is the exact path text and the face index.
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->faceIndex == index && (*it)->filePath.Text() == path.Text()) {
            CQB_VemoFontFaceRef found = *it;
            if ((flags & kFontFaceMoveToFront) && it != list.begin()) {
                list.splice(list.begin(), list, it);
            }
            return found;
        }
    }
    if (!(flags & kFontFaceCreate)) {
        return nullptr;
    }
    auto entry = std::make_shared<CQB_VemoFontFace>();
    if (!entry->OpenFile(path, index, kind)) {
        return nullptr;
    }
    entry->inCache = true;
    list.push_front(entry);
    while (list.size() > tarnix::document::kFontFaceLimit) {
        // Users keep their reference and draw on; they join a fresh entry on their next GetFace.
        list.back()->inCache = false;
        list.pop_back();
    }
    return entry;
}

void ClearFontFaces() {
    auto& list = face_list();
    for (auto& entry : list) {
        entry->inCache = false;
    }
    list.clear();
}

namespace tarnix::document {

std::size_t font_face_count() {
    return face_list().size();
}

CQB_VemoFontFaceRef font_face_at(std::size_t position) {
    auto& list = face_list();
    if (position >= list.size()) {
        return nullptr;
    }
    auto it = list.begin();
    std::advance(it, static_cast<long>(position));
    return *it;
}

}  // namespace tarnix::document
