// Raw print jobs through libcups: one job per document, format "application/vnd.cups-raw".
#include "platform/print/raw_print_queue.h"

#include <cups/cups.h>

#include <cstdlib>
#include <mutex>

namespace tarnix::platform {

namespace {

std::mutex g_server_lock;
std::string g_server;

constexpr int kConnectTimeoutMs = 30000;

http_t* connect_to_server() {
    const std::string server = print_server();
    return httpConnect2(server.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                        kConnectTimeoutMs, nullptr);
}

// Destinations found by browsing the network are not queues of this server yet.
bool is_local_queue(const cups_dest_t& dest) {
    if (dest.instance != nullptr || dest.name == nullptr || *dest.name == '\0') {
        return false;
    }
    const char* type = cupsGetOption("printer-type", dest.num_options, dest.options);
    if (type == nullptr) {
        return true;
    }
    const unsigned long bits = std::strtoul(type, nullptr, 10);
    return (bits & CUPS_PRINTER_DISCOVERED) == 0;
}

}  // namespace

void set_print_server(const std::string& server) {
    std::lock_guard<std::mutex> hold(g_server_lock);
    g_server = server;
}

std::string print_server() {
    {
        std::lock_guard<std::mutex> hold(g_server_lock);
        if (!g_server.empty()) {
            return g_server;
        }
    }
    return cupsServer();
}

bool list_print_queues(std::vector<std::string>& names, int& error) {
    http_t* http = connect_to_server();
    if (http == nullptr) {
        error = cupsLastError();
        return false;
    }
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(http, &dests);
    error = cupsLastError();
    std::size_t added = 0;
    for (int i = 0; i < count && added < kMaxPrintQueues; ++i) {
        if (is_local_queue(dests[i])) {
            names.emplace_back(dests[i].name);
            ++added;
        }
    }
    cupsFreeDests(count, dests);
    httpClose(http);
    return added > 0;
}

RawPrintQueue::~RawPrintQueue() {
    close();
}

bool RawPrintQueue::open(const std::string& queue, int& error) {
    close();
    if (queue.empty()) {
        error = IPP_STATUS_ERROR_NOT_FOUND;
        return false;
    }
    http_t* http = connect_to_server();
    if (http == nullptr) {
        error = cupsLastError();
        return false;
    }
    cups_dest_t* dest = cupsGetNamedDest(http, queue.c_str(), nullptr);
    if (dest == nullptr) {
        error = cupsLastError() == IPP_STATUS_OK ? IPP_STATUS_ERROR_NOT_FOUND : cupsLastError();
        httpClose(http);
        return false;
    }
    cupsFreeDests(1, dest);
    http_ = http;
    queue_ = queue;
    error = IPP_STATUS_OK;
    return true;
}

bool RawPrintQueue::start_document(const std::string& title, int& error) {
    if (http_ == nullptr || job_id_ > 0) {
        error = IPP_STATUS_ERROR_NOT_POSSIBLE;
        return false;
    }
    const int job = cupsCreateJob(http_, queue_.c_str(), title.c_str(), 0, nullptr);
    if (job <= 0) {
        error = cupsLastError();
        return false;
    }
    if (cupsStartDocument(http_, queue_.c_str(), job, title.c_str(), CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
        error = cupsLastError();
        cupsCancelJob2(http_, queue_.c_str(), job, 0);
        return false;
    }
    job_id_ = job;
    error = IPP_STATUS_OK;
    return true;
}

bool RawPrintQueue::write(const void* bytes, std::size_t count, int& error) {
    if (job_id_ <= 0) {
        error = IPP_STATUS_ERROR_NOT_POSSIBLE;
        return false;
    }
    if (count == 0) {
        return true;
    }
    if (bytes == nullptr) {
        error = IPP_STATUS_ERROR_INTERNAL;
        return false;
    }
    if (cupsWriteRequestData(http_, static_cast<const char*>(bytes), count) !=
        HTTP_STATUS_CONTINUE) {
        error = cupsLastError();
        return false;
    }
    return true;
}

bool RawPrintQueue::finish_document(int& error) {
    if (job_id_ <= 0) {
        error = IPP_STATUS_ERROR_NOT_POSSIBLE;
        return false;
    }
    job_id_ = 0;
    const ipp_status_t status = cupsFinishDocument(http_, queue_.c_str());
    error = status;
    return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

void RawPrintQueue::close() {
    if (http_ == nullptr) {
        return;
    }
    if (job_id_ > 0) {
        int ignored = 0;
        finish_document(ignored);
    }
    httpClose(http_);
    http_ = nullptr;
    queue_.clear();
}

}  // namespace tarnix::platform
