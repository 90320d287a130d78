// Load throughput of the binary object archive: a large synthetic graph (a
// wide tree of nodes with names, numbers, a few shared strings, a float
// array and cross links) is written once, then loaded from memory again and
// again. Reported as bytes per second and objects per second.
//
// The same archive from a file (through ZymLoadObject, with the game's
// setting "ZYM.FileBuffering" 0), side by side with the load from memory;
// "ratio" is the file load's time over the memory load's.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "XBase/IXObjectInputStream.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XMemoryStream.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymConfig.h"
#include "XBase/ZymEngine.h"
#include "XBase/ZymLoadObject.h"
#include "XBase/ZymLogging.h"

ZYM_DECLARE_CLASS(BenchArchiveNode);

class BenchArchiveNode : public IXSerializable, public ZymObjectBase {
  ZYM_CLASS(BenchArchiveNode);

 public:
  ~BenchArchiveNode() override {
    for (IXSerializable* p : m_children)
      if (p) p->Release();
    if (m_pLink) m_pLink->Release();
  }
  ZRESULT Write(IXObjectOutputStream* s) override {
    s->WriteObjectTag(reinterpret_cast<const uint8_t*>("BNCH"), 4, "Tag");
    s->Write(m_name, "Name", false);
    s->Write(m_kind, "Kind", false);
    s->Write(m_id, "Id", false);
    s->Write(m_weight, "Weight", false);
    s->WriteArraySize((uint32_t)m_points.size(), "Points");
    s->Write(m_points.data(), (uint32_t)m_points.size(), "Points");
    s->WriteObject(m_pLink, "Link");
    s->WriteArraySize((uint32_t)m_children.size(), "Children");
    s->WriteObjects(m_children.data(), (uint32_t)m_children.size(), "Children");
    return ZYM_OK;
  }
  ZRESULT Read(IXObjectInputStream* s) override {
    ZRESULT r = s->ReadObjectTag(reinterpret_cast<const uint8_t*>("BNCH"), 4, "Tag");
    if (r >= 0) r = s->Read(m_name, "Name");
    if (r >= 0) r = s->Read(m_kind, "Kind");
    if (r >= 0) r = s->Read(m_id, "Id");
    if (r >= 0) r = s->Read(m_weight, "Weight");
    uint32_t n = 0;
    if (r >= 0) r = s->ReadArraySize(n, "Points");
    if (r < 0) return r;
    m_points.resize(n);
    r = s->Read(m_points.data(), n, "Points");
    // The link points back up the tree; it does not own its target.
    IXSerializable* pLink = nullptr;
    if (r >= 0) r = s->ReadObject(&pLink, "Link");
    if (pLink) pLink->Release();
    if (r >= 0) r = s->ReadArraySize(n, "Children");
    if (r < 0) return r;
    m_children.assign(n, nullptr);
    return s->ReadObjects(m_children.data(), n, "Children");
  }

  XString m_name;
  XString m_kind;
  uint32_t m_id = 0;
  float m_weight = 0;
  std::vector<float> m_points;
  IXSerializable* m_pLink = nullptr;
  std::vector<IXSerializable*> m_children;
};
ZYM_DEFINE_CLASS(BenchArchiveNode, BenchArchiveNode, XBase, kCategory_Object, 0x6B1D3E07, 0x2A94, 0x4F5C, 0x8E21,
                 0xC47A09D35B62);
ZYM_INTERFACE_MAP(BenchArchiveNode, ZYM_INTERFACE(IXSerializable));

