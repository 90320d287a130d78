// The profile set, the current profile, the walks over the set, idents,
// insertion, removal, selection, copies and the back-up.
#include "profile/UserProfileMan.h"

#include <cstring>
#include <strings.h>

#include "XBase/XBinaryObjectIn.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XLogContext.h"
#include "XBase/XMemoryStream.h"
#include "XBase/XStaticStream.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClass.h"
#include "frontend/api/IFrontEnd.h"
#include "shell/api/IApplication.h"

// The walks below treat slot 0 of this list as the current profile, and SelectProfile is what
// moves the chosen profile there.
UserProfileDataSet* UserProfileMan::g_list = nullptr;
// The current profile, normally the same object as slot 0 of g_list. InsertProfile can repoint it
// without reordering the list, so Init and RestoreBackUp both call SelectProfile straight
// afterwards to bring the two into line.
UserProfileData* UserProfileMan::g_data = nullptr;
// Holds one archive at a time and does not record its length; RestoreBackUp hands the whole array
// to the reader.
uint8_t UserProfileMan::g_backup_array[UserProfileMan::kBackUpSize];
uint32_t UserProfileMan::g_last_credit_award = 0;

namespace {

using DataAccess = UserProfileMan::DataAccess;

// Whether the walk yields an item of profile number i of the set.
template <class T>
bool Passes(DataAccess access, uint32_t i, const UserProfileData* pOwner, const T* pItem) {
  // Sharing is a switch on the owning profile and covers whatever list is walked, schemes and land
  // refs as well as teams. With sharing on, a default item of another profile is still held back,
  // so the current profile's own defaults are not joined by those of the others.
  switch (access) {
    case UserProfileMan::kDataAccess_All:
      return true;
    case UserProfileMan::kDataAccess_Shared:
      return i == 0 || (pOwner->GetTeamShare() && pItem->GetDataSource() != kDataSource_Default);
    case UserProfileMan::kDataAccess_Current:
      return i == 0;
  }
  return false;
}

// One step of a walk over one list of every profile: from profile 0, item 0,
// through each list and on to item 0 of the next profile's list. The walk
// ends at the end of the set, at a profile whose list is empty (later
// profiles are not reached) and at a null entry.
template <class T>
T* Step(DataAccess access, ZymMF<T*> UserProfileData::*pList, uint32_t& profile, uint32_t& item, bool& bEnded) {
  // The cursor moves on before the item is tested, so a rejected item is not visited twice, and
  // "at" keeps the owner's index for the test. With two teams in profile 0 and one in profile 1,
  // the cursor runs (0,0), (0,1), (1,0), (2,0), and the next call ends because 2 is past the set.
  UserProfileDataSet* pSet = UserProfileMan::GetList();
  while (!bEnded) {
    if (!pSet || profile >= pSet->m_UserProfileList.GetCount()) break;
    UserProfileData* pOwner = pSet->m_UserProfileList[profile];
    if (!pOwner) break;
    const ZymMF<T*>& list = pOwner->*pList;
    if (item >= list.GetCount()) break;
    T* pItem = list[item];
    const uint32_t at = profile;
    if (++item >= list.GetCount()) {
      ++profile;
      item = 0;
    }
    if (!pItem) break;
    if (Passes(access, at, pOwner, pItem)) return pItem;
  }
  // The end is sticky: later calls return null even if the set has grown meanwhile, until the
  // cursor is reset or a new one is made.
  bEnded = true;
  return nullptr;
}

// Holds the cursor that Step advances, so one object serves one pass; the helpers below make a
// fresh one for each search.
template <class T>
class Walk {
 public:
  Walk(DataAccess access, ZymMF<T*> UserProfileData::*pList) : m_eAccess(access), m_pList(pList) {}
  T* Next() { return Step<T>(m_eAccess, m_pList, m_nProfile, m_nItem, m_bEnded); }

