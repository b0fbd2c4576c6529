/*
 * Builds Anki packages for tests as byte strings. collectionFile turns a FixtureCollection into a
 * SQLite file, choosing one of two table layouts by its schema number, and ankiPackage joins that
 * file, zstd-compressed for schema 18, with its side entries and passes them to zipArchive.
 * withDeclaredSize can then rewrite the size fields of a finished archive while leaving its data
 * alone. Steps that go through check report failure as std::runtime_error, so a broken fixture
 * stops the test that asked for it.
 */
#include "packages/anki_fixtures.h"

#include <sqlite3.h>
#include <unistd.h>
#include <zip.h>
#include <zstd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace lexbrio::testing {
namespace {

using nlohmann::json;

void check(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error("building a fixture package: " + what);
    }
}

// The order behind the "unicase" collation. SQLite passes lengths instead of terminated strings,
// so only the shorter length is compared, and on a tie the shorter text sorts first: "Key" against
// "KEYS" gives 3 - 4 = -1. Zero means equal, which makes names differing only in letter case
// duplicates to the unique indexes of schema 18.
int caseless(void*, int lengthA, const void* a, int lengthB, const void* b) {
    const int shorter = std::min(lengthA, lengthB);
    const int order = ::strncasecmp(static_cast<const char*>(a), static_cast<const char*>(b),
                                    static_cast<std::size_t>(shorter));
    return order != 0 ? order : lengthA - lengthB;
}

// Accepts several statements separated by semicolons, since sqlite3_exec runs them in turn and
// stops at the first error.
void run(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // Copied before the next line frees SQLite's buffer, because the text is still needed for the
    // exception.
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    check(code == SQLITE_OK, sql + ": " + message);
}

// Runs `sql` with the texts and numbers bound in order.
void insert(sqlite3* db, const char* sql, const std::vector<json>& values) {
    sqlite3_stmt* statement = nullptr;
    check(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK, sql);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // SQLite counts parameters from 1, the vector from 0.
        const int place = static_cast<int>(i) + 1;
        if (values[i].is_string()) {
            const std::string& text = values[i].get_ref<const std::string&>();
            // SQLITE_TRANSIENT has SQLite take its own copy of the text, so the binding does not
            // depend on how long `values` lives.
            sqlite3_bind_text(statement, place, text.data(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(statement, place, values[i].get<std::int64_t>());
        }
    }
    // Only statements that return no rows fit here: a SELECT with a result would give SQLITE_ROW
    // and throw.
    check(sqlite3_step(statement) == SQLITE_DONE, sql);
    sqlite3_finalize(statement);
}

std::string joined(const std::vector<std::string>& fields) {
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The separator goes before every field but the first, so empty fields keep their place:
        // {"cat", "Katze", ""} becomes "cat", 0x1F, "Katze", 0x1F.
        text += (i == 0 ? "" : "\x1F") + fields[i];
    }
    return text;
}

void writeSchema11(sqlite3* db, const FixtureCollection& collection) {
    run(db, "CREATE TABLE col (id integer primary key, ver integer, models text, decks text)");
    // Set to an object explicitly, because a default json value is null and a collection without
    // note types would be stored as "null" instead of "{}".
    json models = json::object();
    for (const FixtureNoteType& type : collection.types) {
        json fields = json::array();
        for (std::size_t i = 0; i < type.fields.size(); ++i) {
            fields.push_back({{"name", type.fields[i]}, {"ord", i}});
        }
        // Keyed by the id as text, as JSON keys must be strings; a second type with the same id
        // would replace the first.
        models[std::to_string(type.id)] = {{"id", type.id}, {"name", type.name}, {"flds", fields}};
    }
    json decks = json::object();
    for (const auto& [id, name] : collection.decks) {
        decks[std::to_string(id)] = {{"id", id}, {"name", name}};
    }
    insert(db, "INSERT INTO col VALUES (1, 11, ?, ?)", {models.dump(), decks.dump()});
}

