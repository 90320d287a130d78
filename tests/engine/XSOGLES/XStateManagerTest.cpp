// The render-state manager: attribute ids and defaults handed out by the
// singleton, and the change detection of SetStates and ApplyTextureStage,
// seen through an action whose methods only record what they are given.
#include <gtest/gtest.h>
#include <set>
#include <vector>

#include "StateTestSupport.h"
#include "XBase/ZymClassManager.h"
#include "XCtr/XContainerClass.h"
#include "XCtr/XContainerFields.h"
#include "XS/XAlphaTest.h"
#include "XS/XBlendModeGL.h"
#include "XS/XDepthTest.h"
#include "XS/XImage.h"
#include "XS/XTextureMap.h"
#include "XSOGLES/XSOglUnit.h"
#include "XSOGLES/XStateManagerSingleton.h"
#include "engine/XBase/LogTestSupport.h"

// An attribute class that only this test brings into being.
ZYM_DECLARE_CLASS(StateTestLateAttribute);
class StateTestLateAttribute : public XAttribute {
  ZYM_CONTAINER(StateTestLateAttribute);

 public:
  // A default argument is evaluated at each call, so this reads the class's id as it stands when
  // an object is made, not when the program starts.
  explicit StateTestLateAttribute(uint32_t id = c_class.GetId()) : XAttribute(id) {}
};
ZYM_DEFINE_CONTAINER(StateTestLateAttribute, XAttribute, XSOgl, 0, 0x5D1A8E32, 0x7B42, 0x4C19, 0xA3F6, 0x2E9B04C7D513);
ZYM_CONTAINER_FIELDS(StateTestLateAttribute);

namespace {

using statetest::Bound;
using statetest::TakeCalls;

using Calls = std::vector<XContainer*>;

// The caller owns the reference added here and must give it back with Release. A raw pointer is
// returned so that it fits the attribute arrays and can be compared directly with the recorded
// calls.
template <class T>
T* Make() {
  T* p = ZymCreate<T>();
  p->AddRef();
  return p;
}

class StateManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { statetest::InitActions(); }

  // The count includes id 0, which no attribute class has, so valid ids run from 1 to Count() - 1.
  uint32_t Count() const { return XStateManagerSingleton::GetAttributeCount(); }
  // Goes from the class to its container id, from there to the attribute id, and then to the
  // singleton's default for it. The singleton must exist: GetInstance gives null after
  // CleanupStateManager.
  XAttribute* Default(const ZymClass& c) const {
    return XStateManagerSingleton::GetInstance()->GetDefault(XStateManager::GetAttributeId(c.GetId()));
  }
};

TEST_F(StateManagerTest, EveryAttributeClassHasItsOwnIdAndNothingElseHasOne) {
  std::set<uint32_t> ids;
  uint32_t attributeClasses = 0;
  for (uint32_t cid = 0; cid < XContainerClass::GetContainerIdCount(); ++cid) {
    const XContainerClass* c = XContainerClass::GetClassFromId(cid);
    // A container id may have no class behind it; such ids are passed over.
    if (!c) continue;
    const uint32_t id = XStateManager::GetAttributeId(cid);
    // XAttribute counts as being of its own class, so it has to be excluded by name. As the base
    // class it gets no id and is expected to map to 0, like the classes that are not attributes.
    if (c->IsA(&XAttribute::c_class) && c != &XAttribute::c_class) {
      ++attributeClasses;
      EXPECT_GE(id, 1u) << c->GetName();
      EXPECT_LT(id, Count()) << c->GetName();
      // The insertion reports false when the id is already in the set, which means that two
      // classes share it.
      EXPECT_TRUE(ids.insert(id).second) << c->GetName() << " shares id " << id;
    } else {
      EXPECT_EQ(id, 0u) << c->GetName();
    }
  }
  // The scene graph's seventeen attribute classes at least; ids are dense.
  EXPECT_GE(attributeClasses, 17u);
  // Together with the checks in the loop this rules out gaps: with 17 classes the count is 18, and
  // 17 different ids between 1 and 17 must use every number.
  EXPECT_EQ(Count(), attributeClasses + 1);
  EXPECT_LE(Count(), XStateManagerSingleton::kMaxAttributeCount);

  // Instances carry their class's id.
  XBlendModeGL* blend = Make<XBlendModeGL>();
  XAlphaTest* alpha = Make<XAlphaTest>();
  EXPECT_EQ(blend->GetAttributeId(), XStateManager::GetAttributeId(XBlendModeGL::c_class.GetId()));
  EXPECT_EQ(alpha->GetAttributeId(), XStateManager::GetAttributeId(XAlphaTest::c_class.GetId()));
  EXPECT_NE(blend->GetAttributeId(), alpha->GetAttributeId());
  blend->Release();
  alpha->Release();
}

