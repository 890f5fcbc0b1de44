// Script-visible classes.
#include "engine/vx_classvar.h"

namespace vx {

TvxClassVariable::TvxClassVariable(const TClass* AClass, const String& AAncestor)
    : TvxCustomVariable(AClass->ClassName(), fvtClass, AClass->ClassName()), FAncestor(AAncestor), FClassRef(AClass) {
  // The one unnamed, optional parameter: the operand of a type cast.
  Add(new TvxParamItem(String(), fvtVariant, String(), true, false));
}

TvxClassVariable::~TvxClassVariable() { FMembers.Clear(); }

}  // namespace vx
