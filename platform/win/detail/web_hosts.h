// For the window layer: web views follow moves and visibility of their hosts' parents too.
#pragma once

namespace tarnix::platform::win_detail {

// Places and shows every web view as its host now stands; cheap when there are none.
void refresh_web_hosts();

}  // namespace tarnix::platform::win_detail
