// CrateMan: the manager of the artillery mode's crates and barrels. It
// owns a pool of 32 bodies for each of the four kinds (weapon, utility,
// health, barrel), places the scheme's barrels and the game data's crates
// and barrels at the start, drops further crates on request (the turn's
// pre-turn roll and scheduled drops), draws a crate's contents by the game
// options' chance weights, animates the parachutes of falling crates, and
// wakes resting crates when something near them moves.
//
// Snapshot record (97 bytes, little-endian): the five parachute records
// (state, shown state, kind, slot), the four live counts, then
// TaskObject's byte.
#pragma once

#include <cstdint>

#include "XApp/XEntityClass.h"
#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "course/Crate.h"
#include "tasks/BaseManager.h"

ZYM_DECLARE_CLASS(CrateMan);

class CrateMan : public BaseManager {
  ZYM_CLASS_EX(CrateMan, XEntityClass);

 public:
  static constexpr uint32_t kNumKinds = Crate::kNumKinds;
  static constexpr uint32_t kCratesPerKind = 32;
  // From this many crates of a kind in use, the oldest makes room.
  static constexpr uint32_t kReclaimFrom = 30;
  static constexpr uint32_t kNumParachutes = 5;
  static constexpr uint32_t kDataSize = 97;
  // Parachute record states (3 is never entered).
  enum eChute : uint32_t {
    kChuteFree = 0,
    kChuteOpening = 1,
    kChuteSwinging = 2,
    kChuteClosing = 4,
    kChuteLast = kChuteClosing,
  };
  // Object placement types handled here, and their words.
  static constexpr uint32_t kPlaceCrate = 1;
  static constexpr uint32_t kPlaceHealth = 2;
  static constexpr uint32_t kPlaceBarrel = 4;
  // Weapon ids the random draws treat specially.
  static constexpr int32_t kAirStrike = 6;
  static constexpr int32_t kBlowTorch = 14;
  static constexpr int32_t kConcreteDonkey = 18;
  static constexpr int32_t kBunkerBuster = 19;
  static constexpr int32_t kSuperBunkerBuster = 24;
  static constexpr int32_t kGasStrike = 25;
  static constexpr int32_t kTotem = 26;
  static constexpr int32_t kArmageddon = 35;
  static constexpr int32_t kNapalmStrike = 36;
  static constexpr int32_t kElectromagnet = 37;
  static constexpr int32_t kFirstUtility = 38;
  static constexpr int32_t kLastUtility = 49;
  static constexpr int32_t kSkipGo = 42;
  static constexpr int32_t kSurrender = 43;
  static constexpr int32_t kLightningStrike = 46;
  static constexpr uint8_t kAmmoLeftOut = 255;
  static constexpr float kDropRise = 100.0f;
  static constexpr float kSlowDropHeight = 100.0f;
  // The game bank's "ParachuteClose", played as a parachute closes.
  static constexpr uint32_t kSoundParachuteClose = 18;

  struct Parachute {
    uint32_t m_uState = kChuteFree;
    uint32_t m_uShown = kChuteFree;
    uint32_t m_uKind = 0;
    int32_t m_iSlot = -1;
  };

  CrateMan();
  ~CrateMan() override;

  static CrateMan* c_pTheInstance;

  // ---- Task operations -------------------------------------------------
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GetUpdateType() override { return 6; }
  void Initialize() override;
  void CleanUp() override {}
  void PostRestoreSnapshot() override {}
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // A parachute state or shown state not in use, a kind out of range, a
  // slot outside the pool (or -1 on a busy record), or a live count above
  // the pool fails the reader.
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  uint32_t GetDataSize() override { return kDataSize; }

  // ---- Crates ------------------------------------------------------------
  // A free crate of the kind marked in use (the oldest in use told to die
  // first when the kind is nearly full), or null.
  Crate* AllocCrate(uint32_t kind);
  void RemoveCrate(uint32_t kind, uint32_t slot);
  Crate* GetCrate(uint32_t kind, uint32_t slot) const;
  // Wakes every resting crate in use whose box centre lies within the
  // radius plus its own bounding radius of the centre.
  void ProdNearbyCrates(const XVector3& centre, float radius);
  int32_t GetRandomWeapon();
  int32_t GetRandomUtility();
  void PlaceItemFromGameData(uint32_t index);
  void PlaceBarrel();
  // True when at least one crate position was found.
  bool AddNewCrate(uint32_t kind, uint32_t count, bool bDrop, float x, float y);
  // Whether any weapon, utility or health crate is in play.
  bool AreCratesLeft() const;
  // The x of every crate of the four kinds, kind by kind in slot order,
  // that is not suspended and, unless bAllCrates, not at rest: what a
  // dropped crate keeps clear of. At most max; their count.
  uint32_t GetDropObstacles(bool bAllCrates, float* pX, uint32_t max) const;

  const Parachute& GetParachute(uint32_t i) const { return m_Parachutes[i]; }
  uint32_t GetLiveCount(uint32_t kind) const { return kind < kNumKinds ? m_LiveCounts[kind] : 0; }

 private:
  // The weighted draw over the candidates (-1 without one).
  static int32_t WeightedChoice(const int32_t* pIds, uint32_t count);
  // The scheme's ammunition bytes (all left out without a scheme).
  static void SchemeAmmo(uint8_t* pOut);
  static bool IsCavern();
  static float DropHeight();
  // The crate falls from the start height, watched by the first free
  // parachute record (without one when all are busy).
  void Drop(Crate* pCrate, float x, float landing, float start);

  Parachute m_Parachutes[kNumParachutes];
  uint32_t m_LiveCounts[kNumKinds] = {};
  ZymPtr<Crate> m_Pools[kNumKinds][kCratesPerKind];
};