TEST_F(StateManagerTest, EachIdHasAConstantDefaultOfItsClass) {
  const XStateManagerSingleton* s = XStateManagerSingleton::GetInstance();
  ASSERT_NE(s, nullptr);
  // Id 0 means no attribute, so it has no default and the loop starts at 1.
  EXPECT_EQ(s->GetDefault(0), nullptr);
  for (uint32_t id = 1; id < Count(); ++id) {
    XAttribute* d = s->GetDefault(id);
    ASSERT_NE(d, nullptr) << id;
    EXPECT_EQ(d->GetAttributeId(), id);
    // The id is reached in two ways, from the object itself and through the map from its container
    // id, and both must agree.
    EXPECT_EQ(XStateManager::GetAttributeId(d->GetContainerId()), id);
    EXPECT_TRUE(d->GetContainerFlags() & kContainerFlag_Constant) << d->GetClass()->GetName();
  }
  ASSERT_NE(s->GetDefaultTextureStage(), nullptr);
  EXPECT_EQ(s->GetDefaultTextureStage()->GetClass(), &XTextureStage::c_class);
}

TEST_F(StateManagerTest, ALateAttributeClassGetsTheNextIdALogLineAndADefaultInLiveManagers) {
  // The manager is bound before the new class is initialised, because the point is that a manager
  // already running learns of the class.
  Bound<StateTestRecordingAction> b;
  const uint32_t before = Count();
  // The log line is printed while the class is initialised, so capturing has to begin before that
  // call. The class must also not have been initialised earlier, or no new id would be given out.
  StdoutCapture capture;
  ASSERT_EQ(ZymClassManager::InitClass(&StateTestLateAttribute::c_class), ZYM_OK);
  const std::string log = capture.Take();

  const uint32_t id = XStateManager::GetAttributeId(StateTestLateAttribute::c_class.GetId());
  // Because the count includes id 0, the old count is the first free id: a count of 18 means ids
  // up to 17 are taken and the new class gets 18.
  EXPECT_EQ(id, before);
  EXPECT_EQ(Count(), before + 1);
  EXPECT_NE(log.find("Attribute StateTestLateAttribute assigned Id = " + std::to_string(id) + "\r\n"),
            std::string::npos)
      << log;
  // The live manager knows the new id and falls back to its default.
  uint32_t n = 0;
  XAttribute* const* defaults = b.m_pManager->GetAllDefaultAttributes(n);
  ASSERT_EQ(n, before + 1);
  ASSERT_NE(defaults[id], nullptr);
  EXPECT_EQ(defaults[id]->GetClass(), &StateTestLateAttribute::c_class);
  EXPECT_TRUE(defaults[id]->GetContainerFlags() & kContainerFlag_Constant);
  // Taking the calls also empties the record, so what is read after SetStates comes from that call
  // alone.
  TakeCalls(b.m_pAction);
  b.m_pManager->SetStates(nullptr, 0);
  const Calls calls = TakeCalls(b.m_pAction);
  EXPECT_NE(std::find(calls.begin(), calls.end(), defaults[id]), calls.end());
  // New instances carry the id.
  StateTestLateAttribute* a = Make<StateTestLateAttribute>();
  EXPECT_EQ(a->GetAttributeId(), id);
  a->Release();
}

