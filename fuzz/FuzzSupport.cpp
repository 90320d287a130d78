// Harness code the fuzz targets share (see FuzzSupport.h).
#include "FuzzSupport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "XApp/XAppUnit.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XIPhoneStorage.h"
#include "XBase/XMemoryStream.h"
#include "XBase/XMultiStorage.h"
#include "XBase/XStaticStream.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymDefaultStorage.h"
#include "XBase/ZymEngine.h"
#include "XBase/ZymLoadObject.h"
#include "XBase/ZymLogging.h"
#include "XCtr/XContainerClass.h"
#include "XCtr/XCtrUnit.h"
#include "XCtr/XMFDescriptor.h"
#include "XCtr/XSFDescriptor.h"
#include "XMath/XMathUnit.h"
#include "XNet/XNetUnit.h"
#include "XS/XCullSortAction.h"
#include "XS/XPalette.h"
#include "XSound/IXAudioManager.h"
#include "XSound/XSoundUnit.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "ZymHelp/ZymHelpUnit.h"
#include "base/PlobsVAZUnit.h"
#include "net/tMessageAdhoc.h"
#include "net/tMessageInfra.h"
#include "shell/PlobsVAZStartup.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"

namespace Fuzz {

namespace {

// Looks through all three lists of the class manager, because a registered class may stand in any
// of them depending on how far its initialisation has come.
bool IsListed(const ZymClass* c) {
  for (ZymClass* pHead :
       {ZymClassManager::GetFirstClass(), ZymClassManager::GetFirstUninitClass(), ZymClassManager::GetFirstInitClass()})
    for (ZymClass* p = pHead; p; p = p->GetNext())
      if (p == c) return true;
  return false;
}

void WriteSeeds(const char* pFolder, const SeedList& seeds) {
  for (const auto& [name, bytes] : seeds) {
    std::string path = std::string(pFolder) + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::exit(1);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

// Initialised at compile time, so it is already null when targets in other files add themselves
// during static initialisation, in whatever order that happens.
const Target* l_pFirstTarget = nullptr;

}  // namespace

// Puts the target at the head, so adding A and then B lists B before A. The link is stored in the
// target itself, which must therefore outlive the list and be added only once; a second add would
// bend the list into a ring.
bool AddTarget(Target* pTarget) {
  pTarget->m_pNext = l_pFirstTarget;
  l_pFirstTarget = pTarget;
  return true;
}

const Target* FirstTarget() { return l_pFirstTarget; }

// Checking each class first lets several callers name the same class, or one caller run twice,
// without registering it again.
void RegisterClassesOnce(std::initializer_list<ZymClass*> classes) {
  for (ZymClass* c : classes)
    if (!IsListed(c)) ZymClassManager::RegisterClass(c);
}

// Does not return when the seed variable is set: the seeds are written and the program exits.
// Whatever the seed maker needs must thus be started before this call.
void StartEngine(ClassInit classes, const char* pSeedVariable, SeedList (*pMakeSeeds)()) {
  if (ZymInitialize(0) < 0) std::abort();
  if (classes == ClassInit::kAll) ZymClassManager::InitAllClasses();
  if (pSeedVariable && pMakeSeeds)
    if (const char* pFolder = std::getenv(pSeedVariable)) {
      // With any other mode the classes are not initialised yet at this point, and the seed maker
      // gets them all ready first.
      if (classes != ClassInit::kAll) ZymClassManager::InitAllClasses();
      WriteSeeds(pFolder, pMakeSeeds());
      std::exit(0);
    }
  // Done last, so that messages from start-up and from making seeds are not held back by the mask.
  ZymSetDebugOutEnableMask(0);
}

// The static's initialiser does the work, so only the first call starts anything; the arguments of
// later calls are ignored.
void StartGameUnitsOnce(const char* pSeedVariable, SeedList (*pMakeSeeds)()) {
  static bool s_started = [=] {
    XBaseStartup();
    XCtrStartup();
    XNetStartup();
    XAppStartup();
    PlobsVAZStartup();
    StartEngine(ClassInit::kWhenUsed, pSeedVariable, pMakeSeeds);
    return true;
  }();
  (void)s_started;
}

// Works in two passes: all records of the game unit are gathered and held first, then their
// references to other records are dropped. Holding them keeps a record valid while it waits its
// turn, even if an earlier one had the last other reference to it. Records that refer to each
// other in a ring can go only once these links are cut.
void TakeApartGameRecords() {
  std::vector<XContainer*> records;
  for (XContainerClass* c = XContainerClass::GetFirst(); c; c = c->GetNextContainerClass())
    if (c->GetInfoData()->m_pUnit == &g_PlobsVAZUnit) HoldInstances(*c, records);
  for (XContainer* p : records) {
    XContainerClass* c = p->GetContainerClass();
    for (uint32_t i = 0; i < c->GetEnumFieldCount(); ++i) {
      const XFieldDescriptor* d = c->GetEnumField(i);
      if (d->GetType()->GetTypeCode() != 24) continue;
      // An array field is emptied by editing it down to zero entries, a single field by handing
      // null to its setter.
      if (d->IsArray())
        static_cast<const XMFDescriptor*>(d)->EditField(p, 0, kZymEditMF_EmptyToShared, nullptr);
      else
        static_cast<const XSFCtrDescriptor::FieldInfo*>(d->GetInfo())->m_pSetter(p, nullptr);
    }
  }
  ReleaseHeld(records);
}

// Makes an image whose bytes depend only on the arguments, so seeds come out the same on each run.
// Format, sizes and levels have to be set before Initialize, as the data's count is read after it.
// Each byte is the low byte of the next generator state: seed 0 gives 95, then 50.
ZymPtr<XImage> SeedImage(ImageFormat format, uint16_t width, uint16_t height, uint16_t levels, uint32_t seed) {
  ZymPtr<XImage> p(ZymCreate<XImage>());
  p->SetFormat(format);
  p->SetWidth(width);
  p->SetHeight(height);
  p->SetMipLevels(levels);
  p->Initialize();
  uint8_t* pData = p->GetData().Edit(p->GetData().GetCount());
  for (uint32_t i = 0; i < p->GetData().GetCount(); ++i) pData[i] = (uint8_t)(seed = seed * 1664525u + 1013904223u);
  if (format == kImageFormat_P8 || format == kImageFormat_P4 || format == kImageFormat_NgcCI8) {
    ZymPtr<XPalette> palette(ZymCreate<XPalette>());
    palette->SetIndexSize(format == kImageFormat_P4 ? 4 : 8);
    // Four bytes per entry: an index size of 4 gives 4 << 4 = 64 bytes, one of 8 gives 1024.
    const uint32_t bytes = 4u << palette->GetIndexSize();
    uint8_t* pPalette = palette->GetData().Edit(bytes);
    for (uint32_t i = 0; i < bytes; ++i) pPalette[i] = (uint8_t)(i * 37);
    p->SetPalette(palette);
  }
  return p;
}

// The static pointer is both the mark that this has run and the reference that keeps the action
// alive afterwards. Either failure aborts, so a half-started manager is never taken for a started
// one.
void StartGraphicsOnce() {
  static ZymPtr<XCullSortAction> s_pCullSort;
  if (s_pCullSort) return;
  XGraphicalResourceManager* pGrm = ZymGetGrm();
  if (!pGrm) std::abort();
  pGrm->AddRef();
  s_pCullSort = ZymCreate<XCullSortAction>();
  if (ZYM_FAILED(pGrm->Initialise(s_pCullSort.Get()))) std::abort();
}

namespace {

// The inputs run, and those a counting target took past its entry; the
// inputs counted more than once, and whether the current one was counted.
uint32_t l_inputs = 0;
uint32_t l_taken = 0;
uint32_t l_counted_again = 0;
bool l_bCounted = false;
// Set by the first count and never cleared; it lets the report tell a target that took no input
// from one that does not count at all.
bool l_bCounts = false;

}  // namespace

// The first call for an input decides. Later ones only raise l_counted_again, so an input counted
// as refused and then as taken stays refused, and l_taken grows by at most one per input.
void CountTaken(bool bTaken) {
  l_bCounts = true;
  if (l_bCounted) {
    ++l_counted_again;
    return;
  }
  l_bCounted = true;
  if (bTaken) ++l_taken;
}

// Must run before the target does, since it clears the mark that CountTaken checks.
void CountInput() {
  ++l_inputs;
  l_bCounted = false;
}

void ReportTaken(const char* pTargetName) {
  if (l_bCounts && l_counted_again != 0)
    std::fprintf(stderr, "fuzz: %s took %u of %u inputs past its entry, counting %u of them more than once\n",
                 pTargetName, l_taken, l_inputs, l_counted_again);
  else if (l_bCounts)
    std::fprintf(stderr, "fuzz: %s took %u of %u inputs past its entry\n", pTargetName, l_taken, l_inputs);
  else
    std::fprintf(stderr, "fuzz: %s counted none of its %u inputs\n", pTargetName, l_inputs);
}

// Seed making and restoring share this one manager. The extra reference is not given back here, so
// it stays alive between inputs.
TaskMan* SnapshotTaskMan() {
  static TaskMan* s_pTaskMan = nullptr;
  if (!s_pTaskMan) {
    s_pTaskMan = ZymCreate<TaskMan>();
    s_pTaskMan->AddRef();
    s_pTaskMan->Initialize();
  }
  return s_pTaskMan;
}

// StartEngine may write seeds and exit, so the units, the update phase and the logical state the
// tree needs are all set before it. The audio manager comes after it and is not initialised in a
// run that only writes seeds.
void StartSnapshotTarget(ClassInit classes, const char* pSeedVariable, SeedList (*pMakeSeeds)(), SnapshotUnits units) {
  if (units == SnapshotUnits::kAllEngine) {
    ZymStartEngineUnits();
  } else {
    // OpenAL Soft reads this list of allowed drivers; a name that matches none keeps it from
    // opening a real sound device. It has to be set before the sound unit starts.
    if (units == SnapshotUnits::kSound) setenv("ALSOFT_DRIVERS", "zym-no-such-device", 1);
    XBaseStartup();
    XMathStartup();
    XCtrStartup();
    XNetStartup();
    XAppStartup();
    if (units == SnapshotUnits::kSound) XSoundStartup();
  }
  PlobsVAZStartup();
  TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
  XApp::SSRCreateLogicalState(1);
  StartEngine(classes, pSeedVariable, pMakeSeeds);
  if (units == SnapshotUnits::kSound) {
    if (IXAudioManager* pAudio = ZymGetAudioManager()) pAudio->Initialize(false, false, false);
  }
}

// Brings the tree back as built if needed, then tries the input on it. Returning true tells the
// caller the tree now holds the input's state and may be stepped; the next call then restores the
// recorded parts first.
bool RestoreIntoTree(void (*pBuild)(), const uint8_t* pData, size_t size) {
  // The tree as built: its builder and its task parts of kinds 1 and 2.
  static void (*s_pBuilt)() = nullptr;
  static std::vector<uint8_t> s_built[2];
  // Whether the tree is still as built: the task manager checks a whole
  // part before it changes anything, and the targets step the tree only
  // after an input it took, so a refused input (most of a run's) leaves
  // nothing to bring back for the next one.
  static bool s_bAsBuilt = false;
  TaskMan* pTaskMan = SnapshotTaskMan();
  // The size is checked before it is cut to 32 bits, and both steps must succeed for the part to
  // count as taken.
  auto restore = [pTaskMan](uint8_t kind, const uint8_t* pPart, size_t partSize) {
    return partSize <= UINT32_MAX && pTaskMan->Restore(kind, pPart, (uint32_t)partSize, nullptr, nullptr) &&
           pTaskMan->RestoreDataSnapshot() != 0;
  };
  // False on the first call and when another builder is passed; the recorded parts belong to one
  // builder's tree only. If either part then fails to restore, the tree is built anew as well.
  bool bReady = s_pBuilt == pBuild;
  for (uint8_t kind = 1; kind <= 2 && bReady && !s_bAsBuilt; ++kind)
    bReady = restore(kind, s_built[kind - 1].data(), s_built[kind - 1].size());
  if (!bReady) {
    if (s_pBuilt) pTaskMan->KillAll();
    pBuild();
    s_pBuilt = pBuild;
    // A seed is the tree as it stands after its first step (SnapshotSeeds),
    // whose make-up that step may change.
    pTaskMan->LogicUpdate(0);
    // Recorded after the step above, so later restores match the tree's make-up. A part whose
    // written length differs from the announced one could not be restored faithfully, hence the
    // abort.
    for (uint8_t kind = 1; kind <= 2; ++kind) {
      std::vector<uint8_t>& part = s_built[kind - 1];
      part.resize(pTaskMan->GetSnapshotDataSize(kind));
      if (pTaskMan->WriteTaskPart(kind, part.data(), (uint32_t)part.size()) != part.size()) std::abort();
    }
  }
  // Only the lowest bit of the first byte counts: 3 chooses kind 2, 4 chooses kind 1. The size
  // test comes first, so an empty input is refused without reading a byte.
  const bool bTaken = size >= 1 && restore((pData[0] & 1) ? 2 : 1, pData + 1, size - 1);
  s_bAsBuilt = !bTaken;
  CountTaken(bTaken);
  return bTaken;
}

// The leading byte is the one RestoreIntoTree reads back: 0 for kind 1, 1 for kind 2. The
// snapshot's data is read only after the LogicUpdate that follows the request. The second seed is
// therefore one step later than the first, and the tree is gone when this returns.
SeedList SnapshotSeeds(TaskMan* pTaskMan) {
  auto seed = [pTaskMan](uint8_t flags, char kindByte) {
    DataSnapshot s;
    s.Snapshot(flags, 0);
    pTaskMan->LogicUpdate(0);
    return std::string(1, kindByte) + std::string(reinterpret_cast<const char*>(s.GetSnapData()), s.GetSnapSize());
  };
  SeedList seeds;
  seeds.push_back({"kind1.bin", seed(DataSnapshot::kFlagKind1, '\0')});
  seeds.push_back({"kind2.bin", seed(DataSnapshot::kFlagKind2, '\1')});
  pTaskMan->KillAll();
  return seeds;
}

const std::string& ScratchFolder() {
  static const std::string s_folder = [] {
    const char* pBase = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp replaces the six X characters in place, so the
    // string itself ends up holding the folder's real name.
    std::string pattern = std::string(pBase && *pBase ? pBase : "/tmp") + "/zym-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
  }();
  // Registered once the name is made, so that it runs before the name goes.
  static const bool s_bRemovedAtExit = std::atexit([] {
                                         std::error_code ignored;
                                         std::filesystem::remove_all(s_folder, ignored);
                                       }) == 0;
  (void)s_bRemovedAtExit;
  return s_folder;
}

// The path must be relative, since joining an absolute one would drop the scratch folder. An
// existing file is cut to nothing first, so a shorter input leaves no tail of a longer one.
std::string WriteScratchFile(const std::string& relativePath, const std::string& bytes) {
  const std::filesystem::path path = std::filesystem::path(ScratchFolder()) / relativePath;
  std::error_code ignored;
  // An error here needs no check of its own: without the folder the open below fails and aborts.
  std::filesystem::create_directories(path.parent_path(), ignored);
  // Plain system calls: a stdio stream would allocate a buffer per file.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) std::abort();
  size_t done = 0;
  while (done < bytes.size()) {
    // One call may write fewer bytes than asked, so the loop goes on from where it stopped: of 10
    // bytes with 6 written, the next call gets the last 4.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) std::abort();
    done += size_t(n);
  }
  if (::close(fd) != 0) std::abort();
  return path.string();
}

// Replaces the process's default storage, so that code opening files under "common" finds what
// WriteScratchFile put in the scratch folder.
void MapCommonToScratch() {
  ZymPtr<XMultiStorage> pMulti(ZymCreate<XMultiStorage>());
  ZymPtr<IXStorage> pRoot(ZymCreate<XIPhoneStorage>());
  if (pMulti->AddStorage(pRoot) < 0 || pMulti->InsertMappedPath("common", ScratchFolder().c_str(), nullptr) < 0)
    std::abort();
  ZymSetDefaultStorage(pMulti);
}

// Gives exactly count parts. The last takes all that is left, with any NULs in it: "a", NUL, "b",
// NUL, "c" split in 2 gives "a" and "b", NUL, "c". Parts the input has no bytes for are empty.
std::vector<std::string> SplitAtNul(const std::string& input, int count) {
  std::vector<std::string> parts(count);
  size_t start = 0;
  for (int k = 0; k < count; ++k) {
    size_t end = k < count - 1 ? input.find('\0', start) : std::string::npos;
    if (end == std::string::npos) end = input.size();
    parts[k] = input.substr(start, end - start);
    // Held at the input's end, where substr gives an empty string; a start beyond it would throw.
    start = end < input.size() ? end + 1 : input.size();
  }
  return parts;
}

// Writes the count, then an offset and a length for each text, then the texts, all numbers 32-bit
// with the low byte first. Offsets count from the start of the texts, not of the file: "ab" and
// "c" give a 20-byte header of 2, 0, 2, 2, 1.
std::string PackTexts(uint32_t fileCount, const std::function<std::string(uint32_t)>& textOf) {
  auto put = [](std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char(v >> (8 * i)));
  };
  std::string header, texts;
  put(header, fileCount);
  for (uint32_t id = 0; id < fileCount; ++id) {
    const std::string text = textOf(id);
    put(header, uint32_t(texts.size()));
    put(header, uint32_t(text.size()));
    texts += text;
  }
  return header + texts;
}

// The bytes are reachable only through the two concrete message types; a message that is neither,
// or holds none, gives an empty string.
std::string MessageBytes(const net::hMessage& message) {
  if (const auto* p = dynamic_cast<const net::tMessageAdhoc*>(message.Get()))
    return std::string(reinterpret_cast<const char*>(p->GetData()), p->GetSize());
  if (const auto* p = dynamic_cast<const net::tMessageInfra*>(message.Get()))
    return std::string(reinterpret_cast<const char*>(p->GetData()), p->GetSize());
  return std::string();
}

std::string Archive(IXSerializable* pRoot) {
  ZymPtr<IXMemoryMappedStream> pMemory(ZymCreateMemoryStream(false));
  ZymIfPtr<IXObjectOutputStream, &IID_IXObjectOutputStream> pWriter(ZymInternalCreateInstance(CLSID_XBinaryObjectOut));
  pWriter->AttachStream(pMemory);
  if (pWriter->WriteObject(pRoot, nullptr) < 0) return std::string();
  uint32_t size = 0;
  // Moving by zero from the current place changes nothing but reports the position, which is the
  // number of bytes written.
  pMemory->Seek(0, kXSeekCur, &size);
  XMemoryMappedFileData map;
  pMemory->GetMapData(&map);
  return std::string(static_cast<const char*>(map.m_pData), size);
}

// Loads from a private copy because the loader takes a pointer it could write through, and
// libFuzzer's input must stay unchanged. Gives null when no root was read. Count::kInput is for
// the load that decides whether the input was taken; using it twice for one input shows up in the
// report.
IXSerializable* LoadArchive(const uint8_t* pData, size_t size, Count count) {
  std::string copy(reinterpret_cast<const char*>(pData), size);
  IXSerializable* pRoot = nullptr;
  ZymLoadObjectFromMemory(reinterpret_cast<uint8_t*>(copy.data()), (uint32_t)size, &pRoot);
  if (count == Count::kInput) CountTaken(pRoot != nullptr);
  return pRoot;
}

// The const is cast away only to fit the stream's signature; callers may only read through it, as
// libFuzzer stops on a target that changes its input. The size must fit in 32 bits.
ZymPtr<IXStream> MemoryStreamOver(const uint8_t* pData, size_t size) {
  return ZymPtr<IXStream>(ZymCreateMemoryStream(const_cast<uint8_t*>(pData), (uint32_t)size));
}

ZymPtr<IXStream> StaticStreamOver(const uint8_t* pData, size_t size) {
  return ZymPtr<IXStream>(ZymCreateStaticStream(const_cast<uint8_t*>(pData), (uint32_t)size));
}

}  // namespace Fuzz
