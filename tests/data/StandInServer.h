#pragma once
// A stand-in for the game's server on 127.0.0.1, and ports that refuse or never answer.
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace standin {

inline constexpr const char* kScriptPath = "/app/plavo/execute.php";

// Answers every post to the gateway script with the queued replies in turn (the last one repeats)
// and remembers what it was sent.
class Server {
 public:
  struct Seen {
    std::string body;
    std::string contentType;
    httplib::Params params;  // as the server library decoded them
  };

  // Pass an httplib::SSLServer to serve HTTPS.
  explicit Server(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
      : server_(std::move(server)) {
    server_->Post(kScriptPath, [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      seen_.push_back({request.body, request.get_header_value("Content-Type"), request.params});
      const Reply reply = replies_.empty() ? Reply{} : replies_.front();
      if (replies_.size() > 1) replies_.pop_front();
      response.status = reply.status;
      response.set_content(reply.body, "text/plain; charset=utf-8");
    });
    // One request per connection: a kept-alive connection would hold stop() for its idle timeout.
    server_->set_keep_alive_max_count(1);
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("stand-in server: no port");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only works once the server runs; wait for it (it is a matter of microseconds).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  }

  ~Server() {
    server_->stop();
    thread_.join();
  }

  void reply(std::string body, int status = 200) {
    std::lock_guard lock(mutex_);
    replies_.push_back({status, std::move(body)});
  }

  std::string url(const char* scheme = "http") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + kScriptPath;
  }

  std::vector<Seen> seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }

  std::size_t count() const {
    std::lock_guard lock(mutex_);
    return seen_.size();
  }

 private:
  struct Reply {
    int status = 200;
    std::string body = "error=0";
  };
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::deque<Reply> replies_;
  std::vector<Seen> seen_;
};

// A socket bound to a port of 127.0.0.1. Listening, it never accepts: the kernel completes
// connections and nobody answers. Not listening, it refuses them; holding the port keeps any
// other process from taking it meanwhile.
class Port {
 public:
  enum class Kind { Silent, Refusing };

  explicit Port(Kind kind) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        (kind == Kind::Silent && listen(fd_, 16) != 0) ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      throw std::runtime_error("stand-in port: no socket");
    }
    port_ = ntohs(address.sin_port);
  }
  ~Port() { close(fd_); }
  Port(const Port&) = delete;
  Port& operator=(const Port&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + kScriptPath; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace standin
