// The store's file as another SQLite client sees it.
#include "service/Store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "support/TempFiles.h"

namespace {

std::string pragma(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  std::string value = "(none)";
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
    value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return value;
}

TEST(ServiceStore, FileIsInWriteAheadModeAndReopensWithItsData) {
  testsupport::TempDir dir("service-store");
  const std::string path = dir.file("service.db");
  std::string error;
  {
    const std::unique_ptr<Store> store = Store::open(path, &error);
    ASSERT_NE(store, nullptr) << error;
    store->begin();
    store->ensureAccount("dev-a", "Ann");
    store->setRating("dev-a", 1234);
    store->commit();
  }
  // WAL is a property of the file: every later connection uses it too.
  EXPECT_EQ(pragma(path, "PRAGMA journal_mode"), "wal");
  // Applying the schema again on an existing file keeps what is there.
  const std::unique_ptr<Store> store = Store::open(path, &error);
  ASSERT_NE(store, nullptr) << error;
  const std::optional<Account> account = store->account("dev-a");
  ASSERT_TRUE(account);
  EXPECT_EQ(account->name, "Ann");
  EXPECT_EQ(account->rating, 1234);
}

TEST(ServiceStore, UnopenableFileIsReported) {
  std::string error;
  EXPECT_EQ(Store::open("/nonexistent-dir/for-sure/service.db", &error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST(ServiceStore, RolledBackChangeLeavesNothing) {
  testsupport::TempDir dir("service-store");
  std::string error;
  const std::unique_ptr<Store> store = Store::open(dir.file("service.db"), &error);
  ASSERT_NE(store, nullptr) << error;
  store->begin();
  store->ensureAccount("dev-a", "Ann");
  store->rollback();
  EXPECT_FALSE(store->account("dev-a"));
  // A rollback outside a transaction is harmless.
  store->rollback();
}

}  // namespace
