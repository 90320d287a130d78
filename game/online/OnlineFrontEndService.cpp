/*
 * Forwards front end requests to the match, error, statistics and screen code, holding no state of
 * its own. Modes and boards arrive as plain integers, so the two methods that take a mode check
 * its range before casting it to the enum.
 */
#include "online/OnlineFrontEndService.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "match/WiFiData.h"
#include "match/WiFiError.h"
#include "match/WiFiGameMachine.h"
#include "match/WiFiStats.h"
#include "net/hDataDesc.h"
#include "net/hMatch.h"
#include "online/WiFiLobbyScreen.h"
#include "online/WiFiMatchDetailsScreen.h"
#include "online/WiFiMultiplayerScreen.h"
#include "online/WiFiSelectScreen.h"

OnlineFrontEndService& OnlineFrontEndService::Instance() {
  static OnlineFrontEndService s_service;
  return s_service;
}

void OnlineFrontEndService::ResetMatch(int32_t mode) {
  // The upper bound is inclusive because kMode_Offline is itself a mode that can be reset; other
  // values leave the match as it is.
  if (mode < 0 || mode > (int32_t)WiFiGame::kMode_Offline) return;
  WiFiGame::Reset((WiFiGame::eMode)mode);
}

void OnlineFrontEndService::SetHoldForFindGames(bool bHold) { WiFiError::SetHoldForFindGames(bHold); }

void OnlineFrontEndService::PushConnectionChoice() { WiFiSelectScreen::ScreenStackPush(); }

void OnlineFrontEndService::PushOnlineHub() { WiFiMultiplayerScreen::ScreenStackPush(); }

void OnlineFrontEndService::PushOpenLobby() { WiFiLobbyScreen::ScreenStackPush(); }

void OnlineFrontEndService::GetHostDataDesc(net::hDataDesc& desc) { desc = WiFiData::GetHostDataDesc(); }

void OnlineFrontEndService::OpenMatchDetails(BaseScreen* pScreen, const net::hMatch& match) {
  WiFiMatchDetailsScreen::Create(pScreen, match);
}

bool OnlineFrontEndService::IsMatchDetailsOpen() {
  // Reads the details screen's own global, so the answer follows that screen and not a record of
  // OpenMatchDetails calls.
  return WiFiMatchDetailsScreen::g_yet_another_bloody_fe_workaround != 0;
}

uint64_t OnlineFrontEndService::GetIntraClanBoardId(int32_t mode) {
  // Here the bound is a count, so the last accepted mode is kNumModes - 1. A mode outside gives
  // board 0.
  if (mode < 0 || mode >= WiFiStats::kNumModes) return 0;
  return (uint64_t)WiFiStats::GetBoardId(WiFiStats::kBoard_IntraClan, (WiFiStats::eMode)mode);
}

void OnlineFrontEndService::GetBoardDataDesc(uint64_t board, net::hDataDesc& desc) {
  desc = WiFiStats::GetDataDesc(board);
}
