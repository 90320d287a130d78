/*
 * Builds column lists by initialising a fresh net::hDataDesc, appending typed column names in
 * order and returning it by value. The three search schemas share their columns through
 * AppendCriteria, while the host schema spells out its own longer list.
 */
#include "match/WiFiData.h"

net::hDataDesc WiFiData::GetHostDataDesc() {
  net::hDataDesc desc;
  desc.Init();
  desc.AppendSint32("aGameMode");
  desc.AppendSint32("aPlayMode");
  desc.AppendSint32("aClanMode");
  desc.AppendSint32("aLandMode");
  desc.AppendString("aLandFile");
  desc.AppendSint32("aSchemeMode");
  desc.AppendSint32("aMaxPlayers");
  desc.AppendSint32("aRoundCount");
  desc.AppendSint32("aRoundTimer");
  desc.AppendSint32("aTurnTimer");
  desc.AppendSint64("aClanId");
  desc.AppendSint64("aMinRank");
  desc.AppendSint64("aMidRank");
  desc.AppendSint64("aMaxRank");
  desc.AppendString("aHostName");
  desc.AppendSint32("aHostComp");
  desc.AppendString("aRank");
  desc.AppendSint32("aIntRank");
  return desc;
}

// Each name here also stands in GetHostDataDesc with the same type, and that list is kept
// separately, so change both together. The caller must have called Init on the descriptor; the
// clan searches then add aClanId behind these twelve, as column 12 counted from zero.
void WiFiData::AppendCriteria(net::hDataDesc& desc) {
  desc.AppendSint32("aGameMode");
  desc.AppendSint32("aPlayMode");
  desc.AppendSint32("aClanMode");
  desc.AppendSint32("aLandMode");
  desc.AppendSint32("aSchemeMode");
  desc.AppendSint32("aMaxPlayers");
  desc.AppendSint32("aRoundCount");
  desc.AppendSint32("aRoundTimer");
  desc.AppendSint32("aTurnTimer");
  desc.AppendSint64("aMinRank");
  desc.AppendSint64("aMidRank");
  desc.AppendSint64("aMaxRank");
}

net::hDataDesc WiFiData::GetIntraClanDesc() {
  net::hDataDesc desc;
  desc.Init();
  AppendCriteria(desc);
  desc.AppendSint64("aClanId");
  return desc;
}

// Yields the same columns as GetIntraClanDesc, so the schema alone does not tell the two searches
// apart.
net::hDataDesc WiFiData::GetInterClanDesc() {
  net::hDataDesc desc;
  desc.Init();
  AppendCriteria(desc);
  desc.AppendSint64("aClanId");
  return desc;
}

net::hDataDesc WiFiData::GetAllGamersDesc() {
  net::hDataDesc desc;
  desc.Init();
  AppendCriteria(desc);
  return desc;
}

net::hDataDesc WiFiData::GetCompletionStats() {
  net::hDataDesc desc;
  desc.Init();
  desc.AppendSint32("aFlagIndex");
  desc.AppendSint64("aFlagArray1");
  desc.AppendSint64("aFlagArray2");
  return desc;
}

net::hDataDesc WiFiData::GetClanStats() {
  net::hDataDesc desc;
  desc.Init();
  desc.AppendSint32("aWon");
  desc.AppendSint32("aDrawn");
  desc.AppendSint32("aLost");
  return desc;
}

// Initialised but left without columns of its own.
net::hDataDesc WiFiData::GetStandardStats() {
  net::hDataDesc desc;
  desc.Init();
  return desc;
}
