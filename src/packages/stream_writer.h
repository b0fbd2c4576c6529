// The package reader's side of the stream it hands the import (decks/package_stream.h): records
// written to a descriptor as they are made, a buffer's worth at a time, so that the notes are
// never held twice.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lexbrio {

class StreamWriter {
  public:
    explicit StreamWriter(int fd) : fd_(fd) {}

    void record(std::string_view tag, std::string_view payload);
    void note(std::string_view deck, const std::vector<std::string>& fields);
    // Writes what is buffered; false when the reading end is gone.
    bool flush();

  private:
    int fd_;
    std::string buffer_;
};

}  // namespace lexbrio
