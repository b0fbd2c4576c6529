/*
 * Turns an open collection database into note type, field and note records on a stream. The note
 * types and decks are gathered first, from JSON or from tables, into one Collection, so that the
 * later steps are the same for both layouts. The counts are checked next, before cards and notes
 * are loaded into memory; the notes are then sorted by id and handed to their types by index.
 * Writing starts after the last query, so when a reason is returned from here, no record has been
 * written here.
 */
#include "packages/anki_collection.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_map>
#include <vector>

#include "base/number_text.h"

namespace lexbrio {
namespace {

using nlohmann::json;

// The fields are collected in the order the source gives them and sorted by ord just before
// writing. `notes` holds indexes into the sorted list of notes, so that list must not be reordered
// once they are filled in.
struct NoteType {
    std::string name;
    std::vector<std::pair<std::int64_t, std::string>> fields;  // by ord
    std::vector<std::int64_t> notes;                           // their places in `notes`
};

struct Collection {
    std::map<std::int64_t, NoteType> types;  // by id, the order they are told in
    std::unordered_map<std::int64_t, std::string> decks;
};

// JSON nested deeper than this is no collection's: refused before it is parsed.
constexpr int kMostJsonDepth = 32;

// Follows the nesting without parsing: one level up for an opening brace or bracket, one down for
// a closing one, and neither inside a string. 32 levels open at once pass, the 33rd gives false.
// Syntax is not judged here; the parse does that.
bool shallowJson(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            i += c == '\\' ? 1 : 0;
            inString = c != '"';
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > kMostJsonDepth) {
                return false;
            }
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

// The id inside the object wins; the key it is stored under is the fallback when that id is
// missing or no integer. The key must be a number to its last character: "12" gives 12, while
// "12a" and "" give nothing.
std::optional<std::int64_t> idOf(const json& value, std::string_view key) {
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), id);
    if (error != std::errc() || end != key.data() + key.size()) {
        return std::nullopt;
    }
    return id;
}

std::string stringOf(const json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : "";
}

// col.models and col.decks, JSON objects of objects by id.
std::string readJsonTypes(std::string_view models, std::string_view decks, Collection& into) {
    if (!shallowJson(models) || !shallowJson(decks)) {
        return "the collection's note types or decks are nested too deep to be Anki's";
    }
    // Parsed without exceptions: malformed text gives a discarded value, which is no object, so
    // the check below catches it along with well-formed JSON of another kind. Empty text, as from
    // a col table without rows, ends there too.
    const json types = json::parse(models, nullptr, false);
    const json deckList = json::parse(decks, nullptr, false);
    if (!types.is_object() || !deckList.is_object()) {
        return "the collection's note types or decks (col.models, col.decks) are not JSON "
               "objects";
    }
    for (const auto& [key, model] : types.items()) {
        const auto id = model.is_object() ? idOf(model.value("id", json()), key) : std::nullopt;
        // An entry without a usable id is passed over and the rest is still read.
        if (!id) {
            continue;
        }
        NoteType& type = into.types[*id];
        type.name = stringOf(model, "name");
        const auto fields = model.find("flds");
        if (fields == model.end() || !fields->is_array()) {
            continue;
        }
        for (const json& field : *fields) {
            if (field.is_object()) {
                const json ord = field.value("ord", json());
                // A field without an integer ord counts as 0; the stable sort before writing keeps
                // such fields in the order of the array.
                type.fields.emplace_back(ord.is_number_integer() ? ord.get<std::int64_t>() : 0,
                                         stringOf(field, "name"));
            }
        }
    }
    for (const auto& [key, deck] : deckList.items()) {
        const auto id = deck.is_object() ? idOf(deck.value("id", json()), key) : std::nullopt;
        if (id) {
            into.decks[*id] = stringOf(deck, "name");
        }
    }
    return {};
}

// A schema-18 deck name, its levels joined by 0x1F, written as schema 11 writes it.
std::string deckName(std::string_view stored) {
    std::string name;
    for (const char c : stored) {
        // Example: "Languages", 0x1F, "Spanish" becomes "Languages::Spanish".
        if (c == '\x1F') {
            name += "::";
        } else {
            name += c;
        }
    }
    return name;
}

// The types have to be loaded before the fields, because a field row whose type is unknown is
// dropped.
std::string readTableTypes(CollectionDb& db, Collection& into) {
    std::string why = db.query("SELECT id, name FROM notetypes", [&](const CollectionRow& row) {
        into.types[row.integer(0)].name = row.text(1);
        return true;
    });
    if (why.empty()) {
        why = db.query("SELECT ntid, ord, name FROM fields", [&](const CollectionRow& row) {
            const auto type = into.types.find(row.integer(0));
            if (type != into.types.end()) {
                type->second.fields.emplace_back(row.integer(1), row.text(2));
            }
            return true;
        });
    }
    if (why.empty()) {
        why = db.query("SELECT id, name FROM decks", [&](const CollectionRow& row) {
            into.decks[row.integer(0)] = deckName(row.text(1));
            return true;
        });
    }
    return why;
}

