// Syncs through a descriptor of their own, so any file or folder can be synced by path.
#include "platform/services/DeviceSync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace engine {

bool SyncToDevice(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool synced = fdatasync(fd) == 0;
  int error = errno;
  close(fd);
  errno = error;
  return synced;
}

std::string FolderOf(const std::string& file) {
  std::string folder = std::filesystem::path(file).parent_path().string();
  return folder.empty() ? "." : folder;
}

bool IsNewFile(const std::string& file) {
  std::error_code error;
  auto size = std::filesystem::file_size(file, error);
  return error ? !std::filesystem::exists(std::filesystem::symlink_status(file, error)) : size == 0;
}

}  // namespace engine
