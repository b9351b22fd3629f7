// The program-wide discovery lists of the local network that the cutter links use.
#pragma once

#include <memory>

class CQB_LocalNetworkServer;

namespace tarnix::cutting {

// Created on first use, kept for the run; an absent list means no discovery of that kind.
struct LocalNetworkServices {
    // Network printers (service type "_devurodezev._tcp"), for the AirPrint transport.
    std::unique_ptr<CQB_LocalNetworkServer> printer_browser;
    // Local-network cutters and companion apps, for the local-network transport.
    std::unique_ptr<CQB_LocalNetworkServer> cutter_browser;
};

LocalNetworkServices& local_network_services();

}  // namespace tarnix::cutting
