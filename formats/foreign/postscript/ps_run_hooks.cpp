// The interpreter's hooks for the importer.
#include "formats/foreign/postscript/ps_run_hooks.h"

#include "formats/postscript/gstate.h"
#include "formats/postscript/interpreter.h"

namespace tarnix::formats {

CQB_VemoPsRunHooks interpreter_run_hooks() {
    CQB_VemoPsRunHooks hooks;
    hooks.run = [](CQB_PostscriptVM_Interpreter& interpreter, std::FILE* file) {
        return interpreter.Run(file, 0);
    };
    hooks.client_pointers = [](CQB_PostscriptVM_Interpreter& interpreter) {
        CQB_PostscriptVM_Object_GState* state = interpreter.GStates.Current();
        if (state == nullptr) {
            return CQB_VemoPsClientPointers{};
        }
        return CQB_VemoPsClientPointers{&state->ContainerGroup, &state->ClipGroup,
                                        &state->ClipMask};
    };
    hooks.set_even_odd_slots = [](CQB_PostscriptVM_Interpreter& interpreter,
                                  CQB_VemoPsRunHooks::PathCallback fill,
                                  CQB_VemoPsRunHooks::PathCallback clip) {
        interpreter.EoFillPath = fill;
        interpreter.EoClipPath = clip;
    };
    hooks.stopped_line = [](const CQB_PostscriptVM_Interpreter& interpreter) {
        return interpreter.Incomplete != 0 ? static_cast<int>(interpreter.IncompleteLine) : 0;
    };
    return hooks;
}

}  // namespace tarnix::formats
