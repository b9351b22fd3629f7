// CQB_VemoCutObjectProcessor: turns a page's design objects into the objects that are cut
// (welded, cropped to the cutting area, dashed) without changing the design.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CQB_LogFile;
class CQB_VemoObject;
class CQB_VemoPage;

struct CQB_VemoCutObjectProcessorOptions {
    // The cutting area, inches.
    double left = 0.0;
    double right = 12.0;
    double top = 0.0;
    double bottom = 12.0;
    // Carried for the callers; no step of the processor reads it.
    double simplify_threshold = 0.2;
    // Passed to the union of each weld cluster.
    std::uint8_t simplify = 0;
    std::uint8_t weld = 1;
    std::uint8_t crop = 1;
    std::uint8_t dash = 1;
    // Read by the cut job list: take the print images and keep them with the output.
    std::uint8_t include_images = 0;
};

class CQB_VemoCutObjectProcessor {
public:
    using ObjectList = std::vector<CQB_VemoObject*>;
    using OwnedList = std::vector<std::unique_ptr<CQB_VemoObject>>;

    // Flags of CollectOutputObjects.
    enum OutputFlag : std::uint32_t {
        kSkipImages = 0x1,
        kSkipPrintCutCut = 0x2,
        kSkipPrintCutPrint = 0x4,
        kSelectedOnly = 0x8,
    };

    CQB_VemoCutObjectProcessor() = default;
    ~CQB_VemoCutObjectProcessor();
    CQB_VemoCutObjectProcessor(const CQB_VemoCutObjectProcessor&) = delete;
    CQB_VemoCutObjectProcessor& operator=(const CQB_VemoCutObjectProcessor&) = delete;

    // Inserts the objects at the front of the sources; neighbouring repeats are dropped when the
    // sources already held objects.
    void SetSourceObjects(const ObjectList& objects);
    // The cuttable objects of the page's root.
    void TakeRootObjects(CQB_VemoPage* page);
    // The same, and the page's visible images in front of the print images.
    void TakeObjectsFrom(CQB_VemoPage* page);

    // Weld, crop and dash as the options ask; every source then has its cut object.
    void Process(const CQB_VemoCutObjectProcessorOptions& given);

    void CollectOutputObjects(ObjectList& out, std::uint32_t flags) const;
    // The visible outputs that are not print parts, then the visible print images.
    void AppendOutputTo(ObjectList& out) const;

    void ClearTemporaryObjects();
    void ClearCropResults();
    void ClearDashObjects();
    void ClearProcessedCopies();

    // Steps of Process.
    void WeldOverlapping(bool simplify);
    void CollectWeldObjects(ObjectList& out) const;
    void CropToArea(double left, double right, double top, double bottom);
    void MarkCropCandidates(double left, double right, double top, double bottom,
                            ObjectList& candidates);
    void BuildDashes();

    ObjectList sources;
    // One per source that yields a cut object; each is a source or a result owned below.
    ObjectList outputs;
    ObjectList print_images;
    // Welded shapes.
    OwnedList temporary_objects;
    OwnedList crop_results;
    // Made by the dash step, and taken over from their objects when the outputs are collected.
    OwnedList dash_objects;
    OwnedList dash_outputs;
    OwnedList processed_copies;
    // Single weld-flagged objects whose flag is off while processing.
    ObjectList parked_objects;
    CQB_VemoCutObjectProcessorOptions options;
    CQB_LogFile* log = nullptr;
};
