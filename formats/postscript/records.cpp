// Construction and release of the gradient and picture records.
#include "formats/postscript/records.h"

#include "formats/postscript/gstate.h"
#include "formats/postscript/interpreter.h"

CQB_PostscriptParser_GradientStop::CQB_PostscriptParser_GradientStop() {
    Color.SetRgb(0, 0, 0);
}

CQB_PostscriptParser_Gradient::CQB_PostscriptParser_Gradient(CQB_PostscriptVM_Interpreter* context)
    : Context(context),
      ColorState(tarnix::postscript::make<CQB_PostscriptVM_Object_GState>(context)) {}

CQB_PostscriptParser_Gradient::~CQB_PostscriptParser_Gradient() {
    CQB_PostscriptVM_Object::Release(ColorState);
}

CQB_PostscriptParser_Image::CQB_PostscriptParser_Image(CQB_PostscriptVM_Interpreter* context)
    : Context(context) {}

CQB_PostscriptParser_Image::~CQB_PostscriptParser_Image() = default;
