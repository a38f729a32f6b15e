// The storage for a publisher whose players outgrow one machine: a PostgreSQL database through
// libpq ("postgresql://user@host:port/db"). The same tables and queries as SQLite; one
// connection behind a lock, fed in batches by the group committer, each batch one transaction
// that PostgreSQL has made durable before the commit returns.
#pragma once

#include "server/Storage.h"

#include <mutex>
#include <string>

struct pg_conn;

namespace server {

class PostgresStorage : public Storage {
 public:
  ~PostgresStorage() override;
  // None, with `error` set, when the database cannot be reached or its tables made.
  static std::unique_ptr<PostgresStorage> Open(const std::string& url, std::string& error);

  bool Write(const WriteBatch& batch) override;
  DailyStats ReadDailyStats() override;
  std::vector<FunnelRow> ReadFunnel() override;

 private:
  PostgresStorage() = default;
  bool Exec(const char* sql);
  bool Insert(const WriteBatch& batch);
  std::vector<DailyRow> ReadDaily(const char* sql);

  std::mutex mutex_;
  pg_conn* connection_ = nullptr;
};

}  // namespace server
