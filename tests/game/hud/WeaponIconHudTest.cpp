// The weapon icon: which id it shows (the pending or selected one on the jet
// pack, rope and parachute, else the one in hand), the table's resource and
// frame for it, where it sits, and when it shows nothing: a weapon the
// creature may not fire, an invisible creature, and an id or sprite whose
// resource the HUD has not registered.
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "HudElementTestSupport.h"
#include "core/ParserMan.h"
#include "creatures/api/CreaturesFallback.h"
#include "creatures/api/CurrentPlobFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "golf/WeaponMan.h"
#include "hud/HudSpriteSets.h"
#include "hud/MetaSpriteMan.h"
#include "hud/WeaponIconHud.h"

namespace {

using vistest::Logged;

// The weapon side of the world sees the fixture's creature as the current
// one, its state as the creature's; no team logic, so any weapon may be
// chosen.
class World : public CreaturesFallback, public CurrentPlobFallback {
 public:
  Plob* m_pPlob = nullptr;
  CollidableEntity* GetCurrentPlob() override { return m_pPlob; }
  uint32_t GetCurrentPlobState() override { return m_pPlob ? m_pPlob->m_eState : 0; }
  int32_t GetCurrentPlobWeapon() override { return m_pPlob ? (int32_t)m_pPlob->m_uWeapon : -1; }
};

using hudtest::HudElementFixture;

class WeaponIconHudTest : public HudElementFixture {
 protected:
  void SetUp() override {
    HudElementFixture::SetUp();
    if (HasFatalFailure()) return;
    // Resources 0 and 1 ("Dot") registered beside 13; 2 is not.
    LoadSpriteSet("Dot");
    Logged([] {
      HudSpriteSets::RegisterMetaResource(0);
      HudSpriteSets::RegisterMetaResource(1);
    });
    ASSERT_NE(nullptr, MetaSpriteMan::GetResource(1));
    m_World.m_pPlob = m_pPlob;
    m_pWeapons = ZymCreate<WeaponMan>();
    Logged([&] { m_pWeapons->Initialize(); });
    m_pIcon = std::make_unique<WeaponIconHud>(&m_Tracker);
    m_pIcon->Initialize();
    ParserMan parser;
    m_pIcon->InitTweaks(&parser);
    const char text[] = "WeaponIconShow = (5, -4)\r\nWeaponIconSize = (12, 10)\r\n";
    parser.ParseBuffer(text, (uint32_t)std::strlen(text));
    m_pIcon->DoneTweaks();
  }
  void TearDown() override {
    m_pIcon.reset();
    if (m_pWeapons) {
      m_pWeapons->CleanUp();
      m_pWeapons = nullptr;
    }
    HudElementFixture::TearDown();
  }
  // One manager step with the component on; the step's log.
  std::string Step() {
    return Logged([&] {
      m_pIcon->Show(BaseHud::kTransition_Animated);
      m_pIcon->LogicUpdate();
    });
  }
  MetaSprite& Sprite() const { return *m_pIcon->GetSprites()->m_pFirst; }

