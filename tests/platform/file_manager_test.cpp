#include "platform/sys/file_manager.h"

// glib defines TRUE and FALSE once a unit, and an earlier file of a unity batch drops them; the
// gio headers and this file use them.
#ifndef FALSE
#define FALSE (0)
#endif
#ifndef TRUE
#define TRUE (!FALSE)
#endif

#include <fcntl.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_folder.h"

extern char** environ;

namespace tarnix::test {
namespace {

// An environment variable set for one test and put back after it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
            had_ = true;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

// A session bus of the test's own, with no services to start on demand; `address` is empty when
// the daemon could not start.
class PrivateBus {
public:
    PrivateBus() {
        config_.write("bus.conf",
                      "<busconfig><type>session</type><listen>unix:dir=" + config_.path() +
                          "</listen><auth>EXTERNAL</auth><policy context='default'>"
                          "<allow send_destination='*'/><allow receive_sender='*'/><allow own='*'/>"
                          "</policy></busconfig>");
        const std::string config_arg = "--config-file=" + config_.at("bus.conf");
        int out[2];
        if (pipe(out) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // Its notes about fd limits are not the test's business.
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char program[] = "dbus-daemon";
        std::string config = config_arg;
        char nofork[] = "--nofork";
        char print[] = "--print-address=1";
        char* argv[] = {program, config.data(), nofork, print, nullptr};
        const int spawned = posix_spawnp(&pid_, program, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (spawned != 0) {
            pid_ = 0;
            close(out[0]);
            return;
        }
        FILE* in = fdopen(out[0], "r");
        char line[512] = {};
        if (in && fgets(line, sizeof line, in)) {
            address = line;
            while (!address.empty() && (address.back() == '\n' || address.back() == '\r')) {
                address.pop_back();
            }
        }
        if (in) {
            fclose(in);
        }
    }
    ~PrivateBus() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    std::string address;

private:
    TempFolder config_;
    pid_t pid_ = 0;
};

constexpr const char* kInterfaceXml =
    "<node><interface name='org.freedesktop.FileManager1'>"
    "<method name='ShowItems'><arg type='as' direction='in'/><arg type='s' direction='in'/>"
    "</method></interface></node>";

// Plays the file manager on a bus: owns its name and records what ShowItems is asked.
class FakeFileManager {
public:
    explicit FakeFileManager(const std::string& address) {
        context_ = g_main_context_new();
        loop_ = g_main_loop_new(context_, FALSE);
        g_main_context_push_thread_default(context_);
        bus_ = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        if (bus_) {
            GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterfaceXml, nullptr);
            static const GDBusInterfaceVTable vtable = {
                &FakeFileManager::on_call, nullptr, nullptr, {}};
            registered_ = g_dbus_connection_register_object(bus_, "/org/freedesktop/FileManager1",
                                                            node->interfaces[0], &vtable, this,
                                                            nullptr, nullptr) != 0;
            g_dbus_node_info_unref(node);
            GVariant* reply = g_dbus_connection_call_sync(
                bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "RequestName", g_variant_new("(su)", "org.freedesktop.FileManager1", 4u),
                G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
            if (reply) {
                guint32 code = 0;
                g_variant_get(reply, "(u)", &code);
                owned_ = code == 1;  // primary owner
                g_variant_unref(reply);
            }
        }
        g_main_context_pop_thread_default(context_);
        thread_ = std::thread([this] {
            g_main_context_push_thread_default(context_);
            g_main_loop_run(loop_);
            g_main_context_pop_thread_default(context_);
        });
    }
    ~FakeFileManager() {
        while (!g_main_loop_is_running(loop_)) {
            std::this_thread::yield();
        }
        g_main_loop_quit(loop_);
        thread_.join();
        if (bus_) {
            g_dbus_connection_close_sync(bus_, nullptr, nullptr);
            g_object_unref(bus_);
        }
        g_main_loop_unref(loop_);
        g_main_context_unref(context_);
    }
    bool ready() const { return registered_ && owned_; }
    std::vector<std::string> uris() {
        std::lock_guard<std::mutex> lock(mutex_);
        return uris_;
    }

private:
    static void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                        const gchar* method, GVariant* parameters,
                        GDBusMethodInvocation* invocation, gpointer self) {
        auto* fake = static_cast<FakeFileManager*>(self);
        if (g_strcmp0(method, "ShowItems") == 0) {
            GVariantIter* items = nullptr;
            const gchar* startup = nullptr;
            g_variant_get(parameters, "(as&s)", &items, &startup);
            const gchar* uri = nullptr;
            std::lock_guard<std::mutex> lock(fake->mutex_);
            while (g_variant_iter_next(items, "&s", &uri)) {
                fake->uris_.push_back(uri);
            }
            g_variant_iter_free(items);
        }
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }

    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    GDBusConnection* bus_ = nullptr;
    bool registered_ = false;
    bool owned_ = false;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> uris_;
};

// A folder holding a stand-in "xdg-open" that writes its arguments to "opened".
std::string fake_opener_folder(TempFolder& temp) {
    temp.mkdir("bin");
    const std::string script = temp.at("bin/xdg-open");
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << temp.at("opened") << "\"\n";
    chmod(script.c_str(), 0755);
    return temp.at("bin");
}

std::string read_file_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FileManager, TheServiceIsAskedToSelectTheFile) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address.empty()) << "dbus-daemon (deps/apt) did not start";
    FakeFileManager manager(bus.address);
    ASSERT_TRUE(manager.ready());
    TempFolder temp;
    ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.address);
    ScopedEnv path("PATH", fake_opener_folder(temp) + ":" + std::getenv("PATH"));

    EXPECT_TRUE(tarnix::platform::show_file_with_desktop("/tmp/a b/Ré#1.txt", 5000));
    EXPECT_EQ(manager.uris(), std::vector<std::string>{"file:///tmp/a%20b/R%C3%A9%231.txt"});
    EXPECT_EQ(read_file_text(temp.at("opened")), "");  // the folder opener was not needed
}

