// What the PostScript importer reaches of an interpreter run beyond the context's callback slots.
#pragma once

#include <cstdio>
#include <functional>

class CQB_PostscriptVM_Interpreter;
class CQB_PostscriptVM_Path;

// The three client pointers of the current graphics state: the group new objects go into, the
// open clip group and its clip mask. The interpreter saves and restores them with its state.
struct CQB_VemoPsClientPointers {
    void** container = nullptr;
    void** clip_group = nullptr;
    void** clip_mask = nullptr;
};

// One run's hooks. Without `set_even_odd_slots` both fills and both clips come through the
// plain slots; without any of the others nothing is run.
struct CQB_VemoPsRunHooks {
    using PathCallback = void (*)(CQB_PostscriptVM_Path* path, void* user);

    // Runs the context over a file opened "rb" (the prescan on); false for a failed run.
    std::function<bool(CQB_PostscriptVM_Interpreter&, std::FILE*)> run;
    // The client pointers of the state current now; valid until the next call into the run.
    std::function<CQB_VemoPsClientPointers(CQB_PostscriptVM_Interpreter&)> client_pointers;
    // Gives eofill and eoclip paths to these instead of the plain fill and clip slots.
    std::function<void(CQB_PostscriptVM_Interpreter&, PathCallback fill, PathCallback clip)>
        set_even_odd_slots;
    // The line where reading stopped short of the file's end (a skipped section, a quiet
    // failure); 0 when the whole file was read.
    std::function<int(const CQB_PostscriptVM_Interpreter&)> stopped_line;
};

namespace tarnix::formats {

// The hooks of the interpreter: its run from the header, its current graphics state's pointers,
// its even-odd slots and where it stopped reading.
CQB_VemoPsRunHooks interpreter_run_hooks();

}  // namespace tarnix::formats
