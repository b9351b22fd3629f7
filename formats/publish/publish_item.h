// Publish items: one source file (design, picture or font) made ready to be written as a library
// file with its texts, preview, parts, instructions and variant groups; and the list the publish
// dialogs edit several items through.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/file_path.h"
#include "core/text/wstring.h"

class CQB_MediaImporterRegistry;
class CQB_VemoFont;
class CQB_VemoObject;
class CQB_VemoPublishPackage;
struct CQB_VemoDigiPage;

namespace tarnix::formats {

// A title made into one safe file-name component: no "/", "\\" or control characters, no leading
// ".", "." and ".." (and an empty result) become "_", at most kMaxNameBytes bytes of UTF-8 cut on
// a character boundary.
inline constexpr std::size_t kMaxNameBytes = 100;
std::wstring SafeFileName(std::wstring_view title);
// True when `path` names an entry directly or deeper inside `folder`, both made absolute with
// their existing links resolved and no ".." left over.
bool PathLiesInside(const CQB_FilePath& folder, const CQB_FilePath& path);

}  // namespace tarnix::formats

// A picture of the item that the publish dialog lists beside the item.
struct CQB_VemoPublishPart {
    CQB_FilePath path;
    CQB_WString file_name;
    CQB_WString name;
    std::uint8_t required = 0;
    std::int32_t value_a = 0;
    std::int32_t value_b = 1;
    CQB_WString note;
    std::int32_t width = 320;
    std::int32_t height = 240;
};

struct CQB_VemoPublishVariant {
    CQB_VemoPublishVariant();
    ~CQB_VemoPublishVariant();
    CQB_WString name;
    CQB_FilePath path;
    std::unique_ptr<CQB_VemoObject> group;
    bool loaded = false;
};

class CQB_VemoPublishVariantGroup {
public:
    CQB_VemoPublishVariantGroup();
    ~CQB_VemoPublishVariantGroup();
    // Imports the SVG file into a new variant; null when it cannot be read.
    CQB_VemoPublishVariant* AddVariant(const CQB_FilePath& path);

    CQB_WString name;
    std::vector<std::unique_ptr<CQB_VemoPublishVariant>> variants;
};

class CQB_VemoPublishItem {
public:
    enum Kind : std::int32_t { kKindUnset = 0, kKindDesign = 2, kKindImage = 3, kKindFont = 4 };
    enum SubKind : std::int32_t {
        kSubDesign = 0,
        kSubPattern = 2,
        kSubFont = 3,
        kSubMat = 5,
        kSubMatGroupTemplate = 6,
        kSubMatGroupFrame = 7,
        kSubBox = 8
    };
    // Run flag bit 0: the test file names.
    static constexpr std::uint32_t kFlagTestNames = 1;
    static constexpr int kPreviewSize = 240;
    static constexpr std::size_t kMaxTitleChars = 30;
    static constexpr std::size_t kMaxOutputNameChars = 255;

    // `package` may be null; then the preview lives in a working folder of the item's own.
    explicit CQB_VemoPublishItem(CQB_VemoPublishPackage* package,
                                 const CQB_MediaImporterRegistry* importers = nullptr);
    ~CQB_VemoPublishItem();
    CQB_VemoPublishItem(const CQB_VemoPublishItem&) = delete;
    CQB_VemoPublishItem& operator=(const CQB_VemoPublishItem&) = delete;

    void Reset();
    bool LoadFromFile(const CQB_FilePath& path);
    bool SetRequiredPart();
    bool RenderPreview(const CQB_FilePath& path);
    bool Validate();
    // The text the publish dialog shows for a status under "Invalid Input"; empty for 0.
    static const wchar_t* StatusText(std::int32_t status);
    // The library file name for the title as it stands (not made safe).
    CQB_WString GetOutputName(std::uint32_t flags) const;
    CQB_WString MakeOutputFileName(std::uint32_t flags) const { return GetOutputName(flags); }
    // The library file name built from the title made safe; what a run writes.
    std::wstring SafeOutputName(std::uint32_t flags) const;
    bool WriteInstructions(const CQB_FilePath& folder);
    CQB_VemoPublishVariantGroup* AddVariantGroup(const CQB_WString& name);
    // Validates the item and writes its library file into `folder` under its safe output name;
    // the written path becomes the output path. Nothing is left behind on failure.
    bool WriteLibraryFile(const CQB_FilePath& folder, std::uint32_t flags);

