/*
 * Finds cloze gaps in a text and replaces them with their answers. Both public functions search
 * for "{{c" and let answerStart decide whether a gap opens there. holdsCloze stops at the first
 * gap that is also closed, while clozeAnswers copies the text through from gap to gap.
 */
#include "decks/cloze_notes.h"

#include "base/ascii.h"

namespace lexbrio {
namespace {

// Where the gap that starts at `at` ("{{c1::") has its answer: the offset after "::"; 0 when
// no gap starts there.
std::size_t answerStart(std::string_view text, std::size_t at) {
    if (text.substr(at, 3) != "{{c") {
        return 0;
    }
    std::size_t i = at + 3;
    const std::size_t digits = i;
    while (i < text.size() && isAsciiDigit(text[i])) {
        ++i;
    }
    if (i == digits || text.substr(i, 2) != "::") {
        return 0;
    }
    return i + 2;
}

}  // namespace

bool holdsCloze(std::string_view text) {
    for (std::size_t at = text.find("{{c"); at != std::string_view::npos;
         at = text.find("{{c", at + 1)) {
        if (answerStart(text, at) != 0 && text.find("}}", at) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

std::string clozeAnswers(std::string_view text) {
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find("{{c"); at != std::string_view::npos;
         at = text.find("{{c", from)) {
        const std::size_t answer = answerStart(text, at);
        const std::size_t end = answer == 0 ? std::string_view::npos : text.find("}}", answer);
        // No gap, or one left open: its "{{c" is copied as plain text and the search resumes
        // behind it.
        if (end == std::string_view::npos) {
            out.append(text.substr(from, at + 3 - from));
            from = at + 3;
            continue;
        }
        // The "::" found may belong to a later gap, so it counts as a hint's start where it lies
        // before `end`.
        const std::size_t hint = text.find("::", answer);
        out.append(text.substr(from, at - from));
        out.append(text.substr(answer, (hint < end ? hint : end) - answer));
        from = end + 2;
    }
    out.append(text.substr(from));
    return out;
}

}  // namespace lexbrio
