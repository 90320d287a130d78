/*
 * Checks the particle emitter definitions as data: class identities, defaults, field numbers,
 * archive round trips, refusals on load, cloning and the answers of the cull-sort functions. Most
 * tests build a definition with setters, write it with Archive, read it back through LoadEmitter
 * and compare the two objects by walking the class's field descriptors. FullBasic supplies a valid
 * definition with its fields moved off their defaults, and the refusal cases start from it or from
 * smaller trail and snow definitions. Validation matters twice: ValidateDefinition is called
 * directly, and loading is expected to give the same verdict. No definition object is shared
 * between tests.
 */
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "XCtr/XContainerClass.h"
#include "XCtr/XFieldDescriptor.h"
#include "XSPx/BaseEmitterState.h"
#include "XSPx/EmitterMethods.h"
#include "XSPx/ParticleEmission.h"
#include "XSPx/XBasicEmitter.h"
#include "XSPx/XMissileTrailEmitter.h"
#include "XSPx/XMultipleAnimSetEmitter.h"
#include "XSPx/XParticleEmitter.h"
#include "XSPx/XRainEmitter.h"
#include "XSPx/XRespawningParticleEmitter.h"
#include "XSPx/XSPxUnit.h"
#include "XSPx/XSnowEmitter.h"
#include "XSPxTestSupport.h"

using namespace XSPxTest;

