// Operator objects: the base, one class per operator, and the registration tables of systemdict,
// "systemai_dict" and the halftone dictionaries.
#pragma once

#include <span>

#include "formats/postscript/objects.h"

// An operator holds no state: what it reads and changes lies on the context's stacks. The base
// Execute does nothing and succeeds.
class CQB_PostscriptVM_Object_Operator : public CQB_PostscriptVM_Object {
public:
    explicit CQB_PostscriptVM_Object_Operator(CQB_PostscriptVM_Interpreter* context);
    bool Execute(CQB_PostscriptVM_Interpreter*) override { return true; }
};

namespace tarnix::postscript {

// The factory of an operator class: AddRef and Copy make a new object of the class that keeps
// the copied object's name, so a duplicated operator still finds itself when executed.
template <class Self>
class OperatorClass : public CQB_PostscriptVM_Object_Operator {
public:
    using CQB_PostscriptVM_Object_Operator::CQB_PostscriptVM_Object_Operator;
    CQB_PostscriptVM_Object* AddRef() override { return Copy(); }
    CQB_PostscriptVM_Object* Copy() override {
        CQB_PostscriptVM_Object* copy = make<Self>(Context());
        copy->Name = Name;
        copy->Executable = Executable;
        copy->Access = Access;
        return copy;
    }
};

using OperatorFactory = CQB_PostscriptVM_Object* (*)(CQB_PostscriptVM_Interpreter* context);

// A dictionary key and the class of its operator; a null factory stands for systemdict's
// "languagelevel", a literal integer.
struct OperatorEntry {
    const char* key;
    OperatorFactory make;
};

// In the order they are entered: 289, 45 and 4 entries.
std::span<const OperatorEntry> system_dict_entries();
std::span<const OperatorEntry> ai_dict_entries();
std::span<const OperatorEntry> halftone_entries();

// Pushes the integer 1, the answer of the halftone queries.
bool push_halftone_answer(CQB_PostscriptVM_Interpreter* context);

// Pops and releases `count` operands of any kind; NoObject when the stack runs out first.
bool consume_operands(CQB_PostscriptVM_Interpreter* context, int count);

}  // namespace tarnix::postscript

// The operators that do nothing: executing one consumes no operand, changes nothing and
// succeeds.
// clang-format off
#define TARNIX_PS_IDLE_OPERATORS(X) \
    X(CountExecStack) X(ExecStack) X(Start) X(CurrentColorScreen) X(ErasePage) X(FlattenPath) X(ReversePath) X(StrokePath) X(PathForAll) \
    X(AnnotatePage) X(FontDirectory) X(StandardEncoding) X(Flush) X(Equal) X(Stack) \
    X(EqualEqual) X(PStack) X(ShowPage) X(CopyPage) X(NullDevice) X(AiLayerEnd) \
    X(AiNonPrintingObjects) X(Halftone_SpotFunction)

// File operators over in-memory file objects: nothing outside the run's input is reached
// (operators_files.cpp). Picture data is read through "currentfile" and "filter".
#define TARNIX_PS_FILE_OPERATORS(X) \
    X(File) X(CurrentFile) X(Read) X(Token) X(ReadString) X(ReadHexString) X(ReadLine) \
    X(FilePosition) X(BytesAvailable) X(Filter)

// Font, text and font-cache operators: null fonts, nothing painted (operators_text.cpp).
#define TARNIX_PS_TEXT_OPERATORS(X) \
    X(FindFont) X(ScaleFont) X(MakeFont) X(DefineFont) X(CurrentFont) X(FontMatrixKludge) \
    X(StringWidth) X(CacheStatus) X(SetCacheLimit)

// Patterns, shadings and pictures (operators_picture.cpp).
#define TARNIX_PS_PICTURE_OPERATORS(X) \
    X(MakePattern) X(SetPattern) X(ShFill) X(ColorImage) X(Image) X(ImageMask)