  World m_World;
  ScopedGameInterface<ICreatures> m_UseWorld{g_Creatures, &m_World};
  ScopedGameInterface<ICurrentPlob> m_UseWorldPlob{g_CurrentPlob, &m_World};
  ZymPtr<WeaponMan> m_pWeapons;
  std::unique_ptr<WeaponIconHud> m_pIcon;
};

TEST_F(WeaponIconHudTest, TweaksAndShowHide) {
  EXPECT_EQ(m_pIcon->GetTracker(), &m_Tracker);
  EXPECT_TRUE(m_pIcon->GetSprites()->m_bVisible);
  EXPECT_EQ(Sprite().m_fWidth, 12.0f);
  EXPECT_EQ(Sprite().m_fHeight, 10.0f);
  EXPECT_EQ(Sprite().m_Colour.b, 255);
  EXPECT_EQ(Sprite().m_Colour.a, 255);
  m_pIcon->Show(BaseHud::kTransition_Immediate);
  EXPECT_TRUE(Sprite().m_bVisible);
  m_pIcon->Hide(BaseHud::kTransition_Animated);
  EXPECT_FALSE(Sprite().m_bVisible);
  m_pIcon->Show(BaseHud::kTransition_Animated);
  EXPECT_TRUE(Sprite().m_bVisible);
  EXPECT_TRUE(m_pIcon->GetSprites()->m_bVisible);
}

// The sprite starts each case on resource 13, frame 9: a case that keeps
// them shows an id the table lacks (or one it refuses).
TEST_F(WeaponIconHudTest, IconOfTheWeaponInHandOrPending) {
  constexpr uint32_t kNone = Plob::kNone;
  struct Case {
    const char* what;
    uint32_t state;
    uint32_t weapon, pending, selected;
    bool shown;
    uint8_t resource, frame;
  } cases[] = {
      {"in hand", Plob::Idle, 34, kNone, kNone, true, 0, 27},
      {"frame 257 is frame 1", Plob::Idle, 33, kNone, kNone, true, 1, 1},
      {"not in the table", Plob::Idle, 12, kNone, kNone, true, 13, 9},
      {"resource 2 not registered", Plob::Idle, 0, kNone, kNone, false, 13, 9},
      {"pending on the jet pack", Plob::OnJetPack, 34, 33, 34, true, 1, 1},
      {"selected on the jet pack", Plob::OnJetPack, 34, kNone, 33, true, 1, 1},
      {"pending on the parachute, may not fire", Plob::OnParachute, 33, 34, 33, false, 13, 9},
      {"selected on the rope", Plob::OnNinjaRope, 12, kNone, 34, false, 13, 9},
      {"jumping may not fire it", Plob::Jumping, 33, kNone, kNone, false, 13, 9},
      {"jumping may fire it", Plob::Jumping, 34, kNone, kNone, true, 0, 27},
  };
  Track(1, XVector2f{100.0f, 50.0f}, XVector2f{2.0f, 3.0f});
  for (const Case& c : cases) {
    Sprite().m_uResource = 13;
    Sprite().m_uFrame = 9;
    m_pPlob->m_eState = c.state;
    m_pPlob->m_uUtility = Plob::kNone;
    m_pPlob->m_uWeapon = c.weapon;
    m_pPlob->m_uPendingWeapon = c.pending;
    m_pPlob->m_uSelected = c.selected;
    const std::string log = Step();
    EXPECT_EQ(Sprite().m_bVisible != 0, c.shown) << c.what;
    EXPECT_EQ(Sprite().m_uResource, c.resource) << c.what;
    EXPECT_EQ(Sprite().m_uFrame, c.frame) << c.what;
    // Placed whether shown or not.
    EXPECT_EQ(Sprite().m_fX, 105.0f) << c.what;
    EXPECT_EQ(Sprite().m_fY, 88.0f) << c.what;
  }
}

TEST_F(WeaponIconHudTest, NoIconWhileTheCreatureIsInvisible) {
  m_pPlob->m_uWeapon = 34;
  struct Case {
    bool invisible;
    uint8_t drawn;
    bool shown;
  } cases[] = {{false, 0, true}, {true, 1, true}, {true, 0, false}};
  for (const Case& c : cases) {
    m_pPlob->m_uFlags2 = c.invisible ? Plob::kFlag2Invisible : 0;
    m_pPlob->m_bVisible = c.drawn;
    Step();
    EXPECT_EQ(Sprite().m_bVisible != 0, c.shown) << c.invisible << " " << (int)c.drawn;
  }
}

TEST_F(WeaponIconHudTest, AnIconWithoutItsResourceIsRefused) {
  // A weapon of resource 2: refused, said once per weapon, and hidden at
  // every step although the manager shows it.
  m_pPlob->m_uWeapon = 0;
  std::string log = Step();
  EXPECT_NE(std::string::npos, log.find("WeaponIconHud: no icon resource 2 for weapon 0")) << log;
  EXPECT_FALSE(Sprite().m_bVisible);
  EXPECT_EQ(Sprite().m_uResource, 0);
  log = Step();
  EXPECT_EQ(std::string::npos, log.find("no icon resource")) << log;
  EXPECT_FALSE(Sprite().m_bVisible);
  m_pPlob->m_uWeapon = 7;
  log = Step();
  EXPECT_NE(std::string::npos, log.find("no icon resource 2 for weapon 7")) << log;

  // A weapon of a registered resource shows again.
  m_pPlob->m_uWeapon = 34;
  Step();
  EXPECT_TRUE(Sprite().m_bVisible);
  EXPECT_EQ(Sprite().m_uFrame, 27);

  // The sprite's own resource gone (or never given): no icon either.
  MetaSpriteMan::SetResource(0, nullptr);
  Step();
  EXPECT_FALSE(Sprite().m_bVisible);
  m_pPlob->m_uWeapon = 12;
  Step();
  EXPECT_FALSE(Sprite().m_bVisible);
  m_pPlob->m_uWeapon = 33;
  Step();
  EXPECT_TRUE(Sprite().m_bVisible);
}

TEST_F(WeaponIconHudTest, NothingWithoutACurrentCreature) {
  m_pPlob->m_uWeapon = 0;
  m_pPlobs->RemoveDummyPlobs();
  m_pPlob = nullptr;
  m_World.m_pPlob = nullptr;
  ASSERT_EQ(nullptr, m_pPlobs->GetCurrentPlob());
  Sprite().m_fX = -1.0f;
  const std::string log = Step();
  EXPECT_TRUE(log.empty()) << log;
  EXPECT_TRUE(Sprite().m_bVisible);
  EXPECT_EQ(Sprite().m_fX, -1.0f);
}

}  // namespace
