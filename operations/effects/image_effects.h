// The image effects: black and white, brightness and contrast, grayscale and halftone run over
// the full pixels of the selected image objects, with a preview object per image.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "geometry/kit/box.h"

class CQB_DrawContext;
class CQB_Image;
class CQB_VemoObject;
class CQB_VemoObjectImage;
class CQB_VemoObjectShape;
class CQB_VemoPage;
class CQB_VemoPathList;
class CQB_VemoSelectionList;

// Base of the settings records the effect dialogs edit in place.
class CQB_VemoImageFxSettings {
public:
    virtual ~CQB_VemoImageFxSettings() = default;
};

class CQB_VemoImageFxDitherBaseSettings : public CQB_VemoImageFxSettings {
public:
    int ditherMethod = 0;   // 0 none, 1 ordered, 2 Floyd, 3 Jarvis, 4 Stucki
    int ditherSize = 8;     // side of the ordered pattern
    int ditherPattern = 1;  // 0 dot, 1 Bayer, 2 corner, 3 45 degrees
};

class CQB_VemoImageFxBlackWhiteSettings : public CQB_VemoImageFxDitherBaseSettings {
public:
    int threshold = 128;
};

class CQB_VemoImageFxGrayscaleSettings : public CQB_VemoImageFxDitherBaseSettings {
public:
    int method = 0;
    int levels = 255;
};

class CQB_VemoImageFxBrightnessSettings : public CQB_VemoImageFxSettings {
public:
    int brightness = 0;  // -100..100
    int contrast = 0;    // -100..100
};

class CQB_VemoImageFxHalftoneSettings : public CQB_VemoImageFxSettings {
public:
    enum Mode : int { kDithering = 0, kErrorDiffusion = 1 };
    enum Kernel : int { kFloyd = 0, kStucki = 1, kJarvis = 2 };

    int mode = kDithering;
    int kernel = kFloyd;  // error diffusion
    int size = 8;         // dithering: 2, 4 or 8
    int pattern = 1;      // dithering: 0 dot, 1 Bayer, 2 corner, 3 45 degrees
};

// One image object's last filtered pixels and the object that shows them.
struct CQB_VemoImageFxSource {
    CQB_VemoImageFxSource();
    ~CQB_VemoImageFxSource();

    std::unique_ptr<CQB_Image> filteredImage;
    std::unique_ptr<CQB_VemoObjectImage> previewObject;  // never in a document
    std::unique_ptr<CQB_VemoPathList> resultOutline;     // not filled by the image effects
    // Filtered from a copy reduced for the preview: shown, never applied.
    bool reduced = false;
    // The source's pixels reduced for the preview scale they were made at, kept across changes
    // of the settings; the full picture's size.
    std::unique_ptr<CQB_Image> reducedSource;
    double reducedScale = 0;
    std::uint32_t fullWidth = 0;
    std::uint32_t fullHeight = 0;
};

class CQB_VemoImageFx {
public:
    using Box = tarnix::geometry::Box;
    using Record = std::pair<CQB_VemoObject*, std::unique_ptr<CQB_VemoImageFxSource>>;

    CQB_VemoImageFx() = default;
    CQB_VemoImageFx(const CQB_VemoImageFx&) = delete;
    CQB_VemoImageFx& operator=(const CQB_VemoImageFx&) = delete;
    virtual ~CQB_VemoImageFx();

    // Collects the image objects of the selection at any depth of groups; the flags are unused.
    virtual bool SetSource(CQB_VemoSelectionList* selection, int flags);
    // The base does nothing; the effects filter every source afresh.
    virtual bool Compute();
    virtual bool SmoothResults();
    virtual std::unique_ptr<CQB_VemoObject> BuildPreviewGroup(std::uint32_t copyFlags);
    // Every source with filtered full-resolution pixels takes them as its new image file; the
    // undo action is the dialog's, which takes page snapshots itself.
    virtual bool Apply(void* undoAction);
    virtual CQB_VemoImageFxSettings* GetSettings() = 0;
    // Deletes the empty groups and layers under the object.
    virtual void RemoveEmptyContainers(CQB_VemoObject* object);
    virtual void OnShapeCreated(CQB_VemoObjectShape* shape);
    virtual void OnApplied(CQB_VemoPage* page);

    // Each record's preview object, or the source where there is none.
    void DrawPreview(CQB_DrawContext& drawContext);
    void AddImageSources(CQB_VemoObject* object);
    void ClearPreviews();
    void ClearRecords();
    // The record of an object, or null.
    CQB_VemoImageFxSource* FindRecord(const CQB_VemoObject* object) const;

    // In the order the images were found; an image reached again keeps its place.
    std::vector<Record> sources;
    Box sourceBox{0, 0, 0, 0};  // inches
    // The preview's screen pixels per internal unit: above 0, Compute filters copies of the
    // pictures reduced to no more pixels than the preview shows of them; 0 filters the full
    // pixels, the only results Apply takes.
    double previewScale = 0;

protected:
    // True when the record received a filtered image and a preview object.
    virtual bool ApplyFilter(CQB_VemoObject* source, CQB_VemoImageFxSource* record);

    // Every record afresh, in the order the images were found: the effects' Compute.
    bool compute_all();

    using Filter = std::function<bool(const CQB_Image& source, CQB_Image& target)>;
    // Loads the source's pixels, runs the filter into a zeroed target of the same size and
    // depth and, on success, stores the target and a preview object placed like the source.
    bool run_filter(CQB_VemoObject* source, CQB_VemoImageFxSource* record, const Filter& filter);

private:
    void add_source(CQB_VemoObject* object);
    // With a preview scale, the loaded pixels resampled to what the preview shows of `image`;
    // true when they were reduced.
    bool reduce_for_preview(const CQB_VemoObject& image, CQB_Image& loaded) const;
};

namespace tarnix::operations {

// An effect with settings of its own type whose Compute filters every source afresh; the
// effect itself gives only the filter (ApplyFilter).
template <class Settings>
class SettingsImageFx : public CQB_VemoImageFx {
public:
    bool Compute() override { return compute_all(); }
    CQB_VemoImageFxSettings* GetSettings() override { return &settings; }

    Settings settings;
};

}  // namespace tarnix::operations

class CQB_VemoImageFxBlackWhite
    : public tarnix::operations::SettingsImageFx<CQB_VemoImageFxBlackWhiteSettings> {
protected:
    bool ApplyFilter(CQB_VemoObject* source, CQB_VemoImageFxSource* record) override;
};

class CQB_VemoImageFxBrightness
    : public tarnix::operations::SettingsImageFx<CQB_VemoImageFxBrightnessSettings> {
protected:
    bool ApplyFilter(CQB_VemoObject* source, CQB_VemoImageFxSource* record) override;
};

class CQB_VemoImageFxGrayscale
    : public tarnix::operations::SettingsImageFx<CQB_VemoImageFxGrayscaleSettings> {
protected:
    bool ApplyFilter(CQB_VemoObject* source, CQB_VemoImageFxSource* record) override;
};

// Dithering lays the ordered pattern of the chosen size over the image in black and white;
// error diffusion spreads each pixel's black-or-white error by the chosen kernel.
class CQB_VemoImageFxHalftone
    : public tarnix::operations::SettingsImageFx<CQB_VemoImageFxHalftoneSettings> {
public:
    // The halftone filter's own threshold, kept for both modes.
    static constexpr int kThreshold = 100;

protected:
    bool ApplyFilter(CQB_VemoObject* source, CQB_VemoImageFxSource* record) override;
};
