// NUVDesktopMirrors.cpp
// One visitor builds the picture of each kind of widget; the picture's signals call the toolkit's
// user actions through the front end, and its follow function reads back what changed.
#include "NUVDesktopMirrors.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QAbstractItemView>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMoveEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTimer>
#include <QStringListModel>
#include <QShowEvent>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QHelpEvent>
#include <QToolTip>
#include <QGuiApplication>
#include <QScreen>
#include <QPainter>
#include <QTreeView>
#include <QVBoxLayout>

#include "NUVDesktopFrontEnd.h"
#include "NUVDesktopIcons.h"
#include "NUVDesktopListModel.h"
#include "NUVDlgCheckButton.h"
#include "NUVDlgCombo.h"
#include "NUVDlgContextualMenu.h"
#include "NUVDlgDialog.h"
#include "NUVDlgEditor.h"
#include "NUVDlgFile.h"
#include "NUVDlgFrame.h"
#include "NUVDlgLabel.h"
#include "NUVDlgLock.h"
#include "NUVDlgMultiList.h"
#include "NUVDlgNotify.h"
#include "NUVDlgPushButton.h"
#include "NUVDlgRadioButton.h"
#include "NUVDlgStyles.h"
#include "NUVDlgVisitor.h"

// Builds the Qt widget for a toolkit widget and wires both directions. NUVDesktopBuildMirror sends
// a Builder through the widget's Accept, and the matching Visit method fills one mirror with the
// picture, the body its children go into, and functions for title, changes and detaching. Input
// mostly reaches the toolkit through the front end's Act, and changes come back through follow, so
// that a picture shows what the toolkit holds and not what was clicked. Child pictures enter the
// parent's grid through NUVDesktopPlace, while windows stand alone with an owner window.
QString NUVDesktopText(const NUVUnicodeString& text) { return QString::fromStdString(text.ConvertToChar()); }

namespace {

NUVUnicodeString ToText(const QString& text) { return NUVUnicodeString::FromUtf8(text.toStdString()); }

// Every window has OK and Cancel; style bit 0x1 adds a Close button.
constexpr NUVStyle kCloseStyle = 0x1;

// The text of a button or label: a '&' of the toolkit's text shows as it is, and the letter the
// window chose as its mnemonic (property "nuvMnemonic") is underlined.
void ShowText(QWidget* widget, const QString& text) {
  widget->setProperty("nuvText", text);
  const QChar key = widget->property("nuvMnemonic").toChar();
  QString shown;
  bool marked = key.isNull();
  for (QChar c : text) {
    if (c == QLatin1Char('&')) {
      shown += QStringLiteral("&&");
      continue;
    }
    if (!marked && c.toLower() == key.toLower()) {
      shown += QLatin1Char('&');
      marked = true;
    }
    shown += c;
  }
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setText(shown);
  else if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(shown);
}

// Where a widget sits in its window, row by row: what Tab follows and mnemonics go by.
bool VisuallyBefore(QWidget* window, QWidget* a, QWidget* b) {
  const QPoint pa = a->mapTo(window, QPoint(0, a->height() / 2)), pb = b->mapTo(window, QPoint(0, b->height() / 2));
  if (std::abs(pa.y() - pb.y()) > 6) return pa.y() < pb.y();
  return pa.x() < pb.x();
}

// Once a window shows, as in every well-made dialog: Tab goes through its fields in the order they
// are seen, then its OK and Cancel; the first list (else the first field) has the focus; every
// button, check and radio button and each label of a field gets a mnemonic letter of its own.
void ArrangeWindow(QWidget* window) {
  auto* box = window->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
  const QList<QAbstractButton*> boxButtons = box ? box->buttons() : QList<QAbstractButton*>();
  std::vector<QWidget*> fields;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window) || !(w->focusPolicy() & Qt::TabFocus) || boxButtons.contains(qobject_cast<QAbstractButton*>(w)))
      continue;
    if (qobject_cast<QAbstractItemView*>(w->parentWidget())) continue;  // a view's own parts
    fields.push_back(w);
  }
  std::stable_sort(fields.begin(), fields.end(), [window](QWidget* a, QWidget* b) { return VisuallyBefore(window, a, b); });
  QWidget* previous = nullptr;
  for (QWidget* w : fields) {
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
  if (box)
    for (QAbstractButton* b : boxButtons) {
      if (previous) QWidget::setTabOrder(previous, b);
      previous = b;
    }
  QWidget* first = nullptr;  // a list with rows to choose from, else the field to type in
  for (QWidget* w : fields)
    if (auto* view = qobject_cast<QAbstractItemView*>(w);
        !first && view && w->isEnabled() && view->model() && view->model()->rowCount() > 0)
      first = w;
  for (QWidget* w : fields)
    if (!first && qobject_cast<QLineEdit*>(w) && w->isEnabled()) first = w;
  for (QWidget* w : fields)
    if (!first && qobject_cast<QAbstractItemView*>(w) && w->isEnabled()) first = w;
  for (QWidget* w : fields)
    if (!first && w->isEnabled()) first = w;
  if (first) first->setFocus(Qt::TabFocusReason);
  if (auto* field = qobject_cast<QLineEdit*>(first)) field->selectAll();  // typing replaces what it proposes

  // Mnemonics: the letters OK and Cancel take first, then each button and each field's label.
  QString used;
  for (QAbstractButton* b : boxButtons) {
    const int at = b->text().indexOf(QLatin1Char('&'));
    if (at >= 0 && at + 1 < b->text().size()) used += b->text()[at + 1].toLower();
  }
  std::vector<QWidget*> named;
  for (QWidget* w : window->findChildren<QWidget*>())
    if (w->isVisibleTo(window) && w->property("nuvText").isValid() && !boxButtons.contains(qobject_cast<QAbstractButton*>(w)))
      named.push_back(w);
  std::stable_sort(named.begin(), named.end(), [window](QWidget* a, QWidget* b) { return VisuallyBefore(window, a, b); });
  for (QWidget* w : named) {
    auto* label = qobject_cast<QLabel*>(w);
    if (label) {  // the field right of it, or below it
      QWidget* buddy = nullptr;
      for (QWidget* f : fields)
        if (!buddy && VisuallyBefore(window, label, f) && !qobject_cast<QAbstractButton*>(f)) buddy = f;
      if (!buddy) continue;
      label->setBuddy(buddy);
    }
    const QString text = w->property("nuvText").toString();
    QChar key;
    for (QChar c : text)
      if (key.isNull() && c.isLetterOrNumber() && !used.contains(c.toLower())) key = c;
    if (key.isNull()) continue;
    used += key.toLower();
    w->setProperty("nuvMnemonic", key);
    ShowText(w, text);
  }
}

// The screen's free area, less the window manager's frame and title bar.
QSize RoomOnScreen(const QWidget* window) {
  const QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 14, 1 << 14);
  return free.size() - QSize(16, 48);
}

