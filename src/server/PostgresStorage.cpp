// PostgreSQL storage: parameterised statements (PQexecParams), one transaction per batch.
#include "server/PostgresStorage.h"

#include "platform/services/DeviceInfo.h"
#include "server/StorageSql.h"

#include <libpq-fe.h>

#include <cstdio>
#include <memory>

namespace server {

namespace {

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

Result Run(PGconn* connection, const char* sql, const std::vector<const char*>& values) {
  // No parameter types are given, so PostgreSQL infers them from the statement. Values and results
  // travel as text, and a null pointer in `values` becomes SQL NULL.
  return Result(
      PQexecParams(connection, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0),
      PQclear);
}

bool Succeeded(const Result& result) {
  // Statements without rows report COMMAND_OK and queries TUPLES_OK, even with zero rows. libpq
  // reports a null result as a fatal error, so that counts as failure too.
  ExecStatusType status = PQresultStatus(result.get());
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

int64_t Integer(const PGresult* result, int row, int column) {
  return PQgetisnull(result, row, column) ? 0 : std::stoll(PQgetvalue(result, row, column));
}

bool InsertAccess(PGconn* c, const AccessRecord& r) {
  // Run receives bare pointers, so the converted strings are kept in locals that outlive the call.
  std::string received = std::to_string(r.receivedAt);
  std::string day = engine::DeviceInfo::UtcDateOf(r.receivedAt);
  return Succeeded(Run(c, sql::kInsertAccess,
                       {received.c_str(), day.c_str(), r.cc.c_str(), r.platform.c_str(), r.packageName.c_str(),
                        r.cuid.c_str(), r.idfv.c_str(), r.idfa ? r.idfa->c_str() : nullptr, r.accessType.c_str()}));
}

bool InsertEvent(PGconn* c, const EventRecord& e) {
  std::string received = std::to_string(e.receivedAt);
  std::string time = std::to_string(e.time);
  // The empty text is never sent: without a stage the list below passes a null pointer, which
  // stores NULL.
  std::string stage = e.stage ? std::to_string(*e.stage) : "";
  return Succeeded(Run(c, sql::kInsertEvent,
                       {received.c_str(), e.name.c_str(), e.userId.c_str(), time.c_str(), e.params.c_str(),
                        e.stage ? stage.c_str() : nullptr}));
}

}  // namespace

PostgresStorage::~PostgresStorage() {
  if (connection_) PQfinish(connection_);
}

std::unique_ptr<PostgresStorage> PostgresStorage::Open(const std::string& url, std::string& error) {
  std::unique_ptr<PostgresStorage> storage(new PostgresStorage());
  storage->connection_ = PQconnectdb(url.c_str());
  // PQconnectdb can return a connection object even when connecting failed. Its error text belongs
  // to that object, so it is copied into `error` before the return destroys the storage and
  // finishes the connection.
  if (PQstatus(storage->connection_) != CONNECTION_OK) {
    error = std::string("cannot reach the PostgreSQL database: ") + PQerrorMessage(storage->connection_);
    return nullptr;
  }
  // Quiet "already exists" notices on every start.
  storage->Exec("SET client_min_messages = warning");
  if (!storage->Exec(sql::kCreateTables)) {
    error = std::string("cannot prepare the PostgreSQL tables: ") + PQerrorMessage(storage->connection_);
    return nullptr;
  }
  return storage;
}

bool PostgresStorage::Exec(const char* sql) {
  Result result(PQexec(connection_, sql), PQclear);
  if (Succeeded(result)) return true;
  std::fprintf(stderr, "[server] PostgreSQL: %s", PQerrorMessage(connection_));
  return false;
}

bool PostgresStorage::Write(const WriteBatch& batch) {
  std::lock_guard lock(mutex_);
  // Reconnects with the same parameters after a lost connection. If that fails too, BEGIN fails
  // and the batch is reported as not stored.
  if (PQstatus(connection_) != CONNECTION_OK) PQreset(connection_);
  if (!Exec("BEGIN")) return false;
  if (!Insert(batch)) {
    // Logged before ROLLBACK, because the next command on the connection replaces the error
    // message.
    std::fprintf(stderr, "[server] PostgreSQL: a write failed: %s", PQerrorMessage(connection_));
    Exec("ROLLBACK");
    return false;
  }
  return Exec("COMMIT");
}

bool PostgresStorage::Insert(const WriteBatch& batch) {
  for (const AccessRecord& r : batch.accesses) {
    // Stops at the first failure: PostgreSQL refuses further statements in a failed transaction
    // until it is rolled back.
    if (!InsertAccess(connection_, r)) return false;
  }
  for (const EventRecord& e : batch.events) {
    if (!InsertEvent(connection_, e)) return false;
  }
  return true;
}

std::vector<DailyRow> PostgresStorage::ReadDaily(const char* sql) {
  std::vector<DailyRow> rows;
  // Takes no lock itself, as the caller already holds mutex_, which cannot be locked twice by one
  // thread. Columns are read by position: day, key, installs, accesses, devices. A failed query
  // gives an empty list.
  Result result = Run(connection_, sql, {});
  if (!Succeeded(result)) return rows;
  for (int i = 0; i < PQntuples(result.get()); ++i) {
    rows.push_back({PQgetvalue(result.get(), i, 0),
                    PQgetvalue(result.get(), i, 1),
                    {Integer(result.get(), i, 2), Integer(result.get(), i, 3), Integer(result.get(), i, 4)}});
  }
  return rows;
}

DailyStats PostgresStorage::ReadDailyStats() {
  std::lock_guard lock(mutex_);
  // One lock spans the three queries, so no batch written through this object lands between them
  // and the breakdowns match the totals.
  return {ReadDaily(sql::kDailyTotals), ReadDaily(sql::kDailyByCountry), ReadDaily(sql::kDailyByPlatform)};
}

std::vector<FunnelRow> PostgresStorage::ReadFunnel() {
  std::lock_guard lock(mutex_);
  std::vector<FunnelRow> rows;
  Result result = Run(connection_, sql::kFunnel, {});
  if (!Succeeded(result)) return rows;
  for (int i = 0; i < PQntuples(result.get()); ++i) {
    rows.push_back({static_cast<int>(Integer(result.get(), i, 0)), Integer(result.get(), i, 1),
                    Integer(result.get(), i, 2), Integer(result.get(), i, 3)});
  }
  return rows;
}

}  // namespace server
