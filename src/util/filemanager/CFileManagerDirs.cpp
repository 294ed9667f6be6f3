// The folders of the disk cache and the server's daily housekeeping.
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <list>

#include "util/filemanager/CFMFile.h"
#include "util/filemanager/CFileManager.h"
#include "util/h/Bind.h"
#include "util/h/RtDebug.h"
#include "util/h/RtTimeValue.h"
#include "util/network/RtTrimString.h"

namespace {
const char kCacheFolder[] = "confcache";
const char kServerFolder[] = "sdstore";
// The folder of ours under a per-user cache base.
const char kProductFolder[] = "confdesk/";

CRtString WithSlash(const CRtString& aPath) {
    if (!aPath.empty() && aPath.back() == '/') return aPath;
    return aPath + "/";
}

// Callers strip the slash before lstat or open because "link/" resolves to the link's target,
// while "link" lets O_NOFOLLOW and S_ISDIR reject the link itself. A lone "/" becomes empty, which
// DirExists and RemoveDir treat as no folder.
CRtString WithoutSlash(const CRtString& aPath) {
    if (!aPath.empty() && aPath.back() == '/') return aPath.substr(0, aPath.size() - 1);
    return aPath;
}

// A real folder, not a link, that belongs to this user.
bool IsOwnFolder(const struct stat& aStat) {
    return S_ISDIR(aStat.st_mode) && aStat.st_uid == geteuid();
}

// Empties the folder open at aFd without following any link, then closes it.
void RemoveTree(int aFd) {
    // On success the DIR owns aFd and closedir closes it; only a failed fdopendir leaves the
    // descriptor to be closed by hand.
    DIR* dir = fdopendir(aFd);
    if (!dir) {
        close(aFd);
        return;
    }
    while (struct dirent* entry = readdir(dir)) {
        CRtString name(entry->d_name);
        if (name == "." || name == "..") continue;
        struct stat st;
        // A link is examined as a link, so it falls to the plain unlinkat below and its target
        // stays untouched.
        if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            // O_NOFOLLOW is needed again because the entry can change between the check and this
            // open. The recursive call closes the child descriptor, and each nesting level keeps
            // one open meanwhile.
            int child =
                openat(dirfd(dir), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0) RemoveTree(child);
            unlinkat(dirfd(dir), entry->d_name, AT_REMOVEDIR);
        } else {
            unlinkat(dirfd(dir), entry->d_name, 0);
        }
    }
    closedir(dir);
}

// Whether a folder named by a process id belongs to a process that has ended.
bool IsFolderOfEndedProcess(const char* aName) {
    char* end = nullptr;
    long pid = strtol(aName, &end, 10);
    // The whole name must be a positive number: "4321" passes, "43a", "." and an empty name do
    // not. Zero and negative values must not reach kill, where they address process groups.
    if (!*aName || *end || pid <= 0) return false;
    // Signal 0 only probes for the process. EPERM means it exists under another user, so ESRCH
    // alone counts as ended.
    return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}
}  // namespace

CRtString CFileManager::GetFMCacheDir() { return GetDefaultDir(); }

// Shared documents stay private to the user: the library home when one is set, else the
// user's own cache folder, never a fixed name in a folder that everybody may write.
CRtString CFileManager::GetDefaultDir() {
    const char* home = getenv("BRVK_RT_HOME");
    CRtString dir(home ? home : "");
    TrimString<CRtIsSpace>(dir, CRtIsSpace());
    if (!dir.empty()) {
        RT_INFO_TRACE("CFileManager::GetDefaultDir get_brvk_home_dir: " << dir);
        return WithSlash(dir);
    }
    const char* xdg = getenv("XDG_CACHE_HOME");
    // Relative values are ignored, since the cache would then move with the working directory.
    // "/home/u/.cache" gives "/home/u/.cache/confdesk/".
    if (xdg && xdg[0] == '/') return WithSlash(CRtString(xdg)) + kProductFolder;
    const char* user = getenv("HOME");
    if (!user || user[0] != '/') {
        struct passwd* entry = getpwuid(geteuid());
        user = entry ? entry->pw_dir : nullptr;
    }
    if (user && user[0] == '/') return WithSlash(CRtString(user)) + ".cache/" + kProductFolder;
    RT_INFO_TRACE("CFileManager::GetDefaultDir, no home directory, the cache goes to /tmp/");
    char fallback[64];
    // The user id gives each user a separate name, such as "/tmp/confdesk-1000/" for id 1000.
    // CheckDirectory later tests who owns the folder.
    snprintf(fallback, sizeof(fallback), "/tmp/confdesk-%u/", static_cast<unsigned>(geteuid()));
    return CRtString(fallback);
}

