// NUVDesktopFrontEnd.cpp
#include "NUVDesktopFrontEnd.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <unordered_map>
#include <unordered_set>

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTimer>
#include <QTreeView>

#include "NUVApplicationFrame.h"
#include "NUVDesktopListModel.h"
#include "NUVDesktopMirrors.h"
#include "NUVDialog.h"
#include "NUVDlgDialog.h"
#include "NUVDlgMultiList.h"
#include "NUVDlgNotify.h"
#include "NUVEnv.h"
#include "NUVFolderWatch.h"
#include "NUVProgress.h"

class NUVDesktopFrontEnd::Impl {
public:
  std::unordered_map<const NUVDialog*, NUVDesktopMirror> mirrors;
  QTimer idle;
  // The watch notification fires when a watched folder's system descriptor becomes readable or the
  // watches' next time comes (NUVFolderWatchWaitFor), and at no other time.
  QTimer watch;
  std::unordered_map<int, std::unique_ptr<QSocketNotifier>> watchDescriptors;
  int reading = 0;  // folder reads under way: the watch notification waits
  std::function<void()> fireWatch;
  QEventLoop* loop = nullptr;
  NUVModalHandler* previousModal = nullptr;
  NUVApplicationFrame::BusyCursorHandler previousBusy = nullptr;
  int acting = 0;  // user actions running now, one inside the other (a blocking box's loop)
  bool closing = false;  // the front end is going: its pictures act no more
  QPointer<QProgressDialog> progress;  // the folder read under way, once it has taken half a second
  NUVFolderReadKeepAlive previousKeepAlive = nullptr;
  std::string mapPath;     // NUV_DESKTOP_MAP: where the map of the windows is written; empty: nowhere
  QByteArray mapWritten;   // the map as last written
  QTimer mapTimer;
  std::unordered_map<const QWidget*, std::pair<QRect, qint64>> mapPlaces;  // each window's place and since when
  // A list that makes way for a new one in the same place (a folder listed again): the new list shows
  // from the same top row (by its first column's text) and takes the focus when the old one had it.
  struct ListPlace {
    QString top;
    bool focused = false;
  };
  std::unordered_map<const NUVDialog*, ListPlace> listPlaces;  // by the lists' parent
  std::vector<const NUVDialog*> listsToPlace;                  // new lists there, placed after the event

  NUVDesktopMirror* Find(const NUVDialog* widget) {
    auto it = mirrors.find(widget);
    return it == mirrors.end() ? nullptr : &it->second;
  }
};

namespace {

void ShowBusyCursor(int busy) {
  if (busy) {
    // Qt stacks override cursors: two busy calls push two, and one call with 0 pops the whole
    // stack.
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  }
}

// Every widget below widget (and itself), parents first.
void Walk(NUVDialog* widget, std::vector<NUVDialog*>& out) {
  out.push_back(widget);
  for (NUVDialog* child : widget->GetChildren()) Walk(child, out);
}

NUVDesktopFrontEnd::Impl* current = nullptr;  // the front end alive (one at a time)

// Has the watch notification fire when the process's folder watches say (a descriptor readable, a
// time come), and not before; nothing while the notification has no subscribers. While a folder is
// read the notification waits (the event that follows the read asks again).
void WaitForWatches(NUVDesktopFrontEnd::Impl& impl) {
  if (impl.reading > 0) {
    impl.watch.stop();
    for (auto& [fd, notifier] : impl.watchDescriptors) notifier->setEnabled(false);
    return;
  }
  NUVApplication* app = NUVApplication::MainApplication();
  NUVFolderWatchWait wait;
  if (!impl.closing && app && app->GetSubscriberCount(NUVApplication::WatchEvent) > 0)
    wait = NUVFolderWatchWaitFor();
  for (auto it = impl.watchDescriptors.begin(); it != impl.watchDescriptors.end();)
    if (std::find(wait.descriptors.begin(), wait.descriptors.end(), it->first) == wait.descriptors.end())
      it = impl.watchDescriptors.erase(it);
    else
      ++it;
  for (int fd : wait.descriptors) {
    std::unique_ptr<QSocketNotifier>& notifier = impl.watchDescriptors[fd];
    if (notifier) {
      notifier->setEnabled(true);
      continue;
    }
    notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [&impl] { impl.fireWatch(); });
  }
  if (wait.milliseconds >= 0)
    impl.watch.start(wait.milliseconds);
  else
    impl.watch.stop();
}

