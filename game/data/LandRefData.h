// A landscape reference: how to obtain the landscape of a game without
// holding it (a generator seed, a level file or a mask file) with the
// cavern, water and object-placement settings. Profiles keep their
// references, the common game data the current game's, and a saved
// landscape blob begins with one.
#pragma once

#include "XBase/XString.h"
#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"
#include "XCtr/ZymArray.h"
#include "data/DataSource.h"
#include "data/StringName.h"

ZYM_DECLARE_CLASS(LandRefData);
ZYM_DECLARE_SUBTYPE(LandRefData);

ZYM_DECLARE_SUBTYPE(LandRefType);

// How the landscape manager obtains the landscape; written as a 32-bit
// value.
enum LandRefType : uint32_t {
  // A blank landscape that the random generator builds from the seed.
  kLandRefType_ElectRand = 0,
  kLandRefType_QuickRand = 1,
  kLandRefType_FixedRand = 2,
  kLandRefType_ImageMask = 3,
  // The level file named by "LandscapeFile".
  kLandRefType_ImageFull = 4,
  // The file named by "LandscapeFile" with the generator's preview.
  kLandRefType_MaskChooseTheme = 5,
  kLandRefType_Fortified = 6,
  // A level zipped inside a landscape blob.
  kLandRefType_ZippedQap = 7,
};

class LandRefData : public XContainer {
  ZYM_CONTAINER(LandRefData);

 public:
  explicit LandRefData(uint32_t id = c_class.GetId()) : XContainer(id) {}
  ~LandRefData() override;

  StringName* GetTitle() const { return m_pTitle; }
  void SetTitle(StringName* value) { ZymSet(m_pTitle, value); }
  unsigned int GetIdent() const { return m_nIdent; }
  void SetIdent(unsigned int value) { m_nIdent = value; }
  DataSource GetDataSource() const { return m_eDataSource; }
  void SetDataSource(DataSource value) { m_eDataSource = value; }
  LandRefType GetLandscapeType() const { return m_eLandscapeType; }
  void SetLandscapeType(LandRefType value) { m_eLandscapeType = value; }
  unsigned int GetLandscapeSeed() const { return m_nLandscapeSeed; }
  void SetLandscapeSeed(unsigned int value) { m_nLandscapeSeed = value; }
  const XString& GetLandscapeFile() const { return m_LandscapeFile; }
  void SetLandscapeFile(const XString& value) { m_LandscapeFile = value; }
  const XString& GetLandscapeFile2() const { return m_LandscapeFile2; }
  void SetLandscapeFile2(const XString& value) { m_LandscapeFile2 = value; }
  unsigned char GetNumPlacedObjects() const { return m_nNumPlacedObjects; }
  void SetNumPlacedObjects(unsigned char value) { m_nNumPlacedObjects = value; }
  unsigned char GetDisableFringes() const { return m_nDisableFringes; }
  void SetDisableFringes(unsigned char value) { m_nDisableFringes = value; }
  unsigned char GetCavernLandscape() const { return m_nCavernLandscape; }
  void SetCavernLandscape(unsigned char value) { m_nCavernLandscape = value; }
  short GetWaterLevel() const { return m_nWaterLevel; }
  void SetWaterLevel(short value) { m_nWaterLevel = value; }

 private:
  StringName* m_pTitle = nullptr;
  unsigned int m_nIdent = 0;
  DataSource m_eDataSource = kDataSource_Default;
  LandRefType m_eLandscapeType = kLandRefType_ElectRand;
  // Seed of the landscape generator and of its random stream.
  unsigned int m_nLandscapeSeed = 0;
  XString m_LandscapeFile;
  XString m_LandscapeFile2;
  unsigned char m_nNumPlacedObjects = 10;
  unsigned char m_nDisableFringes = 0;
  // 0 keep the landscape's own setting, 1 cavern, 2 open.
  unsigned char m_nCavernLandscape = 0;
  short m_nWaterLevel = 25;
};