TEST_F(StateManagerTest, TheSameShaderTwiceCallsNoHandlerTheSecondTime) {
  Bound<StateTestRecordingAction> b;
  XBlendModeGL* blend = Make<XBlendModeGL>();
  XDepthTest* depth = Make<XDepthTest>();
  XAttribute* shader[] = {blend, depth};

  b.m_pManager->SetStates(shader, 2);
  const Calls first = TakeCalls(b.m_pAction);
  // The shader's two attributes, then every other id's default once.
  ASSERT_EQ(first.size(), Count() - 1);
  EXPECT_EQ(first[0], blend);
  EXPECT_EQ(first[1], depth);
  // Sending an attribute clears its Changed flag. If the flag stayed set, the second SetStates
  // below would send the attribute again.
  EXPECT_FALSE(blend->GetContainerFlags() & kContainerFlag_Changed);

  b.m_pManager->SetStates(shader, 2);
  EXPECT_TRUE(TakeCalls(b.m_pAction).empty());
  EXPECT_EQ(b.m_pManager->GetCurrentAttribute(blend->GetAttributeId()), blend);

  // An edited attribute is sent again, once, even though it is current.
  depth->SetEnable(false);
  b.m_pManager->SetStates(shader, 2);
  EXPECT_EQ(TakeCalls(b.m_pAction), Calls{depth});
  EXPECT_FALSE(depth->GetContainerFlags() & kContainerFlag_Changed);
  b.m_pManager->SetStates(shader, 2);
  EXPECT_TRUE(TakeCalls(b.m_pAction).empty());

  // Another object with equal fields is another state: it is sent.
  XBlendModeGL* blend2 = Make<XBlendModeGL>();
  XAttribute* shader2[] = {blend2, depth};
  b.m_pManager->SetStates(shader2, 2);
  // Only the replaced entry is sent. Each attribute is judged by itself, so depth stays quiet
  // although the shader array is a new one.
  EXPECT_EQ(TakeCalls(b.m_pAction), Calls{blend2});

  blend->Release();
  blend2->Release();
  depth->Release();
}

TEST_F(StateManagerTest, OmittedIdsRevertToTheirDefaultOnce) {
  Bound<StateTestRecordingAction> b;
  b.m_pManager->SetStates(nullptr, 0);
  const Calls first = TakeCalls(b.m_pAction);
  ASSERT_EQ(first.size(), Count() - 1);
  // The defaults arrive in ascending id order starting at 1, so call i belongs to id i + 1.
  for (uint32_t i = 0; i < first.size(); ++i)
    EXPECT_EQ(first[i], XStateManagerSingleton::GetInstance()->GetDefault(i + 1));
  b.m_pManager->SetStates(nullptr, 0);
  EXPECT_TRUE(TakeCalls(b.m_pAction).empty());

  XAlphaTest* alpha = Make<XAlphaTest>();
  XAttribute* shader[] = {alpha};
  b.m_pManager->SetStates(shader, 1);
  EXPECT_EQ(TakeCalls(b.m_pAction), Calls{alpha});
  // Only the id the last shader changed goes back.
  b.m_pManager->SetStates(nullptr, 0);
  EXPECT_EQ(TakeCalls(b.m_pAction), Calls{Default(XAlphaTest::c_class)});
  alpha->Release();
}

TEST_F(StateManagerTest, InactiveAndEmptyEntriesAreLeftOutAndTheirIdFallsBack) {
  Bound<StateTestRecordingAction> b;
  XAlphaTest* alpha = Make<XAlphaTest>();
  XAttribute* shader[] = {alpha};
  b.m_pManager->SetStates(shader, 1);
  TakeCalls(b.m_pAction);

  // The flag is added to those already set, so that being inactive is the only thing that changes
  // about the attribute.
  alpha->SetContainerFlags(alpha->GetContainerFlags() | kContainerFlag_Inactive);
  XAttribute* shader2[] = {nullptr, alpha};
  b.m_pManager->SetStates(shader2, 2);
  // The single call covers both entries: the null one is skipped, and the inactive one is treated
  // as if it were not in the shader, so its id goes back to the default.
  EXPECT_EQ(TakeCalls(b.m_pAction), Calls{Default(XAlphaTest::c_class)});
  EXPECT_EQ(b.m_pManager->GetCurrentAttribute(alpha->GetAttributeId()), Default(XAlphaTest::c_class));
  alpha->Release();
}

