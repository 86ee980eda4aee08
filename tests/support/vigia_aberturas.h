// The opens of files as the kernel reports them (inotify), so that a test can
// show that code looked at a port without opening it: an open is what pulses
// a port's modem lines, and on Windows what blocks on a Bluetooth link. The
// kernel queues the event before the open returns to whoever made it.
#ifndef ZQX_TESTS_VIGIA_ABERTURAS_H
#define ZQX_TESTS_VIGIA_ABERTURAS_H

#include <sys/inotify.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

namespace zqxtest {

class VigiaAberturas {
 public:
  // Watches each of `caminhos` (links followed): a file, for its own opens;
  // a folder, for the opens of the files in it (not of folders).
  explicit VigiaAberturas(const std::vector<std::string>& caminhos)
      : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    for (const std::string& caminho : caminhos) {
      const int w = fd_ < 0 ? -1 : inotify_add_watch(fd_, caminho.c_str(), IN_OPEN);
      if (w < 0) falhou_ = true;
      vigiados_[w] = caminho;
    }
  }
  ~VigiaAberturas() {
    if (fd_ >= 0) close(fd_);
  }
  VigiaAberturas(const VigiaAberturas&) = delete;
  VigiaAberturas& operator=(const VigiaAberturas&) = delete;

  // True when every path is watched.
  bool Vigiando() const { return fd_ >= 0 && !falhou_; }

  // The files opened since the last call, one entry per open: the watched
  // path, and for a file in a watched folder "/" and its name.
  std::vector<std::string> Aberturas() {
    std::vector<std::string> abertos;
    alignas(inotify_event) char bloco[4096];
    for (;;) {
      const ssize_t n = read(fd_, bloco, sizeof bloco);
      if (n <= 0) break;
      for (ssize_t i = 0; i < n;) {
        const auto* evento = reinterpret_cast<const inotify_event*>(bloco + i);
        if ((evento->mask & IN_OPEN) != 0 && (evento->mask & IN_ISDIR) == 0) {
          std::string aberto = vigiados_[evento->wd];
          if (evento->len > 0) aberto += std::string("/") + evento->name;
          abertos.push_back(aberto);
        }
        i += static_cast<ssize_t>(sizeof(inotify_event) + evento->len);
      }
    }
    return abertos;
  }

 private:
  const int fd_;
  bool falhou_ = false;
  std::map<int, std::string> vigiados_;
};

}  // namespace zqxtest

#endif
