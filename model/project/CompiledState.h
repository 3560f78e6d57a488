#pragma once
// Whether the program image in the project's folder is the program of the
// project: the one rule that Send, the comparison before debug mode and the
// information window follow.
//
// The compiler builds the image from the lists and settings the program
// holds and from the task files. An image is the project's program only
// when it was built from the project as saved: one built while lists,
// settings or task texts were changed and not saved (the save question
// answered No) is a program the project's files do not hold, and stays so
// whatever is answered afterwards. The project file records after every
// compile of the whole project whether its image is the saved project's, so
// that a project closed without saving and opened again compiles before it
// sends.
#include "model/host/HostContext.h"

// The image in the project's folder is the program of the project as it
// stands (nothing changed since a whole compile of the saved project) and
// was built for this project: one carried from a project of another name
// (Save As, a copy, files renamed by hand) is that project's program.
bool ProgramUpToDate(const THostContext& host);

// The project holds nothing unsaved: no list, setting or task text changed
// since it was saved.
bool ProjectAsSaved(const THostContext& host);

// After a compile. A failed one leaves the project to be compiled; a
// successful compile of the whole project makes the image the project's
// program when it was built from the project as saved (`builtFromSaved`,
// asked before the compile); a successful check of one task builds no image
// and changes nothing. A whole compile records the outcome in the project
// file (one key, written only when it changes); false when that record
// could not be written (a box has said why): an image built from unsaved
// changes is then removed, as the file may still call it the project's.
bool RecordCompile(THostContext& host, bool wholeProject, bool succeeded, bool builtFromSaved);

// The record read from the project file: true (compile first) when the file
// does not say the image is the project's, or there is no image. The record
// stays as the file has it (Save As and a copy carry it unchanged); whether
// the image was built for this project is asked where it is used
// (ProgramUpToDate).
bool ReadMustCompile(const QString& projectFile);
