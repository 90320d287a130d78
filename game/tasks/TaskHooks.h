// TaskHooks: the links from the game task manager and the whole-game
// snapshots to the services that live outside the task tree: the game
// flow's home-screen check, the network layer, the networked match and its
// utilities and errors, the social operations, the lobby screen's pump, the
// profile storage step, the keyboard, the pause state, the application's
// performance brackets and the landscape's collision mask. Each service
// fills its entries when it starts and clears them when it stops; an empty
// entry means the service is not running, and the caller then does what the
// comment beside the entry says.
#pragma once

#include <cstdint>

struct TaskHooks {
  // Pumped at the start of every logic step, in this order (empty: skipped).
  void (*UpdateHomeScreen)() = nullptr;        // GameFlow::UpdateHomeScreen
  void (*NetUpdate)() = nullptr;               // net::Update
  void (*WiFiGameUpdate)() = nullptr;          // WiFiGame::Update, also every frame
  void (*UserProfileUtilsUpdate)() = nullptr;  // UserProfileUtils::Update
  void (*SteamLobbyPump)() = nullptr;          // SteamLobbyScreen::Pump(nullptr)
  // Pumped at the start of every frame after WiFiGameUpdate (empty: skipped).
  void (*WiFiUtilsUpdate)() = nullptr;     // WiFiUtils::Update
  void (*WiFiErrorUpdate)() = nullptr;     // WiFiError::Update
  void (*MemStickUtilUpdate)() = nullptr;  // MemStickUtil::Update
  void (*KeyboardUtilUpdate)() = nullptr;  // KeyboardUtil::Update
  // PauseUtil::IsPaused (empty: never paused).
  bool (*IsPaused)() = nullptr;
  // PlobsVAZApp::StartPerfBracket / EndPerfBracket around each pump; they
  // only measure (empty: nothing).
  void (*StartPerfBracket)(const char* pName) = nullptr;
  void (*EndPerfBracket)(const char* pName) = nullptr;
  // The landscape (empty HasLandscape, or false: there is no landscape
  // manager, and snapshots leave their landscape part alone).
  bool (*HasLandscape)() = nullptr;
  // Bytes of the landscape's collision mask (its chunk count x 64).
  uint32_t (*GetLandscapeMaskSize)() = nullptr;
  // BaseLandscape::Snapshot: packs the mask into the buffer of the size
  // given and returns the bytes used.
  uint32_t (*SnapshotLandscape)(uint8_t* pBuffer, uint32_t size, uint32_t slot) = nullptr;
  // BaseLandscape::Restore: unpacks a mask; repaints the whole landscape
  // when asked.
  void (*RestoreLandscape)(const uint8_t* pBuffer, uint32_t size, uint32_t slot, bool bRepaint) = nullptr;
};

extern TaskHooks g_TaskHooks;
