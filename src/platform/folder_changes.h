#pragma once
// Whether the names in a folder may have changed: a file or folder made,
// deleted, moved or renamed there. Lets a check that reads a path's file
// again skip that read where the system tells cheaply that nothing at those
// names changed.
#include <filesystem>
#include <memory>

namespace pomi::platform {

class FolderChanges {
public:
    // Watches `folder` from now on (its names only, not those in folders inside it).
    explicit FolderChanges(const std::filesystem::path& folder);
    ~FolderChanges();
    FolderChanges(const FolderChanges&) = delete;
    FolderChanges& operator=(const FolderChanges&) = delete;

    // False only when the system says that no name in the folder changed since
    // the watch began or since this last returned true; true otherwise, and
    // always where the system cannot say so for sure (a folder that cannot be
    // watched; on Linux also a path through a link, a file system not of this
    // machine, such as a network share). A folder above it (or the folder
    // itself) renamed or replaced counts as a change too, and on Linux a file
    // system mounted anywhere. A
    // true answer starts the next watch before it returns, so what is read
    // after it and a change after that are never both missed.
    bool may_have_changed();

private:
    struct Watch;
    std::unique_ptr<Watch> watch_;
};

}  // namespace pomi::platform
