// ILandscapeNeighbours: what the landscape and backdrop ask of subsystems
// above them or not built yet: the front-end manager (the parent task of
// the theme's ambience sounds) and its menus, which read their cell
// rectangles from the theme file; the background manager, which rebuilds
// the backdrop for a new theme and resets its animations; the water
// manager; the collision manager, the exit points, the creatures, flames
// and crates that random placements and drops keep clear of; and the
// camera manager, which frames a newly loaded landscape.
//
// Reached through g_LandscapeNeighbours; each method says what a caller
// gets while nothing is registered.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class TaskObject;

class ILandscapeNeighbours {
 public:
  // FrontendMan::c_pTheInstance. Unregistered: null; the ambience sounds
  // are then made without a parent task.
  virtual TaskObject* GetFrontendManTask() = 0;
  // ScrolledMenu::LoadTweaks and GridMenu::LoadTweaks, which parse the
  // theme file for the menus' cell rectangles. Unregistered: nothing.
  virtual void LoadMenuTweaks() = 0;
  // BackgroundMan::SetTheme when a background manager exists.
  // Unregistered: nothing, no background manager exists.
  virtual void SetBackgroundTheme() = 0;
  // The background's ResetBackgroundAnims. Unregistered: nothing.
  virtual void ResetBackgroundAnims() = 0;
  // WaterMan::SetWaterLevel when a water manager exists. Unregistered:
  // nothing, no water manager exists.
  virtual void SetWaterLevel(float level) = 0;
  // The water manager's water level (world y); false when no water
  // manager exists. Unregistered: false.
  virtual bool GetWaterLevel(float& level) = 0;
  // CollisionMan::SphereCheck around the point with the radius, ignoring
  // nothing and masking no class: the bodies found, in the collision
  // manager's order, their x positions and collision classes into the
  // arrays (at most `max`); their count. Unregistered: 0, no bodies.
  virtual uint32_t FindBodies(const XVector3& centre, float radius, float* pX, uint32_t* pClass, uint32_t max) = 0;
  // ExitPointMan::IsWithinExitPoint(point, 0, false). Unregistered: false,
  // no exit points.
  virtual bool IsWithinExitPoint(const XVector3& point) = 0;
  // The x positions of what a dropped crate keeps clear of: living
  // creatures (bCreatures), flames in use (bFlames) and crates that are not
  // suspended and, unless bAllCrates, not at rest; at most `max`; their
  // count. Unregistered: 0.
  virtual uint32_t GetDropObstacles(bool bCreatures, bool bFlames, bool bAllCrates, float* pX, uint32_t max) = 0;
  // CollisionMan::SetUpCollisionAreas when a collision manager exists.
  // Unregistered: nothing.
  virtual void SetUpCollisionAreas() = 0;
  // The camera manager's game camera: SetBoundsToLandscape,
  // SetZoomLevelIndex(2) and LogicUpdate(0). Unregistered: nothing, no
  // camera manager exists.
  virtual void FitCameraToLandscape() = 0;
  // The water and background managers among the game logic's children.
  // Unregistered: null, none exists.
  virtual TaskObject* GetWaterMan() = 0;
  virtual TaskObject* GetBackgroundMan() = 0;

 protected:
  ~ILandscapeNeighbours() = default;
};

extern GameInterfaceSlot<ILandscapeNeighbours> g_LandscapeNeighbours;