// While a folder is read: the windows repaint (the person's input waits), and after half a second a
// progress window shows the folder and the entries read, its Cancel (or Escape) cancelling the read.
// The idle and watch notifications wait too: the read is part of the one running now.
void KeepWindowsAlive(const NUVFolderReadProgress& read) {
  NUVDesktopFrontEnd::Impl* impl = current;
  if (!impl) return;
  if (read.finished) {
    delete impl->progress.data();
    return;
  }
  const bool idleWasActive = impl->idle.isActive();
  impl->idle.stop();
  ++impl->reading;
  WaitForWatches(*impl);
  if (read.seconds >= 0.5 && !impl->progress) {
    auto* progress = new QProgressDialog(QApplication::activeWindow());
    progress->setObjectName("FolderReadProgress");
    progress->setWindowTitle(QObject::tr("Reading a folder"));
    progress->setWindowModality(Qt::ApplicationModal);  // Cancel is the only input taken meanwhile
    progress->setRange(0, 0);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setMinimumDuration(0);
    progress->setMinimumWidth(progress->fontMetrics().averageCharWidth() * 60);  // its title and folder uncut
    QObject::connect(progress, &QProgressDialog::canceled, [] { NUVCancelFolderReads(); });
    impl->progress = progress;
    progress->show();
  }
  if (impl->progress) {
    impl->progress->setLabelText(QObject::tr("%1\n%2 entries read")
                                     .arg(QString::fromUtf8(read.folder))
                                     .arg(static_cast<qulonglong>(read.entriesRead)));
    QApplication::processEvents();
  } else {
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  if (current != impl) return;
  --impl->reading;
  if (idleWasActive) impl->idle.start();
}

// The window a widget sits in: its nearest ancestor that is a window.
const NUVDialog* WindowOf(const NUVDialog* widget) {
  while (widget && !widget->IsWindow()) widget = widget->GetParent();
  return widget;
}

// One line of the map: its fields, tab-separated.
void MapLine(QByteArray& out, std::initializer_list<QByteArray> fields) {
  bool first = true;
  for (const QByteArray& f : fields) {
    if (!first) out += '\t';
    out += QByteArray(f).replace('\t', ' ').replace('\n', ' ');
    first = false;
  }
  out += '\n';
}

QByteArray Num(long long n) { return QByteArray::number(n); }

void MapRect(QByteArray& out, std::initializer_list<QByteArray> head, const QWidget* w, const QRect& local, QByteArray tail) {
  // In the screen's own pixels, as a program that sends clicks to it counts them (a scale factor
  // makes them more than Qt's).
  const QPoint at = w->mapToGlobal(local.topLeft());
  const qreal scale = w->devicePixelRatioF();
  auto px = [scale](int v) { return Num(qRound(v * scale)); };
  QByteArray line;
  MapLine(line, head);
  line.chop(1);
  line += '\t' + px(at.x()) + '\t' + px(at.y()) + '\t' + px(local.width()) + '\t' + px(local.height()) + '\t' + tail + '\n';
  out += line;
}

// The map of the shown windows, for programs that drive the desktop from outside (NUV_DESKTOP_MAP):
// every window, every shown widget with a picture and the visible rows of each list, in screen pixels.
// A window is in the map once it has kept its place and size a moment: the window manager may still
// move a window it has just mapped, and a click read from a map of the moment before would miss.
QByteArray WindowMap(NUVDesktopFrontEnd::Impl& impl) {
  QByteArray out;
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  std::unordered_set<const QWidget*> settledWindows;
  for (const auto& [widget, mirror] : impl.mirrors) {
    QWidget* picture = mirror.widget;
    if (!picture || !picture->isVisible() || !mirror.window) continue;
    const QRect at(picture->mapToGlobal(QPoint(0, 0)), picture->size());
    auto& seen = impl.mapPlaces[picture];
    if (seen.first != at) seen = {at, now};
    if (now - seen.second < 150) continue;
    settledWindows.insert(picture);
    const QByteArray key = widget->GetKey().Str().c_str();
    MapRect(out, {"window", key, picture->windowTitle().toUtf8()}, picture, picture->rect(),
            Num(static_cast<long long>(picture->winId())));
    if (auto* buttons = picture->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly))
      for (QAbstractButton* b : buttons->buttons()) {
        const auto role = buttons->standardButton(b);
        const char* name = role == QDialogButtonBox::Ok ? "@OK" : role == QDialogButtonBox::Cancel ? "@Cancel"
                           : role == QDialogButtonBox::Close ? "@Close" : nullptr;
        if (name && b->isVisible()) MapRect(out, {"widget", key, name}, b, b->rect(), Num(b->hasFocus()));
      }
  }
  for (const auto& [widget, mirror] : impl.mirrors) {
    QWidget* picture = mirror.widget;
    if (!picture || mirror.window || !picture->isVisible() || !settledWindows.count(picture->window())) continue;
    const NUVDialog* window = WindowOf(widget);
    if (!window) continue;
    const QByteArray windowKey = window->GetKey().Str().c_str();
    const QByteArray key = widget->GetKeyPath().c_str();
    MapRect(out, {"widget", windowKey, key}, picture, picture->rect(), Num(picture->hasFocus()));
    auto* view = qobject_cast<QTreeView*>(picture);
    if (!view || !view->model()) continue;
    QWidget* port = view->viewport();
    for (QModelIndex row = view->indexAt(QPoint(1, 1)); row.isValid(); row = view->indexBelow(row)) {
      QRect r = view->visualRect(row);
      if (r.top() >= port->height()) break;
      r.setLeft(0);
      r.setWidth(port->width());
      MapRect(out, {"row", windowKey, key, Num(row.row())}, port, r,
              Num(view->selectionModel() && view->selectionModel()->isRowSelected(row.row(), QModelIndex())));
    }
  }
  return out;
}

