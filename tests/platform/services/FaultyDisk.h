// A disk that fills up on demand: an SQLite file system that passes everything to the real one
// but fails every write with "database or disk is full" while it is full. Installed as the
// default for as long as the object lives.
#pragma once

#include <sqlite3.h>

namespace testing_support {

class FaultyDisk {
 public:
  FaultyDisk();
  ~FaultyDisk();
  FaultyDisk(const FaultyDisk&) = delete;
  FaultyDisk& operator=(const FaultyDisk&) = delete;

  static void SetFull(bool full);
};

}  // namespace testing_support
