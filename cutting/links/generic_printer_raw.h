// CQB_VemoDevice_GenericPrinterRaw: a cutter behind a raw queue of the local print server.
#pragma once

#include "cutting/links/generic_base.h"
#include "platform/print/raw_print_queue.h"

// The port's `name` is the queue name; a port with no name but an index names the queue at that
// place (counted from 1) in the server's list, as ListSpoolerPrinters numbers them. What is
// written goes into a job named "VEMO" with one raw document: one job from Open to Close, or
// with `documentPerWrite` one job per write.
class CQB_VemoDevice_GenericPrinterRaw : public CQB_VemoDevice_GenericBase {
public:
    static constexpr const char* kDocumentName = "VEMO";

    using CQB_VemoDevice_GenericBase::CQB_VemoDevice_GenericBase;
    ~CQB_VemoDevice_GenericPrinterRaw() override;

    // A print queue cannot be found by USB ids: logs the ids, looks for a matching USB printer
    // (taking its device path as the port's `name`) and answers false in every case.
    bool Find(std::int32_t vendorId, std::int32_t productId, const wchar_t* text) override;
    // Starts a job when `documentPerWrite` is cleared on an open queue, and finishes the open
    // one when it is set. True.
    bool SetCommSettings(const CQB_DeviceCommSettings& settings) override;
    bool Open(const CQB_DeviceCommSettings& settings) override;
    // Finishes the job in progress and disconnects; true.
    bool Close() override;
    // The count is the whole length when the bytes were taken, else 0.
    bool Write(const void* bytes, std::uint32_t length, std::uint32_t& written) override;
    // A print queue sends nothing back: false.
    bool Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) override;

    bool IsOpen() const { return queue_.is_open(); }
    bool IsDocumentStarted() const { return queue_.document_started(); }

private:
    std::string queue_name() const;

    tarnix::platform::RawPrintQueue queue_;
};
