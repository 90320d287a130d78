/*
 * Starts the engine ahead of the tests and supplies descriptors and pooled instances whose calls
 * can be followed in order. CreateInstance pops a free index off g_available; the instance's last
 * release reaches OnFinalRelease, which has the descriptor push that index back through
 * DeleteInstance. ResetPool must run before the first CreateInstance, because the free count
 * starts at zero. The pool, event list, failing name and registry are globals shared by all
 * descriptors, so what one test leaves in them is there for the next.
 */
#include "XrmTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "XBase/IXObjectInputStream.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XMemoryStream.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XCtr/XCtrUnit.h"
#include "XS/XGraphSet.h"
#include "XS/XSUnit.h"
#include "XSAnim/XSAnimUnit.h"
#include "Xrm/XResourceTable.h"
#include "Xrm/XrmUnit.h"

ZYM_DEFINE_CLASS(TestDescriptor, XBaseResourceDescriptor, Xrm, kCategory_Object, 0x7C1E52A0, 0x3B9D, 0x4F61, 0xA2C4,
                 0x5E08D1B7F3A9);
ZYM_INTERFACE_MAP(TestDescriptor, ZYM_INTERFACE(IXBaseResourceDescriptor), ZYM_INTERFACE(IXSerializable));

namespace XrmTest {

std::vector<std::string> g_events;
std::string g_failLoadName;
XBundleRegistry* g_pRegistry = nullptr;

namespace {

// Starts the engine with the units the tests use, once for the program.
class EngineEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    XBaseStartup();
    XCtrStartup();
    XSStartup();
    XSAnimStartup();
    XrmStartup();
    ZymClassManager::RegisterClass(TestDescriptor_GetRegistrationClass());
    // Start-up output is captured and dropped. The capture ends before the assertion, so a failure
    // message still reaches the console.
    testing::internal::CaptureStdout();
    ZRESULT r = ZymInitialize(0);
    // Every class ready before the tests make objects of them directly.
    if (r >= 0) ZymClassManager::InitAllClasses();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(ZYM_OK, r);
  }
  void TearDown() override {
    testing::internal::CaptureStdout();
    ZymCleanup();
    testing::internal::GetCapturedStdout();
  }
};

// The initialiser does the work: it registers the environment during static initialisation, before
// the tests run. googletest then owns the object and deletes it.
testing::Environment* const g_pEnvironment = testing::AddGlobalTestEnvironment(new EngineEnvironment);

TestInstance g_pool[TestDescriptor::kPoolSize];
// A stack of free pool indexes: entries below g_nAvailable are free, and the top is at
// g_nAvailable - 1.
uint16_t g_available[TestDescriptor::kPoolSize];
unsigned g_nAvailable = 0;

}  // namespace

std::string Archive(IXSerializable* pRoot) {
  ZymPtr<IXMemoryMappedStream> pMemory(ZymCreateMemoryStream(false));
  ZymIfPtr<IXObjectOutputStream, &IID_IXObjectOutputStream> pWriter(ZymInternalCreateInstance(CLSID_XBinaryObjectOut));
  pWriter->AttachStream(pMemory);
  testing::internal::CaptureStdout();
  ZRESULT r = pWriter->WriteObject(pRoot, nullptr);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(ZYM_OK, r);
  uint32_t size = 0;
  // Moving by 0 from the current place reports where writing ended, which is the archive's length.
  // The bytes are copied into the string while pMemory still holds them.
  pMemory->Seek(0, kXSeekCur, &size);
  XMemoryMappedFileData map;
  pMemory->GetMapData(&map);
  return std::string(static_cast<const char*>(map.m_pData), size);
}

std::string BundleBytes(const std::vector<Item>& items) {
  ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
  for (const Item& item : items) pSet->AddItem(item.type, item.pGraph, item.name.c_str());
  return Archive(pSet);
}

std::string TempFolder() {
  std::string pattern = testing::TempDir() + "xrmtestXXXXXX";
  // mkdtemp replaces the six X characters in place, so pattern itself holds the folder's path
  // afterwards.
  char* p = mkdtemp(pattern.data());
  EXPECT_NE(nullptr, p);
  return pattern + "/";
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  ASSERT_TRUE(out.good()) << path;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string WithoutStamps(const std::string& log) {
  // "  123 | * Loaded" becomes "Loaded". The pattern is not tied to a line start, so a number
  // followed by " | " inside a message is removed too.
  static const std::regex stamp(" *[0-9]+ \\| (\\* )?");
  return std::regex_replace(log, stamp, "");
}

}  // namespace XrmTest

using XrmTest::g_available;
using XrmTest::g_nAvailable;
using XrmTest::g_pool;

void TestDescriptor::ResetPool() {
  for (unsigned i = 0; i < kPoolSize; ++i) {
    ZYM_ASSERT(!g_pool[i].IsUsed());
    // DeleteInstance pushes this index back and GetNextInstance resumes from it, so it must equal
    // the array position.
    g_pool[i].SetInstanceIndex((uint16_t)i);
    g_available[i] = (uint16_t)i;
  }
  g_nAvailable = kPoolSize;
}

TestInstance& TestDescriptor::PoolInstance(unsigned i) { return g_pool[i]; }
unsigned TestDescriptor::FreeInstances() { return g_nAvailable; }

TestDescriptor::TestDescriptor(const char* pName, uint8_t section, uint8_t scenePosition,
                               ResourceDescriptorTypeEnum type)
    : m_nType((uint8_t)type) {
  SetResourceId(pName);
  SetSectionId(section);
  SetSceneIndex(scenePosition);
}

