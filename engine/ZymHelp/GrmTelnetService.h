// GrmTelnetService: the "Graphical Resource Manager" page of the telnet
// debug console. A terminal on the page lists the graphical resource
// manager's resources, 19 rows per page, with their instance counts,
// sections and load state, and opens one resource to step through its
// instances. Single key presses only; each redraw goes out as one send.
//
// The application base creates it as an engine service at start-up. While
// the console is not running it holds no terminal and does nothing; once a
// developer starts the console it takes its page there. The list holds a
// reference to every descriptor it shows, and the details page checks that
// the manager still has the resource before it reads its instances, so a
// resource unloaded since the list was made shows nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "XApp/Service.h"
#include "XApp/TelnetObject.h"
#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "Xrm/IXBaseResourceDescriptor.h"

ZYM_DECLARE_CLASS(GrmTelnetService);

class GrmTelnetService : public Service {
  ZYM_CLASS_EX(GrmTelnetService, XServiceClass);

 public:
  static constexpr const char* kServiceName = "Graphical Resource Manager";
  static constexpr uint32_t kRowsPerPage = 19;
  static constexpr uint32_t kLineWidth = 79;
  static constexpr uint32_t kUpdatePeriod = 100;
  static constexpr uint32_t kAllTypes = 7;
  static constexpr uint32_t kOptionsSize = 256;

  enum PageState : uint32_t { kPage_Intro = 0, kPage_List = 1, kPage_Help = 2, kPage_Details = 3 };

  static GrmTelnetService* c_pTheInstance;

  GrmTelnetService();
  ~GrmTelnetService() override;

  // The task birth message runs Initialize after the base handler.
  ZRESULT HandleMessage(const Message* pMessage) override;
  uint32_t GetUpdateType() override { return kUpdateTimed; }
  // Every 100 ms: the console's pump for the terminal, a new connection's
  // intro, then at most one key.
  int32_t Update(uint32_t time) override;
  int32_t LogicUpdate(uint32_t time) override { return Update(time); }

  // Takes the page on the console (-1 while it is not running) and builds
  // the list page's options line.
  void Initialize();

  // ---- Pages -------------------------------------------------------------
  void ShowIntroScreen();
  void ShowMainMenu();
  void ShowHelpPage();
  void ShowResourceDetails();
  void UpdateVarPage();
  void ShowVarOptions();
  void CreateVarList();
  void HandleKeyCommand(unsigned char key);

  // ---- State -------------------------------------------------------------
  int GetTerminal() const { return m_nTerminal; }
  uint32_t GetPageState() const { return m_uPageState; }
  uint32_t GetListPage() const { return m_uListPage; }
  uint32_t GetSelectedResource() const { return m_uSelected; }
  uint32_t GetInstanceIndex() const { return m_uInstance; }
  bool GetInUseToggle() const { return m_bInUse; }
  int GetSectionFilter() const { return m_nSectionFilter; }
  uint32_t GetTypeFilter() const { return m_uTypeFilter; }
  uint32_t GetSectionCount() const { return m_uSectionCount; }
  uint32_t GetListSize() const { return uint32_t(m_List.size()); }
  IXBaseResourceDescriptor* GetListEntry(uint32_t index) const {
    return index < m_List.size() ? m_List[index].Get() : nullptr;
  }
  // The list page's options line, with its colour sequences.
  const char* GetVarOptions() const { return m_VarOptions; }

  // The text cut to width - 3 characters and "..." when longer than the
  // width, else padded with spaces to it.
  static XString FitToColumn(const char* pText, uint32_t width);

 private:
  void Send(const XString& page);
  bool PassesFilters(IXBaseResourceDescriptor* pDescriptor);
  // Whether the manager still lists the descriptor as one of its own.
  static bool IsStillListed(IXBaseResourceDescriptor* pDescriptor);
  void WriteCreateStack(XString& page, IXBaseResourceDescriptor* pDescriptor);

  uint32_t m_uSectionCount = 0;
  int m_nTerminal = -1;
  uint32_t m_uPageState = kPage_Intro;
  uint32_t m_uListPage = 0;
  uint32_t m_uSelected = 0;
  uint32_t m_uInstance = 0;
  bool m_bInUse = false;
  int m_nSectionFilter = -1;
  std::vector<ZymPtr<IXBaseResourceDescriptor>> m_List;
  uint32_t m_uTypeFilter = kAllTypes;
  char m_VarOptions[kOptionsSize] = {};
};
