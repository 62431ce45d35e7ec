// A folder shared by every user, as /tmp is (sticky, writable by everyone,
// owned by root), and symbolic links in it that another user planted
// there. Giving a link away needs the superuser: tests skip without it.
#pragma once

#include <string>

#include <sys/stat.h>
#include <unistd.h>

// The user who plants the links: "nobody".
constexpr uid_t PLANTER_UID = 65534;

// Empty when links can be given to another user here, else why not.
inline std::string PlantedLinksUnavailable()
{
    return geteuid() == 0 ? "" : "only the superuser can give a symbolic link to another user";
}

// Makes folder with the mode of /tmp; false when it cannot be made so.
inline bool MakeSharedFolder(const std::string &folder)
{
    return mkdir(folder.c_str(), 0755) == 0 && chmod(folder.c_str(), 01777) == 0;
}

// A link at link naming target, owned by owner.
inline bool PlantLink(const std::string &target, const std::string &link, uid_t owner = PLANTER_UID)
{
    return symlink(target.c_str(), link.c_str()) == 0 && lchown(link.c_str(), owner, owner) == 0;
}