namespace {

void StartEngine() {
  static bool s_bStarted = false;
  if (s_bStarted) return;
  s_bStarted = true;
  XBaseStartup();
  ZymClassManager::RegisterClass(BenchArchiveNode_GetRegistrationClass());
  ZymInitialize(0);
  ZymSetDebugOutEnableMask(0);
}

// A tree of `count` nodes, `fanOut` children each, breadth first; every
// node names one of eight kinds, and every seventh links up to its
// grandparent.
std::string BuildArchive(uint32_t count, uint32_t fanOut) {
  static const char* const kKinds[] = {"mesh", "light", "camera", "group", "shape", "bone", "sprite", "text"};
  std::vector<BenchArchiveNode*> nodes;
  nodes.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    BenchArchiveNode* p = ZymCreate<BenchArchiveNode>();
    p->AddRef();
    char name[32];
    std::snprintf(name, sizeof(name), "node%u", i);
    p->m_name = name;
    p->m_kind = kKinds[i % 8];
    p->m_id = i;
    p->m_weight = (float)i * 0.5f;
    p->m_points.assign(i % 5 * 6, (float)i);
    nodes.push_back(p);
    if (i > 0) {
      BenchArchiveNode* pParent = nodes[(i - 1) / fanOut];
      p->AddRef();
      pParent->m_children.push_back(p);
      if (i % 7 == 0 && pParent->m_id > 0) {
        p->m_pLink = nodes[(pParent->m_id - 1) / fanOut];
        p->m_pLink->AddRef();
      }
    }
  }
  ZymPtr<IXMemoryMappedStream> pMemory(ZymCreateMemoryStream(false));
  ZymIfPtr<IXObjectOutputStream, &IID_IXObjectOutputStream> pWriter(ZymInternalCreateInstance(CLSID_XBinaryObjectOut));
  pWriter->AttachStream(pMemory);
  pWriter->WriteObject(nodes[0], nullptr);
  uint32_t size = 0;
  pMemory->Seek(0, kXSeekCur, &size);
  XMemoryMappedFileData map;
  pMemory->GetMapData(&map);
  std::string bytes(static_cast<const char*>(map.m_pData), size);
  // The upward links close cycles: drop them first, then the list's
  // references free the whole tree.
  for (BenchArchiveNode* p : nodes) {
    if (p->m_pLink) p->m_pLink->Release();
    p->m_pLink = nullptr;
  }
  for (BenchArchiveNode* p : nodes) p->Release();
  return bytes;
}

void BM_LoadArchive(benchmark::State& state) {
  StartEngine();
  const uint32_t count = (uint32_t)state.range(0);
  std::string archive = BuildArchive(count, 8);
  for (auto _ : state) {
    IXSerializable* pRoot = nullptr;
    ZRESULT r = ZymLoadObjectFromMemory(reinterpret_cast<uint8_t*>(archive.data()), (uint32_t)archive.size(), &pRoot);
    if (r < 0 || !pRoot) {
      state.SkipWithError("the archive did not load");
      break;
    }
    pRoot->Release();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)archive.size());
  state.counters["objects"] = benchmark::Counter((double)state.iterations() * count, benchmark::Counter::kIsRate);
  state.counters["archive_bytes"] = (double)archive.size();
}

const ZymConfigVar kNoBuffering[] = {{"ZYM.FileBuffering", "0"}, {nullptr, nullptr}};
const ZymConfigVar* NoBuffering(int) { return kNoBuffering; }

void BM_LoadArchiveFile(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  StartEngine();
  const uint32_t count = (uint32_t)state.range(0);
  std::string archive = BuildArchive(count, 8);
  const char* pBase = std::getenv("TMPDIR");
  std::string path = std::string(pBase && *pBase ? pBase : "/tmp") + "/archive-bench-" + std::to_string(getpid());
  FILE* pFile = std::fopen(path.c_str(), "wb");
  bool bWritten = pFile && std::fwrite(archive.data(), 1, archive.size(), pFile) == archive.size();
  if (pFile) std::fclose(pFile);
  if (!bWritten) {
    state.SkipWithError("the archive file could not be written");
    return;
  }
  ZymSetConfigVarsOverride(&NoBuffering);
  double file = 0;
  double memory = 0;
  for (auto _ : state) {
    IXSerializable* pFromMemory = nullptr;
    IXSerializable* pFromFile = nullptr;
    Clock::time_point t0 = Clock::now();
    ZRESULT rm =
        ZymLoadObjectFromMemory(reinterpret_cast<uint8_t*>(archive.data()), (uint32_t)archive.size(), &pFromMemory);
    if (pFromMemory) pFromMemory->Release();
    Clock::time_point t1 = Clock::now();
    ZRESULT rf = ZymLoadObject(path.c_str(), &pFromFile);
    if (pFromFile) pFromFile->Release();
    Clock::time_point t2 = Clock::now();
    if (rm < 0 || rf < 0 || !pFromMemory || !pFromFile) {
      state.SkipWithError("the archive did not load");
      break;
    }
    double f = std::chrono::duration<double>(t2 - t1).count();
    memory += std::chrono::duration<double>(t1 - t0).count();
    file += f;
    state.SetIterationTime(f);
  }
  ZymSetConfigVarsOverride(nullptr);
  std::remove(path.c_str());
  state.counters["objects"] = benchmark::Counter((double)state.iterations() * count, benchmark::Counter::kIsRate);
  state.counters["memory_ms"] = state.iterations() ? memory * 1000 / (double)state.iterations() : 0;
  state.counters["ratio"] = memory > 0 ? file / memory : 0;
}

}  // namespace

// Every node holds two strings, and every empty string counts on the one
// shared empty buffer while the reader creates the objects, which stops at
// 65534: the graphs stay below 32767 nodes.
BENCHMARK(BM_LoadArchive)->Arg(4000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadArchiveFile)->Arg(30000)->UseManualTime()->Unit(benchmark::kMillisecond);
