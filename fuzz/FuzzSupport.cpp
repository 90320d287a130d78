// Harness code the fuzz targets share (see FuzzSupport.h).
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>

#include "XApp/XAppUnit.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XMemoryStream.h"
#include "XBase/XStaticStream.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XBase/ZymLoadObject.h"
#include "XBase/ZymLogging.h"
#include "XCtr/XCtrUnit.h"
#include "XNet/XNetUnit.h"
#include "shell/PlobsVAZUnit.h"

namespace Fuzz {

namespace {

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

}  // namespace

void RegisterClassesOnce(std::initializer_list<ZymClass*> classes) {
  for (ZymClass* c : classes)
    if (!IsListed(c)) ZymClassManager::RegisterClass(c);
}

void StartEngine(ClassInit classes, const char* pSeedVariable, SeedList (*pMakeSeeds)()) {
  if (ZymInitialize(0) < 0) std::abort();
  if (classes == ClassInit::kAll) ZymClassManager::InitAllClasses();
  if (pSeedVariable && pMakeSeeds)
    if (const char* pFolder = std::getenv(pSeedVariable)) {
      WriteSeeds(pFolder, pMakeSeeds());
      std::exit(0);
    }
  ZymSetDebugOutEnableMask(0);
}

void StartGameUnitsOnce() {
  static bool s_started = [] {
    XBaseStartup();
    XCtrStartup();
    XNetStartup();
    XAppStartup();
    PlobsVAZStartup();
    ZymInitialize(0);
    return true;
  }();
  (void)s_started;
}

std::string Archive(IXSerializable* pRoot) {
  ZymPtr<IXMemoryMappedStream> pMemory(ZymCreateMemoryStream(false));
  ZymIfPtr<IXObjectOutputStream, &IID_IXObjectOutputStream> pWriter(ZymInternalCreateInstance(CLSID_XBinaryObjectOut));
  pWriter->AttachStream(pMemory);
  if (pWriter->WriteObject(pRoot, nullptr) < 0) return std::string();
  uint32_t size = 0;
  pMemory->Seek(0, kXSeekCur, &size);
  XMemoryMappedFileData map;
  pMemory->GetMapData(&map);
  return std::string(static_cast<const char*>(map.m_pData), size);
}

IXSerializable* LoadArchive(const uint8_t* pData, size_t size) {
  std::string copy(reinterpret_cast<const char*>(pData), size);
  IXSerializable* pRoot = nullptr;
  ZymLoadObjectFromMemory(reinterpret_cast<uint8_t*>(copy.data()), (uint32_t)size, &pRoot);
  return pRoot;
}

ZymPtr<IXStream> MemoryStreamOver(const uint8_t* pData, size_t size) {
  return ZymPtr<IXStream>(ZymCreateMemoryStream(const_cast<uint8_t*>(pData), (uint32_t)size));
}

ZymPtr<IXStream> StaticStreamOver(const uint8_t* pData, size_t size) {
  return ZymPtr<IXStream>(ZymCreateStaticStream(const_cast<uint8_t*>(pData), (uint32_t)size));
}

}  // namespace Fuzz
