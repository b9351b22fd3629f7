// Script steps of the Path menu: names to menu commands.
#include "app/path_script.h"

namespace tarnix::app {

namespace {

struct Name {
    const char* name;
    unsigned command;
};

constexpr Name kNames[] = {
    {"object-to-path", 32996},
    {"break-apart", 32967},
    {"merge", 33055},
    {"union", 32985},
    {"intersection", 32986},
    {"exclude", 32994},
    {"front-minus-back", 32992},
    {"back-minus-front", 32993},
    {"reverse", 33014},
    {"split", 33322},
    {"close", 33365},
    {"stroke-to-path", 33568},
    {"join", 33475},
    {"node-corner", 33387},
    {"node-cusp", 33388},
    {"node-smooth", 33389},
    {"node-symmetric", 33390},
};

}  // namespace

unsigned path_command(const std::string& name) {
    for (const Name& entry : kNames) {
        if (name == entry.name) {
            return entry.command;
        }
    }
    return 0;
}

}  // namespace tarnix::app
