// Picking the storage by the form of the database setting.
#include "server/Storage.h"

#include "server/PostgresStorage.h"
#include "server/SqliteStorage.h"

namespace server {

std::unique_ptr<Storage> OpenStorage(const std::string& database, std::string& error) {
  if (database.starts_with("postgresql://") || database.starts_with("postgres://")) {
    return PostgresStorage::Open(database, error);
  }
  return SqliteStorage::Open(database, error);
}

}  // namespace server