// The widgets of a window: as large as they want, up to what the screen has room for beside the
// window's buttons; past that they scroll. It follows its widgets as they come and go, so the window
// grows with them as a laid-out window does.
class WindowScrollArea : public QScrollArea {
public:
  explicit WindowScrollArea(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setFocusPolicy(Qt::NoFocus);
  }
  QSize sizeHint() const override { return Bounded(widget() ? widget()->sizeHint() : QSize()); }
  QSize minimumSizeHint() const override { return Bounded(widget() ? widget()->minimumSizeHint() : QSize()); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(watched, event);
  }

private:
  QSize Bounded(QSize wanted) const {
    const QSize room = RoomOnScreen(window()) - QSize(24, 72);  // the window's margins and its buttons
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QSize size = wanted.boundedTo(room);
    if (wanted.width() > room.width()) size.rheight() += bar;  // room for the bar that then shows
    if (wanted.height() > room.height()) size.rwidth() += bar;
    return size.boundedTo(room);
  }
};

// The window's size and place as the toolkit has them; without a size, room for its widgets and a
// usable list; without a place, where the window system puts it.
// Never larger than the screen's free area (at every scale factor: Qt's pixels are scaled ones),
// never placed off it.
void Resize(const NUVDialog& w, QWidget* window) {
  NUVRect r;
  w.GetRectDimensions(r);
  QSize size = r.dx > 0 && r.dy > 0 ? QSize(r.dx, r.dy) : window->sizeHint().expandedTo(QSize(640, 420));
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 14, 1 << 14);
  size = size.expandedTo(window->minimumSizeHint()).boundedTo(RoomOnScreen(window));
  window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  window->resize(size);
  if (r.x > 0 || r.y > 0) {
    const int x = std::clamp(r.x, free.left(), std::max(free.left(), free.right() - size.width()));
    const int y = std::clamp(r.y, free.top(), std::max(free.top(), free.bottom() - size.height() - 32));
    window->move(x, y);
  }
}


// A toolkit window: closing it or Escape are the toolkit's close and Cancel; it never hides itself.
class WindowPicture : public QDialog {
public:
  WindowPicture(NUVDlgDialog* window, NUVDesktopFrontEnd& frontEnd, QWidget* parent)
      : QDialog(parent), window_(window), frontEnd_(frontEnd) {}

protected:
  void showEvent(QShowEvent* event) override {
    QDialog::showEvent(event);
    QTimer::singleShot(0, this, [this] { ArrangeWindow(this); });  // once its widgets are laid out
  }
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    frontEnd_.Act(window_, [w = window_] { w->UserCloseWindow(); });
  }
  void reject() override {
    frontEnd_.Act(window_, [w = window_] { w->UserPressCancel(); });
  }
  // Where the person moved the window and how large they made it: the toolkit's rectangle, which a
  // window that keeps its geometry saves.
  void moveEvent(QMoveEvent* event) override {
    QDialog::moveEvent(event);
    Place();
  }
  void resizeEvent(QResizeEvent* event) override {
    QDialog::resizeEvent(event);
    KeepOnScreen();
    Place();
  }

private:
  // A window that grew with its widgets moves back into the screen's free area.
  void KeepOnScreen() {
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown || !isVisible()) return;
    const QRect free = shown->availableGeometry();
    const QRect outer = frameGeometry();
    // Scaled, the frame's place is rounded to whole points: a frame that seems to end on the last
    // point can end a pixel past the screen, so it keeps a point from the edge.
    const int slack = devicePixelRatioF() > 1.0 ? 1 : 0;
    const int dx = outer.right() + slack > free.right() ? free.right() - slack - outer.right() : 0;
    const int dy = outer.bottom() + slack > free.bottom() ? free.bottom() - slack - outer.bottom() : 0;
    if (dx || dy) move(std::max(free.left(), x() + dx), std::max(free.top(), y() + dy));
  }

  void Place() {
    // Moves and sizes set before the window is shown come from Resize, not from the person, and
    // must not be reported back.
    if (!isVisible()) return;
    NUVRect rect;
    // The position includes the window frame and the size does not. Resize uses move and resize,
    // which count the same way, so a saved rectangle brings the window back to the same place.
    rect.x = pos().x();
    rect.y = pos().y();
    rect.dx = width();
    rect.dy = height();
    window_->UserPlaceWindow(rect);
  }

  NUVDlgDialog* window_;
  NUVDesktopFrontEnd& frontEnd_;
};

// A combo that tells the toolkit it drops open before its lines show, so the lines may be refilled.
class ComboPicture : public QComboBox {
public:
  ComboPicture(NUVDlgCombo* combo, NUVDesktopFrontEnd& frontEnd) : combo_(combo), frontEnd_(frontEnd) {}
  void showPopup() override {
    // Run to its end before the base call, so that a refill made by the toolkit is in the list
    // that opens.
    frontEnd_.Act(combo_, [c = combo_] { c->UserDrop(); });
    QComboBox::showPopup();
  }
  void hidePopup() override {
    QComboBox::hidePopup();
    frontEnd_.Act(combo_, [c = combo_] { c->UserCloseDropDown(); });  // refused when it was not dropped
  }

private:
  NUVDlgCombo* combo_;
  NUVDesktopFrontEnd& frontEnd_;
};

// A text field whose Enter goes to the toolkit's editor first: a program that takes it (the search's
// "Named:" runs the search) keeps it; otherwise it presses the window's default button, as in every
// dialog.
//
// A field whose program offers completions (the file name: the names listed and the DLNames) shows
// them as the person types, in a pop-up; Tab completes as far as they all agree.
class EditorPicture : public QLineEdit {
public:
  EditorPicture(NUVDlgEditor* editor, NUVDesktopFrontEnd& frontEnd, QWidget* parent)
      : QLineEdit(parent), editor_(editor), frontEnd_(frontEnd) {
    completer_ = new QCompleter(&offered_, this);
    completer_->setCaseSensitivity(Qt::CaseInsensitive);
    completer_->setCompletionMode(QCompleter::PopupCompletion);
    completer_->setWidget(this);
    QObject::connect(completer_, QOverload<const QString&>::of(&QCompleter::activated), this,
                     [this](const QString& chosen) { Take(chosen); });
  }

  // Offers what the program completes the typed text with.
  void Offer(const QString& typed) {
    QStringList names;
    if (!typed.isEmpty())
      for (const NUVUnicodeString& name : editor_->Completions(ToText(typed), 200)) names << NUVDesktopText(name);
    offered_.setStringList(names);
    if (names.isEmpty() || (names.size() == 1 && names[0] == typed)) {
      completer_->popup()->hide();
      return;
    }
    completer_->setCompletionPrefix(typed);
    completer_->complete();
  }

protected:
  // Tab reaches a widget's event() before any key handler moves the focus on.
  bool event(QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Tab && !(key->modifiers() & ~Qt::KeypadModifier) && CompleteAsFarAsAgreed()) {
        event->accept();
        return true;
      }
    }
    return QLineEdit::event(event);
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
      QLineEdit::keyPressEvent(event);
      return;
    }
    if (completer_->popup()->isVisible()) completer_->popup()->hide();
    NUVCommandRef alive(editor_);
    bool taken = false;
    frontEnd_.Act(editor_, [e = editor_, alive, &taken] {
      e->UserPressEnter();
      taken = alive.IsAlive() && e->WasEnterTaken();
    });
    if (taken) event->accept();
    else event->ignore();  // the dialog's default button
  }

