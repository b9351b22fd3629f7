// File records.
#include "core/files/file_records.h"

#include <unistd.h>

void CQB_FileHandle::Close() {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
    path.clear();
}
