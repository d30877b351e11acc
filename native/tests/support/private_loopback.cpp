/*
 * Gives the process its own network namespace, then switches on the loopback interface in it. The
 * order matters, because a new network namespace starts with loopback down. Each step reports
 * failure as a text, and the first one ends the sequence.
 */
#include "private_loopback.hpp"

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace quillfen::testing {

namespace {

bool write_file(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // The kernel accepts an id map only as one single write, so a short write counts as failure.
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

// Without privileges, a user namespace grants the right to make the network one.
std::string enter_namespaces() {
    if (::unshare(CLONE_NEWNET) == 0) return {};
    // Both ids are read before unshare, because inside an unmapped user namespace they would read
    // as the overflow id.
    const std::string uid = std::to_string(::getuid());
    const std::string gid = std::to_string(::getgid());
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) return std::string("unshare: ") + std::strerror(errno);
    // An unprivileged process may write gid_map only after setgroups is denied.
    write_file("/proc/self/setgroups", "deny");
    // For user 1000 the line is "0 1000 1": id 0 inside is 1000 outside, for one id.
    if (!write_file("/proc/self/uid_map", "0 " + uid + " 1") || !write_file("/proc/self/gid_map", "0 " + gid + " 1")) {
        return "cannot map the user into the new namespace";
    }
    return {};
}

std::string bring_loopback_up() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::string("socket: ") + std::strerror(errno);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    std::string failure;
    if (::ioctl(fd, SIOCGIFFLAGS, &request) != 0) {
        failure = std::string("SIOCGIFFLAGS: ") + std::strerror(errno);
    } else {
        // The flags were read first so that the others survive.
        request.ifr_flags |= IFF_UP;
        if (::ioctl(fd, SIOCSIFFLAGS, &request) != 0) failure = std::string("SIOCSIFFLAGS: ") + std::strerror(errno);
    }
    ::close(fd);
    return failure;
}

}  // namespace

std::string enter_private_loopback() {
    std::string failure = enter_namespaces();
    if (failure.empty()) failure = bring_loopback_up();
    return failure;
}

}  // namespace quillfen::testing
