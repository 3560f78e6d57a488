#pragma once
// The one place where a stored or typed path becomes a path on this system:
// a backslash is read as '/', and an existing file or folder is found whatever
// the case of each part of its name.
//
// A folder's names are read from the system at each lookup, except while a
// FolderListingScope lives on the calling thread (a compile): each folder is
// then listed once, and the lookups in it are answered from that list, which
// the writers of platform/ (AtomicFile) keep up to date with the files they
// create, rename and remove.
#include <QString>

// Backslashes to slashes, nothing else.
QString normalizeSeparators(const QString& path);

// The existing path that matches, part by part, without regard to case; when a
// part does not exist, the rest is kept as given (so a file to create keeps the
// case the system gives it, in the folder that does exist).
QString resolvePath(const QString& path);

// True when resolvePath finds an existing file (not a folder).
bool fileExists(const QString& path);

// What the path names as written (no case-blind search, links not followed):
// nothing, a file, a folder or something else. Answered from the kept list of
// its folder inside a FolderListingScope, else by the system.
enum class EntryKind { None, File, Folder, Other };
EntryKind entryKind(const QString& path);

// While one lives, the folders that resolvePath and fileExists look into on
// this thread are listed once and kept: a compile asks for hundreds of names
// in one or two folders, most of them names that do not exist. Changes made
// by other programs meanwhile are not seen until the scope ends, as a compile
// reads its folder as it stood when it started; the changes of this program's
// own writers are (noteFileCreated, noteFileRemoved). Scopes nest; the lists
// go when the outermost ends. Other threads are not affected.
class FolderListingScope {
public:
    FolderListingScope();
    ~FolderListingScope();
    FolderListingScope(const FolderListingScope&) = delete;
    FolderListingScope& operator=(const FolderListingScope&) = delete;
};

// Tell the kept folder lists of this thread (if any) that a file now exists
// under that name, or no longer does. Called by the writers that create,
// rename and remove files.
void noteFileCreated(const QString& path);
void noteFileRemoved(const QString& path);
