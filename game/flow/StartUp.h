// StartUp: the engine service that turns a running engine into the game.
// The application object creates it at the end of its own start-up; when
// the service's start message arrives it loads the start-up bundles, puts
// the maker's logo on screen, creates the game's services in a fixed order
// as its own children in the engine's scheduler, makes the game flow the
// root of the game task tree, and initialises the profile store and then
// the common game data. Its end message tears the same things down: the
// game tree first, then the services, the profile store last.
//
// It owns the game's one common game data object, constructed and destroyed
// with the service (on the heap: the object is far larger than a class
// instance may be), and the cosmetics store, made by the start-up sequence
// and destroyed with the service.
#pragma once

#include <cstdint>
#include <memory>

#include "XApp/Service.h"
#include "data/CommonGameData.h"
#include "visuals/Dizudive.h"

class Message;

ZYM_DECLARE_CLASS(StartUp);

class StartUp : public Service {
  ZYM_CLASS_EX(StartUp, XServiceClass);

 public:
  // Theme 13, "England": the theme of the first game data.
  static constexpr uint32_t kStartTheme = 13;
  static constexpr const char* kStartupBundle = "bundles:/Startup.bdl";
  static constexpr const char* kStartupTempBundle = "bundles:/StartupTemp.bdl";

  StartUp();
  ~StartUp() override;

  // The start message runs the start-up (a failed base handling returns
  // 0x80004005 and starts nothing); the end message the shut-down.
  ZRESULT HandleMessage(const Message* pMessage) override;
  // Does nothing; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The start-up sequence, run once from the start message.
  void Initialize();
  // Movies are not played: the number is dropped.
  static void PlayMovie(uint32_t movie);

  CommonGameData& GetCommonGameData() { return *m_pCommonGameData; }

 private:
  // Adds the service to the engine's scheduler as a child of this one;
  // nothing for a null service.
  void AddService(BaseTask* pService);
  // Creates a service of the named class (of an area above the start-up
  // service) and adds it; false when the class is not built.
  bool AddServiceOfClass(const char* pClassName);
  void ShutDown();

  std::unique_ptr<CommonGameData> m_pCommonGameData;
  std::unique_ptr<Dizudive> m_pDizudive;
};
