// vx_iclassesrtti: the classes library, the host object classes scripts can use.
//
// The module registers the root object class, persistent objects, collections,
// pointer lists, string lists, streams, components and the engine's XML element
// and document into the script object it is created for (normally the shared
// global unit), with the file-open and seek-origin constants and the
// enumerations those classes take. Every member calls one of three callbacks,
// which pick the class branch by the class that registered the member and the
// operation by the upper-case member name; each operation is a thin call of the
// host class's own.
//
// Objects travel as handles. Every object argument and every instance is looked
// up with a checked look-up and must be of the class the operation takes, so a
// freed, forged or mistyped reference raises an ordinary script error. Objects a
// script creates are its own until it frees them.
//
// The module class is TFunctions, like every library unit's; it lives in its own
// namespace so that it does not meet the other libraries' module classes.
#pragma once

#include "engine/vx_script.h"
#include "rtl/vx_components.h"

namespace vx {

class TvxMethodHelper;

namespace iclassesrtti {

class TFunctions : public TvxRTTIModule {
  VX_CLASS(TFunctions, TvxRTTIModule)

public:
  // Registers the constants, the enumerations and the classes into AScript;
  // without AFileAccess, no member that opens a file (LoadFromFile, SaveToFile)
  // and no TFileStream.
  explicit TFunctions(TvxScript* AScript, bool AFileAccess = true);

  // Methods, constructors and the ".GET"/".SET" accessors of indexed
  // properties. Instance is the object (for a constructor the not yet
  // constructed instance of the class the script named); ClassType is the
  // class that registered the member. A name the class's branch does not
  // handle gives the Integer 0 and does nothing.
  Variant CallMethod(TObject* Instance, const TClass* ClassType, const String& MethodName,
                     TvxMethodHelper* Caller);
  // Simple property reads and writes; an unhandled name reads as 0 and writes nothing.
  Variant GetProp(TObject* Instance, const TClass* ClassType, const String& PropName);
  void SetProp(TObject* Instance, const TClass* ClassType, const String& PropName, const Variant& Value);

private:
  void AddConstants();
  void AddClasses();
  bool FFileAccess;
};

}  // namespace iclassesrtti

// The module class as the registry holds it.
TvxRTTIModule* vxCreateClassesFunctions(TvxScript* AScript);
// The same library without file access (see TFunctions), for a chosen set.
TvxRTTIModule* vxCreateClassesFunctionsWithoutFiles(TvxScript* AScript);

// A component a host places on a form to declare that it uses the classes
// library; it has no members of its own.
class TvxClassesRTTI : public TComponent {
  VX_CLASS_EX(TvxClassesRTTI, TComponent, &::vx::vxDefaultCreate<TvxClassesRTTI>, nullptr)

public:
  explicit TvxClassesRTTI(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
};

}  // namespace vx
