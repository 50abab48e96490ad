#ifndef STANDIN_NEWFILE_H
#define STANDIN_NEWFILE_H

#include <cstdio>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace standin {

// Opens a file of the working folder for writing, created anew: whatever stands under the name
// (a link a colleague planted in a shared folder, his file) is removed first, and the file is
// created exclusively, so that nothing is ever written through a link. nullptr when it fails.
inline std::FILE* createAnew(const std::string& path)
{
    ::unlink(path.c_str());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file)
        ::close(fd);
    return file;
}

} // namespace standin

#endif
