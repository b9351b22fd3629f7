#include "core/files/cloud_services.h"

namespace {

CQB_LocalOnlyServiceSet g_local_only;
CQB_CloudServiceSet* g_services = &g_local_only;

}  // namespace

CQB_CloudServiceSet& CloudServices() {
    return *g_services;
}

void SetCloudServices(CQB_CloudServiceSet* set) {
    g_services = set ? set : &g_local_only;
}
