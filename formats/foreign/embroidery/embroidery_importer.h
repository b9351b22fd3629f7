// The importers of embroidery stitch files: one layer of one stroked outline per thread colour.
// The eight formats share one implementation; each names its reader.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/text/wstring.h"
#include "formats/foreign/object_importer.h"

class CQB_VemoObjectGroupFolder;
class CQB_VemoObjectShape;
struct CQB_StitchCallbacks;

class CQB_VemoObjectImporterEmbroidery : public CQB_VemoObjectImporter {
public:
    // The layer named after the file; null (with a reason in GetFailureText) when the file
    // cannot be read, is not of the format, or holds no stitches.
    std::unique_ptr<CQB_VemoObject> ImportFile(const CQB_FilePath& path,
                                               std::uint32_t flags) override;
    // The same over bytes in memory; `path` names the layer.
    std::unique_ptr<CQB_VemoObject> ImportBytes(const std::uint8_t* data, std::size_t size,
                                                const CQB_FilePath& path);
    std::string GetFailureText() const override { return failure_; }

    virtual void MoveTo(double x, double y);
    virtual void LineTo(double x, double y);
    virtual void CurveTo(double, double, double, double, double, double) {}
    virtual void BeginShape();
    virtual void EndShape();
    virtual void SetColor(std::uint32_t colour);

protected:
    // Decodes the bytes and emits them to `callbacks`; false with `why` set when it cannot.
    virtual bool RunReader(const std::uint8_t* data, std::size_t size,
                           const CQB_StitchCallbacks& callbacks, std::string* why) = 0;
    // The machine formats store y upwards.
    virtual bool FlipsDesign() const { return true; }

private:
    void close_open_sub_path();
    std::unique_ptr<CQB_VemoObject> finish_layer(std::unique_ptr<CQB_VemoObjectGroupFolder> layer,
                                                 const CQB_FilePath& path);

    std::vector<CQB_VemoObjectGroupFolder*> layers_made_;
    CQB_VemoObjectGroupFolder* current_layer_ = nullptr;
    CQB_VemoObjectShape* current_shape_ = nullptr;
    CQB_WString file_name_;
    int status_ = 0;
    int point_count_ = 0;
    // Where the needle stands, in inches: a run of stitches starts there.
    double needle_x_ = 0;
    double needle_y_ = 0;
    std::string failure_;
};

class CQB_VemoObjectImporterPes : public CQB_VemoObjectImporterEmbroidery {
protected:
    bool RunReader(const std::uint8_t* data, std::size_t size, const CQB_StitchCallbacks& callbacks,
                   std::string* why) override;
    bool FlipsDesign() const override { return false; }
};

// The machine formats read by CQB_FileEmbroidery; their designs are flipped top to bottom.
class CQB_VemoObjectImporterDst : public CQB_VemoObjectImporterEmbroidery {
protected:
    bool RunReader(const std::uint8_t* data, std::size_t size, const CQB_StitchCallbacks& callbacks,
                   std::string* why) override;
};
class CQB_VemoObjectImporterExp : public CQB_VemoObjectImporterEmbroidery {
protected:
    bool RunReader(const std::uint8_t* data, std::size_t size, const CQB_StitchCallbacks& callbacks,
                   std::string* why) override;
};
class CQB_VemoObjectImporterXxx : public CQB_VemoObjectImporterEmbroidery {
protected:
    bool RunReader(const std::uint8_t* data, std::size_t size, const CQB_StitchCallbacks& callbacks,
                   std::string* why) override;
};

class CQB_VemoObjectImporterJef : public CQB_VemoObjectImporterEmbroidery {
protected:
    bool RunReader(const std::uint8_t* data, std::size_t size, const CQB_StitchCallbacks& callbacks,
                   std::string* why) override;
};
class CQB_VemoObjectImporterSew : public CQB_VemoObjectImporterEmbroidery {
protected:
    bool RunReader(const std::uint8_t* data, std::size_t size, const CQB_StitchCallbacks& callbacks,
                   std::string* why) override;
};
class CQB_VemoObjectImporterHus : public CQB_VemoObjectImporterEmbroidery {
protected:
    bool RunReader(const std::uint8_t* data, std::size_t size, const CQB_StitchCallbacks& callbacks,
                   std::string* why) override;
};
class CQB_VemoObjectImporterVip : public CQB_VemoObjectImporterEmbroidery {
protected:
    bool RunReader(const std::uint8_t* data, std::size_t size, const CQB_StitchCallbacks& callbacks,
                   std::string* why) override;
};

namespace tarnix::formats {

// The importer of a stitch file's Import filter ("*.pes", "*.jef", ...); null for another.
std::unique_ptr<CQB_VemoObjectImporter> make_embroidery_importer(const std::wstring& filter);

}  // namespace tarnix::formats