void WriteWindowMap(NUVDesktopFrontEnd::Impl& impl) {
  if (impl.mapPath.empty()) return;
  const QByteArray map = WindowMap(impl);
  if (map == impl.mapWritten) return;
  QSaveFile file(QString::fromStdString(impl.mapPath));
  if (file.open(QIODevice::WriteOnly) && file.write(map) == map.size() && file.commit()) impl.mapWritten = map;
}

}  // namespace

void NUVDesktopFrontEnd::FireWhileSubscribed(QTimer& timer, int event, int (NUVApplication::*fire)()) {
  // Each tick fires the application's notification while it has subscribers, then stops.
  QObject::connect(&timer, &QTimer::timeout, [this, &timer, event, fire] {
    NUVApplication* app = NUVApplication::MainApplication();
    if (!app || app->GetSubscriberCount(event) == 0) {
      timer.stop();
      return;
    }
    (app->*fire)();
    AfterEvent();
  });
}

NUVDesktopFrontEnd::NUVDesktopFrontEnd() : impl_(std::make_unique<Impl>()) {
  current = impl_.get();
  impl_->previousKeepAlive = NUVSetFolderReadKeepAlive(&KeepWindowsAlive);
  impl_->idle.setInterval(0);
  impl_->fireWatch = [this] {
    if (impl_->reading > 0) return;
    if (NUVApplication* app = NUVApplication::MainApplication()) app->FireWatchNotification();
    AfterEvent();
  };
  impl_->watch.setSingleShot(true);
  QObject::connect(&impl_->watch, &QTimer::timeout, [impl = impl_.get()] { impl->fireWatch(); });
  if (const char* map = NUVGetEnv("NUV_DESKTOP_MAP"); map && *map) {
    impl_->mapPath = map;  // written a few times a second, as the windows are laid out and moved
    impl_->mapTimer.setInterval(50);
    QObject::connect(&impl_->mapTimer, &QTimer::timeout, [impl = impl_.get()] { WriteWindowMap(*impl); });
    impl_->mapTimer.start();
  }
  FireWhileSubscribed(impl_->idle, NUVApplication::IdleEvent, &NUVApplication::FireIdleNotification);
  if (NUVApplication* app = NUVApplication::MainApplication()) impl_->previousModal = app->SetModalHandler(this);
  impl_->previousBusy = NUVApplicationFrame::SetBusyCursorHandler(&ShowBusyCursor);
  NUVDialog::AnnounceNewWidgets();  // the widgets alive are mirrored below, as they are now
  std::vector<NUVDialog*> alive;
  for (NUVDialog* root : NUVDialog::GetRootWidgets()) Walk(root, alive);
  NUVDialog::AddObserver(this);
  for (NUVDialog* widget : alive) OnWidgetCreated(widget);
}

