// A real access server for a test: SQLite in the test's folder, a free local port, serving on
// its own thread until the test ends. Also reads the stored rows back for checks.
#pragma once

#include "server/AccessServer.h"
#include "server/SqliteStorage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class TestAccessServer {
 public:
  explicit TestAccessServer(std::string file) : file_(std::move(file)) {
    std::string error;
    storage_ = server::SqliteStorage::Open(file_, error);
    EXPECT_TRUE(storage_) << error;
    server_ = std::make_unique<server::AccessServer>(*storage_);
    EXPECT_TRUE(server_->Bind("127.0.0.1", 0));
    thread_ = std::thread([this] { server_->Run(); });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!server_->IsRunning() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  }
  ~TestAccessServer() {
    server_->Stop();
    thread_.join();
  }

  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(server_->Port()); }
  server::Storage& Storage() { return *storage_; }

  // One text column of every row the query gives ("NULL" for a null), in a connection of its own.
  std::vector<std::string> Column(const std::string& query) const {
    std::vector<std::string> values;
    sqlite3* db = nullptr;
    sqlite3_open(file_.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
      while (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        values.push_back(text ? text : "NULL");
      }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return values;
  }

 private:
  std::string file_;
  std::unique_ptr<server::SqliteStorage> storage_;
  std::unique_ptr<server::AccessServer> server_;
  std::thread thread_;
};

}  // namespace testing_support
