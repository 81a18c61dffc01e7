#pragma once
// What a run that was killed leaves behind, cleared at the next start: its temporary folder and
// the `<name>.tmp-XXXXXX` files of atomic writes it had not finished.
#include <string>

namespace talemill::platform {

// A private folder made with mkdtemp under $TMPDIR (or /tmp), locked (flock) through `lockFd`
// for as long as the run holds it, so that a later start can tell it from a live run's.
std::string MakeLockedTempFolder(int& lockFd);
// Removes the temporary folders of runs that have ended: this user's `talemill-XXXXXX` folders
// under $TMPDIR (or /tmp) that no process holds locked and that are not brand new.
void RemoveDeadTempFolders();
// Removes the atomic-write leftovers (regular files named `<name>.tmp-` and six letters or
// digits) inside `folder` and its subfolders; links are not followed. Only while the folder's
// instance lock is held, so that no live run is writing them.
void RemoveAtomicWriteLeftovers(const std::string& folder);

}  // namespace talemill::platform
