// The registry of script verb tables and the page that lists them.
#include "app/script/verb.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <ostream>

namespace tarnix::app::script {

namespace {

// Filled while the program's static tables are made, before main runs.
std::vector<const VerbTable*>& registry() {
    static std::vector<const VerbTable*> tables;
    return tables;
}

constexpr const char* kIntro =
    "`tarnix --script FILE` (also through `./tarnix.sh run --headless --script FILE`) runs the\n"
    "lines of FILE, one each time the program waits for input, headless or on the display alike;\n"
    "empty lines and lines starting with `#` are left out. `--png PATH` alone saves a PNG of the\n"
    "main window and closes it. A step waits while a progress window, a sign-in or a cut job is\n"
    "still working; once the script runs out, a question still open is answered No and the\n"
    "program closes. A picture a script writes belongs in a temporary folder\n"
    "(`png /tmp/window.png`). Points of the canvas are client pixels of the canvas, positions\n"
    "and rectangles inches; ids are the resource ids of `resources/`.\n"
    "\n"
    "This page is what `tarnix --script help` prints; `ninja script-verbs-doc` writes it again.\n"
    "[script-recipes.md](script-recipes.md) walks through the windows' ids and steps.\n";

}  // namespace

std::string Step::rest() {
    std::string text;
    std::getline(line >> std::ws, text);
    return text;
}

VerbTable::VerbTable(const char* title, const char* about, std::initializer_list<Verb> verbs,
                     Needs needs)
    : title_(title), about_(about), verbs_(verbs), needs_(needs) {
    registry().push_back(this);
}

std::vector<const VerbTable*> verb_tables() {
    std::vector<const VerbTable*> tables = registry();
    // The order the files' tables are made in is the linker's; the page keeps to the titles.
    std::stable_sort(tables.begin(), tables.end(), [](const VerbTable* a, const VerbTable* b) {
        return std::strcmp(a->title(), b->title()) < 0;
    });
    return tables;
}

const Verb* find_verb(const std::string& name, const VerbTable** table) {
    for (const VerbTable* candidate : registry()) {
        for (const Verb& verb : candidate->verbs()) {
            if (name == verb.name) {
                if (table) {
                    *table = candidate;
                }
                return &verb;
            }
        }
    }
    return nullptr;
}

namespace {

// Names used by more than one row, and usages that do not begin with their name.
bool check_verbs(std::ostream& errors) {
    std::map<std::string, int> uses;
    bool sound = true;
    for (const VerbTable* table : registry()) {
        for (const Verb& verb : table->verbs()) {
            const std::string usage = verb.usage;
            if (usage.compare(0, std::strlen(verb.name), verb.name) != 0) {
                errors << "tarnix: the usage of " << verb.name << " does not begin with it\n";
                sound = false;
            }
            if (++uses[verb.name] == 2) {
                errors << "tarnix: two verbs are named " << verb.name << "\n";
                sound = false;
            }
        }
    }
    return sound;
}

}  // namespace

bool print_verbs(std::ostream& out, std::ostream& errors) {
    out << "# Script verbs\n\n" << kIntro;
    for (const VerbTable* table : verb_tables()) {
        out << "\n## " << table->title() << "\n\n";
        if (*table->about()) {
            out << table->about() << "\n\n";
        }
        for (const Verb& verb : table->verbs()) {
            out << "- `" << verb.usage << "`";
            if (*verb.about) {
                out << ": " << verb.about;
            }
            out << "\n";
        }
    }
    return check_verbs(errors);
}

}  // namespace tarnix::app::script