    const CQB_VemoObject* GetDesignGroup() const { return design_group_.get(); }
    const CQB_VemoFont* GetFont() const { return font_.get(); }
    const CQB_FilePath& GetPreviewPath() const { return preview_path; }
    const std::vector<std::unique_ptr<CQB_VemoPublishPart>>& GetParts() const { return parts_; }
    const std::vector<std::unique_ptr<CQB_VemoPublishVariantGroup>>& GetVariantGroups() const {
        return variant_groups_;
    }
    CQB_VemoPublishPackage* GetPackage() const { return package_; }

    std::int32_t status = 0;
    CQB_FilePath source_path;
    CQB_FilePath output_path;
    std::int32_t kind = kKindUnset;
    // 1 for items made through the package, 0 for the package's collage item.
    std::int32_t per_item = 1;
    std::int32_t sub_kind = kSubDesign;
    CQB_WString title;
    CQB_WString owner;
    CQB_WString category;
    CQB_WString keyword1;
    CQB_WString keyword2;
    CQB_WString keyword3;
    CQB_WString keyword4;
    CQB_WString description;
    CQB_WString extra_text;
    std::uint8_t include = 1;
    std::int32_t price = 0;
    std::int32_t price_extra = 0;
    std::int64_t price_value = 0;
    CQB_FilePath preview_path;
    // 0 none, 1 the instructions text, 2 the instruction files.
    std::int32_t instructions_kind = 0;
    CQB_WString instructions_text;
    CQB_FilePathList instruction_files;
    std::int32_t preview_serial = 0;
    // The upload check's replace choice.
    std::uint8_t replace = 0;

private:
    bool render_design(const CQB_FilePath& path);
    bool render_font(const CQB_FilePath& path);
    bool render_image(const CQB_FilePath& path);
    bool render_collage(const CQB_FilePath& path);
    bool write_font_archive(const CQB_FilePath& target);
    // The item as a native library file: a design's parts, a pattern's picture, a mat's
    // variant groups, with the preview and the instruction pages.
    bool write_native_file(const CQB_FilePath& target) const;
    // The instruction pages the library file carries; false when one cannot be read or held.
    bool instruction_pages(std::vector<CQB_VemoDigiPage>& pages) const;
    const CQB_MediaImporterRegistry* importers() const;
    const CQB_FilePath& working_folder();

    CQB_VemoPublishPackage* package_ = nullptr;
    const CQB_MediaImporterRegistry* importers_ = nullptr;
    std::unique_ptr<CQB_VemoObject> design_group_;
    std::unique_ptr<CQB_VemoFont> font_;
    std::vector<std::unique_ptr<CQB_VemoPublishPart>> parts_;
    std::vector<std::unique_ptr<CQB_VemoPublishVariantGroup>> variant_groups_;
    // The item's own working folder when it has no package; removed with the item.
    CQB_FilePath own_folder_;
};

// The items a publish dialog edits together (not owned), and which texts differ among them.
class CQB_VemoPublishList {
public:
    enum Differs : std::size_t {
        kDiffersSubKind = 0,
        kDiffersCategory,
        kDiffersExtra,
        kDiffersKeyword1,
        kDiffersKeyword2,
        kDiffersKeyword3,
        kDiffersKeyword4,
        kDiffersDescription,
        kDiffersCount
    };

    void AddItem(CQB_VemoPublishItem* item);
    void Clear();
    void SetTextForAll(const CQB_WString& category);
    void SetKeyword1ForAll(const CQB_WString& text);
    void SetKeyword2ForAll(const CQB_WString& text);
    void SetKeyword3ForAll(const CQB_WString& text);
    void SetKeyword4ForAll(const CQB_WString& text);
    void SetDescriptionForAll(const CQB_WString& text);

    const std::vector<CQB_VemoPublishItem*>& Items() const { return items_; }
    bool Differs(std::size_t flag) const { return flag < kDiffersCount && differs_[flag] != 0; }

    std::uint16_t value = 0;

private:
    void set_for_all(CQB_WString CQB_VemoPublishItem::*text, const CQB_WString& value);

    std::vector<CQB_VemoPublishItem*> items_;
    std::uint8_t differs_[kDiffersCount] = {};
};
