// Heap allocations of bitmap instances: once the pool has been handed out
// whole and the scene's sprite set has grown to as many sprites, creating
// instances by name and releasing them allocates nothing, and every
// creation takes a freed sprite again instead of growing the set.
#include <gtest/gtest.h>
#include <vector>

#include "GrmTestFixture.h"
#include "Xrm/XBitmapDescriptor.h"
#include "engine/XS/AllocationCounter.h"

namespace {

using GrmTest::Logged;

const ZymConfigVar kBitmapInstanceAllocationSettings[] = {{"GRM.MaxBitmaps", "16"}, {nullptr, nullptr}};

class BitmapAllocationTest : public GrmTest::ManagerFixture {
 protected:
  void SetUp() override {
    GrmTest::ManagerFixture::SetUp();
    if (!sgtest::AllocationCountingAvailable()) GTEST_SKIP() << "allocations cannot be counted in this build";
    m_pManager = MakeInitialised(kBitmapInstanceAllocationSettings);
    ZymPtr<XTexFont> pFont(ZymCreate<XTexFont>());
    pFont->GetCharCoords().Edit(1)[0] = {0.0f, 0.0f};
    pFont->GetCharSizes().Edit(1)[0] = {1.0f, 1.0f};
    std::vector<ZymPtr<XBitmapDescriptor>> descriptors;
    std::vector<XrmTest::Item> items;
    for (const char* pName : {"Arrow", "Arrow_Two"}) {
      ZymPtr<XBitmapDescriptor> p(ZymCreate<XBitmapDescriptor>());
      p->SetResourceId(pName);
      p->SetSectionId(2);
      p->SetFrameGrid(1, 1, 32, 32, 1);
      p->SetImageSize(32, 32);
      p->SetSpriteShader(pFont.Get());
      descriptors.push_back(p);
      items.push_back({GUID_GraphicalResource, p.Get(), pName});
    }
    std::string bytes = XrmTest::BundleBytes(items);
    ZRESULT r = ZYM_E_FAIL;
    Logged([&] {
      r = m_pManager->LoadBundle("bundles:/Arrows.bdl", reinterpret_cast<uint8_t*>(bytes.data()),
                                 (uint32_t)bytes.size());
    });
    ASSERT_EQ(ZYM_OK, r);
  }
  XGraphicalResourceManager* m_pManager = nullptr;
};

TEST_F(BitmapAllocationTest, CreatingAndReleasingAfterWarmUpAllocatesNothingAndReusesSprites) {
  std::vector<ZymPtr<IXResourceInstance>> held(16);
  auto create = [&](size_t i) {
    return m_pManager->CreateInstance(i % 2 ? "Arrow_Two" : "Arrow", held[i], (uint8_t)(3 + i % 3), false);
  };
  // Warm-up: the pool handed out whole, so that every scene's sprite set
  // and flag list holds as many sprites as it will ever need.
  for (size_t i = 0; i < held.size(); ++i) ASSERT_EQ(ZYM_OK, create(i));
  for (ZymPtr<IXResourceInstance>& p : held) p = nullptr;
  XBitmapDescriptor* pArrow = static_cast<XBitmapDescriptor*>(m_pManager->GetResourceDescriptor("Arrow"));
  ASSERT_NE(nullptr, pArrow);
  ASSERT_EQ(3u, pArrow->GetNumSceneSlots());
  XSpriteSet* pSet = static_cast<XSpriteSet*>(pArrow->GetShape(3)->GetGeometry());
  const uint32_t sprites = pSet->GetFrameNumber().GetCount();
  EXPECT_EQ(3u, sprites);

  sgtest::AllocationCounter counter;
  counter.Start();
  for (int round = 0; round < 20; ++round) {
    for (size_t i = 0; i < held.size(); ++i) ASSERT_EQ(ZYM_OK, create(i));
    // Rounds free the instances in changing orders.
    for (size_t k = 0; k < held.size(); ++k) held[(k * 7 + (size_t)round) % held.size()] = nullptr;
  }
  counter.Stop();
  EXPECT_EQ(0u, counter.GetCount());
  EXPECT_EQ(sprites, pSet->GetFrameNumber().GetCount());
  EXPECT_EQ(16, m_pManager->GetFreeInstances(kResourceDescriptorType_Bitmap));

  // The freed middle sprite is the one the next instance takes.
  ZymPtr<IXResourceInstance> a, b, c, d;
  ASSERT_EQ(ZYM_OK, m_pManager->CreateInstance("Arrow", a, 3, false));
  ASSERT_EQ(ZYM_OK, m_pManager->CreateInstance("Arrow", b, 3, false));
  ASSERT_EQ(ZYM_OK, m_pManager->CreateInstance("Arrow", c, 3, false));
  EXPECT_EQ(1u, static_cast<XBitmapInstance*>(b.Get())->GetSpriteIndex());
  b = nullptr;
  EXPECT_EQ(0, pSet->GetEnable()[1]);
  counter.Start();
  ZRESULT r = m_pManager->CreateInstance("Arrow", d, 3, false);
  counter.Stop();
  ASSERT_EQ(ZYM_OK, r);
  EXPECT_EQ(0u, counter.GetCount());
  EXPECT_EQ(1u, static_cast<XBitmapInstance*>(d.Get())->GetSpriteIndex());
  EXPECT_EQ(1, pSet->GetEnable()[1]);
  EXPECT_EQ(sprites, pSet->GetFrameNumber().GetCount());
}

}  // namespace
