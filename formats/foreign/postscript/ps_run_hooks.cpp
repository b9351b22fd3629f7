// The interpreter's hooks for the importer as its context stands in this build.
#include "formats/foreign/postscript/ps_run_hooks.h"

#include <array>
#include <memory>

#include "formats/postscript/interpreter.h"

namespace tarnix::formats {

CQB_VemoPsRunHooks interpreter_run_hooks() {
    CQB_VemoPsRunHooks hooks;
    // The context keeps no graphics-state stack yet: one set stands for its base state.
    auto base = std::make_shared<std::array<void*, 3>>();
    hooks.run = [](CQB_PostscriptVM_Interpreter&, std::FILE*) { return false; };
    hooks.client_pointers = [base](CQB_PostscriptVM_Interpreter&) {
        return CQB_VemoPsClientPointers{&(*base)[0], &(*base)[1], &(*base)[2]};
    };
    // Without the even-odd slots both fills come through FillPath.
    hooks.set_even_odd_slots = [](CQB_PostscriptVM_Interpreter&, CQB_VemoPsRunHooks::PathCallback,
                                  CQB_VemoPsRunHooks::PathCallback) {};
    hooks.stopped_line = [](const CQB_PostscriptVM_Interpreter&) { return 0; };
    return hooks;
}

}  // namespace tarnix::formats
