/*
 * Checks how the particle unit is registered and what its start-up modules do, then creates its
 * classes through their GUIDs. Module finds an entry in the unit's linked list by name, and the
 * first test calls that entry's init function directly to look at its effects on the generator
 * state and the log. The second test uses each class's live count to follow an object from
 * creation to destruction.
 */
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "XBase/Vezed.h"
#include "XBase/XAutoInit.h"
#include "XBase/XAutoInitManager.h"
#include "XSPx/EmitterMethods.h"
#include "XSPx/EmitterRandom.h"
#include "XSPx/XBasicEmitter.h"
#include "XSPx/XMissileTrailEmitter.h"
#include "XSPx/XMultipleAnimSetEmitter.h"
#include "XSPx/XRainEmitter.h"
#include "XSPx/XRespawningParticleEmitter.h"
#include "XSPx/XSPxUnit.h"
#include "XSPx/XSnowEmitter.h"
#include "XSPxTestSupport.h"

namespace {

XAutoInit* Module(const char* pName) {
  for (XAutoInit* p = g_XSPxUnit.m_pModules; p; p = p->m_pNext)
    if (std::strcmp(p->m_pName, pName) == 0) return p;
  return nullptr;
}

TEST(XSPxUnitTest, UnitAndModules) {
  bool bListed = false;
  for (XUnit* u = XAutoInitManager::GetFirstUnit(); u; u = u->m_pNext) bListed |= u == &g_XSPxUnit;
  EXPECT_TRUE(bListed);
  EXPECT_STREQ(g_XSPxUnit.m_pName, "XSPx");
  EXPECT_EQ(g_XSPxUnit.m_pGuid, &GUID_XSPx);
  EXPECT_EQ(g_XSPxUnit.m_pContext, static_cast<IXUnitContext*>(&g_XSPx_LogContext));

  // "EmitterRnd" seeds the particle generator from the clock.
  XAutoInit* pRnd = Module("EmitterRnd");
  ASSERT_NE(pRnd, nullptr);
  init_mm(5);
  // Drawing seven numbers moves the generator on, so the index checks below can pass only if the
  // module's init really seeds it again.
  for (int i = 0; i < 7; ++i) number_mm();
  ASSERT_EQ(pRnd->m_pInit(), ZYM_OK);
  EXPECT_EQ(rgiState.m_nIndex[0], 0);
  // The two indices lie 31 apart because the sequence adds the terms 55 and 24 back: 55 - 24 = 31.
  EXPECT_EQ(rgiState.m_nIndex[1], 31);
  // Word 1 is 1 for every seed, so this holds whatever the clock says.
  EXPECT_EQ(rgiState.m_nWords[1], 1u);

  // "XSPxVoodoo" names two of the unit's methods.
  XAutoInit* pVoodoo = Module("XSPxVoodoo");
  ASSERT_NE(pVoodoo, nullptr);
  testing::internal::CaptureStdout();
  ASSERT_EQ(pVoodoo->m_pInit(), ZYM_OK);
  const std::string log = XSPxTest::WithoutStamps(testing::internal::GetCapturedStdout());
  char first[40], second[40];
  std::snprintf(first, sizeof(first), "LinkerVoodoo: %08x\n", (unsigned int)(uintptr_t)&ZymCullSortBasicEmitter);
  std::snprintf(second, sizeof(second), "LinkerVoodoo: %08x\n", (unsigned int)(uintptr_t)&ZymActionParticleEmitter);
  const size_t at = log.find(first);
  ASSERT_NE(at, std::string::npos) << log;
  // The search starts behind the first match, so the two lines must also come in this order.
  EXPECT_NE(log.find(second, at + std::strlen(first)), std::string::npos) << log;
}

TEST(XSPxUnitTest, ClassesAreCreatedByTheirIdentity) {
  ZymClass* classes[] = {&XParticleEmitter::c_class,       &XBasicEmitter::c_class,
                         &XMissileTrailEmitter::c_class,   &XRainEmitter::c_class,
                         &XSnowEmitter::c_class,           &XRespawningParticleEmitter::c_class,
                         &XMultipleAnimSetEmitter::c_class};
  for (ZymClass* pClass : classes) {
    // Counts are compared with this starting value, so objects alive elsewhere do not disturb the
    // test.
    const uint16_t before = pClass->GetLiveCount();
    IUnknown* p = ZymInternalCreateInstance(*pClass->GetGuid());
    ASSERT_NE(p, nullptr) << pClass->GetName();
    // This one reference, once released, must destroy the object, so creation itself is expected
    // to leave none behind.
    p->AddRef();
    EXPECT_EQ(ZymFromPrimaryInterface<XContainer>(p)->GetClass(), pClass);
    EXPECT_EQ(pClass->GetLiveCount(), before + 1);
    p->Release();
    EXPECT_EQ(pClass->GetLiveCount(), before);
  }
}

}  // namespace
