#include "platform/PlatformDisplay.h"

#include <SDL2/SDL.h>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"

namespace {

// Holds the video subsystem for the length of one query; the subsystem is
// counted, so a window that is open keeps it up in between.
class VideoScope {
 public:
  VideoScope() : m_bUp(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    if (!m_bUp) g_Global_LogContext.Error().PrintF("Video initialisation failed: %s\r\n", SDL_GetError());
  }
  ~VideoScope() {
    if (m_bUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  VideoScope(const VideoScope&) = delete;
  VideoScope& operator=(const VideoScope&) = delete;
  bool IsUp() const { return m_bUp; }

 private:
  bool m_bUp;
};

constexpr int kMainDisplay = 0;

}  // namespace

ZRESULT PlatformDisplay::GetMainDisplaySize(uint32_t* width, uint32_t* height) {
  if (width == nullptr || height == nullptr) return ZYM_E_POINTER;
  VideoScope video;
  if (!video.IsUp()) return ZYM_E_FAIL;
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(kMainDisplay, &mode) != 0 || mode.w <= 0 || mode.h <= 0) {
    g_Global_LogContext.Error().PrintF("No display mode for the main display: %s\r\n", SDL_GetError());
    return ZYM_E_FAIL;
  }
  *width = (uint32_t)mode.w;
  *height = (uint32_t)mode.h;
  return ZYM_OK;
}

ZRESULT PlatformDisplay::ListDisplayModes(PlatformDisplayMode* modes, uint32_t capacity, uint32_t* count) {
  if (count == nullptr || (modes == nullptr && capacity != 0)) return ZYM_E_POINTER;
  VideoScope video;
  if (!video.IsUp()) return ZYM_E_FAIL;
  const int total = SDL_GetNumDisplayModes(kMainDisplay);
  if (total < 0) {
    g_Global_LogContext.Error().PrintF("Display modes unavailable: %s\r\n", SDL_GetError());
    return ZYM_E_FAIL;
  }
  // Modes the system lists without a size are passed over; a display that
  // lists none it can give still has its current mode.
  uint32_t valid = 0;
  auto add = [&](const SDL_DisplayMode& mode) {
    if (valid < capacity) {
      modes[valid].width = (uint32_t)mode.w;
      modes[valid].height = (uint32_t)mode.h;
      modes[valid].refreshRate = mode.refresh_rate > 0 ? (uint32_t)mode.refresh_rate : 0;
    }
    ++valid;
  };
  for (int i = 0; i < total; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(kMainDisplay, i, &mode) == 0 && mode.w > 0 && mode.h > 0) add(mode);
  }
  if (valid == 0) {
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(kMainDisplay, &mode) == 0 && mode.w > 0 && mode.h > 0) add(mode);
  }
  *count = valid;
  return ZYM_OK;
}

void PlatformDisplay::HideCursor() { SDL_ShowCursor(SDL_DISABLE); }

void PlatformDisplay::ShowCursor() { SDL_ShowCursor(SDL_ENABLE); }

bool PlatformDisplay::IsCursorShown() { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }
