// Script verbs as tables: each feature's file defines a table of the steps a script can take,
// and the runner finds a step's verb in them.
#pragma once

#include <initializer_list>
#include <iosfwd>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win/win_types.h"

class CQB_VemoControlMatUI;

namespace tarnix::app::script {

// One step as its verb sees it.
struct Step {
    const std::string& verb;
    // The words after the verb.
    std::istringstream& line;
    // The main window; null before it shows or after it closed.
    ::win::HWND main;
    // The main window's canvas, for the tables that need it (never null there).
    CQB_VemoControlMatUI* canvas;

    // The rest of the line with its leading blanks dropped: a path, a name or a text.
    std::string rest();
};

struct Verb {
    const char* name;
    // The verb with its arguments, as a script line writes it.
    const char* usage;
    void (*run)(Step&);
    // What the step does, for `--script help`.
    const char* about;
};

// What a table's verbs need before they run.
enum class Needs { kNothing, kCanvas };

// A feature's verbs, registered by being defined at namespace scope:
// `const VerbTable kPenVerbs{"Pen", "", {{"pen-path", ...}}, Needs::kCanvas};`
class VerbTable {
public:
    VerbTable(const char* title, const char* about, std::initializer_list<Verb> verbs,
              Needs needs = Needs::kNothing);
    VerbTable(const VerbTable&) = delete;
    VerbTable& operator=(const VerbTable&) = delete;

    const char* title() const { return title_; }
    const char* about() const { return about_; }
    const std::vector<Verb>& verbs() const { return verbs_; }
    Needs needs() const { return needs_; }

private:
    const char* title_;
    const char* about_;
    std::vector<Verb> verbs_;
    Needs needs_;
};

// Every table defined in the program, by title.
std::vector<const VerbTable*> verb_tables();
// The verb of that name and its table, or null.
const Verb* find_verb(const std::string& name, const VerbTable** table = nullptr);
// The tables as a Markdown page: what `--script help` prints and docs/script-verbs.md holds.
// False, with the faults on `errors`, when a name is used by two rows or a usage does not begin
// with its verb's name.
bool print_verbs(std::ostream& out, std::ostream& errors);

// Steps a verb expands into, run before the rest of the script.
void run_next(const std::vector<std::string>& steps);
// The same, or when the verb made none, why (`error`) on the error output.
void run_expanded(const std::vector<std::string>& steps, const std::string& error);

}  // namespace tarnix::app::script
