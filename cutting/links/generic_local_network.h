// CQB_VemoDevice_GenericLocalNetwork: a cutter of another instance reached through the
// local-network discovery list; a run's bytes travel as one framed cut session.
#pragma once

#include <memory>

#include "cutting/links/generic_base.h"

class CQB_XmlWriterMemory;

// The port's `path` is the name of the discovered service. The session is built in memory:
// Open starts it, each Write adds one data element, Send finishes and sends it.
class CQB_VemoDevice_GenericLocalNetwork : public CQB_VemoDevice_GenericBase {
public:
    explicit CQB_VemoDevice_GenericLocalNetwork(CQB_VemoCutter* cutter);
    ~CQB_VemoDevice_GenericLocalNetwork() override;

    bool Find(std::int32_t, std::int32_t, const wchar_t*) override { return true; }
    // False without the discovery list, without a service of the port's name, or when the
    // connection fails.
    bool Open(const CQB_DeviceCommSettings& settings) override;
    // Drops an unsent session and closes the list's connection; false without the list.
    bool Close() override;
    // One data element with the bytes in Base64; false outside an open session.
    bool Write(const void* bytes, std::uint32_t length, std::uint32_t& written) override;
    bool Read(void*, std::uint32_t, std::uint32_t&) override { return false; }
    // Sends "cmd:cutjob;<size>;" and the finished session; false when any byte is not sent.
    bool Send() override;

    bool HasSession() const { return writer_ != nullptr; }

private:
    std::unique_ptr<CQB_XmlWriterMemory> writer_;
};
