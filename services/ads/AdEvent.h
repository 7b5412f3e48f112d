#pragma once
// An event of an advert object: any number of handlers, each called with the sender and the
// event's details, in the order they were attached.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace services {

template <class Sender, class Args>
class AdEvent {
 public:
  using Handler = std::function<void(Sender& sender, const Args& args)>;

  void Add(Handler handler) {
    if (handler) handlers_.push_back(std::move(handler));
  }
  AdEvent& operator+=(Handler handler) {
    Add(std::move(handler));
    return *this;
  }
  size_t HandlerCount() const { return handlers_.size(); }

  // Called by the service. A handler attached while the event runs waits for the next report.
  void Raise(Sender& sender, const Args& args) const {
    std::vector<Handler> handlers = handlers_;
    for (auto& handler : handlers) handler(sender, args);
  }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace services
