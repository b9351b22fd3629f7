// A hosted page control that takes over its page's downloads, as the store window does, and
// records what its download callbacks see.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/controls/web_browser.h"

namespace tarnix::test {

struct DownloadEvent {
    std::string what;  // "begin", "progress" or "stopped"
    std::wstring suggested;
    std::string target;
    std::uint64_t so_far = 0;
    std::int32_t result = 0;
};

class DownloadProbe : public CQB_WebBrowserControl {
public:
    class Host : public CQB_WtlWebBrowserControl {
    public:
        explicit Host(std::vector<DownloadEvent>* events) : events_(events) {}
        void OnDownloadBegin(CQB_WtlWebBrowserDownloadProgress* sink, std::uint64_t so_far,
                             std::uint64_t) override {
            record("begin", sink, so_far, 0);
        }
        void OnDownloadProgress(CQB_WtlWebBrowserDownloadProgress* sink, std::uint64_t so_far,
                                std::uint64_t) override {
            record("progress", sink, so_far, 0);
        }
        void OnDownloadStopped(CQB_WtlWebBrowserDownloadProgress* sink,
                               std::int32_t result) override {
            record("stopped", sink, 0, result);
        }

    private:
        void record(const char* what, CQB_WtlWebBrowserDownloadProgress* sink,
                    std::uint64_t so_far, std::int32_t result) {
            events_->push_back({what, sink->GetSuggestedFileName(),
                                sink->GetTargetPath().GetPathUtf8(), so_far, result});
        }
        std::vector<DownloadEvent>* events_;
    };

    explicit DownloadProbe(std::vector<DownloadEvent>* events) : events_(events) {}
    void CreateHost() override {
        creation_flags_ = CQB_WtlWebBrowserControl::kReplacePlaceholder |
                          CQB_WtlWebBrowserControl::kTakeDownloads;
        host_ = std::make_unique<Host>(events_);
        host_->SetListenToEvents(listen_);
    }

    // The events of one kind, in order.
    std::vector<DownloadEvent> Only(const std::string& what) const {
        std::vector<DownloadEvent> out;
        for (const DownloadEvent& e : *events_) {
            if (e.what == what) {
                out.push_back(e);
            }
        }
        return out;
    }

private:
    std::vector<DownloadEvent>* events_;
};

}  // namespace tarnix::test
