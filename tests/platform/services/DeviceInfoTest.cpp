// Device facts: the device id is kept per data folder, the region comes from the locale, and
// dates are UTC.
#include "platform/services/DeviceInfo.h"

#include "platform/services/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using engine::DeviceInfo;

TEST(DeviceInfoTest, TheDeviceIdIsMadeOnceAndKeptInTheDataFolder) {
  testing_support::TempFolder first;
  first.UseAsDataDirectory();
  std::string id = DeviceInfo::GetDeviceId();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
  EXPECT_EQ(DeviceInfo::GetDeviceId(), id);

  testing_support::TempFolder second;
  second.UseAsDataDirectory();
  EXPECT_NE(DeviceInfo::GetDeviceId(), id) << "another install is another device";
  // Back on the first folder (a restart of the first install), the stored id is read again.
  engine::DataDirectory::Set(first.Path());
  EXPECT_EQ(DeviceInfo::GetDeviceId(), id);
}

TEST(DeviceInfoTest, ABrokenIdFileIsReplaced) {
  testing_support::TempFolder folder;
  folder.UseAsDataDirectory();
  folder.Write("device-id", "not an id\n");
  std::string id = DeviceInfo::GetDeviceId();
  EXPECT_EQ(id.size(), 32u);
  std::ifstream stored(folder.File("device-id"));
  std::string line;
  std::getline(stored, line);
  EXPECT_EQ(line, id);
}

TEST(DeviceInfoTest, TheRegionCodeComesFromTheLocale) {
  const struct {
    const char* locale;
    const char* region;
  } cases[] = {
      {"en_US.UTF-8", "US"},   {"ja_JP", "JP"}, {"de_DE@euro", "DE"}, {"pt_br.utf8", "BR"},
      {"es_419.UTF-8", "419"}, {"C", ""},       {"POSIX", ""},        {"", ""},
      {"en_.UTF-8", ""},       {"en_USA", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DeviceInfo::RegionCodeOf(c.locale), c.region) << c.locale;
}

TEST(DeviceInfoTest, DatesAreWrittenInUtc) {
  const struct {
    int64_t unixTime;
    const char* date;
  } cases[] = {
      {0, "1970-01-01"},
      {951782400, "2000-02-29"},
      {1704067199, "2023-12-31"},  // the last second of a day...
      {1704067200, "2024-01-01"},  // ...and the first of the next
  };
  for (const auto& c : cases) EXPECT_EQ(DeviceInfo::UtcDateOf(c.unixTime), c.date) << c.unixTime;

  DeviceInfo::SetTimeOverride(1704067200);
  EXPECT_EQ(DeviceInfo::GetUnixTime(), 1704067200);
  EXPECT_EQ(DeviceInfo::GetUtcDate(), "2024-01-01");
  DeviceInfo::SetTimeOverride(std::nullopt);
  EXPECT_GT(DeviceInfo::GetUnixTime(), 1704067200);
}

}  // namespace
