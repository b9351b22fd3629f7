// Graphics-state, line and colour operators. Only colours, the pattern and the matrix reach the
// importer; the line settings are kept for the queries of prologs.
#include <cstdint>

#include "core/text/color.h"
#include "formats/postscript/detail/operands.h"
#include "formats/postscript/gstate.h"
#include "formats/postscript/operators.h"

namespace {

using tarnix::postscript::make;
using tarnix::postscript::detail::fail;
using tarnix::postscript::detail::is_procedure;
using tarnix::postscript::detail::Operand;
using tarnix::postscript::detail::pop_any;
using tarnix::postscript::detail::pop_number;
using tarnix::postscript::detail::pop_procedure;
using tarnix::postscript::detail::push;
using tarnix::postscript::detail::push_bool;
using tarnix::postscript::detail::push_int;
using tarnix::postscript::detail::push_real;
using tarnix::postscript::detail::push_shared;
using Status = CQB_PostscriptVM_Status;
using Kind = CQB_PostscriptVM_ObjectType;

CQB_PostscriptVM_Object_GState* graphics_ops_state(CQB_PostscriptVM_Interpreter* context) {
    return context->GStates.Current();
}

// `count` numbers, the top one last in `values`.
bool graphics_ops_pop_numbers(CQB_PostscriptVM_Interpreter* context, double* values, int count) {
    for (int i = count - 1; i >= 0; --i) {
        Operand operand;
        if (!pop_number(context, operand)) {
            return false;
        }
        values[i] = operand->GetReal();
    }
    return true;
}

template <class Store>
bool graphics_ops_set_number(CQB_PostscriptVM_Interpreter* context, Store store) {
    Operand operand;
    if (!pop_number(context, operand)) {
        return false;
    }
    store(graphics_ops_state(context), operand.get());
    return true;
}

// Pops one operand that must be of `type`.
bool graphics_ops_pop_typed(CQB_PostscriptVM_Interpreter* context, Operand& operand,
                            std::uint32_t type) {
    operand = Operand(context->OperandStack.Pop());
    if (!operand) {
        return fail(context, Status::NoObject);
    }
    if (operand->Type != type) {
        return fail(context, Status::TypeCheck);
    }
    return true;
}

bool graphics_ops_push_if_any(CQB_PostscriptVM_Interpreter* context,
                              CQB_PostscriptVM_Object* object) {
    return object == nullptr || push_shared(context, object);
}

}  // namespace

// ---- The graphics-state stack ----

bool CQB_PostscriptVM_Object_Operator_GSave::Execute(CQB_PostscriptVM_Interpreter* context) {
    return context->GStates.Push();
}

// With a single state there is nothing to restore, which is no failure.
bool CQB_PostscriptVM_Object_Operator_GRestore::Execute(CQB_PostscriptVM_Interpreter* context) {
    context->GStates.Pop();
    return true;
}

bool CQB_PostscriptVM_Object_Operator_GRestoreAll::Execute(CQB_PostscriptVM_Interpreter* context) {
    while (context->GStates.Pop()) {
    }
    return true;
}

bool CQB_PostscriptVM_Object_Operator_InitGraphics::Execute(CQB_PostscriptVM_Interpreter* context) {
    graphics_ops_state(context)->Reset();
    return true;
}

bool CQB_PostscriptVM_Object_Operator_GState::Execute(CQB_PostscriptVM_Interpreter* context) {
    return push(context, graphics_ops_state(context)->AddRef());
}

bool CQB_PostscriptVM_Object_Operator_CurrentGState::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    CQB_PostscriptVM_Object* top = context->OperandStack.Top(0);
    if (top == nullptr) {
        return fail(context, Status::NoObject);
    }
    if (top->Type != Kind::GStateType) {
        return fail(context, Status::TypeCheck);
    }
    graphics_ops_state(context)->CopyInto(top);
    return true;
}

bool CQB_PostscriptVM_Object_Operator_SetGState::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand saved;
    if (!graphics_ops_pop_typed(context, saved, Kind::GStateType)) {
        return false;
    }
    saved->CopyInto(graphics_ops_state(context));
    return true;
}

