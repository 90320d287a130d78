// The results of ranked play. No record holds one and the game makes none;
// the class exists so that archives that hold one can be read.
#pragma once

#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"

ZYM_DECLARE_CLASS(RankData);
ZYM_DECLARE_SUBTYPE(RankData);

class RankData : public XContainer {
  ZYM_CONTAINER(RankData);

 public:
  explicit RankData(uint32_t id = c_class.GetId()) : XContainer(id) {}

  unsigned int GetRankPoints() const { return m_nRankPoints; }
  void SetRankPoints(unsigned int value) { m_nRankPoints = value; }
  unsigned int GetGamesPlayed() const { return m_nGamesPlayed; }
  void SetGamesPlayed(unsigned int value) { m_nGamesPlayed = value; }
  unsigned int GetGamesWon() const { return m_nGamesWon; }
  void SetGamesWon(unsigned int value) { m_nGamesWon = value; }
  unsigned int GetGamesDrawn() const { return m_nGamesDrawn; }
  void SetGamesDrawn(unsigned int value) { m_nGamesDrawn = value; }
  unsigned int GetPlobsKilled() const { return m_nPlobsKilled; }
  void SetPlobsKilled(unsigned int value) { m_nPlobsKilled = value; }
  unsigned int GetPlobsLost() const { return m_nPlobsLost; }
  void SetPlobsLost(unsigned int value) { m_nPlobsLost = value; }

 private:
  unsigned int m_nRankPoints = 0;
  unsigned int m_nGamesPlayed = 0;
  unsigned int m_nGamesWon = 0;
  unsigned int m_nGamesDrawn = 0;
  unsigned int m_nPlobsKilled = 0;
  unsigned int m_nPlobsLost = 0;
};
