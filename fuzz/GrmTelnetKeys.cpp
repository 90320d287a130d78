// Keys a telnet client sends to the resource manager's page: every byte of
// the input is one key, in every page state, over a manager holding a
// bundle of resources (some with instances, one with a name too long for
// its column). The byte 0xFE unloads the bundle when it is loaded and loads
// it again when it is not, so that keys also reach a list whose resources
// are gone. The console is not started: pages are built and dropped.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "XApp/XAppUnit.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XMemoryStream.h"
#include "XBase/ZymBase.h"
#include "XCtr/XCtrUnit.h"
#include "XNet/XNetUnit.h"
#include "XS/XGraphSet.h"
#include "XS/XSUnit.h"
#include "XSAnim/XSAnimUnit.h"
#include "Xrm/GRM.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XNullDescriptor.h"
#include "Xrm/XrmUnit.h"
#include "ZymHelp/GrmTelnetService.h"

namespace GrmTelnetKeysFuzz {

constexpr const char* kBundle = "bundles:/TelnetFuzz.bdl";
constexpr uint8_t kToggleBundle = 0xFE;

std::string& BundleBytes() {
  static std::string s_bytes;
  if (!s_bytes.empty()) return s_bytes;
  ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
  for (uint32_t i = 0; i < 24; ++i) {
    const std::string name = i == 5 ? std::string(30, 'N') : "Res" + std::to_string(i);
    ZymPtr<XNullDescriptor> p(ZymCreate<XNullDescriptor>());
    p->SetResourceId(name.c_str());
    p->SetSectionId(uint8_t(i % 3));
    pSet->AddItem(GUID_GraphicalResource, p.Get(), name.c_str());
  }
  ZymPtr<IXMemoryMappedStream> pMemory(ZymCreateMemoryStream(false));
  ZymIfPtr<IXObjectOutputStream, &IID_IXObjectOutputStream> pWriter(ZymInternalCreateInstance(CLSID_XBinaryObjectOut));
  pWriter->AttachStream(pMemory);
  if (ZYM_FAILED(pWriter->WriteObject(pSet.Get(), nullptr))) std::abort();
  uint32_t size = 0;
  pMemory->Seek(0, kXSeekCur, &size);
  XMemoryMappedFileData map;
  pMemory->GetMapData(&map);
  s_bytes.assign(static_cast<const char*>(map.m_pData), size);
  return s_bytes;
}

bool g_bLoaded = false;
std::vector<ZymPtr<IXResourceInstance>> g_Instances;

void Load() {
  std::string bytes = BundleBytes();
  if (ZYM_FAILED(XGraphicalResourceManager::c_pInstance->LoadBundle(kBundle, reinterpret_cast<uint8_t*>(bytes.data()),
                                                                    uint32_t(bytes.size()))))
    std::abort();
  g_bLoaded = true;
  for (const char* pName : {"Res1", "Res1", "Res1", "Res20"}) {
    ZymPtr<IXResourceInstance> p;
    if (ZYM_SUCCEEDED(GRM::CreateInstance(pName, p, 0, false)) && p) g_Instances.push_back(p);
  }
}

void Unload() {
  g_Instances.clear();
  XGraphicalResourceManager::c_pInstance->UnloadBundle(kBundle);
  g_bLoaded = false;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  static const bool s_bStarted = [] {
    XBaseStartup();
    XCtrStartup();
    XSStartup();
    XSAnimStartup();
    XrmStartup();
    XNetStartup();
    XAppStartup();
    Fuzz::RegisterClassesOnce({&GrmTelnetService::c_class});
    Fuzz::StartEngine(Fuzz::ClassInit::kWhenUsed);
    return true;
  }();
  (void)s_bStarted;
  Fuzz::StartGraphicsOnce();
  if (!g_bLoaded) Load();
  ZymPtr<GrmTelnetService> pPage = ZymCreate<GrmTelnetService>();
  pPage->Initialize();
  bool bTaken = false;
  for (size_t i = 0; i < size; ++i) {
    if (pData[i] == kToggleBundle) {
      if (g_bLoaded)
        Unload();
      else
        Load();
      continue;
    }
    pPage->HandleKeyCommand(pData[i]);
    ZYM_ASSERT(pPage->GetPageState() <= GrmTelnetService::kPage_Details);
    const uint32_t page = pPage->GetPageState();
    bTaken = bTaken || page == GrmTelnetService::kPage_Help || page == GrmTelnetService::kPage_Details;
  }
  // Taken: a key of the list's commands opened its help or a resource's
  // details (any first key only leaves the introduction for the list).
  Fuzz::CountTaken(bTaken);
  pPage = nullptr;
  return 0;
}

}  // namespace GrmTelnetKeysFuzz

ZYM_FUZZ_TARGET(GrmTelnetKeys, GrmTelnetKeysFuzz::TestOneInput, nullptr);