 private:
  DataAccess m_eAccess;
  ZymMF<T*> UserProfileData::*m_pList;
  uint32_t m_nProfile = 0;
  uint32_t m_nItem = 0;
  bool m_bEnded = false;
};

const char* NameOf(const StringName* pTitle) { return pTitle ? pTitle->GetName().c_str() : ""; }
// A missing profile or title reads as an empty string, so callers can compare titles without null
// checks. Two untitled profiles therefore count as having the same title.
const char* TitleOf(const UserProfileData* pProfile) { return pProfile ? NameOf(pProfile->GetTitle()) : ""; }

// Writes one object as a binary archive into a growing memory stream; null
// when the archive fails.
ZymPtr<XMemoryStream> Archive(XContainer* pRoot) {
  ZymPtr<XMemoryStream> pStream(ZymCreate<XMemoryStream>());
  ZymPtr<XBinaryObjectOut> pWriter(ZymCreate<XBinaryObjectOut>());
  if (!pStream || !pWriter) return nullptr;
  // Negative results mean failure here, and a half-written stream is dropped rather than handed
  // back.
  if (pWriter->AttachStream(pStream) < 0 || pWriter->WriteObject(pRoot, nullptr) < 0) return nullptr;
  return pStream;
}

// Reads one object of the class (or a class derived from it) from a stream;
// null when the archive does not decode or holds another class.
template <class T>
ZymPtr<T> ReadOne(IXStream* pStream) {
  ZymPtr<XBinaryObjectIn> pReader(ZymCreate<XBinaryObjectIn>());
  if (!pReader || pReader->AttachStream(pStream) < 0) return nullptr;
  IXSerializable* pRoot = nullptr;
  if (pReader->ReadObject(&pRoot, nullptr) < 0 || !pRoot) return nullptr;
  ZymPtr<T> out;
  // The class is checked before the downcast, since the archive itself decides which class comes
  // out. The smart pointer takes its own reference before the reader's one is released; the other
  // order could destroy the object first.
  if (pRoot->GetClass()->IsA(&T::c_class)) out = static_cast<T*>(static_cast<XContainer*>(pRoot));
  pRoot->Release();
  return out;
}

// A deep copy: the record and every record it reaches, through an archive.
template <class T>
ZymPtr<T> DeepCopy(T* pSource) {
  if (!pSource) return nullptr;
  ZymPtr<XMemoryStream> pStream = Archive(pSource);
  // Writing leaves the stream at its end, so it must be rewound before the archive can be read
  // back.
  if (!pStream || pStream->Seek(0, kXSeekSet, nullptr) < 0) return nullptr;
  return ReadOne<T>(pStream);
}

template <class T>
ZymPtr<T> CloneOf(const T* pSource) {
  return ZymPtr<T>(static_cast<T*>(pSource->CreateClone()));
}

// The smallest ident from 1 up that no item of a walk over the whole set
// carries.
template <class T>
uint32_t SmallestFreeIdent(ZymMF<T*> UserProfileData::*pList) {
  // Each candidate costs a full walk, and the loop ends because a finite set cannot hold every
  // ident. With 1, 2 and 4 in use, 1 and 2 are found taken and 3 is returned.
  for (uint32_t ident = 1;; ++ident) {
    bool bTaken = false;
    Walk<T> walk(UserProfileMan::kDataAccess_All, pList);
    while (T* pItem = walk.Next()) {
      if (pItem->GetIdent() == ident) {
        bTaken = true;
        break;
      }
    }
    if (!bTaken) return ident;
  }
}

// Whether another item of a walk over the whole set carries the ident.
template <class T>
bool IdentUsedElsewhere(ZymMF<T*> UserProfileData::*pList, const T* pSelf) {
  Walk<T> walk(UserProfileMan::kDataAccess_All, pList);
  while (T* pItem = walk.Next()) {
    // Items are told apart by address, so the item itself is not a clash, while a second object
    // with the same ident is.
    if (pItem != pSelf && pItem->GetIdent() == pSelf->GetIdent()) return true;
  }
  return false;
}

// Gives every item of the list with ident 0 or an ident another item of the
// set carries the smallest free ident, in list order.
template <class T>
void FixIdents(const ZymMF<T*>& list, ZymMF<T*> UserProfileData::*pList, bool bZeroToo) {
  // The list must already be in the set, because the walks look for clashes there. Each new ident
  // is visible to the next step: if another profile has ident 1 and this list holds 1 and 2, the
  // first item becomes 3 and the second keeps 2.
  for (uint32_t i = 0; i < list.GetCount(); ++i) {
    T* pItem = list[i];
    if (!pItem) continue;
    // Without bZeroToo, an item with ident 0 is changed only when another item also carries 0.
    if ((bZeroToo && pItem->GetIdent() == 0) || IdentUsedElsewhere(pList, pItem))
      pItem->SetIdent(SmallestFreeIdent(pList));
  }
}

// Looks in one list only, unlike FindInWalk, and returns -1 when nothing matches; null entries are
// skipped instead of ending the search.
template <class T>
int32_t IndexOfIdent(const ZymMF<T*>& list, uint32_t ident) {
  for (uint32_t i = 0; i < list.GetCount(); ++i) {
    if (list[i] && list[i]->GetIdent() == ident) return int32_t(i);
  }
  return -1;
}

// The first item of a walk carrying the ident, or null.
template <class T>
T* FindInWalk(UserProfileMan::DataAccess access, ZymMF<T*> UserProfileData::*pList, uint32_t ident) {
  // Profile 0 is walked first, so on a shared ident the current profile's item wins over one from
  // another profile.
  Walk<T> walk(access, pList);
  while (T* pItem = walk.Next()) {
    if (pItem->GetIdent() == ident) return pItem;
  }
  return nullptr;
}

// Counts what the access lets through, so the shared count can exceed the length of the current
// profile's own list.
template <class T>
uint32_t CountWalk(UserProfileMan::DataAccess access, ZymMF<T*> UserProfileData::*pList) {
  uint32_t count = 0;
  Walk<T> walk(access, pList);
  while (walk.Next()) ++count;
  return count;
}

// The default mark is permanent here: Passes and GetSchemeFromName both depend on it to tell
// built-in items from the player's own.
template <class T>
void SetMark(T* pItem, DataSource mark) {
  if (pItem && pItem->GetDataSource() != kDataSource_Default) pItem->SetDataSource(mark);
}

}  // namespace

