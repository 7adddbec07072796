#pragma once
// The program's own connection to the session bus for talking to KWin: calls to KWin's objects,
// and an object of the program's, at its unique name, that KWin scripts send their reports to.
// The reports arrive on the connection's own thread.

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "base/error.h"

namespace vh::os::kwin {

// KWin's well-known name on the session bus.
inline constexpr const char* kwinService = "org.kde.KWin";

class KWinBus {
 public:
  using ReportHandler = std::function<void(const std::string& token, const std::string& json)>;

  // A private connection to the session bus at `address` (DBUS_SESSION_BUS_ADDRESS) with the
  // report object exported. No address is an error: no bus is started for the program.
  static Result<std::unique_ptr<KWinBus>> connect(const std::string& address);
  ~KWinBus();
  KWinBus(const KWinBus&) = delete;
  KWinBus& operator=(const KWinBus&) = delete;

  // Where scripts send reports.
  const std::string& uniqueName() const { return uniqueName_; }
  static const char* reportPath();
  // `handler` runs on the connection's thread for every report; once this returns, the handler
  // it replaced no longer runs. A handler must not call onReport itself.
  void onReport(ReportHandler handler);

  // One method call to `service`, waiting at most `timeoutMs`; the reply, owned by the caller,
  // or an error that names the service and the method.
  Result<GVariant*> call(const char* service, const char* path, const char* interface,
                         const char* method, GVariant* arguments, const GVariantType* replyType,
                         int timeoutMs);
  // The same without waiting for the reply (used from the connection's own thread).
  void send(const char* service, const char* path, const char* interface, const char* method,
            GVariant* arguments);
  // Whether `name` has an owner on the bus.
  bool nameHasOwner(const char* name);
  // Signals of `interface` from `path`, delivered on the connection's thread until the returned
  // id is passed to unsubscribe.
  unsigned subscribe(const char* path, const char* interface, const char* member,
                     std::function<void(GVariant* parameters)> handler);
  void unsubscribe(unsigned id);
  GDBusConnection* connection() const { return connection_; }

 private:
  KWinBus() = default;
  static void handleMethodCall(GDBusConnection*, const char* sender, const char* path,
                               const char* interface, const char* method, GVariant* parameters,
                               GDBusMethodInvocation* invocation, gpointer self);

  GDBusConnection* connection_ = nullptr;
  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  std::thread thread_;
  std::string uniqueName_;
  unsigned registration_ = 0;
  std::mutex handlerMutex_;
  ReportHandler handler_;
};

}  // namespace vh::os::kwin
