// The installed fonts of the system, listed and resolved through fontconfig.
#include "document/text/installed_fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <map>
#include <optional>
#include <tuple>

#include "core/text/wstring.h"

namespace tarnix::document {
namespace {

std::wstring wide_from_utf8(const FcChar8* text) {
    if (!text) {
        return {};
    }
    return CQB_WString::FromUtf8(reinterpret_cast<const char*>(text)).c_str();
}

std::wstring pattern_text(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch) {
        return {};
    }
    return wide_from_utf8(value);
}

int pattern_int(FcPattern* pattern, const char* object, int fallback) {
    int value = fallback;
    if (FcPatternGetInteger(pattern, object, 0, &value) != FcResultMatch) {
        return fallback;
    }
    return value;
}

std::optional<InstalledFace> face_from_pattern(FcPattern* pattern) {
    FcChar8* file = nullptr;
    FcBool scalable = FcFalse;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch || !file) {
        return std::nullopt;
    }
    if (FcPatternGetBool(pattern, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) {
        return std::nullopt;
    }
    InstalledFace face;
    face.file = reinterpret_cast<const char*>(file);
    face.family = pattern_text(pattern, FC_FAMILY);
    face.style = pattern_text(pattern, FC_STYLE);
    face.fullName = pattern_text(pattern, FC_FULLNAME);
    face.postScriptName = pattern_text(pattern, FC_POSTSCRIPT_NAME);
    face.index = pattern_int(pattern, FC_INDEX, 0);
    face.weight = pattern_int(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    face.slant = pattern_int(pattern, FC_SLANT, FC_SLANT_ROMAN);
    face.width = pattern_int(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    // Variable fonts list their named instances with the upper 16 bits of the index; the
    // default instance is the face itself.
    if (face.family.empty() || face.index < 0) {
        return std::nullopt;
    }
    return face;
}

int compare_icase(const std::wstring& a, const std::wstring& b) {
    return wcscasecmp(a.c_str(), b.c_str());
}

struct Cache {
    bool listed = false;
    std::vector<InstalledFace> faces;
    std::map<std::tuple<std::wstring, bool, bool>, std::optional<InstalledFace>> resolved;
};

Cache& cache() {
    static Cache c;
    return c;
}

std::vector<InstalledFace> read_faces() {
    std::vector<InstalledFace> faces;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_POSTSCRIPT_NAME, FC_FILE, FC_INDEX,
                         FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_SCALABLE, static_cast<char*>(nullptr));
    FcFontSet* set = (pattern && objects) ? FcFontList(nullptr, pattern, objects) : nullptr;
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            if (auto face = face_from_pattern(set->fonts[i])) {
                faces.push_back(std::move(*face));
            }
        }
        FcFontSetDestroy(set);
    }
    if (objects) {
        FcObjectSetDestroy(objects);
    }
    if (pattern) {
        FcPatternDestroy(pattern);
    }
    // fontconfig lists in no stated order: sort so that the list and the face kept for a
    // repeated family and style do not depend on it.
    std::sort(faces.begin(), faces.end(), [](const InstalledFace& a, const InstalledFace& b) {
        if (int c = compare_icase(a.family, b.family)) {
            return c < 0;
        }
        if (int c = compare_icase(a.style, b.style)) {
            return c < 0;
        }
        if (a.file != b.file) {
            return a.file < b.file;
        }
        return a.index < b.index;
    });
    auto same_face = [](const InstalledFace& a, const InstalledFace& b) {
        return a.family == b.family && a.style == b.style;
    };
    faces.erase(std::unique(faces.begin(), faces.end(), same_face), faces.end());
    return faces;
}

int style_distance(const InstalledFace& face, int weight, bool italic) {
    const bool face_italic = face.slant != FC_SLANT_ROMAN;
    return (face_italic != italic ? 100000 : 0) + std::abs(face.weight - weight) * 10 +
           std::abs(face.width - FC_WIDTH_NORMAL);
}

std::optional<InstalledFace> substitute(const std::wstring& family, int weight, bool italic) {
    CQB_WString name;
    name.Set(family.c_str());
    const std::string utf8 = name.ToUtf8StdString();
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) {
        return std::nullopt;
    }
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::optional<InstalledFace> face;
    if (match) {
        face = face_from_pattern(match);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return face;
}

}  // namespace

std::vector<InstalledFace> list_installed_faces() {
    Cache& c = cache();
    if (!c.listed) {
        c.faces = read_faces();
        c.listed = true;
    }
    return c.faces;
}

bool locate_installed_face(const std::wstring& family, bool bold, bool italic, InstalledFace* out) {
    Cache& c = cache();
    auto key = std::make_tuple(family, bold, italic);
    auto found = c.resolved.find(key);
    if (found == c.resolved.end()) {
        if (!c.listed) {
            c.faces = read_faces();
            c.listed = true;
        }
        const int weight = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
        const InstalledFace* best = nullptr;
        int best_distance = 0;
        for (const InstalledFace& face : c.faces) {
            if (compare_icase(face.family, family) != 0) {
                continue;
            }
            const int distance = style_distance(face, weight, italic);
            if (!best || distance < best_distance) {
                best = &face;
                best_distance = distance;
            }
        }
        std::optional<InstalledFace> chosen;
        if (best) {
            chosen = *best;
        } else {
            chosen = substitute(family, weight, italic);
        }
        found = c.resolved.emplace(key, std::move(chosen)).first;
    }
    if (!found->second) {
        return false;
    }
    if (out) {
        *out = *found->second;
    }
    return true;
}

void forget_installed_faces() {
    Cache& c = cache();
    c.listed = false;
    c.faces.clear();
    c.resolved.clear();
}

}  // namespace tarnix::document
