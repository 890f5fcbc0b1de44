// The library sets a host chooses from.
#include "libraries/vx_libraries.h"

#include "libraries/vx_iclassesrtti.h"
#include "libraries/vx_isysrtti.h"

namespace vx {

// Builds the module-class sets, which differ only in the classes library's creator function, and
// fills a new unit from a set, handing its ownership to the caller.
std::vector<TvxRTTIModuleClass> vxAllLibraries() { return {&vxCreateSysFunctions, &vxCreateClassesFunctions}; }

std::vector<TvxRTTIModuleClass> vxLibrariesWithoutFiles() {
  return {&vxCreateSysFunctions, &vxCreateClassesFunctionsWithoutFiles};
}

std::unique_ptr<TvxScript> vxNewLibraryUnit(const std::vector<TvxRTTIModuleClass>& Modules) {
  auto unit = std::make_unique<TvxScript>();
  unit->AddRTTI(Modules);
  return unit;
}

}  // namespace vx
