// NUVDesktopIcons.cpp
#include "NUVDesktopIcons.h"

#include "NUVDlgIconNames.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

#include <string>
#include <unordered_map>

namespace {

// A padlock drawn at 16 and 32 pixels: open (shackle lifted to the right) or closed, in colour.
QIcon Padlock(bool closed, const QColor& body) {
  QIcon icon;
  // Both sizes go into one icon, and Qt picks the one that fits where it is drawn.
  for (int size : {16, 32}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The coordinates below are on a 16 by 16 grid; at size 32 the scale is 2, so x 4.5 lands on
    // pixel 9.
    painter.scale(size / 16.0, size / 16.0);
    painter.setPen(QPen(QColor(80, 80, 80), 1.6));
    painter.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    const qreal lift = closed ? 0 : 2.5;
    shackle.moveTo(4.5, 8);
    shackle.lineTo(4.5, 5 - lift);
    // The arc starts at the left end (180 degrees) and sweeps clockwise over the top to x 11.5,
    // ending at y 5 - lift: 5 when closed, 2.5 when open.
    shackle.arcTo(4.5, 1.5 - lift, 7, 7, 180, -180);
    // Closed, the right leg runs down to 8, inside the body that starts at 7.5; open, it stops at
    // 3 and leaves a gap.
    shackle.lineTo(11.5, closed ? 8 : 5.5 - lift);
    painter.drawPath(shackle);
    // The body is drawn after the shackle, so that it covers the ends of the legs.
    painter.setPen(QPen(body.darker(160), 1));
    painter.setBrush(body);
    painter.drawRoundedRect(QRectF(2.5, 7.5, 11, 7.5), 1.5, 1.5);
    painter.setBrush(body.darker(200));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(8, 10.7), 1.2, 1.2);
    // Painting must be finished before the icon takes the pixmap.
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

QIcon NUVDesktopLockIcon(NUVDesktopLock lock) {
  switch (lock) {
    case NUVDesktopLock::Unlocked: return Padlock(false, QColor(120, 170, 90));
    case NUVDesktopLock::Locked: return Padlock(true, QColor(230, 180, 60));
    case NUVDesktopLock::LockedAbove: return Padlock(true, QColor(205, 60, 50));
  }
  return QIcon();
}

namespace {

// The icon of a name, made the first time it is asked: a style's standard icon is read from its
// images and a padlock drawn each time it is made, and a list asks for its rows' icons at every paint.
// The icons are kept for the application they were made in (never freed: they may not outlive it).
QIcon MakeIcon(const NUVString& name) {
  // The lock column's icons: unlocked, locked at this level, locked above it.
  using Icons = NUVDlgIconNames;
  if (name.Str() == Icons::Unlocked) return NUVDesktopLockIcon(NUVDesktopLock::Unlocked);
  if (name.Str() == Icons::Locked) return NUVDesktopLockIcon(NUVDesktopLock::Locked);
  if (name.Str() == Icons::LockedAbove) return NUVDesktopLockIcon(NUVDesktopLock::LockedAbove);
  struct Named {
    const char* name;
    QStyle::StandardPixmap pixmap;
  };
  static const Named kNamed[] = {
      {Icons::Folder, QStyle::SP_DirIcon},
      {Icons::FolderOpen, QStyle::SP_DirOpenIcon},
      {Icons::FolderUp, QStyle::SP_FileDialogToParent},
      {Icons::Search, QStyle::SP_FileDialogContentsView},
      {Icons::ListView, QStyle::SP_FileDialogListView},
      {Icons::DetailsView, QStyle::SP_FileDialogDetailedView},
      {Icons::RootLine, QStyle::SP_ComputerIcon},
      {Icons::Delete, QStyle::SP_TrashIcon},
      {Icons::Rename, QStyle::SP_FileDialogDetailedView},
  };
  QStyle::StandardPixmap pixmap = QStyle::SP_FileIcon;
  for (const Named& n : kNamed)
    if (name.Str() == n.name) pixmap = n.pixmap;
  return QApplication::style()->standardIcon(pixmap);
}

}  // namespace

QIcon NUVDesktopIcon(const NUVString& name) {
  if (name.IsEmpty()) return QIcon();
  static auto* icons = new std::unordered_map<std::string, QIcon>();
  static const QCoreApplication* madeIn = nullptr;
  if (madeIn != QCoreApplication::instance()) {
    icons->clear();
    madeIn = QCoreApplication::instance();
  }
  auto found = icons->find(name.Str());
  if (found == icons->end()) found = icons->emplace(name.Str(), MakeIcon(name)).first;
  return found->second;
}