// ---- Life cycle -------------------------------------------------------

void UserProfileMan::Init() {
  // The set must exist before InsertProfile, which does nothing without one. InsertProfile stores
  // a clone, and since its title equals that of g_data, the clone becomes the current profile.
  // SelectProfile then sets selections, marks and volumes, which needs g_App to be ready.
  ZymSet(g_list, ZymCreate<UserProfileDataSet>());
  g_last_credit_award = 0;
  ZymPtr<UserProfileData> pProfile = CreateProfile();
  ZymSet(g_data, pProfile.Get());
  UserProfileData* pStored = InsertProfile(g_data);
  SelectProfile(pStored);
}

// Afterwards the queries and iterators return null, zero or false, since they test these two
// pointers first.
void UserProfileMan::Kill() {
  ZymSet(g_data, static_cast<UserProfileData*>(nullptr));
  ZymSet(g_list, static_cast<UserProfileDataSet*>(nullptr));
}

UserProfileDataSet* UserProfileMan::GetList() { return g_list; }
UserProfileData* UserProfileMan::GetCurrent() { return g_data; }

// ---- Iterators --------------------------------------------------------

UserProfileData* UserProfileMan::ProfileIter::Next() {
  // A null entry is returned as null too, so a loop that stops on null ends there, although the
  // index has already moved past it.
  if (!g_list || m_nIndex >= g_list->m_UserProfileList.GetCount()) return nullptr;
  return g_list->m_UserProfileList[m_nIndex++];
}

GamerData* UserProfileMan::GamerIter::Next() {
  if (!g_data || m_nIndex >= g_data->m_GamerList.GetCount()) return nullptr;
  return g_data->m_GamerList[m_nIndex++];
}

// Clearing the end flag is what lets a used iterator run again; resetting the two indices alone
// would leave it finished.
void UserProfileMan::TeamIter::Init(DataAccess access) {
  m_eAccess = access;
  m_nProfile = 0;
  m_nItem = 0;
  m_bEnded = false;
}

TeamData* UserProfileMan::TeamIter::Next() {
  return Step<TeamData>(m_eAccess, &UserProfileData::m_TeamList, m_nProfile, m_nItem, m_bEnded);
}

UserProfileMan::SchemeIter::SchemeIter(DataAccess access) : m_eAccess(access) {}

SchemeData* UserProfileMan::SchemeIter::Next() {
  return Step<SchemeData>(m_eAccess, &UserProfileData::m_SchemeList, m_nProfile, m_nItem, m_bEnded);
}

// ---- Queries ----------------------------------------------------------

TeamData* UserProfileMan::GetTeam(DataAccess access, uint32_t ident) {
  return FindInWalk<TeamData>(access, &UserProfileData::m_TeamList, ident);
}