// Path construction and painting, and the drawing-program operators (operators_path.cpp).
#define TARNIX_PS_PATH_OPERATORS(X) \
    X(NewPath) X(MoveTo) X(RMoveTo) X(LineTo) X(RLineTo) X(CurveTo) X(RCurveTo) X(ClosePath) \
    X(CurrentPoint) X(PathBbox) X(ClipPath) X(InitClip) X(RectClip) X(Arc) X(Arcn) X(Arct) \
    X(ArcTo) X(Fill) X(EoFill) X(Stroke) X(Clip) X(EoClip) X(InFill) X(IneoFill) X(AiLayerName) \
    X(AiImage) X(AiCurveTo) X(AiLineTo) X(AiCurveInsert) X(AiCurveToEnd) X(AiClosePath) \
    X(AiCompoundPathGroup) X(AiCompoundPathUngroup) X(AiPaintClosePathNoFillNoStroke) \
    X(AiPaintNoFillNoStroke) X(AiPaintClosePathFill) X(AiPaintFill) X(AiPaintClosePathStroke) \
    X(AiPaintStroke) X(AiPaintClosePathFillStroke) X(AiPaintFillStroke) X(AiSetCmykColor) \
    X(AiSetGray) X(AiSetRgbColor)

// Matrix and coordinate operators (operators_matrix.cpp).
#define TARNIX_PS_MATRIX_OPERATORS(X) \
    X(Matrix) X(InitMatrix) X(IdentMatrix) X(DefaultMatrix) X(CurrentMatrix) X(SetMatrix) \
    X(Translate) X(Scale) X(Rotate) X(Concat) X(ConcatMatrix) X(Transform) X(DTransform) \
    X(ITransform) X(IdTransform) X(InvertMatrix)

// Graphics-state, line and colour operators (operators_graphics.cpp).
#define TARNIX_PS_GRAPHICS_OPERATORS(X) \
    X(GState) X(CurrentGState) X(SetGState) X(GSave) X(GRestore) X(GRestoreAll) X(InitGraphics) \
    X(SetLineWidth) X(CurrentLineWidth) X(SetLineCap) X(CurrentLineCap) X(SetLineJoin) \
    X(CurrentLineJoin) X(SetMiterLimit) X(CurrentMiterLimit) X(SetDash) X(CurrentDash) X(SetFlat) \
    X(CurrentFlat) X(SetGray) X(CurrentGray) X(SetHsbColor) X(CurrentHsbColor) X(SetRgbColor) \
    X(CurrentRgbColor) X(CurrentScreen) X(SetTransfer) X(CurrentTransfer) X(SetCmykColor) \
    X(CurrentCmykColor) X(SetColor) X(CurrentColor) X(SetColorSpace) X(CurrentColorSpace) \
    X(SetStrokeAdjust) X(CurrentStrokeAdjust) X(CurrentColorTransfer) X(SetColorTransfer) \
    X(CurrentHalftone) X(CurrentBlackGeneration) X(CurrentUnderColorRemoval) X(SetOverprint) \
    X(SetScreen) X(SetColorScreen) X(SetHalftone) X(SetBlackGeneration) X(SetUnderColorRemoval)

// Dictionary, resource, memory and parameter operators (operators_dict.cpp).
#define TARNIX_PS_DICT_OPERATORS(X) \
    X(Begin) X(CurrentDict) X(CountDictStack) X(Def) X(Dict) X(DictStack) X(End) X(ErrorDict) \
    X(InternalDict) X(GlobalDict) X(Known) X(Load) X(MaxLength) X(Store) X(SystemDict) \
    X(UserDict) X(Where) X(StatusDict) X(SetUserParams) X(GlobalFontDirectory) X(SetPageDevice) \
    X(CurrentPageDevice) X(CurrentSystemParams) X(ExecForm) X(Save) X(Restore) X(VmStatus) \
    X(CurrentGlobal) X(SetGlobal) X(FindResource) X(DefineResource) X(UndefineResource) \
    X(ResourceStatus)

// Operand-stack and composite-object operators (operators_stack.cpp).
#define TARNIX_PS_STACK_OPERATORS(X) \
    X(Clear) X(ClearToMark) X(Copy) X(Count) X(CountToMark) X(Dup) X(Exch) X(Index) X(Mark) \
    X(Pop) X(Roll) X(Get) X(Put) X(Length) X(GetInterval) X(PutInterval) X(ForAll) X(Array) \
    X(Aload) X(Astore) X(String) X(CurrentPacking) X(SetPacking) X(AnchorSearch) X(Search)