TEST_F(StateManagerTest, InvalidatedStateIsSentAgain) {
  Bound<StateTestRecordingAction> b;
  XDepthTest* depth = Make<XDepthTest>();
  XAttribute* shader[] = {depth};
  b.m_pManager->SetStates(shader, 1);
  TakeCalls(b.m_pAction);
  EXPECT_EQ(b.m_pManager->InvalidateState(&XDepthTest::c_class), ZYM_OK);
  // Invalidating sends nothing by itself; it only forgets what is current. Null matches no
  // attribute, so the next SetStates sends depth although it is the same unedited object as
  // before.
  EXPECT_EQ(b.m_pManager->GetCurrentAttribute(depth->GetAttributeId()), nullptr);
  b.m_pManager->SetStates(shader, 1);
  EXPECT_EQ(TakeCalls(b.m_pAction), Calls{depth});
  depth->Release();
}

TEST_F(StateManagerTest, DrawDefaultsReplaceTheSingletonsForTheirIdOnly) {
  Bound<StateTestRecordingAction> b;
  XAlphaTest* alpha = Make<XAlphaTest>();
  // A default is filed under the attribute's own id, not under its place in this array: alpha is
  // entry 0 here but replaces the entry for the alpha test's id.
  XAttribute* defaults[] = {alpha};
  b.m_pManager->SetDefaults(defaults, 1);
  uint32_t n = 0;
  XAttribute* const* all = b.m_pManager->GetAllDefaultAttributes(n);
  ASSERT_EQ(n, Count());
  EXPECT_EQ(all[0], nullptr);
  for (uint32_t id = 1; id < n; ++id)
    EXPECT_EQ(all[id], id == alpha->GetAttributeId() ? alpha : XStateManagerSingleton::GetInstance()->GetDefault(id));

  // An empty shader now falls back to the draw's default for that id.
  b.m_pManager->SetStates(nullptr, 0);
  const Calls calls = TakeCalls(b.m_pAction);
  EXPECT_NE(std::find(calls.begin(), calls.end(), alpha), calls.end());
  EXPECT_EQ(std::find(calls.begin(), calls.end(), Default(XAlphaTest::c_class)), calls.end());

  // Setting defaults again starts from the singleton's.
  b.m_pManager->SetDefaults(nullptr, 0);
  // The table is fetched again after SetDefaults, so the check does not depend on the earlier
  // pointer still being good.
  all = b.m_pManager->GetAllDefaultAttributes(n);
  EXPECT_EQ(all[alpha->GetAttributeId()], Default(XAlphaTest::c_class));
  alpha->Release();
}

TEST_F(StateManagerTest, ATextureStageIsDispatchedOnlyWhenItChanges) {
  Bound<StateTestRecordingAction> b;
  XTextureMap* map = Make<XTextureMap>();
  // A manager starts with one texture unit, so only unit 0 may be used until SetStageCount is
  // called.
  EXPECT_EQ(b.m_pManager->GetStageCount(), 1u);
  EXPECT_EQ(b.m_pManager->ApplyTextureStage(0, map), ZYM_OK);
  EXPECT_EQ(b.m_pManager->ApplyTextureStage(0, map), ZYM_OK);
  EXPECT_EQ(TakeCalls(b.m_pAction), Calls{map});
  // After this the unit no longer counts the map as current, so applying the same object once more
  // reaches the action.
  b.m_pManager->InvalidateTextureStage(0);
  b.m_pManager->ApplyTextureStage(0, map);
  EXPECT_EQ(TakeCalls(b.m_pAction), Calls{map});

  // Every unit has the singleton's default stage.
  b.m_pManager->SetStageCount(3);
  XTextureStage* def = XStateManagerSingleton::GetInstance()->GetDefaultTextureStage();
  for (uint32_t unit = 0; unit < 3; ++unit) EXPECT_EQ(b.m_pManager->GetDefaultTextureStage(unit), def);
  b.m_pManager->ApplyDefaultTextureStage(2);
  b.m_pManager->ApplyDefaultTextureStage(2);
  b.m_pManager->ApplyDefaultTextureStage(0);
  // Unit 2 gets the default twice but passes it on once; unit 0 changes from the map to the
  // default, which is the second call. The inner parentheses keep the macro from splitting the
  // list at its comma.
  EXPECT_EQ(TakeCalls(b.m_pAction), (Calls{def, def}));
  map->Release();
}