NUVDesktopFrontEnd::~NUVDesktopFrontEnd() {
  impl_->closing = true;
  impl_->watch.stop();
  impl_->watchDescriptors.clear();
  NUVSetFolderReadKeepAlive(impl_->previousKeepAlive);
  delete impl_->progress.data();
  if (current == impl_.get()) current = nullptr;
  NUVDialog::RemoveObserver(this);
  if (NUVApplication* app = NUVApplication::MainApplication()) app->SetModalHandler(impl_->previousModal);
  NUVApplicationFrame::SetBusyCursorHandler(impl_->previousBusy);
  ShowBusyCursor(0);
  for (auto& [widget, mirror] : impl_->mirrors) {
    if (mirror.detach && mirror.widget) mirror.detach();
    if (mirror.window && mirror.widget) delete mirror.widget.data();  // the windows take their widgets along
  }
}

bool NUVDesktopFrontEnd::HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    if (const char* value = NUVGetEnv(name); value && *value) return true;
  return false;
}

QWidget* NUVDesktopFrontEnd::MirrorOf(const NUVDialog* widget) const {
  auto it = impl_->mirrors.find(widget);
  return it == impl_->mirrors.end() ? nullptr : it->second.widget.data();
}

namespace {

// Where a list going away (hidden, destroyed) was: its top row and whether it had the focus.
void NoteListPlace(NUVDesktopFrontEnd::Impl& impl, const NUVDialog* widget, QWidget* picture) {
  auto* view = qobject_cast<QTreeView*>(picture);
  if (!view || !view->isVisible() || !widget->GetParent() || !dynamic_cast<const NUVDlgMultiList*>(widget)) return;
  NUVDesktopFrontEnd::Impl::ListPlace place;
  if (const QModelIndex top = view->indexAt(QPoint(1, 1)); top.isValid() && view->model())
    place.top = view->model()->index(top.row(), 0).data(Qt::DisplayRole).toString();
  place.focused = view->hasFocus();
  if (place.top.isEmpty() && !place.focused) return;
  impl.listPlaces[widget->GetParent()] = place;
}

// The new lists shown where others were: scrolled to the same top row, given the focus the old had.
void PlaceNewLists(NUVDesktopFrontEnd::Impl& impl) {
  std::vector<const NUVDialog*> lists;
  lists.swap(impl.listsToPlace);
  for (const NUVDialog* list : lists) {
    NUVDesktopMirror* mirror = impl.Find(list);
    auto* view = mirror ? qobject_cast<QTreeView*>(mirror->widget.data()) : nullptr;
    auto place = impl.listPlaces.find(list->GetParent());
    if (place == impl.listPlaces.end()) continue;
    if (!view || list->GetVisibility() != NUVDialog::Shown) continue;
    auto* model = dynamic_cast<NUVDesktopListModel*>(view->model());
    if (model) model->Flush();
    if (!place->second.top.isEmpty() && model)
      for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data(Qt::DisplayRole).toString() == place->second.top) {
          view->scrollTo(model->index(row, 0), QAbstractItemView::PositionAtTop);
          break;
        }
    if (place->second.focused) view->setFocus(Qt::OtherFocusReason);
  }
  impl.listPlaces.clear();  // a list that went with no new one in its place (a folder error) is forgotten
}

}  // namespace