private:
  // The text becomes chosen, as if the person had typed it.
  void Take(const QString& chosen) {
    setText(chosen);
    frontEnd_.Act(editor_, [e = editor_, chosen] { e->UserType(ToText(chosen)); });
  }
  // Tab: the longest beginning the offered names share (the whole name when one is offered); false
  // when it completes nothing, and Tab then moves on.
  bool CompleteAsFarAsAgreed() {
    const QStringList names = offered_.stringList();
    const QString typed = text();
    if (names.isEmpty() || typed.isEmpty()) return false;
    QString common = names[0];
    for (const QString& name : names) {
      int n = 0;
      while (n < common.size() && n < name.size() && common[n].toLower() == name[n].toLower()) ++n;
      common.truncate(n);
    }
    if (common.size() <= typed.size()) return false;
    completer_->popup()->hide();
    Take(common);
    return true;
  }

  NUVDlgEditor* editor_;
  NUVDesktopFrontEnd& frontEnd_;
  QStringListModel offered_;
  QCompleter* completer_ = nullptr;
};

// A frame: a titled group box where the toolkit gives it a title, and no frame at all where it gives
// none, so frames that only lay out their widgets draw nothing and take no room of their own.
class FramePicture : public QGroupBox {
public:
  explicit FramePicture(QWidget* parent) : QGroupBox(parent) { ShowTitle(QString()); }
  void ShowTitle(const QString& title) {
    setTitle(title);
    setFlat(title.isEmpty());
    if (QLayout* column = layout()) column->setContentsMargins(title.isEmpty() ? QMargins() : QMargins(4, 4, 4, 4));
    update();
  }

protected:
  void paintEvent(QPaintEvent* event) override {
    if (!title().isEmpty()) QGroupBox::paintEvent(event);
  }
};

// A label whose text is cut with an ellipsis when its place is narrower than the text (the whole
// text is then its tooltip), so a long name never widens its window past the screen.
class LabelPicture : public QLabel {
public:
  explicit LabelPicture(QWidget* parent) : QLabel(parent) { setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred); }
  QSize minimumSizeHint() const override {
    const QSize hint = QLabel::minimumSizeHint();
    return QSize(std::min(hint.width(), 12 * fontMetrics().averageCharWidth()), hint.height());
  }

protected:
  void paintEvent(QPaintEvent* event) override {
    if (!pixmap().isNull() || text().isEmpty()) {
      QLabel::paintEvent(event);
      return;
    }
    QPainter painter(this);
    const QRect area = contentsRect();
    // The toolkit's text, without the mnemonic's mark, decides whether it fits.
    const QString plain = property("nuvText").isValid() ? property("nuvText").toString() : text();
    QStringList lines = plain.split(QLatin1Char('\n'));
    bool cut = false;
    for (QString& line : lines) {
      const QString shown = fontMetrics().elidedText(line, Qt::ElideRight, area.width());
      cut = cut || shown != line;
      line = shown;
    }
    if (cut) {
      style()->drawItemText(&painter, area, static_cast<int>(alignment()), palette(), isEnabled(),
                            lines.join(QLatin1Char('\n')), foregroundRole());
    } else {
      style()->drawItemText(&painter, area, static_cast<int>(alignment()) | Qt::TextShowMnemonic, palette(), isEnabled(),
                            text(), foregroundRole());
    }
    const QString tip = cut ? plain : QString();
    if (toolTip() != tip && (cut || toolTip() == plain)) setToolTip(tip);
  }
};

// A list whose cells show their whole text as a tooltip when the column is too narrow for it.
class ListPicture : public QTreeView {
public:
  using QTreeView::QTreeView;
  // The width the column's text wants, read from the rows the view would show first.
  int ContentWidth(int column) const { return sizeHintForColumn(column); }

  // Typing a name's first letters goes to the row it begins, in the first column that shows names
  // when the current one is hidden.
  void keyboardSearch(const QString& search) override {
    QModelIndex current = currentIndex();
    if (model() && (!current.isValid() || isColumnHidden(current.column()))) {
      for (int c = 0; c < model()->columnCount(); ++c)
        if (!isColumnHidden(c)) {
          selectionModel()->setCurrentIndex(model()->index(current.isValid() ? current.row() : 0, c),
                                            QItemSelectionModel::NoUpdate);
          break;
        }
    }
    QTreeView::keyboardSearch(search);
  }

protected:
  bool viewportEvent(QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return QTreeView::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    const QString text = index.isValid() ? index.data(Qt::DisplayRole).toString() : QString();
    const QRect cell = visualRect(index);
    const int room = cell.width() - (index.data(Qt::DecorationRole).isNull() ? 0 : iconSize().width() + 8) - 8;
    if (!text.isEmpty() && fontMetrics().horizontalAdvance(text) > room) {
      QToolTip::showText(help->globalPos(), text, viewport(), cell);
    } else {
      QToolTip::hideText();
      event->ignore();
    }
    return true;
  }
};

// A radio button of a toolkit group (the radio buttons of one parent): the group is one Tab stop,
// its chosen button, and the arrow keys choose the previous or next button of the group.
class RadioPicture : public QRadioButton {
public:
  RadioPicture(NUVDlgRadioButton* radio, NUVDesktopFrontEnd& frontEnd, QWidget* parent)
      : QRadioButton(parent), radio_(radio), frontEnd_(frontEnd) {}

  // The buttons of the group, in the toolkit's order.
  static std::vector<NUVDlgRadioButton*> Group(const NUVDlgRadioButton* radio) {
    std::vector<NUVDlgRadioButton*> group;
    if (const NUVDialog* parent = radio->GetParent())
      for (NUVDialog* child : parent->GetChildren())
        if (auto* r = dynamic_cast<NUVDlgRadioButton*>(child)) group.push_back(r);
    return group;
  }
  // Only the chosen button of the group (the first when none is) is reached with Tab.
  static void ShowTabStops(const NUVDlgRadioButton* radio, NUVDesktopFrontEnd& frontEnd) {
    const std::vector<NUVDlgRadioButton*> group = Group(radio);
    const NUVDlgRadioButton* stop = group.empty() ? nullptr : group.front();
    for (NUVDlgRadioButton* r : group)
      if (r->GetState() == NUVDlgRadioButton::On) stop = r;
    for (NUVDlgRadioButton* r : group)
      if (QWidget* picture = frontEnd.MirrorOf(r)) picture->setFocusPolicy(r == stop ? Qt::StrongFocus : Qt::ClickFocus);
  }

protected:
  void keyPressEvent(QKeyEvent* event) override {
    const int step = event->key() == Qt::Key_Up || event->key() == Qt::Key_Left     ? -1
                     : event->key() == Qt::Key_Down || event->key() == Qt::Key_Right ? 1
                                                                                     : 0;
    if (!step) {
      QRadioButton::keyPressEvent(event);
      return;
    }
    const std::vector<NUVDlgRadioButton*> group = Group(radio_);
    const auto at = std::find(group.begin(), group.end(), radio_);
    if (at == group.end()) return;
    const long next = (at - group.begin() + step + static_cast<long>(group.size())) % static_cast<long>(group.size());
    NUVDlgRadioButton* chosen = group[static_cast<std::size_t>(next)];
    NUVCommandRef alive(chosen);
    frontEnd_.Act(chosen, [chosen] { chosen->UserChoose(); });
    if (alive.IsAlive())
      if (QWidget* picture = frontEnd_.MirrorOf(chosen)) picture->setFocus(Qt::TabFocusReason);
  }

private:
  NUVDlgRadioButton* radio_;
  NUVDesktopFrontEnd& frontEnd_;
};

