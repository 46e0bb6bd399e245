// NUVCommand.h
// The base of every widget, window and program command: a name, a father to which unhandled
// notifications climb, the callbacks registered on it, synchronous notification sending and delayed
// destruction.
#pragma once
#include "NUVToolkitExport.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "NUVBaseUnknown.h"
#include "NUVNotification.h"
#include "NUVToolkitClass.h"
#include "NUVUnicodeString.h"

using NUVCommandClientData = void*;
// Identifies one registered callback; 0 is no callback.
using NUVCallbackId = std::uint64_t;

class NUVTOOLKIT_EXPORT NUVCommand : public NUVBaseUnknown {
  NUV_TOOLKIT_CLASS(NUVCommand);

public:
  // method(sender, notification, data), run on the receiver that registered it.
  using NUVCallback = std::function<void(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData data)>;

  explicit NUVCommand(const NUVString& name = NUVString(), NUVCommand* father = nullptr);
  ~NUVCommand() override;
  NUVCommand(const NUVCommand&) = delete;
  NUVCommand& operator=(const NUVCommand&) = delete;

  const NUVString& GetName() const { return name_; }
  // The command unhandled notifications climb to: the one given by SetFather, else the default
  // father (for a widget, its parent); null once that command is destroyed.
  NUVCommand* GetFather() const;
  void SetFather(NUVCommand* father);

  // Registers on this receiver: when sender sends notification (to this receiver, or to a command
  // below it from which the notification climbs here), method runs with data. A null sender or a
  // null notification matches any. Several callbacks for one pair run in registration order.
  NUVCallbackId AddAnalyseNotificationCB(NUVCommand* sender, NUVNotification* notification, NUVCallback method,
                                         NUVCommandClientData data = nullptr);
  // The same for a member handler of this object's class:
  //   AddAnalyseNotificationCB(button, button->GetPushBActivateNotification(), &MyDialog::OnPress, nullptr);
  template <class T>
  NUVCallbackId AddAnalyseNotificationCB(NUVCommand* sender, NUVNotification* notification,
                                         void (T::*method)(NUVCommand*, NUVNotification*, NUVCommandClientData),
                                         NUVCommandClientData data = nullptr) {
    T* self = dynamic_cast<T*>(this);
    if (!self || !method) return 0;
    return AddAnalyseNotificationCB(
        sender, notification,
        [self, method](NUVCommand* s, NUVNotification* n, NUVCommandClientData d) { (self->*method)(s, n, d); },
        data);
  }
  // Removes one callback, or every callback of this receiver for sender and notification (a null
  // notification: all of that sender's). Safe while callbacks run.
  void RemoveAnalyseNotificationCB(NUVCallbackId id);
  void RemoveAnalyseNotificationCB(NUVCommand* sender, NUVNotification* notification);
  // Number of callbacks registered on this receiver (for sender, when given).
  int GetCallbackCount(NUVCommand* sender = nullptr) const;

  // Sends notification from this command to target, synchronously: target runs its callbacks that
  // match (this, notification); a target with none passes it on to its father, and so on up. The
  // first command with a matching callback handles it and it climbs no further. Callbacks of a
  // sender or receiver destroyed meanwhile are dropped. Answers whether a command handled it.
  bool SendNotification(NUVCommand* target, NUVNotification* notification);

  // Disposes of this command after the outermost callback running now returns (or, outside any
  // callback, at the next processing of the application's event loop). Asking again changes nothing.
  virtual void RequestDelayedDestruction();
  bool IsDestructionRequested() const { return destructionRequested_; }

  // True while the command at that address with that serial number has not been destroyed.
  static bool IsAlive(const NUVCommand* command, std::uint64_t serial);
  std::uint64_t GetSerial() const { return serial_; }

protected:
  // The father used when none was set with SetFather (a widget answers its parent).
  virtual NUVCommand* GetDefaultFather() const { return nullptr; }

private:
  struct Callback {
    NUVCallbackId id;
    NUVCommand* sender;
    std::uint64_t senderSerial;
    NUVNotification* notification;
    NUVCallback method;
    NUVCommandClientData data;
  };
  // Runs the callbacks matching (sender, notification); false when none matched.
  bool RunCallbacks(NUVCommand* sender, std::uint64_t senderSerial, NUVNotification* notification);
  void DropCallbacksFrom(const NUVCommand* sender);

  NUVString name_;
  NUVCommand* father_ = nullptr;
  std::uint64_t fatherSerial_ = 0;
  bool fatherSet_ = false;
  std::vector<Callback> callbacks_;
  std::vector<NUVCommand*> listeners_;  // receivers that registered callbacks for this sender
  std::uint64_t serial_;
  bool destructionRequested_ = false;
};

// Holds a command's address and serial number: tells whether it is still alive.
class NUVTOOLKIT_EXPORT NUVCommandRef {
public:
  NUVCommandRef() = default;
  NUVCommandRef(const NUVCommand* command) : command_(command), serial_(command ? command->GetSerial() : 0) {}
  bool IsAlive() const { return command_ && NUVCommand::IsAlive(command_, serial_); }
  const NUVCommand* Get() const { return IsAlive() ? command_ : nullptr; }

private:
  const NUVCommand* command_ = nullptr;
  std::uint64_t serial_ = 0;
};