TEST_F(StateManagerTest, AManagerStartedAfterTheClassesTakesThemInAndCleanUpForgetsThem) {
  // The count is noted before the clean-up, so that the restarted singleton can be held to the
  // same number of classes.
  const uint32_t count = Count();
  Bound<StateTestRecordingAction> b;
  ASSERT_EQ(XStateManagerSingleton::CleanupStateManager(), ZYM_OK);
  EXPECT_EQ(XStateManagerSingleton::GetInstance(), nullptr);
  // The live manager holds no default any more; new attributes carry 0.
  uint32_t n = 0;
  XAttribute* const* all = b.m_pManager->GetAllDefaultAttributes(n);
  // The live manager's table is still there to be read, but its entries are null, so nothing in it
  // points at the defaults of the singleton that is gone.
  for (uint32_t id = 0; id < n; ++id) EXPECT_EQ(all[id], nullptr) << id;
  EXPECT_EQ(b.m_pManager->GetDefaultTextureStage(0), nullptr);
  // An attribute can still be created while there is no singleton; with no id to look up it takes
  // 0, the value that means no attribute.
  XBlendModeGL* orphan = Make<XBlendModeGL>();
  EXPECT_EQ(orphan->GetAttributeId(), 0u);
  orphan->Release();

  // Every class is initialised already: the new manager takes them all in.
  ASSERT_EQ(XStateManagerSingleton::InitStateManager(), ZYM_OK);
  const XStateManagerSingleton* s = XStateManagerSingleton::GetInstance();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Count(), count);
  ASSERT_NE(s->GetDefaultTextureStage(), nullptr);
  for (uint32_t id = 1; id < Count(); ++id) ASSERT_NE(s->GetDefault(id), nullptr) << id;
  XBlendModeGL* blend = Make<XBlendModeGL>();
  // The id is compared with the present map and not with one from before the clean-up, so the test
  // does not require a class to get its old number back.
  EXPECT_EQ(blend->GetAttributeId(), XStateManager::GetAttributeId(XBlendModeGL::c_class.GetId()));
  EXPECT_NE(blend->GetAttributeId(), 0u);
  blend->Release();
  // The live manager learnt of every class again.
  all = b.m_pManager->GetAllDefaultAttributes(n);
  // The manager bound at the start outlives both singletons. It has to pick up the new defaults
  // without being bound again.
  ASSERT_EQ(n, Count());
  for (uint32_t id = 1; id < n; ++id) EXPECT_EQ(all[id], s->GetDefault(id)) << id;
}

TEST_F(StateManagerTest, UnitsAndIdsOutOfRangeStop) {
  Bound<StateTestRecordingAction> b;
  XTextureMap* map = Make<XTextureMap>();
  // With a single texture unit, unit 1 is the first one out of range. The death checks run the
  // call in a child process, so this test goes on with its manager untouched.
  EXPECT_DEATH(b.m_pManager->ApplyTextureStage(1, map), "");
  EXPECT_DEATH(b.m_pManager->InvalidateTextureStage(1), "");
  // The size of the map is one past its last container id, so this is the smallest id that must be
  // refused.
  EXPECT_DEATH(XStateManager::GetAttributeId(XStateManagerSingleton::GetAttributeIdMapSize()), "");
  map->Release();
}

}  // namespace
