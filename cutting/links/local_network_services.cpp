// The program-wide local-network record.
#include "cutting/links/local_network_services.h"

#include "core/net/local_network_server.h"

namespace tarnix::cutting {

LocalNetworkServices& local_network_services() {
    static LocalNetworkServices services;
    return services;
}

}  // namespace tarnix::cutting