// A body whose children sit in a grid.
QWidget* GridBody(QWidget* parent) {
  auto* body = new QWidget(parent);
  auto* grid = new QGridLayout(body);
  grid->setContentsMargins(4, 4, 4, 4);
  return body;
}

// The nearest window picture above a widget, to own a window below it.
QWidget* OwnerWindow(const NUVDesktopMirror* parent) {
  if (!parent || !parent->widget) return nullptr;
  // The result is the top-level window around the picture, however many frames lie between, so a
  // box opened from a nested widget belongs to the whole dialog.
  return parent->widget->window();
}

class Builder : public NUVDlgVisitor {
public:
  // The parent mirror is read while building and must not be captured by the functions made below,
  // as its map entry can go first. Those functions hold the toolkit widget by address; for
  // signals, Act checks that it is still mirrored before running the action.
  Builder(const NUVDesktopMirror* parent, NUVDesktopFrontEnd& frontEnd) : parent_(parent), frontEnd_(frontEnd) {}
  NUVDesktopMirror mirror;

  void VisitWidget(NUVDialog& w) override {
    // Without a parent body there is no picture. The mirror is still stored with a null widget,
    // which the front end tests before using it.
    auto* picture = ParentBody() ? GridBody(ParentBody()) : nullptr;
    Child(w, picture);
    mirror.body = picture;
  }

  // A frame holds its widgets in a grid, and above them the lines it shows of its own (a preview's),
  // in a fixed-width font, while it has some.
  void VisitFrame(NUVDlgFrame& f) override {
    auto* box = ParentBody() ? new FramePicture(ParentBody()) : nullptr;
    QWidget* body = box;
    if (box) {
      auto* column = new QVBoxLayout(box);
      column->setContentsMargins(0, 0, 0, 0);
      body = new QWidget(box);
      auto* grid = new QGridLayout(body);
      grid->setContentsMargins(0, 0, 0, 0);
      column->addWidget(body, 1);
      box->ShowTitle(QString());
      mirror.setTitle = [box](const QString& t) { box->ShowTitle(t); };
      // The label for the frame's own lines is made when it first has some.
      auto show = [box, column, made = std::make_shared<QLabel*>(nullptr), p = &f] {
        QLabel*& lines = *made;
        QStringList text;
        for (const NUVUnicodeString& line : p->GetOwnLines()) text << NUVDesktopText(line);
        if (!lines && text.isEmpty()) return;
        if (!lines) {
          lines = new QLabel(box);
          lines->setTextFormat(Qt::PlainText);
          lines->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
          lines->setAlignment(Qt::AlignTop | Qt::AlignLeft);
          lines->setTextInteractionFlags(Qt::TextSelectableByMouse);
          lines->setContentsMargins(4, 4, 4, 4);
          lines->setMaximumWidth(30 * lines->fontMetrics().averageCharWidth());  // longer lines are cut
          column->insertWidget(0, lines, 0, Qt::AlignTop);
        }
        lines->setText(text.join(QLatin1Char('\n')));
        lines->setVisible(!text.isEmpty());
      };
      mirror.follow = [show](const NUVDlgChange& c) {
        if (c.kind == NUVDlgChange::Property && c.property == NUVDlgProperty::Content) show();
      };
      show();
    }
    Child(f, box);
    mirror.body = body;
  }

  void VisitLabel(NUVDlgLabel& l) override {
    auto* label = ParentBody() ? new LabelPicture(ParentBody()) : nullptr;
    if (label) mirror.setTitle = [label](const QString& t) { ShowText(label, t); };
    Child(l, label);
  }

