// Running the package reader, lexbrio-read-package, as git runs its helpers: found where the
// program is installed (lib/lexbrio beside bin), or beside the program in a build tree, or
// in LEXBRIO_EXEC_PATH; the file on its standard input, what it writes read from a pipe within
// a bound. The program itself links none of the libraries that read packages.
#pragma once

#include <string>

namespace lexbrio {

// The helper's path, or empty when none is found; `looked` says where it was looked for.
std::string packageHelperPath(std::string& looked);

// Runs the helper on `inputFd` as `kind` ("apkg" or "kvtml") and puts what it wrote into
// `stream`. The reason it could not be run or did not end well, or empty; a helper that ends
// with status 1 has said why in its stream.
std::string runPackageHelper(int inputFd, const char* kind, std::string& stream);

}  // namespace lexbrio
