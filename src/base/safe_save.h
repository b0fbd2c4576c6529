// Saving files so that a name always holds the old file or the new one, whole: each file is
// written and synced as a temporary beside its name, and only then put in its place.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lexbrio {

// What a save does with a name that is taken.
enum class SaveMode {
    // Whatever has the name is replaced, as rename(2) replaces it. A symbolic link is followed,
    // so that it stays a link, and a dangling one has its target created.
    replace,
    // As `replace`, but only an ordinary file is replaced: anything else is refused.
    replaceOrdinaryFile,
    // Only where the name is free, and still free when the file is put in place: a file that
    // appears meanwhile is never replaced. A symbolic link takes its name like any file.
    create,
};

enum class SaveRefusal {
    none,
    nameTaken,        // `create` met a name that exists; the system's EEXIST
    readOnly,         // "it is read-only": the old file's mode bits deny this user writing it
    notOrdinaryFile,  // "it is not an ordinary file", for `replaceOrdinaryFile`
    system,           // the system refused; `error` is its error number
    content,          // the caller's own reason: what was to be saved cannot be
};

struct SaveResult {
    bool saved = false;
    std::string reason;  // when not saved: the system's reason, or the program's own
    SaveRefusal refusal = SaveRefusal::none;
    int error = 0;     // the system's error number behind `reason`, when it gave the reason
    std::string path;  // the file refused, as the caller named it
    // When a failure in commit() leaves files behind: which, and why, as a clause for after
    // the reason ("the new B wait in ..."); empty when it left every name as it was.
    std::string left;
};

// Several files saved together. add() checks each name before anything is written; prepare()
// writes every file to its temporary; commit() puts them all in place. Nothing that has one of
// the names is touched before commit(), and a failure or abort() before it, or the batch's
// end, removes every temporary. The batch is empty again after commit() or abort().
class SaveBatch {
  public:
    explicit SaveBatch(SaveMode mode) : mode_(mode) {}
    ~SaveBatch() { abort(); }
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

    // Adds the file `path` (a file system path, used as it is) to hold `bytes`, unless what
    // can be known without writing refuses it: a taken name in `create` mode, a read-only
    // file, a file of another kind in `replaceOrdinaryFile` mode, a name or a directory that the
    // system refuses (too long, missing, not writable). A refused file is not added.
    SaveResult add(const std::string& path, std::string bytes);

    // Writes each file added since the last prepare() to a temporary beside it, with the old
    // file's permissions, and syncs it. Temporaries that saves killed before their end left in
    // these directories are removed first, once per directory. On a failure every temporary
    // of the batch is removed and the batch is empty.
    SaveResult prepare();

    // Prepares what is not yet prepared, then puts every file in its place and syncs each
    // directory. Several files go in place under a commit record (base/commit_record.h),
    // written and synced before the first, so that a run killed among them is finished by the
    // next. In `create` mode a name taken since add() stops the commit: the files of this
    // batch already in place are removed again, and the refusal names the file. A rename that
    // fails after others leaves the rest in their temporaries under the record, for the next
    // run to put in place. Whatever a failure leaves, and why, is in the result's `left`.
    SaveResult commit();

    // Removes every temporary of the batch; no file that has one of the names was touched.
    void abort();

  private:
    struct File {
        std::string path;       // as the caller named it
        std::string target;     // where it goes: the end of its links, for the replacing modes
        std::string directory;  // the target's, where its temporary is made
        std::string bytes;
        bool replacing = false;  // an ordinary file is there, whose permissions the new one keeps
        mode_t oldMode = 0;
        std::string temporary;   // the temporary's name, once prepared
        std::uint64_t size = 0;  // the content's, for the commit record
        std::uint64_t hash = 0;
        bool prepared = false;
        bool committed = false;  // in place (in `create` mode linked, the temporary still there)
    };
    // A file that an undo could not remove, and why.
    struct Leftover;

    SaveResult prepareFile(File& file);
    // `result`, a refusal before anything was put in place, with the temporaries removed and
    // any that could not be named in it; the batch is then empty.
    SaveResult abandoned(SaveResult result);
    SaveResult writeRecord();
    SaveResult linkAll();
    SaveResult renameAll();
    void removeTemporaries(std::vector<Leftover>& left);
    void undoLinks(std::vector<Leftover>& left);
    void dropRecord(std::vector<Leftover>& left);
    static std::string unrecorded(const std::vector<Leftover>& left);
    static std::string nothingInPlace(const std::vector<Leftover>& left);
    void syncDirectories(bool committedOnly) const;

    SaveMode mode_;
    bool recorded_ = false;  // a commit record is written for this commit
    std::string recordDirectory_;
    std::vector<File> files_;
    std::vector<std::string> cleanedDirectories_;  // where this batch removed stale temporaries
};

}  // namespace lexbrio