uint32_t UserProfileMan::GetTeamCount(DataAccess access) {
  return CountWalk<TeamData>(access, &UserProfileData::m_TeamList);
}

uint32_t UserProfileMan::GetSchemeCount(DataAccess access) {
  return CountWalk<SchemeData>(access, &UserProfileData::m_SchemeList);
}

// Only default schemes of the current profile are considered, so a player's scheme with the same
// title cannot be picked up. The match is on the stored text key, case included, not on translated
// text.
SchemeData* UserProfileMan::GetSchemeFromName(const char* pName) {
  if (!g_data || !pName) return nullptr;
  for (uint32_t i = 0; i < g_data->m_SchemeList.GetCount(); ++i) {
    SchemeData* pScheme = g_data->m_SchemeList[i];
    if (pScheme && pScheme->GetDataSource() == kDataSource_Default && pScheme->GetTitle() &&
        std::strcmp(pScheme->GetTitle()->GetName().c_str(), pName) == 0)
      return pScheme;
  }
  return nullptr;
}

SchemeData* UserProfileMan::GetBeginnerScheme() { return GetSchemeFromName("FEText.Beginner"); }

// The walk is a shared one, so the selected land ref may belong to another profile that shares its
// items.
LandRefData* UserProfileMan::GetSelectedLandRef() {
  if (!g_data) return nullptr;
  return FindInWalk<LandRefData>(kDataAccess_Shared, &UserProfileData::m_LandRefList,
                                 uint32_t(g_data->GetSelectedLandRefIdent()));
}

uint32_t UserProfileMan::GetProfileCount() { return g_list ? g_list->m_UserProfileList.GetCount() : 0; }

StringName* UserProfileMan::GetTitle() { return g_data ? g_data->GetTitle() : nullptr; }

XString UserProfileMan::GetDisplayName() {
  StringName* pTitle = GetTitle();
  if (!pTitle) return XString();
  // A translatable title holds a text key, which the front end turns into display text; any other
  // title is shown as stored.
  if (pTitle->GetTranslatable()) return g_FrontEnd->GetText(pTitle->GetName().c_str());
  return pTitle->GetName();
}

// Case is ignored here, so "Player1" and "PLAYER1" clash, whereas SelectProfile and RemoveProfile
// match titles exactly.
bool UserProfileMan::IsProfileTitleInUse(const char* pTitle) {
  if (!pTitle) return false;
  ProfileIter it;
  while (UserProfileData* pProfile = it.Next()) {
    if (strcasecmp(TitleOf(pProfile), pTitle) == 0) return true;
  }
  return false;
}

// The caller's string is replaced by its ASCII letters and digits even when the answer is false.
// "My Team" becomes "MyTeam" and fails because a space was dropped; a second call with "MyTeam"
// succeeds, its 6 characters lying within 6 to 12.
bool UserProfileMan::IsProfileTitleValid(XString& title) {
  const uint32_t length = title.GetLength();
  XString kept;
  bool bDropped = false;
  for (uint32_t i = 0; i < length; ++i) {
    unsigned char c = (unsigned char)title[i];
    bool bKeep = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (bKeep)
      kept += char(c);
    else
      bDropped = true;
  }
  title = kept;
  const uint32_t left = kept.GetLength();
  return length >= 1 && length <= 20 && !bDropped && left >= 6 && left <= 12;
}

bool UserProfileMan::IsProfileModified() { return g_data && g_data->GetNeedsSaved(); }

void UserProfileMan::SetProfileModified(bool bModified) {
  if (g_data) g_data->SetNeedsSaved(bModified);
}

bool UserProfileMan::GetIsGuest() { return g_data && g_data->GetIsGuest(); }
bool UserProfileMan::GetIsAutoSave() { return g_data && g_data->GetIsAutoSave(); }

// ---- Changes ----------------------------------------------------------

