// The per-user sealing key file and the sealer in use.
#include "core/settings/secret_seal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/files/file_path.h"
#include "core/security/digests.h"
#include "platform/sys/user_folders.h"

namespace tarnix::core {

namespace {

std::unique_ptr<SecretSealer>& sealer_slot() {
    static std::unique_ptr<SecretSealer> sealer = std::make_unique<UserKeySealer>();
    return sealer;
}

bool read_key_file(const std::string& path, std::array<std::uint8_t, kUserSealKeyBytes>& key) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() &&
              st.st_size == static_cast<off_t>(kUserSealKeyBytes);
    if (ok && (st.st_mode & 0077) != 0) {
        ok = ::fchmod(fd, 0600) == 0;
    }
    ok = ok && ::read(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
    ::close(fd);
    return ok;
}

}  // namespace

SecretSealer* secret_sealer() {
    return sealer_slot().get();
}

void set_secret_sealer(std::unique_ptr<SecretSealer> sealer) {
    sealer_slot() = sealer ? std::move(sealer) : std::make_unique<UserKeySealer>();
}

bool load_or_create_user_seal_key(std::array<std::uint8_t, kUserSealKeyBytes>& key, bool create) {
    CQB_FilePath folder;
    folder.SetInUserDataFolder();
    const std::string folder_text = folder.GetPathUtf8();
    const std::string path = folder_text + "/settings.key";
    if (read_key_file(path, key)) {
        return true;
    }
    if (!create || !platform::ensure_private_folder(folder_text)) {
        return false;
    }
    // Written beside and linked into place, so a racing process either wins or reads ours.
    std::array<std::uint8_t, kUserSealKeyBytes> fresh{};
    if (!FillSystemRandom(fresh.data(), fresh.size())) {
        return false;
    }
    const std::string temp = path + ".tmp." + std::to_string(::getpid());
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return false;
    }
    bool ok = ::fchmod(fd, 0600) == 0 &&
              ::write(fd, fresh.data(), fresh.size()) == static_cast<ssize_t>(fresh.size()) &&
              ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) {
        ::link(temp.c_str(), path.c_str());
    }
    ::unlink(temp.c_str());
    std::memset(fresh.data(), 0, fresh.size());
    return read_key_file(path, key);
}

}  // namespace tarnix::core
