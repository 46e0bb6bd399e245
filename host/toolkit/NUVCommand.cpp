// NUVCommand.cpp
#include "NUVCommand.h"

#include <algorithm>
#include <unordered_map>

#include "NUVApplication.h"

// Delivers notifications between commands and keeps a command that is destroyed halfway through a
// delivery from being used again. A receiver stores its callbacks itself and leaves its address
// with the sender, whose destructor uses it to have those callbacks dropped. Sending walks up from
// the target through GetFather until one command has a matching callback. Callbacks run arbitrary
// code, so each step checks address and serial number against the table of living commands before
// it touches an object again.
NUV_TOOLKIT_CLASS_IMPL(NUVCommand, NUVBaseUnknown)

namespace {

// Every command alive, with its serial number, so that a dispatch tells a destroyed command (or a new
// one at the same address) from the one it started with.
struct AliveTable {
  std::unordered_map<const NUVCommand*, std::uint64_t> commands;
  bool gone = false;
  ~AliveTable() { gone = true; }
};
// Built on first use, so a command constructed during static initialization of another source file
// already finds the table.
AliveTable& Alive() {
  static AliveTable table;
  return table;
}
// Starts at 1, which leaves 0 free to stand for "no command" in fatherSerial_ and senderSerial.
std::uint64_t gNextSerial = 1;
NUVCallbackId gNextCallbackId = 1;

}  // namespace

NUVCommand::NUVCommand(const NUVString& name, NUVCommand* father) : name_(name), serial_(gNextSerial++) {
  if (!Alive().gone) Alive().commands[this] = serial_;
  if (father) SetFather(father);
}

NUVCommand::~NUVCommand() {
  // The entry goes first: from here on IsAlive answers false for this command, whatever the steps
  // below call.
  AliveTable& alive = Alive();
  if (!alive.gone) alive.commands.erase(this);
  // Receivers drop the callbacks they registered for this sender.
  std::vector<NUVCommand*> listeners;
  listeners.swap(listeners_);
  // A receiver is listed once for each callback it registered, so duplicates are removed to visit
  // it once.
  std::sort(listeners.begin(), listeners.end());
  listeners.erase(std::unique(listeners.begin(), listeners.end()), listeners.end());
  for (NUVCommand* receiver : listeners) {
    if (alive.gone || alive.commands.find(receiver) == alive.commands.end()) continue;
    receiver->DropCallbacksFrom(this);
  }
  if (NUVApplication* app = NUVApplication::MainApplication()) app->ForgetCommand(this);
}

bool NUVCommand::IsAlive(const NUVCommand* command, std::uint64_t serial) {
  AliveTable& alive = Alive();
  if (alive.gone || !command) return false;
  auto it = alive.commands.find(command);
  return it != alive.commands.end() && it->second == serial;
}

NUVCommand* NUVCommand::GetFather() const {
  // SetFather(nullptr) also counts as set: the climb then ends here instead of falling back to the
  // default father.
  if (!fatherSet_) return GetDefaultFather();
  return IsAlive(father_, fatherSerial_) ? father_ : nullptr;
}

void NUVCommand::SetFather(NUVCommand* father) {
  father_ = father;
  fatherSerial_ = father ? father->GetSerial() : 0;
  fatherSet_ = true;
}

NUVCallbackId NUVCommand::AddAnalyseNotificationCB(NUVCommand* sender, NUVNotification* notification,
                                                   NUVCallback method, NUVCommandClientData data) {
  if (!method) return 0;
  NUVCallbackId id = gNextCallbackId++;
  callbacks_.push_back(Callback{id, sender, sender ? sender->GetSerial() : 0, notification, std::move(method), data});
  // A command listening to itself is not listed, since its callbacks go with it anyway.
  if (sender && sender != this) sender->listeners_.push_back(this);
  return id;
}

// The sender's listener entry stays. At worst its destructor later asks this receiver to drop
// callbacks that are no longer there.
void NUVCommand::RemoveAnalyseNotificationCB(NUVCallbackId id) {
  callbacks_.erase(std::remove_if(callbacks_.begin(), callbacks_.end(), [id](const Callback& c) { return c.id == id; }),
                   callbacks_.end());
}

void NUVCommand::RemoveAnalyseNotificationCB(NUVCommand* sender, NUVNotification* notification) {
  callbacks_.erase(std::remove_if(callbacks_.begin(), callbacks_.end(),
                                  [&](const Callback& c) {
                                    // A null sender is compared as it stands, so it removes the
                                    // callbacks registered for any sender, not those of every
                                    // sender.
                                    return c.sender == sender && (!notification || c.notification == notification);
                                  }),
                   callbacks_.end());
}

int NUVCommand::GetCallbackCount(NUVCommand* sender) const {
  if (!sender) return static_cast<int>(callbacks_.size());
  return static_cast<int>(std::count_if(callbacks_.begin(), callbacks_.end(),
                                        [sender](const Callback& c) { return c.sender == sender; }));
}

void NUVCommand::DropCallbacksFrom(const NUVCommand* sender) {
  callbacks_.erase(std::remove_if(callbacks_.begin(), callbacks_.end(),
                                  [sender](const Callback& c) { return c.sender == sender; }),
                   callbacks_.end());
}

bool NUVCommand::RunCallbacks(NUVCommand* sender, std::uint64_t senderSerial, NUVNotification* notification) {
  // Matching ids are collected before anything runs, because a callback may change callbacks_.
  // With ids 4, 7 and 9 matched, if 4 removes 7 and adds 10, then 9 still runs, 7 is skipped and
  // 10 waits for the next notification.
  std::vector<NUVCallbackId> matching;
  for (const Callback& c : callbacks_) {
    bool senderMatches = !c.sender || (c.sender == sender && c.senderSerial == senderSerial);
    bool notificationMatches = !c.notification || c.notification == notification;
    if (senderMatches && notificationMatches) matching.push_back(c.id);
  }
  if (matching.empty()) return false;
  // Copied to the stack because serial_ can't be read once a callback has destroyed this receiver.
  std::uint64_t mySerial = serial_;
  for (NUVCallbackId id : matching) {
    if (!IsAlive(this, mySerial)) break;                              // the receiver is gone
    if (sender && !IsAlive(sender, senderSerial)) break;              // the sender (and its notification) is gone
    auto it = std::find_if(callbacks_.begin(), callbacks_.end(), [id](const Callback& c) { return c.id == id; });
    if (it == callbacks_.end()) continue;                             // removed meanwhile
    NUVCallback method = it->method;                                  // the callback may remove itself
    NUVCommandClientData data = it->data;
    method(sender, notification, data);
  }
  return true;
}

bool NUVCommand::SendNotification(NUVCommand* target, NUVNotification* notification) {
  std::uint64_t senderSerial = serial_;
  // Read now: a notification owned by its sender may go with it during the dispatch.
  bool automaticDeletion = notification && notification->GetAutomaticDeletion();
  bool handled = false;
  NUVCommand* current = target;
  while (current) {
    std::uint64_t currentSerial = current->GetSerial();
    // A handled notification leaves the loop without another look at current, which its own
    // callback may have destroyed.
    if ((handled = current->RunCallbacks(this, senderSerial, notification))) break;
    if (!IsAlive(current, currentSerial)) break;
    current = current->GetFather();
  }
  if (automaticDeletion) notification->Release();
  return handled;
}

void NUVCommand::RequestDelayedDestruction() {
  if (destructionRequested_) return;
  destructionRequested_ = true;
  if (NUVApplication* app = NUVApplication::MainApplication()) app->RequestDelayedDestruction(this);
}
