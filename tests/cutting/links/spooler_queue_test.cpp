// Tests of the print-queue transport and the queue scan against the private print daemon that
// the test run starts (tests/helpers/cups_daemon.sh); skipped when run without it.
#include <gtest/gtest.h>

#include <cups/cups.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/system/debug_log.h"
#include "cutting/links/cutter_connection.h"
#include "cutting/links/generic_printer_raw.h"
#include "cutting/links/port_scans.h"
#include "platform/print/raw_print_queue.h"
#include "tests/support/temp_folder.h"

namespace {

namespace tp = tarnix::platform;

struct JobInfo {
    int id;
    std::string title;
    ipp_jstate_t state;
};

class SpoolerQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* socket = std::getenv("TARNIX_TEST_CUPS_SERVER");
        if (socket == nullptr || *socket == '\0') {
            GTEST_SKIP() << "no test print daemon (run through ctest)";
        }
        socket_ = socket;
        folder_ = socket_.substr(0, socket_.rfind('/'));
        tp::set_print_server(socket_);
        first_new_job_ = last_job_id() + 1;
        bytes_before_ = queue_file().size();
    }
    void TearDown() override { tp::set_print_server(""); }

    std::string queue_file() const {
        std::ifstream in(folder_ + "/fakecutter.out", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // What the queue's device received since the test began.
    std::string received() const { return queue_file().substr(bytes_before_); }

    std::vector<JobInfo> jobs() const {
        std::vector<JobInfo> found;
        http_t* http = httpConnect2(socket_.c_str(), ippPort(), nullptr, AF_UNSPEC,
                                    HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
        if (http == nullptr) {
            return found;
        }
        cups_job_t* list = nullptr;
        const int count = cupsGetJobs2(http, &list, "fakecutter", 0, CUPS_WHICHJOBS_ALL);
        for (int i = 0; i < count; ++i) {
            found.push_back({list[i].id, list[i].title != nullptr ? list[i].title : "",
                             list[i].state});
        }
        cupsFreeJobs(count, list);
        httpClose(http);
        return found;
    }
    int last_job_id() const {
        int last = 0;
        for (const JobInfo& job : jobs()) {
            last = std::max(last, job.id);
        }
        return last;
    }
    // The jobs made by this test once none of them is waiting or printing any more.
    std::vector<JobInfo> settled_new_jobs() const {
        std::vector<JobInfo> made;
        for (int tries = 0; tries < 200; ++tries) {
            made.clear();
            bool busy = false;
            for (const JobInfo& job : jobs()) {
                if (job.id >= first_new_job_) {
                    made.push_back(job);
                    busy = busy || job.state < IPP_JSTATE_STOPPED;
                }
            }
            if (!busy) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::sort(made.begin(), made.end(),
                  [](const JobInfo& a, const JobInfo& b) { return a.id < b.id; });
        return made;
    }
    CQB_DevicePort queue_port(const wchar_t* name, std::int32_t index = 0) const {
        CQB_DevicePort port;
        port.kind = CQB_PortKind::kPrinter;
        port.index = index;
        port.name.Set(name);
        return port;
    }

    std::string socket_;
    std::string folder_;
    int first_new_job_ = 1;
    std::size_t bytes_before_ = 0;
};

TEST_F(SpoolerQueueTest, EachWriteIsAJobWithDocumentPerWrite) {
    CQB_VemoDevice_GenericPrinterRaw spooler(nullptr);
    CQB_DevicePort port = queue_port(L"fakecutter");
    spooler.SetPort(&port);
    CQB_DeviceCommSettings settings;
    settings.documentPerWrite = true;
    ASSERT_TRUE(spooler.Open(settings));
    EXPECT_FALSE(spooler.IsDocumentStarted());
    for (const char* block : {"IN;", "PU0,0;", "PD10,10;"}) {
        std::uint32_t written = 0;
        ASSERT_TRUE(spooler.Write(block, static_cast<std::uint32_t>(std::strlen(block)), written));
        EXPECT_EQ(written, std::strlen(block));
    }
    EXPECT_TRUE(spooler.Close());
    const std::vector<JobInfo> made = settled_new_jobs();
    ASSERT_EQ(made.size(), 3u);
    for (const JobInfo& job : made) {
        EXPECT_EQ(job.title, "VEMO");
        EXPECT_EQ(job.state, IPP_JSTATE_COMPLETED);
    }
    EXPECT_EQ(received(), "IN;PU0,0;PD10,10;");
}

TEST_F(SpoolerQueueTest, WithoutDocumentPerWriteOneJobHoldsEveryWrite) {
    tarnix::test::TempFolder temp;
    CQB_LogFile log;
    ASSERT_TRUE(log.Open(CQB_FilePath(temp.wat("log.txt"))));
    CQB_VemoDevice_GenericPrinterRaw spooler(nullptr);
    spooler.SetLog(&log);
    CQB_DevicePort port = queue_port(L"fakecutter");
    spooler.SetPort(&port);
    ASSERT_TRUE(spooler.Open(CQB_DeviceCommSettings()));
    EXPECT_TRUE(spooler.IsDocumentStarted());
    std::uint32_t written = 0;
    ASSERT_TRUE(spooler.Write("IN;", 3, written));
    ASSERT_TRUE(spooler.Write("SP1;", 4, written));
    ASSERT_TRUE(spooler.Write("PU;\x01\xFF", 5, written));
    EXPECT_EQ(written, 5u);
    EXPECT_TRUE(spooler.Close());
    const std::vector<JobInfo> made = settled_new_jobs();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].title, "VEMO");
    EXPECT_EQ(made[0].state, IPP_JSTATE_COMPLETED);
    EXPECT_EQ(received(), std::string("IN;SP1;PU;\x01\xFF", 12));
    EXPECT_EQ(temp.read("log.txt"), "Opening: fakecutter\r\n");
}

TEST_F(SpoolerQueueTest, ClearingDocumentPerWriteOnAnOpenQueueStartsAJob) {
    CQB_VemoDevice_GenericPrinterRaw spooler(nullptr);
    CQB_DevicePort port = queue_port(L"fakecutter");
    spooler.SetPort(&port);
    CQB_DeviceCommSettings per_write;
    per_write.documentPerWrite = true;
    ASSERT_TRUE(spooler.Open(per_write));
    EXPECT_FALSE(spooler.IsDocumentStarted());
    CQB_DeviceCommSettings one_job;
    EXPECT_TRUE(spooler.SetCommSettings(one_job));
    EXPECT_TRUE(spooler.IsDocumentStarted());
    std::uint32_t written = 0;
    ASSERT_TRUE(spooler.Write("A;", 2, written));
    ASSERT_TRUE(spooler.Write("B;", 2, written));
    // Setting it again ends that job; the next write is a job of its own.
    EXPECT_TRUE(spooler.SetCommSettings(per_write));
    EXPECT_FALSE(spooler.IsDocumentStarted());
    ASSERT_TRUE(spooler.Write("C;", 2, written));
    EXPECT_TRUE(spooler.Close());
    const std::vector<JobInfo> made = settled_new_jobs();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(received(), "A;B;C;");
}

TEST_F(SpoolerQueueTest, AnUnknownQueueDoesNotOpen) {
    tarnix::test::TempFolder temp;
    CQB_LogFile log;
    ASSERT_TRUE(log.Open(CQB_FilePath(temp.wat("log.txt"))));
    CQB_VemoDevice_GenericPrinterRaw spooler(nullptr);
    spooler.SetLog(&log);
    CQB_DevicePort port = queue_port(L"nosuchqueue");
    spooler.SetPort(&port);
    EXPECT_FALSE(spooler.Open(CQB_DeviceCommSettings()));
    EXPECT_FALSE(spooler.IsOpen());
    EXPECT_EQ(temp.read("log.txt"), "Opening: nosuchqueue\r\n");
    std::uint32_t written = 4;
    EXPECT_FALSE(spooler.Write("x", 1, written));
    EXPECT_EQ(written, 0u);
    EXPECT_TRUE(spooler.Close());
    EXPECT_TRUE(settled_new_jobs().empty());
}

TEST_F(SpoolerQueueTest, AQueueRefusingJobsOpensButStartsNoJob) {
    const std::string env = "CUPS_SERVER='" + socket_ + "' ";
    ASSERT_EQ(std::system((env + "/usr/sbin/cupsreject fakecutter").c_str()), 0);
    tarnix::test::TempFolder temp;
    CQB_LogFile log;
    ASSERT_TRUE(log.Open(CQB_FilePath(temp.wat("log.txt"))));
    CQB_VemoDevice_GenericPrinterRaw spooler(nullptr);
    spooler.SetLog(&log);
    CQB_DevicePort port = queue_port(L"fakecutter");
    spooler.SetPort(&port);
    const bool opened = spooler.Open(CQB_DeviceCommSettings());
    // The queue stays open until Close; nothing can be written into it.
    const bool queue_open = spooler.IsOpen();
    std::uint32_t written = 3;
    const bool wrote = spooler.Write("IN;", 3, written);
    EXPECT_TRUE(spooler.Close());
    ASSERT_EQ(std::system((env + "/usr/sbin/cupsaccept fakecutter").c_str()), 0);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(queue_open);
    EXPECT_FALSE(wrote);
    EXPECT_EQ(written, 0u);
    const std::string text = temp.read("log.txt");
    EXPECT_EQ(text.rfind("Opening: fakecutter\r\nOpening: fakecutter\r\nOpening failed; ", 0), 0u)
        << text;
    for (const JobInfo& job : settled_new_jobs()) {
        EXPECT_NE(job.state, IPP_JSTATE_COMPLETED);
    }
    EXPECT_EQ(received(), "");
}

TEST_F(SpoolerQueueTest, APortWithOnlyAnIndexNamesTheQueueAtThatPlace) {
    CQB_VemoDevice_GenericPrinterRaw spooler(nullptr);
    CQB_DevicePort port = queue_port(L"", 1);
    spooler.SetPort(&port);
    ASSERT_TRUE(spooler.Open(CQB_DeviceCommSettings()));
    std::uint32_t written = 0;
    ASSERT_TRUE(spooler.Write("I1;", 3, written));
    EXPECT_TRUE(spooler.Close());
    EXPECT_EQ(settled_new_jobs().size(), 1u);
    CQB_VemoDevice_GenericPrinterRaw beyond(nullptr);
    CQB_DevicePort far = queue_port(L"", 2);
    beyond.SetPort(&far);
    EXPECT_FALSE(beyond.Open(CQB_DeviceCommSettings()));
}

TEST_F(SpoolerQueueTest, TheConnectionReachesASavedQueue) {
    CQB_VemoUsb_Zorvel connection;
    CQB_DevicePort port = queue_port(L"fakecutter");
    ASSERT_TRUE(connection.UseSpoolerPort(port));
    CQB_DeviceCommSettings per_write;
    per_write.documentPerWrite = true;
    ASSERT_TRUE(connection.Open(per_write));
    // The driver clears documentPerWrite before a cut: the cut is one job.
    ASSERT_TRUE(connection.SetCommSettings(CQB_DeviceCommSettings()));
    std::uint32_t written = 0;
    ASSERT_TRUE(connection.Write("IN;", 3, written));
    ASSERT_TRUE(connection.Write("PU;", 3, written));
    EXPECT_TRUE(connection.Close());
    ASSERT_EQ(settled_new_jobs().size(), 1u);
    EXPECT_EQ(received(), "IN;PU;");
}

TEST_F(SpoolerQueueTest, ListSpoolerPrintersNumbersTheQueues) {
    CQB_DevicePortList list;
    ASSERT_TRUE(ListSpoolerPrinters(list));
    ASSERT_EQ(list.ports.size(), 1u);
    EXPECT_EQ(list.ports[0]->kind, CQB_PortKind::kPrinter);
    EXPECT_EQ(list.ports[0]->index, 1);
    EXPECT_STREQ(list.ports[0]->name.c_str(), L"fakecutter");
    // Listed again: nothing twice.
    ASSERT_TRUE(ListSpoolerPrinters(list));
    EXPECT_EQ(list.ports.size(), 1u);
}

TEST_F(SpoolerQueueTest, ADaemonWithoutQueuesListsNothing) {
    tp::set_print_server(folder_ + "/empty/cups.sock");
    CQB_DevicePortList list;
    EXPECT_FALSE(ListSpoolerPrinters(list));
    EXPECT_TRUE(list.ports.empty());
    // And no daemon at all.
    tp::set_print_server(folder_ + "/nothing-here.sock");
    EXPECT_FALSE(ListSpoolerPrinters(list));
    EXPECT_TRUE(list.ports.empty());
}

}  // namespace
