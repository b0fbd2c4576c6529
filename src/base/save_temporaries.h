// The temporary files of a save: made beside their target, unnamed where the file system
// allows, named ".lexbrio-save-PID-N.tmp" otherwise or once written, and those that killed
// saves left removed.
#pragma once

#include <string>

namespace lexbrio {

// A new file in `directory` to write, so that the rename into place stays within one file
// system: its descriptor, or -1 with errno set. Unnamed (O_TMPFILE) where the file system
// allows it, so that a save killed while writing leaves nothing behind; `name` stays empty
// until it has one.
int createTemporary(const std::string& directory, std::string& name);

// Gives the unnamed file `fd` a temporary name in `directory`, so that it can be put in place
// after its descriptor is closed: 0, or the system's error.
int nameTemporary(int fd, const std::string& directory, std::string& name);

// The name of a temporary of this process that no file of a save has (its serial is 0): for a
// file written beside the saves, which a killed run may leave as they do.
std::string reservedTemporaryLeaf();

// Removes the temporaries in `directory` whose process is gone, but for those a commit record
// there still names.
void removeStaleTemporaries(const std::string& directory);

}  // namespace lexbrio
