// PickupHazard: a collectable floating on a golf hole: a coin, a star or a
// gift. The golf ball collects it by passing within its total range of the
// home while the shot runs (never in the hot seat). A coin collected in an
// earlier play comes back as a ghost coin, a collected gift does not come
// back and a star is always there; what was collected goes into the profile
// at the scorecard (HazardsMan::SortOutPickups). Coins score through the
// golf scoring manager, stars raise the profile's score modifiers, a gift
// carries a shop item number. A pickup has no physics and never moves.
//
// Snapshot record (204 bytes): the present, collected and new bytes, then
// the hazard block and the body's record. Kind, profile id and value come
// from the course and the profile when the hole is built.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"
#include "course/Hazard.h"

ZYM_DECLARE_CLASS(PickupHazard);

class PickupHazard : public Hazard {
  ZYM_CLASS_EX(PickupHazard, XEntityClass);

 public:
  enum eKind : uint32_t { kCoin = 1, kStar = 2, kGift = 3, kGhostCoin = 4 };
  static constexpr uint32_t kOwnDataSize = 3;
  static constexpr uint32_t kDataSize = kOwnDataSize + Hazard::kDataSize;
  static constexpr uint32_t kNoClip = 0xFFFFFFFFu;
  // The scene the pickups are drawn in.
  static constexpr unsigned char kMeshScene = 6;
  // The match statistics: coins picked up this turn; the notable and the
  // lesser moments (the eighth coin of a turn onwards is notable).
  static constexpr uint32_t kStatCoins = 30;
  static constexpr uint32_t kStatMajorEvents = 28;
  static constexpr uint32_t kStatMinorEvents = 29;
  static constexpr uint32_t kMinorCoins = 7;
  // The sounds of the golf-game bank: "PickupCoin", "PickupStart" (a
  // star), "PickupGift"; and the golfer's sound for a gift.
  static constexpr uint32_t kSoundCoin = 99;
  static constexpr uint32_t kSoundStar = 100;
  static constexpr uint32_t kSoundGift = 101;
  static constexpr uint32_t kGolferGiftSound = 5;

  PickupHazard();
  ~PickupHazard() override;

  // Whether a record's subtype names a pickup (1 to 4).
  static bool IsValidKind(uint32_t kind) { return kind >= kCoin && kind <= kGhostCoin; }

  // Called by the hazards manager before Initialize with the record's
  // subtype, whether the profile still has the pickup, its profile id and
  // the record's value: a star is present whatever the availability, an
  // unavailable coin is present as a ghost coin, any other kind is present
  // exactly when available. A kind outside 1 to 4 is refused (false): the
  // pickup is then neither present nor collectable.
  bool SetPickupData(uint32_t kind, bool bAvailable, uint32_t profileId, uint32_t value);
  // Cash (a coin's value), shop item (a gift's) and score modifier (a
  // star's); all 0 for a ghost coin.
  void GetGoodies(int32_t& cash, int32_t& shopItem, int32_t& scoreMod) const;

  // ---- Task operations -------------------------------------------------
  // Present and not collected: collected when the golf ball in play (not
  // in the hot seat, no simulation) lies within the total range of the
  // home. Present and collected: gone once "Activate" has played. Returns
  // 16; the hazard's step (physics) is not run.
  int32_t LogicUpdate(uint32_t time) override;
  // The hazard's graphic update while present; returns 0.
  int32_t GraphicUpdate(uint32_t time) override;
  // The hazard's start; a present pickup gets the mesh of its kind in
  // scene 6 playing "Loop" from a random point at a random speed.
  void Initialize() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // Flag bytes other than 0 or 1, a pickup that is gone without being
  // collected, or a new one that is not collected fail the reader.
  uint32_t RestoreFrom(SnapshotReader& in) override;
  // A present pickup is shown, a gone one hidden; the loop's phase comes
  // back from the mesh's own record.
  void PostRestoreSnapshot() override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  uint32_t GetDataSize() override { return kDataSize; }

  // ---- Hazard hooks --------------------------------------------------------
  // A present pickup not yet collected is unsafe within the total range of
  // the home; any other is safe.
  bool IsRoundSafeHere(XVector3 point, bool bWalkTest) override;
  void ProcessDebugSprites() override {}

  // The loop: "Loop" looping at 0.95 + 0.1 r2 from r1 times its length,
  // r1 and r2 drawn from the logic stream whether or not the mesh exists
  // (from the start after a restore of a picked-up pickup).
  void PostInitializeAnims(bool bRestore);
  // The pickup is collected: its clip, statistics, sound, notification and
  // the hit report by kind.
  void OnPickedUp();

  uint32_t GetKind() const { return m_uKind; }
  uint32_t GetProfileId() const { return m_uProfileId; }
  uint32_t GetValue() const { return m_uValue; }
  bool IsPresent() const { return m_bPresent != 0; }
  bool IsCollected() const { return m_bCollected != 0; }
  bool IsNew() const { return m_bNew != 0; }
  bool IsGhostCoin() const { return m_uKind == kGhostCoin; }
  bool IsPickedUp() const { return m_bPickedUp != 0; }

  // ---- Fields ----------------------------------------------------------------
  uint32_t m_uKind = kCoin;
  uint32_t m_uProfileId = 0;
  uint32_t m_uAnimHandle = kNoClip;
  uint32_t m_uValue = 0;
  // Recorded, in this order.
  uint8_t m_bPresent = 0;
  uint8_t m_bCollected = 0;
  uint8_t m_bNew = 0;
  // Not recorded.
  uint8_t m_bPickedUp = 0;

 private:
  // The clip under the kept handle has finished (or cannot play).
  bool IsHandleAnimDone() const;
};