// Needs the "unicase" collation registered on `db` beforehand, since the name columns and both
// unique indexes use it. Two note types, or two decks, whose names are equal under it make the
// insert throw.
void writeSchema18(sqlite3* db, const FixtureCollection& collection) {
    run(db,
        "CREATE TABLE col (id integer primary key, ver integer);"
        "INSERT INTO col VALUES (1, 18);"
        "CREATE TABLE notetypes (id integer primary key, name text not null collate unicase);"
        "CREATE UNIQUE INDEX idx_notetypes_name ON notetypes (name);"
        "CREATE TABLE fields (ntid integer not null, ord integer not null,"
        " name text not null collate unicase, primary key (ntid, ord)) without rowid;"
        "CREATE TABLE decks (id integer primary key, name text not null collate unicase);"
        "CREATE UNIQUE INDEX idx_decks_name ON decks (name)");
    for (const FixtureNoteType& type : collection.types) {
        insert(db, "INSERT INTO notetypes VALUES (?, ?)", {type.id, type.name});
        for (std::size_t i = 0; i < type.fields.size(); ++i) {
            insert(db, "INSERT INTO fields VALUES (?, ?, ?)",
                   {type.id, static_cast<std::int64_t>(i), type.fields[i]});
        }
    }
    for (const auto& [id, name] : collection.decks) {
        std::string stored = name;
        // Turns each "::" into the single byte 0x1F, so "Deutsch::Tiere" is stored as "Deutsch",
        // 0x1F, "Tiere". The search resumes at the replaced place, which can no longer match
        // there.
        for (std::size_t at = stored.find("::"); at != std::string::npos;
             at = stored.find("::", at)) {
            stored.replace(at, 2, "\x1F");
        }
        insert(db, "INSERT INTO decks VALUES (?, ?)", {id, stored});
    }
}

}  // namespace