UserProfileData* UserProfileMan::InsertProfile(const UserProfileData* pProfile) {
  if (!g_list || !pProfile) return nullptr;
  ZymPtr<UserProfileData> pCopy = CloneOf(pProfile);
  ZymMF<UserProfileData*>& list = g_list->m_UserProfileList;
  // The ident is set on the clone only, so the caller's profile still reads 0 afterwards.
  if (pCopy->GetIdent() == 0) {
    // The smallest ident no profile carries; the scan stops at a null entry.
    for (uint32_t ident = 1;; ++ident) {
      bool bTaken = false;
      for (uint32_t i = 0; i < list.GetCount() && list[i]; ++i) {
        if (list[i]->GetIdent() == ident) {
          bTaken = true;
          break;
        }
      }
      if (!bTaken) {
        pCopy->SetIdent(ident);
        break;
      }
    }
  }

  int32_t found = -1;
  for (uint32_t i = 0; i < list.GetCount(); ++i) {
    // The search uses the ident as passed in. A profile that came with 0 is thus appended under
    // its new ident, unless an entry with ident 0 is already stored.
    if (list[i] && list[i]->GetIdent() == pProfile->GetIdent()) {
      found = int32_t(i);
      break;
    }
  }
  if (found >= 0) {
    list.Set(uint32_t(found), pCopy.Get());
    // Keeps g_data on the stored object when the current profile is the one replaced; otherwise it
    // would go on pointing at the old copy.
    if (g_data && g_data->GetIdent() == pCopy->GetIdent()) ZymSet(g_data, pCopy.Get());
  } else {
    list.Append(pCopy.Get());
  }

  const bool bGuest = pCopy->GetIsGuest();
  // The title, not the ident, decides whether the new profile counts as the current one. A guest
  // is marked as default, and SetMark later leaves that mark alone.
  if (std::strcmp(TitleOf(g_data), TitleOf(pCopy)) == 0) {
    pCopy->SetDataSource(bGuest ? kDataSource_Default : kDataSource_Profile);
    ZymSet(g_data, pCopy.Get());
  } else {
    pCopy->SetDataSource(bGuest ? kDataSource_Default : kDataSource_Shared);
  }

  // This comes after the clone is stored, so that clashes with every reachable profile, and within
  // the clone itself, are seen.
  FixIdents(pCopy->m_TeamList, &UserProfileData::m_TeamList, true);
  FixIdents(pCopy->m_SchemeList, &UserProfileData::m_SchemeList, true);
  return pCopy.Get();
}

// Stores a clone in the current profile and returns the stored object, not the argument. Null
// means no current profile, no team, or a full list.
TeamData* UserProfileMan::InsertTeam(const TeamData* pTeam) {
  if (!g_data || !pTeam) return nullptr;
  ZymPtr<TeamData> pCopy = CloneOf(pTeam);
  if (pCopy->GetIdent() == 0) pCopy->SetIdent(SmallestFreeIdent(&UserProfileData::m_TeamList));
  ZymMF<TeamData*>& list = g_data->m_TeamList;
  // Replacing an existing team works even when the list is full; only a new one is held to
  // kMaxTeams.
  int32_t found = IndexOfIdent(list, pTeam->GetIdent());
  if (found >= 0)
    list.Set(uint32_t(found), pCopy.Get());
  else if (list.GetCount() < kMaxTeams)
    list.Append(pCopy.Get());
  else
    return nullptr;
  FixIdents(list, &UserProfileData::m_TeamList, false);
  return pCopy.Get();
}

// Works like InsertTeam but has no upper limit on the list. A scheme arriving with ident 0 gets a
// free one first, so it is normally appended.
SchemeData* UserProfileMan::InsertScheme(const SchemeData* pScheme) {
  if (!g_data || !pScheme) return nullptr;
  ZymPtr<SchemeData> pCopy = CloneOf(pScheme);
  if (pCopy->GetIdent() == 0) pCopy->SetIdent(SmallestFreeIdent(&UserProfileData::m_SchemeList));
  ZymMF<SchemeData*>& list = g_data->m_SchemeList;
  int32_t found = IndexOfIdent(list, pCopy->GetIdent());
  if (found >= 0)
    list.Set(uint32_t(found), pCopy.Get());
  else
    list.Append(pCopy.Get());
  FixIdents(list, &UserProfileData::m_SchemeList, false);
  return pCopy.Get();
}

