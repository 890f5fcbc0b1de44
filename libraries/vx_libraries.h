// vx_libraries: the carried libraries as module classes, and the sets a host
// chooses from.
//
// Linking the libraries registers the system library and the classes library
// (with file access) as module classes, and the global unit (vxGlobalUnit)
// holds both: a script object whose Parent is the global unit sees all of it.
// A host that wants a script object to see less (a sandbox) builds a unit of
// its own from a chosen set and makes that the script object's Parent instead:
//
//   std::unique_ptr<TvxScript> unit = vxNewLibraryUnit(vxLibrariesWithoutFiles());
//   script.SetParent(unit.get());
//
// The set applies to compiling as much as to running: constant expressions,
// array bounds and parameter defaults are evaluated while the program is built,
// through the same scope chain, so a function left out cannot be reached then
// either. Give such a script object no path to the global unit (nor to a scope
// that holds one), and mind that a host's own registrations (a file-list
// function, say) are the host's to leave out. A unit belongs to the thread
// that uses it, like any script object.
#pragma once

#include <memory>
#include <vector>

#include "engine/vx_script.h"

namespace vx {

// The system library and the classes library with file access: what the
// global unit holds.
std::vector<TvxRTTIModuleClass> vxAllLibraries();
// The system library and the classes library without anything that opens a
// file (no LoadFromFile or SaveToFile of string lists, memory streams or XML
// documents, no TFileStream).
std::vector<TvxRTTIModuleClass> vxLibrariesWithoutFiles();
// A new unit holding the chosen module classes, in order (an empty set gives a
// unit with no libraries at all, which still counts as holding them).
std::unique_ptr<TvxScript> vxNewLibraryUnit(const std::vector<TvxRTTIModuleClass>& Modules);

}  // namespace vx
