// The native pattern file as a picture: a media importer for ".vemopat" files that hands out
// the picture the file carries, so fills and tiles read such a file like any image.
#pragma once

#include <memory>
#include <string>

#include "imaging/import/media_importer.h"

class CQB_MediaImporterRegistry;

class CQB_MediaImporterVemoPattern : public CQB_MediaImporterOf<CQB_MediaImporterVemoPattern> {
public:
    static constexpr int kKindCode = 20;
    static constexpr const wchar_t* kExtension = L"vemopat";
    // Larger pictures are refused before their pixels are copied.
    static constexpr long long kMaxPixels = 1LL << 28;

    CQB_MediaImporterVemoPattern() : CQB_MediaImporterOf(kKindCode) {}
    std::wstring GetFileMask() const override { return L"*.vemopat"; }
    // False, without pixels, for a file that is no native pattern or whose picture does not
    // decode.
    bool Load(const CQB_FilePath& path) override;
    // The extension and a file that starts as markup; the reader decides the rest.
    bool CanLoad(const CQB_FilePath& path) const override;

protected:
    std::u16string GetKindName() const override { return u"Pattern"; }
    Transparency GetTransparency() const override {
        return bits_per_pixel_ == 32 ? Transparency::kSet : Transparency::kClear;
    }
};

namespace tarnix::library {

// Adds the pattern importer to the registry's extension table; called once at start-up, before
// the registry is shared.
void register_pattern_importer(CQB_MediaImporterRegistry& registry);

}  // namespace tarnix::library