GamerData* UserProfileMan::InsertGamer(const GamerData* pGamer) {
  if (!g_data || !pGamer) return nullptr;
  ZymPtr<GamerData> pCopy = CloneOf(pGamer);
  ZymMF<GamerData*>& list = g_data->m_GamerList;
  // Gamers are matched by name, not ident. An existing entry is removed and the new one goes to
  // the end, so the list stays ordered from least to most recently inserted: adding A to A, B, C
  // gives B, C, A. A new name in a full list pushes out entry 0, the oldest.
  int32_t same = -1;
  for (uint32_t i = 0; i < list.GetCount(); ++i) {
    if (list[i] && std::strcmp(list[i]->GetName().c_str(), pCopy->GetName().c_str()) == 0) {
      same = int32_t(i);
      break;
    }
  }
  if (same >= 0)
    list.Remove(uint32_t(same), 1);
  else if (list.GetCount() >= kMaxGamers)
    list.Remove(0, 1);
  list.Append(pCopy.Get());
  g_data->SetNeedsSaved(true);
  return pCopy.Get();
}

void UserProfileMan::RemoveProfile(const UserProfileData* pProfile) {
  if (!g_list || !pProfile) return;
  ZymMF<UserProfileData*>& list = g_list->m_UserProfileList;
  for (uint32_t i = 0; i < list.GetCount(); ++i) {
    // Matching is by exact title, so a clone works as the argument, and only the first match is
    // removed.
    if (list[i] && std::strcmp(TitleOf(list[i]), TitleOf(pProfile)) == 0) {
      list.Remove(i, 1);
      return;
    }
  }
}

// Reaches only the current profile's list, so a shared team of another profile is left alone even
// if its ident is given. The argument may be the stored object itself, as it is not read after the
// removal.
void UserProfileMan::RemoveTeam(const TeamData* pTeam) {
  if (!g_data || !pTeam) return;
  ZymMF<TeamData*>& list = g_data->m_TeamList;
  int32_t found = IndexOfIdent(list, pTeam->GetIdent());
  if (found < 0) return;
  if (uint32_t(g_data->GetSelectedTeamIdent()) == pTeam->GetIdent() && list[0])
    g_data->SetSelectedTeamIdent(int32_t(list[0]->GetIdent()));
  list.Remove(uint32_t(found), 1);
}

void UserProfileMan::RemoveScheme(const SchemeData* pScheme) {
  if (!g_data || !pScheme) return;
  ZymMF<SchemeData*>& list = g_data->m_SchemeList;
  int32_t found = IndexOfIdent(list, pScheme->GetIdent());
  if (found < 0) return;
  if (uint32_t(g_data->GetSelectedSchemeIdent()) == pScheme->GetIdent() && list[0])
    g_data->SetSelectedSchemeIdent(int32_t(list[0]->GetIdent()));
  list.Remove(uint32_t(found), 1);
}

// The argument only supplies a title; the object that becomes current is the first one in the set
// with that title. Without a match, nothing changes.
void UserProfileMan::SelectProfile(const UserProfileData* pProfile) {
  if (!g_list || !pProfile) return;
  ZymMF<UserProfileData*>& list = g_list->m_UserProfileList;
  int32_t k = -1;
  for (uint32_t i = 0; i < list.GetCount(); ++i) {
    if (list[i] && std::strcmp(TitleOf(list[i]), TitleOf(pProfile)) == 0) {
      k = int32_t(i);
      break;
    }
  }
  if (k < 0) return;
  // Holds a reference of its own while the list slots are overwritten below.
  ZymPtr<UserProfileData> pChosen(list[uint32_t(k)]);
  ZymSet(g_data, pChosen.Get());

  // Selections that a shared walk (over the set as it is now) still finds
  // stay; others fall back to the profile's first team and scheme.
  uint32_t teamIdent = uint32_t(pChosen->GetSelectedTeamIdent());
  if (!GetTeam(kDataAccess_Shared, teamIdent)) {
    // An empty team list gives selection 0, the value that the insert methods treat as "no ident
    // yet".
    TeamData* pFirst = pChosen->m_TeamList.GetCount() ? pChosen->m_TeamList[0] : nullptr;
    pChosen->SetSelectedTeamIdent(pFirst ? int32_t(pFirst->GetIdent()) : 0);
  }
  uint32_t schemeIdent = uint32_t(pChosen->GetSelectedSchemeIdent());
  if (!FindInWalk<SchemeData>(kDataAccess_Shared, &UserProfileData::m_SchemeList, schemeIdent)) {
    SchemeData* pFirst = pChosen->m_SchemeList.GetCount() ? pChosen->m_SchemeList[0] : nullptr;
    pChosen->SetSelectedSchemeIdent(pFirst ? int32_t(pFirst->GetIdent()) : 0);
  }

  // Swaps the chosen profile into slot 0, where the walks expect the current one. The old first
  // profile is held in pFirst because overwriting slot 0 drops the list's reference to it.
  // Choosing C from A, B, C gives C, B, A.
  if (k != 0) {
    ZymPtr<UserProfileData> pFirst(list[0]);
    list.Set(0, pChosen.Get());
    list.Set(uint32_t(k), pFirst.Get());
  }

  // Marks follow the slot number, so this must come after the swap: the previous profile and its
  // items turn to shared, the chosen ones to profile, and default ones stay as they are.
  for (uint32_t m = 0; m < list.GetCount(); ++m) {
    UserProfileData* pEach = list[m];
    if (!pEach) continue;
    const DataSource mark = m == 0 ? kDataSource_Profile : kDataSource_Shared;
    SetMark(pEach, mark);
    for (uint32_t i = 0; i < pEach->m_TeamList.GetCount(); ++i) SetMark(pEach->m_TeamList[i], mark);
    for (uint32_t i = 0; i < pEach->m_SchemeList.GetCount(); ++i) SetMark(pEach->m_SchemeList[i], mark);
  }
  for (uint32_t m = 0; m < list.GetCount(); ++m) {
    UserProfileData* pEach = list[m];
    if (!pEach) continue;
    for (uint32_t i = 0; i < pEach->m_SchemeList.GetCount(); ++i) {
      if (pEach->m_SchemeList[i]) Entweakify(pEach->m_SchemeList[i]);
    }
  }

  g_last_credit_award = 0;
  // Volumes are stored per profile, so a switch has to pass them on to the application at once.
  g_App->SetZymVolumes(g_data->GetMusicVolume(), g_data->GetSfxVolume());
}

