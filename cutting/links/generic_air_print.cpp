// The network printer transport.
#include "cutting/links/generic_air_print.h"

#include <algorithm>

#include "core/net/local_network_server.h"
#include "cutting/links/local_network_services.h"

namespace {

CQB_LocalNetworkServer* printer_list() {
    return tarnix::cutting::local_network_services().printer_browser.get();
}

}  // namespace

bool CQB_VemoDevice_GenericAirPrint::Find(std::int32_t, std::int32_t, const wchar_t*) {
    return true;
}

bool CQB_VemoDevice_GenericAirPrint::Open(const CQB_DeviceCommSettings& settings) {
    commSettings = settings;
    buffer_.clear();
    CQB_LocalNetworkServer* list = printer_list();
    if (list == nullptr) {
        return false;
    }
    CQB_LocalNetworkService* service =
        CQB_LocalNetworkServiceList::FindByName(list->services, port.path.c_str());
    if (service == nullptr) {
        return false;
    }
    service->user_text = commSettings.texts[0];
    CQB_NetworkPrinterInfo printer;
    if (!list->SelectService(service, printer)) {
        return false;
    }
    socket_ = std::make_unique<CQB_TCPSocket>();
    socket_->SetHost(printer.address);
    for (const std::uint16_t number : kPrinterPorts) {
        socket_->port = number;
        if (socket_->Connect()) {
            return true;
        }
    }
    socket_.reset();
    return false;
}

bool CQB_VemoDevice_GenericAirPrint::Close() {
    socket_.reset();
    buffer_.clear();
    return printer_list() != nullptr;
}

bool CQB_VemoDevice_GenericAirPrint::Write(const void* bytes, std::uint32_t length,
                                           std::uint32_t& written) {
    written = 0;
    if (length > 0 && bytes == nullptr) {
        return false;
    }
    if (length > kMaxJobBytes - std::min(buffer_.size(), kMaxJobBytes)) {
        return false;
    }
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    buffer_.insert(buffer_.end(), p, p + length);
    written = length;
    return true;
}

bool CQB_VemoDevice_GenericAirPrint::Read(void*, std::uint32_t, std::uint32_t& read) {
    read = 0;
    return false;
}

bool CQB_VemoDevice_GenericAirPrint::Send() {
    if (buffer_.empty()) {
        return false;
    }
    if (socket_) {
        std::size_t sent = 0;
        while (sent < buffer_.size()) {
            const std::size_t piece = std::min(kSendPiece, buffer_.size() - sent);
            if (socket_->Write(buffer_.data() + sent, piece) != static_cast<long>(piece)) {
                buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<long>(sent));
                return false;
            }
            sent += piece;
        }
        buffer_.clear();
        return true;
    }
    CQB_LocalNetworkServer* list = printer_list();
    if (list == nullptr || !list->Send(buffer_.data(), buffer_.size())) {
        return false;
    }
    buffer_.clear();
    return true;
}
