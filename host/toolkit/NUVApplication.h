// NUVApplication.h
// The host application's main object: the idle notification and its subscribers, the delayed
// destruction of commands, the events in which user actions run, and the modal handler that answers
// blocking message boxes.
#pragma once
#include "NUVToolkitExport.h"
#include <cstdint>
#include <functional>
#include <vector>

#include "NUVCommand.h"
#include "NUVUnicodeString.h"

class NUVDlgNotify;

// A blocking message box as the person (or a test script) sees it.
struct NUVTOOLKIT_EXPORT NUVModalBox {
  NUVString key;                 // the box's resource key ("error", "warning", ...)
  std::uint64_t style = 0;       // 0x10000200 error, 0x08800200 yes/no question, ...
  NUVUnicodeString title;
  NUVUnicodeString text;
  const NUVDlgNotify* box = nullptr;
};

// Answers blocking boxes: gives the button pressed (NUVDlgNotify::OKButton, CancelButton, YesButton,
// NoButton). The application installs one; tests install a scripted one.
class NUVTOOLKIT_EXPORT NUVModalHandler {
public:
  virtual ~NUVModalHandler();
  virtual int Answer(const NUVModalBox& box) = 0;
};

// Runs a user action or an idle notification as one event: when the outermost event ends, the
// commands whose delayed destruction was requested are destroyed, the widgets made meanwhile are
// announced to the observers and the busy cursor is reset.
class NUVTOOLKIT_EXPORT NUVEventScope {
public:
  NUVEventScope();
  ~NUVEventScope();
  NUVEventScope(const NUVEventScope&) = delete;
  NUVEventScope& operator=(const NUVEventScope&) = delete;
};

class NUVTOOLKIT_EXPORT NUVApplication {
public:
  // The idle notification's event number.
  static constexpr int IdleEvent = 2;
  // The watch notification's event number: fired by the front end a few times a second while it has
  // subscribers (and never while it has none), for work that looks at something outside the process
  // without blocking, such as a folder watch.
  static constexpr int WatchEvent = 3;
  using NUVSubscribeCB = std::function<void(NUVBaseUnknown* receiver, void* data)>;

  // The process's application object; null once it is gone at process exit.
  static NUVApplication* MainApplication();

  // Subscribes receiver to event (2: idle). A receiver has at most one subscription per event: a
  // new one replaces the old. A subscription made while idle handlers run fires from the next
  // notification on. A command receiver's subscriptions end with it.
  HRESULT Subscribe(int event, NUVBaseUnknown* receiver, void* data, NUVSubscribeCB handler);
  // Ends receiver's subscription to event; safe without one and inside the handler.
  HRESULT RemoveSubscribe(int event, NUVBaseUnknown* receiver);
  int IsSubscribed(int event, const NUVBaseUnknown* receiver) const;
  // Ends every subscription (a test's tear-down); answers how many there were.
  int RemoveAllSubscriptions();
  int GetSubscriberCount(int event) const;

  // Fires one idle notification: each receiver subscribed when it starts and still subscribed at its
  // turn runs its handler once. Nothing is dispatched while a handler runs or while a blocking box
  // waits. Answers the number of handlers run.
  int FireIdleNotification();
  // The same for the watch notification.
  int FireWatchNotification();

  // Queues command for destruction (once); see NUVCommand::RequestDelayedDestruction.
  void RequestDelayedDestruction(NUVCommand* command);
  // Destroys every queued command still alive; answers how many were destroyed.
  int ProcessDelayedDestructions();
  int GetPendingDestructionCount() const;
  // Nonzero while an event (user action, idle notification) runs.
  int GetEventDepth() const { return eventDepth_; }

  // The handler that answers blocking boxes; answers the one it replaces. Null: built-in answers
  // (OK for a box with OK only, Cancel or No otherwise), with the box written to stderr.
  NUVModalHandler* SetModalHandler(NUVModalHandler* handler);
  NUVModalHandler* GetModalHandler() const { return modalHandler_; }
  // Hands box to the modal handler and answers its button; idle notifications wait meanwhile.
  int RunModal(const NUVModalBox& box);
  int IsModal() const { return modalDepth_ > 0; }

  // Called by the command destructor: its subscriptions and its queued destruction end.
  void ForgetCommand(const NUVCommand* command);

  ~NUVApplication();

private:
  friend class NUVEventScope;
  NUVApplication() = default;
  struct Subscription {
    std::uint64_t id;
    int event;
    NUVBaseUnknown* receiver;
    void* data;
    NUVSubscribeCB handler;
  };
  std::vector<Subscription> subscriptions_;
  std::uint64_t nextSubscriptionId_ = 1;
  struct Pending {
    NUVCommand* command;
    std::uint64_t serial;
  };
  std::vector<Pending> pending_;
  int eventDepth_ = 0;
  int Fire(int which);
  int firingIdle_ = 0;
  int modalDepth_ = 0;
  NUVModalHandler* modalHandler_ = nullptr;
};
