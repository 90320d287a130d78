// The particle service: its clock, the birth and removal messages, the
// emitter list (creation, lazy removal of finished and killed entities),
// the particle-memory total, a definition written by hand as an XML object
// archive, and the particle graphics built from a bitmap resource.
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "ParticleServiceTestSupport.h"
#include "XApp/TaskBirthMessage.h"
#include "XApp/TaskDeathMessage.h"
#include "XBase/Vezed.h"
#include "XS/XBlendModeGL.h"
#include "XS/XCullFace.h"
#include "XS/XDepthTest.h"
#include "XS/XGroup.h"
#include "XS/XOglTextureMap.h"
#include "XS/XShape.h"
#include "XS/XTexFont.h"
#include "XS/XZBufferWriteEnable.h"
#include "XSPx/ParticleEmission.h"
#include "XXml/ZymLoadObjectXml.h"
#include "Xrm/XBitmapDescriptor.h"
#include "Xrm/XCustomDescriptor.h"

namespace {

using pxtest::BasicDefinition;
using pxtest::StateOf;

// Drives a live particle service through its updates and checks what it holds after each one. A
// test builds a definition, has the service clone it into an entity, starts that entity and steps
// the clock in milliseconds; entry counts, particle counts and byte totals are then read back from
// the service. The entity list holds a reference of its own, so reference counts show when it lets
// go. The service is reached through one global instance pointer, which birth, removal and
// destruction change, so a test that ends or replaces the service must leave that pointer fit for
// the fixture's teardown check.
class ServiceTest : public pxtest::ServiceFixture {};

// The first graphic update only stores its time, because there is nothing yet to subtract from; a
// later one adds the difference from the stored time. So 5000 leaves the clock at 0, 5016 makes it
// 16 and 5050 makes it 50.
TEST_F(ServiceTest, TheClockFollowsTheFrameTimesFromTheSecondGraphicUpdate) {
  EXPECT_EQ(m_pService.Get(), ParticleService::GetInstance());
  EXPECT_EQ(4u, m_pService->GetUpdateType());
  EXPECT_EQ(0u, m_pService->GetTime());
  EXPECT_EQ(0, m_pService->GraphicUpdate(5000));
  EXPECT_EQ(0u, m_pService->GetTime());
  EXPECT_EQ(5000u, m_pService->GetLastGraphicUpdateTime());
  m_pService->GraphicUpdate(5016);
  EXPECT_EQ(16u, m_pService->GetTime());
  m_pService->GraphicUpdate(5050);
  EXPECT_EQ(50u, m_pService->GetTime());
  EXPECT_EQ(0, m_pService->DeltaUpdate(100));
  // A delta update moves the clock directly and leaves the stored graphic time at 5050. That is
  // why 5550 below adds a full 500 and gives 650.
  EXPECT_EQ(150u, m_pService->GetTime());
  // A paused service's clock keeps running; its entities stay frozen.
  ZymPtr<XEmitterEntity> pEntity = Create(BasicDefinition(8, 16, -1).Get());
  pEntity->SetActive(true);
  m_pService->SetPaused(true);
  m_pService->GraphicUpdate(5550);
  EXPECT_EQ(650u, m_pService->GetTime());
  // The entity was activated before the pause, yet nothing is born in the 500 ms that pass.
  EXPECT_EQ(0, m_pService->GetActiveParticleCount());
  m_pService->SetPaused(false);
  m_pService->GraphicUpdate(5675);
  EXPECT_EQ(775u, m_pService->GetTime());
  // Only the 125 ms since the pause ended count. At 8 per second they account for one birth, and
  // the expected 2 is one above that; catching up the paused 500 ms would have added four more.
  EXPECT_EQ(2, m_pService->GetActiveParticleCount());
  // The entity was started at the service's time.
  EXPECT_FLOAT_EQ(0.775f, StateOf(pEntity)->m_fCurrentTime);
}

TEST_F(ServiceTest, BirthInitialisesAndRemovalLetsGoOfTheServicePointer) {
  ZymPtr<XEmitterEntity> pEntity = Create(BasicDefinition(8, 16, -1).Get());
  // Sets the flag directly so that the birth message has a pause to clear.
  m_pService->m_bPaused = true;
  EXPECT_EQ(1, m_pService->GetEntryCount());
  EXPECT_GT(m_pService->GetParticleBytes(), 0u);
  TaskBirthMessage birth(9);
  EXPECT_EQ(ZYM_OK, m_pService->HandleMessage(&birth));
  EXPECT_EQ(9u, m_pService->GetTaskId());
  EXPECT_FALSE(m_pService->IsPaused());
  EXPECT_EQ(0, m_pService->GetEntryCount());
  EXPECT_EQ(nullptr, m_pService->GetFirstEntry());
  EXPECT_EQ(0u, m_pService->GetParticleBytes());
  // One reference means that only pEntity still holds the entity, so the list dropped its own when
  // it was emptied.
  EXPECT_EQ(1u, pEntity->GetRefCount());
  ZymPtr<XEmitterEntity> pNext = Create(BasicDefinition(8, 16, -1).Get());
  // Identifiers start again from 0 after a birth, although pEntity was created earlier and is
  // still alive.
  EXPECT_EQ(0, pNext->GetIdentifier());

  TaskDeathMessage death;
  EXPECT_EQ(ZYM_OK, m_pService->HandleMessage(&death));
  // The removal message clears the global pointer while m_pService still keeps the object itself
  // alive.
  EXPECT_EQ(nullptr, ParticleService::GetInstance());
  EXPECT_EQ(BaseTask::kNoTask, m_pService->GetTaskId());
  // Releases the service ahead of the entities, and also makes TearDown skip its own removal
  // message.
  m_pService = nullptr;
  // Entities outliving the service touch nothing of it.
  pEntity = nullptr;
  pNext = nullptr;
}

// Removal takes two updates: the first drops the list's reference to the entity but keeps the
// record, the second unlinks the record. For one step the entry count is therefore higher than the
// number of entities held.
TEST_F(ServiceTest, KilledEntitiesAreLetGoAtTheNextUpdateAndTheirRecordsAtTheOneAfter) {
  ZymPtr<XEmitterEntity> pFirst = Create(BasicDefinition(8, 16, -1).Get());
  ZymPtr<XEmitterEntity> pSecond = Create(BasicDefinition(8, 16, -1).Get());
  ZymPtr<XEmitterEntity> pThird = Create(BasicDefinition(8, 16, -1).Get());
  for (XEmitterEntity* p : {pFirst.Get(), pSecond.Get(), pThird.Get()}) p->SetActive(true);
  // Newest first.
  ASSERT_NE(nullptr, m_pService->GetFirstEntry());
  EXPECT_EQ(pThird.Get(), m_pService->GetFirstEntry()->m_pEntity.Get());
  Step(125);
  EXPECT_EQ(6, m_pService->GetActiveParticleCount());

  pSecond->m_bKill = true;
  Step(125);
  EXPECT_EQ(1u, pSecond->GetRefCount());
  EXPECT_EQ(3, m_pService->GetEntryCount());
  // The two survivors have gone from two particles to three, and 2 x 3 = 6. The killed entity adds
  // nothing, so the total happens to equal the 3 x 2 from before the kill.
  EXPECT_EQ(6, m_pService->GetActiveParticleCount());
  Step(125);
  EXPECT_EQ(2, m_pService->GetEntryCount());

  // Raises the kill flags at once; the entities and then their records go over the following two
  // updates, just as for a single kill.
  m_pService->KillAllEmitters();
  EXPECT_TRUE(pFirst->m_bKill);
  EXPECT_TRUE(pThird->m_bKill);
  Step(125);
  EXPECT_EQ(1u, pFirst->GetRefCount());
  EXPECT_EQ(1u, pThird->GetRefCount());
  EXPECT_EQ(0, m_pService->GetActiveParticleCount());
  EXPECT_EQ(2, m_pService->GetEntryCount());
  Step(125);
  EXPECT_EQ(0, m_pService->GetEntryCount());
  EXPECT_EQ(nullptr, m_pService->GetFirstEntry());
}

TEST_F(ServiceTest, EntitiesAccountTheirParticleMemoryWhileTheyLive) {
  ZymPtr<XBasicEmitter> pDefinition = BasicDefinition(8, 100, -1);
  // Rotation has to be set before the requirement is computed, since it accounts for 4 + 4 of the
  // 48 bytes per particle.
  pDefinition->SetRotationDirection(kRotationDirectionClockwise);
  const uint32_t each = GetParticleMemoryRequirement(pDefinition.Get());
  // 20 + 4 (rotation) + 20 (no secondary) + 4 (basic rotation rates).
  EXPECT_EQ(48u * 100u, each);
  ZymPtr<XEmitterEntity> pFirst = Create(pDefinition.Get());
  EXPECT_EQ(each, m_pService->GetParticleBytes());
  ZymPtr<XEmitterEntity> pSecond = Create(pDefinition.Get());
  EXPECT_EQ(2 * each, m_pService->GetParticleBytes());
  // The emitter's state remembers the amount charged for it, as a signed number, hence the cast.
  EXPECT_EQ((int32_t)each, StateOf(pSecond)->m_nAccountedBytes);
  pFirst->m_bKill = true;
  // The step makes the list drop its reference, and the assignment after it drops the last one.
  // Both are needed to destroy the entity and take its 4800 bytes off the total.
  Step(16);
  pFirst = nullptr;
  EXPECT_EQ(each, m_pService->GetParticleBytes());

  // Past the budget an emitter runs without particles.
  ZymPtr<XBasicEmitter> pHuge = BasicDefinition(8, 1048576 / 48, -1);
  // 1048576 / 48 truncates to 21845 particles, or 1048560 bytes at 48 each with rotation on. That
  // stays below 1048576 by itself, but pSecond already accounts for 4800, which brings the sum to
  // 1053360.
  pHuge->SetRotationDirection(kRotationDirectionClockwise);
  ZymPtr<XEmitterEntity> pRefused;
  // Calls the service directly instead of the fixture's Create, which throws the log away; the
  // refusal message is read below.
  const std::string log =
      pxtest::Logged([&] { pRefused = m_pService->CreateEmitter(pHuge.Get(), nullptr, nullptr, 255); });
  ASSERT_NE(nullptr, pRefused.Get());
  // A refusal still returns an entity, with the capacity of its emitter lowered to 0. Callers
  // therefore cannot detect it by testing for null.
  EXPECT_EQ(0u, pRefused->GetEmitter()->GetMaxParticles());
  EXPECT_NE(std::string::npos, log.find("FAILED to alloc")) << log;
  EXPECT_EQ(each, m_pService->GetParticleBytes());
  pRefused->SetActive(true);
  Step(125);
  EXPECT_EQ(0, pRefused->GetNumActiveParticles());
}

// A basic emitter written by hand: only some fields, enumerations by
// number, matrices and vectors as attributes.
const char* const kHandWrittenDefinition =
    "<?xml version='1.0' ?>\n"
    "<zymArchive>\n"
    "  <zymObjects>\n"
    "    <XBasicEmitter id='fountain'>\n"
    "      <Name>Fountain</Name>\n"
    "      <GraphicalResource>Sparks</GraphicalResource>\n"
    "      <Active>true</Active>\n"
    "      <MaxParticles>32</MaxParticles>\n"
    "      <LifeSpan>-1</LifeSpan>\n"
    "      <Rate>16</Rate>\n"
    "      <InitialEnergy>0.5</InitialEnergy>\n"
    "      <InitialSize>2</InitialSize>\n"
    "      <InitialAlpha>1</InitialAlpha>\n"
    "      <InitialSpeed>10</InitialSpeed>\n"
    "      <FinalSpeedFactor>1</FinalSpeedFactor>\n"
    "      <EmitterUsesWorldSpace>true</EmitterUsesWorldSpace>\n"
    "      <EmitterXForm m11='1' m12='0' m13='0' m21='0' m22='1' m23='0' m31='0' m32='0' m33='1'"
    " m41='3' m42='4' m43='5' />\n"
    "      <WindVector x='0' y='0' z='0' />\n"
    "      <ColourChange>1</ColourChange>\n"
    "      <InitialColour r='1' g='0' b='0' a='1' />\n"
    "      <FinalColour r='0' g='0' b='1' a='1' />\n"
    "    </XBasicEmitter>\n"
    "  </zymObjects>\n"
    "</zymArchive>\n";

TEST_F(ServiceTest, AHandWrittenXmlDefinitionLoadsAndEmits) {
  const std::string path = testing::TempDir() + "particle_fountain.xml";
  {
    // The inner scope closes the stream, which flushes the file before the loader opens it.
    std::ofstream out(path, std::ios::binary);
    out << kHandWrittenDefinition;
    ASSERT_TRUE(out.good());
  }
  IXSerializable* pRoot = nullptr;
  ZRESULT r = ZYM_E_FAIL;
  const std::string log = pxtest::Logged([&] { r = ZymLoadObjectXml(path.c_str(), &pRoot); });
  // Deletes the file before the load result is asserted, so a failed load leaves nothing behind in
  // the temporary directory.
  std::remove(path.c_str());
  ZymPtr<IXSerializable> pLoaded;
  // Attach takes over the reference returned by the loader, so the object is released even if an
  // assertion below leaves the test early.
  pLoaded.Attach(pRoot);
  ASSERT_EQ(ZYM_OK, r) << log;
  ASSERT_NE(nullptr, pLoaded.Get());
  // The downcast that follows is unchecked, so the exact class has to be established first.
  ASSERT_EQ(&XBasicEmitter::c_class, pLoaded->GetClass());
  XBasicEmitter* pDefinition = static_cast<XBasicEmitter*>(static_cast<XContainer*>(pLoaded.Get()));
  EXPECT_STREQ("Fountain", pDefinition->GetName().c_str());
  EXPECT_EQ(32u, pDefinition->GetMaxParticles());
  EXPECT_EQ(kColourChangeSingleStage, pDefinition->GetColourChange());
  EXPECT_EQ(4.0f, pDefinition->GetEmitterXForm().m42);

  ZymPtr<XEmitterEntity> pEntity = Create(pDefinition);
  ASSERT_NE(nullptr, pEntity.Get());
  // No SetActive call was made: the Active field of the XML carries over to the clone and starts
  // it.
  EXPECT_TRUE(pEntity->IsEmitterActive());
  // 16 per second from the start, each living half a second.
  for (int i = 0; i < 16; ++i) Step(125);
  // Sixteen steps of 125 ms cover two seconds and about 32 births, but with half a second of life
  // only 16 x 0.5 = 8 are alive at once. The limit of 32 is not what holds the count down.
  EXPECT_EQ(8, pEntity->GetNumActiveParticles());
  XParticleSet* pSet = pEntity->GetEmitter()->GetParticleSet();
  ASSERT_GE(pSet->GetPositionSize().GetCount(), 8u);
  ASSERT_EQ(pSet->GetPositionSize().GetCount(), pSet->GetColor().GetCount());
  for (uint32_t i = 0; i < pSet->GetPositionSize().GetCount(); ++i) {
    const XCoord4f p = pSet->GetPositionSize()[i];
    // The arrays can be longer than the number of live particles; a size of 0 in w marks a slot to
    // pass over.
    if (p.w == 0.0f) continue;
    // Born at the transform's translation, rising straight up.
    EXPECT_EQ(3.0f, p.x) << i;
    EXPECT_EQ(5.0f, p.z) << i;
    EXPECT_GE(p.y, 4.0f) << i;
    EXPECT_EQ(2.0f, p.w) << i;
    // Red turning blue over the life.
    const XColor4f c = pSet->GetColor()[i];
    // Red falls from 1 to 0 while blue rises from 0 to 1, for example 0.75 and 0.25 a quarter of
    // the way through. The sum stays 1 at any age, so the check does not need to know how old a
    // particle is.
    EXPECT_NEAR(1.0f, c.r + c.b, 1e-6f) << i;
  }
}

TEST_F(ServiceTest, CreateEmitterClonesEveryDefinitionItIsGiven) {
  ZymPtr<XBasicEmitter> pDefinition = BasicDefinition(8, 4, -1);
  pDefinition->SetEmitterUsesWorldSpace(true);
  ZymPtr<XBasicEmitter> pSecondary = BasicDefinition(4, 2, -1);
  pSecondary->SetName(XString("Secondary"));
  ZymPtr<XBasicEmitter> pDeath = BasicDefinition(2, 1, -1);
  pDeath->SetName(XString("Death"));
  ZymPtr<XEmitterEntity> pEntity = Create(pDefinition.Get(), pSecondary.Get(), pDeath.Get());
  ASSERT_NE(nullptr, pEntity.Get());
  XParticleEmitter* pEmitter = pEntity->GetEmitter();
  auto emitterOf = [](IUnknown* p) {
    // Steps down through the bases one at a time. Nothing checks the type at run time, so p must
    // really point to an emitter.
    return static_cast<XParticleEmitter*>(static_cast<XContainer*>(static_cast<IXSerializable*>(p)));
  };
  ASSERT_NE(nullptr, pEmitter->GetSecondaryEmitter());
  ASSERT_NE(nullptr, pEmitter->GetDeathEmitter());
  // Different addresses show that the entity holds clones; the names compared below show that the
  // two were not swapped.
  EXPECT_NE(static_cast<XParticleEmitter*>(pSecondary.Get()), emitterOf(pEmitter->GetSecondaryEmitter()));
  EXPECT_NE(static_cast<XParticleEmitter*>(pDeath.Get()), emitterOf(pEmitter->GetDeathEmitter()));
  EXPECT_STREQ("Secondary", emitterOf(pEmitter->GetSecondaryEmitter())->GetName().c_str());
  EXPECT_STREQ("Death", emitterOf(pEmitter->GetDeathEmitter())->GetName().c_str());
  // The given definitions keep no running state.
  EXPECT_EQ(nullptr, pDefinition->GetSecondaryEmitter());
  // Only the local pointer holds the definition, so the entity kept no reference to the object it
  // was given.
  EXPECT_EQ(1u, pSecondary->GetRefCount());
}

// Independent computation of a grid frame: column c of row r (row 0 at the
// top of the image) in texture coordinates whose v grows upward.
struct Frame {
  // u and v mark the lower left corner of the cell, w and h its size, all as fractions of the
  // image.
  float u, v, w, h;
};
// Frames are numbered along a row before moving down. In a 4 x 4 grid frame 5 is row 1, column 1,
// so u is 0.25 and v is 1 - 2/4 = 0.5. The r + 1 picks the bottom edge of the cell, because rows
// count downward while v grows upward.
Frame GridFrame(unsigned k, unsigned columns, unsigned rows) {
  const unsigned r = k / columns, c = k % columns;
  return {(float)c / (float)columns, 1.0f - (float)(r + 1) / (float)rows, 1.0f / (float)columns, 1.0f / (float)rows};
}

TEST_F(ServiceTest, ShadersFromImagesCutTheImageIntoFramesTopRowFirst) {
  ZymPtr<XImage> pImage = pxtest::SolidImage(64, 64, 255, 255, 255, 128);
  struct Case {
    unsigned columns, rows;
  };
  // Covers a square grid, a single row, a grid whose thirds have no exact float value, and a
  // single cell.
  for (const Case& c : {Case{4, 4}, Case{2, 1}, Case{3, 2}, Case{1, 1}}) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
    ZymPtr<XTexFont> pFont;
    pFont.Attach(ParticleService::CreateShaderFromImage(pImage.Get(), c.columns, c.rows, kBlendFactorSrcAlpha,
                                                        kBlendFactorOne, true));
    ASSERT_NE(nullptr, pFont.Get());
    // The caller receives the one reference there is, and Attach takes it over without adding
    // another.
    EXPECT_EQ(1u, pFont->GetRefCount());
    const unsigned frames = c.columns * c.rows;
    ASSERT_EQ(frames, pFont->GetFrameCount());
    for (unsigned k = 0; k < frames; ++k) {
      const Frame f = GridFrame(k, c.columns, c.rows);
      EXPECT_FLOAT_EQ(f.u, pFont->GetCharCoords()[k].x) << k;
      EXPECT_FLOAT_EQ(f.v, pFont->GetCharCoords()[k].y) << k;
      EXPECT_FLOAT_EQ(f.w, pFont->GetCharSizes()[k].x) << k;
      EXPECT_FLOAT_EQ(f.h, pFont->GetCharSizes()[k].y) << k;
    }
  }
  // A 4 x 4 grid: frame 0 is the top-left cell, frame 4 the left cell of
  // the second row.
  ZymPtr<XTexFont> pFont;
  pFont.Attach(ParticleService::CreateShaderFromImage(pImage.Get(), 4, 4, kBlendFactorSrcAlpha, kBlendFactorOne, true));
  EXPECT_EQ(0.0f, pFont->GetCharCoords()[0].x);
  // The top row ends at v = 1, so its lower edge lies at 1 - 1/4 = 0.75.
  EXPECT_EQ(0.75f, pFont->GetCharCoords()[0].y);
  EXPECT_EQ(0.0f, pFont->GetCharCoords()[4].x);
  EXPECT_EQ(0.5f, pFont->GetCharCoords()[4].y);
  // No grid: one frame over the whole image.
  pFont.Attach(ParticleService::CreateShaderFromImage(pImage.Get(), 0, 3, kBlendFactorSrcAlpha, kBlendFactorOne, true));
  // Zero columns are enough to switch the grid off, even with 3 rows asked for. The count is then
  // 0, unlike the 1 x 1 grid above, which reports one frame.
  EXPECT_EQ(0u, pFont->GetFrameCount());
  ASSERT_NE(nullptr, ParticleService::c_pOptAttr);
}

