// The ".vemopat" media importer: the native file reader opens the file, its picture is decoded
// and copied into the importer's pixels.
#include "library/entries/pattern_importer.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "formats/design/design_file.h"
#include "imaging/import/media_importer_registry.h"

bool CQB_MediaImporterVemoPattern::CanLoad(const CQB_FilePath& path) const {
    if (path.IsEmpty() || !EqualsExtensionIgnoringCase(path.GetExtension(), kExtension)) {
        return false;
    }
    std::FILE* file = std::fopen(path.GetPathUtf8().c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    // Blanks and a byte-order mark may come before the first element.
    bool markup = false;
    for (int i = 0; i < 64; ++i) {
        const int c = std::fgetc(file);
        if (c == EOF) {
            break;
        }
        if (c == '<') {
            markup = true;
            break;
        }
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != 0xEF && c != 0xBB &&
            c != 0xBF) {
            break;
        }
    }
    std::fclose(file);
    return markup;
}

bool CQB_MediaImporterVemoPattern::Load(const CQB_FilePath& path) {
    FreePixels();
    try {
        CQB_VemoDigiFile file;
        if (!file.Open(path) || file.Kind() != CQB_VemoDigiFileKind::kPattern) {
            return false;
        }
        const std::unique_ptr<CQB_Image> picture = file.LoadPicture();
        if (picture == nullptr || picture->pixels == nullptr || picture->width == 0 ||
            picture->height == 0 ||
            (picture->bits_per_pixel != 24 && picture->bits_per_pixel != 32) ||
            static_cast<long long>(picture->width) * picture->height > kMaxPixels) {
            return false;
        }
        const std::size_t bytes =
            std::size_t(picture->width) * picture->height * (picture->bits_per_pixel / 8u);
        if (bytes > picture->byte_size) {
            return false;
        }
        std::unique_ptr<std::uint8_t[]> pixels(new std::uint8_t[bytes]);
        std::memcpy(pixels.get(), picture->pixels.get(), bytes);
        TakePixels(std::move(pixels), static_cast<int>(picture->width),
                   static_cast<int>(picture->height), picture->bits_per_pixel);
        return true;
    } catch (const std::bad_alloc&) {
        FreePixels();
        return false;
    }
}

namespace tarnix::library {

void register_pattern_importer(CQB_MediaImporterRegistry& registry) {
    auto importer =
        std::unique_ptr<CQB_MediaImporter>(new (std::nothrow) CQB_MediaImporterVemoPattern);
    if (importer == nullptr) {
        return;
    }
    const CQB_MediaImporter* kept = importer.get();
    registry.AddImporter(std::move(importer));
    registry.RegisterImporter(
        CQB_MediaExtensionList{{CQB_MediaImporterVemoPattern::kExtension}, L"Pattern (*.vemopat)"},
        kept, 1);
}

}  // namespace tarnix::library
