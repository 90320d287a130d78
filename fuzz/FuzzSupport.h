// Harness code the fuzz targets share: starting the engine, writing seed
// archives on request, loading an input as an archive or opening a stream
// over it, and taking apart the object graphs an input leaves behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "XBase/IXSerializable.h"
#include "XBase/IXStream.h"
#include "XBase/Vezed.h"
#include "XBase/ZymClass.h"
#include "XBase/ZymPtr.h"
#include "XS/XImage.h"
#include "net/hMessage.h"
#include "tasks/TaskMan.h"

namespace Fuzz {

// One target of the fuzzers program: the name it is run by and the entry
// points libFuzzer calls (Initialize may be null). Every target source
// registers its own with ZYM_FUZZ_TARGET; the program runs the target named
// by the link it was started through ("fuzz_<Name>") or, failing that, by
// the environment variable ZYM_FUZZ_TARGET.
struct Target {
  const char* m_pName;
  int (*m_pTestOneInput)(const uint8_t* pData, size_t size);
  int (*m_pInitialize)(int* pArgc, char*** pArgv);
  const Target* m_pNext;
};

// Adds the target to the program's list; returns true (for static
// registration).
bool AddTarget(Target* pTarget);
// The registered targets, the most recently added first.
const Target* FirstTarget();

// Counts an input that the target's reader took past its entry check (a
// snapshot the task manager restored, an archive that loaded, a message
// its reader accepted) or refused there: once per input, so that the count
// of inputs taken says how many of them the reader took. A target that
// counts reports at its end "fuzz: <Name> took N of M inputs past its
// entry"; tools/check-fuzz-seeds.sh runs every target over its seeds and
// fails when one took none of them, or more than it ran. RestoreIntoTree
// and LoadArchive (of an input, not of a round trip) count for the targets
// that use them.
void CountTaken(bool bTaken);
// The fuzzers program's part: one more input, and the report at the end.
void CountInput();
void ReportTaken(const char* pTargetName);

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
// pSeedVariable names an environment variable that is set to a folder, every
// registered class is initialized (an archive holds the fields of
// initialized classes only), the seeds pMakeSeeds returns are written there
// and the program exits. Last, the engine's debug output is turned off: the
// log of every rejected input would only slow the search down.
void StartEngine(ClassInit classes, const char* pSeedVariable = nullptr, SeedList (*pMakeSeeds)() = nullptr);

// Starts the units the game's text readers need (XBase, XCtr, XNet, XApp and
// the game's own) and initializes the engine through StartEngine (classes
// initialized when used, seeds written on request), on the first call only.
void StartGameUnitsOnce(const char* pSeedVariable = nullptr, SeedList (*pMakeSeeds)() = nullptr);

// A new instance of the class T, created through its class id.
template <class T>
ZymPtr<T> Make() {
  return ZymPtr<T>(ZymFromPrimaryInterface<T>(ZymInternalCreateInstance(*T::c_typeinfodata.m_pGuid)));
}

// Drops every container reference of every live record of the game's
// classes, holding each record while its links go, so that records an
// archive linked in a circle come apart.
void TakeApartGameRecords();

// A seed image: the given format, size and mip levels, laid out and filled
// with pseudo-random bytes from the seed. A paletted format gets a full
// palette of its index size.
ZymPtr<XImage> SeedImage(ImageFormat format, uint16_t width, uint16_t height, uint16_t levels, uint32_t seed);

// The engine units a whole-game snapshot target starts before the game's
// classes: the base units (XBase, XMath, XCtr, XNet, XApp; no resource
// manager, so nothing is drawn); those and the sound unit, with no audio
// device (sounds are dropped at once) and the audio manager initialised
// after the engine; or every engine unit, for trees that ask the resource
// manager.
enum class SnapshotUnits { kBase, kSound, kAllEngine };

// The start of a whole-game snapshot target: the units, the game's classes,
// the task manager's timed phase and the logical random state, then
// StartEngine with the target's seeds.
void StartSnapshotTarget(ClassInit classes, const char* pSeedVariable, SeedList (*pMakeSeeds)(),
                         SnapshotUnits units = SnapshotUnits::kBase);

// Restores the input, as a whole-game snapshot, into the tree that build
// makes in the snapshot targets' task manager: bit 0 of its first byte
// picks kind 2 over kind 1, the rest is the task part. The tree is built
// and stepped once (as SnapshotSeeds takes its seeds) and, before the input
// after one that was taken, brought back to that state by restoring the
// task parts it had then; only when the steps after an input have changed
// its make-up so that they no longer fit is it killed and built again. The
// restore is carried out at once. True when the task manager took the
// input (counted with CountTaken); a refused input leaves the tree as
// built, and the caller changes the tree only after an input it took.
bool RestoreIntoTree(void (*pBuild)(), const uint8_t* pData, size_t size);

// Makes the graphics resource manager ready, once, and holds it: targets
// whose objects ask it for their (absent) meshes, sprites and effects.
void StartGraphicsOnce();

// The task manager the snapshot targets build their game task trees in:
// created and initialised on the first call, then kept for the whole run.
TaskMan* SnapshotTaskMan();

// A new task of the class T, initialised and hung under the parent in the
// snapshot targets' task manager.
template <class T>
T* AddTask(TaskObject* pParent) {
  T* p = ZymCreate<T>();
  p->Initialize();
  SnapshotTaskMan()->AddChild(pParent, p);
  return p;
}

// The seeds of a snapshot target from the tree the task manager holds: a
// kind-1 and a kind-2 snapshot of it (each taken before a logic step), led
// by their kind bytes 0 and 1. The tree is killed afterwards.
SeedList SnapshotSeeds(TaskMan* pTaskMan);

// A folder of this process for the files a target hands its input to the
// readers in: made below $TMPDIR (else /tmp) on the first call, removed
// with its files at exit.
const std::string& ScratchFolder();

// Writes the bytes to the file at the path relative to the scratch folder
// (its folders made as needed) and returns the file's full path; aborts
// when the file cannot be written.
std::string WriteScratchFile(const std::string& relativePath, const std::string& bytes);

// Makes "common:/" name the files below the scratch folder, through a
// search-path storage that becomes the default storage.
void MapCommonToScratch();

// The input cut at its first count - 1 NUL bytes into count parts; the
// last part takes the rest, and parts past the input's end are empty.
std::vector<std::string> SplitAtNul(const std::string& input, int count);

// A concatenated text buffer as the parser manager loads it: the file
// count, each file's offset and size (32-bit little-endian), then the texts
// one after another. textOf gives the text of each file id.
std::string PackTexts(uint32_t fileCount, const std::function<std::string(uint32_t)>& textOf);

// The bytes of a written message as they go on the wire (its type byte,
// then its fields), for seeds; empty for an empty handle.
std::string MessageBytes(const net::hMessage& message);

// The object written as a binary archive, or empty when writing fails.
std::string Archive(IXSerializable* pRoot);

// Whether a load counts as the input's (CountTaken): the input's own load
// does; a load of what the target wrote itself from the input (a round
// trip) does not, so that each input counts once.
enum class Count { kInput, kRoundTrip };

// Loads the input as a whole binary archive from memory: the root with a
// reference for the caller, or null.
IXSerializable* LoadArchive(const uint8_t* pData, size_t size, Count count = Count::kInput);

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

#define ZYM_FUZZ_TARGET(Name, TestOneInput, Initialize)                                 \
  static Fuzz::Target l_FuzzTarget_##Name = {#Name, TestOneInput, Initialize, nullptr}; \
  static const bool l_bFuzzTargetAdded_##Name = Fuzz::AddTarget(&l_FuzzTarget_##Name)
