// ILandscapeService: the landscape area's door. The areas below the
// landscape and backdrop ask it through g_Landscape for the collision mask
// that whole-game snapshots carry, the restart snapshot, the themes, the
// random landscape generator, the background's animations and the managers
// the pause suspends. The areas above call its service (LandscapeService)
// directly for the landscape manager's part: whether it runs, its
// landscape, indestructible land, random placements and crate drops, and
// the loading and saving of landscape files; and for the theme service's
// resources, colours and ambience and the random generator's runs.
//
// Each method says what a caller gets while the landscape area is not
// registered. A registered area without a landscape manager answers as "no
// landscape".
#pragma once

#include <cstdint>
#include <vector>

#include "XMath/XColor4ub.h"
#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class PCLandscape;
class TaskObject;
class XString;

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

  // ---- The theme service, for the areas above ----------------------------
  // ThemeMan::UnloadResources, PlayAmbience and LoadTweaks while a theme
  // service runs. Unregistered: nothing.
  virtual void UnloadThemeResources(uint32_t what) = 0;
  virtual void PlayThemeAmbience() = 0;
  virtual void LoadThemeTweaks() = 0;
  // The colour theme's frame and text colours. Unregistered: white
  // (ThemeMan::kDefaultColour).
  virtual XColor4ub GetThemeColour() = 0;
  virtual XColor4ub GetThemeTextColour() = 0;
  // The loaded bundle theme's name, empty while none is loaded; null
  // without a theme service. Unregistered: null.
  virtual const char* GetLoadedThemeName() = 0;

  // ---- The random generator, for the areas above -------------------------
  // Whether a random landscape generator runs. Unregistered: false.
  virtual bool HasRandomLandscape() = 0;
  // Whether a generator runs whose landscape is not finished yet (not
  // RandomLandscape::HasFinished): callers wait for it. Unregistered: false.
  virtual bool IsRandomLandscapePending() = 0;
  // RandomLandscape::GenerateLandscape, PreviewLandscape, Restore (the mask
  // snapshot) and CleanUp; the theme's texture packs freed and loaded again.
  // Unregistered: nothing.
  virtual void GenerateRandomLandscape(uint32_t seed, bool bForce, bool bMaskOnly) = 0;
  virtual void PreviewRandomLandscape() = 0;
  virtual void RestoreRandomLandscape() = 0;
  virtual void CleanUpRandomLandscape() = 0;
  virtual void ReloadRandomLandscapeTextures() = 0;

  // ---- Backdrop ----------------------------------------------------------
  // The background's ResetBackgroundAnims. Unregistered: nothing.
  virtual void ResetBackgroundAnims() = 0;
  // The water and background managers among the game logic's children.
  // Unregistered: null, none exists.
  virtual TaskObject* GetWaterMan() = 0;
  virtual TaskObject* GetBackgroundMan() = 0;

  // ---- The landscape manager ---------------------------------------------
  // Whether a landscape manager runs. Unregistered: false.
  virtual bool IsRunning() = 0;
  // The manager's landscape, whether or not it holds a level; null without
  // a manager. Unregistered: null.
  virtual PCLandscape* GetLandscape() = 0;
  // Land that explosions cut no craters in. Unregistered: false.
  virtual bool IsIndestructible() = 0;
  // LandscapeMan::GetRandomPlacement: a random standing position on a land
  // surface (drawn from the logic stream). Unregistered: false, the position
  // untouched.
  virtual bool GetRandomPlacement(float radius, bool bCheckObjects, XVector3& position, uint32_t minX, uint32_t maxX,
                                  uint32_t tries) = 0;
  // LandscapeMan::GetRandomDrop: a column a crate can fall in, (-1, -1, -1)
  // when none. Unregistered: (-1, -1, -1).
  virtual XVector3 GetRandomDrop(float radius, float startHeight, bool bCheckLanding, bool bAvoidCreatures,
                                 bool bAvoidFlames, bool bAllCrates) = 0;
  // The title and theme lines of a saved landscape. Unregistered: nothing
  // written.
  virtual void GenerateSaveFileInfo(XString* pTitle, XString* pText) = 0;
  // LandscapeMan::LoadLandscape: loads a landscape blob. Unregistered: false.
  virtual bool LoadLandscape(const uint8_t* pBlob, uint32_t length, bool bForce) = 0;
  // Loads the level of the current reference record. Unregistered: nothing.
  virtual void LoadLevel() = 0;
  // Loads the mask of the current record from disc. Unregistered: nothing.
  virtual void LoadMaskOnDisc() = 0;
  // A cavern (closed top) or open land. Unregistered: nothing.
  virtual void SetCavern(bool bOn) = 0;
  // How the last load ended (LandscapeMan's load status) and whether a file
  // load waits. Unregistered: 0 (loaded), false.
  virtual int32_t GetLoadStatus() = 0;
  virtual bool IsLoadPending() = 0;
  // LandscapeMan::LoadLandscapeCurrentFile: reads a saved landscape file
  // and starts a pending load. Unregistered: nothing read, nothing given.
  virtual void LoadLandscapeCurrentFile(bool bPreview, uint32_t flags, const XString& name, void** ppCopy,
                                        uint32_t* pSize) = 0;
  // LandscapeMan::ComposeBlob: the blob of the present landscape for a
  // landscape file. Unregistered: false, nothing composed.
  virtual bool ComposeBlob(int16_t waterLevel, std::vector<uint8_t>& out) = 0;

 protected:
  ~ILandscapeService() = default;
};

extern GameInterfaceSlot<ILandscapeService> g_Landscape;
