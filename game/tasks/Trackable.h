// Trackable: a small value embedded in the objects that cameras, the
// activity registry and positional sounds follow. Construction hands out an
// id and enters the object in a class-wide table of 512 plain pointers; ids
// run 0 to 511 and then start again at 0, overwriting the oldest entries.
// The owner keeps the position equal to its current position. The table
// holds no references and the destruction of an owner does not clear its
// slot: owners unregister whatever refers to their id first.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"

class Trackable {
 public:
  static constexpr uint32_t kMaxTrackables = 512;

  // Takes the next id (see above); the first trackable after ResetIDs
  // clears the whole table.
  Trackable();
  // The table entry would name the original: trackables are not copied.
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;

  // The next trackable clears the table and takes id 0.
  static void ResetIDs();
  // The table entry for the id; null for an id outside the table or an
  // entry cleared since. The entry of a destroyed owner is stale.
  static Trackable* GetObjectFromID(uint32_t id);

  uint32_t GetID() const { return m_uID; }
  // Moves this trackable to the id a snapshot names: its old entry is
  // cleared if it still names this one, the new entry names it. False, and
  // nothing changed, for an id outside the table.
  bool TakeID(uint32_t id);

  uint32_t m_uID;
  uint32_t m_uReserved;
  XVector3 m_Position;

 private:
  static Trackable* sm_TrackableArray[kMaxTrackables];
  // Ids handed out since the last reset.
  static uint32_t sm_TrackableCount;
};