// Arithmetic, relational and bitwise operators (operators_math.cpp).
#define TARNIX_PS_MATH_OPERATORS(X) \
    X(Abs) X(Add) X(Atan) X(Ceiling) X(Cos) X(Div) X(Exp) X(Floor) X(IDiv) X(Ln) X(Log) X(Mod) \
    X(Mul) X(Neg) X(Rand) X(Round) X(Rrand) X(Sin) X(Sqrt) X(Srand) X(Sub) X(Truncate) X(And) \
    X(BitShift) X(Eq) X(False) X(Ge) X(Gt) X(Le) X(Lt) X(Ne) X(Not) X(Or) X(True) X(Xor)

// Control, type, attribute and conversion operators (operators_control.cpp).
#define TARNIX_PS_CONTROL_OPERATORS(X) \
    X(Exec) X(If) X(IfElse) X(For) X(Repeat) X(Loop) X(Exit) X(Stop) X(Stopped) X(Quit) X(Bind) \
    X(Type) X(Cvlit) X(Cvx) X(XCheck) X(RCheck) X(WCheck) X(GCheck) X(ReadOnly) X(ExecuteOnly) \
    X(NoAccess) X(Cvi) X(Cvr) X(Cvn) X(Cvrs) X(Cvs) X(Null) X(Usertime) X(Version)

// Operators that take a fixed number of operands of any kind, release them and succeed.
#define TARNIX_PS_CONSUMING_OPERATORS(X) \
    X(RenderBands, 1) X(Echo, 1) X(Print, 1) X(Run, 1) X(FlushFile, 1) X(ResetFile, 1) \
    X(CloseFile, 1) X(UeoFill, 1) X(UFill, 1) \
    X(SetFont, 1) X(AiSetFillRule, 1) X(AiWindingOrder, 1) X(AiLocked, 1) X(AiShowCenter, 1) \
    X(AiResolution, 1) X(AiFillOverprint, 1) X(AiStrokeOverprint, 1) X(Undef, 2) \
    X(WriteString, 2) X(WriteHexString, 2) X(Write, 2) \
    X(ResourceForAll, 4) X(FrameDevice, 4) X(BandDevice, 4) X(SetCacheParams, 4) \
    X(SetCacheDevice, 6) X(AiLayerBegin, 9) X(SetCacheDevice2, 10)

// The text-showing operators and charpath: their operands taken, nothing painted; the run
// notes the text when the string (this many places below the top) is not empty.
#define TARNIX_PS_SHOWING_OPERATORS(X) \
    X(Show, 1, 0) X(AShow, 3, 0) X(WidthShow, 4, 0) X(AWidthShow, 6, 0) X(KShow, 2, 0) \
    X(CShow, 2, 0) X(XShow, 2, 1) X(XYShow, 2, 1) X(YShow, 2, 1) X(CharPath, 2, 1)
// clang-format on

#define TARNIX_PS_DECLARE_OPERATOR(Suffix)                                                      \
    class CQB_PostscriptVM_Object_Operator_##Suffix final                                       \
        : public tarnix::postscript::OperatorClass<CQB_PostscriptVM_Object_Operator_##Suffix> { \
    public:                                                                                     \
        using OperatorClass::OperatorClass;                                                     \
    };
TARNIX_PS_IDLE_OPERATORS(TARNIX_PS_DECLARE_OPERATOR)
#undef TARNIX_PS_DECLARE_OPERATOR

// Operators whose behaviour lies in their own Execute.
#define TARNIX_PS_DECLARE_BUILT_OPERATOR(Suffix)                                                \
    class CQB_PostscriptVM_Object_Operator_##Suffix final                                       \
        : public tarnix::postscript::OperatorClass<CQB_PostscriptVM_Object_Operator_##Suffix> { \
    public:                                                                                     \
        using OperatorClass::OperatorClass;                                                     \
        bool Execute(CQB_PostscriptVM_Interpreter* context) override;                           \
    };
