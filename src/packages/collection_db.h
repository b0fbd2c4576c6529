// An SQLite database held in memory and opened only to be read, as outside input is: from the
// bytes themselves (sqlite3_deserialize), read-only, defensive, trusting nothing in its schema
// (no view, no trigger, no function of its own), checked whole before it is read, each query
// bounded in time, SQLite's own memory bounded.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace lexbrio {

// One row of a query's answer.
class CollectionRow {
  public:
    explicit CollectionRow(sqlite3_stmt* statement) : statement_(statement) {}
    std::int64_t integer(int column) const;
    std::string_view text(int column) const;  // empty for NULL
  private:
    sqlite3_stmt* statement_;
};

class CollectionDb {
  public:
    CollectionDb() = default;
    ~CollectionDb();
    CollectionDb(const CollectionDb&) = delete;
    CollectionDb& operator=(const CollectionDb&) = delete;

    // Opens the database in `bytes`, which must outlive it, and checks it: its structure whole,
    // no view or trigger. The reason it cannot be read, or empty.
    std::string open(std::string& bytes);

    // Runs `sql` and hands each row to `each`, which returns false to stop. The reason it
    // failed, or empty.
    std::string query(const char* sql, const std::function<bool(const CollectionRow&)>& each);

    // Whether the database has a table of that name.
    bool hasTable(std::string_view name);

  private:
    std::string failure(int code) const;
    sqlite3* db_ = nullptr;
};

}  // namespace lexbrio
