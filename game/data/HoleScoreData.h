// One hole of a player's line on a golf score card: the strokes taken (0
// for a hole not played), the time taken as a whole number and the hole's
// damage figure.
#pragma once

#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"

ZYM_DECLARE_CLASS(HoleScoreData);
ZYM_DECLARE_SUBTYPE(HoleScoreData);

class HoleScoreData : public XContainer {
  ZYM_CONTAINER(HoleScoreData);

 public:
  explicit HoleScoreData(uint32_t id = c_class.GetId()) : XContainer(id) {}

  unsigned int GetStrokes() const { return m_nStrokes; }
  void SetStrokes(unsigned int value) { m_nStrokes = value; }
  unsigned int GetTime() const { return m_nTime; }
  void SetTime(unsigned int value) { m_nTime = value; }
  unsigned int GetDamage() const { return m_nDamage; }
  void SetDamage(unsigned int value) { m_nDamage = value; }

 private:
  unsigned int m_nStrokes = 0;
  unsigned int m_nTime = 0;
  unsigned int m_nDamage = 0;
};
