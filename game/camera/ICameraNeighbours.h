// ICameraNeighbours: what the cameras and the aiming path dots ask of the
// areas above them: the turn state and whether input is taken away from the
// view, the current creature, the club in hand, the level-intro camera, the
// golf ball being followed, the sheep hits of the shot, the tutorial's input
// mask and the front end's mouse pointer.
//
// Reached through g_CameraNeighbours; each method says what a caller gets
// while the serving areas are not registered.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class GamePad;

class ICameraNeighbours {
 public:
  // The turn logic's state. Unregistered: 0.
  virtual uint32_t GetTurnState() = 0;
  // Whether the view ignores the player: the weapons panel is open (in a
  // networked match only while the current team plays on this machine) or
  // the scorecard screen exists. Unregistered: no.
  virtual bool IsCameraInputBlocked() = 0;
  // Lets a running tutorial clear the pad inputs it does not allow.
  // Unregistered: the pad stays as read.
  virtual void MaskTutorialInput(GamePad& pad) = 0;
  // The current creature's position and facing (0 left, 1 right); false
  // when there is none. Unregistered: false, no creature.
  virtual bool GetCurrentPlob(XVector3& position, uint32_t& facing) = 0;
  // The weapon manager's current club: 0 driver, 1 iron, 2 sand wedge,
  // 3 putter, 4 none. Unregistered: 4.
  virtual uint32_t GetCurrentClub() = 0;
  // Whether a level-intro sequence is in progress, with the intro camera's
  // state. Unregistered: false, no intro.
  virtual bool IsIntroSequenceInProgress(uint32_t& state) = 0;
  // The trackable id of the weapon manager's golf ball, or -1 without one.
  // Unregistered: -1.
  virtual int32_t GetGolfBallTrackableId() = 0;
  // The sum of the statistics manager's two sheep-hit counters of the
  // current shot. Unregistered: 0.
  virtual uint32_t GetSheepHitCount() = 0;
  // Whether the random landscape generator exists and its current mask
  // family allows zoom taps (anything but the tall cavern). Unregistered:
  // false, taps keep the level.
  virtual bool RandomLandscapeAllowsZoom() = 0;
  // Sets the frame of the front end's mouse pointer sprite (0 normal, 1
  // dragging the view). Unregistered: nothing.
  virtual void SetPointerFrame(uint32_t frame) = 0;

 protected:
  ~ICameraNeighbours() = default;
};

extern GameInterfaceSlot<ICameraNeighbours> g_CameraNeighbours;