// The attribute of the class in the shader, or null.
template <class T>
T* AttributeOf(XTexFont* pFont) {
  for (uint32_t i = 0; i < pFont->GetAttributes().GetCount(); ++i) {
    XAttribute* p = pFont->GetAttributes()[i];
    // Compares class objects by address, so a class derived from T does not match. Empty slots are
    // skipped and the first match is returned.
    if (p && p->GetClass() == &T::c_class) return static_cast<T*>(p);
  }
  return nullptr;
}

TEST_F(ServiceTest, ParticleResourcesDrawTheBitmapAdditivelyOrByAlpha) {
  XBitmapDescriptor* pSheet = static_cast<XBitmapDescriptor*>(m_pGrm->GetResourceDescriptor("SparkSheet"));
  ASSERT_NE(nullptr, pSheet);
  struct Case {
    const char* pName;
    BlendFactor dest;
    uint32_t frames;
  };
  // Smoke is built by the 4 x 4 callback, hence 16 frames, and dims the background by one minus
  // its alpha. Glow is a single frame and keeps the background at full weight, so overlapping
  // particles add up.
  for (const Case& c : {Case{"Smoke", kBlendFactorOneMinusSrcAlpha, 16}, Case{"Glow", kBlendFactorOne, 1}}) {
    SCOPED_TRACE(c.pName);
    XCustomDescriptor* pDescriptor = static_cast<XCustomDescriptor*>(m_pGrm->GetResourceDescriptor(c.pName));
    ASSERT_NE(nullptr, pDescriptor);
    XNode* pGraph = pDescriptor->GetCustomGraph();
    ASSERT_NE(nullptr, pGraph);
    // Each class is asserted before the cast that relies on it, since a static_cast would accept a
    // wrong node without complaint.
    ASSERT_EQ(&XGroup::c_class, pGraph->GetClass());
    XGroup* pGroup = static_cast<XGroup*>(pGraph);
    ASSERT_EQ(1u, pGroup->GetChildren().GetCount());
    ASSERT_EQ(&XShape::c_class, pGroup->GetChildren()[0]->GetClass());
    XShape* pShape = static_cast<XShape*>(pGroup->GetChildren()[0]);
    EXPECT_EQ(0.0f, pShape->GetBounds().x);
    // A sphere with a radius of one billion, set to static, instead of a bound that follows the
    // particles as they spread.
    EXPECT_EQ(1000000000.0f, pShape->GetBounds().Radius);
    EXPECT_EQ(kUpdateModeStatic, pShape->GetBoundMode());
    EXPECT_EQ(2u, pShape->GetFlags());
    ASSERT_NE(nullptr, pShape->GetShader());
    ASSERT_EQ(&XTexFont::c_class, pShape->GetShader()->GetClass());
    XTexFont* pFont = static_cast<XTexFont*>(pShape->GetShader());
    EXPECT_EQ(c.frames, pFont->GetFrameCount());
    // The bitmap's image, modulated.
    ASSERT_EQ(1u, pFont->GetTextureStages().GetCount());
    XOglTextureMap* pMap = static_cast<XOglTextureMap*>(pFont->GetTextureStages()[0]);
    // Pointer equality: the shader shares the sheet's image and does not hold a copy.
    EXPECT_EQ(pSheet->GetImage(), pMap->GetTexture());
    EXPECT_TRUE(pMap->GetEnable());
    EXPECT_EQ(kOglBlendModulate, pMap->GetBlend());
    // Blending, no culling, no depth writes, the depth test kept, in that
    // order.
    ASSERT_EQ(4u, pFont->GetAttributes().GetCount());
    XBlendModeGL* pBlend = AttributeOf<XBlendModeGL>(pFont);
    ASSERT_NE(nullptr, pBlend);
    EXPECT_EQ(static_cast<XAttribute*>(pBlend), pFont->GetAttributes()[0]);
    EXPECT_EQ(kBlendFactorSrcAlpha, pBlend->GetSourceFactor());
    EXPECT_EQ(c.dest, pBlend->GetDestFactor());
    ASSERT_NE(nullptr, AttributeOf<XCullFace>(pFont));
    EXPECT_EQ(kCullModeOff, AttributeOf<XCullFace>(pFont)->GetCullMode());
    ASSERT_NE(nullptr, AttributeOf<XZBufferWriteEnable>(pFont));
    // With depth writes off and the depth test on, a particle is hidden by nearer solid geometry
    // but does not hide particles drawn after it.
    EXPECT_FALSE(AttributeOf<XZBufferWriteEnable>(pFont)->GetEnable());
    ASSERT_NE(nullptr, AttributeOf<XDepthTest>(pFont));
    EXPECT_TRUE(AttributeOf<XDepthTest>(pFont)->GetEnable());
    EXPECT_EQ(static_cast<XAttribute*>(AttributeOf<XDepthTest>(pFont)), pFont->GetAttributes()[3]);
  }
  // The bitmap instance taken for the image went back to its pool.
  EXPECT_EQ(0u, XBitmapDescriptor::GetNumAllocatedInstances());

  // An entity of the resource draws its particles with the shape's shader.
  ZymPtr<XBasicEmitter> pDefinition = BasicDefinition(8, 4, -1);
  // The name has to be set before Create, because the entity works from a clone and would not see
  // a later change.
  pDefinition->SetGraphicalResource(XString("Glow"));
  ZymPtr<XEmitterEntity> pEntity = Create(pDefinition.Get());
  ASSERT_NE(nullptr, pEntity.Get());
  XGroup* pGroup = static_cast<XGroup*>(static_cast<XCustomInstance*>(pEntity->GetInstance())->GetGraph());
  XShape* pShape = static_cast<XShape*>(pGroup->GetChildren()[0]);
  // The emitter's particle set is installed as the geometry of the resource's own shape, which is
  // how the shader checked above comes to apply to it. The cast brings both pointers to the same
  // base type for the comparison.
  EXPECT_EQ(static_cast<XGeometry*>(pEntity->GetEmitter()->GetParticleSet()), pShape->GetGeometry());
}