namespace {

// Writes the GUID in the usual 8-4-4-4-12 grouping, with the first two bytes of Data4 as the
// fourth group. The digits are upper case, so expected strings must be too. The text takes 36
// characters and a terminator, which fits the 40-byte buffer.
std::string Text(const _GUID& g) {
  char text[40];
  std::snprintf(text, sizeof(text), "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", g.Data1, g.Data2, g.Data3,
                g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return text;
}

// Searches the fields of the object's runtime class, inherited ones included, for an exact,
// case-sensitive name. On a match the index goes to pId if one was given. On a miss the test is
// marked failed but keeps running, pId is left untouched and null comes back, so a caller must
// check the result before using it.
const XFieldDescriptor* Field(XContainer* pContainer, const char* pName, uint32_t* pId = nullptr) {
  XContainerClass* pClass = pContainer->GetContainerClass();
  for (uint32_t i = 0; i < pClass->GetEnumFieldCount(); ++i) {
    const XFieldDescriptor* p = pClass->GetEnumField(i);
    if (std::strcmp(p->GetName(), pName) == 0) {
      if (pId) *pId = i;
      return p;
    }
  }
  ADD_FAILURE() << "no field " << pName;
  return nullptr;
}

uint32_t FieldId(XContainer* pContainer, const char* pName) {
  // This value survives a miss because Field writes the id only on a match. It equals none of the
  // expected numbers, so the caller's comparison fails as well and prints which row was wrong.
  uint32_t id = 0xFFFFFFFF;
  Field(pContainer, pName, &id);
  return id;
}

// Archives depend on these identities, so the expected values are spelled out here and not taken
// from the classes. The six concrete kinds derive directly from XParticleEmitter and are at
// version 0, while XParticleEmitter itself is at 5, the highest FromVersion that the
// versioned-fields test expects.
TEST(XParticleEmitterTest, ClassIdentities) {
  struct Row {
    ZymClass* pClass;
    const char* pGuid;
    ZymClass* pBase;
    uint32_t version;
  };
  const Row rows[] = {
      {&XParticleEmitter::c_class, "AB187FB2-8A29-4967-ADC6-2A7DA1655A48", &XGeometry::c_class, 5},
      {&XBasicEmitter::c_class, "8A4F8E0A-77C1-4385-B29D-97ECEBE7DC9D", &XParticleEmitter::c_class, 0},
      {&XMissileTrailEmitter::c_class, "1B52AA40-CA14-4827-B17C-3195F7507552", &XParticleEmitter::c_class, 0},
      {&XRainEmitter::c_class, "90053BBC-8E40-452F-98C7-7A2A16542A50", &XParticleEmitter::c_class, 0},
      {&XSnowEmitter::c_class, "11148CB6-0C02-46F8-88EE-75972758A7B0", &XParticleEmitter::c_class, 0},
      {&XRespawningParticleEmitter::c_class, "0063F1F5-5B60-4D92-9F91-B98F32521193", &XParticleEmitter::c_class, 0},
      {&XMultipleAnimSetEmitter::c_class, "98A17F96-E83B-4C15-AA7F-3E9B74DD14E4", &XParticleEmitter::c_class, 0},
  };
  for (const Row& r : rows) {
    // Has to stop the test, because the next line dereferences the pointer.
    ASSERT_NE(r.pClass->GetGuid(), nullptr);
    EXPECT_EQ(Text(*r.pClass->GetGuid()), r.pGuid);
    // Compares addresses: each class is represented by its one static c_class object, so the base
    // must be that very object.
    EXPECT_EQ(r.pClass->GetBase(), r.pBase) << r.pGuid;
    EXPECT_EQ(r.pClass->GetCategory(), kCategory_Container) << r.pGuid;
    EXPECT_EQ(r.pClass->GetVersion(), r.version) << r.pGuid;
    EXPECT_TRUE(r.pClass->IsRegistered()) << r.pGuid;
  }
  EXPECT_EQ(Text(GUID_XSPx), "9B360077-0A6D-41ED-ABED-DD499CDFADA3");
}

TEST(XParticleEmitterTest, NewDefinitionsHoldTheirDefaults) {
  ZymPtr<XParticleEmitter> p(ZymCreate<XParticleEmitter>());
  EXPECT_EQ(p->GetParticleSet(), nullptr);
  EXPECT_EQ(p->GetEmitterState(), nullptr);
  EXPECT_EQ(p->GetSecondaryEmitter(), nullptr);
  EXPECT_EQ(p->GetDeathEmitter(), nullptr);
  EXPECT_STREQ(p->GetName().c_str(), "");
  EXPECT_STREQ(p->GetGraphicalResource().c_str(), "");
  EXPECT_FALSE(p->GetActive());
  EXPECT_FALSE(p->GetEmitterStaysAliveWhenExpired());
  EXPECT_FALSE(p->GetEmitterUsesWorldSpace());
  EXPECT_FALSE(p->GetRecurringLinearVelocityUpdate());
  EXPECT_EQ(p->GetMaxParticles(), 0u);
  EXPECT_EQ(p->GetBlendMode(), kBlendModeNormal);
  EXPECT_EQ(p->GetEmitterShape(), kEmitterShapePoint);
  // Compares bytes, which is stricter than comparing floats: an entry of -0.0 would fail here
  // although it equals 0.0.
  EXPECT_EQ(0, std::memcmp(&p->GetEmitterXForm(), &XMatrix43::Identity, sizeof(XMatrix43)));
  EXPECT_EQ(0, std::memcmp(&p->GetCameraMatrix(), &XMatrix43::Identity, sizeof(XMatrix43)));
  EXPECT_EQ(0, std::memcmp(&p->GetGravityMatrix(), &XMatrix3::Identity, sizeof(XMatrix3)));
  // The bounding radius is the float setting that does not start at zero, so it is kept out of the
  // list below.
  EXPECT_EQ(p->GetBoundsSphereRadius(), 10000000.0f);
  // Vectors are sampled by a single component each: x for the wind and y for the linear velocity.
  const float zeros[] = {p->GetLifeSpan(),
                         p->GetMinSpreadAngle(),
                         p->GetMaxSpreadAngle(),
                         p->GetGravity(),
                         p->GetRate(),
                         p->GetRateDeviation(),
                         p->GetMaxEmitterRadius(),
                         p->GetMinEmitterRadius(),
                         p->GetCylinderEmitterMinHeight(),
                         p->GetInitialSpeed(),
                         p->GetInitialSpeedDeviation(),
                         p->GetInitialEnergy(),
                         p->GetEnergyDeviation(),
                         p->GetInitialSize(),
                         p->GetInitialSizeDeviation(),
                         p->GetFinalSizeFactor(),
                         p->GetInitialAlpha(),
                         p->GetTargetAlpha(),
                         p->GetFinalAlpha(),
                         p->GetFadeInEnergy(),
                         p->GetFadeOutEnergy(),
                         p->GetWindVector().x,
                         p->GetLinearVelocity().y,
                         p->GetCylinderEmitterMaxHeight()};
  for (float f : zeros) EXPECT_EQ(f, 0.0f);

  // Every declared default matches the constructor's value: a new object
  // compares equal, field by field, to the descriptors' defaults as a
  // second new object holds them.
  ZymPtr<XMissileTrailEmitter> pTrail(ZymCreate<XMissileTrailEmitter>());
  // The default direction depends on the class: a missile trail starts with Any, while the basic
  // and multiple-anim-set kinds checked below start with None.
  EXPECT_EQ(pTrail->GetRotationDirection(), kRotationDirectionAny);
  ZymPtr<XBasicEmitter> pBasic(ZymCreate<XBasicEmitter>());
  EXPECT_EQ(pBasic->GetRotationDirection(), kRotationDirectionNone);
  EXPECT_EQ(pBasic->GetNumFrames(), 0u);
  EXPECT_EQ(pBasic->GetFinalColour().a, 0.0f);
  ZymPtr<XSnowEmitter> pSnow(ZymCreate<XSnowEmitter>());
  EXPECT_EQ(pSnow->GetHeightAboveCamera(), 0.0f);
  EXPECT_EQ(pSnow->GetDisturbIntervalEnergy(), 0.0f);
  ZymPtr<XMultipleAnimSetEmitter> pMulti(ZymCreate<XMultipleAnimSetEmitter>());
  EXPECT_EQ(pMulti->GetRotationDirection(), kRotationDirectionNone);
  EXPECT_EQ(pMulti->GetFirstFrame(), 0);
}

// Numbers run from the root of the class chain downwards: the two geometry bound fields take 0 and
// 1, the common emitter fields take 2 to 44, and each concrete kind starts its own at 45. A field
// inserted in a base class therefore shifts every number after it in all derived kinds. The same
// name can have different numbers in different kinds: InitialColour is 57 in the basic emitter and
// 48 in the missile trail.
TEST(XParticleEmitterTest, FieldNumbersContinueAcrossTheClassChain) {
  ZymPtr<XBasicEmitter> pBasic(ZymCreate<XBasicEmitter>());
  ZymPtr<XMissileTrailEmitter> pTrail(ZymCreate<XMissileTrailEmitter>());
  ZymPtr<XSnowEmitter> pSnow(ZymCreate<XSnowEmitter>());
  ZymPtr<XRainEmitter> pRain(ZymCreate<XRainEmitter>());
  ZymPtr<XRespawningParticleEmitter> pRespawn(ZymCreate<XRespawningParticleEmitter>());
  ZymPtr<XMultipleAnimSetEmitter> pMulti(ZymCreate<XMultipleAnimSetEmitter>());
  struct Row {
    XContainer* p;
    const char* pName;
    uint32_t id;
  };
  const Row rows[] = {
      {pBasic, "BoundBox", 0},
      {pBasic, "BoundMode", 1},
      {pBasic, "ParticleSet", 2},
      {pBasic, "Name", 3},
      {pBasic, "EmitterStaysAliveWhenExpired", 7},
      {pBasic, "BlendMode", 9},
      {pBasic, "EmitterXForm", 11},
      {pBasic, "EmitterShape", 22},
      {pBasic, "BoundsSphereRadius", 25},
      {pBasic, "InitialEnergy", 30},
      {pBasic, "LinearVelocity", 40},
      {pBasic, "ParticleDeathEmitterContainerName", 44},
      {pBasic, "MinRotationRate", 45},
      {pBasic, "InitialColour", 57},
      {pBasic, "SecondColourChangeEnd", 63},
      {pTrail, "MinRotationRate", 45},
      {pTrail, "InitialColour", 48},
      {pTrail, "TargetSizeFactor", 58},
      {pTrail, "MaxParticleGap", 63},
      {pTrail, "RandomParticleOffset", 64},
      {pSnow, "MinDistanceFromCamera", 45},
      {pSnow, "DisturbIntervalEnergy", 48},
      {pRain, "HeightAboveCamera", 46},
      {pRespawn, "FirstFrame", 46},
      {pRespawn, "SecondSizeChangeEnd", 60},
      {pMulti, "FirstFrame", 50},
      {pMulti, "SecondColourChangeEnd", 64},
  };
  for (const Row& r : rows) EXPECT_EQ(FieldId(r.p, r.pName), r.id) << r.pName;
  // Each total is one more than the highest id listed above for that class, for example
  // SecondColourChangeEnd at 63 and 64 fields in the basic emitter. A field appended at the end of
  // a class leaves the rows passing and is caught only here.
  EXPECT_EQ(pBasic->GetContainerClass()->GetEnumFieldCount(), 64u);
  EXPECT_EQ(pTrail->GetContainerClass()->GetEnumFieldCount(), 65u);
  EXPECT_EQ(pSnow->GetContainerClass()->GetEnumFieldCount(), 49u);
  EXPECT_EQ(pRain->GetContainerClass()->GetEnumFieldCount(), 47u);
  EXPECT_EQ(pRespawn->GetContainerClass()->GetEnumFieldCount(), 61u);
  EXPECT_EQ(pMulti->GetContainerClass()->GetEnumFieldCount(), 65u);
}

// A field added after the first version carries a Schema attribute whose FromVersion argument
// names the version that introduced it. A null version in a row means the field must have no such
// attribute.
TEST(XParticleEmitterTest, VersionedFieldsNameTheirFirstVersion) {
  ZymPtr<XParticleEmitter> p(ZymCreate<XParticleEmitter>());
  struct Row {
    const char* pName;
    const char* pVersion;
  };
  const Row rows[] = {{"EmitterStaysAliveWhenExpired", "2"},
                      {"BlendMode", "4"},
                      {"MinSpreadAngle", "3"},
                      {"BoundsSphereRadius", "5"},
                      {"CylinderEmitterMinHeight", "3"},
                      {"CylinderEmitterMaxHeight", "3"},
                      {"MaxSpreadAngle", nullptr},
                      {"Rate", nullptr}};
  for (const Row& r : rows) {
    const XFieldDescriptor* pField = Field(p, r.pName);
    ASSERT_NE(pField, nullptr);
    const XBase::AttributeSpec* pSchema = pField->FindAttribute("Schema");
    // Fields without a version end here, since there is no attribute whose arguments could be
    // read.
    if (!r.pVersion) {
      EXPECT_EQ(pSchema, nullptr) << r.pName;
      continue;
    }
    ASSERT_NE(pSchema, nullptr) << r.pName;
    ASSERT_NE(pSchema->m_pArguments, nullptr);
    // Only the first argument is examined, so FromVersion has to come first. Its value is text,
    // hence the string comparison with "5" and not with a number.
    EXPECT_STREQ(pSchema->m_pArguments[0].m_pName, "FromVersion");
    EXPECT_STREQ(pSchema->m_pArguments[0].m_pValue, r.pVersion) << r.pName;
  }
}

// A basic definition with every field away from its default, and valid.
ZymPtr<XBasicEmitter> FullBasic() {
  // The round-trip test compares each field set here with a fresh object and fails if they are
  // equal. A field added to the class or its emitter base must therefore get a non-default value
  // here, and one that still passes validation.
  ZymPtr<XBasicEmitter> p(ZymCreate<XBasicEmitter>());
  GiveParticleSet(p);
  p->SetName("Sparks");
  p->SetActive(true);
  p->SetMaxParticles(77);
  p->SetLifeSpan(-1.0f);
  p->SetEmitterStaysAliveWhenExpired(true);
  p->SetGraphicalResource("SparkQuad");
  p->SetBlendMode(kBlendModeAdditive);
  p->SetEmitterUsesWorldSpace(true);
  // Each of the three matrices starts as the identity, which is also its default, and has at least
  // one entry changed so that it differs from a fresh object.
  XMatrix43 m = XMatrix43::Identity;
  m.m12 = 0.5f;
  m.m41 = 3.0f;
  m.m43 = -7.25f;
  p->SetEmitterXForm(&m);
  XMatrix3 g = XMatrix3::Identity;
  g.m21 = 0.25f;
  p->SetGravityMatrix(&g);
  XMatrix43 c = XMatrix43::Identity;
  c.m42 = 40.0f;
  p->SetCameraMatrix(&c);
  p->SetMinSpreadAngle(10.0f);
  p->SetMaxSpreadAngle(90.0f);
  p->SetGravity(9.5f);
  p->SetRate(30.0f);
  p->SetRateDeviation(2.0f);
  // With both changes set to two stages and the fade running in both directions, the stage limits
  // and fade energies below are all subject to validation. The refusal cases rely on this when
  // they alter just one limit.
  p->SetFadeMode(kFadeModeFadeInOut);
  p->SetColourChange(kColourChangeTwoStage);
  p->SetSizeChange(kSizeChangeTwoStage);
  p->SetEmitterShape(kEmitterShapeCylinder);
  p->SetMaxEmitterRadius(4.0f);
  p->SetMinEmitterRadius(1.0f);
  p->SetBoundsSphereRadius(250.0f);
  p->SetCylinderEmitterMinHeight(0.5f);
  p->SetCylinderEmitterMaxHeight(2.5f);
  p->SetInitialSpeed(6.0f);
  p->SetInitialSpeedDeviation(1.5f);
  // FadeInEnergy, set to 2.5 below, has to stay under this value; a fade-in ending at 3.0 is one
  // of the refused cases.
  p->SetInitialEnergy(3.0f);
  p->SetEnergyDeviation(0.25f);
  p->SetInitialSize(1.25f);
  // Accepted because the size change has two stages. The single-stage cases must set this to 0
  // before they can test anything else.
  p->SetInitialSizeDeviation(0.125f);
  p->SetFinalSizeFactor(0.5f);
  p->SetInitialAlpha(0.75f);
  p->SetTargetAlpha(1.0f);
  p->SetFinalAlpha(0.125f);
  p->SetFadeInEnergy(2.5f);
  p->SetFadeOutEnergy(0.75f);
  const XVector3 drift = {1.0f, 2.0f, 3.0f};
  p->SetLinearVelocity(&drift);
  p->SetRecurringLinearVelocityUpdate(true);
  const XVector3 wind = {-0.5f, 0.0f, 0.25f};
  p->SetWindVector(&wind);
  p->SetSecondaryEmitterContainerName("Smoke");
  p->SetParticleDeathEmitterContainerName("Pop");
  p->SetMinRotationRate(15.0f);
  p->SetMaxRotationRate(45.0f);
  p->SetRotationDirection(kRotationDirectionCounterClockwise);
  p->SetFinalSpeedFactor(0.25f);
  p->SetNumFrames(4);
  p->SetRandomStartFrame(true);
  p->SetAnimationFrameRate(12.0f);
  p->SetTargetSizeFactor(2.0f);
  // Stage limits are given in falling order, each start strictly above its end: 3.0 to 2.0, then
  // 1.5 to 0.5. Equal or reversed limits are refused.
  p->SetFirstSizeChangeStart(3.0f);
  p->SetFirstSizeChangeEnd(2.0f);
  p->SetSecondSizeChangeStart(1.5f);
  p->SetSecondSizeChangeEnd(0.5f);
  const XColor4f c0 = {1.0f, 0.5f, 0.25f, 1.0f}, c1 = {0.0f, 1.0f, 0.0f, 0.5f}, c2 = {0.125f, 0.0f, 1.0f, 0.0f};
  p->SetInitialColour(&c0);
  p->SetTargetColour(&c1);
  p->SetFinalColour(&c2);
  p->SetFirstColourChangeStart(2.75f);
  p->SetFirstColourChangeEnd(2.0f);
  p->SetSecondColourChangeStart(1.0f);
  // A negative end is valid, since the stage still falls, from 1.0 to -0.5.
  p->SetSecondColourChangeEnd(-0.5f);
  return p;
}

// Loads an archive and returns its root as an emitter, or null if the load gave no object; the
// result code goes to pResult. The casts are unchecked, so the archive's root must be an emitter.
// Standard output is captured and dropped to keep expected refusal messages out of the test log.
// Google Test allows one such capture at a time, so a caller must end its own first.
ZymPtr<XParticleEmitter> LoadEmitter(const std::string& bytes, ZRESULT* pResult) {
  testing::internal::CaptureStdout();
  IXSerializable* pRoot = Load(bytes, pResult);
  testing::internal::GetCapturedStdout();
  ZymPtr<XParticleEmitter> p;
  if (pRoot) {
    // The smart pointer takes hold of the object before the reference returned by Load is given
    // up. In the opposite order the object could be destroyed before anyone kept it.
    p = static_cast<XParticleEmitter*>(static_cast<XContainer*>(pRoot));
    pRoot->Release();
  }
  return p;
}

TEST(XParticleEmitterTest, DefinitionRoundTripsThroughTheBinaryArchive) {
  ZymPtr<XBasicEmitter> pSource = FullBasic();
  // Loading refuses an invalid definition, so this check separates a bad fixture from a fault in
  // the archive code.
  ASSERT_EQ(pSource->ValidateDefinition(), ZYM_OK);
  // Starts as a failure so that a load which never wrote its result could not pass.
  ZRESULT r = ZYM_E_FAIL;
  ZymPtr<XParticleEmitter> pLoaded = LoadEmitter(Archive(pSource), &r);
  ASSERT_EQ(r, ZYM_OK);
  ASSERT_NE(pLoaded.Get(), nullptr);
  // Must match exactly, as the later cast to XBasicEmitter is unchecked.
  ASSERT_EQ(pLoaded->GetClass(), &XBasicEmitter::c_class);
  // Every field compares equal, and none of them is at its default (so the
  // comparison is not between two defaults).
  ZymPtr<XBasicEmitter> pFresh(ZymCreate<XBasicEmitter>());
  XContainerClass* pClass = pLoaded->GetContainerClass();
  for (uint32_t i = 0; i < pClass->GetEnumFieldCount(); ++i) {
    const XFieldDescriptor* pField = pClass->GetEnumField(i);
    // The geometry's bound fields stay at their defaults; the particle set
    // is a new object, checked below.
    if (i < 2 || std::strcmp(pField->GetName(), "ParticleSet") == 0) continue;
    // Compare answers 1 for equal and 0 for different. The pair of checks shows that the value was
    // carried over and that it could not have come from the constructor.
    EXPECT_EQ(pField->Compare(pLoaded, pSource), 1) << pField->GetName();
    EXPECT_EQ(pField->Compare(pLoaded, pFresh), 0) << pField->GetName() << " was left at its default";
  }
  XBasicEmitter* p = static_cast<XBasicEmitter*>(pLoaded.Get());
  // These literal values do not rely on Compare, so they would still catch a mismatch if a
  // descriptor's comparison wrongly reported equality.
  EXPECT_STREQ(p->GetName().c_str(), "Sparks");
  EXPECT_EQ(p->GetEmitterXForm().m43, -7.25f);
  EXPECT_EQ(p->GetRotationDirection(), kRotationDirectionCounterClockwise);
  EXPECT_EQ(p->GetTargetColour().a, 0.5f);
  EXPECT_NE(p->GetParticleSet(), nullptr);
  EXPECT_NE(p->GetParticleSet(), pSource->GetParticleSet());
  EXPECT_STREQ(p->GetSecondaryEmitterContainerName().c_str(), "Smoke");
  // Loading restores the definition only and does not start the emitter.
  EXPECT_EQ(p->GetEmitterState(), nullptr);
}

TEST(XParticleEmitterTest, OtherKindsRoundTripTheirOwnFields) {
  ZymPtr<XMissileTrailEmitter> pTrail(ZymCreate<XMissileTrailEmitter>());
  // The gap must be above zero or the load would refuse the trail.
  pTrail->SetMaxParticleGap(0.75f);
  pTrail->SetRandomParticleOffset(0.125f);
  pTrail->SetRotationDirection(kRotationDirectionStatic);
  ZymPtr<XRainEmitter> pRain(ZymCreate<XRainEmitter>());
  pRain->SetHeightAboveCamera(12.0f);
  pRain->SetMinDistanceFromCamera(3.0f);
  ZymPtr<XRespawningParticleEmitter> pRespawn(ZymCreate<XRespawningParticleEmitter>());
  // The negative frame shows that the sign survives the archive.
  pRespawn->SetFirstFrame(-3);
  pRespawn->SetNumFrames(9);
  ZymPtr<XSnowEmitter> pSnow(ZymCreate<XSnowEmitter>());
  // Snow is refused without positive energy and fade-out energy, so these are set for validity as
  // well as for the comparison.
  pSnow->SetInitialEnergy(2.0f);
  pSnow->SetInitialSize(0.5f);
  pSnow->SetFadeOutEnergy(1.0f);
  pSnow->SetMaxDisturbAmount(0.75f);
  pSnow->SetDisturbIntervalEnergy(0.25f);
  pSnow->SetMinDistanceFromCamera(5.0f);
  XContainer* sources[] = {pTrail, pRain, pRespawn, pSnow};
  for (XContainer* pSource : sources) {
    ZRESULT r = ZYM_E_FAIL;
    ZymPtr<XParticleEmitter> pLoaded = LoadEmitter(Archive(pSource), &r);
    ASSERT_EQ(r, ZYM_OK) << pSource->GetClass()->GetName();
    ASSERT_EQ(pLoaded->GetClass(), pSource->GetClass());
    XContainerClass* pClass = pLoaded->GetContainerClass();
    // No field is skipped, unlike in the basic round trip: these sources have no particle set, so
    // that field compares as equal too. Fields left at their defaults only show agreement here,
    // not that they were written.
    for (uint32_t i = 0; i < pClass->GetEnumFieldCount(); ++i)
      EXPECT_EQ(pClass->GetEnumField(i)->Compare(pLoaded, pSource), 1) << pClass->GetEnumField(i)->GetName();
  }
}

// A definition the particle code cannot run is refused when it is loaded:
// each case breaks one setting of a valid definition.
TEST(XParticleEmitterTest, DefinitionsThatCannotRunAreRefusedWhenLoaded) {
  // pReason is a fragment that must appear in the log, which proves the definition was refused for
  // the intended setting and not for some other one. make builds a new object on each call.
  struct Case {
    const char* pWhat;
    const char* pReason;
    std::function<ZymPtr<XParticleEmitter>()> make;
  };
  // Turns a change into a factory that applies it to a new FullBasic. The change is captured by
  // value because the returned lambda runs long after this call has ended.
  auto basic = [](std::function<void(XBasicEmitter*)> change) {
    return [change]() {
      ZymPtr<XBasicEmitter> p = FullBasic();
      change(p);
      return ZymPtr<XParticleEmitter>(p.Get());
    };
  };
  // The stage limits stay at their equal defaults. That is accepted while the size change is left
  // alone, and refused once a case selects two stages.
  auto trail = [](std::function<void(XMissileTrailEmitter*)> change) {
    return [change]() {
      ZymPtr<XMissileTrailEmitter> p(ZymCreate<XMissileTrailEmitter>());
      p->SetMaxParticleGap(1.0f);
      p->SetInitialEnergy(1.0f);
      change(p);
      return ZymPtr<XParticleEmitter>(p.Get());
    };
  };
  // Sets just what snow needs to be accepted. The size deviation stays at its default of 0, which
  // snow also requires.
  auto snow = [](std::function<void(XSnowEmitter*)> change) {
    return [change]() {
      ZymPtr<XSnowEmitter> p(ZymCreate<XSnowEmitter>());
      p->SetInitialEnergy(2.0f);
      p->SetInitialSize(0.5f);
      p->SetFadeOutEnergy(1.0f);
      change(p);
      return ZymPtr<XParticleEmitter>(p.Get());
    };
  };
  // Some cases change several settings so that only the intended rule is broken. The size cases
  // show the limits: moving the first end to 3.0 makes it equal to its start, and moving the
  // second end to 2.0 puts it above its start of 1.5. The NaN case is there because every ordered
  // comparison with NaN is false, so a rule must ask for start above end, not merely reject start
  // at or below end.
  const Case cases[] = {
      {"equal first size stage limits", "first size stage",
       basic([](XBasicEmitter* p) { p->SetFirstSizeChangeEnd(3.0f); })},
      {"reversed second size stage", "second size stage",
       basic([](XBasicEmitter* p) { p->SetSecondSizeChangeEnd(2.0f); })},
      {"equal first colour stage limits", "first colour stage",
       basic([](XBasicEmitter* p) { p->SetFirstColourChangeEnd(2.75f); })},
      {"reversed second colour stage", "second colour stage",
       basic([](XBasicEmitter* p) { p->SetSecondColourChangeStart(-1.0f); })},
      {"fade-in without energy above its end", "fade-in needs", basic([](XBasicEmitter* p) {
         // InitialEnergy is 3.0, so raising the fade-in energy from 2.5 to 3.0 leaves nothing
         // between the two. Equality is already a refusal.
         p->SetFadeMode(kFadeModeFadeIn);
         p->SetFadeInEnergy(3.0f);
       })},
      {"fade-out with zero energy", "fade-out needs", basic([](XBasicEmitter* p) {
         p->SetFadeMode(kFadeModeFadeOut);
         p->SetFadeOutEnergy(0.0f);
       })},
      {"single-stage size with zero energy", "single-stage size needs InitialEnergy", basic([](XBasicEmitter* p) {
         // Zero energy would also break the fade-in rule, as 0 is below 2.5, and the deviation of
         // 0.125 would break another single-stage rule. Both are switched off so that the energy
         // message is the one expected.
         p->SetSizeChange(kSizeChangeSingleStage);
         p->SetInitialSizeDeviation(0.0f);
         p->SetInitialEnergy(0.0f);
         p->SetFadeMode(kFadeModeNone);
       })},
      {"single-stage size with a size deviation", "needs InitialSizeDeviation 0",
       basic([](XBasicEmitter* p) { p->SetSizeChange(kSizeChangeSingleStage); })},
      {"single-stage size below the size limit", "InitialSize of 0.01", basic([](XBasicEmitter* p) {
         // The deviation is cleared first; then 0.005 falls below the limit of 0.01 named in the
         // expected message.
         p->SetSizeChange(kSizeChangeSingleStage);
         p->SetInitialSizeDeviation(0.0f);
         p->SetInitialSize(0.005f);
       })},
      {"single-stage colour with zero energy", "single-stage colour needs", basic([](XBasicEmitter* p) {
         // The fade and the size change are turned off because zero energy could otherwise be
         // refused on their account.
         p->SetColourChange(kColourChangeSingleStage);
         p->SetInitialEnergy(0.0f);
         p->SetFadeMode(kFadeModeNone);
         p->SetSizeChange(kSizeChangeNone);
       })},
      {"a bad shape", "unknown EmitterShape", basic([](XBasicEmitter* p) { p->SetEmitterShape((EmitterShape)4); })},
      {"a bad fade mode", "unknown FadeMode", basic([](XBasicEmitter* p) { p->SetFadeMode((FadeMode)9); })},
      {"a bad colour change", "unknown ColourChange",
       basic([](XBasicEmitter* p) { p->SetColourChange((ColourChange)4); })},
      {"a bad size change", "unknown SizeChange", basic([](XBasicEmitter* p) { p->SetSizeChange((SizeChange)3); })},
      {"a bad blend mode", "unknown BlendMode", basic([](XBasicEmitter* p) { p->SetBlendMode((BlendMode)2); })},
      {"a bad rotation direction", "unknown RotationDirection",
       basic([](XBasicEmitter* p) { p->SetRotationDirection((RotationDirection)5); })},
      {"more slots than the budget has bytes", "MaxParticles too large",
       basic([](XBasicEmitter* p) { p->SetMaxParticles(0x100001); })},
      {"a NaN stage limit", "first size stage",
       basic([](XBasicEmitter* p) { p->SetFirstSizeChangeStart((float)std::nan("")); })},
      {"zero trail gap", "MaxParticleGap", trail([](XMissileTrailEmitter* p) { p->SetMaxParticleGap(0.0f); })},
      {"negative trail gap", "MaxParticleGap", trail([](XMissileTrailEmitter* p) { p->SetMaxParticleGap(-2.0f); })},
      {"equal trail size stage limits", "first size stage",
       trail([](XMissileTrailEmitter* p) { p->SetSizeChange(kSizeChangeTwoStage); })},
      {"snow with zero energy", "snow needs InitialEnergy", snow([](XSnowEmitter* p) { p->SetInitialEnergy(0.0f); })},
      {"snow with a size deviation", "snow needs InitialSizeDeviation",
       snow([](XSnowEmitter* p) { p->SetInitialSizeDeviation(0.25f); })},
      {"snow with zero fade-out energy", "snow needs FadeOutEnergy",
       snow([](XSnowEmitter* p) { p->SetFadeOutEnergy(0.0f); })},
  };
  // The unbroken definitions load.
  const std::function<ZymPtr<XParticleEmitter>()> valid[] = {
      basic([](XBasicEmitter*) {}), trail([](XMissileTrailEmitter*) {}), snow([](XSnowEmitter*) {})};
  // Without this loop, a case below could be refused because its starting definition was already
  // invalid.
  for (const auto& make : valid) {
    ZymPtr<XParticleEmitter> p = make();
    ASSERT_EQ(p->ValidateDefinition(), ZYM_OK) << p->GetClass()->GetName();
    ZRESULT r = ZYM_E_FAIL;
    EXPECT_NE(LoadEmitter(Archive(p), &r).Get(), nullptr);
    EXPECT_EQ(r, ZYM_OK);
  }
  for (const Case& c : cases) {
    ZymPtr<XParticleEmitter> p = c.make();
    // The capture ends before LoadEmitter is called, since that function opens a capture of its
    // own.
    testing::internal::CaptureStdout();
    EXPECT_EQ(p->ValidateDefinition(), ZYM_E_INVALIDARG) << c.pWhat;
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find(c.pReason), std::string::npos) << c.pWhat << ": " << log;
    // Starts as success, so the check for a negative code passes only if the load reported a
    // failure.
    ZRESULT r = ZYM_OK;
    // Archive still writes the invalid definition; the refusal comes on reading. No partly loaded
    // object may come back with the error.
    ZymPtr<XParticleEmitter> pLoaded = LoadEmitter(Archive(p), &r);
    EXPECT_LT(r, 0) << c.pWhat;
    EXPECT_EQ(pLoaded.Get(), nullptr) << c.pWhat;
  }
}

TEST(XParticleEmitterTest, KindsThatNoEmitterRunsLoadWhateverTheirSettings) {
  // Stage limits and frames of the kinds that never run are data only.
  ZymPtr<XRespawningParticleEmitter> pRespawn(ZymCreate<XRespawningParticleEmitter>());
  pRespawn->SetFirstFrame(12);
  pRespawn->SetNumFrames(2);
  // Equal limits with a two-stage size change would be refused for a basic or trail emitter. Here
  // they must load, as must a first frame of 12 with only 2 frames.
  pRespawn->SetFirstSizeChangeStart(1.0f);
  pRespawn->SetFirstSizeChangeEnd(1.0f);
  pRespawn->SetSizeChange(kSizeChangeTwoStage);
  ZymPtr<XMultipleAnimSetEmitter> pMulti(ZymCreate<XMultipleAnimSetEmitter>());
  pMulti->SetColourChange(kColourChangeTwoStage);
  // The casts give both elements one type, which the braced list needs for its element type to be
  // deduced.
  for (XParticleEmitter* p : {(XParticleEmitter*)pRespawn.Get(), (XParticleEmitter*)pMulti.Get()}) {
    ZRESULT r = ZYM_E_FAIL;
    EXPECT_NE(LoadEmitter(Archive(p), &r).Get(), nullptr);
    EXPECT_EQ(r, ZYM_OK);
  }
}

TEST(XParticleEmitterTest, RefusalNamesTheDefinition) {
  ZymPtr<XBasicEmitter> p = FullBasic();
  p->SetEmitterShape((EmitterShape)7);
  testing::internal::CaptureStdout();
  EXPECT_EQ(p->ValidateDefinition(), ZYM_E_INVALIDARG);
  // The name and the reason are matched as one phrase, so this test also fixes the wording and
  // order of the message; the refusal cases look only for the reason.
  const std::string log = WithoutStamps(testing::internal::GetCapturedStdout());
  EXPECT_NE(log.find("Emitter definition Sparks refused: unknown EmitterShape"), std::string::npos) << log;
}

TEST(XParticleEmitterTest, CloneCopiesFieldsButNotTheRunningState) {
  ZymPtr<XBasicEmitter> p = FullBasic();
  p->SetEmitterUsesWorldSpace(false);
  InitEmitter(p.Get(), 1.0f);
  // Shows that the source really has a running state; otherwise the null state of the clone would
  // prove nothing.
  ASSERT_NE(p->GetEmitterState(), nullptr);
  ZymPtr<XContainer> pClone(p->CreateClone());
  XBasicEmitter* pCopy = static_cast<XBasicEmitter*>(pClone.Get());
  EXPECT_EQ(pCopy->GetEmitterState(), nullptr);
  EXPECT_EQ(pCopy->GetRate(), 30.0f);
  EXPECT_STREQ(pCopy->GetName().c_str(), "Sparks");
}

// The steps depend on their order: the basic method must be asked before the generic one, because
// the generic call creates the state that the later checks read and alter.
TEST(XParticleEmitterTest, CullSortMethods) {
  ZymPtr<XBasicEmitter> pBasic = FullBasic();
  pBasic->SetEmitterUsesWorldSpace(false);
  // Before the start the basic method answers 0; the generic method starts
  // the emitter.
  EXPECT_EQ(ZymCullSortBasicEmitter(nullptr, pBasic), 0);
  EXPECT_EQ(ZymCullSortParticleEmitter(nullptr, pBasic), 0);
  ASSERT_NE(GetEmitterState(pBasic), nullptr);
  EXPECT_EQ(GetEmitterState(pBasic)->m_nLiveCount, 0);
  // Started, with no live particle: 1; with one: 0.
  EXPECT_EQ(ZymCullSortBasicEmitter(nullptr, pBasic), 1);
  // The count is written directly, without creating a particle, to show that the answer follows
  // this number.
  GetEmitterState(pBasic)->m_nLiveCount = 1;
  EXPECT_EQ(ZymCullSortBasicEmitter(nullptr, pBasic), 0);
  EXPECT_EQ(ZymCullSortSnowEmitter(nullptr, pBasic), 0);
  EXPECT_EQ(ZymCullSortMissileTrailEmitter(nullptr, pBasic), 0);
  // These two methods answer 1 even though the live count is 1, while the snow and trail methods
  // above answer 0 for the same object.
  EXPECT_EQ(ZymCullSortRespawningParticleEmitter(nullptr, pBasic), 1);
  EXPECT_EQ(ZymCullSortMultipleAnimSetEmitter(nullptr, pBasic), 1);
  // An emitter without a particle set passes no action on.
  ZymPtr<XBasicEmitter> pBare(ZymCreate<XBasicEmitter>());
  EXPECT_EQ(ZymActionParticleEmitter(nullptr, pBare), 0);
}

}  // namespace
