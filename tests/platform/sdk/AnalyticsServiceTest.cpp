// The analytics service's check: a new outbox is made without waiting for the device, so it
// must still be synced, with its folder, once the check has answered.
#include "platform/sdk/AnalyticsService.h"

#include "platform/services/DeviceSyncs.h"
#include "platform/services/TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(AnalyticsServiceTest, ANewOutboxIsSyncedWithItsFolderAfterTheCheckAnswers) {
  testing_support::TempFolder folder;
  folder.UseAsDataDirectory();
  testing_support::DeviceSyncs syncs;
  bool available = false;
  {
    engine::AnalyticsService service;
    service.SetWaitForCheck(true);
    service.CheckAndFixDependenciesAsync(
        [&available](engine::DependencyStatus status) { available = status == engine::DependencyStatus::AVAILABLE; });
  }  // waits for the check's work to end
  EXPECT_TRUE(available);
  std::string outbox = folder.File("analytics-outbox.db");
  EXPECT_TRUE(syncs.Synced(outbox));
  EXPECT_TRUE(syncs.Synced(outbox + "-wal"));
  EXPECT_TRUE(syncs.Synced(folder.Path()));
}

}  // namespace
