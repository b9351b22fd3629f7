// Script steps of the store download windows: show one, queue a download, report the queue;
// and the window of designs a project uses without owning them.
#pragma once

#include <string>

class CQB_VemoWorkspaceUI;

namespace tarnix::app {

// "downloads N": shows download window N (0 the store's, 1 the library account's).
bool show_download_window(CQB_VemoWorkspaceUI& workspace, int which);
// "download-queue ADDRESS TYPE NAME": a new item in the store's queue, whose window shows it and
// starts the queue.
bool queue_download(CQB_VemoWorkspaceUI& workspace, const std::string& address,
                    const std::string& type, const std::string& name);
// "download-state [1] PATH": waits up to ten seconds for the running transfer of download window
// `which` to end, then writes "window visible=0|1 rows=N" and one line per item: "NAME STATE
// PROGRESS PATH" and the row's state text.
bool write_download_state(CQB_VemoWorkspaceUI& workspace, const std::string& path, int which = 0);
// "not-purchased TITLE,TITLE...": those titles become the designs not purchased, which the main
// window then shows; false for no title.
bool show_designs_not_purchased(CQB_VemoWorkspaceUI& workspace, const std::string& titles);

}  // namespace tarnix::app