  void VisitPushButton(NUVDlgPushButton& b) override {
    auto* button = ParentBody() ? new QPushButton(ParentBody()) : nullptr;
    if (button) {
      button->setAutoDefault(false);
      button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);  // as wide as its text, never stretched
      mirror.setTitle = [button](const QString& t) { ShowText(button, t); };
      QObject::connect(button, &QPushButton::clicked, [&fe = frontEnd_, p = &b] { fe.Act(p, [p] { p->UserPress(); }); });
    }
    Child(b, button);
  }

  void VisitCheckButton(NUVDlgCheckButton& b) override {
    StateButton(b, &NUVDlgCheckButton::UserToggle, ParentBody() ? new QCheckBox(ParentBody()) : nullptr);
  }

  void VisitRadioButton(NUVDlgRadioButton& b) override {
    auto* radio = ParentBody() ? new RadioPicture(&b, frontEnd_, ParentBody()) : nullptr;
    if (radio) radio->setAutoExclusive(false);  // the toolkit keeps its group
    StateButton(b, &NUVDlgRadioButton::UserChoose, radio);
    if (radio) {
      auto state = mirror.follow;
      mirror.follow = [state, p = &b, &fe = frontEnd_](const NUVDlgChange& c) {
        state(c);
        if (c.kind == NUVDlgChange::Property && c.property == NUVDlgProperty::State) RadioPicture::ShowTabStops(p, fe);
      };
      QTimer::singleShot(0, radio, [p = &b, alive = NUVCommandRef(&b), &fe = frontEnd_] {
        if (alive.IsAlive()) RadioPicture::ShowTabStops(p, fe);  // once the group is built
      });
    }
  }

  void VisitEditor(NUVDlgEditor& e) override {
    auto* edit = ParentBody() ? new EditorPicture(&e, frontEnd_, ParentBody()) : nullptr;
    if (edit) {
      edit->setText(NUVDesktopText(e.GetText()));
      QObject::connect(edit, &QLineEdit::textEdited, [&fe = frontEnd_, p = &e, edit](const QString& text) {
        NUVCommandRef alive(p);
        fe.Act(p, [p, text] { p->UserType(ToText(text)); });
        if (alive.IsAlive()) edit->Offer(text);
      });
      mirror.follow = [edit, p = &e](const NUVDlgChange& c) {
        if (c.kind != NUVDlgChange::Property || c.property != NUVDlgProperty::Text) return;
        QString text = NUVDesktopText(p->GetText());
        if (edit->text() == text) return;  // keeps the cursor while the person types
        edit->setText(text);
        if (edit->hasFocus()) edit->selectAll();  // a text the program proposes is replaced by what is typed
      };
    }
    Child(e, edit);
  }

  void VisitCombo(NUVDlgCombo& c) override {
    auto* combo = ParentBody() ? new ComboPicture(&c, frontEnd_) : nullptr;
    if (combo) {
      combo->setParent(ParentBody());
      // As wide as a usual line, whatever the longest: longer lines are cut with an ellipsis (the
      // drop-down shows them whole, up to the screen's width).
      combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
      combo->setMinimumContentsLength(24);
      combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
      auto refill = [combo, p = &c] {
        QSignalBlocker quiet(combo);
        combo->clear();
        for (int i = 0; i < p->GetLineCount(); ++i)
          combo->addItem(NUVDesktopIcon(p->GetLineIcon(i)), NUVDesktopText(p->GetLine(i)));
        combo->setCurrentIndex(p->GetSelect());
      };
      QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), [&fe = frontEnd_, p = &c](int row) {
        fe.Act(p, [p, row] { p->UserSelectLine(row); });
      });
      mirror.follow = [refill](const NUVDlgChange& change) {
        if (change.kind != NUVDlgChange::Property || change.property == NUVDlgProperty::Selection) refill();
      };
      refill();
    }
    Child(c, combo);
  }

  void VisitMultiList(NUVDlgMultiList& l) override {
    auto* view = ParentBody() ? new ListPicture(ParentBody()) : nullptr;
    if (view) BuildList(l, view);
    Child(l, view);
  }

  void VisitLock(NUVDlgLock& lock) override {
    auto* label = ParentBody() ? new QLabel(ParentBody()) : nullptr;
    if (label) {
      label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);  // stays beside what it locks
      auto show = [label, p = &lock] {
        // This widget knows two states, and its locked one uses the red padlock, not the yellow
        // one.
        label->setPixmap(NUVDesktopLockIcon(p->IsLocked() ? NUVDesktopLock::LockedAbove : NUVDesktopLock::Unlocked)
                             .pixmap(16, 16));
        label->setToolTip(p->IsLocked() ? "Locked" : "Unlocked");
      };
      mirror.follow = [show](const NUVDlgChange&) { show(); };
      show();
    }
    Child(lock, label);
  }

  // Menus show as pop-ups when the list's context menu opens; they have no picture of their own.
  void VisitContextualMenu(NUVDlgContextualMenu&) override {}
  void VisitPushItem(NUVDlgPushItem&) override {}

  void VisitWindow(NUVDlgDialog& w) override {
    if (w.IsApplicationFrame()) return;  // the host's frame: its dialogs are windows of their own
    auto* dialog = new WindowPicture(&w, frontEnd_, OwnerWindow(parent_));
    auto* column = new QVBoxLayout(dialog);
    // Its widgets scroll when even their smallest size is more than the screen has room for (a
    // large scale factor, a small screen); OK and Cancel stay in sight below them.
    auto* scroll = new WindowScrollArea(dialog);
    auto* body = GridBody(nullptr);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    auto* buttons = new QDialogButtonBox(dialog);
    QObject::connect(buttons->addButton(QDialogButtonBox::Ok), &QPushButton::clicked,
                     [&fe = frontEnd_, p = &w] { fe.Act(p, [p] { p->UserPressOK(); }); });
    QObject::connect(buttons->addButton(QDialogButtonBox::Cancel), &QPushButton::clicked,
                     [&fe = frontEnd_, p = &w] { fe.Act(p, [p] { p->UserPressCancel(); }); });
    if (w.GetStyle() & kCloseStyle)
      QObject::connect(buttons->addButton(QDialogButtonBox::Close), &QPushButton::clicked,
                       [&fe = frontEnd_, p = &w] { fe.Act(p, [p] { p->UserCloseWindow(); }); });
    column->addWidget(buttons);
    mirror.setTitle = [dialog](const QString& t) { dialog->setWindowTitle(t); };
    mirror.follow = [dialog, p = &w](const NUVDlgChange& c) {
      if (c.kind == NUVDlgChange::Property && c.property == NUVDlgProperty::Layout) Resize(*p, dialog);
    };
    Resize(w, dialog);
    Window(w, dialog);
    mirror.body = body;
  }

  void VisitNotify(NUVDlgNotify& n) override {
    auto* box = new QMessageBox(OwnerWindow(parent_));
    box->setIcon(n.GetStyle() & NUVDlgStyles::ErrorKind      ? QMessageBox::Critical
                 : n.GetStyle() & NUVDlgStyles::QuestionKind ? QMessageBox::Question
                 : n.GetStyle() & NUVDlgStyles::WarningKind  ? QMessageBox::Warning
                                                             : QMessageBox::Information);
    for (int b : n.GetButtons()) box->addButton(StandardButton(b));
    // Enter and Escape give the answer that changes nothing: No, else Cancel.
    for (QMessageBox::StandardButton safe : {QMessageBox::No, QMessageBox::Cancel})
      if (QAbstractButton* button = box->button(safe)) {
        box->setDefaultButton(static_cast<QPushButton*>(button));
        box->setEscapeButton(button);
        break;
      }
    box->setText(NUVDesktopText(n.GetText()));
    QObject::connect(box, &QMessageBox::buttonClicked, [&fe = frontEnd_, box, p = &n](QAbstractButton* button) {
      if (box->property("nuvBlocking").toBool()) return;  // answered through the modal handler
      QMessageBox::StandardButton pressed = box->standardButton(button);
      fe.Act(p, [p, pressed] {
        if (pressed == QMessageBox::Ok) p->UserPressOK();
        if (pressed == QMessageBox::Cancel) p->UserPressCancel();
        if (pressed == QMessageBox::Yes) p->UserPressYes();
        if (pressed == QMessageBox::No) p->UserPressNo();
      });
    });
    mirror.setTitle = [box](const QString& t) { box->setWindowTitle(t); };
    mirror.follow = [box, p = &n](const NUVDlgChange& c) {
      if (c.kind == NUVDlgChange::Property && c.property == NUVDlgProperty::Text) box->setText(NUVDesktopText(p->GetText()));
    };
    mirror.messageBox = true;
    Window(n, box);
  }

  void VisitFile(NUVDlgFile& f) override {
    auto* dialog = new QFileDialog(OwnerWindow(parent_));
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    switch (f.GetMode()) {
      case 3:
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly, true);
        break;
      case 2:
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setOption(QFileDialog::DontConfirmOverwrite, true);  // the toolkit asks before a file is replaced
        break;
      default:
        dialog->setFileMode(f.AcceptsNewName() ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    }
    auto show = [dialog, p = &f] {
      QStringList filters;
      for (int i = 0; i < p->GetFilterCount(); ++i)
        filters << NUVDesktopText(p->GetFilterLabel(i)) + " (" + NUVDesktopText(p->GetFilterPatternAt(i)).replace(';', ' ') + ")";
      QSignalBlocker quiet(dialog);
      if (dialog->nameFilters() != filters) dialog->setNameFilters(filters);
      if (p->GetActiveFilterIndex() >= 0 && p->GetActiveFilterIndex() < filters.size())
        dialog->selectNameFilter(filters[p->GetActiveFilterIndex()]);
      if (!p->GetDirectory().IsEmpty()) dialog->setDirectory(NUVDesktopText(p->GetDirectory()));
      if (!p->GetOKTitle().IsEmpty()) dialog->setLabelText(QFileDialog::Accept, NUVDesktopText(p->GetOKTitle()));
    };
    QObject::connect(dialog, &QFileDialog::fileSelected, [&fe = frontEnd_, p = &f](const QString& path) {
      fe.Act(p, [p, path] { p->UserChooseFile(ToText(path)); });
    });
    QObject::connect(dialog, &QFileDialog::rejected,
                     [&fe = frontEnd_, p = &f] { fe.Act(p, [p] { p->UserPressCancel(); }); });
    // Nothing of the box stays on the screen once it closes: its name completion neither.
    QObject::connect(dialog, &QDialog::finished, [dialog] {
      for (QCompleter* completer : dialog->findChildren<QCompleter*>())
        if (completer->popup()) completer->popup()->hide();
    });
    QObject::connect(dialog, &QFileDialog::filterSelected, [&fe = frontEnd_, dialog, p = &f](const QString& filter) {
      int index = static_cast<int>(dialog->nameFilters().indexOf(filter));
      fe.Act(p, [p, index] { p->UserSelectFilter(index); });
    });
    // A box the program gave no title is named by what it does (its OK button's text, "Save", "Open").
    mirror.setTitle = [dialog, p = &f](const QString& t) {
      QString title = t;
      if (title.isEmpty()) title = NUVDesktopText(p->GetOKTitle()).remove(QLatin1Char('&'));
      if (title.isEmpty()) title = p->GetMode() == 2 ? QObject::tr("Save") : p->GetMode() == 3 ? QObject::tr("Choose a Folder") : QObject::tr("Open");
      dialog->setWindowTitle(title);
    };
    mirror.follow = [show](const NUVDlgChange&) { show(); };
    show();
    Window(f, dialog);
  }

