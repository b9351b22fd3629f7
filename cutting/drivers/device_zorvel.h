// CQB_VemoDeviceZorvel and CQB_VemoDevicePelvor4: the built-in families' dialects of the HPGL
// driver. Zorvel writes HPGL or DMPL by the model's command language, selects tools and reads
// marks its own way; Pelvor4 writes "PU"/"PD" HPGL and pads its mark command for some models.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cutting/drivers/device_hpgl.h"

class CQB_VemoTransportFactory;

namespace tarnix::cutting {

// Command languages of the model settings.
inline constexpr std::int32_t kLanguageHpgl = 1;
inline constexpr std::int32_t kLanguageDmpl = 2;
// Block sizes of the transports that take larger writes.
inline constexpr std::int32_t kUsbPrinterBlock = 96;
inline constexpr std::int32_t kSpoolerBlock = 480;
// Spaces after the Pelvor4 business models' mark-reading command.
inline constexpr std::size_t kMarkCommandPadding = 1024;

}  // namespace tarnix::cutting

// What both families do alike: the whole document goes on connect, writes go in the family's
// block size unless the transport takes larger ones, and a tool move aims the laser.
class CQB_VemoDeviceHpglFamily : public CQB_VemoDeviceHpgl {
public:
    bool IsReady() override { return true; }
    bool Connect(CQB_VemoDocument* document, CQB_VemoProgress* sink) override;
    void SetFlushPacing() override;
    void MoveToolTo(std::int32_t x, std::int32_t y) override;

protected:
    CQB_VemoDeviceHpglFamily(CQB_VemoCutter* maker, std::unique_ptr<CQB_VemoUsb_Base> connection,
                             std::int32_t family_block);

private:
    std::int32_t family_block_;
};

class CQB_VemoDeviceZorvel : public CQB_VemoDeviceHpglFamily {
public:
    // A null factory is the default transports; tests hand in a recording one.
    explicit CQB_VemoDeviceZorvel(CQB_VemoCutter* maker,
                                  CQB_VemoTransportFactory* factory = nullptr);

    void EndControl(std::uint32_t flags) override;
    bool MarkPosition() override;
    void PrepareRun() override;
    bool Initialise() override;
    void PenUp(std::int32_t x, std::int32_t y) override;
    void PenDown(std::int32_t x, std::int32_t y) override;
    void EndJob(std::int32_t copies_done, std::int32_t copies) override;
    void ComputeMarksOrigin() override;
    bool BeforeCopy(CQB_VemoProgress* sink) override;
    void AppendMarksCommand(CQB_VemoRegMarksBase* marks, std::int32_t x, std::int32_t y,
                            std::int32_t first, std::int32_t second) override;
    void ApplyToolData(const CQB_VemoCutterSettingsToolData* tool) override;
    void AppendPageEnd() override;
    void AfterCut() override;

    std::string pageEndText;

private:
    // The model's command language; 0 without a model.
    std::int32_t language() const;
    // The text for the model's language; null for any other.
    const char* in_language(const char* hpgl, const char* dmpl) const;
};

class CQB_VemoDevicePelvor4 : public CQB_VemoDeviceHpglFamily {
public:
    explicit CQB_VemoDevicePelvor4(CQB_VemoCutter* maker,
                                   CQB_VemoTransportFactory* factory = nullptr);

    void EndControl(std::uint32_t flags) override;
    bool TestConnection(CQB_VemoDocument* document) override;
    bool ScanMarks(CQB_VemoRegMarksBase* marks) override;
    bool UsesMarkScan() override { return true; }
    void PrepareRun() override;
    bool Initialise() override;
    void PenUp(std::int32_t x, std::int32_t y) override;
    void PenDown(std::int32_t x, std::int32_t y) override;
    void ComputeMarksOrigin() override;
    bool BeforeCopy(CQB_VemoProgress* sink) override;
    void AppendPageEnd() override { pendingText += "PG;"; }

    std::string pageEndText;
};