TARNIX_PS_STACK_OPERATORS(TARNIX_PS_DECLARE_BUILT_OPERATOR)
TARNIX_PS_MATH_OPERATORS(TARNIX_PS_DECLARE_BUILT_OPERATOR)
TARNIX_PS_CONTROL_OPERATORS(TARNIX_PS_DECLARE_BUILT_OPERATOR)
TARNIX_PS_MATRIX_OPERATORS(TARNIX_PS_DECLARE_BUILT_OPERATOR)
TARNIX_PS_GRAPHICS_OPERATORS(TARNIX_PS_DECLARE_BUILT_OPERATOR)
TARNIX_PS_DICT_OPERATORS(TARNIX_PS_DECLARE_BUILT_OPERATOR)
TARNIX_PS_PATH_OPERATORS(TARNIX_PS_DECLARE_BUILT_OPERATOR)
TARNIX_PS_FILE_OPERATORS(TARNIX_PS_DECLARE_BUILT_OPERATOR)
TARNIX_PS_TEXT_OPERATORS(TARNIX_PS_DECLARE_BUILT_OPERATOR)
TARNIX_PS_PICTURE_OPERATORS(TARNIX_PS_DECLARE_BUILT_OPERATOR)
#undef TARNIX_PS_DECLARE_BUILT_OPERATOR

#define TARNIX_PS_DECLARE_CONSUMING_OPERATOR(Suffix, Operands)                                  \
    class CQB_PostscriptVM_Object_Operator_##Suffix final                                       \
        : public tarnix::postscript::OperatorClass<CQB_PostscriptVM_Object_Operator_##Suffix> { \
    public:                                                                                     \
        using OperatorClass::OperatorClass;                                                     \
        bool Execute(CQB_PostscriptVM_Interpreter* context) override {                          \
            return tarnix::postscript::consume_operands(context, Operands);                     \
        }                                                                                       \
    };
TARNIX_PS_CONSUMING_OPERATORS(TARNIX_PS_DECLARE_CONSUMING_OPERATOR)
#undef TARNIX_PS_DECLARE_CONSUMING_OPERATOR

namespace tarnix::postscript {

// Notes shown text when the string `depth` places below the top is not empty, then takes
// `count` operands.
bool show_text(CQB_PostscriptVM_Interpreter* context, int count, int depth);

}  // namespace tarnix::postscript

#define TARNIX_PS_DECLARE_SHOWING_OPERATOR(Suffix, Operands, StringDepth)                       \
    class CQB_PostscriptVM_Object_Operator_##Suffix final                                       \
        : public tarnix::postscript::OperatorClass<CQB_PostscriptVM_Object_Operator_##Suffix> { \
    public:                                                                                     \
        using OperatorClass::OperatorClass;                                                     \
        bool Execute(CQB_PostscriptVM_Interpreter* context) override {                          \
            return tarnix::postscript::show_text(context, Operands, StringDepth);               \
        }                                                                                       \
    };
TARNIX_PS_SHOWING_OPERATORS(TARNIX_PS_DECLARE_SHOWING_OPERATOR)
#undef TARNIX_PS_DECLARE_SHOWING_OPERATOR

// The halftone queries answer 1 whatever "sethalftone" was given.
#define TARNIX_PS_DECLARE_HALFTONE_ANSWER(Suffix)                                               \
    class CQB_PostscriptVM_Object_Operator_##Suffix final                                       \
        : public tarnix::postscript::OperatorClass<CQB_PostscriptVM_Object_Operator_##Suffix> { \
    public:                                                                                     \
        using OperatorClass::OperatorClass;                                                     \
        bool Execute(CQB_PostscriptVM_Interpreter* context) override {                          \
            return tarnix::postscript::push_halftone_answer(context);                           \
        }                                                                                       \
    };
TARNIX_PS_DECLARE_HALFTONE_ANSWER(Halftone_HalftoneType)
TARNIX_PS_DECLARE_HALFTONE_ANSWER(Halftone_Frequency)
TARNIX_PS_DECLARE_HALFTONE_ANSWER(Halftone_Angle)
#undef TARNIX_PS_DECLARE_HALFTONE_ANSWER
