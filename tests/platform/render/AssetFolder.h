// A scratch assets folder for one test: files written on the spot, made the engine's assets
// root, and removed with everything in it when the test ends.
#pragma once

#include "platform/data/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace testing_support {

class AssetFolder {
 public:
  explicit AssetFolder(engine::Resources& resources) {
    std::string pattern = (std::filesystem::temp_directory_path() / "snatch-street-assets-XXXXXX").string();
    EXPECT_NE(mkdtemp(pattern.data()), nullptr) << "cannot make a temporary folder";
    root_ = pattern;
    resources.SetRoot(root_);
  }
  ~AssetFolder() {
    std::error_code error;
    std::filesystem::remove_all(root_, error);
  }
  AssetFolder(const AssetFolder&) = delete;
  AssetFolder& operator=(const AssetFolder&) = delete;

  // Writes `text` to the asset file `name` ("Materials/Glass.json"), making its folders.
  void Write(const std::string& name, const std::string& text) const {
    std::filesystem::path file = std::filesystem::path(root_) / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  }

 private:
  std::string root_;
};

}  // namespace testing_support
