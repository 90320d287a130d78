// net::tProfile: what a gamer's public and private profiles share: the
// owning gamer, the name of the gamer the profile belongs to, its kind and
// the create flag, the load steps (which wait for the class-wide profile
// gate) and the upload. There is no community server: loading reads
// nothing and uploading sends nothing.
#pragma once

#include <cstdint>

#include "net/tCommunityTask.h"

namespace net {

class tGamer;
class tString;

class tProfile : public tCommunityTask {
 public:
  enum eType : int32_t {
    kType_Public = 0,
    kType_Private = 1,
  };

  ~tProfile() override;

  // Fills the record with its starting values: a result code.
  virtual int32_t Init() = 0;

  bool GetCreate() const { return m_bCreate; }
  void SetCreate() { m_bCreate = true; }
  eType GetType() const { return m_type; }
  tGamer* GetOwner() const { return m_pOwner; }
  tString* GetGamerName() const { return m_pGamer; }

  // Only the owner's own open profile uploads; anything else ends the
  // profile with kResult_InvalidAction.
  void Upload();

 protected:
  // The owner and its name are referenced; a name other than the owner's
  // is allowed only for a public profile.
  tProfile(const tRealm& realm, tGamer* pOwner, tString* pGamer, eType type);

 private:
  void BeginCleanUp(int32_t result) override;
  void OnOpenRequest() override;

  void Update_Init_Create();
  void Update_Wait_Create();
  void Update_Init_Load();
  void Update_Wait_Load();
  void Update_Init_Save();
  void Update_Wait_Save();

  tGamer* m_pOwner;
  tString* m_pGamer;
  eType m_type;
  bool m_bCreate = false;
};

}  // namespace net
