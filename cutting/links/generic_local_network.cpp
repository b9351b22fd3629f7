// The local-network sending transport: a cut session built in memory, sent framed.
#include "cutting/links/generic_local_network.h"

#include <string>

#include "core/net/local_network_server.h"
#include "core/xml/xml_writer.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/links/local_network_services.h"

namespace {

CQB_LocalNetworkServer* service_list() {
    return tarnix::cutting::local_network_services().cutter_browser.get();
}

void write_attribute(CQB_XmlWriter& writer, const char* name, const CQB_WString& value) {
    writer.WriteRaw(" ");
    writer.WriteRaw(name);
    writer.WriteRaw("=\"");
    writer.WriteEscapedUtf8(value.ToUtf8StdString().c_str(), true);
    writer.WriteRaw("\"");
}

}  // namespace

CQB_VemoDevice_GenericLocalNetwork::CQB_VemoDevice_GenericLocalNetwork(CQB_VemoCutter* cutter)
    : CQB_VemoDevice_GenericBase(cutter) {}

CQB_VemoDevice_GenericLocalNetwork::~CQB_VemoDevice_GenericLocalNetwork() = default;

bool CQB_VemoDevice_GenericLocalNetwork::Open(const CQB_DeviceCommSettings& settings) {
    commSettings = settings;
    writer_.reset();
    CQB_LocalNetworkServer* list = service_list();
    if (list == nullptr) {
        return false;
    }
    list->CloseService(nullptr);
    CQB_LocalNetworkService* service =
        CQB_LocalNetworkServiceList::FindByName(list->services, port.path.c_str());
    if (service == nullptr) {
        return false;
    }
    service->user_text = settings.texts[0];
    CQB_NetworkPrinterInfo info;
    if (!list->SelectService(service, info) || !list->OpenService()) {
        return false;
    }
    auto writer = std::make_unique<CQB_XmlWriterMemory>();
    CQB_XmlWriterOptions options;
    options.header = 1;
    options.relative_paths = 0;
    if (!writer->Begin(options)) {
        list->CloseService(service);
        return false;
    }
    CQB_WString company;
    CQB_WString model;
    if (owner != nullptr) {
        owner->GetName(company);
        owner->GetCurrentModelName(model);
    }
    writer->WriteRaw("<vemo_cut_session>\n<cutter");
    write_attribute(*writer, "company", company);
    write_attribute(*writer, "model", model);
    writer->WriteRaw(" >\n</cutter>\n");
    writer_ = std::move(writer);
    return true;
}

bool CQB_VemoDevice_GenericLocalNetwork::Close() {
    writer_.reset();
    CQB_LocalNetworkServer* list = service_list();
    if (list == nullptr) {
        return false;
    }
    list->CloseService(nullptr);
    return true;
}

bool CQB_VemoDevice_GenericLocalNetwork::Write(const void* bytes, std::uint32_t length,
                                               std::uint32_t& written) {
    written = 0;
    if (writer_ == nullptr || (bytes == nullptr && length != 0)) {
        return false;
    }
    writer_->WriteRaw("<data c=\"");
    writer_->WriteBase64(bytes, length);
    writer_->WriteRaw("\" />\n");
    written = length;
    return true;
}

bool CQB_VemoDevice_GenericLocalNetwork::Send() {
    CQB_LocalNetworkServer* list = service_list();
    if (list == nullptr || writer_ == nullptr) {
        return false;
    }
    writer_->WriteRaw("</vemo_cut_session>");
    writer_->End();
    std::unique_ptr<CQB_XmlWriterMemory> session = std::move(writer_);
    if (session->Size() == 0) {
        return false;
    }
    const std::string frame = "cmd:cutjob;" + std::to_string(session->Size()) + ";";
    return list->Send(frame.data(), frame.size()) && list->Send(session->Data(), session->Size());
}
