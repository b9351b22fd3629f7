// Raw jobs on the local print server's queues and the list of its queues.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct _http_s;

namespace tarnix::platform {

// The server clients talk to: a host name, "host:port" or a local socket path. Empty returns to
// the default (CUPS_SERVER, then the system's client configuration). Process-wide; set it before
// any queue is opened.
void set_print_server(const std::string& server);
std::string print_server();

// The queue names of the server's local destinations in the server's order (printer instances
// and printers only discovered on the network are left out). False when the server cannot be
// reached or lists none; at most kMaxPrintQueues names.
inline constexpr std::size_t kMaxPrintQueues = 1000;
bool list_print_queues(std::vector<std::string>& names, int& error);

// One connection to a queue that takes raw documents, one job per document.
class RawPrintQueue {
public:
    RawPrintQueue() = default;
    RawPrintQueue(const RawPrintQueue&) = delete;
    RawPrintQueue& operator=(const RawPrintQueue&) = delete;
    // Finishes a started document and closes.
    ~RawPrintQueue();

    // Connects to the server and checks that the queue exists. `error` is the last IPP status.
    bool open(const std::string& queue, int& error);
    bool is_open() const { return http_ != nullptr; }
    // Creates a job named `title` with one raw document and starts sending it; a job whose
    // document cannot be started is cancelled again.
    bool start_document(const std::string& title, int& error);
    bool document_started() const { return job_id_ > 0; }
    // Streams bytes into the started document; false when none is started.
    bool write(const void* bytes, std::size_t count, int& error);
    // Ends the document, which completes the job on the server.
    bool finish_document(int& error);
    // Finishes a started document and disconnects.
    void close();

private:
    _http_s* http_ = nullptr;
    std::string queue_;
    int job_id_ = 0;
};

}  // namespace tarnix::platform