// ---- Line parameters ----

bool CQB_PostscriptVM_Object_Operator_SetLineWidth::Execute(CQB_PostscriptVM_Interpreter* context) {
    return graphics_ops_set_number(
        context, [](auto* state, auto* value) { state->LineWidth = value->GetReal(); });
}

bool CQB_PostscriptVM_Object_Operator_CurrentLineWidth::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    return push_real(context, graphics_ops_state(context)->LineWidth);
}

bool CQB_PostscriptVM_Object_Operator_SetLineCap::Execute(CQB_PostscriptVM_Interpreter* context) {
    return graphics_ops_set_number(
        context, [](auto* state, auto* value) { state->LineCap = value->GetInt(); });
}

bool CQB_PostscriptVM_Object_Operator_CurrentLineCap::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    return push_real(context, graphics_ops_state(context)->LineCap);
}

bool CQB_PostscriptVM_Object_Operator_SetLineJoin::Execute(CQB_PostscriptVM_Interpreter* context) {
    return graphics_ops_set_number(
        context, [](auto* state, auto* value) { state->LineJoin = value->GetInt(); });
}

bool CQB_PostscriptVM_Object_Operator_CurrentLineJoin::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    return push_real(context, graphics_ops_state(context)->LineJoin);
}

bool CQB_PostscriptVM_Object_Operator_SetMiterLimit::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    return graphics_ops_set_number(
        context, [](auto* state, auto* value) { state->MiterLimit = value->GetReal(); });
}

bool CQB_PostscriptVM_Object_Operator_CurrentMiterLimit::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    return push_real(context, graphics_ops_state(context)->MiterLimit);
}

bool CQB_PostscriptVM_Object_Operator_SetFlat::Execute(CQB_PostscriptVM_Interpreter* context) {
    return graphics_ops_set_number(
        context, [](auto* state, auto* value) { state->Flatness = value->GetReal(); });
}

bool CQB_PostscriptVM_Object_Operator_CurrentFlat::Execute(CQB_PostscriptVM_Interpreter* context) {
    return push_real(context, graphics_ops_state(context)->Flatness);
}

// Dashes are checked and dropped: a cutter follows the whole line.
bool CQB_PostscriptVM_Object_Operator_SetDash::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand offset;
    if (!pop_number(context, offset)) {
        return false;
    }
    Operand array;
    return graphics_ops_pop_typed(context, array, Kind::ArrayType);
}

bool CQB_PostscriptVM_Object_Operator_CurrentDash::Execute(CQB_PostscriptVM_Interpreter* context) {
    return push(context, make<CQB_PostscriptVM_Object_Array>(context)) && push_int(context, 0);
}

bool CQB_PostscriptVM_Object_Operator_SetStrokeAdjust::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    Operand operand(context->OperandStack.Pop());
    if (!operand) {
        return fail(context, Status::NoObject);
    }
    graphics_ops_state(context)->StrokeAdjust = operand->GetInt() != 0;
    return true;
}

bool CQB_PostscriptVM_Object_Operator_CurrentStrokeAdjust::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    return push_bool(context, graphics_ops_state(context)->StrokeAdjust);
}

// ---- Colours ----

bool CQB_PostscriptVM_Object_Operator_SetGray::Execute(CQB_PostscriptVM_Interpreter* context) {
    double gray = 0;
    if (!graphics_ops_pop_numbers(context, &gray, 1)) {
        return false;
    }
    graphics_ops_state(context)->SetRgbColor(gray, gray, gray);
    return true;
}

bool CQB_PostscriptVM_Object_Operator_SetRgbColor::Execute(CQB_PostscriptVM_Interpreter* context) {
    double rgb[3];
    if (!graphics_ops_pop_numbers(context, rgb, 3)) {
        return false;
    }
    graphics_ops_state(context)->SetRgbColor(rgb[0], rgb[1], rgb[2]);
    return true;
}

