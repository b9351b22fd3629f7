// CQB_VemoObjectImporterMtc: MTC project files (pages of named layers of shapes, with embedded
// files and pattern textures) read one page at a time into a group of shapes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/files/file_path.h"
#include "formats/foreign/object_importer.h"

class CQB_VemoObjectShape;

// A shape's picture fill: the texture's PNG bytes (inside the file being read) and its
// placement numbers as the file gives them (rotation a, scale b, offsets c·b and d·b).
struct CQB_MtcTexture {
    const std::uint8_t* png = nullptr;
    std::uint32_t size = 0;
    double a = 0, b = 0, cb = 0, db = 0;
};

class CQB_VemoObjectImporterMtc : public CQB_VemoObjectImporter {
public:
    // A file claiming more pages than this counts as holding none.
    static constexpr int kMaxPages = 100;
    static constexpr std::size_t kMaxFileBytes = 256u << 20;
    // Nodes and shapes one read reports; a file asking for more ends the read where it is.
    static constexpr std::size_t kMaxNodes = 5'000'000;
    static constexpr std::size_t kMaxShapes = 200'000;
    static constexpr int kMaxLayerDepth = 64;

    CQB_VemoObjectImporterMtc();
    ~CQB_VemoObjectImporterMtc() override;

    // Page 0.
    std::unique_ptr<CQB_VemoObject> ImportFile(const CQB_FilePath& path,
                                               std::uint32_t flags) override;
    // The page's group named after the file; an empty group for a file without pages; null
    // when the file cannot be read. The flags are not used.
    std::unique_ptr<CQB_VemoObject> ImportPage(const CQB_FilePath& path, int page,
                                               std::uint32_t flags) override;
    // 0 when the file cannot be read, is no MTC file or claims more than kMaxPages. Nothing is
    // written.
    int GetPageCount(const CQB_FilePath& path);

    // Where each page import makes the folder of its own that takes the file's embedded files:
    // the program's temporary folder unless set.
    void SetFileFolder(const CQB_FilePath& folder) { file_folder_ = folder; }
    const CQB_FilePath& GetFileFolder() const { return file_folder_; }
    // The folder the last page import extracted into; empty when it made none.
    const CQB_FilePath& GetRunFolder() const { return run_folder_; }
    // Keeps the imports' folders when the importer goes, for a caller whose objects refer to
    // files in them; otherwise they are removed with the importer.
    void KeepRunFolders() { keep_run_folders_ = true; }

    // On a worker the dash styles wait for RegisterLineStyles on the UI thread.
    void SetRegisterLineStylesLater(bool later) { register_later_ = later; }
    void RegisterLineStyles();

    // What the reader reports, in file units (inches; positions and sizes unscaled).
    virtual void BeginLayer(const std::wstring* name, std::uint32_t flags);
    virtual void EndLayer();
    virtual void BeginShape(const std::wstring* name);
    virtual void EndShape(bool closed);
    virtual void SetShapePosition(double x, double y);
    virtual void SetShapeSize(double w, double h);
    virtual void RotateShape(double angle);
    virtual void MoveTo(double x, double y);
    virtual void LineTo(double x, double y);
    virtual void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    virtual void SetSolidFill(std::uint32_t ignored, std::uint32_t color);
    virtual void SetDash(const double* lengths, int count);
    virtual void SetTextureFill(const CQB_MtcTexture& texture);

private:
    // A new folder for one import's embedded files; empty when none can be made.
    CQB_FilePath make_run_folder();

    std::vector<CQB_VemoObject*> groups_;
    CQB_VemoObject* group_ = nullptr;
    CQB_VemoObjectShape* shape_ = nullptr;
    std::wstring stem_;
    int image_counter_ = 0;
    CQB_FilePath file_folder_;
    CQB_FilePath run_folder_;
    std::vector<std::string> run_folders_;
    bool keep_run_folders_ = false;
    bool register_later_ = false;
    std::vector<std::unique_ptr<CQB_VemoLineStyle>> run_styles_;
    std::vector<std::pair<CQB_VemoObject*, const CQB_VemoLineStyle*>> dashes_;
};