void NUVDesktopFrontEnd::OnWidgetCreated(NUVDialog* widget) {
  if (impl_->Find(widget)) return;
  const NUVDesktopMirror* parent = widget->GetParent() ? impl_->Find(widget->GetParent()) : nullptr;
  impl_->mirrors[widget] = NUVDesktopBuildMirror(*widget, parent, *this);
  if (widget->GetParent() && impl_->listPlaces.count(widget->GetParent()) && dynamic_cast<NUVDlgMultiList*>(widget))
    impl_->listsToPlace.push_back(widget);
}

void NUVDesktopFrontEnd::OnWidgetChanged(NUVDialog* widget, const NUVDlgChange& change) {
  NUVDesktopMirror* mirror = impl_->Find(widget);
  if (!mirror || !mirror->widget) return;
  if (change.kind == NUVDlgChange::Property && change.property == NUVDlgProperty::Visibility &&
      widget->GetVisibility() != NUVDialog::Shown)
    NoteListPlace(*impl_, widget, mirror->widget);
  if (change.kind == NUVDlgChange::Property) {
    NUVDesktopApplyCommon(*widget, *mirror, change.property);
    if (change.property == NUVDlgProperty::Layout && widget->GetParent())
      if (NUVDesktopMirror* parent = impl_->Find(widget->GetParent()); parent && !mirror->window)
        NUVDesktopPlace(*widget, mirror->widget, *parent);
  }
  if (mirror->follow) mirror->follow(change);
}

void NUVDesktopFrontEnd::OnWidgetDestroyed(NUVDialog* widget) {
  auto it = impl_->mirrors.find(widget);
  if (it == impl_->mirrors.end()) return;
  NUVDesktopMirror mirror = it->second;
  NoteListPlace(*impl_, widget, mirror.widget);
  impl_->mirrors.erase(it);
  impl_->listsToPlace.erase(std::remove(impl_->listsToPlace.begin(), impl_->listsToPlace.end(), widget),
                            impl_->listsToPlace.end());
  impl_->listPlaces.erase(widget);
  if (mirror.detach && mirror.widget) mirror.detach();
  if (QWidget* picture = mirror.widget) {
    impl_->mapPlaces.erase(picture);
    picture->hide();
    picture->deleteLater();  // its own signal may be running now
  }
}

void NUVDesktopFrontEnd::Act(const NUVDialog* widget, const std::function<void()>& action) {
  if (impl_->closing || (widget && !impl_->Find(widget))) return;  // gone meanwhile
  ++impl_->acting;
  action();
  // Lowered before AfterEvent, so the outermost action sees 0 there. A click inside a blocking box
  // counts 3 (outer Act 1, Answer 2, inner Act 3), and its AfterEvent sees 2 and leaves the reads
  // and the loop alone.
  --impl_->acting;
  AfterEvent();
}

