// SPDX-License-Identifier: GPL-2.0-or-later
#include <tarvelin/output_file.h>

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <tarvelin/runtime.h>

namespace pc {

namespace {

std::string directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t usual_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// A link to a regular file is written at its target, so the link stays and
// the target is as whole as any regular file; links to anything else are
// written through directly.
std::string write_path(const std::string& path) {
  struct stat st;
  char resolved[PATH_MAX];
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && stat(path.c_str(), &st) == 0 &&
      S_ISREG(st.st_mode) && realpath(path.c_str(), resolved) != nullptr)
    return resolved;
  return path;
}

}  // namespace

bool output_open(const std::string& named, output_file* out) {
  rt_size_limit_fails_writes();   // a write past ulimit -f fails as any other
  rt_closed_pipe_fails_writes();  // and so does one to a pipe nobody reads
  const std::string path = write_path(named);
  *out = {path, "", -1};
  struct stat st;
  const bool exists = lstat(path.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    out->fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    return out->fd >= 0;
  }
  std::string temp = directory_of(path) + "/." + name_of(path) + ".XXXXXX";
  out->fd = mkostemp(temp.data(), O_CLOEXEC);
  if (out->fd < 0) return false;
  out->temp = temp;
  // The file it replaces keeps its permissions and, where the caller may
  // give it, its group; the group first, since changing it may clear mode
  // bits. Set-user and set-group bits are not carried over to a file of
  // another owner.
  if (exists && fchown(out->fd, uid_t(-1), st.st_gid) != 0) {
    // Not in that group: the file gets the caller's, as a new one would.
  }
  if (fchmod(out->fd, exists ? st.st_mode & 0777 : usual_mode()) != 0) {
    const int error = errno;
    close(out->fd);
    out->fd = -1;
    output_discard(out);
    errno = error;
    return false;
  }
  return true;
}

bool output_can_make(const std::string& named) {
  const std::string path = write_path(named);
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return access(path.c_str(), W_OK) == 0;
  output_file out;
  if (!output_open(path, &out)) return false;
  close(out.fd);
  output_discard(&out);
  return true;
}

bool output_commit(output_file* out) {
  if (out->temp.empty()) return true;
  if (std::rename(out->temp.c_str(), out->path.c_str()) == 0) {
    out->temp.clear();
    return true;
  }
  const int error = errno;
  output_discard(out);
  errno = error;
  return false;
}

void output_discard(output_file* out) {
  if (out->temp.empty()) return;
  unlink(out->temp.c_str());
  out->temp.clear();
}

// Device and inode of an existing file, else the resolved folder and the name.
std::string output_identity(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    std::string id = "=";
    id += std::to_string(st.st_dev);
    id += ':';
    id += std::to_string(st.st_ino);
    return id;
  }
  char resolved[PATH_MAX];
  const std::string dir = directory_of(path);
  if (realpath(dir.c_str(), resolved) != nullptr)
    return std::string(resolved) + "/" + name_of(path);
  return path;
}

bool output_same_path(const std::string& a, const std::string& b) {
  return output_identity(a) == output_identity(b);
}

}  // namespace pc
