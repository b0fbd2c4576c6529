// What import takes a file for by its first bytes: the signatures of what is plainly not text,
// the share of zero and control bytes that makes a file binary, and KDE's documents.
#include "decks/file_kind.h"

#include <gtest/gtest.h>

#include <string>

using namespace lexbrio;
using namespace std::string_literals;

namespace {

// `size` bytes of words, `controls` of them control bytes spread through the first 64 KiB.
std::string textWithControls(std::size_t size, std::size_t controls, char control) {
    std::string text(size, 'a');
    for (std::size_t i = 0; i < size; i += 10) {
        text[i] = '\n';
    }
    for (std::size_t i = 0; i < controls; ++i) {
        text[5 + i * (std::min(size, kKindSampleBytes) / (controls + 1))] = control;
    }
    return text;
}

TEST(FileKind, KnowsWhatIsPlainlyNotTextByItsFirstBytes) {
    const struct {
        std::string head;
        FileKind kind;
        std::string reason;
    } cases[] = {
        {"PK\3\4\x14\0\0\0"s, FileKind::zipArchive, "it is a ZIP archive, not a text deck"},
        {"SQLite format 3\0\x10\0"s, FileKind::sqlite, "it is an SQLite database, not a text deck"},
        {"\x28\xB5\x2F\xFD\x04\0"s, FileKind::zstd, "it is zstd-compressed data, not a text deck"},
        {"\x1F\x8B\x08\0"s, FileKind::gzip, "it is gzip-compressed data, not a text deck"},
        {"\x89PNG\r\n\x1A\n\0\0"s, FileKind::png, "it is a PNG picture, not a text deck"},
        {"\xFF\xD8\xFF\xE0"s, FileKind::jpeg, "it is a JPEG picture, not a text deck"},
        {"GIF89a\1\0"s, FileKind::gif, "it is a GIF picture, not a text deck"},
        {"%PDF-1.7\n"s, FileKind::pdf, "it is a PDF document, not a text deck"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const FileKindFound found = fileKind(c.head + "dog\tHund\n");
        EXPECT_EQ(found.kind, c.kind);
        EXPECT_EQ(notTextReason(found), c.reason);
    }
}

TEST(FileKind, TextKeepsAStrayZeroByteButNotMoreThanOneInAHundred) {
    // 1 % of the first 64 KiB is 655 bytes: that many is still text, one more is not.
    EXPECT_EQ(fileKind(textWithControls(200000, 655, '\0')).kind, FileKind::text);
    const FileKindFound zeros = fileKind(textWithControls(200000, 656, '\0'));
    EXPECT_EQ(zeros.kind, FileKind::controlBytes);
    EXPECT_EQ(notTextReason(zeros),
              "it is not text: 656 of its first 65,536 bytes are zero bytes or control characters");
    // A short deck is measured as 4 KiB: 40 control bytes are still text, 41 are not.
    EXPECT_EQ(fileKind(textWithControls(1000, 41, '\x01')).kind, FileKind::controlBytes);
    EXPECT_EQ(fileKind(textWithControls(1000, 40, '\x1B')).kind, FileKind::text);
    EXPECT_EQ(fileKind("dog\tHund\0\n"s).kind, FileKind::text) << "a stray zero byte";
    EXPECT_EQ(fileKind("dog\tHund\r\nman\tMann\r\n").kind, FileKind::text)
        << "tab, CR and LF are a text's own";
    EXPECT_EQ(fileKind("\xFF\xFE"
                       "d\0o\0g\0\t\0H\0u\0n\0d\0\n\0"s)
                  .kind,
              FileKind::text)
        << "UTF-16 with its mark";
    EXPECT_EQ(fileKind("").kind, FileKind::text);
}

TEST(FileKind, KnowsAKdeVocabularyDocumentByItsRoot) {
    const struct {
        std::string head;
        FileKind kind;
    } cases[] = {
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE kvtml SYSTEM \"x.dtd\">\n<!-- c -->\n<kvtml "
         "version=\"2.0\">",
         FileKind::kdeVocabulary},
        {"\xEF\xBB\xBF<kvtml>", FileKind::kdeVocabulary},
        {"<?xml version=\"1.0\"?><html>", FileKind::text},
        {"<kvtm", FileKind::text},
        {"dog\t<kvtml>\n", FileKind::text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head);
        EXPECT_EQ(fileKind(c.head).kind, c.kind);
    }
}

}  // namespace