private:
  // A check or radio button: it shows the toolkit's state, and a click is the toolkit's user action.
  template <class Widget>
  void StateButton(Widget& b, int (Widget::*click)(), QAbstractButton* button) {
    if (button) {
      mirror.setTitle = [button](const QString& t) { ShowText(button, t); };
      auto show = [button, p = &b] { button->setChecked(p->GetState() == Widget::On); };
      QObject::connect(button, &QAbstractButton::clicked, [&fe = frontEnd_, p = &b, click, show] {
        NUVCommandRef alive(p);
        fe.Act(p, [p, click] { (p->*click)(); });
        if (alive.IsAlive()) show();  // a refused click leaves the state the toolkit has
      });
      mirror.follow = [show](const NUVDlgChange& c) {
        if (c.kind == NUVDlgChange::Property && c.property == NUVDlgProperty::State) show();
      };
      show();
    }
    Child(b, button);
  }

  // The reverse of the switch in the front end's Answer; the two must agree. OK, and a value not
  // listed here, becomes Ok.
  static QMessageBox::StandardButton StandardButton(int button) {
    switch (button) {
      case NUVDlgNotify::CancelButton: return QMessageBox::Cancel;
      case NUVDlgNotify::YesButton: return QMessageBox::Yes;
      case NUVDlgNotify::NoButton: return QMessageBox::No;
    }
    return QMessageBox::Ok;
  }

  QWidget* ParentBody() const { return parent_ ? parent_->body.data() : nullptr; }

  void Child(NUVDialog& w, QWidget* picture) {
    mirror.widget = picture;
    // A null picture or a missing parent skips the placing; the mirror then just records that
    // there is no widget.
    if (picture && parent_) NUVDesktopPlace(w, picture, *parent_);
  }

  void Window(NUVDialog&, QWidget* picture) {
    mirror.widget = picture;
    // Marks the picture as one that has no grid cell, is shown and hidden by AfterEvent, and is
    // deleted by the front end itself when that ends.
    mirror.window = true;
  }

  void BuildList(NUVDlgMultiList& l, ListPicture* view) {
    auto* model = new NUVDesktopListModel(
        &l,
        [&fe = frontEnd_, p = &l](int row, int column, const QString& text) {
          fe.Act(p, [=] { p->UserEditCell(row, column, ToText(text)); });
        },
        view);
    view->setModel(model);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->header()->setSectionsClickable(true);
    view->header()->setSortIndicatorShown(false);
    // While the view is told the toolkit's selection, its own signals are no person's action.
    auto syncing = std::make_shared<bool>(false);
    // The view's selection and columns as the toolkit has them; the current row follows the
    // selection, so the keyboard moves on from there.
    auto showSelection = [view, model, p = &l, syncing] {
      model->Flush();
      *syncing = true;
      QItemSelection selection;
      const std::vector<int> rows = p->GetSelectedRows();
      for (int row : rows) selection.select(model->index(row, 0), model->index(row, model->columnCount() - 1));
      view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
      if (!rows.empty() && !view->selectionModel()->isRowSelected(view->currentIndex().row(), QModelIndex()))
        view->selectionModel()->setCurrentIndex(model->index(rows.back(), std::max(0, p->GetSelectedColumn())),
                                                QItemSelectionModel::NoUpdate);
      *syncing = false;
    };
    // A selection the person made with the keyboard (arrows, Home, End, pages, type-ahead, Shift and
    // Ctrl with them) is the toolkit's selection, as a click would make it: the name field, the
    // preview and OK follow what is highlighted. Mouse clicks go through the click below.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged,
                     [&fe = frontEnd_, view, p = &l, syncing](const QItemSelection&, const QItemSelection&) {
                       if (*syncing || QApplication::mouseButtons() != Qt::NoButton) return;
                       std::vector<int> rows;
                       for (const QModelIndex& index : view->selectionModel()->selectedRows()) rows.push_back(index.row());
                       std::sort(rows.begin(), rows.end());
                       if (rows.empty() || rows == p->GetSelectedRows()) return;
                       int column = p->GetSelectedColumn();
                       if (column < 0 || column >= p->GetColumnCount() || p->GetColumnVisibility(column) != NUVDialog::Shown)
                         column = std::max(0, view->header()->logicalIndexAt(0));
                       fe.Act(p, [p, rows, column] {
                         if (rows.size() == 1) p->UserClickCell(rows[0], column, 0);
                         else p->UserSelectRows(rows, column);
                       });
                     });
    auto showColumns = [view, p = &l] {
      const int width = view->fontMetrics().averageCharWidth();
      for (int c = 0; c < p->GetColumnCount(); ++c) {
        view->setColumnHidden(c, p->GetColumnVisibility(c) != NUVDialog::Shown);
        // The toolkit's width counts characters; an icon beside them takes room of its own.
        const int icon = p->GetColumnTextWidth(c) > 1 ? view->style()->pixelMetric(QStyle::PM_SmallIconSize) + 6 : 0;
        if (p->GetColumnTextWidth(c) > 0) view->setColumnWidth(c, (p->GetColumnTextWidth(c) + 2) * width + icon);
      }
      ShowSortIndicator(view, p);
      // A list of names alone (the list view of a folder) has no title row, as in every file dialog.
      bool titled = false;
      for (int c = 0; c < p->GetColumnCount(); ++c)
        titled = titled || (!view->isColumnHidden(c) && !p->GetColumnTitle(c).IsEmpty());
      view->setHeaderHidden(!titled);
    };
    auto setMode = [view, p = &l] {
      view->setSelectionMode((p->GetStyle() & NUVDlgMultiList::MultipleSelection) ? QAbstractItemView::ExtendedSelection
                                                                                  : QAbstractItemView::SingleSelection);
    };
    QObject::connect(view, &QTreeView::clicked, [&fe = frontEnd_, p = &l](const QModelIndex& index) {
      Qt::KeyboardModifiers mods = QApplication::keyboardModifiers();
      int modifier = (mods & Qt::ControlModifier) ? 1 : (mods & Qt::ShiftModifier) ? 2 : 0;
      fe.Act(p, [p, index, modifier] { p->UserClickCell(index.row(), index.column(), modifier); });
    });
    QObject::connect(view, &QTreeView::doubleClicked, [&fe = frontEnd_, p = &l](const QModelIndex& index) {
      fe.Act(p, [p, index] { p->UserDoubleClick(index.row(), index.column()); });
    });
    QObject::connect(view->header(), &QHeaderView::sectionClicked, [&fe = frontEnd_, p = &l, view](int column) {
      NUVCommandRef alive(p);
      fe.Act(p, [p, column] { p->UserClickColumnTitle(column); });
      // The header flips its arrow on a click by itself: it shows the toolkit's order again.
      QTimer::singleShot(0, view, [view, p, alive] {
        if (alive.IsAlive()) ShowSortIndicator(view, p);
      });
    });
    QObject::connect(view, &QWidget::customContextMenuRequested, [&fe = frontEnd_, p = &l, view](const QPoint& at) {
      // A right click on a row not selected selects it first, as a click would.
      QModelIndex index = view->indexAt(at);
      NUVCommandRef alive(p);
      if (index.isValid() && !p->IsSelect(index.row()))
        fe.Act(p, [p, index] { p->UserClickCell(index.row(), index.column(), 0); });
      if (alive.IsAlive()) OpenContextMenu(fe, p, view->viewport()->mapToGlobal(at));
    });
    // Once rows arrive, each column is as wide as what its first rows show (at least the toolkit's
    // width, at most about forty characters; the last column takes the rest).
    auto fitQueued = std::make_shared<bool>(false);
    auto fitColumns = [view, model, p = &l, fitQueued] {
      *fitQueued = false;
      model->Flush();
      const int character = view->fontMetrics().averageCharWidth();
      int last = -1;
      for (int c = 0; c < p->GetColumnCount(); ++c)
        if (!view->isColumnHidden(c)) last = c;
      for (int c = 0; c < last; ++c) {
        if (view->isColumnHidden(c)) continue;
        const int wanted = std::min(view->ContentWidth(c) + character, 40 * character);
        if (wanted > view->columnWidth(c)) view->setColumnWidth(c, wanted);
      }
    };
    mirror.follow = [model, showSelection, showColumns, setMode, view, fitQueued, fitColumns](const NUVDlgChange& c) {
      model->Follow(c);
      if (c.kind == NUVDlgChange::RowsInserted && !*fitQueued) {
        *fitQueued = true;
        QTimer::singleShot(0, view, fitColumns);
      }
      if (c.kind != NUVDlgChange::Property) return;
      if (c.property == NUVDlgProperty::Selection) showSelection();
      if (c.property == NUVDlgProperty::Columns) {
        showColumns();
        if (!*fitQueued) {
          *fitQueued = true;
          QTimer::singleShot(0, view, fitColumns);
        }
      }
      if (c.property == NUVDlgProperty::Style) setMode();
    };
    mirror.detach = [model] { model->Detach(); };
    setMode();
    showColumns();
    showSelection();
    *fitQueued = true;  // for the rows the list had before its picture
    QTimer::singleShot(0, view, fitColumns);
  }

  // The order the program sorted the rows in, never guessed from the clicks.
  static void ShowSortIndicator(QTreeView* view, const NUVDlgMultiList* list) {
    QHeaderView* header = view->header();
    header->setSortIndicatorShown(list->GetSortColumn() >= 0);
    if (list->GetSortColumn() >= 0)
      header->setSortIndicator(list->GetSortColumn(), list->IsSortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
  }

  // Opens the toolkit's context menu of list and shows its items as a pop-up: a chosen item is the
  // toolkit's choice of it, a pop-up closed without one dismisses the menu.
  static void OpenContextMenu(NUVDesktopFrontEnd& fe, NUVDlgMultiList* list, const QPoint& where) {
    // Act runs the action before it returns, so capturing this by reference works; it stays false
    // when Act refuses the list.
    bool opened = false;
    NUVCommandRef alive(list);
    fe.Act(list, [list, &opened] { opened = list->UserOpenContextMenu() != 0; });
    // Opening the menu may destroy the list, so alive is tested before the list is asked for its
    // menu.
    NUVDlgContextualMenu* menu = opened && alive.IsAlive() ? list->GetContextMenu() : nullptr;
    if (!menu) return;
    auto* popup = new QMenu(fe.MirrorOf(list));
    // popup returns at once and the menu deletes itself on closing, so the functions below keep
    // copies of what they need and no references to locals of this method.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    NUVCommandRef menuRef(menu);
    for (NUVDlgPushItem* item : menu->GetItems()) {
      QAction* action = popup->addAction(NUVDesktopIcon(item->GetIconName()), NUVDesktopText(item->GetTitle()));
      action->setEnabled(item->GetSensitivity() == NUVDialog::Sensitive);
      // Copied as text, since the item may be gone by the time its action is triggered.
      const std::string key = item->GetKey().Str();
      QObject::connect(action, &QAction::triggered, [&fe, menu, menuRef, key] {
        // Act accepts the menu although it has no picture: its mirror is in the map with a null
        // widget.
        if (menuRef.IsAlive()) fe.Act(menu, [menu, key] { menu->UserChooseItem(key.c_str()); });
      });
    }
    // Qt sends aboutToHide before the chosen action's triggered. Dismissing here directly would
    // close the toolkit's menu before the choice reached it, so the check waits one turn of the
    // event loop.
    QObject::connect(popup, &QMenu::aboutToHide, [&fe, menu, menuRef] {
      // After the pop-up closes: a menu still shown had no item chosen.
      QTimer::singleShot(0, [&fe, menu, menuRef] {
        if (menuRef.IsAlive() && menu->GetVisibility() == NUVDialog::Shown) fe.Act(menu, [menu] { menu->UserDismiss(); });
      });
    });
    popup->popup(where);
  }

  const NUVDesktopMirror* parent_;
  NUVDesktopFrontEnd& frontEnd_;
};

}  // namespace

