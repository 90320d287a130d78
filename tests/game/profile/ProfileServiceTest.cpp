// The profile store's answers to the areas below it: the current profile's
// teams by position, its beginner scheme, selected landscape reference,
// selected scheme and pickup records, and what they are without a current
// profile.
#include <string>
#include <vector>

#include "ProfileStoreTestSupport.h"
#include "profile/ProfileService.h"

using profiletest::InitedStoreFixture;

namespace {

std::string ServiceTitle(const StringName* p) { return p ? p->GetName().c_str() : "<none>"; }

TEST_F(InitedStoreFixture, TheProfileServiceReadsTheCurrentProfile) {
  IProfileService& service = ProfileService::Instance();

  // The teams of the current profile's list, in order, then null.
  std::vector<std::string> walked;
  UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
  while (TeamData* p = it.Next()) walked.push_back(ServiceTitle(p->GetTitle()));
  ASSERT_GE(walked.size(), 2u);
  uint32_t position = 0;
  for (; position < walked.size(); ++position) {
    TeamData* pTeam = service.GetTeam(position);
    ASSERT_NE(pTeam, nullptr) << position;
    EXPECT_EQ(ServiceTitle(pTeam->GetTitle()), walked[position]);
  }
  EXPECT_EQ(service.GetTeam(position), nullptr);
  EXPECT_EQ(service.GetTeam(1000), nullptr);

  const SchemeData* pBeginner = service.GetBeginnerScheme();
  ASSERT_NE(pBeginner, nullptr);
  EXPECT_EQ(ServiceTitle(pBeginner->GetTitle()), "FEText.Beginner");
  EXPECT_EQ(service.GetSelectedLandRef(), UserProfileMan::GetSelectedLandRef());

  // Selecting a scheme marks the profile for saving.
  SchemeData* pOther = UserProfileMan::GetSchemeFromName("FEText.Beginner");
  ASSERT_NE(pOther, nullptr);
  UserProfileMan::GetCurrent()->SetSelectedSchemeIdent(int32_t(pOther->GetIdent()) + 1);
  UserProfileMan::GetCurrent()->SetNeedsSaved(false);
  service.SetSelectedScheme(pOther);
  EXPECT_EQ(UserProfileMan::GetCurrent()->GetSelectedSchemeIdent(), int32_t(pOther->GetIdent()));
  EXPECT_TRUE(UserProfileMan::GetCurrent()->GetNeedsSaved());

  PickupDataCon* pPickups = service.GetPickupData();
  ASSERT_NE(pPickups, nullptr);
  EXPECT_EQ(pPickups, UserProfileMan::GetPickupData());
}

TEST_F(InitedStoreFixture, WithoutACurrentProfileTheProfileServiceHasNothing) {
  UserProfileMan::Kill();
  IProfileService& service = ProfileService::Instance();
  EXPECT_EQ(service.GetTeam(0), nullptr);
  EXPECT_EQ(service.GetBeginnerScheme(), nullptr);
  EXPECT_EQ(service.GetSelectedLandRef(), nullptr);
  EXPECT_EQ(service.GetPickupData(), nullptr);
  ZymPtr<SchemeData> pScheme(ZymCreate<SchemeData>());
  service.SetSelectedScheme(pScheme.Get());
  UserProfileMan::Init();
}

}  // namespace
