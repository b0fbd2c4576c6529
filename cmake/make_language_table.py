#!/usr/bin/env python3
"""Writes the table of language names the deck reader knows column names by: the ISO 639
languages that have a two-letter code, by their English names, their names in the common
languages (the translations Debian's iso-codes ships) and their ISO 639 codes.

Usage: make_language_table.py ISO_CODES_JSON_DIR LOCALE_DIR OUTPUT.cpp
"""
import gettext
import json
import os
import re
import sys

# The languages whose names for the languages are known: those learners write column names in.
LOCALES = ["de", "fr", "es", "it", "pt", "pl", "ru", "nl", "sv", "da", "nb", "fi", "cs", "hu",
           "ro", "tr", "uk"]
DOMAINS = ["iso_639-3", "iso_639-2"]


def ascii_lower(text):
    return "".join(c.lower() if c.isascii() else c for c in text)


def single_names(name):
    """The one-word names in an ISO name: "Spanish; Castilian" gives both, "Greek, Modern
    (1453-)" gives Greek, "Modern Greek" none."""
    name = re.sub(r"\([^)]*\)", "", name)
    for part in re.split(r"[;,]", name):
        part = part.strip()
        if part and " " not in part and "-" not in part and "'" not in part:
            yield part


def variants(name):
    """The name as a column may write it, letter case beyond ASCII too: "немецкий" and
    "Немецкий"; the reader lowers ASCII letters alone."""
    return {ascii_lower(name), ascii_lower(name.lower()), ascii_lower(name[:1].upper() + name[1:].lower())}


def main():
    json_dir, locale_dir, output = sys.argv[1:4]
    languages = {}  # alpha_2 -> (English names, codes)
    for standard in ["639-3", "639-2"]:
        with open(os.path.join(json_dir, "iso_%s.json" % standard), encoding="utf-8") as f:
            for entry in json.load(f)[standard]:
                code = entry.get("alpha_2")
                if not code:
                    continue
                names, codes = languages.setdefault(code, (set(), set()))
                for key in ["name", "common_name"]:
                    if key in entry:
                        names.add(entry[key])
                for key in ["alpha_2", "alpha_3", "bibliographic"]:
                    if key in entry:
                        codes.add(entry[key])
    rows = set()  # (name, code, written in)
    english = {}
    for code, (names, codes) in languages.items():
        for name in sorted(names):
            for single in single_names(name):
                english.setdefault(code, single)
                for form in variants(single):
                    rows.add((form, code, "en"))
        for other in codes:
            rows.add((other, code, ""))
    for locale in LOCALES:
        for domain in DOMAINS:
            path = os.path.join(locale_dir, locale, "LC_MESSAGES", domain + ".mo")
            if not os.path.exists(path):
                continue
            with open(path, "rb") as f:
                translation = gettext.GNUTranslations(f)
            for code, (names, _) in languages.items():
                for name in names:
                    translated = translation.gettext(name)
                    if translated == name:
                        continue
                    for single in single_names(translated):
                        for form in variants(single):
                            rows.add((form, code, locale))
    rows = sorted(rows, key=lambda row: (row[0].encode("utf-8"), row[1], row[2]))
    text = bytearray()
    entries = []
    for name, code, written in rows:
        encoded = name.encode("utf-8")
        entries.append((len(text), len(encoded), code, written))
        text += encoded

    def c_string(data):
        return '"' + "".join(chr(b) if 32 <= b < 127 and b not in (34, 92, 63) else "\\%03o" % b
                             for b in data) + '"'

    with open(output, "w", encoding="ascii") as out:
        out.write("// Made by cmake/make_language_table.py from Debian's iso-codes when the program is\n"
                  "// built: not to be edited.\n"
                  "#include \"decks/language_names.h\"\n\nnamespace lexbrio {\n\n")
        out.write("const char kLanguageNameText[] =\n")
        for start in range(0, len(text), 60):
            out.write("    %s\n" % c_string(text[start:start + 60]))
        out.write("    ;\n\nconst LanguageNameEntry kLanguageNameEntries[] = {\n")
        for offset, length, code, written in entries:
            out.write('    {%d, %d, "%s", "%s"},\n' % (offset, length, code, written))
        out.write("};\n\nconst std::size_t kLanguageNameEntryCount = %d;\n\n" % len(entries))
        # The English names one after another too, each entry its offset and length: a table
        # of pointers would be relocated, and so written, at every start.
        english_text = bytearray()
        english_entries = []
        for code in sorted(english):
            encoded = english[code].encode("utf-8")
            english_entries.append((code, len(english_text), len(encoded)))
            english_text += encoded
        assert len(english_text) < 1 << 16 and all(e[2] < 1 << 8 for e in english_entries)
        out.write("const char kEnglishLanguageNameText[] =\n")
        for start in range(0, len(english_text), 60):
            out.write("    %s\n" % c_string(english_text[start:start + 60]))
        out.write("    ;\n\nconst EnglishLanguageName kEnglishLanguageNames[] = {\n")
        for code, offset, length in english_entries:
            out.write('    {"%s", %d, %d},\n' % (code, offset, length))
        out.write("};\n\nconst std::size_t kEnglishLanguageNameCount = %d;\n\n" % len(english))
        out.write("}  // namespace lexbrio\n")


main()
