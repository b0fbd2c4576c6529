/*
 * Reads a vocabulary document with a streaming XML parser and writes it as one note type with its
 * notes. The parser's callbacks gather languages, entries and lessons in one Document, which also
 * tracks where the parse stands; two sets of rules, chosen by the root element's version, fill the
 * same maps. Nothing is written during the parse, because the columns depend on which languages
 * and plurals occur anywhere in the document. The encoding is settled before the parser is made,
 * and the first error a callback raises ends the parse and becomes the reason returned.
 */
#include "packages/kvtml_document.h"

#include <expat.h>

#include <map>
#include <vector>

#include "base/ascii.h"
#include "decks/delimited_text.h"
#include "decks/text_encoding.h"

namespace lexbrio {
namespace {

// Version 1 fills only the locale, from the words' own attribute, and columnName() then falls back
// on it.
struct Language {
    std::string name;
    std::string locale;
};

// A language without a text has no key in these maps; write() puts an empty field in its place.
struct Entry {
    std::map<int, std::string> texts;    // by language
    std::map<int, std::string> plurals;  // by language
    std::string lesson;
};

// What the parse has found so far, and where it is.
struct Document {
    XML_Parser parser = nullptr;
    std::string error;
    // start() pushes and end() pops. The end handlers run before the pop, so the closing element
    // is still the last one here.
    std::vector<std::string> path;  // the open elements
    // Cleared at every opening and closing tag, so an element does not see the text of its
    // children when it ends.
    std::string text;               // the character data of the innermost element
    std::string title;
    bool version1 = false;
    std::map<int, Language> languages;
    std::map<std::string, Entry> entries;            // by id (version 2)
    std::vector<std::string> order;                  // the entries' ids, in document order
    std::vector<std::string> lessons;                // the open lessons' names
    std::map<std::string, std::string> lessonNames;  // version 1: lesson number to name
    int language = -1;                               // the open identifier or translation
    // While a version 1 <desc> is open, this holds "desc " and the lesson's number instead.
    std::string entry;                               // the open entry's id
    int version1Column = 0;                          // the next <o>/<t> of an entry
};

// expat passes names and values in turn, ended by a null pointer. A missing attribute and an empty
// one both give an empty text.
std::string attribute(const XML_Char** attributes, std::string_view name) {
    for (int i = 0; attributes[i] != nullptr; i += 2) {
        if (name == attributes[i]) {
            return attributes[i + 1];
        }
    }
    return {};
}

// Gives -1 for anything but plain digits: "12" gives 12, while "", "-1" and "1a" give -1. The
// bound is tested before each digit is added, so the largest result is 1000009 and an int cannot
// overflow.
int number(const std::string& text) {
    int value = 0;
    for (const char c : text) {
        if (!isAsciiDigit(c) || value > 100000) {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    return text.empty() ? -1 : value;
}

// True when the innermost open elements are `tail`, written from the outside in. With kvtml,
// entries and entry open, {"entries", "entry"} matches and {"entries"} does not.
bool at(const Document& doc, std::initializer_list<std::string_view> tail) {
    if (doc.path.size() < tail.size()) {
        return false;
    }
    auto it = doc.path.end() - static_cast<std::ptrdiff_t>(tail.size());
    for (const std::string_view name : tail) {
        if (*it++ != name) {
            return false;
        }
    }
    return true;
}

void stop(Document& doc, std::string why) {
    // The first reason is kept, since expat may still call a handler after it has been told to
    // stop.
    if (doc.error.empty()) {
        doc.error = std::move(why);
    }
    XML_StopParser(doc.parser, XML_FALSE);
}

// Joins the open lessons from the outermost in: "Animals" and "Birds" give "Animals::Birds".
std::string lessonPath(const Document& doc) {
    std::string path;
    for (const std::string& name : doc.lessons) {
        path += (path.empty() ? "" : "::") + name;
    }
    return path;
}

void startVersion1(Document& doc, std::string_view name, const XML_Char** attributes) {
    if (name == "e") {
        // The entry's position serves as its id: "0", "1", "2".
        doc.entry = std::to_string(doc.order.size());
        doc.order.push_back(doc.entry);
        // The name is looked up at once, so a lesson's <desc> has to come before the entries that
        // give its number.
        doc.entries[doc.entry].lesson = doc.lessonNames[attribute(attributes, "m")];
        doc.version1Column = 0;
    } else if ((name == "o" || name == "t") && !doc.entry.empty()) {
        // Languages are told apart by position: the first <o> or <t> of an entry is language 0,
        // the next is 1. The first locale given for a position stays.
        doc.language = doc.version1Column++;
        Language& language = doc.languages[doc.language];
        if (language.locale.empty()) {
            language.locale = attribute(attributes, "l");
        }
    } else if (name == "desc") {
        doc.entry = "desc " + attribute(attributes, "no");
    }
}

void XMLCALL start(void* data, const XML_Char* element, const XML_Char** attributes) {
    Document& doc = *static_cast<Document*>(data);
    const std::string_view name = element;
    doc.path.emplace_back(name);
    doc.text.clear();
    // The path already includes this element, so a depth equal to the bound passes and one more
    // does not.
    if (doc.path.size() > static_cast<std::size_t>(kMostKvtmlDepth)) {
        return stop(
            doc, "its elements are nested more than " + std::to_string(kMostKvtmlDepth) + " deep");
    }
    if (doc.path.size() == 1) {
        const std::string version = attribute(attributes, "version");
        // A root element without a version counts as version 1.
        doc.version1 = version.empty() || version.starts_with("1");
        doc.title = attribute(attributes, "title");
    } else if (doc.version1) {
        startVersion1(doc, name, attributes);
    } else if (at(doc, {"identifiers", "identifier"}) || at(doc, {"entry", "translation"})) {
        // An id that is no number gives -1, and the end handlers then ignore the texts inside.
        doc.language = number(attribute(attributes, "id"));
    } else if (at(doc, {"entries", "entry"})) {
        doc.entry = attribute(attributes, "id");
        // A repeated id is listed once, at its first place, and its later texts replace the
        // earlier ones language by language.
        if (doc.entries.find(doc.entry) == doc.entries.end()) {
            doc.order.push_back(doc.entry);
        }
        // Creates the entry even when no translation follows: write() looks up each listed id with
        // at(), which throws for a missing one.
        doc.entries[doc.entry];
    } else if (at(doc, {"container", "entry"}) && !doc.lessons.empty()) {
        Entry& entry = doc.entries[attribute(attributes, "id")];
        // An entry listed in several lessons keeps the first path that is not empty. The path is
        // built from the lesson names read so far, so a container's <name> has to come before its
        // entries.
        if (entry.lesson.empty()) {
            entry.lesson = lessonPath(doc);
        }
    } else if (at(doc, {"container"})) {
        // The empty name holds this level until its <name> closes; the container's end removes it.
        doc.lessons.emplace_back();
    }
}

// A plural of a translation: <plural> under the translation or its number forms, as text of
// its own or in a <text>; not the plural persons of a verb's conjugation.
bool pluralText(const Document& doc) {
    // Goes from the innermost element outwards, so a conjugation inside the translation is met
    // before the translation itself.
    for (std::size_t i = doc.path.size(); i-- > 0;) {
        if (doc.path[i] == "conjugation") {
            return false;
        }
        if (doc.path[i] == "translation") {
            return at(doc, {"plural", "text"}) || at(doc, {"plural"});
        }
    }
    return false;
}

void endVersion1(Document& doc, std::string_view name, const std::string& text) {
    if ((name == "o" || name == "t") && doc.language >= 0 && !doc.entry.empty()) {
        doc.entries[doc.entry].texts[doc.language] = text;
    } else if (name == "desc" && doc.entry.starts_with("desc ")) {
        // Drops the five characters of "desc ": "desc 3" names lesson "3".
        doc.lessonNames[doc.entry.substr(5)] = text;
        doc.entry.clear();
    } else if (name == "e") {
        doc.entry.clear();
    }
}

void endVersion2(Document& doc, std::string_view name, const std::string& text) {
    if (at(doc, {"information", "title"})) {
        doc.title = text;
    } else if (at(doc, {"identifier", "name"}) && doc.language >= 0) {
        doc.languages[doc.language].name = text;
    } else if (at(doc, {"identifier", "locale"}) && doc.language >= 0) {
        doc.languages[doc.language].locale = text;
    } else if (at(doc, {"translation", "text"}) && doc.language >= 0 && !doc.entry.empty()) {
        doc.entries[doc.entry].texts[doc.language] = text;
    } else if (pluralText(doc) && doc.language >= 0 && !doc.entry.empty() && !text.empty()) {
        // Empty text is ignored because a <plural> around a <text> ends after it, usually with
        // nothing of its own, and would wipe what the <text> has just given.
        doc.entries[doc.entry].plurals[doc.language] = text;
    } else if (at(doc, {"container", "name"}) && !doc.lessons.empty()) {
        doc.lessons.back() = text;
    } else if (name == "container" && !doc.lessons.empty()) {
        doc.lessons.pop_back();
    } else if (at(doc, {"entries", "entry"})) {
        doc.entry.clear();
    }
}

void XMLCALL end(void* data, const XML_Char* element) {
    Document& doc = *static_cast<Document*>(data);
    const std::string text(trimmedSpaces(doc.text));
    if (doc.version1) {
        endVersion1(doc, element, text);
    } else {
        endVersion2(doc, element, text);
    }
    doc.text.clear();
    doc.path.pop_back();
}

void XMLCALL characters(void* data, const XML_Char* text, int length) {
    // expat may deliver one run of text in several pieces, so each is appended.
    static_cast<Document*>(data)->text.append(text, static_cast<std::size_t>(length));
}

// An entity declared in the document: none of KDE's declares one, and expanding them is how
// a small document becomes a huge one.
void XMLCALL entityDeclared(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                            const XML_Char*, const XML_Char*, const XML_Char*) {
    stop(*static_cast<Document*>(data), "it declares an entity, which no vocabulary document does");
}

// What the XML declaration says the encoding is, in lower case; empty when it says none.
std::string declaredEncoding(std::string_view bytes) {
    const std::string_view head = bytes.substr(0, std::min<std::size_t>(bytes.size(), 200));
    if (!head.starts_with("<?xml")) {
        return {};
    }
    const std::size_t end = head.find("?>");
    // Example: in <?xml version="1.0" encoding="UTF-8"?> the word is found at 20, its quote is at
    // 29, and the five characters from 30 give "utf-8".
    const std::size_t at = head.substr(0, end).find("encoding=");
    if (at == std::string_view::npos || at + 10 >= head.size()) {
        return {};
    }
    const char quote = head[at + 9];
    const std::size_t close = head.find(quote, at + 10);
    return close == std::string_view::npos ? std::string()
                                           : lowerAscii(head.substr(at + 10, close - at - 10));
}

std::string parse(std::string_view bytes, bool asUtf8, Document& doc) {
    // An encoding named here overrides the document's own declaration; with a null pointer expat
    // goes by the declaration.
    doc.parser = XML_ParserCreate(asUtf8 ? "UTF-8" : nullptr);
    if (doc.parser == nullptr) {
        return "not enough memory to read the document";
    }
    XML_SetUserData(doc.parser, &doc);
    XML_SetElementHandler(doc.parser, start, end);
    XML_SetCharacterDataHandler(doc.parser, characters);
    XML_SetEntityDeclHandler(doc.parser, entityDeclared);
    XML_SetParamEntityParsing(doc.parser, XML_PARAM_ENTITY_PARSING_NEVER);
    const XML_Status status =
        XML_Parse(doc.parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE);
    // A callback's reason comes first: stopping the parser makes XML_Parse fail too, and expat's
    // own message would say only that parsing was aborted.
    std::string why = doc.error;
    if (status != XML_STATUS_OK && why.empty()) {
        why = "line " + std::to_string(XML_GetCurrentLineNumber(doc.parser)) +
              ": it is not well-formed XML: " + XML_ErrorString(XML_GetErrorCode(doc.parser));
    }
    XML_ParserFree(doc.parser);
    doc.parser = nullptr;
    return why;
}

// The column's name: the identifier's, "English" for the locale en.
std::string columnName(const Language& language) {
    const std::string locale = lowerAscii(language.locale);
    // "en", "en_GB" and "en-us" all match, whatever name the document gives the language.
    if (locale == "en" || locale.starts_with("en_") || locale.starts_with("en-")) {
        return "English";
    }
    return !language.name.empty() ? language.name : language.locale;
}

void write(const Document& doc, StreamWriter& out) {
    // Only a language with a plural in at least one entry gets a plural column. With languages 0
    // and 1 and plurals just in 1, each note has three fields: text 0, text 1, plural 1.
    std::vector<int> plurals;
    for (const auto& [id, language] : doc.languages) {
        for (const auto& [key, entry] : doc.entries) {
            if (entry.plurals.count(id) > 0) {
                plurals.push_back(id);
                break;
            }
        }
    }
    out.record("notetype", doc.title);
    for (const auto& [id, language] : doc.languages) {
        out.record("field", columnName(language));
    }
    for (const int id : plurals) {
        out.record("field", columnName(doc.languages.at(id)) + " plural");
    }
    // The fields must follow the order of the field records above: languages by id, then plurals.
    // A text whose language was not declared has no column and is left out.
    for (const std::string& key : doc.order) {
        const Entry& entry = doc.entries.at(key);
        std::vector<std::string> fields;
        for (const auto& [id, language] : doc.languages) {
            const auto text = entry.texts.find(id);
            fields.push_back(text == entry.texts.end() ? std::string() : text->second);
        }
        for (const int id : plurals) {
            const auto plural = entry.plurals.find(id);
            fields.push_back(plural == entry.plurals.end() ? std::string() : plural->second);
        }
        out.note(entry.lesson, fields);
    }
}

}  // namespace

std::string readKvtmlDocument(std::string_view bytes, StreamWriter& out) {
    const std::string declared = declaredEncoding(bytes);
    const bool saysUtf8 = declared.empty() || declared == "utf-8" || declared == "utf8";
    const bool saysWindows = declared == "windows-1252" || declared == "cp1252";
    DecodedText decoded;
    // A document that declares some other encoding is not decoded here; its bytes go to expat as
    // they are.
    if (saysUtf8 || saysWindows) {
        decoded = decodeText(std::string(bytes));
    }
    const bool windows1252 =
        (saysUtf8 || saysWindows) && decoded.encoding == TextEncoding::windows1252;
    Document doc;
    // Decoded text no longer matches its declaration, so the parser is told UTF-8. The same holds
    // for a document that declares Windows-1252 but is not found to be in it: its own bytes are
    // then read as UTF-8.
    std::string why = parse(windows1252 ? std::string_view(decoded.text) : bytes,
                            windows1252 || saysWindows, doc);
    if (!why.empty()) {
        return why;
    }
    // Tested before the first record, so a document that is refused writes nothing.
    if (doc.languages.size() < 2) {
        return "it holds words of " +
               std::string(doc.languages.empty()
                               ? "no language"
                               : "one language only (" + columnName(doc.languages.begin()->second) +
                                     ")") +
               ": a drill needs two";
    }
    out.record("kind", "KDE vocabulary document");
    out.record("source", doc.version1 ? "version 1" : "version 2");
    if (!doc.title.empty()) {
        out.record("title", doc.title);
    }
    // Told only when the bytes turned out to be Windows-1252 although the document says UTF-8 or
    // names no encoding.
    if (windows1252 && saysUtf8) {
        out.record("windows1252", "-");
    }
    write(doc, out);
    return {};
}

}  // namespace lexbrio
