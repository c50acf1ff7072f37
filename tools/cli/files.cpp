#include "cli/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/command_line.h"
#include "cli/text_fields.h"

namespace velcli {

namespace {

[[noreturn]] void Fail(const char* verb, const std::string& path, int error) {
  throw Failure(std::string("cannot ") + verb + " " + Escaped(path) + ": " + std::strerror(error));
}

}  // namespace

std::vector<char> ReadWholeFile(const std::string& path, size_t limit) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("read", path, errno);
  std::vector<char> bytes;
  char chunk[65536];
  while (true) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      Fail("read", path, error);
    }
    if (n == 0) break;
    if (static_cast<size_t>(n) > limit - bytes.size()) {
      ::close(fd);
      throw Failure("cannot read " + Escaped(path) + ": it holds more than " + std::to_string(limit) + " bytes");
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  ::close(fd);
  return bytes;
}

void WriteWholeFile(const std::string& path, std::span<const char> bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) Fail("write", path, errno);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      Fail("write", path, error);
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) Fail("write", path, errno);
}

}  // namespace velcli