NUVDesktopMirror NUVDesktopBuildMirror(NUVDialog& widget, const NUVDesktopMirror* parent, NUVDesktopFrontEnd& frontEnd) {
  Builder builder(parent, frontEnd);
  widget.Accept(builder);
  NUVDesktopMirror& mirror = builder.mirror;
  // Starting values take the same path as later changes. Visibility must be among them, since Qt
  // keeps a child hidden when it is added to a parent already on screen.
  if (mirror.widget)
    for (NUVDlgProperty p : {NUVDlgProperty::Title, NUVDlgProperty::Icon, NUVDlgProperty::Help,
                             NUVDlgProperty::Visibility, NUVDlgProperty::Sensitivity})
      NUVDesktopApplyCommon(widget, mirror, p);
  return mirror;
}

namespace {

// Two frames side by side in one grid row of a frame, the left one holding a list (the file list and
// its preview): a splitter between them lets the person share the width. Answers
// whether picture went into such a splitter.
bool PlaceBesideInSplitter(const NUVDialog& widget, QWidget* picture, QGridLayout* grid) {
  const NUVDialog* owner = widget.GetParent();
  const NUVGridPlacement& at = widget.GetGrid();
  if (!owner || !qobject_cast<QGroupBox*>(picture) || at.row < 0 || at.column != 1 || at.columnSpan > 1 || at.rowSpan > 1)
    return false;
  QLayoutItem* item = grid->itemAtPosition(at.row, 0);
  QWidget* left = item ? item->widget() : nullptr;
  if (!left || !qobject_cast<QGroupBox*>(left)) return false;
  bool leftHoldsList = false;  // the toolkit's frame at the left of the row holds a list
  for (const NUVDialog* sibling : owner->GetChildren())
    if (sibling != &widget && sibling->GetGrid().row == at.row && sibling->GetGrid().column == 0)
      for (const NUVDialog* child : sibling->GetChildren())
        leftHoldsList = leftHoldsList || dynamic_cast<const NUVDlgMultiList*>(child) != nullptr;
  if (!leftHoldsList) return false;
  auto* splitter = new QSplitter(Qt::Horizontal, grid->parentWidget());
  splitter->setChildrenCollapsible(false);
  grid->removeWidget(left);
  splitter->addWidget(left);
  splitter->addWidget(picture);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 0);
  grid->addWidget(splitter, at.row, 0, 1, 2);
  return true;
}

}  // namespace