TEST(FileManager, WithoutTheServiceTheFolderIsOpened) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address.empty()) << "dbus-daemon (deps/apt) did not start";
    TempFolder temp;
    const std::string folder = fake_opener_folder(temp);
    ScopedEnv path("PATH", folder + ":" + std::getenv("PATH"));
    for (const std::string& bus_address :
         {bus.address, std::string("unix:path=/nonexistent/bus")}) {
        SCOPED_TRACE(bus_address);
        ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus_address);
        std::remove(temp.at("opened").c_str());
        EXPECT_TRUE(tarnix::platform::show_file_with_desktop("/tmp/a b/report.txt", 5000));
        EXPECT_EQ(read_file_text(temp.at("opened")), "file:///tmp/a%20b\n");
    }
}

TEST(FileManager, OnlyAbsolutePathsAreShown) {
    for (const char* path : {"", "report.txt", "../report.txt"}) {
        EXPECT_FALSE(tarnix::platform::show_file_with_desktop(path, 100)) << path;
        EXPECT_FALSE(tarnix::platform::show_file_in_folder(path)) << path;
    }
}

TEST(FileManager, AReplacedShowerIsCalledInstead) {
    std::vector<std::string> shown;
    tarnix::platform::set_file_shower([&](const std::string& path) {
        shown.push_back(path);
        return false;
    });
    EXPECT_FALSE(tarnix::platform::show_file_in_folder("/x/y.txt"));
    tarnix::platform::set_file_shower(nullptr);
    EXPECT_EQ(shown, std::vector<std::string>{"/x/y.txt"});
}

}  // namespace
}  // namespace tarnix::test

// glib's TRUE and FALSE would rewrite the constants of the window headers later files include.
#undef TRUE
#undef FALSE
