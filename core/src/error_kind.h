#pragma once
// What went wrong, apart from how it is worded: callers choose what to do by
// the kind an error carries, never by its text, so rewording a text changes
// nothing the program does. The system's failures are mapped onto the first
// kinds (platform/error_text.h words them); the rest are refusals of this
// program that say everything in their own text. A new kind goes at the end
// of either group, and every switch over the kinds names it.
namespace pomi {

enum class ErrorKind {
    NoPermission,      // the account may not do it (EACCES, ERROR_ACCESS_DENIED)
    ReadOnly,          // the file, folder or disk is read-only
    InUse,             // another program holds the file (a lock, a sharing violation)
    DiskFull,          // no room left on the disk
    NotFound,          // no such file or folder
    NotAProgram,       // a file that cannot be started as a program
    TimedOut,          // no answer within the time
    ConnectionClosed,  // the connection ended half way
    NoConnection,      // the other side could not be reached
    DiskError,         // the disk failed to read or write (EIO)
    Damaged,           // the file's contents are broken (a damaged database)
    LinkInTheWay,      // a link stands where a file was to be opened or made (ELOOP)
    NameTooLong,       // the path is longer than the system or SQLite takes
    OtherDisk,         // a rename across two disks or file systems (EXDEV)
    NotTheFileOpened,  // the file opened earlier was deleted, moved or replaced since
    NotAFile,          // a pipe, device or folder where a plain file belongs (EISDIR; opening it could wait forever)
    NotAFolder,        // a file where a folder of the path belongs (ENOTDIR, ERROR_DIRECTORY)
    Other,             // none of these: the system's words alone

    // Refusals of the program itself.
    ForeignFile,  // a sound file of another program where this program's file belongs
    NewerFile,    // a sound file of a format only a newer version of this program reads
};

}  // namespace pomi