// The first call decides both paths; later ones return while m_cacheDir is set. m_isServer must be
// set beforehand. With "/data" and process id 4321, a client gets "/data/confcache/" and
// "/data/confcache/4321/", while a server gets "/data/" and "/data/sdstore/".
void CFileManager::SetDataDir(const CRtString& aDataDir) {
    if (!m_cacheDir.empty()) return;
    CRtString dir(aDataDir);
    TrimString<CRtIsSpace>(dir, CRtIsSpace());
    if (dir.empty()) dir = GetFMCacheDir();
    dir = WithSlash(dir);
    if (!m_isServer) dir += CRtString(kCacheFolder) + "/";
    m_cacheDir = dir;
    char name[32];
    snprintf(name, sizeof(name), "%u", static_cast<unsigned>(getpid()));
    m_dataDir = m_cacheDir + (m_isServer ? CRtString(kServerFolder) : CRtString(name)) + "/";
    RT_INFO_TRACE("CFileManager::SetDataDir, data dir=" << m_dataDir);
}

int CFileManager::CheckDirectory() {
    if (!DirExists(m_dataDir)) CreateDir(m_dataDir);
    // A client must own the parent folder too, because whoever can write there could replace the
    // process folder. For a server the parent is the configured directory itself, so only the data
    // folder is tested. The verdict is kept in m_dataDirPrivate, not in the return value.
    bool priv = IsPrivateFolder(m_dataDir) && (m_isServer || IsPrivateFolder(m_cacheDir));
    if (!priv)
        RT_ERROR_TRACE(
            "CFileManager::CheckDirectory, the cache folder is not a private folder of "
            "this user, no file is kept in it: "
            << m_dataDir);
    m_dataDirPrivate = priv;
    return 1;
}

bool CFileManager::IsPrivateFolder(const CRtString& aPath) {
    CRtString path = WithoutSlash(aPath);
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !IsOwnFolder(st)) return false;
    // Any permission for group or others triggers a reset to 0700: 0755 leaves 0055 under the
    // mask, 0700 leaves 0 and skips chmod. If the reset fails, the folder does not count as
    // private.
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0 && chmod(path.c_str(), S_IRWXU) != 0) return false;
    return true;
}

// A client wipes its own folder and those of clients that have ended, never the folder of
// another client that still runs.
void CFileManager::ClearDiskCache() {
    RT_INFO_TRACE("CFileManager::ClearDiskCache, data dir=" << m_cacheDir);
    if (m_isServer) {
        RemoveDir(m_dataDir);
        return;
    }
    RemoveDir(m_dataDir);
    DIR* dir = opendir(m_cacheDir.c_str());
    if (!dir) return;
    std::list<CRtString> ended;
    // Paths are collected first and removed after closedir, so the folder does not change while it
    // is being listed.
    while (struct dirent* entry = readdir(dir))
        if (IsFolderOfEndedProcess(entry->d_name)) ended.push_back(m_cacheDir + entry->d_name);
    closedir(dir);
    for (const CRtString& path : ended) RemoveDir(path + "/");
}

int CFileManager::DirExists(const CRtString& aPath) {
    CRtString path = WithoutSlash(aPath);
    struct stat st;
    // stat follows links, so a link to a folder counts as existing here; IsPrivateFolder uses
    // lstat and refuses it afterwards.
    int exists = !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    RT_INFO_TRACE("CFileManager::DirExists. Dir:" << path
                                                  << (exists ? " is exist." : " is not exist."));
    return exists;
}

