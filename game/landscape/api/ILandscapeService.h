// ILandscapeService: what areas below the landscape and backdrop ask of
// them: the collision mask that whole-game snapshots carry, the restart
// snapshot, the themes, the random landscape generator, the background's
// animations and the managers the pause suspends.
//
// Reached through g_Landscape; each method says what a caller gets while
// the landscape area is not registered. A registered area without a
// landscape manager answers as "no landscape".
#pragma once

#include <cstdint>

#include "base/GameInterfaceSlot.h"

class TaskObject;

class ILandscapeService {
 public:
  // ---- Snapshots ---------------------------------------------------------
  // Whether a landscape manager with a landscape exists. Unregistered: no
  // landscape, and snapshots leave their landscape part alone.
  virtual bool HasLandscape() = 0;
  // Bytes of the landscape's collision mask (its chunk count x 64).
  // Unregistered: 0.
  virtual uint32_t GetMaskSize() = 0;
  // BaseLandscape::Snapshot: packs the mask into the buffer of the size given
  // and returns the bytes used. Unregistered: 0.
  virtual uint32_t Snapshot(uint8_t* pBuffer, uint32_t size, uint32_t slot) = 0;
  // BaseLandscape::PackMask: the mask packed as Snapshot packs it, with no
  // region set touched. Unregistered: 0.
  virtual uint32_t PackMask(uint8_t* pBuffer, uint32_t size) = 0;
  // BaseLandscape::Restore: unpacks a mask; repaints the whole landscape when
  // asked. Unregistered: nothing.
  virtual void Restore(const uint8_t* pBuffer, uint32_t size, uint32_t slot, bool bRepaint) = 0;
  // BaseLandscape::UpdateRestartSnaphot, before a restart. Unregistered:
  // nothing.
  virtual void UpdateRestartSnapshot() = 0;

  // ---- Themes and generator ----------------------------------------------
  // ThemeMan::ChooseRandomTheme, SetTheme and LoadResources. Unregistered:
  // nothing.
  virtual void ChooseRandomTheme(bool bAll) = 0;
  virtual void SetTheme(uint32_t theme) = 0;
  virtual void LoadThemeResources(uint32_t what) = 0;
  // RandomLandscape::Initialize on the new generator, and Reset.
  // Unregistered: nothing.
  virtual void InitializeRandomLandscape() = 0;
  virtual void ResetRandomLandscape() = 0;

  // ---- Backdrop ----------------------------------------------------------
  // The background's ResetBackgroundAnims. Unregistered: nothing.
  virtual void ResetBackgroundAnims() = 0;
  // The water and background managers among the game logic's children.
  // Unregistered: null, none exists.
  virtual TaskObject* GetWaterMan() = 0;
  virtual TaskObject* GetBackgroundMan() = 0;

 protected:
  ~ILandscapeService() = default;
};

extern GameInterfaceSlot<ILandscapeService> g_Landscape;