TEST_F(ServiceTest, TheServiceIsMadeByItsClassAndForgottenWhenDestroyed) {
  const _GUID expected = ZYM_GUID(0x7F5711F3, 0xC5C0, 0x4445, 0xB201, 0xA6733A22912C);
  EXPECT_EQ(expected, CLSID_ParticleService);
  EXPECT_EQ(kCategory_Service, ParticleService::c_class.GetCategory());
  EXPECT_STREQ("ParticleService", ParticleService::c_class.GetName());
  EXPECT_TRUE(ParticleService::c_class.IsA(&Service::c_class));

  // A second service made by class takes over the service pointer; never
  // born, it is destroyed without a removal message and must not be left
  // behind in the pointer.
  ZymPtr<IUnknown> pMade(ZymInternalCreateInstance(CLSID_ParticleService));
  ASSERT_NE(nullptr, pMade.Get());
  // pOther is a plain pointer to the object that pMade owns, so it may be used only until pMade is
  // cleared.
  ParticleService* pOther = ZymFromPrimaryInterface<ParticleService>(pMade.Get());
  // The fixture's service still exists here; merely constructing another one redirects the global
  // pointer.
  EXPECT_EQ(pOther, ParticleService::GetInstance());
  EXPECT_EQ(0u, pOther->GetTime());
  // Marks a service that has had no graphic update, the state in which the clock test expects the
  // first one to add nothing.
  EXPECT_EQ(ParticleService::kNoGraphicUpdate, pOther->GetLastGraphicUpdateTime());
  pMade = nullptr;
  // Destruction clears the pointer and does not hand it back to the fixture's service, although
  // that one is still alive. TearDown expects null as well.
  EXPECT_EQ(nullptr, ParticleService::GetInstance());
}

}  // namespace