bool CQB_PostscriptVM_Object_Operator_SetHsbColor::Execute(CQB_PostscriptVM_Interpreter* context) {
    double hsb[3];
    if (!graphics_ops_pop_numbers(context, hsb, 3)) {
        return false;
    }
    graphics_ops_state(context)->SetHsbColor(hsb[0], hsb[1], hsb[2]);
    return true;
}

bool CQB_PostscriptVM_Object_Operator_SetCmykColor::Execute(CQB_PostscriptVM_Interpreter* context) {
    double cmyk[4];
    if (!graphics_ops_pop_numbers(context, cmyk, 4)) {
        return false;
    }
    CQB_PostscriptVM_Object_GState* state = graphics_ops_state(context);
    state->SetCmykColor(cmyk[0], cmyk[1], cmyk[2], cmyk[3], true);
    state->SetCmykColor(cmyk[0], cmyk[1], cmyk[2], cmyk[3], false);
    return true;
}

bool CQB_PostscriptVM_Object_Operator_CurrentGray::Execute(CQB_PostscriptVM_Interpreter* context) {
    const double* rgb = graphics_ops_state(context)->StrokeColor;
    return push_real(context, (rgb[0] + rgb[1] + rgb[2]) / 3);
}

bool CQB_PostscriptVM_Object_Operator_CurrentRgbColor::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    const double* rgb = graphics_ops_state(context)->StrokeColor;
    return push_real(context, rgb[0]) && push_real(context, rgb[1]) && push_real(context, rgb[2]);
}

// The hue in turns, as "sethsbcolor" takes it.
bool CQB_PostscriptVM_Object_Operator_CurrentHsbColor::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    const double* rgb = graphics_ops_state(context)->StrokeColor;
    double hue = 0;
    double saturation = 0;
    double brightness = 0;
    RgbToHsv(rgb[0], rgb[1], rgb[2], &hue, &saturation, &brightness);
    return push_real(context, hue / 360) && push_real(context, saturation) &&
           push_real(context, brightness);
}

bool CQB_PostscriptVM_Object_Operator_CurrentCmykColor::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    double cmyk[4];
    graphics_ops_state(context)->StrokeCmyk(cmyk);
    for (double component : cmyk) {
        if (!push_real(context, component)) {
            return false;
        }
    }
    return true;
}

bool CQB_PostscriptVM_Object_Operator_SetColorSpace::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    Operand space(context->OperandStack.Pop());
    if (!space) {
        return fail(context, Status::NoObject);
    }
    CQB_PostscriptVM_Object_GState* state = graphics_ops_state(context);
    if (space->Type == Kind::ArrayType) {
        state->SetColorSpaceFromArray(static_cast<CQB_PostscriptVM_Object_Array*>(space.get()));
    } else {
        state->SetColorSpaceByName(space->GetName());
    }
    return true;
}

bool CQB_PostscriptVM_Object_Operator_CurrentColorSpace::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    return graphics_ops_push_if_any(context, graphics_ops_state(context)->ColorSpace);
}

// The components go into an array in stack order; a pattern dictionary above them is only taken
// off, "setpattern" installs patterns.
bool CQB_PostscriptVM_Object_Operator_SetColor::Execute(CQB_PostscriptVM_Interpreter* context) {
    CQB_PostscriptVM_Object_GState* state = graphics_ops_state(context);
    const std::string family = state->ColorSpaceName();
    const std::int32_t count = family == "Indexed" ? 1 : state->ComponentCount();
    Operand pattern;
    if (family == "Pattern") {
        pattern = Operand(context->OperandStack.Pop());
        if (!pattern) {
            return fail(context, Status::NoObject);
        }
    }
    Operand components(CQB_PostscriptVM_Object_Array::Create(context, count));
    if (!components) {
        return false;
    }
    auto* array = static_cast<CQB_PostscriptVM_Object_Array*>(components.get());
    for (std::int32_t i = count - 1; i >= 0; --i) {
        CQB_PostscriptVM_Object* operand = context->OperandStack.Pop();
        if (operand == nullptr) {
            return fail(context, Status::NoObject);
        }
        array->Put(i, operand);
    }
    state->SetColorFromArray(array);
    return true;
}

