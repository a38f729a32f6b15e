// Making files last through a power cut: syncing a file, or a folder's entries, to the device.
// For SQLite files made without waiting for the device, whose first sync is done later off the
// game's thread.
#pragma once

#include <string>

namespace engine {

// Syncs the file or folder at `path`; false, with errno set, when it cannot.
bool SyncToDevice(const std::string& path);
// The folder that holds `file` ("." for a bare name).
std::string FolderOf(const std::string& file);
// True when `file` is absent or empty: a store made there holds nothing to lose yet.
bool IsNewFile(const std::string& file);

}  // namespace engine
