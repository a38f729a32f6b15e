// A fresh folder for one test, removed with everything in it when the test ends. Tests of
// saved data also make it the data folder, so nothing touches the user's real progress.
#pragma once

#include "platform/services/DataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace testing_support {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "snatch-street-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr) << "cannot make a temporary folder";
    path_ = pattern;
  }
  ~TempFolder() {
    if (!previousDataDirectory_.empty()) engine::DataDirectory::Set(previousDataDirectory_);
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // Until the folder goes, the data folder is this one.
  void UseAsDataDirectory() {
    previousDataDirectory_ = engine::DataDirectory::Get();
    engine::DataDirectory::Set(path_);
  }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::string path_;
  std::string previousDataDirectory_;
};

}  // namespace testing_support