bool CQB_PostscriptVM_Object_Operator_CurrentColor::Execute(CQB_PostscriptVM_Interpreter* context) {
    return push(context, graphics_ops_state(context)->CurrentColorArray());
}

// ---- Rendering and halftone parameters ----

bool CQB_PostscriptVM_Object_Operator_SetOverprint::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand flag;
    return graphics_ops_pop_typed(context, flag, Kind::BooleanType);
}

bool CQB_PostscriptVM_Object_Operator_SetTransfer::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand procedure;
    return pop_procedure(context, procedure);
}

namespace {

// A halftone's operands, checked and dropped: nothing is rendered.
bool graphics_ops_pop_halftone(CQB_PostscriptVM_Interpreter* context) {
    Operand halftone;
    if (!pop_any(context, halftone)) {
        return false;
    }
    return halftone->Type == Kind::DictType || fail(context, Status::TypeCheck);
}

// frequency angle procedure (or a halftone dictionary).
bool graphics_ops_pop_screen(CQB_PostscriptVM_Interpreter* context) {
    Operand spot;
    Operand angle;
    Operand frequency;
    if (!pop_any(context, spot)) {
        return false;
    }
    if (!is_procedure(spot.get()) && spot->Type != Kind::DictType) {
        return fail(context, Status::TypeCheck);
    }
    return pop_number(context, angle) && pop_number(context, frequency);
}

}  // namespace

bool CQB_PostscriptVM_Object_Operator_SetScreen::Execute(CQB_PostscriptVM_Interpreter* context) {
    return graphics_ops_pop_screen(context);
}

// One screen for each of the four colorants.
bool CQB_PostscriptVM_Object_Operator_SetColorScreen::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    for (int i = 0; i < 4; ++i) {
        if (!graphics_ops_pop_screen(context)) {
            return false;
        }
    }
    return true;
}

bool CQB_PostscriptVM_Object_Operator_SetHalftone::Execute(CQB_PostscriptVM_Interpreter* context) {
    return graphics_ops_pop_halftone(context);
}

bool CQB_PostscriptVM_Object_Operator_SetBlackGeneration::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    Operand procedure;
    return pop_procedure(context, procedure);
}

bool CQB_PostscriptVM_Object_Operator_SetUnderColorRemoval::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    Operand procedure;
    return pop_procedure(context, procedure);
}

bool CQB_PostscriptVM_Object_Operator_SetColorTransfer::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    for (int i = 0; i < 4; ++i) {
        Operand procedure;
        if (!pop_procedure(context, procedure)) {
            return false;
        }
    }
    return true;
}

bool CQB_PostscriptVM_Object_Operator_CurrentTransfer::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    return graphics_ops_push_if_any(context, context->GStates.CurrentTransfer[0]);
}

bool CQB_PostscriptVM_Object_Operator_CurrentColorTransfer::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    for (CQB_PostscriptVM_Object_Proc* procedure : context->GStates.CurrentTransfer) {
        if (!graphics_ops_push_if_any(context, procedure)) {
            return false;
        }
    }
    return true;
}

bool CQB_PostscriptVM_Object_Operator_CurrentBlackGeneration::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    return graphics_ops_push_if_any(context, graphics_ops_state(context)->BlackGeneration);
}

bool CQB_PostscriptVM_Object_Operator_CurrentUnderColorRemoval::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    return graphics_ops_push_if_any(context, graphics_ops_state(context)->UnderColorRemoval);
}

bool CQB_PostscriptVM_Object_Operator_CurrentScreen::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    return push_int(context, 60) && push_int(context, 0) &&
           push(context, make<CQB_PostscriptVM_Object_Null>(context));
}

bool CQB_PostscriptVM_Object_Operator_CurrentHalftone::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    return graphics_ops_push_if_any(context, context->Halftones.Current);
}
