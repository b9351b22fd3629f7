// Native pattern files made by the tests and what a selection's objects say of their fill.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "document/fills/pattern_fill.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/page/selection_properties.h"
#include "formats/design/design_file.h"
#include "tests/support/picture_assets.h"

namespace tarnix::test {

// A 4 x 2 PNG: two red columns, then two blue ones.
inline std::vector<std::uint8_t> stripes_png() {
    CQB_Image picture;
    make_picture(picture, 4, 2, 72, [](int x, int) {
        return x < 2 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255};
    });
    std::uint32_t size = 0;
    const std::unique_ptr<std::uint8_t[]> png = EncodeImageToPng(picture, size);
    return std::vector<std::uint8_t>(png.get(), png.get() + size);
}

// A native file of the kind, titled, carrying the stripes; false when it cannot be written.
inline bool write_stripes_file(const CQB_FilePath& path, const wchar_t* title,
                               CQB_VemoDigiFileKind kind = CQB_VemoDigiFileKind::kPattern) {
    CQB_VemoDigiFileRecord record;
    record.kind = kind;
    record.contents.header.title.Set(title);
    record.picture_type = "png";
    record.picture = stripes_png();
    CQB_VemoObjectGroup drawing;
    record.contents.parts.push_back({CQB_WString(), &drawing});
    return CQB_VemoDigiFile::Write(path, record);
}

inline std::uint32_t fill_type_of(CQB_VemoObject* object) {
    std::uint32_t type = 99;
    object->GetFillType(&type);
    return type;
}

// The selection's pattern; null while none of its objects has one.
inline CQB_VemoPatternFill* selection_pattern(CQB_VemoSelectionList& selection) {
    CQB_VemoPatternFill* pattern = nullptr;
    tarnix::document::GetCommonPattern(selection, &pattern);
    return pattern;
}

}  // namespace tarnix::test
