// Harness code the fuzz targets share: starting the engine, writing seed
// archives on request, loading an input as an archive or opening a stream
// over it, and taking apart the object graphs an input leaves behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "XBase/IXSerializable.h"
#include "XBase/IXStream.h"
#include "XBase/ZymClass.h"
#include "XBase/ZymPtr.h"

namespace Fuzz {

// Seed files to write: file name and contents.
using SeedList = std::vector<std::pair<std::string, std::string>>;

// Registers each class unless a unit has already listed it.
void RegisterClassesOnce(std::initializer_list<ZymClass*> classes);

// Whether StartEngine initializes every registered class at once, or leaves
// each to be initialized when first used.
enum class ClassInit { kWhenUsed, kAll };

// Initializes the engine once the caller has started its units and
// registered its own classes; aborts when the engine does not start. With
// ClassInit::kAll every registered class is initialized too. When
// pSeedVariable names an environment variable that is set to a folder, the
// seeds pMakeSeeds returns are written there and the program exits. Last,
// the engine's debug output is turned off: the log of every rejected input
// would only slow the search down.
void StartEngine(ClassInit classes, const char* pSeedVariable = nullptr, SeedList (*pMakeSeeds)() = nullptr);

// Starts the units the game's text readers need (XBase, XCtr, XNet, XApp and
// the game's own) and initializes the engine, on the first call only.
void StartGameUnitsOnce();

// The object written as a binary archive, or empty when writing fails.
std::string Archive(IXSerializable* pRoot);

// Loads the input as a whole binary archive from memory: the root with a
// reference for the caller, or null.
IXSerializable* LoadArchive(const uint8_t* pData, size_t size);

// A memory stream holding a copy of the input.
ZymPtr<IXStream> MemoryStreamOver(const uint8_t* pData, size_t size);

// A static stream over the input itself. It is only ever read: its buffer
// may be the fuzzer's.
ZymPtr<IXStream> StaticStreamOver(const uint8_t* pData, size_t size);

// Appends every live instance of the class to `held`, taking a reference to
// each, so that none goes while links between them are dropped.
template <class T>
void HoldInstances(const ZymClass& c, std::vector<T*>& held) {
  size_t first = held.size();
  for (Zym_IdObjectRootBase* p = c.GetFirstInstance(); p; p = ZymClass::GetNextInstance(p))
    held.push_back(static_cast<T*>(p));
  for (size_t i = first; i < held.size(); ++i) held[i]->AddRef();
}

// Gives back the references HoldInstances took.
template <class T>
void ReleaseHeld(std::vector<T*>& held) {
  for (T* p : held) p->Release();
  held.clear();
}

// Calls unlink on every live instance of T while holding them all, so that
// reference cycles between them come apart.
template <class T, class Unlink>
void TakeApart(Unlink unlink) {
  std::vector<T*> held;
  HoldInstances(T::c_class, held);
  for (T* p : held) unlink(p);
  ReleaseHeld(held);
}

}  // namespace Fuzz