void UserProfileMan::SetSelectedScheme(const SchemeData* pScheme) {
  if (!g_data || !pScheme) return;
  const int32_t ident = int32_t(pScheme->GetIdent());
  // Choosing the same scheme again returns early, so the profile is not flagged for saving without
  // a change.
  if (g_data->GetSelectedSchemeIdent() == ident) return;
  g_data->SetSelectedSchemeIdent(ident);
  g_data->SetNeedsSaved(true);
}

// The copy goes through an archive, so edits to its teams or schemes do not reach the current
// profile. Only the copy's save flag is cleared; null comes back without a current profile or when
// the archive fails.
ZymPtr<UserProfileData> UserProfileMan::CloneProfile() {
  ZymPtr<UserProfileData> pCopy = DeepCopy(g_data);
  if (pCopy) pCopy->SetNeedsSaved(false);
  return pCopy;
}

ZymPtr<TeamData> UserProfileMan::CloneTeam(TeamData* pTeam) { return DeepCopy(pTeam); }

bool UserProfileMan::CreateBackUp() {
  if (!g_data) return false;
  // The archive is made aside first: the fixed buffer cannot grow, and a
  // profile too large for it must leave the previous back-up whole.
  ZymPtr<XMemoryStream> pStream = Archive(g_data);
  if (!pStream) return false;
  XStreamStats stats = {};
  XMemoryMappedFileData map = {};
  if (pStream->Stat(&stats) < 0 || pStream->GetMapData(&map) < 0) return false;
  // An archive of exactly kBackUpSize bytes still fits.
  if (stats.m_nSize > kBackUpSize) {
    g_Global_LogContext.Error().PrintF("UserProfileMan: profile archive of %u bytes exceeds the back-up buffer\n",
                                       stats.m_nSize);
    return false;
  }
  // Only the archive's own bytes are written, so the tail of a longer earlier back-up may remain
  // behind them. The reader takes a single object from the start.
  std::memcpy(g_backup_array, map.m_pData, stats.m_nSize);
  return true;
}

bool UserProfileMan::RestoreBackUp() {
  ZymPtr<IXStream> pStream(ZymCreateStaticStream(g_backup_array, kBackUpSize));
  if (!pStream) return false;
  // Decoding is finished before the set is touched, so a failure returns false with all profiles
  // as they were. On success, InsertProfile replaces the profile with the same ident, and
  // SelectProfile makes the restored one current again.
  ZymPtr<UserProfileData> pProfile = ReadOne<UserProfileData>(pStream);
  if (!pProfile) return false;
  UserProfileData* pStored = InsertProfile(pProfile);
  SelectProfile(pStored);
  return true;
}