void NUVDesktopPlace(const NUVDialog& widget, QWidget* picture, const NUVDesktopMirror& parent) {
  if (!parent.body || !picture) return;
  auto* grid = qobject_cast<QGridLayout*>(parent.body->layout());
  if (!grid) return;
  if (qobject_cast<QSplitter*>(picture->parentWidget())) return;  // it shares a splitter with its neighbour
  grid->removeWidget(picture);
  const NUVGridPlacement& at = widget.GetGrid();
  if (PlaceBesideInSplitter(widget, picture, grid)) {
  } else if (at.row >= 0) {
    grid->addWidget(picture, at.row, std::max(0, at.column), std::max(1, at.rowSpan), std::max(1, at.columnSpan));
  } else {
    grid->addWidget(picture, grid->count() == 0 ? 0 : grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
  }
  // The rows and columns the toolkit lets grow.
  const NUVDialog* owner = widget.GetParent();
  std::vector<int> rowStretch(static_cast<std::size_t>(grid->rowCount()), 0);
  for (int r = 0; r < grid->rowCount(); ++r) rowStretch[static_cast<std::size_t>(r)] = owner && owner->IsGridRowResizable(r) ? 1 : 0;
  // A row of buttons, fields and labels beside a tall list does not grow: the buttons stay together
  // at the top, and the list takes the height from the last row it spans.
  auto fixedHeight = [](const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
           !(w->sizePolicy().verticalPolicy() & QSizePolicy::GrowFlag);
  };
  std::vector<int> onlyFixed(static_cast<std::size_t>(grid->rowCount()), -1);  // -1 empty, 1 only fixed, 0 a growing one
  struct Tall { int first, last; };
  std::vector<Tall> talls;
  for (int i = 0; i < grid->count(); ++i) {
    QWidget* w = grid->itemAt(i)->widget();
    if (!w) continue;
    int row = 0, column = 0, rows = 1, columns = 1;
    grid->getItemPosition(i, &row, &column, &rows, &columns);
    const bool fixed = fixedHeight(w);
    if (rows == 1) {
      int& state = onlyFixed[static_cast<std::size_t>(row)];
      state = (state == -1 || state == 1) && fixed ? 1 : 0;
    } else if (!fixed) {
      talls.push_back({row, row + rows - 1});
    }
    if (qobject_cast<QPushButton*>(w) && rows == 1) grid->setAlignment(w, Qt::AlignTop);
  }
  // A button, field or label beside a tall list sits at the top of its row, so that its row may grow
  // with the list (a widget of fixed height that fills its row would hold the row at its height).
  for (int i = 0; i < grid->count(); ++i) {
    QWidget* w = grid->itemAt(i)->widget();
    int row = 0, column = 0, rows = 1, columns = 1;
    grid->getItemPosition(i, &row, &column, &rows, &columns);
    if (!w || rows != 1 || !fixedHeight(w)) continue;
    for (const Tall& t : talls)
      if (row >= t.first && row <= t.last) {
        QLayoutItem* item = grid->itemAt(i);
        grid->setAlignment(w, (item->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
        break;
      }
  }
  for (const Tall& t : talls) {
    bool grows = false;
    for (int r = t.first; r <= t.last; ++r)
      if (onlyFixed[static_cast<std::size_t>(r)] == 1) rowStretch[static_cast<std::size_t>(r)] = 0;
    for (int r = t.first; r <= t.last; ++r) grows = grows || rowStretch[static_cast<std::size_t>(r)] > 0;
    bool wanted = false;
    for (int r = t.first; r <= t.last; ++r) wanted = wanted || (owner && owner->IsGridRowResizable(r));
    if (wanted && !grows) rowStretch[static_cast<std::size_t>(t.last)] = 1;
  }
  // A grid of buttons and fields alone (a column of buttons) keeps them together at the top: the room
  // left goes to an empty row below them.
  int lastRow = -1;
  bool anyGrows = !talls.empty();
  for (int i = 0; i < grid->count(); ++i) {
    int row = 0, column = 0, rows = 1, columns = 1;
    grid->getItemPosition(i, &row, &column, &rows, &columns);
    lastRow = std::max(lastRow, row + rows - 1);
    if (QWidget* w = grid->itemAt(i)->widget(); w && !fixedHeight(w)) anyGrows = true;
  }
  const bool packTop = !anyGrows && lastRow > 0;
  for (int r = 0; r < grid->rowCount(); ++r)
    grid->setRowStretch(r, packTop ? (r == lastRow + 1 ? 1 : 0) : r <= lastRow ? rowStretch[static_cast<std::size_t>(r)] : 0);
  if (packTop && grid->rowCount() <= lastRow + 1) grid->setRowStretch(lastRow + 1, 1);
  for (int c = 0; c < grid->columnCount(); ++c)
    grid->setColumnStretch(c, owner && owner->IsGridColumnResizable(c) ? 1 : 0);
}

void NUVDesktopApplyCommon(const NUVDialog& widget, const NUVDesktopMirror& mirror, NUVDlgProperty property) {
  QWidget* picture = mirror.widget;
  if (!picture) return;
  switch (property) {
    case NUVDlgProperty::Title:
      // Kinds without a title of their own, such as editors and lists, leave this function empty.
      if (mirror.setTitle) mirror.setTitle(NUVDesktopText(widget.GetTitle()));
      break;
    case NUVDlgProperty::Icon:
      // Just buttons take an icon here; for the other pictures the change is ignored.
      if (auto* button = qobject_cast<QAbstractButton*>(picture)) button->setIcon(NUVDesktopIcon(widget.GetIconName()));
      break;
    case NUVDlgProperty::Help:
      picture->setToolTip(NUVDesktopText(widget.GetShortHelp()));
      break;
    case NUVDlgProperty::Visibility:
      // A window is left out because AfterEvent decides it from IsShownOnScreen.
      if (!mirror.window) picture->setVisible(widget.GetVisibility() == NUVDialog::Shown);
      break;
    case NUVDlgProperty::Sensitivity:
      picture->setEnabled(widget.GetSensitivity() == NUVDialog::Sensitive);
      break;
    // The remaining properties belong to follow or, for Layout, to the front end's call of
    // NUVDesktopPlace.
    default:
      break;
  }
}
