// The user's account and its groups, as the serial-port access advice needs them.
#pragma once

#include <string>

namespace tarnix::platform {

struct GroupMembership {
    bool group_exists = false;
    // Whether this process runs with the group: an account added to it since the login is not
    // yet, until the user logs in again.
    bool member = false;
};

GroupMembership membership_of(const char* group);
// The account's login name, or an empty text.
std::string user_login_name();

}  // namespace tarnix::platform
