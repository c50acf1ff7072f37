// Appends one record of how it was called to the file that VEL_CALL_RECORD
// names: its current folder and its arguments (the program name first),
// each ending in a zero byte, the record ending in a line break. The record
// is written with one call under an exclusive lock, so calls never mix.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  const char* file = std::getenv("VEL_CALL_RECORD");
  if (!file || !*file) {
    std::fprintf(stderr, "velcall: VEL_CALL_RECORD names no record file\n");
    return 2;
  }
  std::error_code error;
  std::string record = std::filesystem::current_path(error).string();
  record += '\0';
  for (int i = 0; i < argc; ++i) {
    record += argv[i];
    record += '\0';
  }
  record += '\n';
  const int fd = open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0 || flock(fd, LOCK_EX) != 0) {
    std::perror("velcall");
    return 1;
  }
  const bool written = write(fd, record.data(), record.size()) == static_cast<ssize_t>(record.size());
  close(fd);
  return written ? 0 : 1;
}
