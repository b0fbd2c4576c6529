/*
 * Parses a stream of length-prefixed records into a PackageContent, and builds such records for
 * the writing side. readPackageStream cuts one record at a time off the front of its view and has
 * take file it under what was read so far, so a notetype must come before its fields, and those
 * before its notes. Only an end record with nothing after it gives content; every failure gives a
 * fresh one that holds just the error.
 */
#include "decks/package_stream.h"

#include <charconv>

namespace lexbrio {
namespace {

constexpr char kFieldSeparator = '\x1F';

// Gives at least one field, since an empty text yields one empty field; take relies on this when
// it reads the front.
std::vector<std::string> splitFields(std::string_view text) {
    std::vector<std::string> fields;
    for (;;) {
        const std::size_t end = text.find(kFieldSeparator);
        fields.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            return fields;
        }
        text.remove_prefix(end + 1);
    }
}

// Both views point into the stream's bytes, so take copies what it keeps.
struct Record {
    std::string_view tag;
    std::string_view payload;
};

// The next record of `stream`, taken off its front; false when the format is broken.
bool nextRecord(std::string_view& stream, Record& record) {
    const std::size_t space = stream.find(' ');
    const std::size_t end = stream.find('\n');
    if (space == std::string_view::npos || end == std::string_view::npos || space > end) {
        return false;
    }
    std::size_t length = 0;
    const char* const digits = stream.data() + space + 1;
    const auto [stop, error] = std::from_chars(digits, stream.data() + end, length);
    // The length is compared before it is subtracted, so an overlong one cannot wrap the unsigned
    // sum. In "kind 3\nabc\n", end is 6 and 4 bytes follow it: 3 of payload and the closing LF at
    // 10.
    if (error != std::errc() || stop != stream.data() + end || end + 1 > stream.size() ||
        length > stream.size() - end - 1 || stream.size() - end - 1 - length < 1 ||
        stream[end + 1 + length] != '\n') {
        return false;
    }
    record.tag = stream.substr(0, space);
    record.payload = stream.substr(end + 1, length);
    stream.remove_prefix(end + 2 + length);
    return true;
}

// Takes one record into `content`; false when it has no place there.
bool take(const Record& record, PackageContent& content) {
    const std::string_view tag = record.tag;
    const std::string_view payload = record.payload;
    if (tag == "kind") {
        content.kind = payload;
    } else if (tag == "source") {
        content.source = payload;
    } else if (tag == "title") {
        content.title = payload;
    } else if (tag == "media") {
        // The number must fill the payload: "12x" stops at the x and fails the stream.
        const auto [end, error] =
            std::from_chars(payload.data(), payload.data() + payload.size(), content.media);
        return error == std::errc() && end == payload.data() + payload.size();
    } else if (tag == "windows1252") {
        content.windows1252 = true;
    } else if (tag == "notetype") {
        content.noteTypes.push_back({std::string(payload), {}, {}});
    } else if (tag == "field" && !content.noteTypes.empty() &&
               content.noteTypes.back().notes.empty()) {
        // A field that comes after a note fails the stream, so the field list is complete before
        // the first note.
        content.noteTypes.back().fields.emplace_back(payload);
    } else if (tag == "note" && !content.noteTypes.empty()) {
        // The first part is the deck. The number of fields is not checked against the note type's
        // here.
        std::vector<std::string> fields = splitFields(payload);
        PackageNote note{std::move(fields.front()), {}};
        fields.erase(fields.begin());
        note.fields = std::move(fields);
        content.noteTypes.back().notes.push_back(std::move(note));
    } else {
        return false;
    }
    return true;
}

PackageContent failed(std::string error) {
    PackageContent content;
    content.error = std::move(error);
    return content;
}

}  // namespace

// The length counts bytes, so a payload may hold spaces and LFs; a tag may not, as nextRecord ends
// it at the first space.
void appendPackageRecord(std::string& out, std::string_view tag, std::string_view payload) {
    out.append(tag);
    out += ' ';
    out += std::to_string(payload.size());
    out += '\n';
    out.append(payload);
    out += '\n';
}

std::string notePayload(std::string_view deck, const std::vector<std::string>& fields) {
    std::string payload(deck);
    for (const std::string& field : fields) {
        payload += kFieldSeparator;
        payload += field;
    }
    return payload;
}

PackageContent readPackageStream(std::string_view stream) {
    PackageContent content;
    Record record;
    while (!stream.empty()) {
        if (!nextRecord(stream, record)) {
            return failed("the package reader's answer is not in its format");
        }
        if (record.tag == "error") {
            return failed(std::string(record.payload));
        }
        if (record.tag == "end") {
            // Bytes after the end record lead to the error below the loop.
            if (!stream.empty()) {
                break;
            }
            return content;
        }
        if (!take(record, content)) {
            return failed("the package reader's answer is not in its format");
        }
    }
    return failed("the package reader's answer was cut short");
}

}  // namespace lexbrio
