/*
 * Opens a database from bytes in memory and runs bounded queries over it, handing each row to a
 * callback. Opening sets the limits on an empty connection, attaches the bytes, and then uses the
 * ordinary query path to check the structure and look for views and triggers. The time bound is
 * one counter for the file, which a query zeroes and SQLite's progress callback raises. Failures
 * come back as text, and an empty text means success.
 */
#include "packages/collection_db.h"

#include <sqlite3.h>

#include <cstring>

namespace lexbrio {
namespace {

// Steps of SQLite's machine between two looks at the clock; a query that needs more than
// kMostChecks of them is stopped: no query of a reader this simple needs that many.
constexpr int kStepsPerCheck = 10000;
// 50,000 checks of 10,000 steps each: a query is stopped after some 500 million steps.
constexpr int kMostChecks = 50000;
constexpr sqlite3_int64 kSqliteHeap = 64 * 1024 * 1024;
constexpr int kMostTextBytes = 16 * 1024 * 1024;

int stopWhenTooLong(void* counter) {
    int& checks = *static_cast<int*>(counter);
    // A result other than 0 makes the running step fail with SQLITE_INTERRUPT, which failure()
    // words as taking too long.
    return ++checks > kMostChecks ? 1 : 0;
}

// Letter case folded in ASCII: the comparison Anki's "unicase" names, for a schema that names
// it; nothing read here compares names, but a table declared with it must open.
int unicaseCompare(void*, int lengthA, const void* a, int lengthB, const void* b) {
    const auto* left = static_cast<const unsigned char*>(a);
    const auto* right = static_cast<const unsigned char*>(b);
    const int shorter = lengthA < lengthB ? lengthA : lengthB;
    for (int i = 0; i < shorter; ++i) {
        const int x = left[i] >= 'A' && left[i] <= 'Z' ? left[i] + 32 : left[i];
        const int y = right[i] >= 'A' && right[i] <= 'Z' ? right[i] + 32 : right[i];
        if (x != y) {
            return x - y;
        }
    }
    // Alike up to the shorter length, so the shorter text sorts first: "AB" comes before "abc",
    // while "Ab" and "aB" are equal.
    return lengthA - lengthB;
}

int checks = 0;

}  // namespace

std::int64_t CollectionRow::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::string_view CollectionRow::text(int column) const {
    // The text is fetched before its length, since fetching may convert the value and the length
    // must be that of the result. The view lasts only until the next step or the end of the query.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    if (bytes == nullptr) {
        return {};
    }
    return {bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

CollectionDb::~CollectionDb() {
    sqlite3_close(db_);
}

std::string CollectionDb::failure(int code) const {
    if (code == SQLITE_NOMEM) {
        return "not enough memory to read the collection";
    }
    if (code == SQLITE_INTERRUPT) {
        return "reading the collection takes too long: it is not a collection Anki wrote";
    }
    return std::string("the collection is damaged: ") +
           (db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
}

std::string CollectionDb::open(std::string& bytes) {
    // An SQLite file starts with a header of 100 bytes, and its first 16 are this text with its
    // closing zero, which the comparison includes.
    if (bytes.size() < 100 || std::memcmp(bytes.data(), "SQLite format 3", 16) != 0) {
        return "the collection is not an SQLite database";
    }
    // This limit holds for SQLite in the whole process, not for this connection alone.
    sqlite3_hard_heap_limit64(kSqliteHeap);
    int code = sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE, nullptr);
    if (code != SQLITE_OK) {
        return failure(code);
    }
    // Set before the bytes are attached, so these settings are in force when the schema is first
    // read.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, kMostTextBytes);
    sqlite3_limit(db_, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_progress_handler(db_, kStepsPerCheck, stopWhenTooLong, &checks);
    sqlite3_create_collation_v2(db_, "unicase", SQLITE_UTF8, nullptr, unicaseCompare, nullptr);
    const auto size = static_cast<sqlite3_int64>(bytes.size());
    // SQLite uses the caller's buffer in place; without the free-on-close flag the buffer stays
    // the caller's to release.
    code = sqlite3_deserialize(db_, "main", reinterpret_cast<unsigned char*>(bytes.data()), size,
                               size, SQLITE_DESERIALIZE_READONLY);
    if (code != SQLITE_OK) {
        return failure(code);
    }
    std::string verdict;
    // Stops at the first finding; a sound database gives the single row "ok".
    std::string why = query("PRAGMA quick_check(1)", [&](const CollectionRow& row) {
        verdict = row.text(0);
        return false;
    });
    if (!why.empty()) {
        return why;
    }
    if (verdict != "ok") {
        // SQLite heads its findings with the database's name on a line of its own.
        const std::size_t heading = verdict.starts_with("***") ? verdict.find('\n') : 0;
        // With "*** in database main ***" as heading, the line break is at 24 and the message
        // starts at 25. Without a heading the whole verdict is kept.
        return "the collection is damaged: " +
               verdict.substr(heading == std::string::npos ? 0 : heading + (heading > 0));
    }
    std::string found;
    why = query("SELECT type, name FROM sqlite_schema WHERE type IN ('view', 'trigger')",
                [&](const CollectionRow& row) {
                    found = std::string(row.text(0)) + " \"" + std::string(row.text(1)) + "\"";
                    return false;
                });
    if (why.empty() && !found.empty()) {
        why = "the collection holds a " + found + ", which no collection Anki writes has";
    }
    return why;
}

std::string CollectionDb::query(const char* sql,
                                const std::function<bool(const CollectionRow&)>& each) {
    checks = 0;
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(statement);
        return failure(code);
    }
    const CollectionRow row(statement);
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        if (!each(row)) {
            // A callback that stops early has what it wanted, so this counts as success.
            code = SQLITE_DONE;
            break;
        }
    }
    sqlite3_finalize(statement);
    return code == SQLITE_DONE ? std::string() : failure(code);
}

bool CollectionDb::hasTable(std::string_view name) {
    bool found = false;
    // Names are compared exactly, letter case included. A query that fails leaves the answer
    // false.
    query("SELECT name FROM sqlite_schema WHERE type = 'table'", [&](const CollectionRow& row) {
        found = found || row.text(0) == name;
        return !found;
    });
    return found;
}

}  // namespace lexbrio
