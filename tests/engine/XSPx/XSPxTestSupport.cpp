/*
 * Starts the engine for the particle tests and gives them helpers to archive and reload objects,
 * strip log lines and predict random draws. Registering the environment during static
 * initialisation makes GoogleTest run its SetUp before the first test and its TearDown after the
 * last. Archive and Load are opposite halves of a round trip through a byte string, while
 * ReferenceDraws works without the engine's generator so that it can serve as an independent check
 * on it.
 */
#include "XSPxTestSupport.h"

#include <regex>

#include "XApp/XAppUnit.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XMemoryStream.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XBase/ZymLoadObject.h"
#include "XCtr/XCtrUnit.h"
#include "XInput/XInputUnit.h"
#include "XRender/XRenderUnit.h"
#include "XS/XSUnit.h"
#include "XSAnim/XSAnimUnit.h"
#include "XSOGLES/XSOglUnit.h"
#include "XSPx/XSPxUnit.h"
#include "XXml/XXmlUnit.h"
#include "Xrm/XrmUnit.h"

namespace XSPxTest {

namespace {

// Starts the engine with the units the particle code uses, once for the
// program.
class EngineEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    XBaseStartup();
    XCtrStartup();
    XAppStartup();
    XInputStartup();
    XXmlStartup();
    XSStartup();
    XSOglStartup();
    XRenderStartup();
    XSAnimStartup();
    XrmStartup();
    XSPxStartup();
    testing::internal::CaptureStdout();
    ZRESULT r = ZymInitialize(0);
    if (r >= 0) ZymClassManager::InitAllClasses();
    testing::internal::GetCapturedStdout();
    // Checked only after the capture has ended, so that a failure message reaches the real output.
    ASSERT_EQ(ZYM_OK, r);
  }
  void TearDown() override {
    testing::internal::CaptureStdout();
    ZymCleanup();
    testing::internal::GetCapturedStdout();
  }
};

// GoogleTest takes ownership of the environment; the variable exists so that the call runs before
// main.
testing::Environment* const g_pEnvironment = testing::AddGlobalTestEnvironment(new EngineEnvironment);

}  // namespace

std::string Archive(IXSerializable* pRoot) {
  ZymPtr<IXMemoryMappedStream> pMemory(ZymCreateMemoryStream(false));
  ZymIfPtr<IXObjectOutputStream, &IID_IXObjectOutputStream> pWriter(ZymInternalCreateInstance(CLSID_XBinaryObjectOut));
  pWriter->AttachStream(pMemory);
  testing::internal::CaptureStdout();
  const ZRESULT r = pWriter->WriteObject(pRoot, nullptr);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(ZYM_OK, r);
  uint32_t size = 0;
  // A seek by zero moves nothing but reports the write position, which is the archive's length.
  pMemory->Seek(0, kXSeekCur, &size);
  XMemoryMappedFileData map;
  pMemory->GetMapData(&map);
  return std::string(static_cast<const char*>(map.m_pData), size);
}

IXSerializable* Load(const std::string& bytes, ZRESULT* pResult) {
  // The loader takes a non-const pointer, so it gets a private copy and the caller's string stays
  // as it was.
  std::string copy = bytes;
  IXSerializable* pRoot = nullptr;
  *pResult = ZymLoadObjectFromMemory(reinterpret_cast<uint8_t*>(copy.data()), (uint32_t)copy.size(), &pRoot);
  return *pResult >= 0 ? pRoot : nullptr;
}

std::string WithoutStamps(const std::string& log) {
  // For example, "  120 | * Loaded" becomes "Loaded".
  static const std::regex stamp(" *[0-9]+ \\| (\\* )?");
  return std::regex_replace(log, stamp, "");
}

std::vector<uint32_t> ReferenceDraws(uint32_t seed, size_t count) {
  const uint32_t mask = (1u << 30) - 1;
  std::vector<uint32_t> y(55 + count);
  y[0] = seed & mask;
  y[1] = 1;
  for (size_t k = 2; k < 55; ++k) y[k] = (y[k - 1] + y[k - 2]) & mask;
  std::vector<uint32_t> out;
  for (size_t m = 55; m < 55 + count; ++m) {
    // The first draw has m = 55 and adds y[31] and y[0]. Dropping the low 6 of 30 bits leaves 24,
    // so draws run from 0 to 16777215.
    y[m] = (y[m - 24] + y[m - 55]) & mask;
    out.push_back(y[m] >> 6);
  }
  return out;
}

void GiveParticleSet(XParticleEmitter* pEmitter) {
  ZymPtr<XParticleSet> pSet(ZymCreate<XParticleSet>());
  pEmitter->SetParticleSet(pSet);
}

}  // namespace XSPxTest