void NUVDesktopFrontEnd::AfterEvent() {
  if (impl_->acting == 0) NUVResumeFolderReads();  // a Cancel ends the reads of the event it came in
  NUVDialog::AnnounceNewWidgets();
  NUVApplication* app = NUVApplication::MainApplication();
  if (app) app->ProcessDelayedDestructions();
  bool anyShown = false;
  for (NUVDlgDialog* window : NUVDlgDialog::GetWindows()) {
    NUVDesktopMirror* mirror = impl_->Find(window);
    const bool shown = window->IsShownOnScreen() != 0;
    anyShown = anyShown || (shown && !window->IsApplicationFrame());
    if (!mirror || !mirror->widget || !mirror->window) continue;
    if (mirror->messageBox && mirror->widget->property("nuvBlocking").toBool()) continue;
    if (mirror->widget->isVisible() != shown) mirror->widget->setVisible(shown);
  }
  if (app && app->GetSubscriberCount(NUVApplication::IdleEvent) > 0 && !impl_->idle.isActive()) impl_->idle.start();
  if (impl_->acting == 0) PlaceNewLists(*impl_);
  WaitForWatches(*impl_);
  if (impl_->loop && !anyShown && impl_->acting == 0) impl_->loop->quit();
}

int NUVDesktopFrontEnd::Run() {
  QEventLoop loop;
  impl_->loop = &loop;
  AfterEvent();
  if (impl_->loop) {
    bool anyShown = false;
    for (NUVDlgDialog* window : NUVDlgDialog::GetWindows())
      anyShown = anyShown || (window->IsShownOnScreen() && !window->IsApplicationFrame());
    if (anyShown) loop.exec();
  }
  impl_->loop = nullptr;
  return 0;
}

int NUVDesktopFrontEnd::Answer(const NUVModalBox& box) {
  NUVDesktopMirror* mirror = impl_->Find(box.box);
  QMessageBox* shown = mirror ? qobject_cast<QMessageBox*>(mirror->widget.data()) : nullptr;
  std::unique_ptr<QMessageBox> own;
  if (!shown) {  // a box without a picture: one for this question
    own = std::make_unique<QMessageBox>();
    own->setText(NUVDesktopText(box.text));
    own->addButton(QMessageBox::Ok);
    shown = own.get();
  }
  shown->setWindowTitle(NUVDesktopText(box.title));
  shown->setText(NUVDesktopText(box.text));
  // Tells the box's buttonClicked handler and AfterEvent to leave the box to this method until
  // exec returns.
  shown->setProperty("nuvBlocking", true);
  // The loop inside exec runs other events; a count above 0 keeps their AfterEvent from quitting
  // the loop of Run.
  ++impl_->acting;
  shown->exec();
  --impl_->acting;
  QAbstractButton* clicked = shown->clickedButton();
  QMessageBox::StandardButton pressed = clicked ? shown->standardButton(clicked) : QMessageBox::NoButton;
  shown->setProperty("nuvBlocking", false);
  switch (pressed) {
    case QMessageBox::Ok: return NUVDlgNotify::OKButton;
    case QMessageBox::Yes: return NUVDlgNotify::YesButton;
    case QMessageBox::No: return NUVDlgNotify::NoButton;
    case QMessageBox::Cancel: return NUVDlgNotify::CancelButton;
    default: break;
  }
  // Closed without a button: as Escape, No for a question, else Cancel (OK for a box with OK only).
  std::vector<int> buttons = box.box ? box.box->GetButtons() : std::vector<int>{NUVDlgNotify::OKButton};
  if (buttons.size() == 1) return buttons[0];
  // Yes, No and Cancel together give No; OK and Cancel have no No and fall through to Cancel.
  for (int b : buttons)
    if (b == NUVDlgNotify::NoButton) return b;
  return NUVDlgNotify::CancelButton;
}

bool NUVDesktopFrontEnd::SaveScreenshot(const NUVDlgDialog* window, const std::string& path) const {
  QWidget* picture = MirrorOf(window);
  if (!picture) return false;
  // grab paints the widget into a pixmap itself, so the window need not be visible on the screen.
  return picture->grab().toImage().save(QString::fromStdString(path), "PNG");
}
