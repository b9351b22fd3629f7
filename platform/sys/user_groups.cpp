// Group membership through the process's own credentials; nothing is asked of other programs.
#include "platform/sys/user_groups.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace tarnix::platform {

GroupMembership membership_of(const char* group) {
    GroupMembership result;
    const ::group* entry = group != nullptr ? ::getgrnam(group) : nullptr;
    if (entry == nullptr) {
        return result;
    }
    result.group_exists = true;
    const gid_t wanted = entry->gr_gid;
    if (::getegid() == wanted) {
        result.member = true;
        return result;
    }
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) {
        return result;
    }
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i) {
        if (groups[static_cast<std::size_t>(i)] == wanted) {
            result.member = true;
        }
    }
    return result;
}

std::string user_login_name() {
    const ::passwd* entry = ::getpwuid(::geteuid());
    return entry != nullptr && entry->pw_name != nullptr ? std::string(entry->pw_name)
                                                         : std::string();
}

}  // namespace tarnix::platform