ZRESULT TestDescriptor::Write(IXObjectOutputStream* pStream) {
  ZRESULT r = XBaseResourceDescriptor::Write(pStream);
  if (r >= 0) r = pStream->Write(GetSceneIndex(), "SceneIndex", false);
  if (r >= 0) r = pStream->Write(m_nType, "Kind", false);
  return r < 0 ? r : ZYM_OK;
}

// Reads in the order Write uses: base fields, scene, kind. A kind above
// kResourceDescriptorType_Null fails the read.
ZRESULT TestDescriptor::Read(IXObjectInputStream* pStream) {
  ZRESULT r = XBaseResourceDescriptor::Read(pStream);
  uint8_t scene = 0;
  if (r >= 0) r = pStream->Read(&scene, 1, "SceneIndex");
  if (r >= 0) r = pStream->Read(&m_nType, 1, "Kind");
  if (r < 0) return r;
  SetSceneIndex(scene);
  return m_nType <= kResourceDescriptorType_Null ? ZYM_OK : ZYM_E_FAIL;
}

ZRESULT TestDescriptor::Initialize(IXBaseResourceDescriptor* pExisting) {
  XrmTest::g_events.push_back(std::string("init:") + GetName());
  m_pInitializedFrom = pExisting;
  return ZYM_OK;
}

ZRESULT TestDescriptor::Load() {
  // Recorded before the failure check, so a load made to fail still shows in g_events.
  XrmTest::g_events.push_back(std::string("load:") + GetName());
  if (XrmTest::g_failLoadName == GetName()) return ZYM_E_FAIL;
  // The archived position is replaced by the scene index registered for it; with no registry it
  // stays as it is.
  if (XrmTest::g_pRegistry) SetSceneIndex(XrmTest::g_pRegistry->GetSceneIndex(GetSceneIndex()));
  SetLoaded(true);
  return ZYM_OK;
}

ZRESULT TestDescriptor::PostLoad() {
  XrmTest::g_events.push_back(std::string("postload:") + GetName());
  return ZYM_OK;
}

ZRESULT TestDescriptor::UnLoad() {
  XrmTest::g_events.push_back(std::string("unload:") + GetName());
  SetLoaded(false);
  return ZYM_OK;
}

ZRESULT TestDescriptor::CreateInstance(ZymPtr<IXResourceInstance>& out, uint8_t scene, bool bRealtime) {
  if (g_nAvailable == 0) return ZYM_E_FAIL;
  if (scene == 255) scene = GetSceneIndex();
  // After ResetPool the count drops from 4 to 3 and g_available[3] gives instance 3, so the pool
  // is handed out from its end. An empty pool has already failed above with out untouched.
  TestInstance* p = &g_pool[g_available[--g_nAvailable]];
  out = p;
  ZRESULT r = p->Create(this, scene, bRealtime);
  if (r < 0) return r;
  XResourceTable::AddSectionInstance(GetSectionID());
  return XBaseResourceDescriptor::CreateInstance(out, scene, bRealtime);
}

ZRESULT TestDescriptor::DeleteInstance(IXResourceInstance* pInstance) {
  XBaseResourceDescriptor::DeleteInstance(pInstance);
  XResourceTable::RemoveSectionInstance(pInstance->GetSectionID());
  // The last instance released is the next one handed out. With 3 free, releasing instance 1
  // stores 1 in g_available[3] and the count becomes 4.
  g_available[g_nAvailable++] = pInstance->GetInstanceIndex();
  return ZYM_OK;
}

int TestDescriptor::GetFirstInstance() {
  for (unsigned i = 0; i < kPoolSize; ++i)
    if (g_pool[i].IsUsed() && g_pool[i].GetDescriptor() == this) return (int)i;
  return -1;
}

// Returns the instance at index and moves index to this descriptor's next one, or to -1 at the
// end. With instances 1 and 3 in use, index 1 returns instance 1 and becomes 3; the next call
// returns instance 3 and sets -1, and a further call returns null. The search is done before
// returning, so the caller may release the returned instance, but the one at the new index must
// still be in use at the next call.
IXResourceInstance* TestDescriptor::GetNextInstance(int& index) {
  if (index < 0) return nullptr;
  ZYM_ASSERT(index < (int)kPoolSize);
  TestInstance* p = &g_pool[index];
  ZYM_ASSERT(p->IsUsed() && p->GetDescriptor() == this);
  index = -1;
  for (unsigned i = p->GetInstanceIndex() + 1u; i < kPoolSize; ++i) {
    if (g_pool[i].IsUsed() && g_pool[i].GetDescriptor() == this) {
      index = (int)i;
      break;
    }
  }
  return p;
}

ZRESULT TestInstance::Create(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, bool bRealtime) {
  XResourceInstance::Create(pDescriptor, scene, bRealtime);
  SetDescriptor(pDescriptor);
  return ZYM_OK;
}

uint8_t TestInstance::GetSectionID() { return GetDescriptor() ? GetDescriptor()->GetSectionID() : 0; }

// The descriptor is let go last: DeleteInstance asks this instance for its section, and
// GetSectionID answers 0 once the descriptor is gone.
ZRESULT TestInstance::OnFinalRelease() {
  XResourceInstance::OnFinalRelease();
  IXBaseResourceDescriptor* pDescriptor = GetDescriptor();
  if (pDescriptor) pDescriptor->DeleteInstance(this);
  FreeDescriptor();
  return ZYM_OK;
}
