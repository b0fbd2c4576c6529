/*
 * Words an import plan for the user. packagePlanText writes a heading, an encoding note if one is
 * due, a block for each note type and a line on media, while packageTitleText tells where the
 * title came from. Both compare plan.kind with the same literal to choose between a document's
 * words and a package's, so a change to that spelling has to be made in both and wherever the kind
 * is set.
 */
#include "app/package_plan_text.h"

#include "app/list_text.h"
#include "base/number_text.h"
#include "base/shown_text.h"

namespace lexbrio {
namespace {

std::string fieldText(const DeckColumn& column) {
    // Number 0 stands for no field, as for a note type without a plural; any other number is shown
    // unchanged beside the field's name.
    if (column.number == 0) {
        return "none";
    }
    return "field " + std::to_string(column.number) + ", " + inQuotes(shownText(column.name));
}

// A note type, or for a KDE document its words as a whole.
std::string noteTypeText(const PackageNoteTypePlan& type, bool document) {
    std::string out =
        (document ? "  document " : "  note type ") + inQuotes(shownText(type.name)) + ", " +
        (document ? counted(type.notes, "entry", "entries") : counted(type.notes, "note", "notes"));
    // A type with a reason in leftOut ends here on its one line, without the field lines.
    if (!type.leftOut.empty()) {
        return out + ": left out, " + shownText(type.leftOut) + "\n";
    }
    out += ":\n";
    out += "    English:  " + fieldText(type.english) + "\n";
    out += "    foreign:  " + fieldText(type.foreign) + "\n";
    out += "    plural:   " + fieldText(type.plural) + "\n";
    if (type.guessed) {
        out +=
            "    The fields are a guess: their names do not say which is English; --columns "
            "E,F[,P] chooses others.\n";
    }
    return out;
}

}  // namespace

std::string packagePlanText(const std::string& shownFile, const PackagePlan& plan) {
    std::string out = "Import of " + shownFile + " (" + shownText(plan.kind);
    out += plan.source.empty() ? "" : ", " + shownText(plan.source);
    out += "):\n";
    if (plan.windows1252) {
        out += "  encoding:   it says UTF-8 but is not: read as Windows-1252\n";
    }
    for (const PackageNoteTypePlan& type : plan.noteTypes) {
        out += noteTypeText(type, plan.kind == "KDE vocabulary document");
    }
    if (plan.media > 0) {
        out += "  media:      " + counted(static_cast<std::size_t>(plan.media), "file", "files") +
               ", not imported (a list holds no sound or picture)\n";
    }
    return out;
}

std::string packageTitleText(TitleSource source, const PackagePlan& plan) {
    // A KDE document's lessons stand where a package's decks do.
    const bool document = plan.kind == "KDE vocabulary document";
    const std::string decks = document ? "lessons" : "decks";
    const std::string notes = document ? "entries'" : "notes'";
    switch (source) {
        case TitleSource::packageDeck:
            // Cutting the last letter makes the singular. A package with 3 decks gives "from the
            // parent deck of the notes' 3 decks", and one with a single deck gives "from the
            // notes' deck".
            return plan.decks > 1
                       ? "from the parent " + decks.substr(0, decks.size() - 1) + " of the " +
                             notes + " " + std::to_string(plan.decks) + " " + decks
                       : "from the " + notes + " " + decks.substr(0, decks.size() - 1);
        case TitleSource::documentTitle:
            return "from the document's title";
        default:
            break;
    }
    return plan.decksApart
               ? "from the lists' name: the " + notes + " " + decks + " have no common parent"
               : std::string("from the lists' name");
}

}  // namespace lexbrio
