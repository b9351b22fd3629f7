// The installed fonts of the system, listed and resolved through fontconfig.
#pragma once

#include <string>
#include <vector>

namespace tarnix::document {

// One installed outline face.
struct InstalledFace {
    std::wstring family;
    std::wstring style;
    std::wstring fullName;
    std::wstring postScriptName;
    std::string file;  // UTF-8 path
    int index = 0;     // face index inside a collection file
    int weight = 80;   // fontconfig weight (80 regular, 200 bold)
    int slant = 0;     // fontconfig slant (0 roman, 100 italic, 110 oblique)
    int width = 100;   // fontconfig width (100 normal)
};

// Every installed scalable face, sorted by family and style (ignoring case, then by file and
// index), with one face kept for each family and style.
std::vector<InstalledFace> list_installed_faces();

// The face of an installed family that draws it with the given weight and style: the family's
// own face closest to the request, else what fontconfig substitutes for the name. False when
// nothing can draw it.
bool locate_installed_face(const std::wstring& family, bool bold, bool italic, InstalledFace* out);

// Forgets the listed faces and resolutions, so the next call reads the configuration anew.
void forget_installed_faces();

}  // namespace tarnix::document