std::string collectionFile(const FixtureCollection& collection) {
    sqlite3* db = nullptr;
    check(sqlite3_open(":memory:", &db) == SQLITE_OK, "open");
    sqlite3_create_collation(db, "unicase", SQLITE_UTF8, nullptr, caseless);
    // Any schema number other than 18 gets the layout of schema 11.
    if (collection.schema == 18) {
        writeSchema18(db, collection);
    } else {
        writeSchema11(db, collection);
    }
    // The closing BEGIN leaves a transaction open, so the inserts below share one commit instead
    // of making one each.
    run(db,
        "CREATE TABLE notes (id integer primary key, mid integer not null, flds text not null);"
        "CREATE TABLE cards (id integer primary key, nid integer not null, did integer not null);"
        "CREATE INDEX ix_cards_nid ON cards (nid); BEGIN");
    std::int64_t id = 1000;
    for (const FixtureNote& note : collection.notes) {
        // The first note gets id 1001. Its single card reuses the same number as its own id and as
        // `nid`.
        ++id;
        insert(db, "INSERT INTO notes VALUES (?, ?, ?)", {id, note.type, joined(note.fields)});
        insert(db, "INSERT INTO cards VALUES (?, ?, ?)", {id, id, note.deck});
    }
    run(db, "COMMIT");
    // Runs after the commit and on the same connection, so these statements see all the rows and
    // can use the "unicase" collation.
    for (const std::string& sql : collection.extraSql) {
        run(db, sql);
    }
    sqlite3_int64 size = 0;
    // With flags 0 SQLite returns a buffer of its own making, which is copied into `file` and must
    // be released with sqlite3_free.
    unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
    check(bytes != nullptr, "serialize");
    std::string file(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
    sqlite3_free(bytes);
    sqlite3_close(db);
    return file;
}

FixtureCollection placeholderCollection() {
    FixtureCollection placeholder;
    placeholder.types = {{1, "Basic", {"Front", "Back"}}};
    placeholder.decks = {{1, "Default"}};
    placeholder.notes = {{1,
                          {"Please update to the latest Anki version, then import the "
                           ".colpkg/.apkg file again.",
                           ""},
                          1}};
    return placeholder;
}

std::string zstdFrame(const std::string& bytes) {
    ZSTD_CCtx* context = ZSTD_createCCtx();
    // Must be set before compressing: the whole input is given in one call, so zstd would
    // otherwise know its size and write it into the frame header.
    ZSTD_CCtx_setParameter(context, ZSTD_c_contentSizeFlag, 0);
    std::string out(ZSTD_compressBound(bytes.size()) + 64, '\0');
    ZSTD_inBuffer in{bytes.data(), bytes.size(), 0};
    ZSTD_outBuffer output{out.data(), out.size(), 0};
    // ZSTD_e_end finishes the frame, and a result of 0 means nothing is left to flush. The output
    // has at least ZSTD_compressBound bytes, enough for one call to do it all.
    const std::size_t left = ZSTD_compressStream2(context, &output, &in, ZSTD_e_end);
    check(!ZSTD_isError(left) && left == 0, "zstd");
    ZSTD_freeCCtx(context);
    out.resize(output.pos);
    return out;
}

std::string zipArchive(const std::vector<ZipMember>& members) {
    // minizip writes to a named file, so the archive passes through a scratch file. The array is
    // writable because mkstemp replaces the X's with the name it chose.
    char path[] = "/tmp/lexbrio-fixture-XXXXXX";
    const int fd = ::mkstemp(path);
    check(fd >= 0, "a scratch file");
    ::close(fd);
    zipFile zip = zipOpen64(path, APPEND_STATUS_CREATE);
    check(zip != nullptr, "zipOpen64");
    for (const ZipMember& member : members) {
        const zip_fileinfo info{};
        // The last 0 turns zip64 off for the entry, so its sizes stand in the ordinary 32-bit
        // header fields that withDeclaredSize patches.
        check(zipOpenNewFileInZip64(zip, member.name.c_str(), &info, nullptr, 0, nullptr, 0,
                                    nullptr, Z_DEFLATED, 6, 0) == ZIP_OK,
              member.name);
        check(zipWriteInFileInZip(zip, member.bytes.data(),
                                  static_cast<unsigned>(member.bytes.size())) == ZIP_OK,
              member.name);
        check(zipCloseFileInZip(zip) == ZIP_OK, member.name);
    }
    // Writes the central directory, so it has to come before the file is read back.
    check(zipClose(zip, nullptr) == ZIP_OK, "zipClose");
    std::ifstream in(path, std::ios::binary);
    std::string archive{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ::unlink(path);
    return archive;
}

std::string ankiPackage(const FixtureCollection& collection, int media) {
    std::vector<ZipMember> members;
    if (collection.schema == 18) {
        members.push_back({"collection.anki2", collectionFile(placeholderCollection())});
        members.push_back({"collection.anki21b", zstdFrame(collectionFile(collection))});
        members.push_back({"meta", std::string("\x08\x03", 2)});
    } else {
        members.push_back({"collection.anki2", collectionFile(collection)});
    }
    members.push_back({"media", "{}"});
    for (int i = 0; i < media; ++i) {
        members.push_back({std::to_string(i), "media " + std::to_string(i)});
    }
    return zipArchive(members);
}

// Changes only the uncompressed size. The compressed size and the checksum stay, so the member's
// data can still be located while its declared length disagrees with it.
std::string withDeclaredSize(std::string archive, const std::string& name, std::uint32_t size) {
    // A local header: signature, 22 bytes, then the size at 22; the name at 30. A central
    // directory header: the size at 24, the name at 46.
    const auto patch = [&](const std::string& signature, std::size_t sizeAt, std::size_t nameAt) {
        for (std::size_t at = archive.find(signature); at != std::string::npos;
             at = archive.find(signature, at + 4)) {
            if (archive.compare(at + nameAt, name.size(), name) == 0) {
                // Copies the number in the machine's own byte order; ZIP fields are little-endian,
                // so this counts on a little-endian host.
                std::memcpy(archive.data() + at + sizeAt, &size, 4);
            }
        }
    };
    patch(std::string("PK\x03\x04", 4), 22, 30);
    patch(std::string("PK\x01\x02", 4), 24, 46);
    return archive;
}

FixtureCollection numberedCollection(int count, int schema) {
    FixtureCollection collection;
    collection.schema = schema;
    collection.types = {{7, "Vocabulary", {"English", "German", "Plural"}}};
    collection.decks = {{1, "Numbers"}};
    // Each note is distinct and holds a non-ASCII letter: n = 2 gives "word 2", "Wort 2", "Wörter
    // 2". A count of 0 gives a collection without notes.
    for (int n = 1; n <= count; ++n) {
        const std::string number = std::to_string(n);
        collection.notes.push_back(
            {7, {"word " + number, "Wort " + number, "W\xC3\xB6rter " + number}, 1});
    }
    return collection;
}

}  // namespace lexbrio::testing
