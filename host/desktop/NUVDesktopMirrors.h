// NUVDesktopMirrors.h
// The Qt picture of one toolkit widget, as the desktop front end keeps it: the widget, the place of
// its children, and what the widget's kind does with the toolkit's changes.
#pragma once
#include <functional>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "NUVDlgChange.h"

class NUVDialog;
class NUVDesktopFrontEnd;

struct NUVDesktopMirror {
  QPointer<QWidget> widget;  // null: the widget has no picture of its own (menus and their items)
  QPointer<QWidget> body;    // where its children go, laid out by a QGridLayout; null: nowhere
  bool window = false;       // a window of its own, shown and hidden with the toolkit window
  bool messageBox = false;   // a message box, also shown blocking by the modal handler
  std::function<void(const QString&)> setTitle;
  std::function<void(const NUVDlgChange&)> follow;  // the changes the kind shows itself
  std::function<void()> detach;                      // the toolkit widget is going
};

// Builds the picture of widget. parent is the mirror of its parent (null for a widget without
// one); a child goes into its parent's body at its grid place; a window becomes a window of its own.
NUVDesktopMirror NUVDesktopBuildMirror(NUVDialog& widget, const NUVDesktopMirror* parent, NUVDesktopFrontEnd& frontEnd);
// Places the picture of widget in its parent's body again, after a change of its grid place.
void NUVDesktopPlace(const NUVDialog& widget, QWidget* picture, const NUVDesktopMirror& parent);
// The widget's state common to every kind: title, help, visibility (windows aside), sensitivity.
void NUVDesktopApplyCommon(const NUVDialog& widget, const NUVDesktopMirror& mirror, NUVDlgProperty property);

QString NUVDesktopText(const class NUVUnicodeString& text);
