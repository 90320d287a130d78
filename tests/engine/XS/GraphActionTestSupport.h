// Shared pieces of the tests of the search, update, verify, transparency
// and shader-attribute actions and of the scene: the engine started with
// the classes these tests use, creation of containers and actions, and
// small graph builders.
#pragma once

#include <gtest/gtest.h>
#include <string>

#include "XBase/Vezed.h"
#include "XBase/ZymPtr.h"
#include "XCtr/XContainer.h"
#include "XS/XGroup.h"
#include "XS/XInteriorNode.h"
#include "XS/XNode.h"

namespace gatest {

// Starts the engine (once per program) and initialises the scene-graph and
// action classes these tests use.
void StartActionEngine();

// A new object of class T (count 0 from the factory) held by the result.
template <class T>
ZymPtr<T> New() {
  return ZymPtr<T>(ZymCreate<T>());
}

// A new node of class T with the name.
template <class T>
ZymPtr<T> Named(const char* pName) {
  ZymPtr<T> p = New<T>();
  p->SetName(pName);
  return p;
}

// Appends the child to the node's children and returns the child.
template <class T>
T* Add(XInteriorNode* pParent, const ZymPtr<T>& pChild) {
  pParent->GetChildren().Append(pChild.Get());
  return pChild.Get();
}

// An action created by class GUID through the object manager, held through
// its interface I.
template <class I, const _GUID* piid>
ZymIfPtr<I, piid> CreateByClass(const _GUID& clsid) {
  return ZymIfPtr<I, piid>(ZymInternalCreateInstance(clsid));
}

}  // namespace gatest
