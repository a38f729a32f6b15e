// Where the server keeps what it accepted: one small interface, SQLite by default and
// PostgreSQL when one machine is no longer enough. Every method may be called from any thread.
#pragma once

#include "server/Records.h"

#include <memory>
#include <string>
#include <vector>

namespace server {

class Storage {
 public:
  virtual ~Storage() = default;
  // Stores every record of `batch` in one transaction, durably; false (logged) when nothing
  // was stored.
  virtual bool Write(const WriteBatch& batch) = 0;
  virtual DailyStats ReadDailyStats() = 0;
  // Per stage, in stage order.
  virtual std::vector<FunnelRow> ReadFunnel() = 0;
};

// A file path opens SQLite; "postgresql://..." (or "postgres://...") a PostgreSQL database.
// None, with `error` set, when it cannot be opened.
std::unique_ptr<Storage> OpenStorage(const std::string& database, std::string& error);

}  // namespace server