// The layout is told by which table exists, notetypes being looked for first. `schema` is set
// before anything is read, and is left as it was when neither table is there.
std::string readTypes(CollectionDb& db, Collection& into, int& schema) {
    if (db.hasTable("notetypes")) {
        schema = 18;
        return readTableTypes(db, into);
    }
    if (!db.hasTable("col")) {
        return "it holds no Anki collection: the database has neither a col nor a notetypes "
               "table";
    }
    schema = 11;
    std::string models;
    std::string decks;
    const std::string why =
        db.query("SELECT models, decks FROM col", [&](const CollectionRow& row) {
            // Copied, because the row's text is gone once the query ends. Returning false stops
            // after the first row.
            models = row.text(0);
            decks = row.text(1);
            return false;
        });
    return why.empty() ? readJsonTypes(models, decks, into) : why;
}

// For a query that answers with a single count. A count equal to `most` still passes.
std::string countWithin(CollectionDb& db, const char* sql, std::size_t most, const char* what) {
    std::int64_t count = 0;
    const std::string why = db.query(sql, [&](const CollectionRow& row) {
        count = row.integer(0);
        return false;
    });
    if (why.empty() && static_cast<std::uint64_t>(count) > most) {
        return "the collection holds " + withThousands(count) + " " + what + ", more than the " +
               withThousands(static_cast<long long>(most)) + " a package is read with";
    }
    return why;
}

// Gives exactly `count` fields, whatever the text holds, so that a note matches its type's field
// records. For a count of 3, "a", 0x1F, "b" gives "a", "b" and an empty field; for a count of 1 it
// gives "a" and drops the rest.
std::vector<std::string> splitFields(std::string_view text, std::size_t count) {
    std::vector<std::string> fields;
    while (fields.size() < count) {
        const std::size_t end = text.find('\x1F');
        fields.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return fields;
}

}  // namespace

std::string readAnkiCollection(CollectionDb& db, StreamWriter& out, int& schema) {
    Collection collection;
    std::string why = readTypes(db, collection, schema);
    if (why.empty()) {
        why = countWithin(db, "SELECT count(*) FROM notes", kMostPackageNotes, "notes");
    }
    if (why.empty()) {
        why = countWithin(db, "SELECT count(*) FROM cards", 10 * kMostPackageNotes, "cards");
    }
    // A note's deck is that of its first card.
    std::unordered_map<std::int64_t, std::int64_t> deckOfNote;
    if (why.empty()) {
        why = db.query("SELECT nid, did FROM cards", [&](const CollectionRow& row) {
            // emplace leaves an existing entry alone, so the first row for a note decides and its
            // later cards change nothing.
            deckOfNote.emplace(row.integer(0), row.integer(1));
            return true;
        });
    }
    struct Note {
        std::int64_t id;
        std::int64_t type;
        std::string fields;
    };
    std::vector<Note> notes;
    if (why.empty()) {
        why = db.query("SELECT id, mid, flds FROM notes", [&](const CollectionRow& row) {
            notes.push_back({row.integer(0), row.integer(1), std::string(row.text(2))});
            return true;
        });
    }
    if (!why.empty()) {
        return why;
    }
    // Must come before the loop below, which hands out places in this order; it also makes the
    // notes of a type come out by id.
    std::stable_sort(notes.begin(), notes.end(),
                     [](const Note& a, const Note& b) { return a.id < b.id; });
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const auto type = collection.types.find(notes[i].type);
        // A note whose type is unknown gets no place and is therefore not written.
        if (type != collection.types.end()) {
            type->second.notes.push_back(static_cast<std::int64_t>(i));
        }
    }
    for (auto& [id, type] : collection.types) {
        if (type.notes.empty()) {
            continue;
        }
        std::stable_sort(type.fields.begin(), type.fields.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        out.record("notetype", type.name);
        for (const auto& field : type.fields) {
            out.record("field", field.second);
        }
        for (const std::int64_t place : type.notes) {
            Note& note = notes[static_cast<std::size_t>(place)];
            const auto deck = deckOfNote.find(note.id);
            // The name is missing when the note has no card or when the card's deck is not listed;
            // both give an empty deck name.
            const auto name = deck == deckOfNote.end() ? collection.decks.end()
                                                       : collection.decks.find(deck->second);
            out.note(name == collection.decks.end() ? std::string_view() : name->second,
                     splitFields(note.fields, type.fields.size()));
            // Each note is written once, so its text is freed here. Swapping with an empty string
            // gives the memory back, which clear() need not do.
            std::string().swap(note.fields);
        }
    }
    return {};
}

}  // namespace lexbrio
