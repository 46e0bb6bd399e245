// NUVCommandTest.cpp
// Commands and the application: notifications climbing the father chain, synchronous delivery,
// delayed destruction, idle notifications, windows owning what is parented to them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NUVApplication.h"
#include "NUVApplicationFrame.h"
#include "NUVDlgDialog.h"
#include "NUVDlgFrame.h"
#include "NUVDlgNotify.h"
#include "NUVDlgPushButton.h"
#include "NUVToolkitTestSupport.h"

namespace {

using Log = std::vector<std::string>;

// A notification of the program's own, with a payload its receiver reads.
class CountNotification : public NUVNotification {
public:
  // The 0 turns automatic deletion off. The object is a member of its frame, so a sending must not
  // release it.
  CountNotification() : NUVNotification(0) {}
  int count = 0;
};

// A frame that reports to its father with its own notification, as module frames do.
class CountingFrame : public NUVDlgFrame {
public:
  CountingFrame(NUVDialog* parent, const NUVString& key) : NUVDlgFrame(parent, key) {}
  // The payload is set before the sending, since receivers run inside SendNotification. The one
  // member object serves each report, so a receiver that needs the count later has to copy it.
  void Report(int n) {
    notification_.count = n;
    SendNotification(GetFather(), &notification_);
  }
  // Receivers register with this address, and Report sends the same object, which is how the
  // callback is matched.
  CountNotification* GetCountNotification() { return &notification_; }

private:
  CountNotification notification_;
};

// A window whose member handlers log what they receive.
class LoggingDialog : public NUVDlgDialog {
public:
  LoggingDialog(NUVDialog* parent, const NUVString& key, Log& log) : NUVDlgDialog(parent, key), log_(log) {}
  void OnActivate(NUVCommand* sender, NUVNotification*, NUVCommandClientData data) {
    // The client data, when given, is read as a C string, so callers registering this handler must
    // pass one or leave it null.
    log_.push_back(GetKey().Str() + " got " + static_cast<NUVCommand*>(sender)->GetName().Str() +
                   (data ? " data=" + std::string(static_cast<const char*>(data)) : ""));
  }

private:
  // Held by reference: the log must outlive the window that writes to it.
  Log& log_;
};

class Commands : public NUVWorkspaceTest {
protected:
  // A shown window "Win" holding frame "Frame" holding button "Button".
  void Build() {
    // The window is built first because each widget takes its parent at construction. It must be
    // shown, or UserPress would answer 0 and no notification would be sent.
    window = new LoggingDialog(nullptr, "Win", log);
    window->SetVisibility(NUVDialog::Shown);
    frame = new NUVDlgFrame(window, "Frame");
    button = new NUVDlgPushButton(frame, "Button");
  }
  Log log;
  // These stay null until Build runs. They own nothing, and several tests destroy the widgets
  // behind them, after which they dangle.
  LoggingDialog* window = nullptr;
  NUVDlgFrame* frame = nullptr;
  NUVDlgPushButton* button = nullptr;
};

TEST_F(Commands, AnUnhandledNotificationClimbsToTheFirstReceiverWithACallback) {
  Build();
  // The frame between button and window has no callback at this point, so the notification passes
  // through it and reaches the window with the client data registered here.
  window->AddAnalyseNotificationCB(button, button->GetPushBActivateNotification(), &LoggingDialog::OnActivate,
                                   const_cast<char*>("w"));
  ASSERT_EQ(button->UserPress(), 1);
  EXPECT_EQ(log, (Log{"Win got Button data=w"})) << "delivered before UserPress returned";

  // A frame on the way with its own callback handles it: the window hears nothing.
  log.clear();
  // The window's callback is still registered; it stays silent because the frame comes first on
  // the way up and handling ends the climb.
  frame->AddAnalyseNotificationCB(button, button->GetPushBActivateNotification(),
                                  [&](NUVCommand*, NUVNotification*, NUVCommandClientData) { log.push_back("frame"); });
  button->UserPress();
  EXPECT_EQ(log, (Log{"frame"}));

  // SetFather overrides the tree parent.
  log.clear();
  Log other;
  auto* elsewhere = new LoggingDialog(nullptr, "Elsewhere", other);
  // A null notification stands for whichever one this sender sends. No client data is given, so
  // the logged line has no " data=" part.
  elsewhere->AddAnalyseNotificationCB(button, nullptr, &LoggingDialog::OnActivate);
  // From here the climb goes from the button straight to the other window. The button is still a
  // child of the frame, but the frame and the first window are no longer on its way.
  button->SetFather(elsewhere);
  button->UserPress();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(other, (Log{"Elsewhere got Button"}));
}

TEST_F(Commands, CallbacksOfOneReceiverRunInRegistrationOrderAndOnlyForTheirSenderAndNotification) {
  Build();
  auto* second = new NUVDlgPushButton(frame, "Second");
  // Registering again for the same sender and notification adds a callback and does not replace
  // the earlier one.
  for (const char* name : {"first", "second", "third"})
    window->AddAnalyseNotificationCB(button, button->GetPushBActivateNotification(),
                                     [&log = log, name](NUVCommand*, NUVNotification*, NUVCommandClientData) {
                                       log.push_back(name);
                                     });
  // Same receiver, other sender: neither button's press may run the callbacks of the other.
  window->AddAnalyseNotificationCB(second, second->GetPushBActivateNotification(),
                                   [&](NUVCommand*, NUVNotification*, NUVCommandClientData) { log.push_back("other"); });
  button->UserPress();
  EXPECT_EQ(log, (Log{"first", "second", "third"}));
  log.clear();
  second->UserPress();
  EXPECT_EQ(log, (Log{"other"}));
}

TEST_F(Commands, AProgramNotificationCarriesItsPayloadToTheOwner) {
  Build();
  auto* counter = new CountingFrame(frame, "Counter");
  // A value Report never sends here, so a callback that did not run would show.
  int seen = -1;
  // The counter's father is the frame, which has no callback, so the notification climbs one step
  // more. The sender stays the counter throughout, whoever receives it.
  window->AddAnalyseNotificationCB(counter, counter->GetCountNotification(),
                                   [&](NUVCommand* sender, NUVNotification* n, NUVCommandClientData) {
                                     EXPECT_EQ(sender, counter);
                                     // The downcast holds because this callback is registered for
                                     // the counter's own notification and no other.
                                     seen = static_cast<CountNotification*>(n)->count;
                                   });
  counter->Report(7);
  EXPECT_EQ(seen, 7);
}

TEST_F(Commands, ANotificationWithAutomaticDeletionIsReleasedOnceItsSendingIsOver) {
  Build();
  NUVNotification* passing = new NUVNotification();  // automatic deletion on: the sending owns it
  bool heard = false;
  // Registered before the sending, as the object may not be used once the sending has released it.
  // Inside the callback the one reference still stands.
  window->AddAnalyseNotificationCB(frame, passing, [&](NUVCommand*, NUVNotification* n, NUVCommandClientData) {
    heard = n == passing && n->GetReferenceCount() == 1;
  });
  // The frame sends to itself, has no callback of its own, and so the window two lines above is
  // the one that hears it.
  frame->SendNotification(frame, passing);
  EXPECT_TRUE(heard);  // and LeakSanitizer finds nothing left
  // This one lives on the stack, so a release by the sending would be an error; its count must
  // still be 1 afterwards, although nobody registered for it.
  NUVNotification kept(0);
  frame->SendNotification(frame, &kept);
  EXPECT_EQ(kept.GetReferenceCount(), 1u) << "a notification owned by its sender stays";
}

TEST_F(Commands, UserActionsOnHiddenOrInsensitiveWidgetsDoNothing) {
  Build();
  window->AddAnalyseNotificationCB(button, nullptr, &LoggingDialog::OnActivate);
  // The button is pressed in each case, while the widget changed may be the button, its frame or
  // its window: one hidden or insensitive ancestor is enough to refuse the press.
  struct Case {
    const char* name;
    NUVDialog* widget;
    int visibility;
    int sensitivity;
  } cases[] = {
      {"hidden button", button, NUVDialog::Hidden, NUVDialog::Sensitive},
      {"insensitive button", button, NUVDialog::Shown, NUVDialog::Insensitive},
      {"hidden frame", frame, NUVDialog::Hidden, NUVDialog::Sensitive},
      {"insensitive window", window, NUVDialog::Shown, NUVDialog::Insensitive},
      {"hidden window", window, NUVDialog::Hidden, NUVDialog::Sensitive},
  };
  for (const Case& c : cases) {
    // Both states are set each time, so exactly one of them differs from the usable state in each
    // case.
    c.widget->SetVisibility(c.visibility);
    c.widget->SetSensitivity(c.sensitivity);
    EXPECT_EQ(button->UserPress(), 0) << c.name;
    EXPECT_TRUE(log.empty()) << c.name;
    // Undone before the next case, otherwise a later refusal could come from an earlier case, and
    // the final press could not succeed.
    c.widget->SetVisibility(NUVDialog::Shown);
    c.widget->SetSensitivity(NUVDialog::Sensitive);
  }
  EXPECT_EQ(button->UserPress(), 1);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(Commands, DelayedDestructionWaitsForTheOutermostCallbackAndHappensOnce) {
  Build();
  // The references only watch: they do not keep the widgets alive, and they can still be asked
  // after the raw pointers have gone stale.
  NUVCommandRef windowRef(window), buttonRef(button);
  window->AddAnalyseNotificationCB(button, button->GetPushBActivateNotification(),
                                   [&](NUVCommand*, NUVNotification*, NUVCommandClientData) {
                                     // Asked twice on purpose: the second request must not queue a
                                     // second destruction of the same window.
                                     window->RequestDelayedDestruction();
                                     window->RequestDelayedDestruction();
                                     // The button is a child of the doomed window, so reading its
                                     // key here relies on the destruction being put off.
                                     log.push_back(button->GetKey().Str() + " still there");
                                   });
  // Runs after the request was made, and must still find its receiver alive.
  window->AddAnalyseNotificationCB(button, button->GetPushBActivateNotification(),
                                   [&](NUVCommand*, NUVNotification*, NUVCommandClientData) {
                                     log.push_back("second callback, window alive=" +
                                                   std::to_string(windowRef.IsAlive()));
                                   });
  EXPECT_EQ(button->UserPress(), 1);
  EXPECT_EQ(log, (Log{"Button still there", "second callback, window alive=1"}));
  // The destruction has happened by the time UserPress returns, without a separate call to process
  // it.
  EXPECT_FALSE(windowRef.IsAlive());
  EXPECT_FALSE(buttonRef.IsAlive()) << "children go with their window";
  EXPECT_TRUE(NUVDlgDialog::GetWindows().empty());
  EXPECT_EQ(NUVApplication::MainApplication()->GetPendingDestructionCount(), 0);
}

TEST_F(Commands, RequestedOutsideAnyEventTheDestructionWaitsForTheNextProcessing) {
  Build();
  NUVCommandRef ref(window);
  // No callback is running whose end could trigger the destruction, so the window lives until the
  // pending ones are processed. That call returns how many it destroyed: 1, then 0.
  window->RequestDelayedDestruction();
  EXPECT_TRUE(ref.IsAlive());
  EXPECT_EQ(nuvtest::ProcessDelayedDestructions(), 1);
  EXPECT_FALSE(ref.IsAlive());
  EXPECT_EQ(nuvtest::ProcessDelayedDestructions(), 0);
}

TEST_F(Commands, AReceiverDeletedByItsOwnCallbackRunsNoFurtherCallbacks) {
  Build();
  auto* receiver = new NUVDlgFrame(frame, "Receiver");
  auto* inner = new NUVDlgPushButton(receiver, "Inner");
  NUVCommandRef receiverRef(receiver);
  // The receiver is the parent of the button, so deleting it also destroys the sender of the press
  // that is still being delivered.
  receiver->AddAnalyseNotificationCB(inner, nullptr, [&](NUVCommand*, NUVNotification*, NUVCommandClientData) {
    log.push_back("deleting");
    delete receiver;
  });
  // Registered second for the same sender, so it would be next; the delivery has to notice that
  // its receiver is gone before going on.
  receiver->AddAnalyseNotificationCB(inner, nullptr, [&](NUVCommand*, NUVNotification*, NUVCommandClientData) {
    log.push_back("never");
  });
  // Null for sender and notification matches anything that arrives. It must stay silent all the
  // same, because the receiver below had already handled the press.
  window->AddAnalyseNotificationCB(nullptr, nullptr,
                                   [&](NUVCommand*, NUVNotification*, NUVCommandClientData) { log.push_back("window"); });
  // The press counts as done although the button no longer exists when the call returns.
  EXPECT_EQ(inner->UserPress(), 1);
  EXPECT_EQ(log, (Log{"deleting"}));
  EXPECT_FALSE(receiverRef.IsAlive());
}

TEST_F(Commands, CallbacksForADestroyedSenderAreDropped) {
  Build();
  window->AddAnalyseNotificationCB(button, nullptr, &LoggingDialog::OnActivate);
  EXPECT_EQ(window->GetCallbackCount(button), 1);
  // Kept only as a key for the count below; the test does not use the object behind it again. A
  // stale entry could otherwise match a new widget allocated at the same address.
  NUVCommand* gone = button;
  delete button;
  EXPECT_EQ(window->GetCallbackCount(gone), 0);
  // A deleted widget also takes itself out of its parent's children.
  EXPECT_EQ(frame->GetChildren().size(), 0u);
}

TEST_F(Commands, DestroyingAWindowDestroysTheDialogsParentedToIt) {
  Build();
  // The dialog's parent is the button, not the window itself, and the box hangs from the dialog.
  // Deleting the window therefore has to reach through frame, button and dialog.
  auto* secondary = new NUVDlgDialog(button, "Rename");
  auto* box = new NUVDlgNotify(secondary, "error", 0x10000200);
  NUVCommandRef secondaryRef(secondary), boxRef(box);
  // Windows are listed in the order they were made.
  EXPECT_EQ(NUVDlgDialog::GetWindows(), (std::vector<NUVDlgDialog*>{window, secondary, box}));
  delete window;
  EXPECT_FALSE(secondaryRef.IsAlive());
  EXPECT_FALSE(boxRef.IsAlive());
  EXPECT_TRUE(NUVDlgDialog::GetWindows().empty());
}

TEST_F(Commands, TheBusyCursorIsRecordedAndEndsWithItsEvent) {
  Build();
  NUVApplicationFrame* appFrame = NUVApplicationFrame::GetApplicationFrame();
  // Compared as a difference, so requests counted before this test do not matter.
  int before = appFrame->GetBusyCursorRequestCount();
  int shownDuring = -1;
  window->AddAnalyseNotificationCB(button, nullptr, [&](NUVCommand*, NUVNotification*, NUVCommandClientData) {
    NUVApplicationFrame::SetBusyCursor();
    // Has to be read inside the callback: the cursor ends with the event, so after UserPress there
    // is only the request count to see.
    shownDuring = appFrame->IsBusyCursorShown();
  });
  button->UserPress();
  EXPECT_EQ(shownDuring, 1);
  EXPECT_EQ(appFrame->IsBusyCursorShown(), 0);
  EXPECT_EQ(appFrame->GetBusyCursorRequestCount(), before + 1);
}

TEST_F(Commands, ToolkitClassesChainTheirMetaclasses) {
  Build();
  // IsAKindOf accepts the class itself and the names up its chain of bases, while IsA gives the
  // object's own class name.
  for (const char* name : {"NUVDlgDialog", "NUVDialog", "NUVCommand", "NUVBaseUnknown"})
    EXPECT_TRUE(window->IsAKindOf(name)) << name;
  EXPECT_STREQ(button->IsA(), "NUVDlgPushButton");
  EXPECT_FALSE(button->IsAKindOf("NUVDlgDialog"));
  EXPECT_EQ(NUVDlgNotify::MetaObject()->GetBase(), NUVDlgDialog::MetaObject());
}

// --- idle ---

class Idle : public NUVWorkspaceTest {
protected:
  NUVApplication* app = NUVApplication::MainApplication();
  // Plain objects serve as subscribers: a subscription is identified by its number and this
  // address, which is also what the handler receives.
  NUVBaseUnknown a, b;
  Log log;
};

TEST_F(Idle, EachNotificationRunsEverySubscriberOnce) {
  app->Subscribe(2, &a, const_cast<char*>("A"), [&](NUVBaseUnknown* r, void* d) {
    EXPECT_EQ(r, &a);
    log.push_back(static_cast<const char*>(d));
  });
  app->Subscribe(2, &b, nullptr, [&](NUVBaseUnknown*, void*) { log.push_back("B"); });
  // Two notifications with two subscribers make 2 x 2 = 4 handler runs, which is the number
  // returned. Each round keeps the order of subscription.
  EXPECT_EQ(nuvtest::FireIdle(2), 4);
  EXPECT_EQ(log, (Log{"A", "B", "A", "B"}));
  EXPECT_EQ(app->RemoveSubscribe(2, &a), S_OK);
  EXPECT_EQ(app->RemoveSubscribe(2, &a), S_FALSE) << "removing twice is harmless";
  log.clear();
  nuvtest::FireIdle();
  EXPECT_EQ(log, (Log{"B"}));
  // The handler captures this test's log, so it is taken off before the log goes.
  app->RemoveSubscribe(2, &b);
}

TEST_F(Idle, ASubscriptionMadeInAHandlerFiresFromTheNextNotification) {
  app->Subscribe(2, &a, nullptr, [&](NUVBaseUnknown*, void*) {
    log.push_back("A");
    // The list of subscribers changes while it is being gone through. The first notification must
    // count only A, and the second only the newly added B.
    app->RemoveSubscribe(2, &a);  // unsubscribing inside the handler
    app->Subscribe(2, &b, nullptr, [&](NUVBaseUnknown*, void*) { log.push_back("B"); });
  });
  EXPECT_EQ(nuvtest::FireIdle(), 1);
  EXPECT_EQ(log, (Log{"A"}));
  nuvtest::FireIdle();
  EXPECT_EQ(log, (Log{"A", "B"}));
  app->RemoveSubscribe(2, &b);
}

TEST_F(Idle, NothingIsDispatchedWhileAHandlerRunsOrABlockingBoxWaits) {
  // Answers the blocking box in place of a person, and tries to fire an idle notification while
  // the box is still waiting.
  struct Nested : NUVModalHandler {
    NUVApplication* app;
    // Starts at -1 so that the expected 0, nothing dispatched, also proves that Answer was called.
    int fired = -1;
    int Answer(const NUVModalBox&) override {
      fired = app->FireIdleNotification();
      return NUVDlgNotify::OKButton;
    }
  } nested;
  nested.app = app;
  // The previous handler is put back at the end, because this one is local to the test.
  NUVModalHandler* previous = app->SetModalHandler(&nested);
  int innerFire = -1;
  app->Subscribe(2, &a, nullptr, [&](NUVBaseUnknown*, void*) {
    log.push_back("A");
    if (innerFire == -1) innerFire = app->FireIdleNotification();
  });
  nuvtest::FireIdle();
  EXPECT_EQ(innerFire, 0);
  EXPECT_EQ(log, (Log{"A"}));

  // The subscriber is still registered here, so a notification let through during the box would
  // add a second "A" to the log.
  auto* box = new NUVDlgNotify(nullptr, "error", 0x10000200);
  EXPECT_EQ(box->DisplayBlocked("text", "title"), NUVDlgNotify::OKButton);
  EXPECT_EQ(nested.fired, 0);
  EXPECT_EQ(log, (Log{"A"}));
  box->RequestDelayedDestruction();
  app->RemoveSubscribe(2, &a);
  app->SetModalHandler(previous);
}

TEST_F(Idle, ADestroyedCommandIsNoLongerSubscribed) {
  auto* window = new NUVDlgDialog(nullptr, "Win");
  app->Subscribe(2, window, nullptr, [&](NUVBaseUnknown*, void*) { log.push_back("window"); });
  EXPECT_EQ(app->IsSubscribed(2, window), 1);
  // Nobody calls RemoveSubscribe: destroying the command drops its subscription, so the next
  // notification finds no handler to run.
  delete window;
  EXPECT_EQ(nuvtest::FireIdle(), 0);
  EXPECT_TRUE(log.empty());
}

TEST_F(Idle, AWindowReleasedFromAnIdleHandlerGoesWhenTheNotificationEnds) {
  auto* window = new NUVDlgDialog(nullptr, "Win");
  NUVCommandRef ref(window);
  app->Subscribe(2, window, nullptr, [&](NUVBaseUnknown* r, void*) {
    // An idle handler counts as a running event, as a button callback does: the window outlives
    // its handler and is destroyed before FireIdle returns.
    static_cast<NUVDlgDialog*>(r)->RequestDelayedDestruction();
    log.push_back(ref.IsAlive() ? "alive in handler" : "gone in handler");
  });
  nuvtest::FireIdle();
  EXPECT_EQ(log, (Log{"alive in handler"}));
  EXPECT_FALSE(ref.IsAlive());
}

}  // namespace
