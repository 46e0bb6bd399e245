// NUVApplication.cpp
#include "NUVApplication.h"

#include <algorithm>
#include <cstdio>

#include "NUVApplicationFrame.h"
#include "NUVDialog.h"

namespace {
// Holds the process-wide services that commands rely on: idle subscriptions, a queue of commands
// waiting to be deleted, and nesting counts for events and blocking boxes. Deletion waits until
// the outermost NUVEventScope closes, so a handler deep in the stack can ask for its own command's
// end and still return into a live object. Handlers may change the subscriptions and the queue
// while these are being worked through, so entries are found again by id or checked by serial. The
// flag below is set by the destructor and makes MainApplication answer null from then on.
bool gApplicationGone = false;

int BuiltInAnswer(const NUVModalBox& box) {
  std::fprintf(stderr, "NUVToolkit: blocking box \"%s\" (style 0x%llx) answered without a handler: %s / %s\n",
               box.key.c_str(), static_cast<unsigned long long>(box.style), box.title.ConvertToChar().c_str(),
               box.text.ConvertToChar().c_str());
  // A yes/no box with style 0x08800200 has this bit set and answers 4; an error box with
  // 0x10000200 has neither tested bit and falls through to 1.
  if (box.style & 0x00800000u) return 4;  // a question: No
  if (box.style & 0x00200000u) return 2;  // OK and Cancel: Cancel
  return 1;                               // OK
}
}  // namespace

NUVModalHandler::~NUVModalHandler() = default;

NUVEventScope::NUVEventScope() {
  if (NUVApplication* app = NUVApplication::MainApplication()) ++app->eventDepth_;
}

NUVEventScope::~NUVEventScope() {
  NUVApplication* app = NUVApplication::MainApplication();
  if (!app) return;
  // An idle round started inside a user action opens a second scope: its end takes the depth from
  // 2 to 1 and leaves the clean-up to the outer scope.
  if (--app->eventDepth_ > 0) return;
  app->eventDepth_ = 0;
  app->ProcessDelayedDestructions();
  NUVDialog::AnnounceNewWidgets();  // the widgets this event made, fully built by now
  NUVApplicationFrame::GetApplicationFrame()->EndOfEvent();
}

NUVApplication* NUVApplication::MainApplication() {
  static NUVApplication application;
  return gApplicationGone ? nullptr : &application;
}

NUVApplication::~NUVApplication() { gApplicationGone = true; }

HRESULT NUVApplication::Subscribe(int event, NUVBaseUnknown* receiver, void* data, NUVSubscribeCB handler) {
  if (!receiver || !handler) return E_INVALIDARG;
  // The replacement gets a fresh id at the end of the list, so a handler that subscribes its
  // receiver again during an idle round is not run twice in that round.
  RemoveSubscribe(event, receiver);
  subscriptions_.push_back(Subscription{nextSubscriptionId_++, event, receiver, data, std::move(handler)});
  return S_OK;
}

HRESULT NUVApplication::RemoveSubscribe(int event, NUVBaseUnknown* receiver) {
  auto end = std::remove_if(subscriptions_.begin(), subscriptions_.end(), [&](const Subscription& s) {
    return s.event == event && s.receiver == receiver;
  });
  bool found = end != subscriptions_.end();
  subscriptions_.erase(end, subscriptions_.end());
  return found ? S_OK : S_FALSE;
}

int NUVApplication::IsSubscribed(int event, const NUVBaseUnknown* receiver) const {
  return std::any_of(subscriptions_.begin(), subscriptions_.end(),
                     [&](const Subscription& s) { return s.event == event && s.receiver == receiver; })
             ? 1
             : 0;
}

int NUVApplication::RemoveAllSubscriptions() {
  int count = static_cast<int>(subscriptions_.size());
  subscriptions_.clear();
  return count;
}

int NUVApplication::GetSubscriberCount(int event) const {
  return static_cast<int>(std::count_if(subscriptions_.begin(), subscriptions_.end(),
                                        [event](const Subscription& s) { return s.event == event; }));
}

int NUVApplication::FireIdleNotification() { return Fire(IdleEvent); }

int NUVApplication::FireWatchNotification() { return Fire(WatchEvent); }

int NUVApplication::Fire(int which) {
  if (firingIdle_ || modalDepth_ > 0) return 0;
  NUVEventScope event;
  ++firingIdle_;
  std::vector<std::uint64_t> round;
  for (const Subscription& s : subscriptions_)
    if (s.event == which) round.push_back(s.id);
  int run = 0;
  for (std::uint64_t id : round) {
    auto it = std::find_if(subscriptions_.begin(), subscriptions_.end(),
                           [id](const Subscription& s) { return s.id == id; });
    if (it == subscriptions_.end()) continue;  // unsubscribed meanwhile
    NUVSubscribeCB handler = it->handler;      // the handler may unsubscribe itself
    NUVBaseUnknown* receiver = it->receiver;
    void* data = it->data;
    handler(receiver, data);
    ++run;
  }
  --firingIdle_;
  return run;
}

void NUVApplication::RequestDelayedDestruction(NUVCommand* command) {
  if (!command) return;
  // The serial is compared too, so a leftover entry for a destroyed command does not keep a new
  // one at the same address out of the queue.
  for (const Pending& p : pending_)
    if (p.command == command && p.serial == command->GetSerial()) return;
  pending_.push_back(Pending{command, command->GetSerial()});
}

int NUVApplication::ProcessDelayedDestructions() {
  int destroyed = 0;
  while (!pending_.empty()) {
    Pending p = pending_.front();
    // Taken out before the delete, since a destructor may queue further commands or enter this
    // loop again.
    pending_.erase(pending_.begin());
    if (!NUVCommand::IsAlive(p.command, p.serial)) continue;  // gone with its parent meanwhile
    delete p.command;
    ++destroyed;
  }
  return destroyed;
}

int NUVApplication::GetPendingDestructionCount() const { return static_cast<int>(pending_.size()); }

NUVModalHandler* NUVApplication::SetModalHandler(NUVModalHandler* handler) {
  NUVModalHandler* previous = modalHandler_;
  modalHandler_ = handler;
  return previous;
}

int NUVApplication::RunModal(const NUVModalBox& box) {
  NUVDialog::AnnounceNewWidgets();  // a front end shows the box and the windows made before it
  // A count, not a flag: a box raised while another waits must not let idle notifications through
  // when it closes.
  ++modalDepth_;
  int answer = modalHandler_ ? modalHandler_->Answer(box) : BuiltInAnswer(box);
  --modalDepth_;
  return answer;
}

// Erases subscriptions only; a queued entry stays in pending_ until ProcessDelayedDestructions
// finds its serial dead and skips it.
void NUVApplication::ForgetCommand(const NUVCommand* command) {
  subscriptions_.erase(std::remove_if(subscriptions_.begin(), subscriptions_.end(),
                                      [command](const Subscription& s) {
                                        return s.receiver == static_cast<const NUVBaseUnknown*>(command);
                                      }),
                       subscriptions_.end());
}
