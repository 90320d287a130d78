// The main bundle's description against the meshes and clips a creature
// asks for when it takes up a weapon or a utility: the held mesh of every
// weapon record and of every utility look, their draw, hold, aim and fire
// clips, the rounds' meshes, and the creature's own draw and hold clips.
// A mesh or clip named by those tables without its description fails here;
// the bundle tests check that the built bundle holds what it describes.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "BundleSource.h"
#include "TestDataPaths.h"
#include "creatures/Plob.h"
#include "golf/WeaponData.h"

namespace fs = std::filesystem;

namespace {

// The creature's own mesh, as the creature manager makes it.
constexpr const char* kCreatureMesh = "flimzo";
// The weapon record whose held mesh follows the magnet's mode.
constexpr int32_t kElectromagnet = 37;
constexpr int32_t kBlowTorch = 14;
constexpr int32_t kDragonBall = 10;

struct Want {
  std::string mesh;
  std::string clip;  // empty: the mesh alone
  std::string why;
};

class HeldMeshData : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path path = fs::path(ZYM_BUNDLE_DESCRIPTION_DIR) / "SuperBundle.txt";
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    ASSERT_TRUE(m_Source.Parse(text, &error)) << path << ": " << error;
    for (const BundleSource::Resource& r : m_Source.GetResources())
      if (r.kind == BundleSource::Kind::Mesh || r.kind == BundleSource::Kind::Paper) m_Meshes[r.name] = &r;
  }

  void Need(const char* pMesh, const char* pClip, const std::string& why) {
    if (pMesh && *pMesh) m_Wants.push_back({pMesh, pClip ? pClip : "", why});
  }

  // Every want the description misses, one a line.
  std::string Missing() const {
    std::string out;
    for (const Want& w : m_Wants) {
      auto it = m_Meshes.find(w.mesh);
      if (it == m_Meshes.end()) {
        out += "no mesh \"" + w.mesh + "\" (" + w.why + ")\n";
        continue;
      }
      if (w.clip.empty()) continue;
      bool found = false;
      for (const BundleSource::Clip& c : it->second->clips)
        if (c.name == w.clip && c.seconds > 0.0f) found = true;
      if (!found) out += "mesh \"" + w.mesh + "\" has no clip \"" + w.clip + "\" (" + w.why + ")\n";
    }
    return out;
  }

  BundleSource m_Source;
  std::map<std::string, const BundleSource::Resource*> m_Meshes;
  std::vector<Want> m_Wants;
};

TEST_F(HeldMeshData, EveryWeaponRecordsMeshesAndClipsAreDescribed) {
  for (int32_t id = 0; id < (int32_t)kNumWeaponRecords; ++id) {
    WeaponData w;
    w.SetDefaultWeaponData(id);
    const XString* n = w.m_resources.names;
    const std::string why = "weapon record " + std::to_string(id) + " " + n[WeaponData::kRes_Name].c_str();
    Need(n[WeaponData::kRes_RoundMesh].c_str(), nullptr, why + " round");
    Need(n[WeaponData::kRes_SubRoundMesh].c_str(), nullptr, why + " sub-round");
    std::vector<const char*> held = {n[WeaponData::kRes_HeldMesh].c_str()};
    if (id == kElectromagnet) held = {"RedMagnetHeld", "BlueMagnetHeld"};
    const bool bAims = !n[WeaponData::kRes_AimAnim].IsEmpty() || !n[WeaponData::kRes_FireAnim].IsEmpty();
    for (const char* pHeld : held) {
      if (!*pHeld) continue;
      Need(pHeld, nullptr, why);
      Need(pHeld, n[WeaponData::kRes_DrawAnim].c_str(), why + " draw");
      Need(pHeld, n[WeaponData::kRes_HoldAnim].c_str(), why + " hold");
      if (bAims) {
        Need(pHeld, "AimClub", why + " aim");
        Need(pHeld, "AimPutter", why + " aim");
      }
      if (id == kBlowTorch) Need(pHeld, "FireBlowtorch", why + " fire");
      if (id == kDragonBall) Need(pHeld, "FireDragonball", why + " fire");
    }
    // The creature draws it, then aims it like a club or holds it.
    Need(kCreatureMesh, n[WeaponData::kRes_DrawAnim].c_str(), why + " draw");
    if (n[WeaponData::kRes_AimAnim].IsEmpty()) Need(kCreatureMesh, n[WeaponData::kRes_HoldAnim].c_str(), why + " hold");
    if (bAims) {
      Need(kCreatureMesh, "AimClub", why + " aim");
      Need(kCreatureMesh, "AimPutter", why + " aim");
    }
  }
  EXPECT_EQ("", Missing());
}

TEST_F(HeldMeshData, EveryUtilityLooksMeshesAndClipsAreDescribed) {
  for (const Plob::UtilityLook& look : Plob::kUtilityLooks) {
    const std::string why = "utility " + std::to_string(look.m_uId);
    Need(look.m_pMesh, nullptr, why);
    Need(look.m_pMesh, look.m_pHeldDraw, why + " draw");
    Need(look.m_pMesh, look.m_pHeldHold, why + " hold");
    Need(kCreatureMesh, look.m_pMainDraw, why + " draw");
    Need(kCreatureMesh, look.m_pMainHold, why + " hold");
  }
  // The clips a utility's own work plays on the held mesh.
  struct Extra {
    uint32_t id;
    const char* clip;
  };
  const Extra extras[] = {
      {Plob::kUtilityRope, "AimNinjarope"},
      {Plob::kUtilityJetPack, "TurnJetpack"},
      {Plob::kUtilityJetPack, "Afterburn"},
      {Plob::kUtilitySurrender, "FireSurrender"},
      {Plob::kUtilitySurrender, "Base"},  // at rest once its holder falls
      {Plob::kUtilityDrill, "FireDrill"},
      {Plob::kUtilityParachute, "FireParachuteStart"},
      {Plob::kUtilityParachute, "FireParachuteLoop"},
      {Plob::kUtilityParachute, "FireParachuteEnd"},
  };
  for (const Extra& e : extras) {
    const Plob::UtilityLook* pLook = Plob::FindUtilityLook(e.id);
    ASSERT_NE(nullptr, pLook) << e.id;
    Need(pLook->m_pMesh, e.clip, "utility " + std::to_string(e.id));
  }
  Need(kCreatureMesh, "AimNinjarope", "the rope aimed");
  Need(kCreatureMesh, "FireSurrender", "a team surrendering");
  EXPECT_EQ("", Missing());
  // The jet pack's smoke leaves from its node.
  const Plob::UtilityLook* pJet = Plob::FindUtilityLook(Plob::kUtilityJetPack);
  ASSERT_NE(nullptr, pJet);
  auto it = m_Meshes.find(pJet->m_pMesh);
  ASSERT_NE(m_Meshes.end(), it);
  bool bSmoke = false;
  for (const BundleSource::Node& node : it->second->nodes) bSmoke |= node.name == "locator1";
  EXPECT_TRUE(bSmoke);
}

}  // namespace