int CFileManager::CreateDir(const CRtString& aPath) {
    CRtString path = WithoutSlash(aPath);
    if (DirExists(path)) return 0;
    // Walks up to the nearest existing ancestor, putting each missing parent in front so that
    // mkdir runs from the top down. If only "/data" exists, "/data/confcache/4321" yields
    // "/data/confcache" and then "/data/confcache/4321".
    std::list<CRtString> missing{path};
    CRtString::size_type slash = path.rfind('/');
    while (slash != CRtString::npos && slash != 0) {
        CRtString parent = path.substr(0, slash);
        if (DirExists(parent)) break;
        missing.push_front(parent);
        slash = parent.rfind('/');
    }
    for (const CRtString& dir : missing) {
        // A failed mkdir is only logged and the result stays 0, so CheckDirectory examines the
        // folder itself afterwards.
        if (mkdir(dir.c_str(), S_IRWXU) != 0)
            RT_WARNING_TRACE("CFileManager::CreateDir. mkdir Error."
                             << " Dir: " << dir);
        else
            RT_INFO_TRACE("CFileManager::CreateDir. mkdir:" << dir);
    }
    return 0;
}

void CFileManager::RemoveDir(const CRtString& aPath) {
    RT_INFO_TRACE("CFileManager::RemoveDir. Dir:" << aPath);
    CRtString path = WithoutSlash(aPath);
    if (path.empty()) return;
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st;
    // The owner is checked on the open descriptor, so the folder that is checked is the one that
    // gets emptied, even if the path is renamed in between.
    if (fstat(fd, &st) != 0 || !IsOwnFolder(st)) {
        RT_WARNING_TRACE("CFileManager::RemoveDir, not a folder of ours, left alone: " << path);
        close(fd);
        return;
    }
    // RemoveTree closes fd, so it must not be used or closed again. The rmdir that follows
    // succeeds only if everything inside could be removed.
    RemoveTree(fd);
    rmdir(path.c_str());
}

int CFileManager::FieExists(const CRtString& aPath) {
    struct stat st;
    return stat(aPath.c_str(), &st) == 0 ? 1 : 0;
}

// The limit itself does not count as expired: with m_clearDays at 7, 7 days give 0 and 8 give 1.
int CFileManager::FileTimeOut(int aDays) const { return aDays > m_clearDays ? 1 : 0; }

void CFileManager::HouseKeeping() {
    long long now = CRtTimeValue::GetTimeOfDay().GetSec();
    // The interval runs from the end of the last pass, because HouseKeeping_m sets
    // m_lastHouseKeeping as it finishes.
    if (now - m_lastHouseKeeping.load() < HOUSEKEEPING_SECONDS) return;
    Switch2ReadwrThread(Bind::bind(this, &CFileManager::HouseKeeping_m), 0);
}

void CFileManager::HouseKeeping_m() {
    RT_INFO_TRACE("CFileManager::HouseKeeping_m. Enter Dir:" << m_dataDir);
    if (DIR* dir = opendir(m_dataDir.c_str())) {
        while (struct dirent* entry = readdir(dir)) {
            CRtString name(entry->d_name);
            struct stat st;
            // Skips subfolders, and with them the "." and ".." entries.
            if (stat((m_dataDir + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
            if (name.size() <= 4) continue;
            // The file's id is its name without the last four characters, so names of four or
            // fewer have no id to look up.
            CRtString idText = name.substr(0, name.size() - 4);
            // Files in the manager's table are left alone; only the others get a temporary CFMFile
            // that decides whether they are due.
            if (FileInUsing_m(idText)) continue;
            CRtAutoPtr<CFMFile> file(new CFMFile(idText));
            if (file->IsHouseKeeping()) file->ClerDiskFile_m();
        }
        closedir(dir);
    }
    // Set even when the folder could not be opened, so the next attempt also waits for the full
    // interval.
    m_lastHouseKeeping = CRtTimeValue::GetTimeOfDay().GetSec();
    RT_INFO_TRACE("CFileManager::HouseKeeping_m. Out Time:" << m_lastHouseKeeping.load());
}

int CFileManager::FileInUsing_m(const CRtString& aIdText) {
    // Starting from FMFileID_None gives defined values to the fields a malformed name does not
    // fill. The lock covers the lookup because this runs on the disk thread while the table
    // belongs to the whole manager.
    _GUID id = FMFileID_None;
    StringToFMFileID(aIdText, id);
    CRtMutexGuardT<CRtMutexThread> guard(m_tableMutex);
    return m_id2files.count(id) ? 1 : 0;
}
