#pragma once
// The files that are neither plain files nor folders, made for the tests of what refuses them
// (POSIX only: Windows has no named pipes or sockets in the file system).
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace morvane::testing {

// A named pipe nobody writes to: an ordinary open of it waits forever.
inline bool MakeNamedPipe(const std::filesystem::path& path) { return mkfifo(path.c_str(), 0600) == 0; }

// A socket bound to the path (and closed again: the name stays).
inline bool MakeSocket(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = path.string();
    if (name.size() >= sizeof address.sun_path) return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    const int server = socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = server >= 0 && bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (server >= 0) close(server);
    return bound;
}

}  // namespace morvane::testing
